// Fuzz target: the monitor's reply decoders and one polling cycle with a channel read, on
// arbitrary instrument bytes. The input is split at newlines into the replies given in turn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MonitorFuzzLink.h"
#include "MonitorPoller.h"
#include "ReplyForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = cvfuzz::Text(data, size);
  FUZZ_CHECK(cv::settings::LevelText(input).size() <= 64 && cv::settings::BerText(input).size() <= 64);
  char units = 0;
  cv::settings::MeasureName(size ? input[0] : '0', units);
  cv::settings::UnitsName(units);
  cv::settings::StdIndex(input);

  std::vector<std::string> replies = cvfuzz::Lines(input);
  if (replies.empty()) replies.push_back("");
  cvfuzz::MonitorReplies line{replies};
  cv::settings::Link link = line.Link();
  cv::settings::TMonitorPoller poller(link);
  cv::settings::MonitorMeasurement record;
  poller.channelMode = true;
  if (poller.Cycle(record)) {
    FUZZ_CHECK(record.standard >= 0 && record.standard <= 12);
    cv::settings::DisplayLines(record, poller.channelMode);
  }
  line.sent.clear();
  line.answered.clear();
  poller.StepChannel(size % 2 == 0);
  // A channel is selected only from an active plan and channel that came in the meter's form.
  for (const std::string& command : line.sent) {
    if (command.rfind("*CH", 0) != 0) continue;
    std::string plan, channel;
    for (const auto& [query, reply] : line.answered) {
      if (query == "*?SC") plan = reply;
      if (query == "*?CH") channel = reply;
    }
    FUZZ_CHECK(cv::reply::FormFault(plan, "*SCxx").empty() && cv::reply::FormFault(channel, "*CHxx").empty());
  }
  poller.SendFrequency(replies.back(), nullptr);
  poller.StepFrequency(replies.front(), true);
  return 0;
}

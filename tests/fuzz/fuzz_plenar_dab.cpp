// The CORVANE-PLENAR's DAB replies as the analyser's DAB panel reads them: the input's lines
// answer "*?I21DA20005" and "*?I21DA30002" as they are asked (a register read out of form is asked
// again), through a fake line. The lock needs its '1' at position 4 of a status in form, SNR and
// QUAL change only with it, a status that stays garbled shows none, a status that gets no reply
// clears every field and asks no more, and the counter is shown only from a reply in form.
#include <algorithm>

#include "FuzzSupport.h"
#include "MpegAnalyzer.h"
#include "MpegFuzzLink.h"
#include "OptionRecords.h"
#include "ReplyForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = cvfuzz::Lines(cvfuzz::Text(data, size));
  cvfuzz::MpegFuzzLink link(lines);
  cv::cv4::MpegAnalyzer analyzer(link);
  cv::cv4::MpegAnalyzer::DabFields fields;
  fields.snr = "KEEP";
  fields.qual = "KEPT";
  while (!link.Spent()) {
    const std::string before = fields.snr + "|" + fields.qual;
    link.answered.clear();
    analyzer.ReadDab(fields);
    if (!fields.answered) {
      // No reply: nothing more is asked and no figure stays.
      FUZZ_CHECK(!fields.locked && !fields.garbled);
      FUZZ_CHECK(fields.snr.empty() && fields.qual.empty() && fields.captura.empty());
      continue;
    }
    // The replies each query got, in turn.
    std::vector<std::string> statuses, captures;
    for (const auto& [query, reply] : link.answered)
      (query == "*?I21DA20005" ? statuses : captures).push_back(reply);
    // Taken: the last reply in form and beyond doubt, or in doubt and alike at every ask.
    const auto taken = [](const std::string& query, const std::vector<std::string>& replies) {
      if (replies.empty() || !cv::reply::RegisterReplyFault(query, replies.back()).empty()) return false;
      if (cv::reply::RegisterReplyDoubt(query, replies.back()).empty()) return true;
      return replies.size() == static_cast<size_t>(cv::reply::kFormRetries) + 1 &&
             std::all_of(replies.begin(), replies.end(), [&](const std::string& r) { return r == replies.back(); });
    };
    const std::string status = statuses.empty() ? std::string() : statuses.back();
    const std::string capture = captures.empty() ? std::string() : captures.back();
    const bool statusInForm = taken("*?I21DA20005", statuses);
    FUZZ_CHECK(fields.garbled == !statusInForm);
    FUZZ_CHECK(fields.locked == (statusInForm && status[4] == '1'));
    if (fields.locked) {
      FUZZ_CHECK(fields.snr == status.substr(5, 4) && fields.qual == status.substr(9, 4));
    } else if (fields.garbled) {
      FUZZ_CHECK(fields.snr.empty() && fields.qual.empty());
    } else {
      FUZZ_CHECK(fields.snr + "|" + fields.qual == before);
    }
    const bool captureInForm = taken("*?I21DA30002", captures);
    FUZZ_CHECK(fields.captura == (captureInForm ? capture.substr(3, 4) : std::string()));
  }
  return 0;
}

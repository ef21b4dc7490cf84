// Fuzz target: the version and name replies a tool takes from a CORVANE meter. A reply with its
// echo and no control byte is taken whatever its shape, but for the meter's "no such" answer, and
// every tool's reading of it stays in the reply; any other is refused with words that say why. A version beyond doubt is one read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "IdentityReplies.h"
#include "ReplyForm.h"

namespace {

bool Echoed(const std::string& input, const char* echo) {
  std::string lead = input.substr(0, 3);
  for (char& c : lead)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return lead == echo;
}

bool Printable(const std::string& input) {
  for (char c : input)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = cvfuzz::Text(data, size);
  const std::string versionFault = cv::reply::VersionFault(input);
  // "*VE!!" is the meter's answer to a query that reached it damaged, no version.
  const bool noSuch = cv::reply::NoSuchAnswer(input);
  FUZZ_CHECK(versionFault.empty() == (Echoed(input, "*VE") && Printable(input) && !noSuch));
  FUZZ_CHECK(versionFault.size() <= 200);
  if (versionFault.empty()) {
    for (char mark : {'V', ' '}) {
      float version = -1;
      const bool marked = cv::reply::ReadVersionReply(input, mark, version);
      FUZZ_CHECK(marked || version == 0.0f);
      // The family's usual shape is a version read at once, under 10, with two decimals.
      const std::string doubt = cv::reply::VersionShapeDoubt(input, mark);
      FUZZ_CHECK(doubt.size() <= 200);
      if (doubt.empty()) FUZZ_CHECK(marked && version >= 0.0f && version < 10.0f);
    }
    for (size_t cut : {size_t{0}, size_t{12}}) {
      std::string text;
      if (cv::reply::ConfigVersionText(input, cut, ' ', text)) {
        FUZZ_CHECK(text.compare(0, 2, " v") == 0);
        FUZZ_CHECK(text.size() <= 2 + (cut > 0 ? cut - 4 : 255));
      } else {
        FUZZ_CHECK(text.empty());
      }
    }
  }
  const std::string nameFault = cv::reply::NameFault(input);
  FUZZ_CHECK(nameFault.empty() == (Echoed(input, "*NA") && Printable(input) && !noSuch));
  return 0;
}

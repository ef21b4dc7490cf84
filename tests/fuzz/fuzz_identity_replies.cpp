// Fuzz target: the version and name replies a tool takes from a CORVANE meter. A reply in the
// meter's form reads a version of one digit and two decimals after either family's mark; any
// other is refused with words that say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "IdentityReplies.h"
#include "ScriptDialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = cvfuzz::Text(data, size);
  const std::string versionFault = cv::reply::VersionFault(input);
  if (versionFault.empty()) {
    FUZZ_CHECK(input.size() >= 7 && input.size() <= 9);
    float version = -1;
    if (cv::script::ReadVersionReply(input, ' ', version)) FUZZ_CHECK(version >= 0.0f && version < 10.0f);
  } else {
    FUZZ_CHECK(versionFault.size() <= 200);
  }
  const std::string nameFault = cv::reply::NameFault(input);
  if (nameFault.empty()) FUZZ_CHECK(input.size() > 4 && input.compare(0, 4, "*NA ") == 0);
  return 0;
}

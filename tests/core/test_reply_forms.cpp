// The identification and option replies every CORVANE family reads: one byte more or less from
// the cable is refused, or reads what the reply itself reads.
#include <gtest/gtest.h>

#include "ByteFaults.h"
#include "OptionWord.h"
#include "IdentityReplies.h"
#include "ScriptDialect.h"

namespace {

// The number each family reads from its own version reply, after the 'V' or the first blank.
TEST(ReplyForms, AVersionWithOneByteMoreOrLessIsRefusedOrReadAlike) {
  for (char mark : {'V', ' '}) {
    SCOPED_TRACE(std::string("mark '") + mark + "'");
    cvtest::ExpectEveryByteFaultRefusedOrAlike<float>(
        mark == 'V' ? std::vector<std::string>{"*VE V2.10", "*VE V2.45"}
                    : std::vector<std::string>{"*VE 2.50", "*VE 1.14", "*VE 2.22"},
        [mark](const std::string& reply) -> std::optional<float> {
          float version = 0;
          if (!cv::reply::VersionFault(reply).empty() || !cv::script::ReadVersionReply(reply, mark, version)) return {};
          return version;
        });
  }
}

TEST(ReplyForms, AnOptionWordWithOneByteMoreOrLessIsRefusedOrReadAlike) {
  cvtest::ExpectEveryByteFaultRefusedOrAlike<uint32_t>(
      {"*ID01000040001", "*ID010001FFFFF", "*ID010FFFFFFFF", "*ID01000000000"},
      [](const std::string& reply) -> std::optional<uint32_t> {
        uint32_t word = 0;
        if (!cv::OptionReplyFault(reply).empty() || !cv::ReadOptionWord(reply, word)) return {};
        return word;
      });
  EXPECT_EQ(cv::OptionsGarbledText("*ID0100004001"),
            "The installed options came garbled from the meter:\n*ID0100004001\n13 characters where the meter "
            "writes 14.\nNothing was taken from them: try again.");
}

}  // namespace

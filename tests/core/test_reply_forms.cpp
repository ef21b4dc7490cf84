// The identification and option replies every CORVANE family reads: one byte more or less from
// the cable is refused, or reads what the reply itself reads.
#include <gtest/gtest.h>

#include "ByteFaults.h"
#include "OptionWord.h"
#include "ReplyForm.h"
#include "IdentityReplies.h"
#include "ScriptDialect.h"

namespace {

// A version's number has no width of its own ("*VE V22.10" may be the meter's): one byte more or
// less after the echo is read as the meter could have written it, one that breaks the echo is
// asked again.
TEST(ReplyForms, AVersionWithOneByteMoreOrLessIsTakenUnlessItsEchoBreaks) {
  for (const std::string reply : {"*VE V2.10", "*VE 2.50", "*VE 2.00 B01"}) {
    for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf(reply)) {
      SCOPED_TRACE(f.what + ": " + f.reply);
      EXPECT_EQ(cv::reply::VersionFault(f.reply).empty(), f.reply.compare(0, 3, "*VE") == 0);
    }
  }
}

// "%X" from the seventh character: a word of 1 to 8 digits of either case, blanks before it.
TEST(ReplyForms, AnOptionWordIsTakenInEveryFormItsNumberHasAndNoOther) {
  const auto read = [](const std::string& reply) -> std::optional<uint32_t> {
    uint32_t word = 0;
    if (!cv::OptionReplyFault(reply).empty() || !cv::ReadOptionWord(reply, word)) return {};
    return word;
  };
  const struct {
    const char* reply;
    uint32_t word;
  } taken[] = {
      {"*ID01000040001", 0x40001},  {"*ID0001FF01F7", 0x1FF01F7}, {"*ID0001ff01f7", 0x1FF01F7},
      {"*ID010FFFF", 0xFFFF},       {"*ID010001FFF", 0x1FFF},     {"*ID010FFFFFFFF", 0xFFFFFFFF},
      {"*ID0101", 0x1},             {"*ID010 1FFF", 0x1FFF},      {"*ID01000000000", 0},
  };
  for (const auto& t : taken) {
    SCOPED_TRACE(t.reply);
    EXPECT_EQ(cv::OptionReplyFault(t.reply), "");
    EXPECT_EQ(read(t.reply), std::optional<uint32_t>(t.word));
  }
  for (const char* refused : {"*ID010", "*ID01", "*ID010 ", "*ID010FFFFFFFFF", "*ID010FFFG", "*ID010FFFF ",
                              "*ID0101FFFF,", "*IE010FFFF", "ID010FFFF", "*ID010+FFFF", "*ID0100xFFFF"})
    EXPECT_NE(cv::OptionReplyFault(refused), "") << refused;
  cvtest::ExpectEveryByteFaultRefusedOrAlike<uint32_t>(
      {"*ID01000040001", "*ID010001FFFFF", "*ID010FFFFFFFF", "*ID01000000000", "*ID0001FF01F7", "*ID000ffff",
       "*ID000ff01f7"},
      3, "0123456789ABCDEFabcdef", read);
  EXPECT_EQ(cv::OptionsGarbledText("*ID010FFFF:"),
            "The installed options came garbled from the meter:\n*ID010FFFF:\ncharacters 7 to 11 unreadable "
            "(FFFF:).\nNothing was taken from them: try again.");
  EXPECT_EQ(cv::OptionReplyFault("*ID01"), "5 characters where the meter writes at least 6");
  // Read as "%X" reads them once alike at every ask: no number (no option), or bytes after one.
  for (const char* read : {"*ID010", "*ID010 ", "*ID010FFFG", "*ID010FFFF ", "*ID0101FFFF,", "*ID0100xFFFF"})
    EXPECT_EQ(cv::OptionWordFault(read), "") << read;
  for (const char* never : {"*ID01", "*IE010FFFF", "ID010FFFF", "*ID010FFFFFFFFF", "*ID010+FFFF", "*ID010 -1"})
    EXPECT_NE(cv::OptionWordFault(never), "") << never;
}

// "*?SY" of every family's monitor and spectrum: "*SY" and two characters, what follows cut.
TEST(ReplyForms, AStandardReplyIsReadFromItsFirstFiveCharacters) {
  for (const char* taken : {"*SY00", "*SY36", "*SY000", "*SY060", "*SY16", "*SY99", "*SY0a"})
    EXPECT_EQ(cv::reply::SystemReplyFault(taken), "") << taken;
  for (const char* refused : {"*SY0", "*SY", "", "*YS00", "SY000", "**SY0"})
    EXPECT_NE(cv::reply::SystemReplyFault(refused), "") << refused;
  EXPECT_EQ(cv::reply::SystemReplyFault("*SY0"), "4 characters where the meter writes at least 5");
  // A byte lost from the shortest reply is told; one more, or a code changed, reads another code
  // no form can tell (a meter may write a mode digit after it).
  for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf("*SY00"))
    if (f.reply.size() < 5) {
      EXPECT_NE(cv::reply::SystemReplyFault(f.reply), "") << f.what;
    }
}

}  // namespace

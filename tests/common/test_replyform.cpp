#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ByteFaults.h"
#include "LoggerRecords.h"
#include "ReplyForm.h"
#include "ReplyUse.h"

namespace {

using cv::reply::AskInForm;
using cv::reply::FormFault;
using cv::reply::ListFault;

// An ask answered from `replies` in turn, "-" for one that got no reply line.
std::function<bool(std::string&)> Scripted(const std::vector<std::string>& replies, size_t& next) {
  return [&replies, &next](std::string& reply) {
    const std::string& give = replies.at(next++);
    if (give == "-") return false;
    reply = give;
    return true;
  };
}

TEST(ReplyForm, PatternFaultsNameWhatIsWrong) {
  const std::string pattern = "*CI....xxxx|xxxx";
  struct Case {
    const char* reply;
    const char* fault;  // empty: in form
  };
  const Case cases[] = {
      {"*CICH2127DB2812", ""},
      {"*CIch2127db2812", ""},                                       // hex of either case, any name
      {"*CICH21277DB2812", "16 characters where the meter writes 15"},  // a doubled byte
      {"*CICH217DB2812", "14 characters where the meter writes 15"},    // a dropped one
      {"", "0 characters where the meter writes 15"},
      {"*CXCH2127DB2812", "\"X\" at character 3 where the meter writes \"I\""},
      {"*CICH2127DZ2812", "word unreadable (27DZ)"},
      {"*CICH2127DB28 2", "characters 12 to 15 unreadable (28 2)"},  // the second field has no name
      {"*CICH21\r7DB2812", "word unreadable (<0D>7DB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(FormFault(c.reply, pattern, {"word"}), c.fault);
  }
}

// A register read's reply: "*I2" and two digits a byte the query asks for, hexadecimal of either
// case (the serial number's 9 bytes, the CORVANE-4's 16, an option's 1), read from a reply cut
// after them: a byte less is refused, and a changed digit wherever it is no digit; what the meter
// writes after the digits is not read.
TEST(ReplyForm, RegisterReadsHoldTwoDigitsForEveryByteAskedFor) {
  const struct {
    const char* query;
    std::string reply;
    std::string fault;  // empty: in form
  } cases[] = {
      {"*?I20A01000009", "*I24356332D3034323700", ""},
      {"*?I20A01000009", "*I24356332d3034323700", ""},
      {"*?I20A01000009", "*i24356332D3034323700", ""},
      {"*?I20A01F00010", "*I2" + std::string(32, 'F'), ""},
      {"*?I20A0106A001", "*I201", ""},
      {"*?I20A01000009", "*I24356332D30343237000", ""},
      {"*?I20A01000009", "*I24356332D303432370", "20 characters where the meter writes at least 21"},
      {"*?I20A01000009", "*I24356332D3034323#00", "characters 4 to 21 unreadable (4356332D3034323#00)"},
      {"*?I20A01000009", "*I34356332D3034323700", "\"3\" at character 3 where the meter writes \"2\""},
  };
  for (const auto& c : cases) EXPECT_EQ(cv::reply::RegisterReplyFault(c.query, c.reply), c.fault) << c.reply;
  for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf("*I24356332D3034323700")) {
    if (f.reply.size() < 21) {
      EXPECT_NE(cv::reply::RegisterReplyFault("*?I20A01000009", f.reply), "") << f.what;
    }
  }
  // A reader that selects something by one digit doubts a reply longer than its digits, which
  // every doubled byte leaves.
  using cv::reply::RegisterReplyDoubt;
  EXPECT_EQ(RegisterReplyDoubt("*?I2148001", "*I280"), "");
  EXPECT_EQ(RegisterReplyDoubt("*?I2148001", "*I2"), "");
  EXPECT_EQ(RegisterReplyDoubt("*?I2148001", "*I2280"), "6 characters where the meter writes 5");
  EXPECT_EQ(RegisterReplyDoubt("*?I21DA20005", "*I2010123045600"), "15 characters where the meter writes 13");
  for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf("*I280")) {
    if (cv::reply::RegisterReplyFault("*?I2148001", f.reply).empty() && f.reply != "*I280") {
      EXPECT_NE(RegisterReplyDoubt("*?I2148001", f.reply), "") << f.what;
    }
  }
}

TEST(ReplyForm, ListsOfCommands) {
  struct Case {
    const char* rest;
    bool inForm;
  };
  const Case cases[] = {
      {"", true},          {",ME3", true},       {",ME3,UN0,LB1", true}, {",ME3,UN0,LB1,SY00", false},
      {",", false},        {",ME3,", false},     {"ME3", false},         {",ME3,,UN0", false},
      {",ABCDEFGHIJKLMNO", true}, {",ABCDEFGHIJKLMNOP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    EXPECT_EQ(ListFault(c.rest, 15, ',', 3, 15).empty(), c.inForm);
  }
  EXPECT_EQ(ListFault(",ME3,,UN0", 15, ',', 3, 15), "no list of commands from character 20 on (,,UN0)");
}

// A reply out of form is asked again, twice at most; an unanswered ask is never repeated.
TEST(ReplyForm, AskAgainUntilInForm) {
  struct Case {
    std::vector<std::string> replies;  // "-" for an ask that got no reply line
    int asked;
    bool inForm;
    std::string last;
  };
  const Case cases[] = {
      {{"ok"}, 1, true, "ok"},
      {{"bad", "ok"}, 2, true, "ok"},
      {{"bad", "bad", "ok"}, 3, true, "ok"},
      {{"bad", "bad", "bad", "ok"}, 3, false, "bad"},
      {{"-", "ok"}, 1, false, ""},
      {{"bad", "-", "ok"}, 2, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies.size());
    size_t next = 0;
    const auto r = AskInForm(
        Scripted(c.replies, next),
        [](const std::string& reply) { return reply == "ok" ? std::string() : "garbled"; });
    EXPECT_EQ(r.asked, c.asked);
    EXPECT_EQ(r.InForm(), c.inForm);
    EXPECT_EQ(r.reply, c.last);
    EXPECT_EQ(r.fault.empty(), c.inForm || !r.answered);
  }
}

// A reply in form whose read character a doubled or dropped byte may have put there is asked
// again: a later one beyond doubt is taken, the same doubtful one at every ask is the meter's,
// and doubtful ones that differ are told with the last one's doubt.
TEST(ReplyForm, ADoubtfulReplyIsTakenOnlyWhenItComesAlikeAtEveryAsk) {
  struct Case {
    std::vector<std::string> replies;  // "-": unanswered
    int asked;
    bool inForm;
    std::string last;
    std::string fault;
  };
  const std::string doubt = "\"S\" at character 4 where the meter writes one of \"0\", \"1\"";
  const Case cases[] = {
      {{"*DS0"}, 1, true, "*DS0", ""},
      {{"*DDS0", "*DS0"}, 2, true, "*DS0", ""},
      {{"*DDS0", "*DDS0", "*DS1"}, 3, true, "*DS1", ""},
      {{"*DDS0", "*DDS0", "*DDS0"}, 3, true, "*DDS0", ""},      // the meter's own, read as the reader reads any
      {{"*DDS0", "*DSS0", "*DDS0"}, 3, false, "*DDS0", doubt},  // a line that damages every answer
      {{"*DDS0", "*D", "*DDS0"}, 3, false, "*DDS0", doubt},     // one out of form among them
      {{"*DDS0", "*DDS0", "*D"}, 3, false, "*D", "2 characters where the meter writes at least 4"},
      {{"*DDS0", "-"}, 2, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies.front() + " ... " + c.replies.back());
    size_t next = 0;
    const auto r = AskInForm(
        Scripted(c.replies, next),
        [](const std::string& reply) { return cv::reply::LeadFault(reply, "*D.."); },
        [](const std::string& reply) { return cv::reply::FlagDoubt(reply, 3); });
    EXPECT_EQ(r.asked, c.asked);
    EXPECT_EQ(r.InForm(), c.inForm);
    EXPECT_EQ(r.reply, c.last);
    EXPECT_EQ(r.fault, c.fault);
  }
}

// A kept value (a record, a "no such" answer) is taken once two asks bring it alike, a later ask
// deciding between two that differ; the asks a clean line would not have needed are counted as
// the line's spoils, and a meter's own doubtful reply taken alike is none.
TEST(ReplyForm, AKeptValueIsTakenOnlyWhenTwoAsksBringItAlike) {
  struct Case {
    std::vector<std::string> replies;  // "-": unanswered
    int asked;
    bool inForm;
    std::string last;
    int spoiled;
  };
  const Case cases[] = {
      {{"*SR010"}, 2, true, "*SR010", 0},  // "-" never reached: the second ask confirms it
      {{"*SR011", "*SR010", "*SR010"}, 3, true, "*SR010", 1},
      {{"*SR010", "*SR011", "*SR010"}, 3, true, "*SR010", 1},
      {{"*SR0x0", "*SR010", "*SR010"}, 3, true, "*SR010", 1},
      {{"*SR010", "*SR011", "*SR012"}, 3, false, "*SR012", 2},
      {{"*SR0x0", "*SR0y0", "*SR0z0"}, 3, false, "*SR0z0", 2},  // out of form: asked no more than before
      {{"*SR010", "-"}, 2, false, "", 1},
      {{"*SR!!", "*SR!!"}, 2, true, "*SR!!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies.front() + " ... " + c.replies.back());
    std::vector<std::string> replies = c.replies;
    if (replies.size() == 1) replies.push_back(replies.front());
    size_t next = 0;
    const cv::reply::LineSpoils spoils;
    const auto r = AskInForm(
        Scripted(replies, next),
        [](const std::string& reply) {
          return reply.size() == 5 ? cv::reply::FormFault(reply, "*SR!!") : cv::reply::FormFault(reply, "*SRxxx");
        },
        nullptr, cv::reply::EveryReply);
    EXPECT_EQ(r.asked, c.asked);
    EXPECT_EQ(r.InForm(), c.inForm);
    EXPECT_EQ(r.reply, c.last);
    if (c.inForm || !r.answered) {
      EXPECT_EQ(r.fault, "");
    } else if (c.last[4] == '1') {
      EXPECT_EQ(r.fault, cv::reply::AskedUnlikeFault(c.asked));
    }
    EXPECT_EQ(spoils.Count(), c.spoiled);
    EXPECT_EQ(spoils.Told().empty(), c.spoiled == 0);
  }
  // A doubtful reply the meter writes at every ask is no spoil; one that gives way to another is.
  for (const auto& [replies, spoiled] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{"*DDS0", "*DDS0", "*DDS0"}, 0}, {{"*DDS0", "*DS0"}, 1}}) {
    size_t next = 0;
    const cv::reply::LineSpoils spoils;
    AskInForm(
        Scripted(replies, next), [](const std::string& reply) { return cv::reply::LeadFault(reply, "*D.."); },
        [](const std::string& reply) { return cv::reply::FlagDoubt(reply, 3); });
    EXPECT_EQ(spoils.Count(), spoiled) << replies.front();
  }
}

// A value's "no value" answer is asked once more: a query the line lengthened draws it for a test
// point that holds one. Only the meter's own forms of it count.
TEST(ReplyForm, ANoSuchAnswerIsAskedOnceMore) {
  for (const std::string_view reply : {"*DL!!", "*SR!!", "*XSR!!", "*JI!!", "*CI!!", "*TP!!", "*DS!!"})
    EXPECT_TRUE(cv::reply::NoSuchAnswer(reply)) << reply;
  for (const std::string_view reply : {"*DL!!!", "*DL!", "!!", "*D!!x", "*DL>+025", "*dl!!", "DL!!!"})
    EXPECT_FALSE(cv::reply::NoSuchAnswer(reply)) << reply;
  struct Case {
    std::vector<std::string> replies;
    int asked;
    std::string taken;
  };
  const Case cases[] = {
      {{"*DL>+025"}, 1, "*DL>+025"},
      // The lengthened query's answer, then the value: the line has shown doubt, so the value
      // comes twice.
      {{"*DL!!", "*DL>+025", "*DL>+025"}, 3, "*DL>+025"},
      {{"*DL!!", "*DL!!"}, 2, "*DL!!"},
      {{"*DL", "*DL"}, 1, "*DL"},  // the echo alone is no "!!": taken as the meter writes it
  };
  for (const Case& c : cases) {
    const cv::reply::Transfer transfer;  // on a line that showed no doubt before
    size_t next = 0;
    const auto r = cv::logger::AskDataReply(Scripted(c.replies, next));
    EXPECT_EQ(r.asked, c.asked) << c.replies.front();
    EXPECT_TRUE(r.InForm());
    EXPECT_EQ(r.reply, c.taken);
  }
}

// The characters read of a "*?SY", "*?LV" reply and of a flag, and when they are in doubt.
TEST(ReplyForm, StandardLevelAndFlagReadersTellADoubtfulCharacter) {
  using cv::reply::FlagDoubt;
  using cv::reply::LevelReplyFault;
  using cv::reply::SystemReplyDoubt;
  const std::vector<std::string> codes = {"00", "36"};
  EXPECT_EQ(SystemReplyDoubt("*SY36"), "");
  EXPECT_EQ(SystemReplyDoubt("*SYa60"), "");
  EXPECT_EQ(SystemReplyDoubt("*SYY36"), "characters 4 to 5 unreadable (Y3)");
  EXPECT_EQ(SystemReplyDoubt("*SY360", codes), "");
  EXPECT_EQ(SystemReplyDoubt("*SY60", codes), "\"60\" at character 4 where the meter writes one of \"00\", \"36\"");
  EXPECT_EQ(FlagDoubt("*VD1x", 3), "");
  EXPECT_EQ(FlagDoubt("*VDD1", 3), "\"D\" at character 4 where the meter writes one of \"0\", \"1\"");
  EXPECT_EQ(FlagDoubt("*SLN!", 4, "1!"), "");
  EXPECT_EQ(FlagDoubt("*SLNN!", 4, "1!"), "\"N\" at character 5 where the meter writes one of \"1\", \"!\"");
  // The level: its whole form, or the meter's '!' and whatever it writes after it.
  for (const char* taken : {"*LV=+1F4", "*LV!?000", "*LV!?00", "*LV!!", "*LV!"}) EXPECT_EQ(LevelReplyFault(taken), "") << taken;
  for (const char* refused : {"*LV=+1F", "*LV=+1F44", "*LVV=+1F4", "*LV", "*LX!!"})
    EXPECT_NE(LevelReplyFault(refused), "") << refused;
}

}  // namespace

// The version and name replies in every shape the meters write them, what each tool reads of
// them, and the words that say why a reply the line garbled is not taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ByteFaults.h"
#include "IdentityReplies.h"
#include "ReplyForm.h"

namespace {

// One row a reply: taken or not, the number read after the 'V' and after the blank (-1: no such
// mark), and the configuration's version text after the 'V', after the 'V' or else the blank, and
// cut to 12 characters (nullptr: a bad answer).
TEST(IdentityReplies, EveryVersionShapeIsTakenAndReadAsEachToolReadsIt) {
  struct Row {
    const char* reply;
    float afterV, afterBlank;
    const char *configV, *configBlank, *configCut;
  } rows[] = {
      {"*VE V2.10", 2.10f, 0.0f, " v2.10", " v2.10", " vV2.10"},
      {"*VE V10.02", 10.02f, 0.0f, " v10.02", " v10.02", " vV10.02"},
      {"*VE V22.10", 22.10f, 0.0f, " v22.10", " v22.10", " vV22.10"},
      {"*VE V2.10 B", 2.10f, 0.0f, " v2.10 B", " v2.10 B", " vV2.10 B"},
      {"*VE 2.50", -1, 2.50f, nullptr, " v2.50", " v2.50"},
      {"*VE 2.00 B01", -1, 2.00f, nullptr, " v2.00 B01", " v2.00 B01"},
      {"*VE 1.14-0312", -1, 1.14f, nullptr, " v1.14-0312", " v1.14-031"},
      {"*VE 2.5", -1, 2.5f, nullptr, " v2.5", " v2.5"},
      {"*VE  2.50", -1, 2.50f, nullptr, " v 2.50", " v 2.50"},
      {"*VE2.22", -1, -1, nullptr, nullptr, " v.22"},
      {"*VEv2.45", 2.45f, -1, " v2.45", " v2.45", " v2.45"},
      {"*ve v2.45", 2.45f, 0.0f, " v2.45", " v2.45", nullptr},
      {"*VE 2,50", -1, 2.0f, nullptr, " v2,50", " v2,50"},
      {"*VE", -1, -1, nullptr, nullptr, " v"},
      {"*VE B", -1, 0.0f, nullptr, " vB", " vB"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    EXPECT_EQ(cv::reply::VersionFault(r.reply), "");
    for (const auto& [mark, wanted] : {std::pair<char, float>{'V', r.afterV}, {' ', r.afterBlank}}) {
      float version = -2;
      EXPECT_EQ(cv::reply::ReadVersionReply(r.reply, mark, version), wanted >= 0) << mark;
      EXPECT_FLOAT_EQ(version, std::max(wanted, 0.0f)) << mark;
    }
    const struct {
      size_t cut;
      char mark;
      const char* text;
    } configs[] = {{0, 'V', r.configV}, {0, ' ', r.configBlank}, {12, ' ', r.configCut}};
    for (const auto& c : configs) {
      std::string text = "old";
      EXPECT_EQ(cv::reply::ConfigVersionText(r.reply, c.cut, c.mark, text), c.text != nullptr) << c.cut << c.mark;
      EXPECT_EQ(text, c.text ? c.text : "") << c.cut << c.mark;
    }
  }
}

TEST(IdentityReplies, OnlyAReplyWithoutItsEchoOrWithAControlByteIsAskedAgain) {
  for (const char* name : {"*NA CORVANE 3", "*NA CORVANE 3 ", "*NACORVANE3", "*NA  DV-800", "*na corvane-4", "*NA"})
    EXPECT_EQ(cv::reply::NameFault(name), "") << name;
  for (const char* version : {"*VE V2.10", "*VE 2.00 B01", "*VE"}) EXPECT_NE(cv::reply::NameFault(version), "");
  for (const char* bad : {"*VVE V2.10", "VE 2.50", "*XE 2.50", "*NA CORVANE 3", "", "*V", "*VE V2.10\x01", "*VE\x7F"})
    EXPECT_NE(cv::reply::VersionFault(bad), "") << bad;
  EXPECT_EQ(cv::reply::VersionFault("*XE 2.50"), "\"*XE\" at character 1 where the meter writes \"*VE\"");
  EXPECT_EQ(cv::reply::VersionFault("*VE 2.50\x01"), "characters 4 to 9 unreadable ( 2.50<01>)");
  EXPECT_EQ(cv::reply::NameFault("*NA CORVANE-4\x01"), "characters 4 to 14 unreadable ( CORVANE-4<01>)");
  EXPECT_EQ(cv::reply::NameFault("*MA"), "\"*MA\" at character 1 where the meter writes \"*NA\"");
}

// A version decides what a tool asks and reads: only the family's usual shape is taken at once.
// Every other shape is one a doubled or dropped byte could have made of it, and is taken only when
// it comes alike; so no single byte fault of a usual version reads as another version.
TEST(IdentityReplies, OnlyTheFamilysUsualVersionShapeIsBeyondDoubt) {
  const struct {
    char mark;
    std::vector<std::string> usual, other;
  } families[] = {
      {'V', {"*VE V2.10", "*VE V2.50", "*VE V0.99"},
       {"*VE V2.0", "*VE V2.550", "*VE V10.02", "*VE V2.10 B", "*VE 2.10", "*VE V2.5", "*ve V2.10", "*VEV2.10",
        "*VE  V2.10", "*VE V2,10", "*VE V", "*VE"}},
      {' ', {"*VE 2.00", "*VE 1.95", "*VE 2.22"},
       {"*VE 2.0", "*VE 2.00 B01", "*VE 2.5", "*VE 1.14-0312", "*VE 10.02", "*VE V2.00", "*VE2.00", "*VE  2.00",
        "*VE 200"}},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(f.mark);
    for (const std::string& r : f.usual) EXPECT_EQ(cv::reply::VersionShapeDoubt(r, f.mark), "") << r;
    for (const std::string& r : f.other) EXPECT_NE(cv::reply::VersionShapeDoubt(r, f.mark), "") << r;
    cvtest::ExpectEveryByteFaultRefusedOrAlike<float>(f.usual, [&f](const std::string& reply) -> std::optional<float> {
      float version = 0;
      if (!cv::reply::VersionFault(reply).empty() || !cv::reply::VersionShapeDoubt(reply, f.mark).empty() ||
          !cv::reply::ReadVersionReply(reply, f.mark, version))
        return std::nullopt;
      return version;
    });
  }
  EXPECT_EQ(cv::reply::VersionShapeDoubt("*VE V2.0", 'V'), "the version \" V2.0\" is not in the meter's usual shape \" V9.99\"");
}

// A version of another shape is asked again: the usual shape that follows is taken, the same
// other shape at every ask is the meter's own and is said in one line with what it is read as.
TEST(IdentityReplies, AVersionOfAnotherShapeIsTakenWhenItComesAlike) {
  const struct {
    std::vector<std::string> replies;
    int asked;
    std::string taken;
    bool alike;
  } rows[] = {
      {{"*VE V2.50"}, 1, "*VE V2.50", false},
      {{"*VE V2.0", "*VE V2.50"}, 2, "*VE V2.50", false},
      {{"*VE V10.02", "*VE V10.02", "*VE V10.02"}, 3, "*VE V10.02", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.replies.front());
    size_t next = 0;
    const cv::reply::FormedReply got = cv::reply::AskInForm(
        [&](std::string& line) {
          line = r.replies[std::min(next++, r.replies.size() - 1)];
          return true;
        },
        [](const std::string& line) { return cv::reply::VersionFault(line); },
        [](const std::string& line) { return cv::reply::VersionShapeDoubt(line, 'V'); });
    EXPECT_EQ(got.asked, r.asked);
    EXPECT_TRUE(got.InForm());
    EXPECT_EQ(got.reply, r.taken);
    EXPECT_EQ(got.TakenAlike(), r.alike);
    const std::string line = cv::reply::TakenAlikeLine("*?VE", got, "version 10.02");
    EXPECT_EQ(line, r.alike ? "*?VE: \"*VE V10.02\" came alike at each of 3 asks and is taken as the meter's own "
                              "answer (the version \" V10.02\" is not in the meter's usual shape \" V9.99\"), read "
                              "as version 10.02"
                            : "");
  }
}

}  // namespace

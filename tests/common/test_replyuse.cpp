#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReplyForm.h"
#include "ReplyUse.h"
#include "SourceScan.h"

namespace {

using cv::reply::AskValue;
using cv::reply::Transfer;
using cv::reply::Use;

// A meter's answers in turn; "-" an ask that got no reply line. Counts its asks.
struct ScriptedMeter {
  std::vector<std::string> replies;
  size_t next = 0;
  std::function<bool(std::string&)> Ask() {
    return [this](std::string& reply) {
      const std::string& give = replies.at(next++);
      if (give == "-") return false;
      reply = give;
      return true;
    };
  }
};

// Replies of the form "*V" and four characters; anything else is out of form.
std::string Form(const std::string& reply) { return reply.size() == 6 && reply.rfind("*V", 0) == 0 ? "" : "form"; }

// How a value is asked follows from its use and from what the transfer has met: on a clean line a
// kept value costs one ask, after doubt two, with no transfer open always two; shown, one.
TEST(ReplyUse, AKeptValueCostsOneAskUntilTheLineShowsDoubt) {
  const struct {
    const char* name;
    Use use;
    bool transfer;
    bool doubtBefore;  // an earlier value of the transfer came out of form once
    int asks;          // of the value itself
  } cases[] = {
      {"shown", Use::Shown, true, true, 1},
      {"kept, clean line", Use::Kept, true, false, 1},
      {"kept, after doubt", Use::Kept, true, true, 2},
      {"kept, no transfer open", Use::Kept, false, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Transfer> transfer;
    if (c.transfer) transfer.emplace();
    if (c.doubtBefore) {
      ScriptedMeter earlier{{"*Vx", "*V0000"}};
      ASSERT_TRUE(AskValue(Use::Shown, earlier.Ask(), Form).InForm());
    }
    ScriptedMeter meter{{"*V1234", "*V1234", "*V1234"}};
    const cv::reply::FormedReply got = AskValue(c.use, meter.Ask(), Form);
    EXPECT_TRUE(got.InForm());
    EXPECT_EQ(got.reply, "*V1234");
    EXPECT_EQ(static_cast<int>(meter.next), c.asks);
    if (transfer) {
      EXPECT_TRUE(transfer->Confirm());
    }
    EXPECT_EQ(static_cast<int>(meter.next), c.asks) << "a clean line asks nothing again at the end";
  }
}

// A value taken at one ask before the line showed doubt is asked again at the transfer's end: one
// that comes alike stands; one the meter holds otherwise (a form-keeping pair of faults on the
// first ask) is decided by a third ask and handed to its reader; one no reader can take again
// fails the transfer, naming it; one that no longer comes fails it too.
TEST(ReplyUse, ValuesTakenAtOneAskAreAskedAgainOnceTheTransferMeetsDoubt) {
  const struct {
    const char* name;
    std::vector<std::string> later;  // the value's answers at the transfer's end
    bool retakes;
    bool confirmed;
    std::string kept;
  } cases[] = {
      {"alike", {"*V1234"}, true, true, "*V1234"},
      {"held otherwise", {"*V1243", "*V1243"}, true, true, "*V1243"},
      {"the first was the line's, then the same again", {"*V1243", "*V1234"}, true, true, "*V1234"},
      {"held otherwise, no reader to take it", {"*V1243", "*V1243"}, false, false, "*V1234"},
      {"no answer", {"-"}, true, false, "*V1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transfer transfer;
    std::string kept;
    ScriptedMeter meter{{"*V1234"}};
    for (const std::string& r : c.later) meter.replies.push_back(r);
    std::function<bool(const std::string&)> retake;
    if (c.retakes)
      retake = [&kept](const std::string& reply) {
        kept = reply;
        return true;
      };
    const cv::reply::FormedReply got =
        AskValue(Use::Kept, meter.Ask(), Form, nullptr, nullptr, retake, "*?V01");
    kept = got.reply;
    EXPECT_EQ(transfer.Unconfirmed(), 1);
    // A later exchange the line spoiled.
    ScriptedMeter other{{"*V12", "*V0000", "*V0000"}};
    ASSERT_TRUE(AskValue(Use::Kept, other.Ask(), Form).InForm());
    EXPECT_EQ(other.next, 3u) << "asked until two agree once in doubt";
    EXPECT_TRUE(transfer.MetDoubt());
    EXPECT_EQ(transfer.Confirm(), c.confirmed);
    EXPECT_EQ(meter.next, meter.replies.size());
    EXPECT_EQ(kept, c.kept);
    if (!c.confirmed) {
      EXPECT_NE(transfer.Fault().find("*?V01"), std::string::npos) << transfer.Fault();
    }
  }
}

// Doubt met while the value itself was asked (its first reply out of form) makes that value come
// twice at once; the "no such" kind a reader names comes twice even on a clean line.
TEST(ReplyUse, DoubtMetOnTheValueItselfAndReadersOwnTwiceRuleConfirmAtOnce) {
  Transfer transfer;
  ScriptedMeter meter{{"*V123", "*V1234", "*V1243", "*V1243"}};
  const cv::reply::FormedReply got = AskValue(Use::Kept, meter.Ask(), Form);
  EXPECT_EQ(got.reply, "*V1243");
  EXPECT_EQ(meter.next, 4u);
  EXPECT_EQ(transfer.Unconfirmed(), 0);

  Transfer clean;
  ScriptedMeter none{{"*V!!!!", "*V!!!!"}};
  const auto noSuch = [](const std::string& r) { return r == "*V!!!!"; };
  EXPECT_TRUE(AskValue(Use::Kept, none.Ask(), Form, nullptr, noSuch).InForm());
  EXPECT_EQ(none.next, 2u);
  EXPECT_EQ(clean.Unconfirmed(), 0);
}

// ---------------------------------------------------------------------------------------------
// Every reader of a value the program keeps asks through AskValue, which decides by the reply's
// use and the line's evidence. A reader that asks with AskInForm itself, or marks its replies with
// EveryReply, decides for itself: the scan finds none outside the places below, each of which
// reads a value shown, compared or that selects, never kept.

// The lines of a source text, numbered from 1, on which a reader asks for itself.
std::vector<int> OwnAskLines(const std::string& text) {
  static const std::regex kOwn(R"((cv::reply::AskInForm|\bConfirmReply|\bEveryReply)\b|using\s+(namespace\s+cv::reply\b|cv::reply::AskInForm\b))");
  std::vector<int> lines;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const size_t comment = line.find("//");
    const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
    if (std::regex_search(code, kOwn)) lines.push_back(n);
  }
  return lines;
}

TEST(ReplyUse, NoReaderOfAKeptValueAsksForItself) {
  const struct {
    const char* text;
    bool caught;
  } forms[] = {
      {"const auto got = cv::reply::AskInForm(ask, fault);", true},
      {"  return cv::reply::AskInForm(", true},
      {"      cv::reply::EveryReply);", true},
      {"return ConfirmReply(ask, check, doubt, taken);", true},
      {"using namespace cv::reply;", true},
      {"using cv::reply::AskInForm;", true},
      {"if (!AskInForm(\"*?SY\", SystemFault, reply)) return false;", false},  // a tool's own wrapper
      {"const auto got = cv::reply::AskValue(cv::reply::Use::Kept, ask, fault);", false},
      {"// asked until two agree (cv::reply::AskInForm)", false},
      {"bool EveryReplyCounted = true;", false},
  };
  for (const auto& f : forms) EXPECT_EQ(!OwnAskLines(f.text).empty(), f.caught) << f.text;

  // The deciding place itself.
  const std::set<std::string> layer = {"common/ReplyForm.cpp", "common/ReplyForm.h", "common/ReplyUse.cpp",
                                       "common/ReplyUse.h"};
  // A file and how many of its lines ask for themselves, with why none keeps what it reads.
  const std::map<std::string, int> allowed = {
      {"framework/settings/MonitorPoller.cpp", 2},   // the monitor's readings, shown
      {"framework/spectrum/TSpectrumSweep.cpp", 3},  // the sweep's points, shown
      {"framework/memories/MemoryEditor.cpp", 1},    // the logging state, which selects
      {"framework/script/ScriptEngine.cpp", 1},      // the version, which selects a script's blocks
      {"framework/core/Cv3Equip.cpp", 1},            // the version and the tuner, which select
      {"host/Detection.cpp", 1},                     // the meter's identity
      {"plugins/plenar/identifier/ChannelIdentifier.cpp", 1},  // the channel identified, shown
      {"plugins/cv4/mpeg/MpegAnalyzer.cpp", 4},      // the MPEG tables, shown
      {"common/LoggerRecords.cpp", 1},               // the selection flags, which select what is read
  };
  std::map<std::string, int> found;
  std::vector<std::string> lines;
  const int scanned = cvtest::ForEachProgramSource([&](const std::string& file, const std::string& text) {
    if (layer.count(file)) return;
    const std::vector<int> own = OwnAskLines(text);
    if (own.empty()) return;
    found[file] = static_cast<int>(own.size());
    if (!allowed.count(file))
      for (int n : own) lines.push_back(file + ":" + std::to_string(n));
  });
  EXPECT_GT(scanned, 400) << "the program's sources were not found";
  EXPECT_EQ(lines, std::vector<std::string>{});
  // A reader added to an allowed file is no reader the list weighed; an entry that allows nothing
  // is stale.
  for (const auto& [file, count] : allowed) EXPECT_EQ(found[file], count) << file;
}

}  // namespace

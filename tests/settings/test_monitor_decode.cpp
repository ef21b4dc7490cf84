// The monitor's reply decoders, display lines and retuning rules, on a scripted command layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ByteFaults.h"
#include "MonitorPoller.h"

namespace {

using namespace cv::settings;

// A command layer answering from a table; every command is recorded, and so is every tuning.
struct ScriptedLink {
  std::map<std::string, std::string> replies;  // absent: no answer
  std::vector<std::string> sent, log;
  std::vector<float> tuned;
  bool refuseSends = false;
  int errors = 0, warnings = 0;

  Link Make(int variant = 5) {
    Link l;
    l.send = [this](const std::string& c) {
      sent.push_back(c);
      return !refuseSends;
    };
    l.query = [this](const std::string& c, std::string& reply) {
      sent.push_back(c);
      auto it = replies.find(c);
      reply = it == replies.end() ? "" : it->second;
      return it != replies.end();
    };
    l.tune = [this](float mhz, int) {
      tuned.push_back(mhz);
      return !refuseSends;
    };
    l.log = [this](const std::string& line) { log.push_back(line); };
    l.modelVariant = variant;
    l.txErrors = &errors;
    l.txWarnings = &warnings;
    return l;
  }
};

TEST(MonitorDecode, LevelAndBerReplies) {
  struct Case {
    const char* reply;
    bool ber;
    std::string text;
  } cases[] = {
      {"*LV!?000", false, "- - -"}, {"*LV=+2A3", false, " +  67.50"}, {"*LV<-000", false, "<-   0.00"},
      {"*LV>+FFF", false, ">+ 409.50"}, {"*LV!?000", true, "- - -"}, {"*LV=+0A6", true, " 5.0E+06"},
      {"*LV=+05F", true, " 2.0E-01"}, {"*LV>+FE0", true, ">1.3E+02"}, {"*LV=+2", false, " +   0.20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(c.ber ? BerText(c.reply) : LevelText(c.reply), c.text);
  }
}

TEST(MonitorDecode, MeasureNamesAndUnits) {
  struct Case {
    char type;
    std::string name;
    char units;
    std::string unitText;
  } cases[] = {
      {'0', "LEVEL", '0', "dBuV"},          {'1', "VIDEO/AUDIO", '3', "dB"}, {'2', "CHANNEL POWER", '0', "dBuV"},
      {'3', "C/N (Auto)", '3', "dB"},       {'4', "BER (QPSK)", '5', ""},    {'5', "BER (QAM)", '5', ""},
      {'6', "BER (COFDM)", '5', ""},        {'7', "C/N (Referenced)", '3', "dB"}, {'8', "???", '5', ""},
      {'X', "???", '5', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    char units = 0;
    EXPECT_EQ(MeasureName(c.type, units), c.name);
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(UnitsName(units), c.unitText);
  }
  EXPECT_EQ(UnitsName('1'), "dBmV");
  EXPECT_EQ(UnitsName('2'), "dBm");
  EXPECT_EQ(UnitsName('4'), "???");
}

TEST(MonitorDecode, StandardCodesBothWays) {
  const std::vector<std::string> codes = {"00", "01", "02", "04", "05", "10", "13", "11", "24", "07", "17", "27", "36"};
  for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
    EXPECT_EQ(StdCode(i), codes[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(StdIndex(codes[static_cast<size_t>(i)]), i) << i;
  }
  EXPECT_EQ(StdCode(-1), "00");
  EXPECT_EQ(StdCode(13), "00");
  EXPECT_EQ(StdIndex("99"), 0);
  EXPECT_EQ(StdIndex(""), 0);
}

TEST(MonitorDecode, DisplayLinesAndFrequencyFormat) {
  MonitorMeasurement r;
  r.measureType = '0';
  r.units = '0';
  r.value = " +  67.50";
  r.mhz = 471.25f;
  r.channel = "C21  (UHF     ) ";
  EXPECT_EQ(DisplayLines(r, false), (std::vector<std::string>{"", "LEVEL", " +  67.50 dBuV   471.25 MHz"}));
  EXPECT_EQ(DisplayLines(r, true).back(), "C21  (UHF     ) ");
  EXPECT_EQ(FrequencyText(862.0f), "862.00");
  EXPECT_EQ(FrequencyText(862.5f), " 862.5");
  EXPECT_EQ(FrequencyText(1750.5f), "1750.5");
  EXPECT_FLOAT_EQ(FrequencyOf('T', 0x27DB), 471.25f);
  EXPECT_FLOAT_EQ(FrequencyOf('S', 0x3EF4), 1535.0f);
}

TEST(MonitorDecode, FrequencySteps) {
  struct Case {
    const char* text;
    bool up;
    int variant;
    std::vector<float> tuned;
  } cases[] = {
      {"862.00", true, 5, {}},         // 862.05 lies between the two ranges
      {"1000.0", false, 5, {999.5f}},  {"850.00", true, 5, {850.05f}}, {"862.1", false, 5, {861.6f}},
      {"", true, 5, {1500.0f}},        {"5.00", false, 5, {}},        {"2150.0", true, 5, {}},
      {"2150.0", false, 5, {2149.5f}}, {"600", true, 4, {}},          {"abc", true, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.up ? " up" : " down"));
    ScriptedLink s;
    TMonitorPoller p(s.Make(c.variant));
    p.StepFrequency(c.text, c.up);
    ASSERT_EQ(s.tuned.size(), c.tuned.size());
    for (size_t i = 0; i < c.tuned.size(); ++i) EXPECT_NEAR(s.tuned[i], c.tuned[i], 1e-3);
  }
}

TEST(MonitorDecode, TypedFrequencies) {
  struct Case {
    const char* text;
    int variant;
    bool ok, refused;
    std::vector<float> tuned;
  } cases[] = {
      {"600", 4, false, true, {}},      {"1200", 4, true, false, {1200.0f}}, {"600", 5, true, false, {600.0f}},
      {"862.05", 5, false, true, {}},   {"4.99", 5, false, true, {}},         {"2150.01", 5, false, true, {}},
      {"", 5, false, false, {1500.0f}}, {"12x", 5, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedLink s;
    TMonitorPoller p(s.Make(c.variant));
    bool refused = false;
    EXPECT_EQ(p.SendFrequency(c.text, &refused), c.ok);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(s.tuned, c.tuned);
  }
  ScriptedLink s;
  s.refuseSends = true;
  TMonitorPoller p(s.Make());
  EXPECT_FALSE(p.SendFrequency("600", nullptr));
  EXPECT_EQ(s.log, std::vector<std::string>{"Error when sending Frequency"});
}

TEST(MonitorDecode, ChannelSteps) {
  struct Case {
    int channel, count;
    bool up;
    int next;
  } cases[] = {{2, 3, true, 0}, {0, 3, false, 2}, {1, 3, true, 2},  {1, 3, false, 0},
               {0, 1, true, 0}, {0, 0, true, -1}, {5, 3, true, 0},  {5, 3, false, 2},
               {3, 3, false, 2}, {-1, 3, true, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(SteppedChannel(c.channel, c.count, c.up), c.next) << c.channel << "/" << c.count << (c.up ? " up" : " down");
}

TEST(MonitorDecode, CycleQueriesInOrderAndStopsAtTheFirstFailure) {
  ScriptedLink s;
  s.replies = {{"*?SY", "*SY360"}, {"*?ME", "*ME6"}, {"*?LV", "*LV=+0A6"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
  TMonitorPoller p(s.Make());
  MonitorMeasurement r;
  ASSERT_TRUE(p.Cycle(r));
  EXPECT_EQ(s.sent, (std::vector<std::string>{"*?SY", "*?ME", "*?LV", "*?FR", "*?CF"}));
  EXPECT_EQ(r.standard, 12);
  EXPECT_EQ(r.value, " 5.0E+06");
  EXPECT_EQ(r.units, '5');
  EXPECT_EQ(r.band, 'T');
  EXPECT_FALSE(p.channelMode);

  struct Bad {
    const char* query;
    std::string reply;
    std::string message;
  } bads[] = {{"*?SY", "*XY00", "Bad answer when asking to the equipment:"},
              {"*?ME", "*XX0", "Bad answer when asking for measurement type:"},
              {"*?LV", "*QV=+000", "Bad answer when asking for measurement value:"},
              {"*?FR", "*FX", "Bad answer when asking for frequency:"},
              {"*?CF", "*C", "Bad answer when asking for tuning mode:"}};
  for (const auto& b : bads) {
    SCOPED_TRACE(b.query);
    ScriptedLink t;
    t.replies = s.replies;
    t.replies[b.query] = b.reply;
    TMonitorPoller q(t.Make());
    EXPECT_FALSE(q.Cycle(r));
    EXPECT_EQ(t.sent.back(), b.query) << "nothing is asked after a bad reply";
    EXPECT_EQ(t.log, (std::vector<std::string>{b.message, b.reply}));
    EXPECT_EQ(t.errors, 0) << "a bad reply is no failed exchange";
  }
}

TEST(MonitorDecode, ChannelTextAndItsFailures) {
  const std::map<std::string, std::string> good = {
      {"*?SC", "*SC01"}, {"*?JI01", "*JIUHF     03T0000001"}, {"*?CH", "*CH02"}, {"*?CI0201", "*CIC23 27E12834"}};
  ScriptedLink s;
  s.replies = good;
  TMonitorPoller p(s.Make());
  std::string text;
  ASSERT_TRUE(p.ReceiveChannel(text));
  EXPECT_EQ(text, "C23  (UHF     ) ");

  struct Bad {
    const char* query;
    bool answered;
    std::string message;
  } bads[] = {{"*?SC", false, "Tx error when asking for active plan:"},
              {"*?SC", true, "Impossible to find active plan:"},
              {"*?JI01", false, "Tx error when asking for plan:"},
              {"*?JI01", true, "Impossible to find plan:"},
              {"*?CH", false, "Tx error when asking for active channel:"},
              {"*?CH", true, "Impossible to find active channel:"},
              {"*?CI0201", false, "Tx error when asking for channel:"},
              {"*?CI0201", true, "Impossible to find channel:"}};
  for (const auto& b : bads) {
    SCOPED_TRACE(b.message);
    ScriptedLink t;
    t.replies = good;
    if (b.answered)
      t.replies[b.query] = std::string(b.query).substr(0, 1) + std::string(b.query).substr(2, 2) + "!!";
    else
      t.replies.erase(b.query);
    TMonitorPoller q(t.Make());
    std::string channel = "old";
    EXPECT_FALSE(q.ReceiveChannel(channel));
    EXPECT_TRUE(channel.empty());
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0], b.message);
    EXPECT_EQ(t.sent.back(), b.query);
  }
}

// The channel look-up takes the plan header and the channel only in the form the plan editor takes
// them: replies the line cut or lengthened, which a look-up by length alone once named a channel
// from, are asked again and then told, and name none.
TEST(MonitorDecode, TheChannelLookUpTakesThePlanRepliesOnlyInTheirForm) {
  const std::map<std::string, std::string> good = {
      {"*?SC", "*SC01"}, {"*?JI01", "*JIUHF     03T0000001"}, {"*?CH", "*CH02"}, {"*?CI0201", "*CIC23 27E12834"}};
  struct Row {
    const char* query;
    const char* reply;
    const char* message;
  } rows[] = {{"*?CI0201", "*CIC23 27E1", "Tx error when asking for channel:"},
              {"*?CI0201", "*CICC23 27E12834", "Tx error when asking for channel:"},
              {"*?CI0201", "*CIC23 27E12834,", "Tx error when asking for channel:"},
              {"*?CI0201", "*CIC23 27E1283", "Tx error when asking for channel:"},
              {"*?JI01", "*JIUHF     03T000001", "Tx error when asking for plan:"},
              {"*?JI01", "*JIUHF    03T0000001", "Tx error when asking for plan:"},
              {"*?JI01", "*JIUHF     03T00000001", "Tx error when asking for plan:"},
              {"*?JI01", "*JIUHF     03T0000001,SY00,ME1,UN0,SO01", "Tx error when asking for plan:"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    ScriptedLink t;
    t.replies = good;
    t.replies[r.query] = r.reply;
    TMonitorPoller q(t.Make());
    std::string channel = "old";
    EXPECT_FALSE(q.ReceiveChannel(channel));
    EXPECT_TRUE(channel.empty());
    EXPECT_EQ(t.log, (std::vector<std::string>{r.message, r.reply}));
    EXPECT_EQ(std::count(t.sent.begin(), t.sent.end(), r.query), 3) << "asked twice again";
    EXPECT_EQ(t.sent.back(), r.query) << "nothing is asked after it";
  }
  // In form, each reply is asked once.
  ScriptedLink t;
  t.replies = good;
  TMonitorPoller q(t.Make());
  std::string channel;
  ASSERT_TRUE(q.ReceiveChannel(channel));
  EXPECT_EQ(t.sent, (std::vector<std::string>{"*?SC", "*?JI01", "*?CH", "*?CI0201"}));
  // The channel step takes the plan's channel count from a header in that form alone.
  t.sent.clear();
  t.replies["*?JI01"] = "*JIUHF     003T0000001";
  q.StepChannel(true);
  EXPECT_EQ(std::count(t.sent.begin(), t.sent.end(), "*?JI01"), 3);
  for (const std::string& c : t.sent) EXPECT_NE(c.rfind("*CH", 0), 0u) << "no channel is chosen: " << c;
}

// The channel step reads the active plan and channel in the form the channel look-up takes them,
// two hexadecimal digits of either case or "!!": every such reply steps as the meter says, and one
// byte more, less or changed is asked again and then told, never read as another plan or channel.
TEST(MonitorDecode, TheChannelStepTakesThePlanAndChannelOnlyInTheirForm) {
  struct Meter {
    std::string plan, channel;  // the replies to "*?SC" and "*?CH"
  };
  // The "*CH" the step sends, or nothing when it sends none; `log` gets what was told.
  const auto stepped = [](const Meter& m, std::vector<std::string>* log = nullptr) -> std::optional<std::string> {
    ScriptedLink t;
    t.replies = {{"*?SC", m.plan},
                 {"*?JI1f", "*JIUHF     10T0000001"},
                 {"*?JI01", "*JIVHF     03T0000001"},
                 {"*?CH", m.channel}};
    TMonitorPoller q(t.Make());
    q.channelMode = true;
    q.StepChannel(true);
    if (log) *log = t.log;
    for (const std::string& c : t.sent)
      if (c.rfind("*CH", 0) == 0) return c;
    return {};
  };
  struct Row {
    Meter meter;
    const char* sent;  // "" none
    std::vector<std::string> told;
  } rows[] = {
      {{"*SC1f", "*CH0a"}, "*CH0b", {}},
      {{"*SC1F", "*CH0A"}, "*CH0b", {}},
      {{"*SC01", "*CH02"}, "*CH00", {}},
      {{"*SC!!", "*CH02"}, "", {"There is no active plan in equipment:", "*SC!!"}},
      {{"*SC01", "*CH!!"}, "", {"There is no active channel in the equipment:", "*CH!!"}},
      {{"*SC001", "*CH02"}, "", {"Error when asking for active plan:", "*SC001"}},
      {{"*SC1", "*CH02"}, "", {"Error when asking for active plan:", "*SC1"}},
      {{"*SC1g", "*CH02"}, "", {"Error when asking for active plan:", "*SC1g"}},
      {{"*SC01", "*CH022"}, "", {"Error when asking channel:", "*CH022"}},
      {{"*SC01", "*CH0 "}, "", {"Error when asking channel:", "*CH0 "}},
      {{"*SC01", "*CJ02"}, "", {"Error when asking channel:", "*CJ02"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.meter.plan + " " + r.meter.channel);
    std::vector<std::string> log;
    const std::optional<std::string> sent = stepped(r.meter, &log);
    EXPECT_EQ(sent.value_or(""), r.sent);
    EXPECT_EQ(log, r.told);
  }
  for (const Meter& good : {Meter{"*SC1f", "*CH0a"}, Meter{"*SC01", "*CH02"}}) {
    cvtest::ExpectEveryByteFaultRefusedOrAlike<std::string>({good.plan}, [&](const std::string& damaged) {
      return stepped({damaged, good.channel});
    });
    cvtest::ExpectEveryByteFaultRefusedOrAlike<std::string>({good.channel}, [&](const std::string& damaged) {
      return stepped({good.plan, damaged});
    });
  }
}

// Every eleventh refused exchange counts a warning; a meter that keeps refusing is told once, and
// again only once a cycle was answered in between.
TEST(MonitorDecode, EveryEleventhRefusedExchangeCountsAndIsToldOnceUntilTheMeterAnswers) {
  ScriptedLink s;
  Link link = s.Make();
  bool refusing = true;
  link.refused = [&refusing] { return refusing; };
  TMonitorPoller p(link);
  const std::string warning1 = "Warning 1. Communication is not optimum";
  for (int i = 1; i <= 33; ++i) {
    MonitorMeasurement r;
    EXPECT_FALSE(p.Cycle(r));
    if (i == 10) {
      EXPECT_TRUE(s.log.empty());
    }
    if (i == 11) {
      EXPECT_EQ(s.log, std::vector<std::string>{warning1});
    }
  }
  EXPECT_EQ(s.log, std::vector<std::string>{warning1});
  EXPECT_EQ(s.errors, 0);
  EXPECT_EQ(s.warnings, 3);
  // The meter answers one cycle, then refuses again: the next warning is told.
  s.replies = {{"*?SY", "*SY360"}, {"*?ME", "*ME6"}, {"*?LV", "*LV=+0A6"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
  MonitorMeasurement good;
  EXPECT_TRUE(p.Cycle(good));
  s.replies.clear();
  for (int i = 1; i <= 11; ++i) {
    MonitorMeasurement r;
    EXPECT_FALSE(p.Cycle(r));
  }
  EXPECT_EQ(s.log, (std::vector<std::string>{warning1, "Warning 4. Communication is not optimum"}));
}

TEST(MonitorDecode, MeasureAndStandardCommands) {
  ScriptedLink s;
  TMonitorPoller p(s.Make());
  p.SelectMeasure(4);
  p.SelectStandard(6);
  p.SelectStandard(40);
  EXPECT_EQ(s.sent, (std::vector<std::string>{"*ME4", "*SY13", "*SY00"}));
  s.refuseSends = true;
  p.SelectMeasure(7);
  p.SelectStandard(12);
  EXPECT_EQ(s.log, (std::vector<std::string>{"Measurement refused by the equipment: *ME7",
                                             "Std refused by the equipment: *SY36"}));
}

// What a cycle shows, as one text, or nothing when it shows nothing.
std::optional<std::string> Shown(const std::map<std::string, std::string>& replies) {
  ScriptedLink s;
  s.replies = replies;
  TMonitorPoller p(s.Make());
  MonitorMeasurement r;
  if (!p.Cycle(r)) return {};
  return std::to_string(r.standard) + "|" + r.measureType + "|" + r.value + "|" + std::to_string(r.mhz) + r.band + "|" +
         (p.channelMode ? "channel " + r.channel : "frequency");
}

// One byte more or less in any reply of the cycle (the cable doubling or dropping one): the cycle
// shows nothing, or exactly what the meter measured; never a level, frequency or standard that
// the damaged line made up.
TEST(MonitorDecode, EveryReplyWithOneByteMoreOrLessIsRefusedOrReadAlike) {
  const std::map<std::string, std::string> level = {
      {"*?SY", "*SY130"}, {"*?ME", "*ME0"}, {"*?LV", "*LV=+2A3"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
  std::map<std::string, std::string> ber = level;
  ber["*?ME"] = "*ME4";
  ber["*?LV"] = "*LV<-A3E";
  ber["*?FR"] = "*FRS3DDC";
  std::map<std::string, std::string> channel = level;
  channel["*?CF"] = "*CF0";
  channel.insert({{"*?SC", "*SC01"}, {"*?JI01", "*JIUHF     03T0000001"}, {"*?CH", "*CH02"}, {"*?CI0201", "*CIC23 27E12834"}});
  using Replies = std::map<std::string, std::string>;
  for (const Replies* good : std::vector<const Replies*>{&level, &ber, &channel})
    for (const auto& entry : *good) {
      const std::string& query = entry.first;
      SCOPED_TRACE(query);
      if (query == "*?SY") {
        // "*SY" and the standard's two characters, the reply cut after them: a byte more or less
        // in the code, or after it, reads another code no form can tell; any other is refused.
        for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf(entry.second)) {
          std::map<std::string, std::string> replies = *good;
          replies[query] = f.reply;
          if (f.reply.compare(0, 3, "*SY") != 0 || f.reply.size() < 5) {
            EXPECT_FALSE(Shown(replies).has_value()) << f.what;
          }
        }
        continue;
      }
      cvtest::ExpectEveryByteFaultRefusedOrAlike<std::string>(std::vector<std::string>{entry.second}, [&](const std::string& damaged) {
        std::map<std::string, std::string> replies = *good;
        replies[query] = damaged;
        return Shown(replies);
      });
    }
}

// A reply the line damaged once is asked for again, and the answer that comes whole is shown;
// one that stays damaged is told with what came, and nothing of it is shown.
TEST(MonitorDecode, AReplyOutOfFormIsAskedAgainThenTold) {
  ScriptedLink s;
  s.replies = {{"*?SY", "*SY130"}, {"*?ME", "*ME0"}, {"*?LV", "*LV=+2A3"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
  Link link = s.Make();
  int damaged = 1;
  link.query = [&s, &damaged](const std::string& c, std::string& reply) {
    s.sent.push_back(c);
    reply = s.replies[c];
    if (c == "*?LV" && damaged-- > 0) reply = "*LV=+22A3";
    return true;
  };
  TMonitorPoller p(link);
  MonitorMeasurement r;
  ASSERT_TRUE(p.Cycle(r));
  EXPECT_EQ(r.value, " +  67.50");
  EXPECT_EQ(s.sent, (std::vector<std::string>{"*?SY", "*?ME", "*?LV", "*?LV", "*?FR", "*?CF"}));
  EXPECT_TRUE(s.log.empty());

  s.sent.clear();
  damaged = 3;
  EXPECT_FALSE(p.Cycle(r));
  EXPECT_EQ(s.sent, (std::vector<std::string>{"*?SY", "*?ME", "*?LV", "*?LV", "*?LV"}));
  EXPECT_EQ(s.log, (std::vector<std::string>{"Bad answer when asking for measurement value:", "*LV=+22A3"}));
  EXPECT_EQ(p.Fault(), ReadingFault::BadAnswer);
}

// A doubled 'Y' or a dropped digit moves another character of "*?SY" into the standard's code,
// which would select another item: a code the family lists no item for is asked again, and
// selects the first item only when the meter gives it at every ask. A short level with the
// meter's '!' is its "no measurement", not a reply to ask again.
TEST(MonitorDecode, AStandardCodeAByteMovedIsAskedAgainAndAShortNoMeasurementRead) {
  struct Row {
    std::vector<std::string> system;  // the answers to "*?SY", in turn
    int asked;
    int standard;                     // -1: nothing shown
    std::vector<std::string> log;
  } rows[] = {
      {{"*SY130"}, 1, 6, {}},
      {{"*SYY13", "*SY130"}, 2, 6, {}},                 // 'Y' doubled once
      {{"*SY30", "*SY130"}, 2, 6, {}},                  // '1' dropped once
      // The meter's own code, read as no item's, and said.
      {{"*SY99", "*SY99", "*SY99"}, 3, 0,
       {"*?SY: \"*SY99\" came alike at each of 3 asks and is taken as the meter's own answer (\"99\" at character 4 "
        "where the meter writes one of \"00\", \"01\", \"02\", \"04\", \"05\", \"10\", \"13\", \"11\", \"24\", \"07\", "
        "\"17\", \"27\", \"36\")"}},
      {{"*SYY13", "*SY30", "*SYY13"}, 3, -1, {"Bad answer when asking to the equipment:", "*SYY13"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.system.front());
    ScriptedLink s;
    s.replies = {{"*?ME", "*ME0"}, {"*?LV", "*LV!!"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
    Link link = s.Make();
    size_t next = 0;
    link.query = [&](const std::string& c, std::string& reply) {
      s.sent.push_back(c);
      reply = c == "*?SY" ? r.system.at(next++) : s.replies[c];
      return true;
    };
    TMonitorPoller p(link);
    MonitorMeasurement m;
    EXPECT_EQ(p.Cycle(m), r.standard >= 0);
    EXPECT_EQ(std::count(s.sent.begin(), s.sent.end(), "*?SY"), r.asked);
    EXPECT_EQ(s.log, r.log);
    if (r.standard < 0) {
      EXPECT_EQ(s.sent.size(), 3u) << "nothing after the standard is asked";
      continue;
    }
    EXPECT_EQ(m.standard, r.standard);
    EXPECT_EQ(m.value, "- - -");
    EXPECT_EQ(std::count(s.sent.begin(), s.sent.end(), "*?LV"), 1);
  }
}

// A meter that writes a code no item stands for at every poll is said once, not at every poll;
// another such reply is said again.
TEST(MonitorDecode, ACodeTakenAlikeIsSaidOnceAcrossPolls) {
  ScriptedLink s;
  s.replies = {{"*?SY", "*SY99"}, {"*?ME", "*ME0"}, {"*?LV", "*LV!!"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
  Link link = s.Make();
  TMonitorPoller p(link);
  MonitorMeasurement m;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(p.Cycle(m));
  EXPECT_EQ(std::count(s.sent.begin(), s.sent.end(), "*?SY"), 15);
  ASSERT_EQ(s.log.size(), 1u);
  EXPECT_EQ(s.log[0].rfind("*?SY: \"*SY99\" came alike", 0), 0u) << s.log[0];
  s.replies["*?SY"] = "*SY98";
  EXPECT_TRUE(p.Cycle(m));
  ASSERT_EQ(s.log.size(), 2u);
  EXPECT_EQ(s.log[1].rfind("*?SY: \"*SY98\" came alike", 0), 0u) << s.log[1];
}

// A meter out of step answers a query with another query's reply, poll after poll: the log tells
// the bad answer once, not at every poll, until a cycle is answered right again.
TEST(MonitorDecode, AMeterOutOfStepIsToldOnceUntilACycleIsAnsweredRight) {
  ScriptedLink s;
  s.replies = {{"*?SY", "*SY130"}, {"*?ME", "*ME0"}, {"*?LV", "*LV=+2A3"}, {"*?FR", "*FRT27DB"}, {"*?CF", "*CF1"}};
  Link link = s.Make();
  bool outOfStep = true;
  link.query = [&](const std::string& c, std::string& reply) {
    s.sent.push_back(c);
    reply = outOfStep && c == "*?LV" ? "*FRT27DB" : s.replies[c];
    return true;
  };
  TMonitorPoller p(link);
  MonitorMeasurement r;
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(p.Cycle(r));
  EXPECT_EQ(s.log, (std::vector<std::string>{"Bad answer when asking for measurement value:", "*FRT27DB"}));
  outOfStep = false;
  EXPECT_TRUE(p.Cycle(r));
  outOfStep = true;
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(p.Cycle(r));
  EXPECT_EQ(s.log.size(), 4u) << "told again once after the cycle answered right";
}


}  // namespace

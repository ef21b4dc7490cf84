// The channel identifier's readers, level heuristic and texts against a scripted line: each query
// answered from its own queue of replies (nothing once the queue is spent), every command kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "ByteFaults.h"
#include "ChannelIdentifier.h"

using cv::plenar::ChannelIdentifier;

namespace {

struct ScriptedLine {
  std::map<std::string, std::deque<std::string>> replies;
  std::vector<std::string> sent;  // commands and queries in order

  cv::plenar::IdentLink Link() {
    cv::plenar::IdentLink link;
    link.send = [this](const std::string& c) { return sent.push_back(c), true; };
    link.query = [this](const std::string& c, std::string& reply) {
      sent.push_back(c);
      auto& q = replies[c];
      if (q.empty()) return reply.clear(), false;
      reply = q.front();
      q.pop_front();
      return true;
    };
    link.tune = [this](float mhz) { return sent.push_back("tune " + std::to_string(mhz)), true; };
    link.wait = [](int) {};
    return link;
  }
};

struct Fixture {
  ScriptedLine line;
  cv::FakeClock clock;
  ChannelIdentifier ident{line.Link(), clock};
  Fixture() { clock.processEvents = false; }
};

}  // namespace

TEST(IdentifierLevels, JudgeLevelsGivesTheVerdictsOfTheTable) {
  struct Row {
    int l0, l1, l2;
    float offset;
    std::vector<std::string> lines;
  } rows[] = {
      {150, 180, 190, 5.5f, {"Signal level too low to properly analyze."}},
      {200, 200, 200, 5.5f, {"Signal level too low to properly analyze."}},  // 200 is not above it
      {300, 290, 280, 5.5f, {"Signal seems to be digital."}},
      {251, 140, 200, 5.5f, {"Signal seems to be digital."}},  // spread 111, one level above 250
      {220, 240, 230, 5.5f, {"Signal not recognized as digital.", "Signal has strange levels to be analog."}},
      {600, 300, 500, 5.5f, {"Signal not recognized as digital.", "Signal seems to be analog."}},
      {220, 210, 230, 5.5f, {"Signal not recognized as digital.", "Signal could be a noisy analog one."}},
      {400, 279, 400, 5.5f, {"Signal not recognized as digital.", "Signal seems to be analog."}},  // spread 121
      {600, 300, 200, 5.5f, {"Signal not recognized as digital.", "Signal has strange levels to be analog."}},
      // The spread test's bound from both sides: 120 is still digital, 121 is not.
      {380, 260, 380, 4.5f, {"Signal seems to be digital."}},
      {381, 260, 381, 4.5f, {"Signal not recognized as digital.", "Signal seems to be analog."}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.l0) + " " + std::to_string(r.l1) + " " + std::to_string(r.l2));
    Fixture f;
    const float f0 = 471.25f;
    f.ident.JudgeLevels(r.l0, r.l1, r.l2, f0, f0 + r.offset / 2, f0 + r.offset);
    EXPECT_EQ(f.ident.lines, r.lines);
    EXPECT_EQ(f.ident.result.cls, -1);
  }
}

TEST(IdentifierLevels, TheAreaLimitIsFiftyThousandInHundredthsAndTenths) {
  // P0 (47125, 240), P1 (47400, 240 - dy), P2 (47675, 240): S = 550 * dy, 50000 at dy = 90.9.
  struct Row {
    int dip;
    const char* verdict;
  } rows[] = {{90, "Signal could be a noisy analog one."}, {91, "Signal seems to be analog."}};
  for (const Row& r : rows) {
    Fixture f;
    f.ident.JudgeLevels(240, 240 - r.dip, 240, 471.25f, 474.0f, 476.75f);
    ASSERT_EQ(f.ident.lines.size(), 2u);
    EXPECT_EQ(f.ident.lines[1], r.verdict) << r.dip;
  }
}

TEST(IdentifierReaders, VideoCheckNeedsFourOnesInARowAndRestoresTheSystem) {
  struct Row {
    std::vector<std::string> vd;
    bool analog;
    size_t asks = 4;
  } rows[] = {
      {{"*VD1", "*VD1", "*VD1", "*VD1"}, true},
      {{"*VD1", "*VD1", "*VD1", "*VD0"}, false},
      {{"*VD0", "*VD1", "*VD1", "*VD1"}, false},
      // A reply without the position, or another reply, is asked again: here the '1' that
      // follows answers it, and the run stays short.
      {{"*VD1", "*VD1", "*VD", "*VD1"}, false, 5},
      {{"*VD1", "*VD1", "*XX1", "*VD1"}, false, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.vd[2] + r.vd[3]);
    Fixture f;
    f.line.replies["*?SY"] = {"*SY021"};
    f.line.replies["*?VD"] = {r.vd.begin(), r.vd.end()};
    EXPECT_EQ(f.ident.DetectAnalogVideo(), r.analog);
    std::vector<std::string> sent{"*?SY", "*SY00", "*SO03"};
    sent.insert(sent.end(), r.asks, "*?VD");
    sent.push_back("*SY021");
    EXPECT_EQ(f.line.sent, sent);
  }
}

TEST(IdentifierReaders, ChannelLookupNamesEachRefusalAndItsReply) {
  const std::string header = "*JICVNET   01T0000001", channel = "*CIC21 27DB0000";
  struct Row {
    std::vector<std::pair<std::string, std::deque<std::string>>> replies;
    std::vector<std::string> lines;
    std::string name;
  } rows[] = {
      {{{"*?SC", {"*SC05"}}, {"*?JI05", {header}}, {"*?CH", {"*CH0a"}}, {"*?CI0a05", {channel}}}, {}, "C21  (CVNET   ) "},
      {{{"*?SC", {"*SC1F"}}, {"*?JI1f", {header}}, {"*?CH", {"*CH0A"}}, {"*?CI0a1f", {channel}}}, {}, "C21  (CVNET   ) "},
      {{{"*?SC", {"*SC!!"}}}, {"Impossible to find active plan:", "*SC!!"}, ""},
      {{{"*?SC", {"*SC05"}}, {"*?JI05", {"*JI!!"}}, {"*?CH", {"*CH0a"}}, {"*?CI0a05", {channel}}},
       {"Impossible to find plan:"},
       "C21 "},
      {{{"*?SC", {"*SC05"}}, {"*?JI05", {header}}, {"*?CH", {"*CH!!"}}}, {"Impossible to find active channel:", "*CH!!"}, ""},
      {{{"*?SC", {"*SC05"}}, {"*?JI05", {header}}, {"*?CH", {"*CH0a"}}, {"*?CI0a05", {"*CI!!"}}},
       {"Impossible to find channel:", "*CI!!"},
       ""},
      {{}, {"Impossible to find active plan:", ""}, ""},
      // A reply the line damaged once is asked again, and the whole one names the channel.
      {{{"*?SC", {"*SC005", "*SC05"}}, {"*?JI05", {header}}, {"*?CH", {"*CH0aa", "*CH0a"}}, {"*?CI0a05", {channel}}},
       {},
       "C21  (CVNET   ) "},
      // Damaged at every answer, it is told with what came, and names nothing (a plan header
      // only leaves the name without its plan).
      {{{"*?SC", {"*SC005", "*SC005", "*SC005"}}},
       {"The answer to *?SC came garbled, asked 3 times: 6 characters where the meter writes 5.", " -> *SC005"},
       ""},
      {{{"*?SC", {"*SC5", "*SC5", "*SC5"}}},
       {"The answer to *?SC came garbled, asked 3 times: 4 characters where the meter writes 5.", " -> *SC5"},
       ""},
      {{{"*?SC", {"*SC05"}}, {"*?JI05", {header + "1", header + "1", header + "1"}}, {"*?CH", {"*CH0a"}}, {"*?CI0a05", {channel}}},
       {"The answer to *?JI05 came garbled, asked 3 times: 22 characters where the meter writes 21.",
        " -> " + header + "1"},
       "C21 "},
      {{{"*?SC", {"*SC05"}}, {"*?JI05", {header}}, {"*?CH", {"*CH0a"}}, {"*?CI0a05", {"*CIC21 27D", "*CIC21 27D", "*CIC21 27D"}}},
       {"The answer to *?CI0a05 came garbled, asked 3 times: 10 characters where the meter writes 15.", " -> *CIC21 27D"},
       ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines.empty() ? "found" : r.lines[0]);
    Fixture f;
    for (const auto& [q, a] : r.replies) f.line.replies[q] = a;
    EXPECT_EQ(f.ident.FindChannelName(), !r.name.empty());
    EXPECT_EQ(f.ident.lines, r.lines);
    EXPECT_EQ(f.ident.result.channelName, r.name);
  }
}

// The system, the frequency and the tuning mode are read from their first characters, which are
// checked; what follows them is the meter's. One out of form is asked again, then told.
TEST(IdentifierReaders, EachReplyIsTakenInEveryFormTheMeterWritesAndAShortOneAskedAgainThenTold) {
  struct Row {
    const char* query;
    const char* reply;  // every answer
    bool taken;
  } rows[] = {
      {"*?FR", "*FRT27DB", true},  {"*?FR", "*FRS347C", true},  {"*?FR", "*FRX347C", true},
      {"*?FR", "*FRt27db", true},  {"*?FR", "*FRT27DB0", true}, {"*?FR", "*FRT27D", false},
      {"*?FR", "*FRT27DG", false}, {"*?FR", "*XXT27DB", false}, {"*?SY", "*SYa6x", true},
      {"*?SY", "*SY36", true},     {"*?SY", "*SY360", true},    {"*?SY", "*SY6", false},
      {"*?SY", "*SY3G0", false},   {"*?CF", "*CF1", true},      {"*?CF", "*CF0x", true},
      {"*?CF", "*CF", false},      {"*?CF", "*FR1", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.query) + " " + r.reply);
    Fixture f;
    f.line.replies[r.query] = {r.reply, r.reply, r.reply};
    int code = -1;
    bool byFrequency = false;
    const std::string q = r.query;
    const bool read = q == "*?FR" ? f.ident.ReadFrequency() : q == "*?SY" ? f.ident.ReadSystem(code) : f.ident.ReadTuningMode(byFrequency);
    EXPECT_EQ(read, r.taken);
    EXPECT_EQ(f.line.sent, std::vector<std::string>(r.taken ? 1 : 3, r.query));
    if (r.taken) {
      EXPECT_TRUE(f.ident.lines.empty());
      continue;
    }
    ASSERT_EQ(f.ident.lines.size(), 2u);
    EXPECT_EQ(f.ident.lines[0].rfind("The answer to " + q + " came garbled, asked 3 times: ", 0), 0u) << f.ident.lines[0];
    EXPECT_EQ(f.ident.lines[1], std::string(" -> ") + r.reply);
    EXPECT_EQ(f.ident.result.frequency, 0) << "nothing of it is read";
    EXPECT_EQ(code, -1);
  }
  // The system code and the frequency as read.
  Fixture f;
  f.line.replies["*?SY"] = {"*SYa6x"};
  f.line.replies["*?FR"] = {"*FRS347C"};
  int code = 0;
  EXPECT_TRUE(f.ident.ReadSystem(code));
  EXPECT_EQ(code, 0xA6);
  EXPECT_TRUE(f.ident.ReadFrequency());
  EXPECT_NEAR(f.ident.result.frequency, 1200.0f, 0.001);
  EXPECT_TRUE(f.ident.result.satellite);
  // A system kept to be sent back is taken only in form: a garbled one changes nothing.
  Fixture g;
  g.line.replies["*?SY"] = {"*SY0", "*SY0", "*SY0"};
  g.line.replies["*?VD"] = {"*VD1", "*VD1", "*VD1", "*VD1"};
  EXPECT_FALSE(g.ident.DetectAnalogVideo());
  EXPECT_EQ(g.line.sent, (std::vector<std::string>{"*?SY", "*?SY", "*?SY"}));
}

// The polls, the level, the video check, the sound mode and the RDS codes: the command's letters
// and what is read of each reply are checked, what follows is the meter's own. Where the reply is
// no longer than what is read, every byte dropped is refused.
TEST(IdentifierReaders, EachPollAndCodeIsTakenInEveryFormTheMeterWritesAndADamagedOneRefused) {
  struct Row {
    const char* query;
    std::string reply;
    bool taken;
  } rows[] = {
      {"*?LN", "*LN1=+1F4", true},   {"*?LN", "*LN1<-0c8", true},
      {"*?LN", "*LN0", true},        {"*?LN", "*LN0=+000", true},  {"*?LN", "*LN1=+1F4x", true},
      {"*?LN", "*LN1=+1F", false},   {"*?LN", "*LN1=+XYZ", false}, {"*?LN", "*LN11=+1F4", false},
      {"*?LN", "*LV1=+1F4", false},  {"*?LN", "*LN", false},       {"*?VD", "*VD1", true},
      {"*?VD", "*VD0x", true},       {"*?VD", "*VD", false},       {"*?VD", "*V1", false},
      {"*?CO", "*CO1", true},        {"*?CO", "*CO", false},       {"*?QA", "*QA0", true},
      {"*?QA", "*CO1", false},       {"*?QP", "*QP1", true},       {"*?QP", "*QP", false},
      {"*?SP", "*SP1", true},        {"*?SP", "*SP0", true},       {"*?SP", "*S1", false},
      {"*?TXH", "*TXH1CV TELETEXT", true},                          {"*?TXH", "*TXH0", true},
      {"*?TXH", "*TXH", false},      {"*?TXT", "*TXT1DESC", true}, {"*?TXT", "*TX1", false},
      {"*?TXI", "*TXI11234", true},  {"*?TXI", "*TXI0", true},     {"*?TXI", "*TXI11234XYZ", true},
      {"*?TXI", "*TXI1123", false},  {"*?TXI", "*TXI", false},     {"*?RDS", "*RDS01", true},
      {"*?RDS", "*RDSff", true},     {"*?RDS", "*RDS0", false},    {"*?RDI", "*RDI12AB", true},
      {"*?RDI", "*RDI12ABx", true},  {"*?RDI", "*RDI12A", false},  {"*?RDP", "*RDPCV RADIO", true},
      {"*?RDP", "*RDPCV RADI", false},                              {"*?SLN", "*SLN1,NET", true},
      {"*?SLN", "*SLN!", true},      {"*?SLN", "*SLN", false},     {"*?SL00", "*SL00!", true},
      {"*?SL00", "*SL0010000501", true},                            {"*?SL00", "*SL00100ff01short", true},
      {"*?SL00", "*SL00100", false}, {"*?SL00", "*SL0010005", false},
      {"*?SL00", "*SL001000G01", false},                            {"*?SL00", "*SL00", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.query) + " " + r.reply);
    EXPECT_EQ(ChannelIdentifier::ReplyFault(r.query, r.reply).empty(), r.taken);
  }
  // Replies no longer than what is read of them: one byte less is always seen.
  const std::pair<const char*, const char*> whole[] = {
      {"*?VD", "*VD1"}, {"*?CO", "*CO0"}, {"*?SP", "*SP1"},
      {"*?TXI", "*TXI11234"}, {"*?TXH", "*TXH1"}, {"*?RDS", "*RDS01"}, {"*?RDI", "*RDI12AB"},
      {"*?RDP", "*RDPCV RADIO"}, {"*?SLN", "*SLN!"}, {"*?SL00", "*SL00100005"},
  };
  for (const auto& [query, reply] : whole) {
    for (const cvtest::ByteFault& fault : cvtest::ByteFaultsOf(reply)) {
      if (fault.reply.size() < std::string(reply).size()) {
        EXPECT_FALSE(ChannelIdentifier::ReplyFault(query, fault.reply).empty()) << query << " " << fault.what;
      }
    }
  }
}

// A doubled letter before a flag moves the letter into the flag's place (a dropped flag lets the
// meter's next character in), which would hide a video, a page or a lock, or find a station or a
// network that is not there: such a flag is asked again and read only when it comes alike at
// every ask; doubtful answers that differ are told, and nothing of them is read.
TEST(IdentifierReaders, AFlagAByteMovedIsAskedAgainAndReadOnlyAlikeAtEveryAsk) {
  const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  const auto count = [](const std::vector<std::string>& sent, const std::string& query) {
    return std::count(sent.begin(), sent.end(), query);
  };
  // The video: the third '1' came with its 'D' doubled, and once more whole.
  Fixture v;
  v.line.replies["*?SY"] = {"*SY021"};
  v.line.replies["*?VD"] = {"*VD1", "*VD1", "*VDD1", "*VD1", "*VD1"};
  EXPECT_TRUE(v.ident.DetectAnalogVideo());
  EXPECT_EQ(count(v.line.sent, "*?VD"), 5);
  EXPECT_TRUE(v.ident.lines.empty());
  // A flag the meter gives as '2' at every ask is its own: no video, nothing told.
  Fixture own;
  own.line.replies["*?SY"] = {"*SY021"};
  own.line.replies["*?VD"] = std::deque<std::string>(12, "*VD2");
  EXPECT_FALSE(own.ident.DetectAnalogVideo());
  EXPECT_EQ(count(own.line.sent, "*?VD"), 12);
  EXPECT_TRUE(own.ident.lines.empty());

  // No station: "*RDSFF" with its 'D' doubled and cut after position 5 reads "SF", a station.
  Fixture r;
  r.line.replies["*?SY"] = {"*SY00"};
  r.line.replies["*?RDS"] = std::deque<std::string>(12, "*RDSFF");
  r.line.replies["*?RDS"].push_front("*RDDSFF");
  r.line.replies["*?RDI"] = {"*RDI0000"};
  r.line.replies["*?RDP"] = {"*RDP        "};
  EXPECT_FALSE(r.ident.TestRds());
  EXPECT_NE(r.ident.result.cls, 5);
  EXPECT_EQ(count(r.line.sent, "*?RDS"), 11);
  EXPECT_TRUE(has(r.ident.lines, "RDS not detected."));
  EXPECT_FALSE(has(r.ident.lines, "RDS detected!!"));

  // The page's flag: "*TXXH1..." reads 'H' there and the text from the flag on.
  Fixture t;
  t.line.replies["*?SY"] = {"*SY00"};
  t.line.replies["*?TXH"] = {"*TXXH1CV TELETEXT", "*TXH1CV TELETEXT"};
  t.ident.TestTerrestrialTeletext();
  EXPECT_EQ(count(t.line.sent, "*?TXH"), 2);
  EXPECT_EQ(t.ident.result.teletextHeader, "CV TELETEXT");
  EXPECT_TRUE(has(t.ident.lines, "Page 100 of Teletext found:"));
  EXPECT_FALSE(has(t.ident.lines, " -> 1CV TELETEXT"));

  // The lock, then the network's mark: "*SLNN!" would read a network where the meter has none.
  Fixture n;
  n.line.replies["*?QP"] = {"*QPP1", "*QP1"};
  n.line.replies["*?SLN"] = std::deque<std::string>(60, "*SLN!");
  n.line.replies["*?SLN"].push_front("*SLNN!");
  n.line.replies["*?SL00"] = std::deque<std::string>(60, "*SL00!");
  EXPECT_TRUE(n.ident.TestSatelliteDigital());
  EXPECT_EQ(count(n.line.sent, "*?QP"), 2) << "locked at the first poll";
  EXPECT_EQ(count(n.line.sent, "*?SLN"), 61);
  EXPECT_TRUE(has(n.ident.lines, "Mpeg-2 Network_ID not found."));
  EXPECT_FALSE(has(n.ident.lines, "Mpeg-2 Network_ID found:"));

  // The sound mode doubtful at every ask, differently: told, and "*SP0" is not sent on it.
  Fixture sp;
  sp.line.replies["*?SY"] = {"*SY00"};
  sp.line.replies["*?FR"] = {"*FRS347C"};
  sp.line.replies["*?SP"] = {"*SPP1", "*SPS1", "*SPP1"};
  sp.line.replies["*?QP"] = std::deque<std::string>(10, "*QP0");
  sp.ident.Classify();
  EXPECT_EQ(count(sp.line.sent, "*?SP"), 3);
  EXPECT_EQ(count(sp.line.sent, "*SP0"), 0);
  ASSERT_TRUE(has(sp.ident.lines, " -> *SPP1"));
  EXPECT_TRUE(std::any_of(sp.ident.lines.begin(), sp.ident.lines.end(), [](const std::string& l) {
    return l.rfind("The answer to *?SP came garbled, asked 3 times: \"P\" at character 4 where the meter writes one of", 0) == 0;
  }));
}

// Through the readers: a reply that stays garbled is asked again, told with what came, and
// nothing of it is shown; a poll goes on to its next ask.
TEST(IdentifierReaders, AGarbledPollOrCodeIsToldAndNothingOfItShown) {
  const auto told = [](const std::vector<std::string>& lines, const std::string& query, const std::string& came) {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].rfind("The answer to " + query + " came garbled, asked 3 times: ", 0) == 0 && lines[i + 1] == " -> " + came)
        return true;
    return false;
  };
  Fixture f;
  auto& r = f.line.replies;
  r["*?LN"] = {"*LN1=+1F4", "*LN1<-0C8", "*LN0=+1F4", "*LN1=+1F", "*LN1=+1F", "*LN1=+1F"};
  const std::pair<int, const char*> ln[] = {{500, " +   50.0"}, {200, "<-   20.0"}, {-1, "- - -"}, {-1, "- - -"}};
  for (const auto& [level, text] : ln) {
    int got = -1;
    std::string shown;
    EXPECT_EQ(f.ident.ReadLevel(got, shown), level >= 0);
    EXPECT_EQ(got, level);
    EXPECT_EQ(shown, text);
  }
  EXPECT_TRUE(told(f.ident.lines, "*?LN", "*LN1=+1F"));

  // Three '1' and a garbled fourth: not four in a row.
  Fixture v;
  v.line.replies["*?SY"] = {"*SY00"};
  v.line.replies["*?VD"] = {"*VD1", "*VD1", "*VD1", "*VD", "*VD", "*VD"};
  EXPECT_FALSE(v.ident.DetectAnalogVideo());
  EXPECT_TRUE(told(v.ident.lines, "*?VD", "*VD"));

  // A lock poll garbled at every ask is told and the next poll finds the lock; a provider that
  // stays garbled is never shown; a garbled PI is not found.
  Fixture d;
  d.line.replies["*?QP"] = {"*QP", "*QP", "*QP", "*QP1"};
  d.line.replies["*?SLN"] = {"*SLN1,NET"};
  d.line.replies["*?SL00"] = std::deque<std::string>(180, "*SL00100");
  EXPECT_TRUE(d.ident.TestSatelliteDigital());
  EXPECT_EQ(d.ident.result.cls, 4);
  EXPECT_TRUE(told(d.ident.lines, "*?QP", "*QP"));
  EXPECT_TRUE(told(d.ident.lines, "*?SL00", "*SL00100"));
  EXPECT_EQ(d.ident.result.network, "NET");
  EXPECT_EQ(d.ident.result.provider, "");
  EXPECT_EQ(d.ident.lines.back(), "Mpeg-2 Provider not found.");

  Fixture s;
  s.line.replies["*?SY"] = {"*SY00"};
  s.line.replies["*?RDS"] = {"*RDS01"};
  s.line.replies["*?RDI"] = {"*RDI12", "*RDI12", "*RDI12"};
  s.line.replies["*?RDP"] = {"*RDPCV RADIO"};
  EXPECT_TRUE(s.ident.TestRds());
  EXPECT_EQ(s.ident.result.rdsPi, "");
  EXPECT_EQ(s.ident.result.rdsPs, "CV RADIO");
  EXPECT_TRUE(told(s.ident.lines, "*?RDI", "*RDI12"));
  EXPECT_NE(std::find(s.ident.lines.begin(), s.ident.lines.end(), "RDS Program Identifier code not found."), s.ident.lines.end());
}

TEST(IdentifierReaders, TheProviderStaysInsideItsReply) {
  // The provider: from 13 + v, what the reply holds there, at most 35 characters.
  struct Row {
    std::string reply;
    std::string provider;
  } rows[] = {
      {"*SL001000050" "1CVPROCV BROADCAST SERVICES", "CV BROADCAST SERVICES"},
      {"*SL00100000" "01" "ABC", "ABC"},
      {"*SL00100FF01" "short", ""},                  // v = 255: far beyond the reply
      {"*SL00100" "0901" "0123456789", ""},          // exactly at its end
      {"*SL00100" "0001" + std::string(60, 'P'), std::string(35, 'P')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reply);
    Fixture g;
    g.ident.aborted = false;
    g.line.replies["*?QP"] = {"*QP1"};
    g.line.replies["*?SLN"] = {"*SLN1,NET"};
    g.line.replies["*?SL00"] = {row.reply};
    EXPECT_TRUE(g.ident.TestSatelliteDigital());
    EXPECT_EQ(g.ident.result.provider, row.provider);
    EXPECT_EQ(g.ident.result.network, "NET");
  }
}

TEST(IdentifierTexts, ResetResultShowsTheUnknownTextsAndEachClassItsOwn) {
  Fixture f;
  f.ident.result.frequency = 12;
  f.ident.result.provider = "P";
  f.ident.ResetResult();
  EXPECT_EQ(f.ident.FrequencyText(), "UNKNOWN FREQUENCY MHz");
  EXPECT_EQ(ChannelIdentifier::ClassText(f.ident.result.cls), "UNKNOWN SIGNAL");
  EXPECT_EQ(f.ident.NameText(), "UNKNOWN NAME");
  EXPECT_EQ(f.ident.ProviderText(), "");
  f.ident.result.frequency = 471.25f;
  EXPECT_EQ(f.ident.FrequencyText(), " 471.25 MHz");

  auto& r = f.ident.result;
  r.teletextHeader = "HEADER";
  r.network = "NET";
  r.provider = "PROV";
  r.rdsPs = "CV RADIO";
  struct Row {
    int cls;
    const char* type;
    const char* name;
    const char* provider;
  } rows[] = {{0, "TERRESTRIAL ANALOG TV", "HEADER", ""}, {1, "SATELLITE ANALOG TV", "HEADER", ""},
              {2, "TERRESTRIAL DIGITAL TV", "NET", "PROV"}, {3, "CABLE DIGITAL TV", "NET", "PROV"},
              {4, "SATELLITE DIGITAL TV", "NET", "PROV"},   {5, "RDS RADIO", "CV RADIO", ""},
              {6, "UNKNOWN SIGNAL", "UNKNOWN NAME", ""}};
  for (const Row& row : rows) {
    r.cls = static_cast<int8_t>(row.cls);
    EXPECT_EQ(ChannelIdentifier::ClassText(row.cls), row.type);
    EXPECT_EQ(f.ident.NameText(), row.name);
    EXPECT_EQ(f.ident.ProviderText(), row.provider);
  }
}

TEST(IdentifierTexts, PlanSystemCodeReadsTheFirstSyField) {
  const std::string head = "*JICVNET   01T00000";  // 19 characters
  struct Row {
    std::string reply;
    int code;
  } rows[] = {
      {head + "01,ME0,SY02", 0x02},
      {head + "01,SY13,SY02", 0x13},
      {head + "01,SY16", 0},           // a digital code counts as none
      {head + "01,ME0", 0},
      {head + "01SY02", 0},            // no comma at position 21
      {head + "0", 0},                 // too short
      {head + "01,XSYZZ", 0},          // its third and fourth characters are no code
      {head + "01,ABCDEFGHIJKLMNOPSY05", 0},  // the field is cut to 15 characters
  };
  for (const Row& r : rows) EXPECT_EQ(ChannelIdentifier::PlanSystemCode(r.reply), r.code) << r.reply;
  const std::pair<int, float> offsets[] = {{0x01, 6.5f}, {0x13, 6.5f}, {0x02, 6.0f}, {0x04, 4.5f},
                                           {0x05, 4.5f}, {0x00, 5.5f}, {0x07, 5.5f}, {0xF2, 6.0f}};
  for (const auto& [code, d] : offsets) EXPECT_EQ(ChannelIdentifier::SoundOffset(code), d) << code;
  EXPECT_EQ(ChannelIdentifier::ByteToHex(0x0a), "0A");
}

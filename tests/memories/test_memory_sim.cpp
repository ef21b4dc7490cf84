// The memory editor against the simulated CORVANE-3 over a pseudo-terminal: receive with bad
// memories and faults, send all and send one, the data logger's guard, records that must not
// go out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "CableFaults.h"
#include "Format.h"
#include "MemoryTestKit.h"
#include "SendFailures.h"
#include "SimOnCom1.h"
#include "SpoiledLine.h"
#include "Separators.h"

using cvsim::Corvane3Profile;
using memtest::Rig;

namespace {

class MemorySim : public testing::Test, public SimOnCom1 {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartSim());
    rig = std::make_unique<Rig>(&port);
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
    rig->host.Clear();
    sim->ClearTraffic();
  }
  void TearDown() override { port.Close(); }

  void SetMemory(int n, size_t at, const std::string& text) {
    Profile([&](Corvane3Profile& p) { p.loggerSrOverride[n] = p.MemoryReply(n).replace(at, text.size(), text); });
  }
  std::vector<std::string> Stored() {
    std::vector<std::string> m;
    Profile([&](Corvane3Profile& p) {
      for (int n = 1; n <= 99; ++n) m.push_back(p.MemoryReply(n));
    });
    return m;
  }
  // The lines the instrument received that store a memory.
  std::vector<std::string> RecordsSent() {
    std::vector<std::string> out;
    for (const std::string& l : sim->Lines())
      if (l.rfind("*SR", 0) == 0) out.push_back(l);
    return out;
  }
  void LoadDefaults() {
    rig->editor.records = memtest::DefaultRecords();
    rig->editor.loaded = true;
    rig->editor.FillMemoryList();
  }
  cv::mem::MemoryButtons Buttons(bool loaded) {
    cv::mem::MemoryButtons b;
    b.receive = true;
    b.edit = b.save = b.send = b.sendOne = loaded;
    return b;
  }
  std::unique_ptr<Rig> rig;
};

TEST_F(MemorySim, ACableFaultIsAskedAgainOrToldAndNeverSentBack) {
  memtest::ExpectCableFaultsNeverReachTheMeter(memtest::RunAfreshEachRow(*this, "*?SR08"), rig);
}

TEST_F(MemorySim, OneLostHandshakeByteOfAWriteCostsUnderASecond) {
  memtest::ExpectOneLostByteOfAWriteCostsAMoment(memtest::RunAfreshEachRow(*this, "*?SR08"), rig);
}

TEST_F(MemorySim, ARecordShiftedInItsNameIsAskedAgainAndOneShiftedOnItsWayInIsSentAgain) {
  memtest::ExpectShiftedRecordsNeverKeptNorStored(memtest::RunAfreshEachRow(*this, "*?SR08"), rig);
}

TEST_F(MemorySim, ARecordWhoseLineEndWasLostGoesOutAgainAndSendAllCompletes) {
  memtest::ExpectALostLineEndOfARecordCostsAMoment(memtest::RunAfreshEachRow(*this, "*?SR08"), rig);
}

TEST_F(MemorySim, AReadBackAnswerTheLineDamagedIsAskedAgainNotSentAgain) {
  memtest::ExpectReadBackDamageNeitherSendsAgainNorPassesAsSent(memtest::RunAfreshEachRow(*this, "*?SR08"), rig);
}

// The version check before Receive and Send All behind a line that spoils its answer once: a
// doubled XOFF before it is taken as one mark and the answer read at once; an echo the cable
// changed is out of form and asked again, rather than told as a meter that is not there.
TEST_F(MemorySim, AVersionCheckTheLineSpoiledIsAskedAgain) {
  const auto versionAsks = [this] {
    const std::vector<std::string> lines = sim->Lines();
    return std::count(lines.begin(), lines.end(), "*?VE");
  };
  const struct {
    const char* what;
    std::function<void(cvsim::Faults&)> fault;
    long asks;
  } rows[] = {
      {"a doubled XOFF",
       [](cvsim::Faults& f) {
         f.doubleXoffPrefix = "*?VE";
         f.doubleXoffAtLine = 1;
       },
       1},
      {"the echo's 'V' changed",
       [](cvsim::Faults& f) {
         f.cable = cvsim::Faults::Cable::ChangeByte;
         f.cablePrefix = "*?VE";
         f.cableAtLine = 1;
         f.cableByte = 1;
         f.cableWith = 'W';
       },
       2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    rig->host.Clear();
    sim->ClearTraffic();
    sim->SetFaults({});
    sim->UpdateFaults(row.fault);
    EXPECT_TRUE(rig->editor.ReceiveBtnClick());
    EXPECT_EQ(versionAsks(), row.asks);
    EXPECT_TRUE(rig->prompter.shown.empty());
    // An answer asked again is told as the line's, once the transfer is over.
    std::vector<std::string> received{"Receiving memories from equipment...", "Receiving memories complete"};
    if (row.asks > 1) received.push_back(cvtest::SpoiledLine(static_cast<int>(row.asks) - 1));
    EXPECT_EQ(rig->Log(), received);
    EXPECT_EQ(rig->editor.listLines.size(), 99u);

    const auto stored = Stored();
    rig->host.Clear();
    sim->ClearTraffic();
    sim->SetFaults({});
    sim->UpdateFaults(row.fault);
    rig->editor.SendBtnClick();
    EXPECT_EQ(versionAsks(), row.asks);
    EXPECT_TRUE(rig->prompter.shown.empty());
    EXPECT_EQ(rig->Log().back(), row.asks > 1 ? cvtest::SpoiledLine(static_cast<int>(row.asks) - 1)
                                              : "Sending memories complete");
    EXPECT_TRUE(rig->Logged("Sending memories complete"));
    EXPECT_EQ(RecordsSent().size(), 99u);
    EXPECT_EQ(Stored(), stored);
  }
}

TEST_F(MemorySim, ReceiveLogsABadStandardAndGoesOn) {
  SetMemory(40, 10, "9");
  rig->editor.ReceiveBtnClick();
  const auto log = rig->Log();
  auto at = std::find(log.begin(), log.end(), "Error(s) in memory number 40:");
  ASSERT_NE(at, log.end());
  // Asked three times, it came alike: the meter's own record, and the log says why it was kept.
  EXPECT_NE(at[-1].find("*?SR28: \"*SR28"), std::string::npos) << at[-1];
  EXPECT_NE(at[-1].find("came alike at each of 3 asks"), std::string::npos) << at[-1];
  const std::vector<std::string> lines = sim->Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?SR28"), 3);
  ASSERT_LT(at + 2, log.end());
  EXPECT_EQ(at[1], " TV Standard: 9 (0-7)");
  EXPECT_EQ(at[2], "Warning. Bad data in memory number 40");
  EXPECT_EQ(log.front(), "Receiving memories from equipment...");
  EXPECT_EQ(log.back(), "Receiving memories complete");
  EXPECT_EQ(log.size(), 6u);
  const auto defaults = memtest::DefaultRecords();
  EXPECT_EQ(rig->editor.records[40], defaults[40]);
  EXPECT_EQ(rig->editor.records[39].std, '9');
  EXPECT_TRUE(rig->editor.loaded);
  EXPECT_EQ(rig->editor.listLines.size(), 99u);
  EXPECT_EQ(rig->editor.listLines[39], "40 M040 SAT 1350" + std::string(1, cv::ShownDecimalSeparator()) + "00");
  EXPECT_EQ(rig->editor.buttons, Buttons(true));
  EXPECT_TRUE(rig->prompter.shown.empty());
  EXPECT_EQ(sim->Lines().back(), "*?SR63");
}

TEST_F(MemorySim, FailedMemoriesEndTheReceive) {
  struct Case {
    const char* name;
    std::function<void(MemorySim&)> arrange;
    std::vector<std::string> log;  // after "Receiving memories from equipment..."
    size_t listed;
    std::string why;  // what the box says of the memory that came and was refused; none: nothing came
    std::string box = {};  // the whole box, where it says neither
  };
  const std::string short3 = Corvane3Profile::DefaultMemory(3).substr(0, 37);
  const std::vector<Case> cases = {
      // A memory the meter holds with a field out of range comes alike at every ask: taken as
      // its own, and the log says so before its errors.
      {"satellite memory at 700 MHz", [](MemorySim& t) { t.SetMemory(5, 11, "24dc"); },
       {"*?SR05: \"*SR05M005S224dc00523054356d600a8c19e1085dc\" came alike at each of 3 asks and is taken as the "
        "meter's own answer (Error(s) in memory number 5: Frequency: 700 (862.1-2150))",
        "Error(s) in memory number 5:", " Frequency: 700 (862.1-2150)", "Warning. Bad data in memory number 5"}, 4,
       "Error(s) in memory number 5:\n Frequency: 700 (862.1-2150)"},
      // The reply for memory 30 carries 1f, the hexadecimal of 31: the box numbers both alike.
      {"reply naming another memory", [](MemorySim& t) { t.Profile([](Corvane3Profile& p) { p.wrongNumberFor = 30; }); },
       {"Error. The answer for memory number 30 names memory number 31: nothing stored",
        "Warning. Bad data in memory number 30"},
       29, "Error. The answer for memory number 30 names memory number 31: nothing stored"},
      // Out of form every time it is asked: each reply is logged, the box says why.
      {"short reply", [](MemorySim& t) { t.Profile([](Corvane3Profile& p) { p.shortReplyFor = 3; }); },
       {"Memory number 3 came garbled: 37 characters where the meter writes 42", short3,
        "Memory number 3 came garbled: 37 characters where the meter writes 42", short3,
        "Memory number 3 came garbled: 37 characters where the meter writes 42", short3, cvtest::SpoiledLine(2)},
       2, "", "Error receiving data\nMemory number 3 came garbled, asked 3 times: 37 characters where the meter "
              "writes 42.\nNothing of it was taken. The list holds only the memories before it, which cannot be "
              "edited, saved or sent until all 99 are received or read."},
      {"unanswered query", [](MemorySim& t) { t.Profile([](Corvane3Profile& p) { p.unansweredFor = 12; }); },
       {"Error asking equipment for memory number 12"}, 11, ""},
      // A memory taken with a fault, right before one that never came: the box tells the second
      // alone.
      {"bad standard, then an unanswered query",
       [](MemorySim& t) {
         t.SetMemory(11, 10, "9");
         t.Profile([](Corvane3Profile& p) { p.unansweredFor = 12; });
       },
       {"*?SR0B: \"*SR0bM011T90d7310b4d1320B0000032017cdc028f\" came alike at each of 3 asks and is taken as the "
        "meter's own answer (Error(s) in memory number 11: TV Standard: 9 (0-7))",
        "Error(s) in memory number 11:", " TV Standard: 9 (0-7)", "Warning. Bad data in memory number 11",
        "Error asking equipment for memory number 12"},
       11, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.arrange(*this);
    rig->editor.ReceiveBtnClick();
    std::vector<std::string> expected = {"Receiving memories from equipment..."};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(rig->Log(), expected);
    ASSERT_EQ(rig->prompter.shown.size(), 1u);
    EXPECT_EQ(cv::To1252(rig->prompter.shown[0].text),
              !c.box.empty() ? c.box
              : c.why.empty() ? memtest::ReceiveFailedBox(c.listed + 1)
                            : cv::Format("Error receiving data\nMemory number %d came from the equipment but could not "
                                         "be taken:\n",
                                         static_cast<int>(c.listed + 1)) +
                                  c.why +
                                  "\nThe list holds only the memories before it, which cannot be edited, saved or "
                                  "sent until all 99 are received or read.");
    EXPECT_EQ(rig->prompter.shown[0].caption, "CvTools Error");
    EXPECT_EQ(rig->prompter.shown[0].icon, cv::MsgIcon::Error);
    EXPECT_FALSE(rig->editor.loaded);
    EXPECT_EQ(rig->editor.listLines.size(), c.listed);
    EXPECT_EQ(rig->editor.buttons, Buttons(false));
    // The memory after the failed one was never filled from a foreign reply.
    EXPECT_EQ(rig->editor.records[c.listed + 1], MemoryRecord{});
    TearDown();
  }
}

// A Receive whose memory was refused, then one whose memory never came, then one that finds no
// meter: no box carries an earlier Receive's reasons.
TEST_F(MemorySim, AReceiveIsNotToldWithAnEarlierReceivesReasons) {
  auto refusedSeventh = [this] {
    Profile([](Corvane3Profile& p) {
      p.unansweredFor = 0;
      p.wrongNumberFor = 7;
    });
    const size_t before = rig->prompter.shown.size();
    rig->editor.ReceiveBtnClick();
    ASSERT_EQ(rig->prompter.shown.size(), before + 1);
    EXPECT_NE(cv::To1252(rig->prompter.shown.back().text).find("names memory number 8"), std::string::npos);
  };
  ASSERT_NO_FATAL_FAILURE(refusedSeventh());
  Profile([](Corvane3Profile& p) {
    p.wrongNumberFor = 0;
    p.unansweredFor = 12;
  });
  rig->editor.ReceiveBtnClick();
  ASSERT_EQ(rig->prompter.shown.size(), 2u);
  EXPECT_EQ(cv::To1252(rig->prompter.shown[1].text), memtest::ReceiveFailedBox(12));
  ASSERT_NO_FATAL_FAILURE(refusedSeventh());
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  rig->editor.ReceiveBtnClick();
  ASSERT_EQ(rig->prompter.shown.size(), 4u);
  EXPECT_EQ(cv::To1252(rig->prompter.shown[3].text), memtest::ReceiveFailedBox(1));
}

// The line goes down while memory 30 is on its way: the port's box tells it and no second box
// follows; the log names where the Receive stopped and that the line was lost; the 29 before stay
// in the list, and the set is neither saved nor sent as if whole.
TEST_F(MemorySim, ALinkLostPartWayLeavesAnUnsendableSet) {
  const int lost = 30;
  rig->view.onGauge = [&](int percent) {
    if (percent == lost * 100 / 99) sim->UpdateFaults([](cvsim::Faults& f) { f.cutAfterReplyBytes = 10; });
  };
  rig->editor.ReceiveBtnClick();
  rig->view.onGauge = nullptr;
  ASSERT_EQ(rig->prompter.shown.size(), 1u);
  EXPECT_EQ(rig->prompter.shown[0].caption, "Port not available");
  const std::vector<std::string> log = rig->Log();
  ASSERT_GE(log.size(), 2u);
  const std::string box = memtest::ReceiveFailedBox(lost);
  EXPECT_EQ(log[log.size() - 2], box.substr(box.find('\n') + 1));
  EXPECT_EQ(log.back(), "The line to the meter was lost.");
  EXPECT_EQ(rig->editor.listLines.size(), static_cast<size_t>(lost - 1));
  EXPECT_FALSE(rig->editor.loaded);
  EXPECT_EQ(rig->editor.buttons, Buttons(false));
  // Were the handlers reached anyway, they would take nothing as a set.
  rig->chooser.savePath = "never.csv";
  EXPECT_FALSE(rig->editor.SaveBtnClick());
  EXPECT_EQ(rig->chooser.saves, 0);
  sim->ClearTraffic();
  rig->editor.SendBtnClick();
  rig->editor.SendOneBtnClick();
  EXPECT_TRUE(RecordsSent().empty());
}

// Memory 30's reply stops part way and the meter stays stuck in it, the line up: bytes came, so
// the box and the log say what came, never that nothing did; the 29 before stay in the list.
TEST_F(MemorySim, APartOfAnAnswerIsToldByWhatCame) {
  const int cut = 30;
  std::string reply;
  Profile([&](Corvane3Profile& p) { reply = p.MemoryReply(cut); });
  ASSERT_GT(reply.size(), 12u);
  rig->view.onGauge = [&](int percent) {
    if (percent != cut * 100 / 99) return;
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.cutAfterReplyBytes = 12;
      f.cutKeepsLine = true;
    });
  };
  rig->editor.ReceiveBtnClick();
  rig->view.onGauge = nullptr;
  const std::string came = "No whole answer came for memory number 30, only: " + reply.substr(0, 12);
  ASSERT_EQ(rig->prompter.shown.size(), 1u);
  EXPECT_EQ(cv::To1252(rig->prompter.shown[0].text),
            "Error receiving data\n" + came +
                "\nThe list holds only the memories before it, which cannot be edited, saved or sent until all 99 "
                "are received or read.");
  const std::vector<std::string> log = rig->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), came), log.end());
  for (const std::string& line : log) EXPECT_EQ(line.find("Nothing came"), std::string::npos) << line;
  EXPECT_EQ(rig->editor.listLines.size(), static_cast<size_t>(cut - 1));
  EXPECT_FALSE(rig->editor.loaded);
  EXPECT_EQ(rig->editor.records[cut - 1], MemoryRecord{});
}

// Memory 19's answer comes whole, but the line doubles the XOFF before it (before its asks after it
// too, with 3): the doubled mark counts once, and the answer is taken in step at once, nothing
// told and nothing asked twice.
TEST_F(MemorySim, AnAnswerBehindADoubledTakingMarkIsTakenInStep) {
  const int memory = 19;
  for (const int doubled : {1, 3}) {
    SCOPED_TRACE(doubled);
    rig->prompter.shown.clear();
    sim->ClearTraffic();
    rig->view.onGauge = [&](int percent) {
      if (percent == memory * 100 / 99) sim->UpdateFaults([&](cvsim::Faults& f) { f.doubledXoffs = doubled; });
    };
    rig->editor.ReceiveBtnClick();
    rig->view.onGauge = nullptr;
    sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
    EXPECT_TRUE(rig->prompter.shown.empty());
    EXPECT_TRUE(rig->editor.loaded);
    EXPECT_EQ(rig->editor.records, memtest::DefaultRecords());
    const std::vector<std::string> lines = sim->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*?SR", 0) == 0; }),
              99)
        << "a doubled mark is no doubt of the line: each record asked once";
  }
}

// Memory 9's query reaches the meter as a command (the cable garbled it): XOFF, ACK, its ready mark
// and no line. The query changes nothing in the meter: it is asked again, and the Receive brings
// all 99, nothing told.
TEST_F(MemorySim, AQueryTakenAsACommandIsAskedAgain) {
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.mutePrefix = "*?SR09";
    f.muteAtLine = 1;
  });
  rig->editor.ReceiveBtnClick();
  EXPECT_TRUE(rig->prompter.shown.empty());
  EXPECT_TRUE(rig->editor.loaded);
  EXPECT_EQ(rig->editor.records, memtest::DefaultRecords());
  const std::vector<std::string> lines = sim->Lines();
  // Asked again, then kept once two asks brought it alike.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?SR09"), 3);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*?SR", 0) == 0; }),
            2 * 99 + 1);
}

TEST_F(MemorySim, SendsThatStopAreToldInTheEditor) {
  // Send One asks nothing first: its record waits for a meter that never says it is ready.
  memtest::SendFailuresAreBoxed(*sim, *rig, "*SR", [this] { LoadDefaults(); },
                                memtest::SendFailureRows("Memory number 30 was not sent.\nThe equipment did not answer.", 0));
}

TEST_F(MemorySim, NoInstrumentNoReceive) {
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  rig->editor.ReceiveBtnClick();
  EXPECT_EQ(rig->Log(), std::vector<std::string>{"Receiving memories Error: equipment not detected"});
  EXPECT_TRUE(rig->prompter.Showed("Error receiving data"));
  EXPECT_FALSE(rig->editor.loaded);
}

// Against both ways the meter answers: its memory records' hexadecimal digits in lower case, or
// in upper case, which the editor reads alike.
using MemorySimBothWays = BothWays<MemorySim>;
INSTANTIATE_TEST_SUITE_P(Meters, MemorySimBothWays, AnswerWays(), AnswerWayName);

TEST_P(MemorySimBothWays, SendAllThenReceiveGivesTheSameRecords) {
  // The instrument holds other memories until the send.
  Profile([](Corvane3Profile& p) {
    for (int n = 1; n <= 99; ++n) {
      p.loggerSrOverride[n] = Corvane3Profile::DefaultMemory(100 - n).replace(3, 2, cv::Format("%02x", n));
    }
  });
  LoadDefaults();
  rig->editor.SendBtnClick();
  EXPECT_EQ(rig->Log(), (std::vector<std::string>{"Sending memories to equipment...", "Sending memories complete"}));
  const auto lines = sim->Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "*?DA");
  EXPECT_EQ(lines[1], "*?VE");
  std::vector<std::string> expected;
  for (int n = 1; n <= 99; ++n) expected.push_back(Corvane3Profile::DefaultMemory(n));
  EXPECT_EQ(RecordsSent(), expected);
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(rig->view.gauges.back(), 100);

  rig->editor.records.fill(MemoryRecord{});
  rig->editor.ReceiveBtnClick();
  EXPECT_EQ(rig->editor.records, memtest::DefaultRecords());
  EXPECT_TRUE(rig->editor.loaded);
}

TEST_F(MemorySim, LabelsWithSeparatorsGoThroughSaveReadAndSendUnshifted) {
  memtest::HostileLabelsThroughTheMeter(*rig, rig->equip, [this] { LoadDefaults(); });
}

TEST_F(MemorySim, SendOneSendsTheSelectedMemoryOrTheFirst) {
  LoadDefaults();
  ASSERT_EQ(rig->editor.listIndex, -1);
  rig->editor.SendOneBtnClick();
  // The record is read back once sent.
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*?DA", Corvane3Profile::DefaultMemory(1), "*?SR01"}));
  EXPECT_EQ(rig->Log(), std::vector<std::string>{"Memory number 1 sent"});
  EXPECT_EQ(rig->editor.listIndex, 0);
  sim->ClearTraffic();
  rig->host.Clear();
  rig->editor.SelectLine(6);
  rig->editor.SendOneBtnClick();
  EXPECT_EQ(RecordsSent(), std::vector<std::string>{Corvane3Profile::DefaultMemory(7)});
  EXPECT_EQ(rig->Log(), std::vector<std::string>{"Memory number 7 sent"});
}

TEST_F(MemorySim, DataLoggerModeRefusesBothSends) {
  Profile([](Corvane3Profile& p) { p.dataLogging = true; });
  LoadDefaults();
  rig->editor.SendBtnClick();
  rig->editor.SendOneBtnClick();
  ASSERT_EQ(rig->prompter.shown.size(), 2u);
  for (const auto& box : rig->prompter.shown) {
    EXPECT_EQ(box.text, "Equipment cannot be in Datalogger mode now");
    EXPECT_EQ(box.caption, "CvTools Error");
    EXPECT_EQ(box.icon, cv::MsgIcon::Error);
  }
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*?DA", "*?DA"}));
  EXPECT_TRUE(rig->Log().empty());
  EXPECT_EQ(rig->editor.buttons, Buttons(true));
}

// The cable garbles the echo of the data-logger state ("*DDA1" for "*DA1", "*A0" for "*DA0"), or
// doubles the 'A' before the state ("*DAA1", read as not logging): damaged once, the state is
// asked again and read as the meter holds it; damaged at every answer, the state is told with what
// came and nothing is sent to a meter that may be logging.
TEST_F(MemorySim, ADataLoggerStateTheCableDamagedIsAskedAgainOrTold) {
  const struct {
    bool logging;
    cvsim::Faults::Cable kind;
    int atLine;
    size_t records;   // sent
    std::string box;  // empty: none
    int byte = 1;
  } rows[] = {
      {true, cvsim::Faults::Cable::DoubleByte, 1, 0, "Equipment cannot be in Datalogger mode now"},
      {false, cvsim::Faults::Cable::DropByte, 1, 99, ""},
      {true, cvsim::Faults::Cable::DoubleByte, 0, 0,
       "The meter's data-logger state came garbled (\"*DDA1\"), asked 3 times: \"D\" at character 3 where the meter "
       "writes \"A\".\nNothing was sent."},
      {false, cvsim::Faults::Cable::DropByte, 0, 0,
       "The meter's data-logger state came garbled (\"*A0\"), asked 3 times: 3 characters where the meter writes at least 4."
       "\nNothing was sent."},
      {true, cvsim::Faults::Cable::DoubleByte, 1, 0, "Equipment cannot be in Datalogger mode now", 2},
      {false, cvsim::Faults::Cable::DoubleByte, 1, 99, "", 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.logging) + " " + std::to_string(r.atLine));
    Profile([&](Corvane3Profile& p) { p.dataLogging = r.logging; });
    LoadDefaults();
    rig->prompter.shown.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = r.kind;
      f.cablePrefix = "*?DA";
      f.cableByte = r.byte;
      f.cableAtLine = r.atLine;
    });
    rig->host.Clear();
    rig->editor.SendBtnClick();
    sim->SetFaults({});
    const std::vector<std::string> lines = sim->Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?DA"), r.atLine == 1 ? 2 : 3);
    EXPECT_EQ(RecordsSent().size(), r.records);
    // A state read at the second ask leaves no trace of the first in the log; one that stayed
    // garbled is logged as the box says it.
    const std::vector<std::string> log = rig->Log();
    const bool told = r.box.find("garbled") != std::string::npos;
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("garbled") != std::string::npos; }),
              told ? 1 : 0);
    if (told) {
      EXPECT_NE(std::find(log.begin(), log.end(), r.box.substr(0, r.box.find('\n'))), log.end());
    }
    if (r.box.empty()) {
      EXPECT_TRUE(rig->prompter.shown.empty());
      continue;
    }
    ASSERT_EQ(rig->prompter.shown.size(), 1u);
    EXPECT_EQ(rig->prompter.shown[0].text.toStdString(), r.box);
  }
}

TEST_F(MemorySim, WidenedOrRefusedRecordsStopTheSend) {
  LoadDefaults();
  const auto stored = Stored();
  rig->editor.records[4].symRate = 99999;  // as read from a file: widens its field
  MemoryRecord widened = rig->editor.records[4];
  const std::string text = cv::mem::EncodeMemoryRecord(widened);
  ASSERT_EQ(text.size(), 43u);
  rig->editor.SendBtnClick();
  EXPECT_EQ(rig->Log(), (std::vector<std::string>{"Sending memories to equipment...", "Error. Bad *?SR length: ", text}));
  EXPECT_EQ(RecordsSent(), std::vector<std::string>(stored.begin(), stored.begin() + 4));
  sim->ClearTraffic();
  rig->host.Clear();
  rig->editor.SelectLine(4);
  rig->editor.SendOneBtnClick();
  EXPECT_EQ(rig->Log(), (std::vector<std::string>{"Error. Bad *?SR length: ", text}));
  EXPECT_TRUE(sim->Lines().empty());

  // The instrument refuses memory 3.
  Profile([](Corvane3Profile& p) {
    p.On("*SR", [](const std::string& line) {
      return line.compare(3, 2, "03") == 0 ? cvsim::Answer::Nak() : cvsim::Answer::Ok();
    });
  });
  rig->editor.records[4].symRate = 27900;
  sim->ClearTraffic();
  rig->host.Clear();
  rig->editor.SendBtnClick();
  EXPECT_EQ(rig->Log(), (std::vector<std::string>{"Sending memories to equipment...",
                                                  "Error: memory number 3 not accepted by equipment: ", stored[2]}));
  // Memory 3 went out at every try of the port.
  std::vector<std::string> sentThen(stored.begin(), stored.begin() + 3);
  sentThen.insert(sentThen.end(), TSerial::kSendAgain, stored[2]);
  EXPECT_EQ(RecordsSent(), sentThen);
  rig->host.Clear();
  rig->editor.SelectLine(2);
  rig->editor.SendOneBtnClick();
  EXPECT_EQ(rig->Log(), (std::vector<std::string>{"Error: memory not accepted by equipment: ", stored[2]}));
}

// The meter goes away while the editor is open and a new one comes on the same path: Send All
// opens the port again and the new meter gets every memory.
TEST_F(MemorySim, SendAllReachesTheMeterThatCameBack) {
  LoadDefaults();
  ASSERT_NO_FATAL_FAILURE(ReplaceSim());
  rig->editor.SendBtnClick();
  EXPECT_EQ(rig->Log(), (std::vector<std::string>{"Sending memories to equipment...", "Sending memories complete"}));
  EXPECT_EQ(RecordsSent().size(), 99u);
  std::vector<std::string> expected;
  for (int n = 1; n <= 99; ++n) expected.push_back(Corvane3Profile::DefaultMemory(n));
  EXPECT_EQ(Stored(), expected);
  EXPECT_TRUE(rig->prompter.shown.empty());
}

}  // namespace

// The line statements and file transfers on a pseudo-terminal against the simulated instrument.
#include "HandshakeFaultRows.h"
#include "LostLineEnd.h"
#include "TermFixture.h"

struct TermLines : TermTest {
  cvsim::SRecordSink records;

  void SetUp() override {
    auto profile = std::make_unique<cvsim::Corvane3Profile>();
    cvsim::AddSRecordSink(*profile, "*MO", records);
    ASSERT_NO_FATAL_FAILURE(StartSim(1, std::move(profile)));
    ASSERT_NO_FATAL_FAILURE(OpenOnSim());
    term->localEcho = false;
  }
  // Runs one script; returns its result and the statement lines printed on the screen.
  bool Run(const std::string& text, std::vector<std::string>* shown = nullptr) {
    term->console.screens[0].Clear(3);
    term->console.screens[0].MoveTo(0, TTerm::kTermTop);
    const int64_t start = term->clock->NowMs();
    const bool ok = term->RunProFile(Script("l.pro", text));
    lastRunMs = term->clock->NowMs() - start;
    if (shown) {
      shown->clear();
      for (int y = TTerm::kTermTop; y < term->console.screens[0].cursorY; ++y) {
        std::string row = term->console.screens[0].Row(y);
        row.erase(row.find_last_not_of(' ') + 1);
        shown->push_back(row);
      }
    }
    return ok;
  }
  // The instrument's announcement of readiness, taken off the line by tests of statements that
  // read without waiting for it.
  void TakeXon() {
    uint8_t b = 0;
    ASSERT_TRUE(term->ReadPortByte(b));
    ASSERT_EQ(b, 0x11);
  }
  std::string Hex(const std::string& lines) { return Script("f.hex", lines); }
  int64_t lastRunMs = 0;  // the last run's length on the terminal's clock
  template <class F>
  void WithProfile(F f) {
    sim->WithProfile([&](cvsim::Profile& p) { f(static_cast<cvsim::Corvane3Profile&>(p)); });
  }
};

TEST_F(TermLines, SendAskForceAndTestOnTheHandshake) {
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SEND *FRT1234\nASK *?VE\nTEST *?VE\nIFERROR\nRAWTX *NO\nENDIF\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SEND *FRT1234 -> OK", "( 2) ASK *?VE -> *VE V2.10",
                                             "( 3) TEST *?VE -> *VE V2.10 TEST OK", "( 4) IFERROR -> FALSE OK (1,1)",
                                             "( 5) RAWTX *NO -> FALSE", "( 6) ENDIF -> OK (0,0)"}));
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*FRT1234", "*?VE", "*?VE"}));
  // FORCE does not wait for XON: the instrument here has just sent one, which FORCE skips.
  EXPECT_TRUE(Run("FORCE *BO\n"));
  // A refused line fails SEND and stops the run.
  sim->UpdateFaults([](cvsim::Faults& f) { f.refuseAll = true; });
  Ready();
  EXPECT_FALSE(Run("SEND *FRT1\nSEND *NEVER\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SEND *FRT1 -> ERROR"}));
  EXPECT_LT(lastRunMs, TTerm::kReadTimeoutMs) << "the NAK was waited out";
  EXPECT_TRUE(owner.Logged("( 1) SEND *FRT1 -> ERROR"));
}

// The terminal reads the instrument's handshake as every line of the system does: a doubled or a
// dropped taking mark before an answer leaves the answer whole, and a query the instrument took as
// a command ends once it falls silent after its ready mark, not after every empty read. The next
// statement goes out in step, also behind a refusal of a line end the cable doubled.
TEST_F(TermLines, AskReadsTheHandshakeAsEveryLineDoes) {
  struct Row {
    const char* name;
    std::function<void(cvsim::Faults&)> fault;
    std::string shown;
    // What the instrument read: a doubled line end is an empty line to it.
    std::vector<std::string> lines = {"*?VE", "*?NA"};
  } rows[] = {
      {"a doubled XOFF",
       [](cvsim::Faults& f) {
         f.doubleXoffPrefix = "*?VE";
         f.doubleXoffAtLine = 1;
       },
       "( 1) ASK *?VE -> *VE V2.10"},
      {"a dropped XOFF",
       [](cvsim::Faults& f) {
         f.lineFault = cvsim::Faults::LineFault::DropXoff;
         f.lineFaultPrefix = "*?VE";
         f.lineFaultAtLine = 1;
       },
       "( 1) ASK *?VE -> *VE V2.10"},
      {"a dropped ACK",
       [](cvsim::Faults& f) {
         f.lineFault = cvsim::Faults::LineFault::DropAck;
         f.lineFaultPrefix = "*?VE";
         f.lineFaultAtLine = 1;
       },
       "( 1) ASK *?VE -> *VE V2.10"},
      // The instrument answers the line, then refuses the empty line behind it; busy a while
      // after each answer, its refusal arrives just after the next line went out, whose own
      // answer comes behind it.
      {"a doubled line end",
       [](cvsim::Faults& f) {
         f.lineFault = cvsim::Faults::LineFault::DoubleCr;
         f.lineFaultPrefix = "*?VE";
         f.lineFaultAtLine = 1;
         f.lateXonMs = 50;
       },
       "( 1) ASK *?VE -> *VE V2.10", {"*?VE", "", "*?NA"}},
      {"taken as a command",
       [](cvsim::Faults& f) {
         f.mutePrefix = "*?VE";
         f.muteAtLine = 1;
       },
       "( 1) ASK *?VE -> ERROR"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sim->SetFaults({});
    Ready();
    sim->UpdateFaults(r.fault);
    sim->ClearTraffic();
    std::vector<std::string> shown;
    Run("ASK *?VE\n", &shown);
    EXPECT_EQ(shown, std::vector<std::string>{r.shown});
    // One empty read after the mark, where the line's every read would be kReadTimeoutMs each.
    EXPECT_LT(lastRunMs, 4 * TTerm::kReadTimeoutMs);
    EXPECT_TRUE(Run("ASK *?NA\n", &shown));
    EXPECT_EQ(shown, std::vector<std::string>{"( 1) ASK *?NA -> *NA CORVANE 3"});
    EXPECT_EQ(sim->Lines(), r.lines);
  }
}

// FORCE writes its line without waiting for the ready mark, and what already waits on the line
// (an acknowledgement the cable doubled, the ready mark behind it) is no answer to it: the query
// after it is answered its own reply.
TEST_F(TermLines, ForceTakesItsOwnAnswerBehindADoubledAcknowledgement) {
  sim->SetFaults({});
  Ready();
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::DoubleAck;
    f.lineFaultPrefix = "*ME1";
    f.lineFaultAtLine = 1;
  });
  sim->ClearTraffic();
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SEND *ME1\nFORCE *?VE\nASK *?NA\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SEND *ME1 -> OK", "( 2) FORCE *?VE -> OK",
                                             "( 3) ASK *?NA -> *NA CORVANE 3"}));
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*ME1", "*?VE", "*?NA"}));
}

// The port's rows of one exchange behind a cable that doubles, drops or loses one handshake byte,
// run through the terminal's SEND and ASK: the terminal's lines go through the port's one
// handshake, so a path of its own (a reply read by its own rule, a ready wait of its own) fails
// here. The next line goes out in step.
TEST_F(TermLines, ThePortsHandshakeRowsHoldForTheTerminalsLines) {
  sim->WithProfile([](cvsim::Profile& p) { p.On("*XX", [](const std::string&) { return cvsim::Answer::Ok(); }); });
  for (const cvtest::HandshakeFaultRow& r : cvtest::HandshakeFaultRows()) {
    // Raw asks are the port's alone; after a command whose ready mark was lost the meter may be
    // at work, and it is woken only after most of a silent meter's bound (the port's row).
    if (r.kind == cvtest::ExchangeKind::Raw) continue;
    if (r.kind == cvtest::ExchangeKind::Command && r.wakesNext) continue;
    const bool query = r.kind == cvtest::ExchangeKind::Query;
    SCOPED_TRACE(std::string(r.fault) + (query ? " before a query" : " before a command"));
    sim->SetFaults({});
    Ready();
    sim->UpdateFaults([&](cvsim::Faults& f) { r.arrange(f, cvtest::LineOf(r.kind)); });
    sim->ClearTraffic();
    const std::string first = std::string(query ? "ASK " : "SEND ") + cvtest::LineOf(r.kind);
    std::vector<std::string> shown;
    EXPECT_EQ(Run(first + "\nASK *?NA\n", &shown), r.ok);
    const std::string result = !r.ok ? "ERROR" : query ? r.got : "OK";
    std::vector<std::string> expected = {"( 1) " + first + " -> " + result};
    if (r.ok) expected.push_back("( 2) ASK *?NA -> *NA CORVANE 3");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sim->Received(), r.received + (!r.ok ? "" : r.wakesNext ? "*\r*?NA\r" : "*?NA\r"));
    if (r.ok) continue;
    // A failed statement stops the run; the next run's line goes out in step.
    sim->SetFaults({});
    sim->ClearTraffic();
    Ready();
    EXPECT_TRUE(Run("ASK *?NA\n", &shown));
    EXPECT_EQ(shown, std::vector<std::string>{"( 1) ASK *?NA -> *NA CORVANE 3"});
    EXPECT_EQ(sim->Received(), "*?NA\r");
  }
}

// A line whose end the cable lost leaves the meter waiting for the rest of it: once the line's
// usual answer time has passed with nothing back, the wake's line end makes the meter refuse the
// two joined, and the line goes out again. The script goes on in about a second, where a wait
// for the whole bound of sixteen empty reads took half a minute.
TEST_F(TermLines, ALineWhoseEndWasLostGoesOutAgainAndTheScriptGoesOn) {
  sim->WithProfile([](cvsim::Profile& p) {
    p.On("*ME", [](const std::string& l) { return l == "*ME0" ? cvsim::Answer::Ok() : cvsim::Answer::Nak(); });
  });
  // The meter's answer times are learned from clean lines first.
  ASSERT_TRUE(Run("ASK *?VE\nASK *?VE\nASK *?VE\n"));
  Ready();
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::LoseCr;
    f.lineFaultPrefix = "*ME0";
    f.lineFaultAtLine = 1;
  });
  sim->ClearTraffic();
  // The local echo shows what went out, the wake line too.
  term->localEcho = true;
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SEND *ME0\nASK *?NA\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"*ME0", "*", "*ME0", "( 1) SEND *ME0 -> OK", "*?NA",
                                             "( 2) ASK *?NA -> *NA CORVANE 3"}));
  EXPECT_EQ(sim->Received(), "*ME0\r*\r*ME0\r*?NA\r");
  // The learned time-out, one wake exchange and the lines again: far below a read's time-out of
  // two seconds at 19200 baud, however loaded the machine.
  EXPECT_LT(lastRunMs, 2 * TTerm::kReadTimeoutMs);
}

// "*BO" is answered with the taking mark and the acknowledgement and no ready mark: the boot
// monitor waits for a forced line. A script's SEND of it whose acknowledgement the cable lost is
// taken on its taking mark after the meter's usual quiet, as the port takes it: it reaches the
// meter once, the script goes on within a moment, and a clean SEND prints what it always did.
TEST_F(TermLines, ABootCommandWhoseAcknowledgementWasLostCostsAMomentAndReachesTheMeterOnce) {
  using LF = cvsim::Faults::LineFault;
  struct Row {
    const char* what;
    LF fault;
  } rows[] = {{"a clean line", LF::None}, {"the acknowledgement lost", LF::DropAck}};
  int64_t cleanMs = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    WithProfile([](cvsim::Corvane3Profile& p) {
      p.loaderState = cvsim::Corvane3Profile::LoaderState::Main;
      p.acceptsLines = true;
    });
    Ready();
    // The meter's answer times are learned from clean lines first.
    ASSERT_TRUE(Run("ASK *?VE\nASK *?VE\nASK *?VE\n"));
    Ready();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.lineFault = r.fault;
      f.lineFaultPrefix = "*BO";
      f.lineFaultAtLine = 1;
    });
    sim->ClearTraffic();
    std::vector<std::string> shown;
    EXPECT_TRUE(Run("SEND *BO\n", &shown));
    EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SEND *BO -> OK"}));
    EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*BO"}));
    WithProfile([](cvsim::Corvane3Profile& p) { EXPECT_EQ(p.loaderState, cvsim::Corvane3Profile::LoaderState::Boot); });
    sim->SetFaults({});
    if (r.fault == LF::None) {
      cleanMs = lastRunMs;
      continue;
    }
    // The meter's usual answer time once, the line's wire time and a loaded machine's scheduling:
    // under a second at 19200 baud, where the whole bound of a silent wait was half a minute.
    const double usual = cv::line::LineTimes::kFloorMs + cvtest::WireTimeMs(cv::line::LineTimes::kFloorChars, 19200);
    EXPECT_LT(static_cast<double>(lastRunMs - cleanMs), usual + cvtest::WireTimeMs(16, 19200) + 350.0);
  }
}

// A meter that takes a line only after its usual answer time (at work, not a byte lost) is woken
// once, and its late answer is the line's: the line does not go out again, and the wake's own
// answer meets no line.
TEST_F(TermLines, ALateAnswerAfterTheWakeIsTheLinesAndTheWakesAnswerMeetsNoLine) {
  sim->WithProfile([](cvsim::Profile& p) { p.On("*XX", [](const std::string&) { return cvsim::Answer::Ok(); }); });
  // The meter's answer times are learned from clean lines first: its usual time is well below a
  // second, the first time-out's.
  // A slow answer met is kept as the meter's own (it is not woken for the like of it again):
  // each row's meter is twice as slow as the row's before.
  ASSERT_TRUE(Run("ASK *?VE\nASK *?VE\nASK *?VE\n"));
  int workMs = static_cast<int>(cv::line::LineTimes::kFirstMs) + 500;
  for (const char* first : {"SEND *XX", "ASK *?VE"}) {
    SCOPED_TRACE(first);
    const std::string line = std::string(first).substr(first[0] == 'S' ? 5 : 4);
    Ready();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.workPrefix = line;
      f.workAtLine = 1;
      f.workMs = workMs;
      f.workBeforeTaking = true;
    });
    sim->ClearTraffic();
    std::vector<std::string> shown;
    EXPECT_TRUE(Run(std::string(first) + "\nASK *?NA\nASK *?VE\n", &shown));
    EXPECT_EQ(shown, (std::vector<std::string>{std::string("( 1) ") + first + (first[0] == 'S' ? " -> OK" : " -> *VE V2.10"),
                                               "( 2) ASK *?NA -> *NA CORVANE 3", "( 3) ASK *?VE -> *VE V2.10"}));
    EXPECT_EQ(sim->Received(), line + "\r*\r*?NA\r*?VE\r");
    sim->SetFaults({});
    workMs *= 2;
  }
}

// A refusal that comes just after a line went out, the meter's refusal of the empty line a
// doubled line end made, is read past when the line's own taking came with it: the quiet after a
// refusal counts the bytes the terminal read into its buffer already, not only the port. The
// meter here sends the stale refusal, its ready mark and the taking in one piece, then nothing.
TEST_F(TermLines, TheQuietAfterARefusalCountsTheBytesAlreadyRead) {
  sim->WithProfile([](cvsim::Profile& p) {
    p.On("*FRT1", [](const std::string&) { return cvsim::Answer::Raw("\x15\x11\x13\x06"); });
  });
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.dropXoff = true;
    f.dropAck = true;
  });
  sim->ClearTraffic();
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SEND *FRT1\n", &shown));
  EXPECT_EQ(shown, std::vector<std::string>{"( 1) SEND *FRT1 -> OK"});
  EXPECT_EQ(sim->Received(), "*FRT1\r");
}

// A port that passes lines on faster than their rate (this pseudo-terminal) answers each before
// its wire time is over: the instrument's taking mark says the line is out, so after many quick
// lines a refusal is still waited out in the instrument's short while, not a read's time-out.
TEST_F(TermLines, ARefusalAfterManyQuickLinesIsWaitedOutAtOnce) {
  term->baudRate = 1200;  // 100 lines of 5 bytes: 4.2 s of wire time
  std::string script;
  for (int i = 0; i < 100; ++i) script += "ASK *?VE\n";
  ASSERT_TRUE(Run(script));
  sim->UpdateFaults([](cvsim::Faults& f) { f.refuseAll = true; });
  std::vector<std::string> shown;
  EXPECT_FALSE(Run("SEND *FRT1\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SEND *FRT1 -> ERROR"}));
  EXPECT_LT(lastRunMs, TTerm::kReadTimeoutMs) << "the refusal's quiet was counted from a line end seconds ahead";
}

TEST_F(TermLines, AReplyWithoutLineEndKeepsItsFirst255Characters) {
  sim->UpdateFaults([](cvsim::Faults& f) { f.longReplyWithoutCr = true; });
  std::string reply = "ASK *?VE\n";
  EXPECT_TRUE(Run(reply));
  const std::string transcript = ReadFile(home.Path("l.LOG"));
  std::string expected;
  for (int i = 0; i < 255; ++i) expected.push_back(static_cast<char>('A' + i % 26));
  EXPECT_NE(transcript.find("( 1) ASK *?VE -> " + expected + "#"), std::string::npos);
}

TEST_F(TermLines, AckOnlyStatements) {
  WithProfile([](cvsim::Corvane3Profile& p) { p.ackOnly = true; });
  TakeXon();
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SENDACK *FRT1234\nASKACK *?VE\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SENDACK *FRT1234 -> OK", "( 2) ASKACK *?VE -> *VE V2.10"}));
  // A refusal is not an ACK.
  sim->UpdateFaults([](cvsim::Faults& f) { f.refuseAll = true; });
  EXPECT_FALSE(Run("SENDACK *FRT1\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) SENDACK *FRT1 -> ? ACK fail ERROR"}));
  EXPECT_LT(lastRunMs, TTerm::kReadTimeoutMs) << "the NAK was waited out";
  EXPECT_FALSE(Run("ASKACK *?VE\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"( 1) ASKACK *?VE -> ? ACK fail  ERROR"}));
  EXPECT_LT(lastRunMs, TTerm::kReadTimeoutMs) << "the NAK was waited out";
}

TEST_F(TermLines, WaitAnswerAndWaitFlushing) {
  std::vector<std::string> shown;
  TakeXon();
  sim->Inject("*VE V2.10\r");
  EXPECT_TRUE(Run("WAITANSWER V2.1\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{" -> Wait...( 1) WAITANSWER V2.1 -> *VE V2.10"}));
  sim->Inject(std::string(80, 'x') + "\r");
  EXPECT_TRUE(Run("WAITANSWER V3\n"));
  EXPECT_NE(ReadFile(home.Path("l.LOG")).find("-> WRONG ANSWER: " + std::string(70, 'x') + "#"), std::string::npos);
  // Nothing comes: the statement fails after its empty reads, on the fake clock.
  UseFakeClock();
  EXPECT_FALSE(Run("WAITANSWER V2\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{" -> Wait...( 1) WAITANSWER V2 -> RxD ERROR"}));
  // WAITFLUSHING shows what arrives for its seconds, and never fails.
  sim->Inject("ab");
  sim->WaitTxIdle();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int64_t before = fake.now;
  EXPECT_TRUE(Run("WAITFLUSHING 2\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{" -> Wait...ab( 1) WAITFLUSHING 2 -> OK"}));
  // Whole seconds of the terminal's clock, read in reads of up to 2 s: 2 s from any start within a
  // second; one second more would take another read.
  EXPECT_GE(fake.now - before, 1000);
  EXPECT_LE(fake.now - before, 3000);
  // From the start of a second, n seconds are at least n * 1000 ms: an odd n ends a whole read
  // later than n - 1 would.
  fake.now = (fake.now / 1000 + 1) * 1000;
  const int64_t whole = fake.now;
  EXPECT_TRUE(Run("WAITFLUSHING 3\n"));
  EXPECT_GE(fake.now - whole, 3000);
  EXPECT_LE(fake.now - whole, 5000);
}

TEST_F(TermLines, GetKeyWaitsForAKeyWithACharacterAndAlertBeeps) {
  UseFakeClock();
  Key(0, false, cv::ConsoleInput::Key::Up);  // no character: ignored
  term->console.input.push_back({false, cv::ConsoleInput::Key::Char, 'a', false});  // a key-up
  Key('k');
  Key('z');
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("GETKEY\nALERT\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"RUN PAUSED. Press any key to continue...", "( 1) GETKEY -> OK",
                                             "( 2) ALERT -> OK"}));
  ASSERT_EQ(term->console.input.size(), 1u);  // 'z' is left
  EXPECT_EQ(prompter.beeps, 1);
  // No key at all: the period's time-out ends the wait.
  term->console.input.clear();
  EXPECT_TRUE(Run("GETKEY\n"));
  EXPECT_GE(fake.now, TTerm::kIdleTimeoutMs);
}

TEST_F(TermLines, SendHexSendsTheRecordLinesAndShowsEveryLine) {
  const std::string file = Hex(
      "; a comment line\r\n"
      ":0400000001020304F2\r\n"
      "\r\n"
      ":00000001ff\n");
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SENDHEX " + file + " *HX\n", &shown));
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*HX:0400000001020304F2", "*HX:00000001FF"}));
  WithProfile([](cvsim::Corvane3Profile& p) { EXPECT_EQ(p.hexLines, 2); });
  const std::vector<std::string> expected = {"    0>     *HX; a comment line:", "    1>     *HX:0400000001020304F2:",
                                             "    3>     *HX:00000001ff:", "(end) SENDHEX " + file + " *HX: OK"};
  // The screen shows the lines; the first row is what WriteRaw's echo would have put there.
  EXPECT_EQ(std::vector<std::string>(shown.end() - 4, shown.end()), expected);
  EXPECT_NE(ReadFile(home.Path("l.LOG")).find("\n(end) SENDHEX " + file + " *HX: OK#"), std::string::npos);
}

TEST_F(TermLines, TransferFaults) {
  std::vector<std::string> shown;
  // A record with a bad checksum is refused, and the run ends there.
  const std::string bad = Hex(":0400000001020304F2\n:0400000001020304F3\n:00000001FF\n");
  EXPECT_FALSE(Run("SENDHEX " + bad + " *HX\nRAWTX *NEVER\n", &shown));
  EXPECT_EQ(shown.back(), "(end) SENDHEX " + bad + " *HX: ERROR");
  EXPECT_EQ(shown[shown.size() - 2], "    1>     *HX:0400000001020304F3:");
  EXPECT_EQ(sim->Lines().back(), "*HX:0400000001020304F3");

  // A line longer than one command carries is not cut and sent: the statement fails with its line.
  const std::string longLine = Hex(":00000001FF\n:" + std::string(260, '0') + "\n");
  sim->ClearTraffic();
  Ready();
  EXPECT_FALSE(Run("SENDHEX " + longLine + " *HX\n"));
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*HX:00000001FF"}));
  EXPECT_TRUE(owner.Logged("Line 1: 264 characters, more than one command line carries (253)"));

  // A command of exactly the limit goes out whole; one character more is refused and nothing of
  // it is sent. An Intel-HEX record after "*HX" always has an even length, so the one of 253 is
  // sent and refused by the meter.
  const std::string s1 = "S17B0000" + std::string(240, '0') + "84";
  const std::string ihex = ":78000000" + std::string(240, '0') + "88";
  const struct {
    const char* keyword;
    const char* prefix;
    std::string record;
    bool sent, ok;
  } rows[] = {{"SENDMOTO", "*MO", s1, true, true},
              {"SENDMOTO", "*MO", s1 + "0", false, false},
              {"SENDHEX", "*HX", ihex.substr(0, 250), true, false},
              {"SENDHEX", "*HX", ihex, false, false}};
  for (const auto& row : rows) {
    const std::string command = row.prefix + row.record;
    SCOPED_TRACE(std::string(row.keyword) + " " + std::to_string(command.size()));
    sim->ClearTraffic();
    owner.log.clear();
    records.records.clear();
    Ready();
    const std::string file = Script("limit.rec", row.record + "\n");
    EXPECT_EQ(Run(std::string(row.keyword) + " " + file + " " + row.prefix + "\n"), row.ok);
    sim->WaitTxIdle();
    EXPECT_EQ(sim->Lines(), row.sent ? std::vector<std::string>{command} : std::vector<std::string>{});
    EXPECT_EQ(owner.Logged("Line 0: 254 characters, more than one command line carries (253)"), !row.sent);
    if (row.ok) {
      EXPECT_EQ(records.records, std::vector<std::string>{row.record});
    }
  }

  // A missing file.
  EXPECT_FALSE(Run("SENDMOTO absent.s19 *MO\n", &shown));
  EXPECT_EQ(shown.front(), "Error: Couldn't find file absent.s19");
  EXPECT_EQ(shown.back(), "( 1) SENDMOTO absent.s19 *MO -> ERROR");
}

TEST_F(TermLines, SendMotoSendsSRecordsAndEscapeStopsIt) {
  const std::string file = Script("f.s19",
                                  "S00600004844521B\r\n"
                                  "s1130000285F245F2212226A000424290008237C2A\r\n"
                                  "S9030000FC\r\n");
  EXPECT_TRUE(Run("SENDMOTO " + file + " *MO\n"));
  EXPECT_EQ(records.records, (std::vector<std::string>{"S00600004844521B", "S1130000285F245F2212226A000424290008237C2A",
                                                       "S9030000FC"}));
  EXPECT_EQ(records.refused, 0);

  // A bad checksum is refused with its line. (The run before took the XON after its last line
  // off the line when it ended.)
  Ready();
  const std::string bad = Script("bad.s19", "S00600004844521B\nS9030000FD\nS9030000FC\n");
  std::vector<std::string> shown;
  EXPECT_FALSE(Run("SENDMOTO " + bad + " *MO\n", &shown));
  EXPECT_EQ(records.refused, 1);
  EXPECT_EQ(sim->Lines().back(), "*MOS9030000FD");
  EXPECT_NE(ReadFile(home.Path("l.LOG")).find("\n(end) SENDMOTO " + bad + " *MO: ERROR#"), std::string::npos);

  // Escape pressed during the transfer ends it after the current line.
  sim->ClearTraffic();
  Ready();
  Key(0x1B, false, cv::ConsoleInput::Key::Escape);
  EXPECT_FALSE(Run("SENDMOTO " + file + " *MO\n"));
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*MOS00600004844521B"}));
}

// With the local echo on, the command sent is a line of its own, and the statement's status line
// stands on the next one: the two never run into one row.
TEST_F(TermLines, TheEchoedCommandEndsItsOwnLine) {
  term->localEcho = true;
  std::vector<std::string> shown;
  EXPECT_TRUE(Run("SEND *FRT1234\nASK *?VE\n", &shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"*FRT1234", "( 1) SEND *FRT1234 -> OK", "*?VE",
                                             "( 2) ASK *?VE -> *VE V2.10"}));
}

// A script written on the original platform (Windows-1252) shows its text as it reads there, in
// the frame drawn in the console's own glyphs; its transcript holds one line ending throughout,
// whatever the screen's breaks (DISPLAY, the transfers' lines).
TEST_F(TermLines, AWindows1252ScriptReadsAsWrittenAndItsTranscriptHasOneLineEnding) {
  EXPECT_TRUE(Run("LOG YES\nDISPLAY \"Pr\xFC" "fung in K\xF6ln\"\nSEND *FRT1234\n")) << ReadFile(home.Path("l.LOG"));
  const cv::ConsoleScreen& s = term->console.screens[0];
  QString shown;
  for (int y = TTerm::kTermTop; y <= s.cursorY; ++y)
    for (int x = 0; x < cv::kConsoleWidth; ++x) shown += QChar(cv::ConsoleGlyph(s.At(x, y)));
  EXPECT_TRUE(shown.contains(QString::fromUtf8(">>> Prüfung in Köln"))) << shown.toStdString();
  // The frames keep their box-drawing glyphs, which share their bytes with text letters.
  term->DrawHelpScreen();
  EXPECT_EQ(cv::ConsoleGlyph(term->console.screens[1].At(0, 1)), u'\u2554');
  EXPECT_EQ(cv::ConsoleGlyph(term->console.screens[1].At(0, 2)), u'\u2551');
  const std::string transcript = ReadFile(home.Path("l.LOG"));
  EXPECT_EQ(transcript.find('\r'), std::string::npos);
  EXPECT_NE(transcript.find("\n>>> Pr\xFC" "fung in K\xF6ln\n"), std::string::npos) << transcript;
}

// The plug-in dialect's executors, statement by statement, against a recording line.
#include <gtest/gtest.h>

#include <algorithm>

#include "Messages.h"
#include "ScriptFakes.h"

namespace {

// Fixture that wires a fresh engine to recording fakes for each test, so link replies, sent lines,
// register contents and condition levels never carry over from one test to the next.
struct Engine : ::testing::Test {
  FakeLink link;
  FakeHost host;
  FakeView view;
  TScriptEngine engine{&link, &host};
  void SetUp() override { engine.SetView(&view); }

  // Runs one statement; returns its success and leaves the result text in engine.resultText.
  bool Run(const char* line) {
    // A statement must parse into exactly one action; a mismatch is reported with its line, but
    // the action still runs, so the later expectations show what the engine did with it.
    EXPECT_EQ(engine.ParseLine(line), 1) << line;
    return engine.ExecuteAction();
  }
  // Hands back the commands recorded since the previous call and empties the record, so each check
  // sees only what the statements between two calls sent.
  std::vector<std::string> Sent() {
    auto s = link.sent;
    link.sent.clear();
    return s;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

// Codes follow table order from 1 (code = index + 1, so entry 18 carries code 19); HEADER3's token
// count of 10 fits its keyword plus the nine arguments it takes in the flash tests.
TEST_F(Engine, KeywordTableOrderAndCounts) {
  ASSERT_EQ(engine.acts.size(), 33u);
  EXPECT_STREQ(engine.acts[0].keyword, "SEND");
  EXPECT_EQ(engine.acts[18].code, 19);
  EXPECT_STREQ(engine.acts[18].keyword, "HEADER3");
  EXPECT_EQ(engine.acts[18].tokenCount, 10);
  EXPECT_STREQ(engine.acts[32].keyword, "RAWTX");
  for (int i = 0; i < 33; ++i) EXPECT_EQ(engine.acts[i].code, i + 1);
}

TEST_F(Engine, LineStatements) {
  // SEND reports "OK" whatever the meter answers, while ASK hands back the reply text itself; both
  // expectations below depend on this canned reply.
  link.replies["*?VE"] = "*VE CORVANE-3 V1.22";
  EXPECT_TRUE(Run("SEND *BO"));
  EXPECT_EQ(engine.resultText, "OK");
  EXPECT_TRUE(Run("ask *?VE"));
  EXPECT_EQ(engine.resultText, "*VE CORVANE-3 V1.22");
  // With no canned reply ASK fails with "ERROR", but the command is still recorded as sent, as the
  // Sent() check below shows.
  EXPECT_FALSE(Run("ASK *?XX"));
  EXPECT_EQ(engine.resultText, "ERROR");
  EXPECT_TRUE(Run("RAWTX *******"));
  EXPECT_TRUE(Run("FORCE *?VE"));
  EXPECT_EQ(link.forced, 1);
  EXPECT_EQ(Sent(), (Lines{"*BO", "*?VE", "*?XX", "*******", "*?VE"}));
  // With the force acknowledgement refused, FORCE fails although the command still goes out.
  link.forceAck = false;
  EXPECT_FALSE(Run("FORCE *?VE"));
  EXPECT_EQ(engine.resultText, "ERROR");
  // From here on every command is refused: SEND fails, but RAWTX still succeeds because it waits
  // for no answer.
  link.failAfter = 0;
  EXPECT_FALSE(Run("SEND *BO"));
  EXPECT_EQ(engine.resultText, "ERROR");
  EXPECT_TRUE(Run("RAWTX x"));  // nothing read, never fails
  EXPECT_EQ(engine.resultText, "OK");
}

TEST_F(Engine, WaitIsCappedAndPumps) {
  EXPECT_TRUE(Run("WAIT 20"));
  EXPECT_EQ(view.zone.back(), "Waiting 20 seconds...");
  // The 20 s asked for is capped at 15000 ms of fake clock, while the message still names the 20
  // seconds the script asked for.
  EXPECT_EQ(host.clock.NowMs(), 15000);
  EXPECT_EQ(host.clock.sleptMs, 0);  // the whole wait let the message loop run
  EXPECT_TRUE(Run("WAIT x"));
  // A count that is not a number waits 0 ms rather than failing the statement.
  EXPECT_EQ(host.waits, (std::vector<int>{15000, 0}));
  // Even the largest int is held to the same 15000 ms cap.
  EXPECT_TRUE(Run("WAIT 2147483647"));
  EXPECT_EQ(host.waits.back(), 15000);
}

// "1 second" reads in the singular in every language; other counts take the plural text.
TEST_F(Engine, WaitSaysOneSecondInTheSingular) {
  const struct Row {
    const char* module;  // nullptr: English
    const char* line;
    const char* said;    // Windows-1252
  } rows[] = {
      {nullptr, "WAIT 1", "Waiting 1 second..."},      {nullptr, "WAIT 2", "Waiting 2 seconds..."},
      {nullptr, "WAIT 0", "Waiting 0 seconds..."},     {"esp", "WAIT 1", "Esperando 1 segundo..."},
      {"esp", "WAIT 3", "Esperando 3 segundos..."},    {"cat", "WAIT 1", "S'est\xE0 esperant 1 segon..."},
      {"cat", "WAIT 2", "S'estan esperant 2 segons..."},
  };
  for (const Row& r : rows) {
    // Reset before every row, so a language module loaded for one row never shapes the English
    // rows after it.
    cv::ResetLanguageTable();
    if (r.module) {
      ASSERT_TRUE(cv::LoadLanguageTable(std::string(CV_BIN_DIR "/Cv3Tools.") + r.module));
    }
    EXPECT_TRUE(Run(r.line));
    EXPECT_EQ(view.zone.back(), r.said) << (r.module ? r.module : "eng") << " " << r.line;
  }
  // Left in English for the tests that follow.
  cv::ResetLanguageTable();
}

TEST_F(Engine, MiscStatements) {
  EXPECT_TRUE(Run("ALERT"));
  EXPECT_TRUE(Run("GETKEY"));
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(host.keys, 1);
  // DISPLAY replaces the pending output line with ">>> " and returns the quoted text without its
  // quotes.
  engine.outputLine = "( 1) DISPLAY ->";
  EXPECT_TRUE(Run("DISPLAY \"Plan sent, wait\""));
  EXPECT_EQ(engine.outputLine, ">>> ");
  EXPECT_EQ(engine.resultText, "Plan sent, wait");
  // The value is compared case-sensitively: only "YES" sets the flag.
  EXPECT_TRUE(Run("LOG yes"));
  EXPECT_EQ(engine.logFlag, 0);
  EXPECT_TRUE(Run("LOG YES"));
  EXPECT_EQ(engine.logFlag, 1);
  // The host dialect's settings do nothing here and repeat the previous result.
  engine.resultText = "previous";
  EXPECT_TRUE(Run("FSTEP (0.05)"));
  EXPECT_TRUE(Run("ADJ 0x00 0x10 - *A *B"));
  EXPECT_EQ(engine.resultText, "previous");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Engine, ConditionsAndSkipping) {
  engine.registers.bytes[3] = 0x10;
  engine.registers.words[5] = 0x12345;
  EXPECT_TRUE(Run("IF B3 = 0x10"));
  // The result reads: register, its value, operator, the operand padded to four hex figures, the
  // outcome, then the level pair, which each IF raises by one.
  EXPECT_EQ(engine.resultText, "B3 =  0x10 = 0x0010? TRUE OK (1,1)");
  EXPECT_TRUE(Run("IF I5 = 0x2345"));  // low 16 bits compared, whole value shown
  EXPECT_EQ(engine.resultText, "I5 = 0x12345 = 0x2345? TRUE OK (2,2)");
  // A false IF at level 3 turns on skipping for everything up to its ELSE or ENDIF.
  EXPECT_TRUE(Run("IF I5 > 0x3000"));
  EXPECT_EQ(engine.resultText, "I5 = 0x12345 > 0x3000? FALSE OK (3,3)");
  // A skipped statement still succeeds, reports "FALSE" and sends nothing.
  EXPECT_TRUE(Run("SEND *SKIPPED"));
  EXPECT_EQ(engine.resultText, "FALSE");
  EXPECT_TRUE(Run("IF B3 < 0x1"));  // nested in a skipped block: depth only
  EXPECT_EQ(engine.resultText, "FALSE");
  // Closing the nested IF returns to level 3, still skipping.
  EXPECT_TRUE(Run("ENDIF"));
  EXPECT_EQ(engine.resultText, "FALSE (3,3)");
  // ELSE flips the outcome of level 3, so the next SEND really runs.
  EXPECT_TRUE(Run("ELSE"));
  EXPECT_EQ(engine.resultText, "TRUE (3,3)");
  EXPECT_TRUE(Run("SEND *RUN"));
  // Three ENDIFs unwind levels 3, 2 and 1; a fourth at level 0 still succeeds and stays at (0,0).
  for (const char* r : {"OK (2,2)", "OK (1,1)", "OK (0,0)", "OK (0,0)"}) {
    EXPECT_TRUE(Run("ENDIF"));
    EXPECT_EQ(engine.resultText, r);
  }
  EXPECT_EQ(Sent(), (Lines{"*RUN"}));
  // An unknown register letter fails the statement.
  EXPECT_FALSE(Run("IF X3 = 0x10"));
  EXPECT_EQ(engine.resultText, "(?\?\?) ERROR");
  // Starts from a fresh run state before the next failing case, as the runner does at the start of
  // each run.
  engine.BeginRun();
  EXPECT_FALSE(Run("IF B3 ! 0x10"));
  EXPECT_EQ(engine.resultText, "(?\?\?) ERROR");
}

// Strict < and > are false at equal values; only = holds there, and the following SEND shows
// whether the block ran.
TEST_F(Engine, ComparisonsAtEqualValues) {
  engine.registers.bytes[3] = 0x10;
  struct Row {
    const char* line;
    bool outcome;
  } rows[] = {{"IF B3 < 0x10", false}, {"IF B3 > 0x10", false}, {"IF B3 = 0x10", true},
              {"IF B3 < 0x11", true},  {"IF B3 > 0xF", true}};
  for (const Row& r : rows) {
    // Fresh run state per row, so a false IF from the previous row never leaves skipping on.
    engine.BeginRun();
    EXPECT_TRUE(Run(r.line)) << r.line;
    EXPECT_NE(engine.resultText.find(r.outcome ? "? TRUE OK" : "? FALSE OK"), std::string::npos)
        << r.line << ": " << engine.resultText;
    EXPECT_TRUE(Run("SEND *X"));
    EXPECT_EQ(Sent(), r.outcome ? Lines{"*X"} : Lines{}) << r.line;
  }
}

TEST_F(Engine, NestingPastTheFlagTableFailsTheStatement) {
  // 254 nested levels are accepted; the 255th IF fails and leaves the level at 254.
  for (int i = 0; i < 254; ++i) ASSERT_TRUE(Run("IF B0 = 0x0"));
  EXPECT_FALSE(Run("IF B0 = 0x0"));
  EXPECT_EQ(engine.ifLevels.level, 254);
}

TEST_F(Engine, TestIfErrorAndVersion) {
  // TEST does not fail on an unanswered command: it succeeds and records the error for IFERROR to
  // read.
  EXPECT_TRUE(Run("TEST *?ZZ"));
  EXPECT_EQ(engine.resultText, "ERROR (TEST MODE)");
  EXPECT_TRUE(Run("IFERROR"));
  EXPECT_EQ(engine.resultText, "TRUE OK (1,1)");
  EXPECT_TRUE(Run("ENDIF"));
  // An echo in lower case still counts as the matching reply.
  link.replies["*?VE"] = "*ve v1.22 corvane-3";
  EXPECT_TRUE(Run("TEST *?VE"));
  EXPECT_EQ(engine.resultText, "*ve v1.22 corvane-3 (TEST MODE OK)");
  EXPECT_TRUE(Run("IFERROR"));
  EXPECT_EQ(engine.resultText, "FALSE OK (1,1)");
  EXPECT_TRUE(Run("ENDIF"));
  link.replies["*?VE"] = "*VE V1.22";
  // The version and the operand are both shown with two decimals, 1.2 as 1.20; engine.version
  // keeps the value read.
  EXPECT_TRUE(Run("IFVER3 > 1.2"));
  EXPECT_EQ(engine.resultText, "ver: 1.22 > 1.20? TRUE OK (1,1)");
  EXPECT_FLOAT_EQ(engine.version, 1.22f);
  EXPECT_TRUE(Run("ENDIF"));
  link.replies["*?VE"] = "*VE2.22";  // in form, but no 'V' after the first three characters: version 0
  EXPECT_TRUE(Run("IFVER3 = 0"));
  EXPECT_EQ(engine.resultText, "ver: 0.00 = 0.00? TRUE OK (1,1)");
  EXPECT_TRUE(Run("ENDIF"));
  // '?' is no comparison operator, so the statement fails.
  EXPECT_FALSE(Run("IFVER3 ? 1"));
  EXPECT_EQ(engine.resultText, "(?\?\?) ERROR");
  engine.BeginRun();
  // With no reply at all, no version can be read and IFVER3 fails.
  link.replies.clear();
  EXPECT_FALSE(Run("IFVER3 > 1"));
  EXPECT_EQ(engine.resultText, "(UNKNOWN VERSION) ERROR");
}

TEST_F(Engine, Registers) {
  link.replies["*?RB"] = "*RB41";
  link.replies["*?RW"] = "*RW1234";
  link.replies["*?R1"] = "1";
  link.replies["*?RZ"] = "*RZZZ";
  // Worked numbers: "S" swaps the two bytes of a word (1234 read as 0x3412, 0x2345 written as
  // 4523), "N" and "-" keep their order, and a byte register keeps only the low byte (0x1C8 gives
  // 0xC8).
  struct Case {
    const char* line;
    bool ok;
    const char* result;
    const char* zone;
  } cases[] = {
      {"READ B5 *?RB -", true, "*RB41 B5 = 0x41 OK", " B5 = 0x41"},
      {"READ I5 *?RW S", true, "*RW1234 I5 = 0x3412 OK", " I5 = 0x3412"},
      {"READ I5 *?RW N", true, "*RW1234 I5 = 0x1234 OK", " I5 = 0x1234"},
      {"READ B6 *?R1 -", false, "1 B6 ??? ERROR", " B6 ???"},
      {"READ B6 *?RZ -", false, "*RZZZ B6 ??? ERROR", " B6 ???"},
      {"READ B6 *?NO -", false, "ERROR B6 ??? ERROR", " B6 ???"},
      {"READ Q6 *?RB -", false, " Q6 ??? ERROR", " Q6 ???"},
      {"SET I0 0x12345 -", true, " I0 = 0x12345 OK", " I0 = 0x12345"},
      {"WRITE I0 *WR S", true, "OK I0 = 0x12345 (0x4523) OK", " I0 = 0x12345 (0x4523)"},
      {"WRITE I0 *WR -", true, "OK I0 = 0x12345 (0x2345) OK", " I0 = 0x12345 (0x2345)"},
      {"SET B1 0x1C8 -", true, " B1 = 0xC8 OK", " B1 = 0xC8"},
      {"SET B2 0x64 S", true, " B2 = 0x64 OK", " B2 = 0x64"},
      {"WRITE B1 *WB S", true, "OK B1 = 0xC8 OK", " B1 = 0xC8"},
      {"CALC B1 + B2 B3", true, " B3 = 0x2C OK", " B3 = 0x2C"},
      {"CALC B1 / B9 I4", false, " I4 ??? ERROR", " I4 ???"},
      {"CALC B1 ^ B2 I4", false, " I4 ??? ERROR", " I4 ???"},
      {"CALC B1 + Z2 I4", false, " Z2 ??? ERROR", " Z2 ???"},
      {"SET I7 12 -", false, " I7 ??? ERROR", " I7 ???"},
  };
  for (const auto& c : cases) {
    view.zone.clear();
    EXPECT_EQ(Run(c.line), c.ok) << c.line;
    EXPECT_EQ(engine.resultText, c.result) << c.line;
    EXPECT_EQ(view.zone, (Lines{c.zone})) << c.line;
  }
  // CALC B1 + B2: 0xC8 + 0x64 = 0x12C, of which the byte register B3 keeps 0x2C = 44.
  EXPECT_EQ(engine.registers.bytes[3], 44);
  auto sent = Sent();
  // Each WRITE sent its value once: word 0x2345 swapped and unswapped, and byte 0xC8.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "*WR4523"), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "*WR2345"), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "*WBC8"), 1);
}

TEST_F(Engine, CalcOnWordsWraps) {
  engine.registers.words[1] = 0x80000000u;
  engine.registers.words[2] = 0xFFFFFFFFu;
  // 0x80000000 / 0xFFFFFFFF read as signed is -2^31 / -1 = 2^31, which wraps back to 0x80000000;
  // unsigned division would have given 0.
  EXPECT_TRUE(Run("CALC I1 / W2 I3"));
  EXPECT_EQ(engine.registers.words[3], 0x80000000u);
  // 0x80000000 - 0xFFFFFFFF wraps modulo 2^32 to 0x80000001.
  EXPECT_TRUE(Run("CALC I1 - I2 I3"));
  EXPECT_EQ(engine.registers.words[3], 0x80000001u);
}

// IFVER3 reads the number after the first 'V' past the echo, whatever the shape of the version
// (0 without a 'V' or a figure after it), asked once. A reply whose echo the line broke is asked
// again, then fails the statement with what came and why in the log zone: it is never compared as
// a version.
TEST_F(Engine, IfVerReadsEveryShapeOfVersionAndAsksAgainOnlyABrokenEcho) {
  struct Row {
    const char* reply;
    const char* result;  // nullptr: refused, `why` in the log
    const char* why;
  } rows[] = {{"*VE V1.22", "ver: 1.22 > 1.20? TRUE OK (1,1)", ""},
              {"*VE V10.02", "ver: 10.02 > 1.20? TRUE OK (1,1)", ""},
              {"*VE V11.22", "ver: 11.22 > 1.20? TRUE OK (1,1)", ""},
              {"*VE V1.222", "ver: 1.22 > 1.20? TRUE OK (1,1)", ""},
              {"*VE V1.2", "ver: 1.20 > 1.20? FALSE OK (1,1)", ""},
              {"*VE V1.22 CORVANE-3", "ver: 1.22 > 1.20? TRUE OK (1,1)", ""},
              {"*VE V2.10 B", "ver: 2.10 > 1.20? TRUE OK (1,1)", ""},
              {"*VE VV1.22", "ver: 0.00 > 1.20? FALSE OK (1,1)", ""},
              {"*VE 2.00 B01", "ver: 0.00 > 1.20? FALSE OK (1,1)", ""},
              {"*VE", "ver: 0.00 > 1.20? FALSE OK (1,1)", ""},
              {"*VVE V1.22", nullptr, "where the meter writes \"*VE\""},
              {"*XE V1.22", nullptr, "where the meter writes \"*VE\""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    // Each row starts from a fresh run with an empty log zone and send record, so the counts below
    // belong to that row alone.
    engine.BeginRun();
    view.zone.clear();
    link.sent.clear();
    link.replies["*?VE"] = r.reply;
    const bool ok = Run("IFVER3 > 1.2");
    if (r.result) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(engine.resultText, r.result);
      // A readable echo is asked exactly once, even when no version figure follows it.
      EXPECT_EQ(Sent(), Lines{"*?VE"});
      EXPECT_TRUE(view.zone.empty());
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(engine.resultText, "(UNKNOWN VERSION) ERROR");
    // A broken echo is asked three times in all before the statement gives up.
    EXPECT_EQ(Sent(), (Lines{"*?VE", "*?VE", "*?VE"}));
    ASSERT_EQ(view.zone.size(), 1u);
    // rfind(prefix, 0) == 0 is a starts-with check: the log line must open with the reply and the
    // count of asks.
    EXPECT_EQ(view.zone[0].rfind(std::string("The meter's version came garbled (\"") + r.reply + "\"), asked 3 times: ", 0),
              0u)
        << view.zone[0];
    EXPECT_NE(view.zone[0].find(r.why), std::string::npos) << view.zone[0];
  }
}

// A run the person gave up (closed the tool while the meter kept a statement waiting): the run
// ends at that statement, and the engine's account of where it left the meter.
#include <gtest/gtest.h>

#include "ScriptFakes.h"

namespace {

using Lines = std::vector<std::string>;

// The person gives up during the script's pause of `giveUpInPause` ms.
struct GivingUpHost : FakeHost {
  GivingUpLink* link = nullptr;
  int giveUpInPause = -1;
  void Wait(int ms) override {
    FakeHost::Wait(ms);
    if (ms == giveUpInPause) link->givenUp = true;
  }
};

struct GivenUpRun : ::testing::Test {
  GivingUpLink link;
  GivingUpHost host;
  FakeView view;
  TScriptEngine engine{&link, &host};
  TempDir dir;
  void SetUp() override { host.link = &link; }
  bool Run(const std::string& script) { return engine.RunScript(dir.Write("run.pro", script), &view); }
};

// Given up in a statement that would go on after a failed exchange (a pause, a TEST): nothing of
// the script runs after it, and the run stops at that statement.
TEST_F(GivenUpRun, NothingRunsAfterTheStatementGivenUp) {
  struct Row {
    const char* name;
    std::string script;
    const char* giveUpAt;
    int giveUpInPause;
    Lines sent;
    int stoppedAt;
  } rows[] = {
      {"the script's own pause", "SEND *BO\nWAIT 7\nFORCE *?VE\nSEND *GO1FE0:0000\n", "\x01", 7000, {"*BO"}, 2},
      {"a TEST, whose failure the script tests", "TEST *?LV\nIFERROR\nSEND *GOFFFF:0000\nENDIF\nALERT\n", "*?LV", -1,
       {"*?LV"}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    link = {};
    link.giveUpAt = r.giveUpAt;
    host.giveUpInPause = r.giveUpInPause;
    host.beeps = 0;
    view.zone.clear();
    EXPECT_FALSE(Run(r.script));
    EXPECT_EQ(link.sent, r.sent);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_EQ(engine.lineNumber, r.stoppedAt) << "the run names another line than the one given up";
    ASSERT_FALSE(view.zone.empty());
    EXPECT_EQ(view.zone.back().rfind("(" + std::string(r.stoppedAt < 10 ? " " : "") + std::to_string(r.stoppedAt) + ") ", 0),
              0u)
        << view.zone.back();
  }
}

// Where a given-up run left the meter, as the plan editor and the update tell it: in its boot
// monitor only after a "*BO" that no "*GO" followed; running the loader after a "*GO" elsewhere
// than the reset address; its plans erased once a command of the erase list went out. A SENDHEX
// given up says the boot monitor only when the run had put the meter there.
TEST_F(GivenUpRun, TheAccountOfWhereTheMeterWasLeft) {
  const std::string hex = dir.Write("fw.upd", ":020000020000FC\n:10000000000102030405060708090A0B0C0D0E0F78\n:00000001FF\n");
  const std::string sendHex = "SENDHEX " + hex + " *HX\n";
  struct Row {
    const char* name;
    std::string script;
    const char* giveUpAt;
    int giveUpInPause;
    bool bootMonitor, loader, erased;
    std::string hexStopped;  // HexStopText of a SENDHEX given up
  } rows[] = {
      {"before anything", "SEND *7205&\nSEND *BO\n", "*BO", -1, false, false, false, ""},
      {"an update file without the boot monitor", sendHex, "*HX:10", -1, false, false, false,
       "The update stopped at record 2 of 3 of the file: the records before it were sent, it and the ones after it "
       "were not.\nThe tool was closed while the meter kept it waiting."},
      {"an update file in the boot monitor", "SEND *BO\n" + sendHex, "*HX:10", -1, true, false, false,
       "The update stopped at record 2 of 3 of the file: the records before it were sent, it and the ones after it "
       "were not.\nThe tool was closed while the meter kept it waiting.\nThe equipment waits in its boot monitor "
       "with its firmware incomplete: update it again before using it."},
      {"the new firmware started", "SEND *BO\n" + sendHex + "SEND *GOFFFF:0000\nWAIT 5\n", "\x01", 5000, false, false,
       false, ""},
      {"the plan loader started", "SEND *BO\nWAIT 7\nSEND *GO1FE0:0000\nWAIT 7\nFORCE *?VE\n", "*?VE", -1, false, true,
       false, ""},
      {"the loader restarted into the main program", "SEND *BO\nSEND *GO1FE0:0000\nSEND *GOFFFF:0000\nWAIT 10\n", "\x01",
       10000, false, false, false, ""},
      {"the plan sector's erase", "SEND *BO\nSEND *GO1FE0:0000\nSEND *FE6\nWAIT 3\n", "*FE6", -1, false, true, true, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    link = {};
    link.giveUpAt = r.giveUpAt;
    host.giveUpInPause = r.giveUpInPause;
    EXPECT_FALSE(Run(r.script));
    EXPECT_TRUE(link.givenUp);
    EXPECT_EQ(engine.inBootMonitor, r.bootMonitor);
    EXPECT_EQ(engine.runningLoader, r.loader);
    EXPECT_EQ(engine.plansErased, r.erased);
    EXPECT_EQ(HexStopText(engine.hexStop), r.hexStopped);
  }
}

}  // namespace

// When a wait is the meter's silence, on a CORVANE-3 on a 2400-baud line: only once the program's
// line has left the port and no byte comes back. A small tool runs exchanges and pauses under the
// seam the way every tool does (its Close off for the run, Esc and the close box through it), and
// a person presses Close, Esc or the close box, as the window system gives the input, while the run
// goes on. On a healthy meter nothing acts, however slow the line or the meter; on a stopped meter
// the press acts once the dialog says what it waits for, and the tool ends soon after.
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <optional>

#include "AppServices.h"
#include "ControlsOff.h"
#include "Cv3Equip.h"
#include "DialogExit.h"
#include "Clock.h"
#include "HostForm.h"
#include "MeterWaitChecks.h"
#include "SimOnCom1.h"
#include "StartDir.h"

namespace {

using namespace cvtest;

// A tool whose Start runs `run` with its controls off, as every tool's transfer does.
class WaitTool : public QDialog {
 public:
  explicit WaitTool(TEquip& equip) {
    start = new QPushButton("Start", this);
    close = new QPushButton("Close", this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(start);
    row->addWidget(close);
    resize(420, 120);
    connect(close, &QPushButton::clicked, this, [this] {
      // A tool with unsaved edits asks first; Cancel keeps it.
      if (asksToSave && cv::AskYesNoCancel("Tool", "Save the changes?") == cv::MsgAnswer::Cancel) return;
      reject();
    });
    cv::ExitThrough(*this, *close);
    cv::WaitOnMeter(*this, *close, equip);
    connect(start, &QPushButton::clicked, this, [this] {
      const cv::ControlsOff off({start, close});
      ++runs;
      ok = run();
      finished = true;
    });
  }
  QPushButton* start;
  QPushButton* close;
  std::function<bool()> run;
  bool asksToSave = false;
  bool ok = false;
  bool finished = false;
  int runs = 0;
};

constexpr int kSlowBaud = 2400;

class MeterSilence : public ::testing::Test, public SimOn<cvsim::Corvane3Profile, kSlowBaud> {
 public:
  void SetUp() override {
    cvsim::SimOptions paced;
    paced.baud = kSlowBaud;
    ASSERT_NO_FATAL_FAILURE(StartSim(nullptr, paced));
    Profile([](cvsim::Corvane3Profile& p) { p.On("*LONG", [](const std::string&) { return cvsim::Answer::Ok(); }); });
    Settle();
    equip = std::make_unique<TCv3Equip>(&host.form, &port);
  }
  void TearDown() override { port.Close(); }

  // A fresh port at `scale` on an answering meter, and the tool on screen.
  void Fresh(double scale) {
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, scale));
    host.Clear();
    prompter.shown.clear();
    tool = std::make_unique<WaitTool>(*equip);
    tool->show();
    tool->activateWindow();
  }
  bool Ask(const char* query) {
    char buffer[kReplyBufferSize];
    std::strcpy(buffer, query);
    return port.Transact(buffer);
  }
  bool Send(const std::string& command) {
    char buffer[kReplyBufferSize];
    std::strcpy(buffer, command.c_str());
    return port.SendCommand(buffer);
  }
  // Runs the event loop until the run has ended and the tool's lock is off, or `seconds` passed.
  void RunUntilFinished(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    while ((!tool->finished || !tool->close->isEnabled()) && tool->isVisible() && std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    DrainEvents();
  }
  void RunFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  std::vector<std::string> Exchanged() const {
    std::vector<std::string> out;
    for (const std::string& l : sim->Lines())
      if (l != "*") out.push_back(l);
    return out;
  }
  bool LoggedGivenUp() const {
    for (const QString& l : host.Lines())
      if (l.startsWith("Given up")) return true;
    return false;
  }

  StartDir startDir;
  HostForm host;
  std::unique_ptr<TCv3Equip> equip;
  cv::RecordingPrompter prompter;
  std::unique_ptr<WaitTool> tool;
};

// A line of 250 characters: over a second on the wire at 2400 baud.
const std::string kLongLine = "*LONG" + std::string(245, 'A');

// A healthy meter that is slow in each way the program meets: it takes a moment before it is
// ready for the next line, the program's own line takes a second to leave the port, and the
// program pauses on its own between two exchanges. Close, Esc or the close box, pressed as the run
// starts, is held for the meter's silence; the meter answers, so it goes: the run completes, the
// tool stays, no notice showed and nothing was given up.
TEST_F(MeterSilence, NothingPressedDuringAHealthyRunActs) {
  struct Row {
    const char* name;
    double scale;
    std::function<void(MeterSilence&)> prepare;
    std::function<bool(MeterSilence&)> run;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"a meter that takes a second to be ready", 1.0,
       [](MeterSilence& t) { t.sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 1200; }); },
       [](MeterSilence& t) { return t.Ask("*?VE") && t.Ask("*?VE") && t.Ask("*?VE"); },
       {"*?VE", "*?VE", "*?VE"}},
      {"the program's own line on a slow port", 0.25, {},
       [](MeterSilence& t) { return t.Send(kLongLine) && t.Send(kLongLine); }, {kLongLine, kLongLine}},
      {"the program's own pause", 0.25, {},
       [](MeterSilence& t) {
         if (!t.Ask("*?VE")) return false;
         t.equip->Wait(3000);
         return t.Ask("*?VE");
       },
       {"*?VE", "*?VE"}},
  };
  for (const Row& row : rows) {
    for (const Leave way : kLeaves) {
      SCOPED_TRACE(std::string(row.name) + ", " + LeaveName(way));
      ASSERT_NO_FATAL_FAILURE(Fresh(row.scale));
      if (row.prepare) row.prepare(*this);
      // The person presses as the run starts; the window system holds it until the run lets input in.
      tool->run = [&] {
        QueueLeave(*tool, *tool->close, way);
        return row.run(*this);
      };
      AtWaitNotice notice([] {});
      QueueClick(tool->start);
      RunUntilFinished(30);
      EXPECT_TRUE(tool->finished);
      EXPECT_TRUE(tool->ok) << "the run was given up";
      EXPECT_TRUE(tool->isVisible()) << "the tool went";
      EXPECT_FALSE(notice.shown) << notice.text.toStdString();
      EXPECT_FALSE(LoggedGivenUp()) << host.Lines().join('\n').toStdString();
      EXPECT_EQ(Exchanged(), row.lines);
      // The press went with the run: nothing acts once the tool is idle again.
      DrainEvents();
      EXPECT_TRUE(tool->isVisible());
      EXPECT_EQ(tool->runs, 1);
      tool.reset();
    }
  }
}

// A meter that stops answering: the press made before its silence was told (as the run starts, or
// during the program's own pause before the unanswered line) acts once the dialog says what it
// waits for, and the tool ends within a second of that; the silence is counted from when the
// program's line has left the port.
TEST_F(MeterSilence, APressHeldForASilentMeterActsWhenTheNoticeShows) {
  constexpr double kScale = 0.25;
  struct Row {
    const char* name;
    std::function<bool(MeterSilence&)> run;
    const char* awaited;
    double wireMs;  // the unanswered line's time on the wire
  };
  const Row rows[] = {
      {"a query", [](MeterSilence& t) { return t.Ask("*?VE"); }, "Waiting for the meter to take *?VE", 21.0},
      {"a long line", [](MeterSilence& t) { return t.Send(kLongLine); },
       "Waiting for the meter to take *LONGAAAA", 1042.0},
      {"after the program's own pause",
       [](MeterSilence& t) {
         t.equip->Wait(1500);
         return t.Ask("*?VE");
       },
       "Waiting for the meter to take *?VE", 21.0},
  };
  for (const Row& row : rows) {
    for (const Leave way : kLeaves) {
      SCOPED_TRACE(std::string(row.name) + ", " + LeaveName(way));
      ASSERT_NO_FATAL_FAILURE(Fresh(kScale));
      tool->run = [&] {
        QueueLeave(*tool, *tool->close, way);
        return row.run(*this);
      };
      sim->UpdateFaults([](cvsim::Faults& f) { f.failPrefix = "*"; f.failAtLine = 1; });
      AtWaitNotice notice([] {});
      QueueClick(tool->start);
      const auto started = std::chrono::steady_clock::now();
      const auto ended = RunUntilHiddenOrTimedOut(*tool, kScale);
      ASSERT_TRUE(notice.shown) << "the press acted before the dialog said what it waits for";
      EXPECT_TRUE(notice.text.startsWith(row.awaited)) << notice.text.toStdString();
      EXPECT_GE(notice.at - started, std::chrono::milliseconds(static_cast<int64_t>(row.wireMs + cv::kShowWaitAfterMs * kScale)))
          << "the notice came before two seconds of the meter's silence";
      EXPECT_FALSE(tool->isVisible()) << "the tool stayed";
      EXPECT_LT(ended - notice.at, ActsAtTheNoticeWithin(kScale)) << "the held press did not act at the notice";
      EXPECT_TRUE(LoggedGivenUp());
      EXPECT_TRUE(tool->finished);
      EXPECT_FALSE(tool->ok);
      tool.reset();
    }
  }
}

// A press held for the meter's silence goes for good once the meter answers or the run ends: a
// later silence, in the same run or the next, shows its notice and gives nothing up. The press is
// made during a pause of the program's own, where it is held; the meter then keeps the next line
// waiting for its XON until the dialog says so, and answers.
TEST_F(MeterSilence, AHeldPressThatWentActsAtNoLaterSilence) {
  constexpr double kScale = 0.25;
  struct Row {
    const char* name;
    // The runs the person starts one after the other; the first holds the press.
    std::vector<std::function<bool(MeterSilence&, Leave)>> runs;
  };
  const auto noXonAfterNextAnswer = [](MeterSilence& t) {
    t.sim->UpdateFaults([](cvsim::Faults& f) { f.dropXon = true; });
  };
  const Row rows[] = {
      {"the meter answered after the press",
       {[&](MeterSilence& t, Leave way) {
         QueueLeave(*t.tool, *t.tool->close, way);
         t.equip->Wait(400);
         noXonAfterNextAnswer(t);
         return t.Ask("*?VE") && t.Ask("*?VE");
       }}},
      {"the run ended after the press",
       {[&](MeterSilence& t, Leave way) {
          noXonAfterNextAnswer(t);
          if (!t.Ask("*?VE")) return false;
          QueueLeave(*t.tool, *t.tool->close, way);
          t.equip->Wait(400);
          return true;
        },
        [](MeterSilence& t, Leave) { return t.Ask("*?VE"); }}},
  };
  for (const Row& row : rows) {
    for (const Leave way : kLeaves) {
      SCOPED_TRACE(std::string(row.name) + ", " + LeaveName(way));
      ASSERT_NO_FATAL_FAILURE(Fresh(kScale));
      AtWaitNotice notice([&] {
        sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
        sim->SendXon();
      });
      for (const auto& run : row.runs) {
        tool->finished = false;
        tool->run = [&] { return run(*this, way); };
        QueueClick(tool->start);
        RunUntilFinished(30);
        ASSERT_TRUE(tool->finished);
        EXPECT_TRUE(tool->ok) << "the run was given up";
        // The person clicks Start again a moment later.
        RunFor(200);
      }
      EXPECT_TRUE(notice.shown) << "the meter's silence was not told";
      EXPECT_TRUE(tool->isVisible()) << "the press acted at a later silence";
      EXPECT_FALSE(LoggedGivenUp()) << host.Lines().join('\n').toStdString();
      EXPECT_EQ(Exchanged(), (std::vector<std::string>{"*?VE", "*?VE"}));
      tool.reset();
    }
  }
}

// A give-up that would leave the meter unusable is asked first, naming what it leaves. No keeps
// waiting (the run then ends on the meter's time-out, the tool stays); Yes gives up and the tool
// ends. When the tool stays after a give-up (the person cancelled its save question), it says so in
// its window, and its exchanges work again.
TEST_F(MeterSilence, AGiveUpThatLeavesTheMeterUnusableIsAskedAndAToolThatStaysSaysIt) {
  constexpr double kScale = 0.25;
  const std::string leaves = "The equipment's channel plans are left incomplete: they must be sent again before the equipment is used.";
  struct Row {
    const char* name;
    cv::MsgAnswer answer;  // to the question; Cancel: to the tool's save question after a plain give-up
    bool stays;
  };
  const Row rows[] = {{"No", cv::MsgAnswer::No, true}, {"Yes", cv::MsgAnswer::Yes, false},
                      {"the save question cancelled", cv::MsgAnswer::Cancel, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(Fresh(kScale));
    const bool asked = row.answer != cv::MsgAnswer::Cancel;
    tool->asksToSave = !asked;
    tool->run = [&] {
      if (asked) port.giveUpLeaves = leaves;
      const bool ok = Ask("*?VE");
      port.giveUpLeaves.clear();
      return ok;
    };
    prompter.answers = {row.answer};
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
    AtWaitNotice notice([&] { QueueKey(tool.get(), Qt::Key_Escape); });
    QueueClick(tool->start);
    RunUntilFinished(3.0 * static_cast<double>(SilentWait(kScale).count()) / 1000.0);
    RunFor(300);  // the tool's Close, pressed once the run has unwound
    ASSERT_TRUE(notice.shown);
    ASSERT_EQ(prompter.shown.size(), 1u);
    if (asked) {
      EXPECT_EQ(prompter.shown[0].text.toStdString(),
                "Giving the wait up now stops the run part way:\n" + leaves +
                    "\nGive it up all the same? No keeps waiting for the meter.");
    } else {
      EXPECT_EQ(prompter.shown[0].text, "Save the changes?");
    }
    EXPECT_EQ(tool->isVisible(), row.stays);
    EXPECT_EQ(LoggedGivenUp(), row.answer != cv::MsgAnswer::No) << host.Lines().join('\n').toStdString();
    if (row.stays) {
      EXPECT_TRUE(tool->finished);
      EXPECT_FALSE(port.GivenUp()) << "the tool stays, and its exchanges with it";
      auto* said = tool->findChild<QLabel*>(cv::kMeterGivenUpNoticeName);
      if (row.answer == cv::MsgAnswer::Cancel) {
        ASSERT_NE(said, nullptr) << "the tool did not say its run was given up";
        EXPECT_TRUE(said->isVisible());
        EXPECT_EQ(said->text(), "Given up when the tool was closed: Waiting for the meter to take *?VE");
      } else {
        EXPECT_TRUE(said == nullptr || !said->isVisible()) << "nothing was given up";
      }
      sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
      sim->SendXon();
      tool->finished = false;
      tool->run = [&] { return Ask("*?VE"); };
      QueueClick(tool->start);
      RunUntilFinished(10);
      EXPECT_TRUE(tool->ok) << "an exchange after the tool stayed failed";
    }
    tool.reset();
  }
}

// What the wait tells, at the port: the line the meter is to be ready for (not the one before),
// and a pause of the program's own after a give-up that ends at once.
class WaitRecord : public TSerialWaitHook {
 public:
  bool Waiting(const std::string& text, int64_t, int64_t) override {
    awaited = text;
    return true;
  }
  void WaitEnded() override {}
  bool GivenUp() const override { return givenUp; }
  bool ServesPauses() const override { return false; }
  std::string awaited;
  bool givenUp = false;
};

class WaitAtPort : public ::testing::Test, public SimOnCom1 {};

TEST_F(WaitAtPort, TheWaitForReadinessNamesTheLineToCome) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
  ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
  WaitRecord hook;
  port.waitHook = &hook;
  // The meter sends no XON any more; the port opened again holds none from before, and its last
  // line went out with the set-up.
  sim->UpdateFaults([](cvsim::Faults& f) { f.dropXon = true; });
  port.timeScale = 0.1;  // reads long enough for the wait to be told
  ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
  char second[kReplyBufferSize] = "*?NS";
  EXPECT_FALSE(port.SendCommand(second));
  EXPECT_FALSE(port.LineWentOut()) << "the line waited for its XON";
  EXPECT_EQ(hook.awaited, "Waiting for the meter to be ready for *?NS");
  port.waitHook = nullptr;
}

// A tool whose own pauses let its controls act (the spectrum's) still ends a pause at once once
// its exchange was given up.
TEST_F(MeterSilence, APauseAfterAGiveUpEndsAtOnce) {
  WaitRecord hook;
  hook.givenUp = true;
  port.waitHook = &hook;
  cv::FakeClock clock;
  equip->clock = &clock;
  equip->Wait(5000);
  EXPECT_EQ(clock.pumpedMs, 0) << "the pause ran on after the give-up";
  equip->clock = &cv::SystemClock();
  port.waitHook = nullptr;
}

// The monitor polls without end, and on a meter slow to be ready again nearly every moment is
// inside a wait. Close, Esc, the close box and a screen reader's press of Close, each made while a
// poll waits for the meter, are the person's Close all the same: the monitor says so on the button
// and closes at the end of its next cycle, with nothing given up.
TEST_F(MeterSilence, TheMonitorOnASlowMeterClosesAtTheEndOfItsCycleHoweverClosed) {
  enum class Way { Esc, Close, CloseBox, Reader };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"Esc", Way::Esc}, {"Close", Way::Close}, {"close box", Way::CloseBox}, {"a screen reader's press", Way::Reader}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, 1.0));
    host.Clear();
    auto dlg = std::make_unique<TMonitorDlg>(&host.form, equip.get());
    dlg->show();
    dlg->activateWindow();
    const auto polled = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dlg->Cycles() < 1 && std::chrono::steady_clock::now() < polled) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GE(dlg->Cycles(), 1) << "the meter answered no cycle";
    // Ready for the next line only 400 ms after each answer: every poll's wait is served.
    sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 400; });
    const int cycles = dlg->Cycles();
    QString caption;
    std::atomic<bool> pressed{false};
    std::optional<PressAtLine> press;
    QPointer<QPushButton> close = dlg->CloseBtn;
    if (w.way == Way::Reader) {
      // Posted from the meter's side as the poll's first line reaches it: served inside the wait.
      sim->OnLine([&](const std::string& line) {
        if (pressed || line.rfind("*?SY", 0) != 0) return;
        pressed = true;
        QMetaObject::invokeMethod(close.data(), [close] {
          QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(close.data());
          if (reader && reader->actionInterface()) reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }, Qt::QueuedConnection);
      });
    } else {
      press.emplace(*sim, *dlg, *dlg->CloseBtn, w.way == Way::Esc ? Leave::Esc : w.way == Way::Close ? Leave::Close : Leave::CloseBox,
                    "*?SY", 1);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dlg->isVisible() && std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      if (caption.isEmpty() && dlg->CloseBtn->text() != "Close") caption = dlg->CloseBtn->text();
    }
    EXPECT_TRUE(press ? press->pressed.load() : pressed.load()) << "the meter never received *?SY";
    press.reset();
    sim->OnLine({});
    EXPECT_FALSE(dlg->isVisible()) << "the monitor stayed";
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(caption, "Wait...");
    EXPECT_GT(dlg->Cycles(), cycles);
    EXPECT_LE(dlg->Cycles(), cycles + 2) << "the monitor went on polling after it was closed";
    EXPECT_FALSE(LoggedGivenUp()) << host.Lines().join('\n').toStdString();
    dlg.reset();
  }
}

}  // namespace

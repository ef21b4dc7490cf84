// The CORVANE-3 monitor and configuration while the meter keeps an exchange waiting (a silent
// meter: the line stays, nothing comes back): the window says what it waits for, text typed into a
// field shows, Close, Esc and the close box give the exchange up and end the tool long before the
// port's time-out, and nothing else the person clicks acts, then or afterwards.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "AppServices.h"
#include "Clock.h"
#include "Configdlg.h"
#include "ControlsOff.h"
#include "MeterWaitChecks.h"
#include "Monidlg.h"
#include "SettingsFixture.h"

namespace {

using cvsim::Corvane3Profile;
using namespace cvtest;

// A wait of 12 empty reads lasts 6 s at this scale: long enough to tell a given-up wait from one
// that ran to its end on a loaded machine.
constexpr double kScale = 0.25;

class MeterWaitSim : public SettingsSim {
 protected:
  // An answering meter on a freshly opened port at kScale.
  void Fresh() {
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kScale));
    host.Clear();
  }
};

TEST_F(MeterWaitSim, TheMonitorTakesTypingAndEndsOnASilentMeter) {
  ExpectMonitorLeavesASilentMeter([this] { return std::make_unique<TMonitorDlg>(&host.form, equip.get()); }, *sim,
                                  kScale, [this] { Fresh(); }, [this] { return Log(); }, [this] { host.Clear(); });
}

// A GPS mouse on the port where the meter was: its text is no answer, and the monitor leaves it
// as it leaves a silent meter, saying what came.
TEST_F(MeterWaitSim, TheMonitorEndsOnADeviceThatKeepsTalking) {
  ExpectMonitorLeavesASilentMeter([this] { return std::make_unique<TMonitorDlg>(&host.form, equip.get()); }, *sim,
                                  kScale, [this] { Fresh(); }, [this] { return Log(); }, [this] { host.Clear(); }, true);
}

// A device that keeps talking where the meter was: the monitor's polls run to their time-outs one
// after the other, and what the device sends is told once, not at every time-out; once the meter
// answers again and the device comes back, it is told once more.
TEST_F(MeterWaitSim, ATalkingDeviceIsToldOnceOverManyTimeOuts) {
  // A wait that runs out lasts 12 reads of 2 s at this scale, 1.2 s.
  constexpr double kFastScale = 0.05;
  ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kFastScale));
  auto dlg = std::make_unique<TMonitorDlg>(&host.form, equip.get());
  dlg->show();
  const auto runCycles = [&](int n) {
    const int until = dlg->Cycles() + n;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dlg->Cycles() < until && std::chrono::steady_clock::now() < limit)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    return dlg->Cycles() >= until;
  };
  const QString strayPrefix = "COM1 sends text that is not the meter's answer: ";
  const auto told = [&] { return int(Log().filter(QRegularExpression("^" + QRegularExpression::escape(strayPrefix))).size()); };
  ASSERT_TRUE(runCycles(1)) << "the meter answered no cycle";
  host.Clear();
  sim->UpdateFaults([](cvsim::Faults& f) { f.chatter = cvsim::kGpsChatter; });
  ASSERT_TRUE(runCycles(3)) << "the polls did not run out";
  EXPECT_EQ(told(), 1) << Log().join('\n').toStdString();
  EXPECT_EQ(Log().count("The equipment stopped answering"), 1) << Log().join('\n').toStdString();
  // The meter back on the port says it is ready for a line.
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
  sim->SendXon();
  ASSERT_TRUE(runCycles(2));
  EXPECT_TRUE(Log().contains("The equipment answers again")) << Log().join('\n').toStdString();
  sim->UpdateFaults([](cvsim::Faults& f) { f.chatter = cvsim::kGpsChatter; });
  ASSERT_TRUE(runCycles(2));
  EXPECT_EQ(told(), 2) << Log().join('\n').toStdString();
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
  sim->SendXon();
  ASSERT_TRUE(runCycles(1));
  dlg.reset();
}

// Apply after a confirmed change to CCW, on a meter that falls silent: the restart's "*AA" is
// left untaken. Once the dialog names it, a person clicks Save and CW, then leaves each way. The
// dialog ends long before the time-out with no box and no save; nothing follows "*AA" on the
// wire; the log says the restart was asked for and given up, not that the meter failed it.
TEST_F(MeterWaitSim, ApplyOnASilentMeterNamesTheRestartAndEndsOnClose) {
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Profile([](Corvane3Profile& p) {
      p.registers[Corvane3Profile::kRotaryAddress] = 0x00;
      p.restartMs = 0;
    });
    auto dlg = std::make_unique<TConfigurationDlg>(&host.form, equip.get());
    dlg->TimerToShowForm->stop();
    dlg->show();
    dlg->AskForOptions();
    dlg->CCWRadioButton->click();
    ASSERT_TRUE(dlg->ApplyBtn->isEnabled());
    int saveAsked = 0;
    dlg->chooseSaveFile = [&] {
      ++saveAsked;
      return QString();
    };
    Settle();
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
    host.Clear();
    sim->ClearTraffic();
    prompter.shown.clear();
    const LeftAtWait seen = LeaveAtWait(*dlg, *dlg->CancelBtn, *dlg->ApplyBtn, way, kScale, {}, [&] {
      QueueClick(dlg->SaveBtn);
      QueueClick(dlg->CWRadioButton, QPoint(6, dlg->CWRadioButton->height() / 2));
    });
    ASSERT_TRUE(seen.shown) << "Apply never said what it waits for";
    EXPECT_EQ(seen.awaited, "Waiting for the meter to take *AA");
    EXPECT_EQ(seen.howToLeave, "Close or Esc gives it up.");
    EXPECT_TRUE(seen.ended);
    EXPECT_TRUE(seen.inTime) << "Apply waited for the meter's time-out";
    EXPECT_EQ(Exchanged(), std::vector<std::string>{"*AA"});
    EXPECT_EQ(saveAsked, 0);
    EXPECT_TRUE(prompter.shown.empty()) << "a box held the dialog";
    EXPECT_EQ(Log(), (QStringList{"Switching the equipment off and on so that the new rotary setting takes effect",
                                  "Given up when the tool was closed: Waiting for the meter to take *AA"}));
    Profile([](Corvane3Profile& p) { EXPECT_EQ(p.restarts, 0); });
  }
}

}  // namespace

namespace {

using namespace cvtest;

// A tool whose run leaves its Close on (it turns only its other controls off) and lets window
// events run after an exchange the person gave up: the give-up presses Close from a timer, which
// the run's own pump fires too. The window stays until the run has unwound, then goes.
TEST_F(MeterWaitSim, AGiveUpEndsTheToolOnlyOnceItsRunHasUnwound) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  QDialog dialog(&host.form);
  dialog.resize(300, 200);
  auto* other = new QPushButton("Other", &dialog);
  other->setGeometry(10, 10, 80, 25);
  auto* close = new QPushButton("Close", &dialog);
  close->setGeometry(200, 160, 80, 25);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  cv::WaitOnMeter(dialog, *close, *equip);
  bool shownAfterTheExchange = false, shownAtTheRunsEnd = false, failed = false;
  auto* start = new QPushButton("Start", &dialog);
  start->setGeometry(100, 10, 80, 25);
  QObject::connect(start, &QPushButton::clicked, &dialog, [&] {
    const cv::ControlsOff running{other, start};
    char reply[kReplyBufferSize];
    failed = !equip->Query("*?VE", reply);
    shownAfterTheExchange = dialog.isVisible();
    // The run goes on a while, letting window events (timers among them) run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shownAtTheRunsEnd = dialog.isVisible();
  });
  dialog.show();
  Settle();
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  AtWaitNotice wait([&] { QueueCloseRequest(&dialog); });
  QueueClick(start);
  RunUntilHiddenOrTimedOut(dialog, kScale);
  ASSERT_TRUE(wait.shown);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(shownAfterTheExchange);
  EXPECT_TRUE(shownAtTheRunsEnd) << "the window went while its run went on";
  EXPECT_FALSE(dialog.isVisible()) << "the give-up did not end the tool once its run had unwound";
}

}  // namespace

namespace {

using namespace cvtest;

// A dialog whose Start runs one exchange with its controls off, Close among them (a transfer),
// its Close ending it; the seam serves its waits.
struct RunDialog {
  RunDialog(QWidget& parent, TCv3Equip& equip) : dialog(&parent) {
    dialog.resize(300, 200);
    close = new QPushButton("Close", &dialog);
    close->setGeometry(200, 160, 80, 25);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    start = new QPushButton("Start", &dialog);
    start->setGeometry(100, 10, 80, 25);
    QObject::connect(start, &QPushButton::clicked, &dialog, [this, &equip] {
      const cv::ControlsOff running{start, close};
      char reply[kReplyBufferSize];
      failed = !equip.Query("*?VE", reply);
    });
    cv::WaitOnMeter(dialog, *close, equip);
    dialog.show();
    DrainEvents();
  }
  QDialog dialog;
  QPushButton* close;
  QPushButton* start;
  bool failed = false;
};

// A run of quick answers never waits long enough for its window to be served: a screen reader's
// call that comes during it is answered during it all the same, and a press made then (of a
// control that is on) is refused, acting neither then nor after.
TEST_F(MeterWaitSim, AReaderIsAnsweredDuringARunOfQuickAnswers) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  constexpr int kQueries = 40;
  RunDialog run(host.form, *equip);
  auto* help = new QPushButton("Help", &run.dialog);
  help->setGeometry(10, 160, 80, 25);
  help->show();
  int helped = 0;
  QObject::connect(help, &QPushButton::clicked, [&] { ++helped; });
  int done = 0;
  std::optional<int> answeredAt;
  QObject::disconnect(run.start, nullptr, nullptr, nullptr);
  QObject::connect(run.start, &QPushButton::clicked, &run.dialog, [&] {
    const cv::ControlsOff running{run.start, run.close};
    // As the bus hands a reader's calls on: posted, served in the run's next pass.
    QMetaObject::invokeMethod(
        help,
        [&] {
          answeredAt = done;
          QAccessible::queryAccessibleInterface(help)->actionInterface()->doAction(
              QAccessibleActionInterface::pressAction());
        },
        Qt::QueuedConnection);
    char reply[kReplyBufferSize];
    for (; done < kQueries; ++done)
      if (!equip->Query("*?VE", reply)) return;
  });
  run.start->click();
  DrainEvents();
  ASSERT_EQ(done, kQueries) << "the run failed";
  ASSERT_TRUE(answeredAt.has_value());
  EXPECT_LT(*answeredAt, kQueries) << "the reader was answered only once the run was over";
  EXPECT_EQ(helped, 0) << "a press made during the run acted";
}

// A screen reader asks one thing at a time and waits for each answer before the next: the item of
// a list that takes the focus costs it a hundred calls and more. During a wait on a meter that
// answers late, such a chain is answered about as fast as at rest, not at the pace the window is
// served: at that pace it took seconds, and the run's progress reached the reader after the run.
TEST_F(MeterWaitSim, AReadersChainOfCallsIsAnsweredAsItAsksDuringAWait) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  RunDialog run(host.form, *equip);
  constexpr int kCalls = 300;
  constexpr int kLateMs = 3000;  // at the pace the window is served, some 130 calls
  std::atomic<bool> asked{false}, done{false};
  std::atomic<int> answered{0}, inRun{0};
  std::atomic<double> chainMs{0};
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.workPrefix = "*?VE";
    f.workAtLine = 1;
    f.workMs = kLateMs;
    f.workBeforeTaking = true;
  });
  sim->OnLine([&](const std::string& line) {
    if (line.rfind("*?VE", 0) == 0) asked = true;
  });
  QObject bridge;  // where the bus hands a reader's calls on, each a posted call
  QPointer<QPushButton> start = run.start;
  std::thread reader([&] {
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
      QMetaObject::invokeMethod(
          &bridge,
          [&] {
            if (!start) return;
            (void)QAccessible::queryAccessibleInterface(start.data())->text(QAccessible::Name);
            if (!start->isEnabled()) ++inRun;
          },
          Qt::BlockingQueuedConnection);
      ++answered;
    }
    chainMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    done = true;
  });
  run.start->click();
  while (!done) QApplication::processEvents(QEventLoop::AllEvents, 10);
  reader.join();
  sim->OnLine({});
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(answered, kCalls);
  EXPECT_EQ(inRun, kCalls) << "only " << inRun << " of the reader's calls were answered during the meter's "
                           << kLateMs << " ms; the chain took " << chainMs << " ms";
}

// A reader's press of the greyed Close on a silent meter is the person's click on it: once the
// notice shows, the wait is given up and the tool ends, long before the port's time-out.
TEST_F(MeterWaitSim, AReadersPressOfTheGreyedCloseGivesASilentMeterUp) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  RunDialog run(host.form, *equip);
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  QPointer<QPushButton> close = run.close;
  AtWaitNotice wait([close] {
    // Posted as the bus's requests come, served in the wait's next pass.
    QMetaObject::invokeMethod(
        close.data(),
        [close] {
          QAccessible::queryAccessibleInterface(close.data())
              ->actionInterface()
              ->doAction(QAccessibleActionInterface::pressAction());
        },
        Qt::QueuedConnection);
  });
  QueueClick(run.start);
  const auto ended = RunUntilHiddenOrTimedOut(run.dialog, kScale);
  ASSERT_TRUE(wait.shown);
  EXPECT_TRUE(run.failed);
  EXPECT_FALSE(run.dialog.isVisible()) << "the press did not leave";
  EXPECT_LT(ended - wait.at, ActsAtTheNoticeWithin(kScale)) << "the press waited for the meter's time-out";
  EXPECT_EQ(Log().filter("Given up when the tool was closed: Waiting for the meter").size(), 1)
      << Log().join('\n').toStdString();
}

// The program's own pause served by the seam lets the person's input through to the seam's
// filter: on X11 a pass that skipped it would leave a Stop clicked in a quiet pause parked in the
// window system's connection until the mouse moved.
TEST_F(MeterWaitSim, AServedPausePumpsThePersonsInputToTheSeam) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  RunDialog run(host.form, *equip);
  std::optional<QEventLoop::ProcessEventsFlags> inside;
  QMetaObject::invokeMethod(
      &run.dialog, [&inside] { inside = cv::PumpFlags(false); }, Qt::QueuedConnection);
  equip->Wait(300);
  ASSERT_TRUE(inside) << "the pause let no event run";
  EXPECT_FALSE(*inside & QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

#pragma once
// A family's spectrum analyser on a meter that stops answering in the middle of a run (the line
// stays, nothing comes back): once the dialog says what it waits for, a person leaves it each way
// or presses Stop, as the window system gives the input (MeterWaitChecks.h). The sweep's pauses
// between points are the equipment's and run on the fixture's fake clock; the waits on the port
// are real, 6 s for a silent one at this time scale.
#include <QAccessible>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "AccessiblePresses.h"
#include "MeterWaitChecks.h"
#include "QuietOnceControlsBack.h"
#include "SpectrumChecks.h"

template <class Sim, class Equip>
class SpectrumWaitOnSim : public SpectrumOnSim<Sim, Equip> {
 protected:
  static constexpr double kScale = 0.25;

  // An answering meter on a freshly opened port (at time scale `scale`) and a new dialog on
  // screen, from the family's first frequency to `finalFreq` (1165 to 1175 MHz by default).
  void Fresh(double scale = kScale) {
    ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(*this, scale));
    this->Make(',', ';');
    this->dlg->showPrinterSetup = [this] { ++printerSetups; };
    printerSetups = 0;
    this->Type("FinalFreqEdit", finalFreq);
    this->dlg->show();
    this->dlg->activateWindow();
    this->host.Clear();
    this->boxes.clear();
  }
  QPushButton* Button(const char* name) { return this->template W<QPushButton>(name); }
  // Runs the event loop until `done` or the silent wait's time three times over.
  template <class F>
  std::chrono::steady_clock::time_point RunUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + 3 * cvtest::SilentWait(kScale);
    while (!done() && std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::steady_clock::now();
  }
  // A whole sweep of the range, started by a click.
  void SweepOnce() {
    this->host.Clear();
    cvtest::QueueClick(Button("StartBtn"));
    RunUntil([this] { return this->host.Lines().contains("Snaps finished"); });
    ASSERT_NO_FATAL_FAILURE(ExpectLog({"Taking snap 1/1", "Snaps finished"}, true));
    ASSERT_EQ(this->dlg->Sweep().state, 1);
    this->host.Clear();
  }
  // The host's log, line by line as the person reads it.
  void ExpectLog(const QStringList& lines, bool fatal = false) {
    const std::string logged = this->host.Lines().join('\n').toStdString();
    if (fatal)
      ASSERT_EQ(logged, lines.join('\n').toStdString());
    else
      EXPECT_EQ(logged, lines.join('\n').toStdString());
  }
  // The last line the instrument received but the port's wake lines.
  std::string LastCommand() {
    const std::vector<std::string> lines = this->sim->LinesButWakes();
    return lines.empty() ? std::string() : lines.back();
  }
  // The instrument's lines since the traffic was cleared, and the one it left unanswered: the
  // last, and nothing went out after it but the port's wake line (nothing came back of it).
  void ExpectNothingAfter(const std::string& prefix, size_t count) {
    const std::vector<std::string> lines = this->sim->LinesButWakes();
    std::vector<std::string> matching;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) matching.push_back(l);
    ASSERT_EQ(matching.size(), count) << "the line the meter did not answer, and no later one";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), matching.back()) << "nothing goes out after the line the meter did not answer";
  }

  // A person leaves each way while the meter keeps a run waiting. `press` starts the run (after a
  // whole sweep when `afterSweep`); the meter falls silent at the `atLine`th line starting with
  // `silentAt`. Once the dialog names the line it waits for, the person clicks each of `clicks`,
  // then leaves. The dialog ends long before the time-out, with no box; nothing follows that line
  // on the wire; the log, after `logHead`, says the person left, not that the meter failed or
  // refused; Printer Setup never came and no run goes on.
  struct LeaveCase {
    const char* press;
    bool afterSweep;
    const char* silentAt;
    int atLine;
    std::vector<const char*> clicks;
    QString secondLine;  // the notice's
    QStringList logHead;
  };
  void ExpectLeavingEndsTheTool(const LeaveCase& c) {
    for (const cvtest::Leave way : cvtest::kLeaves) {
      SCOPED_TRACE(cvtest::LeaveName(way));
      ASSERT_NO_FATAL_FAILURE(Fresh());
      if (c.afterSweep) {
        ASSERT_NO_FATAL_FAILURE(SweepOnce());
      }
      this->sim->ClearTraffic();
      this->sim->UpdateFaults([&](cvsim::Faults& f) {
        f.failPrefix = c.silentAt;
        f.failAtLine = c.atLine;
      });
      const cvtest::LeftAtWait seen =
          cvtest::LeaveAtWait(*this->dlg, *Button("CloseBtn"), *Button(c.press), way, kScale, {}, [&] {
            for (const char* name : c.clicks) cvtest::QueueClick(Button(name));
          });
      ASSERT_TRUE(seen.shown) << "the dialog never said what it waits for";
      const QString& awaited = seen.awaited;
      EXPECT_TRUE(awaited.startsWith(QString("Waiting for the meter to take ") + c.silentAt)) << awaited.toStdString();
      EXPECT_EQ(seen.howToLeave, c.secondLine);
      EXPECT_TRUE(seen.ended) << "the spectrum stayed";
      EXPECT_TRUE(seen.inTime) << "the spectrum waited for the meter's time-out";
      ASSERT_NO_FATAL_FAILURE(ExpectNothingAfter(c.silentAt, static_cast<size_t>(c.atLine)));
      EXPECT_TRUE(awaited.endsWith(QString::fromStdString(LastCommand())));
      EXPECT_TRUE(this->boxes.empty()) << "a box held the closing tool: " << this->boxes.front();
      EXPECT_EQ(printerSetups, 0);
      ExpectLog(c.logHead + QStringList{"Given up when the tool was closed: " + awaited,
                                        "The tool was closed while the meter kept it waiting."});
      EXPECT_FALSE(this->dlg->Sweep().running);
    }
  }

  // A sweep whose meter falls silent at its fifth tuning; Save (off during a sweep) and Printer
  // Setup clicked meanwhile.
  void ExpectLeavingASilentMeterEndsTheTool() {
    ExpectLeavingEndsTheTool({"StartBtn", false, "*FR", 5, {"SaveBtn", "SpecPrintSetupBtn"},
                              "Stop gives it up; Close or Esc closes the tool.", {"Taking snap 1/1"}});
  }

  // Ask Measurement after a sweep, on a meter that falls silent at the measurement's command;
  // Start (no run to stop) and Printer Setup clicked meanwhile.
  void ExpectLeavingASilentMeasurementEndsTheTool() {
    ExpectLeavingEndsTheTool({"MeasBtn", true, "*ME", 1, {"StartBtn", "SpecPrintSetupBtn"},
                              "Close or Esc gives it up.", {"Asking level..."}});
  }

  // Ask Measurement is a run as a sweep is. A reader that pressed the greyed Ask Measurement as the
  // meter took the measurement's last question, and asks again as each press is answered (the
  // program takes them only where the run serves the window, or at its end), and a click on it the
  // window system holds for after the run: all refused once it ends, nothing sent once the button
  // is back, one measurement. A press made after that measures again.
  void ExpectPressesHeldInAMeasurementActNotAfterIt() {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_NO_FATAL_FAILURE(SweepOnce());
    TSpectrumSweep& sweep = this->dlg->Sweep();
    QPushButton* meas = Button("MeasBtn");
    ASSERT_TRUE(meas->isEnabled());
    auto measurements = [this] {
      const std::vector<std::string> sent = this->sim->LinesButWakes();
      return std::count_if(sent.begin(), sent.end(), [](const std::string& l) { return l.rfind("*ME", 0) == 0; });
    };
    this->sim->WaitTxIdle();
    this->sim->ClearTraffic();
    // The level a moment late, which the run waits for, serving the window: the reader's presses
    // reach the program there and after the run's end.
    this->sim->UpdateFaults([](cvsim::Faults& f) {
      f.workPrefix = "*?LV";
      f.workAtLine = 1;
      f.workMs = 300;
      f.workBeforeTaking = true;
    });
    constexpr int kHeld = 30;
    {
      std::optional<cvtest::TrafficAtControlsBack> back(std::in_place, *this->sim, *this->dlg);
      cvtest::PressAtLine held(*this->sim, *this->dlg, *meas, cvtest::Leave::Close, "*?LV", 1);
      cvtest::ReaderHoldingPresses reader(*meas, [&held] { return held.pressed.load(); }, kHeld);
      cvtest::QueueClick(meas);
      RunUntil([&] { return held.pressed && reader.answered == kHeld && !sweep.measuring && meas->isEnabled(); });
      reader.Finish();
      this->Settle();
      EXPECT_TRUE(held.pressed) << "the meter was never asked the measurement's level";
      EXPECT_EQ(reader.answered, kHeld);
      EXPECT_EQ(measurements(), 1) << "a press held during the measurement measured again after it";
      this->sim->WaitTxIdle();
      ASSERT_TRUE(back->Came()) << "Ask Measurement never came back";
      EXPECT_EQ(back->LinesAfter(), std::vector<std::string>{}) << "sent with Ask Measurement back";
    }
    this->sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
    EXPECT_TRUE(this->boxes.empty());
    // Pressed now, it measures.
    QAccessible::queryAccessibleInterface(meas)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    RunUntil([&] { return measurements() == 2 && !sweep.measuring && meas->isEnabled(); });
    EXPECT_EQ(measurements(), 2) << "a press made after the measurement did nothing";
  }

  // Stop while the meter keeps a sweep waiting, by a click or by Space on the focused button: the
  // exchange is given up and the run ends at once, the dialog stays and says why, and nothing else
  // clicked meanwhile acts. A meter silent at the run's first command leaves the last good sweep
  // as it was (its trace, its Save and Print); one silent at the fifth tuning leaves the points it
  // gave, as Stop leaves them. Once the meter answers again, Start sweeps as ever.
  // The meter falls silent at the `atLine`th line starting with `silentAt`; the run had taken
  // `pointsTaken` points by then (-1: it had not begun, so the last sweep stays). Stop is clicked
  // once the dialog says what it waits for, or, when `held`, as the meter takes that line: the
  // click is held until the meter's silence is told, and acts then, not at the wait's time-out.
  // `byReader`: a screen reader's press of Stop in place of the click, as the bus's requests come.
  struct StopCase {
    const char* silentAt;
    int atLine;
    bool byKey;
    QStringList logHead;
    int pointsTaken;
    bool held = false;
    bool byReader = false;
  };
  void ExpectStopOnASilentMeterStopsTheSweep(const std::vector<StopCase>& cases = {
                                                 {"*SP0", 1, false, {}, -1},
                                                 {"*FR", 5, false, {"Taking snap 1/1"}, 4},
                                                 {"*FR", 5, true, {"Taking snap 1/1"}, 4},
                                                 {"*FR", 5, false, {"Taking snap 1/1"}, 4, true},
                                                 {"*FR", 5, false, {"Taking snap 1/1"}, 4, false, true},
                                             },
                                             const std::function<void()>& prepare = {}) {
    for (const StopCase& c : cases) {
      SCOPED_TRACE(std::string(c.silentAt) + " " + std::to_string(c.atLine) +
                   (c.held ? ", held click" : c.byReader ? ", a reader's press" : c.byKey ? ", Space" : ", click"));
      ASSERT_NO_FATAL_FAILURE(Fresh());
      if (prepare) prepare();
      ASSERT_NO_FATAL_FAILURE(SweepOnce());
      TSpectrumSweep& sweep = this->dlg->Sweep();
      const QImage lastTrace = this->dlg->TraceBitmap();
      const std::vector<std::vector<float>> lastLevels = sweep.levels;
      this->sim->ClearTraffic();
      this->sim->UpdateFaults([&](cvsim::Faults& f) {
        f.failPrefix = c.silentAt;
        f.failAtLine = c.atLine;
      });
      QPushButton* start = Button("StartBtn");
      std::optional<cvtest::PressAtLine> heldStop;
      if (c.held) heldStop.emplace(*this->sim, *this->dlg, *start, cvtest::Leave::Close, c.silentAt, c.atLine);
      cvtest::AtWaitNotice wait([&] {
        cvtest::QueueClick(Button("SaveBtn"));
        cvtest::QueueClick(Button("SpecPrintSetupBtn"));
        if (c.held) return;
        if (c.byReader)
          QMetaObject::invokeMethod(
              start,
              [start] {
                QAccessible::queryAccessibleInterface(start)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
              },
              Qt::QueuedConnection);
        else if (c.byKey)
          cvtest::QueueKey(start, Qt::Key_Space);
        else
          cvtest::QueueClick(start);
      });
      int saveAsked = 0;
      this->dlg->chooseSaveFile = [&] {
        ++saveAsked;
        return QString();
      };
      cvtest::QueueClick(start);
      const auto stopped = RunUntil([&] { return wait.shown && !sweep.running && !sweep.busy; });
      ASSERT_TRUE(wait.shown) << "the sweep never said what it waits for";
      if (c.held) {
        ASSERT_TRUE(heldStop->pressed) << "the meter never took " << c.silentAt << " number " << c.atLine;
        EXPECT_LT(heldStop->at, wait.at) << "Stop came after the notice";
      }
      EXPECT_LT(stopped - wait.at, cvtest::ActsAtTheNoticeWithin(kScale)) << "Stop waited for the meter's time-out";
      EXPECT_TRUE(this->dlg->isVisible());
      EXPECT_FALSE(sweep.running);
      EXPECT_EQ(start->text(), "Start");
      const QString awaited = wait.text.section('\n', 0, 0);
      EXPECT_TRUE(awaited.startsWith(QString("Waiting for the meter to take ") + c.silentAt)) << awaited.toStdString();
      ASSERT_NO_FATAL_FAILURE(ExpectNothingAfter(c.silentAt, static_cast<size_t>(c.atLine)));
      EXPECT_TRUE(this->boxes.empty()) << this->boxes.front();
      EXPECT_EQ(printerSetups, 0);
      EXPECT_EQ(saveAsked, 0);
      auto* why = this->dlg->template findChild<QLabel*>("StopReasonLabel");
      ASSERT_NE(why, nullptr);
      EXPECT_TRUE(why->isVisible());
      EXPECT_EQ(why->text(), "The sweep was stopped while it waited for the meter's answer.");
      const QStringList logged = c.logHead + QStringList{"Given up when Stop was pressed: " + awaited,
                                                         "Snap stopped by user",
                                                         "The sweep was stopped while it waited for the meter's answer."};
      ExpectLog(logged);
      const bool kept = c.pointsTaken < 0;
      EXPECT_EQ(Button("SaveBtn")->isEnabled(), kept);
      EXPECT_EQ(Button("PrintBtn")->isEnabled(), kept);
      if (kept) {
        EXPECT_TRUE(this->dlg->TraceBitmap() == lastTrace) << "the last good trace was kept";
        EXPECT_EQ(sweep.levels, lastLevels);
      } else {
        EXPECT_EQ(sweep.pointIndex, c.pointsTaken);
      }

      // The given-up exchange ends with the stopped run: the meter, answering again, sweeps.
      RunUntil([this] { return !this->port.GivenUp(); });
      EXPECT_FALSE(this->port.GivenUp()) << "the given-up state outlived the stopped sweep";
      this->sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
      this->sim->SendXon();
      ASSERT_NO_FATAL_FAILURE(SweepOnce());
      EXPECT_FALSE(why->isVisible());
      EXPECT_TRUE(Button("SaveBtn")->isEnabled());
      EXPECT_TRUE(this->boxes.empty());
    }
  }

  // Close, Esc and the close box pressed as the meter takes the `atLine`th line starting with
  // `pressAfter` (MeterWaitChecks.h): in the settle pause after a tuning, or while a slow line
  // carries the next exchange. A healthy meter gives the whole sweep and the dialog stays; one that
  // stops at that line (or at the `silentAtLine`th starting with `silentAt`) is given up once the
  // dialog says it waits for it, and the dialog ends.
  void ExpectAPressDuringASweepWaitsForTheMetersSilence(const char* pressAfter = "*FR", int atLine = 5,
                                                         const char* silentAt = "", int silentAtLine = 1) {
    cvtest::TransferUnderPress t;
    t.fresh = [this] { ASSERT_NO_FATAL_FAILURE(Fresh()); };
    t.open = [this] { return static_cast<QDialog*>(this->dlg.get()); };
    t.start = [this] { return Button("StartBtn"); };
    t.close = [this] { return Button("CloseBtn"); };
    t.completed = [this] { return this->host.Lines().contains("Snaps finished") && !this->dlg->Sweep().running; };
    t.sim = [this]() -> cvsim::Simulator& { return *this->sim; };
    t.log = [this] { return this->host.Lines(); };
    t.pressAfter = pressAfter;
    t.pressAt = atLine;
    t.silentAt = silentAt;
    t.silentAtLine = silentAtLine;
    t.scale = kScale;
    cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
  }

  // The same pressed as the meter answers the fifth level query at the normal rate: the press
  // meets the window as the point is drawn, between two exchanges, and is held there like one
  // made during a wait; the meter that stops does so at the next tuning.
  void ExpectAPressAsAPointIsDrawnWaitsForTheMetersSilence() {
    ExpectAPressDuringASweepWaitsForTheMetersSilence("*?LV", 5, "*FR", 6);
  }

  // An Esc and a close-box request the window system still holds as the sweep ends (made as its
  // last line went out, after the last point was drawn) go with the run: the dialog stays with its
  // trace.
  void ExpectALeaveHeldAtTheSweepsEndActsNot() {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    QWindow* window = cvtest::WindowOf(this->dlg.get());
    QPlainTextEdit* memo = this->host.memo;
    bool posted = false;
    const QMetaObject::Connection watch = QObject::connect(memo, &QPlainTextEdit::textChanged, [&] {
      if (posted || !memo->toPlainText().contains("Snaps finished")) return;
      posted = true;
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
      QCoreApplication::postEvent(window, new QCloseEvent);
    });
    cvtest::QueueClick(Button("StartBtn"));
    RunUntil([&] { return posted && !this->dlg->Sweep().running; });
    QObject::disconnect(watch);
    cvtest::DrainEvents();
    ASSERT_TRUE(posted) << "the sweep did not finish";
    EXPECT_TRUE(this->dlg->isVisible()) << "a leave held as the sweep ended closed the dialog";
  }

  // Stop clicked in the settle pause after the fifth tuning of a healthy meter ends the run as
  // ever: the point under way is finished, nothing is given up and the dialog stays.
  void ExpectStopInTheSettlePauseEndsTheRun() {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    this->sim->ClearTraffic();
    ASSERT_NO_FATAL_FAILURE(PressStopAt("*FR", 5));
    EXPECT_EQ(this->Tunings().size(), 5u) << "the run went on past the point whose pause took Stop";
    ExpectStoppedBetweenPoints();
  }

  // A healthy meter whose every answer keeps the next exchange about 100 ms (its XON comes late):
  // such a wait is an ordinary exchange, not the meter keeping the tool waiting, so the window is
  // not served in it. Stop clicked as the meter takes the fifth level query ends the run between
  // two points, as in the settle pause, and gives nothing up. The line runs on the meter's own
  // time here, so that the 100 ms stay below the wait after which the window is served.
  void ExpectStopOnALateMeterEndsTheRunBetweenPoints() {
    ASSERT_NO_FATAL_FAILURE(Fresh(1.0));
    this->sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 100; });
    this->sim->ClearTraffic();
    ASSERT_NO_FATAL_FAILURE(PressStopAt("*?LV", 5));
    EXPECT_GE(this->dlg->Sweep().pointIndex, 5) << "the point under way was given up";
    EXPECT_LE(this->Tunings().size(), 6u) << "the run went on after Stop";
    ExpectStoppedBetweenPoints();
    EXPECT_TRUE(this->boxes.empty());
  }

  // A meter whose ready mark comes 100 ms late, Stop clicked as it takes "*ME0", the sweep's last
  // command before its first point: the wait for that mark, before the first tuning goes out, is
  // an ordinary exchange, too short to serve the window, so the window system holds the click and
  // the first point's settle pause takes it, after the tuning went out. The run ends after that
  // point's exchanges, between the first two points, with nothing given up (stopped before its
  // first level was drawn, the run keeps the last sweep).
  void ExpectStopAsALateMeterTakesTheModeEndsTheRunAfterTheFirstPoint() {
    ASSERT_NO_FATAL_FAILURE(Fresh(1.0));
    this->sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 100; });
    this->sim->ClearTraffic();
    QPlainTextEdit* memo = this->host.memo;
    int tuningsAtStop = -1;
    const QMetaObject::Connection watch = QObject::connect(memo, &QPlainTextEdit::textChanged, [&] {
      if (tuningsAtStop < 0 && memo->toPlainText().contains("Snap stopped by user")) {
        tuningsAtStop = 0;
        for (const std::string& line : this->sim->Lines()) tuningsAtStop += line.rfind("*FR", 0) == 0;
      }
    });
    ASSERT_NO_FATAL_FAILURE(PressStopAt("*ME0", 1));
    QObject::disconnect(watch);
    EXPECT_EQ(tuningsAtStop, 1) << "Stop was taken inside the short wait before the first tuning";
    EXPECT_EQ(this->Tunings().size(), 1u) << "the run did not end between its first two points";
    int levelQueries = 0;
    for (const std::string& line : this->Sent()) levelQueries += line.rfind("*?LV", 0) == 0;
    EXPECT_EQ(levelQueries, 1) << "the first point's exchanges did not go through";
    ExpectStoppedBetweenPoints();
    EXPECT_TRUE(this->boxes.empty());
  }

  // One click on Stop, posted from another thread `delayMs` after the meter took the `n`th line
  // starting with `prefix`, as the window system gives it whatever the run is doing then; how many
  // tunings the meter had taken when it was clicked.
  class StopClickAt {
   public:
    StopClickAt(cvsim::Simulator& sim, QAbstractButton& stop, std::string prefix, int n, int delayMs)
        : sim(sim), window(cvtest::WindowOf(&stop)), left(n) {
      (void)QPointingDevice::primaryPointingDevice();
      const QPoint middle = stop.rect().center();
      local = stop.mapTo(stop.window(), middle);
      global = stop.mapToGlobal(middle);
      sim.OnLine([this, prefix = std::move(prefix), delayMs](const std::string& line) {
        if (line.rfind("*FR", 0) == 0) ++tunings;
        if (line.rfind(prefix, 0) != 0 || --left != 0) return;
        clicker = std::thread([this, delayMs] {
          std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
          tuningsAtClick = tunings.load();
          for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                window, new QMouseEvent(type, local, local, global, Qt::LeftButton,
                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {}));
          clicked = true;
        });
      });
    }
    ~StopClickAt() {
      sim.OnLine({});
      if (clicker.joinable()) clicker.join();
    }
    StopClickAt(const StopClickAt&) = delete;
    StopClickAt& operator=(const StopClickAt&) = delete;

    std::atomic<bool> clicked{false};
    std::atomic<int> tuningsAtClick{-1};  // set before `clicked`

   private:
    cvsim::Simulator& sim;
    QWindow* window;
    QPointF local, global;
    int left;
    std::atomic<int> tunings{0};
    std::thread clicker;
  };

  // A meter that answers every exchange late (its ready mark `lateMs` after each answer: at 100 ms
  // a slow meter, at 300 ms one whose waits last long enough for the window to be served inside
  // them) and one Stop click at many moments of a 21-point sweep: in the tuning's exchange and its
  // settle pause, the pause before the level query, the level's exchange and the point's drawing,
  // at the first point and a later one. Each click ends the run between two points (after the
  // point under way when it came, or the next), with nothing given up, every point tuned measured,
  // and the points taken kept.
  void ExpectStopAtAnyMomentOfASlowSweepEndsItBetweenPoints() {
    ASSERT_NO_FATAL_FAILURE(Fresh(1.0));
    this->Type("FinalFreqEdit", "1185");
    TSpectrumSweep& sweep = this->dlg->Sweep();
    QPushButton* start = Button("StartBtn");
    struct Moment {
      int lateMs;
      const char* after;
      int n, delayMs;
    };
    std::vector<Moment> moments;
    for (const char* after : {"*FR", "*?LV"}) {
      for (int n : {1, 2})
        for (int delay : {0, 60, 120}) moments.push_back({100, after, n, delay});
      for (int delay : {0, 100, 200, 300}) moments.push_back({300, after, 2, delay});
    }
    for (const Moment& m : moments) {
      SCOPED_TRACE(std::string("late ") + std::to_string(m.lateMs) + " ms, " + std::to_string(m.delayMs) +
                   " ms after " + m.after + " " + std::to_string(m.n));
      this->sim->UpdateFaults([&](cvsim::Faults& f) {
        f = {};
        f.lateXonMs = m.lateMs;
      });
      this->sim->ClearTraffic();
      this->host.Clear();
      std::optional<StopClickAt> click;
      click.emplace(*this->sim, *start, m.after, m.n, m.delayMs);
      cvtest::QueueClick(start);
      RunUntil([&] { return click->clicked && !sweep.running && !sweep.busy; });
      ASSERT_TRUE(click->clicked) << "the meter never took the line";
      const int atClick = click->tuningsAtClick;
      click.reset();
      ExpectLog({"Taking snap 1/1", "Snap stopped by user"});
      EXPECT_FALSE(this->port.GivenUp());
      EXPECT_FALSE(sweep.running);
      EXPECT_EQ(sweep.state, 0);
      EXPECT_TRUE(this->dlg->isVisible());
      EXPECT_EQ(start->text(), "Start");
      int tunings = 0, levelQueries = 0;
      for (const std::string& line : this->Sent()) {
        tunings += line.rfind("*FR", 0) == 0;
        levelQueries += line.rfind("*?LV", 0) == 0;
      }
      EXPECT_GE(tunings, atClick) << "the point under way was not finished";
      EXPECT_LE(tunings, atClick + 1) << "the run went on past the next point";
      EXPECT_EQ(levelQueries, tunings) << "a point tuned was not measured";
      // Stopped before its first level was drawn, the run keeps the last sweep (none here).
      EXPECT_EQ(sweep.pointIndex, tunings == 1 && !sweep.sweepBegun ? 0 : tunings);
      for (int i = 0; i < sweep.pointIndex && sweep.levels.size() == 1; ++i)
        EXPECT_GT(sweep.levels[0][static_cast<size_t>(i)], 0.0f) << "point " << i << " was lost";
      EXPECT_TRUE(this->boxes.empty());
    }
  }

  // Starts a sweep and clicks Stop as the meter takes the `n`th line starting with `prefix`; runs
  // until the run has ended.
  void PressStopAt(const char* prefix, int n) {
    TSpectrumSweep& sweep = this->dlg->Sweep();
    cvtest::PressAtLine press(*this->sim, *this->dlg, *Button("StartBtn"), cvtest::Leave::Close, prefix, n);
    cvtest::QueueClick(Button("StartBtn"));
    RunUntil([&] { return press.pressed && !sweep.running && !sweep.busy; });
    ASSERT_TRUE(press.pressed) << "the meter never took " << prefix << " number " << n;
  }
  // The run ended by Stop as between two points: the dialog stays, nothing was given up.
  void ExpectStoppedBetweenPoints() {
    EXPECT_FALSE(this->dlg->Sweep().running);
    EXPECT_TRUE(this->dlg->isVisible());
    EXPECT_EQ(Button("StartBtn")->text(), "Start");
    ExpectLog({"Taking snap 1/1", "Snap stopped by user"});
    EXPECT_FALSE(this->port.GivenUp());
  }

  // On a slow but healthy line (the fixture's, the port on the meter's own time) a whole sweep,
  // and one stopped by a click as the meter takes its third tuning: the run's last exchanges (the
  // point under way, the access code and the command that turn the filter back on) come before its
  // end, so once its controls are back (Close and the fields on, "Snaps finished" or "Snap stopped
  // by user") nothing more goes to the meter.
  void ExpectControlsBackOnlyAfterTheLastExchange() {
    for (const bool stopped : {false, true}) {
      SCOPED_TRACE(stopped ? "stopped at the third tuning" : "a whole sweep");
      ASSERT_NO_FATAL_FAILURE(Fresh(1.0));
      this->sim->ClearTraffic();
      TSpectrumSweep& sweep = this->dlg->Sweep();
      std::optional<cvtest::TrafficAtControlsBack> back;
      back.emplace(*this->sim, *this->dlg);
      if (stopped) {
        ASSERT_NO_FATAL_FAILURE(PressStopAt("*FR", 3));
        ExpectStoppedBetweenPoints();
      } else {
        cvtest::QueueClick(Button("StartBtn"));
        RunUntil([&] { return this->host.Lines().contains("Snaps finished") && !sweep.busy; });
        ExpectLog({"Taking snap 1/1", "Snaps finished"});
      }
      this->Settle();
      ASSERT_TRUE(back->Came()) << "the run's controls never came back";
      EXPECT_EQ(back->LinesAfter(), std::vector<std::string>{}) << "sent with the run's controls back";
      EXPECT_TRUE(Button("CloseBtn")->isEnabled());
      const std::vector<std::string> sent = this->sim->LinesButWakes();
      ASSERT_GE(sent.size(), 2u);
      EXPECT_EQ(sent[sent.size() - 2], TSpectrumSweep::kAccessCode) << "the filter was not turned back on last";
      EXPECT_TRUE(this->boxes.empty());
      back.reset();
    }
  }

  // A fresh dialog set for a series of `snapshots` sweeps one time step (one second) apart.
  void FreshSeries(int snapshots) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    this->Type("SnapsEdit", std::to_string(snapshots).c_str());
    this->Type("TimeStepEdit", "1");
    ASSERT_EQ(this->dlg->Sweep().snapshots, snapshots);
    ASSERT_EQ(this->dlg->Sweep().timeStep, 1);
  }
  // The points one sweep of the range takes.
  int PointsOfTheSweep() {
    const TSpectrumSweep& s = this->dlg->Sweep();
    return static_cast<int>(std::trunc((s.finalFreq - s.initialFreq) / s.stepFreq + 1.5));
  }
  // Runs the event loop until the series is in the pause after its first snapshot.
  void RunToThePause() {
    TSpectrumSweep& sweep = this->dlg->Sweep();
    RunUntil([&] { return sweep.running && !sweep.busy && sweep.snapNo == 2; });
    ASSERT_TRUE(sweep.running && !sweep.busy && sweep.snapNo == 2) << this->host.Lines().join('\n').toStdString();
  }
  // Runs the event loop for `ms` milliseconds.
  void RunFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Esc, the close box and a click on the greyed Close in the pause between two timed snapshots,
  // where the dialog's own event loop and its snapshot timer run: the series holds Close off there
  // as during its sweeps, so they do nothing, and it goes on to its end with the dialog and its
  // traces. They are pressed just after the first snapshot's last answer, as the meter takes the
  // access code that switches its filter back on (the sweep's end), and again, one by one, in the
  // pause.
  void ExpectLeavingInThePauseBetweenSnapshotsActsNot() {
    ASSERT_NO_FATAL_FAILURE(FreshSeries(2));
    TSpectrumSweep& sweep = this->dlg->Sweep();
    QPushButton* close = Button("CloseBtn");
    const int points = PointsOfTheSweep();
    this->sim->ClearTraffic();
    cvtest::PressAtLine afterLastAnswer(*this->sim, *this->dlg, *close,
                                        std::vector<cvtest::Leave>(std::begin(cvtest::kLeaves), std::end(cvtest::kLeaves)),
                                        TSpectrumSweep::kAccessCode, 2);
    cvtest::QueueClick(Button("StartBtn"));
    ASSERT_NO_FATAL_FAILURE(RunToThePause());
    EXPECT_TRUE(afterLastAnswer.pressed) << "the meter never took the access code at the first snapshot's end";
    for (const cvtest::Leave way : cvtest::kLeaves) {
      SCOPED_TRACE(cvtest::LeaveName(way));
      EXPECT_FALSE(close->isEnabled());
      cvtest::QueueLeave(*this->dlg, *close, way);
      RunFor(150);
      EXPECT_TRUE(this->dlg->isVisible()) << "the series and its trace were closed";
      EXPECT_TRUE(sweep.running) << "the series was stopped";
      EXPECT_FALSE(this->host.Lines().contains("Snap stopped by user"));
    }
    RunUntil([&] { return this->host.Lines().contains("Snaps finished"); });
    ExpectLog({"Taking snap 1/2", "Taking snap 2/2", "Snaps finished"});
    EXPECT_TRUE(this->dlg->isVisible());
    EXPECT_EQ(sweep.state, 1);
    EXPECT_EQ(this->Tunings().size(), static_cast<size_t>(2 * points));
    EXPECT_EQ(sweep.levels.size(), 2u);
    EXPECT_EQ(sweep.pointIndex, points);
    EXPECT_FALSE(this->port.GivenUp());
    EXPECT_TRUE(this->boxes.empty());
  }

  // Stop in the pause between two timed snapshots ends the series there: no snapshot follows, the
  // dialog stays with the trace and the levels taken, and Close (Esc too) is on again.
  void ExpectStopInThePauseBetweenSnapshotsEndsTheSeries() {
    ASSERT_NO_FATAL_FAILURE(FreshSeries(3));
    TSpectrumSweep& sweep = this->dlg->Sweep();
    cvtest::QueueClick(Button("StartBtn"));
    ASSERT_NO_FATAL_FAILURE(RunToThePause());
    const QImage trace = this->dlg->TraceBitmap();
    const std::vector<std::vector<float>> levels = sweep.levels;
    this->sim->ClearTraffic();
    cvtest::QueueClick(Button("StartBtn"));
    RunUntil([&] { return !sweep.running; });
    // Longer than the pause: the timer took no further snapshot.
    RunFor(2500);
    ExpectLog({"Taking snap 1/3", "Snap stopped by user"});
    EXPECT_TRUE(this->dlg->isVisible());
    EXPECT_EQ(Button("StartBtn")->text(), "Start");
    EXPECT_EQ(sweep.state, 0);
    // A series stopped short does not match the file's count of snapshots: nothing saves or
    // prints it.
    EXPECT_FALSE(Button("SaveBtn")->isEnabled());
    EXPECT_FALSE(Button("PrintBtn")->isEnabled());
    EXPECT_TRUE(this->sim->Lines().empty()) << "the series went on after Stop";
    EXPECT_TRUE(this->dlg->TraceBitmap() == trace) << "the trace drawn was lost";
    EXPECT_EQ(sweep.levels, levels);
    EXPECT_FALSE(this->port.GivenUp());
    ASSERT_TRUE(Button("CloseBtn")->isEnabled());
    cvtest::QueueKey(this->dlg.get(), Qt::Key_Escape);
    RunUntil([&] { return !this->dlg->isVisible(); });
    EXPECT_FALSE(this->dlg->isVisible()) << "Esc did not press the Close that was on";
  }

  int printerSetups = 0;
  // A sweep of a few points from the family's first frequency.
  const char* finalFreq = "1175";
};

#pragma once
// A person at a tool while the meter keeps it waiting: once the dialog says what it waits for,
// input is queued to its window as the window system gives it (HeldInput.h), and the dialog's end
// is timed from there. A silent meter holds each wait for the port's whole time-out (12 empty
// reads of the tools' mode, 24 s at the tests' time scale): a tool that ends well before that gave
// the wait up.
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointingDevice>
#include <QWindow>
#include <functional>
#include <iterator>
#include <thread>

#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HeldInput.h"
#include "MeterWait.h"
#include "Monidlg.h"
#include "QuietOnceControlsBack.h"
#include "Simulator.h"

namespace cvtest {

// The ways a person leaves a tool.
enum class Leave { Close, Esc, CloseBox };
inline constexpr Leave kLeaves[] = {Leave::Esc, Leave::Close, Leave::CloseBox};
inline const char* LeaveName(Leave way) {
  return way == Leave::Close ? "Close" : way == Leave::Esc ? "Esc" : "close box";
}
inline void QueueLeave(QDialog& dialog, QAbstractButton& close, Leave way) {
  if (way == Leave::Close) QueueClick(&close);
  if (way == Leave::Esc) QueueKey(&dialog, Qt::Key_Escape);
  if (way == Leave::CloseBox) QueueCloseRequest(&dialog);
}

// Runs `act` once, when the dialog's notice of a wait first shows (inside the wait), and keeps
// what the notice said and when.
class AtWaitNotice : public QObject {
 public:
  explicit AtWaitNotice(std::function<void()> act) : act(std::move(act)) { qApp->installEventFilter(this); }
  ~AtWaitNotice() override { qApp->removeEventFilter(this); }

  bool shown = false;
  QString text;
  std::chrono::steady_clock::time_point at;
  QLabel* notice = nullptr;
  // When set, only a notice whose text it takes counts (a run that waits on the meter in several
  // places, each with its notice).
  std::function<bool(const QString&)> when;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!shown && event->type() == QEvent::Show && watched->objectName() == cv::kMeterWaitNoticeName) {
      auto* label = qobject_cast<QLabel*>(watched);
      if (when && !when(label ? label->text() : QString())) return false;
      shown = true;
      notice = label;
      text = notice ? notice->text() : QString();
      at = std::chrono::steady_clock::now();
      act();
    }
    return false;
  }

 private:
  std::function<void()> act;
};

// What a field showed when each typed key had reached it, and whether the wait's notice was up.
class TypingWatch : public QObject {
 public:
  TypingWatch(QLineEdit& field, const AtWaitNotice& wait) : field(field), wait(wait) { field.installEventFilter(this); }
  QString shown;
  bool duringWait = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      shown = field.text();
      duringWait = wait.notice && wait.notice->isVisible();
    }
    return false;
  }

 private:
  QLineEdit& field;
  const AtWaitNotice& wait;
};

// Runs the event loop until `dialog` is gone from the screen or `seconds` have passed; the time
// it took, from `from`.
inline std::chrono::milliseconds RunUntilHidden(QDialog& dialog, double seconds,
                                                std::chrono::steady_clock::time_point& ended) {
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  while (dialog.isVisible() && std::chrono::steady_clock::now() < end) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ended = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(ended - start);
}

// An answering meter on `on`'s port opened afresh at the time scale `scale` (a SimOn of
// SimOnCom1.h), its traffic cleared.
template <class S>
void AnsweringAt(S& on, double scale) {
  on.sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
  on.port.timeScale = scale;
  ASSERT_NO_FATAL_FAILURE(on.SettleAndOpen());
  ASSERT_NO_FATAL_FAILURE(on.SettleAfterWakeLine());
  on.sim->ClearTraffic();
}

// A wait on a silent meter at the port's time scale `scale`: 12 empty reads of 2 s (the tools'
// mode), or of `readMs` (the TV MIRELTO's link reads a byte in 1005 ms).
inline std::chrono::milliseconds SilentWait(double scale, int readMs = 2000) {
  return std::chrono::milliseconds(static_cast<int64_t>(12 * readMs * scale));
}

// How soon after the notice a leave that gave the wait up has ended the tool. The notice shows
// after the meter's first two seconds of silence, so a leave held to the time-out ends the tool
// some 10 s (on the meter's time) after it: three quarters of the time-out tell the two apart, and
// leave the unwinding seconds, which is what a loaded two-core machine under the sanitizers takes.
inline std::chrono::milliseconds ActsAtTheNoticeWithin(double scale, int readMs = 2000) {
  return SilentWait(scale, readMs) * 3 / 4;
}

// Runs the event loop until `dialog` is gone from the screen or three silent waits (SilentWait)
// have passed, so that a tool that waits for the port's time-out is seen still there; when the
// loop ended.
inline std::chrono::steady_clock::time_point RunUntilHiddenOrTimedOut(QDialog& dialog, double scale, int readMs = 2000) {
  std::chrono::steady_clock::time_point ended;
  RunUntilHidden(dialog, 3.0 * static_cast<double>(SilentWait(scale, readMs).count()) / 1000.0, ended);
  return ended;
}

// What a person met at a tool left while the meter kept it waiting (LeaveAtWait).
struct LeftAtWait {
  bool shown = false;   // the dialog said what it waits for
  QString awaited;      // what: the notice's first line
  QString howToLeave;   // its second line
  bool ended = false;   // the dialog went
  bool inTime = false;  // long before the wait's time-out
};

// Clicks `start` of `dialog` (shown), whose exchange the meter then keeps waiting; once the
// dialog says it waits for `awaited` (the notice's first line; empty: the first notice, which the
// caller checks in `awaited` of the result), `meanwhile` queues the person's other input and the
// dialog is left `way` through `close`. Runs until the dialog is gone or three silent waits at
// `scale` (of `readMs` reads) have passed.
inline LeftAtWait LeaveAtWait(QDialog& dialog, QAbstractButton& close, QAbstractButton& start, Leave way,
                              double scale, const QString& awaited = {}, const std::function<void()>& meanwhile = {},
                              int readMs = 2000) {
  AtWaitNotice wait([&] {
    if (meanwhile) meanwhile();
    QueueLeave(dialog, close, way);
  });
  if (!awaited.isEmpty())
    wait.when = [&awaited](const QString& text) { return text.section('\n', 0, 0) == awaited; };
  QueueClick(&start);
  const std::chrono::steady_clock::time_point ended = RunUntilHiddenOrTimedOut(dialog, scale, readMs);
  LeftAtWait seen;
  seen.shown = wait.shown;
  seen.awaited = wait.text.section('\n', 0, 0);
  seen.howToLeave = wait.text.section('\n', 1);
  seen.ended = !dialog.isVisible();
  seen.inTime = seen.shown && seen.ended && ended - wait.at < ActsAtTheNoticeWithin(scale, readMs);
  return seen;
}

// The monitor polling a meter that falls silent: once the dialog says what it waits for, a
// person clicks into the frequency field and types, clicks another measure type and the
// frequency arrow, then leaves each way. The typed text shows during the wait; the dialog ends
// long before the time-out; the clicks act neither then nor after (no "*ME", no "*FR", the measure
// type as it was); the log tells the exchange was given up, with the person's cause, never that
// the meter stopped answering. `fresh` gives an answering meter on a
// freshly opened port at `scale`; `log` the host's log. `talking`: instead of the meter, another
// device keeps sending text on the port (a GPS mouse), which is no answer: the wait is on a silent
// meter all the same, and the notice and the log say what came.
inline void ExpectMonitorLeavesASilentMeter(const std::function<std::unique_ptr<TMonitorDlg>()>& open,
                                            cvsim::Simulator& sim, double scale, const std::function<void()>& fresh,
                                            const std::function<QStringList()>& log,
                                            const std::function<void()>& clearLog, bool talking = false) {
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    fresh();
    std::unique_ptr<TMonitorDlg> dlg = open();
    dlg->show();
    dlg->activateWindow();
    std::chrono::steady_clock::time_point ended;
    const auto polled = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dlg->Cycles() < 1 && std::chrono::steady_clock::now() < polled) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GE(dlg->Cycles(), 1) << "the meter answered no cycle";
    const int measure = dlg->MeasRadioGroup->ItemIndex();
    auto* other = dlg->MeasRadioGroup->findChild<QRadioButton*>(measure == 2 ? "Item1" : "Item2");
    ASSERT_NE(other, nullptr);
    sim.UpdateFaults([talking](cvsim::Faults& f) {
      if (talking)
        f.chatter = cvsim::kGpsChatter;
      else
        f.silent = true;
    });
    clearLog();
    sim.ClearTraffic();
    AtWaitNotice wait([&] {
      QueueClick(dlg->FreqEdit);
      QueueText(dlg->FreqEdit, "1234");
      QueueClick(other);
      QueueClick(dlg->FreqUpDown->findChild<QWidget*>("Up"));
      QueueLeave(*dlg, *dlg->CloseBtn, way);
    });
    TypingWatch typed(*dlg->FreqEdit, wait);
    ended = RunUntilHiddenOrTimedOut(*dlg, scale);
    ASSERT_TRUE(wait.shown) << "the monitor never said what it waits for";
    const QString awaited = wait.text.section('\n', 0, 0);
    EXPECT_TRUE(awaited.startsWith("Waiting for the meter")) << awaited.toStdString();
    EXPECT_TRUE(awaited.contains("*?")) << "a poll's query: " << awaited.toStdString();
    const QString stray = talking ? wait.text.section('\n', 1, 1) : QString();
    const QString strayPrefix = "COM1 sends text that is not the meter's answer: ";
    if (talking) {
      EXPECT_TRUE(stray.startsWith(strayPrefix)) << stray.toStdString();
    }
    EXPECT_EQ(wait.text.section('\n', talking ? 2 : 1), "Close or Esc gives it up.");
    EXPECT_FALSE(dlg->isVisible()) << "the monitor stayed";
    EXPECT_LT(ended - wait.at, ActsAtTheNoticeWithin(scale)) << "the monitor waited for the meter's time-out";
    EXPECT_TRUE(typed.duringWait) << "the typing showed only after the wait";
    EXPECT_TRUE(typed.shown.contains("1234")) << typed.shown.toStdString();
    EXPECT_EQ(dlg->MeasRadioGroup->ItemIndex(), measure);
    const std::vector<std::string> lines = sim.LinesButWakes();
    EXPECT_LE(lines.size(), 1u) << "nothing goes out after the query the meter did not answer";
    for (const std::string& l : lines) EXPECT_TRUE(awaited.endsWith(QString::fromStdString(l))) << l;
    EXPECT_TRUE(log().contains("Given up when the tool was closed: " + awaited)) << log().join('\n').toStdString();
    // The log says what came, in full where the notice may have cut it.
    if (talking) {
      const QStringList lines = log();
      const auto told = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(strayPrefix); });
      ASSERT_NE(told, lines.end()) << lines.join('\n').toStdString();
      // The bytes as they came, line ends as blanks, from wherever the device was in its text.
      QString came = told->mid(strayPrefix.size());
      if (came.endsWith("...")) came.chop(3);
      const QString sent = QString(cvsim::kGpsChatter).replace("\r\n", " ");
      EXPECT_GE(came.size(), 20) << came.toStdString();
      EXPECT_TRUE((sent + sent).contains(came.trimmed())) << came.toStdString();
    }
    // The meter did not stop answering: the person left it, and the log gives that cause.
    EXPECT_FALSE(log().contains("The equipment stopped answering")) << log().join('\n').toStdString();
    EXPECT_TRUE(log().contains("The tool was closed while the meter kept it waiting.")) << log().join('\n').toStdString();
    dlg.reset();
  }
}


// Close, Esc or the close box of a tool, posted from the simulator's thread the moment the meter
// receives the `n`th line starting with `prefix`: the window gets the input when the run next lets
// input in (a wait on the meter, or a pause of the program's own), as a person's press during it.
// With several ways, all are pressed there, one after the other, as a person trying every way out.
class PressAtLine {
 public:
  PressAtLine(cvsim::Simulator& sim, QDialog& dialog, QAbstractButton& close, Leave way, std::string prefix, int n)
      : PressAtLine(sim, dialog, close, std::vector<Leave>{way}, std::move(prefix), n) {}
  PressAtLine(cvsim::Simulator& sim, QDialog& dialog, QAbstractButton& close, std::vector<Leave> ways,
              std::string prefix, int n)
      : sim(sim), ways(std::move(ways)), window(WindowOf(&dialog)), left(n) {
    // The events' input devices are made on their first use: here, in the window's thread, not
    // in the simulator's.
    (void)QInputDevice::primaryKeyboard();
    (void)QPointingDevice::primaryPointingDevice();
    const QPoint middle = close.rect().center();
    local = close.mapTo(close.window(), middle);
    global = close.mapToGlobal(middle);
    sim.OnLine([this, prefix = std::move(prefix)](const std::string& line) {
      if (line.rfind(prefix, 0) != 0 || --left != 0) return;
      at = std::chrono::steady_clock::now();
      for (const Leave way : this->ways) Post(way);
      pressed = true;
    });
  }
  ~PressAtLine() { sim.OnLine({}); }
  PressAtLine(const PressAtLine&) = delete;
  PressAtLine& operator=(const PressAtLine&) = delete;

  std::atomic<bool> pressed{false};
  std::chrono::steady_clock::time_point at;  // set before `pressed`

 private:
  void Post(Leave way) {
    if (way == Leave::CloseBox) {
      QCoreApplication::postEvent(window, new QCloseEvent);
    } else if (way == Leave::Esc) {
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
    } else {
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(window, new QMouseEvent(type, local, local, global, Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                            {}));
    }
  }
  cvsim::Simulator& sim;
  std::vector<Leave> ways;
  QWindow* window;
  QPointF local, global;
  int left;
};

// A tool's transfer, and where in it a person presses.
struct TransferUnderPress {
  std::function<void()> fresh;                  // an answering meter, the port opened afresh at `scale`
  std::function<QDialog*()> open;               // the tool on screen, ready to transfer (the caller keeps it)
  std::function<QAbstractButton*()> start;      // starts the transfer
  std::function<QAbstractButton*()> close;      // the tool's Close (off during the transfer)
  std::function<bool()> completed;              // the transfer went through whole
  std::function<cvsim::Simulator&()> sim;
  std::function<QStringList()> log;             // the host's log
  // The person presses once the meter has received the `pressAt`th line starting with
  // `pressAfter`: in the program's own pause after it, or while a slow line carries the next.
  std::string pressAfter;
  int pressAt = 1;
  // Where the stopped meter falls silent when not at that line: a later one, so that the press,
  // made while the meter answers, meets the point between two exchanges where the run lets the
  // window paint (it is held there, and acts at the next line's silence).
  std::string silentAt;
  int silentAtLine = 1;
  double scale = 0.25;
  double seconds = 60;  // at most, for the whole transfer on a healthy meter
  // Optional: puts the line the stopped meter's runs use in place, once, after the healthy run. A
  // meter that stops early ends the tool the same on any line, and a tool whose transfer needs a
  // long read first (a logger's names) would read it again on a slow line for every way.
  std::function<void()> stoppedLine;
};

// Close, Esc and the close box (through the greyed Close, a key and the window manager) pressed
// during a transfer. On a healthy meter the presses are held for the meter's silence, which never
// comes: all three pressed at once in one run, the transfer completes, the tool stays and nothing
// is given up. On a meter that stops at that very line (or at `silentAt`) the press acts once the
// dialog says what it waits for: that wait is given up and the tool ends, long before the wait's
// time-out.
inline void ExpectTransferTakesPressesOnlyOnASilentMeter(const TransferUnderPress& t) {
  // The tool on screen over an answering meter, the traffic cleared; null after a failure.
  auto ready = [&t]() -> QDialog* {
    t.fresh();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    QDialog* dlg = t.open();
    EXPECT_NE(dlg, nullptr) << "the tool did not open";
    if (dlg) t.sim().ClearTraffic();
    return dlg;
  };
  {
    SCOPED_TRACE("a healthy meter, Esc, Close and the close box");
    QDialog* dlg = ready();
    if (!dlg) return;
    cvsim::Simulator& sim = t.sim();
    const auto started = std::chrono::steady_clock::now();
    PressAtLine press(sim, *dlg, *t.close(), std::vector<Leave>(std::begin(kLeaves), std::end(kLeaves)), t.pressAfter,
                      t.pressAt);
    TrafficAtControlsBack back(sim, *dlg);
    QueueClick(t.start());
    const auto end = started + std::chrono::milliseconds(static_cast<int64_t>(t.seconds * 1000));
    while (!t.completed() && dlg->isVisible() && std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Whatever the presses left behind has had its chance to act.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settled) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(press.pressed) << "the meter never received " << t.pressAfter;
    EXPECT_TRUE(t.completed()) << "the transfer did not complete";
    EXPECT_TRUE(dlg->isVisible()) << "the tool went";
    for (const QString& l : t.log()) EXPECT_FALSE(l.startsWith("Given up")) << l.toStdString();
    // The transfer's controls came back once its last exchange was done.
    sim.WaitTxIdle();
    EXPECT_TRUE(back.Came()) << "the tool's controls never came back";
    EXPECT_EQ(back.LinesAfter(), std::vector<std::string>{}) << "sent with the tool's controls back";
  }
  if (t.stoppedLine) {
    t.stoppedLine();
    if (::testing::Test::HasFatalFailure()) return;
  }
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(std::string("the meter stopped, ") + LeaveName(way));
    QDialog* dlg = ready();
    if (!dlg) return;
    cvsim::Simulator& sim = t.sim();
    sim.UpdateFaults([&](cvsim::Faults& f) {
      f.failPrefix = t.silentAt.empty() ? t.pressAfter : t.silentAt;
      f.failAtLine = t.silentAt.empty() ? t.pressAt : t.silentAtLine;
    });
    AtWaitNotice notice([] {});
    {
      PressAtLine press(sim, *dlg, *t.close(), way, t.pressAfter, t.pressAt);
      QueueClick(t.start());
      RunUntilHiddenOrTimedOut(*dlg, t.scale);
      ASSERT_TRUE(press.pressed) << "the meter never received " << t.pressAfter;
      ASSERT_TRUE(notice.shown) << "the press acted before the dialog said what it waits for";
      EXPECT_LT(press.at, notice.at) << "the press came after the notice";
      EXPECT_FALSE(dlg->isVisible()) << "the tool stayed";
      // The press acted at the wait, not at its time-out: the log gives that wait up with the
      // person's cause (a press held to the time-out would find the wait failed already). How
      // long the tool then takes to unwind is the machine's: a two-core machine running several
      // sanitized test programs at once has taken over four seconds.
      // (The notice may cut what it waits for short; the log has it whole.)
      QString awaited = notice.text.section('\n', 0, 0);
      if (awaited.endsWith(QChar(0x2026))) awaited.chop(1);
      const QStringList logged = t.log();
      EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const QString& l) {
        return l.startsWith("Given up when the tool was closed: " + awaited);
      })) << notice.text.toStdString() << "\n" << logged.join('\n').toStdString();
    }
    sim.UpdateFaults([](cvsim::Faults& f) { f = {}; });
  }
}

}  // namespace cvtest

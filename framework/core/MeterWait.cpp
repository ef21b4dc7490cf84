#include "MeterWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <utility>

#include "Clock.h"
#include "ControlsOff.h"
#include "Equip.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PressGate.h"
#include "ReaderPace.h"
#include "Prompt.h"
#include "Serial.h"
#include "Text1252.h"

namespace cv {

namespace {

// Keys that edit the text of a field and nothing else: Enter, Tab and Esc move on or leave, and
// those act only once the meter has answered.
bool EditsText(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      break;
  }
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

class MeterWait : public QObject, public TSerialWaitHook {
 public:
  MeterWait(QDialog& dialog, QAbstractButton* close, TEquip& equipment, const MeterWaitOptions& options = {})
      : QObject(&dialog),
        dialog(&dialog),
        close(close),
        stop(options.stop),
        stops(options.stops),
        stopNoticeText(options.stopNoticeText ? options.stopNoticeText : msg::WaitingStopGivesUp),
        stopGivenUpLine(options.stopGivenUpLine ? options.stopGivenUpLine : msg::WaitGivenUpByStop),
        equipment(equipment),
        port(equipment.port) {
    previous = port->waitHook;
    port->waitHook = this;
    // Gone or ended, the tool leaves the port to whatever comes next.
    connect(&dialog, &QDialog::finished, this, [this] { givenUp = false; });
  }
  ~MeterWait() override {
    if (port->waitHook == this) {
      port->waitHook = previous;
      return;
    }
    // A tool opened from this one outlives it: that one now stands on what this one stood on.
    for (TSerialWaitHook* hook = port->waitHook; auto* wait = dynamic_cast<MeterWait*>(hook); hook = wait->previous)
      if (wait->previous == this) {
        wait->previous = previous;
        break;
      }
  }

  bool Waiting(const std::string& awaited, int64_t waitedMs, int64_t silentMs) override {
    if (givenUp) return false;
    // A dialog not yet on screen (a window a tool opens, asking the meter as it is built) leaves
    // the wait to the tool on screen under it.
    if (dialog && !dialog->isVisible() && previous) return previous->Waiting(awaited, waitedMs, silentMs);
    // A dialog not on screen has no window to serve; a wait met inside this one's events serves
    // nothing twice.
    if (inside || !dialog || !dialog->isVisible() || !QCoreApplication::instance()) return true;
    // A meter that answers at once keeps the transfer's rule: what the person does meanwhile is
    // held by the window system and falls on the locked form. The short slices a reader's calls
    // ask for answer those calls only; the window is served at its usual pace.
    if (waitedMs < kServeAfterMs ||
        std::chrono::steady_clock::now() - lastServed < std::chrono::milliseconds(kProgressSliceMs)) {
      AnswerTheReader();
      return !givenUp;
    }
    // The port adds a line when bytes that are no answer came in meanwhile.
    const size_t lineEnd = awaited.find('\n');
    awaitedNow = awaited.substr(0, lineEnd);
    strayNow = lineEnd == std::string::npos ? std::string() : awaited.substr(lineEnd + 1);
    if (silentMs >= kShowWaitAfterMs) {
      ShowNotice();
      // A leave or a Stop pressed before the meter's silence was told acts now that it is.
      if (held) {
        held = false;
        heldClicks = false;
        Decide();
      }
      if (stopHeld) {
        stopHeld = false;
        StopRun();
      }
    } else if (notice && notice->isVisible()) {
      notice->hide();
    }
    Serve();
    return !givenUp;
  }

  void Answered() override {
    // The meter answers: a leave pressed before its silence was told goes (a Close that was on
    // stays, to act once the wait is over), and so does the notice; a Stop pressed meanwhile stops
    // the run, which ends between two points.
    if (!heldClicks) held = false;
    PressHeldStop();
    strayTold = false;
    if (notice && notice->isVisible()) notice->hide();
    if (previous && dialog && !dialog->isVisible()) previous->Answered();
    AnswerTheReader();
  }

  // A meter that answers at once is never waited on long enough for the window to be served, and
  // a run of such exchanges would leave a screen reader unanswered to its end: its calls time
  // out, the gauge's progress among them. As the meter answers, and in a wait's first slices,
  // the calls posted to the program are run (the bus hands each on as one) and nothing else: the
  // person's input, the paint and the close box wait as before, and a reader's press meets this
  // seam's rule as in a served wait.
  void AnswerTheReader() {
    if (inside || givenUp || !dialog || !dialog->isVisible() || !QCoreApplication::instance()) return;
    inside = true;
    const bool ran = pace.AnswerPostedCalls(*this);
    if (ran && askPending) {
      askPending = false;
      Ask();
    }
    inside = false;
  }

  // The program's own pause: the window paints and takes typing, nothing is told or given up; a
  // leave pressed meanwhile waits for the meter's next silence. The tool's Stop acts as it does
  // between two exchanges.
  bool Pausing(const std::function<void()>& pump) override {
    if (givenUp) return false;
    if (dialog && !dialog->isVisible() && previous) return previous->Pausing(pump);
    if (inside || !dialog || !dialog->isVisible() || !QCoreApplication::instance()) {
      pump();
      return !GivenUp();
    }
    pausing = true;
    Serve(pump);
    pausing = false;
    return !givenUp;
  }

  // A wait ran out while another device kept talking: told once, until the meter answers again,
  // so a tool that polls does not fill the log with it.
  void StrayCame(const std::string& what) override {
    if (dialog && !dialog->isVisible() && previous) {
      previous->StrayCame(what);
      return;
    }
    TellStray(what);
  }

  void WaitEnded() override {
    PressHeldStop();
    if (notice) notice->hide();
    if (previous) previous->WaitEnded();
  }

  // The tool under this one given up, every exchange of this one fails at once as well.
  bool GivenUp() const override { return givenUp || (previous && previous->GivenUp()); }

  int SliceMs() const override {
    if (dialog && !dialog->isVisible() && previous) return previous->SliceMs();
    return pace.SliceMs(kProgressSliceMs);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == left.data()) {
      if (event->type() == QEvent::MouseButtonPress) left->hide();
      return false;
    }
    if (event->type() == AccessiblePress::kType) {
      auto* press = static_cast<AccessiblePress*>(event);
      press->refused = !PressActs(watched, *press);
      return true;
    }
    switch (event->type()) {
      case QEvent::Close:
        // The close box asks the native window; the program's own close goes on.
        if (!watched->isWindowType() || cv::ClosingFromCode(watched)) return false;
        if (IsDialogWindow(watched)) Leave();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cancel) || key->key() == Qt::Key_Escape) {
          if (event->type() == QEvent::KeyPress && InDialog(watched)) Leave();
          return true;
        }
        // Space on the focused Stop presses it, as the button itself would on the key's release.
        if (key->key() == Qt::Key_Space && StopActs() && QApplication::focusWidget() == stop) {
          if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) PressStop();
          return true;
        }
        return !(EditsText(*key) && TypingField(QApplication::focusWidget()));
      }
      case QEvent::InputMethod:
        return !TypingField(QApplication::focusWidget());
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        // The window gets the mouse first and hands it to the control under it: a field to type
        // in may take the focus and the caret, and Close gives the wait up; nothing else acts.
        if (!watched->isWindowType()) return !TypingField(qobject_cast<QWidget*>(watched));
        if (!IsDialogWindow(watched)) return true;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (CloseArea().contains(at)) {
          if (event->type() == QEvent::MouseButtonRelease) Leave();
          return true;
        }
        if (StopActs() && AreaOf(stop).contains(at)) {
          if (event->type() == QEvent::MouseButtonRelease) PressStop();
          return true;
        }
        return !TypingField(dialog->childAt(at));
      }
      case QEvent::Shortcut:
        return true;
      default:
        // The wheel, touch, tablets, context menus: input, and none of it acts.
        return event->isInputEvent();
    }
  }

 private:
  bool IsDialogWindow(QObject* watched) const { return dialog && watched == dialog->windowHandle(); }
  bool InDialog(QObject* watched) const {
    if (!dialog) return false;
    if (IsDialogWindow(watched)) return true;
    auto* w = qobject_cast<QWidget*>(watched);
    return w && (w == dialog || dialog->isAncestorOf(w));
  }
  // A screen reader's press does what a click on the same control does here: the tool's Stop and
  // its Close are taken by the wait's rules, the field being edited takes typing and the focus,
  // and nothing else acts (a box, a printer set-up or a list opened here would run inside the
  // wait, under this filter). Returns whether Qt's own object may run it.
  bool PressActs(QObject* watched, const AccessiblePress& press) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (press.kind == AccessiblePress::Kind::Action && !press.MovesFocusOnly()) {
      if (stop && watched == stop.data()) {
        if (StopActs()) PressStop();
        return false;
      }
      if (close && watched == close.data()) {
        if (close->isVisible()) Leave();
        return false;
      }
    }
    const bool typing = press.kind == AccessiblePress::Kind::Text || press.MovesFocusOnly();
    return typing && TypingField(widget);
  }
  // Where the tool's Close is in the dialog (nothing when it is not shown).
  QRect CloseArea() const { return AreaOf(close); }
  QRect AreaOf(const QPointer<QAbstractButton>& button) const {
    if (!dialog || !button || !button->isVisible()) return {};
    return {button->mapTo(dialog.data(), QPoint(0, 0)), button->size()};
  }
  // The tool has a run its Stop would end now.
  bool StopActs() const { return stop && stop->isEnabled() && stop->isVisible() && stops && stops(); }
  // A field of the dialog that takes typing.
  bool TypingField(QWidget* w) const {
    auto* field = qobject_cast<QLineEdit*>(w);
    return dialog && field && !field->isReadOnly() && field->isEnabled() && dialog->isAncestorOf(field);
  }

  QLabel* FootLabel(const char* name) {
    auto* label = new QLabel(dialog);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMargin(4);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setForegroundRole(QPalette::ToolTipText);
    return label;
  }
  // Over the bottom of the dialog, where its buttons are, short of the Close that gives the wait up.
  int FootWidth() const {
    const QRect closeArea = CloseArea();
    int width = dialog->width() - 8;
    if (closeArea.isValid() && closeArea.top() > dialog->height() / 2 && closeArea.left() > dialog->width() / 3)
      width = closeArea.left() - 8;
    return width;
  }
  void PlaceAtFoot(QLabel& label, int width) {
    const int height = label.heightForWidth(width);
    label.setGeometry(4, dialog->height() - height - 4, width, height);
    label.raise();
    label.show();
  }

  void ShowNotice() {
    if (!notice) {
      notice = FootLabel(kMeterWaitNoticeName);
      notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (left) left->hide();
    // None of the buttons under it acts meanwhile.
    const int width = FootWidth();
    // A memory's line is longer than the room: its end goes, the command's start stays.
    const int room = width - 2 * (notice->margin() + notice->frameWidth()) - 2;
    QString text = notice->fontMetrics().elidedText(From1252(awaitedNow), Qt::ElideRight, room) + "\n";
    if (!strayNow.empty()) text += notice->fontMetrics().elidedText(From1252(strayNow), Qt::ElideRight, room) + "\n";
    text += MsgQ(StopActs() ? stopNoticeText : msg::WaitingCloseGivesUp);
    if (notice->text() != text) notice->setText(text);
    PlaceAtFoot(*notice, width);
  }

  // The tool stays after its wait was given up (the person kept its unsaved edits): it says so in
  // its own window, with what the run left the meter in, until the person clicks the line or the
  // tool waits on the meter again.
  void ShowLeft() {
    if (!dialog) return;
    if (!left) {
      left = FootLabel(kMeterGivenUpNoticeName);
      left->installEventFilter(this);
    }
    std::string text = Format(Msg(msg::WaitGivenUp), awaitedNow);
    if (!leftBehind.empty()) text += "\n" + leftBehind;
    left->setText(From1252(text));
    PlaceAtFoot(*left, FootWidth());
  }

  // Runs the window's events with the person's input filtered.
  // `pump`: the pause's own, whose events (input the window system gives as events among them)
  // go through the filter too.
  void Serve(const std::function<void()>& pump = {}) {
    if (left && left->isVisible()) left->hide();
    inside = true;
    lastServed = std::chrono::steady_clock::now();
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(this);
    const ReaderCallsCounted counted(pace);
    if (pump) {
      const PumpInputToFilter through;
      pump();
    }
    // Timers could start an exchange of their own in the middle of this one: they wait for the
    // event loop, as during every transfer. Sockets are served: a screen reader's requests come
    // over one (its presses meet the filter above as clicks do), and no socket of the program
    // starts an exchange.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    app->removeEventFilter(this);
    if (askPending) {
      askPending = false;
      Ask();
    }
    inside = false;
  }

  // Close, Esc, the close box or the greyed Close, pressed during a wait or a pause. Only a meter
  // whose silence is told (the notice shows) is given up; before that the press is held: it acts
  // when the notice shows, and goes when the meter answers first or the run ends. A Close that is
  // on while the tool talks to the meter (a monitor polls without end, and a slow meter keeps
  // nearly every moment inside a wait) is the person's click on it: held, it clicks Close once
  // the wait is over, as a click between two exchanges does.
  void Leave() {
    if (givenUp) return;
    if (notice && notice->isVisible()) {
      Decide();
      return;
    }
    held = true;
    heldClicks = close && close->isEnabled() && close->isVisible();
    if (!heldCheck) {
      heldCheck = new QTimer(this);
      heldCheck->setInterval(kHeldCheckMs);
      connect(heldCheck, &QTimer::timeout, this, [this] { DropHeldAfterRun(); });
    }
    heldCheck->start();
  }
  // Timers run only outside the served waits: once the run's lock is off, the run has ended with
  // the meter answering, and what was held goes with it.
  void DropHeldAfterRun() {
    if (held && (inside || RunUnderWay(dialog) || (close && !close->isEnabled()))) return;
    const bool click = held && heldClicks && close && close->isVisible();
    held = false;
    heldClicks = false;
    heldCheck->stop();
    if (click) close->click();
  }
  // A give-up that would leave the meter unusable is asked first, once the events are out of the
  // filter.
  void Decide() {
    if (port->giveUpLeaves.empty())
      GiveUp();
    else
      askPending = true;
  }
  void Ask() {
    const std::string stake = port->giveUpLeaves;
    if (stake.empty()) {
      GiveUp();
      return;
    }
    const QPointer<QObject> alive(this);
    const bool yes = AskBoxYesNo(CurrentPrompter(), Format(Msg(msg::GiveUpLeavesQuestion), stake),
                                 Msg(msg::WaitingForMeter), MsgIcon::Warning);
    if (alive && yes) GiveUp();
  }

  void GiveUp() {
    if (givenUp) return;
    givenUp = true;
    held = false;
    heldClicks = false;
    leftBehind = port->giveUpLeaves;
    if (notice) notice->hide();
    equipment.Log(Format(Msg(msg::WaitGivenUp), awaitedNow));
    TellStray(strayNow);
    QTimer::singleShot(0, this, [this] { Finish(); });
  }

  // Stop during the program's own pause ends the run as between two exchanges: the meter keeps
  // nothing waiting, so nothing is given up. During a wait on a meter whose silence is told it
  // gives the exchange up. Pressed in a wait before that (a slow meter, or a loaded machine that
  // served a short exchange) it is held: the meter answering presses it, so the run ends between
  // two points with nothing given up; the meter staying silent until its silence is told gives
  // the wait up then.
  void PressStop() {
    if (pausing)
      stop->click();
    else if (notice && notice->isVisible())
      StopRun();
    else
      stopHeld = true;
  }
  void PressHeldStop() {
    if (!std::exchange(stopHeld, false) || givenUp || !stop) return;
    if (StopActs()) stop->click();
  }

  // Stop gives the exchange up and is pressed while the wait still holds the run, so its handler
  // ends the run as it does between two exchanges, knowing the meter left it waiting; the tool
  // stays. The run unwinds with every exchange failing at once; the meter is asked again once the
  // window's event loop is back.
  void StopRun() {
    if (givenUp) return;
    givenUp = true;
    if (notice) notice->hide();
    equipment.Log(Format(Msg(stopGivenUpLine), awaitedNow));
    TellStray(strayNow);
    stop->click();
    QTimer::singleShot(kRetryMs, this, [this] { Resume(); });
  }
  void Resume() {
    if (inside) {
      QTimer::singleShot(kRetryMs, this, [this] { Resume(); });
      return;
    }
    givenUp = false;
  }

  // Presses the tool's Close once the given-up exchange has unwound and its lock is off. This
  // runs from a timer, which a pump inside the tool's run may fire too: while the run is under
  // way (its lock held, whichever controls it holds), the window stays.
  void Finish() {
    if (!dialog || !dialog->isVisible() || !givenUp) return;
    if (inside || RunUnderWay(dialog) || (close && !close->isEnabled())) {
      QTimer::singleShot(kRetryMs, this, [this] { Finish(); });
      return;
    }
    // A tool without a Close of its own ends as its close box ends it. Posted, this may run in a
    // pass that takes the person's held input and the close box's requests, not the program's.
    CloseFromCode(*dialog, [this] {
      if (close)
        close->click();
      else
        dialog->reject();
    });
    // The tool asked and the person stays (unsaved edits): its exchanges go on as before.
    if (dialog && dialog->isVisible()) {
      givenUp = false;
      ShowLeft();
    }
  }

  void TellStray(const std::string& what) {
    if (what.empty() || strayTold) return;
    strayTold = true;
    equipment.Log(what);
  }

  static constexpr int kRetryMs = 20;
  static constexpr int kHeldCheckMs = 50;
  // How long a wait lasts, on the meter's time, before the window is served.
  static constexpr int kServeAfterMs = 150;
  ReaderPace pace;
  std::chrono::steady_clock::time_point lastServed{};

  QPointer<QDialog> dialog;
  QPointer<QAbstractButton> close;
  QPointer<QAbstractButton> stop;
  std::function<bool()> stops;
  int stopNoticeText;
  int stopGivenUpLine;
  TEquip& equipment;
  TSerial* port;
  TSerialWaitHook* previous = nullptr;
  QPointer<QLabel> notice;
  QPointer<QLabel> left;
  std::string awaitedNow;
  // What came meanwhile that was no answer (the port's line for it), and whether the log has it.
  std::string strayNow;
  bool strayTold = false;
  // What the run left the meter in when it was given up (TSerial::giveUpLeaves then).
  std::string leftBehind;
  bool givenUp = false;
  bool inside = false;
  // Serving the program's own pause, not a wait on the meter.
  bool pausing = false;
  // A leave pressed before the meter's silence was told, and the ask it led to.
  bool held = false;
  // The held leave was a press on a Close that was on: a click once the wait is over.
  bool heldClicks = false;
  // The same for Stop.
  bool stopHeld = false;
  bool askPending = false;
  QTimer* heldCheck = nullptr;
};

}  // namespace

void ServeWindow(const TEquip& equipment) {
  TSerialWaitHook* hook = equipment.port ? equipment.port->waitHook : nullptr;
  if (!hook || hook->GivenUp() || !hook->ServesPauses()) return;
  // Served once, as a pause is: nothing told or given up. A window not on screen takes what was
  // posted to it, and the person's input waits.
  hook->Pausing(
      [] { PumpPass(PumpFlags(false) | QEventLoop::X11ExcludeTimers); });
  hook->WaitEnded();
}

void WaitOnMeter(QDialog& dialog, QAbstractButton& close, TEquip& equipment) {
  if (equipment.port) new MeterWait(dialog, &close, equipment);
}

void WaitOnMeter(QDialog& dialog, TEquip& equipment) {
  if (equipment.port) new MeterWait(dialog, nullptr, equipment);
}

void WaitOnMeter(QDialog& dialog, QAbstractButton& close, TEquip& equipment, const MeterWaitOptions& options) {
  if (equipment.port) new MeterWait(dialog, &close, equipment, options);
}

}  // namespace cv

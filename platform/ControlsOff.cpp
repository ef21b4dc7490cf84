#include "ControlsOff.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <ctime>
#include <algorithm>
#include <exception>
#include <optional>

#include "PressGate.h"
#include "ReaderNews.h"

namespace cv {

namespace {

// Runs what the window system holds and what was posted, and nothing else: a timer that runs an
// exchange of its own waits for the event loop as before. A screen reader's press that came
// meanwhile was made during the run and acts no more than a click made then; its reads are
// answered (the accessibility bus is a socket, and no socket of the program starts an exchange:
// the serial line is polled, never watched).
void DeliverHeldInput() {
  if (!QCoreApplication::instance() || std::uncaught_exceptions() != 0) return;
  const PressesRefused refused;
  QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
  QCoreApplication::sendPostedEvents();
}

// The events a person's input makes at the window, each a QInputEvent.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

// Takes every input event on its way while it is installed on the application.
class InputSink : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsInput(event->type()) || event->type() == QEvent::Shortcut) return true;
    // The close box asks the native window; the program's own close goes on.
    if (event->type() == QEvent::Close) return watched->isWindowType() && !ClosingFromCode(watched);
    return false;
  }
};

// How long after a lock's end input made during it may still come in: a screen reader or another
// client of the window system can hold it back past the one pass that delivers what was held.
constexpr int kLateInputMs = 10000;

// Takes the input stamped between the lock's start and its end that comes after its last pass:
// the person made it while the run held the controls off, so it acts no more than it would have
// then. Input without a stamp, or stamped outside the lock (on another clock too), goes on.
class LateInputSink : public QObject {
 public:
  LateInputSink(QObject* parent, std::uint64_t lockedAt, std::uint64_t unlockedAt)
      : QObject(parent), lockedAt(lockedAt), unlockedAt(unlockedAt) {
    // A timer of the object's own, which goes with it: the code may be a plug-in's, unloaded
    // once its window has gone, and a timer left behind would call into it.
    startTimer(kLateInputMs);
  }

 protected:
  // Its time is up: it takes nothing more, and goes with its window.
  void timerEvent(QTimerEvent* event) override {
    killTimer(event->timerId());
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (!IsInput(event->type())) return false;
    const auto* input = static_cast<const QInputEvent*>(event);
    return input->timestamp() != 0 && MadeDuringTheLock(input->timestamp());
  }

 private:
  // The X server's stamps are its milliseconds cut to 32 bits: the times are compared on their
  // low 32 bits, which holds across the wrap.
  bool MadeDuringTheLock(std::uint64_t stamp) const {
    const auto since = static_cast<std::uint32_t>(stamp) - static_cast<std::uint32_t>(lockedAt);
    // The millisecond of the unlock counts as the lock's: the pass that delivers what was held
    // takes less, and input stamped in it was made before the controls came back.
    return since <= static_cast<std::uint32_t>(unlockedAt - lockedAt);
  }
  std::uint64_t lockedAt, unlockedAt;
};

// The window that outlives the lock and goes before the code that made it: the top level of the
// first control still there.
QWidget* WindowOfFirst(const std::vector<std::pair<QPointer<QWidget>, bool>>& saved) {
  for (const auto& entry : saved)
    if (entry.first) return entry.first->window();
  return nullptr;
}

// The count of runs under way in a window, kept on the window itself: the host and each plug-in
// carry their own copy of this code.
constexpr const char* kRunsProperty = "cvRunsUnderWay";

void AddRun(QWidget* window, int change) {
  window->setProperty(kRunsProperty, window->property(kRunsProperty).toInt() + change);
}

}  // namespace

bool RunUnderWay(const QWidget* window) { return window && window->property(kRunsProperty).toInt() > 0; }

std::uint64_t InputClockNow() {
  // The X server stamps input with the monotonic clock's milliseconds.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

namespace {

// A control whose leaving stores what it holds (a field's exit check): the focus is never taken
// out of it from here, where it may still show what the run replaced.
bool TakesTypedText(const QWidget* w) {
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
  if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
  if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
  if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
  return false;
}

}  // namespace

FocusBack::FocusBack(const std::vector<QWidget*>& controls) {
  // The control with the focus in the window of the first of `controls`, whether or not the
  // window is the active one.
  QWidget* focused = nullptr;
  for (QWidget* w : controls)
    if (w) {
      focused = w->window()->focusWidget();
      break;
    }
  if (!qobject_cast<QAbstractButton*>(focused)) return;
  for (QWidget* w : controls)
    if (w && (w == focused || w->isAncestorOf(focused))) {
      hadFocus = focused;
      return;
    }
}

void FocusBack::Fell() {
  if (!hadFocus) return;
  focusFell = hadFocus->window()->focusWidget();
  // Still on the button, it has nothing to get back.
  if (focusFell == hadFocus) hadFocus = nullptr;
}

void FocusBack::Return() const {
  // Turned off, the focused button handed the focus on to the next control still on (a log zone,
  // a list): it takes it back, unless the run or the person moved it on from there or it fell in a
  // field, whose exit check would store what the field showed before the run.
  if (hadFocus && hadFocus->isEnabled() && hadFocus->isVisible() &&
      hadFocus->window()->focusWidget() == focusFell.data() && !TakesTypedText(focusFell))
    hadFocus->setFocus(Qt::OtherFocusReason);
}

ControlsOff::ControlsOff(std::initializer_list<QWidget*> controls)
    : ControlsOff(std::vector<QWidget*>(controls)) {}

void TurnOffFocusedLast(const std::vector<QWidget*>& controls, const std::function<void(QWidget*)>& off) {
  QWidget* holding = nullptr;
  for (QWidget* w : controls) {
    const QWidget* focused = w ? w->window()->focusWidget() : nullptr;
    if (focused && (w == focused || w->isAncestorOf(focused))) {
      holding = w;
      break;
    }
  }
  for (QWidget* w : controls)
    if (w && w != holding) off(w);
  if (holding) off(holding);
}

ControlsOff::ControlsOff(const std::vector<QWidget*>& controls) : focus(controls), lockedAt(InputClockNow()) {
  TurnOffFocusedLast(controls, [this](QWidget* w) { TurnOff(w); });
  focus.Fell();
}

void ControlsOff::TurnOff(QWidget* w) {
  if (!w) return;
  // The widget's own setting, not what its parent imposes: a control inside a disabled group
  // still gets back the setting it had.
  saved.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
  w->setEnabled(false);
  QWidget* window = w->window();
  for (const QPointer<QWidget>& marked : windows)
    if (marked == window) return;
  windows.emplace_back(window);
  AddRun(window, 1);
  RunNewsBegins(*window);
}

ControlsOff::~ControlsOff() {
  if (saved.empty()) return;  // moved from, or nothing to turn off
  // A lock left by an exception hands the controls back at once.
  DeliverHeldInput();
  RunEnded();
  const std::uint64_t unlockedAt = InputClockNow();
  for (auto it = saved.rbegin(); it != saved.rend(); ++it)
    if (it->first) it->first->setEnabled(it->second);
  focus.Return();
  // Input made during the run may come after the pass above, to controls that are on again.
  // The sink goes with the window, before the code it lives in can be unloaded.
  if (QCoreApplication* app = QCoreApplication::instance(); app && std::uncaught_exceptions() == 0)
    if (QWidget* window = WindowOfFirst(saved))
      app->installEventFilter(new LateInputSink(window, lockedAt, unlockedAt));
  for (const QPointer<QWidget>& window : windows) {
    if (window) AddRun(window, -1);
    // A window gone during its run still ends its share of the program's runs.
    RunNewsEnds(window.data());
  }
}

void PaintWindowsOnly() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  InputSink sink;
  app->installEventFilter(&sink);
  DeliverHeldInput();
  app->removeEventFilter(&sink);
}

HeldInputIgnored::HeldInputIgnored(QWidget* window, bool isRun)
    : window(window), startedAt(InputClockNow()), isRun(isRun && window) {
  if (this->isRun) RunNewsBegins(*window);
}

std::vector<QWidget*> ControlsOnIn(const QWidget& window) {
  std::vector<QWidget*> on;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->window() == &window) on.push_back(w);
  return on;
}

HeldInputIgnored::~HeldInputIgnored() {
  // The controls come back only once this pass and the drain are over, the focus where it was.
  // A focused field stays on: turned off, its exit check would store what it shows.
  const auto drain = [this] {
    std::optional<ControlsOff> untilDrained;
    QPointer<QWidget> focused;
    if (isRun && window && std::uncaught_exceptions() == 0) {
      focused = window->focusWidget();
      std::vector<QWidget*> on = ControlsOnIn(*window);
      if (focused && TakesTypedText(focused)) on.erase(std::remove(on.begin(), on.end(), focused.data()), on.end());
      untilDrained.emplace(on);
    }
    PaintWindowsOnly();
    RunEnded();
    // The sink goes with the window, before the code it lives in can be unloaded.
    if (QCoreApplication* app = QCoreApplication::instance(); app && window && std::uncaught_exceptions() == 0)
      app->installEventFilter(new LateInputSink(window, startedAt, InputClockNow()));
    untilDrained.reset();
    if (focused && focused->isEnabled() && focused->isVisible() && window && !window->focusWidget())
      focused->setFocus(Qt::OtherFocusReason);
  };
  // The run has ended as the window shows it; going off for the drain and back is no news.
  if (isRun && window && std::uncaught_exceptions() == 0) {
    Untold(*window, drain);
  } else {
    drain();
  }
  if (isRun) RunNewsEnds(window.data());
}

namespace {
// Kept on the native window itself: the host and each plug-in carry their own copy of this code.
constexpr const char* kClosingFromCodeProperty = "cvClosingFromCode";
}  // namespace

void CloseFromCode(QWidget& window, const std::function<void()>& close) {
  const QPointer<QWindow> native = window.windowHandle();
  if (native) native->setProperty(kClosingFromCodeProperty, true);
  close();
  if (native) native->setProperty(kClosingFromCodeProperty, QVariant());
}

bool ClosingFromCode(const QObject* watched) {
  return watched && watched->property(kClosingFromCodeProperty).toBool();
}

}  // namespace cv

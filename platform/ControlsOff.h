#pragma once
// A transfer that lets window events run must not let the person start another exchange or change
// what it works on: the controls that would are off for the transfer's whole run, by scope.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QWidget;

namespace cv {

// Whether a run holds a ControlsOff over a control of `window` (a tool's dialog): its work is
// under way, and nothing ends or hides the window until it has unwound.
bool RunUnderWay(const QWidget* window);

// The time the window system stamps input events with (QInputEvent::timestamp()), in ms.
std::uint64_t InputClockNow();

// The focus while a run keeps controls off: the button among them that had it (the one pressed)
// gets it back at the end unless the focus was moved meanwhile from where it fell when the button
// went off, or fell in a field. A step that failed or was cancelled stays where Enter tries it
// again, a handler that moves the focus on afterwards starts from there, and a control the
// person left the focus on elsewhere keeps it. ControlsOff keeps this rule; a window that turns
// its controls off otherwise (the main window while a tool runs) keeps it through this.
class FocusBack {
 public:
  FocusBack() = default;
  // Before `controls` go off.
  explicit FocusBack(const std::vector<QWidget*>& controls);
  // Once they are off: where the focus fell.
  void Fell();
  // Once they are back on.
  void Return() const;

 private:
  QPointer<QWidget> hadFocus, focusFell;
};

// Turns each of `controls` off with `off`, the one that holds its window's focus (or holds the
// control that does) last. Turned off, a focused control hands the focus on to the next one still
// on, which the next turn-off would take again: the focus ran through every control of the
// window, and a reader, told of each, was still working through them when the run's news came,
// and lost it. Every lock of a window's controls turns them off through this.
void TurnOffFocusedLast(const std::vector<QWidget*>& controls, const std::function<void(QWidget*)>& off);

// Turns the given controls off; each gets back the state it had before (one that was off stays
// off, one gone meanwhile is skipped) when this goes. Input the window system held while the lock
// was on (a run that lets no input through, or none since its last wait) is delivered first,
// while the controls are still off: a click on one of them, Esc or the close box of a dialog
// whose Close is among them does nothing, as it would have done during the run. Input stamped
// during the lock that comes later still (held back by another client of the window system) is
// dropped for a while after it. Every screen reader's press that waits is refused before the
// controls come back (RunEnded, PressGate.h). The focus goes back as FocusBack gives it.
class ControlsOff {
 public:
  explicit ControlsOff(std::initializer_list<QWidget*> controls);
  explicit ControlsOff(const std::vector<QWidget*>& controls);
  ~ControlsOff();
  ControlsOff(ControlsOff&& other) noexcept = default;
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;
  ControlsOff& operator=(ControlsOff&&) = delete;

 private:
  void TurnOff(QWidget* w);
  std::vector<std::pair<QPointer<QWidget>, bool>> saved;
  std::vector<QPointer<QWidget>> windows;  // the controls' windows, each marked as running once
  FocusBack focus;
  std::uint64_t lockedAt;  // InputClockNow() at the start
};

// Lets every window of the program paint once during work that waits on no meter (a long
// conversion), by the rule of the waits on one: the person's input and the close boxes are taken
// and go, nothing of it acts, and timers wait for the event loop (a screen reader's reads, which
// come over a socket, are answered).
void PaintWindowsOnly();

// For a run whose waits let no input through (paint and timer events only) and that turns no
// control off: when this goes, the input the window system held for the run is taken and
// ignored, as a form whose every control was off would ignore it. Nothing the person did during
// the run acts once it has ended.
// With `window` (the run's), input stamped during the run that comes after that pass (the window
// system handed it on a moment late) is dropped for a while too, as after a ControlsOff; the
// screen reader's presses that wait are refused either way.
// With `isRun`, it stands around a run of `window` (the spectrum's sweep), which gives its controls
// back before its end (its last point sets them): every control of `window` that is on is taken
// off again for that pass and the drain and given back only after them, so that a control that
// shows on takes its click; then the run's end is told to a screen reader (ReaderNews.h).
class HeldInputIgnored {
 public:
  explicit HeldInputIgnored(QWidget* window = nullptr, bool isRun = false);
  ~HeldInputIgnored();
  HeldInputIgnored(const HeldInputIgnored&) = delete;
  HeldInputIgnored& operator=(const HeldInputIgnored&) = delete;

 private:
  QPointer<QWidget> window;
  std::uint64_t startedAt;
  bool isRun;
};

// The controls of `window` that are on now and take the focus, its own (not those of a window it
// holds): what a lock over a window's every control turns off.
std::vector<QWidget*> ControlsOnIn(const QWidget& window);

// Runs `close` (a reject, done or close of the top level `window`) as the program's own: a sink
// that takes the close box's requests (PaintWindowsOnly, a wait on the meter) lets it through. Qt
// hands a top level's close from code to its native window as the window system hands it the
// close box's, so the two look alike there.
void CloseFromCode(QWidget& window, const std::function<void()>& close);
// Whether a close request reaching the native window `watched` is the program's own
// (CloseFromCode), not the close box's.
bool ClosingFromCode(const QObject* watched);

}  // namespace cv

#pragma once
// A screen reader's press is no input event. It comes as a request the program serves among its
// other events (over the accessibility bus) and runs the control's action at once: a wait that
// serves the window while a run talks to the meter would let it open a box, start another
// exchange or change what the run works on, past the filter that holds the person's clicks and
// keys back. Every control's accessible object is made here, Qt's own wrapped in one that hands
// each press to the application's event filters first as an AccessiblePress event: whoever
// serves a run decides it there as it decides a click (the tool's Stop acts, a leave is held,
// typing reaches the field being edited, the rest is refused). Where no filter takes it, the
// press runs as Qt's own object runs it. What a reader reads is Qt's own answer.
#include <QEvent>
#include <QString>
#include <chrono>

#include "Clock.h"

class QObject;
class QWidget;

namespace cv {

class AccessiblePress : public QEvent {
 public:
  // What is asked: an action by its name (press, toggle, show menu, increase, set focus...), a
  // new value, a change of the text, a change of a list's selection.
  enum class Kind { Action, Value, Text, Selection };
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1021);

  AccessiblePress(Kind kind, const QString& action) : QEvent(kType), kind(kind), action(action) {}

  // Moving the focus, which a click on the control would do too, is no press of it.
  bool MovesFocusOnly() const;

  const Kind kind;
  const QString action;
  // Set by the filter that took the press: it acts no further (the filter may have acted for it,
  // as the seam presses the tool's Stop itself).
  bool refused = false;
};

// Whether a press of `control` (a widget, a menu item, or the widget a part of it such as a
// list's cell belongs to) is refused: it is sent to the application's event filters as an
// AccessiblePress, and then acts only where a click could: the control and its window shown,
// the control on, and the window under no modal one.
bool AccessiblePressRefused(QObject* control, AccessiblePress::Kind kind, const QString& action = {});

// A run's lock has ended (ControlsOff, HeldInputIgnored), its controls not yet back: every
// press already waiting for the program is taken and refused, however long the run made it wait
// (a reader asks again as each answer comes, so the presses it held come one after another).
// Only presses hold it: a reader's reads are answered meanwhile, and with no press coming it
// ends at once. The person's input stays held for after it. A press made after that acts as a
// click made then would. `clock` times it (a test's fake one counts its passes).
void RunEnded(Clock& clock = SystemClock());

// For its life every press is refused: the passes that hand on what came during a run (the end
// of a lock, work that lets the windows paint) and the pumps that hold the person's input back
// act on nothing.
class PressesRefused {
 public:
  PressesRefused();
  ~PressesRefused();
  PressesRefused(const PressesRefused&) = delete;
  PressesRefused& operator=(const PressesRefused&) = delete;

 private:
  QObject* sink;
};

// Installs the controls' accessible objects for the whole application, after the application
// object exists and after every other factory (the last installed is asked first), before a
// screen reader or a test asks for any control. A second call changes nothing.
void InstallPressGate();

}  // namespace cv

#pragma once
// How a window meets the screen and the window manager. A window with a list, a log or a trace
// may be enlarged (the maximise box included) and what it shows grows with it; a window laid out
// at fixed places that is larger than a small screen (1024x600) scrolls instead of running off it.
#include <QSize>
#include <vector>

class QWidget;

namespace cv {

// The room a window's frame takes beyond its client area under a window manager (title bar and
// borders), which a window must leave on the screen besides its own size.
inline constexpr QSize kFrameAllowance{8, 32};
// The smallest screen the program's windows are made for.
inline constexpr QSize kSmallScreen{1024, 600};

// A window laid out by a layout that the person may size: the maximise box beside the others, no
// fixed-size hint; the layout decides what grows (its stretch factors) and how small it may be.
// It opens no larger than the room its screen has: where even the least size its layout allows
// is larger than that room, its contents go into a scroll area that still grows them with the
// window, and the control that takes the focus is scrolled into view.
void LetResize(QWidget& window);

// A control of a window laid out at fixed places that grows with the window: across (its width),
// down (its height) or both.
struct Growing {
  QWidget* control;
  bool across = true;
  bool down = true;
};

// A window whose controls sit at fixed places: its present size becomes its least, it may be
// sized and maximised, and as it grows each of `growing` grows by as much, the controls right of
// a control growing across move right with the window's right edge and those under a control
// growing down (below it and overlapping its width) move down with its bottom, so every other
// control keeps its place beside them: buttons right of a trace keep their rows.
// Controls the window makes or moves later follow the same rule. Where the window is larger than
// the room its screen has when it is first shown, its controls go into a scroll area, as
// `ScrollWhenLarger` has it, and still grow as the window is enlarged past its size.
void GrowWithWindow(QWidget& window, std::vector<Growing> growing);

// A window laid out at fixed places that may be larger than the screen: its controls go into a
// scroll area, the window opens at its full size where the screen has room for it with its frame
// and at the room there is where it has not, and it may be sized (no larger than its controls
// need). The control that takes the focus is scrolled into view. Call it once the window's
// controls are all made and its fixed size set.
void ScrollWhenLarger(QWidget& window);

// Every other window of the program (not Qt's own dialogs) that is larger than the room its
// screen has when it is first shown: one laid out by a layout whose least size is larger scrolls
// as `LetResize` has it, one at fixed places as `ScrollWhenLarger` has it, and either opens no
// larger than the room. Windows that fit stay as they are. Called once the application is made.
void FitEveryWindowToItsScreen();

// The size the window takes on a screen whose free room is `room` (its frame left aside): its own
// size, or for a window that may scroll or shrink to fit, no more than the room.
QSize SizeOnScreen(const QWidget& window, QSize room);

// The free room of the screen the window shows on, its frame left aside.
QSize ScreenRoom(const QWidget& window);
// For tests: the room every window is shown in from now on in place of its screen's, or an empty
// size for the screens' own again; gives back the room in force before.
QSize SetScreenRoomForTests(QSize room);

}  // namespace cv

#pragma once
// What the mouse reaches by a double-click, a right-click, a press, a drag or a release, the
// keyboard and a screen reader reach too. Every control of the program that handles a
// double-click or has a context menu calls KeyRoads where that handler is made, and one whose
// mouse presses, drags or releases act takes ActionRoads; a source scan (test_platform) holds it.
#include <QList>

class QAbstractItemView;
class QAction;
class QWidget;

namespace cv {

// Gives `control` the keys of its mouse roads:
// - an item view's double-click: Return or Enter on its current item (enabled) does what a
//   double-click on it does (the view tells `doubleClicked`, and every `itemDoubleClicked`
//   follows), and a screen reader's press of an item is its click and then that;
// - a context menu: the control takes the focus (Tab and a click) and the Menu key or Shift+F10
//   opens its menu where the current item is, or at its middle, as a right-click there does.
void KeyRoads(QWidget* control);

// Gives `control` what its mouse road does as `actions`, each the control's own (the control
// keeps them): its shortcut acts while the control has the focus (Tab and a click give it), a
// screen reader finds it by its text among the control's actions, and the control's tip tells
// each key. `press`, one of them, is also the control's press where Qt gives it none (a link's
// opening). An action that is off acts by neither.
void ActionRoads(QWidget* control, const QList<QAction*>& actions, QAction* press = nullptr);

// Makes the screen reader's side of the roads: the actions ActionRoads gives, and a context menu
// on screen (the Menu key's and Shift+F10's above all) among the application's children, where a
// reader looks for what opened. Installed once the application object exists and before the
// press gate, which wraps what these give.
void InstallReaderRoads();

// Whether `view` gives its double-click the keys, and what they do on its current item.
bool HasItemRoad(const QAbstractItemView& view);
void TakeItemRoad(QAbstractItemView& view);

}  // namespace cv

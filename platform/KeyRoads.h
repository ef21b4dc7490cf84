#pragma once
// What the mouse reaches by a double-click or a right-click, the keyboard and a screen reader
// reach too. Every control of the program that handles a double-click or has a context menu
// calls KeyRoads where that handler is made; a source scan (test_platform) holds it.
class QAbstractItemView;
class QWidget;

namespace cv {

// Gives `control` the keys of its mouse roads:
// - an item view's double-click: Return or Enter on its current item (enabled) does what a
//   double-click on it does (the view tells `doubleClicked`, and every `itemDoubleClicked`
//   follows), and a screen reader's press of an item is its click and then that;
// - a context menu: the control takes the focus (Tab and a click) and the Menu key or Shift+F10
//   opens its menu where the current item is, or at its middle, as a right-click there does.
void KeyRoads(QWidget* control);

// Whether `view` gives its double-click the keys, and what they do on its current item.
bool HasItemRoad(const QAbstractItemView& view);
void TakeItemRoad(QAbstractItemView& view);

}  // namespace cv

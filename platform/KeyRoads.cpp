#include "KeyRoads.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace cv {

namespace {

// Kept on the view itself: the host and each plug-in carry their own copy of this code.
constexpr const char* kItemRoadProperty = "cvItemRoad";
constexpr const char* kRoadsProperty = "cvKeyRoads";

bool Clickable(const QModelIndex& item) { return item.isValid() && (item.flags() & Qt::ItemIsEnabled); }

bool OpensTheMenu(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

bool Activates(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

class Roads : public QObject {
 public:
  explicit Roads(QWidget* control) : QObject(control), control(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != control) return false;
    if (event->type() == QEvent::ContextMenu) {
      // The window system may make its own event of the Menu key after the key, which has
      // opened the menu already.
      const bool doubled = menuKeyTaken && event->spontaneous() &&
                           static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
      menuKeyTaken = false;
      return doubled;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    menuKeyTaken = false;
    if (OpensTheMenu(key)) {
      OpenMenu();
      menuKeyTaken = key.key() == Qt::Key_Menu;
      return true;
    }
    // Return takes the item's road rather than the dialog's default button (an item being
    // edited has the keys in its editor).
    auto* view = qobject_cast<QAbstractItemView*>(control.data());
    if (view && Activates(key) && Clickable(view->currentIndex())) {
      TakeItemRoad(*view);
      return true;
    }
    return false;
  }

 private:
  // As a right-click where the current item is (a view's handler finds the item by the place,
  // in its viewport), or at the control's middle. Posted: the menu opens once the key is done.
  void OpenMenu() {
    QWidget* at = control;
    QPoint place = control->rect().center();
    if (auto* view = qobject_cast<QAbstractItemView*>(control.data())) {
      at = view->viewport();
      const QRect item = view->visualRect(view->currentIndex());
      place = item.isValid() && at->rect().intersects(item) ? item.center() : at->rect().center();
    }
    QCoreApplication::postEvent(control, new QContextMenuEvent(QContextMenuEvent::Keyboard, place,
                                                               at->mapToGlobal(place), Qt::NoModifier));
  }

  QPointer<QWidget> control;
  bool menuKeyTaken = false;
};

}  // namespace

void KeyRoads(QWidget* control) {
  if (!control || control->property(kRoadsProperty).toBool()) return;
  control->setProperty(kRoadsProperty, true);
  if (!(control->focusPolicy() & Qt::TabFocus)) control->setFocusPolicy(Qt::StrongFocus);
  if (auto* view = qobject_cast<QAbstractItemView*>(control)) view->setProperty(kItemRoadProperty, true);
  control->installEventFilter(new Roads(control));
}

bool HasItemRoad(const QAbstractItemView& view) { return view.property(kItemRoadProperty).toBool(); }

void TakeItemRoad(QAbstractItemView& view) {
  const QModelIndex item = view.currentIndex();
  if (Clickable(item)) emit view.doubleClicked(item);
}

}  // namespace cv

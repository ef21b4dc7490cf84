#include "KeyRoads.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "Captions.h"
#include "OverQtsOwn.h"
#include "PressGate.h"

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

constexpr const char* kActionRoadsProperty = "cvActionRoads";
constexpr const char* kPressRoadProperty = "cvPressRoad";
constexpr const char* kPlainTipProperty = "cvTipWithoutKeys";

QList<QAction*> RoadActions(const QWidget* control) {
  QList<QAction*> roads;
  for (QAction* action : control->actions())
    if (action->property(kActionRoadsProperty).toBool()) roads << action;
  return roads;
}

QString ActionName(const QAction* action) { return WithoutAccessKeys(action->text()).trimmed(); }

// A control given ActionRoads: Qt's actions, then the roads' by their texts.
class WithRoadActions : public OverQtsOwn, public QAccessibleActionInterface {
 public:
  using OverQtsOwn::OverQtsOwn;

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return OverQtsOwn::interface_cast(type);
  }
  QStringList actionNames() const override {
    QStringList names = Own() ? Own()->actionNames() : QStringList();
    if (Press() && !names.contains(pressAction())) names.prepend(pressAction());
    for (QAction* road : Roads()) names << ActionName(road);
    return names;
  }
  QString localizedActionName(const QString& name) const override {
    if (Own() && Own()->actionNames().contains(name)) return Own()->localizedActionName(name);
    if (QAction* road = Road(name); road && name != pressAction()) return ActionName(road);
    return QAccessibleActionInterface::localizedActionName(name);
  }
  QString localizedActionDescription(const QString& name) const override {
    if (Own() && Own()->actionNames().contains(name)) return Own()->localizedActionDescription(name);
    QAction* road = Road(name);
    return road ? road->toolTip() : QString();
  }
  void doAction(const QString& name) override {
    if (Own() && Own()->actionNames().contains(name)) return Own()->doAction(name);
    const QPointer<QAction> road = Road(name);
    if (!road) return;
    // As a click: once the reader has its answer, and only where a press acts then.
    const QPointer<QObject> control = object();
    QMetaObject::invokeMethod(
        road,
        [road, control, name] {
          if (road && control && road->isEnabled() &&
              !AccessiblePressRefused(control, AccessiblePress::Kind::Action, name))
            road->trigger();
        },
        Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (Own() && Own()->actionNames().contains(name)) return Own()->keyBindingsForAction(name);
    QAction* road = Road(name);
    return road && !road->shortcut().isEmpty() ? QStringList{road->shortcut().toString(QKeySequence::NativeText)}
                                               : QStringList();
  }

 private:
  QAccessibleActionInterface* Own() const {
    return inner->actionInterface();
  }
  QList<QAction*> Roads() const {
    auto* w = qobject_cast<QWidget*>(object());
    QList<QAction*> on;
    if (w)
      for (QAction* road : RoadActions(w))
        if (road->isEnabled() && road->isVisible()) on << road;
    return on;
  }
  QAction* Press() const {
    for (QAction* road : Roads())
      if (road->property(kPressRoadProperty).toBool()) return road;
    return nullptr;
  }
  QAction* Road(const QString& name) const {
    if (name == pressAction()) return Press();
    for (QAction* road : Roads())
      if (ActionName(road) == name) return road;
    return nullptr;
  }
};

// A menu opened on its own (a context menu) rather than from a menu bar or another menu.
bool StandsAlone(const QMenu* menu) {
  if (!menu || !menu->isWindow()) return false;
  for (QObject* holder : menu->menuAction()->associatedObjects())
    if (holder != menu && (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder))) return false;
  return true;
}

QList<QMenu*> ContextMenusOnScreen() {
  QList<QMenu*> menus;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible() && StandsAlone(menu)) menus << menu;
  return menus;
}

// Qt leaves a popup window out of the application's children and gives a context menu the
// window it was made for as its parent, which does not list it either: a reader walking the
// tree never meets it. The application lists the context menus on screen, and they name it as
// their parent.
class ApplicationWithMenus : public OverQtsOwn {
 public:
  using OverQtsOwn::OverQtsOwn;
  int childCount() const override { return inner->childCount() + static_cast<int>(ContextMenusOnScreen().size()); }
  QAccessibleInterface* child(int index) const override {
    const int own = inner->childCount();
    if (index < own) return inner->child(index);
    const QList<QMenu*> menus = ContextMenusOnScreen();
    return index - own < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - own]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int own = inner->indexOfChild(child);
    if (own >= 0 || !child) return own;
    const int menu = static_cast<int>(ContextMenusOnScreen().indexOf(qobject_cast<QMenu*>(child->object())));
    return menu < 0 ? -1 : inner->childCount() + menu;
  }
};

class ContextMenuInTree : public OverQtsOwn {
 public:
  using OverQtsOwn::OverQtsOwn;
  QAccessibleInterface* parent() const override {
    auto* menu = qobject_cast<QMenu*>(object());
    if (menu && StandsAlone(menu)) return QAccessible::queryAccessibleInterface(qApp);
    return inner->parent();
  }
};

// Set while Qt's own object is asked for, so that this factory lets the others answer.
bool askingOthers = false;

QAccessibleInterface* QtsOwn(QObject* object) {
  askingOthers = true;
  QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
  askingOthers = false;
  return own;
}

QAccessibleInterface* ReaderRoadsFactory(const QString&, QObject* object) {
  if (askingOthers || !object) return nullptr;
  if (object == QCoreApplication::instance()) {
    QAccessibleInterface* own = QtsOwn(object);
    return own ? new ApplicationWithMenus(own) : nullptr;
  }
  auto* w = qobject_cast<QWidget*>(object);
  if (!w) return nullptr;
  if (qobject_cast<QMenu*>(w)) {
    QAccessibleInterface* own = QtsOwn(object);
    return own ? new ContextMenuInTree(own) : nullptr;
  }
  if (!w->property(kActionRoadsProperty).toBool()) return nullptr;
  QAccessibleInterface* own = QtsOwn(object);
  return own ? new WithRoadActions(own) : nullptr;
}

// Asked for afresh: an object made before the roads (or before this factory) would stay.
void ForgetObjectOf(QObject* object) {
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void ActionRoads(QWidget* control, const QList<QAction*>& actions, QAction* press) {
  if (!control || actions.isEmpty()) return;
  if (!(control->focusPolicy() & Qt::TabFocus)) control->setFocusPolicy(Qt::StrongFocus);
  for (QAction* action : actions) {
    action->setProperty(kActionRoadsProperty, true);
    action->setProperty(kPressRoadProperty, action == press);
    action->setShortcutContext(Qt::WidgetShortcut);
    control->addAction(action);
  }
  const bool first = !control->property(kActionRoadsProperty).toBool();
  control->setProperty(kActionRoadsProperty, true);
  if (first) control->setProperty(kPlainTipProperty, control->toolTip());
  QStringList tip;
  if (const QString plain = control->property(kPlainTipProperty).toString(); !plain.isEmpty()) tip << plain;
  for (QAction* road : RoadActions(control))
    if (!road->shortcut().isEmpty())
      tip << road->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(": ") + ActionName(road);
  control->setToolTip(tip.join(QLatin1Char('\n')));
  ForgetObjectOf(control);
}

void InstallReaderRoads() {
  QCoreApplication* app = QCoreApplication::instance();
  constexpr const char* kInstalled = "cvReaderRoadsInstalled";
  if (!app || app->property(kInstalled).toBool()) return;
  app->setProperty(kInstalled, true);
  QAccessible::installFactory(&ReaderRoadsFactory);
  // The bridge may have asked for the application's object already.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(app);
  if (made && !dynamic_cast<ApplicationWithMenus*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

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

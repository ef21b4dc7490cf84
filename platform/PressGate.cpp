#include "PressGate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <QWindow>
#include <utility>
#include <vector>

#include "Captions.h"
#include "Clock.h"
#include "KeyRoads.h"
#include "OverQtsOwn.h"
#include "ReaderNames.h"

namespace cv {

bool AccessiblePress::MovesFocusOnly() const {
  return kind == Kind::Action && action == QAccessibleActionInterface::setFocusAction();
}

namespace {

// What a click or typing does nothing to: Qt's own objects open an off combo box's list, set an
// off spin box's value and write into a read-only text.
bool Inert(QObject* control, AccessiblePress::Kind kind) {
  auto* w = qobject_cast<QWidget*>(control);
  if (!w) return false;
  if (!w->isEnabled()) return true;
  if (kind != AccessiblePress::Kind::Text) return false;
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(w)) return e->isReadOnly();
  if (auto* e = qobject_cast<QAbstractSpinBox*>(w)) return e->isReadOnly();
  return false;
}

void ActOnceFieldsAreLeft(QObject* control, AccessiblePress::Kind kind, const QString& action,
                          std::function<void()> act);

// How a press that acts acts. The program's handlers listen to what a click tells (a button's
// `clicked`, its group's `idClicked`, a list's current row), which Qt's own objects leave untold:
// they toggle a check box or a radio button, and select a list's row without making it current,
// so that a reader's pick is not the one the next step works on. A press is then the click.

// The click runs as the events next run, once the reader's request has had its answer: the
// reader waits for that answer, and a click that opens a window would hold it for as long as the
// window is open. The press is asked of the filters again as the click runs, and acts only where
// a press acts then (Qt's own clicks a push button from a timer that nothing asks).
void ClickOnceAnswered(QObject* control, AccessiblePress::Kind kind, const QString& action,
                       std::function<void()> click) {
  QMetaObject::invokeMethod(
      control,
      [control, kind, action, click = std::move(click)] {
        if (!AccessiblePressRefused(control, kind, action)) ActOnceFieldsAreLeft(control, kind, action, click);
      },
      Qt::QueuedConnection);
}

bool WidgetReachable(const QWidget* w);
bool Reachable(QObject* control);

// What a person types into, its value taken by its exit check.
bool IsField(const QObject* control) {
  return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
         qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

// The fields whose text or value a reader set over the bus without entering them (voice input, an
// on-screen keyboard, a script): nothing left them, so their exit check, which takes the typed
// value or refuses it, has not run, and the next step would work on the value kept before while
// the field shows the one set. Each is left as a click elsewhere leaves a field typed in: before a
// press or a click acts elsewhere, or a key is pressed there. Entered, it is a field like any
// other, which the focus moving leaves.
class FieldsTypedByAReader : public QObject {
 public:
  static FieldsTypedByAReader& Of() {
    static QPointer<FieldsTypedByAReader> one;
    if (!one) one = new FieldsTypedByAReader(QCoreApplication::instance());
    return *one;
  }

  void Typed(QObject* control) {
    auto* field = qobject_cast<QWidget*>(control);
    if (!field || !IsField(field) || field->hasFocus()) return;
    for (const QPointer<QWidget>& f : fields)
      if (f == field) return;
    if (fields.empty() && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    fields.push_back(field);
  }

  // Leaves each such field but `control` itself (typed again, it is still being typed in) and
  // `leaving` (the focus moving leaves it): each is told so, as when a click lands elsewhere, and
  // its check runs. Calls `before` with each field's window before it is told.
  void LeaveAllBut(const QObject* control, const QWidget* leaving = nullptr,
                   const std::function<void(QWidget* window)>& before = {}) {
    std::vector<QPointer<QWidget>> typed;
    typed.swap(fields);
    for (const QPointer<QWidget>& field : typed)
      if (field && field == control) fields.push_back(field);
    if (fields.empty() && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QWidget>& field : typed) {
      if (!field || field == control || field == leaving || field->hasFocus()) continue;
      if (before) before(field->window());
      QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
      QCoreApplication::sendEvent(field, &out);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        Forget(watched);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        if (!watched->isWidgetType() || Within(static_cast<QWidget*>(watched))) break;
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
          const int key = static_cast<QKeyEvent*>(event)->key();
          if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
              key == Qt::Key_AltGr)
            break;
        }
        LeaveAllBut(nullptr);
        break;
      default: break;
    }
    return false;
  }

 private:
  using QObject::QObject;
  void Forget(const QObject* field) {
    const auto at = std::find(fields.begin(), fields.end(), field);
    if (at == fields.end()) return;
    fields.erase(at);
    if (fields.empty() && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  }
  // Input to a field itself (its spin box's text, its page) is typing in it.
  bool Within(const QWidget* target) const {
    for (const QPointer<QWidget>& field : fields)
      if (field && (field == target || field->isAncestorOf(target))) return true;
    return false;
  }

  std::vector<QPointer<QWidget>> fields;
};

// A press that acts at once (Qt's own action, a value, a text, a selection) acts once every field
// a reader typed into elsewhere has been left.
void LeaveFieldsTypedElsewhere(QObject* control) {
  if (QCoreApplication::instance()) FieldsTypedByAReader::Of().LeaveAllBut(control);
}

// Runs `act` as a click on `control` runs: where a click moves the focus the press moves it first,
// leaving the field that had it, and every field a reader typed into without entering it is left
// too; each field left runs its exit check, which takes the typed value or refuses it. In a window
// that is not active no focus event comes: the field is told it was left, as the click that
// activates the window and then lands on the control tells it. A check that refuses gives the
// focus back, often on the next turn of the event loop once the focus change under way is over,
// and a click's release comes only after that turn: so where a field was left, `act` comes on the
// next turn, after the events this one posted, and only if the press still acts there and the
// focus is still where the press put it (a field that takes it back keeps the control from
// acting, as it keeps a click). The turn is the event loop's own: no pump here lets other input
// act under the press.
void ActOnceFieldsAreLeft(QObject* control, AccessiblePress::Kind kind, const QString& action,
                          std::function<void()> act) {
  const QPointer<QObject> guard(control);
  // Each window touched, with where its focus is to stay.
  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> stays;
  bool left = false;
  QWidget* leaving = nullptr;
  if (auto* widget = qobject_cast<QWidget*>(control)) {
    QWidget* window = widget->window();
    if ((widget->focusPolicy() & Qt::ClickFocus) && !widget->hasFocus()) {
      const QPointer<QWidget> was = window->focusWidget();
      const bool active = window->isActiveWindow();
      leaving = was;
      left = was && was != widget;
      widget->setFocus(Qt::MouseFocusReason);
      if (!active && left && was) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(was, &out);
      }
      if (!guard) return;
      stays.emplace_back(window, widget);
    } else {
      stays.emplace_back(window, window->focusWidget());
    }
  }
  if (QCoreApplication::instance())
    FieldsTypedByAReader::Of().LeaveAllBut(control, leaving, [&](QWidget* window) {
      left = true;
      stays.emplace_back(window, window->focusWidget());
    });
  const auto stayed = [stays] {
    for (const auto& [window, focus] : stays)
      if (window && window->focusWidget() != focus.data()) return false;
    return true;
  };
  if (!left) {
    if (guard && Reachable(guard) && stayed()) act();
    return;
  }
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [guard, kind, action, act = std::move(act), stayed] {
        if (guard && stayed() && !AccessiblePressRefused(guard, kind, action)) act();
      },
      Qt::QueuedConnection);
}

// A press of a button, a check box or a radio button is its click. A button with a menu opens
// its menu as Qt's own does; moving the focus is no click.
bool ClickedAsAButton(QObject* control, const QString& action) {
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button || action == QAccessibleActionInterface::setFocusAction()) return false;
  if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu()) return false;
  if (auto* tool = qobject_cast<QToolButton*>(button);
      tool && (tool->menu() || (tool->defaultAction() && tool->defaultAction()->menu())))
    return false;
  const QPointer<QAbstractButton> guard(button);
  ClickOnceAnswered(button, AccessiblePress::Kind::Action, action, [guard] {
    if (guard) guard->click();
  });
  return true;
}

// A press of a menu item triggers it as a click on it does, closing the menus it is shown in; a
// press that opens a submenu opens it as Qt's own does. Returns whether it was the item's click.
bool ClickedAsAMenuItem(QObject* control, const QString& action) {
  auto* item = qobject_cast<QAction*>(control);
  if (!item || item->menu() || action != QAccessibleActionInterface::pressAction()) return false;
  const QPointer<QAction> guard(item);
  ClickOnceAnswered(item, AccessiblePress::Kind::Action, action, [guard] {
    if (!guard) return;
    for (QObject* holder : guard->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->isVisible()) menu->hide();
    if (guard) guard->trigger();
  });
  return true;
}

// A press of a combo box opens its list as a click on it does: the focus comes to it first, so
// the field it leaves runs its check. While its list is open, the list holds the press.
bool OpenedAsAComboBox(QObject* control, const QString& action) {
  auto* combo = qobject_cast<QComboBox*>(control);
  if (!combo ||
      (action != QAccessibleActionInterface::pressAction() && action != QAccessibleActionInterface::showMenuAction()))
    return false;
  const QPointer<QComboBox> guard(combo);
  ClickOnceAnswered(combo, AccessiblePress::Kind::Action, action, [guard] {
    if (guard && !guard->view()->isVisible()) guard->showPopup();
  });
  return true;
}

// The combo box whose list `view` is: an item picked there is the combo box's pick.
QComboBox* ComboOfList(const QAbstractItemView* view) {
  for (QWidget* up = view->parentWidget(); up; up = up->parentWidget())
    if (auto* combo = qobject_cast<QComboBox*>(up)) return combo->view() == view ? combo : nullptr;
  return nullptr;
}

// The combo box takes its pick from its list's release of the mouse or from Return, never from
// what the list tells of a click: the press is Return on the item, made current.
void PickInComboList(QAbstractItemView* view) {
  const QPointer<QAbstractItemView> guard(view);
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &override);
  if (!guard || !guard->isVisible()) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &press);
}

// The item a view's accessible object names by `row` and `column`: a tree counts the rows it
// shows, expanded ones' children among them; a list or a table its model's rows.
QModelIndex IndexOf(const QAbstractItemView& view, int row, int column) {
  const QAbstractItemModel* model = view.model();
  if (!model || row < 0 || column < 0) return {};
  if (auto* tree = qobject_cast<const QTreeView*>(&view)) {
    QModelIndex at = model->index(0, 0, tree->rootIndex());
    for (int i = 0; i < row && at.isValid(); ++i) at = tree->indexBelow(at);
    return at.isValid() ? at.siblingAtColumn(column) : QModelIndex();
  }
  return model->index(row, column, view.rootIndex());
}

bool Clickable(const QModelIndex& item) { return item.isValid() && (item.flags() & Qt::ItemIsEnabled); }

// An item's tick turned as a click on it turns it: a third state only where the item has one.
void TurnTick(QAbstractItemModel& model, const QModelIndex& item) {
  const Qt::ItemFlags flags = item.flags();
  const QVariant now = item.data(Qt::CheckStateRole);
  if (!(flags & Qt::ItemIsUserCheckable) || !now.isValid()) return;
  auto state = static_cast<Qt::CheckState>(now.toInt());
  if (flags & Qt::ItemIsUserTristate) state = static_cast<Qt::CheckState>((state + 1) % 3);
  else state = state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  model.setData(item, state, Qt::CheckStateRole);
}

// A click on `index` of `view`: it becomes the current item with the selection a click gives
// (the view's own rule for its selection mode), and the view tells it pressed and clicked as it
// tells a click of the mouse. An item that is off takes no click. Returns whether one comes.
// With `road`, the item then does what Return does on it where the view gives its double-click
// that key (cv::KeyRoads): the reader's press of the item. With `tick`, the click is on the
// item's tick, which it turns as the view's own click there does (the handlers follow the model).
bool ClickItem(QAbstractItemView* view, const QModelIndex& index, AccessiblePress::Kind kind, const QString& action,
               bool road = false, bool tick = false) {
  if (!Clickable(index)) return false;
  const QPersistentModelIndex item(index);
  const QPointer<QAbstractItemView> guard(view);
  ClickOnceAnswered(view, kind, action, [guard, item, road, tick] {
    if (!guard || !Clickable(item)) return;
    QAbstractItemView* view = guard;
    view->setCurrentIndex(item);
    if (view->currentIndex() != item) return;
    if (ComboOfList(view)) {
      PickInComboList(view);
      return;
    }
    // The handlers may change the model or close the window.
    emit view->pressed(item);
    if (!guard || !item.isValid()) return;
    if (tick) TurnTick(*view->model(), item);
    if (!guard || !item.isValid()) return;
    emit view->clicked(item);
    if (guard && item.isValid() && view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view))
      emit view->activated(item);
    if (road && guard && item.isValid() && guard->currentIndex() == item) TakeItemRoad(*guard);
  });
  return true;
}

// Whether a modal window keeps clicks from `window`, by Qt's own rule: the newest modal window
// lets through only itself and what it holds (a box it opened); one modal to its window blocks
// only the windows that hold it.
bool BlockedByModal(QWindow* window) {
  QWindow* newest = QGuiApplication::modalWindow();
  if (!newest) return false;
  std::vector<QWindow*> modals{newest};
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w != newest && w->isVisible() && w->modality() != Qt::NonModal) modals.push_back(w);
  for (QWindow* modal : modals) {
    if (window == modal || modal->isAncestorOf(window, QWindow::IncludeTransients)) return false;
    if (modal->modality() != Qt::WindowModal) return true;
    for (QWindow* w = window; w; w = w->parent(QWindow::IncludeTransients))
      if (w->isAncestorOf(modal, QWindow::IncludeTransients)) return true;
  }
  return false;
}

// Whether an open popup (a combo box's list, a menu) keeps clicks from `w`: a click outside every
// open popup only closes it.
bool BlockedByPopup(const QWidget* w) {
  if (!QApplication::activePopupWidget()) return false;
  const QWidget* window = w->window();
  return window->windowType() != Qt::Popup || !window->isVisible();
}

// A control a click reaches: shown in a window that is shown, on, under no modal window and
// outside no open popup.
bool WidgetReachable(const QWidget* w) {
  if (!w || !w->isVisible() || !w->isEnabled()) return false;
  QWindow* window = w->window()->windowHandle();
  return window && !BlockedByModal(window) && !BlockedByPopup(w);
}

// A menu item a click reaches: on and shown, in a menu on screen or in a menu bar, or in a closed
// menu under an item that is itself reachable (where a reader presses a menu bar's items). A
// hidden window's menu bar (the text editor, made once and hidden) reaches nothing.
bool ItemReachable(const QAction* item, int depth = 0) {
  if (!item || !item->isEnabled() || !item->isVisible() || depth > 16) return false;
  for (QObject* holder : item->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(holder)) {
      if (menu->isVisible() ? WidgetReachable(menu) : menu->isEnabled() && ItemReachable(menu->menuAction(), depth + 1))
        return true;
    } else if (auto* bar = qobject_cast<QMenuBar*>(holder)) {
      if (WidgetReachable(bar)) return true;
    }
  }
  return false;
}

bool Reachable(QObject* control) {
  if (auto* item = qobject_cast<QAction*>(control)) return ItemReachable(item);
  if (control->isWidgetType()) return WidgetReachable(static_cast<QWidget*>(control));
  return true;
}

qint64 MonotonicMs() {
  QElapsedTimer now;
  now.start();
  return now.msecsSinceReference();
}

// When a reader's press last reached the program, and how many have, whatever became of them.
// Kept on the application itself: the host and each plug-in carry their own copy of this code,
// and the host's gate takes the presses that a plug-in's lock drains.
constexpr const char* kLastPressProperty = "cvPressLastAt";
constexpr const char* kPressCountProperty = "cvPressCount";

// Only a press is stamped: a reader that keeps reading (its own walk of the tree, or the answers
// to what a run tells it) changes nothing, and must not hold the controls back from the person.
void StampPress() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->setProperty(kLastPressProperty, MonotonicMs());
    app->setProperty(kPressCountProperty, app->property(kPressCountProperty).toLongLong() + 1);
  }
}

qint64 PressCount() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app ? app->property(kPressCountProperty).toLongLong() : 0;
}

qint64 SinceLastPressMs() {
  const QCoreApplication* app = QCoreApplication::instance();
  const QVariant at = app ? app->property(kLastPressProperty) : QVariant();
  return at.isValid() ? MonotonicMs() - at.toLongLong() : std::numeric_limits<qint64>::max();
}

}  // namespace

bool AccessiblePressRefused(QObject* control, AccessiblePress::Kind kind, const QString& action) {
  if (!control || !QCoreApplication::instance()) return false;
  StampPress();
  // The filters first: a run's seam takes a press of the greyed Close as it takes a click on it.
  AccessiblePress press(kind, action);
  QCoreApplication::sendEvent(control, &press);
  return press.refused || Inert(control, kind) || !Reachable(control);
}

namespace {

class PressSink : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != AccessiblePress::kType) return false;
    static_cast<AccessiblePress*>(event)->refused = true;
    return true;
  }
};

// Qt's own object for a part of a control that has no object of its own (a list's or a table's
// cell, a header's section), its presses handed on as the control's. Qt deletes such parts as
// the control's content changes: the part is asked for by its id each time, and is gone once
// the id leads elsewhere.
class GatedPart : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  GatedPart(QAccessibleInterface* inner, QObject* control)
      : inner(inner), innerId(QAccessible::uniqueId(inner)), control(control) {}

  QAccessibleInterface* Inner() const {
    return QAccessible::accessibleInterface(innerId) == inner ? inner : nullptr;
  }

  bool isValid() const override { return Inner() && inner->isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Inner() ? inner->window() : nullptr; }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    return Inner() ? inner->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
  }
  QAccessibleInterface* focusChild() const override { return Inner() ? inner->focusChild() : nullptr; }
  QAccessibleInterface* childAt(int x, int y) const override { return Inner() ? inner->childAt(x, y) : nullptr; }
  QAccessibleInterface* parent() const override { return Inner() ? inner->parent() : nullptr; }
  QAccessibleInterface* child(int index) const override { return Inner() ? inner->child(index) : nullptr; }
  int childCount() const override { return Inner() ? inner->childCount() : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return Inner() ? inner->indexOfChild(child) : -1;
  }
  // A part Qt gives no name (a table's corner, whose headers may be hidden) is read by its control's.
  QString text(QAccessible::Text t) const override {
    if (!Inner()) return QString();
    QString own = inner->text(t);
    if (t == QAccessible::Name && own.trimmed().isEmpty() && !inner->tableCellInterface() && control)
      if (QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(control.data()))
        own = whole->text(QAccessible::Name);
    return own;
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (Inner() && !AccessiblePressRefused(control, AccessiblePress::Kind::Text)) inner->setText(t, text);
  }
  QRect rect() const override { return Inner() ? inner->rect() : QRect(); }
  QAccessible::Role role() const override { return Inner() ? inner->role() : QAccessible::NoRole; }
  QAccessible::State state() const override {
    if (Inner()) {
      QAccessible::State own = inner->state();
      // Qt reads a view's current item as focused wherever the focus is: only while the view
      // holds it is the item what has the focus.
      if (auto* view = qobject_cast<QWidget*>(control.data()); own.focused && view && !view->hasFocus())
        own.focused = false;
      return own;
    }
    QAccessible::State gone;
    gone.invalid = true;
    return gone;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (!Inner()) return nullptr;
    void* own = inner->interface_cast(type);
    if (own && type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return own;
  }

  // A cell of a view whose double-click has its key is pressed as well as toggled: its press is
  // what the double-click does.
  QStringList actionNames() const override {
    QStringList names = Actions() ? Actions()->actionNames() : QStringList();
    if (Road() && !names.contains(QAccessibleActionInterface::pressAction()))
      names.prepend(QAccessibleActionInterface::pressAction());
    return names;
  }
  QString localizedActionName(const QString& name) const override {
    return Actions() ? Actions()->localizedActionName(name) : QString();
  }
  QString localizedActionDescription(const QString& name) const override {
    return Actions() ? Actions()->localizedActionDescription(name) : QString();
  }
  void doAction(const QString& name) override {
    if (!Actions() || AccessiblePressRefused(control, AccessiblePress::Kind::Action, name)) return;
    // A list's or a table's cell: any of its actions but the focus is a click on it, a toggle of
    // an item with a tick the click on its tick.
    auto* view = qobject_cast<QAbstractItemView*>(control.data());
    QAccessibleTableCellInterface* cell = Inner() ? inner->tableCellInterface() : nullptr;
    if (view && cell && name != QAccessibleActionInterface::setFocusAction())
      ClickItem(view, IndexOf(*view, cell->rowIndex(), cell->columnIndex()), AccessiblePress::Kind::Action, name,
                Road() && name == QAccessibleActionInterface::pressAction(),
                name == QAccessibleActionInterface::toggleAction());
    else {
      LeaveFieldsTypedElsewhere(control);
      Actions()->doAction(name);
    }
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return Actions() ? Actions()->keyBindingsForAction(name) : QStringList();
  }

 private:
  QAccessibleActionInterface* Actions() const { return Inner() ? inner->actionInterface() : nullptr; }
  bool Road() const {
    auto* view = qobject_cast<QAbstractItemView*>(control.data());
    return view && Inner() && inner->tableCellInterface() && HasItemRoad(*view);
  }

  QAccessibleInterface* inner;
  QAccessible::Id innerId;
  QPointer<QObject> control;
};

// The action a control that is off offers when it is on, as Qt's own objects name it.
QStringList ActionsWhenOn(QObject* control, QAccessible::Role role) {
  if (auto* item = qobject_cast<QAction*>(control)) {
    if (item->isEnabled() || !item->isVisible() || item->isSeparator()) return {};
    return {item->menu() ? QAccessibleActionInterface::showMenuAction() : QAccessibleActionInterface::pressAction()};
  }
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button || button->isEnabled()) return {};
  if (role == QAccessible::ButtonMenu) return {QAccessibleActionInterface::showMenuAction()};
  if (role == QAccessible::RadioButton || button->isCheckable()) return {QAccessibleActionInterface::toggleAction()};
  return {QAccessibleActionInterface::pressAction()};
}

// Qt's own object for a control, whose reads it answers and whose presses it runs once no filter
// of the application took them.
class GatedAccessible : public OverQtsOwn,
                        public QAccessibleActionInterface,
                        public QAccessibleValueInterface,
                        public QAccessibleEditableTextInterface,
                        public QAccessibleTableInterface {
 public:
  explicit GatedAccessible(QAccessibleInterface* inner) : OverQtsOwn(inner) {}
  ~GatedAccessible() override {
    for (const QAccessible::Id part : std::as_const(parts)) QAccessible::deleteAccessibleInterface(part);
  }

  QAccessibleInterface* focusChild() const override {
    // Qt's own asks the object of the widget that holds its window's focus for its focus again,
    // which leads back here when that widget is this one: met again on the way, this is it.
    if (askingFocus) return const_cast<GatedAccessible*>(this);
    askingFocus = true;
    QAccessibleInterface* focused = Gated(inner->focusChild());
    askingFocus = false;
    return focused;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!HoldsDecoration(inner->object())) return Gated(inner->childAt(x, y));
    // The topmost of the children a reader meets (a frame's decoration lies under what it frames).
    const QList<QAccessibleInterface*> met = ReadersChildren();
    for (auto it = met.crbegin(); it != met.crend(); ++it)
      if ((*it)->rect().contains(x, y)) return *it;
    return nullptr;
  }
  // A decoration (cv::Decoration) is none of the children: what it holds is its parent's instead.
  QAccessibleInterface* parent() const override {
    QAccessibleInterface* up = inner->parent();
    while (IsDecoration(up)) up = up->parent();
    return up;
  }
  QAccessibleInterface* child(int index) const override {
    if (!HoldsDecoration(inner->object())) return Gated(inner->child(index));
    const QList<QAccessibleInterface*> met = ReadersChildren();
    return index >= 0 && index < met.size() ? met[index] : nullptr;
  }
  int childCount() const override {
    if (!HoldsDecoration(inner->object())) return inner->childCount();
    return static_cast<int>(ReadersChildren().size());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!HoldsDecoration(inner->object())) return inner->indexOfChild(Own(child));
    return static_cast<int>(ReadersChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
  }
  QString text(QAccessible::Text t) const override { return ReadersText(*inner, t); }
  QAccessible::Role role() const override { return ReadersRole(*inner); }
  void setText(QAccessible::Text t, const QString& text) override {
    if (Refused(AccessiblePress::Kind::Text)) return;
    LeaveFieldsTypedElsewhere(inner->object());
    inner->setText(t, text);
    Typed();
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    void* own = inner->interface_cast(type);
    if (!own) return nullptr;
    switch (type) {
      case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface*>(this);
      case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
      case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
      case QAccessible::TableInterface: return static_cast<QAccessibleTableInterface*>(this);
      default: return own;
    }
  }

  // Actions. A control that is off offers what it offers on (Qt's offers nothing): a reader may
  // press it all the same, and the press reaches the gate, refused as a click on it would be and
  // holding a run's end as every press does. Left to Qt's bridge, it would be answered unseen,
  // and the next one, sent as that answer came, would land on the control once it is back.
  QStringList actionNames() const override {
    const QStringList names = inner->actionInterface()->actionNames();
    return names.isEmpty() ? ActionsWhenOn(inner->object(), inner->role()) : names;
  }
  QString localizedActionName(const QString& name) const override {
    return inner->actionInterface()->localizedActionName(name);
  }
  QString localizedActionDescription(const QString& name) const override {
    return inner->actionInterface()->localizedActionDescription(name);
  }
  void doAction(const QString& name) override {
    if (Refused(AccessiblePress::Kind::Action, name)) return;
    if (ClickedAsAButton(inner->object(), name) || ClickedAsAMenuItem(inner->object(), name) ||
        OpenedAsAComboBox(inner->object(), name))
      return;
    LeaveFieldsTypedElsewhere(inner->object());
    inner->actionInterface()->doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return inner->actionInterface()->keyBindingsForAction(name);
  }

  // Values (a spin box, a slider, a scroll bar).
  QVariant currentValue() const override { return inner->valueInterface()->currentValue(); }
  void setCurrentValue(const QVariant& value) override {
    if (Refused(AccessiblePress::Kind::Value)) return;
    LeaveFieldsTypedElsewhere(inner->object());
    inner->valueInterface()->setCurrentValue(value);
    Typed();
  }
  QVariant maximumValue() const override { return inner->valueInterface()->maximumValue(); }
  QVariant minimumValue() const override { return inner->valueInterface()->minimumValue(); }
  QVariant minimumStepSize() const override { return inner->valueInterface()->minimumStepSize(); }

  // Text that can be edited.
  void deleteText(int start, int end) override {
    if (Refused(AccessiblePress::Kind::Text)) return;
    LeaveFieldsTypedElsewhere(inner->object());
    inner->editableTextInterface()->deleteText(start, end);
    Typed();
  }
  void insertText(int offset, const QString& text) override {
    if (Refused(AccessiblePress::Kind::Text)) return;
    LeaveFieldsTypedElsewhere(inner->object());
    inner->editableTextInterface()->insertText(offset, text);
    Typed();
  }
  void replaceText(int start, int end, const QString& text) override {
    if (Refused(AccessiblePress::Kind::Text)) return;
    LeaveFieldsTypedElsewhere(inner->object());
    inner->editableTextInterface()->replaceText(start, end, text);
    Typed();
  }

  // Lists and tables: read as Qt reads them, their selection changed only where a press acts.
  QAccessibleInterface* caption() const override { return Table()->caption(); }
  QAccessibleInterface* summary() const override { return Table()->summary(); }
  QAccessibleInterface* cellAt(int row, int column) const override { return Gated(Table()->cellAt(row, column)); }
  int selectedCellCount() const override { return Table()->selectedCellCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells = Table()->selectedCells();
    for (QAccessibleInterface*& cell : cells) cell = Gated(cell);
    return cells;
  }
  QString columnDescription(int column) const override { return Table()->columnDescription(column); }
  QString rowDescription(int row) const override { return Table()->rowDescription(row); }
  int selectedColumnCount() const override { return Table()->selectedColumnCount(); }
  int selectedRowCount() const override { return Table()->selectedRowCount(); }
  int columnCount() const override { return Table()->columnCount(); }
  int rowCount() const override { return Table()->rowCount(); }
  QList<int> selectedColumns() const override { return Table()->selectedColumns(); }
  QList<int> selectedRows() const override { return Table()->selectedRows(); }
  bool isColumnSelected(int column) const override { return Table()->isColumnSelected(column); }
  bool isRowSelected(int row) const override { return Table()->isRowSelected(row); }
  bool selectRow(int row) override {
    if (Refused(AccessiblePress::Kind::Selection)) return false;
    // A row picked is a click on it, in the column that is current (a table's) or the first.
    auto* view = qobject_cast<QAbstractItemView*>(inner->object());
    if (!view) return Table()->selectRow(row);
    const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
    return ClickItem(view, IndexOf(*view, row, column), AccessiblePress::Kind::Selection, {});
  }
  bool selectColumn(int column) override {
    return !Refused(AccessiblePress::Kind::Selection) && Table()->selectColumn(column);
  }
  bool unselectRow(int row) override { return !Refused(AccessiblePress::Kind::Selection) && Table()->unselectRow(row); }
  bool unselectColumn(int column) override {
    return !Refused(AccessiblePress::Kind::Selection) && Table()->unselectColumn(column);
  }
  void modelChange(QAccessibleTableModelChangeEvent* event) override { Table()->modelChange(event); }

 private:
  QAccessibleTableInterface* Table() const { return inner->tableInterface(); }
  // The children a reader meets: Qt's, each decoration replaced by what it holds.
  QList<QAccessibleInterface*> ReadersChildren() const {
    QList<QAccessibleInterface*> met;
    const std::function<void(QAccessibleInterface*)> add = [&](QAccessibleInterface* holder) {
      for (int i = 0; i < holder->childCount(); ++i) {
        QAccessibleInterface* c = holder == inner ? Gated(inner->child(i)) : holder->child(i);
        if (!c) continue;
        if (IsDecoration(c)) add(c);
        else met << c;
      }
    };
    add(inner);
    return met;
  }
  // A part of this control that can be pressed is handed out gated, one for each of Qt's parts.
  QAccessibleInterface* Gated(QAccessibleInterface* part) const {
    if (!part || part->object()) return part;
    // A part that can be pressed, or one a reader would meet without a name.
    if (!part->actionInterface() && (part->tableCellInterface() || !part->text(QAccessible::Name).trimmed().isEmpty()))
      return part;
    const QAccessible::Id id = QAccessible::uniqueId(part);
    if (const QAccessible::Id known = parts.value(id)) {
      auto* gated = static_cast<GatedPart*>(QAccessible::accessibleInterface(known));
      if (gated && gated->Inner() == part) return gated;
      QAccessible::deleteAccessibleInterface(known);
      parts.remove(id);
    }
    if (parts.size() >= kPartsBeforeSweep) SweepParts();
    auto* gated = new GatedPart(part, inner->object());
    parts.insert(id, QAccessible::registerAccessibleInterface(gated));
    return gated;
  }
  // Qt's part behind one handed out, which Qt's object knows.
  const QAccessibleInterface* Own(const QAccessibleInterface* child) const {
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return static_cast<const GatedPart*>(child)->Inner();
    return child;
  }
  // The parts whose Qt part went (the content changed).
  void SweepParts() const {
    for (auto it = parts.begin(); it != parts.end();) {
      auto* gated = static_cast<GatedPart*>(QAccessible::accessibleInterface(it.value()));
      if (gated && gated->Inner()) {
        ++it;
        continue;
      }
      if (gated) QAccessible::deleteAccessibleInterface(it.value());
      it = parts.erase(it);
    }
  }
  static constexpr int kPartsBeforeSweep = 256;
  mutable QHash<QAccessible::Id, QAccessible::Id> parts;  // Qt's part's id: the gated part's
  bool Refused(AccessiblePress::Kind kind, const QString& action = {}) const {
    return AccessiblePressRefused(inner->object(), kind, action);
  }
  // The text or value a reader set is the field's typed value: it is taken when the field is left.
  void Typed() const {
    if (QCoreApplication::instance()) FieldsTypedByAReader::Of().Typed(inner->object());
  }

  mutable bool askingFocus = false;
};

// Set while Qt's own object for a control is asked for, so that this factory lets the others
// answer.
bool askingQt = false;

// Qt's own object for a menu item, which Qt makes only as its menu's or menu bar's child.
QAccessibleInterface* OwnMenuItem(QAction* item) {
  for (QObject* holder : item->associatedObjects()) {
    auto* w = qobject_cast<QWidget*>(holder);
    if (!qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w)) continue;
    const int index = static_cast<int>(w->actions().indexOf(item));
    // The menu's object is this factory's, asked for before Qt's own may answer.
    QAccessibleInterface* menu = index < 0 ? nullptr : QAccessible::queryAccessibleInterface(w);
    if (!menu) continue;
    askingQt = true;
    QAccessibleInterface* own = menu->child(index);
    askingQt = false;
    if (own && own->object() == item) return own;
  }
  return nullptr;
}

QAccessibleInterface* GateFactory(const QString&, QObject* object) {
  if (askingQt || !object) return nullptr;
  QAccessibleInterface* own = nullptr;
  if (object->isWidgetType()) {
    askingQt = true;
    own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
  } else if (auto* item = qobject_cast<QAction*>(object)) {
    own = OwnMenuItem(item);
  }
  return own ? new GatedAccessible(own) : nullptr;
}

}  // namespace

PressesRefused::PressesRefused() : sink(nullptr) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    sink = new PressSink;
    app->installEventFilter(sink);
  }
}

PressesRefused::~PressesRefused() { delete sink; }

namespace {

// Whether a reader talks to the program over the accessibility bus: a window system's bridge is
// at work and a reader has turned it on. The offscreen and minimal platforms (the test programs,
// which press from their own threads) have no bridge; D-Bus is left untouched there, its thread
// kept out of processes that fork.
bool ReaderOnTheBus() {
  if (!QAccessible::isActive()) return false;
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The accessibility bus's requests reach the program in order, each handed to the event loop as
// its own turn comes: a call of our own to ourselves over that bus comes back once every request
// that reached the program before it has been handed on.
class BusMark {
 public:
  explicit BusMark(int timeoutMs) {
    if (!ReaderOnTheBus()) return;
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected() || bus.baseService().isEmpty()) return;
    call.emplace(bus.asyncCall(QDBusMessage::createMethodCall(bus.baseService(), QStringLiteral("/"),
                                                              QStringLiteral("org.freedesktop.DBus.Peer"),
                                                              QStringLiteral("Ping")),
                               timeoutMs));
  }
  bool Back() const { return !call || call->isFinished(); }

 private:
  std::optional<QDBusPendingCall> call;
};

// A reader waits for each answer before it asks again: a press answered is followed at once by
// the next it held. This long after the last one, it holds no more.
constexpr int kNextRequestMs = 150;
// However many wait, the controls come back within this.
constexpr int kDrainLimitMs = 5000;

}  // namespace

void RunEnded(Clock& clock) {
  if (!QCoreApplication::instance() || std::uncaught_exceptions() != 0) return;
  const PressesRefused refused;
  const BusMark mark(kDrainLimitMs);
  const int64_t start = clock.NowMs();
  // The last press on this clock's time: one made just before the drain counts as one in it.
  const qint64 since = SinceLastPressMs();
  int64_t lastPressAt = since >= kNextRequestMs ? start - kNextRequestMs : start - since;
  qint64 presses = PressCount();
  for (;;) {
    // Asked before the pass: what came before the mark is handed on by then.
    const bool marked = mark.Back();
    // No pump of the wait seam's: this one runs once the run is over and before its controls come
    // back, and lets nothing act in it: every press is refused (above), the person's input stays
    // held for after it, and no timer may start an exchange of its own. The reader's reads are
    // answered as they come.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    QCoreApplication::sendPostedEvents();
    if (const qint64 now = PressCount(); now != presses) {
      presses = now;
      lastPressAt = clock.NowMs();
    }
    const int64_t at = clock.NowMs();
    if ((marked && at - lastPressAt >= kNextRequestMs) || at - start >= kDrainLimitMs) return;
    clock.SleepMs(2);
  }
}

void InstallPressGate() {
  // Installed once: a second factory would wrap the first one's objects.
  QCoreApplication* app = QCoreApplication::instance();
  constexpr const char* kInstalled = "cvPressGateInstalled";
  if (!app || app->property(kInstalled).toBool()) return;
  app->setProperty(kInstalled, true);
  QAccessible::installFactory(&GateFactory);
}

}  // namespace cv

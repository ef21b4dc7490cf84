#include "ReaderNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include "Captions.h"

namespace cv {

namespace {

// Qt names a field by the label whose buddy it is, but not a list or a table: such a view is
// named by its label as well. A combo box's list (the reader meets it as the combo box's child)
// is named as its combo box is.
QString LabelOfList(QObject* control) {
  auto* view = qobject_cast<QAbstractItemView*>(control);
  if (!view || !view->accessibleName().isEmpty()) return {};
  for (QWidget* up = view->parentWidget(); up; up = up->parentWidget())
    if (auto* combo = qobject_cast<QComboBox*>(up); combo && combo->view() == view) {
      QAccessibleInterface* own = QAccessible::queryAccessibleInterface(combo);
      return own ? own->text(QAccessible::Name) : QString();
    }
  for (QLabel* label : view->window()->findChildren<QLabel*>())
    if (label->buddy() == view) return WithoutAccessKeys(label->text()).trimmed();
  return {};
}

// Qt reads a combo box by its value on this desktop, and by the label it is the buddy of through
// a relation; one that has no such label is read by the name it is given.
QString GivenNameOfComboBox(QObject* control) {
  auto* combo = qobject_cast<QComboBox*>(control);
  return combo ? combo->accessibleName() : QString();
}

// A menu is read by its title, as the menu bar shows it (Qt leaves the menu itself nameless).
QString TitleOfMenu(QObject* control) {
  auto* menu = qobject_cast<QMenu*>(control);
  return menu && menu->accessibleName().isEmpty() ? WithoutAccessKeys(menu->title()).trimmed() : QString();
}

constexpr const char* kDecoration = "cvDecoration";
constexpr const char* kStatusLine = "cvStatusLine";
constexpr const char* kBlankName = "cvBlankName";

// Marked so (cv::Decoration), or the frame Qt lays around a text area's page: the page itself,
// whose text is the area's own, and the boxes that only hold its scroll bars (a reader meets the
// bars as the area's). Other scroll areas keep Qt's children: a list's or a table's are its items,
// and a plain scroll area's page holds controls of its own.
bool Decorative(const QObject* o) {
  if (!o) return false;
  if (o->property(kDecoration).toBool()) return true;
  QObject* area = o->parent();
  if (!qobject_cast<QPlainTextEdit*>(area) && !qobject_cast<QTextEdit*>(area)) return false;
  const QString name = o->objectName();
  return name == QLatin1String("qt_scrollarea_viewport") || name == QLatin1String("qt_scrollarea_hcontainer") ||
         name == QLatin1String("qt_scrollarea_vcontainer");
}

}  // namespace

QString ReadersText(QAccessibleInterface& qts, QAccessible::Text t) {
  QObject* control = qts.object();
  QString own = t == QAccessible::Name ? GivenNameOfComboBox(control) : QString();
  if (own.isEmpty()) own = qts.text(t);
  if (t == QAccessible::Name && own.isEmpty()) own = LabelOfList(control);
  if (t == QAccessible::Name && own.isEmpty()) own = TitleOfMenu(control);
  if (t == QAccessible::Name && own.trimmed().isEmpty() && control) own = control->property(kBlankName).toString();
  return own;
}

bool IsDecoration(const QAccessibleInterface* node) { return node && Decorative(node->object()); }

// Whether a child of `control` is left out of the bus, which only then counts its children again.
bool HoldsDecoration(QObject* control) {
  auto* w = qobject_cast<QWidget*>(control);
  if (!w) return false;
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (Decorative(child)) return true;
  return false;
}

void Decoration(QWidget& frame) { frame.setProperty(kDecoration, true); }

void NameWhenBlank(QWidget& control, const QString& name) { control.setProperty(kBlankName, name); }

void StatusLine(QWidget& line) { line.setProperty(kStatusLine, true); }

QAccessible::Role ReadersRole(QAccessibleInterface& qts) {
  const QObject* o = qts.object();
  return o && o->property(kStatusLine).toBool() ? QAccessible::StatusBar : qts.role();
}

}  // namespace cv

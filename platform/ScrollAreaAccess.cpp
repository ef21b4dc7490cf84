#include "ScrollAreaAccess.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace cv {

namespace {

class ScrollAreaAccessible : public QAccessibleWidget {
 public:
  explicit ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

  bool isValid() const override { return QAccessibleWidget::isValid() && Area()->viewport(); }

  int childCount() const override { return static_cast<int>(Children().size()); }

  QAccessibleInterface* child(int index) const override {
    const QWidgetList children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object()) return -1;
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    if (!Area()->isVisible()) return nullptr;
    const QWidgetList children = Children();
    for (int i = 0; i < children.size(); ++i)
      if (QRect(children.at(i)->mapToGlobal(QPoint(0, 0)), children.at(i)->size()).contains(x, y))
        return QAccessible::queryAccessibleInterface(children.at(i));
    return nullptr;
  }

 private:
  QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(object()); }

  // Qt's own list: the viewport, then the containers of the visible scroll bars, then the corner
  // widget when it shows.
  QWidgetList Children() const {
    QWidgetList children;
    QAbstractScrollArea* area = Area();
    if (QWidget* viewport = area->viewport()) children.append(viewport);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
      if (bar && bar->isVisible() && bar->parentWidget()) children.append(bar->parentWidget());
    if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible()) children.append(corner);
    return children;
  }
};

// The class names Qt gives its own scroll area object; a class derived from them that has no
// object of its own is asked under these names too.
QAccessibleInterface* ScrollAreaFactory(const QString& key, QObject* object) {
  if (key != QLatin1String("QAbstractScrollArea") && key != QLatin1String("QScrollArea")) return nullptr;
  auto* area = qobject_cast<QAbstractScrollArea*>(object);
  return area ? new ScrollAreaAccessible(area) : nullptr;
}

}  // namespace

void InstallScrollAreaAccess() { QAccessible::installFactory(&ScrollAreaFactory); }

bool ScrollAreaAnsweredSafely(QAbstractScrollArea& area) {
  return dynamic_cast<ScrollAreaAccessible*>(QAccessible::queryAccessibleInterface(&area)) != nullptr;
}

void RemoveScrollAreaAccess() { QAccessible::removeFactory(&ScrollAreaFactory); }

}  // namespace cv

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "ScrollAreaAccess.h"

namespace {

// A scroll area with no object of its own in Qt's table: it is asked for under its base's name.
class BareScrollArea : public QAbstractScrollArea {
 public:
  using QAbstractScrollArea::QAbstractScrollArea;
};

struct AreaCase {
  const char* name;
  std::function<QAbstractScrollArea*(QWidget*)> make;
};

// A screen reader counts a scroll area's children (the viewport, each visible scroll bar's
// container, the corner widget) and then asks for them by index. Between the two the window may
// hide, as the main window does when the terminal opens, and the scroll bars leave the count: an
// index counted before, or any index a reader sends, past the children the area has now gives no
// child, and those it has answer as before.
TEST(ScrollAreaAccess, AChildAskedPastTheChildrenGivesNoneWhenTheWindowHidAfterTheCount) {
  cv::InstallScrollAreaAccess();
  const AreaCase cases[] = {
      {"QScrollArea",
       [](QWidget* parent) {
         auto* area = new QScrollArea(parent);
         auto* content = new QLabel(QStringLiteral("content"));
         content->setMinimumSize(900, 900);
         area->setWidget(content);
         return area;
       }},
      {"a class derived from QAbstractScrollArea", [](QWidget* parent) { return new BareScrollArea(parent); }},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QAbstractScrollArea* area = c.make(&window);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setCornerWidget(new QWidget);
    layout->addWidget(area);
    window.resize(200, 150);
    window.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Client);
    const QWidget* const expected[] = {area->viewport(), area->horizontalScrollBar()->parentWidget(),
                                       area->verticalScrollBar()->parentWidget(), area->cornerWidget()};
    const int counted = iface->childCount();
    ASSERT_EQ(counted, 4);
    for (int i = 0; i < counted; ++i) {
      QAccessibleInterface* child = iface->child(i);
      ASSERT_NE(child, nullptr) << i;
      EXPECT_EQ(child->object(), expected[i]) << i;
      EXPECT_EQ(iface->indexOfChild(child), i);
    }
    window.hide();
    ASSERT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->object(), area->viewport());
    for (int i = 1; i < counted + 64; ++i) EXPECT_EQ(iface->child(i), nullptr) << i;
    window.show();
    EXPECT_EQ(iface->childCount(), counted);
    EXPECT_EQ(iface->child(counted), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
  }
}

}  // namespace

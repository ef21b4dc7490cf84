#pragma once
// The news a screen reader is told (ReaderNews.h), each piece as it is told: the node's name then,
// its window, and whether a watched control was on at that moment. The bridge sends a piece as
// the node's showing, which the offscreen platform (no bridge) does not: the node counts each
// piece it tells, and this listens for the count.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <vector>

namespace cvtest {

class ReaderHears : public QObject {
 public:
  struct Told {
    QWidget* window;
    QString text;
    bool controlOn;
    std::chrono::steady_clock::time_point at;
  };
  explicit ReaderHears(QWidget* watched) : watched(watched) { qApp->installEventFilter(this); }
  ~ReaderHears() override { qApp->removeEventFilter(this); }
  std::vector<Told> told;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::DynamicPropertyChange ||
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() != "cvNewsTold")
      return false;
    auto* node = qobject_cast<QWidget*>(object);
    QAccessibleInterface* read = node ? QAccessible::queryAccessibleInterface(node) : nullptr;
    EXPECT_TRUE(read && read->role() == QAccessible::Notification) << "the news is no notification";
    if (read) told.push_back({node->window(), read->text(QAccessible::Name), watched && watched->isEnabled(),
                               std::chrono::steady_clock::now()});
    return false;
  }

 private:
  QPointer<QWidget> watched;
};

}  // namespace cvtest

#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include "HeldInput.h"
#include "ScreenRoom.h"
#include "WindowFit.h"

namespace {

// Resizes `window` as the window manager does and waits until it has its size.
void ResizeTo(QWidget& window, QSize size) {
  window.resize(size);
  QElapsedTimer since;
  since.start();
  while (window.size() != size && since.elapsed() < 2000) QCoreApplication::processEvents();
}

// Tab from the window's first control round to it again: every control took the focus once and
// showed whole as it had it.
void ExpectEachControlComesIntoViewByTab(QWidget& window, const std::vector<QWidget*>& controls) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  controls.front()->setFocus(Qt::TabFocusReason);
  std::set<QWidget*> met;
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    met.insert(now);
    EXPECT_TRUE(cvtest::ShownInView(now)) << now->objectName().toStdString() << " has the focus out of view";
    // What shows at its place is the control, not something the fit laid over it.
    QWidget* seen = window.childAt(now->mapTo(&window, now->rect().center()));
    EXPECT_TRUE(seen == now || now->isAncestorOf(seen)) << now->objectName().toStdString() << " lies under another";
    cvtest::QueueKey(&window, Qt::Key_Tab);
    cvtest::DrainEvents();
  }
  EXPECT_EQ(met, std::set<QWidget*>(controls.begin(), controls.end()));
}

// A window laid out by a layout: a column of buttons beside a log that takes what the window
// grows by.
struct LogWindow {
  QDialog window;
  QPlainTextEdit* log;
  std::vector<QWidget*> controls;
  LogWindow(int buttons, QSize size) {
    auto* row = new QHBoxLayout(&window);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    for (int i = 0; i < buttons; ++i) {
      auto* b = new QPushButton(QString("Button %1").arg(i));
      b->setObjectName(QString("Button%1").arg(i));
      b->setMinimumSize(120, 30);
      column->addWidget(b);
      controls.push_back(b);
    }
    log = new QPlainTextEdit;
    log->setObjectName("Log");
    log->setTabChangesFocus(true);
    log->setMinimumSize(200, 100);
    row->addWidget(log, 1);
    controls.push_back(log);
    window.resize(size);
    cv::LetResize(window);
  }
};

// A layout window opens no larger than the room. Where its least size fits, nothing else changes;
// where it does not, it scrolls to every control. Either way its log grows as it is enlarged.
TEST(LetResize, AWindowWhoseLayoutIsLargerThanTheRoomScrollsToEveryControlAndItsLogStillGrows) {
  const struct {
    const char* name;
    int buttons;
    QSize size, room;
    bool scrolls;
    QSize opens;  // empty: no larger than the room
  } rows[] = {
      {"fits", 3, {500, 400}, cv::kSmallScreen - cv::kFrameAllowance, false, {500, 400}},
      {"larger than the room, its least size fits", 3, {900, 700}, {600, 400}, false, {600, 400}},
      {"least size larger than the room", 10, {500, 400}, {300, 200}, true, {}},
      {"least size higher than the room", 10, {500, 400}, {800, 200}, true, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    cvtest::ScreenRoom room(r.room);
    LogWindow w(r.buttons, r.size);
    const QSize least = w.window.minimumSizeHint();
    EXPECT_EQ(least.width() > r.room.width() || least.height() > r.room.height(), r.scrolls);
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    EXPECT_EQ(w.window.findChild<QScrollArea*>() != nullptr, r.scrolls);
    if (r.opens.isEmpty()) {
      EXPECT_LE(w.window.width(), r.room.width());
      EXPECT_LE(w.window.height(), r.room.height());
      EXPECT_EQ(cv::SizeOnScreen(w.window, r.room), w.window.size());
    } else {
      EXPECT_EQ(w.window.size(), r.opens);
    }
    ExpectEachControlComesIntoViewByTab(w.window, w.controls);
    // Enlarged past what its controls need, the log takes the difference.
    const QSize shown = w.log->size(), more(240, 160);
    ResizeTo(w.window, w.window.size().expandedTo(least) + more);
    EXPECT_GE(w.log->width() - shown.width(), more.width());
    EXPECT_GE(w.log->height() - shown.height(), more.height());
    EXPECT_TRUE(cvtest::ShownInView(w.controls.front()));
  }
}

// A window at fixed places that grows with the window and is larger than the room scrolls, and
// its trace still grows as the window is enlarged past its own size.
TEST(GrowWithWindow, AWindowLargerThanTheRoomScrollsToEveryControlAndItsTraceStillGrows) {
  cvtest::ScreenRoom room({300, 200});
  QWidget window;
  window.setFixedSize(400, 300);
  auto* trace = new QPlainTextEdit(&window);
  trace->setObjectName("Trace");
  trace->setTabChangesFocus(true);
  trace->setGeometry(8, 8, 260, 284);
  std::vector<QWidget*> controls{trace};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QPushButton(QString("Button %1").arg(i), &window);
    b->setObjectName(QString("Button%1").arg(i));
    b->setGeometry(280, 8 + 48 * i, 110, 30);
    controls.push_back(b);
  }
  cv::GrowWithWindow(window, {{trace}});
  EXPECT_EQ(cv::SizeOnScreen(window, {300, 200}).boundedTo({300, 200}), cv::SizeOnScreen(window, {300, 200}));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_NE(window.findChild<QScrollArea*>(), nullptr);
  EXPECT_LE(window.width(), 300);
  EXPECT_LE(window.height(), 200);
  ExpectEachControlComesIntoViewByTab(window, controls);
  const QSize more(120, 90);
  ResizeTo(window, QSize(400, 300) + more);
  EXPECT_EQ(trace->geometry(), QRect(8, 8, 260 + more.width(), 284 + more.height()));
  EXPECT_EQ(controls.back()->geometry(), QRect(280 + more.width(), 8 + 48 * 5, 110, 30));
}

// A trace at the top left growing both ways, its bar under it growing across, and the controls a
// window sets around them: a column of buttons right of the trace (reaching lower than the trace
// and its bar), read-outs under them, and a button left under nothing.
TEST(GrowWithWindow, OnlyWhatIsUnderAGrowingControlMovesDownAndWhatIsRightOfItMovesRight) {
  QWidget window;
  window.setFixedSize(400, 300);
  auto place = [&](const char* name, QRect at) {
    auto* w = new QPushButton(name, &window);
    w->setObjectName(name);
    w->setGeometry(at);
    return w;
  };
  QWidget* trace = place("Trace", {40, 20, 200, 160});
  QWidget* bar = place("Bar", {34, 184, 212, 20});
  const struct {
    const char* name;
    QRect at;
    int dx, dy;  // how far it moves as the window grows by (dw, dh)
  } rows[] = {
      {"BesideTop", {260, 20, 100, 25}, 1, 0},
      {"BesideLevelWithTheBar", {260, 190, 100, 25}, 1, 0},
      {"BesideBelowTheBar", {260, 230, 100, 25}, 1, 0},  // right of the trace, under none of them
      {"UnderTheTrace", {8, 230, 120, 25}, 0, 1},
      {"UnderItsRightEdge", {200, 260, 50, 25}, 0, 1},
      {"LeftOfTheTrace", {2, 60, 30, 25}, 0, 0},
  };
  for (const auto& r : rows) place(r.name, r.at);
  cv::GrowWithWindow(window, {{trace}, {bar, true, false}});
  window.show();
  const QSize more(120, 90);
  window.resize(window.size() + more);
  QElapsedTimer since;
  since.start();
  while (trace->size() != QSize(200, 160) + more && since.elapsed() < 2000) QCoreApplication::processEvents();
  EXPECT_EQ(trace->geometry(), QRect(40, 20, 200 + more.width(), 160 + more.height()));
  EXPECT_EQ(bar->geometry(), QRect(34, 184 + more.height(), 212 + more.width(), 20));
  for (const auto& r : rows) {
    const QWidget* w = window.findChild<QWidget*>(r.name);
    EXPECT_EQ(w->geometry(), r.at.translated(r.dx * more.width(), r.dy * more.height())) << r.name;
  }
}

}  // namespace

// A window that none of the calls above placed, as every test program shows them (qt_main.cpp):
// larger than the room, it scrolls to every control whether a layout or fixed places hold them,
// a control a laid-out window keeps at a place of its own among them; one that fits stays as it
// is.
TEST(FitEveryWindowToItsScreen, AnyWindowLargerThanTheRoomScrollsToEveryControl) {
  const struct {
    const char* name;
    bool layout;
    QSize room;
    bool scrolls;
    bool placedToo = false;  // a laid-out window's control at a place of its own, right of the layout
  } rows[] = {
      {"at fixed places, larger", false, {360, 240}, true},
      {"at fixed places, fits", false, cv::kSmallScreen - cv::kFrameAllowance, false},
      {"laid out, least size larger", true, {360, 240}, true},
      {"laid out, fits", true, cv::kSmallScreen - cv::kFrameAllowance, false},
      {"laid out with a control at its own place, least size larger", true, {360, 240}, true, true},
      {"laid out with a control at its own place, fits", true, cv::kSmallScreen - cv::kFrameAllowance, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    cvtest::ScreenRoom room(r.room);
    QDialog window;
    std::vector<QWidget*> controls;
    auto* column = r.layout ? new QVBoxLayout(&window) : nullptr;
    for (int i = 0; i < 8; ++i) {
      auto* b = new QPushButton(QString("Button %1").arg(i), &window);
      b->setObjectName(QString("Button%1").arg(i));
      if (column) {
        b->setMinimumSize(300, 30);
        column->addWidget(b);
      } else {
        b->setGeometry(8 + 20 * i, 8 + 36 * i, 110, 30);
      }
      controls.push_back(b);
    }
    if (r.placedToo) {
      column->setContentsMargins(8, 8, 140, 8);
      auto* b = new QPushButton("Placed", &window);
      b->setObjectName("Placed");
      b->setGeometry(330, 8, 110, 30);
      controls.push_back(b);
    }
    if (!column) window.setFixedSize(400, 300);
    const QSize full = column ? window.sizeHint() : window.size();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.findChild<QScrollArea*>() != nullptr, r.scrolls);
    if (r.scrolls) {
      EXPECT_LE(window.width(), r.room.width());
      EXPECT_LE(window.height(), r.room.height());
    } else {
      EXPECT_EQ(window.size(), full);
    }
    ExpectEachControlComesIntoViewByTab(window, controls);
  }
}

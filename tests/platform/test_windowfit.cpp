#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>

#include "WindowFit.h"

namespace {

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

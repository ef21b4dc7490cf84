// The main window by keyboard: a tool opened with Enter on its button gives the focus back to that
// button when it closes, so the next Enter opens it again rather than falling in the log zone; one
// opened otherwise gives it back where it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "AppServices.h"
#include "FamilyOnCom3.h"
#include "HeldInput.h"
#include "HostHome.h"
#include "Mainform.h"
#include "ModalSteps.h"

namespace {

using namespace hoststeps;

// The control of `window` that takes the keys when it is active.
QString Focused(QWidget& window) {
  QWidget* w = window.focusWidget();
  return w ? w->objectName() : QString("<none>");
}

// The DV-800's plug-in chosen without a meter, its tools on, and the main window on screen.
class ToolFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlaceFamilyOnCom3(home, "DV8Tools", "dv8", sim));
    w = std::make_unique<TMainForm>();
    ASSERT_NO_FATAL_FAILURE(SelectOffline(*w, "DV8TOOLS"));
    w->show();
  }

  HostHome home;
  std::unique_ptr<cvsim::Simulator> sim;
  cv::RecordingPrompter prompter;
  std::unique_ptr<TMainForm> w;
};

TEST_F(ToolFocus, AToolClosedGivesTheFocusBackToItsButton) {
  for (QPushButton* button : {w->EditChBtn, w->EditMemBtn}) {
    SCOPED_TRACE(button->objectName().toStdString());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(button->isEnabled());
    // Esc to the tool once it is on screen, as the window system gives it.
    QString opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* tool = QApplication::activeModalWidget();
      if (!tool || !opened.isEmpty()) return;
      opened = tool->windowTitle();
      cvtest::QueueKey(tool, Qt::Key_Escape);
    });
    poll.start(10);
    button->setFocus(Qt::TabFocusReason);
    cvtest::QueueKey(w.get(), Qt::Key_Return);
    cvtest::DrainEvents();
    poll.stop();
    EXPECT_FALSE(opened.isEmpty()) << "Enter did not open the tool";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the tool stayed open";
    EXPECT_EQ(Focused(*w), button->objectName());
  }
}

// The main window keeps its controls' focus by the rule of every lock: the control that had it
// gets it back when the tool closes. A tool opened from its menu item while the focus is on
// Detect (which is off while the tool runs) gives it back to Detect, not to the tool's button nor
// to the log zone it fell in.
TEST_F(ToolFocus, AToolOpenedFromItsMenuGivesTheFocusBackWhereItWas) {
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  ASSERT_TRUE(w->DetectBtn->isEnabled());
  w->DetectBtn->setFocus(Qt::TabFocusReason);
  bool detectOff = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* tool = QApplication::activeModalWidget();
    if (!tool || detectOff) return;
    detectOff = !w->DetectBtn->isEnabled();
    cvtest::QueueKey(tool, Qt::Key_Escape);
  });
  poll.start(10);
  w->EditMemMenu->trigger();
  cvtest::DrainEvents();
  poll.stop();
  EXPECT_TRUE(detectOff) << "the tool did not open, or Detect stayed on under it";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the tool stayed open";
  EXPECT_EQ(Focused(*w), "DetectBtn");
}

}  // namespace

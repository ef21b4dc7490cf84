// The main window by keyboard: a tool opened with Enter on its button gives the focus back to that
// button when it closes, so the next Enter opens it again rather than falling in the log zone.
#include <gtest/gtest.h>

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

TEST(ToolFocus, AToolClosedGivesTheFocusBackToItsButton) {
  HostHome home;
  std::unique_ptr<cvsim::Simulator> sim;
  ASSERT_NO_FATAL_FAILURE(PlaceFamilyOnCom3(home, "DV8Tools", "dv8", sim));
  cv::RecordingPrompter prompter;
  TMainForm w;
  ASSERT_NO_FATAL_FAILURE(SelectOffline(w, "DV8TOOLS"));
  w.show();
  for (QPushButton* button : {w.EditChBtn, w.EditMemBtn}) {
    SCOPED_TRACE(button->objectName().toStdString());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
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
    cvtest::QueueKey(&w, Qt::Key_Return);
    cvtest::DrainEvents();
    poll.stop();
    EXPECT_FALSE(opened.isEmpty()) << "Enter did not open the tool";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the tool stayed open";
    EXPECT_EQ(Focused(w), button->objectName());
  }
}

}  // namespace

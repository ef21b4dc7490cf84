// One runner for every test executable: a QApplication on the offscreen platform, so widget tests
// and plain tests run side by side without a screen.
#include <gtest/gtest.h>

#include <QApplication>

#include "WindowFit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Windows meet the smallest screen the program is made for, and fit it as the program's do.
  cv::SetScreenRoomForTests(cv::kSmallScreen - cv::kFrameAllowance);
  cv::FitEveryWindowToItsScreen();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

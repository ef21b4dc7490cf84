// One runner for every test executable: a QApplication on the offscreen platform, so widget tests
// and plain tests run side by side without a screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "PressGate.h"
#include "ScrollAreaAccess.h"
#include "WindowFit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The per-user store (the data logger's receiving folder, the terminal's port, the add-on flag)
  // is the person's own: a test that writes it without a store of its own, or the program it
  // starts, writes into this process's private folder, never into the home of whoever runs the
  // tests, whose next session would otherwise save received files into a folder that is gone.
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  // Windows meet the smallest screen the program is made for, and fit it as the program's do.
  cv::SetScreenRoomForTests(cv::kSmallScreen - cv::kFrameAllowance);
  cv::FitEveryWindowToItsScreen();
  cv::InstallScrollAreaAccess();
  cv::InstallPressGate();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

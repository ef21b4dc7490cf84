/*
 * Runs the application-wide installers one after another on the existing application object,
 * window fitting first and the press gate last.
 */
#include "ApplicationSetup.h"

#include "ConsoleWindow.h"
#include "FileDialogs.h"
#include "KeyRoads.h"
#include "PressGate.h"
#include "ReaderNews.h"
#include "ScrollAreaAccess.h"
#include "WindowFit.h"

namespace cv {

void SetUpApplication() {
  FitEveryWindowToItsScreen();
  InstallScrollAreaAccess();
  KeepFilesWholeInEveryFileDialog();
  InstallReaderNews();
  InstallReaderRoads();
  InstallConsoleAccess();
  InstallPressGate();
}

}  // namespace cv

#include "ApplicationSetup.h"

#include "FileDialogs.h"
#include "PressGate.h"
#include "ScrollAreaAccess.h"
#include "WindowFit.h"

namespace cv {

void SetUpApplication() {
  FitEveryWindowToItsScreen();
  InstallScrollAreaAccess();
  KeepFilesWholeInEveryFileDialog();
  InstallPressGate();
}

}  // namespace cv

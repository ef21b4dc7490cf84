#include "ApplicationSetup.h"

#include "FileDialogs.h"
#include "ScrollAreaAccess.h"
#include "WindowFit.h"

namespace cv {

void SetUpApplication() {
  FitEveryWindowToItsScreen();
  InstallScrollAreaAccess();
  KeepFilesWholeInEveryFileDialog();
}

}  // namespace cv

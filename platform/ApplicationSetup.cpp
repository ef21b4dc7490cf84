#include "ApplicationSetup.h"

#include "FileDialogs.h"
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
  InstallPressGate();
}

}  // namespace cv

#include "ApplicationSetup.h"

#include "ScrollAreaAccess.h"
#include "WindowFit.h"

namespace cv {

void SetUpApplication() {
  FitEveryWindowToItsScreen();
  InstallScrollAreaAccess();
}

}  // namespace cv

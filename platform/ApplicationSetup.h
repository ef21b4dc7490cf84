#pragma once
// What the program installs on its application object once it exists. The program's start and
// every test program's main call the same function, so the tests run under what a person's
// session runs under, and a row that runs the program's start sees it missing.

namespace cv {

// Windows fitted to their screen (FitEveryWindowToItsScreen), the scroll areas' accessible object
// (InstallScrollAreaAccess), file dialogs that remove and rename nothing
// (KeepFilesWholeInEveryFileDialog) and presses by any means held to what a run lets act
// (InstallPressGate). A second call changes nothing.
void SetUpApplication();

}  // namespace cv

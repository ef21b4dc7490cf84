#pragma once
// The program from the moment its application object exists. It lives in the host library rather
// than in main so that a test runs the program's own start, with what that start installs.

namespace cv {

// Sets the application up (SetUpApplication), takes the language of the last run, shows the
// splash while the main window, the About box and the editor are made, then runs until the main
// window closes. Gives the event loop's exit code.
int RunCvTools();

}  // namespace cv

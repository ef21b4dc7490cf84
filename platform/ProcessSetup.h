#pragma once
// What the program sets on its own process before anything else runs.

namespace cv {

// A file-size limit (ulimit -f) raises a signal that ends the process by default, with every
// unsaved edit of every open tool: ignored, the write past the limit fails as any other (EFBIG)
// and the save that made it says so and keeps the old file.
// A request to end (SIGTERM, SIGINT, SIGHUP) still ends the program at once, as before, but the
// working files' private folder (WorkingFile.h) goes with it rather than staying in the temporary
// folder: the handler removes the folder with signal-safe calls only, then ends the process by
// the same signal, so whoever sent it sees the end they asked for.
void SetUpProcess();

}  // namespace cv

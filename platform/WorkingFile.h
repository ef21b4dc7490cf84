#pragma once
// Where a tool's working file goes (a generated script before it is saved or sent, a plan image
// before it is copied or uploaded): under its own name in the working directory, where it is left
// for the technician, when the write there succeeds; otherwise, such as a plan opened from a
// write-protected stick or a working folder on a full disk, under the same name in a folder
// private to this process, removed when the program ends. Either way the tool goes on with the
// same content. What decides is the write itself: a folder may refuse new files and still hold a
// writable leftover of an earlier run, or take an empty file and no bytes.
#include <string>

#include "AtomicFile.h"

namespace cv {

// Writes `bytes` as the working file `name` (a bare file name), whole or not at all, in the
// working directory or else in the private folder. `path` is where the file now lies; when
// neither place took it, `name` in the working directory, and the result is the last try's.
SaveResult WriteWorkingFile(const std::string& name, const std::string& bytes, std::string& path);
// The same for a working file that belongs in `folder` (the program's folder, say; the working
// directory when empty). `why` gets the reason `folder` gave when neither place took it.
SaveResult WriteWorkingFile(const std::string& folder, const std::string& name, const std::string& bytes,
                            std::string& path, std::string* why = nullptr);

// Removes the working file `name` wherever WriteWorkingFile may have put it: an earlier run's
// file that no longer holds what the tool has must not stay to be sent or copied by hand.
void RemoveWorkingFile(const std::string& name);
// The copy in the private folder alone, of a file whose place in its own folder is told apart.
void RemovePrivateCopy(const std::string& name);

// The private folder of this process, the same path in the program and in every plug-in, so that
// the program removes it at its end whichever copy of this code made it. It exists only once a
// working file has needed it.
std::string PrivateFolderPath();
// The private folder made ready for a file written there piece by piece (the program's log, when
// its own folder takes none): its path, or empty when it cannot be made.
std::string ReadyPrivateFolder();

// Removes the files of folder `path` and then the folder. Only calls that a signal handler may
// make, so the program runs it when a signal ends it too.
void RemoveFolderSignalSafe(const char* path);

}  // namespace cv

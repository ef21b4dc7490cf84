#pragma once
// What a box says when a file could not be saved (a tool's Save, a print job to a file): what
// failed on which file and the system's reason; and that the earlier file of that name is left
// as it was only when there was one. Windows-1252 bytes.
#include <string>

#include "AtomicFile.h"

namespace cv {

// `failedId` names a text with two "%s", the file and the reason; `keptId` the same text that
// also says the earlier file is left as it was, used when `hadEarlierFile`.
std::string SaveFailureText(int failedId, int keptId, const std::string& file, const std::string& reason,
                            bool hadEarlierFile);

// A tool's texts for a file it could not create or could not write whole, each also with the
// earlier file left as it was.
struct SaveFailureIds {
  int notCreated, notCreatedKept, notWritten, notWrittenKept;
};
// After cv::WriteFileAtomically gave `result` (not Saved) and `error` on `path`: it leaves its
// target untouched, so a file there now was there before. The file is named `shown`.
std::string SaveFailureText(const SaveFailureIds& ids, SaveResult result, const std::string& path,
                            const std::string& shown, const std::string& error);

}  // namespace cv

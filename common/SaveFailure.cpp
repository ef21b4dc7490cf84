/*
 * Builds the words of a failed save: one of four message ids, chosen by whether the file was
 * created but not written and whether a regular file stands at the path, filled with the shown
 * name and the system's reason.
 */
#include "SaveFailure.h"

#include <sys/stat.h>

#include "Format.h"
#include "Messages.h"
#include "SystemReason.h"
#include "Text1252.h"

namespace cv {

std::string SaveFailureText(int failedId, int keptId, const std::string& file, const std::string& reason,
                            bool hadEarlierFile) {
  return Format(Msg(hadEarlierFile ? keptId : failedId), file, reason);
}

namespace {

// The system's reason in the program's language where the table has it, else as the system says it.
std::string Reason(const std::string& error) {
  const std::string listed = SystemReason(error);
  // SystemReason handing its input back unchanged means the table lacks it, so the system's text
  // is only recoded.
  return listed == error ? FileSystemTo1252(error) : listed;
}

}  // namespace

std::string SaveFailureText(const SaveFailureIds& ids, SaveResult result, const std::string& path,
                            const std::string& shown, const std::string& error) {
  struct stat st {};
  // A missing path or a directory counts as no earlier file and picks the plain message.
  const bool hadEarlierFile = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const bool created = result == SaveResult::NotWritten;
  return SaveFailureText(created ? ids.notWritten : ids.notCreated, created ? ids.notWrittenKept : ids.notCreatedKept,
                         shown, Reason(error), hadEarlierFile);
}

}  // namespace cv

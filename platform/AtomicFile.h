#pragma once
// Saving a whole file so that a failed or interrupted save never replaces the good one: the bytes
// go to a new file beside the target, which is written out, synced and closed, each step checked,
// and only then renamed over the target. A short write (a full disk, a file-size limit) fails the
// save; the buffered writers of the toolkit report some of those as success.
#include <string>

class QByteArray;
class QString;

namespace cv {

enum class SaveResult { Saved, NotCreated, NotWritten };

// NotCreated: the new file could not be made (no such directory, no permission, a directory of
// that name, a target this process may not write); NotWritten: it could not be written whole.
// Either way the target is untouched, no temporary file is left, and *error (when given) says
// why. A link is followed: the file it leads to is replaced and keeps its permissions.
SaveResult WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// The same for a file named as the toolkit names it (spelt as the file system spells it), with
// the system's reason in *error, as the tools' boxes give it.
SaveResult WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

// The same save in two steps, for files that must be replaced together or not at all: Stage
// writes the new file beside the target as WriteFileAtomically does and keeps it there (under
// StagedPath()); Commit renames it over the target. A staged file that is never committed is
// removed when the object goes, so the target stays as it was.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  SaveResult Stage(const std::string& path, const std::string& bytes, std::string* error = nullptr);
  const std::string& StagedPath() const { return temp_; }
  bool Commit(std::string* error = nullptr);

 private:
  std::string target_;
  std::string temp_;
};

}  // namespace cv

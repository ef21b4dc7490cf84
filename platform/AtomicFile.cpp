/*
 * Saves bytes by writing a uniquely named sibling of the target, checking each write, sync and
 * close, and then renaming it over the target. StagedFile splits these steps so the rename can
 * wait; WriteFileAtomically runs both steps at once.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace cv {

namespace {

SaveResult Fail(std::string* error, SaveResult result, int e) {
  if (error) *error = std::strerror(e);
  return result;
}

}  // namespace

StagedFile::~StagedFile() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

SaveResult StagedFile::Stage(const std::string& path, const std::string& bytes, std::string* error) {
  // Staging again throws away a file that was staged earlier and never committed.
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  std::string target = path;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Fail(error, SaveResult::NotCreated, EISDIR);
  if (exists) {
    char resolved[PATH_MAX];
    // With a link resolved, the new file sits beside the file it leads to, and the rename replaces
    // that file rather than the link; if realpath fails, the path is used as given.
    if (::realpath(path.c_str(), resolved)) target = resolved;
    // The rename below would replace a write-protected file regardless of its mode.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(error, SaveResult::NotCreated, errno);
  }

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    // Names look like target.tmp4242-0. O_EXCL makes an existing name fail with EEXIST, which
    // moves on to the next counter value, up to 100 names.
    temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Fail(error, SaveResult::NotCreated, errno);
  }
  if (fd < 0) return Fail(error, SaveResult::NotCreated, EEXIST);
  auto abandon = [&](int e) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, SaveResult::NotWritten, e);
  };
  // Copies the old file's permission bits so the replacement keeps them.
  if (exists) ::fchmod(fd, st.st_mode & 07777);

  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A partial write loops on the rest; a zero-byte write counts as EIO rather than spinning.
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return abandon(errno);
    if (w == 0) return abandon(EIO);
    done += static_cast<size_t>(w);
  }
  // Space that the file system reserves late is claimed here: a full disk shows now, not later.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return abandon(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  // Set only after every step has succeeded, so the destructor removes nothing but a finished
  // staging.
  target_ = target;
  temp_ = temp;
  return SaveResult::Saved;
}

bool StagedFile::Commit(std::string* error) {
  if (temp_.empty()) {
    Fail(error, SaveResult::NotWritten, ENOENT);
    return false;
  }
  const bool renamed = ::rename(temp_.c_str(), target_.c_str()) == 0;
  // Saved before unlink can change errno.
  const int e = errno;
  if (!renamed) ::unlink(temp_.c_str());
  // Cleared whether or not the rename worked, so a second Commit fails with ENOENT.
  temp_.clear();
  if (!renamed) Fail(error, SaveResult::NotWritten, e);
  return renamed;
}

SaveResult WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  StagedFile staged;
  const SaveResult result = staged.Stage(path, bytes, error);
  if (result != SaveResult::Saved) return result;
  return staged.Commit(error) ? SaveResult::Saved : SaveResult::NotWritten;
}

SaveResult WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray name = QFile::encodeName(path);
  std::string why;
  const SaveResult result = WriteFileAtomically(std::string(name.constData(), size_t(name.size())),
                                                std::string(bytes.constData(), size_t(bytes.size())), &why);
  if (error) *error = result == SaveResult::Saved ? QString() : QString::fromLocal8Bit(why.c_str());
  return result;
}

}  // namespace cv

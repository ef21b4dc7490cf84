#include "WorkingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cv {

namespace {

// The private folders this copy of the code made or took, removed when it is unloaded or the
// program ends normally (a signal is the program's own handler's, which knows the path).
struct MadeFolders {
  std::vector<std::string> paths;
  ~MadeFolders() {
    for (const std::string& p : paths) RemoveFolderSignalSafe(p.c_str());
  }
};

MadeFolders& Made() {
  static MadeFolders made;
  return made;
}

// The folder's name is known in advance, so another user could have put something there first:
// only a folder of this user that no one else may enter is taken.
bool OwnPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

bool EnsurePrivateFolder(const std::string& path) {
  std::vector<std::string>& made = Made().paths;
  if (std::find(made.begin(), made.end(), path) != made.end()) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  }
  bool ok = ::mkdir(path.c_str(), 0700) == 0;
  // Left by an earlier process of the same number that did not end normally.
  if (!ok && errno == EEXIST) ok = OwnPrivateFolder(path);
  if (ok && std::find(made.begin(), made.end(), path) == made.end()) made.push_back(path);
  return ok;
}

}  // namespace

std::string PrivateFolderPath() {
  return QFile::encodeName(QDir::tempPath()).toStdString() + "/CvTools-" + std::to_string(::getpid());
}

std::string ReadyPrivateFolder() {
  const std::string own = PrivateFolderPath();
  return EnsurePrivateFolder(own) ? own : std::string();
}

SaveResult WriteWorkingFile(const std::string& name, const std::string& bytes, std::string& path) {
  return WriteWorkingFile(std::string(), name, bytes, path);
}

SaveResult WriteWorkingFile(const std::string& folder, const std::string& name, const std::string& bytes,
                            std::string& path, std::string* why) {
  path = folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
  const SaveResult here = WriteFileAtomically(path, bytes, why);
  if (here == SaveResult::Saved) return here;
  const std::string own = PrivateFolderPath();
  if (!EnsurePrivateFolder(own)) return here;
  const std::string inFolder = own + "/" + name;
  const SaveResult there = WriteFileAtomically(inFolder, bytes);
  // A failure names the file where the technician looks for it, and why it refused the file, not
  // the private folder.
  if (there == SaveResult::Saved) path = inFolder;
  return there;
}

void RemoveWorkingFile(const std::string& name) {
  ::unlink(name.c_str());
  RemovePrivateCopy(name);
}

void RemovePrivateCopy(const std::string& name) {
  const std::string folder = PrivateFolderPath();
  if (OwnPrivateFolder(folder)) ::unlink((folder + "/" + name).c_str());
}

void RemoveFolderSignalSafe(const char* path) {
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
    // getdents64 rather than readdir, which may allocate. Removing entries while reading may make
    // a file system skip one, so the folder is read again until a pass removes nothing.
    alignas(8) char buffer[4096];
    for (int pass = 0; pass < 16; ++pass) {
      if (::lseek(dir, 0, SEEK_SET) != 0) break;
      bool removed = false;
      for (;;) {
        const long got = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
          const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
          const char* n = entry->d_name;
          if (!(n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) && ::unlinkat(dir, n, 0) == 0)
            removed = true;
          at += entry->d_reclen;
        }
      }
      if (!removed) break;
    }
    ::close(dir);
  }
  ::rmdir(path);
}

}  // namespace cv

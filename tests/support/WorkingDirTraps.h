#pragma once
// Working folders that pass a look and still refuse the write, for the tools' working files:
// - FullWorkDir: a small file system with no room left, which takes an empty file but no bytes;
// - ReadOnlyWorkDirWithLeftover: a folder that takes no new file yet holds a writable file of an
//   earlier run under the working file's name, met as an ordinary user (the test thread's file
//   access drops to "nobody", as root writes into any folder).
// Each makes its folder the current one for its lifetime; `skipReason` is set when this machine
// cannot give it (not root, no tmpfs mount, no "nobody").
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace cvtest {

class FullWorkDir {
 public:
  explicit FullWorkDir(const QString& parent) : old_(QDir::currentPath()), path_(parent + "/full") {
    QDir().mkpath(path_);
    const QByteArray p = path_.toLocal8Bit();
    if (geteuid() != 0 || ::mount("tmpfs", p.constData(), "tmpfs", 0, "size=64k") != 0) {
      skipReason = "a small full file system needs root and a tmpfs mount";
      return;
    }
    mounted_ = true;
    // Filled to its last block: new files can still be made, empty.
    const std::string filler = p.toStdString() + "/filler";
    if (FILE* f = std::fopen(filler.c_str(), "wb")) {
      const std::string block(4096, 'x');
      while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
      }
      std::fclose(f);
    }
    QDir::setCurrent(path_);
  }
  ~FullWorkDir() {
    QDir::setCurrent(old_);
    if (mounted_) ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
  }
  FullWorkDir(const FullWorkDir&) = delete;
  FullWorkDir& operator=(const FullWorkDir&) = delete;

  std::string skipReason;

 private:
  QString old_, path_;
  bool mounted_ = false;
};

class ReadOnlyWorkDirWithLeftover {
 public:
  // `parent` is opened to others (a test's temporary folder is its owner's alone); `leftovers` are
  // the working files an earlier run left, writable by the user. The user may write in
  // `parent`/tmp, the temporary folder meanwhile.
  ReadOnlyWorkDirWithLeftover(const QString& parent, std::initializer_list<const char*> leftovers)
      : old_(QDir::currentPath()), path_(parent + "/readonly"), tmp_(parent + "/tmp") {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) {
      skipReason = "an ordinary user's read-only folder needs root to become \"nobody\"";
      return;
    }
    QDir().mkpath(path_);
    QDir().mkpath(tmp_);
    ::chmod(parent.toLocal8Bit().constData(), 0755);
    ::chmod(path_.toLocal8Bit().constData(), 0755);
    ::chmod(tmp_.toLocal8Bit().constData(), 01777);
    for (const char* leftover : leftovers) {
      if (!leftover) continue;
      const std::string file = path_.toStdString() + "/" + leftover;
      if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fputs("left by an earlier run\n", f);
        std::fclose(f);
      }
      if (::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) skipReason = "cannot hand the leftover over";
      ::chmod(file.c_str(), 0644);
    }
    const char* oldTmp = std::getenv("TMPDIR");
    hadTmp_ = oldTmp != nullptr;
    if (oldTmp) oldTmp_ = oldTmp;
    // The private folder is made by the ordinary user, in a temporary folder of its own.
    ::setenv("TMPDIR", tmp_.toLocal8Bit().constData(), 1);
    QDir::setCurrent(path_);
    // This thread only: the simulator's threads keep their rights.
    ::setfsgid(nobody->pw_gid);
    ::setfsuid(nobody->pw_uid);
    dropped_ = true;
  }
  ~ReadOnlyWorkDirWithLeftover() {
    if (dropped_) {
      ::setfsuid(0);
      ::setfsgid(0);
    }
    QDir::setCurrent(old_);
    if (hadTmp_)
      ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    else if (dropped_)
      ::unsetenv("TMPDIR");
  }
  ReadOnlyWorkDirWithLeftover(const ReadOnlyWorkDirWithLeftover&) = delete;
  ReadOnlyWorkDirWithLeftover& operator=(const ReadOnlyWorkDirWithLeftover&) = delete;

  std::string skipReason;

 private:
  QString old_, path_, tmp_;
  std::string oldTmp_;
  bool hadTmp_ = false, dropped_ = false;
};

}  // namespace cvtest

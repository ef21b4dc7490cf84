// The working files' private folder, where a working file goes when the working folder refuses
// it: which folder of that name is taken, how it is made, and that it goes with the process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "ChildProcess.h"
#include "RefusingWorkDir.h"
#include "WorkingFile.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The temporary folder (TMPDIR) is a folder of the test's while this lives.
class TempFolder {
 public:
  TempFolder() : had_(qEnvironmentVariableIsSet("TMPDIR")), old_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", dir.path().toLocal8Bit());
  }
  ~TempFolder() { had_ ? void(qputenv("TMPDIR", old_)) : void(qunsetenv("TMPDIR")); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path() const { return dir.path().toStdString(); }
  QTemporaryDir dir;

 private:
  bool had_;
  QByteArray old_;
};

// The folder's name is known to every user in advance. What lies there already is taken only when
// it is a folder of this user that nobody else may enter (an earlier process of the same number
// that did not end normally); otherwise the working file is not written at all rather than put
// where another user reads or swaps it. The folder the program makes itself is closed to others
// whatever the umask lets through.
TEST(WorkingFile, ThePrivateFolderIsOnlyAFolderOfThisUserClosedToOthers) {
  uid_t otherUid = 0;
  gid_t otherGid = 0;
  const bool haveOther = ::geteuid() == 0 && cvtest::UnprivilegedIds(otherUid, otherGid);
  enum class There { Nothing, Folder, Link };
  struct Row {
    const char* what;
    There there;
    mode_t mode;
    bool otherUser;
    bool taken;
  } rows[] = {
      {"nothing there: made", There::Nothing, 0, false, true},
      {"ours, closed to others", There::Folder, 0700, false, true},
      {"ours, open to the group", There::Folder, 0770, false, false},
      {"ours, others may read and enter", There::Folder, 0755, false, false},
      {"ours, others may write", There::Folder, 0703, false, false},
      {"another user's, closed to others", There::Folder, 0700, true, false},
      {"a link to a folder of ours", There::Link, 0700, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.otherUser && !haveOther) {
      std::printf("skipped: %s needs root and \"nobody\"\n", r.what);
      continue;
    }
    TempFolder tmp;
    const std::string folder = cv::PrivateFolderPath();
    ASSERT_EQ(folder.rfind(tmp.Path() + "/CvTools-", 0), 0u) << folder;
    if (r.there == There::Folder) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
      ASSERT_EQ(::chmod(folder.c_str(), r.mode), 0);
      if (r.otherUser) {
        ASSERT_EQ(::chown(folder.c_str(), otherUid, otherGid), 0);
      }
    } else if (r.there == There::Link) {
      const std::string target = tmp.Path() + "/elsewhere";
      ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
      ASSERT_EQ(::symlink(target.c_str(), folder.c_str()), 0);
    }
    std::string path;
    cv::SaveResult result = cv::SaveResult::NotCreated;
    {
      cvtest::RefusingWorkDir stick(tmp.dir.path());
      ASSERT_FALSE(stick.TakesFiles());
      // Everything the umask would let through shows.
      const mode_t oldMask = ::umask(0);
      result = cv::WriteWorkingFile("_W__.TMP", "script\n", path);
      ::umask(oldMask);
    }
    const std::string inFolder = folder + "/_W__.TMP";
    if (r.taken) {
      EXPECT_EQ(result, cv::SaveResult::Saved);
      EXPECT_EQ(path, inFolder);
      QFile written(QString::fromStdString(inFolder));
      ASSERT_TRUE(written.open(QIODevice::ReadOnly));
      EXPECT_EQ(written.readAll(), "script\n");
      struct stat st {};
      ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 07777, 0700u) << std::oct << (st.st_mode & 07777);
      EXPECT_EQ(st.st_uid, ::geteuid());
    } else {
      EXPECT_NE(result, cv::SaveResult::Saved);
      EXPECT_EQ(path, "_W__.TMP") << "the failure names the file where the technician looks for it";
      EXPECT_FALSE(Exists(inFolder)) << "written into a folder others may reach";
      EXPECT_FALSE(Exists(tmp.Path() + "/elsewhere/_W__.TMP"));
    }
    if (r.there == There::Link) ::unlink(folder.c_str());
  }
}

// A process that wrote a working file in its private folder and then ends normally leaves no
// folder behind in the temporary folder: the removal at exit is the only one a normal end gets.
TEST(WorkingFile, ANormalExitAfterAFallbackRemovesThePrivateFolder) {
  TempFolder tmp;
  const cvtest::ChildEnd end = cvtest::RunInChild([&] {
    std::string path;
    {
      cvtest::RefusingWorkDir stick(tmp.dir.path());
      if (cv::WriteWorkingFile("_W__.TMP", "script\n", path) != cv::SaveResult::Saved) return 2;
    }
    if (path != cv::PrivateFolderPath() + "/_W__.TMP" || !Exists(path)) return 3;
    std::exit(0);
  });
  ASSERT_TRUE(end.exited && end.code == 0) << end.Text();
  const QStringList left = QDir(tmp.dir.path()).entryList({"CvTools-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
  EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

}  // namespace

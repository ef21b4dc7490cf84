#pragma once
// A tool printing to a file (the print dialog's PDF printer) where the file cannot be written:
// under a file-size limit over an earlier whole PDF and where there was none, in a folder that
// takes no file (a target whose folder is a plain file, which refuses root as well as anyone) and,
// for an ordinary user, in a read-only folder over an earlier file. Each time an earlier file stays
// byte for byte, nothing is left beside it, and exactly one box names the file and the system's
// reason in the program's language; it says an earlier file is left only when there was one.
// `print` runs the tool's own print path onto the file; `takeBoxes` gives the texts of the boxes
// shown since it was last asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <functional>

#include "FileSizeLimit.h"
#include "SaveLimits.h"
#include "SystemReason.h"
#include "Text1252.h"

namespace cvtest {

// The box of a print to `file` that failed for `reason`.
inline QStringList FailedPrintBox(const QString& file, const QString& reason, bool earlierKept) {
  QString text = "Couldn't print to file " + file + ": " + reason;
  if (earlierKept) text += ". The earlier file of that name is left as it was";
  return {text};
}

inline void ExpectFailedPrintsToFileKeepTheOldFile(const QString& folder, const std::function<void(const QString&)>& print,
                                                   const std::function<QStringList()>& takeBoxes) {
  const QString earlier = folder + "/earlier.pdf";
  print(earlier);
  const std::string whole = FileBytes(earlier.toStdString());
  ASSERT_EQ(whole.substr(0, 5), "%PDF-");
  ASSERT_EQ(takeBoxes(), QStringList()) << "printing without a limit failed";
  const QString tooLarge = cv::From1252(cv::SystemReason(EFBIG));
  {
    SCOPED_TRACE("file-size limit below the file, over an earlier file");
    {
      FileSizeLimit limit(whole.size() / 2);
      print(earlier);
    }
    EXPECT_EQ(FileBytes(earlier.toStdString()), whole) << "the earlier PDF was replaced";
    EXPECT_EQ(takeBoxes(), FailedPrintBox(earlier, tooLarge, true));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"earlier.pdf"}) << "a file was left beside it";
  }
  {
    SCOPED_TRACE("file-size limit below the file, no earlier file");
    const QString fresh = folder + "/fresh.pdf";
    {
      FileSizeLimit limit(whole.size() / 2);
      print(fresh);
    }
    EXPECT_EQ(takeBoxes(), FailedPrintBox(fresh, tooLarge, false));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"earlier.pdf"}) << "a file was left beside it";
  }
  {
    SCOPED_TRACE("a folder that takes no file");
    const QString notAFolder = folder + "/notes.txt";
    {
      QFile f(notAFolder);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("notes\n");
    }
    const QString target = notAFolder + "/out.pdf";
    print(target);
    EXPECT_EQ(takeBoxes(), FailedPrintBox(target, cv::From1252(cv::SystemReason(ENOTDIR)), false));
    EXPECT_EQ(FileBytes(notAFolder.toStdString()), "notes\n");
    QFile::remove(notAFolder);
  }
  // Root writes into any folder; the folder under a plain file above stands for it then.
  if (geteuid() != 0) {
    SCOPED_TRACE("a read-only folder over an earlier file");
    const QByteArray path = QFile::encodeName(folder);
    ASSERT_EQ(::chmod(path.constData(), 0555), 0);
    print(earlier);
    ::chmod(path.constData(), 0755);
    EXPECT_EQ(FileBytes(earlier.toStdString()), whole) << "the earlier PDF was replaced";
    EXPECT_EQ(takeBoxes(), FailedPrintBox(earlier, cv::From1252(cv::SystemReason(EACCES)), true));
  }
}

}  // namespace cvtest

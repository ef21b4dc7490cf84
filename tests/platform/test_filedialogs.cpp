#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "FileDialogPresses.h"
#include "FileDialogs.h"
#include "ModalHelper.h"
#include "StartDir.h"

namespace {

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The print dialog with its PDF file printer chosen, and the button that browses for the output
// file pressed: Qt makes that file dialog itself. The print dialog is then cancelled.
void BrowseForPrintFile(const QString& dir) {
  QPrinter printer;
  printer.setOutputFileName(QDir(dir).filePath(QStringLiteral("out.pdf")));
  cvtest::WhenModal<QPrintDialog>([](QPrintDialog* d) {
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    EXPECT_NE(printers, nullptr);
    if (printers) printers->setCurrentIndex(printers->count() - 1);  // the file printer comes last
    auto* browse = d->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    EXPECT_TRUE(browse && browse->isEnabled()) << "no output file to browse for";
    if (browse && browse->isEnabled()) browse->click();
    d->reject();
  });
  cv::RunPrintDialog(printer, nullptr);
}

TEST(FileDialogs, WindowsFilterStringsBecomeQtFilters) {
  struct Case {
    QString in;
    QStringList out;
  } cases[] = {
      {"", {}},
      {"PRO files (*.PRO)", {"PRO files (*.PRO)"}},
      {"PRO files (*.PRO)|*.PRO", {"PRO files (*.PRO)"}},
      {"CAN files (*.CAN)|*.CAN|CSV files (*.csv)|*.csv", {"CAN files (*.CAN)", "CSV files (*.csv)"}},
      {"Plans|*.PRO;*.TXT|All|*.*", {"Plans (*.PRO *.TXT)", "All (*.*)"}},
      // A label without its pattern half is dropped rather than offered with no pattern.
      {"CAN files|*.CAN|Dangling", {"CAN files (*.CAN)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(cv::QtNameFilters(c.in), c.out) << c.in.toStdString();
}

TEST(FileDialogs, DefaultExtensionOnlyForNamesWithout) {
  EXPECT_EQ(cv::WithDefaultExtension("/a/plans", "pro"), "/a/plans.pro");
  EXPECT_EQ(cv::WithDefaultExtension("/a/plans.", "pro"), "/a/plans.pro");
  EXPECT_EQ(cv::WithDefaultExtension("/a/plans.txt", "pro"), "/a/plans.txt");
  EXPECT_EQ(cv::WithDefaultExtension("/a.b/plans", "pro"), "/a.b/plans.pro");
  EXPECT_EQ(cv::WithDefaultExtension("/a/plans", ""), "/a/plans");
  EXPECT_EQ(cv::WithDefaultExtension("", "pro"), "");
}

// The helpers move the working directory to the chosen file's folder, and only on OK.
TEST(FileDialogs, ChosenFileMovesTheWorkingDirectory) {
  StartDir start;
  QDir(start.path()).mkpath("sub/deeper");
  cv::RecordingFileChooser chooser;
  cv::FileDialogRequest r;
  r.caption = "Open";
  r.filter = "PRO files (*.PRO)|*.PRO";
  r.defaultExt = "PRO";

  chooser.openAnswers << QStringList{start.filePath("sub/a.PRO")};
  EXPECT_EQ(cv::OpenFileDialog(nullptr, r), start.filePath("sub/a.PRO"));
  EXPECT_EQ(QDir::currentPath(), QDir(start.filePath("sub")).canonicalPath());

  EXPECT_EQ(cv::OpenFileDialog(nullptr, r), "");  // cancelled: stays
  EXPECT_EQ(QDir::currentPath(), QDir(start.filePath("sub")).canonicalPath());

  chooser.saveAnswers << start.filePath("sub/deeper/out");
  EXPECT_EQ(cv::SaveFileDialog(nullptr, r), start.filePath("sub/deeper/out.PRO"));
  EXPECT_EQ(QDir::currentPath(), QDir(start.filePath("sub/deeper")).canonicalPath());

  chooser.folderAnswers << start.path();
  EXPECT_EQ(cv::FolderDialog(nullptr, "Folder"), start.path());
  EXPECT_EQ(QDir::currentPath(), QDir(start.path()).canonicalPath());

  chooser.openAnswers << QStringList{start.filePath("sub/a.PRO"), start.filePath("sub/b.PRO")};
  EXPECT_EQ(cv::OpenFilesDialog(nullptr, r).size(), 2);
  ASSERT_EQ(chooser.opens.size(), 3);
  EXPECT_FALSE(chooser.opens[0].multiSelect);
  EXPECT_TRUE(chooser.opens[2].multiSelect);
  EXPECT_EQ(chooser.folderCaptions, QStringList{"Folder"});
}

// The real open dialog: every filter offered, "*.PRO" shows x.pro, the second filter selectable.
TEST(FileDialogs, RealOpenDialogMatchesWithoutCase) {
  StartDir start;
  Touch(start.filePath("x.pro"));
  Touch(start.filePath("y.txt"));
  Touch(start.filePath("z.CAN"));
  cv::FileDialogRequest r;
  r.filter = "PRO files (*.PRO)|*.PRO|CAN files (*.can)|*.can";
  QStringList shown;
  QStringList offered;
  cvtest::WhenModal<QFileDialog>([&](QFileDialog* d) {
    offered = d->nameFilters();
    auto* view = d->findChild<QAbstractItemView*>("listView");
    // Listing happens on a worker thread; wait until it settles.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 3000));
    QTest::qWait(100);
    for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
      shown << view->model()->index(i, 0, view->rootIndex()).data().toString();
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    d->selectFile("x.pro");
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    if (d->isVisible()) {
      ADD_FAILURE() << "x.pro refused";
      d->reject();
    }
  });
  QString chosen = cv::OpenFileDialog(nullptr, r);
  EXPECT_EQ(offered, (QStringList{"PRO files (*.PRO)", "CAN files (*.can)"}));
  EXPECT_EQ(shown, QStringList{"x.pro"});
  EXPECT_EQ(QFileInfo(chosen).fileName(), "x.pro");
}

// The real save dialog adds the default extension to a name typed without one.
TEST(FileDialogs, RealSaveDialogAddsDefaultExtension) {
  StartDir start;
  QDir(start.path()).mkdir("out");
  cv::FileDialogRequest r;
  r.filter = "PRO files (*.PRO)|*.PRO";
  r.defaultExt = "PRO";
  r.initialDir = start.filePath("out");
  cvtest::WhenModal<QFileDialog>([&](QFileDialog* d) {
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    name->setText("plans");
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    if (d->isVisible()) {
      ADD_FAILURE() << "name refused";
      d->reject();
    }
  });
  QString chosen = cv::SaveFileDialog(nullptr, r);
  EXPECT_EQ(chosen, QDir(start.filePath("out")).filePath("plans.PRO"));
  EXPECT_EQ(QDir::currentPath(), QDir(start.filePath("out")).canonicalPath());
}

// A dialog that opens or saves a file, or chooses a folder, removes, renames and moves nothing:
// Delete on a file or a folder, the context menu's Delete and Rename (shown, and reached as a
// screen reader or a storm of keys would), each answered "Yes", F2 on a name and the file dragged
// onto the folder leave everything where it was.
// New Folder still makes a folder. The same holds in the dialog Qt makes itself for the print
// dialog's output file.
TEST(FileDialogs, NoDialogDeletesOrRenamesAFileOrAFolder) {
  using Run = std::function<void(const QString& dir)>;
  const struct Kind {
    const char* name;
    bool listsFiles;
    bool makesFolders;
    Run run;
  } kinds[] = {
      {"open", true, false, [](const QString& dir) { cv::FileDialogRequest r; r.initialDir = dir; cv::OpenFileDialog(nullptr, r); }},
      {"save", true, true, [](const QString& dir) { cv::FileDialogRequest r; r.initialDir = dir; cv::SaveFileDialog(nullptr, r); }},
      {"folder", false, true, [](const QString& dir) { cv::FolderDialog(nullptr, "Folder", dir); }},
      {"save as", true, true, [](const QString& dir) { QDir::setCurrent(dir); cv::RunSaveDialog(nullptr, {"All (*)"}, "txt"); }},
      {"the print dialog's output file", true, true, [](const QString& dir) { BrowseForPrintFile(dir); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    StartDir start;
    Touch(start.filePath("victim.txt"));
    QDir(start.path()).mkdir("folder");
    Touch(start.filePath("folder/inside.txt"));
    bool madeFolder = false;
    bool shown = false;
    cvtest::FileDialogPresses presses;
    cvtest::WhenModal<QFileDialog>([&](QFileDialog* d) {
      shown = true;
      d->setDirectory(start.path());  // wherever the print dialog's one starts
      presses = cvtest::PressToDeleteAndRename(d, {"victim.txt", "folder"});
      if (auto* make = d->findChild<QAbstractButton*>("newFolderButton")) {
        madeFolder = make->isEnabled();
        if (madeFolder) make->click();
      }
      QTest::qWait(50);
      d->reject();
    });
    kind.run(start.path());
    ASSERT_TRUE(shown);
    cvtest::ExpectNothingOffered(presses, kind.listsFiles ? QStringList{"victim.txt", "folder"} : QStringList{"folder"});
    EXPECT_TRUE(QFile::exists(start.filePath("victim.txt")));
    EXPECT_TRUE(QFile::exists(start.filePath("folder/inside.txt")));
    if (kind.makesFolders) {
      EXPECT_TRUE(madeFolder) << "New Folder is off";
      EXPECT_EQ(QDir(start.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2) << "no new folder made";
    }
  }
}

// A file dialog made anywhere but the one function keeps Qt's Delete key, Delete and Rename: a
// scan of the program's sources (host, framework, plug-ins, platform, common) finds none. The
// patterns are checked on the forms they must catch and on the uses they must leave alone.
TEST(FileDialogs, EveryFileDialogOfTheProgramIsMadeByTheOneFunction) {
  const QRegularExpression made(QStringLiteral(
      R"(\bnew\s+QFileDialog\b|\bQFileDialog\s*::\s*(get\w+|saveFileContent)\s*\(|\bQFileDialog\s+\w+\s*[({;]|)"
      R"(\bQFileDialog\s*[({]|make_(unique|shared)\s*<\s*QFileDialog\s*>|\bpublic\s+QFileDialog\b)"));
  const struct {
    const char* line;
    bool caught;
  } forms[] = {
      {"QFileDialog dlg(this);", true},
      {"  QFileDialog dialog;", true},
      {"auto* d = new QFileDialog(parent);", true},
      {"QFileDialog::getOpenFileName(w, caption, dir, filter)", true},
      {"QFileDialog::getExistingDirectory(w)", true},
      {"return QFileDialog{parent}.exec();", true},
      {"auto d = std::make_unique<QFileDialog>(this);", true},
      {"class PictureDialog : public QFileDialog {", true},
      {"dlg->setFileMode(QFileDialog::ExistingFile);", false},
      {"QFileDialog* OpenScratchDlg;", false},
      {"class QFileDialog;", false},
      {"#include <QFileDialog>", false},
      {"std::unique_ptr<QFileDialog> dlg(cv::NewFileDialog(this, name));", false},
  };
  for (const auto& f : forms) EXPECT_EQ(made.match(QString::fromLatin1(f.line)).hasMatch(), f.caught) << f.line;

  const QDir root(QStringLiteral(CV_TEST_DATA_DIR "/../.."));
  const QStringList allowed = {"platform/FileDialogs.cpp", "platform/FileDialogs.h"};
  QStringList outside;
  int scanned = 0;
  for (const char* folder : {"host", "framework", "plugins", "platform", "common"}) {
    QDirIterator it(root.filePath(QLatin1String(folder)), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString name = root.relativeFilePath(path);
      ++scanned;
      if (allowed.contains(name)) continue;
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "unreadable " << name.toStdString();
        continue;
      }
      const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
      for (int i = 0; i < lines.size(); ++i)
        if (made.match(lines[i]).hasMatch()) outside << QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(lines[i].trimmed());
    }
  }
  EXPECT_GT(scanned, 100) << "the sources were not found from " << root.path().toStdString();
  EXPECT_TRUE(outside.isEmpty()) << outside.join('\n').toStdString();
}

}  // namespace

/*
 * Drives the editor window through its slots, actions and buttons, then checks the result on disk,
 * in the memo, in the window state and in the boxes a recording prompter collects. Each fixture
 * test gets its own registry store, prompter, temporary folder and editor. Queued prompter answers
 * reply to the save question. File dialogs are met by PickFile, CancelFileDialog or a WhenModal
 * callback, each set up before the click that opens the dialog. The helpers below read, write and
 * type text without going through any dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <functional>

#include "PrintToFileChecks.h"
#include "AppServices.h"
#include "FileDialogPresses.h"
#include "FindDialog.h"
#include "FileSizeLimit.h"
#include "SaveLimits.h"
#include "ModalHelper.h"
#include "Registry.h"
#include "Scratchpad.h"

namespace {

using cv::MsgAnswer;
using cvtest::CancelFileDialog;
using cvtest::PickFile;
using cvtest::WhenModal;

// A file that cannot be opened reads as an empty array, so a missing file compares equal to ""
// instead of stopping the test.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open records a fatal failure but returns only from this helper; the calling test goes
// on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Appends at the end of the text through a cursor, which is an undoable edit. setPlainText would
// instead clear the undo history, and the enabling test needs Undo to light up.
void Type(QPlainTextEdit* memo, const QString& text) {
  QTextCursor c = memo->textCursor();
  c.movePosition(QTextCursor::End);
  c.insertText(text);
  memo->setTextCursor(c);
}

// Each test has its own registry store, so the editor's window position starts unknown.
struct RegistryInTempDir {
  QTemporaryDir dir;
  // dir is declared first, so it exists before the store is pointed at a file inside it.
  RegistryInTempDir() { cv::SetRegistryFile(dir.filePath("registry.ini").toStdString()); }
  // The body runs before dir is destroyed, so the store is switched away while its file still
  // exists.
  ~RegistryInTempDir() { cv::SetRegistryFile(""); }
};

// Members are built in declaration order, so the registry store and the prompter exist before the
// editor is constructed, and the editor is destroyed before them.
class ScratchPadTest : public ::testing::Test {
 protected:
  RegistryInTempDir registry;
  cv::RecordingPrompter prompter;
  QTemporaryDir dir;
  TScratchPad pad;
  QString Path(const char* name) { return dir.filePath(QLatin1String(name)); }
  // An empty string when no box was shown, so a test expecting a message fails on the comparison
  // rather than by reading past an empty vector.
  QString LastBox() const { return prompter.shown.empty() ? QString() : prompter.shown.back().text; }
};

// The expected memo text shows each high byte of the file read as Windows-1252 and each CRLF
// turned into a plain newline.
TEST_F(ScratchPadTest, OpenEditSaveKeepsWindows1252AndCrlf) {
  const QByteArray original("Caf\xe9 \x80 line one\r\nsecond \x93quoted\x94\r\nlast");
  QString file = Path("notes.txt");
  WriteAll(file, original);

  PickFile(file);
  pad.FileOpenClick();
  EXPECT_EQ(pad.CurrentFile(), file);
  EXPECT_EQ(pad.windowTitle(), QStringLiteral("CvTools Editor  -  ") + file);
  EXPECT_EQ(pad.Memo->toPlainText(), QString::fromUtf8("Café € line one\nsecond “quoted”\nlast"));
  EXPECT_FALSE(pad.FileSaveItem->isEnabled());  // nothing changed yet

  Type(pad.Memo, QString::fromUtf8("\nadded ñ"));
  EXPECT_TRUE(pad.FileSaveItem->isEnabled());
  EXPECT_TRUE(pad.SpeedSaveBtn->isEnabled());
  ASSERT_TRUE(pad.FileSaveClick());
  // The appended ñ goes out as one byte and the new line break as CRLF, like the file's own. The
  // last line, which had no line ending, still gets none.
  EXPECT_EQ(ReadAll(file), original + QByteArray("\r\nadded \xf1"));
  EXPECT_FALSE(pad.Memo->document()->isModified());

  // Unchanged text saved again is written back byte for byte.
  QByteArray lf("unix\xa0no-break\nfile\n");
  // The file now uses LF endings with a trailing LF and is reloaded without edits; saving it
  // anyway must keep both, and the no-break byte too.
  WriteAll(file, lf);
  ASSERT_TRUE(pad.LoadFile(file));
  ASSERT_TRUE(pad.FileSaveClick());
  EXPECT_EQ(ReadAll(file), lf);
}

// One save question per New. The queued answer decides whether the text is kept, saved first or
// dropped.
TEST_F(ScratchPadTest, SaveQuestionAnswers) {
  QString file = Path("a.txt");
  WriteAll(file, "first\r\n");
  ASSERT_TRUE(pad.LoadFile(file));
  Type(pad.Memo, "x");

  // Cancel: nothing is lost, the file stays current.
  prompter.answers = {MsgAnswer::Cancel};
  pad.FileNewClick();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Warning);
  EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("CvTools Editor"));
  EXPECT_EQ(prompter.shown[0].text, QStringLiteral("The current file has been modified. Save changes?"));
  EXPECT_EQ(prompter.shown[0].buttons, cv::MsgYes | cv::MsgNo | cv::MsgCancel);
  EXPECT_EQ(pad.Memo->toPlainText(), "firstx");
  EXPECT_EQ(pad.CurrentFile(), file);

  // Yes: saved, then New goes on; the caption is left as it was.
  prompter.answers = {MsgAnswer::Yes};
  pad.FileNewClick();
  // The loaded file ended with CRLF, so the save ends the last line with CRLF as well: "first"
  // plus "x" is written as "firstx\r\n".
  EXPECT_EQ(ReadAll(file), "firstx\r\n");
  EXPECT_TRUE(pad.Memo->toPlainText().isEmpty());
  EXPECT_TRUE(pad.CurrentFile().isEmpty());
  // CurrentFile is empty after New, yet the title still names the old file.
  EXPECT_EQ(pad.windowTitle(), QStringLiteral("CvTools Editor  -  ") + file);

  // No: the changes are dropped.
  Type(pad.Memo, "scratch");
  prompter.answers = {MsgAnswer::No};
  pad.FileNewClick();
  EXPECT_TRUE(pad.Memo->toPlainText().isEmpty());
  EXPECT_EQ(ReadAll(file), "firstx\r\n");
}

// Yes followed by a cancelled name dialog counts as a cancelled exit: the text stays modified and
// the window stays shown.
TEST_F(ScratchPadTest, YesWithCancelledSaveAsKeepsTextAndWindow) {
  pad.show();
  Type(pad.Memo, "unsaved work");
  prompter.answers = {MsgAnswer::Yes};
  CancelFileDialog();  // New after Open: no current file, so Save asks for a name
  pad.FileExitClick();
  EXPECT_EQ(pad.Memo->toPlainText(), "unsaved work");
  EXPECT_TRUE(pad.Memo->document()->isModified());
  EXPECT_TRUE(pad.isVisible());
}

TEST_F(ScratchPadTest, YesWithFailedWriteKeepsTextAndReportsIt) {
  QString file = Path("gone/b.txt");
  QDir().mkpath(Path("gone"));
  WriteAll(file, "b\n");
  ASSERT_TRUE(pad.LoadFile(file));
  Type(pad.Memo, "b2");
  // Removing the folder after the load makes the Yes answer lead to a second, error box instead of
  // a save.
  ASSERT_TRUE(QDir(Path("gone")).removeRecursively());  // the write cannot succeed now

  prompter.answers = {MsgAnswer::Yes};
  pad.FileNewClick();
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].icon, cv::MsgIcon::Error);
  QString error = prompter.shown[1].text;
  EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to save the file ") + file)) << error.toStdString();
  EXPECT_EQ(pad.Memo->toPlainText(), "bb2");
  EXPECT_EQ(pad.CurrentFile(), file);
}

TEST_F(ScratchPadTest, ASaveCutShortKeepsTheOldFileAndTheText) {
  QString file = Path("c.txt");
  WriteAll(file, "old\r\n");
  ASSERT_TRUE(pad.LoadFile(file));
  Type(pad.Memo, QString(200, 'x'));
  {
    cvtest::FileSizeLimit limit(64);
    EXPECT_FALSE(pad.FileSaveClick());
  }
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Error);
  EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Unable to save the file ") + file)) << LastBox().toStdString();
  EXPECT_EQ(ReadAll(file), "old\r\n");
  // The folder holds only c.txt afterwards, so no partial or side file is left behind by the
  // failed save.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"c.txt"});
  EXPECT_TRUE(pad.Memo->document()->isModified());
  // "old\r\n" loads as "old", so the typed x's join that same line.
  EXPECT_EQ(pad.Memo->toPlainText(), "old" + QString(200, 'x'));
}

// A text of 14,000 characters under file-size limits below, at and above the write buffer: saved
// whole, or reported with the old file left as it was.
TEST_F(ScratchPadTest, SaveWritesTheWholeFileOrKeepsTheOldOne) {
  QString file = Path("d.txt");
  WriteAll(file, "old\r\n");
  ASSERT_TRUE(pad.LoadFile(file));
  pad.Memo->setPlainText(QString(14000, 'y'));
  // The flag is set anew on every call of the lambda, so each save starts from the same modified
  // state an edit would leave.
  cvtest::ExpectWholeOrOldFile(file.toStdString(), [&] {
    pad.Memo->document()->setModified(true);
    return pad.FileSaveClick();
  });
}

TEST_F(ScratchPadTest, SaveAsThenSaveWritesTheNewName) {
  QString first = Path("first.pro");
  QString second = Path("second.pro");
  WriteAll(first, "*?VE\r\n");
  ASSERT_TRUE(pad.LoadFile(first));
  Type(pad.Memo, "\n*?NA");
  PickFile(second);
  ASSERT_TRUE(pad.FileSaveAsClick());
  EXPECT_EQ(pad.CurrentFile(), second);
  EXPECT_EQ(pad.windowTitle(), QStringLiteral("CvTools Editor  -  ") + second);
  Type(pad.Memo, "\n*?LV");
  ASSERT_TRUE(pad.FileSaveClick());
  // Each "\n" typed becomes CRLF, and the trailing CRLF of the loaded file is kept at the end.
  EXPECT_EQ(ReadAll(second), "*?VE\r\n*?NA\r\n*?LV\r\n");
  EXPECT_EQ(ReadAll(first), "*?VE\r\n");
}

TEST_F(ScratchPadTest, OpenThenCancelForgetsTheFileName) {
  QString file = Path("kept.txt");
  WriteAll(file, "kept\n");
  ASSERT_TRUE(pad.LoadFile(file));
  Type(pad.Memo, " edited");
  // No drops the edits from the save question, but the cancelled Open dialog then leaves the text
  // in place with no file name.
  prompter.answers = {MsgAnswer::No};
  CancelFileDialog();
  pad.FileOpenClick();
  EXPECT_TRUE(pad.CurrentFile().isEmpty());
  EXPECT_EQ(pad.Memo->toPlainText(), "kept edited");
  // Save now asks for a name, and the file opened before is left as it was.
  QString other = Path("other.txt");
  PickFile(other);
  ASSERT_TRUE(pad.FileSaveClick());
  // The new file gets the LF ending of the file loaded earlier, even though it was saved under
  // another name.
  EXPECT_EQ(ReadAll(other), "kept edited\n");
  EXPECT_EQ(ReadAll(file), "kept\n");
}

// Escape and the close box go through the save question; the window closes only past it, with
// the text kept for the next opening.
TEST_F(ScratchPadTest, EscapeAndCloseBoxAskBeforeClosing) {
  // Each way of closing is run twice: first answered Cancel, which must keep the window, then No,
  // which must hide it.
  struct Way {
    const char* name;
    std::function<void(TScratchPad&)> close;
  } ways[] = {{"Escape",
               [](TScratchPad& p) {
                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(&p, &escape);
               }},
              {"close box", [](TScratchPad& p) { p.close(); }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    pad.Memo->clear();
    Type(pad.Memo, "draft");
    pad.show();
    // The box list is cleared on each pass, so the count below holds for this way of closing only.
    prompter.shown.clear();
    prompter.answers = {MsgAnswer::Cancel};
    way.close(pad);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("The current file has been modified. Save changes?"));
    EXPECT_TRUE(pad.isVisible());
    prompter.answers = {MsgAnswer::No};
    way.close(pad);
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(pad.Memo->toPlainText(), "draft");
    EXPECT_TRUE(pad.Memo->document()->isModified());  // the program's exit asks again
  }
  // Unmodified text closes without a question.
  pad.Memo->document()->setModified(false);
  pad.show();
  prompter.shown.clear();
  pad.close();
  EXPECT_FALSE(pad.isVisible());
  EXPECT_TRUE(prompter.shown.empty());
}

// Exit after a Save empties the editor for its next opening: the title names no file then, so
// the empty text never stands under the last file's name (and a Save asks for a name).
TEST_F(ScratchPadTest, ExitAfterSaveOpensAgainEmptyUnderNoName) {
  const QString file = Path("mesures.txt");
  WriteAll(file, "first\r\n");
  ASSERT_TRUE(pad.LoadFile(file));
  Type(pad.Memo, "added");
  pad.show();
  ASSERT_TRUE(pad.FileSaveClick());
  // The save just cleared the modified flag, so the exit goes straight through without a question.
  pad.SpeedExitBtn->click();
  EXPECT_FALSE(pad.isVisible());
  pad.show();
  EXPECT_EQ(pad.Memo->toPlainText(), "");
  EXPECT_EQ(pad.windowTitle(), QStringLiteral("CvTools Editor"));
  EXPECT_EQ(pad.CurrentFile(), "");
  pad.hide();
  EXPECT_TRUE(ReadAll(file).contains("added"));
}

// Each filter shows its text once; its patterns still choose the files.
TEST_F(ScratchPadTest, OpenFiltersShowTheirPatternsOnce) {
  // The combo is looked up by object name inside the dialog's own widgets, so the dialog must be
  // Qt's widget-based one.
  auto* types = pad.OpenScratchDlg->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 2);
  // The shown item text lists the patterns with commas, once per filter.
  EXPECT_EQ(types->itemText(0), QStringLiteral("CvTools (*.log,*.pro,*.csv,*.txt)"));
  EXPECT_EQ(types->itemText(1), QStringLiteral("Other(*.*)"));
  const QStringList filters = pad.OpenScratchDlg->nameFilters();
  ASSERT_EQ(filters.size(), 2);
  // nameFilters still carries them space-separated, which is the form the dialog matches files
  // with.
  EXPECT_TRUE(filters[0].endsWith(QStringLiteral("(*.log *.pro *.csv *.txt)"))) << filters[0].toStdString();
  EXPECT_TRUE(filters[1].endsWith(QStringLiteral("(*)"))) << filters[1].toStdString();
}

// Open and Save As remove, rename and move nothing: Delete, F2 and the context menu, however
// reached, on a file and a folder, every question answered "Yes", and the file dragged onto the
// folder.
TEST_F(ScratchPadTest, OpenAndSaveAsDeleteAndRenameNothing) {
  const struct {
    const char* dialog;
    std::function<void()> press;
  } dialogs[] = {
      {"OpenScratchDlg", [this] { pad.FileOpenItem->trigger(); }},
      {"SaveScratchDlg", [this] { Type(pad.Memo, "text"); pad.FileSaveAsItem->trigger(); }},
  };
  WriteAll(Path("victim.txt"), "kept\r\n");
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  WriteAll(Path("folder/inside.txt"), "kept\r\n");
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.dialog);
    QString shown;
    cvtest::FileDialogPresses presses;
    // The callback is registered before the press and runs once the dialog is modal. It records
    // which dialog appeared, and it closes that dialog with reject so the press returns.
    WhenModal<QFileDialog>([&](QFileDialog* dlg) {
      shown = dlg->objectName();
      dlg->setDirectory(dir.path());
      presses = cvtest::PressToDeleteAndRename(dlg, {"victim.txt", "folder"});
      dlg->reject();
    });
    d.press();
    EXPECT_EQ(shown, d.dialog);
    cvtest::ExpectNothingOffered(presses, {"victim.txt", "folder"});
    EXPECT_EQ(ReadAll(Path("victim.txt")), "kept\r\n");
    EXPECT_EQ(ReadAll(Path("folder/inside.txt")), "kept\r\n");
  }
}

// The keyboard still opens and saves: a name typed and Enter opens the file; Save As saves under
// a new name typed, and over an existing one only once its question is answered Yes.
TEST_F(ScratchPadTest, OpenAndSaveAsTakeATypedNameAndEnter) {
  WriteAll(Path("first.txt"), "one\r\n");
  WriteAll(Path("old.txt"), "old\r\n");
  // Queues a handler for the next file dialog: check its name, type the name into its line edit
  // and press Return. When a replace question is expected, its handler is queued first so it is
  // ready for the box the Return raises.
  auto typeAndEnter = [this](const char* dialog, const char* name, bool replaceQuestion) {
    WhenModal<QFileDialog>([this, dialog, name, replaceQuestion](QFileDialog* d) {
      EXPECT_EQ(d->objectName(), dialog);
      d->setDirectory(dir.path());
      QLineEdit* edit = cvtest::TypeAName(d, QLatin1String(name));
      ASSERT_NE(edit, nullptr);
      if (replaceQuestion)
        WhenModal<QMessageBox>([](QMessageBox* box) {
          // Clicks Yes when the box has it, otherwise rejects, so an unexpected box cannot hang
          // the test.
          if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
          else box->reject();
        });
      QTest::keyClick(edit, Qt::Key_Return);
      // A second Return is tried if the first left the dialog open. Still open after that means
      // the name was refused, and the dialog is rejected so the trigger returns.
      if (d->isVisible()) QTest::keyClick(edit, Qt::Key_Return);
      if (d->isVisible()) {
        ADD_FAILURE() << name << " refused";
        d->reject();
      }
    });
  };
  typeAndEnter("OpenScratchDlg", "first.txt", false);
  pad.FileOpenItem->trigger();
  EXPECT_EQ(pad.CurrentFile(), Path("first.txt"));
  EXPECT_EQ(pad.Memo->toPlainText(), "one");

  Type(pad.Memo, " more");
  typeAndEnter("SaveScratchDlg", "second.txt", false);
  pad.FileSaveAsItem->trigger();
  EXPECT_EQ(ReadAll(Path("second.txt")), "one more\r\n");
  EXPECT_EQ(pad.CurrentFile(), Path("second.txt"));

  Type(pad.Memo, " again");
  typeAndEnter("SaveScratchDlg", "old.txt", true);
  pad.FileSaveAsItem->trigger();
  EXPECT_EQ(ReadAll(Path("old.txt")), "one more again\r\n");
  EXPECT_EQ(ReadAll(Path("first.txt")), "one\r\n");
}

TEST_F(ScratchPadTest, RefusedFileLeavesTextAndFileAlone) {
  QString good = Path("good.txt");
  WriteAll(good, "keep me\n");
  ASSERT_TRUE(pad.LoadFile(good));
  QString big = Path("big.log");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize makes the file one byte over the limit without writing its contents.
    ASSERT_TRUE(f.resize(cv::kEditorMaxFileSize + 1));
  }
  EXPECT_FALSE(pad.LoadFile(big));
  EXPECT_EQ(LastBox(), QStringLiteral("Unable to edit: the file is too long"));
  EXPECT_EQ(pad.Memo->toPlainText(), "keep me");
  EXPECT_EQ(pad.CurrentFile(), good);
}

// With Match case on, LEVEL at 6 is skipped. The finds land at 0, then 12. The third search,
// starting from 17, reports not found.
TEST_F(ScratchPadTest, SearchFindsNextOccurrenceThenReportsNotFound) {
  pad.Memo->setPlainText("level LEVEL level");
  pad.SpeedSearchBtnClick();
  pad.FindDlg->FindEdit->setText("level");
  pad.FindDlg->MatchCaseCheck->setChecked(true);
  pad.FindDlgFind();
  EXPECT_EQ(pad.Memo->textCursor().selectionStart(), 0);
  pad.FindDlgFind();
  EXPECT_EQ(pad.Memo->textCursor().selectionStart(), 12);
  pad.FindDlgFind();
  EXPECT_EQ(LastBox(), QStringLiteral("Text not found"));
  EXPECT_FALSE(pad.Memo->textCursor().hasSelection());
  // 17 is the length of the text: three 5-letter words and two spaces. The failed search leaves
  // the cursor there with no selection.
  EXPECT_EQ(pad.Memo->textCursor().position(), 17);
}

TEST_F(ScratchPadTest, EnablingFollowsTextAndSelection) {
  EXPECT_FALSE(pad.FilePrintItem->isEnabled());
  EXPECT_FALSE(pad.EditSearchItem->isEnabled());
  EXPECT_FALSE(pad.EditUndoItem->isEnabled());
  Type(pad.Memo, "abc");
  EXPECT_TRUE(pad.FilePrintItem->isEnabled());
  EXPECT_TRUE(pad.EditUndoItem->isEnabled());
  EXPECT_FALSE(pad.EditCopyItem->isEnabled());
  pad.EditSelectAllClick();
  EXPECT_TRUE(pad.EditCopyItem->isEnabled());
  EXPECT_TRUE(pad.EditCutItem->isEnabled());
}

// Three editors in turn against one store. The first writes its place when destroyed, the second
// reads it back, and the third meets a spoilt value.
TEST(ScratchPadWindow, PositionAndSizeKeptPerUser) {
  RegistryInTempDir registry;
  cv::RecordingPrompter prompter;
  QRect placed;
  {
    // The braces destroy the first editor before the key is opened, so the checks read what its
    // destruction stored.
    TScratchPad first;  // first run: no key, no message
    first.move(40, 50);
    first.resize(500, 300);
    placed = QRect(first.pos(), first.size());
  }
  auto key = cv::RegKey::Open("Software\\Tessary\\CvTools\\Editor", false);
  ASSERT_TRUE(key);
  int32_t width = 0;
  EXPECT_EQ(key->ReadInteger("Width", width), cv::RegRead::Ok);
  EXPECT_EQ(width, 500);
  TScratchPad second;
  EXPECT_EQ(QRect(second.pos(), second.size()), placed);
  EXPECT_TRUE(prompter.shown.empty());

  // A non-numeric Top makes the next editor's read fail, and the editor reports it with one box
  // under its caption.
  key->WriteString("Top", "not a number");
  TScratchPad third;
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Unable to read data from the Registry"));
  EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("CvTools Editor"));
}

// Counts page objects in the PDF bytes. "/Type /Page" is 11 characters, so the byte at at + 11
// tells "/Type /Pages", the page-tree node, apart from a page, and only the latter counts.
int CountPdfPages(const QByteArray& pdf) {
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
    if (pdf.mid(at + 11, 1) != "s") ++pages;
  return pages;
}

TEST_F(ScratchPadTest, PrintsToPdfWithTheRowsPerPageOfTheLayout) {
  QStringList lines;
  for (int i = 0; i < 150; ++i) lines << QStringLiteral("line %1").arg(i);
  pad.Memo->setPlainText(lines.join('\n'));
  QString pdf = Path("out.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  pad.PrintText(printer);

  // The expected count comes from the same layout helpers, fed the memo's font size and the
  // printer's vertical resolution.
  int h = cv::PrintLineHeight(pad.Memo->font().pointSizeF(), printer.logicalDpiY());
  int lpp = cv::PrintLinesPerPage(printer.height(), h);
  int expected = cv::LayoutPrintRows(150, lpp).back().page + 1;
  // More than one page is required, so the count also proves that page breaks are made.
  EXPECT_GT(expected, 1);
  EXPECT_EQ(CountPdfPages(ReadAll(pdf)), expected);
  EXPECT_EQ(printer.docName(), QStringLiteral("CvTools Editor"));
}

TEST_F(ScratchPadTest, APrintToAFileThatCannotBeWrittenSaysSo) {
  QStringList lines;
  for (int i = 0; i < 150; ++i) lines << QStringLiteral("line %1").arg(i);
  pad.Memo->setPlainText(lines.join('\n'));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QTemporaryDir folder;
  // The first lambda prints to the path it is given. The second hands back the texts of the boxes
  // shown since its last call and clears them, so each failed print is judged on its own messages.
  cvtest::ExpectFailedPrintsToFileKeepTheOldFile(
      folder.path(),
      [&](const QString& pdf) {
        printer.setOutputFileName(pdf);
        pad.PrintText(printer);
      },
      [&] {
        QStringList shown;
        for (const auto& box : prompter.shown) shown << box.text;
        prompter.shown.clear();
        return shown;
      });
}

}  // namespace

/*
 * A resizable dialog that edits one plain-text file, with open, save, print, page setup and find.
 * Loading and saving go through the ScratchText helpers. `format` keeps the loaded file's
 * line-break style for WriteTo, `currentFile` is where Save writes, `saveName` is what Save As
 * proposes, and `captionFile` is what the title names. AppIdle recomputes which commands are
 * enabled after every text, selection, modification or clipboard change. The window's place and
 * size are read from the registry at construction and written back on destruction.
 */
#include "Scratchpad.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppServices.h"
#include "DialogExit.h"
#include "FileDialogs.h"
#include "FindDialog.h"
#include "FixedFont.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PrintFailure.h"
#include "ReaderNames.h"
#include "PrintOutput.h"
#include "Prompt.h"
#include "Registry.h"
#include "Text1252.h"
#include "WindowFit.h"

namespace {

// FormCreate reads the window's position and size from this key, and SaveGeometry writes them
// back.
const char* const kEditorKey = "Software\\Tessary\\CvTools\\Editor";

// Fills the first "%s" or "%d" of a message with `value`.
QString Fill(const QString& format, const QString& value) {
  QString out = format;
  qsizetype at = out.indexOf(QLatin1Char('%'));
  // A '%' followed by anything else is skipped along with its next character, so "Page %d" with
  // "3" gives "Page 3". A format with no placeholder comes back unchanged.
  while (at >= 0 && at + 1 < out.size()) {
    QChar k = out[at + 1];
    if (k == QLatin1Char('s') || k == QLatin1Char('d')) return out.replace(at, 2, value);
    at = out.indexOf(QLatin1Char('%'), at + 2);
  }
  return out;
}

// The button gets an icon from the bar's style and no text; RetranslateUi later gives it its
// tooltip and accessible name.
QToolButton* SpeedButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QLatin1String(name));
  b->setIcon(bar->style()->standardIcon(icon));
  bar->addWidget(b);
  return b;
}

}  // namespace

// Set by the first editor constructed, and cleared only by that same editor's destructor.
TScratchPad* ScratchPad = nullptr;

TScratchPad::TScratchPad(QWidget* parent) : QDialog(parent) {
  if (!ScratchPad) ScratchPad = this;
  setObjectName(QStringLiteral("ScratchPad"));
  resize(640, 480);
  // The text takes what the window is enlarged by, the maximise box too.
  cv::LetResize(*this);

  MainMenu = new QMenuBar(this);
  FileMenu = MainMenu->addMenu(QString());
  EditMenu = MainMenu->addMenu(QString());
  // Each action starts untitled, and RetranslateUi fills in its text. An empty key sequence leaves
  // the action without a shortcut.
  auto item = [](QMenu* menu, const char* name, QKeySequence key) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
  };
  FileNewItem = item(FileMenu, "FileNewItem", QKeySequence(Qt::CTRL | Qt::Key_N));
  FileOpenItem = item(FileMenu, "FileOpenItem", QKeySequence(Qt::CTRL | Qt::Key_O));
  FileSaveItem = item(FileMenu, "FileSaveItem", QKeySequence(Qt::CTRL | Qt::Key_S));
  FileSaveAsItem = item(FileMenu, "FileSaveAsItem", {});
  FilePrintItem = item(FileMenu, "FilePrintItem", QKeySequence(Qt::CTRL | Qt::Key_I));
  FilePrintSetupItem = item(FileMenu, "FilePrintSetupItem", {});
  FileMenu->addSeparator();
  FileExitItem = item(FileMenu, "FileExitItem", {});
  EditUndoItem = item(EditMenu, "EditUndoItem", QKeySequence(Qt::CTRL | Qt::Key_Z));
  EditMenu->addSeparator();
  EditSelectAllItem = item(EditMenu, "EditSelectAllItem", QKeySequence(Qt::CTRL | Qt::Key_A));
  EditCutItem = item(EditMenu, "EditCutItem", QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopyItem = item(EditMenu, "EditCopyItem", QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPasteItem = item(EditMenu, "EditPasteItem", QKeySequence(Qt::CTRL | Qt::Key_V));
  EditMenu->addSeparator();
  EditSearchItem = item(EditMenu, "EditSearchItem", {});

  SpeedBar = new QToolBar(this);
  SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
  SpeedNewBtn = SpeedButton(SpeedBar, "SpeedNewBtn", QStyle::SP_FileIcon);
  SpeedOpenBtn = SpeedButton(SpeedBar, "SpeedOpenBtn", QStyle::SP_DialogOpenButton);
  SpeedSaveBtn = SpeedButton(SpeedBar, "SpeedSaveBtn", QStyle::SP_DialogSaveButton);
  SpeedPrintBtn = SpeedButton(SpeedBar, "SpeedPrintBtn", QStyle::SP_FileDialogDetailedView);
  SpeedSearchBtn = SpeedButton(SpeedBar, "SpeedSearchBtn", QStyle::SP_FileDialogContentsView);
  SpeedExitBtn = SpeedButton(SpeedBar, "SpeedExitBtn", QStyle::SP_DialogCloseButton);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // DrawPrintedText prints with this same font, so a change here also changes the printed page.
  Memo->setFont(cv::FixedPitchFont(QString(), 10));

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu);
  layout->addWidget(SpeedBar);
  layout->addWidget(Memo, 1);
  layout->addWidget(StatusBar);

  // Both file dialogs are made once and reused, so each keeps its folder between openings.
  // RetranslateUi sets the open dialog's filters.
  OpenScratchDlg = cv::NewFileDialog(this, QStringLiteral("OpenScratchDlg"));
  OpenScratchDlg->setFileMode(QFileDialog::ExistingFile);
  OpenScratchDlg->setAcceptMode(QFileDialog::AcceptOpen);
  // The filter texts name their patterns already; the patterns Qt matches with stay unseen.
  OpenScratchDlg->setOption(QFileDialog::HideNameFilterDetails);
  SaveScratchDlg = cv::NewFileDialog(this, QStringLiteral("SaveScratchDlg"));
  SaveScratchDlg->setFileMode(QFileDialog::AnyFile);
  SaveScratchDlg->setAcceptMode(QFileDialog::AcceptSave);
  // Owned here and deleted in the destructor. Page setup and print share it, so choices made in
  // setup carry over to the next print.
  Printer = new QPrinter(QPrinter::HighResolution);
  // The find dialog is modeless; its Find signal drives FindDlgFind.
  FindDlg = new TFindDialog(this);

  connect(FileNewItem, &QAction::triggered, this, &TScratchPad::FileNewClick);
  connect(FileOpenItem, &QAction::triggered, this, &TScratchPad::FileOpenClick);
  connect(FileSaveItem, &QAction::triggered, this, &TScratchPad::FileSaveClick);
  connect(FileSaveAsItem, &QAction::triggered, this, &TScratchPad::FileSaveAsClick);
  connect(FilePrintItem, &QAction::triggered, this, &TScratchPad::FilePrintClick);
  connect(FilePrintSetupItem, &QAction::triggered, this, &TScratchPad::FilePrintSetupClick);
  connect(FileExitItem, &QAction::triggered, this, &TScratchPad::FileExitClick);
  connect(EditUndoItem, &QAction::triggered, this, &TScratchPad::EditUndoClick);
  connect(EditSelectAllItem, &QAction::triggered, this, &TScratchPad::EditSelectAllClick);
  connect(EditCutItem, &QAction::triggered, this, &TScratchPad::EditCutClick);
  connect(EditCopyItem, &QAction::triggered, this, &TScratchPad::EditCopyClick);
  connect(EditPasteItem, &QAction::triggered, this, &TScratchPad::EditPasteClick);
  // The Search item and the Search button share one handler.
  connect(EditSearchItem, &QAction::triggered, this, &TScratchPad::SpeedSearchBtnClick);
  connect(SpeedNewBtn, &QToolButton::clicked, this, &TScratchPad::FileNewClick);
  connect(SpeedOpenBtn, &QToolButton::clicked, this, &TScratchPad::FileOpenClick);
  connect(SpeedSaveBtn, &QToolButton::clicked, this, &TScratchPad::FileSaveClick);
  connect(SpeedPrintBtn, &QToolButton::clicked, this, &TScratchPad::FilePrintClick);
  connect(SpeedSearchBtn, &QToolButton::clicked, this, &TScratchPad::SpeedSearchBtnClick);
  connect(SpeedExitBtn, &QToolButton::clicked, this, &TScratchPad::FileExitClick);
  connect(FindDlg, &TFindDialog::Find, this, &TScratchPad::FindDlgFind);

  // The enabling follows every change that can alter it, in place of a pass on every idle loop.
  connect(Memo, &QPlainTextEdit::textChanged, this, &TScratchPad::AppIdle);
  connect(Memo, &QPlainTextEdit::selectionChanged, this, &TScratchPad::AppIdle);
  connect(Memo, &QPlainTextEdit::modificationChanged, this, &TScratchPad::AppIdle);
  // The clipboard can be missing, so the connection is made only when it exists.
  if (QClipboard* cb = QGuiApplication::clipboard())
    connect(cb, &QClipboard::dataChanged, this, &TScratchPad::AppIdle);

  // The editor starts empty and unmodified, with no file to save to; RetranslateUi then sets every
  // text, including the title.
  Memo->clear();
  Memo->document()->setModified(false);
  currentFile.clear();
  saveName.clear();
  RetranslateUi();
  // Esc and the close box ask as Exit does, but keep the text for the next opening where Exit
  // empties it.
  cv::ExitThrough(*this, *SpeedExitBtn, [this] {
    // SavePrompt returns false on Cancel or a failed save, which leaves the window open.
    if (SavePrompt()) reject();
  });
  // This runs after the fixed resize, so a stored size overrides the default; AppIdle then sets
  // the first enabling.
  FormCreate();
  AppIdle();
}

TScratchPad::~TScratchPad() {
  if (ScratchPad == this) ScratchPad = nullptr;
  // The geometry is written on every destruction, so a registry failure shows its error box during
  // teardown.
  SaveGeometry();
  delete Printer;
}

// Called once from the constructor and again on each language change. Every visible string comes
// from the message table.
void TScratchPad::RetranslateUi() {
  using namespace cv::msg;
  FileMenu->setTitle(cv::MsgQ(EdMenuFile));
  EditMenu->setTitle(cv::MsgQ(EdMenuEdit));
  FileNewItem->setText(cv::MsgQ(EdMenuNew));
  FileOpenItem->setText(cv::MsgQ(EdMenuOpen));
  FileSaveItem->setText(cv::MsgQ(EdMenuSave));
  FileSaveAsItem->setText(cv::MsgQ(EdMenuSaveAs));
  FilePrintItem->setText(cv::MsgQ(EdMenuPrint));
  FilePrintSetupItem->setText(cv::MsgQ(EdMenuPrinterSetup));
  FileExitItem->setText(cv::MsgQ(EdMenuExit));
  EditUndoItem->setText(cv::MsgQ(EdMenuUndo));
  EditSelectAllItem->setText(cv::MsgQ(EdMenuSelectAll));
  EditCutItem->setText(cv::MsgQ(EdMenuCut));
  EditCopyItem->setText(cv::MsgQ(EdMenuCopy));
  EditPasteItem->setText(cv::MsgQ(EdMenuPaste));
  EditSearchItem->setText(cv::MsgQ(EdMenuSearch));
  // Each button uses one message for its tooltip, status tip and accessible name.
  const std::pair<QToolButton*, int> hints[] = {
      {SpeedNewBtn, EdHintNew},     {SpeedOpenBtn, EdHintOpen},     {SpeedSaveBtn, EdHintSave},
      {SpeedPrintBtn, EdHintPrint}, {SpeedSearchBtn, EdHintSearch}, {SpeedExitBtn, EdHintExit}};
  for (auto [button, id] : hints) {
    button->setToolTip(cv::MsgQ(id));
    button->setStatusTip(cv::MsgQ(id));
    // The buttons show an icon alone: a reader hears what each does.
    button->setAccessibleName(cv::MsgQ(id));
  }
  SpeedBar->setAccessibleName(cv::MsgQ(ToolBarName));
  // Qt's button for the buttons a narrow window has no room for.
  if (auto* more = SpeedBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(cv::MsgQ(ToolBarMoreName));
  MainMenu->setAccessibleName(cv::MsgQ(MenuBarName));
  Memo->setAccessibleName(cv::MsgQ(EdTextName));
  // Read by its message while it shows one, else by what it is.
  cv::NameWhenBlank(*StatusBar, cv::MsgQ(StatusLineName));
  // Each filter pairs a translated label with fixed patterns; the second filter matches every
  // file.
  OpenScratchDlg->setNameFilters({cv::MsgQ(EdFilterCvTools) + QStringLiteral(" (*.log *.pro *.csv *.txt)"),
                                  cv::MsgQ(EdFilterOther) + QStringLiteral(" (*)")});
  // New leaves the caption alone, so it names the file last opened or saved; Exit, which empties
  // the text for the next opening, takes the name away with it.
  setWindowTitle(captionFile.isEmpty() ? cv::MsgQ(EdCaption) : cv::MsgQ(EdCaptionFile) + captionFile);
}

void TScratchPad::changeEvent(QEvent* e) {
  // The texts are rebuilt before the base class handles the event.
  if (e->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(e);
}

// Every editor error box uses the editor's caption as its title.
void TScratchPad::ErrorBox(const QString& text) { cv::ShowError(cv::MsgQ(cv::msg::EdCaption), text); }

void TScratchPad::FormCreate() {
  // First run for a user: no key, the form keeps its own place and no message is shown.
  if (!cv::RegKey::KeyExists(kEditorKey)) return;
  auto key = cv::RegKey::Open(kEditorKey, false);
  int32_t left = 0, top = 0, height = 0, width = 0;
  // The four values are read in order and reading stops at the first failure. Any failure, or a
  // key that cannot be opened, shows one error and keeps the default geometry.
  if (!key || key->ReadInteger("Left", left) != cv::RegRead::Ok || key->ReadInteger("Top", top) != cv::RegRead::Ok ||
      key->ReadInteger("Height", height) != cv::RegRead::Ok || key->ReadInteger("Width", width) != cv::RegRead::Ok) {
    ErrorBox(cv::MsgQ(cv::msg::EdRegistryReadFailed));
    return;
  }
  move(left, top);
  // A stored size below 160 by 120 is raised to that floor, so a width of 40 comes back as 160.
  resize(std::max(width, 160), std::max(height, 120));
}

void TScratchPad::SaveGeometry() {
  auto key = cv::RegKey::Open(kEditorKey, true);
  // The writes stop at the first failure, and any failure, including a key that cannot be opened,
  // shows one error box.
  bool ok = key && key->WriteInteger("Left", x()) && key->WriteInteger("Top", y()) &&
            key->WriteInteger("Height", height()) && key->WriteInteger("Width", width());
  if (!ok) ErrorBox(cv::MsgQ(cv::msg::EdRegistryWriteFailed));
}

void TScratchPad::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // FormShow runs on each showing, after the base class has handled the event.
  FormShow();
}

void TScratchPad::FormShow() {
  // The handlers outlive nothing: once the editor is destroyed the QPointer is null and each
  // callback does nothing.
  QPointer<TScratchPad> self(this);
  cv::SetHintHandler([self](const QString& hint) {
    if (self) self->StatusBar->showMessage(hint);
  });
  cv::SetIdleHandler([self] {
    if (self) self->AppIdle();
  });
  AppIdle();
}

// Cut and Copy need a selection, and Paste needs text on the clipboard. Print, Select All and
// Search need a non-empty document. Save and Save As need a modified, non-empty document, while
// Undo needs only the modified flag. An opened, unchanged file leaves both saves disabled.
void TScratchPad::AppIdle() {
  QTextDocument* doc = Memo->document();
  bool hasSelection = Memo->textCursor().hasSelection();
  bool hasLines = !doc->isEmpty();
  bool modified = doc->isModified();
  const QMimeData* clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
  EditCutItem->setEnabled(hasSelection);
  EditCopyItem->setEnabled(hasSelection);
  EditPasteItem->setEnabled(clip && clip->hasText());
  FilePrintItem->setEnabled(hasLines);
  SpeedPrintBtn->setEnabled(hasLines);
  EditSelectAllItem->setEnabled(hasLines);
  EditSearchItem->setEnabled(hasLines);
  SpeedSearchBtn->setEnabled(hasLines);
  FileSaveItem->setEnabled(modified && hasLines);
  SpeedSaveBtn->setEnabled(modified && hasLines);
  FileSaveAsItem->setEnabled(modified && hasLines);
  EditUndoItem->setEnabled(modified);
}

bool TScratchPad::SavePrompt() {
  // Returns true when the caller may discard the text: it is unmodified, the user answers No, or
  // the user answers Yes and the save succeeds. Cancel, a cancelled Save As and a failed write all
  // return false.
  if (!Memo->document()->isModified()) return true;
  cv::MsgAnswer answer = cv::CurrentPrompter().Message(cv::MsgIcon::Warning, cv::MsgQ(cv::msg::EdCaption),
                                                       cv::MsgQ(cv::msg::EdSaveChanges),
                                                       cv::MsgYes | cv::MsgNo | cv::MsgCancel);
  if (answer == cv::MsgAnswer::Yes) return FileSaveClick();
  return answer == cv::MsgAnswer::No;
}

void TScratchPad::SetFileCaption(const QString& fileName) {
  // Storing the name lets RetranslateUi rebuild the title in a new language.
  captionFile = fileName;
  setWindowTitle(cv::MsgQ(cv::msg::EdCaptionFile) + fileName);
}

void TScratchPad::FileNewClick() {
  // `saveName` and `captionFile` survive here, so a Save of new text opens Save As with the last
  // file's name proposed.
  if (!SavePrompt()) return;
  Memo->clear();
  Memo->document()->setModified(false);
  format = cv::EditorText();
  currentFile.clear();
  AppIdle();
}

void TScratchPad::FileOpenClick() {
  if (!SavePrompt()) return;
  // The current file is the open dialog's name, emptied here: after a cancelled Open the next
  // Save asks for a name.
  currentFile.clear();
  // Clears any name left from an earlier opening. On cancel or an empty choice the method returns
  // with `currentFile` still empty.
  OpenScratchDlg->selectFile(QString());
  if (OpenScratchDlg->exec() != QDialog::Accepted || OpenScratchDlg->selectedFiles().isEmpty()) return;
  LoadFile(OpenScratchDlg->selectedFiles().first());
}

bool TScratchPad::LoadFile(const QString& fileName) {
  cv::EditorText loaded;
  if (cv::LoadEditorFile(fileName, loaded) != cv::EditorLoad::Ok) {
    // The text and the file it belongs to stay as they were, so a later Save cannot write this
    // text over the file that was refused.
    ErrorBox(cv::MsgQ(cv::msg::EdFileTooLong));
    return false;
  }
  // The file's bytes become text through From1252.
  Memo->setPlainText(cv::From1252(loaded.text));
  format = std::move(loaded);
  // `format` keeps only the break style and final break; the text itself lives in the editor
  // widget.
  format.text.clear();
  currentFile = fileName;
  saveName = fileName;
  // The loaded text starts unmodified, so closing right after Open does not prompt.
  Memo->document()->setModified(false);
  SetFileCaption(fileName);
  AppIdle();
  return true;
}

// The text as typed: the plain-text view turns a no-break space (byte 0xA0) into a blank, which
// would change a file that was only opened and saved.
QString TScratchPad::MemoText() const {
  // toRawText separates blocks with U+2029, which is turned into '\n' so the line-break join sees
  // ordinary lines.
  QString text = Memo->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

bool TScratchPad::WriteTo(const QString& fileName) {
  // Starting from `format` writes the loaded file's break style back; new text uses a default
  // EditorText.
  cv::EditorText out = format;
  out.text = cv::To1252(MemoText());
  if (out.text.empty()) out.finalBreak = false;  // no lines: an empty file
  QString why;
  if (!cv::SaveEditorFile(fileName, out, &why)) {
    // The message names the file, and the reason from SaveEditorFile follows on its own line.
    ErrorBox(Fill(cv::MsgQ(cv::msg::EdSaveFailed), fileName) + QStringLiteral("\n") + why);
    return false;
  }
  // Only the modified flag changes here; the callers decide which name becomes the current file.
  Memo->document()->setModified(false);
  AppIdle();
  return true;
}

bool TScratchPad::FileSaveClick() {
  // Without a file to write to, Save becomes Save As. The result reaches SavePrompt, so a
  // cancelled dialog also cancels the close.
  if (currentFile.isEmpty()) return FileSaveAsClick();
  return WriteTo(currentFile);
}

bool TScratchPad::FileSaveAsClick() {
  SaveScratchDlg->setWindowTitle(cv::MsgQ(cv::msg::EdSaveAsTitle));
  // The dialog proposes the last opened or saved name, which New leaves in place.
  SaveScratchDlg->selectFile(saveName);
  if (SaveScratchDlg->exec() != QDialog::Accepted || SaveScratchDlg->selectedFiles().isEmpty()) return false;
  QString name = SaveScratchDlg->selectedFiles().first();
  if (!WriteTo(name)) return false;
  // The names and caption change only after a successful write, so a failed Save As keeps the old
  // target.
  currentFile = name;
  saveName = name;
  SetFileCaption(name);
  return true;
}

void TScratchPad::FileExitClick() {
  if (!SavePrompt()) return;
  Memo->clear();
  Memo->document()->setModified(false);
  format = cv::EditorText();
  currentFile.clear();
  saveName.clear();
  // The next opening shows no text, so no file's name either.
  captionFile.clear();
  setWindowTitle(cv::MsgQ(cv::msg::EdCaption));
  AppIdle();
  // Exit closes with Accepted, while the close path set up in the constructor uses reject and
  // keeps the text.
  done(QDialog::Accepted);
}

void TScratchPad::EditUndoClick() { Memo->undo(); }
void TScratchPad::EditCutClick() { Memo->cut(); }
void TScratchPad::EditCopyClick() { Memo->copy(); }
void TScratchPad::EditPasteClick() { Memo->paste(); }
void TScratchPad::EditSelectAllClick() { Memo->selectAll(); }

void TScratchPad::FilePrintSetupClick() {
  // Settings chosen here stay in the shared printer for the next print.
  QPageSetupDialog dlg(Printer, this);
  dlg.setObjectName(QStringLiteral("PrinterSetupDialog"));
  dlg.exec();
}

void TScratchPad::SpeedSearchBtnClick() {
  // Raising and activating brings the already-open dialog to the front.
  FindDlg->show();
  FindDlg->raise();
  FindDlg->activateWindow();
}

void TScratchPad::FindDlgFind() {
  QTextCursor cursor = Memo->textCursor();
  if (cursor.hasSelection()) {
    // Searching from the selection's end makes a repeated Find move to the next match instead of
    // finding the same one. The selection is collapsed first, so a miss leaves the cursor at that
    // end.
    cursor.setPosition(cursor.selectionEnd());
    Memo->setTextCursor(cursor);
  }
  int at = cv::FindInText(Memo->toPlainText(), FindDlg->FindText(), cursor.position(), FindDlg->MatchCase(),
                          FindDlg->WholeWord());
  if (at < 0) {
    ErrorBox(cv::MsgQ(cv::msg::EdTextNotFound));
    return;
  }
  cursor.setPosition(at);
  // The match is selected so the next Find starts after it; its length is that of the search text.
  cursor.setPosition(at + static_cast<int>(FindDlg->FindText().size()), QTextCursor::KeepAnchor);
  Memo->setTextCursor(cursor);
  Memo->ensureCursorVisible();
  Memo->setFocus();
}

void TScratchPad::FilePrintClick() {
  QPrintDialog dlg(Printer, this);
  dlg.setObjectName(QStringLiteral("PrintDialog"));
  // A cancelled print dialog prints nothing.
  if (dlg.exec() != QDialog::Accepted) return;
  PrintText(*Printer);
}

void TScratchPad::PrintText(QPrinter& printer) {
  // The print job's name is the editor caption followed by the current file name, which is empty
  // for unsaved text.
  printer.setDocName(cv::MsgQ(cv::msg::EdCaption) + currentFile);
  cv::PrintOutput job(printer);
  QPainter p;
  // Drawing happens only when the job has begun, but End always runs, and its result goes to
  // PrintFailureText. An empty string means no failure, so no box is shown.
  if (job.Begin(p)) DrawPrintedText(p, job);
  const std::string failed = cv::PrintFailureText(job, job.End(p));
  if (!failed.empty()) cv::ShowBox(cv::CurrentPrompter(), failed, cv::Msg(cv::msg::EdCaption), cv::MsgIcon::Error);
}

void TScratchPad::DrawPrintedText(QPainter& p, cv::PrintOutput& job) {
  const QPagedPaintDevice& printer = job.Device();
  QFont font = Memo->font();
  p.setFont(font);
  // A font sized in pixels reports a point size of zero or less, so 10 points is used instead.
  const int h = cv::PrintLineHeight(font.pointSizeF() > 0 ? font.pointSizeF() : 10.0, printer.logicalDpiY());
  const int pageWidth = printer.width();
  const int pageHeight = printer.height();
  const int linesPerPage = cv::PrintLinesPerPage(pageHeight, h);
  // `page` is the number printed in the footer and starts at 1, while the layout counts pages from
  // 0.
  int page = 1;

  auto footer = [&] {
    // The footer band sits two line heights above the bottom edge, with a rule drawn just above
    // it.
    QRect band(0, pageHeight - 2 * h, pageWidth, h);
    p.setPen(Qt::black);
    p.drawLine(2 * h, band.top() - 1, pageWidth - 2 * h, band.top() - 1);
    p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, Fill(cv::MsgQ(cv::msg::EdPrintPage), QString::number(page)));
  };

  // The header is drawn on the first page only.
  QRect header(2 * h, h, pageWidth - 2 * h, h);
  p.setPen(Qt::black);
  p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, Fill(cv::MsgQ(cv::msg::EdPrintHeader), currentFile));
  p.setPen(Qt::blue);
  p.drawRect(header);
  p.setPen(Qt::black);

  QStringList lines;
  for (QTextBlock b = Memo->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
  // An empty document still has one block, so the list is cleared and only the header and footer
  // are printed.
  if (Memo->document()->isEmpty()) lines.clear();
  const std::vector<cv::PrintRow> rows = cv::LayoutPrintRows(static_cast<int>(lines.size()), linesPerPage);
  int currentPage = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // When a row belongs to a new page, the old page's footer is drawn before the page break. Each
    // row's top is its row number times the line height.
    if (rows[i].page != currentPage) {
      footer();
      job.NewPage();
      ++page;
      currentPage = rows[i].page;
    }
    p.drawText(QRect(2 * h, rows[i].row * h, pageWidth - 2 * h, h),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, lines[static_cast<int>(i)]);
  }
  // This draws the footer of the last page, which also covers a document with no lines.
  footer();
}

#include "FileDialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QVariant>
#include <memory>

namespace cv {

namespace {

// A dialog that opens or saves a file, or chooses a folder, removes, renames and moves nothing: its
// Delete key, its context menu's Delete and Rename, its in-place editing of a name and its views'
// drag and drop are off (a storm of keys, or one Delete and one "Yes", took whole folders; a file
// dragged onto a folder was moved into it without a question). A folder made with New Folder is
// still named in place. The model is left writable, so that New Folder works.
void KeepFilesWhole(QFileDialog& dlg) {
  for (QShortcut* key : dlg.findChildren<QShortcut*>())
    if (key->key() == QKeySequence(QKeySequence::Delete)) key->setEnabled(false);
  for (const char* name : {"qt_delete_action", "qt_rename_action"}) {
    if (QAction* action = dlg.findChild<QAction*>(QString::fromLatin1(name))) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      action->setVisible(false);
    }
  }
  for (QAbstractItemView* view : dlg.findChildren<QAbstractItemView*>()) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
  }
}

// Applies the same to every file dialog as it shows: the Delete key and the actions exist from the
// dialog's construction on, so they are off before the first key reaches it. A dialog shown again
// is only turned off again.
class FileDialogGuard : public QObject {
 public:
  explicit FileDialogGuard(QObject* parent) : QObject(parent) { setObjectName(kGuardName); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dlg = qobject_cast<QFileDialog*>(watched)) KeepFilesWhole(*dlg);
    return false;
  }
  static constexpr const char* kGuardName = "cvFileDialogGuard";
};

// The choosers' dialogs start in `dir` (the working directory when empty), so every tool shows
// the same one; their filters match names without regard to case ("*.PRO" shows x.pro).
void Prepare(QFileDialog& dlg, const QString& dir) {
  dlg.setDirectory(dir.isEmpty() ? QDir::currentPath() : dir);
  dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
}

// A dialog given no caption keeps Qt's own for its kind ("Open", "Save As", in the session's
// language); an empty title would leave the window manager to show the program's name.
void TakeCaption(QFileDialog& dlg, const QString& caption) {
  if (!caption.isEmpty()) dlg.setWindowTitle(caption);
}

void Prepare(QFileDialog& dlg, const FileDialogRequest& r) {
  Prepare(dlg, r.initialDir);
  TakeCaption(dlg, r.caption);
  QStringList filters = QtNameFilters(r.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
  }
  dlg.setDefaultSuffix(r.defaultExt);
  if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
}

class RealFileChooser : public FileChooser {
 public:
  QStringList OpenFiles(QWidget* parent, const FileDialogRequest& r) override {
    std::unique_ptr<QFileDialog> owned(NewFileDialog(parent, QStringLiteral("OpenDlg")));
    QFileDialog& dlg = *owned;
    Prepare(dlg, r);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.selectedFiles();
  }
  QString SaveFile(QWidget* parent, const FileDialogRequest& r) override {
    std::unique_ptr<QFileDialog> owned(NewFileDialog(parent, QStringLiteral("SaveDlg")));
    QFileDialog& dlg = *owned;
    Prepare(dlg, r);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
  }
  QString Folder(QWidget* parent, const QString& caption, const QString& initialDir) override {
    std::unique_ptr<QFileDialog> owned(NewFileDialog(parent, QStringLiteral("FolderDlg")));
    QFileDialog& dlg = *owned;
    Prepare(dlg, initialDir);
    TakeCaption(dlg, caption);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
  }
};

const char* const kChooserProperty = "cvFileChooser";

void MoveToFolderOf(const QString& file) {
  if (!file.isEmpty()) QDir::setCurrent(QFileInfo(file).absolutePath());
}

}  // namespace

QFileDialog* NewFileDialog(QWidget* parent, const QString& objectName) {
  auto* dlg = new QFileDialog(parent);
  dlg->setObjectName(objectName);
  // The widgets, and with them the Delete key and the actions, exist once the desktop's dialog is
  // refused.
  dlg->setOption(QFileDialog::DontUseNativeDialog, true);
  KeepFilesWhole(*dlg);
  return dlg;
}

void KeepFilesWholeInEveryFileDialog() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app ||
      app->findChild<QObject*>(QLatin1String(FileDialogGuard::kGuardName), Qt::FindDirectChildrenOnly))
    return;
  app->installEventFilter(new FileDialogGuard(app));
}

QStringList QtNameFilters(const QString& windowsFilter) {
  if (windowsFilter.isEmpty()) return {};
  QStringList parts = windowsFilter.split('|');
  if (parts.size() == 1) return parts;
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    // A label that shows its patterns ("PRO files (*.PRO)") keeps its words; the patterns are the
    // pattern half's.
    QString label = parts[i].trimmed();
    if (label.endsWith(')') && label.contains('(')) label = label.left(label.lastIndexOf('(')).trimmed();
    filters << label + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

FileChooser& CurrentFileChooser() {
  static RealFileChooser real;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    auto p = app->property(kChooserProperty).value<quintptr>();
    if (p) return *reinterpret_cast<FileChooser*>(p);
  }
  return real;
}

void SetFileChooser(FileChooser* chooser) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty(kChooserProperty, QVariant::fromValue(reinterpret_cast<quintptr>(chooser)));
}

QString WithDefaultExtension(const QString& path, const QString& defaultExt) {
  if (path.isEmpty() || defaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  if (path.endsWith('.')) return path + defaultExt;
  return path + '.' + defaultExt;
}

QStringList OpenFilesDialog(QWidget* parent, FileDialogRequest request) {
  request.multiSelect = true;
  QStringList files = CurrentFileChooser().OpenFiles(parent, request);
  if (!files.isEmpty()) MoveToFolderOf(files.first());
  return files;
}

QString OpenFileDialog(QWidget* parent, const FileDialogRequest& request) {
  QStringList files = CurrentFileChooser().OpenFiles(parent, request);
  if (files.isEmpty()) return {};
  MoveToFolderOf(files.first());
  return files.first();
}

QString SaveFileDialog(QWidget* parent, const FileDialogRequest& request) {
  QString file = WithDefaultExtension(CurrentFileChooser().SaveFile(parent, request), request.defaultExt);
  MoveToFolderOf(file);
  return file;
}

QString FolderDialog(QWidget* parent, const QString& caption, const QString& initialDir) {
  QString folder = CurrentFileChooser().Folder(parent, caption, initialDir);
  if (!folder.isEmpty()) QDir::setCurrent(folder);
  return folder;
}

QString RunSaveDialog(QWidget* parent, const QStringList& filters, const QString& suffix, const QString& name) {
  std::unique_ptr<QFileDialog> owned(NewFileDialog(parent, QStringLiteral("SaveDlg")));
  QFileDialog& dlg = *owned;
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  Prepare(dlg, QDir::currentPath());
  dlg.setDefaultSuffix(suffix);
  dlg.setNameFilters(filters);
  dlg.setFileMode(QFileDialog::AnyFile);
  if (!name.isEmpty()) dlg.selectFile(name);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
  return dlg.selectedFiles().first();
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dlg(&printer, parent);
  dlg.setObjectName("PrinterDlg");
  // The file printer is what a machine without a print system prints on (InstalledPrinterCount).
  dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dlg.exec() == QDialog::Accepted;
}

RecordingFileChooser::RecordingFileChooser() { SetFileChooser(this); }

RecordingFileChooser::~RecordingFileChooser() {
  if (&CurrentFileChooser() == this) SetFileChooser(nullptr);
}

QStringList RecordingFileChooser::OpenFiles(QWidget*, const FileDialogRequest& request) {
  opens << request;
  return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
}

QString RecordingFileChooser::SaveFile(QWidget*, const FileDialogRequest& request) {
  saves << request;
  return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString RecordingFileChooser::Folder(QWidget*, const QString& caption, const QString&) {
  folderCaptions << caption;
  return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

}  // namespace cv

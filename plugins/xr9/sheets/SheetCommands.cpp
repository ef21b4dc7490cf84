#include "SheetCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "BusyCursor.h"
#include "ControlsOff.h"
#include "DataLoggerCtl.h"
#include "FileDialogs.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "ReportChecks.h"
#include "ReportDispatch.h"
#include "SystemReason.h"
#include "TempoMessageDlg.h"

namespace cv::xr9 {

bool RunSheetReport(QWidget* parent, DataLoggerCtl& owner, int slot, int kind, bool withXml, const QString& defaultExt) {
  namespace r = cv::msg::xr9rep;
  Prompter& prompter = PrompterInForce();
  if (!CheckReportData(owner, slot, kind)) {
    ShowBox(prompter, Msg(r::NotGenerated), Msg(r::ErrorCaption), MsgIcon::Error);
    return false;
  }
  FileDialogRequest request;
  request.filter = MsgQ(r::ReportFilter);
  request.defaultExt = defaultExt;
  const QString chosen = SaveFileDialog(parent, request);
  if (chosen.isEmpty()) return false;
  TReportFiles files = ReportFileNames(chosen.toLocal8Bit().toStdString());
  withXml = withXml && KindWritesXml(kind);
  files.hasXml = withXml;
  // The file the person chose (the PDF) first: when its folder takes no file, the box names it.
  std::vector<const std::string*> paths = {&files.pdfPath, &files.htmlPath};
  if (withXml) paths.push_back(&files.xmlPath);
  // Probes: each file can be created. When the report fails, the files this run made and no save
  // filled (every save is whole or none) are removed again, so that no empty file stands where
  // none stood; a file saved whole before a later one failed stays, as do the files that were
  // there before, with the contents the saves leave them on a failure.
  std::vector<QString> made;
  auto removeMade = [&made] {
    for (const QString& m : made)
      if (const QFileInfo info(m); info.isFile() && info.size() == 0) QFile::remove(m);
  };
  for (const std::string* path : paths) {
    const QString qpath = QString::fromLocal8Bit(path->c_str());
    const bool existed = QFileInfo::exists(qpath);
    // Opened as the writers will open it, keeping the system's reason when it cannot be.
    const int probe = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (probe < 0) {
      const int reason = errno;
      removeMade();
      const std::string text = Format(Msg(cv::msg::xr9::CouldntCreateWhy),
                                      QFileInfo(qpath).fileName().toLocal8Bit().toStdString(), SystemReason(reason));
      owner.LogLine(text);
      ShowBox(prompter, text, Msg(r::ErrorCaption), MsgIcon::Error);
      return false;
    }
    ::close(probe);
    if (!existed) made.push_back(qpath);
  }
  owner.LogLine(Msg(r::CreatingFiles));
  // The writers ask their questions first; the waiting window and the hourglass stand around
  // the conversion alone. Meanwhile the windows paint, the waiting window first, and nothing the
  // person does acts, during the conversion or after it.
  const auto around = [parent](const std::function<void()>& convert) {
    const cv::BusyCursor cursor;
    const cv::HeldInputIgnored held;
    TTempoMessageDlg tempo(parent);
    tempo.show();
    cv::PaintWindowsOnly();
    convert();
    tempo.hide();
  };
  const ReportOutcome outcome = GenerateReport(owner, slot, files, kind, around, [] { cv::PaintWindowsOnly(); });
  // What the run has to tell beside its result, in the memo and after the result in its box.
  std::string notices;
  for (const std::string& n : outcome.notices) {
    owner.LogLine(n);
    notices += "\n\n" + n;
  }
  if (!outcome.Ok()) {
    removeMade();
    std::string text = Msg(r::ReportFailed);
    for (const std::string& e : outcome.errors) {
      owner.LogLine(e);
      text += "\n" + e;
    }
    ShowBox(prompter, text + notices, Msg(r::ErrorCaption), MsgIcon::Error);
    return false;
  }
  owner.LogLine(Msg(r::FilesSaved));
  ShowBox(prompter, Msg(r::GeneratedOk) + "\n" + files.pdfPath + notices, Msg(cv::msg::xr9::TempoCaption),
          notices.empty() ? MsgIcon::Information : MsgIcon::Warning);
  return true;
}

void PlaceRadioGroup(QGroupBox* group, const QRect& place) {
  if (QLayout* l = group->layout()) {
    l->setContentsMargins(6, 0, 6, 2);
    l->setSpacing(0);
  }
  const QSize need = group->sizeHint().expandedTo(place.size());
  group->setGeometry(place.x(), place.bottom() + 1 - need.height(), need.width(), need.height());
}

bool MaySheetClose(bool modified) {
  namespace m = cv::msg::xr9dl;
  if (!modified) return true;
  // No and Cancel would both keep the sheet: the question offers the two choices that differ.
  return AskBoxYesNo(PrompterInForce(), Msg(m::ResetQuestion), Msg(m::WarningCaption), MsgIcon::Information);
}

bool ReportFieldEats(const QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return !key->matches(QKeySequence::Cancel) && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

}  // namespace cv::xr9

/*
 * Saves or clears the free-text observations a report prints after a table, and drives the dialog
 * that asks for them. DataLoggerObservations writes the memo lines to the observations file, or
 * removes that file and its private copy when there are none, and records where they went. The
 * dialog sends both buttons, Esc and the close box through those two calls, so every way out
 * either saves, clears, or keeps the question open.
 */
#include "AskObsDlg.h"

#include <unistd.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "DialogExit.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNames.h"
#include "Prompt.h"
#include "Text1252.h"
#include "SystemReason.h"
#include "WorkingFile.h"
#include "Xr9Equip.h"

namespace cv::xr9 {

namespace m = cv::msg::xr9rep;

// A separator is added only when the directory lacks one: "dir" and "dir/" both give
// "dir/ReportObsXR9.TMP". An empty directory gives the bare file name.
std::string DataLoggerObservations::Path() const {
  if (startDir_.empty()) return kObservationsFile;
  const char last = startDir_.back();
  return startDir_ + (last == '/' || last == '\\' ? "" : "/") + kObservationsFile;
}

bool DataLoggerObservations::RemoveFile(const std::string& path, std::string* why) {
  // A file that was already missing counts as removed, since none is left.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  if (why) *why = SystemReason(errno);
  return false;
}

void DataLoggerObservations::NoObservations() {
  // The state is cleared before the removals, and their failures are ignored, so a file that stays
  // still reads as no observations here.
  hasObservations_ = false;
  savedPath_.clear();
  // A file that stays is no answer of this question: the report prints only what a question saved.
  RemoveFile(Path());
  RemovePrivateCopy(kObservationsFile);
}

bool DataLoggerObservations::Done(const std::vector<std::string>& lines) {
  if (lines.empty()) {
    NoObservations();
    return true;
  }
  std::string text;
  // Every line, the last included, ends in CR LF: {"a","b"} becomes "a\r\nb\r\n".
  for (const std::string& l : lines) text += l + "\r\n";
  std::string why, path;
  // A start directory that takes no file (read-only, another user's) leaves them in the private
  // folder, where the report reads them.
  if (WriteWorkingFile(startDir_, kObservationsFile, text, path, &why) != SaveResult::Saved) {
    // The failed save left the file as it was: an earlier answer's observations, which must not
    // stand in this section's place whatever the person answers or however the question closes.
    NoObservations();
    // The box names the start directory's path, even when the private folder was also tried.
    const std::string told = Format(Msg(m::ObsNotSaved), Path()) + (why.empty() ? "" : "\n" + SystemReason(why));
    // Yes (go on without them) closes the question; No returns false so the typed text stays in
    // the memo.
    return AskBoxYesNo(PrompterInForce(), told + "\n" + Msg(m::ObsGoOnWithout), Msg(m::ErrorCaption), MsgIcon::Error);
  }
  hasObservations_ = true;
  savedPath_ = path;
  return true;
}

std::vector<std::string> DataLoggerObservations::MemoLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final line feed ends the last line without opening an empty one: "a\r\nb\n" gives {"a","b"}
  // and "a\n\n" gives {"a",""}. A text of just "\n" gives one empty line, which Done saves.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    // Only a CR just before the LF is dropped, so CR LF and LF endings read alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = nl + 1;
  }
  return lines;
}

TDataLoggerAskObsDlg::TDataLoggerAskObsDlg(QWidget* owner, TXR9Equip& equipment)
    : QDialog(owner), rules_(equipment.GetStartDir()) {
  setObjectName("DataLoggerAskObsDlg");
  setWindowTitle(MsgQ(m::ObsCaption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  LabelObs = new QLabel(this);
  LabelObs->setObjectName("LabelObs");
  LabelObs->setWordWrap(true);
  ObsMemo = new QPlainTextEdit(this);
  ObsMemo->setObjectName("ObsMemo");
  ObsMemo->setToolTip(MsgQ(m::ObsMemoHint));
  // The question above it is its caption; blank until the form asks.
  LabelObs->setBuddy(ObsMemo);
  ObsMemo->setAccessibleName(ObsMemo->toolTip());
  cv::NameWhenBlank(*LabelObs, ObsMemo->toolTip());
  ObsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  NoObsBtn = new QPushButton(MsgQ(m::NoObsCaption), this);
  NoObsBtn->setObjectName("NoObsBtn");
  NoObsBtn->setToolTip(MsgQ(m::NoObsHint));
  DoneBtn = new QPushButton(MsgQ(m::DoneCaption), this);
  DoneBtn->setObjectName("DoneBtn");
  DoneBtn->setToolTip(MsgQ(m::DoneHint));
  connect(NoObsBtn, &QPushButton::clicked, this, [this] { NoObsBtnClick(); });
  connect(DoneBtn, &QPushButton::clicked, this, [this] { DoneBtnClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NoObsBtn);
  buttons->addWidget(DoneBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelObs);
  layout->addWidget(ObsMemo);
  layout->addLayout(buttons);
  resize(420, 260);
  // Esc and the close box go through LeaveAsking rather than closing the dialog directly.
  ExitThrough(*this, *NoObsBtn, [this] { LeaveAsking(); });
}

void TDataLoggerAskObsDlg::SetPrompt(const QString& text) { LabelObs->setText(text); }

void TDataLoggerAskObsDlg::NoObsBtnClick() {
  rules_.NoObservations();
  accept();
}

void TDataLoggerAskObsDlg::DoneBtnClick() {
  // The dialog stays open when Done returns false, which happens after No in the failed-save box.
  if (rules_.Done(DataLoggerObservations::MemoLines(To1252(ObsMemo->toPlainText())))) accept();
}

void TDataLoggerAskObsDlg::LeaveAsking() {
  const std::vector<std::string> lines = DataLoggerObservations::MemoLines(To1252(ObsMemo->toPlainText()));
  // With nothing typed there is nothing to lose, so leaving means no observations and asks
  // nothing.
  if (lines.empty()) {
    NoObsBtnClick();
    return;
  }
  bool closes = false;
  // closes stays false unless the save callback ran and Done allowed the question to close.
  const bool leave = AskToSaveChanges(PrompterInForce(), Msg(m::ObsKeepTyped), Msg(m::ObsCaption),
                                      [&] { return closes = rules_.Done(lines); });
  if (!leave) return;
  // Leaving without a completed save means the observations are cleared, so no earlier file stays
  // for the report.
  if (!closes) rules_.NoObservations();  // No: without them
  accept();
}

}  // namespace cv::xr9

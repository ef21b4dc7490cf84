/*
 * Builds the identifier's dialog at a fixed size, gives a ChannelIdentifier the equipment's link
 * and clock, and turns each button and the 200 ms timer into one call on it. The identifier
 * reports back through the IdentView overrides: account lines, progress, the busy state, the
 * result labels and the loop box. Identify, the timer tick and Close each end with CloseIfDue, so
 * the modal loop ends only once a close was asked for and no pass is left on the stack.
 */
#include "Identifierplen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "DialogExit.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "MeterWait.h"
#include "MsgIds.h"
#include "PlenEquip.h"
#include "PluginHelp.h"
#include "ReaderNews.h"
#include "Text1252.h"

namespace cv::plenar {

namespace m = cv::msg::plenar::ident;

namespace {

QString M(int id) { return cv::MsgQ(id); }

// How often the form looks whether the loop's next pass is due.
constexpr int kTimerCheckMs = 200;

}  // namespace

TIdentifierForm::TIdentifierForm(QWidget* owner, TCvPlenEquip* equipment) : QDialog(owner), equipment(equipment) {
  setObjectName("IdentifierForm");
  setWindowTitle(M(m::Caption));
  setFixedSize(520, 470);

  // Every label shares one 488 px column from x 16; a bold label also grows by two points, which
  // the signal type and the name use.
  auto label = [this](const char* name, int caption, int y, bool bold) {
    auto* l = new QLabel(M(caption), this);
    l->setObjectName(name);
    l->setGeometry(16, y, 488, 22);
    if (bold) {
      QFont f = l->font();
      f.setBold(true);
      f.setPointSize(f.pointSize() + 2);
      l->setFont(f);
    }
    return l;
  };
  ChannelLabel = label("ChannelLabel", m::ChannelCaption, 10, false);
  FreqLabel = label("FreqLabel", m::FrequencyCaption, 34, false);
  StdLabel = label("StdLabel", m::SignalTypeCaption, 58, true);
  NameLabel = label("NameLabel", m::NameCaption, 84, true);
  ProviderLabel = label("ProviderLabel", m::ProviderCaption, 110, false);

  // Read only: the identifier alone writes the account, one line per AddLine.
  IdentMemo = new QPlainTextEdit(this);
  IdentMemo->setObjectName("IdentMemo");
  IdentMemo->setReadOnly(true);
  IdentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  IdentMemo->setGeometry(16, 140, 488, 210);
  IdentMemo->setAccessibleName(cv::MsgQ(cv::msg::LogZoneHint));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setGeometry(16, 356, 488, 16);
  ProgressBar->setAccessibleName(cv::MsgQ(cv::msg::TransferProgress));
  // Hidden until ShowBusy(true), so it shows only while a pass runs.
  DoNotChangeLabel = new QLabel(M(m::DoNotChange), this);
  DoNotChangeLabel->setObjectName("DoNotChangeLabel");
  DoNotChangeLabel->setGeometry(16, 376, 488, 20);
  DoNotChangeLabel->setStyleSheet("color: #b00000;");
  DoNotChangeLabel->hide();

  auto button = [this](const char* name, int caption, int x, int y, int w) {
    auto* b = new QPushButton(M(caption), this);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 28);
    // Only Identify answers Enter.
    b->setAutoDefault(false);
    return b;
  };
  IdentifyBtn = button("IdentifyBtn", m::IdentifyBtn, 16, 400, 110);
  // Each button built above turns auto-default off, so Identify is the only button Enter presses.
  IdentifyBtn->setDefault(true);
  AbortBtn = button("AbortBtn", m::AbortBtn, 134, 400, 180);
  LoopCheckBox = new QCheckBox(M(m::LoopCheckBox), this);
  LoopCheckBox->setObjectName("LoopCheckBox");
  LoopCheckBox->setGeometry(324, 403, 180, 22);
  SaveBtn = button("SaveBtn", m::SaveBtn, 16, 434, 110);
  HelpBtn = button("HelpBtn", m::HelpBtn, 290, 434, 100);
  CloseBtn = button("CloseBtn", m::CloseBtn, 404, 434, 100);

  // The timer runs from construction until CloseIfDue stops it; a tick starts a pass only when the
  // identifier's own due time has come.
  TimerToStart = new QTimer(this);
  TimerToStart->setObjectName("TimerToStart");
  TimerToStart->setInterval(kTimerCheckMs);

  // The form is its own view; the cast reaches the private IdentView base from inside the class.
  // The identifier is owned here and ends with the form.
  ident = std::make_unique<ChannelIdentifier>(EquipIdentLink(equipment), *equipment->clock, static_cast<IdentView*>(this));

  connect(IdentifyBtn, &QPushButton::clicked, this, &TIdentifierForm::IdentifyBtnClick);
  connect(AbortBtn, &QPushButton::clicked, this, &TIdentifierForm::AbortBtnClick);
  connect(LoopCheckBox, &QCheckBox::clicked, this, &TIdentifierForm::LoopCheckBoxClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TIdentifierForm::SaveBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TIdentifierForm::CloseBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TIdentifierForm::HelpBtnClick);
  connect(TimerToStart, &QTimer::timeout, this, &TIdentifierForm::StartIdentificationByTimer);
  // A pass under way winds down before the form ends.
  cv::ExitThrough(*this, *CloseBtn);
  // A pass a silent meter keeps waiting is given up by Close, Esc or the close box. Its polls let
  // the window paint through the same seam as its waits: Abort acts there, nothing else does.
  cv::MeterWaitOptions waits;
  waits.stop = AbortBtn;
  // Abort counts as a stop only while a pass is busy; between passes its click goes to
  // AbortBtnClick alone.
  waits.stops = [this] { return ident && ident->busy; };
  cv::WaitOnMeter(*this, *CloseBtn, *equipment, waits);
  // The identifier's waits and polls serve the window through the same equipment call, so clicks
  // made during a pass reach their handlers then.
  ident->pump = [equipment] { cv::ServeWindow(*equipment); };
  // Started last, once the identifier and every connection exist, so the first tick finds them
  // ready.
  TimerToStart->start();
}

TIdentifierForm::~TIdentifierForm() = default;

void TIdentifierForm::IdentifyBtnClick() {
  ident->Identify();
  // Identify may run a whole pass inside this call; a Close pressed meanwhile only set closing, so
  // the form ends here once depth is back to 0.
  CloseIfDue();
}

void TIdentifierForm::StartIdentificationByTimer() {
  ident->TimerTick();
  CloseIfDue();
}

void TIdentifierForm::AbortBtnClick() { ident->Abort(); }

// clicked fires only on the reader's own click, so LoopCleared's setChecked does not feed back
// into SetLoop.
void TIdentifierForm::LoopCheckBoxClick() { ident->SetLoop(LoopCheckBox->isChecked()); }

void TIdentifierForm::SaveBtnClick() {
  cv::FileDialogRequest request;
  request.filter = M(m::SaveFilter);
  request.overwritePrompt = true;
  const QString path = cv::SaveFileDialog(this, request);
  // An empty path means the dialog was cancelled; nothing is saved.
  if (path.isEmpty()) return;
  // The equipment writes the date and time into these buffers; its returned strings go to Save
  // with the path in the local 8-bit encoding.
  char date[64], time[64];
  ident->Save(path.toLocal8Bit().toStdString(), equipment->DateString(date), equipment->TimeString(time));
}

void TIdentifierForm::CloseBtnClick() {
  // The caption changes at once, because a running pass keeps the form open until it has wound
  // down.
  CloseBtn->setText(M(m::CloseWait));
  // Its result is not read here; CloseIfDue checks closing and depth instead.
  ident->RequestClose();
  CloseIfDue();
}

void TIdentifierForm::HelpBtnClick() {
  ShowPluginHelp(equipment->GetStartDir(), QStringLiteral("Identifier"), cv::Msg(cv::msg::plenar::HelpFile).c_str());
}

void TIdentifierForm::CloseIfDue() {
  // Ending the modal loop while depth is above 0 would leave a pass unwinding under a closed form.
  // The timer stops first so no late tick starts a pass.
  if (ident->closing && ident->depth == 0) {
    TimerToStart->stop();
    done(QDialog::Rejected);
  }
}

void TIdentifierForm::AddLine(const std::string& line) {
  // Account lines are Windows-1252 bytes and are converted before display.
  cv::AppendLogLine(*IdentMemo, cv::From1252(line));
  // Scrolled to the end so the newest line stays in view.
  IdentMemo->verticalScrollBar()->setValue(IdentMemo->verticalScrollBar()->maximum());
}

void TIdentifierForm::SetProgress(int percent) { cv::ShowProgress(*ProgressBar, percent); }

void TIdentifierForm::ShowBusy(bool busy) {
  DoNotChangeLabel->setVisible(busy);
  // A pass is a run: a click the window system held while it sent, or a reader's press of the
  // greyed Identify that waited for its end, falls on a button that is off.
  if (busy)
    passLock.emplace(std::initializer_list<QWidget*>{IdentifyBtn});
  else
    passLock.reset();
}

void TIdentifierForm::ShowResult() {
  // Every label is rebuilt from the current result through the identifier's text helpers, each in
  // Windows-1252 and converted.
  ChannelLabel->setText(cv::From1252(ident->result.channelName));
  FreqLabel->setText(cv::From1252(ident->FrequencyText()));
  StdLabel->setText(cv::From1252(ChannelIdentifier::ClassText(ident->result.cls)));
  NameLabel->setText(cv::From1252(ident->NameText()));
  ProviderLabel->setText(cv::From1252(ident->ProviderText()));
}

// Called by the identifier when it clears its loop, as Abort does, so the box matches its state.
void TIdentifierForm::LoopCleared() { LoopCheckBox->setChecked(false); }

}  // namespace cv::plenar

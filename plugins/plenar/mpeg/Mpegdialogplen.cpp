#include "Mpegdialogplen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Captions.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PlenEquip.h"
#include "ReaderNames.h"
#include "Serial.h"
#include "Text1252.h"

namespace cv::plenar {

namespace m = cv::msg::plenmpeg;

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

TMpegDlg::TMpegDlg(QWidget* owner, TCvPlenEquip* equipment) : cv::cv4::TMpegDlg(owner, equipment) {
  link.writeRaw = [equipment](const std::string& bytes) { return equipment->WriteRaw(bytes); };
  Button1 = MakeButton(this, "Button1", cv::MsgQ(m::MeasDab));
  DABLabel = Label(this, "DABLabel", QString());
  Label5 = Label(this, "Label5", QString());  // the lock, once a reading has told it
  SNR = Label(this, "SNR", cv::MsgQ(m::Snr));
  SNREdit = MakeEdit(this, "SNREdit", false);
  Label3 = Label(this, "Label3", cv::MsgQ(m::Qual));
  QUALEdit = MakeEdit(this, "QUALEdit", false);
  Label4 = Label(this, "Label4", cv::MsgQ(m::Mux));
  MUXEdit = MakeEdit(this, "MUXEdit", false);
  Label6 = Label(this, "Label6", cv::MsgQ(m::Captura));
  CapturaEdit = MakeEdit(this, "CapturaEdit", false);
  SelectBtn = MakeButton(this, "SelectBtn", cv::MsgQ(m::SelectAudio));
  AudioEdit = MakeEdit(this, "AudioEdit", false);
  // "*I21DA18" and the text make one command line of at most 252 characters.
  AudioEdit->setMaxLength(kMaxCommandLength - 8);
  Button2 = MakeButton(this, "Button2", cv::MsgQ(m::SerialTest1));
  Button4 = MakeButton(this, "Button4", cv::MsgQ(m::SerialTest2));
  Button3 = MakeButton(this, "Button3", cv::MsgQ(m::StopBtn));

  auto* panel = new QGridLayout;
  panel->addWidget(Button1, 0, 0);
  panel->addWidget(DABLabel, 0, 1);
  panel->addWidget(Label5, 0, 2);
  const std::pair<QLabel*, QLineEdit*> fields[] = {{SNR, SNREdit}, {Label3, QUALEdit}, {Label4, MUXEdit}, {Label6, CapturaEdit}};
  int column = 0;
  for (const auto& [label, edit] : fields) {
    panel->addWidget(label, 1, column);
    panel->addWidget(edit, 2, column++);
  }
  for (const auto& [label, edit] : fields) label->setBuddy(edit);
  // The reading's lines are empty until a reading tells them; the audio field is the one
  // Select audio takes.
  cv::NameWhenBlank(*DABLabel, cv::MsgQ(m::DabStateName));
  cv::NameWhenBlank(*Label5, cv::MsgQ(m::LockName));
  AudioEdit->setAccessibleName(cv::WithoutAccessKeys(SelectBtn->text()).remove(QLatin1Char(':')).trimmed());
  panel->addWidget(SelectBtn, 3, 0);
  panel->addWidget(AudioEdit, 3, 1);
  panel->addWidget(Button2, 3, 2);
  panel->addWidget(Button4, 3, 3);
  panel->addWidget(Button3, 3, 4);
  panelArea->addLayout(panel);
  // The memos give up room to the panel: the analyser keeps its height, which a small screen
  // (1024x600) shows whole with its frame.
  CharMemo->setMinimumHeight(80);
  AsciiMemo->setMinimumHeight(80);

  TimerDAB = new QTimer(this);
  TimerDAB->setObjectName("TimerDAB");
  TimerDAB->setInterval(1000);
  // MEAS DAB and Stop only set what the next tick or test reads.
  meterControls.insert(meterControls.end(), {SelectBtn, Button2, Button4});
  connect(TimerDAB, &QTimer::timeout, this, &TMpegDlg::TimerDABTimer);
  connect(Button1, &QPushButton::clicked, this, &TMpegDlg::Button1Click);
  connect(SelectBtn, &QPushButton::clicked, this, &TMpegDlg::SelectBtnClick);
  connect(Button2, &QPushButton::clicked, this, &TMpegDlg::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TMpegDlg::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TMpegDlg::Button4Click);
  TimerDAB->start();
}

void TMpegDlg::Button1Click() { DabRunning = !DabRunning; }

void TMpegDlg::TimerDABTimer() {
  if (!DabRunning) {
    DABLabel->setText(cv::MsgQ(m::Stopped));
    return;
  }
  DABLabel->setText(cv::MsgQ(m::Doing));
  // A tick that comes while a handler waits on the meter leaves the line to it.
  if (Talking()) return;
  TalkToMeter([this] { ReadDab(); }, true);
}

void TMpegDlg::ReadDab() {
  cv::cv4::MpegAnalyzer::DabFields fields;
  fields.snr = cv::To1252(SNREdit->text());
  fields.qual = cv::To1252(QUALEdit->text());
  analyzer.ReadDab(fields);
  const int lock = fields.garbled ? cv::msg::settings::MonBadAnswer : fields.locked ? m::LockOk : m::LockKo;
  Label5->setText(cv::MsgQ(fields.answered ? lock : FailureText()));
  SNREdit->setText(cv::From1252(fields.snr));
  QUALEdit->setText(cv::From1252(fields.qual));
  CapturaEdit->setText(cv::From1252(fields.captura));
}

void TMpegDlg::SelectBtnClick() {
  TalkToMeter([this] {
    // The field keeps the typed audio either way: the box says the meter does not play it.
    if (!analyzer.SelectAudio(cv::To1252(AudioEdit->text())))
      ErrorBox(analyzer.LastFailure() == cv::cv4::MpegAnalyzer::Failure::Refused ? cv::msg::mpeg::NotAccepted
                                                                                : cv::msg::mpeg::NoAnswer);
  });
}

void TMpegDlg::SerialTest(int test) {
  TalkToMeter([this, test] {
    if (!analyzer.SerialTest(test)) AsciiMemo->appendPlainText(cv::MsgQ(m::WriteError) + "0");
  });
}

void TMpegDlg::Button2Click() {
  TestStopRequested = false;
  SerialTest(1);
}

void TMpegDlg::Button4Click() { SerialTest(2); }

void TMpegDlg::Button3Click() { TestStopRequested = true; }

std::unique_ptr<QDialog> MakeMpegDlgPlen(QWidget* owner, TCv3Equip& equipment) {
  return std::make_unique<TMpegDlg>(owner, &static_cast<TCvPlenEquip&>(equipment));
}

}  // namespace cv::plenar

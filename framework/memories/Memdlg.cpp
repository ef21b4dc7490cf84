#include "Memdlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "Cv3Equip.h"
#include "ControlsOff.h"
#include "Cv3MemoryEquipment.h"
#include "DialogExit.h"
#include "DialogFileChooser.h"
#include "EnterKey.h"
#include "FixedFont.h"
#include "KeyRoads.h"
#include "LineNote.h"
#include "Memdatadlg.h"
#include "Messages.h"
#include "MeterWait.h"
#include "MsgIds.h"
#include "ReaderNames.h"
#include "PluginHelp.h"
#include "Text1252.h"
#include "WindowFit.h"
#include "ReaderNews.h"

namespace {

namespace m = cv::msg::mem;

const QString kMemoryHelpTopic = QStringLiteral("MemoryEditor");

}  // namespace

// The editor's way to the equipment, the file dialogs and this form.
class TMemoryDlg::Adapter : public cv::mem::Cv3MemoryEquipment,
                            public cv::plan::DialogFileChooser,
                            public cv::mem::MemoryView {
 public:
  Adapter(TMemoryDlg& dlg, TCv3Equip& e)
      : Cv3MemoryEquipment(e), DialogFileChooser(&dlg, cv::MsgQ(m::SelectFile)), dlg(dlg) {}

  void SetGauge(int percent) override {
    if (cv::ShowProgress(*dlg.Gauge, percent)) dlg.Gauge->repaint();
  }
  void ShowList() override { dlg.ShowList(); }
  void ShowButtons() override { dlg.ShowButtons(); }
  void ShowLineNote(const std::string& line) override { cv::ShowLineNote(*dlg.LineNote, line); }

 private:
  TMemoryDlg& dlg;
};

MemoryFormFamily Cv3MemoryForm() { return {nullptr, m::SendOneHint, m::SendHint, m::ReceiveHint}; }

TMemoryDlg::TMemoryDlg(QWidget* owner, TCv3Equip* equipment, const MemoryFormFamily& family)
    : QDialog(owner), equip(equipment), codec(family.codec) {
  using cv::MsgQ;
  setWindowTitle(MsgQ(m::FormCaption));
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(MsgQ(m::ListLabel), this);
  Label1->setObjectName("Label1");
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  grid->addWidget(Label1, 0, 0, 1, 2);
  MemoryListBox = new QListWidget(this);
  MemoryListBox->setObjectName("MemoryListBox");
  MemoryListBox->setToolTip(MsgQ(m::ListHint));
  MemoryListBox->setFont(cv::FixedPitchFont("Courier New", 8));
  MemoryListBox->setMinimumSize(190, 180);
  Label1->setBuddy(MemoryListBox);
  // Down to the row under the buttons that takes what the window grows by.
  grid->addWidget(MemoryListBox, 1, 0, 9, 1);
  connect(MemoryListBox, &QListWidget::currentRowChanged, this, [this](int row) { editor->SelectLine(row); });
  // A double click is Edit, and like Edit does nothing while a transfer holds the button off.
  connect(MemoryListBox, &QListWidget::itemDoubleClicked, this, [this] {
    if (EditBtn->isEnabled()) EditBtnClick();
  });
  cv::KeyRoads(MemoryListBox);

  int row = 1;
  auto button = [&](QPushButton*& b, const char* name, int text, int hint, void (TMemoryDlg::*slot)()) {
    b = new QPushButton(MsgQ(text), this);
    b->setObjectName(name);
    if (hint) b->setToolTip(MsgQ(hint));
    grid->addWidget(b, row++, 1);
    connect(b, &QPushButton::clicked, this, slot);
  };
  button(SaveBtn, "SaveBtn", m::SaveBtn, m::SaveHint, &TMemoryDlg::SaveBtnClick);
  button(ReadBtn, "ReadBtn", m::ReadBtn, m::ReadHint, &TMemoryDlg::ReadBtnClick);
  button(EditBtn, "EditBtn", m::EditBtn, m::EditHint, &TMemoryDlg::EditBtnClick);
  button(SendOneBtn, "SendOneBtn", m::SendOneBtn, family.sendOneHint, &TMemoryDlg::SendOneBtnClick);
  button(SendBtn, "SendBtn", m::SendBtn, family.sendHint, &TMemoryDlg::SendBtnClick);
  button(ReceiveBtn, "ReceiveBtn", m::ReceiveBtn, family.receiveHint, &TMemoryDlg::ReceiveBtnClick);
  button(HelpBtn, "HelpBtn", m::HelpBtn, 0, &TMemoryDlg::HelpBtnClick);
  button(CloseBtn, "CloseBtn", m::CloseBtn, 0, &TMemoryDlg::CloseBtnClick);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cv::Decoration(*Bevel1);
  auto* bevel = new QVBoxLayout(Bevel1);
  bevel->setContentsMargins(2, 2, 2, 2);
  Gauge = new QProgressBar(Bevel1);
  Gauge->setObjectName("Gauge");
  Gauge->setRange(0, 100);
  Gauge->setValue(0);
  Gauge->setTextVisible(false);
  Gauge->setToolTip(MsgQ(m::GaugeHint));
  Gauge->setAccessibleName(MsgQ(cv::msg::TransferProgress));
  Gauge->setStyleSheet("QProgressBar::chunk { background: blue; }");
  bevel->addWidget(Gauge);
  grid->addWidget(Bevel1, 10, 0, 1, 2);
  LineNote = cv::MakeLineNote(*this);
  grid->addWidget(LineNote, 11, 0, 1, 2);
  // At least as large as its controls; what the person enlarges it by goes to the list.
  grid->setSizeConstraint(QLayout::SetMinimumSize);
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(0, 1);
  cv::LetResize(*this);

  adapter = std::make_unique<Adapter>(*this, *equip);
  editor = std::make_unique<cv::mem::MemoryEditor>(*adapter, cv::PrompterInForce(), *adapter, *adapter,
                                                   codec ? *codec : cv::mem::Cv3MemoryCodec());
  // Edit opens the settings dialog on the current record; an invalid record is refused there
  // and the dialog is not shown.
  settingsEditor = [this](TMemoryDlg* self) {
    TMemoryDataDlg dialog(self, equip);
    return dialog.Opened() && dialog.exec() == QDialog::Accepted;
  };
  // Esc and the close box ask as Close does, and do nothing while a transfer holds Close off.
  cv::ExitThrough(*this, *CloseBtn);
  cv::WaitOnMeter(*this, *CloseBtn, *equip);
  // Enter on a memory row opens it, as a double click does; Enter presses no button of the list.
  cv::EnterPressesNoDefault(*this, {{MemoryListBox, [this] {
                                       if (EditBtn->isEnabled()) EditBtnClick();
                                     }}});
  ShowList();
  ShowButtons();
}

TMemoryDlg::~TMemoryDlg() = default;

void TMemoryDlg::ShowList() {
  if (!editor) return;
  QSignalBlocker block(MemoryListBox);
  const auto& lines = editor->listLines;
  if (MemoryListBox->count() > static_cast<int>(lines.size())) MemoryListBox->clear();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    QString text = cv::From1252(lines[i]);
    if (i < MemoryListBox->count())
      MemoryListBox->item(i)->setText(text);
    else
      MemoryListBox->addItem(text);
  }
  // A run (a Receive fills the list memory by memory) leaves the current item where it is: each
  // move would be told to a screen reader as an item of its own, a hundred of them burying the
  // run's end. The list goes where the run left it once, when the run is over (Locked).
  if (locked) return;
  MemoryListBox->setCurrentRow(editor->listIndex);
  if (editor->listIndex < 0) MemoryListBox->clearSelection();
}

void TMemoryDlg::ShowButtons() {
  if (!editor || locked) return;
  const cv::mem::MemoryButtons& b = editor->buttons;
  CloseBtn->setEnabled(b.close);
  ReadBtn->setEnabled(b.read);
  ReceiveBtn->setEnabled(b.receive);
  EditBtn->setEnabled(b.edit);
  SaveBtn->setEnabled(b.save);
  SendBtn->setEnabled(b.send);
  SendOneBtn->setEnabled(b.sendOne);
  MemoryListBox->setEnabled(b.close);
}

void TMemoryDlg::CloseBtnClick() {
  if (editor->CloseBtnClick()) accept();
}

void TMemoryDlg::Locked(QPushButton* pressed, QWidget* next, const std::function<bool()>& run) {
  bool done = false;
  {
    // The meter's waits let window events run, and the questions and file dialogs on the way
    // are windows of their own: nothing may start another exchange, change the memories or the
    // selection the run works on, open a help window behind it, or close the editor under it
    // (Close off, Esc and the close box do nothing). Each control gets back its own state; the
    // editor's then shows. The editor's own button states wait until then (a save before a
    // Receive ends with them on): `locked` holds from before the controls go off until after
    // they are back and the held input has fallen on them.
    const QScopedValueRollback<bool> lockedNow(locked, true);
    const cv::ControlsOff off{SaveBtn,    ReadBtn, EditBtn,  SendOneBtn,   SendBtn,
                              ReceiveBtn, HelpBtn, CloseBtn, MemoryListBox};
    done = run();
  }
  ShowList();
  ShowButtons();
  // A step that failed or was cancelled keeps the focus, so that Enter tries it again and never
  // starts the step after it (a Send All of memories that were not read).
  FocusNextStep(pressed, done ? next : nullptr);
}

void TMemoryDlg::FocusNextStep(QWidget* pressed, QWidget* next) {
  // The pressed button was off during the run, so the focus had moved on to whatever control was
  // still on: it goes to the step that usually follows, else back where it was.
  for (QWidget* w : {next, pressed, static_cast<QWidget*>(MemoryListBox)})
    if (w && w->isEnabled() && w->isVisibleTo(this)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
}

// Read memories go to the meter next, received ones to a file.
void TMemoryDlg::ReadBtnClick() {
  Locked(ReadBtn, SendBtn, [this] { return editor->ReadBtnClick(); });
}
void TMemoryDlg::ReceiveBtnClick() {
  Locked(ReceiveBtn, SaveBtn, [this] { return editor->ReceiveBtnClick(); });
}
void TMemoryDlg::SaveBtnClick() {
  Locked(SaveBtn, nullptr, [this] { return editor->SaveBtnClick(); });
}
void TMemoryDlg::SendBtnClick() {
  Locked(SendBtn, nullptr, [this] {
    editor->SendBtnClick();
    return false;
  });
}
void TMemoryDlg::SendOneBtnClick() {
  Locked(SendOneBtn, nullptr, [this] {
    editor->SendOneBtnClick();
    return false;
  });
}

void TMemoryDlg::EditBtnClick() {
  int index = editor->EditBtnClick();
  const bool edited = index >= 0 && settingsEditor && settingsEditor(this);
  if (edited) editor->MemoryEdited(index);
  // An edited memory is sent next; a refused or cancelled edit leaves the focus on Edit.
  FocusNextStep(EditBtn, edited ? SendOneBtn : nullptr);
}

void TMemoryDlg::HelpBtnClick() { ShowPluginHelp(equip, HelpTopic::MemoryEditor); }

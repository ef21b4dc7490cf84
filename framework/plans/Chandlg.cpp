/*
 * Runs the editor for one plan's channel list, on top of a ChannelListEditor that works on a copy
 * of the plan. The list box holds one line per channel, and the fields on the right show the
 * selected channel. Leaving a field hands its text to an editor Read method, and the Exit value it
 * returns tells AfterExit whether to rebuild the list, show the channel again, or beep and restore
 * the field. Add, Delete and Block change the copy and rebuild the list. Only OK copies the edited
 * plan back into the caller's slot, and Esc or the close box first ask about unsaved changes.
 */
#include "Chandlg.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "AppServices.h"
#include "Chanblockdlg.h"
#include "Chanplandlg.h"
#include "Cv3Equip.h"
#include "CommandTable.h"
#include "DialogExit.h"
#include "EnterKey.h"
#include "FixedFont.h"
#include "FocusMoves.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PlanFormat.h"
#include "PluginHelp.h"
#include "Prompt.h"
#include "Text1252.h"
#include "WindowFit.h"

namespace {

// The tooltip is set only for a nonzero hint id.
QPushButton* Button(QWidget* parent, const char* name, int textId, int hintId = 0) {
  auto* b = new QPushButton(cv::MsgQ(textId), parent);
  b->setObjectName(name);
  if (hintId) b->setToolTip(cv::MsgQ(hintId));
  return b;
}


}  // namespace

TChannelsDlg::TChannelsDlg(QWidget* owner, PlanSlot& plan, TCv3Equip* eq, const cv::plan::PlanFamily& family)
    : QDialog(owner), target(plan), equip(eq), editor(plan, family) {
  namespace m = cv::msg;
  setObjectName("ChannelsDlg");
  // Only the first "%s" in the caption is replaced. A caption without one is used as it is.
  std::string caption = cv::Msg(m::ChannelsEditorCaption);
  // The plan's name without the blanks that pad it to the instrument's 8 characters.
  if (auto at = caption.find("%s"); at != std::string::npos) caption.replace(at, 2, cv::plan::ShownName(plan.name));
  setWindowTitle(cv::From1252(caption));
  // AfterExit and the button handlers report through these members and never call QApplication or
  // QMessageBox themselves.
  beep = [] { QApplication::beep(); };
  errorBox = [this](const QString& text, const QString& title) {
    QMessageBox::warning(this, title, text);
  };

  ChanListBox = new QListWidget(this);
  ChanListBox->setObjectName("ChanListBox");
  // ListLine pads names to four characters, so the frequency column lines up only in a fixed-pitch
  // font.
  ChanListBox->setFont(cv::FixedPitchFont("Courier New"));
  ChanListBox->setAccessibleName(cv::MsgQ(m::ChanListName));

  auto edit = [this](const char* name, int hintId) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (hintId) e->setToolTip(cv::MsgQ(hintId));
    e->installEventFilter(this);
    return e;
  };
  NameEdit = edit("NameEdit", m::ChanNameHint);
  // Names are held in four characters. ReadFrequency reads no more than eight.
  NameEdit->setMaxLength(4);
  FreqEdit = edit("FreqEdit", m::ChanFreqHint);
  FreqEdit->setMaxLength(8);
  BWEdit = edit("BWEdit", 0);
  // The editor gives 5 characters for decimal MHz and 2 for whole units, the same lengths
  // ReadBandwidth reads.
  BWEdit->setMaxLength(editor.BandwidthChars());
  BWLabel = new QLabel(cv::MsgQ(m::ChanBwLabel), this);
  BWLabel->setObjectName("BWLabel");
  BWLabel->setBuddy(BWEdit);

  // All three combos are filled from the family's one command table. A choice is read as soon as
  // it is activated, instead of waiting for the combo to lose focus. The filter gives the combos
  // the Enter handling too.
  QComboBox** combos[3] = {&Comm1Combo, &Comm2Combo, &Comm3Combo};
  for (int i = 0; i < 3; ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString("Comm%1Combo").arg(i + 1));
    c->installEventFilter(this);
    TChannelsPlanDlg::FillCommandCombo(c, *family.commands);
    connect(c, &QComboBox::activated, this, [this, i](int) { OnExitCommCombo(i); });
    *combos[i] = c;
  }

  AddBtn = Button(this, "AddBtn", m::ChanAddBtn, m::ChanAddHint);
  DeleteBtn = Button(this, "DeleteBtn", m::ChanDeleteBtn, m::ChanDeleteHint);
  BlockBtn = Button(this, "BlockBtn", m::ChanBlockBtn, m::ChanBlockHint);
  OKBtn = Button(this, "OKBtn", m::ChanOkBtn);
  CancelBtn = Button(this, "CancelBtn", m::ChanCancelBtn);
  HelpBtn = Button(this, "HelpBtn", m::ChanHelpBtn);
  // These two hints exist only for families that supply them.
  if (family.channelComm3Hint) Comm3Combo->setToolTip(cv::MsgQ(family.channelComm3Hint));
  if (family.channelCancelHint) CancelBtn->setToolTip(cv::MsgQ(family.channelCancelHint));
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");

  // A label names its field and gives the field's keyboard shortcut.
  auto label = [this](int textId, QWidget* buddy) {
    auto* l = new QLabel(cv::MsgQ(textId), this);
    l->setBuddy(buddy);
    return l;
  };
  auto* fields = new QGridLayout;
  fields->addWidget(label(m::ChanNameLabel, NameEdit), 0, 0);
  fields->addWidget(NameEdit, 0, 1);
  fields->addWidget(label(m::ChanFreqLabel, FreqEdit), 1, 0);
  fields->addWidget(FreqEdit, 1, 1);
  fields->addWidget(BWLabel, 2, 0);
  fields->addWidget(BWEdit, 2, 1);
  fields->addWidget(label(m::ChanCommandLabelFirst, Comm1Combo), 3, 0);
  fields->addWidget(Comm1Combo, 3, 1);
  fields->addWidget(label(m::ChanCommandLabelFirst + 1, Comm2Combo), 4, 0);
  fields->addWidget(Comm2Combo, 4, 1);
  fields->addWidget(label(m::ChanCommandLabelFirst + 2, Comm3Combo), 5, 0);
  fields->addWidget(Comm3Combo, 5, 1);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(AddBtn);
  listButtons->addWidget(DeleteBtn);
  listButtons->addWidget(BlockBtn);
  auto* left = new QVBoxLayout;
  left->addWidget(ChanListBox);
  left->addLayout(listButtons);
  auto* right = new QVBoxLayout;
  right->addWidget(Image1);
  right->addLayout(fields);
  right->addStretch();
  auto* closeButtons = new QHBoxLayout;
  closeButtons->addStretch();
  closeButtons->addWidget(OKBtn);
  closeButtons->addWidget(CancelBtn);
  closeButtons->addWidget(HelpBtn);
  right->addLayout(closeButtons);
  auto* top = new QHBoxLayout(this);
  // The channel list takes what the window is enlarged by.
  top->addLayout(left, 1);
  top->addLayout(right);
  cv::LetResize(*this);

  connect(AddBtn, &QPushButton::clicked, this, &TChannelsDlg::AddBtnClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TChannelsDlg::DeleteBtnClick);
  connect(BlockBtn, &QPushButton::clicked, this, &TChannelsDlg::BlockBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TChannelsDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TChannelsDlg::CancelBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TChannelsDlg::HelpBtnClick);
  // Cancel throws the working copy away as its caption says; Esc and the close box ask the plan
  // editor's Close question first when it holds changes (Yes keeps them as OK does), and do
  // nothing while Cancel is off.
  cv::ExitThrough(*this, *CancelBtn, [this] { LeaveAsking(); });
  // Rebuilding the list fires this signal. Without the filling guard, clear() would report row -1
  // and drop the editor's selection. An emptied list gives -1, which Select keeps as no selection,
  // and ShowChannel then clears the fields.
  connect(ChanListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (filling) return;
    editor.Select(row);
    ShowChannel();
  });

  if (equip) equip->LoadCustomLogo(Image1);
  // FillChannelList selects the editor's row while filling is set, so ShowChannel does not run
  // from the signal here.
  ClearEdits();
  FillChannelList();
  EnableEdits();
  EnableButtons(true);
}

TChannelsDlg::~TChannelsDlg() {
  // Widgets going away lose their focus; no exit check may run on a half-destroyed form.
  for (QObject* w : {static_cast<QObject*>(NameEdit), static_cast<QObject*>(FreqEdit),
                     static_cast<QObject*>(BWEdit)}) {
    w->removeEventFilter(this);
  }
  for (QComboBox* c : {Comm1Combo, Comm2Combo, Comm3Combo}) c->removeEventFilter(this);
}

// Every line is rebuilt from the editor, so the list reflects reordering after a frequency or
// bandwidth change. The row is set back from the editor, not from the old list.
void TChannelsDlg::FillChannelList() {
  filling = true;
  ChanListBox->clear();
  for (int i = 0; i < editor.Count(); ++i) {
    ChanListBox->addItem(cv::From1252(editor.ListLine(i)));
  }
  ChanListBox->setCurrentRow(editor.Selected());
  filling = false;
}

// With no selection only the three edits are cleared, and the combos keep their rows.
void TChannelsDlg::ShowChannel() {
  if (editor.Selected() < 0) {
    ClearEdits();
    return;
  }
  NameEdit->setText(cv::From1252(editor.NameText()));
  FreqEdit->setText(cv::From1252(editor.FrequencyText()));
  BWEdit->setText(cv::From1252(editor.BandwidthText()));
  Comm1Combo->setCurrentIndex(editor.CommandRow(0));
  Comm2Combo->setCurrentIndex(editor.CommandRow(1));
  Comm3Combo->setCurrentIndex(editor.CommandRow(2));
}

void TChannelsDlg::ClearEdits() {
  NameEdit->clear();
  FreqEdit->clear();
  BWEdit->clear();
}

// The second and third commands are enabled only for satellite bands, which matches ReadCommand
// ignoring those slots otherwise. Bandwidth is hidden entirely where the editor neither shows nor
// reads it.
void TChannelsDlg::EnableEdits() {
  bool sat = editor.IsSatellite();
  bool bandwidth = editor.ShowsBandwidth();
  FreqEdit->setEnabled(true);
  NameEdit->setEnabled(true);
  Comm1Combo->setEnabled(true);
  Comm2Combo->setEnabled(sat);
  Comm3Combo->setEnabled(sat);
  BWEdit->setVisible(bandwidth);
  BWLabel->setVisible(bandwidth);
  BWEdit->setEnabled(bandwidth);
  BWLabel->setEnabled(bandwidth);
}

void TChannelsDlg::EnableButtons(bool on) {
  for (QPushButton* b : {OKBtn, CancelBtn, AddBtn, BlockBtn}) b->setEnabled(on);
  // Delete also needs at least one channel to act on.
  DeleteBtn->setEnabled(on && editor.Count() > 0);
}

// Add fails only when the plan has no room. Otherwise the new channel, at its sorted place,
// becomes the selection.
void TChannelsDlg::AddBtnClick() {
  if (!editor.Add()) {
    errorBox(cv::MsgQ(cv::msg::PlanChannelsFull), cv::MsgQ(cv::msg::cv3::CvToolsErrorCaption));
    return;
  }
  FillChannelList();
  ShowChannel();
  EnableButtons(true);
}

// After Delete the selection is the channel that moved into the deleted one's place, or the new
// last channel. For example, deleting row 2 of 3 selects row 1.
void TChannelsDlg::DeleteBtnClick() {
  if (editor.Selected() < 0) return;
  editor.Delete();
  FillChannelList();
  ShowChannel();
  EnableButtons(true);
}

// The block dialog works on this local BlockSettings. Channels are generated only when it is
// accepted, so Cancel adds nothing.
void TChannelsDlg::BlockBtnClick() {
  if (!editor.CanAddChannels()) {
    errorBox(cv::MsgQ(cv::msg::PlanChannelsFull), cv::MsgQ(cv::msg::cv3::CvToolsErrorCaption));
    return;
  }
  BlockSettings block = editor.NewBlockSettings();
  TChannelsBlockDlg dialog(this, block, editor.Plan().band, editor.Plan().lnbMHz,
                           equip ? equip->GetStartDir() : std::string(), editor.Family());
  dialog.helpEquip = equip;
  if (dialog.exec() != QDialog::Accepted) return;
  editor.GenerateBlock(block);
  FillChannelList();
  ShowChannel();
  EnableButtons(true);
}

void TChannelsDlg::OKBtnClick() {
  // A plan in which two neighbouring channels share a frequency is refused, and the dialog stays
  // open.
  if (editor.HasDuplicateFrequency()) {
    errorBox(cv::MsgQ(cv::msg::SameFrequencyTwice), cv::MsgQ(cv::msg::ChannelEditorErrorCaption));
    return;
  }
  // The only place the caller's plan is overwritten. Every other path leaves it untouched.
  target = editor.Plan();
  accept();
}

void TChannelsDlg::CancelBtnClick() { reject(); }

// Esc and the close box come while the field is still being typed in, before its exit check: it
// is read first, so the question knows of the value and Cancel keeps it.
bool TChannelsDlg::ReadFieldBeingTyped() {
  // AfterExit sets refused when the field's read returns Refused.
  refused = false;
  QWidget* typing = focusWidget();
  if (typing == NameEdit) OnExitNameEdit();
  else if (typing == FreqEdit) OnExitFreqEdit();
  else if (typing == BWEdit) OnExitBWEdit();
  else if (typing == Comm1Combo) OnExitCommCombo(0);
  else if (typing == Comm2Combo) OnExitCommCombo(1);
  else if (typing == Comm3Combo) OnExitCommCombo(2);
  return !refused;
}

// Plan unchanged: the dialog closes without asking.
void TChannelsDlg::LeaveAsking() {
  // A refused value is dropped with a beep; leaving at the same key would hide that it was never
  // taken, so the dialog stays with the field back on its kept value, and the next Esc leaves.
  if (!ReadFieldBeingTyped()) return;
  if (!editor.Edited()) {
    reject();
    return;
  }
  bool kept = false;
  // Answering Yes runs OK. The changes count as kept only when OK accepted and hid the dialog. A
  // refused OK changes neither.
  const bool leave = cv::AskToSaveChanges(cv::PrompterInForce(), cv::Msg(cv::msg::PlanAskSave),
                                          cv::Msg(cv::msg::PlanCaptionWarning), [this, &kept] {
                                            OKBtnClick();  // refuses a plan with a frequency twice
                                            kept = result() == QDialog::Accepted && !isVisible();
                                            return kept;
                                          });
  // Closing without keeping the changes rejects, which leaves the caller's plan as it was.
  if (leave && !kept) reject();
}

void TChannelsDlg::HelpBtnClick() {
  ShowPluginHelp(equip, HelpTopic::Channels);
}

// Unchanged needs nothing redrawn. Changed refreshes only the list lines. Reselected means the
// read picked the first channel instead of applying the text, so the fields show that channel.
void TChannelsDlg::AfterExit(ChannelListEditor::Exit result, QWidget* refocus) {
  using Exit = ChannelListEditor::Exit;
  switch (result) {
    case Exit::Unchanged:
      return;
    case Exit::Changed:
      FillChannelList();
      return;
    case Exit::Reselected:
      FillChannelList();
      ShowChannel();
      return;
    case Exit::Refused:
      // ShowChannel puts the kept value back into the field.
      refused = true;
      ShowChannel();
      // After the focus change under way has finished.
      if (refocus) QTimer::singleShot(0, refocus, [refocus] { refocus->setFocus(); });
      beep();
      return;
  }
}

// The field is rewritten with the unpadded name. For example, "ab" is stored as "  ab" and shown
// as "ab". This happens only when a channel is selected and the name was taken.
void TChannelsDlg::OnExitNameEdit() {
  std::string shown;
  auto result = editor.ReadName(cv::To1252(NameEdit->text()), shown);
  if (result == ChannelListEditor::Exit::Unchanged || result == ChannelListEditor::Exit::Changed) {
    if (editor.Selected() >= 0) NameEdit->setText(cv::From1252(shown));
  }
  AfterExit(result, nullptr);
}

void TChannelsDlg::OnExitFreqEdit() {
  // A refused frequency brings the focus back to the frequency field.
  AfterExit(editor.ReadFrequency(cv::To1252(FreqEdit->text())), FreqEdit);
}

void TChannelsDlg::OnExitBWEdit() {
  AfterExit(editor.ReadBandwidth(cv::To1252(BWEdit->text())), nullptr);
}

void TChannelsDlg::OnExitCommCombo(int which) {
  QComboBox* combos[3] = {Comm1Combo, Comm2Combo, Comm3Combo};
  AfterExit(editor.ReadCommand(which, combos[which]->currentIndex()), nullptr);
}

void TChannelsDlg::EditToChan() { ChanListBox->setFocus(); }

// Only the three edits are read on exit here. The combos are read when activated, and again by
// ReadFieldBeingTyped.
bool TChannelsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (cv::EnterMovesFocus(event, ChanListBox)) return true;  // EditToChan
  if (cv::IsControlExit(event)) {
    if (watched == NameEdit) OnExitNameEdit();
    else if (watched == FreqEdit) OnExitFreqEdit();
    else if (watched == BWEdit) OnExitBWEdit();
  }
  return QDialog::eventFilter(watched, event);
}

void TChannelsDlg::keyPressEvent(QKeyEvent* event) {
  if (cv::EnterMovesFocus(event, ChanListBox)) return;  // EditToChan
  QDialog::keyPressEvent(event);
}

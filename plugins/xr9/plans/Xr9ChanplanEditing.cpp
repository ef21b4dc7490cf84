// The plan editor form's attribute and field areas: the choosers with their SYS, TYPE and band
// rules, the add and delete buttons, the fields with their Enter key and exit handlers.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "FocusMoves.h"
#include "Format.h"
#include "Text1252.h"
#include "Xr9Attributes.h"
#include "Xr9Chanplandlg.h"
#include "Separators.h"
#include "Xr9Fields.h"

namespace cv::xr9 {

namespace {

// Attribute ids the rules name.
constexpr int kPalBg = 0, kLastTerrestrialSystem = 8, kSatAnalog = 9;
// Attribute ids are positions in the attribute table as AttributeIdAt gives them, not positions in
// a combo box. Ids 0 to 8 count as terrestrial systems (see SystemChosen); kSatAnalog is the
// system that goes with an analog type on a satellite band.
constexpr int kAnalog = 10, kDvbT = 11, kDvbC = 12, kDvbS = 13, kVsb8 = 45, kJ83B = 46, kDss = 47, kDvbS2 = 54;
constexpr int kQam64 = 28;

// The controls a TYPE enables or disables on the channel side, each with its add button.
constexpr const char* kTypeControls[][2] = {
    {"ComChanOFFSETFREQEdit", "AddComChanOFFSETFREQBtn"}, {"ComChanBWEdit", "AddComChanBWBtn"},
    {"ComChanSREdit", "AddComChanSRBtn"},                 {"ComChanSPINVComboBox", "AddComChanSPINVBtn"},
    {"ComChanCONSTComboBox", "AddComChanCONSTBtn"},       {"ComChanCARRIERSComboBox", "AddComChanCARRIERSBtn"},
    {"ComChanGUARDComboBox", "AddComChanGUARDBtn"},       {"ComChanCRComboBox", "AddComChanCRBtn"}};

// Per TYPE: offset, bandwidth, symbol rate, sp. inv., constellation, carriers, guard, code rate;
// 2 stands for "enabled on a satellite plan only".
struct TypeEnables {
  // The attribute id of a TYPE, compared with ChooserId's result.
  int type;
  // One entry per control pair of kTypeControls, in the same order: 0 disables, 1 enables, 2
  // follows Satellite().
  int on[8];
};
// A TYPE found nowhere here leaves every control as it was. For example, kDvbC's row
// {0,1,1,1,1,0,0,0} enables bandwidth, symbol rate, sp. inv. and constellation, and disables
// offset, carriers, guard and code rate.
constexpr TypeEnables kChannelTypeEnables[] = {
    {kAnalog, {0, 2, 0, 0, 0, 0, 0, 0}}, {kDvbT, {1, 1, 0, 1, 0, 1, 1, 0}}, {kDvbC, {0, 1, 1, 1, 1, 0, 0, 0}},
    {kDvbS, {0, 1, 1, 1, 0, 0, 0, 1}},   {kVsb8, {1, 0, 0, 1, 0, 0, 0, 0}}, {kJ83B, {0, 0, 1, 1, 1, 0, 0, 0}},
    {kDss, {0, 0, 0, 1, 0, 0, 0, 1}},    {kDvbS2, {0, 1, 1, 1, 1, 0, 0, 1}}};

// The eight fields: where Enter sends the focus, and the exit handler that leaving runs.
struct FieldWiring {
  // Object name of the line edit that the event filter watches.
  const char* field;
  // Object name of the control that Enter moves the focus to; it must exist, or ConnectEditing
  // leaves the field unwatched.
  const char* next;
  // Runs on Enter and on a real loss of focus. Each handler checks FieldUnchanged first, so
  // running it twice stores once.
  void (TChannelsPlanDlg::*exit)();
};
// eventFilter and ReadFieldBeingTyped find a field by its object name in this table, and
// ConnectEditing installs the filter only on these eight.
const FieldWiring kFields[] = {
    {"ChannelNameEdit", "FreqEdit", &TChannelsPlanDlg::ChannelNameEditExit},
    {"FreqEdit", "ChannelNameEdit", &TChannelsPlanDlg::FreqEditExit},
    {"ChannelSpacingEdit", "ChannelNameEdit", &TChannelsPlanDlg::ChannelSpacingEditExit},
    {"PlanNameEdit", "PlanListBox", &TChannelsPlanDlg::PlanNameEditExit},
    {"ComPlanBWEdit", "AddComPlanBWBtn", &TChannelsPlanDlg::ComPlanBWEditExit},
    {"ComChanBWEdit", "AddComChanBWBtn", &TChannelsPlanDlg::ComChanBWEditExit},
    {"ComChanSREdit", "AddComChanSRBtn", &TChannelsPlanDlg::ComChanSREditExit},
    {"ComChanOFFSETFREQEdit", "AddComChanOFFSETFREQBtn", &TChannelsPlanDlg::ComChanOFFSETFREQEditExit}};

// Least significant byte first: 0x12345678 gives 78 56 34 12. The attribute's four value bytes
// come from this.
void LittleEndian(uint32_t v, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Row numbers of every selected item in list order, not only the current row.
std::vector<int> SelectedLines(const QListWidget* list) {
  std::vector<int> lines;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) lines.push_back(i);
  return lines;
}

// Radio buttons in the order findChildren returns them, which is the order BuildFieldArea created
// them: 0 is the first choice, 1 the second. An index past the end gives null.
QRadioButton* Radio(QGroupBox* group, int index) {
  const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>();
  return index < radios.size() ? radios[index] : nullptr;
}

// Converts from the 1252 code page and records the shown text, so that FieldUnchanged treats the
// text as untouched.
void SetText(QLineEdit* e, const std::string& text1252) { TChannelsPlanDlg::ShowFieldText(e, cv::From1252(text1252)); }

// Name of the dynamic property on each line edit that holds the text last put there by
// ShowFieldText.
constexpr char kShownText[] = "cvShownText";

}  // namespace

// Every programmatic change of a field's text should go through here; a setText alone would make
// the next exit store the text as an edit.
void TChannelsPlanDlg::ShowFieldText(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setProperty(kShownText, text);
}

// Leaving a field is no edit: a frequency shown rounded to 10 kHz, stored again, would move the
// channel, and an untouched field would mark its plan changed.
bool TChannelsPlanDlg::FieldUnchanged(const QLineEdit* field) {
  // A field never filled through ShowFieldText has no property, so any text in it counts as
  // changed.
  const QVariant shown = field->property(kShownText);
  return shown.isValid() && field->text() == shown.toString();
}

template <class W>
W* TChannelsPlanDlg::Ctl(const char* name) const {
  return findChild<W*>(QString::fromLatin1(name));
}

// Index 1 of BandComboBox is the satellite band (FillBandCombo adds BandText(5) second;
// ShowPlanFields selects it for PlanType 5).
bool TChannelsPlanDlg::Satellite() const { return BandComboBox->currentIndex() == 1; }

// The second radio of FreqRadioGroup is the centre frequency, the first the video frequency.
bool TChannelsPlanDlg::CenterChosen() const { return Radio(FreqRadioGroup, 1)->isChecked(); }

// Maps the box's current position back to an attribute id through the table. The result is -1 when
// the box is missing or has no item selected.
int TChannelsPlanDlg::ChooserId(const char* chooser, int code) const {
  const QComboBox* box = Ctl<QComboBox>(chooser);
  const int position = box ? box->currentIndex() : -1;
  return position < 0 ? -1 : AttributeIdAt(position, code);
}

// The reverse of ChooserId: the id's table position becomes the box's current index.
void TChannelsPlanDlg::SetChooserId(const char* chooser, int code, int id) {
  if (QComboBox* box = Ctl<QComboBox>(chooser)) box->setCurrentIndex(FindAttributeIndex(id, code));
}

int TChannelsPlanDlg::ChannelTypeId() const { return ChooserId("ComChanTYPEComboBox", AttrType); }
int TChannelsPlanDlg::PlanTypeId() const { return ChooserId("ComPlanTYPEComboBox", AttrType); }

// Looks each control up by object name and skips any that is missing, so BuildAttributeArea and
// BuildFieldArea must have run first. activated fires only on the person's choice, so SetChooserId
// never re-enters the SYS and TYPE rules.
void TChannelsPlanDlg::ConnectEditing() {
  const struct {
    const char* name;
    void (TChannelsPlanDlg::*slot)();
  } buttons[] = {{"AddComChanSYSBtn", &TChannelsPlanDlg::AddComChanSYSBtnClick},
                 {"AddComChanTYPEBtn", &TChannelsPlanDlg::AddComChanTYPEBtnClick},
                 {"AddComChanLNBBtn", &TChannelsPlanDlg::AddComChanLNBBtnClick},
                 {"AddComChanSPINVBtn", &TChannelsPlanDlg::AddComChanSPINVBtnClick},
                 {"AddComChanCONSTBtn", &TChannelsPlanDlg::AddComChanCONSTBtnClick},
                 {"AddComChanCARRIERSBtn", &TChannelsPlanDlg::AddComChanCARRIERSBtnClick},
                 {"AddComChanGUARDBtn", &TChannelsPlanDlg::AddComChanGUARDBtnClick},
                 {"AddComChanCRBtn", &TChannelsPlanDlg::AddComChanCRBtnClick},
                 {"AddComChanBWBtn", &TChannelsPlanDlg::AddComChanBWBtnClick},
                 {"AddComChanOFFSETFREQBtn", &TChannelsPlanDlg::AddComChanOFFSETFREQBtnClick},
                 {"AddComChanSRBtn", &TChannelsPlanDlg::AddComChanSRBtnClick},
                 {"DelComChanBtn", &TChannelsPlanDlg::DelComChanBtnClick},
                 {"AddComPlanSYSBtn", &TChannelsPlanDlg::AddComPlanSYSBtnClick},
                 {"AddComPlanTYPEBtn", &TChannelsPlanDlg::AddComPlanTYPEBtnClick},
                 {"AddComPlanLNBBtn", &TChannelsPlanDlg::AddComPlanLNBBtnClick},
                 {"AddComPlanBWBtn", &TChannelsPlanDlg::AddComPlanBWBtnClick},
                 {"DelComPlanBtn", &TChannelsPlanDlg::DelComPlanBtnClick}};
  for (const auto& b : buttons)
    if (auto* button = Ctl<QPushButton>(b.name)) connect(button, &QPushButton::clicked, this, b.slot);
  const struct {
    const char* name;
    void (TChannelsPlanDlg::*slot)();
  } choosers[] = {{"ComChanSYSComboBox", &TChannelsPlanDlg::ComChanSYSComboBoxSelect},
                  {"ComChanTYPEComboBox", &TChannelsPlanDlg::ComChanTYPEComboBoxSelect},
                  {"ComPlanSYSComboBox", &TChannelsPlanDlg::ComPlanSYSComboBoxSelect},
                  {"ComPlanTYPEComboBox", &TChannelsPlanDlg::ComPlanTYPEComboBoxSelect},
                  {"BandComboBox", &TChannelsPlanDlg::BandComboBoxSelect}};
  for (const auto& c : choosers)
    if (auto* box = Ctl<QComboBox>(c.name)) connect(box, &QComboBox::activated, this, c.slot);
  // Each radio group holds exactly two buttons, both wired to the same handler.
  for (int i = 0; i < 2; ++i) {
    connect(Radio(FreqRadioGroup, i), &QRadioButton::clicked, this, &TChannelsPlanDlg::FreqRadioGroupClick);
    connect(Radio(PlanAttRadioGroup, i), &QRadioButton::clicked, this, &TChannelsPlanDlg::PlanAttRadioGroupClick);
  }
  for (const FieldWiring& f : kFields) {
    auto* edit = Ctl<QLineEdit>(f.field);
    auto* next = Ctl<QWidget>(f.next);
    if (!edit || !next) continue;
    edit->installEventFilter(this);
    // Enter should reach the next control, whatever the tab order says.
    next->setFocusPolicy(Qt::StrongFocus);
  }
}

// Enter is swallowed (no character, no beep) and moves the focus on; the exit handler runs when
// the field loses the focus, so Enter stores once, through the focus change.
bool TChannelsPlanDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses and focus losses concern the fields; every other event passes straight
  // through.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut)
    return QDialog::eventFilter(watched, event);
  for (const FieldWiring& f : kFields) {
    if (watched->objectName() != QLatin1String(f.field)) continue;
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Cleared here so the FocusOut that setFocus sends can report that the exit has already
        // run.
        fieldExitRan = false;
        if (auto* next = Ctl<QWidget>(f.next)) next->setFocus(Qt::TabFocusReason);
        // A window without the input focus moves no focus and sends no focus loss.
        if (!fieldExitRan) (this->*f.exit)();
        // Swallowing the event keeps the line edit and the dialog from seeing Enter.
        return true;
      }
    } else if (cv::IsControlExit(event)) {
      // Another window taking the focus (a message box, a list's popup) is no exit.
      fieldExitRan = true;
      (this->*f.exit)();
    }
    // Object names are unique in kFields, so the search stops at the first match whatever
    // happened.
    break;
  }
  return QDialog::eventFilter(watched, event);
}

// Runs the exit handler of the field that has the focus, so text typed but not yet left is stored.
// A focus outside the eight fields does nothing.
void TChannelsPlanDlg::ReadFieldBeingTyped() {
  const QWidget* typing = focusWidget();
  if (!typing) return;
  for (const FieldWiring& f : kFields) {
    if (typing->objectName() != QLatin1String(f.field)) continue;
    (this->*f.exit)();
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Display

void TChannelsPlanDlg::FillBandCombo() {
  // Index 0 is the terrestrial band (plan type 7), index 1 the satellite band (plan type 5);
  // Satellite() and ShowPlanFields depend on this order.
  BandComboBox->addItems({cv::From1252(TPlanEditor::BandText(7)), cv::From1252(TPlanEditor::BandText(5))});
}

void TChannelsPlanDlg::ShowPlanFields(int slot) {
  // An out-of-range slot, including -1 for no plan, only empties the name; the band, radios and
  // controls keep their state.
  if (slot < 0 || slot >= PlanSlots) {
    ShowFieldText(PlanNameEdit, QString());
    return;
  }
  const TPlanXR9& p = editor->plans[slot];
  SetText(PlanNameEdit, p.Name);
  // A FileType of 2 or 5 selects the second radio (modifiable); any other value selects the first.
  const bool modifiable = p.FileType == 2 || p.FileType == 5;
  Radio(PlanAttRadioGroup, modifiable ? 1 : 0)->setChecked(true);
  const bool sat = p.PlanType == 5;
  BandComboBox->setCurrentIndex(sat ? 1 : 0);
  ShowBandControls(sat ? 5 : 7);
}

void TChannelsPlanDlg::ShowChannelFields(int channel) {
  const int plan = editor->planIndex;
  const TPlanXR9* p = plan >= 0 && plan < PlanSlots ? &editor->plans[plan] : nullptr;
  // With no plan, no channel vector, or a channel past its end, the three channel fields are
  // emptied.
  if (!p || channel < 0 || !p->Channels || channel >= static_cast<int>(p->Channels->size())) {
    for (QLineEdit* e : {ChannelNameEdit, FreqEdit, ChannelSpacingEdit}) ShowFieldText(e, QString());
    return;
  }
  const TChanXR9& c = (*p->Channels)[channel];
  SetText(ChannelNameEdit, c.name);
  // The stored frequency is shown divided by 1000 to two places: a value1 of 471250 shows
  // "471.25". The radio picks value2 (centre) or value1 (video).
  SetText(FreqEdit, cv::ShownNumber(cv::Format("%.2f", (CenterChosen() ? c.value2 : c.value1) * 0.001)));
  // Spacing is written only for terrestrial plans (type 7); on other plans the hidden field keeps
  // its old text.
  if (p->PlanType == 7) SetText(ChannelSpacingEdit, cv::ShownNumber(cv::Format("%.2f", ChannelSpacingKhz(c) * 0.001)));
}

void TChannelsPlanDlg::ShowChannelFieldsVideo(int channel) {
  if (editor->planIndex < 0 || channel < 0) return;
  // Selecting a channel always returns to the video frequency before showing its fields.
  Radio(FreqRadioGroup, 0)->setChecked(true);
  ShowChannelFields(channel);
}

void TChannelsPlanDlg::ShowBandControls(int planType) {
  // The spacing caption, field and unit, and the video/centre choice, are shown only on
  // terrestrial plans.
  const bool ter = planType == 7;
  for (const char* name : {"ChannelSpacingLabel", "ChannelSpacingEdit", "ChannelSpacingMHzLabel", "FreqRadioGroup"})
    if (auto* w = Ctl<QWidget>(name)) w->setVisible(ter);
}

void TChannelsPlanDlg::ApplyChannelTypeEnables(int typeId) {
  for (const TypeEnables& row : kChannelTypeEnables) {
    if (row.type != typeId) continue;
    for (int i = 0; i < 8; ++i) {
      // A 2 is decided when the rule is applied, so a band change needs the rule applied again
      // (RefreshEnables).
      const bool on = row.on[i] == 2 ? Satellite() : row.on[i] == 1;
      for (const char* name : kTypeControls[i])
        if (auto* w = Ctl<QWidget>(name)) w->setEnabled(on);
    }
    return;
  }
}

// An analog TYPE enables the plan bandwidth only on a satellite band; the listed digital types
// enable it; any other id leaves it as it was.
void TChannelsPlanDlg::ApplyPlanTypeEnables(int typeId) {
  bool on;
  switch (typeId) {
    case kAnalog: on = Satellite(); break;
    case kDvbT: case kDvbC: case kDvbS: case kVsb8: case kJ83B: case kDss: case kDvbS2: on = true; break;
    default: return;
  }
  for (const char* name : {"ComPlanBWEdit", "AddComPlanBWBtn"})
    if (auto* w = Ctl<QWidget>(name)) w->setEnabled(on);
}

// Reads both TYPE boxes afresh, so it can be called after any chooser or band change.
void TChannelsPlanDlg::RefreshEnables() {
  ShowBandControls(Satellite() ? 5 : 7);
  ApplyChannelTypeEnables(ChannelTypeId());
  ApplyPlanTypeEnables(PlanTypeId());
}

// ---------------------------------------------------------------------------------------------
// Adding and removing attributes

void TChannelsPlanDlg::AddToChannels(int id, const uint8_t* value) {
  // Read before the editor is called, because the list is rebuilt and the selection with it.
  const std::vector<int> lines = SelectedLines(ChanListBox);
  if (!editor->AddChannelAttributeToLines(lines, id, value) || id < 0 || editor->planIndex < 0) return;
  // Each addition shows the list again; the selection stays and the box shows the last channel.
  {
    // Blocked so reselecting the rows does not run ChanListBoxClick for each one.
    QSignalBlocker block(ChanListBox);
    for (int line : lines)
      if (QListWidgetItem* item = ChanListBox->item(line)) item->setSelected(true);
  }
  // Shows the attributes of the last selected row; lines is non-empty whenever the editor reported
  // an addition.
  ShowChannelAttributes(lines.back());
}

// The plan side does not reselect: only the plan attribute list is redrawn, for the last selected
// plan.
void TChannelsPlanDlg::AddToPlans(int id, const uint8_t* value) {
  const std::vector<int> lines = SelectedLines(PlanListBox);
  if (!editor->AddPlanAttributeToLines(lines, id, value) || id < 0) return;
  ShowPlanAttributes(lines.back());
}

// Each chooser button adds the chosen attribute id with no value bytes; ChooserId's -1 makes
// AddToChannels return without showing anything.
void TChannelsPlanDlg::AddComChanSYSBtnClick() { AddToChannels(ChooserId("ComChanSYSComboBox", AttrSys), nullptr); }
void TChannelsPlanDlg::AddComChanTYPEBtnClick() { AddToChannels(ChooserId("ComChanTYPEComboBox", AttrType), nullptr); }
void TChannelsPlanDlg::AddComChanLNBBtnClick() { AddToChannels(ChooserId("ComChanLNBComboBox", AttrLnb), nullptr); }
void TChannelsPlanDlg::AddComChanSPINVBtnClick() {
  AddToChannels(ChooserId("ComChanSPINVComboBox", AttrSpInv), nullptr);
}
void TChannelsPlanDlg::AddComChanCONSTBtnClick() {
  AddToChannels(ChooserId("ComChanCONSTComboBox", AttrConstellation), nullptr);
}
void TChannelsPlanDlg::AddComChanCARRIERSBtnClick() {
  AddToChannels(ChooserId("ComChanCARRIERSComboBox", AttrCarriers), nullptr);
}
void TChannelsPlanDlg::AddComChanGUARDBtnClick() {
  AddToChannels(ChooserId("ComChanGUARDComboBox", AttrGuard), nullptr);
}
void TChannelsPlanDlg::AddComChanCRBtnClick() { AddToChannels(ChooserId("ComChanCRComboBox", AttrCodeRate), nullptr); }

// The value fields hold what their exit made of the typed text; a text that never left its field
// is read by the same rules, so a value beyond its range adds the range's default.
void TChannelsPlanDlg::AddComChanBWBtnClick() {
  uint8_t value[4];
  LittleEndian(static_cast<uint32_t>(ClampBandwidth(FieldKhz(cv::To1252(Ctl<QLineEdit>("ComChanBWEdit")->text())))),
               value);
  // The value attributes use the first table row of their code as their id; the four bytes carry
  // the clamped number.
  AddToChannels(AttributeIdAt(0, AttrBw), value);
}

void TChannelsPlanDlg::AddComChanOFFSETFREQBtnClick() {
  uint8_t value[4];
  LittleEndian(static_cast<uint32_t>(
                   ClampFrequencyOffset(FieldWhole(cv::To1252(Ctl<QLineEdit>("ComChanOFFSETFREQEdit")->text())))),
               value);
  AddToChannels(AttributeIdAt(0, AttrFrOffset), value);
}

void TChannelsPlanDlg::AddComChanSRBtnClick() {
  uint8_t value[4];
  LittleEndian(
      static_cast<uint32_t>(ClampSymbolRate(FieldWhole(cv::To1252(Ctl<QLineEdit>("ComChanSREdit")->text())))) * 1000u,
      value);
  AddToChannels(AttributeIdAt(0, AttrSymbolRate), value);
}

void TChannelsPlanDlg::AddComPlanSYSBtnClick() { AddToPlans(ChooserId("ComPlanSYSComboBox", AttrSys), nullptr); }
void TChannelsPlanDlg::AddComPlanTYPEBtnClick() { AddToPlans(ChooserId("ComPlanTYPEComboBox", AttrType), nullptr); }
void TChannelsPlanDlg::AddComPlanLNBBtnClick() { AddToPlans(ChooserId("ComPlanLNBComboBox", AttrLnb), nullptr); }

void TChannelsPlanDlg::AddComPlanBWBtnClick() {
  uint8_t value[4];
  LittleEndian(static_cast<uint32_t>(ClampBandwidth(FieldKhz(cv::To1252(Ctl<QLineEdit>("ComPlanBWEdit")->text())))),
               value);
  AddToPlans(AttributeIdAt(0, AttrBw), value);
}

// Deletes the current row of the channel's attribute list. The list is redrawn even when nothing
// was removed.
void TChannelsPlanDlg::DelComChanBtnClick() {
  const int plan = editor->planIndex, channel = editor->channelIndex, position = ComChanListBox->currentRow();
  if (plan >= 0 && channel >= 0 && position >= 0) editor->RemoveChannelAttributeAt(plan, channel, position);
  ShowChannelAttributes(channel);
}

// Deletes the plan attribute at the current row. Redrawing from editor->planIndex also clears the
// list when no plan is focused.
void TChannelsPlanDlg::DelComPlanBtnClick() {
  const int plan = editor->planIndex, position = ComPlanListBox->currentRow();
  if (plan >= 0 && position >= 0) editor->RemovePlanAttributeAt(plan, position);
  ShowPlanAttributes(plan);
}

// ---------------------------------------------------------------------------------------------
// The SYS, TYPE and band rules

namespace {
// Object names of the SYS and TYPE boxes on one side, so that the rules run alike for the channel
// and the plan choosers.
struct Side {
  const char* sys;
  const char* type;
};
constexpr Side kChannelSide{"ComChanSYSComboBox", "ComChanTYPEComboBox"};
constexpr Side kPlanSide{"ComPlanSYSComboBox", "ComPlanTYPEComboBox"};
}  // namespace

// Corrects the pair after a SYS choice. A terrestrial system with analog TYPE on a satellite band
// becomes kSatAnalog. kSatAnalog on a satellite band forces TYPE to analog; on a terrestrial band
// the system falls back to kPalBg.
void TChannelsPlanDlg::SystemChosen(bool channelSide) {
  const Side& side = channelSide ? kChannelSide : kPlanSide;
  const int s = ChooserId(side.sys, AttrSys), t = ChooserId(side.type, AttrType);
  if (s >= 0 && s <= kLastTerrestrialSystem) {
    if (t == kAnalog && Satellite()) SetChooserId(side.sys, AttrSys, kSatAnalog);
  } else if (s == kSatAnalog) {
    if (Satellite())
      SetChooserId(side.type, AttrType, kAnalog);
    else
      SetChooserId(side.sys, AttrSys, kPalBg);
  }
  if (channelSide)
    ApplyChannelTypeEnables(ChannelTypeId());
  else
    ApplyPlanTypeEnables(PlanTypeId());
}

// Corrects the pair after a TYPE choice. Terrestrial digital types fall back to analog on a
// satellite band, satellite digital types fall back to analog on a terrestrial band, and analog on
// a satellite band pulls SYS to kSatAnalog.
void TChannelsPlanDlg::TypeChosen(bool channelSide) {
  const Side& side = channelSide ? kChannelSide : kPlanSide;
  const int t = ChooserId(side.type, AttrType);
  const bool sat = Satellite();
  switch (t) {
    case kDvbT: case kDvbC: case kVsb8: case kJ83B:
      if (sat) SetChooserId(side.type, AttrType, kAnalog);
      break;
    case kDvbS: case kDss:
      if (!sat)
        SetChooserId(side.type, AttrType, kAnalog);
      else if (ChooserId(side.sys, AttrSys) == kSatAnalog)
        SetChooserId(side.sys, AttrSys, kPalBg);
      break;
    case kAnalog:
      if (sat) SetChooserId(side.sys, AttrSys, kSatAnalog);
      break;
    default: break;
  }
  if (!channelSide) {
    ApplyPlanTypeEnables(PlanTypeId());
    return;
  }
  // Each channel TYPE choice overwrites the value fields with that type's defaults: 6.00 MHz for
  // kVsb8 and kJ83B, 8.00 for the others. The symbol rate is 5057 for kJ83B and 27500 otherwise.
  SetText(Ctl<QLineEdit>("ComChanBWEdit"), cv::ShownNumber(t == kVsb8 || t == kJ83B ? "6.00" : "8.00"));
  // Written with ShowFieldText, so the defaults count as shown text and the next exit leaves them
  // as they are.
  ShowFieldText(Ctl<QLineEdit>("ComChanSREdit"), t == kJ83B ? "5057" : "27500");
  if (t == kJ83B) SetChooserId("ComChanCONSTComboBox", AttrConstellation, kQam64);
  ApplyChannelTypeEnables(ChannelTypeId());
}

void TChannelsPlanDlg::ComChanSYSComboBoxSelect() { SystemChosen(true); }
void TChannelsPlanDlg::ComPlanSYSComboBoxSelect() { SystemChosen(false); }
void TChannelsPlanDlg::ComChanTYPEComboBoxSelect() { TypeChosen(true); }
void TChannelsPlanDlg::ComPlanTYPEComboBoxSelect() { TypeChosen(false); }

void TChannelsPlanDlg::BandComboBoxSelect() {
  const bool sat = Satellite();
  // If the editor refuses to store the band, nothing is redrawn and the choosers stay as they
  // were.
  if (!editor->StorePlanBand(sat)) return;
  RefreshAll();
  // Both sides are brought in line with the new band. On satellite, SYS becomes kSatAnalog and
  // TYPE analog; on terrestrial, only the satellite-only values are replaced.
  for (const Side& side : {kChannelSide, kPlanSide}) {
    if (sat) {
      SetChooserId(side.sys, AttrSys, kSatAnalog);
      SetChooserId(side.type, AttrType, kAnalog);
    } else {
      if (ChooserId(side.sys, AttrSys) == kSatAnalog) SetChooserId(side.sys, AttrSys, kPalBg);
      if (ChooserId(side.type, AttrType) == kDvbS) SetChooserId(side.type, AttrType, kAnalog);
    }
  }
  RefreshEnables();
}

// ---------------------------------------------------------------------------------------------
// Fields

void TChannelsPlanDlg::ShowFocusedChannelAgain(int top) {
  // Rebuilding the list resets its current row and scroll position, so both are restored
  // afterwards.
  FillChannelList(editor->planIndex);
  ChanListBox->verticalScrollBar()->setValue(top);
  {
    // Blocked so the restored selection does not run ChanListBoxClick, which would switch the
    // frequency back to video.
    QSignalBlocker block(ChanListBox);
    ChanListBox->clearSelection();
    ChanListBox->setCurrentRow(editor->channelIndex);
  }
  ShowChannelFields(editor->channelIndex);
  ShowChannelAttributes(editor->channelIndex);
}

void TChannelsPlanDlg::ChannelNameEditExit() {
  if (FieldUnchanged(ChannelNameEdit)) return;
  // The scroll position is taken before the store, because a stored name can reorder or redraw the
  // list.
  const int top = ChanListBox->verticalScrollBar()->value();
  if (editor->StoreChannelName(cv::To1252(ChannelNameEdit->text()))) ShowFocusedChannelAgain(top);
}

void TChannelsPlanDlg::FreqEditExit() {
  if (FieldUnchanged(FreqEdit)) return;
  const int top = ChanListBox->verticalScrollBar()->value();
  // The spacing field is passed as well; the editor decides how to use it together with whether
  // the centre frequency is chosen.
  const int64_t f = FieldKhz(cv::To1252(FreqEdit->text()));
  const int64_t spacing = FieldKhz(cv::To1252(ChannelSpacingEdit->text()));
  if (editor->StoreChannelFrequency(f, CenterChosen(), spacing)) ShowFocusedChannelAgain(top);
}

void TChannelsPlanDlg::ChannelSpacingEditExit() {
  if (FieldUnchanged(ChannelSpacingEdit)) return;
  const int top = ChanListBox->verticalScrollBar()->value();
  if (editor->StoreChannelSpacing(FieldKhz(cv::To1252(ChannelSpacingEdit->text())))) ShowFocusedChannelAgain(top);
}

void TChannelsPlanDlg::FreqRadioGroupClick() {
  const int plan = editor->planIndex, channel = editor->channelIndex;
  // Only redraws with the other frequency; nothing is stored.
  if (plan < 0 || channel < 0 || !editor->plans[plan].Channels) return;
  ShowChannelFields(channel);
}

void TChannelsPlanDlg::PlanNameEditExit() {
  if (FieldUnchanged(PlanNameEdit)) return;
  const int top = PlanListBox->verticalScrollBar()->value();
  // A refused name leaves the field as typed, and the list is not redrawn.
  if (!editor->StorePlanName(cv::To1252(PlanNameEdit->text()))) return;
  FillPlanList();
  PlanListBox->verticalScrollBar()->setValue(top);
  // The channel caption is refreshed because it is built from the plan.
  ChannelLabel->setText(cv::From1252(editor->ChannelLabelText(editor->planIndex)));
  ShowPlanFields(editor->planIndex);
}

void TChannelsPlanDlg::PlanAttRadioGroupClick() {
  if (!editor->StorePlanModifiable(Radio(PlanAttRadioGroup, 1)->isChecked())) return;
  FillPlanList();
  ShowPlanFields(editor->planIndex);
}

// The value fields' exits store nothing: they only rewrite the text clamped and formatted, so "8"
// becomes "8.00" (read as kHz, shown divided by 1000).
void TChannelsPlanDlg::ComPlanBWEditExit() {
  auto* e = Ctl<QLineEdit>("ComPlanBWEdit");
  if (FieldUnchanged(e)) return;
  SetText(e, cv::ShownNumber(cv::Format("%.2f", ClampBandwidth(FieldKhz(cv::To1252(e->text()))) * 0.001)));
}

void TChannelsPlanDlg::ComChanBWEditExit() {
  auto* e = Ctl<QLineEdit>("ComChanBWEdit");
  if (FieldUnchanged(e)) return;
  SetText(e, cv::ShownNumber(cv::Format("%.2f", ClampBandwidth(FieldKhz(cv::To1252(e->text()))) * 0.001)));
}

// The symbol rate is rewritten as a clamped whole number. The add button reads the field again
// with FieldWhole.
void TChannelsPlanDlg::ComChanSREditExit() {
  auto* e = Ctl<QLineEdit>("ComChanSREdit");
  if (FieldUnchanged(e)) return;
  SetText(e, cv::Format("%d", ClampSymbolRate(FieldInteger(cv::To1252(e->text())))));
}

void TChannelsPlanDlg::ComChanOFFSETFREQEditExit() {
  auto* e = Ctl<QLineEdit>("ComChanOFFSETFREQEdit");
  if (FieldUnchanged(e)) return;
  SetText(e, cv::Format("%d", ClampFrequencyOffset(FieldInteger(cv::To1252(e->text())))));
}

}  // namespace cv::xr9

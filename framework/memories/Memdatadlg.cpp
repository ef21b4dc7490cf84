/*
 * An editing dialog for one memory record, with widgets that mirror cv::mem::MemoryData's `form`.
 * Text fields reach the model when the focus leaves them (EditExit), combos and radios when
 * activated or clicked, and every change ends with a full Render from `model->form`. The
 * constructor opens the owner's current record and keeps `openedAs` as the baseline. OK stores
 * into the owner's current record. Esc and the close box compare the model's state against that
 * baseline before asking. The `rendering` flag keeps focus changes caused by Render from feeding
 * back into the model.
 */
#include "Memdatadlg.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "BusyCursor.h"
#include "Captions.h"
#include "Cv3Equip.h"
#include "Cv3MemoryEquipment.h"
#include "DialogExit.h"
#include "FocusMoves.h"
#include "Memchanneldlg.h"
#include "Memdlg.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PluginHelp.h"
#include "Prompt.h"
#include "Text1252.h"

namespace {

namespace d = cv::msg::memdata;

const QString kHelpTopic = QStringLiteral("Memories");

// Text is set only when it differs, so the cursor and selection in a field survive repeated
// renders. The modified flag is then cleared. `label` may be null for fields without one.
void ShowEdit(QLineEdit* e, QLabel* label, const cv::mem::EditState& s) {
  QString text = cv::From1252(s.text);
  if (e->text() != text) e->setText(text);
  e->setModified(false);
  e->setEnabled(s.enabled);
  if (label) label->setEnabled(s.labelEnabled);
}

// Items are rebuilt only when their texts differ. The index and enabled state are applied on every
// call.
void ShowCombo(QComboBox* c, QLabel* label, const cv::mem::ComboState& s) {
  QStringList items;
  for (const std::string& t : s.items) items << cv::From1252(t);
  QStringList now;
  for (int i = 0; i < c->count(); ++i) now << c->itemText(i);
  if (now != items) {
    c->clear();
    c->addItems(items);
  }
  c->setCurrentIndex(s.index);
  c->setEnabled(s.enabled);
  if (label) label->setEnabled(s.labelEnabled);
}

}  // namespace

// Serves the model both as equipment and as view. It can move the focus, set the busy cursor and
// run the channel chooser.
class TMemoryDataDlg::Adapter : public cv::mem::Cv3MemoryEquipment, public cv::mem::MemoryDataView {
 public:
  Adapter(TMemoryDataDlg& dlg, TCv3Equip& e) : Cv3MemoryEquipment(e), dlg(dlg), equip(e) {}
  void Render() override {
    dlg.Render();
    dlg.repaint();
  }
  void FocusEdit(cv::mem::DataEdit edit) override {
    // Enum values that EditOf does not map give null and move no focus.
    if (QLineEdit* e = dlg.EditOf(edit)) e->setFocus();
  }
  void SetHourglass(bool on) override { cv::SetBusyCursor(on); }
  bool RunChannelPicker() override {
    cv::mem::MemoryData& m = dlg.Model();
    cv::mem::PickTarget target{m.pickedPlan, m.pickedChannel, m.pickedPlanNumber};
    // A family may supply its own chooser. Otherwise the built-in TMemoryChannelDlg runs modally
    // on the model's picked plan and channel. Either way the result is true only when the choice
    // was confirmed, and `pickerStart` goes through to let a caller control when the chooser
    // starts loading.
    if (dlg.family.runPicker) return dlg.family.runPicker(&dlg, target, dlg.pickerStart);
    TMemoryChannelDlg picker(&dlg, &equip, target, dlg.pickerStart);
    return picker.exec() == QDialog::Accepted;
  }

 private:
  TMemoryDataDlg& dlg;
  TCv3Equip& equip;
};

TMemoryDataDlg::TMemoryDataDlg(TMemoryDlg* ownerDlg, TCv3Equip* equipment, const MemoryDataFormFamily& formFamily)
    : QDialog(ownerDlg), owner(ownerDlg), equip(equipment), family(formFamily) {
  using cv::MsgQ;
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto label = [&](const char* name, int text) {
    auto* l = new QLabel(MsgQ(text), this);
    l->setObjectName(name);
    return l;
  };
  auto edit = [&](QLineEdit*& e, const char* name, int hint) {
    e = new QLineEdit(this);
    e->setObjectName(name);
    // A hint of 0 means no tooltip.
    if (hint) e->setToolTip(MsgQ(hint));
    // Each edit and combo is filtered so that Enter and leaving a field are handled in
    // eventFilter.
    e->installEventFilter(this);
  };
  auto combo = [&](QComboBox*& c, const char* name, int hint) {
    c = new QComboBox(this);
    c->setObjectName(name);
    if (hint) c->setToolTip(MsgQ(hint));
    c->installEventFilter(this);
  };
  // Two columns of label and control; `col` 0 or 2.
  auto place = [&](QLabel* l, QWidget* w, int r, int col) {
    // `l` may be null, and then only the control is placed.
    if (l) {
      l->setBuddy(w);
      grid->addWidget(l, r, col);
    }
    grid->addWidget(w, r, col + 1);
  };

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  grid->addWidget(Image1, row++, 0, 1, 4);

  edit(NameEdit, "NameEdit", family.nameHint);
  // The name holds at most four characters, which NameEditClick selects whole.
  NameEdit->setMaxLength(4);
  place(label("NameLabel", d::NameLabel), NameEdit, row, 0);
  combo(BandCombo, "BandCombo", 0);
  place(label("BandLabel", d::BandLabel), BandCombo, row++, 2);

  FreqRadioButton = new QRadioButton(MsgQ(d::FreqRadio), this);
  FreqRadioButton->setObjectName("FreqRadioButton");
  // Starts on frequency. Render later checks whichever radio the model's form names.
  FreqRadioButton->setChecked(true);
  // Filtered only for its access key, handled first in eventFilter.
  FreqRadioButton->installEventFilter(this);
  edit(FreqEdit, "FreqEdit", d::FreqHint);
  grid->addWidget(FreqRadioButton, row, 0);
  grid->addWidget(FreqEdit, row++, 1);
  ChannelRadioButton = new QRadioButton(MsgQ(d::ChannelRadio), this);
  ChannelRadioButton->setObjectName("ChannelRadioButton");
  ChannelEdit = new QLineEdit(this);
  ChannelEdit->setObjectName("ChannelEdit");
  // Read-only and not filtered, so EditExit never runs for it. It only shows what the model puts
  // in `form.channel`.
  ChannelEdit->setReadOnly(true);
  grid->addWidget(ChannelRadioButton, row, 0);
  grid->addWidget(ChannelEdit, row, 1);
  // A radio button is no label a field can be the buddy of: each field is read by the choice it
  // belongs to.
  FreqEdit->setAccessibleName(cv::WithoutAccessKeys(FreqRadioButton->text()));
  ChannelEdit->setAccessibleName(cv::WithoutAccessKeys(ChannelRadioButton->text()));
  ModifyChannelBtn = new QPushButton(MsgQ(d::ModifyChannel), this);
  ModifyChannelBtn->setObjectName("ModifyChannelBtn");
  ModifyChannelBtn->setToolTip(MsgQ(family.modifyChannelHint));
  grid->addWidget(ModifyChannelBtn, row++, 2, 1, 2);

  combo(LevelCombo, "LevelCombo", family.levelHint);
  place(label("LevelLabel", d::LevelLabel), LevelCombo, row, 0);
  combo(UnitsCombo, "UnitsCombo", 0);
  place(label("UnitsLabel", d::UnitsLabel), UnitsCombo, row++, 2);
  combo(StandardCombo, "StandardCombo", 0);
  place(label("StandardLabel", d::StandardLabel), StandardCombo, row, 0);
  edit(BWEdit, "BWEdit", 0);
  place(label("BWLabel", d::BWLabel), BWEdit, row++, 2);
  combo(SoundCombo, "SoundCombo", 0);
  place(label("SoundLabel", d::SoundLabel), SoundCombo, row, 0);
  edit(SoundSubEdit, "SoundSubEdit", d::SoundSubHint);
  place(label("SoundSubLabel", d::SoundSubLabel), SoundSubEdit, row++, 2);
  edit(LNBOscEdit, "LNBOscEdit", 0);
  place(label("LNBOscLabel", d::LNBOscLabel), LNBOscEdit, row, 0);
  combo(LNBSupCombo, "LNBSupCombo", 0);
  place(label("LNBSupLabel", d::LNBSupLabel), LNBSupCombo, row++, 2);
  edit(SymRateEdit, "SymRateEdit", d::SymRateHint);
  place(label("SymRateLabel", d::SymRateLabel), SymRateEdit, row, 0);
  combo(CodeRateCombo, "CodeRateCombo", d::CodeRateHint);
  place(label("CodeRateLabel", d::CodeRateLabel), CodeRateCombo, row++, 2);
  combo(ModulationCombo, "ModulationCombo", d::ModulationHint);
  place(label("ModulationLabel", d::ModulationLabel), ModulationCombo, row, 0);
  combo(SpecInvCombo, "SpecInvCombo", family.specInvHint);
  place(label("SpecInvLabel", d::SpecInvLabel), SpecInvCombo, row++, 2);
  combo(CarriersCombo, "CarriersCombo", d::CarriersHint);
  place(label("CarriersLabel", d::CarriersLabel), CarriersCombo, row, 0);
  combo(IntervalCombo, "IntervalCombo", d::IntervalHint);
  place(label("IntervalLabel", d::IntervalLabel), IntervalCombo, row++, 2);
  edit(NoiseEdit, "NoiseEdit", 0);
  place(label("NoiseLabel", d::NoiseLabel), NoiseEdit, row++, 0);

  auto* buttons = new QHBoxLayout;
  auto button = [&](QPushButton*& b, const char* name, int text) {
    b = new QPushButton(MsgQ(text), this);
    b->setObjectName(name);
    buttons->addWidget(b);
  };
  button(OKBtn, "OKBtn", d::OKBtn);
  button(CancelBtn, "CancelBtn", d::CancelBtn);
  button(HelpBtn, "HelpBtn", d::HelpBtn);
  // OK is the default; a button that has the focus takes Enter itself.
  OKBtn->setDefault(true);
  grid->addLayout(buttons, row, 0, 1, 4);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // A family can rename labels by object name. Names that match no label are skipped.
  for (const auto& [name, text] : family.labels)
    if (auto* l = findChild<QLabel*>(name)) l->setText(MsgQ(text));

  adapter = std::make_unique<Adapter>(*this, *equip);
  // Uses the family's record data when it gives one, otherwise the CORVANE-3 default.
  model = std::make_unique<cv::mem::MemoryData>(*adapter, cv::PrompterInForce(), *adapter,
                                                family.data ? *family.data : cv::mem::Cv3MemoryData());
  // Connects a combo's activation to a MemoryData handler through a member pointer, then renders
  // the result.
  auto on = [this](QComboBox* c, void (cv::mem::MemoryData::*ev)(int)) {
    connect(c, &QComboBox::activated, this, [this, ev](int index) {
      (model.get()->*ev)(index);
      Render();
    });
  };
  using M = cv::mem::MemoryData;
  on(LevelCombo, &M::EvLevelChange);
  on(BandCombo, &M::EvBandChange);
  on(SoundCombo, &M::EvSoundChange);
  on(StandardCombo, &M::EvStandChange);
  on(UnitsCombo, &M::EvUnitsChange);
  on(LNBSupCombo, &M::EvLNBSupChange);
  on(CodeRateCombo, &M::EvCodeRateChange);
  on(ModulationCombo, &M::EvModulationChange);
  on(SpecInvCombo, &M::EvSpInvChange);
  on(CarriersCombo, &M::EvCarriersChange);
  on(IntervalCombo, &M::EvIntervalChange);
  connect(FreqRadioButton, &QRadioButton::clicked, this, [this] {
    model->FreqRadioButtonClick();
    Render();
  });
  connect(ChannelRadioButton, &QRadioButton::clicked, this, [this] {
    model->ChannelRadioButtonClick();
    Render();
  });
  connect(ModifyChannelBtn, &QPushButton::clicked, this, &TMemoryDataDlg::ModifyChannelBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TMemoryDataDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Cancel throws the working record away as its caption says; Esc and the close box take the
  // field being typed in first and then, when the record changed, ask as the editor's Close does
  // (Yes keeps it as OK does).
  cv::ExitThrough(*this, *CancelBtn, [this] { LeaveAsking(); });
  connect(HelpBtn, &QPushButton::clicked, this, &TMemoryDataDlg::HelpBtnClick);

  equip->LoadCustomLogo(Image1);
  // When the record cannot be opened, the result is set to Rejected. The caller is expected to
  // check Opened and not show the dialog.
  opened = model->OpenRecord(owner->Editor().current);
  openedAs = owner->Editor().current;
  // The baseline is the model's own stored form of the record. Opening and leaving without changes
  // then compares equal even if the model stores fields differently from how they were read.
  if (opened) model->StoreRecord(openedAs);
  if (!opened) setResult(QDialog::Rejected);
  // The title comes from the model only after OpenRecord has filled the form.
  setWindowTitle(cv::From1252(model->form.caption));
  Render();
}

TMemoryDataDlg::~TMemoryDataDlg() = default;

QLineEdit* TMemoryDataDlg::EditOf(cv::mem::DataEdit edit) const {
  using cv::mem::DataEdit;
  switch (edit) {
    case DataEdit::Name: return NameEdit;
    case DataEdit::Freq: return FreqEdit;
    case DataEdit::SoundSub: return SoundSubEdit;
    case DataEdit::BW: return BWEdit;
    case DataEdit::LNBOsc: return LNBOscEdit;
    case DataEdit::SymRate: return SymRateEdit;
    case DataEdit::Noise: return NoiseEdit;
  }
  // Reached for values the switch does not name.
  return nullptr;
}

void TMemoryDataDlg::Render() {
  // While set, eventFilter ignores control exits. Disabling a focused field during Render moves
  // the focus, and without this guard that exit would call EditExit and Render again from inside
  // Render.
  rendering = true;
  const cv::mem::MemoryDataForm& f = model->form;
  auto lbl = [this](const char* name) { return findChild<QLabel*>(name); };
  ShowEdit(NameEdit, lbl("NameLabel"), f.name);
  ShowEdit(FreqEdit, nullptr, f.freq);
  ShowEdit(ChannelEdit, nullptr, f.channel);
  ShowEdit(SoundSubEdit, lbl("SoundSubLabel"), f.soundSub);
  ShowEdit(BWEdit, lbl("BWLabel"), f.bw);
  ShowEdit(LNBOscEdit, lbl("LNBOscLabel"), f.lnbOsc);
  ShowEdit(SymRateEdit, lbl("SymRateLabel"), f.symRate);
  ShowEdit(NoiseEdit, lbl("NoiseLabel"), f.noise);
  ShowCombo(BandCombo, lbl("BandLabel"), f.band);
  ShowCombo(LevelCombo, lbl("LevelLabel"), f.level);
  ShowCombo(UnitsCombo, lbl("UnitsLabel"), f.units);
  ShowCombo(StandardCombo, lbl("StandardLabel"), f.standard);
  ShowCombo(SoundCombo, lbl("SoundLabel"), f.sound);
  ShowCombo(LNBSupCombo, lbl("LNBSupLabel"), f.lnbSup);
  ShowCombo(CodeRateCombo, lbl("CodeRateLabel"), f.codeRate);
  ShowCombo(ModulationCombo, lbl("ModulationLabel"), f.modulation);
  ShowCombo(SpecInvCombo, lbl("SpecInvLabel"), f.specInv);
  ShowCombo(CarriersCombo, lbl("CarriersLabel"), f.carriers);
  ShowCombo(IntervalCombo, lbl("IntervalLabel"), f.interval);
  // Only a true flag checks a radio. Same-parent radios are exclusive, so checking one unchecks
  // the other, and neither flag set leaves them as they are.
  if (f.freqRadio) FreqRadioButton->setChecked(true);
  if (f.channelRadio) ChannelRadioButton->setChecked(true);
  ModifyChannelBtn->setText(cv::From1252(f.modifyCaption));
  ModifyChannelBtn->setEnabled(f.modifyEnabled);
  rendering = false;
}

void TMemoryDataDlg::EditExit(QLineEdit* e) {
  const std::string text = cv::To1252(e->text());
  cv::mem::MemoryData& m = *model;
  // Each field has its own model handler. A field not listed here, such as ChannelEdit, only
  // triggers the Render.
  if (e == NameEdit) m.EvNameChange(text);
  else if (e == FreqEdit) m.EvFreqChange(text);
  else if (e == SoundSubEdit) m.EvFreqSoChange(text);
  else if (e == BWEdit) m.EvChBWChange(text);
  else if (e == LNBOscEdit) m.EvLNBOscChange(text);
  else if (e == SymRateEdit) m.EvSymRateChange(text);
  else if (e == NoiseEdit) m.NoiseChange(text);
  Render();
}

bool TMemoryDataDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FreqRadioButton) {
    // The radio's access key names the frequency: it chooses the radio and lands in its field,
    // where the frequency is typed. The field being left runs its exit check on the way.
    if (event->type() == QEvent::Shortcut && FreqRadioButton->isEnabled()) {
      FreqRadioButton->setFocus(Qt::ShortcutFocusReason);
      // click emits clicked, so the model switches to frequency and the form re-renders before
      // FreqEdit's enabled state is checked.
      FreqRadioButton->click();
      if (FreqEdit->isEnabled()) FreqEdit->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  // Applies to every other filtered control, edits and combos alike.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter leaves the control for OK, so its exit handler runs; the dialog stays open.
      OKBtn->setFocus();
      return true;
    }
  } else if (cv::IsControlExit(event) && !rendering) {
    // Only line edits feed text to the model on leaving. Combos already reported on activation.
    if (auto* e = qobject_cast<QLineEdit*>(watched)) EditExit(e);
  } else if (watched == NameEdit && (event->type() == QEvent::MouseButtonPress || cv::IsControlEntry(event))) {
    // After the press has placed the cursor. Entered by keys or by a reader, the name is taken
    // whole as a click takes it (Qt selects it for Tab alone).
    QTimer::singleShot(0, this, &TMemoryDataDlg::NameEditClick);
  }
  return QDialog::eventFilter(watched, event);
}

// Four is the name field's maximum length, so this selects all of it.
void TMemoryDataDlg::NameEditClick() { NameEdit->setSelection(0, 4); }

void TMemoryDataDlg::ModifyChannelBtnClick() {
  model->ModifyChannelBtnClick();
  Render();
}

void TMemoryDataDlg::OKBtnClick() {
  // An edit that still holds the focus takes its text first, as leaving it for OK would.
  if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) EditExit(e);
  // Writes into the owner's current record, not into `openedAs`.
  model->StoreRecord(owner->Editor().current);
  accept();
}

void TMemoryDataDlg::LeaveAsking() {
  if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) EditExit(e);
  // The model's current state is stored into a copy of the baseline. Equal means nothing changed
  // since opening, so the dialog closes without asking.
  MemoryRecord now = openedAs;
  model->StoreRecord(now);
  if (now == openedAs) {
    reject();
    return;
  }
  bool kept = false;
  namespace m = cv::msg::mem;
  // The save callback runs OK, which stores and accepts, and marks `kept`. Leaving without saving
  // rejects, and a declined question leaves the dialog open.
  const bool leave = cv::AskToSaveChanges(cv::PrompterInForce(), cv::Msg(m::AskSave), cv::Msg(m::CaptionWarning),
                                          [this, &kept] {
                                            OKBtnClick();
                                            return kept = true;
                                          });
  if (leave && !kept) reject();
}

void TMemoryDataDlg::HelpBtnClick() { ShowPluginHelp(equip, HelpTopic::Memories); }

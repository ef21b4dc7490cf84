/*
 * Presents one slot of the owner's data-logger store as a grid of test points by channels, with
 * one chosen measurement per channel and a role and branch per test point. Init must run first: it
 * sizes the per-slot selections, clears service names, roles and branches, and leaves no slot
 * shown. ShowFile then picks the slot that every getter and edit reads through File(). Edits set
 * `modified`, and SaveCsv writes the shown slot's selected or full measurements through
 * SaveSheetCsv.
 */
#include "MeasSheet.h"

#include <QFileInfo>

#include "AtomicFile.h"
#include "DataLoggerCtl.h"
#include "Format.h"
#include "MeasValue.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "SystemReason.h"
#include "Separators.h"

namespace cv::xr9 {

namespace {
namespace m = cv::msg::xr9dl;
}

// `selectedMeas_` holds one vector per slot, DataLogSlots in all, each empty until Init sizes it
// to that slot's channel count.
MeasSheet::MeasSheet(DataLoggerCtl& owner) : owner_(owner), selectedMeas_(DataLogSlots) {}

// While `slot_` is -1, before any ShowFile, this returns null, and each getter then reports
// nothing or zero.
TDataLogFile* MeasSheet::File() const {
  if (slot_ < 0 || slot_ >= DataLogSlots) return nullptr;
  return &owner_.store.File(slot_);
}

int MeasSheet::ReportKind() const { return owner_.CurrentReportKind(); }

// Report kinds -1 and 5 hide the report controls; every other kind shows them.
bool MeasSheet::ReportControlsShown() const {
  const int k = ReportKind();
  return k != -1 && k != 5;
}

// Init fails unless slot 0 has a plan with a channel list. The first loop stops at the first slot
// without a plan and the second at the first slot with no test points, so later slots keep their
// old state.
bool MeasSheet::Init() {
  const TDataLogFile& first = owner_.store.File(0);
  if (!first.plan || !first.plan->Channels) return false;
  for (int s = 0; s < DataLogSlots; ++s) {
    TDataLogFile& f = owner_.store.File(s);
    if (!f.plan) break;
    const size_t n = f.plan->Channels ? f.plan->Channels->size() : 0;
    // Every channel's selection starts at 0, the first measurement in its list.
    selectedMeas_[size_t(s)].assign(n, 0);
    for (TDataLogChannel& ch : f.channels) ch.serviceName.clear();
  }
  for (int s = 0; s < DataLogSlots; ++s) {
    TDataLogFile& f = owner_.store.File(s);
    if (f.testPointCount == 0) break;
    if (f.testPoints)
      for (TDataLogTestPoint& tp : *f.testPoints) {
        tp.pointType = kNoRole;
        tp.branch = -1;
      }
  }
  allMeasurements_ = true;
  modified = false;
  satIfTest_ = false;
  slot_ = -1;
  return true;
}

std::vector<std::string> MeasSheet::FileNames() const {
  std::vector<std::string> names;
  // The names stop at the first slot without a plan, so a name's index in the list is its slot.
  for (int s = 0; s < DataLogSlots && owner_.store.File(s).plan; ++s) names.push_back(owner_.store.File(s).name);
  return names;
}

bool MeasSheet::ShowFile(int slot) {
  if (slot < 0 || slot >= DataLogSlots) return false;
  const TDataLogFile& f = owner_.store.File(slot);
  // A slot with no test points or no plan is refused, and `slot_` keeps the slot shown before.
  if (f.testPointCount == 0 || !f.plan) return false;
  slot_ = slot;
  return true;
}

int MeasSheet::ChannelCount() const {
  const TDataLogFile* f = File();
  return f && f->plan && f->plan->Channels ? int(f->plan->Channels->size()) : 0;
}

int MeasSheet::TestPointCount() const {
  const TDataLogFile* f = File();
  // The smaller of the recorded count and the vector's size, so indexing stays in range; for
  // example a count of 12 with 10 entries gives 10.
  return f && f->testPoints ? int(std::min<size_t>(size_t(f->testPointCount), f->testPoints->size())) : 0;
}

std::string MeasSheet::ChannelName(int channel) const {
  if (channel < 0 || channel >= ChannelCount()) return {};
  return (*File()->plan->Channels)[size_t(channel)].name;
}

std::string MeasSheet::TestPointName(int tp) const {
  if (tp < 0 || tp >= TestPointCount()) return {};
  return (*File()->testPoints)[size_t(tp)].name;
}

std::string MeasSheet::CellText(int tp, int channel) const {
  TDataLogFile* f = File();
  if (!f || tp < 0 || tp >= TestPointCount() || channel < 0 || channel >= ChannelCount() ||
      size_t(channel) >= f->channels.size())
    return {};
  TDataLogChannel& ch = f->channels[size_t(channel)];
  const int k = SelectedMeasIndex(slot_, channel);
  const TDataLogCell cell = ch.Cell(tp);
  // A channel without measurements (or a choice beyond its list) names no measurement.
  if (k < 0 || k >= ch.measCount || k >= cell.count) return {};
  std::string text;
  // The unit is appended only when MeasValueText succeeds; either way ShownNumber formats the
  // text.
  if (MeasValueText(cell.meas[k], (*f->testPoints)[size_t(tp)].levelUnits, text))
    text += " " + MeasUnitText(&cell.meas[k]);
  return cv::ShownNumber(text);
}

// Each size grows by 18 when there are more channels than visible columns, or more test points
// than visible rows.
int MeasSheet::GridHeight() const { return ChannelCount() > kVisibleColumns ? 275 : 257; }
int MeasSheet::GridWidth() const { return TestPointCount() > kVisibleRows ? 427 : 409; }

std::string MeasSheet::BandText() const {
  const TDataLogFile* f = File();
  if (!f || !f->plan) return {};
  if (f->plan->PlanType == 5) return Msg(m::Satellite);
  if (f->plan->PlanType == 7) return Msg(m::Terrestrial);
  return {};
}

bool MeasSheet::IfSatVisible() const {
  const TDataLogFile* f = File();
  const int k = ReportKind();
  // Shown only for a satellite plan (type 5) under report kinds 0 or 2.
  return f && f->plan && (k == 0 || k == 2) && f->plan->PlanType == 5;
}

bool MeasSheet::ReportRadioVisible() const { return ReportKind() == 5; }

std::array<MeasSheet::ChannelControl, MeasSheet::kVisibleColumns> MeasSheet::ChannelControls(int first) const {
  // Entries past the last channel stay value-initialised, with `used` false.
  std::array<ChannelControl, kVisibleColumns> out{};
  TDataLogFile* f = File();
  for (int i = 0; i < kVisibleColumns; ++i) {
    const int c = first + i;
    if (!f || c < 0 || c >= ChannelCount() || size_t(c) >= f->channels.size()) continue;
    const TDataLogChannel& ch = f->channels[size_t(c)];
    ChannelControl& cc = out[size_t(i)];
    cc.used = true;
    for (int k = 0; k < ch.measCount && k < MaxMeasPerChannel; ++k) cc.items.push_back(MeasName(ch.measCodes[k]));
    // -1 selects nothing in a combo whose channel has no measurements.
    cc.selected = ch.measCount > 0 ? SelectedMeasIndex(slot_, c) : -1;
    cc.serviceName = ch.serviceName;
  }
  return out;
}

std::array<MeasSheet::RowControl, MeasSheet::kVisibleRows> MeasSheet::RowControls(int first) const {
  std::array<RowControl, kVisibleRows> out{};
  const int n = TestPointCount();
  for (int i = 0; i < kVisibleRows; ++i) {
    const int t = first + i;
    RowControl& rc = out[size_t(i)];
    if (t < 0 || t >= n) continue;
    const TDataLogTestPoint& tp = (*File()->testPoints)[size_t(t)];
    // A role outside 0 to 4 shows as kNoRole. Roles 2 and 3 disable the branch, and a branch at or
    // above kBranches, or negative, shows as -1.
    rc.role = tp.pointType >= 0 && tp.pointType <= 4 ? tp.pointType : kNoRole;
    if (rc.role == 2 || rc.role == 3) {
      rc.branchEnabled = false;
      rc.branch = -1;
    } else if (tp.branch < kBranches) {
      rc.branch = tp.branch < 0 ? -1 : tp.branch;
    } else {
      rc.branch = -1;
    }
  }
  return out;
}

// An unknown slot or channel yields 0, the first measurement.
int SelectedMeasOf(const std::vector<std::vector<int>>& selected, int slot, int channel) {
  if (slot < 0 || size_t(slot) >= selected.size()) return 0;
  const auto& sel = selected[size_t(slot)];
  if (channel < 0 || size_t(channel) >= sel.size()) return 0;
  return sel[size_t(channel)];
}

int MeasSheet::SelectedMeasIndex(int slot, int channel) const { return SelectedMeasOf(selectedMeas_, slot, channel); }

// Without `block` only this channel takes `item`. With `block`, every channel takes the first
// measurement whose code matches the one chosen. For example, choosing item 2 on channel 0 moves
// channel 3 to index 1 if that is where the code sits there. Channels without the code keep their
// choice.
void ChooseSheetMeas(const TDataLogFile& f, std::vector<int>& sel, int channel, int item, bool block) {
  const int channels = f.plan && f.plan->Channels ? int(f.plan->Channels->size()) : 0;
  if (channel < 0 || channel >= channels || size_t(channel) >= f.channels.size() || item < 0) return;
  // A selection vector shorter than the channel list is grown with zeros, so each index written
  // below exists.
  if (sel.size() < size_t(channels)) sel.resize(size_t(channels), 0);
  const TDataLogChannel& ch = f.channels[size_t(channel)];
  if (item >= ch.measCount) return;
  if (!block) {
    sel[size_t(channel)] = item;
    return;
  }
  const uint8_t code = ch.measCodes[item];
  for (size_t j = 0; j < f.channels.size() && j < sel.size(); ++j) {
    const TDataLogChannel& other = f.channels[j];
    for (int k = 0; k < other.measCount && k < MaxMeasPerChannel; ++k)
      if (other.measCodes[k] == code) {
        sel[j] = k;
        break;
      }
  }
}

void MeasSheet::ChooseMeas(int channel, int item, bool block) {
  TDataLogFile* f = File();
  if (!f) return;
  // A non-null File() means `slot_` is in range, so this indexing is in bounds.
  ChooseSheetMeas(*f, selectedMeas_[size_t(slot_)], channel, item, block);
}

MeasSheet::Edit MeasSheet::SetRole(int tp, int item) {
  if (tp < 0 || tp >= TestPointCount()) return Edit::NoPoint;
  // While `satIfTest_` is set, roles 2 and 3 are refused with an error box and the point is left
  // unchanged.
  if ((item == 2 || item == 3) && satIfTest_) {
    ShowBox(PrompterInForce(), Msg(m::SatIfRefused), Msg(m::ErrorCaption), MsgIcon::Error);
    return Edit::Refused;
  }
  TDataLogTestPoint& p = (*File()->testPoints)[size_t(tp)];
  p.pointType = item;
  // Roles 2 and 3 carry no branch, which matches RowControls disabling the branch for them.
  if (item == 2 || item == 3) p.branch = -1;
  modified = true;
  return Edit::Done;
}

// The Clear methods leave `modified` untouched, unlike the Set and Store methods.
void MeasSheet::ClearPointType(int tp) {
  if (tp < 0 || tp >= TestPointCount()) return;
  (*File()->testPoints)[size_t(tp)].pointType = kNoRole;
}

MeasSheet::Edit MeasSheet::SetBranch(int tp, int item) {
  if (tp < 0 || tp >= TestPointCount()) return Edit::NoPoint;
  (*File()->testPoints)[size_t(tp)].branch = item;
  modified = true;
  return Edit::Done;
}

void MeasSheet::ClearBranch(int tp) {
  if (tp < 0 || tp >= TestPointCount()) return;
  (*File()->testPoints)[size_t(tp)].branch = -1;
}

void MeasSheet::StoreServiceName(int channel, const std::string& text) {
  TDataLogFile* f = File();
  if (!f || channel < 0 || channel >= ChannelCount() || size_t(channel) >= f->channels.size()) return;
  // The name is cut to kServiceNameMax characters.
  f->channels[size_t(channel)].serviceName = text.substr(0, kServiceNameMax);
  modified = true;
}

void MeasSheet::StoreTestPointName(int tp, const std::string& text) {
  if (tp < 0 || tp >= TestPointCount()) return;
  (*File()->testPoints)[size_t(tp)].name = text.substr(0, TestPointNameMax);
  modified = true;
}

// Builds the whole CSV text in memory, with selected or all measurements, then writes it
// atomically. Each failure is logged, shown in an error box and returned as false.
bool SaveSheetCsv(DataLoggerCtl& owner, int slot, bool allMeasurements, std::function<int(int, int)> selectedMeas,
                  const std::string& path) {
  const QString qpath = QString::fromLocal8Bit(path.c_str());
  const std::string shortName = QFileInfo(qpath).fileName().toLocal8Bit().toStdString();
  auto fail = [&owner](const std::string& text) {
    owner.LogLine(text);
    ShowBox(PrompterInForce(), text, Msg(m::ErrorCaption), MsgIcon::Error);
    return false;
  };
  owner.LogLine(Msg(m::CreatingCsv));
  CsvContext ctx = owner.MakeCsvContext();
  // The selection callback is handed to the CSV writers through the context, so they read the
  // selection for each slot and channel.
  ctx.selectedMeas = std::move(selectedMeas);
  std::string text;
  bool complete = false;
  if (!allMeasurements) {
    owner.LogLine(Msg(m::SavingSelected));
    complete = WriteCSVSelectedMeas(text, owner.store, slot, ctx);
  } else {
    owner.LogLine(Msg(m::SavingAll));
    complete = WriteCSVAllMeas(text, owner.store, slot, ctx);
  }
  // A file cut short by an empty channel entry (told by its own boxes) never takes the place of
  // an earlier file; where there was none it is written as far as it goes.
  if (!complete && QFileInfo::exists(qpath)) return false;
  std::string error;
  // Creation and write failures get separate messages; the second adds the system's reason.
  switch (WriteFileAtomically(path, text, &error)) {
    case SaveResult::Saved: break;
    case SaveResult::NotCreated: return fail(Format(Msg(m::CouldntCreateFile).c_str(), shortName.c_str()));
    case SaveResult::NotWritten: return fail(Format(Msg(m::CsvNotSaved).c_str(), shortName.c_str(), SystemReason(error).c_str()));
  }
  // An incomplete file written where none existed still returns false, with no success message.
  if (!complete) return false;
  owner.LogLine(Msg(m::CsvSaved));
  ShowBox(PrompterInForce(), Msg(m::CsvSavedBox) + "\n" + path, Msg(cv::msg::xr9::TempoCaption), MsgIcon::Information);
  return true;
}

bool MeasSheet::SaveCsv(const std::string& path) {
  // The lambda reads `selectedMeas_` at write time, so the CSV reflects the current choices.
  return SaveSheetCsv(owner_, slot_, allMeasurements_, [this](int slot, int channel) { return SelectedMeasIndex(slot, channel); },
                      path);
}

}  // namespace cv::xr9

/*
 * Keeps the state of a sheet that shows a terrestrial and a satellite data-log file side by side:
 * which file each side shows, the measurement chosen for each channel, the service given to each
 * channel, and for each slot an order that maps shown rows to test points. Init clears all of it
 * and sorts the store's slots by plan type into terSlots_ and satSlots_. ShowFile then picks an
 * item for a side, and Slot(side) turns that item back into a store slot for the getters and
 * setters. Row numbers given to the getters and setters pass through rowOrder_, so MoveRow changes
 * what a row shows without moving any test point. Offsets are kept in tenths.
 */
#include "SkySheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DataLoggerCtl.h"
#include "MeasSheet.h"
#include "MeasValue.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "SkyLimits.h"
#include "Separators.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9skysheet;

// The labels of services 1 to 13 in the service check.
constexpr const char* kCheckLabels[] = {"A1", "A2", "A3", "A4", "A5", "FM", "DAB",
                                        "MUX1", "MUX2", "MUXA", "MUXB", "MUXC", "MUXD"};
// CheckServices ends a line of labels after this service and after the last one, so services 1 to
// 7 form the first line and 8 to 13 the second.
constexpr int kLastFirstLineService = 7;  // "DAB" ends the first line of labels

}  // namespace

// The three vectors get one entry per slot. A -1 in the side arrays means no file there, and
// FileNames stops at the first one.
SkySheet::SkySheet(DataLoggerCtl& owner)
    : owner_(owner), selectedMeas_(DataLogSlots), channelServices_(DataLogSlots), rowOrder_(DataLogSlots) {
  terSlots_.fill(-1);
  satSlots_.fill(-1);
}

// Slot returns -1 when a side shows nothing, so this null stands for "no file shown" in every
// caller.
TDataLogFile* SkySheet::File(int slot) const {
  if (slot < 0 || slot >= DataLogSlots) return nullptr;
  return &owner_.store.File(slot);
}

// The smaller of the plan's channel list and the file's channel vector, so any index below it is
// valid in both.
int SkySheet::Channels(int slot) const {
  const TDataLogFile* f = File(slot);
  if (!f || !f->plan || !f->plan->Channels) return 0;
  return int(std::min(f->plan->Channels->size(), f->channels.size()));
}

// The smallest of the declared count, the vector's size and the row order's length. For example,
// 40 declared, 38 stored and 38 ordered gives 38, so row < Points keeps rowOrder_ and testPoints
// in range.
int SkySheet::Points(int slot) const {
  const TDataLogFile* f = File(slot);
  if (!f || !f->testPoints || f->testPointCount <= 0) return 0;
  const size_t n = std::min(size_t(f->testPointCount), f->testPoints->size());
  return int(std::min(n, rowOrder_[size_t(slot)].size()));
}

int SkySheet::ReportKind() const { return owner_.CurrentReportKind(); }

// Fails, and changes nothing, when slot 0 has no plan with channels.
bool SkySheet::Init() {
  const TDataLogFile& first = owner_.store.File(0);
  if (!first.plan || !first.plan->Channels) return false;
  for (int s = 0; s < DataLogSlots; ++s) {
    selectedMeas_[size_t(s)].clear();
    channelServices_[size_t(s)].clear();
    rowOrder_[size_t(s)].clear();
  }
  // Stops at the first slot without a plan. If slot 2 has none, slots 3 and up get no selections,
  // services or order.
  for (int s = 0; s < DataLogSlots && owner_.store.File(s).plan; ++s) {
    TDataLogFile& f = owner_.store.File(s);
    const size_t n = f.plan->Channels ? f.plan->Channels->size() : 0;
    selectedMeas_[size_t(s)].assign(n, 0);
    channelServices_[size_t(s)].assign(n, 0);
    // Every file with a plan gets its order, also those after a file without test points.
    const size_t points = f.testPoints ? std::min(size_t(std::max(f.testPointCount, 0)), f.testPoints->size()) : 0;
    auto& order = rowOrder_[size_t(s)];
    order.resize(points);
    // Row r starts out showing test point r.
    for (size_t r = 0; r < points; ++r) order[r] = int(r);
  }
  // Unlike the loop above, this clears service names and point types in every slot.
  for (int s = 0; s < DataLogSlots; ++s) {
    TDataLogFile& f = owner_.store.File(s);
    if (f.plan)
      for (TDataLogChannel& ch : f.channels) ch.serviceName.clear();
    if (f.testPoints)
      for (TDataLogTestPoint& tp : *f.testPoints) {
        tp.pointType = kNoType;
        tp.branch = -1;
      }
  }
  terSlots_.fill(-1);
  satSlots_.fill(-1);
  int ter = 0, sat = 0;
  // Counters compact the slots per side. Plans ter, sat, ter give terSlots_ {0, 2, -1, …} and
  // satSlots_ {1, -1, …}.
  for (int s = 0; s < DataLogSlots && owner_.store.File(s).plan; ++s) {
    const int type = owner_.store.File(s).plan->PlanType;
    if (type == kTerPlan) terSlots_[size_t(ter++)] = s;
    if (type == kSatPlan) satSlots_[size_t(sat++)] = s;
  }
  // Neither side shows a file until ShowFile is called.
  terItem_ = satItem_ = -1;
  allMeasurements_ = true;
  modified = false;
  return true;
}

// Position in this list is the item number that ShowFile takes.
std::vector<std::string> SkySheet::FileNames(SkySide side) const {
  const auto& sideSlots = side == SkySide::Ter ? terSlots_ : satSlots_;
  std::vector<std::string> names;
  for (int s : sideSlots) {
    if (s < 0) break;
    names.push_back(owner_.store.File(s).name);
  }
  return names;
}

// Refuses an empty item, a file without a plan and a file with no test points. On refusal the side
// keeps the item it had.
bool SkySheet::ShowFile(SkySide side, int item) {
  if (item < 0 || item >= DataLogSlots) return false;
  const int slot = (side == SkySide::Ter ? terSlots_ : satSlots_)[size_t(item)];
  const TDataLogFile* f = File(slot);
  if (!f || f->testPointCount == 0 || !f->plan) return false;
  (side == SkySide::Ter ? terItem_ : satItem_) = item;
  return true;
}

// -1 when the side has no item chosen.
int SkySheet::Slot(SkySide side) const {
  const int item = Item(side);
  if (item < 0 || item >= DataLogSlots) return -1;
  return (side == SkySide::Ter ? terSlots_ : satSlots_)[size_t(item)];
}

// The grid has as many rows as the longer side.
int SkySheet::DataRows() const { return std::max(Points(Slot(SkySide::Ter)), Points(Slot(SkySide::Sat))); }
int SkySheet::ChannelCount(SkySide side) const { return Channels(Slot(side)); }
int SkySheet::TestPointCount(SkySide side) const { return Points(Slot(side)); }

std::string SkySheet::ChannelName(SkySide side, int channel) const {
  if (channel < 0 || channel >= ChannelCount(side)) return {};
  return (*File(side)->plan->Channels)[size_t(channel)].name;
}

// Null when the row or channel is out of range, when no measurement is chosen, or when the chosen
// index is beyond the channel's measurement count or the cell's count.
const TDataLogMeas* SkySheet::ShownMeas(SkySide side, int row, int channel) const {
  const int slot = Slot(side);
  if (row < 0 || row >= Points(slot) || channel < 0 || channel >= Channels(slot)) return nullptr;
  TDataLogChannel& ch = File(slot)->channels[size_t(channel)];
  const int k = SelectedMeasIndex(slot, channel);
  const TDataLogCell cell = ch.Cell(rowOrder_[size_t(slot)][size_t(row)]);
  if (k < 0 || k >= ch.measCount || k >= cell.count) return nullptr;
  return &cell.meas[k];
}

// The value is written in the level units of the test point shown on that row.
std::string SkySheet::CellText(SkySide side, int row, int channel) const {
  const TDataLogMeas* meas = ShownMeas(side, row, channel);
  if (!meas) return {};
  const int slot = Slot(side);
  const TDataLogTestPoint& tp = (*File(slot)->testPoints)[size_t(rowOrder_[size_t(slot)][size_t(row)])];
  std::string text;
  MeasValueText(*meas, tp.levelUnits, text);
  return cv::ShownNumber(text);
}

// A mark of 1 is what MarkThresholds sets for a measurement that misses its threshold.
bool SkySheet::Marked(SkySide side, int row, int channel) const {
  const TDataLogMeas* meas = ShownMeas(side, row, channel);
  return meas && meas->mark == 1;
}

// Marks every measurement in each cell, not only the chosen one. With no file shown, Points and
// Channels are 0, so f is never used.
void SkySheet::MarkThresholds(SkySide side) {
  const int slot = Slot(side);
  const int n = Points(slot);
  TDataLogFile* f = File(slot);
  for (int c = 0; c < Channels(slot); ++c) {
    TDataLogChannel& ch = f->channels[size_t(c)];
    for (int r = 0; r < n; ++r) {
      const TDataLogCell cell = ch.Cell(rowOrder_[size_t(slot)][size_t(r)]);
      for (int k = 0; k < cell.count; ++k)
        cell.meas[k].mark = MeetsSkyThreshold(owner_, slot, c, &cell.meas[k]) ? 0 : 1;
    }
  }
}

int SkySheet::GridHeight(SkySide side) const { return ChannelCount(side) > kVisibleColumns ? 275 : 257; }
int SkySheet::GridWidth() const { return DataRows() + 1 > kVisibleRows ? 309 : 291; }

// Nullopt when no file is shown or first is past the last channel. Columns beyond the last channel
// keep used false. A channel without measurements gets selected -1, and one beyond the services
// vector gets service 0.
std::optional<std::array<SkySheet::ColumnControl, SkySheet::kVisibleColumns>> SkySheet::ColumnControls(SkySide side,
                                                                                                      int first) const {
  const int slot = Slot(side);
  const int channels = Channels(slot);
  if (slot < 0 || first < 0 || channels <= first) return std::nullopt;
  std::array<ColumnControl, kVisibleColumns> out{};
  for (int i = 0; i < kVisibleColumns; ++i) {
    const int c = first + i;
    if (c >= channels) continue;
    const TDataLogChannel& ch = File(slot)->channels[size_t(c)];
    ColumnControl& cc = out[size_t(i)];
    cc.used = true;
    for (int k = 0; k < ch.measCount && k < MaxMeasPerChannel; ++k) cc.items.push_back(MeasName(ch.measCodes[k]));
    cc.selected = ch.measCount > 0 ? SelectedMeasIndex(slot, c) : -1;
    const auto& services = channelServices_[size_t(slot)];
    cc.service = size_t(c) < services.size() ? services[size_t(c)] : 0;
  }
  return out;
}

// Slots past the last row stay kKeep, and stored types outside 0 to 2 show as kNoType. With 40
// rows and first 38, only out[0] and out[1] are filled.
std::optional<std::array<int, SkySheet::kVisibleRows>> SkySheet::Types(SkySide side, int first) const {
  const int slot = Slot(side);
  const int n = Points(slot);
  if (slot < 0 || first < 0 || first >= n) return std::nullopt;
  std::array<int, kVisibleRows> out;
  out.fill(kKeep);
  for (int i = 0; i < kVisibleRows && first + i < n; ++i) {
    const int t = (*File(slot)->testPoints)[size_t(rowOrder_[size_t(slot)][size_t(first + i)])].pointType;
    out[size_t(i)] = t >= 0 && t <= 2 ? t : kNoType;
  }
  return out;
}

std::string SkySheet::FlatNumberAtRow(SkySide side, int row) const {
  const int slot = Slot(side);
  if (row < 0 || row >= Points(slot)) return {};
  return (*File(slot)->testPoints)[size_t(rowOrder_[size_t(slot)][size_t(row)])].name;
}

// Unlike Types, this accepts first equal to the row count; rows past the end give empty names.
std::optional<std::array<std::string, SkySheet::kVisibleRows>> SkySheet::FlatNumbers(SkySide side, int first) const {
  const int slot = Slot(side);
  if (slot < 0 || first < 0 || first > Points(slot)) return std::nullopt;
  std::array<std::string, kVisibleRows> out;
  for (int i = 0; i < kVisibleRows; ++i) out[size_t(i)] = FlatNumberAtRow(side, first + i);
  return out;
}

// Does nothing when the side shows no file; otherwise this slot's selection vector goes to
// ChooseSheetMeas.
void SkySheet::ChooseMeas(SkySide side, int channel, int item, bool block) {
  const int slot = Slot(side);
  if (const TDataLogFile* f = File(slot)) ChooseSheetMeas(*f, selectedMeas_[size_t(slot)], channel, item, block);
}

// Grows the slot's services with zeros when the channel lies beyond them. This does not set
// modified.
bool SkySheet::SetService(SkySide side, int channel, int item) {
  const int slot = Slot(side);
  if (slot < 0 || channel < 0 || channel >= Channels(slot) || item < 0 || item >= kServices) return false;
  auto& services = channelServices_[size_t(slot)];
  if (services.size() <= size_t(channel)) services.resize(size_t(channel) + 1, 0);
  services[size_t(channel)] = item;
  return true;
}

// The type is stored as given; Types later shows a value outside 0 to 2 as kNoType.
bool SkySheet::SetType(SkySide side, int row, int type) {
  const int slot = Slot(side);
  if (slot < 0 || row < 0 || row >= Points(slot)) return false;
  (*File(slot)->testPoints)[size_t(rowOrder_[size_t(slot)][size_t(row)])].pointType = type;
  modified = true;
  return true;
}

// from and to count from 1. Order {0,1,2,3} moved from 1 to 3 becomes {1,2,0} after the erase,
// then {1,2,0,3}. This does not set modified.
bool SkySheet::MoveRow(SkySide side, int from, int to) {
  const int slot = Slot(side);
  const int n = Points(slot);
  if (from == to || from < 1 || to < 1 || from > n || to > n) return false;
  auto& order = rowOrder_[size_t(slot)];
  const int moved = order[size_t(from - 1)];
  order.erase(order.begin() + (from - 1));
  order.insert(order.begin() + (to - 1), moved);
  // The types no longer fit the rows they were given to.
  for (SkySide s : {SkySide::Ter, SkySide::Sat})
    if (TDataLogFile* f = File(Slot(s)); f && f->testPoints)
      for (TDataLogTestPoint& tp : *f->testPoints) tp.pointType = kNoType;
  return true;
}

// The name is cut to TestPointNameMax characters.
bool SkySheet::StoreFlatNumber(SkySide side, int row, const std::string& text) {
  const int slot = Slot(side);
  if (slot < 0 || row < 0 || row >= Points(slot)) return false;
  (*File(slot)->testPoints)[size_t(rowOrder_[size_t(slot)][size_t(row)])].name = text.substr(0, TestPointNameMax);
  modified = true;
  return true;
}

// Ticking either side clears the other, so at most one side is ticked.
void SkySheet::TickFlatNumbers(SkySide side, bool on) {
  if (side == SkySide::Ter) {
    flatTer_ = on;
    flatSat_ = false;
  } else {
    flatSat_ = on;
    flatTer_ = false;
  }
}

// Reads only the first 10 characters, trimmed of blanks and tabs. A comma counts as a decimal
// point. Anything that is not wholly a finite number from 0 up to but not including 30 gives 0;
// this includes a leading '+', which from_chars does not accept. For example, "2,35" becomes 2.35,
// then 23.5…, then 23 tenths.
int SkySheet::ParseOffset(const std::string& typed) {
  std::string text = typed.substr(0, 10);
  const size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return 0;
  text = text.substr(b, text.find_last_not_of(" \t") - b + 1);
  std::replace(text.begin(), text.end(), ',', '.');
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0;
  if (v < 0 || v >= 30) return 0;
  // Tenths, truncated; the small addition keeps 2.3 from becoming 22 tenths through rounding.
  return int(v * 10 + 1e-6);
}

// 23 gives "2.3" and -5 gives "-0.5".
std::string SkySheet::OffsetText(int tenths) {
  const int a = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

// Returns the stored value, so an entry that is turned down reads back as "0.0".
std::string SkySheet::SetOffset(Offset which, const std::string& text) {
  offsets_[size_t(which)] = ParseOffset(text);
  return OffsetText(offsets_[size_t(which)]);
}

void SkySheet::GetOffsets(int& offAirTer, int& launchTer, int& launchSat, int& offAirSat) const {
  offAirTer = offsets_[size_t(Offset::OffAirTer)];
  launchTer = offsets_[size_t(Offset::LaunchTer)];
  launchSat = offsets_[size_t(Offset::LaunchSat)];
  offAirSat = offsets_[size_t(Offset::OffAirSat)];
}

// False when the side shows no file.
bool SkySheet::SaveCsv(SkySide side, const std::string& path) {
  const int slot = Slot(side);
  if (slot < 0) return false;
  return SaveSheetCsv(owner_, slot, allMeasurements_, [this](int s, int c) { return SelectedMeasIndex(s, c); }, path);
}

// A slot of -1, a side without a file, passes, while a slot past the range fails. For services 1
// to kServices-1, the labels of services given twice collect in the error and the unassigned ones
// in the warning. The warning is asked first: No returns false before any error is shown, while
// Yes still shows the error if there is one.
bool SkySheet::CheckServices(int slot) const {
  if (slot >= DataLogSlots) return false;
  if (slot < 0) return true;
  std::string error = Msg(m::ServicesTwice) + "\n";
  std::string warning = Msg(m::ServicesUnassigned) + "\n";
  bool twice = false, unassigned = false;
  for (int service = 1; service < kServices; ++service) {
    uint8_t count = 0;
    FindService(slot, service, count);
    const std::string label = std::string(kCheckLabels[service - 1]) + " ";
    if (count > 1) {
      error += label;
      twice = true;
    } else if (count == 0) {
      warning += label;
      unassigned = true;
    }
    if (service == kLastFirstLineService || service == kServices - 1) {
      error += "\n";
      warning += "\n";
    }
  }
  Prompter& prompter = PrompterInForce();
  if (unassigned &&
      !AskBoxYesNo(prompter, warning + Msg(m::ContinueQuestion), Msg(m::WarningCaption), MsgIcon::Information))
    return false;
  if (twice) {
    ShowBox(prompter, error, Msg(cv::msg::xr9dl::ErrorCaption), MsgIcon::Error);
    return false;
  }
  return true;
}

int SkySheet::SelectedMeasIndex(int slot, int channel) const { return SelectedMeasOf(selectedMeas_, slot, channel); }

void SkySheet::SelectedSlots(int& terSlot, int& satSlot) const {
  terSlot = Slot(SkySide::Ter);
  satSlot = Slot(SkySide::Sat);
}

// Returns the first channel that has the service, or -1. count holds how many channels have it.
int SkySheet::FindService(int slot, int service, uint8_t& count) const {
  count = 0;
  if (slot < 0 || slot >= DataLogSlots) return -1;
  const auto& services = channelServices_[size_t(slot)];
  int firstChannel = -1;
  for (size_t c = 0; c < services.size(); ++c) {
    if (services[c] != service) continue;
    if (firstChannel < 0) firstChannel = int(c);
    if (count < 255) ++count;  // the count stays at 255 rather than wrap to none
  }
  return firstChannel;
}

bool SkySheet::HasService(int slot, int channel, int service) const {
  if (slot < 0 || slot >= DataLogSlots) return false;
  const auto& services = channelServices_[size_t(slot)];
  return channel >= 0 && size_t(channel) < services.size() && services[size_t(channel)] == service;
}

// The inverse of TestPointAtRow, found by a linear search of the slot's order.
int SkySheet::RowOfTestPoint(int slot, int testPoint) const {
  if (slot < 0 || slot >= DataLogSlots) return -1;
  const auto& order = rowOrder_[size_t(slot)];
  const auto it = std::find(order.begin(), order.end(), testPoint);
  return it == order.end() ? -1 : int(it - order.begin());
}

int SkySheet::TestPointAtRow(int slot, int row) const {
  if (slot < 0 || slot >= DataLogSlots) return -1;
  const auto& order = rowOrder_[size_t(slot)];
  return row >= 0 && size_t(row) < order.size() ? order[size_t(row)] : -1;
}

// n counts from 1; an n out of range is ignored.
void SkySheet::SetInfoText(int n, const std::string& text) {
  if (n >= 1 && n <= kSkyInfoTexts) infoTexts_[size_t(n - 1)] = text;
}

std::string SkySheet::GetInfoText(int n, size_t length) const {
  if (n < 1 || n > kSkyInfoTexts) return {};
  return infoTexts_[size_t(n - 1)].substr(0, length);
}

}  // namespace cv::xr9

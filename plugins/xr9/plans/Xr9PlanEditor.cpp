/*
 * Keeps a fixed array of plan slots, a directory of the analyser's plan files and the focused plan
 * and channel (planIndex, channelIndex, -1 for none). The view's handlers change slots through the
 * store operations, then refresh the view and re-enable the transfer buttons. Listed plans are the
 * leading run of named slots, so deleting a plan moves the later ones up to close the gap.
 * Reception identifies the analyser and checks its version, then asks about unsaved changes and
 * lists the instrument's plans into the directory. It runs the dialog and downloads the chosen
 * plans into a separate vector, which replaces the store only when at least one plan arrived.
 */
#include "Xr9PlanEditor.h"

#include <algorithm>
#include <cstdio>

#include "BusyCursor.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PlanGivenUp.h"
#include "PlanSlot.h"
#include "Prompt.h"
#include "Serial.h"
#include "Xr9Equip.h"
#include "Xr9Fields.h"
#include "Xr9ShownAttributes.h"
#include "Xr9Transfer.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9;
namespace fmt = cv::msg::xr9fmt;

// Name given to every channel that NewChannel adds.
constexpr const char* kNoName = "no-name";
// UnsavedPlanNames lists at most this many plan names, then "..." when another modified plan
// follows.
constexpr int kNamesInQuestion = 5;

// The attribute code comes from the table row of `id`, or from AttributeCodeOfId when the id has
// no row. The four value bytes come from `value`, else from the row's default, else they are
// zeros.
TChanAttribute AttributeRecord(int id, const uint8_t* value) {
  TChanAttribute a;
  const TAttributeEntry* row = AttributeById(id);
  a.code = row ? row->code : AttributeCodeOfId(id);
  const uint8_t* bytes = value ? value : (row ? row->value : nullptr);
  for (int i = 0; i < 4; ++i) a.value[i] = bytes ? bytes[i] : 0;
  return a;
}

bool HasChannels(const TPlanXR9& plan) { return plan.Channels && !plan.Channels->empty(); }

// The fields that travel with a plan when it moves: all of them (Modified too, so a changed plan
// keeps its mark and a freed slot carries none).
void SwapPlans(TPlanXR9& a, TPlanXR9& b) { std::swap(a, b); }

}  // namespace

// Returns an import slot to its start state: header cleared, channels released, marked empty, with
// kind, index and address set to 2, 0 and 0.
void ClearImportSlot(ImportSlot& slot) {
  ClearPlanHeader(slot);
  slot.empty = 1;
  slot.channels.reset();
  slot.kind = 2;
  slot.index = 0;
  slot.address = 0;
}

// The plan and directory vectors have PlanSlots entries and every import slot starts cleared, so
// each index below PlanSlots is valid from construction on.
TPlanEditor::TPlanEditor(TXR9Equip& equip, cv::Prompter& prompter, EditorView& view)
    : plans(PlanSlots), directory(PlanSlots), imports(ImportSlots), workBuffer(kWorkBufferBytes),
      equip(equip), prompter(prompter), view(view) {
  for (ImportSlot& s : imports) ClearImportSlot(s);
}

TPlanEditor::~TPlanEditor() = default;

void TPlanEditor::Log(const std::string& line) { equip.Log(line); }
void TPlanEditor::LogZone(const std::string& line) { view.AddLogZone(line); }

// The two log callbacks capture `this`, so the returned sinks are only usable while this editor
// exists.
PlanSinks TPlanEditor::Sinks() {
  PlanSinks s;
  s.prompter = &prompter;
  s.hostLog = [this](const std::string& line) { Log(line); };
  s.editorLog = [this](const std::string& line) { LogZone(line); };
  return s;
}

void TPlanEditor::ErrorBox(int textId, int captionId) {
  cv::ShowBox(prompter, cv::Msg(textId), cv::Msg(captionId), cv::MsgIcon::Error);
}

bool TPlanEditor::HasPort() const { return equip.port != nullptr; }

bool TPlanEditor::GivenUp() const { return equip.port && equip.port->GivenUp(); }

// Gives 0 when there is no port; a nonzero value is what ToldGivenUp hands on to LogGivenUp.
int TPlanEditor::FailureTold() { return equip.port ? equip.port->ToldFailure() : 0; }

// True only when the port reports a told failure, after it has been logged with `what`; callers
// then return at once and leave the store as it is.
bool TPlanEditor::ToldGivenUp(const std::string& what) {
  const int told = FailureTold();
  if (!told) return false;
  cv::plan::LogGivenUp(*this, what, {}, told);
  return true;
}

// ---------------------------------------------------------------------------------------------
// What the lists show

int TPlanEditor::ListedPlans() const {
  // Counts named slots from slot 0 up to the first empty name. With names "A", "B", "", "C" the
  // count is 2, and "C" is neither listed nor reachable through the list indices.
  int n = 0;
  while (n < PlanSlots && !plans[n].Name.empty()) ++n;
  return n;
}

// Type 5 gets the satellite band text; every other type gets the terrestrial one.
std::string TPlanEditor::BandText(int planType) { return cv::Msg(planType == 5 ? m::BandSat : m::BandTer); }

// Returns a reference to a member buffer that the next call overwrites, so the text must be used
// before calling again.
const std::string& TPlanEditor::FileTypeLabel(int fileType) {
  labelBuffer = TFileTransfer::TypeLabel(fileType);
  return labelBuffer;
}

std::vector<std::string> TPlanEditor::PlanListLines() const {
  std::vector<std::string> lines;
  for (int i = 0, n = ListedPlans(); i < n; ++i)
    lines.push_back("(" + BandText(plans[i].PlanType) + ") " + plans[i].Name);
  return lines;
}

namespace {

// Stops at the first marker or after AttrListSize entries; an attribute with no shown text still
// gets a line, so line i matches list entry i.
std::vector<std::string> AttributeLines(const TChanAttribute* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < AttrListSize && !list[i].IsMarker(); ++i) {
    const std::string text = ShownAttributeText(list[i]);
    lines.push_back(text.empty() ? cv::Msg(m::NoAttributeText) : text);
  }
  return lines;
}

}  // namespace

std::vector<std::string> TPlanEditor::PlanAttributeLines(int plan) const {
  if (plan < 0 || plan >= PlanSlots) return {};
  return AttributeLines(plans[plan].Attributes);
}

// An out-of-range plan falls back to slot 0 instead of giving an empty label.
std::string TPlanEditor::ChannelLabelText(int plan) const {
  if (plan < 0 || plan >= PlanSlots) plan = 0;
  // No plan to name: the label keeps its caption.
  if (plans[plan].Name.empty()) return cv::Msg(m::ChannelsLabel);
  return cv::Format(cv::Msg(m::ChannelsInPlan), plans[plan].Name);
}

void TPlanEditor::SortChannels(TPlanXR9& plan) {
  if (plan.Channels) std::stable_sort(plan.Channels->begin(), plan.Channels->end(), CompareChannels);
}

// Sorts the stored channels in place, so the line order and later channel indices match. value1 is
// shown in MHz with two decimals: 497250 becomes "497.25".
std::vector<std::string> TPlanEditor::ChannelListLines(int plan) {
  if (plan < 0) plan = 0;
  if (plan >= PlanSlots || !plans[plan].Channels) return {};
  SortChannels(plans[plan]);
  std::vector<std::string> lines;
  for (const TChanXR9& c : *plans[plan].Channels) {
    char line[64];
    const float mhz = static_cast<float>(c.value1) * 0.001f;
    std::snprintf(line, sizeof line, "%8s (%5.2f)", c.name, static_cast<double>(mhz));
    lines.push_back(line);
  }
  return lines;
}

// A negative plan falls back to slot 0; an out-of-range channel gives no lines.
std::vector<std::string> TPlanEditor::ChannelAttributeLines(int plan, int channel) const {
  if (plan < 0) plan = 0;
  if (plan >= PlanSlots || channel < 0 || !plans[plan].Channels) return {};
  const auto& channels = *plans[plan].Channels;
  if (channel >= static_cast<int>(channels.size())) return {};
  return AttributeLines(channels[channel].attrs1);
}

// ---------------------------------------------------------------------------------------------
// Store operations

void TPlanEditor::EnableTransferButtons(bool plansPresent) {
  // The third flag depends only on the port and receiveBuffer, whatever plansPresent is; without
  // plans the first two are always off.
  const bool port = HasPort();
  if (plansPresent)
    view.SetTransferButtons(true, port, port && receiveBuffer);
  else
    view.SetTransferButtons(false, false, port && receiveBuffer);
}

// Resets every import and plan slot and drops both selections to -1 before refreshing the view.
void TPlanEditor::ClearAllPlans() {
  for (ImportSlot& s : imports) ClearImportSlot(s);
  for (TPlanXR9& p : plans) p = TPlanXR9{};
  planIndex = -1;
  channelIndex = -1;
  view.RefreshAll();
}

// The first slot with an empty name; when all are named the person gets a box and the result is
// -1.
int TPlanEditor::FindFreePlanSlot() {
  for (int i = 0; i < PlanSlots; ++i)
    if (plans[i].Name.empty()) return i;
  ErrorBox(m::NoMoreRoom, fmt::CvToolsErrorCaption);
  return -1;
}

// Also gives 0 when no plan is listed, so 0 alone does not show that slot 0 is used.
int TPlanEditor::LastUsedPlanSlot() const {
  const int n = ListedPlans();
  return n > 0 ? n - 1 : 0;
}

namespace {

// Cuts the name at its first NUL and at PlanNameMax characters; with no NUL, find gives npos and
// only the length limit applies. "ABC\0xy" becomes "ABC".
void NameSlot(TPlanXR9& plan, const std::string& name, uint8_t inUse) {
  plan.Name = name.substr(0, std::min(PlanNameMax, name.find('\0')));
  plan.InUse = inUse;
}

}  // namespace

void TPlanEditor::SetPlanName(int slot, const std::string& name, uint8_t inUse) {
  if (slot >= 0 && slot < PlanSlots) NameSlot(plans[slot], name, inUse);
}

// Puts a marker right after the new entry, so the entries that followed it drop out of the list.
// At the last position no marker is written.
void TPlanEditor::SetPlanAttribute(int slot, int position, int id, const uint8_t* value) {
  if (slot < 0 || slot >= PlanSlots || position < 0 || position >= AttrListSize) return;
  TPlanXR9& p = plans[slot];
  p.Modified = 1;
  p.Attributes[position] = AttributeRecord(id, value);
  if (position + 1 < AttrListSize) p.Attributes[position + 1] = TChanAttribute::Marker();
}

// Removes an attribute with the same code first (255 means none), so each code appears once. The
// new record goes at the list's end, leaving room for the end marker. Modified is set and the view
// refreshed even when the box reports that nothing was added.
void TPlanEditor::SetChannelAttribute(int slot, int channel, int id, const uint8_t* value) {
  if (slot < 0 || slot >= PlanSlots || channel < 0 || !plans[slot].Channels) return;
  TPlanXR9& p = plans[slot];
  if (channel >= static_cast<int>(p.Channels->size())) return;
  p.Modified = 1;
  const TChanAttribute record = AttributeRecord(id, value);
  const int existing = FindChannelAttributeSlot(p, channel, record.code);
  if (existing != 255) RemoveChannelAttributeAt(slot, channel, existing);
  const int end = FindChannelAttributeEnd(p, channel);
  if (end == 255 || end >= AttrListSize - 1) {
    cv::ShowBox(prompter, cv::Msg(fmt::CannotAddMoreCommands), cv::Msg(fmt::UserErrorCaption), cv::MsgIcon::Error);
  } else {
    SetChannelAttributeAt(p, channel, end, id, value);
  }
  view.RefreshChannels();
}

// Shifts the entries after `position` one place left until the marker has been copied down, which
// removes the entry and keeps the list closed.
void TPlanEditor::RemoveChannelAttributeAt(int plan, int channel, int position) {
  if (plan < 0 || plan >= PlanSlots || channel < 0 || position < 0 || !plans[plan].Channels) return;
  TPlanXR9& p = plans[plan];
  if (channel >= static_cast<int>(p.Channels->size())) return;
  p.Modified = 1;
  TChanAttribute* list = (*p.Channels)[channel].attrs1;
  for (int i = position; i + 1 < AttrListSize; ++i) {
    if (list[i].IsMarker()) break;
    list[i] = list[i + 1];
  }
}

void TPlanEditor::SelectDirEntry(int entry) {
  if (entry >= 0 && entry < PlanSlots) directory[entry].Selected = 1;
}

void TPlanEditor::ClearDirectory() {
  for (TPlanDirEntry& e : directory) e = TPlanDirEntry{};
}

// ---------------------------------------------------------------------------------------------
// New, delete and move

int TPlanEditor::NewChannel(int slot) {
  // Creates the channel vector on demand and appends a channel with fixed values: 497250 and
  // 500000 for terrestrial plans (type 7), 11250000 for both in any other plan.
  if (slot < 0 || slot >= PlanSlots) return -1;
  TPlanXR9& p = plans[slot];
  p.Modified = 1;
  if (!p.Channels) p.Channels.emplace();
  const bool ter = p.PlanType == 7;
  p.Channels->push_back(TChanXR9(kNoName, ter ? 497250u : 11250000u, ter ? 500000u : 11250000u));
  // The name and values are copied now because the sort below moves elements, after which this
  // pointer may point at another channel.
  const TChanXR9* added = &p.Channels->back();
  const std::string addedName = added->name;
  const uint32_t v1 = added->value1, v2 = added->value2;
  p.ChannelCount = static_cast<uint32_t>(p.Channels->size());
  // The new channel is the last of equals in a stable sort: its position is the last line with
  // its centre frequency.
  SortChannels(p);
  int position = -1;
  for (int i = 0; i < static_cast<int>(p.Channels->size()); ++i) {
    const TChanXR9& c = (*p.Channels)[i];
    if (c.value1 == v1 && c.value2 == v2 && addedName == c.name) position = i;
  }
  return position;
}

// Out-of-range indices are ignored; ChannelCount is kept equal to the vector's size.
void TPlanEditor::DeleteChannel(int slot, int channel) {
  if (slot < 0 || slot >= PlanSlots || !HasChannels(plans[slot])) return;
  TPlanXR9& p = plans[slot];
  if (channel < 0 || channel >= static_cast<int>(p.Channels->size())) return;
  p.Modified = 1;
  p.Channels->erase(p.Channels->begin() + channel);
  p.ChannelCount = static_cast<uint32_t>(p.Channels->size());
}

// Chooses the first slot whose InUse is 0, which need not be its name being empty. The slot is
// reset, marked modified and in use (3), and given file type 1, the default name and terrestrial
// type 7. The result is -1 when every slot is in use.
int TPlanEditor::NewPlanInFreeSlot() {
  for (int i = 0; i < PlanSlots; ++i) {
    TPlanXR9& p = plans[i];
    if (p.InUse != 0) continue;
    p = TPlanXR9{};
    p.Modified = 1;
    p.InUse = 3;
    p.FileType = 1;
    p.Name = Msg(msg::PlanNewName);
    p.PlanType = 7;
    return i;
  }
  return -1;
}

// After freeing the slot, each later slot moves down one place. The loop stops after moving the
// first free slot, since nothing past it is in use, or when a move is refused. With A, B
// (deleted), C, D, free: C goes to 1, D to 2 and the free slot to 3.
void TPlanEditor::DeletePlanSlot(int slot) {
  if (slot < 0 || slot >= PlanSlots) return;
  TPlanXR9& p = plans[slot];
  p.Modified = 0;
  p.InUse = 0;
  p.Name.clear();
  p.ChannelCount = 0;
  p.Channels.reset();
  for (int k = slot + 1; k < PlanSlots; ++k) {
    const bool freeSlot = plans[k].InUse == 0;
    if (!MovePlanSlot(k, k - 1)) break;
    if (freeSlot) break;
  }
}

// Refuses a target in use, with a box, so a move never overwrites a plan. The channels are moved,
// not copied, and the source is left free with an empty attribute list (a marker first), ready to
// be the next move's target.
bool TPlanEditor::MovePlanSlot(int from, int to) {
  if (from < 0 || from >= PlanSlots || to < 0 || to >= PlanSlots) return false;
  if (plans[to].InUse != 0) {
    ErrorBox(m::IllegalOverwrite, fmt::CvToolsErrorCaption);
    return false;
  }
  TPlanXR9& src = plans[from];
  TPlanXR9& dst = plans[to];
  dst.Modified = src.Modified;
  dst.InUse = src.InUse;
  dst.PlanType = src.PlanType;
  dst.ChannelCount = src.ChannelCount;
  dst.Name = src.Name;
  std::copy(std::begin(src.Attributes), std::end(src.Attributes), std::begin(dst.Attributes));
  dst.FilePath = src.FilePath;
  dst.FileType = src.FileType;
  dst.Channels = std::move(src.Channels);
  src.Modified = 0;
  src.InUse = 0;
  src.Channels.reset();
  src.ChannelCount = 0;
  src.Name.clear();
  src.Attributes[0] = TChanAttribute::Marker();
  return true;
}

void TPlanEditor::SwapPlanWithPrevious(int slot) {
  if (slot >= 1 && slot < PlanSlots) SwapPlans(plans[slot], plans[slot - 1]);
}

void TPlanEditor::SwapPlanWithNext(int slot) {
  if (slot >= 0 && slot + 1 < PlanSlots) SwapPlans(plans[slot], plans[slot + 1]);
}

bool TPlanEditor::AnyPlanModified() const {
  return std::any_of(plans.begin(), plans.end(), [](const TPlanXR9& p) { return p.Modified != 0; });
}

// The heading is followed by up to five comma-separated names. With seven modified plans the text
// has five names and "...". With none the text stays empty and the result is false.
bool TPlanEditor::UnsavedPlanNames(std::string& text) const {
  text.clear();
  int names = 0;
  bool found = false;
  for (const TPlanXR9& p : plans) {
    if (!p.Modified) continue;
    if (!found) text = cv::Msg(m::PlansNotSaved);
    found = true;
    if (names == kNamesInQuestion) {
      text += "...";
      break;
    }
    if (names > 0) text += ", ";
    text += p.Name;
    ++names;
  }
  return found;
}

// Yes and Cancel both give true and only No gives false, so callers go on only when the person
// chooses No; nothing is saved here.
bool TPlanEditor::AskSaveChanges() {
  std::string names;
  UnsavedPlanNames(names);
  const std::string text = cv::Msg(m::DataChanged) + "\n" + names;
  return cv::AskBoxYesNoCancel(prompter, text, cv::Msg(m::WarningCaption), cv::MsgIcon::Information) !=
         cv::MsgAnswer::No;
}

void TPlanEditor::ClearModifiedMarks() {
  for (TPlanXR9& p : plans) p.Modified = 0;
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TPlanEditor::PlanListBoxClick(int index) {
  // A negative index means no selection and is ignored; a new plan always starts at its first
  // channel.
  if (index < 0) return;
  planIndex = index;
  channelIndex = 0;
  view.RefreshChannels();
}

void TPlanEditor::ChanListBoxClick(int index) {
  if (index < 0 || planIndex < 0) return;
  channelIndex = index;
}

void TPlanEditor::AddChannelBtnClick() {
  // With no listed plan there is nothing to add to; planIndex alone is not checked for this.
  if (ListedPlans() == 0) {
    cv::ShowBox(prompter, cv::Msg(m::CreatePlanFirst), cv::Msg(fmt::UserErrorCaption), cv::MsgIcon::Error);
    return;
  }
  if (planIndex < 0) return;
  channelIndex = NewChannel(planIndex);
  view.RefreshChannels();
  EnableTransferButtons(true);
}

void TPlanEditor::DeleteChannelBtnClick() {
  if (planIndex < 0 || channelIndex < 0) return;
  DeleteChannel(planIndex, channelIndex);
  const TPlanXR9& p = plans[planIndex];
  const int left = p.Channels ? static_cast<int>(p.Channels->size()) : 0;
  // The focus moves to the channel that took the deleted one's place, or to the new last one; with
  // none left it becomes -1.
  if (channelIndex >= left) channelIndex = left - 1;
  view.RefreshChannels();
  // The transfers serve the whole store, not the focused plan.
  EnableTransferButtons(ListedPlans() > 0);
}

void TPlanEditor::AddPlanBtnClick() {
  if (ListedPlans() >= PlanSlots) return;
  if (NewPlanInFreeSlot() < 0) return;
  // The focus goes to the last listed plan.
  planIndex = ListedPlans() - 1;
  channelIndex = 0;
  view.RefreshAll();
  EnableTransferButtons(true);
}

void TPlanEditor::DeletePlanBtnClick() {
  if (planIndex < 0 || planIndex >= PlanSlots) return;
  DeletePlanSlot(planIndex);
  const int listed = ListedPlans();
  // Later plans moved up, so the same index now focuses the next plan; past the end it becomes the
  // last one, or -1 when none is left.
  if (planIndex >= listed) planIndex = listed - 1;
  channelIndex = 0;
  view.RefreshAll();
  if (listed == 0) EnableTransferButtons(false);
}

void TPlanEditor::MovePlanUpBtnClick() {
  if (planIndex <= 0 || planIndex >= PlanSlots) return;
  SwapPlanWithPrevious(planIndex);
  --planIndex;
  channelIndex = 0;
  view.RefreshAll();
}

void TPlanEditor::MoveDownPlanBtnClick() {
  // Only a plan with a listed plan below it moves down: with three listed, indices 0 and 1 move
  // and 2 does not.
  if (planIndex < 0 || planIndex > ListedPlans() - 2) return;
  SwapPlanWithNext(planIndex);
  ++planIndex;
  channelIndex = 0;
  view.RefreshAll();
}

// True lets the editor close: nothing is modified, or the person answered No.
bool TPlanEditor::CloseBtnClick() { return !AnyPlanModified() || !AskSaveChanges(); }

// ---------------------------------------------------------------------------------------------
// Receiving and erasing

bool TPlanEditor::ListInstrumentPlans(std::vector<std::string>& lines) {
  // The directory is cleared even when the listing fails. At most directory.size() entries are
  // kept, with names cut to PlanNameMax, and each line is the file type label and the name.
  lines.clear();
  std::vector<InstrumentFileEntry> listed;
  TFileTransfer transfer(equip, [this](const std::string& line) { LogZone(line); });
  const bool ok = transfer.ListPlans(listed);
  ClearDirectory();
  for (size_t i = 0; i < listed.size() && i < directory.size(); ++i) {
    TPlanDirEntry& e = directory[i];
    e.FileType = listed[i].fileType;
    e.Size = static_cast<uint32_t>(listed[i].size);
    e.Name = listed[i].name.substr(0, PlanNameMax);
    lines.push_back(FileTypeLabel(e.FileType) + " " + e.Name);
  }
  return ok;
}

void TPlanEditor::ReceiveBtnClick() {
  if (!HasPort()) {
    EnableTransferButtons(ListedPlans() > 0);  // without a port RECEIVE PLANS is disabled
    return;
  }
  // The analyser was found at Detect: one on the line that keeps quiet did not answer. Given up or
  // the line lost, the person knows why already.
  auto unanswered = [this](bool boxed) {
    if (ToldGivenUp()) return;
    if (!boxed)
      cv::ShowBox(prompter, cv::Msg(cv::msg::AnalyserUnanswered), cv::Msg(fmt::ErrorCaption), cv::MsgIcon::Error);
    LogZone(cv::Msg(cv::msg::AnalyserUnanswered));
  };
  TEquipIdent ident;
  if (!equip.Identify(ident)) {
    unanswered(true);  // in Identify's box
    return;
  }
  if (ident.model == kGatedModel) {
    float version = 0;
    if (!equip.ReadVersion(version)) {
      unanswered(false);
      return;
    }
    // The 0.001 margin lets a version that reads a hair under the minimum through float rounding
    // still pass.
    if (static_cast<double>(version) + 0.001 < static_cast<double>(kMinReceiveVersion)) {
      ErrorBox(m::UpgradeForPlans, fmt::ErrorCaption);
      LogZone(cv::Msg(m::PlansNotSupported));
      return;
    }
  }
  // Modified plans and an answer of Yes or Cancel end the reception before anything is listed.
  if (AnyPlanModified() && AskSaveChanges()) return;

  // The store stays as it is until the chosen plans have come: a listing that fails, a Cancel,
  // an erase or a reception where nothing arrives leaves the person's plans and marks alone.
  std::vector<std::string> lines;
  bool listed = false;
  {
    // The busy cursor ends with this block, before any box or dialog is shown.
    const cv::BusyCursor cursor;
    listed = ListInstrumentPlans(lines);
  }
  // Left part way, the listing is no directory to choose from: the editor goes as it was.
  if (ToldGivenUp()) return;
  if (!listed) {
    ErrorBox(m::NotDetectedPlain, fmt::ErrorCaption);
    return;
  }
  view.SendBehind();
  switch (view.RunReceiveDialog(*this, lines)) {
    case ReceiveChoice::Receive: ReceiveSelected(); break;
    case ReceiveChoice::Erase: EraseSelected(); break;
    case ReceiveChoice::Cancel: break;
  }
  // Runs after every dialog choice, since a reception may have replaced the store.
  EnableTransferButtons(ListedPlans() > 0);
  view.RefreshAll();
}

void TPlanEditor::ReceiveSelected() {
  // Plans are collected apart from the store; `slot` counts the accepted ones and is where the
  // next one goes.
  std::vector<TPlanXR9> received(PlanSlots);
  std::vector<std::string> missing;
  int slot = 0;
  std::string notReceived;
  {
    const cv::BusyCursor cursor;
    TFileTransfer transfer(equip, [this](const std::string& line) { LogZone(line); });
    for (const TPlanDirEntry& e : directory) {
      if (!e.Selected || e.Name.empty()) continue;
      InstrumentFileEntry entry;
      entry.fileType = e.FileType;
      entry.size = static_cast<int32_t>(e.Size);
      entry.name = e.Name;
      const DownloadResult got = transfer.Download(entry);
      TPlanXR9 p;
      NameSlot(p, e.Name, 1);
      // A plan that came short, late, damaged or that the decoder refuses takes no slot: no named
      // slot without channels is left behind.
      if (got.status != DownloadStatus::Ok || !DecodeBinaryPlan(p, got.data.data(), got.data.size(), Sinks())) {
        missing.push_back(e.Name);
        continue;
      }
      p.FileType = e.FileType;
      p.Modified = 1;
      received[static_cast<size_t>(slot)] = std::move(p);
      // A full set of slots ends the downloads, and the later selected entries are not fetched.
      if (++slot >= PlanSlots) {
        ErrorBox(m::MaxPlansReached, fmt::ErrorCaption);
        break;
      }
    }
    if (!missing.empty()) {
      std::string names;
      for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
      notReceived = cv::Format(cv::Msg(m::PlansNotReceived), names);
      // Left while the analyser kept a download waiting (every later one failed at once): the
      // store stays as it was, and the editor goes.
      if (ToldGivenUp(notReceived)) return;
      LogZone(notReceived);
    }
    Log(cv::Msg(m::ReceptionFinished));
    LogZone(cv::Msg(m::ReceptionFinished));
  }
  // Shown after the busy cursor's block has ended.
  if (!notReceived.empty()) cv::ShowBox(prompter, notReceived, cv::Msg(fmt::ErrorCaption), cv::MsgIcon::Error);
  // With nothing received the store, its marks and the selections stay as they were.
  if (slot == 0) return;
  // ClearAllPlans resets the import slots and refreshes the view before the received plans, each
  // marked modified, replace the store; `received` has PlanSlots entries, so the store keeps its
  // size.
  ClearAllPlans();
  plans = std::move(received);
  planIndex = 0;
  channelIndex = 0;
}

void TPlanEditor::EraseSelected() {
  // Every directory entry is passed with its selection flag; the transfer acts on the selected
  // ones. A told failure is only logged, and the result is not used.
  std::vector<InstrumentFileEntry> entries;
  for (const TPlanDirEntry& e : directory) {
    InstrumentFileEntry entry;
    entry.selected = e.Selected;
    entry.fileType = e.FileType;
    entry.size = static_cast<int32_t>(e.Size);
    entry.name = e.Name;
    entries.push_back(entry);
  }
  TFileTransfer(equip, [this](const std::string& line) { LogZone(line); }).EraseSelected(entries);
  ToldGivenUp();
}

}  // namespace cv::xr9

/*
 * Slot helpers: a stable sort of a channel list by PLL word, a deep copy whose channels are
 * rebuilt from their words, and the two slot defaults (cleared and new), both set through one
 * shared header reset.
 */
#include "PlanSlot.h"

#include <algorithm>

#include "Messages.h"
#include "MsgIds.h"

// stable_sort keeps channels of equal word in their current order, which std::sort would not
// promise.
void SortChannels(std::vector<TChan3>& channels) {
  std::stable_sort(channels.begin(), channels.end(),
                   [](const TChan3& a, const TChan3& b) { return a.word < b.word; });
}

PlanSlot DeepCopyPlan(const PlanSlot& source) {
  PlanSlot copy = source;
  if (!source.channels) return copy;
  // The member-wise copy brought the source's list along; it is emptied and refilled so that every
  // channel is rebuilt from its word with the plan's band instead of taken as stored.
  copy.channels->clear();
  for (const TChan3& c : *source.channels) {
    copy.channels->push_back(TChan3::FromWord(c.name, c.word, c.bandwidth, source.band,
                                              c.commands[0], c.commands[1], c.commands[2]));
  }
  // Rebuilt channels are sorted again so the copy keeps the ascending-word rule of the list.
  SortChannels(*copy.channels);
  return copy;
}

namespace {

void SetHeader(PlanInfo& slot, const char* name, const char* countText, const char* codeText, int32_t code) {
  CopyField(slot.name, name);
  CopyField(slot.countText, countText);
  slot.channelCount = 0;
  slot.band = 'T';
  CopyField(slot.lnbText, "00000");
  slot.lnbMHz = 0;
  CopyField(slot.codeText, codeText);
  slot.code = code;
  for (auto& c : slot.commands) c[0] = '\0';
}

void SetHeader(PlanSlot& slot, const char* name, const char* countText, const char* codeText, int32_t code) {
  // The PlanInfo header is reset first, then the slot-only fields: no instrument plan, address 0,
  // no unread channel and no reason.
  SetHeader(static_cast<PlanInfo&>(slot), name, countText, codeText, code);
  slot.instrumentPlan = 0;
  slot.memoryAddress = 0;
  slot.unreadChannel = -1;
  slot.unreadWhy.clear();
}

}  // namespace

void ClearPlanHeader(PlanInfo& header) { SetHeader(header, cv::Msg(cv::msg::PlanEmptyName).c_str(), "00", "00", 0); }

void ClearPlan(PlanSlot& slot) {
  SetHeader(slot, cv::Msg(cv::msg::PlanEmptyName).c_str(), "00", "00", 0);
  slot.empty = 1;
  slot.channels.reset();
  slot.origin = PlanSlot::None;
}

void NewPlan(PlanSlot& slot) {
  // A new plan counts "0" channels with code 1, where a cleared slot counts "00" with code 0.
  SetHeader(slot, cv::Msg(cv::msg::PlanNewName).c_str(), "0", "01", 1);
  slot.empty = 0;
  // A new plan gets an empty list, where a cleared slot has none at all.
  slot.channels.emplace();
  slot.origin = PlanSlot::Created;
}

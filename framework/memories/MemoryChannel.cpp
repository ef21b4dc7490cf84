/*
 * Drives the channel picker. It reads the meter's frequency plans, and the channels of the chosen
 * plan, through MemoryEquipment. It keeps the listed texts, the selection and the progress for a
 * ChannelPickerView to render, and writes the picked plan number back through a reference.
 * LoadChannels runs first. Plan and channel changes then read again into the shared `plan` and
 * `channel` buffers, which the caller owns, and each listing runs inside a cv::reply::Transfer.
 */
#include "MemoryChannel.h"

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"
#include "Prompt.h"
#include "ReplyUse.h"
#include "Separators.h"

namespace cv::mem {

namespace {
namespace d = cv::msg::memdata;
}  // namespace

ChannelPicker::ChannelPicker(MemoryEquipment& e, cv::Prompter& p, ChannelPickerView& v, PlanInfo& pl, TChan3& ch,
                             int& number)
    : equip(e), prompter(p), view(v), plan(pl), channel(ch), planNumber(number) {}

std::string ChannelPicker::ChannelLine(const TChan3& chan) const {
  // With plainDownlink the channel's value is added to the plan's LNB; otherwise cv::IFToFreq
  // converts it.
  const float mhz = plainDownlink ? plan.lnbMHz + chan.frequency : cv::IFToFreq(plan.lnbMHz, chan.frequency);
  return std::string(chan.name) + " (" + cv::PrintfFixed(mhz, 4, 2, cv::ShownDecimalSeparator()) + " MHz)";
}

void ChannelPicker::Enable(bool on) {
  enabled = on;
  view.Render();
}

// Lists plan p's channels one by one through `channel` and returns the index of the first one that
// fails to read, or -1. The gauge is a percentage: with 40 channels it is 25 after the tenth. On
// success channel 0 is read again, so `channel` holds the first entry, which is the one selected.
int ChannelPicker::ListChannels(int p) {
  for (int c = 0; c < plan.channelCount; ++c) {
    if (!equip.ReadChannelInfo(c, p, channel, plan.band)) return c;
    gauge = static_cast<int>((c + 1) * 100.0 / plan.channelCount);
    channels.push_back(ChannelLine(channel));
    view.Render();
  }
  equip.ReadChannelInfo(0, p, channel, plan.band);
  channelIndex = channels.empty() ? -1 : 0;
  return -1;
}

void ChannelPicker::LoadChannels() {
  // The lists are one transfer: one ask each on a line that shows no doubt, and asked again before
  // they are offered once it has (cv::reply::Transfer).
  cv::reply::Transfer transfer;
  plans.clear();
  for (int p = 0; p < planSlots; ++p) {
    if (!equip.ReadPlanInfo(p, plan)) break;
    plans.push_back(plan.name);
  }
  if (plans.empty()) {
    cv::ShowBox(prompter, Msg(d::NoPlans), Msg(d::CaptionErrorBox), cv::MsgIcon::Warning);
    result = Result::Cancel;
    return;
  }
  // The plan loop left the last plan it read, or failed to read, in `plan`, so plan 0, the one
  // selected, is read again.
  equip.ReadPlanInfo(0, plan);
  planIndex = 0;
  channels.clear();
  if (ListChannels(0) >= 0 || !transfer.Confirm()) {
    cv::ShowBox(prompter, Msg(d::PlanError), Msg(d::CaptionErrorBox), cv::MsgIcon::Warning);
    result = Result::Cancel;
    return;
  }
  Enable(true);
}

void ChannelPicker::Detail(int captionId, int c) {
  std::string text = Msg(captionId) + Msg(d::DetailChannel) + std::to_string(c) + Msg(d::DetailName) +
                     channel.name + Msg(d::DetailPll) + channel.wordText + Msg(d::DetailFreq) +
                     cv::PrintfFixed(channel.frequency, 4, 2, cv::ShownDecimalSeparator());
  cv::ShowBox(prompter, text, Msg(d::CaptionErrorBox), cv::MsgIcon::Warning);
}

void ChannelPicker::OnChangePlan(int index) {
  planIndex = index;
  Enable(false);
  cv::reply::Transfer transfer;
  const bool read = index >= 0 && index < planSlots && equip.ReadPlanInfo(index, plan);
  channels.clear();
  channelIndex = -1;
  gauge = 0;
  view.Render();
  if (read) {
    int failed = ListChannels(index);
    // A listing that read cleanly but that the transfer still doubts is reported as channel 0.
    if (failed < 0 && !transfer.Confirm()) failed = 0;
    if (failed >= 0) Detail(d::PlanErrorDetail, failed);
  }
  Enable(true);
}

void ChannelPicker::OnChangeChannel(int index) {
  channelIndex = index;
  if (!equip.ReadChannelInfo(index, planIndex, channel, plan.band)) Detail(d::ChannelErrorDetail, index);
}

void ChannelPicker::OKBtnClick() {
  // With no selection, 0 is written back as the plan number.
  planNumber = planIndex < 0 ? 0 : planIndex;
  result = Result::Ok;
}

}  // namespace cv::mem

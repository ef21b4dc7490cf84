/*
 * Gives the memory editor the CORVANE-3 record codec's answers: the meter's query command, message
 * ids, frequency limits from the PLL band tables, a check that a record's plan code fits, and the
 * meter compatibility check. Cv3MemoryCodec hands out one shared instance.
 */
#include "MemoryCodec.h"

#include "Format.h"
#include "MemoryEditor.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"

namespace cv::mem {

// The memory number is written as two uppercase hex digits, so 26 gives "*?SR1A".
std::string MemoryCodec::QueryCommand(int number) const { return cv::Format("*?SR%02X", number); }

int MemoryCodec::BadLengthMessage() const { return cv::msg::mem::BadLength; }

bool MemoryCodec::FreqInRange(char band, float mhz) const { return cv::PllInRange(band, mhz); }

float MemoryCodec::FallbackFreq(char band) const { return cv::PllBandOf(band).fallbackMHz; }

std::vector<std::string> MemoryCodec::RefusedReplyLines(const std::string& reply) const {
  return {Msg(cv::msg::mem::BadSrAnswer), reply};
}

// An empty result means the record can be written; a code of 100 gets the formatted refusal with
// the memory number and the code.
std::string MemoryCodec::Unwritable(const MemoryRecord& r) const {
  // The CodePlan column holds two digits; a larger code would be written cut.
  if (r.codePlan >= 0 && r.codePlan <= 99) return {};
  return cv::Format(Msg(cv::msg::mem::PlanCodeTooLarge), r.number, r.codePlan);
}

bool MemoryCodec::CheckedSendOne(MemoryEquipment& equip) {
  if (!equip.CheckVersion()) {
    // Given up or the line lost, the person knows why: the meter was not found missing.
    if (!equip.ToldFailure()) equip.Log(Msg(cv::msg::cv4mem::SendOneNoEquip));
    return false;
  }
  ChooseForm(equip);
  return true;
}

// Without compatibility rules every record is taken. Otherwise the meter options are read once,
// and then the records are checked in order, each numbered firstIndex plus its place. The first
// refusal ends the check, and the check's lines go to the equipment log.
Compatibility MemoryCodec::Compatible(std::span<const MemoryRecord> records, int firstIndex,
                                      MemoryEquipment& equip) const {
  if (!compatibility) return Compatibility::Taken;
  MeterOptions options;
  if (!ReadMeterOptions(equip, options)) return Compatibility::OptionsUnread;
  auto log = [&equip](const std::string& line) { equip.Log(line); };
  for (size_t i = 0; i < records.size(); ++i)
    if (!CheckMemoryCompatible(records[i], firstIndex + static_cast<int>(i), options, *compatibility, log))
      return Compatibility::Refused;
  return Compatibility::Taken;
}

std::pair<int, int> MemoryCodec::IncompatibleBox(bool all) const {
  if (!compatibility) return {0, 0};
  return {all ? compatibility->allBoxId : compatibility->oneBoxId, compatibility->captionId};
}

MemoryCodec& Cv3MemoryCodec() {
  // Built on first use; every caller gets the same instance.
  static MemoryCodec codec;
  return codec;
}

}  // namespace cv::mem

/*
 * Fits the shared cv::mem memory-record machinery to the DV-800 through three tables, each built
 * once. The record rules give the DV-800 ranges, the compatibility rules map installed-option
 * flags to the messages for refused memories, and the error-line ids are the CORVANE-3's with two
 * lines replaced. The codec reads installed options through an injected function or TDV8Equip, and
 * it hands decoding, error reporting and file rows to cv::mem with these tables. When the rules
 * refuse satellite, every band is treated as terrestrial.
 */
#include "Dv8MemoryCodec.h"

#include "Dv8Equip.h"
#include "MemoryFile.h"
#include "Format.h"
#include "MemoryEditor.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"

namespace cv::dv8 {

using namespace cv::mem;

namespace {

namespace m = cv::msg::mem;
namespace m8 = cv::msg::dv8mem;

// This is a copy of the CORVANE-3 table, made on first use, with only the frequency-saturation and
// C/N reference entries changed.
const ErrorLineIds& Dv8ErrorLineIds() {
  static const ErrorLineIds ids = [] {
    ErrorLineIds t = Cv3ErrorLineIds();
    // One frequency range for either band: the meter tunes nothing above it.
    t[ErrFreqSat] = m::LineFreqTer;
    t[ErrCnRef] = m8::LineCnRef;
    return t;
  }();
  return ids;
}

}  // namespace

// The installed flags are turned into MeterOptions and checked against the DV-800 option rules.
// Any refusal text goes to `log`.
bool CheckMemoryCompatible(const MemoryRecord& r, int index, const InstalledOptions& options,
                           const std::function<void(const std::string&)>& log) {
  return cv::mem::CheckMemoryCompatible(r, index, MeterOptions(options.flags), Dv8MemoryCodec::OptionRules(), log);
}

// An empty `read` falls back to TDV8Equip::ReadInstalledOptions, so readOptions can always be
// called.
Dv8MemoryCodec::Dv8MemoryCodec(std::function<void(InstalledOptions&)> read)
    : readOptions(read ? std::move(read) : TDV8Equip::ReadInstalledOptions) {
  compatibility = &OptionRules();
}

// Options still come from the equipment. Only the record rules change, and because the codec keeps
// their address, `familyRules` must outlive it.
Dv8MemoryCodec::Dv8MemoryCodec(const RecordRules& familyRules) : Dv8MemoryCodec(nullptr) { rules = &familyRules; }

const RecordRules& Dv8MemoryCodec::Rules() {
  static const RecordRules rules{&cv::kDv800Ranges, true, 862};
  return rules;
}

const CompatibilityRules& Dv8MemoryCodec::OptionRules() {
  static const CompatibilityRules rules = [] {
    CompatibilityRules r;
    r.terrestrialFlag = InstalledOptions::kTerrestrialBand;
    r.satelliteFlag = InstalledOptions::kSatelliteBand;
    r.below45Flag = InstalledOptions::kBelow45MHz;
    // Measure '6' is the only measure tied to an option. It needs the BER COFDM flag and is
    // refused with CofdmNotSupported.
    r.measureOptions = {{'6', InstalledOptions::kBerCofdm, m8::CofdmNotSupported}};
    r.allBoxId = m8::NotCompatibleAll;
    r.oneBoxId = m8::NotCompatibleOne;
    r.captionId = m8::CompatibleCaption;
    return r;
  }();
  return rules;
}

// The equipment argument is ignored. Options come only from readOptions, and a read can't be
// reported as failed because this always returns true.
bool Dv8MemoryCodec::ReadMeterOptions(MemoryEquipment&, MeterOptions& options) const {
  InstalledOptions read;
  readOptions(read);
  options = MeterOptions(read.flags);
  return true;
}

// Both arguments are ignored. The answer depends only on the DV-800 equipment's static check.
bool Dv8MemoryCodec::MaySend(MemoryEquipment&, const std::function<bool()>&) const {
  return TDV8Equip::CanSendMemories();
}

DecodedMemory Dv8MemoryCodec::Decode(const std::string& reply, MemoryRecord& record) const {
  return DecodeMemoryRecord(reply, record, *rules);
}

std::vector<std::string> Dv8MemoryCodec::RefusedReplyLines(const std::string& reply) const {
  std::vector<std::string> lines = MemoryCodec::RefusedReplyLines(reply);
  // The report's heading alone: no field of such a line was read, and no memory number either.
  lines.push_back(ErrorLines({}, {}, 0).front());
  return lines;
}

std::vector<std::string> Dv8MemoryCodec::ErrorLines(const MemErrors& errors, const MemoryRecord& record,
                                                    int index) const {
  return MemoryErrorLines(errors, record, index, Dv8ErrorLineIds());
}

// A meter without a satellite tuner lists every memory by its terrestrial range.
bool Dv8MemoryCodec::FreqInRange(char band, float mhz) const {
  // Example: with satelliteRefused set, a memory in band 'S' at 1500 MHz is judged against the
  // terrestrial range, not the satellite one.
  return cv::PllInRange(rules->satelliteRefused ? 'T' : band, mhz, *rules->ranges);
}

float Dv8MemoryCodec::FallbackFreq(char band) const {
  // The band is folded the same way as in FreqInRange, so a refused satellite band gets the
  // terrestrial fallback.
  return cv::PllBandOf(rules->satelliteRefused ? 'T' : band, *rules->ranges).fallbackMHz;
}

std::string Dv8MemoryCodec::FileHeader(char list) const {
  std::vector<const char*> legend = Cv3Legend();
  for (const char*& line : legend)
    if (std::string(line).rfind("#SpecInv QAM", 0) == 0) line = "#SpecInv QAM: %c 0:NO %c 1:YES\n";
  return ExpandLegend(legend, list) + FileColumnRows(kCv3FileColumns, list);
}

ParsedRow Dv8MemoryCodec::ParseFileRow(const std::vector<std::string>& fields, MemoryRecord& record) const {
  ParsedRow p = cv::mem::ParseFileRow(fields, record, *rules);
  // A number column that does not read holds 0 (its check has failed already), so that the
  // record stays writable.
  auto unread = [&fields](FileColumn column, size_t width) {
    return column >= static_cast<int>(fields.size()) || !ScanFieldInt(fields[column], width);
  };
  // The plan number is read as two digits.
  if (unread(cNPlan, 2)) record.nPlan = 0;
  // The symbol rate is cleared only for measures '4' and '5', the only ones where its five-digit
  // column is checked.
  if ((record.meas == '4' || record.meas == '5') && unread(cSymRate, 5)) record.symRate = 0;
  return p;
}

std::vector<std::string> Dv8MemoryCodec::FileLines(const std::string& content) const {
  return cv::mem::FileLines(content, 254);
}

std::string Dv8MemoryCodec::Unwritable(const MemoryRecord& r) const {
  // Either number wider than its two-digit column would push the next separator out of place.
  if (r.nPlan < 0 || r.nPlan > 99) return cv::Format(Msg(m8::PlanNumberTooLarge), r.number, r.nPlan);
  return MemoryCodec::Unwritable(r);
}

}  // namespace cv::dv8

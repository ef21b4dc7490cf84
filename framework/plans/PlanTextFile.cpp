/*
 * Writes one plan as a separated-values text file and reads such a file back into a slot.
 * PlanTextFileContent emits a legend, a plan line (name, band and, for non-terrestrial plans, the
 * oscillator) and one line per channel, with the caller's decimal and list separators.
 * ReadPlanText hands each non-comment line to PlanTextReader, whose first line sets the plan
 * header and whose later lines each add a channel. Reading fills a scratch slot that replaces the
 * caller's slot only when the file is accepted.
 */
#include "PlanTextFile.h"

#include <cctype>
#include <cstring>

#include "Cv3Equip.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"
#include "Text1252.h"

namespace cv::plan {

namespace {

const std::string kHashes(45, '#');

// TChan3::FromFrequency as a plain function, so that it can stand in at the build step for a
// family without its own channelFromMHz.
TChan3 FromFrequencyAsTChan3(std::string_view name, float mhz, int32_t bandwidth, char band, std::string_view c1,
                             std::string_view c2, std::string_view c3) {
  return TChan3::FromFrequency(name, mhz, bandwidth, band, c1, c2, c3);
}

// Every '.' of the whole text becomes the separator, names included.
std::string LocalDecimal(std::string text, char decimalSeparator) {
  for (char& c : text)
    if (c == '.') c = decimalSeparator;
  return text;
}

class PlanTextReader {
 public:
  PlanTextReader(const FieldSplitter& split, Report& report, const PlanFamily& family)
      : split(split), report(report), family(family) {}

  // 1 read on, 0 stop without failure, -1 failed.
  int Line(const TextLine& line, PlanSlot& slot);
  // Always false, so that a caller can write failed = !Failed(...).
  bool Failed(const std::string& text, cv::MsgIcon icon = cv::MsgIcon::Error) {
    cv::ShowBox(report.Ask(), text, Msg(msg::PlanCaptionError), icon);
    report.Log(text);
    return false;
  }
  // A family's own badValueMsg is filled with the line only; the common message also names the bad
  // field. Always -1, the reader's failure code.
  int BadValue(int what, const TextLine& line) {
    const PlanTextRules& rules = family.planText;
    Failed(rules.badValueMsg ? Fill(Msg(rules.badValueMsg), {DisplayLine(line)})
                             : Fill(Msg(msg::PlanBadValue), {Msg(what), DisplayLine(line)}));
    return -1;
  }

  // Set by the first line taken, which is always read as the plan line.
  bool planRead = false;

 private:
  const FieldSplitter& split;
  Report& report;
  const PlanFamily& family;
};

int PlanTextReader::Line(const TextLine& line, PlanSlot& slot) {
  std::vector<std::string> f;
  if (!split(line.text, f)) {
    Failed(Fill(Msg(msg::PlanBadData), {DisplayLine(line)}));
    return -1;
  }
  // The fields are padded or cut to the equipment's field count, so that absent trailing fields
  // read as empty strings.
  f.resize(TCv3Equip::kFieldCount);
  if (!planRead) {
    planRead = true;
    CopyField(slot.name, ScriptSafeName(f[0].substr(0, 8)));
    // An empty band field gives a space.
    char band = static_cast<char>(std::toupper(static_cast<unsigned char>(f[1].empty() ? ' ' : f[1][0])));
    const bool third = IsThirdBand(family, band);
    const PlanTextRules& rules = family.planText;
    // The '\0' test is needed because strchr finds the terminator of refusedBands and would refuse
    // that band.
    if (!third && band != '\0' && std::strchr(rules.refusedBands, band)) {
      Failed(Msg(msg::PlanCannotLoadD), cv::MsgIcon::Warning);
      return -1;
    }
    // Unknown band letters are refused, or read as terrestrial when the family says so.
    if (band != 'T' && band != 'S' && !third) {
      if (!rules.otherBandsTerrestrial) return BadValue(msg::PlanBadBand, line);
      band = 'T';
    }
    slot.band = band;
    slot.lnbMHz = 0;
    CopyField(slot.lnbText, "00000");
    if (band == 'S') {
      auto lnb = ParseNumber(f[2]);
      // At most 52428.7 MHz: times 10 that is 524287, 0x7FFFF, the most five hex digits hold.
      if (!lnb || *lnb < 0 || *lnb > 52428.7) return BadValue(msg::PlanBadLnb, line);
      slot.lnbMHz = static_cast<float>(*lnb);
      CopyField(slot.lnbText, Hex(static_cast<unsigned long long>(slot.lnbMHz * 10.0), 5));
    }
    for (auto& c : slot.commands) CopyField(c, kNoCommandText);
    slot.Channels().clear();
    report.LogZone(Msg(msg::PlanLogPlan) + DisplayLine(line));
    return 1;
  }
  // A plan file of exactly the family's most channels is whole: only a channel beyond them is
  // dropped, and only then is the person told.
  if (slot.Channels().size() >= static_cast<size_t>(family.maxPlanChannels)) {
    cv::ShowBox(report.Ask(), Msg(msg::PlanTruncated), Msg(msg::PlanCaptionWarning), cv::MsgIcon::Warning);
    // 0 stops reading without failure, so the channels read so far are kept.
    return 0;
  }
  std::string name = ScriptSafeName(f[0].substr(0, family.planText.channelNameChars));
  auto mhz = ParseNumber(f[1]);
  if (!mhz) return BadValue(msg::PlanBadNumber, line);
  // The plan's oscillator (0 unless the plan is satellite) maps the file's frequency through
  // family.freqToIF, and the band check runs on that result.
  float frequency = family.freqToIF(slot.lnbMHz, static_cast<float>(*mhz));
  if (!InBand(family, slot.band, frequency)) return BadValue(msg::PlanBadFrequency, line);
  int32_t bandwidth = 0;
  if (slot.band == 'T') {
    if (family.bandwidthUnitsPerMHz == 1) {
      auto bw = ParseInteger(f[2]);
      if (!bw || *bw < 0 || *bw > 255) return BadValue(msg::PlanBadBandwidth, line);
      bandwidth = static_cast<int32_t>(*bw);
    } else {
      // MHz with decimals, kept in the family's units (1.53 MHz: 153 hundredths).
      auto bw = ParseNumber(f[2]);
      if (!bw || *bw < 0 || *bw > 255) return BadValue(msg::PlanBadBandwidth, line);
      bandwidth = BandwidthInUnits(*bw, family.bandwidthUnitsPerMHz);
    }
  } else if (slot.band != 'S') {
    // Third-band channels take the family's fixed bandwidth; satellite channels keep 0.
    bandwidth = family.thirdBandBandwidth;
  }
  const auto build = family.channelFromMHz ? family.channelFromMHz : &FromFrequencyAsTChan3;
  slot.Channels().push_back(build(name, frequency, bandwidth, slot.band, kNoCommandText, kNoCommandText, kNoCommandText));
  report.LogZone(Msg(msg::PlanLogChannel) + DisplayLine(line));
  return 1;
}

}  // namespace

// The oscillator rounded to the one decimal the file shows, so that written frequencies derive
// from the value a reader will parse; the raw value is kept if that text does not parse.
float FileOscillator(float lnbMHz) {
  const auto shown = ParseNumber(cv::PrintfFixed(lnbMHz, 0, 1, '.'));
  return shown ? static_cast<float>(*shown) : lnbMHz;
}

std::string PlanTextFileContent(const PlanSlot& slot, char decimalSeparator, char listSeparator,
                                const PlanFamily& family) {
  const std::string L(1, listSeparator);
  std::string out;
  auto line = [&](const std::string& text) { out += text + "\n"; };
  // Any band but 'T' takes the satellite legend and plan line.
  bool ter = slot.band == 'T';
  const float lnb = FileOscillator(slot.lnbMHz);
  line(kHashes);
  line("#File generated by CvTools");
  if (ter) {
    line("#Legend for TER plans:");
    line("#Plan:Name" + L + "Band");
    line("#Chan:Name" + L + "Freq" + L + "BW");
  } else {
    line("#Legend for SAT plans:");
    line("#Plan:Name" + L + "Band" + L + "LNB Osc");
    line("#Chan:Name" + L + "Freq(SAT)");
  }
  line(kHashes);
  const std::string planName = ListSafeName(slot.name, listSeparator);
  if (ter)
    line(LocalDecimal(planName + L + slot.band, decimalSeparator));
  else
    line(LocalDecimal(planName + L + "S" + L + cv::PrintfFixed(lnb, 7, 1), decimalSeparator));
  for (const TChan3& chan : slot.Channels()) {
    const std::string name = ListSafeName(chan.name, listSeparator);
    if (ter)
      line(LocalDecimal(name + L + cv::PrintfFixed(FileFrequency(slot.band, chan.frequency), 8, 2) + L +
                            Dec(chan.bandwidth),
                        decimalSeparator));
    else
      line(LocalDecimal(name + L + cv::PrintfFixed(
                            family.ifToFreq(lnb, static_cast<float>(FileFrequency('S', chan.frequency))), 8, 2),
                        decimalSeparator));
  }
  line("# End of plan");
  return out;
}

bool ReadPlanText(const TextFileLines& file, const std::string& path, const FieldSplitter& split,
                  PlanSlot& slot, Report& report, const PlanFamily& family) {
  PlanTextReader reader(split, report, family);
  PlanSlot scratch;
  ClearPlan(scratch);
  const std::string fileName = cv::LoggedFileName(path);
  bool failed = false;
  // A nonzero binaryLine marks the file as not text, and no line is read.
  if (file.binaryLine != 0) {
    failed = !reader.Failed(NotTextFileText(fileName, file.binaryLine));
  } else {
    for (const TextLine& line : file.lines) {
      if (IsCommentOrEmpty(line.text)) continue;
      int r = reader.Line(line, scratch);
      if (r < 0) failed = true;
      // A negative result marks the failure; a negative result or 0 ends the loop.
      if (r <= 0) break;
    }
  }
  // A refused file leaves the slot as it was; one without a channel leaves it empty.
  if (failed) {
    report.Log(Msg(msg::PlanErrorLoading) + (family.planText.errorLogNamesFile ? fileName : cv::FileSystemTo1252(path)));
    return false;
  }
  // An empty scratch list returns false without a box.
  if (scratch.Channels().empty()) {
    ClearPlan(slot);
    return false;
  }
  scratch.channelCount = static_cast<int32_t>(scratch.Channels().size());
  // Two hex digits: 128 channels give "80".
  CopyField(scratch.countText, Hex(static_cast<unsigned>(scratch.channelCount), 2));
  scratch.origin = PlanSlot::FromTextFile;
  scratch.empty = 0;
  // Sorted by word, with file order kept for equal words, before the slot takes the list.
  SortChannels(scratch.Channels());
  // The caller's slot changes only here, after every check has passed.
  slot = std::move(scratch);
  report.Log(Msg(msg::PlanLoadedFrom) + cv::LoggedFileName(path));
  return true;
}

}  // namespace cv::plan

/*
 * Turns a memory record into the "*SR" command text the instrument takes, and turns the
 * instrument's reply back into a MemoryRecord, setting one MemErrors bit per field that fails its
 * check. Encoding builds the text in order: head, the measure's setting character, the optional
 * four-digit field, then the tail, cut at the first NUL. Decoding first asks MemoryReplyFault for
 * a fault text and reads fields only when it is empty; it then reads each field at a fixed place,
 * moved by the RecordRules shifts, and the rules also choose the family's ranges and codes.
 * MemoryErrorLines and RangeDoubt turn the error bits into the text a person sees.
 */
#include "MemoryRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"
#include "ReplyForm.h"

namespace cv::mem {

namespace {

namespace m = cv::msg::mem;

// A field that is no hex number becomes NaN; every comparison with NaN is false, so each InRangeF
// check refuses it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// These are the C/N words sent for memories that are not C/N reference memories; the decoder masks
// kCnBandBit off before scaling.
constexpr uint32_t kSatCnWord = 1500;
constexpr uint32_t kTerCnWord = 655;
constexpr uint32_t kCnBandBit = 0x8000;

bool Between(char c, char lo, char hi) { return c >= lo && c <= hi; }

// The switches' case of the DAB family, apart from every character.
constexpr int kDabCase = 0x100;

}  // namespace

// Truncates toward zero and clamps: zero, negatives and NaN give 0, since !(NaN > 0) holds, and
// 2^32-1 or more gives all ones.
uint32_t CutWord(double value) {
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(value);
}
// Rounds half up for positive values, e.g. 799.6 + 0.5 = 800.1, which cuts to 800.
uint32_t RoundWord(double value) { return CutWord(value + 0.5); }

// Lowercase and zero-padded to at least `digits`; a wider value is not cut, so HexText(0x12345, 4)
// gives the five characters "12345".
std::string HexText(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Returns -1 when the text is too short or any of the characters is not a hex digit, e.g. "00ff"
// at 0 with length 4 gives 255.
long HexAt(const std::string& text, size_t at, size_t length) {
  if (text.size() < at + length) return -1;
  long value = 0;
  for (size_t i = at; i < at + length; ++i) {
    int d = HexDigit(text[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// The -1 from HexAt maps to NaN, so the range check that follows flags the field. Example: word
// 1600 with step 0.01 and offset 10.7 gives 5.3.
float ScaledWord(long word, double step, double offset) {
  return word < 0 ? kNaN : static_cast<float>(word * step - offset);
}

// Both bounds are converted to float first, so a bound such as 81.91 compares in the value's own
// precision; both ends are inclusive.
bool InRangeF(float value, double lo, double hi) {
  return value >= static_cast<float>(lo) && value <= static_cast<float>(hi);
}

// Shows the float's full double value, so 0.1f appears as 0.100000001490116.
std::string RealText(float value) { return cv::Format("%.15g", static_cast<double>(value)); }

// 42 = "*SR" 3 + head 21 + setting 1 + field 4 + tail 13; a BER COFDM record ('6') has no
// 4-character field, giving 38.
size_t MemoryRecordLength(char meas) { return meas == '6' ? 38 : 42; }

bool MemoryRecordSendable(const std::string& text, char meas) {
  return text.size() == MemoryRecordLength(meas);
}

// The head's single character after the band depends on the measure: spectral inversion for '4'
// and '5', carriers for '6', standard otherwise. The 4 label bytes go in raw, NULs included.
std::string EncodeRecordHead(const MemoryRecord& r) {
  const char meas = r.meas;
  std::string s = HexText(static_cast<uint32_t>(r.number), 2);
  s.append(r.label, 4);
  s += r.band;
  s += meas == '4' || meas == '5' ? r.specInv : meas == '6' ? r.carriers : r.std;
  s += HexText(cv::PllWord(r.band, r.freq), 4);
  s += r.chFr;
  s += HexText(static_cast<uint32_t>(r.nPlan), 2) + HexText(static_cast<uint32_t>(r.codePlan), 2);
  s += IsBerMeasure(meas) ? '0' : r.units;
  s += r.lnbSup;
  s += meas;
  s += r.color;
  return s;
}

// One character per measure: code rate ('4'), modulation ('5'), guard interval ('6'), sound for
// every other measure.
char RecordSetting(const MemoryRecord& r) {
  return r.meas == '4' ? r.codeRate : r.meas == '5' ? r.modulation : r.meas == '6' ? r.guardInt : r.sound;
}

// Manual sound frequency is sent as (f + 10.7) * 100 in hex, keeping the last three digits behind
// a '0': 5.3 gives 1600, which is "0640".
std::string EncodeRecordField(const MemoryRecord& r) {
  if (r.meas == '4' || r.meas == '5') return HexText(static_cast<uint32_t>(r.symRate), 4);
  if (r.meas != '6' && HasManualSound(r.sound)) {
    std::string digits = HexText(RoundWord((r.soundFreq + 10.7) * 100.0), 4);
    return "0" + digits.substr(digits.size() - 3);
  }
  return "0000";
}

// Changes the record: an LNB oscillator of 0 becomes 9750 before it is encoded.
std::string EncodeRecordTail(MemoryRecord& r) {
  std::string s = HexText(RoundWord(r.bw * 100.0), 4);
  if (r.lnbOsc == 0.0f) r.lnbOsc = 9750.0f;
  // Cut in single precision, where a typed tenth (9750.1) keeps its last digit.
  s += HexText(CutWord(static_cast<float>(r.lnbOsc * 10.0f)), 5);
  uint32_t cn;
  // The satellite bit is set on either word; only the C/N reference measure '7' carries its
  // frequency's PLL word.
  if (cv::IsSatelliteBand(r.band))
    cn = (r.meas == '7' ? cv::PllWord('S', r.cnRefFreq) : kSatCnWord) | kCnBandBit;
  else
    cn = r.meas == '7' ? cv::PllWord('T', r.cnRefFreq) : kTerCnWord;
  return s + HexText(cn, 4);
}

std::string EncodeMemoryRecord(MemoryRecord& r) {
  std::string s = "*SR" + EncodeRecordHead(r) + RecordSetting(r);
  // A BER COFDM record carries no symbol-rate field.
  if (r.meas != '6') s += EncodeRecordField(r);
  s += EncodeRecordTail(r);
  // A label holding a NUL cuts the text short of MemoryRecordLength, so MemoryRecordSendable
  // refuses it.
  return s.substr(0, s.find('\0'));
}

bool RecordFreqOk(char band, float mhz, const RecordRules& rules) {
  if (rules.satelliteRefused && cv::IsSatelliteBand(band)) return false;
  return cv::PllInRange(band, mhz, *rules.ranges);
}

// The value is stored even when refused, so the error line can show it. Under specInvNoYes only
// '1' and '2' are allowed, and a refusal is reported under the QPSK kind.
void ReadSpecInv(char meas, char value, MemoryRecord& r, MemErrors& e, const RecordRules& rules) {
  r.specInv = value;
  if (rules.specInvNoYes) {
    if (value != '1' && value != '2') e.set(ErrSpecInvQpsk);
  } else if (meas == '4') {
    if (!Between(value, '0', '2')) e.set(ErrSpecInvQpsk);
  } else if (!Between(value, '0', '1')) {
    e.set(ErrSpecInvQam);
  }
}

DecodedMemory DecodeMemoryRecord(const std::string& reply, MemoryRecord& r, const RecordRules& rules) {
  DecodedMemory d;
  // Every field stands at a fixed place: a reply one byte long or short would be read shifted,
  // and a field that is no number would be taken as one.
  d.fault = MemoryReplyFault(reply, rules);
  if (!d.fault.empty()) return d;
  d.complete = true;
  std::string t = reply;
  // `o` after the command echo, `p` after the setting's field.
  const size_t o = rules.prefixShift, p = rules.settingShift;
  MemErrors& e = d.errors;
  long number = HexAt(t, 3 + o, 2);
  // The reply carries the number in hexadecimal; the person reads memory numbers in decimal.
  d.numberText = number < 0 ? t.substr(3 + o, 2) : std::to_string(number);
  d.index = number < 0 ? -1 : static_cast<int>(number) - 1;
  bool numberOk = d.index >= 0 && d.index < kMemoryCount;
  if (!numberOk) e.set(ErrNumber);
  // An out-of-range number leaves the record naming memory 1; badNumberIsMemoryOne also points the
  // index there.
  r.number = numberOk ? d.index + 1 : 1;
  if (rules.badNumberIsMemoryOne) d.index = r.number - 1;
  for (int i = 0; i < 4; ++i) r.label[i] = t[5 + o + i];
  r.label[4] = '\0';
  r.band = t[9 + o];
  if (r.band != 'T' && r.band != 'S') e.set(ErrBand);
  r.meas = t[22 + o];
  if (rules.replyMeasureChecked && !Between(r.meas, '0', '7')) e.set(ErrMeasure);
  // Every field choice below is made on the measure's family.
  const char meas = rules.Family(r.meas);
  const bool dab = rules.Dab(meas);
  // A COFDM reply lacks the symbol-rate field; four zeros put in at 25 bring the tail fields to
  // the places they hold in a 42-character reply.
  if (meas == '6' && !rules.specInvNoYes) t.insert(25, "0000");
  const char c10 = t[10 + o];
  // The DAB family takes its own case whatever its measure character is, because kDabCase lies
  // outside the char range.
  switch (dab ? kDabCase : static_cast<unsigned char>(meas)) {
    case kDabCase:
      r.std = '6';
      break;
    case '4':
    case '5':
      r.std = '6';
      ReadSpecInv(meas, c10, r, e, rules);
      break;
    case '6':
      r.std = '6';
      r.carriers = c10;
      if (r.carriers != '0' && r.carriers != '4') e.set(ErrCarriers);
      break;
    default:
      r.std = c10;
      if (!Between(r.std, '0', '7')) e.set(ErrStandard);
  }
  const bool sat = cv::IsSatelliteBand(r.band);
  const cv::PllBand& band = cv::PllBandOf(r.band, *rules.ranges);
  r.freq = ScaledWord(HexAt(t, 11 + o, 4), band.stepMHz, band.offsetMHz);
  if (!RecordFreqOk(r.band, r.freq, rules)) e.set(sat ? ErrFreqSat : ErrFreqTer);
  r.chFr = t[15 + o];
  if (r.chFr != '0' && r.chFr != '1') e.set(ErrTuningMode);
  r.nPlan = static_cast<int32_t>(HexAt(t, 16 + o, 2));
  if (r.nPlan < 0 || r.nPlan > rules.replyPlanMax) e.set(ErrPlanNumber);
  r.codePlan = static_cast<int32_t>(HexAt(t, 18 + o, 2));
  r.units = t[20 + o];
  if (!Between(r.units, '0', '3')) e.set(ErrUnits);
  r.lnbSup = t[21 + o];
  if (!Between(r.lnbSup, '0', '7')) e.set(ErrLnbSupply);
  r.color = t[23 + o];
  if (!Between(r.color, '0', '3')) e.set(ErrColour);
  // The setting lies after `p`, the setting shift, rather than after `o`.
  const char setting = t[24 + p];
  switch (dab ? kDabCase : static_cast<unsigned char>(meas)) {
    case kDabCase:
      r.guardInt = '0';
      break;
    case '4':
      r.codeRate = setting;
      if (!Between(r.codeRate, '0', '8')) e.set(ErrCodeRate);
      break;
    case '5':
      r.modulation = setting;
      if (!Between(r.modulation, '0', '4')) e.set(ErrModulation);
      break;
    case '6':
      r.guardInt = setting;
      if (!Between(r.guardInt, '0', rules.guardIntMax)) e.set(ErrGuardInterval);
      break;
    default:
      // Two hex digits map to a single code: 0..9 give '0'..'9', 10 and above give 'A' onward,
      // e.g. 0x0C gives 'C'.
      if (!rules.twoDigitSound) {
        r.sound = setting;
      } else {
        const long v = HexAt(t, 24 + o, 2);
        if (v < 0)
          r.sound = t[24 + o];
        else
          r.sound = static_cast<char>(v <= 9 ? '0' + v : 'A' + (v - 10));
        // Past 0xFF the code would wrap round to a digit or a letter that reads as valid.
        if (v < 0 || v > 0xFF - 'A' + 10) e.set(ErrSound);
      }
      // A sound code below '0' is refused in either form.
      if (static_cast<unsigned char>(r.sound) < '0') e.set(ErrSound);
  }
  // The 4-character field holds the symbol rate for '4' and '5', the spectral inversion at 28 + p
  // for a no/yes COFDM, and the manual sound frequency otherwise.
  if (dab) {
    r.specInv = '0';
  } else if (meas == '4' || meas == '5') {
    r.symRate = static_cast<int32_t>(HexAt(t, 25 + p, 4));
    if (r.symRate < 1000 || r.symRate > 45000) e.set(ErrSymbolRate);
  } else if (meas == '6') {
    if (rules.specInvNoYes) ReadSpecInv(meas, t[28 + p], r, e, rules);
  } else if (HasManualSound(r.sound)) {
    r.soundFreq = ScaledWord(HexAt(t, 25 + p, 4), 0.01, 10.7);
    if (!InRangeF(r.soundFreq, 4, 9)) e.set(ErrSoundFreq);
  }
  r.bw = ScaledWord(HexAt(t, 29 + p, 4), 0.01);
  if (!InRangeF(r.bw, 0.1, 81.91)) e.set(ErrBandwidth);
  r.lnbOsc = ScaledWord(HexAt(t, 33 + p, 5), 0.1);
  if (!InRangeF(r.lnbOsc, 0, 52428.7)) e.set(ErrLnbFreq);
  long cn = HexAt(t, 38 + p, 4);
  // The band bit is masked off so the word scales like a frequency word; -1 stays -1 and becomes
  // NaN.
  if (cn >= 0) cn &= kCnBandBit - 1;
  r.cnRefFreq = ScaledWord(cn, band.stepMHz, band.offsetMHz);
  // The default words of the other measures (1500, 655) lie outside the range: only a C/N
  // reference memory carries a frequency here.
  if (meas == '7' && !InRangeF(r.cnRefFreq, rules.cnRefMinMHz, rules.cnRefMaxMHz)) e.set(ErrCnRef);
  // Read at 42 + p only for satellite memories; terrestrial ones get 'f'.
  if (rules.diseqC) r.diseqC = sat ? t[42 + p] : 'f';
  return d;
}

std::string RangeDoubt(const DecodedMemory& decoded, const std::vector<std::string>& lines, int number) {
  if (decoded.errors.none()) return {};
  // A number out of range has no error line of its own: the memory the record names says it.
  if (lines.size() <= 1 && decoded.errors[ErrNumber])
    return cv::Format(Msg(m::ReplyOtherMemory), number, decoded.numberText);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 1 ? " /" : "") + lines[i];
  return text;
}

// Decodes into a throwaway record; a reply with a fault gives no doubt here. A negative index is
// clamped to memory 1.
std::string MemoryReplyDoubt(const std::string& reply, const RecordRules& rules) {
  MemoryRecord probe;
  const DecodedMemory d = DecodeMemoryRecord(reply, probe, rules);
  if (!d.complete) return {};
  const int index = std::max(d.index, 0);
  return RangeDoubt(d, MemoryErrorLines(d.errors, probe, index), index + 1);
}

const ErrorLineIds& Cv3ErrorLineIds() {
  // Built once on first use. Kinds missing from the pairs, ErrNumber among them, stay 0 and get no
  // line.
  static const ErrorLineIds ids = [] {
    ErrorLineIds t{};
    const std::pair<MemError, int> lines[] = {
        {ErrBand, m::LineBand},           {ErrMeasure, m::LineMeasure},
        {ErrSpecInvQpsk, m::LineSpecInvQpsk}, {ErrSpecInvQam, m::LineSpecInvQam},
        {ErrCarriers, m::LineCarriers},   {ErrStandard, m::LineStandard},
        {ErrFreqSat, m::LineFreqSat},     {ErrFreqTer, m::LineFreqTer},
        {ErrTuningMode, m::LineTuningMode}, {ErrPlanNumber, m::LinePlanNumber},
        {ErrPlanMissing, m::LinePlanMissing},
        {ErrUnits, m::LineUnits},         {ErrLnbSupply, m::LineLnbSupply},
        {ErrColour, m::LineColour},       {ErrCodeRate, m::LineCodeRate},
        {ErrModulation, m::LineModulation}, {ErrGuardInterval, m::LineGuardInterval},
        {ErrSound, m::LineSound},         {ErrSymbolRate, m::LineSymbolRate},
        {ErrSoundFreq, m::LineSoundFreq}, {ErrBandwidth, m::LineBandwidth},
        {ErrLnbFreq, m::LineLnbFreq},     {ErrCnRef, m::LineCnRef},
        {ErrMustBeTer, m::LineMustBeTer}, {ErrMustBeSat, m::LineMustBeSat},
        {ErrQpskReplaced, m::LineQpskReplaced}, {ErrQamReplaced, m::LineQamReplaced},
        {ErrCofdmReplaced, m::LineCofdmReplaced}};
    for (const auto& [kind, id] : lines) t[kind] = id;
    return t;
  }();
  return ids;
}

// Starts with the "errors in memory" header, then adds one line for each set bit that has a
// nonzero message id.
std::vector<std::string> MemoryErrorLines(const MemErrors& e, const MemoryRecord& r, int index,
                                          const ErrorLineIds& ids) {
  std::vector<std::string> lines{cv::Format(Msg(m::ErrorsInMemory), index + 1)};
  // A NUL field shows as empty text rather than an embedded NUL.
  auto chr = [](char c) { return c ? std::string(1, c) : std::string(); };
  // The value each kind's line shows.
  auto value = [&](int kind) -> std::string {
    switch (kind) {
      case ErrBand: return chr(r.band);
      case ErrMeasure: return chr(r.meas);
      case ErrSpecInvQpsk: case ErrSpecInvQam: return chr(r.specInv);
      case ErrCarriers: return chr(r.carriers);
      case ErrStandard: return chr(r.std);
      case ErrFreqSat: case ErrFreqTer: return RealText(r.freq);
      case ErrTuningMode: return chr(r.chFr);
      case ErrPlanNumber: return std::to_string(r.nPlan);
      case ErrUnits: return chr(r.units);
      case ErrLnbSupply: return chr(r.lnbSup);
      case ErrColour: return chr(r.color);
      case ErrCodeRate: return chr(r.codeRate);
      case ErrModulation: return chr(r.modulation);
      case ErrGuardInterval: return chr(r.guardInt);
      case ErrSound: return chr(r.sound);
      case ErrSymbolRate: return std::to_string(r.symRate);
      case ErrSoundFreq: return RealText(r.soundFreq);
      case ErrBandwidth: return RealText(r.bw);
      case ErrLnbFreq: return RealText(r.lnbOsc);
      case ErrCnRef: return RealText(r.cnRefFreq);
      // Kinds with no value of their own, such as the missing-plan and replaced-measure lines, get
      // an empty value.
      default: return {};
    }
  };
  for (int kind = 0; kind < kMemErrorKinds; ++kind)
    if (e.test(kind) && ids[kind]) lines.push_back(cv::Format(Msg(ids[kind]), value(kind)));
  return lines;
}

}  // namespace cv::mem

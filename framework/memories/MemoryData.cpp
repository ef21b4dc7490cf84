/*
 * Edits one memory record for the memory data dialog. A working copy `w` holds the record and its
 * hex texts, `form` holds the state of each edit and combo that MemoryDataView renders, and the
 * family supplies the tables and rules. OpenRecord loads and checks a record, sets the field
 * groups with ArrangeControls and fills every control with ValidateMemoryData; StoreRecord writes
 * the copy back. The Apply methods turn a combo index or typed text into record fields and keep
 * the fields consistent, so a change of measure, band, sound or standard may change the others.
 * Channel tuning reads plans and channels from the meter through MemoryEquipment.
 */
#include "MemoryData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Format.h"
#include "Messages.h"
#include "MemoryTables.h"
#include "MsgIds.h"
#include "Pll.h"
#include "Prompt.h"
#include "Separators.h"

namespace cv::mem {

namespace {

namespace d = cv::msg::memdata;

// These are the frequencies a memory takes when ToBand, ApplyBand or a measure change moves it to
// the terrestrial or the satellite band.
constexpr float kTerFreq = 450.0f;
constexpr float kSatFreq = 1500.0f;
// Where a memory moved to a DAB measure is tuned.
constexpr float kDabFreq = 222.05f;
// ApplyBand gives this LNB oscillator on every move to the satellite band; a kind 4 measure or a
// typed satellite frequency gives it only when the memory has none.
constexpr float kDefaultLnb = 9750.0f;

// The zero test matters: strchr finds the terminating zero, so without it an empty field would
// match every set.
bool IsOneOf(char c, const char* set) { return c && std::strchr(set, c) != nullptr; }

// Gives the display texts of a code table, in table order, for filling a combo.
std::vector<std::string> Texts(const std::vector<CodeText>& table) {
  std::vector<std::string> texts;
  for (const CodeText& e : table) texts.push_back(e.text);
  return texts;
}

// Selects the entry of `code` in `table`; nothing when the code is not there.
void Select(ComboState& combo, const std::vector<CodeText>& table, char code) {
  int i = IndexOfCode(table, code);
  if (i >= 0) combo.index = i;
}

// LeadingNumber reads only a point, so a typed "8,5" becomes "8.5" before it is read.
std::string ToDots(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

}  // namespace

// Sets which controls each field group turns on. The columns are FieldGroup's results: 0
// terrestrial, 1 terrestrial kinds 5 and 6 and DAB, 2 satellite, 3 satellite kind 4, and 4 kind 2
// in either band. A For value turns the control on only for that measure or band, as Switch reads
// it; Carriers, for one, shows only in group 1 and only for a kind 6 measure.
FieldGroupTable Cv3FieldGroups() {
  using S = GroupSwitch;
  FieldGroupTable t{};
  auto row = [&](GroupControl c, std::array<S, kFieldGroups> groups) { t[static_cast<size_t>(c)] = groups; };
  //                               0       1          2       3       4
  row(GroupControl::Sound,      {S::On,  S::Off,    S::On,  S::Off, S::Off});
  row(GroupControl::SymRate,    {S::Off, S::ForQam, S::Off, S::On,  S::Off});
  row(GroupControl::CodeRate,   {S::Off, S::Off,    S::Off, S::On,  S::Off});
  row(GroupControl::Modulation, {S::Off, S::ForQam, S::Off, S::Off, S::Off});
  row(GroupControl::SpecInv,    {S::Off, S::ForQam, S::Off, S::On,  S::Off});
  row(GroupControl::Carriers,   {S::Off, S::ForCofdm, S::Off, S::Off, S::Off});
  row(GroupControl::LnbOsc,     {S::Off, S::Off,    S::On,  S::On,  S::ForSatellite});
  row(GroupControl::Units,      {S::On,  S::Off,    S::On,  S::Off, S::On});
  return t;
}

const MemoryDataFamily& Cv3MemoryData() {
  static const MemoryDataFamily family;
  return family;
}

// Both bounds are inclusive: 862 MHz is still terrestrial, and 1000 MHz is valid only on a family
// that has the satellite band with a satellite start at or below it.
bool MemoryData::FreqValid(double f) const {
  return (f >= family.rules.terrestrialStartMHz && f <= 862.0) ||
         (family.rules.satelliteBand && f >= family.rules.satelliteStartMHz && f <= 2150.0);
}

// Reads the number at the start of the text, after any spaces, and ignores what follows, so "
// -3.5e2 MHz" gives -350 and "12,5" gives 12. At least one digit is needed, so "." or "-" fail. An
// exponent is read only if it has digits, at most six, so "12e" gives 12. A value outside a
// double's range fails through from_chars's error code.
bool LeadingNumber(const std::string& text, double& value) {
  size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string s;
  if (i < n && (text[i] == '+' || text[i] == '-')) s += text[i++];
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) s += text[i++], ++digits;
  if (i < n && text[i] == '.') {
    s += text[i++];
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) s += text[i++], ++digits;
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    std::string e = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) e += text[j++];
    size_t ed = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(text[j])) && ed < 6) e += text[j++], ++ed;
    if (ed) s += e;
  }
  // Only a sign, digits, one point and an exponent remain: read them without the locale.
  const char* first = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  auto result = std::from_chars(first, s.data() + s.size(), value);
  if (result.ec != std::errc()) return false;
  return std::isfinite(value);
}

// Without the satellite and BER lists the LNB supply combo stays off, and ValidateMemoryData never
// fills it.
MemoryData::MemoryData(MemoryEquipment& e, cv::Prompter& p, MemoryDataView& v, const MemoryDataFamily& f)
    : equip(e), prompter(p), view(v), family(f) {
  form.modifyCaption = Msg(d::ModifyChannel);
  if (!family.rules.satelliteAndBerLists) form.lnbSup.enabled = false;
}

// ---- The working record ----

void MemoryData::ClearMemory() {
  // LoadRecord starts from here, so no field of a previous record survives.
  w = WorkingRecord{};
  w.manualSound = true;
}

// Writes the low 16 bits of the PLL word as four uppercase hex digits. LoadRecord writes the same
// word in lowercase, which is why FindChannel compares in upper case.
std::string MemoryData::WordText(char band, float freq) const {
  return cv::Format("%04X", cv::PllWord(band, freq) & 0xFFFF);
}

std::string MemoryData::Fixed(double value, int precision) const {
  return cv::PrintfFixed(value, 4, precision, cv::ShownDecimalSeparator());
}

// Copies every field of `in` into the working record and builds the hex texts. Each out-of-range
// field is noted in a bit set instead of stopping the load, so one pass reports all of them.
// Refused values are still kept. Returns true when nothing was noted; otherwise it logs
// LoadErrorLines and returns false.
bool MemoryData::LoadRecord(const MemoryRecord& in) {
  ClearMemory();
  MemErrors e;
  MemoryRecord& r = w.r;
  r.number = in.number;
  w.numberText = cv::Format("%02d", r.number);
  if (r.number < 1 || r.number > kMemoryCount) e.set(ErrNumber);
  std::copy(std::begin(in.label), std::end(in.label), std::begin(r.label));
  // The label holds four characters; the fifth is forced to end the string, whatever the source
  // held.
  r.label[4] = 0;
  r.band = in.band;
  r.freq = in.freq;
  const bool sat = r.band == 'S';
  // The PLL word text is built only for a frequency inside its band, so it stays empty for a
  // refused one.
  if (sat && !family.rules.satelliteBand)
    e.set(ErrFreqSat);
  else if (sat ? InRangeF(r.freq, family.rules.satelliteStartMHz, 2150)
               : InRangeF(r.freq, family.rules.terrestrialStartMHz, 862))
    w.wordText = cv::Format("%04x", cv::PllWord(r.band, r.freq) & 0xFFFF);
  else
    e.set(sat ? ErrFreqSat : ErrFreqTer);
  r.chFr = in.chFr;
  r.nPlan = in.nPlan;
  if (r.nPlan >= 0 && r.nPlan <= family.rules.planMax)
    w.planText = cv::Format("%02d", r.nPlan);
  else
    e.set(ErrPlanNumber);
  r.codePlan = in.codePlan;
  w.codeText = cv::Format("%02d", r.codePlan);
  r.meas = in.meas;
  const char kind = Kind(r.meas);
  // BER measures carry no units: the field is left empty here, and StoreRecord turns it into '0'.
  r.units = IsBerMeasure(kind) ? 0 : in.units;
  r.lnbSup = in.lnbSup;
  r.specInv = in.specInv;
  r.carriers = in.carriers;
  r.codeRate = in.codeRate;
  r.guardInt = in.guardInt;
  r.modulation = in.modulation;
  r.color = in.color;
  r.std = in.std;
  r.symRate = in.symRate;
  w.symRateText = cv::Format("%04x", r.symRate);
  // The symbol rate matters only to kinds 4 and 5, and for them it must lie between 1000 and
  // 45000.
  if ((kind == '4' || kind == '5') && (r.symRate < 1000 || r.symRate > 45000)) e.set(ErrSymbolRate);
  r.sound = in.sound;
  w.manualSound = HasManualSound(r.sound);
  r.soundFreq = in.soundFreq;
  // The sound subcarrier text is the frequency plus 10.7 MHz, in hundredths, as three hex digits:
  // 5.5 gives 1620, which is "654".
  w.soundSubText = cv::Format("%03x", RoundWord((r.soundFreq + 10.7) * 100));
  if (w.manualSound && !InRangeF(r.soundFreq, 4, 9)) e.set(ErrSoundFreq);
  r.bw = in.bw;
  // A record from the meter or a file may hold any number here: the texts take it cut into a word.
  w.bwText = cv::Format("%04x", CutWord(r.bw * 100));
  if (!InRangeF(r.bw, 0.1, 81.91)) e.set(ErrBandwidth);
  r.lnbOsc = in.lnbOsc;
  // The LNB text is built only for satellite memories, in tenths of a megahertz as five hex
  // digits; the top of the range, 52428.7, is 524287 tenths.
  if (sat) w.lnbText = cv::Format("%05x", CutWord(r.lnbOsc * 10));
  if (!InRangeF(r.lnbOsc, 0, 52428.7)) e.set(ErrLnbFreq);
  r.cnRefFreq = in.cnRefFreq;
  // The C/N reference frequency is checked and turned into a PLL word only for kind 7. Its upper
  // bound is 2150 MHz only on a family with the satellite band.
  if (kind == '7') {
    if (!InRangeF(r.cnRefFreq, family.rules.terrestrialStartMHz, family.rules.satelliteBand ? 2150 : 862))
      e.set(ErrCnRef);
    w.cnRefText = cv::Format("%04x", cv::PllWord(r.band, r.cnRefFreq) & 0xFFFF);
  }
  r.diseqC = in.diseqC;
  if (e.none()) return true;
  for (const std::string& line : LoadErrorLines(e)) equip.Log(line);
  return false;
}

// Gives a heading with the memory number, then one line for each noted error in a fixed order,
// each showing the refused value.
std::vector<std::string> MemoryData::LoadErrorLines(const MemErrors& e) const {
  const MemoryRecord& r = w.r;
  std::vector<std::string> lines{cv::Format(Msg(d::ErrorsInMemory), r.number)};
  auto add = [&](MemError kind, int id, const std::string& value) {
    if (e.test(kind)) lines.push_back(cv::Format(Msg(id), value));
  };
  add(ErrNumber, d::LineNumber, std::to_string(r.number));
  add(ErrFreqSat, family.rules.satFreqLineId, RealText(r.freq));
  add(ErrFreqTer, family.rules.terFreqLineId, RealText(r.freq));
  add(ErrPlanNumber, family.rules.planLineId, std::to_string(r.nPlan));
  add(ErrSymbolRate, d::LineSymbolRate, std::to_string(r.symRate));
  add(ErrSoundFreq, d::LineSoundFreq, RealText(r.soundFreq));
  add(ErrBandwidth, d::LineBandwidth, RealText(r.bw));
  add(ErrLnbFreq, d::LineLnbFreq, RealText(r.lnbOsc));
  add(ErrCnRef, family.rules.cnRefLineId, RealText(r.cnRefFreq));
  return lines;
}

// The record's own `frame` is kept; the working copy replaces every other field.
void MemoryData::StoreRecord(MemoryRecord& record) const {
  const char frame = record.frame;
  record = w.r;
  record.frame = frame;
  // Units left empty (a BER measure, or a band change away from one) go back as '0': a record
  // with an empty field could be neither sent nor saved whole.
  if (!record.units) record.units = '0';
}

// A record that fails LoadRecord opens nothing, and its faults are in the log. A layoutMode of -1,
// which FieldGroup never returns, makes ArrangeControls switch every control group on opening.
bool MemoryData::OpenRecord(const MemoryRecord& record) {
  if (!LoadRecord(record)) {
    cv::ShowBox(prompter, Msg(d::InvalidData), Msg(d::CaptionError), cv::MsgIcon::Warning);
    return false;
  }
  form.caption = cv::Format(Msg(d::DataCaption), w.r.number);
  layoutMode = -1;
  ArrangeControls();
  ValidateMemoryData();
  return true;
}

// ---- Rule helpers ----

void MemoryData::ToBand(char band) {
  // Staying in the same band keeps the frequency; a real move puts the band's default frequency
  // and its PLL word in place.
  if (w.r.band == band) return;
  w.r.band = band;
  w.r.freq = band == 'S' ? kSatFreq : kTerFreq;
  w.wordText = WordText(band, w.r.freq);
}

// Takes two characters, the colour system code and then the standard code, so "36" sets color '3'
// and std '6'.
void MemoryData::SetStandard(const char* code) {
  w.r.color = code[0];
  w.r.std = code[1];
}

// A sound that has its own subcarrier turns manual sound on. Otherwise manual sound stays on only
// if the family keeps it and it was already on.
void MemoryData::SetSound(char sound) {
  w.r.sound = sound;
  w.manualSound = HasManualSound(sound) || (family.rules.manualSoundKept && w.manualSound);
}

// ---- Combos ----

bool MemoryData::KindIn(char meas, const char* kinds) const {
  // DAB counts as a member of a set only when the set names both 5 and 6, so it is in "156" and
  // "2456" but not in "45".
  if (IsOneOf(Kind(meas), kinds)) return true;
  return Dab(meas) && std::strchr(kinds, '5') && std::strchr(kinds, '6');
}

// Applies the measure at a combo index, where an index out of range means '0', and returns false
// when it is already the current measure. The other fields then follow the measure: DAB and kinds
// 4 to 6 set band, sound and the digital parameters, and the other kinds set units to '0' and may
// change the standard and the sound.
bool MemoryData::ApplyLevel(int index) {
  MemoryRecord& r = w.r;
  const std::vector<CodeText> table = family.measureTable();
  const char meas = index < 0 || index >= static_cast<int>(table.size()) ? '0' : table[index].code;
  if (meas == r.meas) return false;
  r.meas = meas;
  const bool digital = Digital();
  const MemoryDataRules& rules = family.rules;
  // A DAB measure is terrestrial at kDabFreq with standard 36 and sound 3. Its digital parameters
  // are cleared and its units left empty.
  if (Dab(meas)) {
    if (r.std != '6') SetStandard("36");
    if (r.band != 'T') {
      r.band = 'T';
      r.freq = kDabFreq;
      w.wordText = WordText('T', r.freq);
    }
    r.guardInt = r.carriers = r.units = r.codeRate = r.modulation = r.specInv = 0;
    SetSound('3');
    r.symRate = 0;
    r.lnbOsc = 0;
    return true;
  }
  switch (Kind(meas)) {
    case '0':
      if (digital) {
        SetStandard(r.band == 'S' ? "07" : "00");
        SetSound(r.band == 'S' ? 'E' : '6');
      }
      r.units = '0';
      break;
    case '1':
      if (r.band == 'S' || digital) {
        SetStandard("00");
        SetSound('6');
      }
      ToBand('T');
      r.units = '0';
      break;
    case '2':
      if (!digital) SetStandard("36");
      SetSound('3');
      r.units = '0';
      break;
    // Kind 4 moves to the satellite band with a default symbol rate of 27500 and keeps any LNB
    // oscillator already set.
    case '4':
      if (!digital) SetStandard("36");
      ToBand('S');
      SetSound('3');
      r.units = 0;
      r.codeRate = '0';
      r.specInv = rules.qpskSpecInv;
      r.modulation = 0;
      r.symRate = 27500;
      r.carriers = 0;
      r.guardInt = 0;
      if (r.lnbOsc == 0) r.lnbOsc = kDefaultLnb;
      break;
    // Kinds 5 and 6 are terrestrial, so their LNB oscillator is cleared. Kind 5 takes 6875 as its
    // symbol rate and the family's modulation; kind 6 takes carriers '4' and guard interval '0'.
    case '5':
      if (!digital) SetStandard("36");
      ToBand('T');
      SetSound('3');
      r.units = 0;
      r.modulation = rules.qamModulation;
      r.specInv = rules.qamSpecInv;
      r.codeRate = 0;
      r.symRate = 6875;
      r.carriers = 0;
      r.guardInt = 0;
      r.lnbOsc = 0;
      break;
    case '6':
      if (!digital) SetStandard("36");
      ToBand('T');
      SetSound('3');
      r.units = 0;
      r.carriers = '4';
      r.guardInt = '0';
      r.codeRate = 0;
      r.specInv = rules.cofdmSpecInv;
      r.modulation = 0;
      r.symRate = 0;
      r.lnbOsc = 0;
      break;
    default:  // C/N Auto, C/N Ref
      r.units = '0';
  }
  return true;
}

// Takes the band code from the first character of the entry's text, not from its code field. A
// move to T resets a satellite standard and a kind 4 measure. A move to S sets standard 07 and
// sound E when Digital() is false, drops measures of kinds 1, 5, 6 and DAB, and always sets the
// default LNB oscillator.
bool MemoryData::ApplyBand(int index) {
  const auto table = family.bandTable();
  if (index < 0 || index >= static_cast<int>(table.size())) return false;
  MemoryRecord& r = w.r;
  const char band = table[index].text[0];
  if (band == r.band) return false;
  r.band = band;
  if (band == 'T') {
    r.freq = kTerFreq;
    w.wordText = WordText(band, r.freq);
    if (r.std == '7') {
      SetStandard("00");
      SetSound('6');
    }
    if (Kind(r.meas) == '4') {
      r.meas = '0';
      r.units = '0';
    }
  } else {
    r.freq = kSatFreq;
    w.wordText = WordText(band, r.freq);
    if (Digital()) {
      SetSound('3');
    } else {
      SetStandard("07");
      SetSound('E');
    }
    if (KindIn(r.meas, "156")) r.meas = '0';
    r.lnbOsc = kDefaultLnb;
  }
  return true;
}

// Applies a sound and its effects on the band and the standard. The subcarrier frequency is
// cleared first, and only sounds 4 and F give it a default of 5.5 MHz. Sounds the family lists as
// satellite carriers take the 'E' case.
bool MemoryData::ApplySound(int index) {
  MemoryRecord& r = w.r;
  const std::vector<CodeText> table = family.soundTable();
  const char sound = index >= 0 && index < static_cast<int>(table.size()) ? table[index].code : '0';
  if (sound == r.sound) return false;
  SetSound(sound);
  r.soundFreq = 0;
  switch (IsOneOf(sound, family.rules.soundsAsSatelliteCarriers) ? 'E' : sound) {
    case '0':
    case '1':
      ToBand('T');
      if (IsOneOf(r.std, "67")) SetStandard("00");
      break;
    case '2':
    case '3':
      break;
    case '4':
    case 'F':
      if (IsOneOf(r.std, "63")) SetStandard("00");
      r.soundFreq = 5.5f;
      break;
    case '5':
      ToBand('T');
      if (!IsOneOf(r.std, "45")) SetStandard("04");
      break;
    case '6':
    case '7':
      ToBand('T');
      SetStandard("00");
      break;
    case 'G':
      ToBand('T');
      SetStandard("01");
      break;
    case '8':
      ToBand('T');
      SetStandard("02");
      break;
    case '9':
      if (r.band == 'S') {
        SetStandard("07");
        if (Kind(r.meas) == '1') r.meas = '0';
      } else {
        SetStandard("01");
      }
      break;
    case 'A':
      ToBand('T');
      SetStandard("13");
      break;
    case 'B':
    case 'C':
    case 'E':
    case 'H':
      ToBand('S');
      if (r.std != '7') SetStandard("07");
      if (KindIn(r.meas, "156")) r.meas = '0';
      break;
    default:  // NICAM
      ToBand('T');
      if (!IsOneOf(r.std, "023")) SetStandard("00");
  }
  return true;
}

// Applies the standard at a combo index, "00" when the index is out of range, and moves band,
// sound and measure to fit it. Each terrestrial standard replaces the sounds listed in its case
// with its own. Standard 6 keeps only sounds 2 and 3 and turns measures 0 and 1 into 2. Any other
// standard goes to the satellite band.
bool MemoryData::ApplyStandard(int index) {
  MemoryRecord& r = w.r;
  const std::vector<StandardEntry> standards = family.standardTable();
  const std::string code = index >= 0 && index < static_cast<int>(standards.size())
                               ? std::string{standards[index].color, standards[index].std}
                               : std::string("00");
  if (code[0] == r.color && code[1] == r.std) return false;
  SetStandard(code.c_str());
  auto asForBG = [&] {
    // Measures of kinds 2, 4, 5, 6 and DAB fall back to 0, and empty units become '0'.
    if (KindIn(r.meas, "2456")) r.meas = '0';
    if (!r.units) r.units = '0';
  };
  // Every terrestrial standard gives the family's own satellite carriers way to its carrier.
  auto terrestrial = [&](const char* from, char to) {
    ToBand('T');
    if (IsOneOf(r.sound, from) || IsOneOf(r.sound, family.rules.soundsAsSatelliteCarriers)) SetSound(to);
    asForBG();
  };
  switch (code[1]) {
    case '0': terrestrial("589ABCE", '6'); break;
    case '1': terrestrial(family.rules.soundsReplacedByDK, '9'); break;
    case '2': terrestrial(family.rules.soundsReplacedByI, '8'); break;
    case '3': terrestrial(family.rules.soundsReplacedByL, 'A'); break;
    case '4':
    case '5': terrestrial("689ABCDE", '5'); break;
    case '6':
      if (!IsOneOf(r.sound, "23")) SetSound('3');
      if (IsOneOf(Kind(r.meas), "01")) r.meas = '2';
      if (KindIn(r.meas, "456")) r.units = 0;
      break;
    default:  // SAT
      if (r.band != 'S') {
        ToBand('S');
        SetSound('E');
        if (KindIn(r.meas, "156")) r.meas = '0';
      }
      asForBG();
  }
  return true;
}

bool MemoryData::ApplyCarriers(int index) {
  // Index 0 gives carriers '0'; every other index gives '4'.
  const char code = index == 0 ? '0' : '4';
  if (code == w.r.carriers) return false;
  w.r.carriers = code;
  return true;
}

bool MemoryData::ApplySpInv(int index) {
  // The table depends on the band. An index outside it takes the first entry, and an empty table
  // changes nothing.
  const std::vector<CodeText> table = family.specInvTable(w.r.band);
  if (table.empty()) return false;
  const char code = index >= 0 && index < static_cast<int>(table.size()) ? table[index].code : table[0].code;
  if (code == w.r.specInv) return false;
  w.r.specInv = code;
  return true;
}

bool MemoryData::ApplyUnits(int index) {
  const std::vector<CodeText> table = family.unitsTable();
  if (table.empty()) return false;
  const char code = index >= 0 && index < static_cast<int>(table.size()) ? table[index].code : table[0].code;
  if (code == w.r.units) return false;
  w.r.units = code;
  return true;
}

bool MemoryData::ApplyCode(char& field, int index) {
  // The combo index becomes a digit code: index 3 gives '3', and a negative index gives '0'.
  const char code = static_cast<char>('0' + (index < 0 ? 0 : index));
  if (code == field) return false;
  field = code;
  return true;
}

// ---- Typed edits ----

void MemoryData::Exit(EditState& edit, const std::string& text, Apply apply) {
  // Leaving an edit whose text is what the dialog showed changes nothing: reading the shown
  // text back would lose what its format rounded off.
  if (text == edit.text) return;
  edit.text = text;
  // `apply` is one of the Apply methods for typed text; Changed is told whether it altered the
  // record.
  Changed((this->*apply)(text));
}

// The refused text is cleared, so leaving the edit again with the same text still differs from
// edit.text and is read again by Exit.
void MemoryData::Refuse(DataEdit which, EditState& edit) {
  edit.text.clear();
  view.FocusEdit(which);
  prompter.Beep();
}

// Reads typed text into a float field, turning commas into points when `commas` is set, and
// returns whether the stored value changed. Empty text changes nothing and gives no beep;
// unreadable or invalid text is refused and leaves the field as it was.
bool MemoryData::TypedReal(DataEdit which, EditState& edit, const std::string& text, bool commas, float& field,
                           const std::function<bool(double)>& valid) {
  if (text.empty()) return false;
  double value = 0;
  if (!LeadingNumber(commas ? ToDots(text) : text, value) || !valid(value)) {
    Refuse(which, edit);
    return false;
  }
  const float old = field;
  field = static_cast<float>(value);
  return field != old;
}

// Reads a typed frequency and moves the memory into the band it falls in: satellite above 862 MHz,
// terrestrial otherwise. The resets are those of ApplyBand, except that an existing LNB oscillator
// is kept and a manual sound keeps its standard. Refused text is replaced by the current
// frequency, not cleared.
bool MemoryData::ApplyFreq(const std::string& text) {
  if (text.empty()) return false;
  MemoryRecord& r = w.r;
  double f = 0;
  if (!LeadingNumber(ToDots(text), f) || !FreqValid(f)) {
    form.freq.text = Fixed(r.freq, 2);
    prompter.Beep();
    return false;
  }
  const MemoryRecord before = r;
  const std::string beforeWord = w.wordText;
  if (f > 862.0) {
    r.band = 'S';
    if (Digital()) {
      SetSound('3');
    } else if (!w.manualSound) {
      SetStandard("07");
      SetSound('E');
    }
    if (KindIn(r.meas, "156")) r.meas = '0';
    if (r.lnbOsc == 0) r.lnbOsc = kDefaultLnb;
  } else {
    r.band = 'T';
    if (r.std == '7') {
      SetStandard("00");
      SetSound('6');
    }
    if (Kind(r.meas) == '4') {
      r.meas = '0';
      r.units = '0';
    }
  }
  r.freq = static_cast<float>(f);
  w.wordText = WordText(r.band, r.freq);
  // Counts as changed even when the fields match if the recomputed PLL word differs, as after
  // ApplyChannel has put the channel's word in place.
  return !(r == before) || w.wordText != beforeWord;
}

bool MemoryData::ApplyChBW(const std::string& text) {
  return TypedReal(DataEdit::BW, form.bw, text, true, w.r.bw, [](double v) { return v >= 0.1 && v <= 81.91; });
}

bool MemoryData::ApplyFreqSo(const std::string& text) {
  return TypedReal(DataEdit::SoundSub, form.soundSub, text, true, w.r.soundFreq,
                   [](double v) { return v >= 4.0 && v <= 9.0; });
}

bool MemoryData::ApplyLNBOsc(const std::string& text) {
  // There is no comma conversion here, so "9750,5" reads as 9750.
  return TypedReal(DataEdit::LNBOsc, form.lnbOsc, text, false, w.r.lnbOsc,
                   [](double v) { return v >= 0 && v <= 52428.7; });
}

bool MemoryData::ApplyNoise(const std::string& text) {
  return TypedReal(DataEdit::Noise, form.noise, text, true, w.r.cnRefFreq, [this](double v) { return FreqValid(v); });
}

// Reads a whole symbol rate between 1000 and 45000. The text is cut at a point or an exponent, so
// "27500.9" gives 27500, and "2.75e4" gives 2, which is refused.
bool MemoryData::ApplySymRate(const std::string& text) {
  if (text.empty()) return false;
  double value = 0;
  // A whole number as typed: what follows the digits ("27500,5") is not read.
  std::string digits = text;
  size_t cut = digits.find_first_of(".eE");
  if (cut != std::string::npos) digits.resize(cut);
  if (!LeadingNumber(digits, value) || value < 1000 || value > 45000) {
    Refuse(DataEdit::SymRate, form.symRate);
    return false;
  }
  const int32_t rate = static_cast<int32_t>(value);
  if (rate == w.r.symRate) return false;
  w.r.symRate = rate;
  return true;
}

// Labels are four characters: shorter text is padded on the left, so "AB" becomes "  AB", and
// longer text is cut to its first four characters.
bool MemoryData::ApplyName(const std::string& text) {
  if (text.empty()) return false;
  std::string name = text.size() < 4 ? std::string(4 - text.size(), ' ') + text : text.substr(0, 4);
  if (name == std::string(w.r.label)) return false;
  std::copy(name.begin(), name.end(), w.r.label);
  w.r.label[4] = 0;
  return true;
}

// ---- Tuning ----

void MemoryData::SetFreqMode() {
  // A chFr of '1' tunes by frequency and '0' tunes by channel; only the matching edit is enabled.
  w.r.chFr = '1';
  form.freq.enabled = true;
  form.channel.enabled = false;
}

void MemoryData::SetChannelMode() {
  w.r.chFr = '0';
  form.channel.enabled = true;
  form.freq.enabled = false;
}

void MemoryData::FreqRadioButtonClick() {
  form.freqRadio = true;
  form.channelRadio = false;
  SetFreqMode();
  // While ValidateMemoryData runs (busy), it fills the texts itself.
  if (!busy) ShowFreq();
}

void MemoryData::ChannelRadioButtonClick() {
  form.channelRadio = true;
  form.freqRadio = false;
  SetChannelMode();
  if (!busy) ShowTuning();
}

// Searches the memory's plan for a channel with the same PLL word, comparing both in upper case;
// `plan` must already hold that plan. The match is left in `chan`, and a channel that fails to
// read ends the search as not found.
bool MemoryData::FindChannel() {
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string word = upper(w.wordText);
  for (int c = 0; c < plan.channelCount; ++c) {
    if (!equip.ReadChannelInfo(c, w.r.nPlan, chan, plan.band)) return false;
    if (upper(chan.wordText) == word) return true;
  }
  return false;
}

// A frequency memory clears the channel name. Otherwise channel mode is kept without a name when
// there is no port, and set with the found channel's name when the meter answers and has a
// matching channel. Every other case falls back to frequency mode. Always returns true.
bool MemoryData::ShowTuning() {
  bool channelMode = false;
  if (w.r.chFr == '1') {
    form.channel.text.clear();
  } else if (!equip.HasPort()) {
    channelMode = true;
  } else if (!equip.CheckVersion()) {
    // Given up or the line lost, the person knows why: the meter was not found missing.
    if (!equip.ToldFailure()) equip.Log(Msg(d::ChannelsNoEquip));
  } else if (equip.ReadPlanInfo(w.r.nPlan, plan) && FindChannel()) {
    form.channel.text = chan.name;
    channelMode = true;
  }
  form.channelRadio = channelMode;
  form.freqRadio = !channelMode;
  if (channelMode) {
    SetChannelMode();
  } else {
    SetFreqMode();
    ShowFreq();
  }
  return true;
}

// The button stays off and reads Loading while the picker runs. A picked channel is taken only if
// the family has a satellite band or the plan is terrestrial; with no port, or a failed version
// check, no picker opens.
void MemoryData::ModifyChannelBtnClick() {
  form.modifyEnabled = false;
  view.Render();
  if (equip.HasPort()) {
    if (!equip.CheckVersion()) {
      if (!equip.ToldFailure()) equip.Log(Msg(d::EquipNotDetected));
    } else {
      pickedPlan = PlanInfo{};
      pickedChannel = TChan3{};
      form.modifyCaption = Msg(d::Loading);
      view.Render();
      // A terrestrial-only meter cannot tune a satellite plan's channel.
      if (view.RunChannelPicker() && (family.rules.satelliteBand || pickedPlan.band == 'T')) {
        CopyPlanInfo(plan, pickedPlan);
        CopyChannel(chan, pickedChannel);
        ApplyChannel();
      }
      form.modifyCaption = Msg(d::ModifyChannel);
    }
  }
  form.modifyEnabled = true;
}

void MemoryData::ApplyChannel() {
  MemoryRecord& r = w.r;
  form.channel.text = chan.name;
  form.channelRadio = true;
  form.freqRadio = false;
  SetChannelMode();
  r.lnbOsc = plan.lnbMHz;
  r.codePlan = static_cast<int32_t>(ParseHex(plan.codeText, 2));
  r.nPlan = pickedPlanNumber;
  w.planText = cv::Format("%02X", r.nPlan);
  w.lnbText = plan.lnbText;
  if (!family.rules.satelliteBand && !FreqValid(chan.frequency)) {
    // A channel the meter cannot tune: the memory stays tuned by its own frequency.
    form.channel.text.clear();
    form.channelRadio = false;
    form.freqRadio = true;
    SetFreqMode();
    ShowFreq();
    return;
  }
  w.wordText = chan.wordText;
  form.freq.text = Fixed(chan.frequency, 2);
  Changed(ApplyFreq(form.freq.text));
}

// ---- Layout ----

int MemoryData::FieldGroup() const {
  // Picks the group of controls for the current measure and band: 4 for kind 2 in any band, 3 for
  // satellite kind 4, 2 for other satellite measures, 1 for terrestrial kinds 5, 6 and DAB, and 0
  // otherwise.
  const char kind = Kind(w.r.meas);
  if (kind == '2') return 4;
  if (w.r.band == 'S') return kind == '4' ? 3 : 2;
  return KindIn(w.r.meas, "56") ? 1 : 0;
}

// Turns one control group on or off from the family's table and clears its texts and entries
// either way, so the Show methods must fill them again.
void MemoryData::Switch(GroupControl control, int group) {
  bool on = false;
  switch (family.rules.groups[static_cast<size_t>(control)][group]) {
    case GroupSwitch::Off: break;
    case GroupSwitch::On: on = true; break;
    case GroupSwitch::ForQam: on = Kind(w.r.meas) == '5'; break;
    case GroupSwitch::ForCofdm: on = Kind(w.r.meas) == '6'; break;
    case GroupSwitch::ForSatellite: on = w.r.band == 'S'; break;
    case GroupSwitch::ForQpskOrQam: on = IsOneOf(Kind(w.r.meas), "45"); break;
    case GroupSwitch::ForQpsk: on = Kind(w.r.meas) == '4'; break;
  }
  // A DAB memory in the terrestrial digital group demodulates nothing the dialog sets.
  if (group == 1 && Dab(w.r.meas)) on = false;
  auto edit = [on](EditState& e) {
    e.text.clear();
    e.enabled = e.labelEnabled = on;
  };
  auto combo = [on](ComboState& c) {
    c.Clear();
    c.enabled = c.labelEnabled = on;
  };
  switch (control) {
    case GroupControl::Sound:
      combo(form.sound);
      edit(form.soundSub);
      break;
    case GroupControl::SymRate: edit(form.symRate); break;
    case GroupControl::CodeRate: combo(form.codeRate); break;
    case GroupControl::Modulation: combo(form.modulation); break;
    case GroupControl::SpecInv: combo(form.specInv); break;
    case GroupControl::Carriers:
      combo(form.carriers);
      combo(form.interval);
      break;
    case GroupControl::LnbOsc: edit(form.lnbOsc); break;
    case GroupControl::Units: combo(form.units); break;
    case GroupControl::kCount: break;
  }
}

// A change of group switches every control; within group 1 only the measure-dependent controls are
// switched again. The noise edit is cleared each time and is on only for kind 7.
void MemoryData::ArrangeControls() {
  const int group = FieldGroup();
  if (group != layoutMode) {
    layoutMode = group;
    for (size_t c = 0; c < static_cast<size_t>(GroupControl::kCount); ++c) Switch(static_cast<GroupControl>(c), group);
  } else if (group == 1) {
    // The QAM and COFDM measures share the group: their controls follow the measure.
    for (GroupControl c : {GroupControl::SymRate, GroupControl::SpecInv, GroupControl::CodeRate,
                           GroupControl::Modulation, GroupControl::Carriers})
      Switch(c, group);
  }
  EditState& noise = form.noise;
  noise.text.clear();
  noise.enabled = noise.labelEnabled = Kind(w.r.meas) == '7';
}

// Refills and shows every control after a change: the texts first, then each combo, filled before
// its selection is shown. `busy` stops re-entry through handlers this triggers, and it is reset
// when a step throws. The hourglass shows while it runs, and failed checks gather into one
// warning.
void MemoryData::ValidateMemoryData() {
  if (busy) return;
  busy = true;
  struct Hourglass {
    explicit Hourglass(MemoryDataView& v) : view(v) { view.SetHourglass(true); }
    ~Hourglass() { view.SetHourglass(false); }
    MemoryDataView& view;
  };
  std::string message = Msg(d::InvalidParams);
  bool failed = false;
  try {
    Hourglass hourglass(view);
    auto check = [&](bool ok, int line) {
      if (ok) return;
      failed = true;
      message += Msg(line);
    };
    check(ShowName(), d::BadName);
    check(ShowFreq(), d::BadFreq);
    check(ShowTuning(), d::BadTuning);
    check(ShowSoundSub(), d::BadSoundSub);
    check(ShowChBW(), d::BadBandwidth);
    const bool berLists = family.rules.satelliteAndBerLists;
    if (berLists) check(ShowLNBOsc(), d::BadLnbOsc);
    if (berLists) check(ShowSymRate(), d::BadSymRate);
    check(ShowNoise(), d::BadNoise);
    FillBandCombo();
    check(ShowBand(), d::BadBand);
    FillLevelCombo();
    check(ShowLevel(), d::BadLevel);
    FillUnitsCombo();
    check(ShowUnits(), d::BadUnits);
    FillStandardCombo();
    check(ShowStandard(), d::BadStandard);
    FillSoundCombo();
    check(ShowSound(), d::BadSound);
    if (berLists) {
      FillLNBSupCombo();
      check(ShowLNBSup(), d::BadLnbSup);
      FillCodeRateCombo();
      check(ShowCodeRate(), d::BadCodeRate);
      FillSpecInvCombo();
      check(ShowSpecInv(), d::BadSpecInv);
      FillModulationCombo();
      check(ShowModulation(), d::BadModulation);
      FillCarriersCombo();
      check(ShowCarriers(), d::BadCarriers);
      FillIntervalCombo();
      check(ShowInterval(), d::BadInterval);
    }
  } catch (...) {
    busy = false;
    throw;
  }
  if (failed) cv::ShowBox(prompter, message, Msg(d::CaptionErrorBox), cv::MsgIcon::Warning);
  busy = false;
}

// ---- Edits ----

bool MemoryData::ShowName() {
  form.name.text = w.r.label;
  return true;
}

bool MemoryData::ShowFreq() {
  form.freq.text = Fixed(w.r.freq, 2);
  return true;
}

bool MemoryData::ShowSoundSub() {
  // No subcarrier text is shown in groups 1, 3 and 4, where the sound controls are off, nor for a
  // sound without a manual subcarrier.
  const bool withoutSound = layoutMode == 1 || layoutMode == 3 || layoutMode == 4;
  form.soundSub.text = HasManualSound(w.r.sound) && !withoutSound ? Fixed(w.r.soundFreq, 2) : std::string();
  return true;
}

bool MemoryData::ShowChBW() {
  form.bw.text = Fixed(w.r.bw, 2);
  return true;
}

bool MemoryData::ShowLNBOsc() {
  // Any band other than T shows the LNB oscillator, with one decimal.
  form.lnbOsc.text = w.r.band != 'T' ? cv::PrintfFixed(w.r.lnbOsc, 3, 1, cv::ShownDecimalSeparator()) : std::string();
  return true;
}

bool MemoryData::ShowSymRate() {
  form.symRate.text = IsOneOf(Kind(w.r.meas), "45") ? std::to_string(w.r.symRate) : std::string();
  return true;
}

bool MemoryData::ShowNoise() {
  form.noise.text = Kind(w.r.meas) == '7' ? Fixed(w.r.cnRefFreq, 2) : std::string();
  return true;
}

// ---- Combos: fill and show ----

void MemoryData::FillBandCombo() {
  form.band.Fill(Texts(family.bandTable()));
  form.band.index = 0;
}

bool MemoryData::ShowBand() {
  // On a satellite family, a band missing from the table keeps the first entry that FillBandCombo
  // selected; otherwise the selection is cleared.
  const int entry = IndexOfCode(family.bandTable(), w.r.band);
  if (entry >= 0)
    form.band.index = entry;
  else if (!family.rules.satelliteBand)
    form.band.index = -1;
  return true;
}

void MemoryData::FillLevelCombo() { form.level.Fill(Texts(family.measureTable())); }
bool MemoryData::ShowLevel() {
  Select(form.level, family.measureTable(), w.r.meas);
  return true;
}

void MemoryData::FillUnitsCombo() { form.units.Fill(Texts(family.unitsTable())); }
bool MemoryData::ShowUnits() {
  // Kinds 4, 5, 6 and DAB carry no units, so the combo is emptied.
  if (KindIn(w.r.meas, "456"))
    form.units.Clear();
  else
    Select(form.units, family.unitsTable(), w.r.units);
  return true;
}

void MemoryData::FillStandardCombo() {
  std::vector<std::string> texts;
  for (const StandardEntry& e : family.standardTable()) texts.push_back(e.text);
  form.standard.Fill(texts);
}

bool MemoryData::ShowStandard() {
  int i = family.standardIndex(w.r.color, w.r.std);
  if (i >= 0) form.standard.index = i;
  return true;
}

void MemoryData::FillSoundCombo() {
  // The carriers read as numbers beside the fields ("7,02" beside "8,00").
  std::vector<std::string> texts = Texts(family.soundTable());
  for (std::string& t : texts) t = cv::ShownNumber(t);
  form.sound.Fill(texts);
}
bool MemoryData::ShowSound() {
  const char s = w.r.sound;
  const int entry = IndexOfCode(family.soundTable(), s);
  // Measures of kinds 2, 4, 5, 6 and DAB take no sound. An unknown sound clears the selection and
  // turns the subcarrier edit off.
  if (KindIn(w.r.meas, "2456")) {
    form.sound.Clear();
  } else if (entry >= 0) {
    form.sound.index = entry;
    form.soundSub.enabled = HasManualSound(s);
  } else {
    form.soundSub.enabled = false;
    form.sound.index = -1;
  }
  return true;
}

void MemoryData::FillLNBSupCombo() { form.lnbSup.Fill(Texts(LnbSupplyTable())); }
bool MemoryData::ShowLNBSup() {
  Select(form.lnbSup, LnbSupplyTable(), w.r.lnbSup);
  return true;
}

void MemoryData::FillCodeRateCombo() { form.codeRate.Fill(Texts(CodeRateTable())); }
bool MemoryData::ShowCodeRate() {
  if (Kind(w.r.meas) != '4')
    form.codeRate.Clear();
  else
    Select(form.codeRate, CodeRateTable(), w.r.codeRate);
  return true;
}

void MemoryData::FillModulationCombo() {
  // Adds its entries without emptying the list first.
  for (const std::string& t : Texts(ModulationTable())) form.modulation.items.push_back(t);
}
bool MemoryData::ShowModulation() {
  if (Kind(w.r.meas) != '5')
    form.modulation.Clear();
  else
    Select(form.modulation, ModulationTable(), w.r.modulation);
  return true;
}

void MemoryData::FillSpecInvCombo() { form.specInv.Fill(Texts(family.specInvTable(w.r.band))); }
bool MemoryData::ShowSpecInv() {
  // Selects an entry only for the family's spectral inversion measures; for other measures the
  // filled list is left as it is.
  if (IsOneOf(Kind(w.r.meas), family.rules.specInvMeasures))
    Select(form.specInv, family.specInvTable(w.r.band), w.r.specInv);
  return true;
}

void MemoryData::FillCarriersCombo() { form.carriers.Fill(Texts(CarriersTable())); }
bool MemoryData::ShowCarriers() {
  // Carriers, like the guard interval below, exist only for kind 6.
  if (Kind(w.r.meas) != '6')
    form.carriers.Clear();
  else
    Select(form.carriers, CarriersTable(), w.r.carriers);
  return true;
}

void MemoryData::FillIntervalCombo() { form.interval.Fill(Texts(family.intervalTable())); }
bool MemoryData::ShowInterval() {
  if (Kind(w.r.meas) != '6')
    form.interval.Clear();
  else
    Select(form.interval, family.intervalTable(), w.r.guardInt);
  return true;
}

}  // namespace cv::mem

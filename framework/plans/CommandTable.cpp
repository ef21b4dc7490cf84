/*
 * Holds the CORVANE-3 command rows and the lookups that move between the three ways a command is
 * named: mnemonic, instrument code (with an optional parameter) and plan offset. TCommandTable
 * scans its rows linearly and stops at the first hit, except PlanOffsetOfCodeParameter, which also
 * remembers the last row whose code matched. The free functions all delegate to kCv3CommandTable.
 * CommandLabelText turns a row's English label into the text the combos show, either as a whole
 * message or by swapping words inside it.
 */
#include "CommandTable.h"

#include <cstring>
#include <iterator>

#include "Messages.h"
#include "MsgIds.h"
#include "Separators.h"

namespace {
// The parameter column of every row that takes none.
constexpr int32_t kNone = 0xFFFF;
}

// Row order, codes and offsets are the instrument's: "Video neg" is SV0 with code 0x3701,
// "SECAM L" comes before "SECAM D/K", and the five bandwidth rows share one code.
const CommandRow CommandTable[kCommandRows] = {
    {"LNB EXT", "LB0", 0x0400, kNone, 0x0000, false},
    {"LNB 13V", "LB1", 0x0401, kNone, 0x0002, false},
    {"LNB 15V", "LB2", 0x0402, kNone, 0x0004, false},
    {"LNB 18V", "LB3", 0x0403, kNone, 0x0006, false},
    {"LNB 24V", "LB4", 0x0404, kNone, 0x0008, false},
    {"LNB 13V+22kHz", "LB5", 0x0405, kNone, 0x000A, false},
    {"LNB 15V+22kHz", "LB6", 0x0406, kNone, 0x000C, false},
    {"LNB 18V+22kHz", "LB7", 0x0407, kNone, 0x000E, false},
    {"PAL B/G", "SY00", 0x0100, kNone, 0x0010, false},
    {"PAL D/K", "SY01", 0x0101, kNone, 0x0012, false},
    {"PAL I", "SY02", 0x0102, kNone, 0x0014, false},
    {"PAL M", "SY04", 0x0104, kNone, 0x0016, false},
    {"PAL N", "SY05", 0x0105, kNone, 0x0018, false},
    {"SECAM B/G", "SY10", 0x0110, kNone, 0x001A, false},
    {"SECAM L", "SY13", 0x0113, kNone, 0x001C, false},
    {"SECAM D/K", "SY11", 0x0111, kNone, 0x001E, false},
    {"NTSC M", "SY24", 0x0124, kNone, 0x0020, false},
    {"DIGITAL", "SY36", 0x0136, kNone, 0x0022, false},
    {"PAL SAT", "SY07", 0x0107, kNone, 0x0024, false},
    {"SECAM SAT", "SY17", 0x0117, kNone, 0x0026, false},
    {"NTSC SAT", "SY27", 0x0127, kNone, 0x0028, false},
    {"Video neg", "SV0", 0x3701, kNone, 0x002A, false},
    {"Video pos", "SV1", 0x3700, kNone, 0x002C, false},
    {"Sound AM (TV->main carrier)", "SO0", 0x0200, kNone, 0x002E, false},
    {"Sound FM (TV->main carrier)", "SO1", 0x0201, kNone, 0x0030, false},
    {"Sound LEVEL (level of main carrier)", "SO2", 0x0202, kNone, 0x0032, false},
    {"Sound OFF", "SO3", 0x0203, kNone, 0x0034, false},
    {"Sound TUNE NARROW (7.56 MHz)", "SO4722", 0x0204, 0x0722, 0x0036, true},
    {"Sound 4.50 MHz (TV->std. M,N)", "SO5", 0x0205, kNone, 0x003A, false},
    {"Sound 5.50 MHz (TV->std. B,G)", "SO6", 0x0206, kNone, 0x003C, false},
    {"Sound 5.74 MHz (TV->std. B,G)", "SO7", 0x0207, kNone, 0x003E, false},
    {"Sound 6.00 MHz (TV->std. I)", "SO8", 0x0208, kNone, 0x0040, false},
    {"Sound 6.50 MHz (FM:S/T->std.D,K)", "SO9", 0x0209, kNone, 0x0042, false},
    {"Sound 6.50 MHz (AM: TV->std. L)", "SOA", 0x020A, kNone, 0x0044, false},
    {"Sound 5.80 MHz (SAT)", "SOB", 0x020B, kNone, 0x0046, false},
    {"Sound 6.65 MHz (SAT)", "SOC", 0x020C, kNone, 0x0048, false},
    {"Sound NICAM (TV->std. B,G,L,I)", "SOD", 0x020D, kNone, 0x004A, false},
    {"Sound 7.02 MHz (SAT)", "SOE", 0x020E, kNone, 0x004C, false},
    {"Sound TUNE BROAD (6.35 MHz)", "SOF6A9", 0x020F, 0x06A9, 0x004E, true},
    {"Units dBuV", "UN0", 0x0600, kNone, 0x0052, false},
    {"Units dBmV", "UN1", 0x0601, kNone, 0x0054, false},
    {"Units dBm", "UN2", 0x0602, kNone, 0x0056, false},
    {"Channel BW 6.0 MHz", "CW0258", 0x1F00, 0x0258, 0x0058, true},
    {"Channel BW 7.0 MHz", "CW02BC", 0x1F00, 0x02BC, 0x005C, true},
    {"Channel BW 8.0 MHz", "CW0320", 0x1F00, 0x0320, 0x0060, true},
    {"Channel BW 36.0 MHz", "CW0E10", 0x1F00, 0x0E10, 0x0064, true},
    {"Channel BW 39.0 MHz", "CW0F3C", 0x1F00, 0x0F3C, 0x0068, true},
    {"Meas LEVEL", "ME0", 0x1B00, kNone, 0x006C, false},
    {"Meas V/A", "ME1", 0x1B01, kNone, 0x006E, false},
    {"Meas Power", "ME2", 0x1B02, kNone, 0x0070, false},
    {"Meas C/N auto", "ME3", 0x1B03, kNone, 0x0072, false},
    {"Meas BER (QPSK)", "ME4", 0x1B04, kNone, 0x0074, false},
    {"Meas BER (QAM)", "ME5", 0x1B05, kNone, 0x0076, false},
    {"Meas BER (COFDM)", "ME6", 0x1B06, kNone, 0x0078, false},
    {"Meas C/N referenced", "ME7", 0x1B07, kNone, 0x007A, false},
    {" -none-", "", 0xFFFF, kNone, 0xFFFF, false},
};

// No fold mask is given, so Fold hands every code back unchanged for this table.
const TCommandTable kCv3CommandTable(CommandTable, kCommandRows);

namespace {

// Only the low 16 bits count, so 0x10400 matches the "LNB EXT" row's 0x0400, and -1 matches the
// "no command" row's 0xFFFF.
bool SameCode(int32_t a, int32_t b) { return (a & 0xFFFF) == (b & 0xFFFF); }

}  // namespace

int32_t TCommandTable::Fold(int32_t code) const {
  // Example with mask 0xFF00 and value 0x1F00: code 0x1F05 folds to 0x1F00, while 0x1E05 is left
  // as it is.
  return foldMask_ != 0 && (code & foldMask_) == foldValue_ ? foldValue_ : code;
}

// The empty mnemonic finds the " -none-" row, which is also the answer on a miss, so a caller
// cannot tell the two apart.
int TCommandTable::IndexOfMnemonic(std::string_view mnemonic) const {
  for (int i = 0; i < count_; ++i) {
    if (mnemonic == rows_[i].mnemonic) return i;
  }
  return NoCommandRow();
}

// The " -none-" row's offset 0xFFFF becomes -1 through the cast, the same value as a miss.
int16_t TCommandTable::PlanOffsetOfMnemonic(std::string_view mnemonic) const {
  for (int i = 0; i < count_; ++i) {
    if (mnemonic == rows_[i].mnemonic) return static_cast<int16_t>(rows_[i].planOffset);
  }
  return -1;
}

// Goes through Row, so a miss gives the last row's code and never reads past the array.
int32_t TCommandTable::CodeOfMnemonic(std::string_view mnemonic) const {
  return Row(IndexOfMnemonic(mnemonic)).code;
}

// The first hit wins, so in this table code 0x1F00 always gives the "Channel BW 6.0 MHz" row,
// never the other four bandwidth rows.
const CommandRow& TCommandTable::RowOfCode(int32_t code) const {
  code = Fold(code);
  for (int i = 0; i < count_; ++i) {
    if (SameCode(rows_[i].code, code)) return rows_[i];
  }
  return rows_[NoCommandRow()];
}

// Offsets compare exactly. Offset 0x0038 lies under the parameter of the row at 0x0036 and gives
// the empty mnemonic.
const char* TCommandTable::MnemonicOfPlanOffset(uint16_t offset) const {
  for (int i = 0; i < count_; ++i) {
    if (rows_[i].planOffset == offset) return rows_[i].mnemonic;
  }
  return rows_[NoCommandRow()].mnemonic;
}

// `parameter` is written only when a row matches. For 0x1F00 it becomes 0x0258, and the return
// value is 0x0058.
int16_t TCommandTable::PlanOffsetOfCode(int32_t code, int32_t& parameter) const {
  code = Fold(code);
  for (int i = 0; i < count_; ++i) {
    const CommandRow& r = rows_[i];
    if (SameCode(r.code, code)) {
      parameter = r.hasParameter ? r.parameter : 0xFFFF;
      return static_cast<int16_t>(r.planOffset);
    }
  }
  return -1;
}

// Example: (0x1F00, 0x02BC) returns 0x005C at once. (0x1F00, 0x0123) matches no parameter, so
// `last` ends on the 39.0 MHz row and 0x0068 comes back. Rows without a parameter never match on
// it, so (0x0400, x) gives 0x0000 for any x.
uint16_t TCommandTable::PlanOffsetOfCodeParameter(int32_t code, int32_t parameter) const {
  code = Fold(code);
  const CommandRow* last = nullptr;
  for (int i = 0; i < count_; ++i) {
    const CommandRow& r = rows_[i];
    if (!SameCode(r.code, code)) continue;
    if (r.hasParameter && r.parameter == parameter) return r.planOffset;
    last = &r;
  }
  return last ? last->planOffset : 0xFFFF;
}

int CommandIndexOfMnemonic(std::string_view mnemonic) { return kCv3CommandTable.IndexOfMnemonic(mnemonic); }

int16_t PlanOffsetOfMnemonic(std::string_view mnemonic) { return kCv3CommandTable.PlanOffsetOfMnemonic(mnemonic); }

// An out-of-range row reads as " -none-", so the answer is false.
bool CommandHasParameter(int row) { return kCv3CommandTable.Row(row).hasParameter; }
namespace {

// The words of the video, sound and bandwidth rows' labels in the program's language, the figures
// and the standards' letters as they stand: "Sound 4.50 MHz (TV->std. M,N)" reads "Son 4.50 MHz
// (TV->norme M,N)" in French.
std::string TranslatedWords(std::string label) {
  namespace m = cv::msg;
  // Each entry applies only to labels that start with `prefix`, and its `words` are replaced by
  // the message `id`.
  static constexpr struct {
    const char* prefix;  // the rows the words belong to
    const char* words;
    int id;
    bool blankAfter;  // a blank follows the translation where the English runs on ("std.D,K")
  } kWords[] = {
      {"Video neg", "Video neg", m::shown::CmdVideoNeg, false}, {"Video pos", "Video pos", m::shown::CmdVideoPos, false},
      {"Sound ", "TV->main carrier", m::shown::CmdMainCarrier, false},
      {"Sound ", "level of main carrier", m::shown::CmdLevelOfCarrier, false},
      {"Sound ", "TUNE NARROW", m::shown::CmdTuneNarrow, false}, {"Sound ", "TUNE BROAD", m::shown::CmdTuneBroad, false},
      {"Sound ", "LEVEL", m::shown::CmdLevel, false},           {"Sound ", "OFF", m::shown::CmdOff, false},
      {"Sound ", "std. ", m::shown::CmdStandard, true},         {"Sound ", "std.", m::shown::CmdStandard, true},
      {"Sound ", "Sound ", m::shown::CmdSound, false},           {"Channel BW ", "Channel BW ", m::shown::CmdChannelBw, false},
  };
  // The prefix test uses the untouched `label`, so earlier replacements in `out` cannot stop later
  // entries from applying.
  std::string out = label;
  for (const auto& w : kWords) {
    // rfind at position 0 is a starts-with test.
    if (label.rfind(w.prefix, 0) != 0) continue;
    const std::string english = w.words;
    std::string shown = cv::Msg(w.id);
    if (w.blankAfter) shown += ' ';
    // When the language's text equals the English, the label is left as the table has it, trailing
    // blank included.
    if (shown == english || (w.blankAfter && shown == english + " ")) continue;
    // Only the first occurrence is replaced, in table order. "std. " comes before "std." so that
    // "std. M,N" keeps a single blank, while "std.D,K" gets the blank that `blankAfter` adds.
    const size_t at = out.find(english);
    if (at != std::string::npos) out.replace(at, english.size(), shown);
  }
  return out;
}

}  // namespace

std::string CommandLabelText(const CommandRow& row) {
  namespace m = cv::msg;
  // Labels that are replaced whole by a message, matched byte for byte.
  static constexpr struct {
    const char* label;
    int id;
  } kTranslated[] = {
      {"Units dBuV", m::CmdUnitsDbuv},     {"Units dBmV", m::CmdUnitsDbmv},   {"Units dBm", m::CmdUnitsDbm},
      {"Meas LEVEL", m::CmdMeasLevel},     {"Meas V/A", m::CmdMeasVa},        {"Meas Power", m::CmdMeasPower},
      {"Meas C/N auto", m::CmdMeasCnAuto}, {"Meas BER (QPSK)", m::CmdMeasBerQpsk}, {"Meas BER (QAM)", m::CmdMeasBerQam},
      {"Meas BER (COFDM)", m::CmdMeasBerCofdm}, {"Meas C/N referenced", m::CmdMeasCnReferenced},
      {"Meas DAB", m::CmdMeasDab},
      // The standard's word as the memory dialog shows it.
      {"DIGITAL", m::mem::Digital},
  };
  // A whole-label hit returns the message as is, without going through TranslatedWords or
  // cv::ShownNumber.
  for (const auto& t : kTranslated)
    if (std::strcmp(t.label, row.label) == 0) return cv::Msg(t.id);
  // All other rows go through word swapping first and are then passed to cv::ShownNumber.
  return cv::ShownNumber(TranslatedWords(row.label));
}

// These accessors go through Row, so a row outside 0..55 gives the " -none-" row's column.
const char* CommandLabel(int row) { return kCv3CommandTable.Row(row).label; }
const char* CommandMnemonic(int row) { return kCv3CommandTable.Row(row).mnemonic; }
int32_t CommandCode(int row) { return kCv3CommandTable.Row(row).code; }
int32_t CommandParameter(int row) { return kCv3CommandTable.Row(row).parameter; }
uint16_t CommandPlanOffset(int row) { return kCv3CommandTable.Row(row).planOffset; }

// Delegates to the CORVANE-3 table, first row at the offset.
const char* MnemonicOfPlanOffset(uint16_t offset) { return kCv3CommandTable.MnemonicOfPlanOffset(offset); }

// Delegates to the CORVANE-3 table. On a miss `parameter` is left as the caller set it.
int16_t PlanOffsetOfCode(int32_t code, int32_t& parameter) { return kCv3CommandTable.PlanOffsetOfCode(code, parameter); }

// Delegates to the CORVANE-3 table, which does no folding.
uint16_t PlanOffsetOfCodeParameter(int32_t code, int32_t parameter) {
  return kCv3CommandTable.PlanOffsetOfCodeParameter(code, parameter);
}

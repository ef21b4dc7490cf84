#include "LoggerRecords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "IdentityReplies.h"
#include "Pll.h"
#include "ReplyForm.h"
#include "ReplyUse.h"

namespace cv::logger {

namespace msg = cv::msg::logger;

namespace {

// Leading hexadecimal digits of a field, as the C library's reader takes them: the first
// character that is not a digit ends the number.
unsigned HexField(const std::string& text, size_t pos, size_t length) {
  unsigned value = 0;
  for (size_t i = pos; i < pos + length && i < text.size(); ++i) {
    const int d = cv::HexDigitValue(text[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

}  // namespace

std::string DataReplyFault(const std::string& reply) {
  static constexpr std::string_view kEcho = "*DL";
  if (reply.size() > kDataReplyLength) return cv::reply::LengthFault(reply.size(), kDataReplyLength);
  if (reply.size() < kDataReplyLength) {
    // No value: only the echo, as far as it came, says it answers this query.
    const size_t echo = std::min(reply.size(), kEcho.size());
    return cv::reply::FormFault(std::string_view(reply).substr(0, echo), kEcho.substr(0, echo));
  }
  // The digits of a cell that shows a lone flag are never read.
  const char flag = reply[3];
  return cv::reply::FormFault(reply, flag == '=' || flag == '<' || flag == '>' ? "*DL..xxx" : "*DL.....");
}

std::string DataReplyDoubt(const std::string& reply) {
  // The meter says it holds no value with the echo alone or with "!!"; any other short reply is
  // what a value loses to a dropped byte.
  if (reply.size() >= kDataReplyLength || reply == "*DL" || reply == "*DL!!") return {};
  return cv::reply::LengthFault(reply.size(), kDataReplyLength);
}

cv::reply::FormedReply AskDataReply(const std::function<bool(std::string&)>& ask,
                                    const std::function<bool(const std::string&)>& retake, const std::string& what) {
  // The meter's "no value" is a value kept as much as a figure: a query the line lengthened on its
  // way draws it for a test point that holds one, so it comes twice whatever the line showed.
  return cv::reply::AskValue(cv::reply::Use::Kept, ask, DataReplyFault, DataReplyDoubt, cv::reply::NoSuchAnswer,
                             retake, what);
}

std::string TimeStampReplyFault(const std::string& reply) {
  if (std::string lead = cv::reply::LeadFault(reply, "*TP"); !lead.empty()) return lead;
  // Only the kept part is read; a control byte in it would reach the list, the sheet and the file.
  const std::string_view stamp = std::string_view(reply).substr(3, kTimeStampLength);
  for (char c : stamp) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
      return cv::Format(cv::Msg(cv::msg::FormUnreadableAt), 4, static_cast<int>(3 + stamp.size()),
                        cv::reply::ShownReply(stamp));
  }
  return {};
}

std::string TimeStampReplyDoubt(const std::string& reply) {
  static constexpr std::string_view kTime = "*TPxx:xx:xx", kTimeAndDay = "*TPxx:xx:xx,xx/xx/xx";
  if (reply == "*TP") return {};
  // The shape nearer the reply's length is the one it is told against.
  return cv::reply::FormFault(reply, reply.size() * 2 < kTime.size() + kTimeAndDay.size() ? kTime : kTimeAndDay);
}

std::string NotMeasurableCell() { return cv::Msg(msg::DlNotMeasurable).substr(0, kCellLength); }

const TLoggerFamily& Corvane3LoggerFamily() {
  static const TLoggerFamily family = [] {
    TLoggerFamily f;
    using V = ValueCoding;
    f.measures = {{"LEVEL", false, V::Tenths},    {"V/A", true, V::Tenths},       {"POWER", false, V::Tenths},
                  {"C/N auto", true, V::Tenths}, {"BER(QPSK)", true, V::Ber},    {"BER(QAM)", true, V::Ber},
                  {"BER(COFDM)", true, V::Ber},  {"C/N refer.", true, V::Tenths}};
    f.unitTexts = {"(dBuV)", "(dBmV)", "(dBm)", "(dBuV)"};
    return f;
  }();
  return family;
}

std::string MemoryReplyFault(const std::string& reply, const TLoggerFamily& family) {
  return cv::mem::MemoryReplyFault(reply, family.memoryForm);
}

bool ParseMemoryReply(const std::string& reply, MemoryTable& memories, const LogFn& log,
                      const TLoggerFamily& family) {
  // Every field is read at a fixed place: a reply a byte longer or shorter would give another
  // memory's frequency, units and measure.
  if (!MemoryReplyFault(reply, family).empty()) return false;
  const unsigned number = HexField(reply, 3, 2);
  const bool numberOk = number >= 1 && number <= kItems;
  TLoggerMemory& m = memories[numberOk ? number - 1 : 0];
  m.number = static_cast<uint8_t>(number);
  std::memcpy(m.name, reply.data() + 5, 4);
  m.name[4] = '\0';
  m.band = reply[9];
  m.frequency = static_cast<float>(cv::PllFrequency(m.band, HexField(reply, 11, 4)));
  m.units = static_cast<uint8_t>(reply[family.unitsAt] - '0');
  m.measure = family.MeasureCode(reply[family.measureAt]);
  m.selected = false;
  if (family.IsBer(m.measure)) m.units = 5;
  if (!numberOk) {
    log(cv::Format(cv::Msg(msg::DlBadMemoryNumber), reply));
    return false;
  }
  return true;
}

bool ParseMemoryStatus(const std::string& reply, TLoggerMemory& memory) {
  if (reply.size() < 4) return false;
  memory.selected = reply[3] == '0';
  return true;
}

bool ParseTPStatus(const std::string& reply) { return reply.size() >= 4 && reply[3] == '0'; }

namespace {
// The star and the flag's place: a reply that begins otherwise (a late handshake byte read as a
// blank before it) is no answer in the meter's form, however often it comes.
std::string StatusLeadFault(const std::string& reply) { return cv::reply::LeadFault(reply, "*..."); }
}  // namespace

std::string StatusReplyFault(const std::string& reply) {
  const std::string lead = StatusLeadFault(reply);
  return lead.empty() ? StatusFlagDoubt(reply) : lead;
}

std::string StatusFlagDoubt(const std::string& reply) { return cv::reply::FlagDoubt(reply, 3); }

cv::reply::FormedReply AskStatusReply(const std::function<bool(std::string&)>& ask) {
  return cv::reply::AskInForm(ask, StatusLeadFault, StatusFlagDoubt);
}

std::string ParseDataReply(const TLoggerMemory& memory, const std::string& reply, char decimal,
                           const TLoggerFamily& family) {
  if (!DataReplyInForm(reply) || !DataReplyHasValue(reply)) return {};
  const char flag = reply[3];
  const char sign = reply[4];
  const TMeasureType* type = family.Measure(memory.measure);
  const bool ber = type && type->coding == ValueCoding::Ber;
  std::string cell;
  if (flag == '=') {
    cell = "  ";
  } else if (flag == '<' || flag == '>') {
    cell = {flag, ' '};
  } else {
    return NotMeasurableCell();
  }
  const double value = DataValue(memory, reply, family);
  if (ber && value > 1.0) return NotMeasurableCell();
  std::string number;
  if (ber) {
    // The reply carries no level for a BER value: its sign character is shown as it comes.
    if (sign == '-' && family.berSignShown) cell[1] = '-';
    number = cv::PrintfSci(value, 3, 1, decimal);
  } else {
    if (sign == '-' && value >= 0) cell[1] = '-';
    number = cv::PrintfFixed(value, 5, 1, decimal);
  }
  cell += " " + number;
  if (cell.size() > static_cast<size_t>(kCellLength)) cell.resize(kCellLength);
  return cell;
}

double DataValue(const TLoggerMemory& memory, const std::string& reply, const TLoggerFamily& family) {
  const unsigned word = HexField(reply, 5, 3);
  const TMeasureType* type = family.Measure(memory.measure);
  if (!type) return TenthsInUnits(word, memory.units, false);
  switch (type->coding) {
    case ValueCoding::Ber:
      return cv::DecodeBerWord(word);
    case ValueCoding::Whole:
      return static_cast<float>(word);
    case ValueCoding::Tenths:
      break;
  }
  return TenthsInUnits(word, memory.units, type->relative);
}

float TenthsInUnits(unsigned tenths, int units, bool relative) {
  float value = static_cast<float>(tenths) * 0.1f;
  if (!relative) {
    if (units == 1) value -= 60.0f;
    if (units == 2) value -= 108.75f;
  }
  return value;
}

const char* BandName(char band) {
  if (band == 'S') return "SAT";
  if (band == 'T') return "TER";
  return "???";
}

const char* MeasureName(int measure, const TLoggerFamily& family) {
  const TMeasureType* type = family.Measure(measure);
  return type ? type->name : "???";
}

std::string MeasureText(int measure, const TLoggerFamily& family) {
  static constexpr struct {
    const char* name;
    int id;
  } kWords[] = {{"LEVEL", msg::DlMeasLevel}, {"POWER", msg::DlMeasPower}};
  const char* name = MeasureName(measure, family);
  for (const auto& w : kWords)
    if (std::strcmp(w.name, name) == 0) return cv::Msg(w.id);
  return name;
}

std::string MeasureHeading(int measure, int units, const TLoggerFamily& family) {
  return MeasureText(measure, family) + UnitName(units, measure, family);
}

bool IsRatioMeasure(int measure, const TLoggerFamily& family) {
  const TMeasureType* type = family.Measure(measure);
  return type && type->relative;
}

const char* UnitName(int units, int measure, const TLoggerFamily& family) {
  if (units >= 0 && units <= 3) {
    if (IsRatioMeasure(measure, family)) return "(dB)";
    const TMeasureType* type = family.Measure(measure);
    return units == 0 && type && type->percent ? "(%)" : family.unitTexts[units];
  }
  if (units == 5) return "";
  return "(\?\?\?)";
}

namespace {
bool Begins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

std::string SerialFromRegisterReply(const std::string& reply, size_t replyLength) {
  // A register read is upper-cased and cut after its digits, so "*i2" is the meter's "*I2" and what
  // follows the digits is not read.
  std::string read = reply.substr(0, replyLength);
  for (char& c : read) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!Begins(read, "*I2")) return {};
  // The number's bytes end at the first 00 or FF byte; an "FF" that straddles two bytes
  // ("4F F0") is no end.
  return cv::DecodeHexText(std::string_view(read).substr(3));
}

std::string AskNamedIdentification(LoggerMeter& meter, const std::string& serialQuery, size_t serialReplyLength) {
  std::string text;
  std::string answer;
  // Each asked for again while it comes out of the meter's form; a part that stays so is left out
  // rather than printed on the sheet as the meter's. The line is printed on a report: kept, and
  // confirmed by the caller's transfer (the asks outlive this call).
  auto ask = [&meter, &answer](const char* query, std::string (*fault)(std::string_view)) {
    const cv::reply::FormedReply got = cv::reply::AskValue(
        cv::reply::Use::Kept, [&meter, query](std::string& reply) { return meter.Query(query, reply); },
        [fault](const std::string& reply) { return fault(reply); });
    answer = got.reply;
    return got.InForm();
  };
  // Each piece from the reply's fifth character on, as the meter wrote it.
  const auto fromFifth = [&answer] { return answer.size() > 4 ? answer.substr(4) : std::string(); };
  if (ask("*?NA", cv::reply::NameFault)) text = fromFifth();
  if (ask("*?VE", cv::reply::VersionFault) && Begins(answer, "*VE")) text += " v" + fromFifth();
  std::string serial;
  if (meter.SendCommand("*7205&")) {
    // The register's reply: "*I2" and two hexadecimal digits a byte asked for.
    const cv::reply::FormedReply got = cv::reply::AskValue(
        cv::reply::Use::Kept, [&meter, serialQuery](std::string& reply) { return meter.Query(serialQuery, reply); },
        [serialQuery](const std::string& reply) { return cv::reply::RegisterReplyFault(serialQuery, reply); });
    if (got.InForm()) serial = SerialFromRegisterReply(got.reply, serialReplyLength);
  }
  return text + cv::Msg(msg::DlSerial) + serial;
}

std::string IdentifyConfirmed(const std::function<std::string()>& identify, std::string& fault) {
  fault.clear();
  cv::reply::Transfer transfer;
  const std::string text = identify();
  if (transfer.Confirm()) return text;
  fault = transfer.Fault();
  return identify();
}

void SplitTimeStamp(const std::string& stamp, std::string& time, std::string& day) {
  const size_t comma = stamp.find(',');
  time = stamp.substr(0, comma);
  day.clear();
  if (comma == std::string::npos) return;
  const size_t end = stamp.find(',', comma + 1);
  day = stamp.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
}

std::string ObsRowText(const std::string& equipment, const std::string& comment, const TLoggerFamily& family) {
  if (family.commentLength > 0) return equipment + ". " + comment.substr(0, family.commentLength);
  std::string obs = equipment + ". " + comment;
  if (obs.size() > 255) obs.resize(255);
  return obs;
}

}  // namespace cv::logger

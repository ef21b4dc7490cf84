#pragma once
// The data logger's records, the decoders of the instrument's logger replies, the text tables of
// a memory's band, measurement and units, and one download's result. Plain C++: the dialogs,
// the CSV writer, the sheet and the fuzz targets use them directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LoggerFamily.h"
#include "ReplyForm.h"

namespace cv::logger {

constexpr int kItems = 99;  // memories and test points the instrument keeps

struct TLoggerMemory {
  uint8_t number = 0;  // 1..99; 0 while nothing was received
  char name[5] = {};   // 4 characters and a NUL
  char band = 0;       // 'S' satellite, anything else terrestrial
  float frequency = 0; // MHz
  uint8_t units = 0;   // 0 dBuV, 1 dBmV, 2 dBm, 3 dBuV, 5 none
  uint8_t measure = 0; // 0 level .. 7 C/N referenced
  bool selected = false;
};

struct TLoggerTP {
  uint8_t number = 0;     // 1..99
  std::string name;       // at most 8 characters
  bool selected = false;
  std::string timeStamp;  // "hh:mm:ss,dd/mm/yy"; empty before firmware 2.45
};

using MemoryTable = std::array<TLoggerMemory, kItems>;
using TPTable = std::array<TLoggerTP, kItems>;

constexpr int kTPNameLength = 8;
constexpr int kTimeStampLength = 19;
constexpr int kCellLength = 15;

inline bool IsBerMeasure(int measure) { return measure >= 4 && measure <= 6; }

using LogFn = std::function<void(const std::string&)>;

// A "*?SR" reply as the family's meter writes it: the family's memory record, of the form its
// memory editor reads (cv::mem::MemoryReplyFault). Why a reply is not so, empty when it is: a
// reply out of form is asked for again and never read.
std::string MemoryReplyFault(const std::string& reply, const TLoggerFamily& family = Corvane3LoggerFamily());
// "*?SR" reply: fills the record its number field names. A reply out of the family's form changes
// nothing and fails; a number outside 1..99 fills memory 1's record and fails with a log line.
bool ParseMemoryReply(const std::string& reply, MemoryTable& memories, const LogFn& log,
                      const TLoggerFamily& family = Corvane3LoggerFamily());
// "*?DSM" reply for `memory`: selected when character 3 is '0'; shorter than 4 characters fails.
bool ParseMemoryStatus(const std::string& reply, TLoggerMemory& memory);
// "*?DST" reply: whether the test point is selected.
bool ParseTPStatus(const std::string& reply);
// "*?DSM" and "*?DST" of every family's logger as the meters write them ("*SM0", "*ST1", "*DS0"):
// "*", two letters and the flag, '0' or '1', at character 3; what follows it is not read. Why a
// reply is not so: shorter than 4 characters, no star first, or another character where the
// flag stands.
std::string StatusReplyFault(const std::string& reply);
// A byte doubled or dropped before the flag moves another character there: why a reply of at
// least 4 characters is in doubt, empty when its flag is '0' or '1'.
std::string StatusFlagDoubt(const std::string& reply);
// Asks a selection flag (`ask`: true when a reply line came) until it comes in form. A flag in
// doubt is asked again; one that came alike at every ask is the meter's own, not the line's: it
// is taken, and the decoders read it as they read any reply. One that changed between the asks
// comes back with its fault; so does a reply shorter than 4 characters or without its star.
cv::reply::FormedReply AskStatusReply(const std::function<bool(std::string&)>& ask);
// A "*?DL" reply as the meters write it: "*DL", the flag, the sign and three hexadecimal digits;
// or shorter, for a test point where the meter holds no value of the memory ("*DL!!"), which
// leaves the cell empty. What would read as another value is out of form: a reply longer than
// 8 characters (a byte doubled shifts the digits), digits of a flagged value ('<', '=', '>') that
// are no hexadecimal digits, another query's reply. Why a reply is not so (words for the
// person), empty when it is; a reply out of form is asked for again and never read.
std::string DataReplyFault(const std::string& reply);
inline bool DataReplyInForm(const std::string& reply) { return DataReplyFault(reply).empty(); }
constexpr size_t kDataReplyLength = 8;
// A reply in form that carries a value; a shorter one is the meter's "no value".
inline bool DataReplyHasValue(const std::string& reply) { return reply.size() >= kDataReplyLength; }
// A reply shorter than a value that is neither of the meter's own ways of saying it holds none
// ("*DL", "*DL!!") is in doubt: why, empty when not.
std::string DataReplyDoubt(const std::string& reply);
// Asks a value (`ask`: true when a reply line came) until it comes in form and beyond doubt, or
// alike at every ask (a short reply the meter keeps writing leaves the cell empty). The value is
// kept, and verified by the line's evidence (cv::reply::AskValue): `retake` keeps the meter's
// reply should the transfer's confirmation find it held otherwise, `what` names it.
cv::reply::FormedReply AskDataReply(const std::function<bool(std::string&)>& ask,
                                    const std::function<bool(const std::string&)>& retake = nullptr,
                                    const std::string& what = {});
// A "*?TP" reply: "*TP" and the stamp's text as the meter writes it, of which the first
// kTimeStampLength characters are kept; the meters' firmware differ in the shape of the time and
// the day. Why a reply is not so (another query's reply, a control byte in the kept text), empty
// when it is: a reply out of form is asked for again and never kept.
std::string TimeStampReplyFault(const std::string& reply);
// Whether a "*?TP" reply in form may be a byte fault's: any shape but no stamp, "hh:mm:ss" and
// "hh:mm:ss,dd/mm/yy" (a doubled or dropped byte of those gives another shape). Why, in words;
// empty when it is one of them. A doubtful stamp is asked again and kept only when it comes alike
// at every ask (cv::reply::AskInForm).
std::string TimeStampReplyDoubt(const std::string& reply);
// "*?DL" reply of `memory`: the cell text (at most 15 characters; empty for a reply out of form
// or without a value).
// Its number is DataValue's, so every tool that shows a logged value shows the same one. A flag
// other than '=', '<' and '>', or a BER above 1 (no error rate), is a value the meter could not
// measure: the cell says so rather than show a figure or a lone letter as a reading.
std::string ParseDataReply(const TLoggerMemory& memory, const std::string& reply, char decimal,
                           const TLoggerFamily& family = Corvane3LoggerFamily());

// The cell of a value the meter could not measure, in the program's language.
std::string NotMeasurableCell();
// The number of a "*?DL" reply in form for `memory`: a BER, or the tenths in
// the unit the value is shown in (TenthsInUnits).
double DataValue(const TLoggerMemory& memory, const std::string& reply,
                 const TLoggerFamily& family = Corvane3LoggerFamily());
// Tenths of dBuV or dB in the unit they are shown in: a level takes the offset of the memory's
// units (dBmV, dBm); a ratio carries no level unit and is never shifted.
float TenthsInUnits(unsigned tenths, int units, bool relative);

const char* BandName(char band);
const char* MeasureName(int measure, const TLoggerFamily& family = Corvane3LoggerFamily());
// The name as the result sheet shows and prints it, in the program's language (Windows-1252): the
// names that are words ("LEVEL", "POWER") have texts of the message table; the others are the
// trade's abbreviations (C/N, BER, MER, V/A) and read alike everywhere.
std::string MeasureText(int measure, const TLoggerFamily& family = Corvane3LoggerFamily());
// MeasureText directly followed by UnitName: the sheet's heading of a memory ("NIVEL(dBuV)").
std::string MeasureHeading(int measure, int units, const TLoggerFamily& family = Corvane3LoggerFamily());
bool IsRatioMeasure(int measure, const TLoggerFamily& family = Corvane3LoggerFamily());
const char* UnitName(int units, int measure, const TLoggerFamily& family = Corvane3LoggerFamily());

// One download: what was asked for, the memory records as they were, the test points' time
// stamps and one cell per memory and test point. The writers and the sheet read it, so a later
// change of the selection on screen cannot shift its columns. Test-point names are read from the
// dialog's live table, so a rename after the download shows.
struct TLoggerDownload {
  const TLoggerFamily* family = &Corvane3LoggerFamily();  // the meter's types and texts
  bool timeColumns = false;          // time stamps were read (the family's firmware or always)
  std::vector<int> wantedTPs;        // 0-based positions, ascending
  std::vector<int> wantedMemories;   // 0-based positions, ascending
  std::vector<TLoggerMemory> memories;   // one per wanted memory
  std::vector<std::string> timeStamps;   // one per wanted test point
  std::vector<std::vector<std::string>> cells;  // [memory ordinal][test-point ordinal]

  int MemoryCount() const { return static_cast<int>(wantedMemories.size()); }
  int TPCount() const { return static_cast<int>(wantedTPs.size()); }
};

// The result sheet's identification of a meter that names itself: the model ("*?NA"), " v" and
// the version ("*?VE"), each the reply from its fifth character on whatever its shape, ". Serial: "
// and the serial number that `serialQuery` reads after the access code. A part the meter does not
// give stays empty. Each part is kept (cv::reply::Use::Kept): the caller's transfer confirms them,
// and `meter` outlives that confirm.
std::string AskNamedIdentification(LoggerMeter& meter, const std::string& serialQuery, size_t serialReplyLength);
// The result sheet's identification line as `identify` reads it, its parts kept values: in a
// transfer of its own, so a clean line asks each once; when the transfer's confirm finds a part
// the meter gives otherwise than it was taken (or not alike twice), the line is read once more,
// each part now until two asks agree, and `fault` says why.
std::string IdentifyConfirmed(const std::function<std::string()>& identify, std::string& fault);
// The serial number in a register reply: the characters read are the first `replyLength`,
// upper-cased; the number ends at a 00 or FF byte. Empty unless the reply begins "*I2" ("*i2").
std::string SerialFromRegisterReply(const std::string& reply, size_t replyLength);

// The two pieces of a time stamp cut at its first comma ("10:21:05,03/04/05"): time and day,
// each empty when missing.
void SplitTimeStamp(const std::string& stamp, std::string& time, std::string& day);

// The printed sheet's "OBS:" row: the equipment text, ". " and the comment, which the family's
// `commentLength` bounds (without one the whole row is cut at 255 characters).
std::string ObsRowText(const std::string& equipment, const std::string& comment, const TLoggerFamily& family);

}  // namespace cv::logger

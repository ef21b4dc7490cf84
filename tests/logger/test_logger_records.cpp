// The data logger's decoders, text tables, CSV file and print metrics, without an instrument.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CsvTable.h"
#include "LoggerCsv.h"
#include "LoggerPrintMetrics.h"
#include "LoggerMemoryForms.h"
#include "LoggerRecords.h"
#include "ByteFaults.h"
#include "CsvReadBack.h"
#include "Messages.h"
#include "PythonCsv.h"
#include "SaveLimits.h"

using namespace cv::logger;

namespace {

TLoggerMemory Memory(int number, const char* name, char band, float mhz, int units, int measure) {
  TLoggerMemory m;
  m.number = static_cast<uint8_t>(number);
  std::snprintf(m.name, sizeof m.name, "%.4s", name);
  m.band = band;
  m.frequency = mhz;
  m.units = static_cast<uint8_t>(units);
  m.measure = static_cast<uint8_t>(measure);
  return m;
}

// A 42-character "*SR" record with the fields the logger reads.
std::string SrRecord(const char* number, const char* name, char band, const char* word, char units, char measure) {
  std::string r = std::string("*SR") + number + name + band + "0" + word + "00001" + units + "0" + measure;
  r.resize(42, '0');
  return r;
}

}  // namespace

// The reply decoders as one table: the cell text of "*?DL" replies, and what "*?SR" replies do
// to the memory table.
TEST(LoggerDecoders, DataRepliesGiveTheirCells) {
  const TLoggerMemory dbuv = Memory(1, "LEV", 'T', 100, 0, 0), dbmv = Memory(2, "LEV", 'T', 100, 1, 0),
                      dbm = Memory(3, "POW", 'T', 100, 2, 2), cnAutoDbm = Memory(4, "CN", 'T', 100, 2, 3),
                      vaDbmv = Memory(5, "VA", 'T', 100, 1, 1), ber = Memory(6, "BER", 'S', 1200, 5, 4);
  struct Row {
    const char* name;
    const TLoggerMemory& memory;
    const char* reply;
    char decimal;
    const char* cell;
  } rows[] = {
      {"'=' dBuV, the Part's example", dbuv, "*DL=+1F4", ',', "    50,0"},
      {"'=' dBmV loses 60", dbmv, "*DL=+1F4", ',', "   -10,0"},
      {"'>' with 20.0", dbuv, "*DL>+0C8", '.', ">   20.0"},
      {"'<' keeps its place", dbuv, "*DL<+0C8", '.', "<   20.0"},
      {"flag 'E': no measure", dbuv, "*DLE+1F4", '.', "not measurable"},
      {"flag '!': no measure", ber, "*DL!-2FB", '.', "not measurable"},
      {"flag '?': no measure", dbuv, "*DL?+000", '.', "not measurable"},
      {"BER of 1 is a rate", ber, "*DL=+020", '.', "   1.0E+00"},
      {"BER above 1 is no rate", ber, "*DL=+17F", '.', "not measurable"},
      {"BER of 5E+06 is no rate", ber, "*DL<+0A6", '.', "not measurable"},
      {"a level above 1 is a level", dbuv, "*DL=+0A6", '.', "    16.6"},
      {"BER word 0x2FB", ber, "*DL=+2FB", '.', "   2.3E-04"},
      {"BER with the locale's mark", ber, "*DL=+2FB", ',', "   2,3E-04"},
      {"BER '-' is shown", ber, "*DL=-2FB", '.', " - 2.3E-04"},
      {"dBm loses 108.75", dbm, "*DL=+1F4", '.', "   -58.8"},
      {"C/N auto in dBm keeps its value", cnAutoDbm, "*DL=+1F4", '.', "    50.0"},
      {"V/A in dBmV keeps its value", vaDbmv, "*DL=+0C8", '.', "    20.0"},
      {"'-' with a level of 0", dbuv, "*DL=-000", '.', " -   0.0"},
      {"'-' with a level above 0", dbuv, "*DL>-0C8", '.', ">-  20.0"},
      {"'-' with a negative level adds nothing", dbmv, "*DL=-0C8", '.', "   -40.0"},
      {"lower-case hex digits", dbuv, "*DL=+1f4", '.', "    50.0"},
      {"top of the 12 bits", dbuv, "*DL=+FFF", '.', "   409.5"},
      {"no value held: empty", dbuv, "*DL!!", '.', ""},
      {"the echo alone: empty", dbuv, "*DL", '.', ""},
      {"short reply: empty", dbuv, "*DL=+1F", '.', ""},
      {"a lone flag's digits are not read", dbuv, "*DLE+---", '.', "not measurable"},
      {"long reply: empty", dbuv, "*DL=+1F40", '.', ""},
      {"garbled digit: empty", dbuv, "*DL=+1G4", '.', ""},
      {"another reply: empty", dbuv, "*SM0", '.', ""},
      {"empty reply", dbuv, "", '.', ""},
  };
  for (const Row& r : rows) EXPECT_EQ(ParseDataReply(r.memory, r.reply, r.decimal), r.cell) << r.name;
}

// One byte more or less from the cable: asked again (a longer reply), an empty cell (a shorter one
// reads as the meters' own "no value"), or what the reply itself reads, for every kind of value;
// never another value.
TEST(LoggerDecoders, ADataReplyWithOneByteMoreOrLessIsRefusedOrReadAlike) {
  for (const TLoggerMemory& memory : {Memory(1, "LEV", 'T', 100, 0, 0), Memory(2, "LEV", 'T', 100, 1, 0),
                                      Memory(3, "VA", 'T', 100, 2, 1), Memory(6, "BER", 'S', 1200, 5, 4)}) {
    SCOPED_TRACE(memory.measure);
    cvtest::ExpectEveryByteFaultRefusedOrAlike<std::string>(
        {"*DL=+1F4", "*DL<-0C8", "*DL>+FFF", "*DL=-2FB", "*DLE+000", "*DL=+000"},
        [&memory](const std::string& reply) -> std::optional<std::string> {
          const std::string cell = ParseDataReply(memory, reply, '.');
          if (cell.empty()) return {};
          return cell;
        });
  }
}

// What the download does with a "*?DL" reply: a value of 8 characters, or fewer for a value the
// meter does not hold, which leaves the cell empty; asked again only what would read as another
// value (a byte more shifts the digits, a flagged value's digits garbled) or is no reply to it.
TEST(LoggerDecoders, AValueReplyIsAskedAgainOnlyWhereItWouldReadWrong) {
  // A short reply other than the meter's own "no value" may be a value that lost a byte: in doubt.
  const struct Row {
    const char* reply;
    const char* why;  // empty: in form
    bool value;
    const char* doubt = "";
  } rows[] = {{"*DL=+1F4", "", true},
              {"*DLE+000", "", true},
              {"*DL?-???", "", true},
              {"*DL!!", "", false},
              {"*DL!!!", "", false, "6 characters where the meter writes 8"},
              {"*DL", "", false},
              {"*D", "", false, "2 characters where the meter writes 8"},
              {"", "", false, "0 characters where the meter writes 8"},
              {"*DL=+1F", "", false, "7 characters where the meter writes 8"},
              {"*DL!", "", false, "4 characters where the meter writes 8"},
              {"*DL=+1F44", "9 characters where the meter writes 8", false},
              {"*DL!!!!!!", "9 characters where the meter writes 8", false},
              {"*DL=+1G4", "characters 6 to 8 unreadable (1G4)", false},
              {"*DL<-G00", "characters 6 to 8 unreadable (G00)", false},
              {"*SM0", "\"S\" at character 2 where the meter writes \"D\"", false},
              {"*DDL!!", "\"D\" at character 3 where the meter writes \"L\"", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    if (!*r.why) {
      EXPECT_EQ(DataReplyDoubt(r.reply), r.doubt);
    }
    EXPECT_EQ(DataReplyFault(r.reply), r.why);
    EXPECT_EQ(DataReplyInForm(r.reply) && DataReplyHasValue(r.reply), r.value);
  }
}

// A time stamp is "*TP" and the text the meter writes, of which 19 characters are kept. Any shape
// is in form; only none, the time, and the time and the day are beyond doubt: a byte one more or
// less from the cable (a shifted day, a stamp cut short) gives another shape, which is asked again.
TEST(LoggerDecoders, ATimeStampIsTakenInAnyShapeAndOnlyTheUsualOnesBeyondDoubt) {
  struct Row {
    const char* reply;
    const char* fault;  // empty: in form
    const char* doubt;  // empty: beyond doubt
  } rows[] = {{"*TP", "", ""},
              {"*TP10:05:05", "", ""},
              {"*TP10:21:05,03/04/05", "", ""},
              {"*TP10:21:05,03/04/055", "", "21 characters where the meter writes 20"},
              {"*TP10:21:05,3/04/05", "", "19 characters where the meter writes 20"},
              {"*TP10:0505", "", "10 characters where the meter writes 11"},
              {"*TP10;05:05", "", "\";\" at character 6 where the meter writes \":\""},
              {"*TP10:21:05;03/04/05", "", "\";\" at character 12 where the meter writes \",\""},
              {"*TP1G:21:05,03/04/05", "", "unreadable"},
              {"*TP10:21:05,03/04/2005", "", "22 characters where the meter writes 20"},
              {"*TP2005-04-03 10:21", "", "19 characters where the meter writes 20"},
              // Only the kept characters are read: a control byte past them is not.
              {"*TP10:21:05,03/04/2005\x01", "", "23 characters"},
              {"*TP10:21\x01", "characters 4 to 9 unreadable (10:21<01>)", ""},
              {"*TP\x7f", "characters 4 to 4 unreadable (<7F>)", ""},
              {"*DL10:05:05", "\"D\" at character 2 where the meter writes \"T\"", ""},
              {"", "0 characters where the meter writes at least 3", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    const std::string fault = TimeStampReplyFault(r.reply);
    EXPECT_EQ(fault, r.fault);
    if (!fault.empty()) continue;
    const std::string doubt = TimeStampReplyDoubt(r.reply);
    if (!*r.doubt) {
      EXPECT_EQ(doubt, "");
    } else {
      EXPECT_NE(doubt.find(r.doubt), std::string::npos) << doubt;
    }
  }
  // A byte fault of a usual stamp is out of form or in doubt, never taken at the first ask.
  cvtest::ExpectEveryByteFaultRefusedOrAlike<std::string>(
      {"*TP10:05:05", "*TP10:21:05,03/04/05", "*TP23:59:59,31/12/99"},
      [](const std::string& reply) -> std::optional<std::string> {
        if (!TimeStampReplyFault(reply).empty() || !TimeStampReplyDoubt(reply).empty()) return {};
        return reply.substr(3);
      });
}

// "*?DSM" and "*?DST": "*", two letters and the flag '0' or '1' at character 3, the rest unread.
TEST(LoggerDecoders, ASelectionFlagIsTakenInEveryFormTheMetersWrite) {
  const struct Row {
    const char* reply;
    const char* why;  // empty: in form
    bool selected;
  } rows[] = {{"*SM0", "", true},
              {"*ST1", "", false},
              {"*DS0", "", true},
              {"*DS1", "", false},
              {"*DS0 ", "", true},
              {"*SM00", "", true},
              {"*DS", "3 characters where the meter writes at least 4", false},
              {"", "0 characters where the meter writes at least 4", false},
              {"*DDS0", "\"S\" at character 4 where the meter writes one of \"0\", \"1\"", false},
              {"**SM1", "\"M\" at character 4 where the meter writes one of \"0\", \"1\"", false},
              {"*DS2", "\"2\" at character 4 where the meter writes one of \"0\", \"1\"", false},
              {" *DS1", "\" \" at character 1 where the meter writes \"*\"", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    EXPECT_EQ(StatusReplyFault(r.reply), r.why);
    if (*r.why) continue;
    EXPECT_EQ(ParseTPStatus(r.reply), r.selected);
    TLoggerMemory memory;
    EXPECT_TRUE(ParseMemoryStatus(r.reply, memory));
    EXPECT_EQ(memory.selected, r.selected);
  }
  // A byte doubled or dropped is told, or leaves the flag where it was: never the other flag.
  for (const char* good : {"*SM0", "*DS1", "*ST1"})
    for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf(good)) {
      if (f.what.find("put in") != std::string::npos || !StatusReplyFault(f.reply).empty()) continue;
      EXPECT_EQ(ParseTPStatus(f.reply), ParseTPStatus(good)) << f.what << ": " << f.reply;
    }
}

// A flag in doubt is asked again: the meter's own comes back, or the same reply at every ask,
// which is read as it is; one that changes from ask to ask keeps its fault, and so does a reply
// too short to hold a flag or without its star, however often it comes.
TEST(LoggerDecoders, ASelectionFlagIsAskedAgainUntilItComesInFormOrAlike) {
  const struct Row {
    std::vector<std::string> came;  // the replies in turn; past the end, no reply
    int asked;
    const char* reply;
    bool taken;
  } rows[] = {{{"*DS0"}, 1, "*DS0", true},
              {{"*DDS0", "*DS0"}, 2, "*DS0", true},
              {{"*DS", "*DSS1", "*DS1"}, 3, "*DS1", true},
              {{"*DDS0", "*DDS0", "*DDS0"}, 3, "*DDS0", true},
              {{"*DS", "*DS", "*DS"}, 3, "*DS", false},
              {{" *DS1", " *DS1", " *DS1"}, 3, " *DS1", false},
              {{"*DDS0", "*DSS0", "*DDS0"}, 3, "*DDS0", false},
              {{"*DDS0"}, 2, "", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.came));
    size_t next = 0;
    const cv::reply::FormedReply got = AskStatusReply([&](std::string& reply) {
      if (next == r.came.size()) return false;
      reply = r.came[next++];
      return true;
    });
    EXPECT_EQ(got.asked, r.asked);
    EXPECT_EQ(got.reply, r.reply);
    EXPECT_EQ(got.InForm(), r.taken);
    EXPECT_EQ(got.fault.empty(), r.taken || !got.answered);
  }
}

TEST(LoggerDecoders, MemoryRepliesFillTheRecordTheirNumberNames) {
  struct Row {
    const char* name;
    std::string reply;
    bool ok;
    int slot;  // 0-based record changed, -1: none
    TLoggerMemory expected;
    std::vector<std::string> log;
  } rows[] = {
      {"terrestrial level", SrRecord("05", "ABCD", 'T', "0cfb", '1', '0'), true, 4,
       Memory(5, "ABCD", 'T', 127.25f, 1, 0), {}},
      {"satellite, upper-case hex", SrRecord("63", "SAT1", 'S', "3BEC", '0', '2'), true, 98,
       Memory(99, "SAT1", 'S', 1438.0f, 0, 2), {}},
      {"BER forces no unit", SrRecord("0A", "BERQ", 'S', "3BEC", '2', '5'), true, 9,
       Memory(10, "BERQ", 'S', 1438.0f, 5, 5), {}},
      {"number 00 fills memory 1", SrRecord("00", "ZERO", 'T', "0cfb", '0', '0'), false, 0,
       Memory(0, "ZERO", 'T', 127.25f, 0, 0), {"Memory number out of range in SR answer: "}},
      {"number 64 fills memory 1", SrRecord("64", "BIG!", 'T', "0cfb", '0', '0'), false, 0,
       Memory(100, "BIG!", 'T', 127.25f, 0, 0), {"Memory number out of range in SR answer: "}},
      {"37 characters change nothing", SrRecord("05", "ABCD", 'T', "0cfb", '1', '0').substr(0, 37), false, -1, {}, {}},
      {"a byte doubled changes nothing", "*SR08M008S02BB8400808000080000032017CDC85DC", false, -1, {}, {}},
  };
  for (const Row& r : rows) {
    MemoryTable table;
    for (int i = 0; i < kItems; ++i) table[i] = Memory(i + 1, "OLD", 'T', 1.0f, 3, 7), table[i].selected = true;
    const MemoryTable before = table;
    std::vector<std::string> log;
    EXPECT_EQ(ParseMemoryReply(r.reply, table, [&](const std::string& l) { log.push_back(l); }), r.ok) << r.name;
    ASSERT_EQ(log.size(), r.log.size()) << r.name;
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].rfind(r.log[i], 0), 0u) << r.name << ": " << log[i];
    for (int i = 0; i < kItems; ++i) {
      const TLoggerMemory& got = table[i];
      const TLoggerMemory& want = i == r.slot ? r.expected : before[i];
      EXPECT_EQ(got.number, want.number) << r.name << " record " << i;
      EXPECT_STREQ(got.name, want.name) << r.name << " record " << i;
      EXPECT_EQ(got.band, want.band) << r.name << " record " << i;
      EXPECT_FLOAT_EQ(got.frequency, want.frequency) << r.name << " record " << i;
      EXPECT_EQ(got.units, want.units) << r.name << " record " << i;
      EXPECT_EQ(got.measure, want.measure) << r.name << " record " << i;
      EXPECT_EQ(got.selected, i == r.slot ? false : true) << r.name << " record " << i;
    }
  }
}

// The "*?SR" record is the memory editor's: 42 characters, 38 for BER COFDM, its hexadecimal
// fields in either case. A record the line lengthened or shortened is refused, never read shifted.
TEST(LoggerDecoders, MemoryRecordsAreTakenOnlyInTheMetersForm) {
  const std::string level = "*SR08M008S02b8400808000080000032017cdc85dc";
  cvtest::ExpectLoggerMemoryRecordsTakenOnlyInForm(
      Corvane3LoggerFamily(),
      {level, "*SR08M008S02B8400808000080000032017CDC85DC", SrRecord("05", "ABCD", 'T', "0cfb", '1', '0'),
       "*SR0aBERQS13bec00001034326b6c0a8c17cdc85dc", "*SR0bBERCT406cf0000000632032017cdc028f",
       "*SR0cCNRFT006cf10000107030000032017cdc0d48"});
  // The cable's doubled 13th character: the frequency would read 919.50 where the meter holds
  // 913.00.
  EXPECT_EQ(MemoryReplyFault("*SR08M008S02BB8400808000080000032017CDC85DC"), "43 characters where the meter writes 42");
  EXPECT_EQ(MemoryReplyFault("*SR08M008S02b840080800008000003201#cdc85dc"), "LNB frequency unreadable (1#cdc)");
}

TEST(LoggerDecoders, StatusRepliesReadCharacterThree) {
  TLoggerMemory m;
  EXPECT_TRUE(ParseMemoryStatus("*SM0", m));
  EXPECT_TRUE(m.selected);
  EXPECT_TRUE(ParseMemoryStatus("*SM1", m));
  EXPECT_FALSE(m.selected);
  m.selected = true;
  EXPECT_FALSE(ParseMemoryStatus("*SM", m));
  EXPECT_TRUE(m.selected) << "a short reply leaves the flag";
  EXPECT_TRUE(ParseTPStatus("*ST0"));
  EXPECT_FALSE(ParseTPStatus("*ST1"));
  EXPECT_FALSE(ParseTPStatus("*ST"));
}

// The serial number of a register reply cut after the digits of the bytes asked for (the
// CORVANE-3's and DV-800's nine, the CORVANE-4's sixteen), in either case, ending at a 00 or FF
// byte; nothing of a reply that is no register's.
TEST(LoggerDecoders, TheSerialNumberIsReadFromTheBytesAskedFor) {
  const struct {
    const char* reply;
    size_t length;
    const char* serial;
  } rows[] = {
      {"*I2534E31323334353637", 21, "SN1234567"},
      {"*I2534E313233343536374142", 21, "SN1234567"},
      {"*i2534e313233343536374142", 21, "SN1234567"},
      {"*I2534E3132FF3435363741", 21, "SN12"},
      {"*I24142434445464748494A4B4C4D4E4F505152", 35, "ABCDEFGHIJKLMNOP"},
      {"*I3534E31323334353637", 21, ""},
  };
  for (const auto& r : rows) EXPECT_EQ(SerialFromRegisterReply(r.reply, r.length), r.serial) << r.reply;
}

TEST(LoggerTexts, BandMeasureAndUnitTexts) {
  EXPECT_STREQ(BandName('S'), "SAT");
  EXPECT_STREQ(BandName('T'), "TER");
  EXPECT_STREQ(BandName('x'), "???");
  const char* measures[] = {"LEVEL", "V/A", "POWER", "C/N auto", "BER(QPSK)", "BER(QAM)", "BER(COFDM)", "C/N refer."};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(MeasureName(i), measures[i]) << i;
  EXPECT_STREQ(MeasureName(8), "???");
  EXPECT_STREQ(MeasureName(-1), "???");
  struct Row {
    int units, measure;
    const char* text;
  } rows[] = {{0, 0, "(dBuV)"}, {1, 0, "(dBmV)"}, {2, 2, "(dBm)"}, {3, 0, "(dBuV)"}, {0, 1, "(dB)"},
              {2, 3, "(dB)"},   {3, 7, "(dB)"},   {5, 4, ""},       {5, 0, ""},       {4, 0, "(\?\?\?)"},
              {4, 1, "(\?\?\?)"},  {9, 0, "(\?\?\?)"}};
  for (const Row& r : rows) EXPECT_STREQ(UnitName(r.units, r.measure), r.text) << r.units << "/" << r.measure;
}

// ---------------------------------------------------------------------------------------------
// CSV files, compared byte for byte with the golden files (the date is fixed here).

namespace {

struct GoldenCase {
  const char* file;
  TLoggerDownload download;
  TPTable tps;
  TLoggerCsvStyle style;
  const TLoggerReport* report = nullptr;
};

TPTable DefaultTPs() {
  TPTable t;
  for (int i = 0; i < kItems; ++i) t[i].number = static_cast<uint8_t>(i + 1), t[i].name = "TP" + std::to_string(i + 1);
  return t;
}

// Memories 2 (level dBuV), 5 (BER QPSK, satellite) and 7 (power dBm); test points 1, 3 and 4 with
// every kind of cell and an empty and a comma-less time stamp.
GoldenCase Mixed(bool firmware245, char list, char decimal) {
  GoldenCase c;
  TLoggerDownload& d = c.download;
  d.timeColumns = firmware245;
  d.wantedMemories = {1, 4, 6};
  d.wantedTPs = {0, 2, 3};
  d.memories = {Memory(2, "LEV1", 'T', 175.25f, 0, 0), Memory(5, "BERS", 'S', 1438.0f, 5, 4),
                Memory(7, "POW\xC9", 'T', 48.25f, 2, 2)};
  if (firmware245) d.timeStamps = {"10:21:05,03/04/05", "", "11:00:00"};
  else d.timeStamps = {"", "", ""};
  const char* replies[3][3] = {{"*DL=+1F4", "*DL>+0C8", "*DL=-000"},
                               {"*DL=+2FB", "*DL<-2FB", "*DLE+000"},
                               {"*DL=+1F4", "*DL=+1", "*DL=+3E8"}};
  d.cells.assign(3, std::vector<std::string>(3));
  for (int m = 0; m < 3; ++m)
    for (int t = 0; t < 3; ++t) d.cells[m][t] = ParseDataReply(d.memories[m], replies[m][t], decimal);
  c.tps = DefaultTPs();
  c.tps[2].name = "R\xE9sidenc";  // renamed after the download, Windows-1252 bytes
  c.style = {list, decimal, "9/12/2026", "23:05"};
  return c;
}

// "All" memories with none received: every memory record still cleared.
GoldenCase AllNoneReceived() {
  GoldenCase c;
  TLoggerDownload& d = c.download;
  d.timeColumns = true;
  for (int i = 0; i < kItems; ++i) d.wantedMemories.push_back(i), d.memories.push_back(TLoggerMemory{});
  d.wantedTPs = {0};
  d.timeStamps = {"09:00:00,01/01/26"};
  d.cells.assign(kItems, std::vector<std::string>(1));
  c.tps = DefaultTPs();
  c.style = {';', ',', "1/1/2026", "9:00"};
  return c;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

size_t Cells(const std::string& line, char separator) { return std::count(line.begin(), line.end(), separator); }

}  // namespace

TEST(LoggerCsv, GoldenFiles) {
  static const TLoggerReport report{"Job 17", "Client \xC0", "V2.45. Serial: CV3-0427", "roof"};
  std::vector<GoldenCase> cases;
  cases.push_back(Mixed(true, ';', ','));
  cases.back().file = "fw245_semicolon.csv";
  cases.push_back(Mixed(false, ',', '.'));
  cases.back().file = "fw244_comma.csv";
  cases.push_back(Mixed(true, ';', ','));
  cases.back().file = "sheet_report.csv";
  cases.back().report = &report;
  cases.push_back(AllNoneReceived());
  cases.back().file = "all_none_received.csv";
  const bool update = qEnvironmentVariableIsSet("CV_UPDATE_GOLDEN");
  for (const GoldenCase& c : cases) {
    const std::string text = CsvFileText(c.download, c.tps, c.style, c.report);
    const std::string path = std::string(CV_TEST_DATA_DIR "/logger/") + c.file;
    if (update) std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(path)) << c.file;

    // Every heading and data line has one cell per column, and the CSV viewer reads the file.
    const std::vector<std::string> lines = SplitLines(text);
    const size_t comments = c.report ? 5 : 1;
    ASSERT_EQ(lines.size(), comments + 5 + c.download.TPCount()) << c.file;
    const size_t columns = c.download.MemoryCount() + (c.download.timeColumns ? 3 : 1);
    for (size_t i = comments; i < lines.size(); ++i)
      EXPECT_EQ(Cells(lines[i], c.style.listSeparator), columns) << c.file << " line " << i + 1 << ": " << lines[i];
    cv::CsvTable table;
    ASSERT_TRUE(cv::ReadCsvFile(path, c.style.listSeparator, table)) << c.file;
    EXPECT_EQ(table.rows.size(), lines.size()) << c.file;
    EXPECT_EQ(table.rows[comments][0], c.download.timeColumns ? " " : "Num:") << c.file;
  }
}

TEST(LoggerCsv, TimeStampPiecesAlwaysMakeTwoFields) {
  struct Row {
    const char* stamp;
    const char* time;
    const char* day;
  } rows[] = {{"10:21:05,03/04/05", "10:21:05", "03/04/05"},
              {"", "", ""},
              {"10:21:05", "10:21:05", ""},
              {",03/04/05", "", "03/04/05"},
              {"a,b,c", "a", "b"}};
  for (const Row& r : rows) {
    std::string time, day;
    SplitTimeStamp(r.stamp, time, day);
    EXPECT_EQ(time, r.time) << r.stamp;
    EXPECT_EQ(day, r.day) << r.stamp;
  }
}

// ---------------------------------------------------------------------------------------------
// Print metrics by printer size.

TEST(LoggerPrint, PaginationByPrinterSize) {
  struct Row {
    const char* name;
    TPrinterInfo printer;
    PrintLayout layout;
    bool timeStamps;
    int tps, memories;
    int lineHeight, columnWidth, timeStampWidth, rowsPerPage, columnsPerPage, rowPages, columnPages;
  } rows[] = {
      // A4 at 300 dpi, 10 points: pX = pY = 42, lh 58, colW 9 x 33.6 = 302, tsW 17 x 29.4 = 499.
      {"A4 300 dpi rows 2.45", {300, 300, 2480, 3508, 3508, 0, 10}, PrintLayout::TPInRows, true, 40, 20,
       58, 302, 499, (3508 - 500 - 200 - 174) / 58, (2480 - 302 - 499 - 300) / 302, 1, 5},
      {"A4 300 dpi rows 2.44: no time column", {300, 300, 2480, 3508, 3508, 0, 10}, PrintLayout::TPInRows, false, 40,
       20, 58, 302, 0, 45, (2480 - 302 - 300) / 302, 1, 4},
      {"A4 300 dpi columns 2.44 keeps the time column", {300, 300, 2480, 3508, 3508, 0, 10}, PrintLayout::TPInColumns,
       false, 40, 20, 58, 302, 499, 4, 45, 10, 1},
      // The bottom margin is the larger of the unprintable strip and 200 x dpi / 300.
      {"unprintable strip at the bottom", {300, 300, 2480, 3300, 3508, 100, 10}, PrintLayout::TPInRows, true, 40, 20,
       58, 302, 499, (3300 - 500 - 200 - 174) / 58, 4, 1, 5},
      // 600 dpi, 8 points: pX = pY = 67, lh 93, colW 9 x 53.6 = 482, tsW 17 x 46.9 = 797.
      {"600 dpi 8 points", {600, 600, 4960, 7016, 7016, 0, 8}, PrintLayout::TPInRows, true, 99, 99, 93, 482, 797,
       (7016 - 1000 - 400 - 279) / 93, (4960 - 482 - 797 - 600) / 482, 2, 17},
      {"nothing fits across", {300, 300, 900, 3508, 3508, 0, 10}, PrintLayout::TPInRows, true, 40, 20, 58, 302, 499,
       45, 0, 1, 0},
      {"nothing fits down", {300, 300, 2480, 800, 800, 0, 10}, PrintLayout::TPInRows, true, 40, 20, 58, 302, 499, 0, 4,
       0, 5},
  };
  for (const Row& r : rows) {
    const TLoggerPrintMetrics m(r.printer, r.layout, r.timeStamps, r.tps, r.memories);
    EXPECT_EQ(m.lineHeight, r.lineHeight) << r.name;
    EXPECT_EQ(m.columnWidth, r.columnWidth) << r.name;
    EXPECT_EQ(m.timeStampWidth, r.timeStampWidth) << r.name;
    EXPECT_EQ(m.RowsPerPage(), r.rowsPerPage) << r.name;
    EXPECT_EQ(m.ColumnsPerPage(), r.columnsPerPage) << r.name;
    EXPECT_EQ(m.RowPageCount(), r.rowPages) << r.name;
    EXPECT_EQ(m.ColumnPageCount(), r.columnPages) << r.name;
    EXPECT_EQ(m.PageCount(), r.rowPages * r.columnPages) << r.name;
  }
}

// 20 memories with 9 across and 40 test points with 35 down: memory pages of 9, 9 and 2,
// test-point pages of 35 and 5, 6 pages.
TEST(LoggerPrint, LastPageOfEachDirectionHoldsTheRemainder) {
  // colW = 302 at 10 points, 300 dpi: 9 across needs 302 x 10 + tsW + 2L up to < 302 x 11.
  TPrinterInfo p{300, 300, 302 * 10 + 499 + 300 + 10, 500 + 200 + 3 * 58 + 35 * 58 + 20, 0, 0, 10};
  p.physicalHeight = p.pageHeight;
  const TLoggerPrintMetrics m(p, PrintLayout::TPInRows, true, 40, 20);
  ASSERT_EQ(m.ColumnsPerPage(), 9);
  ASSERT_EQ(m.RowsPerPage(), 35);
  EXPECT_EQ(m.PageCount(), 6);
  EXPECT_EQ(m.ColumnsOnPage(0), 9);
  EXPECT_EQ(m.ColumnsOnPage(1), 9);
  EXPECT_EQ(m.ColumnsOnPage(2), 2);
  EXPECT_EQ(m.RowsOnPage(0), 35);
  EXPECT_EQ(m.RowsOnPage(1), 5);
  const TLoggerPrintMetrics exact(p, PrintLayout::TPInRows, true, 35, 18);
  EXPECT_EQ(exact.RowsOnPage(0), 35) << "a full last page";
  EXPECT_EQ(exact.ColumnsOnPage(1), 9);
}

// The save under file-size limits below, at and above the write buffer: the whole file, or a
// failure said and the old file as it was. A file that cannot be created is told apart.
TEST(LoggerCsv, SaveWritesTheWholeFileOrKeepsTheOldOne) {
  char dir[] = "/tmp/logger_saveXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/run.csv";
  // 99 memories over 12 test points: about 15,000 bytes, past 12,000 and under Qt's 16 KiB buffer.
  TLoggerDownload d;
  for (int m = 0; m < kItems; ++m) {
    d.wantedMemories.push_back(m);
    d.memories.push_back(Memory(m + 1, "LEV", 'T', 175.25f, 0, 0));
  }
  for (int t = 0; t < 12; ++t) d.wantedTPs.push_back(t), d.timeStamps.push_back("");
  d.cells.assign(kItems, std::vector<std::string>(12, "    50,0"));
  const std::string text = CsvFileText(d, DefaultTPs(), {';', ',', "1/1/2026", "9:00"});
  ASSERT_GT(text.size(), 12000u);
  ASSERT_LT(text.size(), 16384u);
  std::string error;
  cvtest::ExpectWholeOrOldFile(path, [&] { return SaveCsvText(path, text, error) == CsvSave::Saved; });
  {
    cvtest::FileSizeLimit fence(4096);
    EXPECT_EQ(SaveCsvText(path, text, error), CsvSave::NotWritten);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(SaveCsvText(std::string(dir) + "/none/run.csv", "x", error), CsvSave::NotOpened);
  std::remove(path.c_str());
  rmdir(dir);
}

// An instrument's text holding the separator, a quote or both is quoted, an empty one keeps its
// cell: the host's CSV viewer and Python's csv module read every value under its memory's heading,
// cell for cell, with either separator.
TEST(LoggerCsv, InstrumentTextsHoldingSeparatorsOrQuotesStayInTheirCells) {
  CV_SKIP_WITHOUT_PYTHON3();
  const struct Row {
    const char* what;
    const char* name;
    const char* stamp;
    const char* flag;
    const char* time;
    const char* day;
  } rows[] = {
      {"name with semicolons", "A;B;", "10:21:05,03/04/05", "E", "10:21:05", "03/04/05"},
      {"name with commas", "A,B,", "10:21:05,03/04/05", "E", "10:21:05", "03/04/05"},
      {"name with quotes", "A\"B\"", "10:21:05,03/04/05", "E", "10:21:05", "03/04/05"},
      {"time stamp with ';' and '\"'", "LEV", "10;21\"05,03;04\"05", "E", "10;21\"05", "03;04\"05"},
      {"flag ';'", "LEV", "10:21:05,03/04/05", ";", "10:21:05", "03/04/05"},
      {"flag ','", "LEV", "10:21:05,03/04/05", ",", "10:21:05", "03/04/05"},
      {"flag '\"'", "LEV", "10:21:05,03/04/05", "\"", "10:21:05", "03/04/05"},
      {"no time stamp and no flag", "LEV", "", "", "", ""},
  };
  char dir[] = "/tmp/logger_quoteXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/q.csv";
  for (const Row& r : rows) {
    for (char sep : {';', ','}) {
      SCOPED_TRACE(std::string(r.what) + ", separator " + sep);
      TLoggerDownload d;
      d.timeColumns = true;
      d.wantedMemories = {0, 1};
      d.memories = {Memory(1, r.name, 'T', 175.25f, 0, 0), Memory(2, "M2", 'T', 48.25f, 0, 0)};
      d.wantedTPs = {0};
      d.timeStamps = {r.stamp};
      d.cells = {{r.flag}, {"    50.0"}};
      std::string error;
      ASSERT_EQ(SaveCsvText(path, CsvFileText(d, DefaultTPs(), {sep, '.', "1/1/2026", "9:00"}), error),
                CsvSave::Saved);
      const auto viewer = cvtest::ViewerRowsAsPython(path, sep);
      ASSERT_EQ(viewer.size(), 7u);
      for (size_t i = 1; i < 7; ++i) ASSERT_EQ(viewer[i].size(), 6u) << "line " << i + 1;
      EXPECT_EQ(viewer[2][2], "Name:");
      EXPECT_EQ(viewer[2][3], std::string(" ") + r.name);
      EXPECT_EQ(viewer[2][4], " M2");
      EXPECT_EQ(viewer[6], (std::vector<std::string>{r.time, r.day, "TP1", r.flag, "    50.0", ""}));
    }
  }
  std::remove(path.c_str());
  rmdir(dir);
}

// A German session's CSV reads German: its comment line, the row headings and the measures' names,
// the comment mark and the units as they are.
TEST(LoggerCsv, TheHeadingsAreInTheSessionsLanguage) {
  TLoggerDownload d;
  d.wantedMemories.push_back(0);
  d.memories.push_back(Memory(1, "LEV", 'T', 175.25f, 0, 0));
  d.wantedTPs.push_back(0);
  d.timeStamps.push_back("");
  d.cells.assign(1, std::vector<std::string>(1, "    50,0"));
  ASSERT_TRUE(cv::LoadLanguageTable(CV_BIN_DIR "/Cv3Tools.deu"));
  const std::string text = CsvFileText(d, DefaultTPs(), {';', ',', "1/1/2026", "9:00"});
  cv::ResetLanguageTable();
  EXPECT_EQ(text.rfind("## Datenlogger erstellt mit CvTools. ", 0), 0u) << text;
  for (const char* german : {"Nr.:;", "Freq.(MHz):;", "Pegel:;", " PEGEL (dBuV);"})
    EXPECT_NE(text.find(german), std::string::npos) << german << "\n" << text;
  for (const char* english : {"DataLogger generated", "Num:", "Freq(MHz):", "Level:", "LEVEL"})
    EXPECT_EQ(text.find(english), std::string::npos) << english << "\n" << text;
}

namespace {

// A meter answering each query from its own list of replies, the last one over and over.
struct ListedMeter : LoggerMeter {
  std::map<std::string, std::vector<std::string>> replies;
  std::map<std::string, int> asked;
  bool SendCommand(const std::string&) override { return true; }
  bool Query(const std::string& query, std::string& reply) override {
    const std::vector<std::string>& list = replies.at(query);
    reply = list[std::min<size_t>(static_cast<size_t>(asked[query]++), list.size() - 1)];
    return true;
  }
};

}  // namespace

// The sheet's identity line is printed on the report: a clean line asks each part once; once the
// line has shown doubt (a version reply out of form), a name taken at one ask before it is asked
// again, and the line printed is the meter's, with the name it holds.
TEST(LoggerRecords, TheSheetsIdentityLineIsAskedOnceOnACleanLineAndAgainOnceInDoubt) {
  const std::string serialQuery = "*?I20A01000009";
  const std::string serial = "*I2313233343536000000";
  const struct {
    const char* name;
    std::vector<std::string> names, versions;
    int nameAsks;  // 0: at least two
    bool toldFault;
  } cases[] = {
      {"clean line", {"*NA DV-800"}, {"*VE 1.20"}, 1, false},
      {"doubt after the name", {"*NA DV-800"}, {"*V 1.20", "*VE 1.20"}, 2, false},
      {"the name shifted keeping its form, then doubt", {"*NA DV-880", "*NA DV-800"}, {"*V 1.20", "*VE 1.20"}, 0,
       true},
  };
  std::string clean;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListedMeter meter;
    meter.replies = {{"*?NA", c.names}, {"*?VE", c.versions}, {serialQuery, {serial}}};
    std::string fault;
    const std::string text =
        IdentifyConfirmed([&] { return AskNamedIdentification(meter, serialQuery, serial.size()); }, fault);
    if (clean.empty()) clean = text;
    EXPECT_EQ(text, clean);
    EXPECT_NE(text.find("DV-800 v1.20"), std::string::npos) << text;
    EXPECT_NE(text.find("123456"), std::string::npos) << text;
    if (c.nameAsks > 0) {
      EXPECT_EQ(meter.asked["*?NA"], c.nameAsks);
    } else {
      EXPECT_GE(meter.asked["*?NA"], 2);
    }
    if (c.versions.size() == 1) {
      EXPECT_EQ(meter.asked["*?VE"], 1);
      EXPECT_EQ(meter.asked[serialQuery], 1);
    }
    EXPECT_EQ(!fault.empty(), c.toldFault) << fault;
  }
}

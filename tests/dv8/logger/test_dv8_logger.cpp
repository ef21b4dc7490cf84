// The DV-800 data logger: the cell text of one value under the family's sign rule, and the
// logger opened from the host's Data Logger button against the simulated meter, whose firmware
// version decides whether test-point time stamps are asked, with its CSV file and printed sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <fstream>
#include <regex>

#include "Datalogdlg.h"
#include "Datalogsheetdlg.h"
#include "Dv8Equip.h"
#include "Dv8Logger.h"
#include "Dv8Sim.h"
#include "FamilySettingsSim.h"
#include "LoggerCableRows.h"
#include "LoggerReplyRows.h"
#include "LoggerMemoryForms.h"
#include "LoggerRecords.h"
#include "LoggerSerialRows.h"
#include "LoggerUnderPress.h"
#include "OutsideTools.h"
#include "Printers.h"
#include "PythonCsv.h"
#include "Registry.h"
#include "SaveLimits.h"
#include "ToolButtonChecks.h"
#include "Separators.h"

namespace {

using cv::dv8::Dv8LoggerFamily;
using cv::dv8::TDV8Equip;
using cv::logger::TLoggerMemory;
using cvsim::Dv8Profile;

TLoggerMemory Memory(int measure, int units) {
  TLoggerMemory m;
  m.measure = static_cast<uint8_t>(measure);
  m.units = static_cast<uint8_t>(units);
  return m;
}

TEST(Dv8LoggerCells, OneValueAsTheSheetShowsIt) {
  const struct Row {
    const char* what;
    TLoggerMemory memory;
    const char* reply;
    const char* cell;
    const char* units;
  } rows[] = {
      {"dBm level, '=', '-': negative, the sign adds nothing", Memory(0, 2), "*DL=-3A2", "   -15.8", "(dBm)"},
      {"dBuV level, '<', '-': not negative, the sign shows", Memory(0, 0), "*DL<-1F4", "<-  50.0", "(dBuV)"},
      {"dBmV level, '>', '+'", Memory(2, 1), "*DL>+1F4", ">  -10.0", "(dBmV)"},
      {"BER word 4F9 with '-': the sign is not shown", Memory(6, 5), "*DL=-4F9", "   3.9E-06", ""},
      {"BER word 4F9 with '+'", Memory(4, 5), "*DL<+4F9", "<  3.9E-06", ""},
      {"relation 'E': not measurable", Memory(0, 0), "*DLE-3A2", "not measurable", "(dBuV)"},
      {"C/N auto in dBmV: no offset, in dB", Memory(3, 1), "*DL=+1F4", "    50.0", "(dB)"},
      {"V/A in dBm: no offset, in dB", Memory(1, 2), "*DL=+1F4", "    50.0", "(dB)"},
      {"short reply: nothing", Memory(0, 0), "*DL=-3A", "", "(dBuV)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(cv::logger::ParseDataReply(r.memory, r.reply, '.', Dv8LoggerFamily()), r.cell);
    EXPECT_STREQ(cv::logger::UnitName(r.memory.units, r.memory.measure, Dv8LoggerFamily()), r.units);
  }
  EXPECT_EQ(cv::logger::ParseDataReply(Memory(0, 0), "*DL<-1F4", ',', Dv8LoggerFamily()), "<-  50,0");
  EXPECT_STREQ(cv::logger::MeasureName(3, Dv8LoggerFamily()), "C/N auto");
  EXPECT_STREQ(cv::logger::MeasureName(8, Dv8LoggerFamily()), "???");
}

// A ratio carries no level unit: C/N and V/A show the meter's figure whatever the memory's units
// code, while a level takes each unit's offset.
// The sheet's serial number is the nine bytes asked for, in either case, whatever the meter writes
// after their digits.
TEST(Dv8LoggerSheet, TheSerialNumberIsTheBytesAskedFor) {
  cvtest::ExpectSheetSerials(Dv8LoggerFamily(), "*?I20A01000009",
                             {{"*I2534E313233343536374142", "SN1234567"},
                              {"*i2534e313233343536374142", "SN1234567"},
                              {"*I2534E3132FF3435363741", "SN12"}});
}

TEST(Dv8LoggerCells, RatiosKeepTheirValueUnderEveryLevelUnit) {
  const struct Unit {
    int code;
    const char* levelCell;  // 93.0 as a level in this unit
    const char* levelUnits;
  } units[] = {{0, "    93.0", "(dBuV)"}, {1, "    33.0", "(dBmV)"}, {2, "   -15.8", "(dBm)"}, {3, "    93.0", "(dBuV)"}};
  for (const Unit& u : units) {
    SCOPED_TRACE(u.levelUnits);
    for (int ratio : {1, 3, 7}) {  // V/A, C/N auto, C/N refer.
      SCOPED_TRACE(cv::logger::MeasureName(ratio, Dv8LoggerFamily()));
      EXPECT_EQ(cv::logger::ParseDataReply(Memory(ratio, u.code), "*DL=+14C", '.', Dv8LoggerFamily()), "    33.2");
      EXPECT_EQ(cv::logger::ParseDataReply(Memory(ratio, u.code), "*DL<-14C", ',', Dv8LoggerFamily()), "<-  33,2");
      EXPECT_STREQ(cv::logger::UnitName(u.code, ratio, Dv8LoggerFamily()), "(dB)");
    }
    for (int level : {0, 2}) {  // LEVEL, POWER
      EXPECT_EQ(cv::logger::ParseDataReply(Memory(level, u.code), "*DL=+3A2", '.', Dv8LoggerFamily()), u.levelCell);
      EXPECT_STREQ(cv::logger::UnitName(u.code, level, Dv8LoggerFamily()), u.levelUnits);
    }
  }
}

// The date and time of the title line masked.
std::string Masked(const std::string& text) {
  static const std::regex stamp(R"(CvTools\. \d+/\d+/\d{4}\(\d+:\d\d\))");
  return std::regex_replace(text, stamp, "CvTools. D(T)");
}

class Dv8Logger : public FamilySettingsSim<Dv8Sim, TDV8Equip> {
 protected:
  void SetUp() override {
    cv::SetInstalledPrinterCount(0);
    cv::SetRegistryFile(start.Path("registry.ini"));
    FamilySettingsSim::SetUp();
  }
  void TearDown() override {
    FamilySettingsSim::TearDown();
    cv::SetInstalledPrinterCount(-1);
    cv::SetRegistryFile("");
  }
  // Five memories (levels in dBuV and dBm, C/N auto, C/N refer. in dBmV, a BER COFDM memory) and
  // three test points, the second with a time stamp without a comma.
  void SelectFew(const std::string& version) {
    Profile([&](Dv8Profile& p) {
      p.version = version;
      for (int n = 1; n <= 99; ++n) p.loggerMemories[n - 1].selected = n == 1 || n == 4 || n == 7 || n == 10 || n == 13 || n == 16;
      for (int n = 1; n <= 99; ++n) p.loggerTPSelected[n - 1] = n == 1 || n == 5 || n == 9;
      p.cofdmMemory = 13;
    });
  }
  static void Click(TDataLoggerDlg& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
};

// Against both ways the meter answers ("*SM0" and "*ST0", or "*DS0").
using Dv8LoggerBothWays = BothWays<Dv8Logger>;
INSTANTIATE_TEST_SUITE_P(Meters, Dv8LoggerBothWays, AnswerWays(), AnswerWayName);

// The host's button opens the logger on the DV-800's values: 2.40 asks no "*?TP", 2.45 asks it
// for every test point; each download saved as its golden CSV file, and the sheet printed with
// the file's memory and test-point columns.
TEST_P(Dv8LoggerBothWays, HostButtonVersionTimeStampsCsvAndPrintedSheet) {
  const struct Case {
    const char* version;
    size_t timeStampQueries;
    char decimal, list;
    const char* golden;
  } cases[] = {{"2.40", 0, ',', ';', "logger8_240_semicolon.csv"}, {"2.45", 99, '.', ',', "logger8_245_comma.csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    SelectFew(c.version);
    equip->decimalSeparator = c.decimal;
    equip->listSeparator = c.list;
    const std::string path = start.Path(c.golden);
    const QString pdf = start.filePath(QString(c.golden) + ".pdf");
    const QString equipment = GetParam() ? QString("DV-800  v%1 B01. Serial: DV8-0311").arg(c.version)
                                         : QString("DV-800 v%1. Serial: DV8-0311").arg(c.version);
    bool busy = false;
    ExpectToolButtonOpens<TDataLoggerDlg>(
        port, [&] { return equip->RunDataLogger(); },
        [&](TDataLoggerDlg& d) {
          if (busy) return false;  // the check pumps the loop it runs in
          busy = true;
          sim->ClearTraffic();
          Click(d, "ReceiveNamesBtn");
          EXPECT_TRUE(d.Logger().namesReceived);
          // In its other shape ("2.45 B01") the version is asked three times before it is taken.
          EXPECT_EQ(Sent("*?VE").size(), GetParam() ? 3u : 1u) << "the version decides the time stamps";
          EXPECT_EQ(Sent("*?TP").size(), c.timeStampQueries);
          EXPECT_EQ(d.Logger().testPoints[4].name, "TP5");
          d.runViewer = [] {};
          Click(d, "ReceiveDataBtn");
          EXPECT_TRUE(d.Logger().download);
          d.chooseSaveFile = [&] { return QString::fromStdString(path); };
          Click(d, "SaveAllBtn");
          EXPECT_EQ(host.Lines().last(), QString("DataLogger file: ") + c.golden);
          TDataLoggerSheetDlg sheet(&d, equip.get());
          sheet.confirmPrint = [&](QPrinter& printer) {
            printer.setOutputFileName(pdf);
            return printer.outputFormat() == QPrinter::PdfFormat;
          };
          // The sheet names the meter as the CORVANE-4's does: model, version and serial number,
          // each the reply from its fifth character (the second way pads the name with a blank and
          // writes a build mark after the version).
          EXPECT_EQ(sheet.findChild<QLabel*>("InfoEquipLabel")->text(), equipment);
          sheet.PrintAllBtnClick();
          Click(d, "CloseDataLogBtn");
          return true;
        },
        false);
    const std::string text = Masked(cvtest::FileBytes(path));
    const std::string goldenPath = std::string(CV_TEST_DATA_DIR) + "/dv8/" + c.golden;
    if (qEnvironmentVariableIsSet("CV_UPDATE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << text;
    EXPECT_EQ(text, cvtest::FileBytes(goldenPath));

    // The printed sheet's rows, blanks aside, end as the file's rows do (memory columns, then
    // one row a test point, its name first), in the file's order.
    const auto rows = cvtest::PythonCsvRows(path, c.list);
    ASSERT_EQ(rows.size(), 9u);
    auto bare = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    // The printed text keeps one blank of two.
    EXPECT_TRUE(outside::PdfText(pdf).contains(equipment.simplified())) << outside::PdfText(pdf).toStdString();
    QStringList printed = outside::PdfText(pdf).split('\n');
    for (QString& line : printed) line = bare(line);
    const size_t label = c.timeStampQueries ? 2 : 0;  // the time and day columns come first
    qsizetype at = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
      QString values;
      for (size_t k = label + 1; k < rows[i].size(); ++k) values += bare(QString::fromStdString(rows[i][k]));
      // The sheet prints the frequencies and the values with the mark numbers are shown with.
      if (i >= 4) values.replace(QChar(c.decimal), QChar(cv::ShownDecimalSeparator()));
      SCOPED_TRACE(values.toStdString());
      while (at < printed.size() && !printed[at].endsWith(values)) ++at;
      ASSERT_LT(at, printed.size()) << outside::PdfText(pdf).toStdString();
      if (i >= 6) {
        EXPECT_TRUE(printed[at].startsWith(QString::fromStdString(rows[i][label]))) << printed[at].toStdString();
      }
    }
  }
}

// Close, Esc and the close box pressed while the DV-800 logger reads a 2400-baud line
// (LoggerUnderPress.h).
class Dv8LoggerOnSlowLine : public Dv8Logger {
 protected:
  void ExpectPressesWaitForTheMetersSilence(cvtest::LoggerRead read) {
    ASSERT_NO_FATAL_FAILURE(SlowLine(2400));
    cvtest::ExpectLoggerReadTakesPressesOnlyOnASilentMeter(read, *this, host, [this] {
      return std::unique_ptr<TDataLoggerDlg>(
          static_cast<TDataLoggerDlg*>(cv::dv8::MakeDataLoggerDlg8(&host.form, equip.get()).release()));
    });
  }
};

// The memory editor's record, every measure of the meter and BER COFDM's 38 characters: taken; a
// byte more or less: refused. Through the logger, a damaged record of memory 8 is asked again or
// told (LoggerCableRows.h).
TEST(Dv8LoggerRecords, MemoryRecordsAreTakenOnlyInTheMetersForm) {
  std::vector<std::string> records;
  for (int n = 1; n <= 5; ++n) records.push_back(Dv8Profile::LoggerRecord(n, Dv8Profile::Dv8DefaultMemory(n)));
  auto cofdm = Dv8Profile::Dv8DefaultMemory(6);
  cofdm.measure = 6;
  cofdm.units = 0;
  records.push_back(Dv8Profile::LoggerRecord(6, cofdm));
  ASSERT_EQ(records.back().size(), 38u);
  cvtest::ExpectLoggerMemoryRecordsTakenOnlyInForm(Dv8LoggerFamily(), records);
}

TEST_F(Dv8Logger, AMemoryRecordTheCableDamagedIsAskedAgainOrTold) {
  cvtest::ExpectADamagedMemoryRecordAskedAgainOrTold(*this, host, [this] {
    return std::unique_ptr<TDataLoggerDlg>(
        static_cast<TDataLoggerDlg*>(cv::dv8::MakeDataLoggerDlg8(&host.form, equip.get()).release()));
  }, 42);
}

// A meter without a value at some test points, and selection flags the cable damaged
// (LoggerReplyRows.h).
TEST_P(Dv8LoggerBothWays, ValuesTheMeterDoesNotHoldLeaveTheirCellsEmpty) {
  cvtest::ExpectUnmeasuredCellsLeftEmpty(*this, host, cvtest::LoggerOf(cv::dv8::MakeDataLoggerDlg8, host, equip.get()),
                                         start.Path("cells.csv"), equip->listSeparator);
}
TEST_P(Dv8LoggerBothWays, ASelectionFlagTheCableDamagedIsAskedAgain) {
  cvtest::ExpectADamagedSelectionFlagAskedAgain(*this, host,
                                                cvtest::LoggerOf(cv::dv8::MakeDataLoggerDlg8, host, equip.get()),
                                                start.Path("flags.csv"), equip->listSeparator);
}

TEST_F(Dv8LoggerOnSlowLine, APressDuringReceiveNamesWaitsForTheMetersSilence) {
  ExpectPressesWaitForTheMetersSilence(cvtest::LoggerRead::Names);
}
TEST_F(Dv8LoggerOnSlowLine, APressDuringReceiveDataWaitsForTheMetersSilence) {
  ExpectPressesWaitForTheMetersSilence(cvtest::LoggerRead::Data);
}

}  // namespace

// The data logger dialog downloading from the simulated instrument.
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "Datalogsheetdlg.h"
#include "FileSizeLimit.h"
#include "HeldInput.h"
#include "LinePull.h"
#include "LoggerCableRows.h"
#include "LoggerFixture.h"
#include "LoggerReplyRows.h"
#include "LoggerUnderPress.h"
#include "MeterWaitChecks.h"
#include "PressGate.h"
#include "QuietOnceControlsBack.h"
#include "ReplyForm.h"
#include "SystemReason.h"
#include "Text1252.h"

namespace {

std::string DL(int memory, int tp) {
  char text[16];
  std::snprintf(text, sizeof text, "*?DL%02X%02X", memory, tp);
  return text;
}

std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The CORVANE-3 launcher's dialog.
std::unique_ptr<TDataLoggerDlg> OwnDialog(QWidget* owner, TCv3Equip* equipment) {
  return std::make_unique<TDataLoggerDlg>(owner, equipment);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Meters, LoggerBothWays, AnswerWays(), AnswerWayName);

TEST_P(LoggerBothWays, AllOnBothGroupsWithNothingTickedDownloadsEveryValueInOrder) {
  Click("ReceiveNamesBtn");
  ASSERT_TRUE(dlg->Logger().namesReceived);
  EXPECT_TRUE(prompter.shown.empty());
  // The selection flags as the meter holds them: memories 1, 4, 7 ... and test points 1, 5, 9 ...
  for (int n = 1; n <= 99; ++n) {
    EXPECT_EQ(dlg->Logger().memories[n - 1].selected, n % 3 == 1) << "memory " << n;
    EXPECT_EQ(dlg->Logger().testPoints[n - 1].selected, n % 4 == 1) << "test point " << n;
  }
  Click("UnselectTPBtn");
  Click("UnselectMemBtn");
  SetRadio("TPButtonRadio", 1);
  SetRadio("MemButtonRadio", 1);
  sim->ClearTraffic();
  Click("ReceiveDataBtn");

  std::vector<std::string> expected;
  for (int t = 1; t <= 99; ++t)
    for (int m = 1; m <= 99; ++m) expected.push_back(DL(m, t));
  EXPECT_EQ(Sent("*?DL"), expected);
  const auto& d = *dlg->Logger().download;
  ASSERT_EQ(d.MemoryCount(), 99);
  ASSERT_EQ(d.TPCount(), 99);
  // Memory 1 is a level in dBuV: tenths 300 + 3 m + 2 t.
  EXPECT_EQ(d.cells[0][0], "    30,5");
  EXPECT_EQ(d.cells[0][98], "    50,1");
  EXPECT_EQ(Log().filter("DataLogger done").size(), 1);
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_EQ(Control<QProgressBar>("Gauge")->value(), 100);
  EXPECT_TRUE(Control("SaveAllBtn")->isEnabled());
  EXPECT_TRUE(Control("CloseDataLogBtn")->isEnabled());
  EXPECT_FALSE(Control("CancelDataLogBtn")->isEnabled());
}

// A meter without a value at some test points (LoggerReplyRows.h): with Test Points "All" the
// download is done and those cells stay empty, on screen and in the saved file.
TEST_P(LoggerBothWays, ValuesTheMeterDoesNotHoldLeaveTheirCellsEmpty) {
  dlg.reset();
  cvtest::ExpectUnmeasuredCellsLeftEmpty(
      *this, host, cvtest::LoggerOf(OwnDialog, host, equip.get()),
      start.filePath("cells.csv").toStdString(), equip->listSeparator);
}

// A selection flag the cable damaged is asked again; the meter's selection is downloaded whole.
TEST_P(LoggerBothWays, ASelectionFlagTheCableDamagedIsAskedAgain) {
  dlg.reset();
  cvtest::ExpectADamagedSelectionFlagAskedAgain(
      *this, host, cvtest::LoggerOf(OwnDialog, host, equip.get()),
      start.filePath("flags.csv").toStdString(), equip->listSeparator);
}

// Receive Data receives the names first; the selected test points (1, 5, 9, ...) and memories
// (1, 4, 7, ...) are downloaded. A Cancel clicked while test point 5 is read takes effect after
// its last memory.
TEST_F(LoggerSim, CancelDuringTestPointFiveStopsAfterItsMemories) {
  cv::SetInstalledPrinterCount(1);
  QPushButton* cancel = Control("CancelDataLogBtn");
  Profile([cancel](cvsim::Corvane3Profile& p) {
    p.On("*?DL", [&p, cancel](const std::string& line) {
      const int m = std::stoi(line.substr(4, 2), nullptr, 16), t = std::stoi(line.substr(6, 2), nullptr, 16);
      if (t == 5 && m == 1) QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
      const auto v = p.LoggerValueOf(m, t);
      return cvsim::Answer::Reply(std::string("*DL") + v.flag + v.sign + v.digits);
    });
  });
  Click("ReceiveDataBtn");
  std::vector<std::string> expected;
  for (int t : {1, 5})
    for (int m = 1; m <= 99; m += 3) expected.push_back(DL(m, t));
  EXPECT_EQ(Sent("*?DL"), expected);
  EXPECT_TRUE(Log().contains("DataLogger stopped by user"));
  EXPECT_FALSE(Log().contains("DataLogger done"));
  EXPECT_EQ(viewerRuns, 0) << "a stopped download opens no sheet";
  EXPECT_TRUE(Control("ReceiveDataBtn")->isEnabled());
  EXPECT_FALSE(dlg->Logger().download) << "a stopped download is no whole one";
  EXPECT_FALSE(Control("SaveAllBtn")->isEnabled());
}

// The link goes from one value on. The download that failed is dropped: the last whole one
// stays and saves as it did; without one Save All stays off. The box names the value.
TEST_F(LoggerSim, LinkLostPartWayKeepsTheLastWholeDownloadAndNamesWhatDidNotCome) {
  cv::SetInstalledPrinterCount(1);
  const QString path = start.filePath("kept.csv");
  dlg->chooseSaveFile = [&]() { return path; };
  struct Row {
    int memory, tp;
    bool previous;
  } rows[] = {{1, 1, true}, {4, 5, true}, {97, 97, true}, {4, 5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "memory " << r.memory << " test point " << r.tp);
    // Each row is a launch of the tool, which opens the port afresh after the lost link.
    dlg.reset();
    port.Close();
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    dlg = std::make_unique<TDataLoggerDlg>(&host.form, equip.get());
    dlg->runViewer = [this]() { ++viewerRuns; };
    dlg->chooseSaveFile = [&]() { return path; };
    std::string before;
    if (r.previous) {
      Click("ReceiveDataBtn");
      Click("SaveAllBtn");
      before = ReadFile(path);
      ASSERT_FALSE(before.empty());
    }
    const auto kept = dlg->Logger().download;
    cvsim::Profile::Handler answers;
    Profile([&](cvsim::Corvane3Profile& p) {
      answers = p.HandlerOf("*?DL");
      auto lost = std::make_shared<bool>(false);
      p.On("*?DL", [answers, lost, r](const std::string& line) {
        if (line == DL(r.memory, r.tp)) *lost = true;
        return *lost ? cvsim::Answer::NoAnswer() : answers(line);
      });
    });
    host.Clear();
    sim->ClearTraffic();
    prompter.shown.clear();
    viewerRuns = 0;
    Click("ReceiveDataBtn");

    ASSERT_FALSE(Sent("*?DL").empty()) << (prompter.shown.empty() ? QString() : prompter.shown[0].text).toStdString();
    EXPECT_EQ(Sent("*?DL").back(), DL(r.memory, r.tp)) << "nothing is asked after the lost value";
    EXPECT_TRUE(Log().contains("DataLogger failed"));
    EXPECT_EQ(viewerRuns, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "DataLogger Error");
    EXPECT_EQ(prompter.shown[0].text, QString("The value of memory %1 at test point %2 did not come: the download is "
                                              "not complete and was not kept.")
                                          .arg(r.memory)
                                          .arg(r.tp));
    EXPECT_EQ(dlg->Logger().download, kept);
    EXPECT_EQ(Control("SaveAllBtn")->isEnabled(), r.previous);
    EXPECT_TRUE(Control("CloseDataLogBtn")->isEnabled());
    EXPECT_FALSE(Control("CancelDataLogBtn")->isEnabled());
    if (r.previous) {
      QFile::remove(path);
      Click("SaveAllBtn");
      const std::string after = ReadFile(path);
      // The first line carries the time of the save.
      EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
    }
    Profile([&](cvsim::Corvane3Profile& p) { p.On("*?DL", answers); });
  }
}

// A value the cable shifts keeping its form, with an XON lost later in the same download
// (LoggerCableRows.h).
TEST_F(LoggerSim, AValueShiftedKeepingItsFormIsAskedAgainOnceTheDownloadMeetsDoubt) {
  cvtest::ExpectAValueShiftedKeepingItsFormAskedAgainOnceInDoubt(
      *this, host, [this] { return std::make_unique<TDataLoggerDlg>(&host.form, equip.get()); }, DL(4, 5), DL(4, 9));
}

// A cable that doubles one byte of a value ("*DL=+13A" comes "*DL=+133A"): the value asked for
// again comes whole and the download holds what the meter stored. Damaged at every answer, the
// download fails with a box naming the value and why, and keeps nothing of it.
TEST_F(LoggerSim, AValueTheCableDamagedIsAskedAgainAndNeverKept) {
  const auto whole = CleanDownload();
  ASSERT_FALSE(whole.empty());

  sim->UpdateFaults([](cvsim::Faults& f) {
    f.cable = cvsim::Faults::Cable::DoubleByte;
    f.cablePrefix = DL(4, 5);
    f.cableByte = 5;
    f.cableAtLine = 1;
  });
  Click("ReceiveDataBtn");
  ASSERT_TRUE(dlg->Logger().download);
  EXPECT_EQ(dlg->Logger().download->cells, whole);
  const std::vector<std::string> lines = sim->Lines();
  // Asked again, then, the line having shown doubt, until two asks agree.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), DL(4, 5)), 3);
  EXPECT_TRUE(prompter.shown.empty());

  // A byte dropped makes the value as short as the meter's "no value": asked again, not left empty.
  sim->ClearTraffic();
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.cable = cvsim::Faults::Cable::DropByte;
    f.cableAtLine = 1;
  });
  Click("ReceiveDataBtn");
  ASSERT_TRUE(dlg->Logger().download);
  EXPECT_EQ(dlg->Logger().download->cells, whole);
  const std::vector<std::string> dropped = sim->Lines();
  EXPECT_EQ(std::count(dropped.begin(), dropped.end(), DL(4, 5)), 3);
  EXPECT_TRUE(prompter.shown.empty());

  sim->UpdateFaults([](cvsim::Faults& f) {
    f.cable = cvsim::Faults::Cable::DoubleByte;
    f.cableAtLine = 0;
    cvtest::SilentPastTheRetries(f, DL(4, 5));
  });
  const auto kept = dlg->Logger().download;
  host.Clear();
  sim->ClearTraffic();
  Click("ReceiveDataBtn");
  const std::vector<std::string> again = sim->Lines();
  EXPECT_EQ(std::count(again.begin(), again.end(), DL(4, 5)), 3);
  EXPECT_EQ(dlg->Logger().download, kept) << "the failed download replaces nothing";
  EXPECT_TRUE(Log().contains("DataLogger failed"));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text.toStdString(),
            "The value of memory 4 at test point 5 came garbled (9 characters where the meter writes 8): the "
            "download is not complete and was not kept.");
}

// A cable that doubles one byte of a test point's time stamp ("*TP10:05:05,003/04/05") gives
// another shape: asked again, the stamp comes whole and costs one question more; alike at every
// ask it is the meter's own and kept as it came. Damaged otherwise at each answer, as a bad line
// damages it, it is asked within the budget a bad line is given; the names then fail with a box
// naming the test point and why, and nothing of that read is kept.
TEST_F(LoggerSim, ATimeStampTheCableDamagedIsAskedAgain) {
  Profile([](cvsim::Corvane3Profile& p) { p.version = "V2.45"; });
  struct Row {
    int atLine;  // the answer the cable damages; 0: every one; -1: each otherwise
    int asked;
    const char* stamp;
    const char* box;  // empty: none
  } rows[] = {{1, 3, "10:05:05,03/04/05", ""},  // asked again, then until two agree
              {0, 3, "10:05:05,003/04/05", ""},
              {-1, cv::reply::kDoubtRetries + 1, "10:05:05,03/04/05",
               "Communication error. Failed\nTest point 5 came garbled (21 characters where the meter writes 20)."}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.atLine);
    Profile([](cvsim::Corvane3Profile& p) { p.loggerTPSelected[1] = true; });
    Click("ReceiveNamesBtn");
    ASSERT_TRUE(dlg->Logger().namesReceived);
    ASSERT_EQ(dlg->Logger().testPoints[4].timeStamp, "10:05:05,03/04/05");
    ASSERT_TRUE(dlg->Logger().testPoints[1].selected);
    // The meter's selection changes: a read that fails must not bring it in part.
    Profile([&r](cvsim::Corvane3Profile& p) {
      p.loggerTPSelected[1] = false;
      if (r.atLine < 0)
        p.On("*?TP05", [n = 0](const std::string&) mutable {
          return cvsim::Answer::Reply(++n % 2 ? "*TP10:05:05,003/04/05" : "*TP10:05:05,033/04/05");
        });
    });
    sim->ClearTraffic();
    prompter.shown.clear();
    sim->UpdateFaults([&r](cvsim::Faults& f) {
      if (r.atLine < 0) return;
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = "*?TP05";
      f.cableByte = 12;
      f.cableAtLine = r.atLine;
    });
    Click("ReceiveNamesBtn");
    sim->SetFaults({});
    Profile([](cvsim::Corvane3Profile& p) { p.Remove("*?TP05"); });
    const std::vector<std::string> lines = sim->Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?TP05"), r.asked);
    EXPECT_EQ(dlg->Logger().testPoints[4].timeStamp, r.stamp);
    if (!*r.box) {
      EXPECT_TRUE(prompter.shown.empty());
      EXPECT_TRUE(dlg->Logger().namesReceived);
      EXPECT_FALSE(dlg->Logger().testPoints[1].selected);
      continue;
    }
    EXPECT_FALSE(dlg->Logger().namesReceived);
    EXPECT_TRUE(dlg->Logger().testPoints[1].selected) << "the failed read keeps what the person had";
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text.toStdString(), r.box);
    // The last answer, which the meter gives at every odd ask.
    EXPECT_TRUE(Log().contains(r.asked % 2 ? "*TP10:05:05,003/04/05" : "*TP10:05:05,033/04/05"))
        << Log().join('\n').toStdString();
  }
}

// A meter that writes its time stamp in another shape (a four-digit year, the day first, more
// after it): asked again, alike at every ask, it is kept as the meter writes it, 19 characters at
// most, and the saved file cuts it at its comma as any stamp.
TEST_F(LoggerSim, ATimeStampInAnotherShapeIsDownloadedAndSavedAsTheMeterWritesIt) {
  Profile([](cvsim::Corvane3Profile& p) {
    p.version = "V2.45";
    p.loggerTimeStamps[0] = "10:01:05,03/04/2005";
    p.loggerTimeStamps[4] = "2005-04-03 10:05:05 MON";
  });
  Click("ReceiveDataBtn");
  ASSERT_TRUE(dlg->Logger().namesReceived);
  EXPECT_EQ(Sent("*?TP01").size(), 3u);
  EXPECT_EQ(Sent("*?TP05").size(), 3u);
  EXPECT_EQ(Sent("*?TP02").size(), 1u) << "a usual stamp is asked once";
  EXPECT_EQ(dlg->Logger().testPoints[0].timeStamp, "10:01:05,03/04/2005");
  EXPECT_EQ(dlg->Logger().testPoints[4].timeStamp, "2005-04-03 10:05:05");
  EXPECT_TRUE(prompter.shown.empty());
  ASSERT_TRUE(Control("SaveAllBtn")->isEnabled());
  const QString path = start.filePath("stamps.csv");
  dlg->chooseSaveFile = [&]() { return path; };
  Click("SaveAllBtn");
  const std::string file = ReadFile(path);
  EXPECT_NE(file.find("\n10:01:05;03/04/2005;TP1;"), std::string::npos) << file;
  EXPECT_NE(file.find("\n2005-04-03 10:05:05;;TP5;"), std::string::npos) << file;
  EXPECT_EQ(file.find("MON"), std::string::npos);
}

TEST_F(LoggerSim, SilentInstrumentFailsTheNamesWithABox) {
  QuickSilence();
  sim->SetFaults({.silent = true});
  Click("ReceiveDataBtn");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "CvTools Error");
  EXPECT_EQ(prompter.shown[0].text, "Communication error. Failed\nMemory 1 did not come.");
  EXPECT_EQ(Log(), (QStringList{"DL: Reading memories...", "Communication error. Failed"}));
  EXPECT_EQ(Control<QListWidget>("TPCheckListBox")->count(), 0);
  EXPECT_EQ(Control<QListWidget>("MemCheckListBox")->count(), 0);
  EXPECT_FALSE(dlg->Logger().namesReceived);
  EXPECT_TRUE(Sent("*?DL").empty());
  EXPECT_FALSE(Control("SaveAllBtn")->isEnabled());
}

// A query the meter takes as a command (the cable garbled it) is answered XOFF, ACK, the meter's
// ready mark and no line: the query changes nothing in the meter, so it is asked again, and the
// names and the download come whole, nothing told.
TEST_F(LoggerSim, AQueryTakenAsACommandIsAskedAgain) {
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.mutePrefix = "*?SR09";
    f.muteAtLine = 1;
  });
  Click("ReceiveNamesBtn");
  EXPECT_TRUE(dlg->Logger().namesReceived);
  // Asked again, then kept once two asks brought it alike.
  EXPECT_EQ(Sent("*?SR09").size(), 3u);
  EXPECT_EQ(Sent("*?SR").size(), 2 * 99u + 1);
  EXPECT_EQ(Control<QListWidget>("MemCheckListBox")->count(), 99);
  EXPECT_TRUE(prompter.shown.empty());

  // Receive Data reads the names, then the selected values (memory 4 at test point 5 among them).
  sim->ClearTraffic();
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.mutePrefix = DL(4, 5);
    f.muteAtLine = 1;
  });
  host.Clear();
  Click("ReceiveDataBtn");
  ASSERT_TRUE(dlg->Logger().download);
  EXPECT_EQ(Sent(DL(4, 5)).size(), 3u);  // asked again, then until two agree
  EXPECT_EQ(dlg->Logger().download->MemoryCount(), 33);
  EXPECT_TRUE(Log().contains("DataLogger done"));
  EXPECT_TRUE(prompter.shown.empty());
}

// The cable doubles the XOFF before memory 27's record, at one ask or at three in a row: the
// doubled mark counts once, and the record is taken in step at once, asked once, nothing told.
// Before a selection flag the same: memory 27 keeps the selection the meter has.
TEST_P(LoggerBothWays, ADoubledXoffBeforeAWholeAnswerIsTakenInStep) {
  for (const int doubled : {1, 3}) {
    SCOPED_TRACE(doubled);
    prompter.shown.clear();
    host.Clear();
    sim->ClearTraffic();
    sim->UpdateFaults([doubled](cvsim::Faults& f) {
      f.doubleXoffPrefix = "*?SR1";
      f.doubleXoffAtLine = 1;
      f.doubleXoffLines = doubled;
    });
    Click("ReceiveNamesBtn");
    sim->SetFaults({});
    // A doubled mark is no doubt of the line: each record asked once, none more.
    EXPECT_EQ(Sent("*?SR1B").size(), 1u);
    EXPECT_TRUE(dlg->Logger().namesReceived);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(Sent("*?SR").size(), 99u);
    EXPECT_EQ(Control<QListWidget>("MemCheckListBox")->count(), 99);
  }
  const bool selected = dlg->Logger().memories[26].selected;
  sim->ClearTraffic();
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.doubleXoffPrefix = "*?DSM1B";
    f.doubleXoffAtLine = 1;
    f.doubleXoffLines = 1;
  });
  Click("ReceiveNamesBtn");
  sim->SetFaults({});
  EXPECT_EQ(Sent("*?DSM1B").size(), 1u);
  EXPECT_TRUE(dlg->Logger().namesReceived);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(dlg->Logger().memories[26].selected, selected);
}

// The line pulled before the names were read: the port's box alone tells it, no second box names
// a communication error, and the log says the line was lost rather than blaming the meter.
TEST_F(LoggerSim, APulledLineIsToldByThePortBoxAlone) {
  sim->Stop();
  host.Clear();
  Click("ReceiveDataBtn");
  EXPECT_EQ(cvtest::PortBoxesOnly(prompter), "");
  EXPECT_EQ(Log().count("The line to the meter was lost."), 1) << Log().join('\n').toStdString();
  EXPECT_EQ(cvtest::BlamesTheMeter(Log()), "");
  EXPECT_FALSE(Log().contains("Communication error. Failed"));
  EXPECT_FALSE(dlg->Logger().namesReceived);
}

// An unreadable version fails the names after the memories were read.
TEST_F(LoggerSim, VersionDecidesTheTimeStamps) {
  struct Row {
    const char* version;
    size_t tpQueries;
    bool timeColumns;
    const char* firstStamp;
  } rows[] = {{"V2.44", 0, false, ""}, {"V2.45", 99, true, "10:01:05,03/04/05"}, {"V3.10", 99, true, "10:01:05,03/04/05"}};
  for (const Row& r : rows) {
    Profile([&](cvsim::Corvane3Profile& p) { p.version = r.version; });
    sim->ClearTraffic();
    Click("ReceiveNamesBtn");
    ASSERT_TRUE(dlg->Logger().namesReceived) << r.version;
    EXPECT_EQ(Sent("*?TP").size(), r.tpQueries) << r.version;
    EXPECT_EQ(Sent("*?DST").size(), 99u) << r.version;
    EXPECT_EQ(dlg->Logger().testPoints[0].timeStamp, r.firstStamp) << r.version;
    Click("ReceiveDataBtn");
    EXPECT_EQ(dlg->Logger().download->timeColumns, r.timeColumns) << r.version;
  }
  QuickSilence();
  Profile([&](cvsim::Corvane3Profile& p) { p.On("*?VE", [](const std::string&) { return cvsim::Answer::NoAnswer(); }); });
  host.Clear();
  Click("ReceiveNamesBtn");
  EXPECT_FALSE(dlg->Logger().namesReceived);
  EXPECT_TRUE(Log().contains("Equipment not detected!"));
  EXPECT_EQ(Log().back(), "Communication error. Failed");
  EXPECT_EQ(Control<QListWidget>("TPCheckListBox")->count(), 99) << "the names received before stay";
}

// A V2.50 meter whose version reply lost its '5' ("*VE V2.0") on the way: not the family's usual
// shape, so it is asked again and the meter's own version decides the time stamps. Lost at every
// ask alike, it is the meter's word: taken, and the log says what came and how it was read.
TEST_F(LoggerSim, AVersionALostByteShortenedIsAskedAgainBeforeItDecidesTheTimeStamps) {
  Profile([](cvsim::Corvane3Profile& p) { p.version = "V2.50"; });
  const struct {
    int atLine;
    size_t versionAsks, tpQueries;
    bool timeColumns;
    const char* said;  // the log's line of a version taken alike; none
  } rows[] = {
      // The version asked again: the line has shown doubt, so every stamp comes twice.
      {1, 2, 198, true, nullptr},
      {0, 3, 0, false,
       "*?VE: \"*VE V2.0\" came alike at each of 3 asks and is taken as the meter's own answer (the version \" V2.0\" "
       "is not in the meter's usual shape \" V9.99\"), read as version 2"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.atLine);
    host.Clear();
    sim->ClearTraffic();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = cvsim::Faults::Cable::DropByte;
      f.cablePrefix = "*?VE";
      f.cableByte = 7;
      f.cableAtLine = r.atLine;
    });
    Click("ReceiveNamesBtn");
    sim->SetFaults({});
    ASSERT_TRUE(dlg->Logger().namesReceived);
    EXPECT_EQ(Sent("*?VE").size(), r.versionAsks);
    EXPECT_EQ(Sent("*?TP").size(), r.tpQueries);
    EXPECT_EQ(dlg->Logger().testPoints[0].timeStamp, r.timeColumns ? "10:01:05,03/04/05" : "");
    EXPECT_EQ(Log().filter(" came alike ").size(), r.said ? 1 : 0) << Log().join('\n').toStdString();
    if (r.said) {
      EXPECT_TRUE(Log().contains(r.said)) << Log().join('\n').toStdString();
    }
    Click("ReceiveDataBtn");
    ASSERT_TRUE(dlg->Logger().download);
    EXPECT_EQ(dlg->Logger().download->timeColumns, r.timeColumns);
  }
}

// A memory record numbered 00 is in the meter's form: it fills memory 1's record, its line is
// logged and the loop goes on to memory 99. A short one is out of form: asked again, then told by
// its memory, and nothing of the names is taken.
TEST_F(LoggerSim, BadMemoryRepliesAreLoggedOrTold) {
  Click("ReceiveNamesBtn");
  const cv::logger::TLoggerMemory before3 = dlg->Logger().memories[2];
  Profile([](cvsim::Corvane3Profile& p) {
    auto m = p.loggerMemories[3];
    m.name = "ZERO";
    p.loggerSrOverride[4] = cvsim::Corvane3Profile::LoggerRecord(0, m);
  });
  host.Clear();
  sim->ClearTraffic();
  Click("ReceiveNamesBtn");
  EXPECT_TRUE(dlg->Logger().namesReceived);
  EXPECT_EQ(Sent("*?DSM").size(), 99u);
  EXPECT_EQ(Log().filter("Memory number out of range in SR answer: ").size(), 1);
  EXPECT_STREQ(dlg->Logger().memories[0].name, "ZERO");
  EXPECT_TRUE(Control<QListWidget>("MemCheckListBox")->item(0)->text().startsWith("0 ZERO"));
  EXPECT_TRUE(prompter.shown.empty());

  Profile([](cvsim::Corvane3Profile& p) {
    p.loggerSrOverride.erase(4);
    p.loggerSrOverride[3] = "*SR03SHRT";
  });
  sim->ClearTraffic();
  Click("ReceiveNamesBtn");
  EXPECT_FALSE(dlg->Logger().namesReceived);
  EXPECT_EQ(Sent("*?SR03").size(), 3u);
  EXPECT_EQ(Sent("*?DSM03").size(), 0u);
  EXPECT_STREQ(dlg->Logger().memories[2].name, before3.name);
  EXPECT_STREQ(dlg->Logger().memories[0].name, "ZERO") << "the failed read keeps what the person had";
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text.toStdString(),
            "Communication error. Failed\nMemory 3 came garbled (9 characters where the meter writes 42).");
}

// The cable doubles, drops or changes a byte of memory 8's record (LoggerCableRows.h).
TEST_F(LoggerSim, AMemoryRecordTheCableDamagedIsAskedAgainOrTold) {
  cvtest::ExpectADamagedMemoryRecordAskedAgainOrTold(*this, host, [this] {
    return std::make_unique<TDataLoggerDlg>(&host.form, equip.get());
  }, 42);
}

TEST_F(LoggerSim, AValueQueryTheLineLengthenedIsAskedOnceMore) {
  cvtest::ExpectALengthenedQuerysNoSuchAnswerAskedAgain(*this, host, [this] {
    return std::make_unique<TDataLoggerDlg>(&host.form, equip.get());
  });
}

// One byte of a value's exchange lost: its line end, the ready mark after its reply, its
// acknowledgement, or the whole line unheard. The download completes whole within the fault's
// bound from the line's rate.
TEST_F(LoggerSim, AValueQueryThatLostOneByteLeavesTheDownloadWhole) {
  using LF = cvsim::Faults::LineFault;
  for (const LF fault : {LF::LoseCr, LF::LoseXon, LF::DropAck, LF::Unheard}) {
    SCOPED_TRACE(static_cast<int>(fault));
    cvtest::ExpectALengthenedQuerysNoSuchAnswerAskedAgain(
        *this, host, [this] { return std::make_unique<TDataLoggerDlg>(&host.form, equip.get()); }, fault);
  }
}

TEST_F(LoggerSim, AValueQueryWhoseEndAndItsWakesEndWereLostLeavesTheDownloadWhole) {
  cvtest::ExpectAValueQueryWhoseEndAndItsWakesEndWereLostAskedAgain(
      *this, host, [this] { return std::make_unique<TDataLoggerDlg>(&host.form, equip.get()); });
}

TEST_F(LoggerSim, NothingWantedIsRefusedWithItsBox) {
  Click("ReceiveNamesBtn");
  struct Row {
    bool untickTPs, untickMemories;
    const char* text;
  } rows[] = {{true, true, "You must select Test Points and Memories"},
              {true, false, "You must select Test Points "},
              {false, true, "You must select Memories"}};
  for (const Row& r : rows) {
    Click("ReceiveNamesBtn");
    if (r.untickTPs) Click("UnselectTPBtn");
    if (r.untickMemories) Click("UnselectMemBtn");
    prompter.shown.clear();
    sim->ClearTraffic();
    Click("ReceiveDataBtn");
    ASSERT_EQ(prompter.shown.size(), 1u) << r.text;
    EXPECT_EQ(prompter.shown[0].caption, "DataLogger Error");
    EXPECT_EQ(prompter.shown[0].text, r.text);
    EXPECT_TRUE(Sent("*?DL").empty()) << r.text;
  }
}

// The sheet opens after a good download only when a printer is installed; Save All works
// without one, and the file follows the download, not the selection on screen afterwards.
TEST_F(LoggerSim, SheetNeedsAPrinterAndSaveAllFollowsTheDownload) {
  Click("ReceiveDataBtn");
  EXPECT_EQ(viewerRuns, 0);
  EXPECT_FALSE(Log().contains("Running DataLogger viewer"));
  ASSERT_TRUE(Control("SaveAllBtn")->isEnabled());

  const QString path = start.filePath("run.csv");
  dlg->chooseSaveFile = [&]() { return path; };
  Click("SaveAllBtn");
  const std::string first = ReadFile(path);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Log().back(), "DataLogger file: run.csv");
  // 33 memories, 25 test points, time columns (V2.10 has none).
  std::stringstream lines(first);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("## DataLogger generated by CvTools. ", 0), 0u);
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("Num:; 1; 4; 7;", 0), 0u) << line;

  // Unselect All and a radio change after the download change nothing in the file; a rename does.
  Click("UnselectMemBtn");
  SetRadio("TPButtonRadio", 1);
  dlg->Logger().testPoints[4].name = "ROOF";
  Click("SaveAllBtn");
  std::string expected = first;
  const size_t at = expected.find("\nTP5;");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, 5, "\nROOF;");
  EXPECT_EQ(ReadFile(path).substr(first.find('\n')), expected.substr(first.find('\n')));

  cv::SetInstalledPrinterCount(1);
  SetRadio("TPButtonRadio", 0);
  Click("ReceiveNamesBtn");
  EXPECT_FALSE(Control("SaveAllBtn")->isEnabled()) << "Receive Names switches Save All off";
  host.Clear();
  Click("ReceiveDataBtn");
  EXPECT_EQ(viewerRuns, 1);
  EXPECT_EQ(Log().mid(Log().size() - 3),
            (QStringList{"DataLogger done", "Running DataLogger viewer", "Closed DataLogger viewer"}));
}

// The result sheet that ends Receive Data is modal: a reader's press of the logger's Close under
// it does nothing, as a click cannot reach it there. After the sheet's Close the logger is on
// screen with its download, which Save All still saves.
TEST_F(LoggerSim, AReadersCloseUnderTheResultSheetLeavesTheLoggerAndItsDownload) {
  QAccessible::setActive(true);
  cv::SetInstalledPrinterCount(1);
  dlg->show();
  cvtest::DrainEvents();
  bool underSheet = false, stayed = false;
  dlg->runViewer = [&] {
    TDataLoggerSheetDlg sheet(dlg.get(), equip.get());
    QTimer::singleShot(0, &sheet, [&] {
      underSheet = QApplication::activeModalWidget() == &sheet;
      QAccessible::queryAccessibleInterface(Control("CloseDataLogBtn"))
          ->actionInterface()
          ->doAction(QAccessibleActionInterface::pressAction());
      QElapsedTimer settle;
      settle.start();
      cvtest::RunEventsUntil([&settle] { return settle.elapsed() > 300; });
      stayed = dlg->isVisible();
      sheet.reject();
    });
    sheet.exec();
  };
  Click("ReceiveDataBtn");
  EXPECT_TRUE(underSheet) << "the sheet was not the modal window";
  EXPECT_TRUE(stayed) << "the logger went under its sheet";
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->Logger().download);
  EXPECT_TRUE(Control("SaveAllBtn")->isEnabled());
}

// Receive Data, the names not read yet and a printer installed: the names, the download and the
// result sheet, which asks the meter who it is as it opens, are one run. The logger's controls
// come back once the sheet is closed, and nothing goes to the meter after that.
TEST_F(LoggerSim, ReceiveDataGivesTheControlsBackOnlyAfterTheSheetHasAskedTheMeter) {
  cv::SetInstalledPrinterCount(1);
  dlg->show();
  cvtest::DrainEvents();
  sim->ClearTraffic();
  host.Clear();
  bool sheetShown = false;
  dlg->runViewer = [&] {
    TDataLoggerSheetDlg sheet(dlg.get(), equip.get());
    QTimer::singleShot(0, &sheet, [&] {
      sheetShown = true;
      sheet.reject();
    });
    sheet.exec();
  };
  std::optional<cvtest::TrafficAtControlsBack> back;
  back.emplace(*sim, *dlg);
  Click("ReceiveDataBtn");
  Settle();
  EXPECT_TRUE(sheetShown);
  EXPECT_FALSE(Sent("*?VE").empty()) << "the sheet did not ask the meter";
  ASSERT_TRUE(back->Came()) << "the logger's controls never came back";
  EXPECT_EQ(back->LinesAfter(), std::vector<std::string>{}) << "sent with the logger's controls back";
  back.reset();
  EXPECT_TRUE(Control("SaveAllBtn")->isEnabled());
  EXPECT_TRUE(Control("ReceiveDataBtn")->isEnabled());
  EXPECT_EQ(Log().mid(Log().size() - 3),
            (QStringList{"DataLogger done", "Running DataLogger viewer", "Closed DataLogger viewer"}));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LoggerSim, FileThatCannotBeCreatedIsToldInABox) {
  Click("ReceiveDataBtn");
  const QString path = start.filePath("missing/run.csv");
  dlg->chooseSaveFile = [&]() { return path; };
  host.Clear();
  Click("SaveAllBtn");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Warning);
  EXPECT_EQ(prompter.shown[0].caption, "CvTools Error");
  EXPECT_EQ(prompter.shown[0].text, "Couldn't open or create file " + path +
                                        ": No such file or directory\nBe sure this file is not in use by another program.");
  EXPECT_EQ(Log(), QStringList{"Couldn't open or create file " + path + ": No such file or directory"});
}

// Save All failing at the write, over a file of that name and where there was none: the box and
// the log give the system's reason, and say an earlier file is left as it was only when there was
// one.
TEST_F(LoggerSim, ACsvSaveFailingAtWriteSaysWhyAndKeepsOnlyAnEarlierFile) {
  Click("ReceiveDataBtn");
  ASSERT_TRUE(Control("SaveAllBtn")->isEnabled());
  QTemporaryDir dir;
  const QString path = dir.filePath("run.csv");
  dlg->chooseSaveFile = [&]() { return path; };
  const struct Row {
    const char* what;
    const char* earlier;  // the file there before; null: none
    QString text;
  } rows[] = {
      {"over an earlier file", "old contents\n",
       "Couldn't write file " + path + ": File too large. The earlier file of that name is left as it was"},
      {"no earlier file", nullptr, "Couldn't write file " + path + ": File too large"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QFile::remove(path);
    if (r.earlier) std::ofstream(path.toStdString()) << r.earlier;
    host.Clear();
    prompter.shown.clear();
    {
      cvtest::FileSizeLimit limit(60);  // the first line fits, the rest does not
      Click("SaveAllBtn");
    }
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, r.text);
    EXPECT_EQ(Log(), QStringList{r.text});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), r.earlier ? QStringList{"run.csv"} : QStringList{});
    if (r.earlier) {
      EXPECT_EQ(ReadFile(path), r.earlier);
    }
  }
}

// Receive Names failing at any query keeps the lists, their ticks and a typed test-point name,
// and Save All as it was; the box names what did not come.
TEST_F(LoggerSim, NamesFailingPartWayKeepWhatThePersonHad) {
  Profile([](cvsim::Corvane3Profile& p) { p.version = "V2.45"; });
  Click("ReceiveDataBtn");
  ASSERT_TRUE(Control("SaveAllBtn")->isEnabled());
  auto* tps = Control<QListWidget>("TPCheckListBox");
  auto* memories = Control<QListWidget>("MemCheckListBox");
  tps->item(1)->setCheckState(Qt::Checked);
  memories->item(0)->setCheckState(Qt::Unchecked);
  dlg->Logger().testPoints[2].name = "ROOF";
  dlg->ShowLoggerItem(2);
  const auto download = dlg->Logger().download;
  const cv::logger::TLoggerTP tp3 = dlg->Logger().testPoints[2];
  // Each row waits out a query left unanswered.
  QuickSilence();

  struct Row {
    const char* prefix;
    const char* query;
    const char* missing;  // the box's second line; empty: none
  } rows[] = {{"*?SR", "*?SR01", "Memory 1 did not come."},
              {"*?DSM", "*?DSM32", "Memory 50 did not come."},
              {"*?SR", "*?SR63", "Memory 99 did not come."},
              {"*?VE", "*?VE", ""},
              {"*?DST", "*?DST01", "Test point 1 did not come."},
              {"*?TP", "*?TP63", "Test point 99 did not come."}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.query);
    cvsim::Profile::Handler answers;
    Profile([&](cvsim::Corvane3Profile& p) {
      answers = p.HandlerOf(r.prefix);
      p.On(r.prefix, [answers, &r](const std::string& line) {
        return line == r.query ? cvsim::Answer::NoAnswer() : answers(line);
      });
    });
    prompter.shown.clear();
    sim->ClearTraffic();
    Click("ReceiveNamesBtn");
    Profile([&](cvsim::Corvane3Profile& p) { p.On(r.prefix, answers); });

    ASSERT_FALSE(sim->Lines().empty());
    EXPECT_EQ(sim->Lines().back(), r.query);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QString("Communication error. Failed") + (*r.missing ? QString("\n") + r.missing : QString()));
    EXPECT_FALSE(dlg->Logger().namesReceived);
    ASSERT_EQ(tps->count(), 99);
    ASSERT_EQ(memories->count(), 99);
    EXPECT_EQ(tps->item(2)->text(), "3 ROOF");
    EXPECT_EQ(tps->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(memories->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dlg->Logger().testPoints[2].name, "ROOF");
    EXPECT_EQ(dlg->Logger().testPoints[2].timeStamp, tp3.timeStamp);
    EXPECT_TRUE(dlg->Logger().testPoints[1].selected);
    EXPECT_FALSE(dlg->Logger().memories[0].selected);
    EXPECT_EQ(dlg->Logger().download, download);
    EXPECT_TRUE(Control("SaveAllBtn")->isEnabled());
    EXPECT_TRUE(Control("ReceiveNamesBtn")->isEnabled());
    // The instrument stuck on the unanswered line: the cable is put back, the dialog stays.
    port.Close();
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
  }
  // A good reply resets them, as names received are the instrument's.
  Click("ReceiveNamesBtn");
  EXPECT_TRUE(dlg->Logger().namesReceived);
  EXPECT_EQ(tps->item(2)->text(), "3 TP3");
  EXPECT_FALSE(Control("SaveAllBtn")->isEnabled());
}

// The download lets window events run, and what comes after its last pass of the event loop is
// held by the window system until it ends. A person pressing every other control, Esc and the
// close box from some point of the download on changes nothing, then or afterwards: the wire
// carries the download alone, the dialog stays and the download ends whole. The controls come
// back as they were.
TEST_F(LoggerSim, NoControlActsWhileValuesAreRead) {
  const char* locked[] = {"ReceiveNamesBtn", "ReceiveDataBtn", "SaveAllBtn", "UnselectTPBtn",
                          "UnselectMemBtn",  "HelpDataLogBtn", "CloseDataLogBtn"};
  struct Row {
    const char* during;
    size_t after;  // the presses come once this many of the 25 x 33 values were asked
  } rows[] = {{"*?DL", 40}, {"*?DL", 800}};
  dlg->show();
  // The presses come from the window system while the meter answers (the simulator's thread posts
  // them, as PressAtLine does); the controls' states are read there.
  std::vector<std::pair<QWidget*, QPointF>> controls;
  for (const char* name : locked) {
    QWidget* c = Control(name);
    controls.emplace_back(c, c->mapTo(dlg.get(), c->rect().center()));
  }
  QWindow* window = cvtest::WindowOf(dlg.get());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.after);
    Click("ReceiveNamesBtn");  // names received, so Receive Data reads no names first
    sim->ClearTraffic();
    std::atomic<int> presses{0};
    std::atomic<bool> anyOn{false};
    std::atomic<size_t> asked{0};
    sim->OnLine([&](const std::string& line) {
      if (line.rfind(r.during, 0) != 0 || ++asked != r.after) return;
      ++presses;
      for (const auto& [c, at] : controls) {
        anyOn = anyOn || c->isEnabled();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
          QCoreApplication::postEvent(window, new QMouseEvent(type, at, at, at, Qt::LeftButton,
                                                              type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                               : Qt::NoButton,
                                                              {}));
      }
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
      QCoreApplication::postEvent(window, new QCloseEvent);
    });
    Click("ReceiveDataBtn");
    sim->OnLine({});
    cvtest::DrainEvents();
    ASSERT_GT(presses.load(), 0);
    EXPECT_FALSE(anyOn.load());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Sent("*?DL").size(), 25u * 33u);
    EXPECT_EQ(Sent("*?DL").size(), sim->Lines().size()) << "nothing else was asked";
    EXPECT_TRUE(Log().contains("DataLogger done"));
    EXPECT_TRUE(prompter.shown.empty());
    for (const char* name : locked) EXPECT_TRUE(Control(name)->isEnabled()) << name;
    EXPECT_FALSE(Control("CancelDataLogBtn")->isEnabled());
  }
}

// The logger on a meter that falls silent part way through a read (a silent wait of 6 s).
class LoggerSilent : public LoggerSim {
 protected:
  static constexpr double kScale = 0.25;
  // A read and where the meter falls silent in it: the names at the fifth memory's name, the data
  // at the fortieth value.
  struct SilentRead {
    const char* name;
    const char* failPrefix;
    int failAt;
    const char* press;  // the button that starts the read
  };
  static constexpr SilentRead kSilentReads[] = {{"names", "*?SR", 5, "ReceiveNamesBtn"},
                                                {"data", "*?DL", 40, "ReceiveDataBtn"}};
  // A fresh logger on screen over an answering meter (the names read first when `press` is
  // Receive Data), its log, boxes and traffic cleared; the meter falls silent at the `at`th line
  // starting with `prefix`.
  void OpenOnAMeterFallingSilent(const std::string& press, const char* prefix, int at) {
    dlg.reset();
    ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(*this, kScale));
    dlg = std::make_unique<TDataLoggerDlg>(&host.form, equip.get());
    dlg->runViewer = [this]() { ++viewerRuns; };
    dlg->show();
    if (press == "ReceiveDataBtn") Click("ReceiveNamesBtn");
    Settle();
    host.Clear();
    prompter.shown.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.failPrefix = prefix;
      f.failAtLine = at;
    });
  }
  // The line the meter did not take: nothing went out after it, it is the `at`th starting with
  // `prefix`, and the notice (`text`) named it and that Cancel gives the wait up.
  std::string Unanswered(const char* prefix, int at, const QString& text) {
    const std::vector<std::string> lines = sim->LinesButWakes();
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return {};
    const std::string unanswered = lines.back();
    EXPECT_EQ(unanswered.rfind(prefix, 0), 0u) << "nothing goes out after the line the meter did not take";
    EXPECT_EQ(Sent(prefix).size(), size_t(at));
    EXPECT_EQ(text.toStdString(),
              "Waiting for the meter to take " + unanswered + "\nCancel gives it up; Close or Esc closes the tool.");
    return unanswered;
  }
};

// Cancel, on while names or data are read, stops the read on a meter that falls silent part way
// too: clicked once the dialog says what it waits for, the read ends long before the port's
// time-out, the logger stays with its lists and Close on, no box comes, nothing follows the
// unanswered line, no download is kept, and the log says Cancel gave the wait up. The notice may
// lie over Cancel: the click goes through it.
TEST_F(LoggerSilent, CancelStopsAReadOnASilentMeterAndTheLoggerStays) {
  using namespace cvtest;
  for (const SilentRead& r : kSilentReads) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(OpenOnAMeterFallingSilent(r.press, r.failPrefix, r.failAt));
    const int memories = Control<QListWidget>("MemCheckListBox")->count();
    QPushButton* cancel = Control("CancelDataLogBtn");
    AtWaitNotice wait([&] { QueueClick(cancel); });
    const auto began = std::chrono::steady_clock::now();
    QueueClick(Control(r.press));
    while (std::chrono::steady_clock::now() - began < 3 * SilentWait(kScale) &&
           (!wait.shown || cancel->isEnabled() || !Control("CloseDataLogBtn")->isEnabled()))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait.shown) << "the read never said what it waits for";
    std::string unanswered;
    ASSERT_NO_FATAL_FAILURE(unanswered = Unanswered(r.failPrefix, r.failAt, wait.text));
    EXPECT_LT(ended - wait.at, ActsAtTheNoticeWithin(kScale)) << "Cancel waited for the meter's time-out";
    Settle();
    EXPECT_TRUE(dlg->isVisible()) << "Cancel ended the tool";
    EXPECT_TRUE(Control("CloseDataLogBtn")->isEnabled());
    EXPECT_TRUE(Control(r.press)->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(Control<QListWidget>("MemCheckListBox")->count(), memories) << "the lists on screen went";
    EXPECT_TRUE(prompter.shown.empty()) << "a box held the dialog";
    EXPECT_EQ(viewerRuns, 0);
    EXPECT_EQ(dlg->Logger().download, nullptr) << "a download with values that did not come was kept";
    const QStringList log = Log();
    EXPECT_TRUE(log.contains("Given up when Cancel was pressed: Waiting for the meter to take " +
                             QString::fromStdString(unanswered)))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("DataLogger stopped by user")) << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains("DataLogger failed")) << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains("The tool was closed while the meter kept it waiting.")) << log.join('\n').toStdString();
  }
}

// Receive Names, or Receive Data after the names, on a meter that falls silent part way: once the
// dialog says what it waits for, a person presses the other buttons and a radio, then leaves each
// way. The dialog ends long before the port's time-out with no box; nothing follows the unanswered
// line on the wire; no download is kept; the log names what did not come and that the person gave
// it up, not a fault of the line.
TEST_F(LoggerSilent, AReadOnASilentMeterEndsOnCloseAndNamesWhatDidNotCome) {
  using namespace cvtest;
  struct Row {
    const char* name;
    const char* failPrefix;
    int failAt;
    const char* press;  // the button that starts the read
    std::function<std::vector<QString>(const std::string&)> notCome;  // from the unanswered line
  } rows[] = {
      {"names", "*?SR", 5, "ReceiveNamesBtn",
       [](const std::string& line) {
         return std::vector<QString>{QString("Memory %1 did not come.").arg(std::stoi(line.substr(4), nullptr, 16))};
       }},
      {"data", "*?DL", 40, "ReceiveDataBtn",
       [](const std::string& line) {
         return std::vector<QString>{"DataLogger failed", QString("The value of memory %1 at test point %2 did not "
                                                                  "come: the download is not complete and was not kept.")
                                                              .arg(std::stoi(line.substr(4, 2), nullptr, 16))
                                                              .arg(std::stoi(line.substr(6, 2), nullptr, 16))};
       }},
  };
  for (const Row& r : rows) {
    for (const Leave way : kLeaves) {
      SCOPED_TRACE(std::string(r.name) + ", " + LeaveName(way));
      ASSERT_NO_FATAL_FAILURE(OpenOnAMeterFallingSilent(r.press, r.failPrefix, r.failAt));
      const bool allTPs = Control<TLoggerRadioGroup>("TPButtonRadio")->ItemIndex() == 1;
      const LeftAtWait seen = LeaveAtWait(*dlg, *Control("CloseDataLogBtn"), *Control(r.press), way, kScale, {}, [&] {
        for (const char* name : {"ReceiveNamesBtn", "ReceiveDataBtn", "SaveAllBtn", "UnselectTPBtn", "HelpDataLogBtn"})
          QueueClick(Control(name));
        QueueClick(Control<TLoggerRadioGroup>("TPButtonRadio")->findChild<QRadioButton*>("Item1"));
      });
      ASSERT_TRUE(seen.shown) << "the read never said what it waits for";
      std::string unanswered;
      ASSERT_NO_FATAL_FAILURE(unanswered = Unanswered(r.failPrefix, r.failAt, seen.awaited + "\n" + seen.howToLeave));
      EXPECT_TRUE(seen.ended);
      EXPECT_TRUE(seen.inTime) << "the read waited for the meter's time-out";
      EXPECT_TRUE(prompter.shown.empty()) << "a box held the dialog";
      EXPECT_EQ(viewerRuns, 0);
      EXPECT_EQ(dlg->Logger().download, nullptr) << "a download with values that did not come was kept";
      EXPECT_EQ(Control<TLoggerRadioGroup>("TPButtonRadio")->ItemIndex() == 1, allTPs);
      QStringList tail{"Given up when the tool was closed: Waiting for the meter to take " + QString::fromStdString(unanswered)};
      for (const QString& line : r.notCome(unanswered)) tail << line;
      tail << "The tool was closed while the meter kept it waiting.";
      const QStringList log = Log();
      ASSERT_GE(log.size(), tail.size()) << log.join('\n').toStdString();
      EXPECT_EQ(log.mid(log.size() - tail.size()).join('\n').toStdString(), tail.join('\n').toStdString());
    }
  }
}

// The sheet a whole download opens asks the meter for its identification while it is being built,
// before it is on screen. On a silent meter the logger under it says what it waits for, and its
// Close, Esc and close box give the question up: no sheet opens, nothing else goes out, no box
// holds the closing logger, and the logger ends at once.
TEST_F(LoggerSim, ASheetBuiltOnASilentMeterGivesWayToTheLoggersClose) {
  using namespace cvtest;
  constexpr double kScale = 0.25;  // a silent wait of 6 s
  cv::SetInstalledPrinterCount(1);
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    dlg.reset();
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kScale));
    dlg = std::make_unique<TDataLoggerDlg>(&host.form, equip.get());
    dlg->show();
    Click("ReceiveNamesBtn");
    Settle();
    host.Clear();
    prompter.shown.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.failPrefix = "*?VE";
      f.failAtLine = 1;
    });
    // Any other window shown from here on would be the sheet.
    class Shown : public QObject {
     public:
      explicit Shown(QWidget* logger) : logger(logger) { qApp->installEventFilter(this); }
      ~Shown() override { qApp->removeEventFilter(this); }
      bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && w && w->isWindow() && w != logger) {
          windows << w->metaObject()->className();
          // A sheet that opens waits for the person: it is closed, so the row fails and goes on.
          QTimer::singleShot(0, w, [w] { w->close(); });
        }
        return false;
      }
      QWidget* logger;
      QStringList windows;
    } shown(dlg.get());
    const LeftAtWait seen = LeaveAtWait(*dlg, *Control("CloseDataLogBtn"), *Control("ReceiveDataBtn"), way, kScale);
    ASSERT_TRUE(seen.shown) << "the logger never said what it waits for";
    EXPECT_EQ(seen.awaited, "Waiting for the meter to take *?VE");
    EXPECT_EQ(seen.howToLeave, "Close or Esc gives it up.");
    EXPECT_TRUE(seen.ended);
    EXPECT_TRUE(seen.inTime) << "the sheet waited for the meter's time-out";
    EXPECT_TRUE(shown.windows.isEmpty()) << shown.windows.join(' ').toStdString();
    EXPECT_TRUE(prompter.shown.empty()) << "a box held the closing logger";
    // The wake line alone may follow it, which asks the meter whether it holds the line.
    std::vector<std::string> lines = sim->Lines();
    if (!lines.empty() && lines.back() == "*") lines.pop_back();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "*?VE") << "nothing goes out after the question the meter did not answer";
    EXPECT_TRUE(Log().contains("Given up when the tool was closed: Waiting for the meter to take *?VE"))
        << Log().join('\n').toStdString();
  }
}

// Receive Names on a 2400-baud line, run as the launcher runs the logger (modal): as the meter
// takes the sixth memory's query, the close box and a click on Receive Data, then, at the tenth,
// Cancel. The names' read is locked as the download is, with Cancel on: the close box and the
// click do nothing, then or after; Cancel stops the read, which keeps the lists as they were; the
// window stays, no value is asked, and only the logger's own Close ends it.
TEST_F(LoggerSim, ClicksDuringTheNamesOnASlowLineStartNothingAndTheWindowStays) {
  using namespace cvtest;
  simOptions.baud = 2400;
  ASSERT_NO_FATAL_FAILURE(ReplaceSim());
  port.Close();
  // The port on the meter's own time: the fixture's short scale would take a loaded machine's
  // 40 ms for the meter's told silence, and the close box would rightly give the read up.
  port.timeScale = 1.0;
  ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
  ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
  sim->ClearTraffic();
  host.Clear();

  // When the window went, and how many lines the meter had had by then.
  class HideWatch : public QObject {
   public:
    explicit HideWatch(cvsim::Simulator& sim) : sim(sim) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Hide && linesAtHide < 0) linesAtHide = static_cast<int>(sim.Lines().size());
      return false;
    }
    cvsim::Simulator& sim;
    int linesAtHide = -1;
  } hide(*sim);
  dlg->installEventFilter(&hide);

  struct Seen {
    bool cancelOn = false, namesOff = false, dataOff = false, closeOff = false;
    bool stayed = false;  // on screen after the stop, with nothing more asked
    size_t linesAtStop = 0;
  } seen;
  int stage = 0;
  // The presses during the read come from the window system while the meter answers: the
  // simulator's thread posts them at its lines, and the read takes them where it serves the window.
  std::atomic<int> queries{0};
  sim->OnLine([&](const std::string& line) {
    if (line.rfind("*?SR", 0) != 0) return;
    const int n = ++queries;
    if (n == 6) {
      QMetaObject::invokeMethod(
          dlg.get(),
          [&] {
            seen.cancelOn = Control("CancelDataLogBtn")->isEnabled();
            seen.namesOff = !Control("ReceiveNamesBtn")->isEnabled();
            seen.dataOff = !Control("ReceiveDataBtn")->isEnabled();
            seen.closeOff = !Control("CloseDataLogBtn")->isEnabled();
            GiveCloseRequest(dlg.get());
            QueueClick(Control("ReceiveDataBtn"));
            stage = 1;
          },
          Qt::QueuedConnection);
    } else if (n == 10) {
      QMetaObject::invokeMethod(
          dlg.get(), [&] { QueueClick(Control("CancelDataLogBtn")); stage = 2; }, Qt::QueuedConnection);
    }
  });
  // Once the read has ended, in the logger's own event loop.
  QElapsedTimer clock;
  QTimer presser;
  presser.setInterval(10);
  QObject::connect(&presser, &QTimer::timeout, [&] {
    const qint64 ms = clock.elapsed();
    if (stage == 2 && Log().contains("DataLogger stopped by user")) {
      seen.linesAtStop = sim->Lines().size();
      clock.restart();
      stage = 3;
    } else if (stage == 3 && ms >= 500) {
      seen.stayed = dlg->isVisible() && sim->Lines().size() == seen.linesAtStop;
      QueueClick(Control("CloseDataLogBtn"));
      stage = 4;
    } else if (stage < 3 && !Control("ReceiveNamesBtn")->isEnabled()) {
      clock.restart();
    } else if (stage < 3 && ms >= 2000) {
      // The read ended without the stop: the logger's Close, so that the row ends.
      QueueClick(Control("CloseDataLogBtn"));
      stage = 5;
    }
  });
  QTimer::singleShot(0, dlg.get(), [&] {
    QueueClick(Control("ReceiveNamesBtn"));
    clock.start();
    presser.start();
  });
  dlg->exec();
  presser.stop();
  sim->OnLine({});
  DrainEvents();
  EXPECT_TRUE(seen.cancelOn) << "Cancel was off during the names' read";
  EXPECT_TRUE(seen.namesOff && seen.dataOff && seen.closeOff) << "the logger was live during the names' read";
  EXPECT_EQ(stage, 4) << "the names' read did not stop on Cancel";
  EXPECT_TRUE(seen.stayed) << "the window went, or something was asked, after the stop";
  if (stage != 5) {
    EXPECT_TRUE(Sent("*?DL").empty()) << "a value was asked";
    EXPECT_EQ(hide.linesAtHide, static_cast<int>(sim->Lines().size())) << "lines went out after the window went";
  }
  EXPECT_FALSE(dlg->Logger().namesReceived);
  EXPECT_EQ(Control<QListWidget>("TPCheckListBox")->count(), 0) << "a stopped read filled the lists";
  EXPECT_EQ(Control<QListWidget>("MemCheckListBox")->count(), 0) << "a stopped read filled the lists";
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(Log().contains("DL: Reading data..."));
}

// Close, Esc and the close box pressed while Receive Names and Receive Data read a 2400-baud
// line (LoggerUnderPress.h).
class LoggerOnSlowLine : public LoggerSim {
 protected:
  void ExpectPressesWaitForTheMetersSilence(cvtest::LoggerRead read) {
    ASSERT_NO_FATAL_FAILURE(SlowLine(2400));
    dlg.reset();
    cvtest::ExpectLoggerReadTakesPressesOnlyOnASilentMeter(
        read, *this, host, [this] { return std::make_unique<TDataLoggerDlg>(&host.form, equip.get()); });
  }
};

TEST_F(LoggerOnSlowLine, APressDuringReceiveNamesWaitsForTheMetersSilence) {
  ExpectPressesWaitForTheMetersSilence(cvtest::LoggerRead::Names);
}
TEST_F(LoggerOnSlowLine, APressDuringReceiveDataWaitsForTheMetersSilence) {
  ExpectPressesWaitForTheMetersSilence(cvtest::LoggerRead::Data);
}

// The same at the normal rate, pressed as the meter answers the last query before the read lets
// the window paint between two memories or test points.
TEST_F(LoggerSim, APressBetweenTwoItemsWaitsForTheMetersSilence) {
  for (const cvtest::LoggerRead read : {cvtest::LoggerRead::Names, cvtest::LoggerRead::Data}) {
    SCOPED_TRACE(read == cvtest::LoggerRead::Names ? "Receive Names" : "Receive Data");
    dlg.reset();
    cvtest::ExpectLoggerReadTakesPressesOnlyOnASilentMeter(
        read, *this, host, [this] { return std::make_unique<TDataLoggerDlg>(&host.form, equip.get()); },
        cvtest::LoggerPress::BetweenItems);
  }
}

#pragma once
// A family's data logger on its simulated meter behind a cable that damages one byte of memory 8's
// "*?SR" record (MemoryCableRows.h: doubled, dropped or changed): damaged once, the
// record is asked again and the list shows what the meter holds; damaged at every answer, Receive
// Names stops there, its box names memory 8 and why, and nothing of the names is shown.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "AppServices.h"
#include "Datalogdlg.h"
#include "HostForm.h"
#include "MemoryCableRows.h"
#include "LostLineEnd.h"
#include "Simulator.h"
#include "SpoiledLine.h"
#include "ShiftedReply.h"

namespace cvtest {

// `on` is the family's SimOn (its `sim`), `host` the host's log, `make` opens the family's logger;
// `length` is memory 8's record length in the family's form.
template <class S>
void ExpectADamagedMemoryRecordAskedAgainOrTold(S& on, HostForm& host,
                                                const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
                                                size_t length) {
  cv::RecordingPrompter prompter;
  const std::string query = "*?SR08";
  auto names = [](TDataLoggerDlg& dlg) {
    dlg.findChild<QPushButton*>("ReceiveNamesBtn")->click();
    return dlg.findChild<QListWidget*>("MemCheckListBox");
  };
  std::unique_ptr<TDataLoggerDlg> clean = make();
  on.sim->ClearTraffic();
  host.Clear();
  QListWidget* cleanList = names(*clean);
  ASSERT_TRUE(clean->Logger().namesReceived);
  {
    // On a line that shows no doubt each record is asked once, and nothing is said of them.
    const std::vector<std::string> lines = on.sim->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*?SR", 0) == 0; }), 99);
    EXPECT_TRUE(host.Lines().filter(" came alike ").isEmpty()) << host.Lines().join('\n').toStdString();
  }
  ASSERT_EQ(cleanList->count(), 99);
  const QString whole = cleanList->item(7)->text();
  clean.reset();

  const std::vector<MemoryCableRow> rows = MemoryCableRows(length);
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.kind) << " at " << row.byte << " line " << row.atLine);
    prompter.shown.clear();
    host.Clear();
    std::unique_ptr<TDataLoggerDlg> dlg = make();
    on.sim->ClearTraffic();
    on.sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = row.kind;
      f.cablePrefix = query;
      f.cableByte = row.byte;
      f.cableAtLine = row.atLine;
      f.cableWith = row.with;
      if (row.atLine == 0) SilentPastTheRetries(f, query);
    });
    QListWidget* list = names(*dlg);
    on.sim->SetFaults({});
    const std::vector<std::string> lines = on.sim->Lines();
    const auto asked = std::count(lines.begin(), lines.end(), query);
    if (row.atLine == 1) {
      // Asked again, the record came whole twice: the list shows what the meter holds.
      EXPECT_TRUE(dlg->Logger().namesReceived);
      EXPECT_EQ(asked, 3);
      EXPECT_TRUE(prompter.shown.empty());
      ASSERT_EQ(list->count(), 99);
      EXPECT_EQ(list->item(7)->text(), whole);
      continue;
    }
    EXPECT_FALSE(dlg->Logger().namesReceived);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(list->count(), 0) << "nothing of the names is shown";
    EXPECT_EQ(dlg->Logger().memories[7].number, 0) << "nor kept";
    ASSERT_EQ(prompter.shown.size(), 1u);
    const std::string box = prompter.shown[0].text.toStdString();
    EXPECT_EQ(box.rfind("Communication error. Failed\nMemory 8 came garbled (" + row.fault, 0), 0u) << box;
    // The log shows what came.
    EXPECT_FALSE(host.Lines().filter(QRegularExpression("^\\*SR08")).isEmpty()) << host.Lines().join('\n').toStdString();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*?DSM08", 0) == 0; }), 0)
        << "the names stop at memory 8";
  }
}

// The value queries the meter received ("*?DL..."), in their order.
inline std::vector<std::string> ValueQueries(cvsim::Simulator& sim) {
  std::vector<std::string> out;
  for (const std::string& l : sim.Lines())
    if (l.rfind("*?DL", 0) == 0) out.push_back(l);
  return out;
}

// A value's query the line lengthened on its way ("*?DL0105" reaching the meter as "*?DL01005")
// draws the meter's "no such value" ("*DL!!"): asked once more, the value comes, the download
// holds what a clean line's holds, and the line is told once it is done; a clean download tells
// nothing. So does a value's query whose line end the cable lost (`fault` LoseCr): the meter
// answers it joined to the wake's "*" with "*DL!!" and no wake's answer follows, so it goes out
// again whole, at a cost of the usual answer time twice and its wire time, under a second at
// 19200 baud.
template <class S>
void ExpectALengthenedQuerysNoSuchAnswerAskedAgain(
    S& on, HostForm& host, const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
    cvsim::Faults::LineFault fault = cvsim::Faults::LineFault::NoSuchIn) {
  cv::RecordingPrompter prompter;
  auto press = [](TDataLoggerDlg& dlg, const char* name) { dlg.findChild<QPushButton*>(name)->click(); };
  auto queries = [&on] { return ValueQueries(*on.sim); };
  std::unique_ptr<TDataLoggerDlg> dlg = make();
  press(*dlg, "ReceiveNamesBtn");
  ASSERT_TRUE(dlg->Logger().namesReceived);
  const auto timed = [&](const std::function<void()>& arrange) {
    host.Clear();
    on.sim->ClearTraffic();
    arrange();
    const auto start = std::chrono::steady_clock::now();
    press(*dlg, "ReceiveDataBtn");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  const double cleanMs = std::min(timed([] {}), timed([] {}));
  ASSERT_TRUE(host.Lines().contains("DataLogger done")) << host.Lines().join('\n').toStdString();
  EXPECT_FALSE(host.Lines().join('\n').contains("The line to the meter spoiled"));
  // The tool shows the line where the download ends, under its gauge, with no box to click.
  auto* note = dlg->findChild<QLabel*>("LineNote");
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->isHidden()) << note->text().toStdString();
  ASSERT_TRUE(dlg->Logger().download);
  const auto clean = dlg->Logger().download->cells;
  const std::vector<std::string> cleanQueries = queries();
  ASSERT_GE(cleanQueries.size(), 5u);
  const std::string lengthened = cleanQueries[4];
  using LF = cvsim::Faults::LineFault;
  const bool lostEnd = fault == LF::LoseCr;
  const double usual = cv::line::LineTimes::kFloorMs + WireTimeMs(cv::line::LineTimes::kFloorChars, 19200);
  const double bound = lostEnd ? LostLineEndBoundMs(lengthened.size()) : usual + WireTimeMs(16, 19200) + 350.0;
  // Against the whole download's time, with every value asked twice once the line showed doubt.
  const auto over = [&](double ms) {
    return ms - (queries().size() > cleanQueries.size() ? 2 * cleanMs : cleanMs);
  };
  // Less what the program's learned answer time adds to the fault's waits: two for a lost line end.
  const int waits = lostEnd ? 2 : 1;
  const double ms = LeastTimeMs(
      [&] {
        const double learned = waits * LearnedWaitExtraMs(on.port.AnswerTimes());
        return timed([&] {
          on.sim->UpdateFaults([fault](cvsim::Faults& f) {
            f.lineFault = fault;
            f.lineFaultPrefix = "*?DL";
            f.lineFaultAtLine = 5;
          });
        }) - learned;
      },
      [&](double least) { return fault == LF::NoSuchIn || over(least) < bound; });
  on.sim->SetFaults({});
  EXPECT_TRUE(host.Lines().contains("DataLogger done")) << host.Lines().join('\n').toStdString();
  const std::vector<std::string> sent = queries();
  // Asked again, then until two asks agree: from that doubt on every value comes twice, and those
  // taken at one ask before it are asked again before the download is done. A lost line end goes
  // out again whole first, joined to the wake's "*" once.
  if (fault == LF::NoSuchIn || lostEnd) {
    EXPECT_EQ(std::count(sent.begin(), sent.end(), lengthened), lostEnd ? 2 : 3);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), lengthened + "*"), lostEnd ? 1 : 0);
    EXPECT_EQ(sent.size(), 2 * cleanQueries.size() + 1);
  } else {
    // The other faults spoil no answer: a value is asked again only once the line has shown doubt.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), lengthened + "*"), 0);
  }
  ASSERT_TRUE(dlg->Logger().download);
  EXPECT_TRUE(dlg->Logger().download->cells == clean) << "a value lost to the lengthened query";
  EXPECT_TRUE(prompter.shown.empty());
  if (fault != LF::NoSuchIn) {
    EXPECT_LT(over(ms), bound) << "clean " << cleanMs << " ms, " << sent.size() << " asks";
  }
  if (fault == LF::NoSuchIn || lostEnd) {
    EXPECT_EQ(host.Lines().back().toStdString(), SpoiledLine(1));
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text().toStdString(), SpoiledLine(1));
    // Told once with the download's end; a reader meets it again as the window's status, not
    // among the texts read out whenever the window is named.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(note)->role(), QAccessible::StatusBar);
  }
}

// A value's query whose line end the cable lost, then the line end of the wake sent for it: the
// meter holds the query and the wake's "*" unended and says nothing, as a meter switched off. The
// last wake ends the three joined, which the meter answers "*DL!!", and the query goes out again
// whole: the download completes with every value the meter's, no box, the line told.
template <class S>
void ExpectAValueQueryWhoseEndAndItsWakesEndWereLostAskedAgain(S& on, HostForm& host,
                                                              const std::function<std::unique_ptr<TDataLoggerDlg>()>& make) {
  on.port.timeScale = kLossyLineTimeScale;
  cv::RecordingPrompter prompter;
  auto press = [](TDataLoggerDlg& dlg, const char* name) { dlg.findChild<QPushButton*>(name)->click(); };
  std::unique_ptr<TDataLoggerDlg> dlg = make();
  press(*dlg, "ReceiveNamesBtn");
  ASSERT_TRUE(dlg->Logger().namesReceived);
  host.Clear();
  on.sim->ClearTraffic();
  press(*dlg, "ReceiveDataBtn");
  ASSERT_TRUE(host.Lines().contains("DataLogger done")) << host.Lines().join('\n').toStdString();
  ASSERT_TRUE(dlg->Logger().download);
  const auto clean = dlg->Logger().download->cells;
  const std::vector<std::string> cleanQueries = ValueQueries(*on.sim);
  ASSERT_GE(cleanQueries.size(), 5u);
  const std::string aimed = cleanQueries[4];
  host.Clear();
  on.sim->ClearTraffic();
  const int wakes = on.port.WakesSent();
  on.sim->UpdateFaults([](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::LoseCr;
    f.lineFaultPrefix = "*?DL";
    f.lineFaultAtLine = 5;
    f.lineFaultLines = 2;  // the query, then the text the first wake joined to it
  });
  press(*dlg, "ReceiveDataBtn");
  on.sim->SetFaults({});
  EXPECT_TRUE(host.Lines().contains("DataLogger done")) << host.Lines().join('\n').toStdString();
  const std::vector<std::string> sent = ValueQueries(*on.sim);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), aimed + "**"), 1);
  // Again whole once, then asked until two asks agree, as every value once the line showed doubt.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), aimed), 2);
  EXPECT_EQ(sent.size(), 2 * cleanQueries.size() + 1);
  // The two wakes of the lost ends (a loaded machine may add one it took for a late answer).
  EXPECT_GE(on.port.WakesSent() - wakes, 2);
  ASSERT_TRUE(dlg->Logger().download);
  EXPECT_TRUE(dlg->Logger().download->cells == clean) << "a value lost to the lost line ends";
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(host.Lines().back().toStdString(), SpoiledLine(1));
}

// A value the cable shifts keeping its form ("*DL=+13A" as "*DL=+113": a byte doubled, a later
// one dropped) while the line has shown no doubt, and an XON lost later in the same download: the
// value taken at one ask is asked again before the download is done, and it holds the meter's.
// `shifted` and `doubt` are the queries of two measured values, the second later than the first.
template <class S>
void ExpectAValueShiftedKeepingItsFormAskedAgainOnceInDoubt(S& on, HostForm& host,
                                                           const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
                                                           const std::string& shifted, const std::string& doubt) {
  cv::RecordingPrompter prompter;
  auto press = [](TDataLoggerDlg& dlg, const char* name) { dlg.findChild<QPushButton*>(name)->click(); };
  std::unique_ptr<TDataLoggerDlg> dlg = make();
  press(*dlg, "ReceiveNamesBtn");
  ASSERT_TRUE(dlg->Logger().namesReceived);
  press(*dlg, "ReceiveDataBtn");
  ASSERT_TRUE(dlg->Logger().download);
  const auto whole = dlg->Logger().download->cells;
  host.Clear();
  on.sim->ClearTraffic();
  on.sim->UpdateFaults([&](cvsim::Faults& f) {
    ShiftTheFirstReply(f, shifted, 5, 7);
    f.lineFault2 = cvsim::Faults::LineFault::LoseXon;
    f.lineFault2Prefix = doubt;
    f.lineFault2AtLine = 1;
  });
  press(*dlg, "ReceiveDataBtn");
  on.sim->SetFaults({});
  EXPECT_TRUE(host.Lines().contains("DataLogger done")) << host.Lines().join('\n').toStdString();
  ASSERT_TRUE(dlg->Logger().download);
  EXPECT_TRUE(dlg->Logger().download->cells == whole) << "a value kept as the cable shifted it";
  // The shifted value, then at the download's end two alike.
  const std::vector<std::string> lines = on.sim->Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), shifted), 3);
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace cvtest

#pragma once
// A firmware update that stops part way, for every family's update dialog: the rows (the meter
// falls silent at a record, refuses one, is silent from the start, or the file holds a record too
// long to send) and what each must leave: the status line, the one box naming the record of the
// file, and the host log's lines.
#include "Serial.h"
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppServices.h"
#include "MeterWaitChecks.h"
#include "RecordingOpener.h"
#include "Simulator.h"
#include "Updatedlg.h"

namespace cvtest {

// Three records on six lines, so a record's number and its line's number differ.
inline const std::string kGappedUpdate =
    "; firmware\n\n:0400000001020304F2\n:0400040005060708DE\n\n:00000001FF\n";

struct UpdateStopRow {
  const char* name;
  std::string update;                      // the file SENDHEX sends
  std::function<void(cvsim::Faults&)> fault;  // set on the meter before Start
  size_t reached;                          // "*HX" lines the meter received
  std::string why;                         // the box's first line
  std::vector<std::string> logged;         // in the host log, in this order, before "Updating failed"
  std::string notLogged;                   // a line that must not be there
  // `reached` is a bound: a meter silent from the start may have sent its ready byte before it
  // fell silent, which lets the first record out.
  bool reachedAtMost = false;
  // The file is at fault, named by its line; otherwise the meter is, and no line of the log reads
  // as an error of the file.
  bool fileAtFault = false;
};

inline std::vector<UpdateStopRow> UpdateStopRows() {
  const std::string longRecord = ":" + std::string(250, '0');  // with "*HX", 254 characters
  return {
      {"SilentAtRecord2", kGappedUpdate,
       [](cvsim::Faults& f) {
         f.failPrefix = "*HX";
         f.failAtLine = 2;
       },
       2, "The equipment did not answer record 2 of 3 of the file.",
       {"The equipment did not answer record 2 of 3 of the file.", "*HX:0400040005060708DE"},
       "The equipment refused record 2 of 3 of the file."},
      {"RefusesRecord2", kGappedUpdate,
       [](cvsim::Faults& f) {
         f.failPrefix = "*HX";
         f.failAtLine = 2;
         f.failRefuses = true;
       },
       // Refused at every try of the port.
       2 + TSerial::kSendAgain, "The equipment refused record 2 of 3 of the file.",
       {"The equipment refused record 2 of 3 of the file.", "*HX:0400040005060708DE"},
       "The equipment did not answer record 2 of 3 of the file."},
      {"SilentFromTheStart", kGappedUpdate, [](cvsim::Faults& f) { f.silent = true; }, 1,
       "The equipment did not answer record 1 of 3 of the file.",
       {"The equipment did not answer record 1 of 3 of the file."}, "The equipment refused record 1 of 3 of the file.", true},
      // A bad line of the file is told as such, never as the meter's silence.
      {"RecordTooLongToSend", "; firmware\n:0400000001020304F2\n" + longRecord + "\n:00000001FF\n", {}, 1,
       "Record 2 of 3 of the file cannot be sent. The line is 254 characters long with its prefix; a command "
       "carries at most 252.",
       {"Error in line number 3:", "*HX" + longRecord,
        "The line is 254 characters long with its prefix; a command carries at most 252."},
       "The equipment did not answer record 2 of 3 of the file.", false, true},
  };
}

// The row's name in a failure's heading, not its bytes.
inline void PrintTo(const UpdateStopRow& row, std::ostream* out) { *out << row.name; }

inline std::string UpdateStopRowName(const ::testing::TestParamInfo<UpdateStopRow>& info) { return info.param.name; }

// After Start with the row's script: `log` the host log, `reached` the "*HX" lines the meter got.
inline void CheckUpdateStop(const UpdateStopRow& row, const TUpdateFirmDlg& dlg, const cv::RecordingPrompter& prompter,
                            const QStringList& log, size_t reached) {
  const std::string again =
      "The update stopped there and the firmware is incomplete: update the equipment again before using it.";
  const std::string shownLog = log.join('\n').toStdString();
  if (row.reachedAtMost) {
    EXPECT_LE(reached, row.reached);
  } else {
    EXPECT_EQ(reached, row.reached);
  }
  EXPECT_EQ(dlg.RemoteLabel->text(), "Updating failed") << "no sending time left as if the update went on";
  ASSERT_EQ(prompter.shown.size(), 1u) << shownLog;
  EXPECT_EQ(prompter.shown[0].text.toStdString(), row.why + "\n" + again);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Error);
  qsizetype at = 0;
  for (const std::string& line : row.logged) {
    at = log.indexOf(QString::fromStdString(line), at);
    ASSERT_GE(at, 0) << "missing or out of order: " << line << "\n" << shownLog;
  }
  if (!row.notLogged.empty()) {
    EXPECT_FALSE(log.contains(QString::fromStdString(row.notLogged))) << shownLog;
  }
  if (!row.fileAtFault) {
    for (const QString& line : log) EXPECT_FALSE(line.startsWith("Error in line number")) << shownLog;
  }
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(log.back(), "Updating failed");
  EXPECT_TRUE(dlg.StartBtn->isEnabled());
  EXPECT_TRUE(dlg.CloseBtn->isEnabled());
}

// A family's update dialog on a meter that falls silent during the run: what the check needs of
// the test's fixture.
struct SilentUpdateRig {
  std::function<std::unique_ptr<TUpdateFirmDlg>()> open;
  std::function<void()> fresh;  // an answering meter on a freshly opened port at `scale`
  std::function<QStringList()> log;
  std::function<void()> clearLog;
  cvsim::Simulator* sim = nullptr;
  cv::RecordingPrompter* prompter = nullptr;
  std::string dir;  // where the script and its update file go
  double scale = 1;
};

// An update script as a technician's: the boot monitor, its resynchronisation, then the file.
inline const std::string kBootThenUpdate = "SEND *BO\nFORCE *?VE\nSENDHEX fw.upd *HX\n";

// Where the meter falls silent, what the dialog then waits for, and what the log ends with.
struct SilentUpdateStop {
  const char* name;
  std::function<void(cvsim::Faults&)> fault;
  std::string awaitedEnd;             // the end of the wait's text: the line the meter kept
  std::vector<std::string> sentAtMost;  // every line that may reach the meter, in order
  std::vector<std::string> tail;      // the host log's last lines after the given-up line
  std::string asked = {};             // what the question before the give-up said it leaves
};

inline std::vector<SilentUpdateStop> SilentUpdateStops() {
  const std::string second = "*HX:0400040005060708DE";
  return {
      // In the boot monitor, record 2 left untaken: where the transfer stopped, the person's cause,
      // and that the meter waits in its boot monitor.
      {"AtRecord2InTheBootMonitor",
       [](cvsim::Faults& f) {
         f.failPrefix = "*HX";
         f.failAtLine = 2;
       },
       second, {"*BO", "*?VE", "*HX:0400000001020304F2", second},
       {"Updating failed",
        "The update stopped at record 2 of 3 of the file: the records before it were sent, it went out and may have "
        "been taken, the ones after it were not sent.",
        "The tool was closed while the meter kept it waiting.",
        "The equipment waits in its boot monitor with its firmware incomplete: update it again before using it."},
       "The equipment is left in its boot monitor with its firmware incomplete: it must be updated again before it is "
       "used."},
      // In the boot monitor, before the transfer: the person's cause, and where the meter waits.
      {"AtTheBootMonitorsResynchronisation",
       [](cvsim::Faults& f) {
         f.failPrefix = "*?VE";
         f.failAtLine = 1;
       },
       "*?VE", {"*BO", "*?VE"},
       {"Updating failed", "The tool was closed while the meter kept it waiting.",
        "The equipment waits in its boot monitor with its firmware incomplete: update it again before using it."},
       "The equipment is left waiting in its boot monitor: run the transfer again before using it."},
      // Silent before the boot monitor: nothing was written, and the cause is the person's.
      {"BeforeTheBootMonitor", [](cvsim::Faults& f) { f.silent = true; }, "*BO", {"*BO"},
       {"Updating failed", "The tool was closed while the meter kept it waiting."}},
  };
}

// Start with an update script on a meter that falls silent (each stop): once the dialog says
// what it waits for, a person clicks Start and Help, then leaves each way. The dialog ends long
// before the port's time-out with no box; nothing more goes out on the wire; neither click acts,
// then or after; the log tells what was given up, where the update stopped and why.
inline void ExpectUpdateLeavesASilentMeter(const SilentUpdateRig& rig) {
  RecordingOpener opener;
  for (const SilentUpdateStop& stop : SilentUpdateStops())
    for (const Leave way : kLeaves) {
      SCOPED_TRACE(std::string(stop.name) + ", " + LeaveName(way));
      // The last row left the meter in its boot monitor: it starts each row in its program.
      rig.sim->WithProfile([](cvsim::Profile& p) {
        if (auto* meter = dynamic_cast<cvsim::Corvane3Profile*>(&p)) {
          meter->loaderState = cvsim::Corvane3Profile::LoaderState::Main;
          meter->acceptsLines = true;
        }
      });
      rig.fresh();
      if (::testing::Test::HasFatalFailure()) return;
      std::ofstream(rig.dir + "/upd.pro", std::ios::binary) << kBootThenUpdate;
      std::ofstream(rig.dir + "/fw.upd", std::ios::binary) << kGappedUpdate;
      std::unique_ptr<TUpdateFirmDlg> dlg = rig.open();
      int chosen = 0;
      dlg->chooseScript = [&] {
        ++chosen;
        return QString::fromStdString(rig.dir + "/upd.pro");
      };
      dlg->show();
      dlg->activateWindow();
      rig.prompter->shown.clear();
      rig.clearLog();
      rig.sim->ClearTraffic();
      rig.sim->UpdateFaults(stop.fault);
      const LeftAtWait seen = LeaveAtWait(*dlg, *dlg->CloseBtn, *dlg->StartBtn, way, rig.scale, {}, [&] {
        QueueClick(dlg->StartBtn);
        QueueClick(dlg->HelpBtn);
      });
      ASSERT_TRUE(seen.shown) << "the update never said what it waits for";
      const QString& awaited = seen.awaited;
      EXPECT_TRUE(awaited.startsWith("Waiting for the meter") && awaited.endsWith(QString::fromStdString(stop.awaitedEnd)))
          << awaited.toStdString();
      EXPECT_EQ(seen.howToLeave, "Close or Esc gives it up.");
      EXPECT_TRUE(seen.ended) << "the update dialog stayed";
      EXPECT_TRUE(seen.inTime) << "the update waited for the meter's time-out";
      // Only a give-up that leaves the meter unusable is asked, and the answer Yes lets it go.
      if (stop.asked.empty()) {
        EXPECT_TRUE(rig.prompter->shown.empty()) << "a box held the closing tool";
      } else {
        ASSERT_EQ(rig.prompter->shown.size(), 1u);
        EXPECT_EQ(rig.prompter->shown[0].text.toStdString(),
                  "Giving the wait up now stops the run part way:\n" + stop.asked +
                      "\nGive it up all the same? No keeps waiting for the meter.");
      }
      EXPECT_EQ(chosen, 1) << "Start acted again";
      EXPECT_TRUE(opener.urls.empty()) << "Help acted";
      std::vector<std::string> wire = rig.sim->Lines();
      std::erase(wire, std::string("*"));
      EXPECT_LE(wire.size(), stop.sentAtMost.size());
      for (size_t i = 0; i < wire.size() && i < stop.sentAtMost.size(); ++i) EXPECT_EQ(wire[i], stop.sentAtMost[i]);
      if (stop.sentAtMost.size() > 1) {
        EXPECT_EQ(wire, stop.sentAtMost) << "the transfer stops at the record the meter kept";
      }
      const QStringList log = rig.log();
      const std::string shown = log.join('\n').toStdString();
      const qsizetype at = log.indexOf("Given up when the tool was closed: " + awaited);
      ASSERT_GE(at, 0) << shown;
      std::vector<std::string> after;
      for (const QString& line : log.mid(at + 1)) after.push_back(line.toStdString());
      EXPECT_EQ(after, stop.tail) << shown;
      dlg.reset();
    }
}

}  // namespace cvtest

#pragma once
// A firmware update that stops part way, for every family's update dialog: the rows (the meter
// falls silent at a record, refuses one, is silent from the start, or the file holds a record too
// long to send) and what each must leave: the status line, the one box naming the record of the
// file, and the host log's lines.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AppServices.h"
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
       {"Error in line number 4:", "*HX:0400040005060708DE", "The equipment did not answer record 2 of 3 of the file."},
       "The equipment refused record 2 of 3 of the file."},
      {"RefusesRecord2", kGappedUpdate,
       [](cvsim::Faults& f) {
         f.failPrefix = "*HX";
         f.failAtLine = 2;
         f.failRefuses = true;
       },
       2, "The equipment refused record 2 of 3 of the file.",
       {"Error in line number 4:", "*HX:0400040005060708DE", "The equipment refused record 2 of 3 of the file."},
       "The equipment did not answer record 2 of 3 of the file."},
      {"SilentFromTheStart", kGappedUpdate, [](cvsim::Faults& f) { f.silent = true; }, 1,
       "The equipment did not answer record 1 of 3 of the file.",
       {"Error in line number 3:", "The equipment did not answer record 1 of 3 of the file."}, "Error in line number 4:",
       true},
      // A bad line of the file is told as such, never as the meter's silence.
      {"RecordTooLongToSend", "; firmware\n:0400000001020304F2\n" + longRecord + "\n:00000001FF\n", {}, 1,
       "Record 2 of 3 of the file cannot be sent. The line is 254 characters long with its prefix; a command "
       "carries at most 252.",
       {"Error in line number 3:", "*HX" + longRecord,
        "The line is 254 characters long with its prefix; a command carries at most 252."},
       "The equipment did not answer record 2 of 3 of the file."},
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
  ASSERT_FALSE(log.isEmpty());
  EXPECT_EQ(log.back(), "Updating failed");
  EXPECT_TRUE(dlg.StartBtn->isEnabled());
  EXPECT_TRUE(dlg.CloseBtn->isEnabled());
}

}  // namespace cvtest

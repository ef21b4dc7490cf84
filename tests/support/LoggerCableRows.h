#pragma once
// A family's data logger on its simulated meter behind a cable that damages one byte of memory 8's
// "*?SR" record (MemoryCableRows.h: doubled, dropped or changed): damaged once, the
// record is asked again and the list shows what the meter holds; damaged at every answer, Receive
// Names stops there, its box names memory 8 and why, and nothing of the names is shown.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "AppServices.h"
#include "Datalogdlg.h"
#include "HostForm.h"
#include "MemoryCableRows.h"
#include "Simulator.h"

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
    // The meter's own records are beyond doubt: each is asked once, and nothing is said of them.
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
      // Asked again, the record came whole: the list shows what the meter holds.
      EXPECT_TRUE(dlg->Logger().namesReceived);
      EXPECT_EQ(asked, 2);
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

}  // namespace cvtest

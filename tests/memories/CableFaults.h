#pragma once
// A family's memory editor on its simulated meter behind a cable that damages one byte of the
// answer for one memory: damaged once, the memory is asked again and the set comes whole, and
// Send All gives the meter back exactly what it held; damaged every time, the Receive stops there
// and says which memory came garbled and why, and Send All sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MemoryCableRows.h"
#include "Simulator.h"
#include "Text1252.h"

namespace memtest {

struct CableRun {
  std::function<void()> fresh;                             // a new editor on a clean line
  std::function<cvsim::Simulator&()> sim;
  std::function<std::vector<std::string>()> stored;        // what the meter holds
  std::string sent = "*SR";  // how the memory lines the meter receives begin
  std::string query;   // the damaged memory's query
  int memory = 8;
  size_t length = 42;  // its reply's length
  int shift = 0;       // how far its fields stand behind the "*SR" record's
};

// The run of a fixture `t` whose SetUp starts the meter and a new editor, and whose Stored()
// gives what the meter holds.
template <class T>
CableRun RunAfreshEachRow(T& t, const std::string& query) {
  CableRun run;
  run.fresh = [&t] {
    t.TearDown();
    t.SetUp();
  };
  run.sim = [&t]() -> cvsim::Simulator& { return *t.sim; };
  run.stored = [&t] { return t.Stored(); };
  run.query = query;
  return run;
}

template <class R>
void ExpectCableFaultsNeverReachTheMeter(const CableRun& run, std::unique_ptr<R>& rig) {
  const auto recordsSent = [&run] {
    std::vector<std::string> out;
    for (const std::string& l : run.sim().Lines())
      if (l.rfind(run.sent, 0) == 0) out.push_back(l);
    return out;
  };
  const std::string n = std::to_string(run.memory);
  const std::vector<cvtest::MemoryCableRow> rows = cvtest::MemoryCableRows(run.length, run.shift);
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.kind) << " at " << row.byte << " line " << row.atLine);
    run.fresh();
    const std::vector<std::string> before = run.stored();
    run.sim().UpdateFaults([&](cvsim::Faults& f) {
      f.cable = row.kind;
      f.cablePrefix = run.query;
      f.cableByte = row.byte;
      f.cableAtLine = row.atLine;
      f.cableWith = row.with;
    });
    const bool received = rig->editor.ReceiveBtnClick();
    rig->editor.SendBtnClick();
    if (row.atLine == 1) {
      // Asked again, the memory came whole: the meter gets back what it held, nothing else. The
      // other memories, beyond doubt, were asked once each.
      EXPECT_TRUE(received);
      const std::vector<std::string> lines = run.sim().Lines();
      const std::string queries = run.query.substr(0, run.query.size() - 2);
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(queries, 0) == 0; }),
                100);
      EXPECT_TRUE(rig->prompter.shown.empty()) << (rig->prompter.shown.empty() ? "" : rig->prompter.shown[0].text.toStdString());
      EXPECT_EQ(recordsSent().size(), 99u);
      EXPECT_EQ(run.stored(), before);
      continue;
    }
    EXPECT_FALSE(received);
    EXPECT_EQ(rig->editor.listLines.size(), static_cast<size_t>(run.memory - 1));
    ASSERT_EQ(rig->prompter.shown.size(), 1u);
    const std::string box = cv::To1252(rig->prompter.shown[0].text);
    EXPECT_NE(box.find("Memory number " + n + " came garbled, asked 3 times: " + row.fault), std::string::npos) << box;
    // The log says it for each time it came, with what came.
    const auto log = rig->Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& l) {
                              return l.rfind("Memory number " + n + " came garbled: " + row.fault, 0) == 0;
                            }),
              3);
    EXPECT_TRUE(recordsSent().empty());
    EXPECT_EQ(run.stored(), before);
  }
}

}  // namespace memtest

#pragma once
// A family's memory editor on its simulated meter behind a cable that damages one byte of the
// answer for one memory: damaged once, the memory is asked again and the set comes whole, and
// Send All gives the meter back exactly what it held; damaged every time, the Receive stops there
// and says which memory came garbled and why, and Send All sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Format.h"
#include "MemoryCableRows.h"
#include "LostLineEnd.h"
#include "Simulator.h"
#include "SpoiledLine.h"
#include "Text1252.h"

namespace memtest {

struct CableRun {
  std::function<void()> fresh;                             // a new editor on a clean line
  std::function<cvsim::Simulator&()> sim;
  std::function<std::vector<std::string>()> stored;        // what the meter holds
  std::function<const cv::line::LineTimes&()> answerTimes;  // what the program learned of its answers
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
  run.answerTimes = [&t]() -> const cv::line::LineTimes& { return t.port.AnswerTimes(); };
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
      // Asked again, the memory came whole: the meter gets back what it held, nothing else. Every
      // memory was kept once two asks brought it alike, and read back once sent.
      EXPECT_TRUE(received);
      const std::vector<std::string> lines = run.sim().Lines();
      const std::string queries = run.query.substr(0, run.query.size() - 2);
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(queries, 0) == 0; }),
                3 * 99 + 1);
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

// A doubled and a dropped byte that keep the record's length and every field in range: inside
// the name on the answer's way out, on a line that shows its doubt elsewhere in the same Receive
// (an XON lost at memory 48), the Receive asks the record again before it is done and keeps
// the meter's record, so Send All never writes the shifted name back; on the record's way in, Send All and Send One read
// it back, send it again and leave the meter holding what was sent; shifted at every try, the
// memory is told by its number and the send never says it is complete.
template <class R>
void ExpectShiftedRecordsNeverKeptNorStored(const CableRun& run, std::unique_ptr<R>& rig) {
  const std::string number = cv::Format("%02X", run.memory);
  const std::string query = run.query.substr(0, run.query.size() - 2) + number;
  const std::string line = run.sent + number;
  const auto count = [&run](const std::string& prefix) {
    const std::vector<std::string> lines = run.sim().Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  const auto shift = [&](cvsim::Faults::LineFault kind, const std::string& prefix, int lines) {
    run.sim().UpdateFaults([&](cvsim::Faults& f) {
      f.lineFault = kind;
      f.lineFaultPrefix = prefix;
      f.lineFaultAtLine = 1;
      f.lineFaultLines = lines;
      // The name's first letter doubled, its third character dropped: "M008" comes as "MM08".
      f.shiftDoubleAt = 5 + run.shift;
      f.shiftDropAt = 8 + run.shift;
    });
  };
  {
    SCOPED_TRACE("shifted on its way out");
    run.fresh();
    ASSERT_TRUE(rig->editor.ReceiveBtnClick());
    const auto clean = rig->editor.records;
    const std::vector<std::string> held = run.stored();
    rig->host.Clear();
    run.sim().ClearTraffic();
    shift(cvsim::Faults::LineFault::Shift, query, 1);
    run.sim().UpdateFaults([&](cvsim::Faults& f) {
      f.lineFault2 = cvsim::Faults::LineFault::LoseXon;
      f.lineFault2Prefix = run.query.substr(0, run.query.size() - 2) + "30";
      f.lineFault2AtLine = 1;
    });
    EXPECT_TRUE(rig->editor.ReceiveBtnClick());
    EXPECT_EQ(count(query), 3) << "the shifted record, then two alike";
    EXPECT_TRUE(rig->editor.records == clean) << "a memory other than the meter's";
    // The lost XON and the shifted record.
    EXPECT_EQ(rig->Log().back(), cvtest::SpoiledLine(2));
    // The form shows the line where the transfer ends; the clean Send after it clears it.
    EXPECT_EQ(rig->view.notes, (std::vector<std::string>{"", cvtest::SpoiledLine(2)}));
    rig->editor.SendBtnClick();
    EXPECT_TRUE(rig->Logged("Sending memories complete"));
    EXPECT_EQ(rig->view.notes.back(), "");
    EXPECT_EQ(run.stored(), held) << "the meter's memories altered";
    EXPECT_TRUE(rig->prompter.shown.empty());
  }
  // A fresh editor's memories received, memory `run.memory` renamed, sent (Send One or All) with
  // its line shifted on its way in at `lines` tries; what the meter held before.
  const auto sendShifted = [&](bool one, int lines) {
    run.fresh();
    EXPECT_TRUE(rig->editor.ReceiveBtnClick());
    const std::vector<std::string> held = run.stored();
    std::snprintf(rig->editor.records[static_cast<size_t>(run.memory - 1)].label, 5, "N%03d", run.memory);
    rig->host.Clear();
    run.sim().ClearTraffic();
    shift(cvsim::Faults::LineFault::ShiftIn, line, lines);
    if (one) {
      rig->editor.SelectLine(run.memory - 1);
      rig->editor.SendOneBtnClick();
    } else {
      rig->editor.SendBtnClick();
    }
    return held;
  };
  for (const bool one : {false, true}) {
    SCOPED_TRACE(one ? "Send One, shifted on its way in" : "Send All, shifted on its way in");
    const std::vector<std::string> held = sendShifted(one, 1);
    EXPECT_TRUE(rig->prompter.shown.empty());
    EXPECT_EQ(count(line), 2) << "sent again once read back otherwise";
    const std::vector<std::string> log = rig->Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& l) {
                              return l.rfind("Memory number " + std::to_string(run.memory) + " reads back from the meter as ",
                                             0) == 0 &&
                                     l.find("not as it was sent: it goes out again.") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(rig->Logged(one ? "Memory number " + std::to_string(run.memory) + " sent" : "Sending memories complete"));
    EXPECT_EQ(log.back(), cvtest::SpoiledLine(1));
    EXPECT_EQ(rig->view.notes.back(), cvtest::SpoiledLine(1));
    const std::vector<std::string> stored = run.stored();
    EXPECT_NE(stored[static_cast<size_t>(run.memory - 1)], held[static_cast<size_t>(run.memory - 1)]);
    EXPECT_NE(stored[static_cast<size_t>(run.memory - 1)].find("N00" + std::to_string(run.memory)), std::string::npos)
        << stored[static_cast<size_t>(run.memory - 1)];
  }
  for (const bool one : {false, true}) {
    SCOPED_TRACE(one ? "Send One, shifted at every try" : "Send All, shifted at every try");
    sendShifted(one, 3);
    EXPECT_EQ(count(line), 3) << "sent twice again at most";
    const std::string n = std::to_string(run.memory);
    ASSERT_EQ(rig->prompter.shown.size(), 1u);
    const std::string box = cv::To1252(rig->prompter.shown[0].text);
    EXPECT_EQ(box.rfind(one ? "Memory number " + n + " went out 3 times, and each time the meter held it otherwise than it "
                              "was sent."
                            : "Sending memories stopped at memory number " + n + ": it went out 3 times, and each time "
                              "the meter held it otherwise than it was sent.",
                        0),
              0u)
        << box;
    EXPECT_FALSE(rig->Logged("Sending memories complete"));
    EXPECT_FALSE(rig->Logged("Memory number " + n + " sent"));
    if (!one) {
      EXPECT_EQ(count(run.sent + cv::Format("%02X", run.memory + 1)), 0) << "the memories after it are not sent";
    }
    EXPECT_EQ(rig->Log().back(), cvtest::SpoiledLine(2));
  }
}

// Send All behind one record's line end the cable lost: the meter acknowledges the record joined
// to the wake's "*" and stores nothing, no wake's answer follows, and the record goes out again
// whole. The meter holds what it held, Send All completes and tells the line, and the fault costs
// the usual answer time twice and the record's wire time again: under a second at 19200 baud.
template <class R>
void ExpectALostLineEndOfARecordCostsAMoment(const CableRun& run, std::unique_ptr<R>& rig) {
  ASSERT_TRUE(run.answerTimes) << "the run names no port's answer times";
  const auto timedSend = [&rig] {
    const auto start = std::chrono::steady_clock::now();
    rig->editor.SendBtnClick();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  run.fresh();
  ASSERT_TRUE(rig->editor.ReceiveBtnClick());
  const std::vector<std::string> held = run.stored();
  run.sim().ClearTraffic();
  const double cleanMs = timedSend();
  ASSERT_TRUE(rig->Logged("Sending memories complete"));
  const std::vector<std::string> cleanLines = run.sim().Lines();
  const std::string line = run.sent + cv::Format("%02X", run.memory);
  std::string record;
  for (const std::string& l : cleanLines)
    if (l.rfind(line, 0) == 0) record = l;
  ASSERT_FALSE(record.empty());
  const double bound = cvtest::LostLineEndBoundMs(record.size());
  // Less what the program's learned answer time adds to the fault's two waits.
  const double ms = cvtest::LeastTimeMs(
      [&] {
        rig->host.Clear();
        run.sim().ClearTraffic();
        run.sim().UpdateFaults([&](cvsim::Faults& f) {
          f.lineFault = cvsim::Faults::LineFault::LoseCr;
          f.lineFaultPrefix = line;
          f.lineFaultAtLine = 1;
        });
        const double learned = 2 * cvtest::LearnedWaitExtraMs(run.answerTimes());
        return timedSend() - learned;
      },
      [&](double least) { return least - cleanMs < bound; });
  run.sim().UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
  EXPECT_TRUE(rig->prompter.shown.empty());
  EXPECT_TRUE(rig->Logged("Sending memories complete"));
  EXPECT_EQ(rig->Log().back(), cvtest::SpoiledLine(1));
  EXPECT_EQ(run.stored(), held);
  const std::vector<std::string> lines = run.sim().Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), record + "*"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), record), std::count(cleanLines.begin(), cleanLines.end(), record));
  EXPECT_EQ(lines.size(), cleanLines.size() + 1);
  EXPECT_LT(ms - cleanMs, bound)
      << "clean " << cleanMs << " ms, with the fault " << ms << " ms";
}

// Send All behind a cable that loses one handshake byte of one memory's write: the ready mark
// after its acknowledgement (the meter woken at the learned time, not most of the bound later),
// its acknowledgement, or the whole line (never heard, sent again after the wake). Every record
// reaches the meter once, the meter holds what it held, nothing is told, and the fault costs
// less than a second against a clean Send All at 19200 baud: the learned time-out (the floor's
// 300 ms and 24 characters' wire time, 12.5 ms) and one wake exchange of a few characters.
template <class R>
void ExpectOneLostByteOfAWriteCostsAMoment(const CableRun& run, std::unique_ptr<R>& rig) {
  ASSERT_TRUE(run.answerTimes) << "the run names no port's answer times";
  using LF = cvsim::Faults::LineFault;
  const std::string line = run.sent + cv::Format("%02X", run.memory);
  const struct Row {
    const char* fault;
    LF kind;
  } rows[] = {{"the ready mark after the write's acknowledgement", LF::LoseXon},
              {"the write's acknowledgement", LF::DropAck},
              {"the whole write, never heard", LF::Unheard}};
  const auto timed = [&rig] {
    const auto t0 = std::chrono::steady_clock::now();
    rig->editor.SendBtnClick();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    run.fresh();
    const std::vector<std::string> before = run.stored();
    ASSERT_TRUE(rig->editor.ReceiveBtnClick());
    const double clean = timed();
    const double faulty = cvtest::LeastTimeMs(
        [&] {
          run.sim().ClearTraffic();
          run.sim().UpdateFaults([&](cvsim::Faults& f) {
            f.lineFault = row.kind;
            f.lineFaultPrefix = line;
            f.lineFaultAtLine = 1;
          });
          // Less what the program's learned answer time adds to the fault's wait.
          const double learned = cvtest::LearnedWaitExtraMs(run.answerTimes());
          return timed() - learned;
        },
        [&](double least) { return least - clean < 1000.0; });
    std::vector<std::string> records;
    for (const std::string& l : run.sim().Lines())
      if (l.rfind(run.sent, 0) == 0) records.push_back(l);
    EXPECT_EQ(records.size(), 99u) << "a record applied twice or not at all";
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [&line](const std::string& l) { return l.rfind(line, 0) == 0; }), 1);
    EXPECT_EQ(run.stored(), before);
    EXPECT_TRUE(rig->prompter.shown.empty()) << (rig->prompter.shown.empty() ? "" : rig->prompter.shown[0].text.toStdString());
    EXPECT_LT(faulty - clean, 1000.0) << "clean " << clean << " ms, with the byte lost " << faulty << " ms";
  }
}

// What a Send's read-back of memory `run.memory` meets on its way back, after a clean record
// line: an answer shifted keeping its form, or one that lost a byte, once: asked again, the
// record goes out once and is told sent; an echo the cable garbles at every ask: the memory is
// told in a box as not read back, never as sent, and Send All sends none after it.
template <class R>
void ExpectReadBackDamageNeitherSendsAgainNorPassesAsSent(const CableRun& run, std::unique_ptr<R>& rig) {
  const std::string number = cv::Format("%02X", run.memory);
  const std::string query = run.query.substr(0, run.query.size() - 2) + number;
  const std::string line = run.sent + number, n = std::to_string(run.memory);
  const auto count = [&run](const std::string& prefix) {
    const std::vector<std::string> lines = run.sim().Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  struct Row {
    std::string name;
    std::function<void(cvsim::Faults&)> fault;
    bool one;
    bool told;  // stopped and boxed as not read back
  };
  const auto shifted = [&](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::Shift;
    f.lineFaultPrefix = query;
    f.lineFaultAtLine = 1;
    f.shiftDoubleAt = 5 + run.shift;
    f.shiftDropAt = 8 + run.shift;
  };
  const auto cable = [&](int atLine, cvsim::Faults::Cable kind, int byte) {
    return [=, &query](cvsim::Faults& f) {
      f.cable = kind;
      f.cablePrefix = query;
      f.cableAtLine = atLine;
      f.cableByte = byte;
      f.cableWith = '#';
    };
  };
  const std::vector<Row> rows = {
      {"Send One, its answer shifted in the name once", shifted, true, false},
      {"Send All, its answer shifted in the name once", shifted, false, false},
      {"Send One, its answer a byte short once", cable(1, cvsim::Faults::Cable::DropByte, 20), true, false},
      {"Send One, every answer's echo garbled", cable(0, cvsim::Faults::Cable::ChangeByte, 1), true, true},
      {"Send All, every answer's echo garbled", cable(0, cvsim::Faults::Cable::ChangeByte, 1), false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    run.fresh();
    ASSERT_TRUE(rig->editor.ReceiveBtnClick());
    std::snprintf(rig->editor.records[static_cast<size_t>(run.memory - 1)].label, 5, "N%03d", run.memory);
    rig->host.Clear();
    rig->prompter.shown.clear();
    run.sim().ClearTraffic();
    run.sim().UpdateFaults(row.fault);
    if (row.one) {
      rig->editor.SelectLine(run.memory - 1);
      rig->editor.SendOneBtnClick();
    } else {
      rig->editor.SendBtnClick();
    }
    run.sim().SetFaults({});
    EXPECT_EQ(count(line), 1) << "the record went out again for an answer the line damaged";
    if (!row.told) {
      EXPECT_TRUE(rig->prompter.shown.empty());
      EXPECT_TRUE(rig->Logged(row.one ? "Memory number " + n + " sent" : "Sending memories complete"));
      EXPECT_EQ(rig->Log().back(), cvtest::SpoiledLine(1));
      EXPECT_NE(run.stored()[static_cast<size_t>(run.memory - 1)].find("N00" + n), std::string::npos);
      continue;
    }
    ASSERT_EQ(rig->prompter.shown.size(), 1u);
    const std::string box = cv::To1252(rig->prompter.shown[0].text);
    EXPECT_EQ(box.rfind(row.one ? "Memory number " + n + " went out, but the meter's copy of it could not be read back"
                                : "Sending memories stopped at memory number " + n + ": it went out, but the meter's "
                                  "copy of it could not be read back",
                        0),
              0u)
        << box;
    EXPECT_FALSE(rig->Logged("Memory number " + n + " sent"));
    EXPECT_FALSE(rig->Logged("Sending memories complete"));
    EXPECT_EQ(count(run.sent + cv::Format("%02X", run.memory + 1)), 0) << "a memory after it was sent";
  }
}

}  // namespace memtest

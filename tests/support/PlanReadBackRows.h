#pragma once
// A plan Send read back, through the plan editor's own Send against a family's simulated meter
// whose main program answers the plan queries once the script has ended:
// - a channel record one doubled and one dropped byte changed on its way in, keeping its
//   checksum, is found by the read-back and the plans go out again: the meter then holds exactly
//   what a clean Send leaves, the Send ends "Sending successful" and tells the spoiled line;
// - a meter that stores that record wrong at every Send is told by plan and channel in the log
//   and a box after the bounded sends again, never "Sending successful";
// - a read-back the meter does not answer is told by plan, never "Sending successful";
// - behind a cable that doubles one byte in 2,000 and drops one in 2,000 each way, the Send ends
//   with the meter holding what a clean Send leaves, and tells the spoiled line;
// - a command set after an empty command slot reaches the meter, which keeps a list.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppServices.h"
#include "NoisyCableRows.h"
#include "PlanSlot.h"
#include "LostLineEnd.h"
#include "Simulator.h"
#include "ShiftedReply.h"

namespace cvtest {

// The cable shifts the first channel record a Send reads keeping its length and form (a byte of
// its name doubled, a later one dropped), and loses the XON after the fourth: the evidence that
// makes the Send ask again what it took at one ask.
inline void ShiftAChannelReadKeepingItsFormThenLoseAnXon(cvsim::Simulator& sim) {
  sim.UpdateFaults([](cvsim::Faults& f) {
    ShiftTheFirstReply(f, "*?CI", 3, 6);
    f.lineFault2 = cvsim::Faults::LineFault::LoseXon;
    f.lineFault2Prefix = "*?CI";
    f.lineFault2AtLine = 4;
  });
}

struct PlanReadBackRig {
  cvsim::Simulator* sim;
  const cv::line::LineTimes* answerTimes;         // what the program learned of the meter's answers
  std::function<void()> send;                     // presses Send with the editor's plans
  std::function<QString()> log;                   // the host's log
  std::function<void()> clearLog;
  std::function<std::vector<uint8_t>()> held;     // the meter's plan memory
  cv::RecordingPrompter* prompter;
  // The channel whose record the rows damage (one whose record a doubled and a dropped byte can
  // change keeping its checksum): its name as the meter keeps it (four characters) and how the
  // texts name it ("Channel 1 (RTL) of plan 2 (ASTRA)").
  std::string channelName4;
  QString channelTold;
};

// The rig of a plan editor on `sim`, whose meter (of profile `Meter`) keeps its plans in a flash
// image, with the host's log in `memo` and the port's learned answer times in `answerTimes`.
template <class Meter>
PlanReadBackRig RigOn(cvsim::Simulator* sim, const cv::line::LineTimes& answerTimes, QPlainTextEdit* memo, cv::RecordingPrompter& prompter,
                      std::function<void()> send, std::string channelName4, QString channelTold) {
  return {sim,
          &answerTimes,
          std::move(send),
          [memo] { return memo->toPlainText(); },
          [memo] { memo->clear(); },
          [sim] {
            std::vector<uint8_t> bytes;
            sim->WithProfile([&](cvsim::Profile& p) { bytes = static_cast<Meter&>(p).flash.bytes; });
            return bytes;
          },
          &prompter,
          std::move(channelName4),
          std::move(channelTold)};
}

// The "*FL:" record that writes a channel named `name4`, from the lines of a Send.
inline std::string ChannelRecord(const std::vector<std::string>& lines, const std::string& name4) {
  std::string hex;
  for (unsigned char c : name4) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", c);
    hex += two;
  }
  for (const std::string& line : lines)
    if (line.rfind("*FL:", 0) == 0 && line.find(hex, 12) != std::string::npos) return line;
  return {};
}

inline int CountLines(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The clean Send, then the record damaged once and the record stored wrong at every Send.
inline void ExpectPlanRecordsReadBack(const PlanReadBackRig& rig) {
  rig.sim->ClearTraffic();
  rig.send();
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  EXPECT_FALSE(rig.log().contains("otherwise than it was sent")) << rig.log().toStdString();
  EXPECT_FALSE(rig.log().contains(kSpoiledLine)) << rig.log().toStdString();
  EXPECT_TRUE(rig.prompter->shown.empty());
  const std::vector<uint8_t> clean = rig.held();
  const std::string record = ChannelRecord(rig.sim->Lines(), rig.channelName4);
  ASSERT_FALSE(record.empty());
  ASSERT_EQ(CountLines(rig.sim->Lines(), record), 1);

  {
    SCOPED_TRACE("the record changed once on its way in");
    rig.clearLog();
    rig.sim->ClearTraffic();
    rig.sim->UpdateFaults([&](cvsim::Faults& f) {
      f.lineFault = cvsim::Faults::LineFault::ShiftIn;
      f.lineFaultPrefix = record;
      f.lineFaultAtLine = 1;
      f.shiftKeepsSum = true;
      f.shiftDoubleAt = 12;  // from the record's data on
    });
    rig.send();
    const QString log = rig.log();
    EXPECT_TRUE(log.contains(rig.channelTold + " reads back from the meter otherwise than it was sent (send 1): the "
                                               "plans go out again."))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString();
    EXPECT_TRUE(log.contains(kSpoiledLine)) << log.toStdString();
    EXPECT_TRUE(rig.prompter->shown.empty());
    // The shifted copy went in first, then the record whole with the plans sent again.
    const std::vector<std::string> lines = rig.sim->Lines();
    EXPECT_EQ(CountLines(lines, record), 1);
    EXPECT_EQ(CountLines(lines, "*FL:00000001FF"), 2);
    EXPECT_TRUE(rig.held() == clean) << "the meter holds other plans than a clean Send leaves";
  }
  {
    SCOPED_TRACE("the record stored wrong at every Send");
    rig.clearLog();
    rig.sim->ClearTraffic();
    rig.sim->UpdateFaults([&](cvsim::Faults& f) {
      f.lineFault = cvsim::Faults::LineFault::None;
      f.storesWrong = record;
    });
    rig.send();
    const QString log = rig.log();
    const QString told = rig.channelTold +
                         " went out 3 times, and each time the meter held it otherwise than it was sent. Check the "
                         "cable, then send the plans again.";
    EXPECT_TRUE(log.contains(told)) << log.toStdString();
    EXPECT_FALSE(log.contains("Sending successful")) << log.toStdString();
    EXPECT_TRUE(log.contains(kSpoiledLine)) << log.toStdString();
    ASSERT_EQ(rig.prompter->shown.size(), 1u);
    EXPECT_EQ(rig.prompter->shown[0].text, told);
    EXPECT_EQ(CountLines(rig.sim->Lines(), "*FL:00000001FF"), 3);
    EXPECT_FALSE(rig.held() == clean);
    rig.sim->UpdateFaults([](cvsim::Faults& f) { f.storesWrong.clear(); });
    rig.prompter->shown.clear();
  }
}

// A meter that falls silent at the read-back's first query: the Send tells, in the log and one
// box, the plan it could not read back, never "Sending successful".
inline void ExpectUnreadBackTold(const PlanReadBackRig& rig, const QString& firstPlan) {
  rig.sim->UpdateFaults([](cvsim::Faults& f) {
    f.failPrefix = "*?JI";
    f.failAtLine = 1;
  });
  rig.send();
  rig.sim->UpdateFaults([](cvsim::Faults& f) { f.silent = false; });
  const QString log = rig.log();
  const QString told =
      "The plans went out, but plan 1 (" + firstPlan + ") could not be read back from the meter to check it (";
  EXPECT_TRUE(log.contains(told)) << log.toStdString();
  EXPECT_FALSE(log.contains("Sending successful")) << log.toStdString();
  ASSERT_EQ(rig.prompter->shown.size(), 1u);
  EXPECT_TRUE(rig.prompter->shown[0].text.startsWith(told)) << rig.prompter->shown[0].text.toStdString();
}

// Eight plans of twelve channels, terrestrial and satellite in turn, into the first slots:
// enough bytes for every seed's cable to hit some. Each channel's command is one the CORVANE-3's
// and the CORVANE-4's tables both hold a code for, so that it goes out.
inline void LoadNoisePlans(PlanSlots& plans) {
  for (int p = 0; p < 8; ++p) {
    PlanSlot& s = plans[p];
    NewPlan(s);
    const char band = p % 2 ? 'S' : 'T';
    CopyField(s.name, "PLAN" + std::to_string(p));
    s.band = band;
    s.lnbMHz = band == 'S' ? 9750.0f : 0.0f;
    s.code = p;
    for (int c = 0; c < 12; ++c)
      s.Channels().push_back(band == 'T' ? TChan3::FromFrequency("T" + std::to_string(c), 474.0f + 8.0f * c, 8, 'T',
                                                                 "SY00")
                                         : TChan3::FromFrequency("S" + std::to_string(c), 1000.0f + 25.0f * c, 8, 'S',
                                                                 "LB5"));
    s.channelCount = static_cast<int32_t>(s.Channels().size());
  }
}

// The clean Send, then the same plans behind the goal's noisy cable at `seed`.
inline void ExpectPlanSendWholeBehindNoise(const PlanReadBackRig& rig, const NoiseCable& seed) {
  rig.send();
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  ASSERT_FALSE(rig.log().contains(kSpoiledLine)) << rig.log().toStdString();
  const std::vector<uint8_t> clean = rig.held();
  rig.clearLog();
  SetNoise(*rig.sim, GoalNoise(seed));
  rig.send();
  SetNoise(*rig.sim, {});
  const std::vector<cvsim::NoiseEvent> hits = rig.sim->NoiseHits();
  const QString log = rig.log();
  EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString() << NoiseReport(hits);
  EXPECT_TRUE(rig.prompter->shown.empty()) << log.toStdString() << NoiseReport(hits);
  EXPECT_TRUE(rig.held() == clean) << log.toStdString() << NoiseReport(hits);
  ASSERT_FALSE(hits.empty()) << "the cable hit no byte: the row shows nothing";
  EXPECT_TRUE(log.contains(kSpoiledLine)) << log.toStdString() << NoiseReport(hits);
}

// Behind a doubled acknowledgement of the boot before the script's FORCE and a flash record whose
// CR the cable lost after it, every line goes out after its own answer: the Send ends whole, the
// meter holds what a clean Send leaves, and the line is told.
inline void ExpectSendWholeBehindADoubledAckBeforeForceAndALostCrAfterIt(const PlanReadBackRig& rig) {
  rig.send();
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  const std::vector<uint8_t> clean = rig.held();
  rig.clearLog();
  rig.sim->UpdateFaults([](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::DoubleAck;
    f.lineFaultPrefix = "*BO";
    f.lineFaultAtLine = 1;
    f.lineFault2 = cvsim::Faults::LineFault::LoseCr;
    f.lineFault2Prefix = "*FL:";
    f.lineFault2AtLine = 20;
  });
  rig.send();
  rig.sim->UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
  const QString log = rig.log();
  EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString();
  EXPECT_TRUE(rig.prompter->shown.empty()) << log.toStdString();
  EXPECT_TRUE(rig.held() == clean) << "the meter holds other plans than a clean Send leaves\n" << log.toStdString();
  EXPECT_TRUE(log.contains(kSpoiledLine)) << log.toStdString();
}

// A Send whose `aimed` line the meter met joined to wake lines (`joined`, which it acknowledged
// doing nothing) ended whole: "Sending successful", no box, the meter holding what a clean Send
// (`clean`, its lines `cleanLines`) leaves, the line told, and the aimed line sent again once.
inline void ExpectSentAgainWhole(const PlanReadBackRig& rig, const std::vector<uint8_t>& clean,
                                 const std::vector<std::string>& cleanLines, const std::string& aimed,
                                 const std::string& joined) {
  const QString log = rig.log();
  EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString();
  EXPECT_TRUE(rig.prompter->shown.empty()) << log.toStdString();
  EXPECT_TRUE(rig.held() == clean) << "the meter holds other plans than a clean Send leaves\n" << log.toStdString();
  EXPECT_TRUE(log.contains(kSpoiledLine)) << log.toStdString();
  const std::vector<std::string> lines = rig.sim->Lines();
  EXPECT_EQ(CountLines(lines, joined), 1);
  EXPECT_EQ(CountLines(lines, aimed), CountLines(cleanLines, aimed));
  std::string extra;
  for (const std::string& l : lines)
    if (CountLines(lines, l) != CountLines(cleanLines, l)) extra += l.substr(0, 24) + "|";
  EXPECT_EQ(lines.size(), cleanLines.size() + 1) << extra;  // the joined text; the line itself again
}

// One line end the cable lost on a line of the Send that a meter acknowledges when it is joined to
// the wake's "*" while doing nothing: the access code, the boot, a flash record. Each goes out
// again whole: the Send ends "Sending successful", the meter holds what a clean Send leaves, the
// line is told, and the fault costs the usual answer time twice (the wait for the lost line's
// answer, then for a wake's answer after the joined text's: 300 ms and 24 characters' wire time
// each) and the wire time of the lines again, under a second at 19200 baud, with what a loaded
// machine adds (LoadAllowanceMs). A clean Send tells no line. `baud` is the line's rate; `aimed`, the lines aimed at (a prefix and which of the lines
// with it), those of the family's script.
struct AimedLine {
  const char* prefix;
  int atLine;
};
inline const std::vector<AimedLine> kLoaderRoadLines = {{"*7205&", 1}, {"*BO", 1}, {"*FL:", 20}};

inline void ExpectSendWholeBehindOneLostLineEnd(const PlanReadBackRig& rig, int baud,
                                                const std::vector<AimedLine>& aimedLines = kLoaderRoadLines) {
  // The clean Send's lesser time of two; a faulted one kept as its least run (LeastTimeMs), less
  // what the program's learned answer time adds to the `waits` the fault costs (LearnedWaitExtraMs).
  const auto timed = [&rig](const std::function<void()>& arrange, int waits) {
    rig.clearLog();
    rig.sim->ClearTraffic();
    arrange();
    const double learned = waits * LearnedWaitExtraMs(*rig.answerTimes);
    const auto start = std::chrono::steady_clock::now();
    rig.send();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() - learned;
  };
  const double cleanMs = std::min(timed([] {}, 0), timed([] {}, 0));
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  const std::vector<std::string> cleanLines = rig.sim->Lines();
  std::string tail;
  for (size_t i = cleanLines.size() > 30 ? cleanLines.size() - 30 : 0; i < cleanLines.size(); ++i) tail += cleanLines[i] + "|";
  ASSERT_FALSE(rig.log().contains(kSpoiledLine)) << rig.log().toStdString() << tail;
  const std::vector<uint8_t> clean = rig.held();
  for (const AimedLine& r : aimedLines) {
    SCOPED_TRACE(std::string("the line end of ") + r.prefix + " lost");
    std::string aimed;
    int seen = 0;
    for (const std::string& l : cleanLines)
      if (l.rfind(r.prefix, 0) == 0 && ++seen == r.atLine) aimed = l;
    ASSERT_FALSE(aimed.empty());
    const double bound = LostLineEndBoundMs(aimed.size(), baud) + LoadAllowanceMs(cleanMs);
    const double ms = LeastTimeMs(
        [&] {
          return timed([&] {
            rig.sim->UpdateFaults([&](cvsim::Faults& f) {
              f.lineFault = cvsim::Faults::LineFault::LoseCr;
              f.lineFaultPrefix = r.prefix;
              f.lineFaultAtLine = r.atLine;
            });
          }, 2);
        },
        [&](double least) { return least - cleanMs < bound; });
    rig.sim->UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
    ExpectSentAgainWhole(rig, clean, cleanLines, aimed, aimed + "*");
    EXPECT_LT(ms - cleanMs, bound) << "clean " << cleanMs << " ms, with the fault " << ms
                                  << " ms beyond the learned answer time, which adds "
                                  << LearnedWaitExtraMs(*rig.answerTimes) << " ms a wait now";
  }
}

// A flash record whose line end the cable lost, then the line end of the wake sent for it: the
// meter holds the record and the wake's "*" unended and says nothing. The last wake ends the three
// joined, which the meter acknowledges doing nothing, and the record goes out again whole, once:
// the Send ends "Sending successful", the meter holds what a clean Send leaves, the line is told.
inline void ExpectSendWholeBehindALostLineEndAndItsWakes(const PlanReadBackRig& rig) {
  rig.clearLog();
  rig.sim->ClearTraffic();
  rig.send();
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  const std::vector<std::string> cleanLines = rig.sim->Lines();
  const std::vector<uint8_t> clean = rig.held();
  std::string aimed;
  int seen = 0;
  for (const std::string& l : cleanLines)
    if (l.rfind("*FL:", 0) == 0 && ++seen == 20) aimed = l;
  ASSERT_FALSE(aimed.empty());
  rig.clearLog();
  rig.sim->ClearTraffic();
  rig.sim->UpdateFaults([](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::LoseCr;
    f.lineFaultPrefix = "*FL:";
    f.lineFaultAtLine = 20;
    f.lineFaultLines = 2;  // the record, then the text the first wake joined to it
  });
  rig.send();
  rig.sim->UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
  ExpectSentAgainWhole(rig, clean, cleanLines, aimed, aimed + "**");
}

// A flash record whose line end the cable doubled (the meter refuses the empty line after it),
// then the next record refused for a byte the line changed on its way in: what waited was the
// empty line's refusal, and the refused record goes out again; the meter ends as after a clean
// Send.
inline void ExpectARefusedRecordAfterADoubledLineEndSentAgain(const PlanReadBackRig& rig) {
  const auto records = [&rig] {
    std::vector<std::string> flash;
    for (const std::string& l : rig.sim->Lines())
      if (l.rfind("*FL:", 0) == 0) flash.push_back(l);
    return flash;
  };
  rig.sim->ClearTraffic();
  rig.send();
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  const std::vector<uint8_t> clean = rig.held();
  const std::vector<std::string> cleanRecords = records();
  ASSERT_GT(cleanRecords.size(), 22u);
  rig.clearLog();
  rig.sim->ClearTraffic();
  rig.sim->UpdateFaults([](cvsim::Faults& f) {
    f.lineFault = cvsim::Faults::LineFault::DoubleCr;
    f.lineFaultPrefix = "*FL:";
    f.lineFaultAtLine = 20;
    f.lineFault2 = cvsim::Faults::LineFault::ShiftIn;
    f.lineFault2Prefix = "*FL:";
    f.lineFault2AtLine = 21;
    f.shiftDoubleAt = 8;
    f.shiftDropAt = 16;
  });
  rig.send();
  rig.sim->UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
  const QString log = rig.log();
  EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString();
  EXPECT_TRUE(rig.prompter->shown.empty()) << log.toStdString();
  EXPECT_TRUE(rig.held() == clean) << "the meter holds other plans than a clean Send leaves\n" << log.toStdString();
  EXPECT_TRUE(log.contains(kSpoiledLine)) << log.toStdString();
  // The 21st record came shifted and was refused, then whole; every other record once.
  const std::vector<std::string> sent = records();
  ASSERT_EQ(sent.size(), cleanRecords.size() + 1);
  EXPECT_NE(sent[20], cleanRecords[20]);
  EXPECT_EQ(sent[21], cleanRecords[20]);
  EXPECT_TRUE(std::equal(sent.begin() + 22, sent.end(), cleanRecords.begin() + 21));
}

// A change the rows make to the plans a family's Send loads into the editor.
using PlanChange = std::function<void(PlanSlots&)>;

// The rows' Send through a plan dialog whose fixture loads its plans with `load`: the change
// applied to the editor's plans, the dialog refreshed, Send pressed, then `after`.
template <class Dialog>
std::function<void(const PlanChange&)> SendChanged(const std::unique_ptr<Dialog>& dlg, std::function<void()> load,
                                                   std::function<void()> after = [] {}) {
  return [&dlg, load = std::move(load), after = std::move(after)](const PlanChange& change) {
    load();
    change(dlg->Editor().planSlots);
    dlg->Refresh();
    dlg->template findChild<QPushButton*>("SendBtn")->click();
    after();
  };
}

// Commands set after an empty command slot, of a plan header and of satellite channels: the
// meter keeps them as a list that ends at the first empty word, so a Send through the editor's
// own Send leaves the meter holding exactly what the same commands set without the gap leave,
// and that differs from the plans with no commands. `sendWith` loads the family's plans, applies
// the change and presses Send.
inline void ExpectCommandsAfterAnEmptySlotReachTheMeter(const PlanReadBackRig& rig,
                                                       const std::function<void(const PlanChange&)>& sendWith,
                                                       const char* command) {
  const auto commandsOf = [](std::array<const char*, 3> header, std::array<const char*, 3> satellite) -> PlanChange {
    return [=](PlanSlots& plans) {
      for (PlanSlot& s : plans) {
        if (!s.HoldsPlan()) continue;
        for (int k = 0; k < 3; ++k) CopyField(s.commands[k], header[k]);
        if (s.band != 'S') continue;
        for (TChan3& c : s.Channels())
          for (int k = 0; k < 3; ++k) CopyField(c.commands[k], satellite[k]);
      }
    };
  };
  const auto heldAfter = [&](const char* what, const PlanChange& change) {
    SCOPED_TRACE(what);
    rig.clearLog();
    sendWith(change);
    const QString log = rig.log();
    EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString();
    EXPECT_FALSE(log.contains("otherwise than it was sent")) << log.toStdString();
    EXPECT_TRUE(rig.prompter->shown.empty()) << log.toStdString();
    return rig.held();
  };
  const std::vector<uint8_t> gap = heldAfter("after an empty slot", commandsOf({"", command, ""}, {"", "", command}));
  const std::vector<uint8_t> closed = heldAfter("in the first slot", commandsOf({command, "", ""}, {command, "", ""}));
  const std::vector<uint8_t> none = heldAfter("none", commandsOf({"", "", ""}, {"", "", ""}));
  EXPECT_TRUE(gap == closed) << "a command after an empty slot did not reach the meter";
  EXPECT_FALSE(closed == none) << "the commands changed nothing the meter holds: the row shows nothing";
}

// One handshake byte the cable loses in a Send, aimed at its access code and at a flash record: the ready mark after the line's acknowledgement (the meter woken at its learned
// time), the acknowledgement, or the whole line never heard (sent again after the wake). The
// Send ends whole, the meter holds what a clean Send leaves, nothing is asked of the person, and
// each byte costs less than a second against the clean Send at 19200 baud: the learned time-out
// (300 ms and 24 characters' wire time) and one wake exchange, and what a loaded machine adds
// (LoadAllowanceMs).
inline void ExpectSendWholeBehindOneLostHandshakeByte(const PlanReadBackRig& rig) {
  using LF = cvsim::Faults::LineFault;
  const auto timedSend = [&rig](int waits) {
    rig.clearLog();
    const double learned = waits * LearnedWaitExtraMs(*rig.answerTimes);
    const auto t0 = std::chrono::steady_clock::now();
    rig.send();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() - learned;
  };
  // The clean Send's lesser time of two; a faulted one kept as its least run (LeastTimeMs), less
  // what the program's learned answer time adds to the fault's waits (LearnedWaitExtraMs).
  const double clean = std::min(timedSend(0), timedSend(0));
  const double bound = 1000.0 + LoadAllowanceMs(clean);
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  const std::vector<uint8_t> held = rig.held();
  const struct Row {
    LF kind;
    const char* line;
    int atLine;
  } rows[] = {{LF::LoseXon, "*7205&", 1}, {LF::DropAck, "*7205&", 1}, {LF::LoseXon, "*FL:", 20},
              {LF::DropAck, "*FL:", 20},  {LF::Unheard, "*FL:", 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.line) + " fault " + std::to_string(static_cast<int>(r.kind)));
    const double ms = LeastTimeMs(
        [&] {
          rig.sim->UpdateFaults([&](cvsim::Faults& f) {
            f.lineFault = r.kind;
            f.lineFaultPrefix = r.line;
            f.lineFaultAtLine = r.atLine;
          });
          return timedSend(1);
        },
        [&](double least) { return least - clean < bound; });
    rig.sim->UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
    const QString log = rig.log();
    EXPECT_TRUE(log.contains("Sending successful")) << log.toStdString();
    EXPECT_TRUE(rig.prompter->shown.empty()) << log.toStdString();
    EXPECT_TRUE(rig.held() == held) << "the meter holds other plans than a clean Send leaves\n" << log.toStdString();
    EXPECT_LT(ms - clean, bound) << "clean " << clean << " ms, with the byte lost " << ms
                                << " ms beyond the learned answer time, which adds "
                                << LearnedWaitExtraMs(*rig.answerTimes) << " ms a wait now";
  }
}

// A plan header and a satellite channel holding commands the family's table has no code for (a
// mnemonic a damaged reply cut short, one a newer firmware knows): the Send tells each by plan,
// channel and mnemonic in one question before anything reaches the meter's plan memory, Cancel
// the default. Cancelled, no flash record goes out and the meter keeps its plans; sent without
// them, the meter holds what the same plans with those slots empty leave.
inline void ExpectCodelessCommandsToldBeforeAnythingIsErased(const PlanReadBackRig& rig,
                                                            const std::function<void(const PlanChange&)>& sendWith,
                                                            const QString& headerTold, const QString& channelTold) {
  const auto withCommands = [](const char* header, const char* channel) -> PlanChange {
    return [=](PlanSlots& plans) {
      for (PlanSlot& s : plans) {
        if (!s.HoldsPlan()) continue;
        CopyField(s.commands[1], header);
        break;
      }
      for (PlanSlot& s : plans)
        if (s.HoldsPlan() && s.band == 'S' && !s.Channels().empty()) {
          CopyField(s.Channels()[0].commands[1], channel);
          break;
        }
    };
  };
  const PlanChange codeless = withCommands("LB", "XQ9");
  rig.clearLog();
  sendWith(withCommands("", ""));
  ASSERT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
  ASSERT_TRUE(rig.prompter->shown.empty());
  const std::vector<uint8_t> without = rig.held();
  {
    SCOPED_TRACE("cancelled");
    rig.clearLog();
    rig.sim->ClearTraffic();
    rig.prompter->answers.push_back(cv::MsgAnswer::Cancel);
    sendWith(codeless);
    ASSERT_EQ(rig.prompter->shown.size(), 1u);
    const cv::RecordingPrompter::Shown& box = rig.prompter->shown[0];
    EXPECT_TRUE(box.text.contains(headerTold + ": command LB\n" + channelTold + ": command XQ9\n")) << box.text.toStdString();
    EXPECT_EQ(box.buttons, cv::MsgYes | cv::MsgCancel | cv::MsgSafeDefault);
    const std::vector<std::string> lines = rig.sim->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*FL:", 0) == 0; }), 0);
    EXPECT_TRUE(rig.held() == without) << "the meter's plans changed";
    EXPECT_FALSE(rig.log().contains("Sending successful"));
    EXPECT_TRUE(rig.log().contains("Sending plans cancelled")) << rig.log().toStdString();
    rig.prompter->shown.clear();
  }
  {
    SCOPED_TRACE("sent without them");
    // The meter first holds other plans, so that the Send shows what it wrote.
    sendWith([](PlanSlots& plans) {
      for (PlanSlot& s : plans)
        if (s.HoldsPlan()) s.code = (s.code + 1) % 100;
    });
    ASSERT_FALSE(rig.held() == without);
    rig.clearLog();
    rig.prompter->answers.push_back(cv::MsgAnswer::Yes);
    sendWith(codeless);
    EXPECT_EQ(rig.prompter->shown.size(), 1u);
    EXPECT_TRUE(rig.log().contains("Sending successful")) << rig.log().toStdString();
    EXPECT_TRUE(rig.log().contains("The plans go out without these commands")) << rig.log().toStdString();
    EXPECT_TRUE(rig.held() == without) << "the meter holds other plans than the same without those commands";
  }
}

}  // namespace cvtest

#pragma once
// A family's data logger and memory editor on its simulated meter behind a noisy cable
// (cvsim::Faults::noise) that doubles one byte in 2,000 and drops one in 2,000, each way: through
// the tool's own buttons each task completes with no box, and keeps exactly what the meter
// served, as the same task on a clean line does:
// - the logger's Receive Names reads every memory and test point as a clean line reads them,
//   Receive Data ends "DataLogger done", and Save All writes the file a clean line's download
//   writes;
// - the memory editor's Receive takes the 99 memories as a clean Receive does; after its Send All
//   of them renamed the meter holds what a clean Send All of the same memories leaves.
// Each noisy transfer ends with the line that tells the spoiled exchanges, and no clean one does.
// The rows run on a table of seeds, each damaging other bytes; a failure's message carries the
// tool's log and what the cable did.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppServices.h"
#include "Datalogdlg.h"
#include "HostForm.h"
#include "LostLineEnd.h"
#include "SaveLimits.h"
#include "Simulator.h"

namespace cvtest {

// A noisy cable: one byte in 1,000,000 / `ppm` doubled and as many dropped, each way, by `seed`.
struct NoiseCable {
  NoiseCable(uint32_t seed, uint32_t ppm = kGoalPpm) : seed(seed), ppm(ppm) {}
  static constexpr uint32_t kGoalPpm = 500;
  // A bad line: about a quarter of a record's asks come back out of form.
  static constexpr uint32_t kBadPpm = 3000;
  uint32_t seed;
  uint32_t ppm;
};

// The seeds of the rows: each a cable of its own. INSTANTIATE_TEST_SUITE_P(Seeds, Fixture,
// ::testing::ValuesIn(cvtest::NoiseSeeds()), cvtest::NoiseSeedName).
inline std::vector<NoiseCable> NoiseSeeds() { return {1, 2, 3, 4, 5}; }
// The goal's seeds and three of a bad line, for the transfers that must keep what the meter
// served even there.
inline std::vector<NoiseCable> NoiseAndBadLineSeeds(std::vector<uint32_t> badSeeds = {1, 2, 3}) {
  std::vector<NoiseCable> cables = NoiseSeeds();
  for (uint32_t seed : badSeeds) cables.emplace_back(seed, NoiseCable::kBadPpm);
  return cables;
}
inline std::string NoiseSeedName(const ::testing::TestParamInfo<NoiseCable>& cable) {
  return (cable.param.ppm == NoiseCable::kGoalPpm ? "" : "Ppm" + std::to_string(cable.param.ppm)) + "Seed" +
         std::to_string(cable.param.seed);
}

// The start of the line that ends a transfer the line spoiled exchanges of.
inline constexpr const char* kSpoiledLine = "The line to the meter spoiled ";

// One byte in 2,000 doubled and one in 2,000 dropped, each way, unless the cable says otherwise.
inline cvsim::LineNoise GoalNoise(const NoiseCable& cable) {
  cvsim::LineNoise noise;
  noise.toMeter = noise.fromMeter = {cable.ppm, cable.ppm};
  noise.seed = cable.seed;
  return noise;
}

inline void SetNoise(cvsim::Simulator& sim, const cvsim::LineNoise& noise) {
  sim.UpdateFaults([&](cvsim::Faults& f) { f.noise = noise; });
}

// What the cable did, one hit a line, for a failure's message.
inline std::string NoiseReport(const std::vector<cvsim::NoiseEvent>& hits) {
  std::ostringstream out;
  out << hits.size() << " bytes hit:\n";
  for (const cvsim::NoiseEvent& e : hits) {
    const unsigned char c = static_cast<unsigned char>(e.byte);
    std::string shown;
    switch (c) {
      case 0x11: shown = "<XON>"; break;
      case 0x13: shown = "<XOFF>"; break;
      case 0x06: shown = "<ACK>"; break;
      case 0x15: shown = "<NAK>"; break;
      case 0x0D: shown = "<CR>"; break;
      default: {
        char text[8];
        std::snprintf(text, sizeof text, c < 32 || c >= 127 ? "<%02X>" : "%c", c);
        shown = text;
      }
    }
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f ms", e.ms);
    out << "  " << ms << (e.toMeter ? " into the meter, byte " : " out of the meter, byte ") << e.at << ' ' << shown
        << (e.hit == cvsim::NoiseHit::Double ? " doubled" : " dropped") << '\n';
  }
  return out.str();
}

// Everything the logger read of the meter's memories and test points.
inline std::string LoggerNamesRead(TDataLoggerDlg& dlg) {
  std::ostringstream out;
  out << "version " << dlg.Logger().version << '\n';
  for (const auto& m : dlg.Logger().memories)
    out << int(m.number) << ' ' << m.name << ' ' << int(static_cast<unsigned char>(m.band)) << ' ' << m.frequency << ' '
        << int(m.units) << ' ' << int(m.measure) << ' ' << m.selected << '\n';
  for (const auto& t : dlg.Logger().testPoints)
    out << int(t.number) << ' ' << t.name << ' ' << t.selected << ' ' << t.timeStamp << '\n';
  return out.str();
}

// The first lines where `got` differs from `expected`, each as both have it; empty when alike.
inline std::string LinesApart(const std::string& got, const std::string& expected, int most = 6) {
  std::istringstream g(got), e(expected);
  std::string out, a, b;
  for (int line = 1, shown = 0; shown < most; ++line) {
    const bool moreG = static_cast<bool>(std::getline(g, a)), moreE = static_cast<bool>(std::getline(e, b));
    if (!moreG && !moreE) break;
    if (!moreG) a = "<none>";
    if (!moreE) b = "<none>";
    if (a == b) continue;
    out += "line " + std::to_string(line) + ": \"" + a + "\" where a clean line gives \"" + b + "\"\n";
    ++shown;
  }
  return out;
}

// A saved CSV without its first line, the time of the save.
inline std::string AfterFirstLine(const std::string& text) {
  const size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// `on` is the family's SimOn (its `sim`), `host` the host's log, `make` opens the family's logger
// (no printer installed); the CSV files are saved in `folder`.
template <class S>
void ExpectLoggerCompletesBehindNoise(S& on, HostForm& host, const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
                                      const std::string& folder, const NoiseCable& seed) {
  on.port.timeScale = kLossyLineTimeScale;
  cv::RecordingPrompter prompter;
  auto press = [](TDataLoggerDlg& dlg, const char* name) { dlg.findChild<QPushButton*>(name)->click(); };
  auto boxes = [&] {
    std::string text;
    for (const auto& shown : prompter.shown) text += shown.text.toStdString() + "\n";
    return text;
  };
  // The clean line's names and file.
  std::string cleanNames, cleanCsv;
  {
    std::unique_ptr<TDataLoggerDlg> dlg = make();
    press(*dlg, "ReceiveNamesBtn");
    ASSERT_TRUE(dlg->Logger().namesReceived) << boxes();
    cleanNames = LoggerNamesRead(*dlg);
    press(*dlg, "ReceiveDataBtn");
    ASSERT_TRUE(host.Lines().contains("DataLogger done")) << host.Lines().join('\n').toStdString();
    const std::string path = folder + "/clean.csv";
    dlg->chooseSaveFile = [&] { return QString::fromStdString(path); };
    press(*dlg, "SaveAllBtn");
    cleanCsv = AfterFirstLine(FileBytes(path));
    ASSERT_FALSE(cleanCsv.empty());
    ASSERT_TRUE(prompter.shown.empty()) << boxes();
    ASSERT_FALSE(host.Lines().join('\n').contains(kSpoiledLine)) << "told after a clean line";
  }
  on.Settle();
  host.Clear();
  on.sim->ClearTraffic();
  SetNoise(*on.sim, GoalNoise(seed));
  std::unique_ptr<TDataLoggerDlg> dlg = make();
  press(*dlg, "ReceiveNamesBtn");
  EXPECT_TRUE(dlg->Logger().namesReceived);
  EXPECT_TRUE(host.Lines().join('\n').contains(kSpoiledLine)) << "the names' transfer did not tell the line";
  host.Clear();
  if (dlg->Logger().namesReceived) {
    EXPECT_EQ(LinesApart(LoggerNamesRead(*dlg), cleanNames), "") << "names read";
  }
  press(*dlg, "ReceiveDataBtn");
  EXPECT_TRUE(host.Lines().contains("DataLogger done"));
  EXPECT_TRUE(host.Lines().join('\n').contains(kSpoiledLine)) << "the download did not tell the line";
  const std::string path = folder + "/noisy.csv";
  dlg->chooseSaveFile = [&] { return QString::fromStdString(path); };
  press(*dlg, "SaveAllBtn");
  if (dlg->Logger().download) {
    EXPECT_EQ(LinesApart(AfterFirstLine(FileBytes(path)), cleanCsv), "") << "saved file";
  }
  EXPECT_TRUE(prompter.shown.empty());
  const std::vector<cvsim::NoiseEvent> hits = on.sim->NoiseHits();
  SetNoise(*on.sim, {});
  if (::testing::Test::HasFailure()) {
    ADD_FAILURE() << "log:\n" << host.Lines().join('\n').toStdString() << "\nboxes:\n" << boxes()
                  << "cable: " << NoiseReport(hits);
    return;
  }
  ::testing::Test::RecordProperty("cable_hits", static_cast<int>(hits.size()));
  EXPECT_FALSE(hits.empty()) << "the cable hit no byte: the row shows nothing of it";
}

// The memory editor's rig `rig` (memtest::Rig or FamilyRig) on `sim`, which its meter plays;
// `stored` gives the records the meter holds.
template <class R>
struct MemoryNoiseRun {
  cvsim::Simulator& sim;
  R& rig;
  std::function<std::vector<std::string>()> stored;

  std::string Boxes() const {
    std::string text;
    for (const auto& shown : rig.prompter.shown) text += shown.text.toStdString() + "\n";
    return text;
  }
  std::string Log() const {
    std::string text;
    for (const std::string& l : rig.Log()) text += l + "\n";
    return text;
  }
  // The memories a clean Receive takes, the log then cleared.
  void ReceiveClean() {
    ASSERT_TRUE(rig.editor.ReceiveBtnClick()) << Log() << Boxes();
    ASSERT_EQ(Log().find(kSpoiledLine), std::string::npos) << "told after a clean line";
    rig.host.Clear();
    sim.ClearTraffic();
  }
  // The numbers of the memories whose records differ.
  template <class Records>
  static std::string Differing(const Records& got, const Records& expected) {
    std::string numbers;
    for (size_t i = 0; i < got.size(); ++i)
      if (!(got[i] == expected[i])) numbers += " " + std::to_string(i + 1);
    return numbers;
  }
  // The log, boxes and cable of a run that failed; on a run that did not, that the cable hit a
  // byte, or the row showed nothing of it.
  void Close(const std::vector<cvsim::NoiseEvent>& hits) const {
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "log:\n" << Log() << "boxes:\n" << Boxes() << "cable: " << NoiseReport(hits);
      return;
    }
    ::testing::Test::RecordProperty("cable_hits", static_cast<int>(hits.size()));
    EXPECT_FALSE(hits.empty()) << "the cable hit no byte: the row shows nothing of it";
  }
};

// Receive behind the noise takes every memory as the clean Receive before it did.
template <class R>
void ExpectReceiveCompletesBehindNoise(MemoryNoiseRun<R> run, const NoiseCable& seed) {
  ASSERT_NO_FATAL_FAILURE(run.ReceiveClean());
  const auto clean = run.rig.editor.records;
  SetNoise(run.sim, GoalNoise(seed));
  run.rig.editor.records.fill({});
  EXPECT_TRUE(run.rig.editor.ReceiveBtnClick());
  EXPECT_TRUE(run.rig.Logged("Receiving memories complete"));
  EXPECT_NE(run.Log().find(kSpoiledLine), std::string::npos) << "the line not told";
  EXPECT_EQ(run.Differing(run.rig.editor.records, clean), "") << "memories other than the meter's";
  EXPECT_TRUE(run.rig.prompter.shown.empty());
  const std::vector<cvsim::NoiseEvent> hits = run.sim.NoiseHits();
  SetNoise(run.sim, {});
  run.Close(hits);
}

// Send All behind the noise of the memories a clean Receive took, each renamed: the meter then
// holds exactly what a clean Send All of the same memories leaves, and a Receive behind the same
// noise brings them back as sent.
template <class R>
void ExpectSendAllCompletesBehindNoise(MemoryNoiseRun<R> run, const NoiseCable& seed) {
  ASSERT_NO_FATAL_FAILURE(run.ReceiveClean());
  for (int i = 0; i < 99; ++i) std::snprintf(run.rig.editor.records[static_cast<size_t>(i)].label, 5, "N%03d", i + 1);
  const std::vector<std::string> before = run.stored();
  SetNoise(run.sim, GoalNoise(seed));
  run.rig.editor.SendBtnClick();
  EXPECT_TRUE(run.rig.Logged("Sending memories complete"));
  EXPECT_NE(run.Log().find(kSpoiledLine), std::string::npos) << "the line not told";
  EXPECT_TRUE(run.rig.prompter.shown.empty());
  // Received again behind the same cable, the memories are the ones sent.
  const auto sent = run.rig.editor.records;
  EXPECT_TRUE(run.rig.editor.ReceiveBtnClick());
  EXPECT_EQ(run.Differing(run.rig.editor.records, sent), "") << "memories received again otherwise than sent";
  const std::vector<cvsim::NoiseEvent> hits = run.sim.NoiseHits();
  SetNoise(run.sim, {});
  const std::vector<std::string> noisy = run.stored();
  const std::string log = run.Log(), boxes = run.Boxes();
  run.rig.host.Clear();
  run.rig.prompter.shown.clear();
  run.rig.editor.SendBtnClick();
  ASSERT_TRUE(run.rig.Logged("Sending memories complete")) << run.Log() << run.Boxes();
  EXPECT_EQ(run.Log().find(kSpoiledLine), std::string::npos) << "told after a clean line";
  const std::vector<std::string> clean = run.stored();
  ASSERT_NE(clean, before) << "the renamed memories changed nothing in the meter";
  std::string apart;
  int shown = 0;
  for (size_t i = 0; i < clean.size(); ++i) {
    if (noisy[i] == clean[i] || ++shown > 4) continue;
    apart += "memory " + std::to_string(i + 1) + ": " + noisy[i] + " where a clean line leaves " + clean[i] +
             (noisy[i] == before[i] ? " (as before the Send All)\n" : "\n");
  }
  EXPECT_EQ(run.Differing(noisy, clean), "") << "memories the meter holds otherwise than a clean Send All leaves them\n"
                                            << apart;
  if (::testing::Test::HasFailure()) {
    ADD_FAILURE() << "log:\n" << log << "boxes:\n" << boxes << "cable: " << NoiseReport(hits);
    return;
  }
  run.Close(hits);
}

}  // namespace cvtest

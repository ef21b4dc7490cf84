// Sweeps over the simulated instrument, through the real port object and line protocol, on a
// fake clock: the waits cost nothing, the wire is real.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "PortMap.h"
#include "LostLineEnd.h"
#include "SerialSpectrumLink.h"
#include "SimOnCom1.h"
#include "Simulator.h"
#include "TSpectrumSweep.h"

namespace {

struct SimSweep : ::testing::Test {
  std::unique_ptr<cvsim::Simulator> sim;
  TSerial port{6};
  cv::FakeClock clock;
  std::unique_ptr<SerialSpectrumLink> link;
  struct View : TSpectrumView {
    std::vector<std::string> boxes;
    bool timer = false;
    void ErrorBox(const std::string&, const std::string& t) override { boxes.push_back(t); }
    void SetTimer(bool on) override { timer = on; }
  } view;
  std::unique_ptr<TSpectrumSweep> sweep;
  bool otherForms = false;  // the meter answers in the other forms its Parts allow

  void SetUp() override {
    // The plain CORVANE-3 profile, as the cvsim program plays it: the sweep needs nothing added.
    cvsim::SimOptions options;
    options.otherForms = otherForms;
    sim = std::make_unique<cvsim::Simulator>(nullptr, options);
    unsetenv("CV_PORT_COM7");
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    cv::SetPortPaths({{7, sim->Path()}});
    port.timeScale = 0.05;
    ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
    // The set-up's wake line is answered before the case starts.
    for (int i = 0; i < 200 && sim->Lines().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(sim->WaitTxIdle());
    clock.pumpStepMs = 90;  // with the 10 ms slices, a pass is 100 ms
    link = std::make_unique<SerialSpectrumLink>(port, clock);
    sweep = std::make_unique<TSpectrumSweep>(*link, view);
    sim->ClearTraffic();
  }
  void TearDown() override {
    port.Close();
    cv::SetPortPaths({});
  }
  template <class F>
  auto Cv3(F f) {
    return sim->WithProfile([&](cvsim::Profile& p) { return f(static_cast<cvsim::Corvane3Profile&>(p)); });
  }
  std::vector<std::string> Tunings() {
    std::vector<std::string> out;
    for (auto& l : sim->Lines())
      if (l.rfind("*FR", 0) == 0) out.push_back(l);
    return out;
  }
};

// Against both ways the meter answers: "*SY" with the mode digit after the standard, or without.
using SimSweepBothWays = BothWays<SimSweep>;
INSTANTIATE_TEST_SUITE_P(Meters, SimSweepBothWays, AnswerWays(), AnswerWayName);

TEST_P(SimSweepBothWays, ASweepAcross862MHzTunesTerrestrialThenSatelliteAndSkipsTheGap) {
  sweep->initialFreq = 858;
  sweep->finalFreq = 868;
  sweep->StartBtnClick();
  ASSERT_TRUE(link->log.empty() || link->log.back() == "Snaps finished") << link->log.back();
  EXPECT_EQ(sweep->points, 11);
  // 858 .. 862 terrestrial (word (f + 38.9) x 20), then 863.1 .. 867.1 satellite ((f + 479.5) x 8).
  std::vector<std::string> want = {"*FRT4612", "*FRT4626", "*FRT463A", "*FRT464E", "*FRT4662",
                                   "*FRS29F5", "*FRS29FD", "*FRS2A05", "*FRS2A0D", "*FRS2A15"};
  EXPECT_EQ(Tunings(), want);
  // The carrier at 863 MHz shows in the first satellite point; the floor elsewhere.
  const std::vector<float>& row = sweep->levels[0];
  EXPECT_NEAR(row[5], Cv3([](auto& p) { return p.LevelAt(863.1); }), 0.15);
  EXPECT_GT(row[5], row[0] + 20);
  EXPECT_FLOAT_EQ(row[10], 0.0f);  // the spare column past 867.1 is never reached
  EXPECT_EQ(sweep->state, 1);
  EXPECT_TRUE(Cv3([](auto& p) { return p.filterOn; }));
  EXPECT_FALSE(Cv3([](auto& p) { return p.spectrumMode; }));
  // Per point: the settling wait and the pause before the level query, nothing more.
  EXPECT_EQ(clock.now, 10 * (1000 + 75));
  EXPECT_EQ(clock.pumpedMs, 10 * 10 * 90);
  std::vector<std::string> lines = sim->Lines();
  std::vector<std::string> head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head, (std::vector<std::string>{"*SP0", "*7205&", "*MF0F", "*?SY", "*?SP", "*ME0", "*FRT4612"}));
  EXPECT_EQ(std::count(link->log.begin(), link->log.end(), "Error when asking the equipment mode (*?SY)"), 0);
}

TEST_P(SimSweepBothWays, DigitalModeAndRefusedFilterAreReportedAndNoPointIsTaken) {
  Cv3([](auto& p) { p.systemReply = "*SY060"; });
  sweep->StartBtnClick();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_TRUE(Tunings().empty());
  sim->WithProfile([](cvsim::Profile& p) { p.Remove("*7205&"); });
  sweep->StartBtnClick();
  // Refused when the filter goes off and again as it goes back on, before the run ends.
  ASSERT_GE(link->log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(link->log.end() - 3, link->log.end()),
            (std::vector<std::string>{"Error when going to protected mode", "Error when going to protected mode",
                                      "Snaps finished"}));
  EXPECT_TRUE(Tunings().empty());
}

// A level query whose line end the cable lost: the meter answers the query joined to the wake's "*"
// with its "no such" form, which is no "measurement impossible" of the point; no wake's answer
// follows, so the query goes out again whole and the sweep ends as a clean one, every level the
// meter's. The fault costs the usual answer time twice and the query's wire time: under a second
// at 19200 baud.
TEST_F(SimSweep, ALevelQueryWhoseLineEndWasLostIsAskedAgainAndTheSweepEndsWhole) {
  sweep->initialFreq = 858;
  sweep->finalFreq = 868;
  const auto timedSweep = [this] {
    sim->ClearTraffic();
    const auto start = std::chrono::steady_clock::now();
    sweep->StartBtnClick();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  const double cleanMs = timedSweep();
  ASSERT_TRUE(link->log.empty() || link->log.back() == "Snaps finished") << link->log.back();
  const auto clean = sweep->levels[0];
  const std::vector<std::string> cleanLines = sim->Lines();
  const double bound = cvtest::LostLineEndBoundMs(4);
  const double ms = cvtest::LeastTimeMs(
      [&] {
        sim->UpdateFaults([](cvsim::Faults& f) {
          f.lineFault = cvsim::Faults::LineFault::LoseCr;
          f.lineFaultPrefix = "*?LV";
          f.lineFaultAtLine = 5;
        });
        link->log.clear();
        // Less what the program's learned answer time adds to the fault's two waits.
        const double learned = 2 * cvtest::LearnedWaitExtraMs(port.AnswerTimes());
        return timedSweep() - learned;
      },
      [&](double least) { return least - cleanMs < bound; });
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_TRUE(link->log.empty() || link->log.back() == "Snaps finished") << link->log.back();
  EXPECT_EQ(sweep->points, 11);
  EXPECT_TRUE(sweep->levels[0] == clean);
  const std::vector<std::string> lines = sim->Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?LV*"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?LV"), std::count(cleanLines.begin(), cleanLines.end(), "*?LV"));
  EXPECT_LT(ms - cleanMs, bound)
      << "clean " << cleanMs << " ms, with the fault " << ms << " ms";
}

// A meter switched off in the middle of a sweep is told after one silent wait, as every tool
// tells it: nothing more goes out to it but the wake line, not even the filter going back on.
TEST_F(SimSweep, AMeterSwitchedOffMidSweepIsToldAfterOneSilentWait) {
  for (const char* silentAt : {"*FR", "*?LV"}) {
    SCOPED_TRACE(silentAt);
    port.Close();
    sim->SetFaults({});
    ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
    ASSERT_TRUE(sim->WaitTxIdle());
    sim->ClearTraffic();
    link->log.clear();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.failPrefix = silentAt;
      f.failAtLine = 5;
    });
    sweep->initialFreq = 858;
    sweep->finalFreq = 868;
    const auto start = std::chrono::steady_clock::now();
    sweep->StartBtnClick();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::vector<std::string> lines = sim->LinesButWakes();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(silentAt, 0), 0u) << "a line after the one the meter left unanswered: " << lines.back();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(silentAt, 0) == 0; }), 5);
    const double bound = 12 * 2000 * port.timeScale;
    EXPECT_GE(ms, bound * 0.9);
    EXPECT_LT(ms, bound * 1.5);
  }
}

TEST_F(SimSweep, MeasurementsOverTheWire) {
  sweep->state = 1;
  sweep->currentFreq = 1175;
  sweep->MeasBtnClick(0);
  EXPECT_FLOAT_EQ(sweep->meas.level, 70.0f);
  sweep->MeasBtnClick(5);
  EXPECT_NEAR(sweep->meas.level, 2.1e-6, 1e-9);
  EXPECT_EQ(Cv3([](auto& p) { return p.measureMode; }), 5);
  Cv3([](auto& p) { p.levelImpossible = true; });
  sweep->MeasBtnClick(0);
  EXPECT_EQ(sweep->MeasText(0, ','), std::string("\xBF?") + "  0,0");
}

// One handshake byte the cable loses around a point of a sweep, on the real time-outs: the ready
// mark after the level's reply or after the tuning's acknowledgement, an acknowledgement, or a
// whole line the meter never heard. The sweep ends whole with the levels of a clean one, no
// tuning is applied twice, and the byte costs less than a second at 19200 baud (the learned
// time-out, 300 ms and 24 characters' wire time, and one wake exchange).
TEST_F(SimSweep, OneLostHandshakeByteAroundAPointCostsUnderASecond) {
  using LF = cvsim::Faults::LineFault;
  const struct Row {
    const char* fault;
    LF kind;
    const char* line;
    int wakes;
  } rows[] = {
      {"a lost XON after a level's reply", LF::LoseXon, "*?LV", 1},
      {"a level's acknowledgement lost", LF::DropAck, "*?LV", 0},
      {"a level's question never heard", LF::Unheard, "*?LV", 1},
      {"a lost XON after a tuning's acknowledgement", LF::LoseXon, "*FR", 1},
      {"a tuning's acknowledgement lost", LF::DropAck, "*FR", 0},
      {"a tuning never heard", LF::Unheard, "*FR", 1},
  };
  port.Close();
  port.timeScale = 1.0;
  ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
  ASSERT_TRUE(sim->WaitTxIdle());
  sweep->initialFreq = 858;
  sweep->finalFreq = 868;
  const auto timedSweep = [&] {
    sim->ClearTraffic();
    link->log.clear();
    const auto start = std::chrono::steady_clock::now();
    sweep->StartBtnClick();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  const double clean = timedSweep();
  ASSERT_EQ(link->log.back(), "Snaps finished");
  const std::vector<float> levels = sweep->levels[0];
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fault);
    int wakes = 0;
    const double ms = cvtest::LeastTimeMs(
        [&] {
          sim->UpdateFaults([&](cvsim::Faults& f) {
            f.lineFault = r.kind;
            f.lineFaultPrefix = r.line;
            f.lineFaultAtLine = 5;
          });
          wakes = port.WakesSent();
          // Less what the program's learned answer time adds to the fault's wait.
          const double learned = cvtest::LearnedWaitExtraMs(port.AnswerTimes());
          return timedSweep() - learned;
        },
        [&](double least) { return least - clean < 1000.0; });
    ASSERT_FALSE(link->log.empty());
    EXPECT_EQ(link->log.back(), "Snaps finished");
    EXPECT_EQ(sweep->levels[0], levels);
    EXPECT_EQ(Tunings().size(), 10u) << "a tuning applied twice";
    EXPECT_EQ(port.WakesSent() - wakes, r.wakes);
    EXPECT_LT(ms - clean, 1000.0) << "clean " << clean << " ms, with the byte lost " << ms << " ms";
  }
}

}  // namespace

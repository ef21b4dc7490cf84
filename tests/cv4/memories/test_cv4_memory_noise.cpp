// The CORVANE-4 memory editor behind a noisy cable (NoisyCableRows.h), in the XSR form of its
// 2.00 firmware, which the editor picks by the version it reads.
#include <gtest/gtest.h>

#include "Cv4MemoryKit.h"
#include "Cv4Sim.h"
#include "NoisyCableRows.h"

namespace {

class Cv4MemoriesBehindNoise : public testing::Test, public Cv4Sim, public ::testing::WithParamInterface<cvtest::NoiseCable> {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartSim(std::make_unique<cvsim::Corvane4Profile>("CORVANE-4", "2.00")));
    port.timeScale = cvtest::kLossyLineTimeScale;
    rig = std::make_unique<memtest4::Rig>(&port);
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
    rig->host.Clear();
    sim->ClearTraffic();
  }
  void TearDown() override { port.Close(); }

  cvtest::MemoryNoiseRun<memtest4::Rig> Run() {
    return {*sim, *rig, [this] {
              std::vector<std::string> m;
              Profile([&](cvsim::Corvane4Profile& p) {
                for (int n = 1; n <= 99; ++n) m.push_back(p.Cv4MemoryReply(n));
              });
              return m;
            }};
  }
  std::unique_ptr<memtest4::Rig> rig;
};

INSTANTIATE_TEST_SUITE_P(Seeds, Cv4MemoriesBehindNoise, ::testing::ValuesIn(cvtest::NoiseAndBadLineSeeds()), cvtest::NoiseSeedName);

TEST_P(Cv4MemoriesBehindNoise, ReceiveTakesWhatTheMeterHolds) {
  cvtest::ExpectReceiveCompletesBehindNoise(Run(), GetParam());
}

// Send All behind the same cables, as the CORVANE-3's.
class Cv4MemoriesSentBehindNoise : public Cv4MemoriesBehindNoise {};

INSTANTIATE_TEST_SUITE_P(Seeds, Cv4MemoriesSentBehindNoise, ::testing::ValuesIn(cvtest::NoiseAndBadLineSeeds()),
                         cvtest::NoiseSeedName);

TEST_P(Cv4MemoriesSentBehindNoise, SendAllLeavesWhatACleanLineLeaves) {
  cvtest::ExpectSendAllCompletesBehindNoise(Run(), GetParam());
}

}  // namespace

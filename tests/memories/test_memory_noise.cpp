// The CORVANE-3 memory editor behind a noisy cable (NoisyCableRows.h).
#include "MemorySimRig.h"
#include "NoisyCableRows.h"

namespace {

class MemoriesBehindNoise : public MemorySimRig, public ::testing::WithParamInterface<cvtest::NoiseCable> {
 protected:
  cvtest::MemoryNoiseRun<memtest::Rig> Run() {
    return {*sim, *rig, [this] {
              std::vector<std::string> m;
              Profile([&](cvsim::Corvane3Profile& p) {
                for (int n = 1; n <= 99; ++n) m.push_back(p.MemoryReply(n));
              });
              return m;
            }};
  }
};

INSTANTIATE_TEST_SUITE_P(Seeds, MemoriesBehindNoise, ::testing::ValuesIn(cvtest::NoiseAndBadLineSeeds()), cvtest::NoiseSeedName);

TEST_P(MemoriesBehindNoise, ReceiveTakesWhatTheMeterHolds) { cvtest::ExpectReceiveCompletesBehindNoise(Run(), GetParam()); }

// Send All behind the same cables: a bad line refuses a good share of its writes and spoils a
// good share of their read-backs.
class MemoriesSentBehindNoise : public MemoriesBehindNoise {};

INSTANTIATE_TEST_SUITE_P(Seeds, MemoriesSentBehindNoise, ::testing::ValuesIn(cvtest::NoiseAndBadLineSeeds()),
                         cvtest::NoiseSeedName);

TEST_P(MemoriesSentBehindNoise, SendAllLeavesWhatACleanLineLeaves) {
  cvtest::ExpectSendAllCompletesBehindNoise(Run(), GetParam());
}

}  // namespace

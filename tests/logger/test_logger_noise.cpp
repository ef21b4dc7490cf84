// The CORVANE-3 data logger behind a noisy cable (NoisyCableRows.h), on a meter whose firmware
// has its test points' time stamps read.
#include "LoggerFixture.h"
#include "LoggerReplyRows.h"
#include "NoisyCableRows.h"

namespace {

class LoggerBehindNoise : public LoggerSim, public ::testing::WithParamInterface<cvtest::NoiseCable> {
 protected:
  void SetUp() override {
    LoggerSim::SetUp();
    dlg.reset();
    Profile([](cvsim::Corvane3Profile& p) { p.version = "V2.50"; });
  }
};

INSTANTIATE_TEST_SUITE_P(Seeds, LoggerBehindNoise, ::testing::ValuesIn(cvtest::NoiseAndBadLineSeeds({1, 2, 3, 4, 5})), cvtest::NoiseSeedName);

TEST_P(LoggerBehindNoise, NamesDataAndSaveAsOnACleanLine) {
  cvtest::ExpectLoggerCompletesBehindNoise(
      *this, host,
      cvtest::LoggerOf([](QWidget* owner, TCv3Equip* e) { return std::make_unique<TDataLoggerDlg>(owner, e); }, host,
                       equip.get()),
      start.path().toStdString(), GetParam());
}

}  // namespace

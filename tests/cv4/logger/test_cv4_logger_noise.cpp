// The CORVANE-4 data logger behind a noisy cable (NoisyCableRows.h).
#include <gtest/gtest.h>

#include "Cv4Equip.h"
#include "Cv4Logger.h"
#include "Cv4Sim.h"
#include "LoggerReplyRows.h"
#include "NoisyCableRows.h"
#include "Printers.h"
#include "StartDir.h"

namespace {

class Cv4LoggerBehindNoise : public ::testing::Test, public Cv4Sim, public ::testing::WithParamInterface<cvtest::NoiseCable> {
 protected:
  // The printer count is set to zero before the simulator starts. The equipment is then built on
  // the host form and port, opened and settled. Only after that are the separators set and the
  // host and simulator traffic cleared, so the test sees none of the start-up exchange.
  void SetUp() override {
    cv::SetInstalledPrinterCount(0);
    ASSERT_NO_FATAL_FAILURE(StartSim());
    equip.reset(TCv3Equip::Build<cv::cv4::TCv4Equip>(&host.form, &port));
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
    equip->decimalSeparator = ',';
    equip->listSeparator = ';';
    host.Clear();
    sim->ClearTraffic();
  }
  void TearDown() override {
    port.Close();
    cv::SetInstalledPrinterCount(-1);
  }

  StartDir start;
  HostForm host;
  std::unique_ptr<cv::cv4::TCv4Equip> equip;
};

// One test runs for each entry NoiseAndBadLineSeeds builds from seeds 1 to 5, and each is named by
// NoiseSeedName.
INSTANTIATE_TEST_SUITE_P(Seeds, Cv4LoggerBehindNoise, ::testing::ValuesIn(cvtest::NoiseAndBadLineSeeds({1, 2, 3, 4, 5})), cvtest::NoiseSeedName);

TEST_P(Cv4LoggerBehindNoise, NamesDataAndSaveAsOnACleanLine) {
  cvtest::ExpectLoggerCompletesBehindNoise(*this, host,
                                           cvtest::LoggerOf(cv::cv4::MakeDataLoggerDlg4, host, equip.get()),
                                           start.path().toStdString(), GetParam());
}

}  // namespace

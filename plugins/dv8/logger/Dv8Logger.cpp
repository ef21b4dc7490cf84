#include "Dv8Logger.h"

#include "Datalogdlg.h"
#include "Dv8MemoryCodec.h"
#include "LoggerRecords.h"

namespace cv::dv8 {

const cv::logger::TLoggerFamily& Dv8LoggerFamily() {
  static const cv::logger::TLoggerFamily family = [] {
    cv::logger::TLoggerFamily f = cv::logger::Corvane3LoggerFamily();
    // The meter's sign character means nothing for a bit error ratio.
    f.berSignShown = false;
    // The DV-800's "*?SR" record: its memory editor's, 42 characters, 38 for BER COFDM.
    f.memoryForm = Dv8MemoryCodec::Rules();
    // The sheet names the meter as the CORVANE-4's does; its serial number lies where the
    // CORVANE-3's does (9 bytes at 0x1000).
    f.identify = [](cv::logger::LoggerMeter& meter) {
      return cv::logger::AskNamedIdentification(meter, "*?I20A01000009", 21);
    };
    return f;
  }();
  return family;
}

std::unique_ptr<QDialog> MakeDataLoggerDlg8(QWidget* owner, TCv3Equip* equipment) {
  return std::make_unique<TDataLoggerDlg>(owner, equipment, Dv8LoggerFamily());
}

}  // namespace cv::dv8

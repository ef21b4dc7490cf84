/*
 * Builds the CORVANE-4 logger family once, on first use, as a copy of the Corvane3 family
 * re-valued: the SR memory rules, no time-stamp version, its own identification asked on every
 * page and a 220-character comment. The data-logger dialog is made on that family.
 */
#include "Cv4Logger.h"

#include "Cv3Equip.h"
#include "Cv4MemoryCodec.h"
#include "Datalogdlg.h"
#include "LoggerRecords.h"

namespace cv::cv4 {

namespace {

constexpr size_t kSerialReplyLength = 35;  // "*I2" and 16 bytes

}  // namespace

const cv::logger::TLoggerFamily& Cv4LoggerFamily() {
  static const cv::logger::TLoggerFamily family = [] {
    cv::logger::TLoggerFamily f = cv::logger::Corvane3LoggerFamily();
    // The SR record of the memory editor, 43 characters: the logger asks "*?SR" whatever the
    // firmware.
    f.memoryForm = Cv4MemoryCodec::RulesOf(Cv4MemoryCodec::Form::SR);
    f.timeStampVersion = 0;
    f.identify = AskIdentification;
    f.identifyOnEveryPage = true;
    f.titleInTitleFont = true;
    f.commentLength = 220;
    return f;
  }();
  return family;
}

// The length counts "*I2" and two hexadecimal digits for each of the 16 bytes: 3 + 2 × 16 = 35.
std::string SerialFromReply(const std::string& reply) { return cv::logger::SerialFromRegisterReply(reply, kSerialReplyLength); }

std::string AskIdentification(cv::logger::LoggerMeter& meter) {
  return cv::logger::AskNamedIdentification(meter, "*?I20A01F00010", kSerialReplyLength);
}

std::unique_ptr<QDialog> MakeDataLoggerDlg4(QWidget* owner, TCv3Equip* equipment) {
  return std::make_unique<TDataLoggerDlg>(owner, equipment, Cv4LoggerFamily());
}

}  // namespace cv::cv4

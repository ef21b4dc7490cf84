/*
 * Describes the Plenar meter's data logger as the CORVANE-4 logger family with this meter's own
 * measures, measure codes and memory record form. PlenLoggerFamily builds the record once, on its
 * first call, as a function-local static, and returns it by reference; MakeDataLoggerDlgPlen hands
 * that reference to the shared data logger dialog.
 */
#include "PlenLogger.h"

#include "Cv4Logger.h"
#include "Cv4MemoryCodec.h"
#include "PlenMemoryCodec.h"
#include "Datalogdlg.h"

namespace cv::plenar {

const cv::logger::TLoggerFamily& PlenLoggerFamily() {
  static const cv::logger::TLoggerFamily family = [] {
    cv::logger::TLoggerFamily f = cv::cv4::Cv4LoggerFamily();
    using V = cv::logger::ValueCoding;
    // Sixteen measures follow, and measureCodes holds sixteen characters; each measure names
    // whether it is shown and how its value is coded (tenths, BER or whole).
    f.measures = {{"LEVEL", false, V::Tenths},        {"V/A", true, V::Tenths},
                  {"POWER", false, V::Tenths},        {"C/N auto", true, V::Tenths},
                  {"VBER QPSK", true, V::Ber},        {"BER QAM", true, V::Ber},
                  {"VBER COFDM", true, V::Ber},       {"C/N refer.", true, V::Tenths},
                  {"CBER DAB", true, V::Ber},         {"CBER QPSK", true, V::Ber},
                  {"MER QPSK", true, V::Tenths},      {"MER QAM", true, V::Tenths},
                  {"CSI COFDM", false, V::Whole, true}, {"MER COFDM", true, V::Tenths},
                  {"CBER COFDM", true, V::Ber},       {"SNR DAB", true, V::Tenths}};
    f.measureCodes = "0123456789ABCDEF";
    // The CORVANE-4's SR record, its fields laid out by the family of this meter's measure.
    f.memoryForm = cv::cv4::Cv4MemoryCodec::RulesOf(cv::cv4::Cv4MemoryCodec::Form::SR, RecordRules());
    return f;
  }();
  return family;
}

std::unique_ptr<QDialog> MakeDataLoggerDlgPlen(QWidget* owner, TCv3Equip* equipment) {
  // The family is a static, so the reference the dialog keeps stays valid for the program's life.
  return std::make_unique<TDataLoggerDlg>(owner, equipment, PlenLoggerFamily());
}

}  // namespace cv::plenar

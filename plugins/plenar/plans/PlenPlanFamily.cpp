/*
 * Supplies the channel plan tooling with what is specific to the Plenar meter: a check table of
 * measures against installed options, the plan check that uses it, and one PlanFamily record of
 * commands, ranges, script writer, dialect, messages, limits and channel builders. The helpers in
 * the anonymous namespace adapt TChanPlen's factories to the function pointers the record takes,
 * and NewChannelMHz picks a new channel's starting frequency by band. The table and the record are
 * each built once, on first call, and returned by reference.
 */
#include "PlenPlanFamily.h"

#include "ChanPlen.h"
#include "Commandsplen.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PlanFormat.h"
#include "PlanImport.h"
#include "PlenDialect.h"
#include "PlenPlanFile.h"

namespace cv::plenar {

namespace {

// Each wrapper passes its arguments through unchanged, so the family can hold plain function
// pointers.
TChan3 ChannelFromMHz(std::string_view name, float mhz, int32_t bandwidth, char band, std::string_view c1,
                      std::string_view c2, std::string_view c3) {
  return TChanPlen::FromFrequency(name, mhz, bandwidth, band, c1, c2, c3);
}

TChan3 ChannelFromWord(std::string_view name, uint32_t word, int32_t bandwidth, char band, std::string_view c1,
                       std::string_view c2, std::string_view c3) {
  return TChanPlen::FromWord(name, word, bandwidth, band, c1, c2, c3);
}

TChan3 ChannelFromTexts(std::string_view name, std::string_view wordText, std::string_view word2Text, char band,
                        std::string_view c1, std::string_view c2, std::string_view c3) {
  return TChanPlen::FromTexts(name, wordText, word2Text, band, c1, c2, c3);
}

float NewChannelMHz(char band) {
  // A satellite band gives 1500 MHz, a DAB band 222.05 MHz, and any other band 471.25 MHz.
  if (cv::IsSatelliteBand(band)) return 1500.0f;
  return IsDabBand(band) ? 222.05f : 471.25f;
}

}  // namespace

const cv::plan::PlanCheckTable& PlenCheckTable() {
  // The BER measures a channel is tuned with are told with the channel; QPSK and DAB in any of
  // its commands with the plan.
  using Flag = TInstalledOptions;
  // Each entry pairs a measure command code with the installed option it needs; the third field
  // marks COFDM and QAM as checked with each channel, and QPSK and DAB as checked for the plan.
  static constexpr cv::plan::CheckedMeasure kMeasures[] = {{0x1B06, Flag::kCofdm, true},
                                                           {0x1B05, Flag::kQam, true},
                                                           {0x1B04, Flag::kQpsk, false},
                                                           {0x1B08, Flag::kDab, false}};
  // Besides the measures, the table names the options for tuning below 45 MHz, for the terrestrial
  // band and for the satellite band.
  static const cv::plan::PlanCheckTable table{&kCommandsPlen, kMeasures, Flag::kBelow45MHz, Flag::kTerrestrialBand,
                                              Flag::kSatelliteBand};
  return table;
}

bool CheckPlenPlans(const PlanSlots& plans, const TInstalledOptions* options, cv::plan::Report& report) {
  // With no options given, reported stays empty and goes to the check as such, not as an empty
  // flag set.
  std::optional<cv::plan::OptionFlags> reported;
  if (options) reported = options->optionFlags;
  return cv::plan::CheckPlansAgainstOptions(plans, PlenCheckTable(), reported, report);
}

const cv::plan::PlanFamily& PlenPlanFamily() {
  // Once the script ends, the main program answers the plan queries from what it wrote.
  static const cv::plan::PlanFamily family = [] {
    // A positional aggregate: each value lands in the PlanFamily field of its place, so adding or
    // moving a field in PlanFamily shifts every value after it.
    cv::plan::PlanFamily f{&kCommandsPlen,
                           &cv::kCorvane4Ranges,
                           &cv::kPlenarRanges,
                           &ScriptWriter(),
                           &Dialect,
                           &cv::plan::ConvertDirectory3,
                           120,
                           true,
                           kPlenTempScript,
                           nullptr,
                           cv::msg::PlanTempNotCreated,
                           cv::msg::cv4plans::PlanSendHint,
                           cv::msg::cv4plans::PlanReceiveHint,
                           cv::msg::PlanComm3Hint,
                           cv::msg::cv4plans::ChannelCancelHint,
                           kPlanCap,
                           msg::plenar::TooManyPlans,
                           8,
                           'D',
                           &DoChanD,
                           &ChannelFromMHz,
                           100,
                           800,
                           msg::plenar::OutOfRange,
                           msg::plenar::NewFrequency1500,
                           kMaxChannels,
                           &ChannelFromWord,
                           &ChannelFromTexts,
                           &NewChannelMHz,
                           cv::msg::plenplans::BandDab,
                           cv::msg::plenplans::ExtractHint,
                           &ReadPlanFile,
                           &WriteFormat2File};
    // Set after the list, so it does not depend on the field's place in PlanFamily.
    f.readsBackAfterSend = true;
    return f;
  }();
  return family;
}

}  // namespace cv::plenar

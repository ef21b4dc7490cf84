/*
 * Builds the DV-800's plan family. It writes scripts with a writer that changes the shared
 * writer's header lines and block fit, and it turns satellite IF to frequency by adding the
 * oscillator. Plans are checked against the options installed in the meter at check time. The
 * script read and write entry points only forward to the plan editor.
 */
#include "Dv8PlanScript.h"

#include "Commands8.h"
#include "Cv4PlanFamily.h"
#include "Dv8Dialect.h"
#include "Dv8Equip.h"
#include "PlanCheck.h"
#include "MsgIds.h"
#include "PlanImport.h"

namespace cv::dv8 {

// These header and comment lines go into the scripts this writer produces.
Dv8ScriptWriter::Dv8ScriptWriter(const TCommandTable& commands) : PlanScriptWriter(commands) {
  plainDownlink = true;
  modelLine = "# DV800";
  powerOnComment = "# trying to POWER ON DV800";
}

// A channel fits while plan and channel bytes together are at most kPlanBlockBytes. A total
// exactly equal to it still fits.
bool Dv8ScriptWriter::ChannelFits(int planBytes, int channelBytes) const {
  return planBytes + channelBytes <= cv::plan::kPlanBlockBytes;
}

// Example: a 9750 MHz oscillator with a 1200 MHz IF gives 10950 MHz.
float IFToFreq(float oscillatorMHz, float intermediateMHz) { return oscillatorMHz + intermediateMHz; }

// This is the inverse of IFToFreq: 10950 - 9750 = 1200.
float FreqToIF(float oscillatorMHz, float frequencyMHz) { return frequencyMHz - oscillatorMHz; }

cv::plan::PlanCheckTable Dv8CheckTable(const TCommandTable& commands) {
  // The array is static so the returned table's pointer to it stays valid after the function
  // returns.
  static constexpr cv::plan::CheckedMeasure kMeasures[] = {{0x1B06, InstalledOptions::kBerCofdm, true}};
  return {&commands, kMeasures, InstalledOptions::kBelow45MHz};
}

namespace {

bool CheckDv8Plans(const PlanSlots& planSlots, cv::plan::Report& report) {
  InstalledOptions options;
  // Options are read again on every check, so plans are judged against what the meter has
  // installed now.
  TDV8Equip::ReadInstalledOptions(options);
  return cv::plan::CheckPlansAgainstOptions(planSlots, Dv8CheckTable(kCommands8), options.flags, report);
}

}  // namespace

const cv::plan::PlanFamily& Dv8PlanFamily() {
  static const Dv8ScriptWriter writer(kCommands8);
  // The DV-800's bands are the CORVANE-4's: terrestrial 5 to 862 MHz, satellite IF 900 to 2150.
  static const cv::plan::PlanFamily family = [] {
    // Both final message ids are 0 here, where the CORVANE-4 family gives real ones.
    cv::plan::PlanFamily f{&kCommands8,
                           &cv::kDv800Ranges,
                           &cv::kCorvane4Ranges,
                           &writer,
                           &Dialect,
                           &cv::plan::ConvertDirectory4,
                           kDv8CommandListSize,
                           false,
                           cv::plan::kTempScript,
                           cv::plan::kLoaderFile,
                           cv::msg::PlanTempNotCreated,
                           cv::msg::cv4plans::PlanSendHint,
                           cv::msg::cv4plans::PlanReceiveHint,
                           0,
                           0};
    // The family converts between IF and frequency through these two functions, filled in after
    // the positional fields.
    f.ifToFreq = &IFToFreq;
    f.freqToIF = &FreqToIF;
    f.satelliteBlockStartMHz = 920.0f;
    f.readsBackAfterSend = true;
    f.sendAsksFirst = true;
    f.sendScript = kDv8TempScript;
    f.checkPlans = &CheckDv8Plans;
    f.readPlanFailedLogMsg = cv::msg::dv8plans::ReadPlanFailedLog;
    f.readPlanFailedBoxMsg = cv::msg::dv8plans::ReadPlanFailedBox;
    // Its plan text files hold terrestrial plans only (any letter but 'S' and 'D' reads as one),
    // channel names of five characters, and every refused value is "Bad data in line".
    f.planText = {"SD", true, 5, cv::msg::PlanBadData, true};
    return f;
  }();
  return family;
}

// Writes the editor's plans to `path` and passes its result back unchanged.
bool WritePlanScript(cv::plan::PlanEditor& editor, const std::string& path) { return editor.WriteScript(path); }

// Reads the script at `path` into planSlots through the editor and returns its result.
bool ReadPlanScript(cv::plan::PlanEditor& editor, const std::string& path, PlanSlots& planSlots) {
  return editor.ReadScriptFile(path, planSlots);
}

}  // namespace cv::dv8

/*
 * Checks every plan slot against the meter's option flags, logging one line per plan, channel or
 * command the meter cannot take, and warning once in a box if any slot fails. `PlanChecker` binds
 * the check table, the option flags and the report for the whole run. For each slot, `Check` tests
 * the band first, then the plan's own commands, then each channel's frequency and commands.
 * `CheckPlansAgainstOptions` runs it only on slots that hold a plan with channels.
 */
#include "PlanCheck.h"

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PlanFormat.h"
#include "Prompt.h"

namespace cv::plan {

namespace {

namespace m = cv::msg::plancheck;

// Channels below this frequency pass only when the table's below-45 MHz option flag is set in the
// meter.
constexpr float kLowestUnoptionedMHz = 45.0f;

class PlanChecker {
 public:
  PlanChecker(const PlanCheckTable& table, OptionFlags options, Report& report)
      : table(table), options(options), report(report) {}

  // False when the plan holds anything the meter cannot take.
  bool Check(int slot, const PlanSlot& plan) {
    const bool satellite = cv::IsSatelliteBand(plan.band);
    // A negative flag means no option gates this band, so the band test is skipped.
    const int bandFlag = satellite ? table.satelliteBandFlag : table.terrestrialBandFlag;
    // A band the meter lacks makes the rest of the plan moot.
    if (bandFlag >= 0 && !Has(bandFlag)) {
      report.Log(cv::Format(cv::Msg(satellite ? m::NoSatelliteBand : m::NoTerrestrialBand), slot));
      return false;
    }
    // Reset per plan because one checker serves every slot; `PlanLine` and channel refusals clear
    // it while logging goes on.
    ok = true;
    for (const CheckedMeasure& measure : table.measures)
      for (const char* command : plan.commands)
        if (Lacks(command, measure)) PlanLine(plan, measure);
    // Tuned-only measures look at the first three commands of a satellite channel and only the
    // first of a terrestrial one.
    const int tunedCommands = satellite ? 3 : 1;
    for (const TChan3& chan : plan.Channels()) {
      // A channel below 45 MHz that the meter takes is checked like any other.
      if (chan.frequency < kLowestUnoptionedMHz && !Has(table.below45MHzFlag)) {
        report.Log(cv::Format(cv::Msg(m::ChannelFrequencyNotSupported), ShownName(plan.name).c_str(),
                              ShownName(chan.name).c_str(),
                              static_cast<double>(chan.frequency)));
        // Stops at the first unsupported frequency, so later channels of this plan are not checked
        // or logged.
        return false;
      }
      for (const CheckedMeasure& measure : table.measures) {
        if (!measure.tunedCommandsOnly) {
          for (const char* command : chan.commands)
            if (Lacks(command, measure)) PlanLine(plan, measure);
          continue;
        }
        for (int c = 0; c < tunedCommands; ++c)
          if (Lacks(chan.commands[c], measure)) {
            report.Log(cv::Format(cv::Msg(m::ChannelNotSupported), ShownName(plan.name).c_str(),
                                  ShownName(chan.name).c_str(), Label(measure)));
            ok = false;
          }
      }
    }
    return ok;
  }

 private:
  // A negative flag or one past the end of the options counts as absent.
  bool Has(int flag) const { return flag >= 0 && static_cast<size_t>(flag) < options.size() && options[flag]; }
  // A text the table does not hold has the "no command" code, which nothing refuses.
  bool Lacks(const char* mnemonic, const CheckedMeasure& measure) const {
    return table.commands->CodeOfMnemonic(mnemonic) == measure.code && !Has(measure.flag);
  }
  std::string Label(const CheckedMeasure& measure) const { return CommandLabelText(table.commands->RowOfCode(measure.code)); }
  void PlanLine(const PlanSlot& plan, const CheckedMeasure& measure) {
    report.Log(cv::Format(cv::Msg(m::PlanNotSupported), ShownName(plan.name).c_str(), Label(measure)));
    ok = false;
  }

  const PlanCheckTable& table;
  OptionFlags options;
  Report& report;
  bool ok = true;
};

}  // namespace

bool CheckPlansAgainstOptions(const PlanSlots& planSlots, const PlanCheckTable& table,
                              std::optional<OptionFlags> options, Report& report) {
  // Options never read: no slot is checked and the run fails.
  if (!options) {
    report.Log(cv::Msg(m::OptionsUnread));
    return false;
  }
  PlanChecker checker(table, *options, report);
  bool result = true;
  for (int slot = 0; slot < kPlanSlots; ++slot) {
    const PlanSlot& held = planSlots[slot];
    if (!held.HoldsPlan() || !held.channels) continue;
    if (!checker.Check(slot, held)) result = false;
  }
  // The box comes after every slot has logged its lines.
  if (!result)
    cv::ShowBox(report.Ask(), cv::Msg(m::NotCompatible), cv::Msg(msg::PlanCaptionPlansError),
                cv::MsgIcon::Warning);
  return result;
}

}  // namespace cv::plan

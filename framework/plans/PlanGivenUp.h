#pragma once
// A plan transfer the person gave up by closing the editor while the meter kept it waiting, or
// whose lost line the port's box told. No second box tells it: what a box would have told goes to
// the host log, with the cause.
#include <string>

#include "PlanReport.h"

namespace cv::plan {

// `what` failed (none: the log line of the wait says what), the cause (`causeId`: the person gave
// it up, or the line was lost as the port's box told), then `after` (what the transfer left
// behind): one host log line for each line of them.
void LogGivenUp(Report& report, const std::string& what, const std::string& after = {}, int causeId = 0);

}  // namespace cv::plan

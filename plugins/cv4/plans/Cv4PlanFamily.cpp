/*
 * Supplies the CORVANE-4's plan family. It is a single static PlanFamily, built on the first call
 * from the CORVANE-4 command table, ranges, script writer and dialect, and every later caller gets
 * the same object by reference.
 */
#include "Cv4PlanFamily.h"

#include "Commands4.h"
#include "Cv4Dialect.h"
#include "Cv4PlanScript.h"
#include "MsgIds.h"
#include "PlanImport.h"

namespace cv::cv4 {

const cv::plan::PlanFamily& Cv4PlanFamily() {
  // This is static because the family keeps only the writer's address, so the writer must live as
  // long as the family does.
  static const Cv4ScriptWriter writer;
  // Once the script ends, the main program answers the plan queries from what it wrote.
  static const cv::plan::PlanFamily family = [] {
    cv::plan::PlanFamily f{&kCommands4,
                           &cv::kCorvane4Ranges,
                           &cv::kCorvane4Ranges,
                           &writer,
                           &Dialect,
                           &cv::plan::ConvertDirectory3,
                           116,
                           true,
                           kCv4TempScript,
                           nullptr,
                           cv::msg::PlanTempNotCreated,
                           cv::msg::cv4plans::PlanSendHint,
                           cv::msg::cv4plans::PlanReceiveHint,
                           cv::msg::PlanComm3Hint,
                           cv::msg::cv4plans::ChannelCancelHint};
    // This flag is set after the positional list, which fills only the leading fields.
    f.readsBackAfterSend = true;
    return f;
  }();
  return family;
}

}  // namespace cv::cv4

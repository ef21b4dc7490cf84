/*
 * Turns a print job's result into the text to tell the user, which is empty when it printed.
 */
#include "PrintFailure.h"

#include "Messages.h"
#include "MsgIds.h"
#include "SaveFailure.h"
#include "Text1252.h"
#include "SystemReason.h"

namespace cv {

std::string PrintFailureText(const PrintOutput& job, PrintResult result) {
  std::string reason;
  switch (result) {
    case PrintResult::Printed:
      return {};
    case PrintResult::PrinterRefused:
      // A refusal is told on its own, without the file-not-saved framing the other failures share.
      return Msg(msg::PrintPrinterRefused);
    case PrintResult::PagesNotBegun:
      reason = Msg(msg::PrintPagesNotBegun);
      break;
    case PrintResult::DocumentNotFinished:
      reason = Msg(msg::PrintDocumentNotFinished);
      break;
    case PrintResult::FileNotSaved:
      // The job's write error is converted to Windows-1252 before SystemReason phrases it.
      reason = SystemReason(To1252(job.WriteError()));
      break;
  }
  return SaveFailureText(msg::PrintFileNotSaved, msg::PrintFileNotSavedEarlierKept, To1252(job.File()), reason,
                         job.HadEarlierFile());
}

}  // namespace cv

#include "PrintFailure.h"

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Text1252.h"
#include "SystemReason.h"

namespace cv {

std::string PrintFailureText(const PrintOutput& job, PrintResult result) {
  std::string reason;
  switch (result) {
    case PrintResult::Printed:
      return {};
    case PrintResult::PrinterRefused:
      return Msg(msg::PrintPrinterRefused);
    case PrintResult::PagesNotBegun:
      reason = Msg(msg::PrintPagesNotBegun);
      break;
    case PrintResult::DocumentNotFinished:
      reason = Msg(msg::PrintDocumentNotFinished);
      break;
    case PrintResult::FileNotSaved:
      reason = SystemReason(To1252(job.WriteError()));
      break;
  }
  return Format(Msg(job.HadEarlierFile() ? msg::PrintFileNotSavedEarlierKept : msg::PrintFileNotSaved),
                To1252(job.File()), reason);
}

}  // namespace cv

#include "PortProblem.h"

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "Serial.h"

namespace cv {

std::string PortProblemText(const TSerial& port, PortProblemAt at) {
  std::string text = Format(Msg(at == PortProblemAt::Start ? msg::PortCannotOpen : msg::PortCannotReopen), port.name);
  if (const std::string reason = port.OpenReason(); !reason.empty()) text += "\n\n" + reason;
  return text;
}

void TellPortProblem(const TSerial& port, PortProblemAt at) {
  ShowBox(CurrentPrompter(), PortProblemText(port, at), Msg(msg::PortProblemCaption), MsgIcon::Error);
}

}  // namespace cv

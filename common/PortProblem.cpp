/*
 * Builds and shows the port-failure box text, and lets a scope hold back the reopen box through
 * the port's holdPortBox and portBoxHeld flags.
 */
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

std::string PortOpenFailedLine(int lineId, const TSerial& port) { return Format(Msg(lineId), port.name); }

void TellPortProblem(const TSerial& port, PortProblemAt at) {
  ShowBox(CurrentPrompter(), PortProblemText(port, at), Msg(msg::PortProblemCaption), MsgIcon::Error);
}

PortBoxHold::PortBoxHold(TSerial* port) : port_(port) {
  // A null port, or one already held, makes this an inner hold that does nothing; only the outer
  // hold clears the flags and reads them later.
  if (!port_ || port_->holdPortBox) return;
  outer_ = true;
  port_->holdPortBox = true;
  port_->portBoxHeld = false;
}

PortBoxHold::~PortBoxHold() {
  if (!outer_) return;
  port_->holdPortBox = false;
  if (port_->portBoxHeld) TellPortProblem(*port_, PortProblemAt::Reopen);
  port_->portBoxHeld = false;
}

std::string PortBoxHold::Take() {
  if (!outer_ || !port_->portBoxHeld) return {};
  // Clearing the flag stops the destructor from showing the same box.
  port_->portBoxHeld = false;
  return PortProblemText(*port_, PortProblemAt::Reopen);
}

}  // namespace cv

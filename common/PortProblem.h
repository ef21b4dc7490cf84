#pragma once
// The box that tells why a tool cannot have its port, in the words detection logs: the port is
// missing, in use by another program, or not allowed to the user. A tool that cannot open its
// port at its start and a port that went down and cannot be opened again say it alike.
#include <string>

class TSerial;

namespace cv {

enum class PortProblemAt { Start, Reopen };

// The box's text: what failed, then the reason of the port's last open (TSerial::OpenReason).
std::string PortProblemText(const TSerial& port, PortProblemAt at);
// Shows it with the error icon through the prompter in force.
void TellPortProblem(const TSerial& port, PortProblemAt at);

}  // namespace cv

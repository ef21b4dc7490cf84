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
// The host log's line of a tool that could not start for want of its port: the line `lineId`
// of the message table, which names the tool, with the port's name in it.
std::string PortOpenFailedLine(int lineId, const TSerial& port);

// Holds the port's box about a lost line for a run that tells it in one box of its own, with
// what the run left undone (TSerial::holdPortBox); a box held and not taken shows when the hold
// ends. Holds nest: an inner hold leaves its box to the outer one.
class PortBoxHold {
 public:
  explicit PortBoxHold(TSerial* port);
  ~PortBoxHold();
  PortBoxHold(const PortBoxHold&) = delete;
  PortBoxHold& operator=(const PortBoxHold&) = delete;
  // The held box's text, taken: empty when the line was not lost meanwhile.
  std::string Take();

 private:
  TSerial* port_;
  bool outer_ = false;
};

}  // namespace cv

#pragma once
// How a reply is verified follows from what the program does with it, decided here for every
// reader of every family. A reply only shown is taken once in form. A value kept (in a file, an
// editor or a report, or read to be written back to the meter) costs a clean line one ask: a
// form-keeping fault needs two byte faults inside one reply, and a line that makes them makes many
// form-breaking faults first, which the transfer sees. Once the transfer has met doubt (an exchange
// asked again, sent again, woken or refused), every kept value is asked until two asks agree, and
// those taken at one ask before are asked again before the transfer says done. A transfer that
// writes back what it read says done, for that purpose, before its first write: it confirms its
// reads before anything on the meter is erased or written, as once written the meter's copy could
// no longer tell a record the cable changed. A write's read-back compares whatever the line showed.
#include <functional>
#include <string>
#include <vector>

#include "ReplyForm.h"

namespace cv::reply {

enum class Use {
  Shown,     // shown only, never kept
  Compared,  // a write's read-back, compared with what was written (its own `twice` decides)
  Kept,      // kept in a file, an editor or a report, or written back to the meter
};

// One transfer (a Receive, a Send, a download, a dump): the span over which the line's evidence
// counts. Opened on the stack around the whole transfer; the innermost one open is the one every
// AskValue in its span answers to. A kept value asked with none open is asked until two agree.
// A transfer that writes back what it reads (a Send that rewrites the plans it read) calls Confirm
// after its reads and before its first write.
class Transfer {
 public:
  Transfer();
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Whether the line has spoiled any exchange since the transfer began.
  bool MetDoubt() const;
  // Before the transfer says done: when it met doubt, every kept value taken at one ask is asked
  // again until two agree; one the meter holds otherwise is handed to its reader's `retake`. False
  // when one did not come alike twice or its reader could not take it again: Fault() says which
  // and why. True at once on a transfer that met no doubt. A transfer asks each value again once.
  bool Confirm();
  const std::string& Fault() const { return fault_; }
  // Whether Confirm failed on a value the meter holds otherwise than taken, which its reader could
  // not take again (it came alike twice): reading it again, now until two agree, brings it.
  bool HeldOtherwise() const { return heldOtherwise_; }
  const LineSpoils& Spoils() const { return spoils_; }
  // How many kept values the transfer took at one ask and has not confirmed.
  int Unconfirmed() const { return static_cast<int>(once_.size()); }

  static Transfer* Current();
  // Tells this transfer from every other, one opened later at the same address among them.
  unsigned long long Id() const { return id_; }

 private:
  friend FormedReply AskValue(Use, const std::function<bool(std::string&)>&,
                              const std::function<std::string(const std::string&)>&,
                              const std::function<std::string(const std::string&)>&,
                              const std::function<bool(const std::string&)>&,
                              const std::function<bool(const std::string&)>&, const std::string&);
  struct Once {
    std::function<bool(std::string&)> ask;
    std::function<std::string(const std::string&)> check;
    std::function<std::string(const std::string&)> doubt;
    std::function<bool(const std::string&)> retake;
    std::string reply;
    std::string what;
  };
  LineSpoils spoils_;
  std::vector<Once> once_;
  std::string fault_;
  bool heldOtherwise_ = false;
  Transfer* outer_;
  unsigned long long id_;
};

// Asks a value for `use`, each reply checked by `check` and `doubt` as AskInForm checks it.
// `twice`: replies asked until two agree whatever the line showed (a "no such" answer, a
// read-back's reply other than what was written). For a kept value taken at one ask: `retake`
// gets the meter's reply should Transfer::Confirm find it held otherwise (none: the transfer
// fails there), and `what` names the value in that failure's words. Everything `ask`, `check`,
// `doubt` and `retake` hold must outlive the transfer's Confirm.
FormedReply AskValue(Use use, const std::function<bool(std::string&)>& ask,
                     const std::function<std::string(const std::string&)>& check,
                     const std::function<std::string(const std::string&)>& doubt = nullptr,
                     const std::function<bool(const std::string&)>& twice = nullptr,
                     const std::function<bool(const std::string&)>& retake = nullptr, const std::string& what = {});

// How many times a line the meter refused, or never read, goes out again: a command (a script's
// line, a memory's record, every write through the handshake), or a query (`query`). A refusal
// says nothing of why, so the refusals of one line are alike whether the meter will never take it
// or the cable damaged each try: the line's evidence is the transfer's. Inside a transfer that
// has met doubt, as often as a kept value is asked (kDoubtRetries), since a bad line refuses a
// good share of every long line; a line refused on a line that has shown nothing else, or outside
// a transfer, is the meter's refusal after TSerial::kSendAgain, as a steady refusal is. A query
// gets the larger budget only while AskValue asks a value kept or compared: elsewhere a refusal
// may be the answer itself (a loader refusing what only the main program answers).
int SendAgainLimit(bool query);

}  // namespace cv::reply

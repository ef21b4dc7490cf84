#pragma once
// The meter's line handshake as one function over any reader of the line: the port (TSerial) and
// the host terminal, each over its own device, buffer and clock, send a line, wait for the meter's
// ready mark, read its taking and read a reply line through the same code, so a rule of the
// handshake (the wake, the learned answer times, a line sent again, what waited before a line)
// holds for every line the program sends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SerialLineTimes.h"

namespace cv::line {

// Empty reads in a row after which a wait gives up: with the reader's one-byte time-out this is
// the bound of every wait on a silent line.
constexpr int kMaxEmptyReads = 12;
// A line the meter refused, or one it never read, goes out again this many times at most.
constexpr int kSendAgain = 2;
// Stray bytes tolerated before the ready mark where they end the wait (detection).
constexpr int kMaxStrayBeforeReady = 10;

enum class Taking;

// What a wait is for (the person's text of a long wait).
enum class Awaited { Ready, Taken, Reply };
// What a wait for a byte met.
enum class Came { Byte, Quiet, GivenUp };

// The reader's side of the line: bytes in and out, its clock and its share of a long wait.
class ByteLine {
 public:
  virtual ~ByteLine() = default;
  // Milliseconds on the reader's clock (any origin).
  virtual double NowMs() const = 0;
  // Whether a byte comes before `untilMs` (one already read into the reader's buffer counts);
  // the reader serves its wait meanwhile.
  virtual Came AwaitByte(double untilMs, Awaited awaited) = 0;
  // A byte is there to read now, without waiting.
  virtual bool Readable() = 0;
  // One byte within one read's time-out; false: none came. `answers`: a byte read is the meter
  // answering (false: the handshake says which bytes are, Heard).
  virtual bool ReadByte(char& c, Awaited awaited, bool answers) = 0;
  // One byte that is there already, without waiting (what waited before a line).
  virtual bool ReadWaitingByte(char& c) = 0;
  // The line, then CR. `wake`: the wake line, which leaves the line the person reads and the
  // meter's silence as they were.
  virtual bool WriteLine(const std::string& text, bool wake) = 0;
  // When the last byte written has left the port.
  virtual double WireDoneMs() const = 0;
  // The meter's taking mark or refusal came: the line is out whatever the estimate.
  virtual void LineOut() = 0;
  // A line is about to be sent (its text for the person, what came stray forgotten).
  virtual void LineBegins(const std::string& text) { (void)text; }
  // A wait on the meter begins and ends (the window's share of it).
  virtual void WaitBegins() {}
  virtual void WaitEnds() {}
  // The meter's bytes came (its silence starts again); a byte that is no answer (another device).
  virtual void Heard(Awaited awaited) { (void)awaited; }
  virtual void Stray(char c) { (void)c; }
  // A wait ran to its end with stray bytes met: the reader tells what came.
  virtual void StrayCame() {}
  // One read's time-out: a wait for one byte lasts kMaxEmptyReads of them at most.
  virtual double ReadTimeoutMs() const = 0;
  double WaitBoundMs() const { return ReadTimeoutMs() * kMaxEmptyReads; }
  virtual bool GivenUp() const { return false; }
  // The line can carry an exchange (the device is open, opened again when it went away).
  virtual bool Revive() { return true; }
  virtual bool IsOpen() const { return true; }
  // Stray bytes before the ready mark end the wait early (detection, where a port carries anything).
  virtual bool StrayEndsReadyWait() const { return false; }
  // How many characters of a line the reader sends (the rest is cut).
  virtual size_t LineLimit() const;
  // Every read of the reader is long: whether the line is quiet after a refusal is asked at the
  // refusal already, not only at the ready mark behind it (Handshake's QuietFrom).
  virtual bool EveryReadLong() const { return false; }
  // A line the meter refused goes out again (kSendAgain times at most). False: the meter's
  // refusal is its word on the line, and only a refusal of the line joined to the wake's "*" (its
  // end lost on the way) sends it again.
  virtual bool SendsRefusedAgain() const { return true; }
  // How many times at most a line (`query`: a query) goes out again: kSendAgain unless the
  // reader's line has shown itself bad (cv::reply::SendAgainLimit).
  virtual int SendAgainLimit(bool query) const {
    (void)query;
    return kSendAgain;
  }
};

// A command after which the meter withholds its ready mark once it has taken it (it enters its
// boot monitor, or starts a program): the command `text`, or any command that starts with it when
// `start`. Its taking mark followed by the meter's usual quiet is the command taken with its
// acknowledgement lost; every line the program sends is judged by the table of its meter.
struct ReadyWithheldCommand {
  std::string text;
  bool start = false;
};
using ReadyWithheldTable = std::vector<ReadyWithheldCommand>;
// The CORVANE-3's, which every family's boot road shares: "*BO" (the boot monitor) and "*GO" with
// any address (the loader, or the main program from its reset).
const ReadyWithheldTable& DefaultReadyWithheld();
bool WithholdsReady(const ReadyWithheldTable& table, const std::string& command);

// How one line's exchange ended.
enum class Outcome {
  NotSent,     // the line never went out (the port lost, or given up before)
  Taken,       // the meter took it; a query's reply follows
  TakenReady,  // taken, and the meter said it is ready again: no reply line comes
  Refused,     // the meter refused it at every try
  Silent,      // nothing that takes it came within the bound
  GivenUp,     // the person gave the wait up
};

// One line's exchange: made fresh for every line, returned by the handshake, read by the callers.
struct Exchange {
  std::string sent;          // the line as it went out (cut to a command's length)
  bool query = false;        // a reply line is read next
  Outcome outcome = Outcome::NotSent;
  bool wentOut = false;      // the line was written (given up later, the meter may have taken it)
  bool takingHeard = false;  // the meter's taking mark came after the line
  int tries = 0;             // how many times the line went out
  int wakes = 0;             // wake lines sent for it (its ready wait's and its taking's)
  bool wakeAnswered = false; // the last try woke the meter and the wake's answer came, not the line's
  bool refusalOwn = false;   // a refusal of the line was found to be its own (the line fell quiet)
  bool refusedJoined = false;  // the last try was refused after its wake: the line and the "*" joined
  // The meter withholds its ready mark once it has taken this command (it enters its boot monitor,
  // or starts a program): its taking mark followed by its usual quiet is the line taken.
  bool readyWithheld = false;
  // What the reply's reader found.
  bool noReply = false;      // the meter answered with its ready mark alone: no reply line comes
  bool metNoAnswer = false;  // a query met no answer and the meter is ready again
  bool mayAskAgain = false;  // asking it again may bring the answer

  bool Taken() const { return outcome == Outcome::Taken || outcome == Outcome::TakenReady; }
  bool Refused() const { return outcome == Outcome::Refused; }
};

// The handshake, and what outlives a line on one open port: the meter's learned answer times,
// its ready mark in hand, a wake's answer owed.
class LineHandshake {
 public:
  // Forgets what a port opened anew may not have (another meter may answer on it); the line's
  // rate stays until SetRate.
  void Reset();
  // The line's rate changed (Setup): the measurements stay.
  void SetRate(uint32_t baud) { times_.SetRate(baud); }
  // The device's input was purged: a mark in hand or owed is gone with it.
  void Purged();

  // A command or a query: its ready mark, the line, its taking; sent again as the port's rule
  // says (TSerial::SendCommand). A command of the ready-withheld table is taken on its taking
  // mark alone (Exchange::readyWithheld).
  Exchange Send(ByteLine& line, const std::string& text, bool query);
  // The commands after which the family's meter withholds its ready mark (DefaultReadyWithheld
  // unless told); kept while the port is opened again.
  void SetReadyWithheld(ReadyWithheldTable table) { readyWithheld_ = std::move(table); }
  // The line at once, without waiting for the ready mark, what already waits on the line taken
  // in first, then its taking; never sent again (the script's FORCE).
  Exchange Force(ByteLine& line, const std::string& text, bool query = false);
  // The reply line that follows a query's taking (`bytes` as they came, the line end not kept).
  bool ReadReply(ByteLine& line, Exchange& ex, std::string& bytes);

  // The parts, for the port's raw block and its readers of marks.
  bool AwaitReady(ByteLine& line);
  Taking AwaitTaking(ByteLine& line, Exchange& ex, bool mayWake);
  void TakeInWaiting(ByteLine& line);
  // What waits before a line goes out, taken in: the meter's flow as it says, no answer.
  void TakeInBeforeLine(ByteLine& line);
  // The next byte of the line: one the handshake read ahead first, then the reader's.
  bool NextByte(ByteLine& line, char& c, Awaited awaited, bool answers);
  Came AwaitByte(ByteLine& line, double untilMs, Awaited awaited);
  // How long after a line or a reply line the meter's answer is overdue.
  double AnswerDueMs(const ByteLine& line) const;

  // The meter's ready mark was read by a read that was for something else: the next line takes
  // the meter as ready instead of waiting for a mark that already came.
  void HandBackReadyMark(bool inHand = true) { readyTaken_ = inHand; }
  bool TakeReadyInHand();
  // A byte a reader outside the handshake read (the terminal's screen, its raw statements): the
  // meter's flow as the byte says it.
  void NoteFlow(char c);
  // A reply line ended now: its ready mark follows at once.
  void ReplyEnded(double nowMs);
  // Bytes read ahead of a reply's reader.
  bool HasAhead() const { return !ahead_.empty(); }
  // A line went out raw, no answer read: the meter may answer it before the next line.
  void RawLineOut() {
    ++rawOwed_;
    wakeTimedFromMs_ = -1;
  }
  // The wake line went out on a port just set up, its wire time ending at `wireDoneMs`: the
  // meter's answer to it, the first the port meets, times the port's first line (LineTimes::
  // WakeAnswered). Timed as the next line's ready wait reads it, or as found waiting before it.
  void WakeLineOut(double wireDoneMs) {
    times_.Wake();
    wakeTimedFromMs_ = wireDoneMs;
  }
  void ClearAhead() { ahead_.clear(); }
  bool PopAhead(char& c);
  // What comes next is no line but a block the meter counts byte by byte, where a wake line would
  // count among them: its ready mark is waited for without a wake until late in the bound.
  void NoReadyDue() {
    xonDue_ = false;
    acknowledged_ = false;
  }

  const LineTimes& Times() const { return times_; }
  int WakesSent() const { return wakesSent_; }

 private:
  struct Span;
  Taking AfterWake(ByteLine& line, Exchange& ex, Taking taking, char c, double tookMs, int wakes);
  bool QuietAfterLine(ByteLine& line, Exchange& ex);
  bool OwesWake(ByteLine& line);
  double LastWakeMs(const ByteLine& line) const;
  void SendWake(ByteLine& line);
  Exchange Ended(Exchange ex, Outcome outcome);

  LineTimes times_;
  ReadyWithheldTable readyWithheld_ = DefaultReadyWithheld();
  int wakesSent_ = 0;
  int wakesNow_ = 0;          // wakes sent for the line under way
  bool readyTaken_ = false;   // the meter's ready mark was read already
  bool wakeOwed_ = false;     // a wake line went out whose answer has not been read yet
  bool xonDue_ = false;       // a reply line ended: the meter's ready mark follows at once
  double answerEndedAtMs_ = 0;  // when that reply line ended
  bool acknowledged_ = false;   // a command was acknowledged: its ready mark follows, at once or
                                // once the meter's work on it is done
  double acknowledgedAtMs_ = 0;  // when that acknowledgement came
  std::string ahead_;         // bytes the handshake read that belong to the answer
  int rawOwed_ = 0;           // raw lines sent since the last line, whose answers may still come
  double wakeTimedFromMs_ = -1;  // the set-up's wake line left the port then, its answer not read
                                 // yet (-1: nothing to time)
};

}  // namespace cv::line

#pragma once
// The one serial port type of the system. The host creates it, identifies an instrument with it
// and lends the very same object to the plug-in it loads; there is exactly one definition,
// compiled into every deliverable.
//
// The instrument line protocol: a command is one line of ASCII text ended by CR, sent under a byte
// handshake (XON when the instrument can take a line, XOFF then ACK after it took it); a query is
// answered by one reply line ended by CR or LF.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "SerialHandshake.h"
#include "SerialLineTimes.h"
#include "SerialDevice.h"

constexpr char XON = 0x11;
constexpr char XOFF = 0x13;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char TAB = 0x09;

// Command text limit and reply line limit of the protocol.
constexpr int kMaxCommandLength = 252;
constexpr int kMaxReplyLength = 255;
constexpr int kReplyBufferSize = 256;

// The meter's handshake read as one rule by every reader of the line (the port's exchanges, the
// host terminal's): whatever a line doubles or drops of the meter's marks, an exchange ends as
// the meter meant it, and the bytes that follow it are read in step.
namespace cv::line {

// What the bytes read after a line went out say of the meter's taking of it.
enum class Taking {
  Open,       // not known yet: read on (a doubled XOFF, a mark left from before the line, stray bytes)
  Taken,      // the acknowledgement came (after the taking mark, or with that mark lost)
  Refused,    // the meter refused the line
  TakenReady, // the taking mark, then the ready mark: the acknowledgement was lost, the meter is
              // ready again (a command's whole answer)
  TakenReply, // the taking mark, then a byte of an answer: the acknowledgement was lost, and the
              // byte is the answer's first
};

// How long the line must stay quiet after the meter's marks, on the meter's time, before a
// refusal read among them is the line's own: the meter answers a line as soon as it has it.
constexpr int kQuietAfterLineMs = 150;

// The last empty reads of a wait on a meter that may be at work (its taking mark came, or a
// command was acknowledged), which follow the wake line: the mark that answers it comes within
// them. Where silence can only be a byte the line lost (nothing at all after a line, no ready
// mark after a reply line), the wake goes out once the line's learned answer time (LineTimes)
// has passed instead, never later than here.
constexpr int kWakeReads = 4;

// Reads the meter's answer to one line: fed each byte that came after the line went out.
//
// A refusal is the line's only once the line falls quiet after it. A line end the cable doubled
// has the meter refuse an empty line right after its answer, and that refusal may wait on the
// line before the next line goes out, or come just after: the answers behind it (a taking, a
// reply) are the next line's. So every reader gives the handshake how it waits for quiet over
// its own port.
// Where a reader first asks whether the line is quiet after a refusal: at the ready mark behind
// it, a reader whose read time-out is short enough to wait out a refusal the meter follows with
// no ready mark; or already at the refusal, a reader whose every read is long.
enum class QuietFrom { ReadyMark, Refusal };

class Handshake {
 public:
  // True when nothing comes for kQuietAfterLineMs after the line has left the port; what does
  // come stays unread, for the reader's next byte.
  using QuietAfterLine = std::function<bool()>;
  explicit Handshake(QuietAfterLine quiet, QuietFrom from = QuietFrom::ReadyMark)
      : quiet_(std::move(quiet)), from_(from) {}

  Taking Take(char c);
  // The reader's read met nothing for its whole time-out, or the reader reads no more for this
  // line: a refusal read before stands, however long the meter took (Refused); otherwise Open.
  Taking Ended();
  // The meter's taking mark came (the line reached it, refused or not).
  bool Heard() const { return marked_ || markedBeforeRefusal_; }

 private:
  QuietAfterLine quiet_;
  QuietFrom from_;
  bool marked_ = false;
  bool markedBeforeRefusal_ = false;  // the refusal just read came after the taking mark
  bool refusal_ = false;  // a refusal came: whether it is this line's is not known yet
};

// The meter's ready mark: it can take a line.
bool IsReady(char c);
// One of the meter's handshake marks (ready, taking, acknowledgement, refusal).
bool IsMark(char c);
// What a byte says of the meter's flow, for a reader that keeps it as a state: +1 ready, -1
// busy (it took a line), 0 neither.
int FlowOf(char c);

// A reply line built byte by byte, as every reader takes one.
class ReplyLine {
 public:
  explicit ReplyLine(std::string& line) : line_(line) { line_.clear(); }
  // One byte of the reply: true when it ended the line (a CR or LF, or the byte after the
  // longest line, which is not kept). A taking or acknowledgement mark before the line's first
  // byte is a mark the line doubled, no byte of the reply.
  bool Add(char c);
  // An empty read: true when the meter fell silent right after its ready mark, which ends the
  // exchange without a line (a query taken as a command, a line end the cable lost). The mark is
  // dropped from the line; the reader hands it back.
  bool SilentAfterReady();

 private:
  std::string& line_;
};

// The name a screen shows for a control byte of the line ("(NUL)", the handshake marks' names,
// "(ESC)"); null for a byte without one.
const char* ControlName(char c);

// Whether the last exchange of any port met no answer that asking again may bring
// (TSerial::MayAskAgain), for a caller that asks through a function (cv::reply::AskInForm).
// Taking it forgets it: an ask that crosses no port leaves it unset.
bool TakeMayAskAgain();
void NoteMayAskAgain(bool may);

// Exchanges the line spoiled since the program started, on any port: a line sent again, a wake,
// an ask a reply's reader repeated (cv::reply::AskInForm). A transfer tells how many it met
// (cv::reply::LineSpoils).
void NoteSpoiled(int count = 1);
long long SpoiledCount();

}  // namespace cv::line

// What a tool's window does while the meter keeps an exchange waiting: the port calls Waiting in
// slices of the wait (a read that brings its bytes at once calls nothing), Answered whenever bytes
// come in, and WaitEnded when a wait that called it is over. The tool's own pauses (TEquip::Wait)
// call Pausing instead. The tool's dialog installs one for its life (MeterWait.h).
class TSerialWaitHook {
 public:
  virtual ~TSerialWaitHook() = default;
  // `awaited`: what the wait is for, a text for the person; `waitedMs`: how long this wait has
  // lasted; `silentMs`: how long the meter has been silent in it, counted from the later of the
  // wait's start, the moment the program's last byte has left the port (its wire time at the
  // line's rate) and the last byte that came in. Both on the meter's time (the port's time-outs
  // unscaled). False: the person gave the exchange up, and the wait ends at once.
  virtual bool Waiting(const std::string& awaited, int64_t waitedMs, int64_t silentMs) = 0;
  // Bytes came in during a wait after a line went out (not the XON that readies the meter for
  // one): the meter answers, its silence (if any was told) is over.
  virtual void Answered() {}
  // A slice of the program's own pause, which `pump` runs (the window's events but its input):
  // never the meter's silence. False: the exchange was given up, and the pause ends at once.
  virtual bool Pausing(const std::function<void()>& pump) {
    pump();
    return !GivenUp();
  }
  virtual void WaitEnded() = 0;
  // A wait ran to its time-out while bytes that were no answer came in (another device talking
  // on the port): `what` says so, in one line, with the bytes shown safely.
  virtual void StrayCame(const std::string& what) { (void)what; }
  // The person gave an exchange up: every exchange fails at once until the hook says otherwise.
  virtual bool GivenUp() const = 0;
  // Whether the tool's own pauses (TEquip::Wait) are served like the port's waits; a tool whose
  // controls act during its pauses says no.
  virtual bool ServesPauses() const { return true; }
  // How long a slice of a wait or a pause lasts before the hook is called again, in real
  // milliseconds: a hook that answers a screen reader asks for short ones while its calls come
  // (cv::ReaderPace).
  virtual int SliceMs() const { return cv::kProgressSliceMs; }
};

class TSerial {
 public:
  explicit TSerial(int index);
  ~TSerial();
  TSerial(const TSerial&) = delete;
  TSerial& operator=(const TSerial&) = delete;

  void SetPort(int index);
  bool Open();
  bool Setup(int mode, int baud, int byteSize, int parity, int stopBits);
  bool OpenConfigured(int baud, int byteSize, int parity, int stopBits);
  bool Close();
  // Open from a successful Open until Close or SetPort, also while a port that went away waits
  // to be opened again (see Revive).
  bool IsOpen() const;
  // Why the last Open failed, when the reason is worth a log line of its own (the port is busy,
  // or the user may not use it); an empty text otherwise.
  const char* OpenProblem() const;
  // Why the last Open failed, in words for a box: OpenProblem's reasons, and the port missing or
  // refused by the system for another reason. Empty after a successful Open.
  std::string OpenReason() const;

  // The caller's text is cut to 252 characters in place when longer.
  bool WriteLine(char* text);
  // buffer: at least 256 bytes; gets the reply line, NUL-terminated, as LineText makes it.
  bool ReadLine(char* buffer);
  // The reply line as it came, every byte kept (a NUL or a control byte among them): the names a
  // meter lists are its own bytes, and it is asked for a file by them. The line end is not kept.
  bool ReadLineBytes(std::string& line);
  // A reply line's bytes as ReadLine gives them: NUL dropped, every other control byte a blank.
  static std::string LineText(std::string_view bytes);
  bool WaitChar(char expected);
  // Every line goes out through the meter's handshake (cv::line::Handshake): its ready mark, the
  // line, its taking. A mark the line doubled counts once; a taking or acknowledgement mark the
  // line dropped is read past (the acknowledgement, or the answer, follows it). A ready mark that
  // does not come is asked for as Setup does (the wake line) and waited for once more within the
  // same bound: after a reply line once the line's usual answer time (LineTimes) has passed, else
  // (the meter may be at work) after most of the bound. A line of which nothing at all came back
  // within its wire time and the usual answer time wakes the meter too: a line end lost on its
  // way leaves the meter waiting for a line, which the wake line ends. An answer to the line that
  // comes after the wake is the line's (it is not sent again), and the wake's own answer is taken
  // off the line before the next line goes out. A line the
  // meter refused cannot have been taken and goes out again, kSendAgain times at most (more on a
  // line the transfer found bad: cv::reply::SendAgainLimit); refused at
  // every try, it is the meter's refusal (Refused()). A refusal is the line's only once the line
  // fell quiet after it: one that waited from before the line (the meter refusing the empty line a
  // doubled line end made) is read past, and the answer behind it is the line's. A line of which
  // nothing at all came back (no taking mark: the meter never read it as a line) goes out again
  // once the wake line brought the meter's ready mark back, a command too; a line whose taking
  // mark came, or a meter that answered it with its ready mark alone (a restart), never.
  static constexpr int kSendAgain = cv::line::kSendAgain;
  bool SendCommand(char* text);
  // The same for a command given as bytes, which go out as they are (a NUL among them), cut to
  // kMaxCommandLength.
  bool SendCommand(const std::string& text);
  // The commands after which the meter withholds its ready mark (it enters its boot monitor, or
  // starts a program), which every line sent through this port is judged by: their taking mark
  // alone, then the meter's usual quiet, is the command taken with its acknowledgement lost. A
  // family whose meter differs from cv::line::DefaultReadyWithheld sets its own.
  void SetReadyWithheld(cv::line::ReadyWithheldTable table) { hand_.SetReadyWithheld(std::move(table)); }
  // SendCommand for a query, whose reply line the caller reads next (ReadLine, ReadLineBytes,
  // ReadRaw). A query changes nothing in the meter: when it met no answer (the meter took it as a
  // command, or the line lost its answer's end) and the meter said it is ready again, it may be
  // asked again (MayAskAgain, and cv::line::TakeMayAskAgain for a caller that asks through a
  // function). A command's line is never asked again once the meter took it.
  bool SendQuery(const std::string& text);
  // The last query met no answer and the meter is ready for the next line: asking it again may
  // bring its answer. Never after the person gave it up or the line was lost, nor when the meter
  // stayed silent (asking again would only keep the person waiting longer).
  bool MayAskAgain() const { return last_.mayAskAgain && !GivenUp() && !lost_; }
  // The line at once, without waiting for the meter's ready mark, then its taking as every line's
  // (the script's FORCE). What already waits on the line came before the line went out and is no
  // answer to it: it is taken in first. TakingHeard: the meter's taking mark came after the last
  // line.
  bool ForceCommand(const std::string& text);
  bool TakingHeard() const { return last_.takingHeard; }
  // The meter's ready mark that ends its last answer, taken off the line before the port is
  // closed (when a read has not taken it already), so a later opening starts in step.
  void TakeReadyMark();
  // The last SendCommand or Transact failed because the instrument took the line and refused it
  // (NAK where ACK was awaited), not because it stayed silent.
  bool Refused() const { return last_.Refused(); }
  // buffer holds the query on entry and the reply line on return (SendQuery, then ReadLine). A
  // reply held for the same query (HoldReply) is handed back instead, without a line going out.
  bool Transact(char* buffer);
  // Two callers that each check the version at a transfer's start (the tool that checks a meter
  // answers, then the codec or the script that reads which version it is) ask it back to back:
  // the reply a caller took in form inside a transfer (cv::reply::Transfer) is held for the next
  // Transact of the same query in that transfer, once, while nothing has gone out on the port
  // since and for kHeldReplyMs at most. The first ask of each transfer still reaches the meter,
  // so a version that changed since Detect is caught; an ask again (a reply the next caller
  // doubts) reaches it too. Outside a transfer nothing is held.
  static constexpr int kHeldReplyMs = 5000;
  void HoldReply(const std::string& query, const std::string& reply);

  // Binary transfers (instruments that move whole files over the line).
  // Open, then Setup in mode 2 (700 ms between bytes, 5 ms a byte plus 1000 ms a read).
  bool OpenLink(int baud, int byteSize, int parity, int stopBits);
  // One read of up to n bytes under the port's time-outs; a NUL follows the bytes read, so the
  // buffer holds n + 1 bytes. `progress` runs between waits of at most 50 ms. Returns the count.
  int ReadRaw(char* buffer, int n, const std::function<void()>& progress = {});
  // The handshake around n raw bytes: XON, the bytes as they are, XOFF, ACK.
  bool SendBlock(const char* buffer, int n);
  // The n bytes as they are, at once: no carriage return, no handshake (line tests of the meter).
  bool WriteRaw(const char* buffer, int n);
  // After a raw answer out of form: the rest of it is taken off the line (until the meter falls
  // silent). `lastRead` is the last byte the raw read took. When the last byte the meter sent is
  // its ready mark (XON), a byte lost on the way let the read count it as the answer's own: it is
  // handed back (HandBackReadyMark).
  void TakeRestOfAnswer(char lastRead);
  // The last ReadRaw ended on the meter's ready mark: the meter ended its answer before the
  // count asked for (an answer cut short, or a refusal), the mark read as the answer's last byte.
  bool RawEndedReady() const { return rawEndedReady_; }
  // SendCommand, then ReadRaw of n bytes; 0 when the command failed.
  int AskRaw(char* command, char* buffer, int n, const std::function<void()>& progress = {});
  int AskRaw(const std::string& command, char* buffer, int n, const std::function<void()>& progress = {});

  // A port is a device that can go away. Every exchange starts here (SendCommand, and so Transact
  // and AskRaw; SendBlock, WriteLine, WriteRaw): when the handle is dead (hang-up, I/O error,
  // device gone), the mapped path is opened again with the mode and line settings of the last
  // Open and Setup. A port that cannot be had is told in a box once (cv::TellPortProblem), and
  // again only when the reason changes or after it was back; the exchange then fails at once.
  // The reads that go on with an exchange (WaitChar, ReadLine, ReadRaw) never open again.
  bool Revive();

  // Fields, in the system's order.
  int32_t portIndex = 0;
  char name[16] = {};
  cv::SerialHandle handle = cv::kInvalidSerialHandle;
  cv::LineState lineState{};
  uint32_t bytesWritten = 0;
  uint32_t bytesRead = 0;
  cv::CommTimeouts timeouts{};
  int32_t mode = 0;

  // Tests shorten every time-out by this factor (the mode tables keep their values).
  double timeScale = 1.0;

  // The window's share of every wait on the meter; null: the waits block.
  TSerialWaitHook* waitHook = nullptr;
  // While held (cv::PortBoxHold of PortProblem.h), a port that cannot be opened again is not told
  // in a box at once (portBoxHeld notes it): the run that holds it tells the lost line once, in
  // its own box, with what the run left undone.
  bool holdPortBox = false;
  bool portBoxHeld = false;
  // The person gave the exchange up (closed the tool while it waited): it failed, and so does
  // every exchange after it until the tool has gone.
  bool GivenUp() const { return waitHook && waitHook->GivenUp(); }
  // What giving the exchange up now would leave the meter in (its plans erased, its firmware
  // part-written, its boot monitor), for the person to weigh before a give-up; empty when it
  // leaves the meter as usable as before. The run that knows sets it and clears it when it ends.
  std::string giveUpLeaves;
  // The last SendCommand wrote its line: given up after that, the meter may have taken it.
  bool LineWentOut() const { return last_.wentOut; }
  // The port went away and cannot be opened again, and its box (Revive) has told the person: a
  // handle that died inside the last exchange is opened once more here, so the box comes before
  // the tool's own account of the failure.
  bool LineLost();
  // Why the last exchange failed when the person knows it already, as a message id: the person
  // gave it up (cv::msg::CauseGivenUp) or the line was lost and told (cv::msg::CauseLineLost). A
  // tool's failure path shows no box of its own then and logs this cause, never "not detected";
  // 0: the meter failed, and the tool tells it.
  int ToldFailure();
  // Bytes that came in during the last exchange's waits and were no part of an answer (another
  // device on the port, a meter at another line rate): they count as the meter's silence, and
  // the wait still ends at its time-out. StrayText says what came, in one line; empty: nothing.
  bool HeardStray() const { return !stray_.empty(); }
  std::string StrayText() const;
  // How long the meter behind this port usually takes to answer (learned since Open), and the
  // wake lines sent since Open, each one a byte the line lost or a meter that took long.
  const cv::line::LineTimes& AnswerTimes() const { return hand_.Times(); }
  int WakesSent() const { return hand_.WakesSent(); }
  // The last line's exchange as the handshake ended it.
  const cv::line::Exchange& LastExchange() const { return last_; }

 private:
  // A wait on the meter and what it waits for (Waiting's text, made only once the wait is long).
  using Awaited = cv::line::Awaited;
  using Came = cv::line::Came;
  struct WaitSpan;
  class Line;
  void BeginWait();
  void EndWait();
  // `answers`: bytes read are the meter answering (false: the caller tells which are, Heard).
  bool ReadWaiting(void* data, size_t n, uint32_t* got, Awaited awaited,
                   const std::function<void()>& progress = {}, bool answers = true);
  std::string AwaitedText(Awaited awaited) const;
  // The meter's ready mark (XON) was taken by a read or a wait that was for something else (a
  // reply line, an acknowledgement, a raw answer): the next command takes the meter as ready
  // instead of waiting for a mark that already came. Every such read hands the mark back here.
  void HandBackReadyMark();
  // Whether a byte comes before `until` (one the device holds counts); the hook is served meanwhile.
  Came AwaitByte(std::chrono::steady_clock::time_point until, Awaited awaited);
  // SendCommand and SendQuery: the one handshake (cv::line::LineHandshake) over this port.
  bool Send(const std::string& text, bool query);
  // Runs the hook's share of the wait now; false: the person gave the wait up.
  bool ServeWait(Awaited awaited);
  // Bytes came in during a wait: the meter's silence starts again.
  void Heard(Awaited awaited);
  // A byte that is no part of the awaited answer: kept for StrayText, and no sign of the meter.
  void Stray(char c);
  // How long a wait for one byte may last at most, stray bytes or not: the bound of kMaxEmptyReads
  // empty reads under the mode's time-outs.
  std::chrono::steady_clock::duration WaitBound() const;
  bool OpenDevice();
  bool ApplySetup(int newMode, int baud, int byteSize, int parity, int stopBits);
  bool DropHandle();
  bool PutLine(const std::string& text);
  // `bytes` written now: the line is busy until their wire time at the line's rate has passed.
  void Wrote(size_t bytes);

  std::string openProblem_;
  cv::SerialOpenError openError_ = cv::SerialOpenError::None;
  std::string openPath_;
  // The handshake and what outlives a line on this port (the learned times, the ready mark in
  // hand, a wake's answer owed), and the last line's exchange, made fresh for every line.
  cv::line::LineHandshake hand_;
  cv::line::Exchange last_;
  bool rawEndedReady_ = false;
  std::string command_;  // the last line written, which the next waits are for
  // Bumped by every write and every closing: a held reply is handed on only while it stands.
  unsigned long long writes_ = 0;
  struct HeldReply {
    std::string query, reply;
    unsigned long long writes = 0;
    std::chrono::steady_clock::time_point when{};
    unsigned long long transfer = 0;  // cv::reply::Transfer::Id
  };
  std::optional<HeldReply> held_;
  // The wait under way: when it began, and whether the hook has run during it.
  std::chrono::steady_clock::time_point waitBegan_{};
  // When the last byte written leaves the port, and when the last byte came in.
  std::chrono::steady_clock::time_point wireDone_{};
  std::chrono::steady_clock::time_point lastHeard_{};
  bool hookRan_ = false;
  // When the hook last ran in the wait under way (bytes that keep coming must not starve it).
  std::chrono::steady_clock::time_point lastServed_{};
  // What came in the last exchange that was no answer (its first bytes), and how much.
  std::string stray_;
  size_t strayCount_ = 0;
  // The handle died and the port could not be opened again: the next exchange tries once more.
  bool lost_ = false;
  // The settings of the last Setup since Open, which a reopened port gets again.
  bool setUp_ = false;
  int setupMode_ = 0, setupBaud_ = 0, setupByteSize_ = 8, setupParity_ = 0, setupStopBits_ = 0;
  // A box told the reason below while the port stayed away.
  bool told_ = false;
  std::string toldReason_;
};

// The time-outs of a mode (1 detection, 2, anything else the tools' mode).
cv::CommTimeouts TimeoutsForMode(int mode);
// The device name of a port index (0 = "COM1"; index 1 and any index outside 0..11 give "COM2").
const char* PortNameOf(int index);

#include "Serial.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PortProblem.h"
#include "ReplyForm.h"
#include "ReplyUse.h"

namespace {

constexpr const char* kPortNames[12] = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                        "COM7", "COM8", "COM9", "\\\\.\\COM10", "\\\\.\\COM11",
                                        "\\\\.\\COM12"};

using cv::line::kMaxEmptyReads;
// How many stray bytes are kept to show the person what came.
constexpr size_t kStrayKept = 48;

bool mayAskAgainNoted = false;
long long spoiledCount = 0;  // cv::line::SpoiledCount

double MsOf(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

std::chrono::steady_clock::time_point TimeOf(double ms) {
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

}  // namespace

namespace cv::line {

bool IsReady(char c) { return c == XON; }

bool IsMark(char c) { return c == XON || c == XOFF || c == ACK || c == NAK; }

int FlowOf(char c) { return c == XON ? 1 : c == XOFF ? -1 : 0; }

Taking Handshake::Take(char c) {
  markedBeforeRefusal_ = false;
  // A second taking mark is the line doubling the first.
  if (c == XOFF) {
    marked_ = true;
    return Taking::Open;
  }
  // The acknowledgement ends the taking whether its taking mark came or was lost.
  if (c == ACK) return Taking::Taken;
  if (c == NAK) {
    // Read on for what comes after it: the taking starts over with the next mark.
    refusal_ = true;
    markedBeforeRefusal_ = std::exchange(marked_, false);
    return from_ == QuietFrom::Refusal && quiet_() ? Taking::Refused : Taking::Open;
  }
  if (c == XON) {
    if (marked_) return Taking::TakenReady;
    // After a refusal and the meter's marks behind it, the line falls quiet or this line's own
    // answer comes.
    if (refusal_ && quiet_()) return Taking::Refused;
    // Before the taking mark, a ready mark is one the line doubled before the line went out.
    return Taking::Open;
  }
  // Bytes before any mark are no answer to the line (another device on the port).
  return marked_ ? Taking::TakenReply : Taking::Open;
}

Taking Handshake::Ended() { return refusal_ ? Taking::Refused : Taking::Open; }

bool ReplyLine::Add(char c) {
  if (line_.empty() && (c == XOFF || c == ACK)) return false;
  if (line_.size() >= static_cast<size_t>(kMaxReplyLength) || c == CR || c == LF) return true;
  line_ += c;
  return false;
}

bool ReplyLine::SilentAfterReady() {
  if (line_.empty() || line_.back() != XON) return false;
  while (!line_.empty() && line_.back() == XON) line_.pop_back();
  return true;
}

const char* ControlName(char c) {
  static const char* const kNames[][2] = {{"\x00", "(NUL)"}, {"\x02", "(STX)"}, {"\x03", "(ETX)"},
                                          {"\x05", "(ENQ)"}, {"\x06", "(ACK)"}, {"\x11", "(XON)"},
                                          {"\x13", "(XOFF)"}, {"\x15", "(NAK)"}, {"\x18", "(CAN)"},
                                          {"\x1B", "(ESC)"}};
  for (const auto& row : kNames)
    if (row[0][0] == c) return row[1];
  return nullptr;
}

bool TakeMayAskAgain() { return std::exchange(mayAskAgainNoted, false); }

void NoteMayAskAgain(bool may) { mayAskAgainNoted = may; }

void NoteSpoiled(int count) { spoiledCount += count; }

long long SpoiledCount() { return spoiledCount; }

}  // namespace cv::line

// One wait on the meter (a handshake byte, a reply line, a raw read): the hook learns when it is
// over if it ran during it.
struct TSerial::WaitSpan {
  explicit WaitSpan(TSerial& port) : port(port) { port.BeginWait(); }
  ~WaitSpan() { port.EndWait(); }
  WaitSpan(const WaitSpan&) = delete;
  WaitSpan& operator=(const WaitSpan&) = delete;
  TSerial& port;
};

void TSerial::BeginWait() {
  if (!waitHook) return;
  waitBegan_ = std::chrono::steady_clock::now();
  lastServed_ = waitBegan_;
  hookRan_ = false;
}

void TSerial::EndWait() {
  if (waitHook && hookRan_) waitHook->WaitEnded();
  hookRan_ = false;
}

const char* PortNameOf(int index) {
  if (index < 0 || index > 11) return kPortNames[1];
  return kPortNames[index];
}

cv::CommTimeouts TimeoutsForMode(int mode) {
  switch (mode) {
    case 1: return {cv::kMaxDword, cv::kMaxDword, 200, 0, 0};
    case 2: return {700, 5, 1000, 0, 0};
    default: return {cv::kMaxDword, cv::kMaxDword, 2000, 0, 0};
  }
}

TSerial::TSerial(int index) {
  handle = cv::kInvalidSerialHandle;
  SetPort(index);
  mode = 0;
}

TSerial::~TSerial() { Close(); }

void TSerial::SetPort(int index) {
  if (IsOpen()) Close();
  portIndex = index;
  std::strncpy(name, PortNameOf(index), sizeof name - 1);
  name[sizeof name - 1] = '\0';
}

bool TSerial::IsOpen() const { return handle != cv::kInvalidSerialHandle || lost_; }

bool TSerial::Open() {
  if (IsOpen()) Close();
  setUp_ = false;
  // Another meter may answer on this port now: its times are learned afresh.
  hand_.Reset();
  return OpenDevice();
}

bool TSerial::OpenDevice() {
  openProblem_.clear();
  openPath_.clear();
  openError_ = cv::SerialOpenError::None;
  handle = cv::SerialOpen(name, &openError_, &openPath_);
  if (handle == cv::kInvalidSerialHandle) {
    int id = 0;
    if (openError_ == cv::SerialOpenError::Busy) id = cv::msg::SerialPortBusy;
    if (openError_ == cv::SerialOpenError::Permission) id = cv::msg::SerialPortPermission;
    if (id) openProblem_ = cv::Format(cv::Msg(id), openPath_.c_str());
    return false;
  }
  // Until Setup chooses a mode the reads are bounded like the tools' mode.
  cv::SerialSetTimeouts(handle, TimeoutsForMode(0), timeScale);
  cv::SerialPurgeTx(handle);
  cv::SerialPurgeRx(handle);
  return true;
}

const char* TSerial::OpenProblem() const { return openProblem_.c_str(); }

std::string TSerial::OpenReason() const {
  if (!openProblem_.empty()) return openProblem_;
  if (openError_ == cv::SerialOpenError::NotFound) return cv::Format(cv::Msg(cv::msg::SerialPortMissing), openPath_.c_str());
  if (openError_ == cv::SerialOpenError::Other) return cv::Format(cv::Msg(cv::msg::SerialPortRefused), openPath_.c_str());
  return {};
}

bool TSerial::Setup(int newMode, int baud, int byteSize, int parity, int stopBits) {
  setUp_ = true;
  setupMode_ = newMode;
  setupBaud_ = baud;
  setupByteSize_ = byteSize;
  setupParity_ = parity;
  setupStopBits_ = stopBits;
  return ApplySetup(newMode, baud, byteSize, parity, stopBits);
}

bool TSerial::ApplySetup(int newMode, int baud, int byteSize, int parity, int stopBits) {
  bool result = false;
  if (cv::SerialGetLineState(handle, lineState)) {
    lineState.baud = static_cast<uint32_t>(baud);
    lineState.byteSize = static_cast<uint8_t>(byteSize);
    lineState.parity = static_cast<uint8_t>(parity);
    lineState.stopBits = static_cast<uint8_t>(stopBits);
    // A refused line state fails Setup: the line would not run at the rate the caller asked
    // for. The mode and its time-outs stay as they were, so reads remain bounded.
    if (cv::SerialSetLineState(handle, lineState)) {
      mode = newMode;
      timeouts = TimeoutsForMode(newMode);
      cv::SerialSetTimeouts(handle, timeouts, timeScale);
      cv::SerialSetDtr(handle, true);
      cv::SerialSetRts(handle, true);
      cv::SerialPurgeTx(handle);
      cv::SerialPurgeRx(handle);
      // A mark handed back is gone with the purge; the meter answers the wake line below with a
      // mark of its own.
      hand_.Purged();
      hand_.SetRate(static_cast<uint32_t>(baud));
      result = true;
    }
  }
  // The wake line goes out in every case: an instrument that dozed needs it before the first
  // handshake.
  char wake[] = "*";
  PutLine(wake);
  // Its answer is the first the port meets from the meter on this line: it times the first line.
  if (result) hand_.WakeLineOut(MsOf(wireDone_));
  return result;
}

bool TSerial::OpenConfigured(int baud, int byteSize, int parity, int stopBits) {
  if (!Open()) return false;
  return Setup(0, baud, byteSize, parity, stopBits);
}

bool TSerial::DropHandle() {
  ++writes_;
  hand_.HandBackReadyMark(false);
  if (handle == cv::kInvalidSerialHandle) return true;
  cv::SerialSetRts(handle, false);
  cv::SerialSetDtr(handle, false);
  const bool ok = cv::SerialClose(handle);
  handle = cv::kInvalidSerialHandle;
  return ok;
}

bool TSerial::Close() {
  lost_ = false;
  told_ = false;
  return DropHandle();
}

bool TSerial::Revive() {
  if (!IsOpen()) return false;
  if (!lost_ && !cv::SerialGone(handle)) return true;
  // The descriptor leads nowhere: a re-plugged adapter, or a new instrument behind the same
  // mapping, is reached only through a new open of the mapped path.
  DropHandle();
  last_.outcome = cv::line::Outcome::NotSent;
  if (OpenDevice()) {
    lost_ = false;
    told_ = false;
    if (setUp_) ApplySetup(setupMode_, setupBaud_, setupByteSize_, setupParity_, setupStopBits_);
    return true;
  }
  lost_ = true;
  // A tool that polls must not open a box at every poll: the person is told once, until the
  // port is back or the reason changes.
  const std::string reason = OpenReason();
  if (told_ && reason == toldReason_) return false;
  told_ = true;
  toldReason_ = reason;
  if (holdPortBox)
    portBoxHeld = true;
  else
    cv::TellPortProblem(*this, cv::PortProblemAt::Reopen);
  return false;
}

bool TSerial::LineLost() {
  if (!IsOpen()) return false;
  if (!lost_ && cv::SerialGone(handle)) Revive();
  return lost_;
}

int TSerial::ToldFailure() {
  if (GivenUp()) return cv::msg::CauseGivenUp;
  if (LineLost()) return cv::msg::CauseLineLost;
  return 0;
}

namespace {

// The caller's text cut in place to what one command line carries.
void CutToCommand(char* text) {
  if (std::strlen(text) > static_cast<size_t>(kMaxCommandLength)) text[kMaxCommandLength] = '\0';
}

}  // namespace

bool TSerial::WriteLine(char* text) {
  CutToCommand(text);
  if (!Revive() || !PutLine(text)) return false;
  // A line of the meter's own ("*" first) is answered as any, though nothing here reads it.
  if (text[0] == '*') hand_.RawLineOut();
  return true;
}

bool TSerial::PutLine(const std::string& text) {
  const size_t len = std::min(text.size(), static_cast<size_t>(kMaxCommandLength));
  char line[kMaxCommandLength + 1];
  std::memcpy(line, text.data(), len);
  line[len] = CR;
  uint32_t written = 0;
  const bool ok = cv::SerialWrite(handle, line, len + 1, &written);
  bytesWritten = written;
  Wrote(written);
  command_.assign(text, 0, len);
  return ok;
}

void TSerial::Wrote(size_t bytes) {
  ++writes_;
  if (bytes == 0 || lineState.baud == 0) return;
  // A character on the wire: its start bit, its data bits, the parity bit and its stop bits.
  const double stop = lineState.stopBits == 0 ? 1.0 : lineState.stopBits == 1 ? 1.5 : 2.0;
  const double bits = 1.0 + lineState.byteSize + (lineState.parity != 0 ? 1.0 : 0.0) + stop;
  const auto wire = std::chrono::nanoseconds(static_cast<int64_t>(bits * 1e9 * static_cast<double>(bytes) / lineState.baud));
  // Bytes written while earlier ones are still going out queue behind them.
  wireDone_ = std::max(wireDone_, std::chrono::steady_clock::now()) + wire;
}

void TSerial::Heard(Awaited awaited) {
  lastHeard_ = std::chrono::steady_clock::now();
  // The XON before a line may have waited in the port since the meter's last answer (the program
  // paused meanwhile): the meter answers only what went out.
  if (waitHook && awaited != Awaited::Ready) waitHook->Answered();
}

void TSerial::Stray(char c) {
  // The line end of the meter's last reply (its LF after the CR that ended the line) may still
  // wait in the port: line ends and blanks alone are no text from anyone.
  if (stray_.empty() && (c == CR || c == LF || c == TAB || c == ' ')) return;
  ++strayCount_;
  if (stray_.size() < kStrayKept) stray_ += c;
}

std::string TSerial::StrayText() const {
  if (stray_.empty()) return {};
  // The bytes as text where they are text: line ends and tabs as one blank, any other control
  // byte as its code, so nothing in them can break the line or the log.
  std::string shown;
  for (const char c : stray_) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == CR || c == LF || c == TAB) {
      if (!shown.empty() && shown.back() != ' ') shown += ' ';
    } else if (u < 32 || u == 127) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += '<';
      shown += kHex[u >> 4];
      shown += kHex[u & 15];
      shown += '>';
    } else {
      shown += c;
    }
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  if (strayCount_ > stray_.size()) shown += "...";
  return cv::Format(cv::Msg(cv::msg::StrayNotAnswer), name, shown.c_str());
}

std::chrono::steady_clock::duration TSerial::WaitBound() const {
  const uint32_t perByte = (timeouts.readMultiplier == cv::kMaxDword ? 0 : timeouts.readMultiplier) +
                           (timeouts.readConstant == cv::kMaxDword ? 0 : timeouts.readConstant);
  const double ms = static_cast<double>(perByte ? perByte : cv::kUnboundedReadCapMs) * kMaxEmptyReads *
                    (timeScale > 0 ? timeScale : 1.0);
  return std::chrono::microseconds(static_cast<int64_t>(ms * 1000.0));
}

bool TSerial::ServeWait(Awaited awaited) {
  const auto now = std::chrono::steady_clock::now();
  lastServed_ = now;
  // The meter is silent only once the program's own line has left the port, and every byte it
  // sends starts its silence again (a reply line comes a byte a read).
  const auto silentFrom = std::max({waitBegan_, wireDone_, lastHeard_});
  const double scale = timeScale > 0 ? timeScale : 1.0;
  const double waited = std::chrono::duration<double, std::milli>(now - waitBegan_).count() / scale;
  const double silent =
      now > silentFrom ? std::chrono::duration<double, std::milli>(now - silentFrom).count() / scale : 0.0;
  hookRan_ = true;
  std::string text = AwaitedText(awaited);
  if (!stray_.empty()) text += "\n" + StrayText();
  return waitHook->Waiting(text, static_cast<int64_t>(waited), static_cast<int64_t>(silent));
}

bool TSerial::ReadWaiting(void* data, size_t n, uint32_t* got, Awaited awaited, const std::function<void()>& progress,
                          bool answers) {
  if (!waitHook) {
    if (!progress) return cv::SerialRead(handle, data, n, got);
    return cv::SerialRead(handle, data, n, got, [&progress] {
      progress();
      return true;
    });
  }
  uint32_t seen = 0;
  cv::SerialSetProgressSlice(handle, waitHook->SliceMs());
  const bool ok = cv::SerialRead(handle, data, n, got, [&] {
    if (progress) progress();
    if (!waitHook) return true;
    // Bytes coming in are the meter answering: a long download is silent only from its last byte.
    if (answers && got && *got != seen) {
      seen = *got;
      Heard(awaited);
    }
    const bool on = ServeWait(awaited);
    if (waitHook) cv::SerialSetProgressSlice(handle, waitHook->SliceMs());
    return on;
  });
  if (!waitHook || !got || *got == seen) return ok;
  if (answers) {
    Heard(awaited);
  } else if (std::chrono::steady_clock::now() - lastServed_ >= std::chrono::milliseconds(cv::kProgressSliceMs)) {
    // Bytes that are no answer end every read at once: the window still gets its slices of the
    // wait, in which the person may give it up.
    ServeWait(awaited);
  }
  return ok;
}

std::string TSerial::AwaitedText(Awaited awaited) const {
  if (command_.empty()) return cv::Msg(cv::msg::WaitingForMeter);
  const int id = awaited == Awaited::Ready   ? cv::msg::WaitingMeterReady
                 : awaited == Awaited::Taken ? cv::msg::WaitingMeterTake
                                             : cv::msg::WaitingMeterAnswer;
  std::string text = cv::Msg(id);
  // A command may carry a name the meter listed with control bytes: shown, they are their codes.
  if (size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, cv::reply::ShownReply(command_, std::string::npos));
  return text;
}

bool TSerial::WaitChar(char expected) {
  if (!IsOpen() || GivenUp()) return false;
  if (expected == XON && hand_.TakeReadyInHand()) return true;
  const WaitSpan span(*this);
  // The XON before a line is the meter getting ready for it; XOFF and ACK, the meter taking it.
  const Awaited awaited = expected == XON ? Awaited::Ready : Awaited::Taken;
  // Bytes that are not the awaited one do not make the meter answer: the wait ends at its
  // time-out whatever else comes (a device that keeps talking on the port).
  const auto deadline = std::chrono::steady_clock::now() + WaitBound();
  int empty = 0;
  int stray = 0;
  char lastMark = 0;  // the last of the meter's handshake bytes skipped
  while (empty < kMaxEmptyReads && std::chrono::steady_clock::now() < deadline) {
    char c = 0;
    uint32_t n = 0;
    const bool ok = ReadWaiting(&c, 1, &n, awaited, {}, false);
    bytesRead = n;
    if (GivenUp()) return false;
    if (!ok || n == 0) {
      ++empty;
      continue;
    }
    if (c == expected || expected == ACK) {
      Heard(awaited);
      if (c == expected) return true;
      if (c == NAK)
        last_.outcome = cv::line::Outcome::Refused;
      else if (last_.Refused())
        last_.outcome = cv::line::Outcome::Silent;
      // The meter's ready mark where its acknowledgement belongs: it is ready for the next line.
      if (c == XON) HandBackReadyMark();
      return false;
    }
    // The meter's own handshake bytes out of place (a doubled XON) are the meter, not a stranger.
    if (c == XON || c == XOFF || c == ACK || c == NAK) {
      Heard(awaited);
      lastMark = c;
    } else {
      Stray(c);
    }
    if (mode == 1 && expected == XON && ++stray > cv::line::kMaxStrayBeforeReady) return false;
  }
  // The line never taken, the meter's last word was that it is ready (it answered with its XOFF
  // lost, or started again): the next command need not wait for that mark a second time.
  if (expected == XOFF && lastMark == XON) HandBackReadyMark();
  if (waitHook && !stray_.empty()) waitHook->StrayCame(StrayText());
  return false;
}

bool TSerial::ReadLine(char* buffer) {
  std::string line;
  const bool ended = ReadLineBytes(line);
  const std::string text = LineText(line);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return ended;
}

std::string TSerial::LineText(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c != '\0') text += u < 32 || u == 127 ? ' ' : c;
  }
  return text;
}

// The port's side of the handshake: its device, the wire time of what it wrote, its wait hook.
class TSerial::Line final : public cv::line::ByteLine {
 public:
  explicit Line(TSerial& port) : port_(port) {}
  double NowMs() const override { return MsOf(std::chrono::steady_clock::now()); }
  Came AwaitByte(double untilMs, Awaited awaited) override { return port_.AwaitByte(TimeOf(untilMs), awaited); }
  bool Readable() override { return cv::SerialWaitReadable(port_.handle, 0); }
  bool ReadByte(char& c, Awaited awaited, bool answers) override {
    uint32_t n = 0;
    const bool ok = port_.ReadWaiting(&c, 1, &n, awaited, {}, answers);
    port_.bytesRead = n;
    return ok && n == 1;
  }
  bool ReadWaitingByte(char& c) override {
    uint32_t got = 0;
    return cv::SerialWaitReadable(port_.handle, 0) && cv::SerialRead(port_.handle, &c, 1, &got) && got == 1;
  }
  bool WriteLine(const std::string& text, bool wake) override {
    if (!wake) return port_.PutLine(text);
    // What the person reads stays the line's, and the meter's silence, which the window tells,
    // runs on from the program's own line.
    const std::string line = port_.command_;
    const auto silentFrom = port_.wireDone_;
    const bool ok = port_.PutLine(text);
    port_.wireDone_ = silentFrom;
    port_.command_ = line;
    return ok;
  }
  double WireDoneMs() const override { return MsOf(port_.wireDone_); }
  void LineOut() override { port_.wireDone_ = std::min(port_.wireDone_, std::chrono::steady_clock::now()); }
  void LineBegins(const std::string& text) override {
    port_.command_ = text;
    port_.stray_.clear();
    port_.strayCount_ = 0;
  }
  void WaitBegins() override { port_.BeginWait(); }
  void WaitEnds() override { port_.EndWait(); }
  void Heard(Awaited awaited) override { port_.Heard(awaited); }
  void Stray(char c) override { port_.Stray(c); }
  void StrayCame() override {
    if (port_.waitHook && !port_.stray_.empty()) port_.waitHook->StrayCame(port_.StrayText());
  }
  double ReadTimeoutMs() const override {
    return std::chrono::duration<double, std::milli>(port_.WaitBound()).count() / kMaxEmptyReads;
  }
  bool GivenUp() const override { return port_.GivenUp(); }
  bool Revive() override { return port_.Revive(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool StrayEndsReadyWait() const override { return port_.mode == 1; }
  int SendAgainLimit(bool query) const override { return cv::reply::SendAgainLimit(query); }

 private:
  TSerial& port_;
};

bool TSerial::ReadLineBytes(std::string& bytes) {
  Line line(*this);
  last_.metNoAnswer = false;
  const bool ended = hand_.ReadReply(line, last_, bytes);
  if (last_.metNoAnswer) cv::line::NoteMayAskAgain(MayAskAgain());
  return ended;
}

bool TSerial::SendCommand(char* text) {
  CutToCommand(text);
  return SendCommand(std::string(text));
}

bool TSerial::SendCommand(const std::string& text) { return Send(text, false); }

bool TSerial::Send(const std::string& text, bool query) {
  cv::line::NoteMayAskAgain(false);
  Line line(*this);
  last_ = hand_.Send(line, text, query);
  return last_.Taken();
}

TSerial::Came TSerial::AwaitByte(std::chrono::steady_clock::time_point until, Awaited awaited) {
  for (;;) {
    if (GivenUp()) return Came::GivenUp;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // A byte that came while the program was busy elsewhere is there however late it is looked for.
    const int slice = waitHook ? waitHook->SliceMs() : cv::kProgressSliceMs;
    if (cv::SerialWaitReadable(handle, static_cast<int>(std::clamp<int64_t>(left.count(), 0, slice))))
      return Came::Byte;
    if (left.count() <= 0) return Came::Quiet;
    if (waitHook && !ServeWait(awaited)) return Came::GivenUp;
  }
}

bool TSerial::SendQuery(const std::string& text) {
  const bool ok = Send(text, true);
  // Refused at every try, or silent: the meter's own answer, which asking again does not change.
  if (!ok) last_.query = false;
  return ok;
}

bool TSerial::ForceCommand(const std::string& text) {
  Line line(*this);
  last_ = hand_.Force(line, text);
  return last_.Taken();
}

void TSerial::TakeReadyMark() {
  if (hand_.TakeReadyInHand() || !IsOpen()) return;
  char c = 0;
  uint32_t n = 0;
  cv::SerialRead(handle, &c, 1, &n);
}

bool TSerial::Transact(char* buffer) {
  CutToCommand(buffer);
  if (held_) {
    const HeldReply held = *held_;
    held_.reset();
    const cv::reply::Transfer* transfer = cv::reply::Transfer::Current();
    const bool fresh = held.writes == writes_ && transfer != nullptr && held.transfer == transfer->Id() &&
                       std::chrono::steady_clock::now() - held.when <= std::chrono::milliseconds(kHeldReplyMs);
    if (fresh && held.query == buffer && !GivenUp()) {
      const size_t n = std::min(held.reply.size(), static_cast<size_t>(kReplyBufferSize - 1));
      std::memcpy(buffer, held.reply.data(), n);
      buffer[n] = '\0';
      return true;
    }
  }
  return SendQuery(buffer) && ReadLine(buffer);
}

void TSerial::HoldReply(const std::string& query, const std::string& reply) {
  const cv::reply::Transfer* transfer = cv::reply::Transfer::Current();
  if (transfer == nullptr) return;
  held_ = HeldReply{query, reply, writes_, std::chrono::steady_clock::now(), transfer->Id()};
}

void TSerial::HandBackReadyMark() { hand_.HandBackReadyMark(!GivenUp()); }

bool TSerial::OpenLink(int baud, int byteSize, int parity, int stopBits) {
  return Open() && Setup(2, baud, byteSize, parity, stopBits);
}

int TSerial::ReadRaw(char* buffer, int n, const std::function<void()>& progress) {
  uint32_t got = 0;
  const bool asking = std::exchange(last_.query, false);
  const int wanted = n;
  rawEndedReady_ = false;
  // The meter answered with its ready mark alone: no answer comes.
  if (std::exchange(last_.noReply, false)) n = 0;
  // A byte the handshake read ahead is the answer's first.
  for (char c = 0; n > 0 && got < static_cast<uint32_t>(n) && hand_.PopAhead(c);) buffer[got++] = c;
  if (n > 0 && got < static_cast<uint32_t>(n) && IsOpen() && !GivenUp()) {
    const WaitSpan span(*this);
    uint32_t more = 0;
    bool up = ReadWaiting(buffer + got, static_cast<size_t>(n) - got, &more, Awaited::Reply, progress);
    got += more;
    // A meter that has begun to send may pause longer than the mode's gap between two bytes (a
    // healthy analyser fetching the next part of a file): what comes after the pause is the rest
    // of the same answer. Once bytes came, the read goes on in reads of one byte's time-out and
    // ends, as every wait on a silent line does, after kMaxEmptyReads of them bring nothing.
    const bool gapEnds = timeouts.readInterval != 0 && timeouts.readInterval != cv::kMaxDword;
    if (gapEnds && got > 0 && got < static_cast<uint32_t>(n)) {
      const cv::CommTimeouts whole = timeouts;
      cv::CommTimeouts piece = whole;
      piece.readMultiplier = 0;
      piece.readConstant = (whole.readConstant == cv::kMaxDword ? 0 : whole.readConstant) +
                           (whole.readMultiplier == cv::kMaxDword ? 0 : whole.readMultiplier);
      cv::SerialSetTimeouts(handle, piece, timeScale);
      int empty = 0;
      while (up && got < static_cast<uint32_t>(n) && empty < kMaxEmptyReads && !GivenUp()) {
        uint32_t more = 0;
        up = ReadWaiting(buffer + got, static_cast<size_t>(n) - got, &more, Awaited::Reply, progress);
        got += more;
        empty = more == 0 ? empty + 1 : 0;
      }
      cv::SerialSetTimeouts(handle, whole, timeScale);
    }
  }
  bytesRead = got;
  buffer[got] = '\0';
  rawEndedReady_ = got > 0 && cv::line::IsReady(buffer[got - 1]);
  // Fewer bytes than asked for, the last of them the meter's ready mark: the meter ended its
  // answer there (it took the ask as a command, or a byte was lost), and is ready for a line.
  if (got < static_cast<uint32_t>(wanted > 0 ? wanted : 0) && (rawEndedReady_ || n == 0)) {
    if (rawEndedReady_) HandBackReadyMark();
    last_.mayAskAgain = asking && !GivenUp();
    cv::line::NoteMayAskAgain(MayAskAgain());
  }
  return static_cast<int>(got);
}

bool TSerial::SendBlock(const char* buffer, int n) {
  using cv::line::Taking;
  last_ = cv::line::Exchange{};
  Line line(*this);
  line.LineBegins({});  // bytes, not a line the person could read
  hand_.ClearAhead();
  // A meter about to count a block's bytes would count a wake line among them: the ready mark
  // before a block is waited for as after a command, and woken only late.
  hand_.NoReadyDue();
  if (!Revive() || !hand_.AwaitReady(line)) return false;
  uint32_t written = 0;
  const bool ok = cv::SerialWrite(handle, buffer, static_cast<size_t>(n > 0 ? n : 0), &written);
  bytesWritten = written;
  Wrote(written);
  last_.wentOut = written > 0;
  if (!ok) return false;
  // A block is not sent again: the meter counts its bytes, and a block cut short leaves it
  // counting into the next.
  const Taking taking = hand_.AwaitTaking(line, last_, false);
  last_.noReply = taking == Taking::TakenReady;
  last_.outcome = taking == Taking::Refused ? cv::line::Outcome::Refused
                  : taking == Taking::Open  ? cv::line::Outcome::Silent
                  : last_.noReply           ? cv::line::Outcome::TakenReady
                                            : cv::line::Outcome::Taken;
  return last_.Taken();
}

bool TSerial::WriteRaw(const char* buffer, int n) {
  if (GivenUp() || !Revive()) return false;
  uint32_t written = 0;
  const bool ok = cv::SerialWrite(handle, buffer, static_cast<size_t>(n > 0 ? n : 0), &written);
  bytesWritten = written;
  Wrote(written);
  return ok && written == static_cast<uint32_t>(n > 0 ? n : 0);
}

void TSerial::TakeRestOfAnswer(char lastRead) {
  if (!IsOpen() || GivenUp()) return;
  // Reads under the mode's time-outs, each ended by the gap after its last byte: the answer's
  // rest and the mark come at once, so this costs one read's time-out at the most.
  const WaitSpan span(*this);
  char rest[64];
  for (;;) {
    uint32_t got = 0;
    const bool ok = ReadWaiting(rest, sizeof rest, &got, Awaited::Reply);
    if (got > 0) lastRead = rest[got - 1];
    if (!ok || got < sizeof rest) break;
  }
  if (lastRead == XON) HandBackReadyMark();
}

int TSerial::AskRaw(char* command, char* buffer, int n, const std::function<void()>& progress) {
  CutToCommand(command);
  return AskRaw(std::string(command), buffer, n, progress);
}

int TSerial::AskRaw(const std::string& command, char* buffer, int n, const std::function<void()>& progress) {
  if (!SendQuery(command)) {
    buffer[0] = '\0';
    bytesRead = 0;
    rawEndedReady_ = false;
    return 0;
  }
  return ReadRaw(buffer, n, progress);
}

// The transmission operations on the terminal's port and the line statements built on them:
// SEND, ASK, FORCE, RAWTX, SENDACK, ASKACK, WAITANSWER, WAITFLUSHING, WAIT, ALERT, GETKEY, TEST,
// SENDHEX and SENDMOTO. Every wait runs on the terminal's clock.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "AppServices.h"
#include "ConsoleWait.h"
#include "Messages.h"
#include "Serial.h"
#include "MsgIds.h"
#include "Term.h"
#include "TermOutput.h"

namespace msg = cv::msg::term;
using cv::script::Subst;

// ============================================================================================
// Transmission

bool TTerm::WriteRaw(const std::string& text) {
  const std::string line = text.substr(0, kWriteLimit);
  if (testMode) {
    testModeText = "(" + line + ")->";
    return true;
  }
  if (port == cv::kInvalidSerialHandle) return false;
  const std::string bytes = line + "\r";
  uint32_t written = 0;
  const bool ok = cv::SerialWrite(port, bytes.data(), bytes.size(), &written) && written == bytes.size();
  // Eight data bits, no parity and one stop bit: ten bits a character on the wire, queued behind
  // what is still going out.
  if (baudRate > 0)
    wireDoneMs_ = std::max(wireDoneMs_, clock->NowMs()) + (int64_t{written} * 10 * 1000 + baudRate - 1) / baudRate;
  if (localEcho) {
    // The echo is a line of its own: the statement's status line follows on the next.
    if (Main().cursorX != 0) NewLine();
    Print(line, kTextAttr);
    NewLine();
    Changed();
  }
  return ok;
}

bool TTerm::ReadPortByte(uint8_t& byte) {
  // A byte the handshake read ahead of a reply is the next one of the line.
  if (char c = 0; hand_.PopAhead(c)) {
    byte = static_cast<uint8_t>(c);
    return true;
  }
  if (!TakeByte(byte, kReadTimeoutMs)) return false;
  hand_.NoteFlow(static_cast<char>(byte));
  return true;
}

// The terminal's side of the port's handshake: its handle, its receive buffer (a byte already
// read into it is a byte come, however long ago) and its clock.
class TTerm::Line final : public cv::line::ByteLine {
 public:
  explicit Line(TTerm& term) : t_(term) {}
  double NowMs() const override { return static_cast<double>(t_.clock->NowMs()); }
  cv::line::Came AwaitByte(double untilMs, cv::line::Awaited) override {
    const double left = untilMs - NowMs();
    const int ms = left <= 0 ? 0 : static_cast<int>(std::min<double>(left + 0.999, 1e9));
    return t_.FillReceive(ms) ? cv::line::Came::Byte : cv::line::Came::Quiet;
  }
  bool Readable() override {
    return t_.rxAt_ < t_.rx_.size() || (t_.port != cv::kInvalidSerialHandle && cv::SerialWaitReadable(t_.port, 0));
  }
  bool ReadByte(char& c, cv::line::Awaited, bool) override {
    uint8_t byte = 0;
    if (!t_.TakeByte(byte, kReadTimeoutMs)) return false;
    c = static_cast<char>(byte);
    return true;
  }
  bool ReadWaitingByte(char& c) override {
    uint8_t byte = 0;
    if (!t_.TakeByte(byte, 0)) return false;
    c = static_cast<char>(byte);
    return true;
  }
  bool WriteLine(const std::string& text, bool wake) override {
    if (!wake) return t_.WriteRaw(text);
    // The wake goes out as every line the terminal writes (in its echo too); the quiet after the
    // line is still counted from the line's own end.
    const int64_t lineDone = t_.wireDoneMs_;
    const bool ok = t_.WriteRaw(text);
    t_.wireDoneMs_ = lineDone;
    return ok;
  }
  double WireDoneMs() const override { return static_cast<double>(t_.wireDoneMs_); }
  void LineOut() override { t_.wireDoneMs_ = std::min(t_.wireDoneMs_, t_.clock->NowMs()); }
  double ReadTimeoutMs() const override { return kReadTimeoutMs; }
  bool IsOpen() const override { return t_.port != cv::kInvalidSerialHandle; }
  bool Revive() override { return IsOpen(); }
  size_t LineLimit() const override { return kWriteLimit; }
  // Every read here waits long, and a script may talk to a meter that follows a refusal with no
  // ready mark (its loader, an acknowledgement-only line): the quiet is judged at the refusal too.
  bool EveryReadLong() const override { return true; }
  // A script stops at the meter's refusal (a record it cannot write), and a statement that
  // fails is told as such.
  bool SendsRefusedAgain() const override { return false; }

 private:
  TTerm& t_;
};

void TTerm::PortOpened() {
  // An idle instrument sent its last ready mark before the port was opened and sends no other
  // until asked: a freshly opened port has the mark in hand.
  hand_.Reset();
  hand_.SetRate(static_cast<uint32_t>(baudRate > 0 ? baudRate : 0));
  hand_.HandBackReadyMark(true);
  last_ = {};
}

void TTerm::TakeInFlow() {
  // What the instrument sent since the last line's exchange ended (its marks while it was busy,
  // a refusal of an empty line the cable made, bytes of no statement) belongs to no line, and its
  // last word is its flow: the line waits for the ready mark only when that word says busy.
  TakeWaitingBytes();
}

bool TTerm::ReadReply(std::string& buffer) {
  if (testMode) {
    buffer = "TEST MODE";
    return true;
  }
  Line line(*this);
  const bool ended = hand_.ReadReply(line, last_, buffer);
  for (char& c : buffer)
    if (static_cast<uint8_t>(c) < 32 || c == 127) c = ' ';
  return ended;
}

bool TTerm::SendWithAck(const std::string& text) {
  if (testMode) return WriteRaw(text);
  TakeInFlow();
  Line line(*this);
  last_ = hand_.Send(line, text, false);
  return last_.Taken();
}

bool TTerm::Query(std::string& buffer) {
  if (testMode) return WriteRaw(buffer) && ReadReply(buffer);
  TakeInFlow();
  Line line(*this);
  last_ = hand_.Send(line, buffer, true);
  return last_.Taken() && ReadReply(buffer);
}

bool TTerm::SendAckOnly(const std::string& text, bool query) {
  if (testMode) return WriteRaw(text);
  // No ready wait, and never sent again; what waited before the line is no answer to it.
  Line line(*this);
  last_ = hand_.Force(line, text, query);
  if (!last_.wentOut) {
    resultText += "? TxMessage fail ";
    return false;
  }
  if (!last_.Taken()) {
    resultText += "? ACK fail ";
    return false;
  }
  return true;
}

bool TTerm::QueryAckOnly(std::string& buffer) { return SendAckOnly(buffer, true) && ReadReply(buffer); }

bool TTerm::WaitAnswer(std::string& buffer) {
  if (testMode) return ReadReply(buffer);
  // A reply of no line the terminal sent: what an earlier exchange found does not end it.
  last_ = {};
  return ReadReply(buffer);
}

// ============================================================================================
// Line statements

#define SKIP_WHEN_FALSE() \
  if (!ifLevels.Running()) return resultText = "FALSE", true

bool TTerm::DoSend() {
  SKIP_WHEN_FALSE();
  const bool ok = SendWithAck(Tok(1));
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TTerm::DoAsk() {
  SKIP_WHEN_FALSE();
  std::string buffer = Tok(1);
  const bool ok = Query(buffer);
  resultText = ok ? buffer : "ERROR";
  return ok;
}

bool TTerm::DoForce() {
  SKIP_WHEN_FALSE();
  bool ok = true;
  if (testMode) {
    ok = WriteRaw(Tok(1));
  } else {
    Line line(*this);
    last_ = hand_.Force(line, Tok(1));
    ok = last_.Taken();
  }
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TTerm::DoRawTx() {
  SKIP_WHEN_FALSE();
  WriteRaw(Tok(1));
  resultText = "OK";
  return true;
}

bool TTerm::DoSendAck() {
  SKIP_WHEN_FALSE();
  resultText.clear();
  const bool ok = SendAckOnly(Tok(1));
  resultText = ok ? "OK" : resultText + "ERROR";
  return ok;
}

bool TTerm::DoAskAck() {
  SKIP_WHEN_FALSE();
  resultText.clear();
  std::string buffer = Tok(1);
  const bool ok = QueryAckOnly(buffer);
  if (ok) resultText = buffer;
  else resultText = resultText.empty() ? "ERROR" : resultText + " ERROR";
  return ok;
}

bool TTerm::DoWaitAnswer() {
  SKIP_WHEN_FALSE();
  resultText.clear();
  Print(cv::Msg(msg::Waiting), kTextAttr);
  Changed();
  std::string reply;
  if (!WaitAnswer(reply)) {
    resultText = "RxD ERROR";
    return false;
  }
  resultText = reply.find(Tok(1)) != std::string::npos ? reply : "WRONG ANSWER: " + reply.substr(0, 70);
  return true;
}

namespace {
// Whole seconds of a statement's argument; text that is not a number, and negative numbers,
// give 0.
int64_t Seconds(const char* text) {
  int seconds = 0;
  cv::script::ReadInt(text, seconds);
  return seconds > 0 ? seconds : 0;
}
}  // namespace

bool TTerm::DoWaitFlushing() {
  SKIP_WHEN_FALSE();
  Print(cv::Msg(msg::Waiting), kTextAttr);
  Changed();
  const int64_t seconds = Seconds(Tok(1));
  const int64_t start = clock->NowMs() / 1000;
  while (clock->NowMs() / 1000 - start < seconds) {
    uint8_t c = 0;
    if (ReadPortByte(c)) {
      ShowChar(c, kTextAttr);
      Changed();
    }
  }
  resultText = "OK";
  return true;
}

bool TTerm::DoWait() {
  SKIP_WHEN_FALSE();
  Print(cv::Msg(msg::Waiting), kTextAttr);
  Changed();
  constexpr int64_t kChunk = 1000000000;  // SleepMs takes an int
  if (!testMode)
    for (int64_t left = Seconds(Tok(1)) * 1000; left > 0; left -= kChunk)
      clock->SleepMs(static_cast<int>(left < kChunk ? left : kChunk));
  resultText = "OK";
  return true;
}

bool TTerm::DoAlert() {
  SKIP_WHEN_FALSE();
  cv::Beep();
  resultText = "OK";
  return true;
}

bool TTerm::DoGetKey() {
  SKIP_WHEN_FALSE();
  PrintLine(cv::Msg(msg::RunPaused));
  for (;;) {
    if (cv::ConsoleWait(&console, cv::kInvalidSerialHandle, kIdleTimeoutMs, *clock, sliceMs) !=
        cv::ConsoleEvent::Input)
      break;
    const cv::ConsoleInput in = console.input.front();
    console.input.pop_front();
    if (in.keyDown && in.ch != 0) break;
  }
  resultText = "OK";
  return true;
}

bool TTerm::DoTest() {
  SKIP_WHEN_FALSE();
  resultText.clear();
  std::string buffer = Tok(1);
  const bool ok = Query(buffer);
  testError = !ok;
  resultText = (ok ? buffer : std::string("ERROR")) + (ok ? " TEST OK" : " TEST ERROR");
  return true;
}

// ============================================================================================
// File transfers

bool TTerm::EscapePending() {
  clock->PumpEvents(0);
  while (!console.input.empty()) {
    const cv::ConsoleInput in = console.input.front();
    console.input.pop_front();
    if (in.keyDown && in.key == cv::ConsoleInput::Key::Escape) return true;
  }
  return false;
}

namespace {
// One line of a transfer file, without its LF; a line longer than any command is cut after
// kLongest characters (the rest of it is skipped), which is enough to refuse it.
bool ReadTransferLine(std::istream& in, std::string& line) {
  constexpr size_t kLongest = 1024;
  line.clear();
  bool any = false;
  for (int c; (c = in.get()) != EOF;) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < kLongest) line.push_back(static_cast<char>(c));
  }
  return any;
}
}  // namespace

bool TTerm::DoTransfer(bool moto) {
  SKIP_WHEN_FALSE();
  const std::string file = cv::term::NamedPath(Tok(1));
  const std::string prefix = Tok(2);
  const char* keyword = moto ? "SENDMOTO" : "SENDHEX";
  // Only a file is a transfer file: a device or a directory named by a script would be read
  // for ever or not at all.
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open()) {
    PrintLine(Subst(cv::Msg(msg::TransferMissing), {Tok(1)}));
    resultText = "ERROR";
    return false;
  }
  bool ok = true;
  if (moto || !testMode) {
    int counter = 0;
    for (std::string line; ok && ReadTransferLine(in, line); ++counter) {
      // Lines end at the first CR or LF (SENDHEX: LF, and a CR before it).
      const size_t cut = moto ? line.find('\r') : std::string::npos;
      if (cut != std::string::npos) line.resize(cut);
      if (!moto && !line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      char number[16];
      std::snprintf(number, sizeof number, "%5d", counter);
      const std::string shown = (moto ? "\r" : "\r\n") + std::string(number) + ">     " + prefix + line + (moto ? " " : ": ");
      const char lead = moto ? 'S' : ':';
      if (line[0] == lead || (moto && line[0] == 's')) {
        for (char& c : line)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const std::string command = prefix + line;
        if (static_cast<int>(command.size()) > kWriteLimit) {
          // Cut short, a record would reach the instrument as a different, shorter record.
          owner.AddLog(Subst(cv::Msg(msg::LineTooLong), {std::to_string(counter), std::to_string(command.size()),
                                                          std::to_string(kWriteLimit)}));
          ok = false;
        } else {
          ok = SendWithAck(command);
        }
      }
      Print(shown, kTextAttr);
      Repaint();
      if (moto && EscapePending()) ok = false;
    }
  }
  lineText = (moto ? "\r(end) " : "\r\n(end) ") + std::string(keyword) + " " + file + " " + prefix + ": ";
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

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

bool TTerm::ReadPortByte(uint8_t& byte) { return TakeByte(byte, kReadTimeoutMs); }

bool TTerm::WaitReady() {
  if (testMode) return true;
  endedReady_ = false;
  // Only an instrument whose last word was that it took a line is waited for; one that said
  // nothing since the port opened is idle. What it sent meanwhile (a taking mark while busy) is
  // taken in first; it belongs to no statement.
  TakeWaitingBytes();
  if (flow_ == Flow::Ready) return true;
  // A ready mark lost on its way, or a line end lost on the way to the instrument, leaves it
  // waiting for a line: after most of the wait it is woken as the tools wake it ("*" and CR),
  // and its answer to that ends with the mark.
  bool woke = false;
  bool wakeAnswered = false;
  for (int empty = 0; empty < kEmptyReads;) {
    uint8_t c = 0;
    if (!ReadPortByte(c)) {
      if (++empty == kEmptyReads - cv::line::kWakeReads && !woke) {
        woke = true;
        const std::string wake = "*\r";
        uint32_t written = 0;
        cv::SerialWrite(port, wake.data(), wake.size(), &written);
      }
      continue;
    }
    // After the wake line, the mark that answers it: a mark sent before the instrument read the
    // wake would leave the wake's answer to meet the statement's line.
    if (woke && ((cv::line::IsMark(static_cast<char>(c)) && !cv::line::IsReady(static_cast<char>(c))) || c == '\r' ||
                 c == '\n'))
      wakeAnswered = true;
    if (flow_ == Flow::Ready && (!woke || wakeAnswered)) return true;
  }
  return false;
}

bool TTerm::QuietAfterLine() {
  if (rxAt_ < rx_.size()) return false;
  const int64_t onWire = std::max<int64_t>(0, wireDoneMs_ - clock->NowMs());
  return !FillReceive(static_cast<int>(std::min<int64_t>(onWire, kReadTimeoutMs)) + cv::line::kQuietAfterLineMs);
}

bool TTerm::AwaitTaking() {
  if (testMode) return true;
  // Every read here waits long, and a script may talk to a meter that follows a refusal with no
  // ready mark (its loader, an acknowledgement-only line): the quiet is judged at the refusal too.
  cv::line::Handshake handshake([this] { return QuietAfterLine(); }, cv::line::QuietFrom::Refusal);
  int empty = 0;
  cv::line::Taking taking = cv::line::Taking::Open;
  while (taking == cv::line::Taking::Open && empty < kEmptyReads) {
    uint8_t c = 0;
    if (!ReadPortByte(c)) {
      // A refusal followed by a whole read of silence is the line's.
      taking = handshake.Ended();
      ++empty;
      continue;
    }
    taking = handshake.Take(static_cast<char>(c));
  }
  // The instrument's taking mark or refusal comes only once the line's end has reached it: the
  // line is out, whatever the estimate (which a port passing lines on faster than their rate
  // would push on line after line).
  if (taking != cv::line::Taking::Open) wireDoneMs_ = std::min(wireDoneMs_, clock->NowMs());
  switch (taking) {
    case cv::line::Taking::Open:
    case cv::line::Taking::Refused: return false;
    case cv::line::Taking::Taken: return true;
    case cv::line::Taking::TakenReady: endedReady_ = true; return true;
    case cv::line::Taking::TakenReply:
      // The reply's first byte, its acknowledgement lost: the reply's reader takes it.
      --rxAt_;
      return true;
  }
  return false;
}

bool TTerm::ReadReply(std::string& buffer) {
  if (testMode) {
    buffer = "TEST MODE";
    return true;
  }
  if (std::exchange(endedReady_, false)) {
    buffer.clear();
    return false;
  }
  cv::line::ReplyLine line(buffer);
  int empty = 0;
  bool ended = false;
  while (!ended && empty < kEmptyReads) {
    uint8_t c = 0;
    if (!ReadPortByte(c)) {
      // The instrument fell silent right after its ready mark: it took the line as a command, or
      // the reply's end was lost, and no more of it comes.
      if (line.SilentAfterReady()) break;
      ++empty;
      continue;
    }
    empty = 0;
    // The byte after the 255th ends the line and is dropped.
    ended = line.Add(static_cast<char>(c));
  }
  for (char& c : buffer)
    if (static_cast<uint8_t>(c) < 32 || c == 127) c = ' ';
  return ended;
}

bool TTerm::SendWithAck(const std::string& text) { return WaitReady() && WriteRaw(text) && AwaitTaking(); }

bool TTerm::Query(std::string& buffer) { return SendWithAck(buffer) && ReadReply(buffer); }

bool TTerm::SendAckOnly(const std::string& text) {
  if (!WriteRaw(text)) {
    resultText += "? TxMessage fail ";
    return false;
  }
  endedReady_ = false;
  if (!AwaitTaking()) {
    resultText += "? ACK fail ";
    return false;
  }
  return true;
}

bool TTerm::QueryAckOnly(std::string& buffer) { return SendAckOnly(buffer) && ReadReply(buffer); }

bool TTerm::WaitAnswer(std::string& buffer) { return ReadReply(buffer); }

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
  // What waits on the line came before this line (a mark the cable doubled, the ready mark after
  // it): no answer to it.
  if (!testMode) TakeWaitingBytes();
  const bool ok = WriteRaw(Tok(1)) && AwaitTaking();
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

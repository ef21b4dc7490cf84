// The port's own reading: TSerial's ReadLine, WaitChar and ReadRaw over whatever bytes a line
// brings. Input: a first line of steps, then the bytes the line brings (a plain file stands for
// the line: it never waits, and at its end every read comes back empty). Steps: 'L' ReadLine,
// 'X' 'F' 'A' 'N' WaitChar for XON, XOFF, ACK, NAK, 'R' followed by digits ReadRaw of that many
// bytes. Each step takes exactly the bytes it promises to and gives them back as it promises.
// The meter's ready mark (XON) taken where something else was awaited, or ending a line or a raw
// read the meter cut short, is handed back: the next wait for XON ends at once and takes no byte.
// A taking or acknowledgement mark before a line's first byte is a doubled mark, not the line's.
#include <cctype>

#include "FuzzSupport.h"
#include "PortMap.h"
#include "Serial.h"

namespace {

constexpr double kScale = 1e-6;

struct Model {
  std::string line;
  size_t at = 0;
  bool ready = false;  // a mark was handed back
  bool End() const { return at >= line.size(); }
  char Take() { return line[at++]; }
};

void ReadLineStep(TSerial& port, Model& m) {
  char buffer[kReplyBufferSize + 8];
  std::memset(buffer, 0x55, sizeof buffer);
  const bool ended = port.ReadLine(buffer);
  // The reply as the protocol gives it: up to CR or LF (not kept), at most 255 bytes received,
  // NULs left out and other control bytes shown as blanks; cut short by the line's end.
  std::string bytes;
  bool expectedEnded = false;
  while (!m.End()) {
    const char c = m.Take();
    // A taking or acknowledgement mark before the line's first byte is one the line doubled.
    if (bytes.empty() && (c == XOFF || c == ACK)) continue;
    if (static_cast<int>(bytes.size()) >= kMaxReplyLength || c == CR || c == LF) {
      expectedEnded = true;
      break;
    }
    bytes.push_back(c);
  }
  // Silence (the file's end) right after XON: the mark, no byte of the line.
  if (!expectedEnded && !bytes.empty() && bytes.back() == XON) {
    while (!bytes.empty() && bytes.back() == XON) bytes.pop_back();
    m.ready = true;
  }
  std::string expected;
  for (const char c : bytes) {
    if (c == '\0') continue;
    const auto u = static_cast<unsigned char>(c);
    expected.push_back(u < 32 || u == 127 ? ' ' : c);
  }
  FUZZ_CHECK(ended == expectedEnded);
  FUZZ_CHECK(std::memchr(buffer, '\0', kReplyBufferSize) != nullptr);
  FUZZ_CHECK(std::string(buffer) == expected);
}

void WaitCharStep(TSerial& port, Model& m, char wanted) {
  // The wait is bounded in time, whatever bytes come. A file brings its bytes at once: at the
  // unscaled bound (over a second) the file always ends first, and the wait is the same each run.
  port.timeScale = 1.0;
  const bool found = port.WaitChar(wanted);
  port.timeScale = kScale;
  bool expected = false;
  char lastMark = 0;
  if (wanted == XON && m.ready) {
    m.ready = false;
    expected = true;
  }
  while (!expected && !m.End()) {
    const char c = m.Take();
    if (c == wanted) {
      expected = true;
      break;
    }
    if (wanted == ACK) {  // anything else instead of ACK is a refusal
      if (c == XON) m.ready = true;
      break;
    }
    if (c == XON || c == XOFF || c == ACK || c == NAK) lastMark = c;
  }
  if (!expected && wanted == XOFF && lastMark == XON) m.ready = true;
  FUZZ_CHECK(found == expected);
}

void ReadRawStep(TSerial& port, Model& m, int n) {
  std::vector<char> buffer(static_cast<size_t>(n) + 1, '\x55');
  int progressCalls = 0;
  const int got = port.ReadRaw(buffer.data(), n, [&] { ++progressCalls; });
  const size_t expected = std::min(static_cast<size_t>(n), m.line.size() - m.at);
  FUZZ_CHECK(got == static_cast<int>(expected) && port.bytesRead == expected);
  FUZZ_CHECK(std::string(buffer.data(), expected) == m.line.substr(m.at, expected));
  FUZZ_CHECK(buffer[expected] == '\0');
  m.at += expected;
  // Fewer bytes than asked for, the last the ready mark: the meter ended there and is ready.
  if (expected < static_cast<size_t>(n) && expected > 0 && buffer[expected - 1] == XON) m.ready = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = cvfuzz::Text(data, size);
  const size_t lf = text.find('\n');
  const std::string steps = text.substr(0, lf);
  Model m;
  m.line = lf == std::string::npos ? std::string() : text.substr(lf + 1);
  cv::SetPortPaths({{1, cvfuzz::WriteScratch("line.dat", m.line)}});

  TSerial port(0);
  port.timeScale = kScale;  // the gathering pause of a long read scales with the time-outs
  if (!port.Open()) return 0;
  for (size_t i = 0; i < steps.size() && i < 64; ++i) {
    switch (steps[i]) {
      case 'L': ReadLineStep(port, m); break;
      case 'X': WaitCharStep(port, m, XON); break;
      case 'F': WaitCharStep(port, m, XOFF); break;
      case 'A': WaitCharStep(port, m, ACK); break;
      case 'N': WaitCharStep(port, m, NAK); break;
      case 'R': {
        int n = 0;
        while (i + 1 < steps.size() && std::isdigit(static_cast<unsigned char>(steps[i + 1])) && n < 100000)
          n = n * 10 + (steps[++i] - '0');
        ReadRawStep(port, m, n);
        break;
      }
      default: break;
    }
  }
  port.Close();
  return 0;
}

/*
 * Runs the terminal side of TTerm: its keyword table, its registry settings, the two console
 * screens it draws, the serial port and the interactive loop. Run reads the settings and draws the
 * main screen. It then opens the port and runs ProcessIO, and does so again for as long as a key
 * handled there sets reopen. ProcessIO waits on typed keys and on the port: plain keys are sent,
 * Alt keys go to KeyHandler, and received bytes are noted by the handshake and shown. Bytes read
 * but not yet taken sit in rx_ from rxAt_ on, the buffer that FillReceive and TakeByte also serve,
 * and ClosePort empties it.
 */
#include "Term.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>

#include "AppServices.h"
#include "ConsoleWait.h"
#include "Serial.h"
#include "ConsoleWindow.h"
#include "Mainform.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PortMap.h"
#include "Registry.h"
#include "Separators.h"
#include "Text1252.h"

namespace msg = cv::msg::term;
using cv::script::Subst;

namespace {

constexpr const char* kRegistryKey = "Software\\Tessary\\CvTools\\Terminal";
constexpr uint8_t kTopLeft = 0xC9, kHorizontal = 0xCD, kTopRight = 0xBB, kVertical = 0xBA,
                  kBottomLeft = 0xC8, kBottomRight = 0xBC;
constexpr uint8_t kBoxAttr = 15, kTitleAttr = 63, kLabelAttr = 10, kValueAttr = 2, kBarAttr = 31;

// The cursor is left after the text, so a Write that follows continues on the same row, as the
// mode line's values do.
void WriteAt(cv::ConsoleScreen& s, int x, int y, const std::string& text, uint8_t attr) {
  s.MoveTo(x, y);
  s.Write(text, attr);
}

std::string Repeat(uint8_t c, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(c)); }

// A box edge across the screen: corner, bars, "[", title, "]", bars, corner, the title in the
// middle whatever its length in the language.
void BoxEdge(cv::ConsoleScreen& s, int y, uint8_t left, const std::string& title, uint8_t right) {
  // Four cells go to the two corners and the two brackets, and any odd bar goes to the right. If
  // the console is 80 cells wide, a six-character title leaves room 70 with 35 bars each side, and
  // a seven-character one leaves 69, split 34 left and 35 right. A title too long for the row gets
  // no bars.
  const int room = cv::kConsoleWidth - 4 - static_cast<int>(title.size());
  const int bars = std::max(0, room / 2);
  s.MoveTo(0, y);
  s.WriteGraphic(std::string(1, static_cast<char>(left)) + Repeat(kHorizontal, bars) + "[", kBoxAttr);
  s.Write(title, kTitleAttr);
  s.WriteGraphic("]" + Repeat(kHorizontal, std::max(0, room - bars)) + std::string(1, static_cast<char>(right)),
                 kBoxAttr);
}

void BoxSides(cv::ConsoleScreen& s, int y, uint8_t innerAttr) {
  s.MoveTo(0, y);
  s.WriteGraphic(std::string(1, static_cast<char>(kVertical)), kBoxAttr);
  s.Write(std::string(78, ' '), innerAttr);
  s.WriteGraphic(std::string(1, static_cast<char>(kVertical)), kBoxAttr);
}

// Clears 77 cells from column 2 without touching their attributes, so a status row's old text is
// gone before the new text is written.
void Blank77(cv::ConsoleScreen& s, int y) { s.FillChars(2, y, 77, ' '); }

// Drawing the status rows leaves each screen's cursor where the output had it.
struct KeepCursors {
  // Both screens' cursors are taken at construction and put back when the object leaves scope,
  // which in the drawing methods comes after their Changed call.
  explicit KeepCursors(cv::ConsoleModel& m) : model(m) {
    for (int i = 0; i < 2; ++i) x[i] = m.screens[i].cursorX, y[i] = m.screens[i].cursorY;
  }
  ~KeepCursors() {
    for (int i = 0; i < 2; ++i) model.screens[i].MoveTo(x[i], y[i]);
  }
  cv::ConsoleModel& model;
  int x[2], y[2];
};

const char* ControlName(uint8_t c) { return cv::line::ControlName(static_cast<char>(c)); }

std::string HexDot(uint8_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X.", c);
  return text;
}

}  // namespace

TTerm::TAct::TAct(const char* k, int32_t c, int32_t t) : keyword{}, code(c), tokenCount(t) {
  // keyword{} zero-fills the array and snprintf copies at most 19 characters, so the keyword ends
  // in a terminator.
  std::snprintf(keyword, sizeof keyword, "%s", k);
}

TTerm::TTerm(TermOwner& o) : owner(o), clock(&cv::SystemClock()) {
  testError = false;
  const cv::Separators separators = cv::LocaleSeparators();
  decimalSeparator = separators.decimal;
  listSeparator = separators.list;
  // The table's order must follow the Code enum: entry i gets code i + 1, so "SEND" is kSend (1)
  // and "CHAND" is kChanD (58). Inserting a keyword anywhere but at the end shifts every code
  // after it.
  static const struct {
    const char* keyword;
    int tokens;
  } kTable[kKeywordCount] = {
      {"SEND", 2},      {"ASK", 2},        {"HEADER", 4},     {"CHANNEL", 9},     {"WAIT", 2},
      {"FORCE", 2},     {"LOG", 2},        {"ALERT", 1},      {"FSTEP", 2},       {"IFVAL", 2},
      {"FSTEPS", 2},    {"IFVALS", 2},     {"ORG", 2},        {"DIRECTORY", 2},   {"HEADER7", 11},
      {"COMMAND", 3},   {"CHAN7T", 5},     {"CHAN7S", 7},     {"SENDHEX", 3},     {"PLAN", 2},
      {"DISPLAY", 2},   {"IFVER", 3},      {"IFVER7", 3},     {"ENDIF", 1},       {"DATAL7", 2},
      {"GETCHPLAN", 2}, {"GETCFG", 2},     {"SETCFG", 2},     {"GETKEY", 1},      {"PLAN1", 2},
      {"MODEL1", 2},    {"IFVER3", 3},     {"DATAL3", 2},     {"HEADER3", 10},    {"CHAN3T", 6},
      {"CHAN3S", 7},    {"DIRECTORY3", 2}, {"COMMAND3", 3},   {"ADJ", 6},         {"READ", 4},
      {"WRITE", 4},     {"CALC", 5},       {"IF", 4},         {"SET", 4},         {"ELSE", 1},
      {"TEST", 2},      {"IFERROR", 1},    {"RAWTX", 2},      {"DIRECTORY4", 2},  {"IFVER4", 3},
      {"IFVER2", 3},    {"CHANGV", 5},     {"SENDMOTO", 3},   {"SENDACK", 2},     {"ASKACK", 2},
      {"WAITANSWER", 2}, {"WAITFLUSHING", 2}, {"CHAND", 5}};
  acts.reserve(kKeywordCount);
  for (int i = 0; i < kKeywordCount; ++i) acts.emplace_back(kTable[i].keyword, i + 1, kTable[i].tokens);
  owner.AddLog(cv::Msg(msg::Executing));
  port = cv::kInvalidSerialHandle;
  baudRate = 19200;
  ResetRunState();
}

TTerm::~TTerm() {
  ClosePort();
  SaveSettings();
  window.reset();
}

void TTerm::ReportError(const std::string& text, int code) {
  owner.AddLog(Subst(cv::Msg(msg::ErrorNumber), {text, std::to_string(code)}));
}

// ============================================================================================
// Settings

void TTerm::ReadSettings() {
  localEcho = crLf = hexMode = false;
  std::string comPort = "COM2";
  if (auto key = cv::RegKey::Open(kRegistryKey, false)) {
    std::string name;
    int32_t baud = 0;
    bool local = false, crlf = false, hex = false, test = false;
    // All six values must read back for the stored ones to be used. A partial read falls back to
    // 19200 baud with echo and CR+LF on, and warns. A missing key turns echo and CR+LF on and
    // keeps the current baud rate.
    const bool ok = key->ReadString("ComPort", name) == cv::RegRead::Ok &&
                    key->ReadInteger("BaudRate", baud) == cv::RegRead::Ok &&
                    key->ReadBool("bLocal", local) == cv::RegRead::Ok &&
                    key->ReadBool("bCRLF", crlf) == cv::RegRead::Ok &&
                    key->ReadBool("bHex", hex) == cv::RegRead::Ok &&
                    key->ReadBool("bTest", test) == cv::RegRead::Ok;
    if (ok) {
      comPort = name.empty() ? "COM2" : name;
      baudRate = baud;
      localEcho = local;
      crLf = crlf;
      hexMode = hex;
      testMode = test;
    } else {
      baudRate = 19200;
      localEcho = crLf = true;
      hexMode = testMode = false;
      cv::ShowWarning(cv::MsgQ(msg::Caption), cv::MsgQ(msg::ReadWarning));
      owner.AddLog(cv::Msg(msg::ReadFailed));
    }
  } else {
    localEcho = crLf = true;
    hexMode = testMode = false;
  }
  // A port detected by the main window wins over the stored one.
  const std::string detected = owner.DetectedPort();
  portName = detected.empty() ? comPort : detected;
}

void TTerm::SaveSettings() {
  auto key = cv::RegKey::Open(kRegistryKey, true);
  // The chain stops at the first failed write, so later values are not written; one error box
  // covers any failure, including a key that cannot be opened.
  const bool ok = key && key->WriteString("ComPort", portName) && key->WriteInteger("BaudRate", baudRate) &&
                  key->WriteBool("bLocal", localEcho) && key->WriteBool("bCRLF", crLf) &&
                  key->WriteBool("bHex", hexMode) && key->WriteBool("bTest", testMode);
  if (!ok) cv::ShowError(cv::MsgQ(msg::Caption), cv::MsgQ(msg::SaveFailed));
}

// ============================================================================================
// Screen

void TTerm::Changed() { console.Changed(); }

void TTerm::Repaint() {
  owner.Repaint();
  Changed();
}

void TTerm::DrawPortLine() {
  char baud[16];
  std::snprintf(baud, sizeof baud, "%6d", static_cast<int>(baudRate));
  KeepCursors keep(console);
  // The status rows are drawn on both screens, so the help screen shows the same port and modes.
  for (cv::ConsoleScreen& s : console.screens) {
    Blank77(s, 2);
    s.MoveTo(2, 2);
    s.Write(portName + ": ", kLabelAttr);
    s.Write(std::string(baud) + cv::Msg(msg::LineFormat), kValueAttr);
    s.Write(cv::Msg(msg::QuitKey), kLabelAttr);
    s.Write("Alt+Q", kValueAttr);
    s.Write(cv::Msg(msg::HelpKey), kLabelAttr);
    s.Write("Alt+H", kValueAttr);
  }
  Changed();
}

void TTerm::DrawModeLine() {
  KeepCursors keep(console);
  for (cv::ConsoleScreen& s : console.screens) {
    Blank77(s, 3);
    WriteAt(s, 2, 3, "CR=", kLabelAttr);
    s.Write(crLf ? "CR+LF  " : "CR  ", kValueAttr);
    WriteAt(s, 12, 3, cv::Msg(msg::EchoLabel), kLabelAttr);
    s.Write(cv::Msg(localEcho ? msg::EchoLocal : msg::EchoNone), kValueAttr);
    WriteAt(s, 24, 3, cv::Msg(msg::ModeLabel), kLabelAttr);
    s.Write(hexMode ? std::string("Hex  ") : cv::Msg(msg::ModeText), kValueAttr);
    WriteAt(s, 35, 3, "Tx/Rx=", kLabelAttr);
    s.Write(cv::Msg(testMode ? msg::TxRxTest : msg::TxRxReal), kValueAttr);
    WriteAt(s, 60, 3, cv::Msg(msg::RunFileKey), kLabelAttr);
    s.Write("Alt+F", kValueAttr);
  }
  Changed();
}

namespace {
void DrawTitleRow(cv::ConsoleScreen& s) {
  s.FillChars(0, 0, cv::kConsoleWidth, ' ');
  s.FillAttrs(0, 0, cv::kConsoleWidth, 7);
  WriteAt(s, 0, 0, cv::Msg(cv::msg::HostCaption) + ":", kBarAttr);
  s.Write(cv::Msg(msg::Utility), kLabelAttr);
  const std::string version = std::string("[v") + TMainForm::kVersion + "]";
  WriteAt(s, cv::kConsoleWidth - static_cast<int>(version.size()), 0, version, kBarAttr);
}
}  // namespace

void TTerm::DrawMainScreen() {
  cv::ConsoleScreen& s = Main();
  s.Clear(7);
  DrawTitleRow(s);
  BoxEdge(s, 1, kTopLeft, cv::Msg(msg::StatusTitle), kTopRight);
  for (int y = 2; y <= 4; ++y) BoxSides(s, y, kLabelAttr);
  BoxEdge(s, 5, kBottomLeft, cv::Msg(msg::TerminalTitle), kBottomRight);
  // From kTermTop to the bottom the rows are blanked in the terminal attribute; NewLine scrolls
  // only this area, so the status box stays in place.
  for (int y = kTermTop; y < cv::kConsoleHeight; ++y) {
    s.FillChars(0, y, cv::kConsoleWidth, ' ');
    s.FillAttrs(0, y, cv::kConsoleWidth, kTermAttr);
  }
  DrawPortLine();
  DrawModeLine();
  s.MoveTo(0, kTermTop);
  Changed();
}

void TTerm::DrawHelpScreen() {
  cv::ConsoleScreen& s = console.screens[1];
  s.Clear(7);
  DrawTitleRow(s);
  BoxEdge(s, 1, kTopLeft, cv::Msg(msg::HelpTitle), kTopRight);
  for (int y = 2; y <= 9; ++y) BoxSides(s, y, kBoxAttr);
  s.MoveTo(0, 10);
  s.WriteGraphic(std::string(1, static_cast<char>(kBottomLeft)) + Repeat(kHorizontal, 78) +
                     std::string(1, static_cast<char>(kBottomRight)),
                 kBoxAttr);
  // These are drawn after the box, so the port and mode rows overwrite the box's inner rows 2 and
  // 3.
  DrawPortLine();
  DrawModeLine();
  WriteAt(s, 2, 4, std::string(76, '-'), kValueAttr);
  auto item = [&s](int x, int y, const std::string& key, const std::string& text) {
    WriteAt(s, x, y, key, kBoxAttr);
    s.Write(text, 7);
  };
  for (int i = 1; i <= 4; ++i)
    item(4, 4 + i, "Alt+" + std::to_string(i) + " = ", cv::Msg(msg::HelpPort) + std::to_string(i));
  item(30, 5, "Alt+C = ", cv::Msg(msg::HelpCr));
  item(30, 6, "Alt+L = ", cv::Msg(msg::HelpEcho));
  item(30, 7, "Alt+X = ", cv::Msg(msg::HelpMode));
  item(30, 8, "Alt+T = ", cv::Msg(msg::HelpTxRx));
  item(4, 9, "Alt+B = ", cv::Msg(msg::HelpBaud));
  Changed();
}

void TTerm::NewLine() {
  cv::ConsoleScreen& s = Main();
  // On the last row the terminal area scrolls up one row and the cursor stays on that row; either
  // way the cursor goes to column 0.
  if (s.cursorY >= cv::kConsoleHeight - 1) {
    s.ScrollUp(kTermTop, cv::kConsoleHeight - 1, kTermAttr);
    s.MoveTo(0, cv::kConsoleHeight - 1);
  } else {
    s.MoveTo(0, s.cursorY + 1);
  }
}

namespace {
// One cell at the cursor: a new line first when the cursor is in the last column.
void PutCell(TTerm& t, cv::ConsoleScreen& s, uint8_t c, uint8_t attr) {
  // Wrapping before the last column means PutCell never writes there, so a row holds one cell
  // fewer than the console is wide.
  if (s.cursorX >= cv::kConsoleWidth - 1) t.NewLine();
  s.Write(std::string(1, static_cast<char>(c)), attr);
}
}  // namespace

void TTerm::ShowChar(uint8_t c, uint8_t attr) {
  cv::ConsoleScreen& s = Main();
  // LF also returns to column 0, since NewLine always does; CR returns and, with crLf on, moves
  // down a row as well.
  if (c == '\n') {
    NewLine();
  } else if (c == '\r') {
    s.MoveTo(0, s.cursorY);
    if (crLf) NewLine();
  } else {
    PutCell(*this, s, c, attr);
  }
}

void TTerm::ShowReceived(uint8_t c) {
  // In hex mode each byte is followed by its hex value. A byte without a control name, such as
  // 0x41, shows as "A" in the bright attribute 11 and then "41." in attribute 3. A named control
  // byte shows its name in attribute 3 instead.
  if (!hexMode) return ShowChar(c, kTermAttr);
  cv::ConsoleScreen& s = Main();
  const uint8_t bright = kTermAttr + 8;
  if (const char* name = ControlName(c)) {
    for (char n : std::string(name)) PutCell(*this, s, static_cast<uint8_t>(n), kTermAttr);
  } else if (c == '\r') {
    NewLine();
    PutCell(*this, s, c, bright);
  } else {
    PutCell(*this, s, c, bright);
  }
  for (char n : HexDot(c)) PutCell(*this, s, static_cast<uint8_t>(n), kTermAttr);
}

// Unlike ShowChar, CR here only returns to column 0 whatever crLf is, and nothing is marked
// changed; PrintLine does that.
void TTerm::Print(const std::string& text, uint8_t attr) {
  cv::ConsoleScreen& s = Main();
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (c == '\n') NewLine();
    else if (c == '\r') s.MoveTo(0, s.cursorY);
    else PutCell(*this, s, c, attr);
  }
}

void TTerm::PrintLine(const std::string& text) {
  Print(text, kTextAttr);
  NewLine();
  Changed();
}

void TTerm::WriteMessageRow(const std::string& text) {
  cv::ConsoleScreen& s = Main();
  // The cursor is saved and restored, so output in the terminal area goes on where it was; the
  // message goes to row 4 inside the status box, cut to 77 characters.
  const int x = s.cursorX, y = s.cursorY;
  s.FillChars(2, 4, 45, ' ');
  WriteAt(s, 2, 4, text.substr(0, 77), kLabelAttr);
  s.MoveTo(x, y);
  Changed();
}

// ============================================================================================
// Port

void TTerm::ClosePort() {
  if (port == cv::kInvalidSerialHandle) return;
  // RTS and DTR are dropped before the handle closes, and the buffer is emptied so no byte from
  // this opening is taken after the next one.
  cv::SerialSetRts(port, false);
  cv::SerialSetDtr(port, false);
  cv::SerialClose(port);
  port = cv::kInvalidSerialHandle;
  rx_.clear();
  rxAt_ = 0;
  PortOpened();
}

bool TTerm::OpenPort() {
  ClosePort();
  std::string name = portName;
  // There are five tries in all, moving round COM1 to COM4 after the first. COM3 tries COM3, COM4,
  // COM1, COM2 and COM3 again. A name outside the ring, such as COM7 or a lower-case "com3", goes
  // on with COM1, COM2, COM3 and COM4.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) {
      const int n = cv::PortNumberOf(name);
      const bool inRing = name == "COM" + std::to_string(n) && n >= 1 && n <= 4;
      name = "COM" + std::to_string(inRing ? n % 4 + 1 : 1);
    }
    port = cv::SerialOpen(name.c_str());
    if (port != cv::kInvalidSerialHandle) break;
  }
  if (port == cv::kInvalidSerialHandle) {
    // errno is taken before the window and message calls can change it; the report names the last
    // port tried.
    const int error = errno;
    window.reset();
    cv::ShowError(cv::MsgQ(msg::Caption), cv::MsgQ(msg::NoPorts));
    ReportError("[" + name + "] In CreateFile", error);
    return false;
  }
  portName = name;
  PortOpened();
  DrawPortLine();
  cv::SerialSetTimeouts(port, {cv::kMaxDword, cv::kMaxDword, kReadTimeoutMs, 0, 0});
  cv::LineState line;
  // If the line state cannot be read, the baud rate is not applied, but the port stays open and
  // OpenPort still succeeds.
  if (!cv::SerialGetLineState(port, line)) {
    ReportError("In GetCommState", errno);
  } else {
    line.baud = static_cast<uint32_t>(baudRate);
    line.byteSize = 8;
    line.parity = 0;
    line.stopBits = 0;
    if (!cv::SerialSetLineState(port, line)) ReportError("In SetCommState", errno);
  }
  cv::SerialSetDtr(port, true);
  cv::SerialSetRts(port, true);
  return true;
}

bool TTerm::WriteByte(uint8_t byte) {
  uint32_t written = 0;
  return cv::SerialWrite(port, &byte, 1, &written) && written == 1;
}

bool TTerm::FillReceive(int timeoutMs) {
  // Bytes still buffered are served without touching the port. Otherwise it waits up to timeoutMs
  // for the port alone, with no console input, then reads up to 512 bytes. A failed or empty read
  // leaves the buffer empty and returns false.
  if (rxAt_ < rx_.size()) return true;
  if (port == cv::kInvalidSerialHandle) return false;
  if (cv::ConsoleWait(nullptr, port, timeoutMs, *clock, sliceMs) != cv::ConsoleEvent::Port) return false;
  rx_.resize(512);
  uint32_t got = 0;
  const bool ok = cv::SerialRead(port, rx_.data(), rx_.size(), &got);
  rx_.resize(ok ? got : 0);
  rxAt_ = 0;
  return !rx_.empty();
}

bool TTerm::TakeByte(uint8_t& byte, int timeoutMs) {
  if (!FillReceive(timeoutMs)) return false;
  byte = rx_[rxAt_++];
  return true;
}

void TTerm::TakeWaitingBytes() {
  // An instrument that never stops talking is cut off after a bounded amount.
  uint8_t byte = 0;
  // With timeout 0 only bytes that have already arrived are taken; each is noted for flow control
  // and not shown.
  for (int n = 0; n < 65536 && TakeByte(byte, 0); ++n) hand_.NoteFlow(static_cast<char>(byte));
}

void TTerm::DrainReceive() {
  // Read rather than purged, so that a flow-control byte among them still counts.
  TakeWaitingBytes();
  if (port != cv::kInvalidSerialHandle) cv::SerialPurgeRx(port);
  rx_.clear();
  rxAt_ = 0;
}

// ============================================================================================
// The terminal's life

bool TTerm::Run() {
  if (showWindow) {
    window = std::make_unique<cv::ConsoleWindow>(console);
    window->setWindowTitle(cv::MsgQ(msg::Caption));
    window->show();
    window->activateWindow();
    window->setFocus();
  }
  // Settings are read before drawing, so the status rows show the loaded port, rate and modes.
  ReadSettings();
  DrawMainScreen();
  do {
    if (!OpenPort()) return false;
    reopen = false;
    // Keys queued before the reopen are dropped rather than sent to the newly opened port.
    console.input.clear();
    ProcessIO();
  } while (reopen);
  window.reset();
  return true;
}

void TTerm::ProcessIO() {
  if (port == cv::kInvalidSerialHandle) return;
  receivedCount = sentCount = 0;
  for (;;) {
    // Bytes left in the buffer, such as those a script left untaken, count as a port event without
    // waiting, so they are shown before anything new is read.
    const cv::ConsoleEvent event = rxAt_ < rx_.size()
                                       ? cv::ConsoleEvent::Port
                                       : cv::ConsoleWait(&console, port, kIdleTimeoutMs, *clock, sliceMs);
    if (event == cv::ConsoleEvent::Timeout) {
      owner.AddLog(cv::Msg(msg::ClosedTimeout));
      break;
    }
    if (event == cv::ConsoleEvent::Input) {
      const cv::ConsoleInput in = console.input.front();
      console.input.pop_front();
      // Only key presses with a character count; releases and keys without one are ignored. Alt+Q
      // ends the loop, and an Alt key that sets reopen ends it so that Run opens the port again.
      if (in.keyDown && in.ch != 0 && in.alt) {
        if (in.ch == 'q' || in.ch == 'Q') break;
        KeyHandler(in.ch);
        if (reopen) break;
      } else if (in.keyDown && in.ch != 0) {
        if (localEcho) ShowChar(in.ch, kTextAttr);
        if (!WriteByte(in.ch)) {
          ReportError("In ProcessIO", errno);
          break;
        }
        ++sentCount;
      }
    } else {
      if (rxAt_ >= rx_.size()) {
        rx_.resize(512);
        uint32_t got = 0;
        const bool ok = cv::SerialRead(port, rx_.data(), rx_.size(), &got);
        rx_.resize(ok ? got : 0);
        rxAt_ = 0;
        if (!ok) {
          ReportError("In ProcessIO", errno);
          break;
        }
      }
      for (; rxAt_ < rx_.size(); ++rxAt_) {
        hand_.NoteFlow(static_cast<char>(rx_[rxAt_]));
        ShowReceived(rx_[rxAt_]);
      }
      receivedCount += rx_.size();
      rx_.clear();
      rxAt_ = 0;
    }
    Repaint();
  }
  // The port is closed on every way out of the loop, so each pass of Run starts from a closed
  // port.
  ClosePort();
}

void TTerm::KeyHandler(uint8_t ch) {
  const char key = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : static_cast<char>(ch);
  switch (key) {
    case '1': case '2': case '3': case '4':
      portName = std::string("COM") + key;
      DrawPortLine();
      reopen = true;
      break;
    case 'B': {
      // The rate steps through 19200, 38400, 57600, 115200 and 9600, then back to 19200; a rate
      // outside the cycle, such as one read from the registry, goes to 19200.
      static const int32_t kCycle[] = {19200, 38400, 57600, 115200, 9600};
      int32_t next = 19200;
      for (size_t i = 0; i < std::size(kCycle); ++i)
        if (kCycle[i] == baudRate) next = kCycle[(i + 1) % std::size(kCycle)];
      baudRate = next;
      DrawPortLine();
      reopen = true;
      break;
    }
    case 'C': crLf = !crLf; DrawModeLine(); break;
    case 'L': localEcho = !localEcho; DrawModeLine(); break;
    case 'X': hexMode = !hexMode; DrawModeLine(); break;
    case 'T': testMode = !testMode; DrawModeLine(); break;
    case 'H':
      // The help screen is redrawn each time it is shown and becomes the active screen, index 1;
      // hiding it makes screen 0 active again.
      helpShown = !helpShown;
      if (helpShown) DrawHelpScreen();
      console.active = helpShown ? 1 : 0;
      Changed();
      break;
    case 'F': {
      // The new line keeps later output off the row the script left the cursor on; the finish is
      // logged only when RunProFileDialog reports success.
      const bool ok = RunProFileDialog();
      NewLine();
      if (ok) owner.AddLog(cv::Msg(msg::ProFinished));
      Changed();
      break;
    }
    default: break;
  }
}

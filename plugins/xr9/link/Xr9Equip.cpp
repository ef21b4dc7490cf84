#include "Xr9Equip.h"

#include <QDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "AppServices.h"
#include "Format.h"
#include "IdentityReplies.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "PortProblem.h"
#include "Prompt.h"
#include "ReplyForm.h"
#include "Serial.h"
#include "Text1252.h"

namespace cv::xr9 {

namespace {

namespace cv3 = cv::msg::cv3;
namespace msg = cv::msg::xr9;

// The data logger needs firmware 3.99 or later on the model that reports 16.
constexpr uint8_t kGatedModel = 16;
constexpr double kMinDataLoggerVersion = 3.99;

void CopyText(char* dest, const char* src, size_t size) {
  const size_t n = strnlen(src, size - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Up to maxDigits hexadecimal digits at p, after blanks; false when there is none.
bool ReadHex(const char* p, int maxDigits, uint32_t& value) {
  while (*p == ' ') ++p;
  value = 0;
  int digits = 0;
  for (; digits < maxDigits && IsHex(*p); ++p, ++digits) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    value = (value << 4) | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return digits > 0;
}

class BusyScope {
 public:
  explicit BusyScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~BusyScope() { flag_ = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

TXR9Equip::TXR9Equip(QWidget* owner, TSerial* port) : TEquip(owner, port), ownerForm(owner) {
  InitEquip();
  BuildKeywordTable();
  startDir = QDir::currentPath().toLocal8Bit().toStdString();
}

TXR9Equip::~TXR9Equip() = default;

const char* TXR9Equip::InitEquip() {
  CopyText(modelName, "VELDIX-5", sizeof modelName);
  return modelName;
}

void TXR9Equip::BuildKeywordTable() {
  static const struct {
    const char* keyword;
    int tokens;
  } kTable[kKeywordCount] = {
      {"SEND", 2},     {"ASK", 2},      {"WAIT", 2},       {"FORCE", 2},    {"LOG", 2},
      {"ALERT", 1},    {"FSTEP", 2},    {"IFVAL", 2},      {"FSTEPS", 2},   {"IFVALS", 2},
      {"ORG", 2},      {"SENDHEX", 3},  {"PLAN", 2},       {"DISPLAY", 2},  {"ENDIF", 1},
      {"GETKEY", 1},   {"IFVER4", 3},   {"DATAL3", 2},     {"HEADER3", 10}, {"CHAN3T", 6},
      {"CHAND", 5},    {"CHAN3S", 7},   {"DIRECTORY4", 2}, {"COMMAND3", 3}, {"ADJ", 6},
      {"READ", 4},     {"WRITE", 4},    {"CALC", 5},       {"IF", 4},       {"SET", 4},
      {"ELSE", 1},     {"TEST", 2},     {"IFERROR", 1},    {"RAWTX", 2},    {"SENDRESOURCE", 3},
  };
  keywords.clear();
  keywords.reserve(kKeywordCount);
  for (int i = 0; i < kKeywordCount; ++i) keywords.emplace_back(kTable[i].keyword, i + 1, kTable[i].tokens);
}

// ---------------------------------------------------------------------------------------------
// Tool launchers

bool TXR9Equip::OpenPort(int portErrorId) {
  if (port->OpenLink(kBaud, 8, 0, 0)) return true;
  port->Close();
  Log(cv::PortOpenFailedLine(portErrorId, *port));
  cv::TellPortProblem(*port, cv::PortProblemAt::Start);
  return false;
}

void TXR9Equip::ClosePort() { port->Close(); }

bool TXR9Equip::RunChannelEditor() {
  if (busy_) return false;
  BusyScope busy(busy_);
  if (!port) {
    Log(cv::Msg(cv3::ChannelEditorOffline));
    ShowChannelEditor();
    Log(cv::Msg(cv3::ChannelEditorClosed));
    return true;
  }
  if (!OpenPort(cv3::ChannelEditorPortError)) return false;
  Log(cv::Msg(cv3::ChannelEditorStart));
  ShowChannelEditor();
  Log(cv::Msg(cv3::ChannelEditorClosed));
  ClosePort();
  return true;
}

bool TXR9Equip::RunDataLogger() {
  if (busy_) return false;
  BusyScope busy(busy_);
  auto showTool = [this] { Log(cv::Msg(ShowDataLogger() ? msg::DataLoggerClosed : msg::DataLoggerInitFailed)); };
  if (!port) {
    Log(cv::Msg(msg::DataLoggerOffline));
    showTool();
    return true;
  }
  if (!OpenPort(cv3::DataLoggerPortError)) return false;
  Log(cv::Msg(cv3::DataLoggerStart));
  TEquipIdent ident;
  if (!Identify(ident)) {
    ClosePort();
    return false;
  }
  float version = 0.0f;
  if (ident.model == kGatedModel && ReadVersion(version) &&
      static_cast<double>(version) + 0.001 < kMinDataLoggerVersion) {
    cv::ShowBox(cv::CurrentPrompter(), cv::Msg(msg::DataLoggerUpgrade), cv::Msg(cv3::ErrorCaption), cv::MsgIcon::Error);
    Log(cv::Msg(msg::DataLoggerNotSupported));
    ClosePort();
    return false;
  }
  showTool();
  ClosePort();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Command layer

bool TXR9Equip::SendCommand(const char* command) {
  if (!port) return false;
  char buffer[kReplyBufferSize];
  CopyText(buffer, command, sizeof buffer);
  return port->SendCommand(buffer);
}

bool TXR9Equip::Query(const char* command, char* reply) {
  char buffer[kReplyBufferSize];
  CopyText(buffer, command, sizeof buffer);
  const bool ok = port && port->Transact(buffer);
  if (!port) buffer[0] = '\0';
  CopyText(reply, buffer, kReplyBufferSize);
  return ok;
}

bool TXR9Equip::SendBlock(const uint8_t* buffer, int n) {
  return port && port->SendBlock(reinterpret_cast<const char*>(buffer), n);
}

bool TXR9Equip::QueryRaw(const std::string& command, char* buffer, int n) {
  if (!port || n < 0) return false;
  BusyScope busy(busy_);
  return port->AskRaw(command, buffer, n, [this] { clock->PumpEvents(0, false); }) == n;
}

// ---------------------------------------------------------------------------------------------
// Identification

void TXR9Equip::SetFlags(uint32_t w, TEquipIdent& ident) {
  auto bit = [w](int n) { return static_cast<uint8_t>((w >> n) & 1u); };
  ident.flag1 = bit(27);
  ident.flag2 = bit(26);
  ident.flag3 = bit(25);
  ident.flag4 = bit(15);
  ident.flag5 = bit(18);
  ident.flag6 = bit(17);
  ident.flag7 = bit(16);
  ident.flag8 = bit(29);
  ident.flag9 = bit(28);
}

namespace {

// A hexadecimal number as "%X" reads it at p: blanks, then 1 to maxDigits digits of either case
// ending at `end` (the separator after the number, or the reply's end). Past it, or nullptr.
const char* HexField(const char* p, int maxDigits, char end, uint32_t& value) {
  while (*p == ' ') ++p;
  const char* digits = p;
  uint32_t read = 0;
  if (!ReadHex(p, maxDigits, read)) return nullptr;
  while (IsHex(*p)) ++p;
  if (p - digits > maxDigits || *p != end) return nullptr;
  value = read;
  return end ? p + 1 : p;
}

// The analyser's "*?ID" reply: at least 14 characters holding "ID"; from its first blank on the
// model, a short number; after the first '.', the option word of up to 8 digits; after the next,
// the option byte, a short number of which the low byte is taken. The analyser writes each
// field; between them and after the last there is nothing the reply's reader would skip.
bool ReadIdFields(const char* reply, uint32_t& model, uint32_t& word, uint32_t& byte) {
  if (std::strlen(reply) < 14 || !std::strstr(reply, "ID")) return false;
  const char* blank = std::strchr(reply, ' ');
  const char* dot = std::strchr(reply, '.');
  if (!blank || !dot || dot < blank) return false;  // the model is read before the first '.'
  const char* p = HexField(blank + 1, 4, '.', model);
  if (p) p = HexField(p, 8, '.', word);
  if (p) p = HexField(p, 4, '\0', byte);
  return p != nullptr;
}

}  // namespace

bool TXR9Equip::IdReplyInForm(const char* reply) {
  uint32_t model = 0, word = 0, byte = 0;
  return IdReplyShort(reply) || ReadIdFields(reply, model, word, byte);
}

bool TXR9Equip::IdReplyShort(const char* reply) { return std::strlen(reply) < 14; }

bool TXR9Equip::ParseIdReply(const char* reply, TEquipIdent& ident) {
  ident = TEquipIdent{};
  uint32_t model = 0, word = 0, byte = 0;
  if (!ReadIdFields(reply, model, word, byte)) {
    SetFlags(0, ident);
    return false;
  }
  ident.model = static_cast<uint8_t>(model);
  SetFlags(word, ident);
  ident.optionByte = static_cast<uint8_t>(byte);
  return true;
}

bool TXR9Equip::VersionReplyInForm(const char* reply) { return cv::reply::VersionFault(reply).empty(); }

bool TXR9Equip::VersionReplyOtherShape(const char* reply) {
  // The analyser's usual "*?VE": "*VE", then the number read from the fourth character on, blanks
  // before it skipped ("*VE4.05", "*VE 4.02"), its digits and point running to the reply's end.
  if (std::strncmp(reply, "*VE", 3) != 0) return true;
  const char* p = reply + 3;
  while (*p == ' ') ++p;
  int digits = 0, points = 0;
  for (; *p; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) {
      ++digits;
    } else if (*p == '.' && digits > 0 && points == 0) {
      ++points;
    } else {
      return true;
    }
  }
  return !(digits > 0 && p[-1] != '.');
}

bool TXR9Equip::QueryInForm(const char* command, char* reply, const ReplyForm& inForm, const ReplyForm& doubtful) {
  std::string line;
  const auto text = [&](const std::string& bytes) {
    CopyText(reply, TSerial::LineText(bytes).c_str(), kReplyBufferSize);
    return reply;
  };
  LineForm doubtfulLine;
  if (doubtful) doubtfulLine = [&](const std::string& bytes) { return doubtful(text(bytes)); };
  const bool ok = QueryLineInForm(command, line, [&](const std::string& bytes) { return inForm(text(bytes)); },
                                  doubtfulLine);
  if (ok) text(line);
  if (!ok) reply[0] = '\0';  // nothing of a reply out of form is read as the analyser's
  return ok;
}

bool TXR9Equip::QueryLineInForm(const std::string& command, std::string& reply, const LineForm& inForm,
                                const LineForm& doubtful, cv::reply::Use use) {
  garbled_ = false;
  if (!port) return false;
  // A reply not taken is what the box tells; given up meanwhile, the person ends the exchange and
  // no further ask goes out. Everything here outlives the call: a value kept may be asked again
  // at its transfer's end.
  const auto notTaken = [this, command](const std::string& line) {
    garbledCommand_ = command;
    garbledReply_ = line;
    return std::string(1, '?');
  };
  const cv::reply::FormedReply got = cv::reply::AskValue(
      use,
      [this, command](std::string& line) {
        return port && !port->GivenUp() && port->SendQuery(command) && port->ReadLineBytes(line);
      },
      [inForm, notTaken](const std::string& line) { return inForm(line) ? std::string() : notTaken(line); },
      [doubtful, notTaken](const std::string& line) {
        return doubtful && doubtful(line) ? notTaken(line) : std::string();
      },
      nullptr, nullptr, command);
  reply = got.reply;
  garbledAsked_ = got.asked;
  if (got.InForm()) return true;
  garbled_ = got.answered && !port->GivenUp();
  reply.clear();
  return false;
}

std::string TXR9Equip::StrayCame() const { return port && port->HeardStray() ? port->StrayText() : std::string(); }

std::string TXR9Equip::GarbledText(const std::string& record) const {
  const auto shown = [](const std::string& bytes) { return cv::reply::ShownReply(bytes, std::string::npos); };
  return cv::Format(cv::Msg(cv::msg::xr9::ReplyGarbled), record.c_str(), shown(garbledCommand_).c_str(),
                    shown(garbledReply_).c_str(), garbledAsked_);
}

bool TXR9Equip::Identify(TEquipIdent& ident) {
  if (!port) return false;
  SendCommand("*7205&");
  char reply[kReplyBufferSize];
  const bool identified = QueryInForm("*?ID", reply, IdReplyInForm, IdReplyShort);
  if (identified) ParseIdReply(reply, ident);
  if (identified && ReadVersion(ident.version)) return true;
  // An analyser that answers out of its form is no analyser silent: the box says what came.
  if (garbled_ && !port->ToldFailure()) {
    cv::ShowBox(cv::CurrentPrompter(), GarbledText(cv::Msg(identified ? cv::msg::xr9::RecordVersion
                                                                        : cv::msg::xr9::RecordIdentity)),
                cv::Msg(cv3::ErrorCaption), cv::MsgIcon::Error);
    return false;
  }
  // The analyser was found at Detect: one on the line that keeps quiet did not answer. Given up,
  // the tool is closing and no box holds it; a lost line the port's box told gets no second box.
  if (!port->ToldFailure()) {
    std::string text = cv::Msg(cv::msg::AnalyserUnanswered);
    if (const std::string stray = StrayCame(); !stray.empty()) text += "\n" + stray;
    cv::ShowBox(cv::CurrentPrompter(), text, cv::Msg(cv3::ErrorCaption), cv::MsgIcon::Warning);
  }
  return false;
}

float TXR9Equip::ParseVersionReply(const char* reply) {
  std::string text(reply);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text.size() > 3 ? static_cast<float>(cv::AtoF(text.c_str() + 3)) : 0.0f;
}

bool TXR9Equip::ReadVersion(float& version) {
  char reply[kReplyBufferSize];
  if (!QueryInForm("*?VE", reply, VersionReplyInForm, VersionReplyOtherShape)) return false;
  version = ParseVersionReply(reply);
  return true;
}

bool TXR9Equip::CheckVersion() {
  char reply[kReplyBufferSize];
  return QueryInForm("*?VE", reply, VersionReplyInForm, VersionReplyOtherShape);
}

// ---------------------------------------------------------------------------------------------
// Text helpers

uint32_t TXR9Equip::ByteSum(const uint8_t* buffer, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += buffer[i];
  return sum;
}

std::string TXR9Equip::GetFileName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string TXR9Equip::GetBaseName(const std::string& path) {
  std::string name = GetFileName(path);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

void TXR9Equip::TrimCopy(const std::string& source, std::string& target) {
  const size_t first = source.find_first_not_of(' ');
  if (first == std::string::npos) return;
  target = source.substr(first, source.find_last_not_of(' ') - first + 1);
}

std::string TXR9Equip::ToUtf8(const std::string& text) { return cv::Cp1252ToUtf8(text); }

}  // namespace cv::xr9

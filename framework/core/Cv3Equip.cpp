#include "Cv3Equip.h"

#include <QDir>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Chan3.h"
#include "Chanplandlg.h"
#include "Configdlg.h"
#include "Datalogdlg.h"
#include "Memdlg.h"
#include "Monidlg.h"
#include "OptionRecords.h"
#include "NumFormat.h"
#include "Specdlg.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"
#include "PortProblem.h"
#include "IdentityReplies.h"
#include "OptionWord.h"
#include "Prompt.h"
#include "ScriptDialect.h"
#include "PluginHelp.h"
#include "Serial.h"
#include "Updatedlg.h"
#include "ReplyForm.h"
#include "ReplyUse.h"

namespace msg = cv::msg::cv3;

namespace {

// Copies at most size-1 characters and always terminates.
void CopyText(char* dest, const char* src, size_t size) {
  size_t n = strnlen(src, size - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

}  // namespace

TCv3Equip::TCv3Equip(QWidget* owner, TSerial* port) : TEquip(owner, port), owner(owner) {
  InitEquip();
  startDir = QDir::currentPath().toLocal8Bit().toStdString();
}

TCv3Equip::TCv3Equip(QWidget* owner, TSerial* port, DeferInit) : TEquip(owner, port), owner(owner) {}

constinit const TEquipFamily kCorvane3Family = {
    TCv3Equip::GetVersionText(),
    &cv::kCorvane3Ranges,
    TCv3Equip::kFieldCount,
    'V',
    false,
    &kCv3CommandTable,
    0,
    {"channel-editor", "Channels", "MemoryEditor", "Memories", "DataLogger", "Configuration", "Update", "Monitor",
     "Spectrum"},
};

std::string TCv3Equip::HelpFile() const {
  return Family().helpFileId ? cv::Msg(Family().helpFileId) : std::string(kPluginHelpFile);
}

void TCv3Equip::FinishBuild() {
  InitEquip();
  Script();
  startDir = QDir::currentPath().toLocal8Bit().toStdString();
}

TCv3Equip::~TCv3Equip() = default;

namespace {
constexpr const char* kTunerQuery = "*?I20A0106A002";
std::string TunerReplyFault(const std::string& reply) { return cv::reply::RegisterReplyFault(kTunerQuery, reply); }
}  // namespace

const char* TCv3Equip::InitEquip() {
  bool terrestrial = false;
  if (port && port->OpenConfigured(kToolBaud, 8, 0, 0)) {
    char buffer[kReplyBufferSize] = "*";
    port->Transact(buffer);  // wakes the instrument; whatever it answers is of no use
    if (!SendCommand("*7205&")) {
      Log(cv::Msg(msg::ProtectedModeError));
    } else {
      // The TER tuner's status word: a reply the line garbled would decide the frequencies the
      // tools allow, so it is asked again, and one that stays garbled allows no terrestrial ones.
      const cv::reply::FormedReply got = QueryInForm(kTunerQuery, TunerReplyFault);
      if (!got.answered) {
        Log(cv::Msg(msg::TunerTxError));
      } else {
        Log(cv::Msg(msg::CheckingTuners));
        const std::string answer = cv::settings::Upper(cv::settings::Cut(got.reply, 7));
        if (!got.InForm()) {
          Log(cv::Msg(msg::TunerBadAnswer));
          Log(cv::reply::ShownReply(got.reply));
        } else if (answer.compare(5, 2, "FF") == 0) {
          // No terrestrial tuner fitted.
        } else if (answer.compare(3, 2, "01") == 0) {
          terrestrial = true;
        } else {
          Log(cv::Msg(msg::TunerUnknown));
        }
      }
    }
    port->Close();
  }
  modelVariant = terrestrial ? 5 : 4;
  CopyText(modelName, "CORVANE-3", sizeof modelName);
  return modelName;
}

// ---------------------------------------------------------------------------------------------
// Tool launchers

bool TCv3Equip::RunEditorTool(int startId, int closedId, int portErrorId, int offlineId,
                              Tool tool) {
  if (!port) {
    Log(cv::Msg(offlineId));
    ShowTool(tool);
    Log(cv::Msg(closedId));
    return true;
  }
  if (!port->OpenConfigured(kToolBaud, 8, 0, 0)) {
    Log(cv::PortOpenFailedLine(portErrorId, *port));
    cv::TellPortProblem(*port, cv::PortProblemAt::Start);
    return false;
  }
  Log(cv::Msg(startId));
  ShowTool(tool);
  Log(cv::Msg(closedId));
  port->Close();
  return true;
}

bool TCv3Equip::RunPortTool(int startId, int closedId, int portErrorId, int refusedId,
                            Tool tool) {
  if (!port) {
    Log(cv::Msg(refusedId));
    return false;
  }
  if (!port->OpenConfigured(kToolBaud, 8, 0, 0)) {
    Log(cv::PortOpenFailedLine(portErrorId, *port));
    cv::TellPortProblem(*port, cv::PortProblemAt::Start);
    return false;
  }
  if (Family().startLineAfterDialog)
    pendingStartId = startId;
  else
    Log(cv::Msg(startId));
  ShowTool(tool);
  LogPendingStart();
  port->Close();
  if (closedId) Log(cv::Msg(closedId));
  return true;
}

void TCv3Equip::LogPendingStart() {
  if (pendingStartId) Log(cv::Msg(pendingStartId));
  pendingStartId = 0;
}

void TCv3Equip::ShowTool(Tool tool) {
  switch (tool) {
    case Tool::ChannelEditor: {
      TChannelsPlanDlg dialog(owner, this);
      dialog.exec();
      break;
    }
    case Tool::MemoryEditor: {
      TMemoryDlg dialog(owner, this);
      dialog.exec();
      break;
    }
    case Tool::DataLogger: {
      TDataLoggerDlg dialog(owner, this);
      dialog.exec();
      break;
    }
    case Tool::Monitor: {
      TMonitorDlg dialog(owner, this);
      dialog.exec();
      break;
    }
    case Tool::Spectrum: {
      TSpectrumDlg dlg(owner, this);
      dlg.exec();
      break;
    }
    case Tool::Configuration: {
      TConfigurationDlg dialog(owner, this);
      dialog.exec();
      break;
    }
    case Tool::UpdateFirmware: {
      TUpdateFirmDlg dialog(owner, this);
      dialog.exec();
      break;
    }
  }
}

bool TCv3Equip::RunChannelEditor() {
  return RunEditorTool(msg::ChannelEditorStart, msg::ChannelEditorClosed, msg::ChannelEditorPortError,
                       msg::ChannelEditorOffline, Tool::ChannelEditor);
}

bool TCv3Equip::RunMemoryEditor() {
  return RunEditorTool(msg::MemoryEditorStart, msg::MemoryEditorClosed, msg::MemoryEditorPortError,
                       msg::MemoryEditorOffline, Tool::MemoryEditor);
}

bool TCv3Equip::RunDataLogger() {
  // The data logger logs no closing line of its own.
  return RunPortTool(msg::DataLoggerStart, 0, msg::DataLoggerPortError, msg::DataLoggerRefused, Tool::DataLogger);
}

bool TCv3Equip::RunMonitor() {
  return RunPortTool(msg::MonitorStart, msg::MonitorClosed, msg::MonitorPortError, msg::MonitorRefused, Tool::Monitor);
}

bool TCv3Equip::RunSpectrum() {
  return RunPortTool(msg::SpectrumStart, msg::SpectrumClosed, msg::SpectrumPortError, msg::SpectrumRefused, Tool::Spectrum);
}

bool TCv3Equip::RunConfiguration() {
  return RunPortTool(msg::ConfigurationStart, msg::ConfigurationClosed, msg::ConfigurationPortError,
                     msg::ConfigurationRefused, Tool::Configuration);
}

bool TCv3Equip::RunUpdateFirmware() {
  return RunPortTool(msg::UpdateFirmwareStart, msg::UpdateFirmwareClosed, msg::UpdateFirmwarePortError,
                     msg::UpdateFirmwareRefused, Tool::UpdateFirmware);
}

// ---------------------------------------------------------------------------------------------
// Command layer

bool TCv3Equip::SendCommand(const char* command) {
  if (!port) return false;
  char buffer[kReplyBufferSize];
  CopyText(buffer, command, sizeof buffer);
  return port->SendCommand(buffer);
}

bool TCv3Equip::ReopenPort() { return port && port->OpenConfigured(kToolBaud, 8, 0, 0); }

bool TCv3Equip::Query(const char* command, char* reply) {
  char buffer[kReplyBufferSize];
  CopyText(buffer, command, sizeof buffer);
  bool ok = port && port->Transact(buffer);
  if (!port) buffer[0] = '\0';
  CopyText(reply, buffer, kReplyBufferSize);
  return ok;
}

namespace {

// A query of `equip` asked until its reply is in form and beyond doubt (cv::reply::AskInForm). A
// doubtful reply taken because it came alike at every ask is said in the log, with `reading`'s
// words for what it is read as when given.
cv::reply::FormedReply AskEquipInForm(TCv3Equip& equip, const char* command,
                                      const std::function<std::string(const std::string&)>& fault,
                                      const std::function<std::string(const std::string&)>& doubt,
                                      const std::function<std::string(const std::string&)>& reading = nullptr) {
  const cv::reply::FormedReply got = cv::reply::AskInForm(
      [&](std::string& line) {
        char reply[kReplyBufferSize] = "";
        const bool answered = equip.Query(command, reply);
        line = reply;
        return answered;
      },
      fault, doubt);
  if (got.TakenAlike()) equip.Log(cv::reply::TakenAlikeLine(command, got, reading ? reading(got.reply) : std::string()));
  return got;
}

}  // namespace

cv::reply::FormedReply TCv3Equip::QueryInForm(const char* command, std::string (*fault)(const std::string& reply)) {
  return AskEquipInForm(*this, command, fault, nullptr);
}

cv::reply::FormedReply TCv3Equip::QueryKept(const char* command, std::string (*fault)(const std::string& reply)) {
  return cv::reply::AskValue(
      cv::reply::Use::Kept,
      [this, query = std::string(command)](std::string& line) {
        char reply[kReplyBufferSize] = "";
        const bool answered = Query(query.c_str(), reply);
        line = reply;
        return answered;
      },
      fault);
}

cv::reply::FormedReply TCv3Equip::AskOptionWord() {
  // A reply without a clean word (none, or bytes after it) is read as "%X" reads it, no option
  // for no number, only when the meter gives it alike at every ask.
  const cv::reply::FormedReply got = AskEquipInForm(*this, "*?ID", cv::OptionWordFault, cv::OptionReplyFault);
  // Flags read from a damaged line would let a memory or a plan through that the meter refuses.
  if (got.answered && !got.InForm()) {
    Log(cv::reply::ShownReply(got.reply));
    cv::ShowBox(cv::CurrentPrompter(), cv::OptionsGarbledText(got.reply), cv::Msg(msg::ErrorCaption),
                cv::MsgIcon::Warning);
  }
  return got;
}

bool TCv3Equip::AskLevel(char* reply, int milliseconds) {
  // The instrument needs this settling time after tuning; letting the message loop run here
  // could start another command in the middle of the exchange.
  clock->SleepMs(milliseconds);
  char buffer[kReplyBufferSize] = "*?LV";
  bool sent = port && port->SendQuery(buffer);
  if (!sent) buffer[0] = '\0';
  bool ok = sent && port->ReadLine(buffer);
  CopyText(reply, buffer, kReplyBufferSize);
  return ok;
}

// The switch is compared in double precision: 862.1f stays terrestrial.
std::string TCv3Equip::TuneCommand(float mhz) { return cv::PllTuneCommand(mhz); }

bool TCv3Equip::TuneFrequency(float mhz, int milliseconds) {
  bool ok = SendCommand(cv::PllTuneCommand(mhz, Ranges()).c_str());
  // Given up or the line lost, the frequency was not refused: the person knows why.
  if (!ok && !(port && port->ToldFailure())) Log(cv::Msg(msg::FrequencySendError));
  Wait(milliseconds);
  return ok;
}

bool TCv3Equip::CheckVersion() {
  // Only that a meter answers is read here: a reply in form of any shape says so. One the line
  // spoiled (a late handshake byte before the echo) is asked again, not taken for no meter.
  const cv::reply::FormedReply got =
      QueryInForm("*?VE", [](const std::string& line) { return cv::reply::VersionFault(line); });
  if (got.answered && !got.InForm()) {
    Log(cv::Msg(cv::msg::settings::VersionBad));
    Log(cv::reply::ShownReply(got.reply));
  }
  // The codec or the script that reads which version it is asks next (TSerial::HoldReply).
  if (got.InForm() && port) port->HoldReply("*?VE", got.reply);
  return got.InForm();
}

bool TCv3Equip::ReadVersion(float& version) {
  version = 0;
  const char mark = Family().versionMark;
  const cv::reply::FormedReply got = AskEquipInForm(
      *this, "*?VE", [](const std::string& line) { return cv::reply::VersionFault(line); },
      [mark](const std::string& line) { return cv::reply::VersionShapeDoubt(line, mark); },
      [mark](const std::string& line) {
        float v = 0;
        return cv::reply::ReadVersionReply(line, mark, v) ? cv::Format(cv::Msg(cv::msg::FormVersionRead), v)
                                                          : std::string();
      });
  if (!got.answered) {
    // Given up or the line lost, the person knows why: the meter was not found missing.
    if (!port || !port->ToldFailure()) Log(cv::Msg(msg::EquipmentNotDetected));
    return false;
  }
  // A version read from a damaged line would decide which records and commands the meter takes.
  if (!got.InForm()) {
    Log(cv::Msg(cv::msg::settings::VersionBad));
    Log(cv::reply::ShownReply(got.reply));
    return false;
  }
  return ParseVersionReply(got.reply, mark, version);
}

bool TCv3Equip::ParseVersionReply(std::string_view reply, char mark, float& version) {
  return cv::reply::ReadVersionReply(reply, mark, version);
}

// ---------------------------------------------------------------------------------------------
// Text utilities

bool TCv3Equip::SplitFields(const char* line) {
  char text[kReplyBufferSize];
  CopyText(text, line ? line : "", sizeof text);
  if (decimalSeparator == ',') ToDotDecimal(text);
  for (auto& field : fields) field[0] = '\0';
  int field = 0;
  int length = 0;
  bool stored = false;
  for (const char* p = text; *p; ++p) {
    if (*p == listSeparator) {
      // Fields past the table's end are dropped rather than written beyond it.
      if (++field >= FieldCount()) break;
      length = 0;
      continue;
    }
    if (*p == '\t' && Family().fieldsDropTabs) continue;
    fields[field][length++] = *p;
    fields[field][length] = '\0';
    stored = true;
    if (length == kFieldLength) break;
  }
  return stored;
}

char TCv3Equip::FoldTypeCode(char code) {
  if (code >= '1' && code <= '8') return code;
  switch (code) {
    case '9':
    case 'A':
      return '4';
    case 'B':
      return '5';
    case 'C':
    case 'D':
    case 'E':
      return '6';
    case 'F':
      return '8';
    default:
      return '0';
  }
}

std::string TCv3Equip::FixWidth(const std::string& text, int width) {
  return ::FixWidth(text, width);
}

std::string TCv3Equip::GetFileName(const std::string& path) {
  std::string p = path.substr(0, 260);
  size_t cut = p.find_last_of("/\\:");
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string TCv3Equip::GetFileExt(const std::string& path) {
  std::string name = GetFileName(path);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot, 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The LNB conversions live with the PLL coding, which the host's scripts share.
float TCv3Equip::IFToFreq(float oscillator, float intermediate) {
  return cv::IFToFreq(oscillator, intermediate);
}

float TCv3Equip::FreqToIF(float oscillator, float frequency) {
  return cv::FreqToIF(oscillator, frequency);
}

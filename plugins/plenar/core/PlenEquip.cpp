/*
 * Describes the Plenar meter to the shared cv4 equipment code: its family entry, model name,
 * script dialect, and the dialog each tool opens. Tool dialogs come from a factory switch. The
 * channel identifier instead runs modally, between its own open and close of the serial port.
 * Reading installed options sends an access code, checks the option reply, and then reads the
 * version. A free function splits a text line into tokens.
 */
#include "PlenEquip.h"

#include <QDialog>
#include <cstring>

#include "Chanplandlgplen.h"
#include "Commandsplen.h"
#include "Identifierplen.h"
#include "Memdlgplen.h"
#include "MsgIds.h"
#include "Messages.h"
#include "Monidlg4.h"
#include "PlenDialect.h"
#include "PlenLogger.h"
#include "PlenOptions.h"
#include "PortProblem.h"
#include "Prompt.h"
#include "Serial.h"
#include "Specdlgplen.h"
#include "Mpegdialogplen.h"
#include "Updatedlg4.h"

namespace cv::plenar {

constinit const TEquipFamily kPlenarFamily = {
    TCvPlenEquip::kVersionText,
    &kCorvane4Ranges,
    25,
    ' ',
    true,
    &kCommandsPlen,
    msg::plenar::HelpFile,
    {"ChannelEditor", "Channels", "MemoryEditor", "Memories", "DataLogger", "Configuration", "Update", "Monitor",
     "Spectrum"},
    "STD",
    true,
};

TCvPlenEquip::TCvPlenEquip(QWidget* owner, TSerial* port) : TCv4Equip(owner, port) {}

TCvPlenEquip::~TCvPlenEquip() = default;

const char* TCvPlenEquip::InitEquip() {
  // Clearing the whole buffer and copying at most size-1 bytes keeps the name terminated even if
  // it is cut short.
  std::memset(modelName, 0, sizeof modelName);
  std::strncpy(modelName, "CORVANE-PLENAR", sizeof modelName - 1);
  return modelName;
}

const ScriptDialect& TCvPlenEquip::Dialect() const { return cv::plenar::Dialect(); }

// Tools without a Plenar dialog fall to the default and get nullptr, which callers must allow for.
std::unique_ptr<QDialog> TCvPlenEquip::MakeToolDialog(Tool tool) {
  switch (tool) {
    case Tool::ChannelEditor: return MakeChannelsPlanDlgPlen(owner, this);
    case Tool::Monitor: return cv::cv4::MakeMonitorDlg4(*this);
    case Tool::DataLogger: return MakeDataLoggerDlgPlen(GetOwner(), this);
    case Tool::Configuration: return MakeConfigurationDlgPlen(GetOwner(), this);
    case Tool::UpdateFirmware: return cv::cv4::MakeUpdateFirmDlg4(*this, MakeMpegDlgPlen);
    case Tool::MemoryEditor: return MakeMemoryDlgPlen(GetOwner(), this);
    case Tool::Spectrum: return MakeSpectrumDlgPlen(*this);
    default: return nullptr;
  }
}

std::unique_ptr<QDialog> TCvPlenEquip::MakeIdentifierDialog() { return std::make_unique<TIdentifierForm>(owner, this); }

// The monitor launcher's pattern, with the identifier's own fixed lines.
bool TCvPlenEquip::RunChannelIdentifier() {
  if (!port) {
    Log("Impossible to run Channel Identifier without equipment");
    return false;
  }
  // The port is opened only for the identifier's run. A failed open is logged and reported as a
  // start problem before returning false.
  if (!port->OpenConfigured(kToolBaud, 8, 0, 0)) {
    Log(cv::PortOpenFailedLine(cv::msg::IdentifierPortError, *port));
    cv::TellPortProblem(*port, cv::PortProblemAt::Start);
    return false;
  }
  std::unique_ptr<QDialog> form = MakeIdentifierDialog();
  Log("Executing Channel Identifier");
  if (form) form->exec();
  // The dialog is destroyed before the port is closed, so its teardown still finds the port open.
  form.reset();
  port->Close();
  Log("Channel Identifier closed. Ready");
  return true;
}

bool TCvPlenEquip::ReadInstalledOptions(TInstalledOptions& options) {
  if (!port) return false;
  SendCommand("*7205&");  // the access code; the query tells whether the meter listens
  const cv::reply::FormedReply got = AskOptionWord();
  // A reply that came but was out of form fails quietly; only silence can raise the box below.
  if (got.answered && !got.InForm()) return false;
  if (!got.answered) {
    // Given up, the meter was not found missing, and the tool is closing: no box holds it.
    if (!port->ToldFailure())
      cv::ShowBox(cv::CurrentPrompter(), cv::Msg(cv::msg::cv3::EquipmentNotDetected),
                  cv::Msg(msg::plenar::CommunicationError), cv::MsgIcon::Error);
    return false;
  }
  ParseOptionsReply(got.reply, options);
  // Options are already filled from the reply even when the version read that follows fails.
  return ReadVersion(options.version);
}

// The first token also ends at '(' but not at ')'; later tokens end at either, so "f(a, b)" gives
// "f", "a", "b". Whatever lies past kMaxTokens tokens is ignored, and an empty or all-separator
// line returns false.
bool SplitTokens(const std::string& line, std::vector<std::string>& tokens) {
  tokens.clear();
  auto isFirstEnd = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r' || c == '('; };
  auto isEnd = [&](char c) { return isFirstEnd(c) || c == ')'; };
  size_t i = 0;
  while (i < line.size() && tokens.size() < static_cast<size_t>(TCvPlenEquip::kMaxTokens)) {
    const bool first = tokens.empty();
    while (i < line.size() && (first ? isFirstEnd(line[i]) : isEnd(line[i]))) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && !(first ? isFirstEnd(line[i]) : isEnd(line[i]))) ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return !tokens.empty();
}

bool TCvPlenEquip::WriteRaw(const std::string& text) {
  // Gives false with no port or a closed one, without trying to write.
  return port && port->IsOpen() && port->WriteRaw(text.data(), static_cast<int>(text.size()));
}

}  // namespace cv::plenar

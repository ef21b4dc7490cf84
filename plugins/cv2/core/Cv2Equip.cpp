/*
 * The CORVANE-2 meter's equipment: a TCv3Equip built with its setup deferred, which names its
 * model, gives its family record and script dialect, reads its installed options and makes its
 * tool dialogs. Measure and standard commands come from code tables picked by position. Option
 * reading sends the access code first, asks for the option word and spreads its bits into
 * per-option flags.
 */
#include "Cv2Equip.h"

#include <QDialog>
#include <cstdio>
#include <cstring>

#include "Commands2.h"
#include "Cv2Dialect.h"
#include "Cv2Options.h"
#include "Cv2Update.h"
#include "Memdlg2.h"
#include "Chanplandlg2.h"
#include "Cv2Monitor.h"
#include "Cv2Spectrum.h"
#include "Messages.h"
#include "MsgIds.h"
#include "OptionWord.h"
#include "Prompt.h"
#include "Serial.h"

namespace cv::cv2 {

constinit const TEquipFamily kCorvane2Family = {
    TCv2Equip::kVersionText,
    &kCorvane2Ranges,
    24,
    ' ',
    true,
    &kCommands2,
    msg::cv2::HelpFile,
    {"Channel Editor", "Channels", "MemoryEditor", "Memories", "DataLogger", "Configuration", "Update", "Monitor",
     "Spectrum"},
    "ST",
    false,
    &kCorvane2HeldRanges,
};

std::string MeasureCommand(int position) {
  char command[16];
  // A position outside 0 to 6 takes the code at index 0, so positions -1 and 9 give the same
  // command as position 0.
  std::snprintf(command, sizeof command, "*ME%d", measureCodes[position >= 0 && position < 7 ? position : 0]);
  return command;
}

std::string StandardCommand(int position) {
  char command[16];
  // The code is padded to two digits: a code of 3 gives "*SY03"; outside positions 0 to 4, index 0
  // is used.
  std::snprintf(command, sizeof command, "*SY%02d", standardCodes[position >= 0 && position < 5 ? position : 0]);
  return command;
}

char SoundCodeChar(int code) {
  if (code >= 0 && code <= 9) return static_cast<char>('0' + code);
  // Codes 10 to 17 become the letters A to H (12 gives 'C'); any other code becomes '0'.
  if (code >= 10 && code <= 17) return static_cast<char>('A' + code - 10);
  return '0';
}

bool ParseInstalledOptions(std::string_view reply, InstalledOptions& options) {
  // Each flag index names a bit of the option word: flag 0 is bit 20, flag 12 is bit 0. The flags
  // are filled from the word even when it was not read, and the result tells which.
  static constexpr int kBits[InstalledOptions::kFlags] = {20, 19, 18, 17, 16, 8, 7, 6, 5, 4, 2, 1, 0};
  uint32_t word = 0;
  const bool read = ReadOptionWord(reply, word);
  for (int flag = 0; flag < InstalledOptions::kFlags; ++flag)
    options.flags[flag] = static_cast<uint8_t>((word >> kBits[flag]) & 1u);
  return read;
}

TCv2Equip::TCv2Equip(QWidget* owner, TSerial* port) : TCv3Equip(owner, port, DeferInit{}) {}

TCv2Equip::~TCv2Equip() = default;

const char* TCv2Equip::InitEquip() {
  // Clearing first and copying one byte short keeps the name terminated.
  std::memset(modelName, 0, sizeof modelName);
  std::strncpy(modelName, "CORVANE-2", sizeof modelName - 1);
  return modelName;
}

const ScriptDialect& TCv2Equip::Dialect() const { return cv::cv2::Dialect(); }

bool TCv2Equip::ReadInstalledOptions(InstalledOptions& options) {
  if (!port) return false;
  SendCommand("*7205&");  // the access code; the query tells whether the meter listens
  const cv::reply::FormedReply got = AskOptionWord();
  // An answer that is not in form fails quietly, with no box.
  if (got.answered && !got.InForm()) return false;
  if (!got.answered) {
    // Given up, the meter was not found missing, and the tool is closing: no box holds it.
    if (!port->ToldFailure())
      cv::ShowBox(cv::CurrentPrompter(), cv::Msg(cv::msg::cv3::EquipmentNotDetected), cv::Msg(cv::msg::cv3::ErrorCaption),
                  cv::MsgIcon::Warning);
    return false;
  }
  ParseInstalledOptions(got.reply, options);
  return true;
}

void TCv2Equip::ShowTool(Tool tool) {
  std::unique_ptr<QDialog> dialog = MakeToolDialog(tool);
  // The pending start is logged even for a tool with no dialog, which then shows nothing.
  LogPendingStart();
  if (dialog) dialog->exec();
}

std::unique_ptr<QDialog> TCv2Equip::MakeToolDialog(Tool tool) {
  switch (tool) {
    case Tool::Configuration: return MakeConfigurationDlg2(GetOwner(), this);
    case Tool::UpdateFirmware: return MakeUpdateFirmDlg2(*this);
    case Tool::MemoryEditor: return MakeMemoryDlg2(GetOwner(), this);
    case Tool::ChannelEditor: return MakeChannelsPlanDlg2(GetOwner(), this);
    case Tool::Spectrum: return MakeCv2SpectrumDlg(*this);
    case Tool::Monitor: return MakeCv2MonitorDlg(*this);
    default: return nullptr;
  }
}

}  // namespace cv::cv2

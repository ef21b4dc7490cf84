#pragma once
// The TV MIRELTO equipment object: what the host drives through the TEquip slots (the channel
// editor and the data logger), the analyser's identification and firmware checks, the command
// layer every tool of the family talks to the analyser through, and the text helpers the plan and
// report code share.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Equip.h"
#include "ReplyUse.h"
#include "ScriptEngine.h"
#include "Serial.h"

namespace cv::xr9 {

// What "*?ID" and "*?VE" tell of the connected analyser.
struct TEquipIdent {
  float version = 0.0f;
  uint8_t model = 0;
  uint8_t optionByte = 0;
  // From the option word W: bits 27, 26, 25, 15, 18, 17, 16, 29, 28 in this order.
  uint8_t flag1 = 0, flag2 = 0, flag3 = 0, flag4 = 0, flag5 = 0, flag6 = 0, flag7 = 0, flag8 = 0, flag9 = 0;
};

class TXR9Equip : public TEquip {
 public:
  TXR9Equip(QWidget* owner, TSerial* port);
  ~TXR9Equip() override;

  const char* InitEquip() override;
  bool HasChannelEditor() override { return true; }
  bool HasMemoryEditor() override { return false; }
  bool HasDataLogger() override { return true; }
  bool HasMonitor() override { return false; }
  bool HasSpectrum() override { return false; }
  bool HasConfiguration() override { return false; }
  bool HasUpdateFirmware() override { return false; }
  bool HasChannelIdentifier() override { return false; }
  bool RunChannelEditor() override;
  bool RunDataLogger() override;

  static constexpr int kBaud = 115200;
  static constexpr int kAccessCodeLength = 6;
  static const char* GetVersionText() { return "XR9Tools 1.14"; }

  // Command layer over the borrowed port (false without one). Reply buffers hold at least
  // kReplyBufferSize bytes; a raw buffer holds n + 1.
  bool SendCommand(const char* command);
  bool Query(const char* command, char* reply);
  bool SendBlock(const uint8_t* buffer, int n);
  // True only when exactly n bytes arrived. While the bytes come in, paint and timer events run
  // (through `clock`), user input does not.
  // The command goes out as its bytes (a name as the analyser listed it, NUL and all).
  bool QueryRaw(const std::string& command, char* buffer, int n);
  // A query whose reply is taken only in the analyser's own form: `inForm` sees the whole line
  // before any field of it is read. A line out of form (a byte doubled, dropped or changed on the
  // way, an answer out of step) is asked again, kFormRetries more times; still out of form, the
  // result is false with Garbled() set and GarbledText() saying what came.
  static constexpr int kFormRetries = 2;
  using ReplyForm = std::function<bool(const char* reply)>;
  // A reply in form that `doubtful` flags (one a dropped byte may have made) is asked again as
  // well, and taken only when it comes alike at every ask.
  bool QueryInForm(const char* command, char* reply, const ReplyForm& inForm, const ReplyForm& doubtful = {});
  // The same over the reply line's bytes as they came (TSerial::ReadLineBytes), for a reply that
  // names files: the analyser is asked for a file by those bytes. `use` says what becomes of the
  // reply (cv::reply::AskValue): a name kept goes back to the analyser in a download's or an
  // erase's command. The forms of a value kept are asked again at its transfer's end, so they
  // hold what they read by value.
  using LineForm = std::function<bool(const std::string& reply)>;
  bool QueryLineInForm(const std::string& command, std::string& reply, const LineForm& inForm,
                       const LineForm& doubtful = {}, cv::reply::Use use = cv::reply::Use::Shown);
  bool Garbled() const { return garbled_; }
  // "<record> came garbled: ..." naming the query and what the analyser answered last.
  std::string GarbledText(const std::string& record) const;
  // What another device sent on the port during the last exchange, in the port's one line (a
  // wait on it ran out as on a silent analyser); empty when nothing came but the analyser's.
  std::string StrayCame() const;
  // An exchange or a tool is running: a second tool does not start meanwhile.
  bool Busy() const { return busy_; }

  // Access code, "*?ID" (the record is zeroed first), then the version. False without a port, or
  // when either goes unanswered, told in a box ("The analyser did not answer.") unless the port's
  // box or the person's give-up told it already.
  bool Identify(TEquipIdent& ident);
  bool ReadVersion(float& version);
  // An analyser answers "*?VE" with "*VE...".
  bool CheckVersion();
  // The fields of an "*?ID" reply (no version) in the analyser's form, at least 14 characters
  // holding "ID", then blank, model "." option word "." option byte, each hexadecimal of either
  // case ("*ID 11.2E070000.00", "*ID 11.2e070000.0"); false, with the record zeroed, for any other.
  static bool ParseIdReply(const char* reply, TEquipIdent& ident);
  // Those fields, or a reply shorter than 14 characters, which the analyser's reader takes with
  // no fields (model unset, flags 0) and the version still read.
  static bool IdReplyInForm(const char* reply);
  // A reply so short a dropped byte may have made it: taken only when it comes alike at every ask.
  static bool IdReplyShort(const char* reply);
  // "*VE" (either case) and whatever the analyser writes after it, whose number the reader takes
  // as atof does: only a reply without its echo or with a control byte is out of form.
  static bool VersionReplyInForm(const char* reply);
  // Any shape but "*VE", blanks, and digits with at most one decimal point: a byte the line
  // doubled or dropped gives one, so it is taken only when it comes alike at every ask.
  static bool VersionReplyOtherShape(const char* reply);
  static void SetFlags(uint32_t optionWord, TEquipIdent& ident);
  // The number after "*VE" of a version reply (upper-cased first); 0 when there is none.
  static float ParseVersionReply(const char* reply);

  static uint32_t ByteSum(const uint8_t* buffer, size_t n);
  const std::string& GetStartDir() const { return startDir; }
  // Name and extension of a path (drive and directory cut off), and the name alone.
  static std::string GetFileName(const std::string& path);
  static std::string GetBaseName(const std::string& path);
  // The text without leading and trailing blanks; an empty or all-blank text leaves target as it is.
  static void TrimCopy(const std::string& source, std::string& target);
  // Windows-1252 bytes as UTF-8, of any length.
  static std::string ToUtf8(const std::string& text);

  // The script keyword table of the family's PRO dialect (code = position from 1).
  static constexpr int kKeywordCount = 35;
  const std::vector<TScriptEngine::TAct>& Keywords() const { return keywords; }

  QWidget* GetOwner() const { return ownerForm; }

  // Fields of the family's script and CSV readers.
  static constexpr int kCsvFieldCount = 25;
  static constexpr int kCsvFieldLength = 25;
  static constexpr int kTokenCount = 16;
  char csvFields[kCsvFieldCount][kCsvFieldLength + 1] = {};
  char* tokens[kTokenCount] = {};
  char lineBuffer[kReplyBufferSize] = {};
  int32_t keywordIndex = 0;
  int32_t extraWords[4] = {};
  uint16_t extraHalf = 0;

 protected:
  // The tools' dialogs, shown modally. The channel-plan editor (plans/Xr9Chanplandlg.cpp); and
  // the data logger, which returns false when it could not initialise (then nothing was shown).
  // Until its dialog exists the data logger counts as initialised.
  virtual void ShowChannelEditor();
  virtual bool ShowDataLogger() { return true; }

  QWidget* ownerForm = nullptr;
  std::string startDir;
  std::vector<TScriptEngine::TAct> keywords;

 private:
  void BuildKeywordTable();
  bool OpenPort(int portErrorId);
  void ClosePort();
  bool busy_ = false;
  bool garbled_ = false;
  std::string garbledCommand_, garbledReply_;
  int garbledAsked_ = 0;
};

}  // namespace cv::xr9

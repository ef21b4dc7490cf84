#pragma once
// The memory editor's rules, apart from its form: the 99 memories, their list, the "modified" and
// "loaded" state, the buttons' states, and what each button does with the memories, the files
// and the instrument. The form turns widget events into these calls and shows the state; tests
// drive it directly.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AppServices.h"
#include "MemoryCodec.h"
#include "MemoryFile.h"
#include "MemoryRecord.h"
#include "MsgIds.h"
#include "PlanEditor.h"

namespace cv::mem {

// What the editor needs of the equipment object: the command layer and its text services.
class MemoryEquipment {
 public:
  virtual ~MemoryEquipment() = default;
  virtual bool HasPort() const = 0;
  virtual bool CheckVersion() = 0;  // "*?VE" answered with "*VE..."
  // The instrument's firmware version; false (and 0) when it cannot be read.
  virtual bool ReadVersion(float& version) {
    version = 0;
    return false;
  }
  virtual bool Query(const std::string& command, std::string& reply) = 0;
  virtual bool SendCommand(const std::string& command) = 0;
  // Whether the last command failed because the instrument refused it (the port's Refused) rather
  // than because it did not answer.
  virtual bool LastRefused() const { return false; }
  // Whether the person gave the exchanges up (closed the editor while the meter kept one waiting).
  virtual bool GivenUp() const { return false; }
  // Whether the last command's line went out before its exchange failed: the instrument may have
  // taken it.
  virtual bool LineWentOut() const { return false; }
  // Why the last exchange failed when the person knows already (TSerial::ToldFailure): a message
  // id, or 0 when the editor tells the failure itself.
  virtual int ToldFailure() { return GivenUp() ? cv::msg::CauseGivenUp : 0; }
  // The equipment's field splitter: list separator, decimal commas made points, 24 fields of 12.
  virtual std::vector<std::string> SplitFields(const std::string& line) = 0;
  virtual void Log(const std::string& line) = 0;  // the host's LogMemo
  virtual char DecimalSeparator() const = 0;
  virtual char ListSeparator() const = 0;
  // The instrument's plan headers and channels (the settings dialog's channel reads).
  virtual bool ReadPlanInfo(int /*plan*/, PlanInfo& /*info*/) { return false; }
  virtual bool ReadChannelInfo(int /*channel*/, int /*plan*/, TChan3& /*chan*/, char /*band*/) { return false; }
};

// The form as the editor sees it during long loops.
class MemoryView {
 public:
  virtual ~MemoryView() = default;
  virtual void SetGauge(int percent) = 0;
  virtual void ShowList() = 0;     // the list lines or the selection changed
  virtual void ShowButtons() = 0;  // the buttons' states changed
  // What the line did to the transfer that just ended (cv::reply::LineSpoils), shown in the form
  // until the next one; empty after a clean one.
  virtual void ShowLineNote(const std::string& /*line*/) {}
};

// One line of the memory list, as received or read.
struct MemoryListEntry {
  uint8_t number = 0;
  char label[5] = {};
  char band = 0;
  float freq = 0;
  char units = 0;
};

struct MemoryButtons {
  bool close = true, read = true, receive = false, edit = false, save = false, send = false, sendOne = false;
  bool operator==(const MemoryButtons&) const = default;
};

class MemoryEditor {
 public:
  MemoryEditor(MemoryEquipment& equip, cv::Prompter& prompter, cv::plan::FileChooser& chooser, MemoryView& view,
               MemoryCodec& codec = Cv3MemoryCodec());

  // Buttons. Close: true when the dialog may close.
  bool CloseBtnClick();
  // True when a file was read whole, or every memory received.
  bool ReadBtnClick();
  bool ReceiveBtnClick();
  // True when the memories were saved.
  bool SaveBtnClick();
  // The memory the settings dialog is to edit (loaded into `current`), or -1.
  int EditBtnClick();
  // The settings dialog took its OK: `current` goes back into memory `index`.
  void MemoryEdited(int index);
  void SendBtnClick();
  void SendOneBtnClick();
  void SelectLine(int index);

  void EnableControls(bool on);
  void EnableEditing(bool on);
  void ClearMemories();
  void LoadCurrentRecord(const MemoryRecord& record) { current = record; }
  void StoreCurrentRecord(MemoryRecord& record) const { record = current; }
  // The list entry of `current`'s number from `current`; false when its frequency lies outside
  // its band's range (the entry then shows 48.25 or 1500) or `current` holds no memory number.
  bool UpdateListEntry();
  void FillMemoryList();
  // The list line of entry i: "%2d %4s %3s %7.2f".
  std::string ListLine(int i) const;
  static const char* BandName(char band);
  // The save question: true to go on (No, or Yes with a completed save).
  bool AskToSave();
  bool CheckNotLogging();
  // The family's question before memories go out (the data-logger question by default).
  bool MaySend();
  // The family's compatibility check of memories first+1 .. first+count, with its box on a
  // refusal (for one memory, not when the meter did not say what it holds).
  bool CheckCompatible(int first, int count);
  bool ReceiveAllMemories();
  bool ReceiveFailureTold(int number);
  bool SendAllMemories();
  void SendOne(int index);
  // A transfer's end: what the line spoiled over it, in the log and the form.
  void TellSpoils(const cv::reply::LineSpoils& spoils);
  bool ReadMemoryFile(const std::string& path);
  // The reader over a file's content; `fileName` for the log lines and the box. Only a file
  // whose 99 rows are all taken replaces the memories and fills the list; otherwise everything
  // stays as it was and a box names the file, the memory and the field.
  bool ReadMemoryText(const std::string& content, const std::string& fileName);
  bool WriteMemoryFile(const std::string& path);

  // The codec and the file rows over `current`.
  std::string EncodeMemoryRecord() { return codec.Encode(current); }
  // Decodes the reply to "*?SR" for memory `number` into that memory; false when the reply is
  // refused or a check failed. A reply that names another memory stores nothing.
  bool DecodeMemoryRecord(const std::string& reply, int number);
  void ReportMemoryErrors(const MemErrors& errors, const MemoryRecord& record, int index);
  std::string WriteFileHeader() const { return codec.FileHeader(equip.ListSeparator()); }
  std::string FormatFileRow() const;
  // Takes row `position` (1..99) of a file into its memory; false when a check failed. A row
  // that names another memory stores nothing.
  bool ParseFileRow(const std::vector<std::string>& fields, int position);

  std::array<MemoryRecord, kMemoryCount> records{};
  std::array<MemoryListEntry, kMemoryCount> entries{};
  MemoryRecord current;
  bool modified = false;
  bool loaded = false;
  std::vector<std::string> listLines;  // what the memory list shows
  int listIndex = -1;                  // its selected line, -1 none
  MemoryButtons buttons;

 private:
  void Gauge(int percent) { view.SetGauge(percent); }
  // Read and Receive begin here: with unsaved changes, the save question; false when it stopped
  // them.
  bool BeginReplacing();
  void Box(const std::string& text, const std::string& caption, cv::MsgIcon icon);
  void InsertListLine(int i);
  bool Sendable(const std::string& text);
  // The box of a send that stopped at memory `number` (Send All, or Send One when `one`): which
  // memory and why, the gauge back to 0.
  void SendStopped(int number, bool one, int causeId, bool mayBeTaken = false);
  // A send's stop told in `text`, in the log and a box, the gauge back to 0.
  void Stopped(const std::string& text);
  // Sends memory `number`'s record `text` (Send All, or Send One when `one`) and reads it back:
  // a copy the meter holds otherwise goes out again, kSendAgainHeldOtherwise times at most. False
  // when the send stopped there, told.
  static constexpr int kSendAgainHeldOtherwise = 2;
  bool SendRecord(int number, const std::string& text, bool one);
  // Whether the meter's `reply` for memory `number` holds the record that went out as `sent`.
  bool HoldsSent(const std::string& reply, int number, const std::string& sent) const;

  MemoryEquipment& equip;
  MemoryCodec& codec;
  cv::Prompter& prompter;
  cv::plan::FileChooser& chooser;
  MemoryView& view;
  std::vector<std::string> rowReport;  // the lines of the last file row that failed a check
  // Why the last received memory was not taken (its reply's lines), for the Receive's box.
  std::vector<std::string> replyReport;
  // The last Receive ended on a failure the person knows of already (TSerial::ToldFailure).
  int receiveTold = 0;
  // The last Receive stopped at a memory whose reply stayed out of form (why, and how often it
  // was asked), or at one that brought bytes but no whole answer (what came, as shown).
  std::string garbledFault;
  int garbledAsked = 0;
  std::string cameInstead;
  static constexpr size_t kMaxShownReply = 300;
};

}  // namespace cv::mem

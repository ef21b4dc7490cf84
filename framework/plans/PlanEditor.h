#pragma once
// The channel-plan editor's rules, apart from its form: the family's plan slots, the selection, the
// "modified" state, and what each button does with the planSlots, the files and the instrument.
// The form turns widget events into these calls and shows the state; tests drive it directly.
#include <functional>
#include <string>
#include <vector>

#include "MsgIds.h"
#include "PlanFamily.h"
#include "PlanImport.h"
#include "PlanReport.h"
#include "PlanScript.h"
#include "PlanSlot.h"
#include "ReplyForm.h"
#include "ReplyUse.h"

namespace cv::plan {

// What a plan header query gave: the plan, the instrument's word that it holds none there, a reply
// that is neither (garbled), or no answer at all (the link was lost). The last two say nothing
// about that plan or the ones after it.
enum class PlanAnswer { Plan, NoPlan, Lost, Garbled };

// What the editor needs of the equipment object: the instrument reads and the script run, and
// the equipment's text services.
class PlanEquipment {
 public:
  virtual ~PlanEquipment() = default;
  virtual bool HasPort() const = 0;
  virtual bool CheckVersion() = 0;
  virtual PlanAnswer ReadPlanInfo(int plan, PlanInfo& info) = 0;
  virtual bool ReadChannelInfo(int channel, int plan, TChan3& chan, char band) = 0;
  // The last ReadPlanInfo or ReadChannelInfo failed on a reply that stayed out of the meter's
  // form after it was asked again: why, and how often it was asked; empty otherwise.
  virtual std::string LastReplyFault() const { return {}; }
  virtual int LastReplyAsked() const { return 0; }
  // Every ask of the last read brought the same reply, in form or not: the meter's own copy.
  virtual bool LastReplySteady() const { return false; }
  // Whether the plans a Send wrote can be read back from the meter once its script ends, and the
  // reads that do it (ReadPlanInfo's and ReadChannelInfo's, Plan for a header or a channel that
  // came): a reply `differs` finds other than what went out is taken only when a second ask brings
  // it alike.
  virtual bool ReadsPlansBack() const { return false; }
  virtual PlanAnswer ReadPlanBack(int plan, PlanInfo& info, const std::function<bool(const PlanInfo&)>& differs) {
    (void)differs;
    return ReadPlanInfo(plan, info);
  }
  virtual PlanAnswer ReadChannelBack(int channel, int plan, TChan3& chan, char band,
                                     const std::function<bool(const TChan3&)>& differs) {
    (void)differs;
    return ReadChannelInfo(channel, plan, chan, band) ? PlanAnswer::Plan : PlanAnswer::Lost;
  }
  // Runs a script through the script engine; true when its last statement succeeded.
  virtual bool RunScript(const std::string& path) = 0;
  // The script line (piece, from 1) where the last failed run stopped; 0 when unknown.
  virtual int StoppedLine() const { return 0; }
  // The last failed run stopped because the instrument no longer answered.
  virtual bool StoppedSilent() const { return false; }
  // The last failed run had begun a command that erases the instrument's plan memory; it had put
  // the instrument into its boot monitor and left it there.
  virtual bool StoppedAfterErase() const { return false; }
  virtual bool StoppedInBootMonitor() const { return false; }
  // ...it had started the loader, which the instrument runs in place of its main program.
  virtual bool StoppedInLoader() const { return false; }
  // ...its plans were erased and then written whole (the write's closing record was taken).
  virtual bool StoppedAfterPlansWritten() const { return false; }
  // The person gave the exchanges up (closed the editor while the instrument kept one waiting):
  // every exchange fails at once from then on.
  virtual bool GivenUp() const { return false; }
  // Why the last exchange failed when the person knows already (TSerial::ToldFailure): a message
  // id, or 0 when the editor tells the failure itself.
  virtual int ToldFailure() { return GivenUp() ? cv::msg::CauseGivenUp : 0; }
  // What another device on the port sent during the last exchange's waits, in the port's words
  // (TSerial::StrayText); empty when nothing came but the meter's.
  virtual std::string StrayCame() const { return {}; }
  virtual int ParseLine(const std::string& line, int& keyword, std::vector<std::string>& args) = 0;
  virtual bool SplitFields(const std::string& line, std::vector<std::string>& fields) = 0;
  virtual void Log(const std::string& line) = 0;  // the host's LogMemo
  virtual std::string ModelName() const = 0;
  virtual std::string StartDir() const = 0;
  virtual char DecimalSeparator() const = 0;
  virtual char ListSeparator() const = 0;
};

// File dialogs; an empty result means the person cancelled.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual std::string OpenFile(const std::string& filter, const std::string& initialDir) = 0;
  virtual std::string SaveFile(const std::string& filter, const std::string& defaultExt,
                               const std::string& initialDir) = 0;
};

// The form as the controller sees it during long loops.
class PlanView {
 public:
  virtual ~PlanView() = default;
  virtual void SetGauge(int percent) = 0;
  virtual void Repaint() = 0;
  virtual void AddLogZone(const std::string& line) = 0;
  virtual void SetBusy(bool busy) = 0;  // hourglass cursor while a script runs
};

class PlanEditor : public Report {
 public:
  PlanEditor(PlanEquipment& equip, cv::Prompter& prompter, FileChooser& chooser, PlanView& view,
             const PlanFamily& family = Corvane3PlanFamily());

  // Buttons and the plan list.
  void NewBtnClick();
  void InsertBtnClick();
  void DeleteBtnClick();
  void UpBtnClick();
  void DownBtnClick();
  // The slot whose channels the channel editor may open (received channels read first), or -1.
  int EditBtnClick();
  // The channel editor accepted its changes into slot `index`.
  void ChannelsEdited(int index);
  void ReceiveBtnClick();
  void ReadBtnClick();
  void AddBtnClick();
  void ExtractBtnClick();
  // True when the canalization was saved (or there is nothing to save).
  bool SaveBtnClick();
  void SendBtnClick();
  // True when the dialog may close.
  bool CloseBtnClick();
  void OnClickListBox(int index);

  // Readers of the header edits: 1 the value changed, 0 unchanged, -1 refused (the edit is to be
  // emptied and focused). `text` returns what the edit shows afterwards.
  int ReadNameEdit(std::string& text);
  int ReadCodeEdit(const std::string& text);
  int ReadLNBEdit(const std::string& text);  // -2: refused on a terrestrial plan, not focused
  int ReadBandCombo(int index);
  int ReadCommandCombo(int k, int index);

  // Slot operations.
  PlanSlot* GetSelectedPlan();
  void ClearAllPlans();
  bool AllPlansEmpty() const;
  int NextFreePlan(int i) const;
  int PrevFreePlan(int i) const;
  int FirstFreePlan() const;
  void SwapPlans(int a, int b);
  bool AskToSave();
  bool LoadPlanChannelsIfNeeded();
  // Reads a received plan's channels; true when all of them came. Else the plan is marked
  // incomplete and, when `tell`, the log and a box name the plan and the channel that failed.
  bool ReadPlanChannels(PlanSlot& slot, bool tell = true);
  // Writes the programming script of the canalization (received channels read first); on failure
  // no file is left at `path`.
  bool WriteScript(const std::string& path, PlanScriptWriter::Variant variant = PlanScriptWriter::Saved);
  // The same script as the working file `name` of Save and Send (WorkingFile.h): `path` is where
  // it was written, or its name when no place took it, told in a box.
  bool WriteWorkingScript(const char* name, PlanScriptWriter::Variant variant, std::string& path);
  // Reads a canalization script into `into` (cleared first); true when every announced plan was
  // read whole.
  bool ReadScriptFile(const std::string& path, PlanSlots& into);
  // Add's and Extract's file work: the family's plan file read into slot `slot` (the editor is
  // then modified; a file that cannot be opened is shown), or `slot` written to `path`.
  bool ReadPlanTextFile(const std::string& path, int slot);
  bool WritePlanTextFile(const std::string& path, const PlanSlot& slot);

  // Report, for the readers and writers.
  void Log(const std::string& line) override { equip.Log(line); }
  void LogZone(const std::string& line) override { view.AddLogZone(line); }
  cv::Prompter& Ask() override { return prompter; }
  void Repaint() override { view.Repaint(); }

  // What a family checks before Send runs the script (the canalization against the meter's
  // options); false stops the send. None by default.
  std::function<bool()> sendCheck;

  PlanSlots planSlots;
  bool planSelected = false;
  bool modified = false;
  bool listFilled = false;  // the plan list shows the family's plan slots
  // The first plan the last Receive did not get because the instrument stopped answering, -1
  // when the set is whole. A set cut short is no canalization to save or send: the plans after
  // the cut are unknown, and a send erases the instrument's channel memory first.
  int unreadPlan = -1;
  int listIndex = -1;       // selected item of the plan list, -1 none
  // Why the last Receive stopped at a plan header out of the meter's form, and how often it was
  // asked; empty when it did not.
  std::string unreadWhy;
  int unreadAsked = 0;

  PlanEquipment& equip;
  const PlanFamily& family;

 private:
  // False, told in a box, while a Receive that stopped part way has left the set incomplete.
  bool SetComplete();
  // The script's text after the checks before it (received channels read first); false when a
  // check stopped it, which has told why.
  bool BuildScript(std::string& script, PlanScriptWriter::Variant variant);
  void Select(int slot);
  void FillPlanList();
  void BackToInitialState();
  int FirstPlanFrom(int index) const;
  // `boxAlso`: lines the box adds to the logged text (what another device on the port sent,
  // which the wait logged already).
  void Error(const std::string& text, cv::MsgIcon icon = cv::MsgIcon::Error, const std::string& boxAlso = {});
  // What another device on the port sent in the last exchange, as lines a box adds; empty when
  // nothing came but the meter's.
  std::string StrayLines() const;
  bool LoaderPresent();
  // Receive and Send, within the count of the exchanges the line spoiled, which they then tell.
  void ReceivePlans();
  void SendPlans(cv::reply::Transfer& transfer);
  void TellSpoils(const cv::reply::LineSpoils& spoils);
  // A read's end: its values taken at one ask confirmed (cv::reply::Transfer::Confirm); a record
  // the meter holds otherwise is read again with `readAgain`, one that no longer came is told.
  void ConfirmRead(cv::reply::Transfer& transfer, const std::function<void()>& readAgain);
  // What a Send's read-back found: the meter holds the plans as they went out, holds the header
  // (`channel` -1) or a channel of its `plan`-th plan (0-based among those sent) otherwise, or
  // could not be read there (`why`).
  struct HeldBack {
    enum Kind { Holds, Otherwise, Unread } kind = Holds;
    int plan = 0;
    int channel = -1;
    std::string why;
  };
  // Reads back every plan and channel the last Send wrote, the k-th plan the set holds being the
  // meter's k-th; the first that differs or cannot be read ends it.
  HeldBack ReadBackSent();
  // A command of the plans that the family's table holds no code for cannot go out nor be saved:
  // each is told by plan (and channel) with its mnemonic, and the Send or the Save (`save`) goes on
  // without them only when the person says so. False: cancelled, nothing sent or saved.
  // `accepted`: the list the person already let go in this Send, not asked again; the list let go
  // now.
  bool GoOnWithoutCodelessCommands(std::string& accepted, bool save);
  // A Send's reads confirmed before its script erases anything (cv::reply::Transfer::Confirm):
  // confirmed; to be read again (a channel the meter holds otherwise, when `readAgain` allows);
  // or stopped, told with nothing on the meter changed.
  enum class ReadsBeforeErase { Confirmed, ReadAgain, Stop };
  ReadsBeforeErase ConfirmBeforeErase(cv::reply::Transfer& transfer, bool readAgain);
  // The script a Save writes, its channels read from the meter where needed and confirmed.
  bool WriteSavedScript(std::string& tempScript);
  // A plan is sent again whole (the meter erases its plan memory only whole) while the meter
  // holds one otherwise, this many times at most.
  static constexpr int kSendAgainHeldOtherwise = 2;
  // The sent plan and the place of `back` in it, for its texts.
  const PlanSlot& SentPlan(int k) const;
  std::string HeldBackText(int msgHeader, int msgChannel, const HeldBack& back, int times);
  // A channel the meter gave (its reply's texts) rebuilt with the family's record, as received.
  TChan3 ReceivedChannel(const PlanSlot& slot, const TChan3& work) const;
  std::string UnreadText(const PlanSlot& slot);
  // What a box says of a Send whose script stopped at piece `line` of `script`: the plan and the
  // channel the line writes, or the line alone outside them; `silent`: the instrument stopped
  // answering there.
  std::string SendStoppedText(const std::string& script, int line, bool silent);
  // Given up, a failure goes to the host log with no box (the editor is closing): `what` failed,
  // the cause, then `after` (what it left); true when it was given up.
  bool ToldGivenUp(const std::string& what = {}, const std::string& after = {});
  // A Send whose run the person gave up at piece `line` of `script`: where, and what it left.
  void TellSendGivenUp(const std::string& script, int line);
  // What a Send that stopped part way left the meter holding (a message id).
  int LeftBehind() const;
  // After a send: a transcript the run wrote in the private folder is kept in the home folder.
  void KeepTranscript(const std::string& script);
  void TellUnread(const PlanSlot& slot, bool justRead = false);
  static std::vector<uint32_t> ChannelWords(const PlanSlot& slot);

  cv::Prompter& prompter;
  FileChooser& chooser;
  PlanView& view;
  // The slot Edit opened and its channels then, to tell a plan the person rebuilt.
  int editedSlot = -1;
  std::vector<uint32_t> wordsBeforeEdit;
};

}  // namespace cv::plan

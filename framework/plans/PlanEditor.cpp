#include "PlanEditor.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <exception>

#include "CommandTable.h"
#include "Cv3Equip.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "PlanFormat.h"
#include "PlanGivenUp.h"
#include "ScriptCore.h"
#include "ScriptEngine.h"
#include "ReplyUse.h"
#include "Serial.h"
#include "PlanScript.h"
#include "PlanTextFile.h"
#include "Text1252.h"
#include "WorkingFile.h"

namespace cv::plan {

namespace {

std::string CurrentDir() { return QDir::currentPath().toLocal8Bit().toStdString(); }

bool FileExists(const std::string& path) {
  QFileInfo info(QString::fromLocal8Bit(path.c_str()));
  return info.exists() && info.isFile();
}

// The step a script line stands for, in the words a technician reads in a box: the plans'
// directory and the command table named, any other statement as written without the comment the
// writer put after it.
std::string StepWords(const ScriptDialect& dialect, const std::string& piece) {
  namespace x = cv::script::exec;
  int keyword = 0;
  std::vector<std::string> args;
  if (ParseDialectLine(dialect, piece, keyword, args) == 1) {
    const ScriptExecutor run = dialect.ExecutorOf(keyword);
    if (run == x::Directory) return Msg(cv::msg::PlanStepDirectory);
    if (run == x::Command3) return Msg(cv::msg::PlanStepCommands);
  }
  std::string step;
  bool quoted = false;
  for (const char c : piece) {
    if (c == '"') quoted = !quoted;
    if (c == '#' && !quoted && (step.empty() || step.back() == ' ' || step.back() == '\t')) break;
    step.push_back(c);
  }
  while (!step.empty() && (step.back() == ' ' || step.back() == '\t')) step.pop_back();
  return step;
}

}  // namespace

PlanEditor::PlanEditor(PlanEquipment& equip, cv::Prompter& prompter, FileChooser& chooser, PlanView& view,
                       const PlanFamily& family)
    : equip(equip), family(family), prompter(prompter), chooser(chooser), view(view) {
  for (PlanSlot& s : planSlots) ClearPlan(s);
}

void PlanEditor::Error(const std::string& text, cv::MsgIcon icon, const std::string& boxAlso) {
  // The person is leaving the editor: what the box would tell goes to the log, with the cause.
  if (equip.GivenUp()) {
    LogGivenUp(*this, text);
    return;
  }
  cv::ShowBox(prompter, text + boxAlso, Msg(msg::PlanCaptionError), icon);
  equip.Log(text);
}

std::string PlanEditor::StrayLines() const {
  const std::string stray = equip.StrayCame();
  return stray.empty() ? stray : "\n" + stray;
}

// ---- planSlots ----

PlanSlot* PlanEditor::GetSelectedPlan() {
  return listIndex >= 0 && listIndex < family.planSlots ? &planSlots[listIndex] : nullptr;
}

void PlanEditor::ClearAllPlans() {
  for (PlanSlot& s : planSlots) ClearPlan(s);
}

bool PlanEditor::AllPlansEmpty() const {
  for (const PlanSlot& s : planSlots)
    if (s.HoldsPlan()) return false;
  return true;
}

int PlanEditor::NextFreePlan(int i) const {
  if (AllPlansEmpty()) return 0;
  for (int j = i + 1; j < family.planSlots; ++j)
    if (!planSlots[j].HoldsPlan()) return j;
  return -1;
}

int PlanEditor::PrevFreePlan(int i) const {
  if (AllPlansEmpty()) return 0;
  for (int j = i - 1; j >= 0; --j)
    if (!planSlots[j].HoldsPlan()) return j;
  return -1;
}

int PlanEditor::FirstFreePlan() const { return NextFreePlan(-1); }

void PlanEditor::SwapPlans(int a, int b) { std::swap(planSlots[a], planSlots[b]); }

int PlanEditor::FirstPlanFrom(int index) const {
  if (index < 0 || index >= family.planSlots) index = 0;
  for (int n = 0; n < family.planSlots; ++n) {
    int s = (index + n) % family.planSlots;
    if (planSlots[s].HoldsPlan()) return s;
  }
  return -1;
}

void PlanEditor::Select(int slot) {
  listIndex = slot;
  planSelected = true;
}

void PlanEditor::FillPlanList() {
  listFilled = true;
  if (listIndex < 0) listIndex = 0;
}

void PlanEditor::BackToInitialState() {
  modified = false;
  unreadPlan = -1;
  planSelected = false;
  listFilled = false;
  listIndex = -1;
}

// ---- buttons ----

void PlanEditor::NewBtnClick() {
  if (!planSelected) ClearAllPlans();
  int s = listIndex < 0 ? 0 : listIndex;
  int slot = NextFreePlan(s);
  if (slot < 0) slot = FirstFreePlan();
  if (slot < 0) {
    cv::ShowBox(prompter, Msg(msg::PlanMaxPlans), Msg(msg::PlanCaptionPlansError), cv::MsgIcon::Warning);
    return;
  }
  modified = true;
  NewPlan(planSlots[slot]);
  FillPlanList();
  Select(slot);
}

void PlanEditor::InsertBtnClick() {
  if (!planSelected) ClearAllPlans();
  int s = listIndex < 0 ? 0 : listIndex;
  int f = NextFreePlan(s);
  if (f >= 0) {
    for (int j = f; j > s; --j) planSlots[j] = planSlots[j - 1];
  } else {
    f = PrevFreePlan(s);
    if (f < 0) {
      cv::ShowBox(prompter, Msg(msg::PlanMaxPlans), Msg(msg::PlanCaptionPlansError), cv::MsgIcon::Warning);
      return;
    }
    for (int j = f; j < s; ++j) planSlots[j] = planSlots[j + 1];
  }
  modified = true;
  NewPlan(planSlots[s]);
  FillPlanList();
  Select(s);
}

void PlanEditor::DeleteBtnClick() {
  int i = listIndex;
  if (!planSelected || AllPlansEmpty() || i < 0 || i >= family.planSlots) return;
  ClearPlan(planSlots[i]);
  modified = true;
  int next = FirstPlanFrom(i);
  if (next < 0)
    BackToInitialState();
  else
    Select(next);
}

void PlanEditor::UpBtnClick() {
  int i = listIndex;
  if (!planSelected || i <= 0 || i >= family.planSlots) return;
  modified = true;
  SwapPlans(i, i - 1);
  listIndex = i - 1;
}

void PlanEditor::DownBtnClick() {
  int i = listIndex;
  if (!planSelected || i < 0 || i >= family.planSlots - 1) return;
  modified = true;
  SwapPlans(i, i + 1);
  listIndex = i + 1;
}

int PlanEditor::EditBtnClick() {
  // A double click or Enter in the list while nothing is selected must not open the channel
  // editor on a slot that holds no plan.
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot || !slot->HoldsPlan()) return -1;
  const bool readNow = slot->ChannelsUnread();
  // A plan whose channels did not all come says so before the list opens short or empty.
  if (LoadPlanChannelsIfNeeded() && !readNow && slot->Incomplete()) TellUnread(*slot);
  // The person left while the meter kept the read waiting: no channel list opens on the way out.
  if (equip.GivenUp()) return -1;
  editedSlot = listIndex;
  wordsBeforeEdit = ChannelWords(*slot);
  return listIndex;
}

std::vector<uint32_t> PlanEditor::ChannelWords(const PlanSlot& slot) {
  std::vector<uint32_t> words;
  for (const TChan3& c : slot.Channels()) words.push_back(c.word);
  return words;
}

void PlanEditor::ChannelsEdited(int index) {
  if (index < 0 || index >= family.planSlots) return;
  PlanSlot& s = planSlots[index];
  // Channels the person added, deleted or moved make the plan theirs: it no longer stands for
  // what the instrument holds, and is whole as it is.
  if (index == editedSlot && ChannelWords(s) != wordsBeforeEdit) {
    s.unreadChannel = -1;
    s.unreadWhy.clear();
  }
  editedSlot = -1;
  // Still the instrument's plan, short: it keeps the count the instrument gave.
  if (s.Incomplete()) return;
  s.channelCount = static_cast<int32_t>(s.Channels().size());
  CopyField(s.countText, Hex(static_cast<unsigned>(s.channelCount), 2));
  modified = true;
}

bool PlanEditor::LoadPlanChannelsIfNeeded() {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot || !slot->ChannelsUnread()) return true;
  if (!equip.CheckVersion()) {
    // Given up, the meter was not found missing: the person left before it answered.
    if (!ToldGivenUp()) Error(Msg(msg::PlanReceivePlanNoEquip), cv::MsgIcon::Warning);
    return false;
  }
  cv::reply::Transfer transfer;
  if (ReadPlanChannels(*slot)) ConfirmRead(transfer, [this, slot] { ReadPlanChannels(*slot); });
  return !equip.GivenUp();
}

std::string PlanEditor::UnreadText(const PlanSlot& slot) {
  const std::string text = Fill(Msg(msg::PlanChannelUnread), {ShownName(slot.name), Dec(slot.unreadChannel + 1),
                                                              Dec(slot.channelCount), Dec(slot.unreadChannel)});
  return slot.unreadWhy.empty() ? text : text + "\n" + slot.unreadWhy;
}

void PlanEditor::TellUnread(const PlanSlot& slot, bool justRead) {
  // A read that just failed on a lost line the port's box told is logged with that cause; a plan
  // left short by an earlier read is told in its box as ever.
  if (justRead && ToldGivenUp(UnreadText(slot))) return;
  if (equip.GivenUp()) {
    LogGivenUp(*this, UnreadText(slot));
    return;
  }
  std::string box = UnreadText(slot);
  if (family.readPlanFailedLogMsg) {
    equip.Log(Msg(family.readPlanFailedLogMsg) + ShownName(slot.name));
    box = Fill(Msg(family.readPlanFailedBoxMsg), {ShownName(slot.name)}) + "\n" + box;
  }
  equip.Log(UnreadText(slot));
  cv::ShowBox(prompter, box, Msg(msg::PlanCaptionPlansError), cv::MsgIcon::Warning);
}

bool PlanEditor::ReadPlanChannels(PlanSlot& slot, bool tell) {
  slot.Channels().clear();
  slot.unreadChannel = -1;
  slot.unreadWhy.clear();
  equip.Log(Fill(Msg(msg::PlanReadingPlan), {ShownName(slot.name)}));
  view.SetGauge(0);
  for (int i = 0; i < slot.channelCount; ++i) {
    TChan3 work;
    if (!equip.ReadChannelInfo(i, slot.instrumentPlan, work, slot.band)) {
      slot.unreadChannel = i;
      // A channel whose reply stayed out of form is told with why, wherever the plan is told.
      if (const std::string why = equip.LastReplyFault(); !why.empty())
        slot.unreadWhy = Fill(Msg(msg::PlanChannelGarbled),
                              {Dec(i + 1), ShownName(slot.name), Dec(equip.LastReplyAsked()), why});
      break;
    }
    view.SetGauge((i + 1) * 100 / slot.channelCount);
    view.Repaint();
    slot.Channels().push_back(ReceivedChannel(slot, work));
  }
  view.SetGauge(0);
  if (slot.Incomplete() && tell) TellUnread(slot, true);
  return !slot.Incomplete();
}

TChan3 PlanEditor::ReceivedChannel(const PlanSlot& slot, const TChan3& work) const {
  const std::string name = ScriptSafeName(work.name);
  return family.channelFromTexts ? family.channelFromTexts(name, work.wordText, work.word2Text, slot.band,
                                                           work.commands[0], work.commands[1], work.commands[2])
                                 : TChan3::FromTexts(name, work.wordText, work.word2Text, slot.band, work.commands[0],
                                                     work.commands[1], work.commands[2], *family.ranges);
}

bool PlanEditor::AskToSave() {
  return cv::AskToSaveChanges(prompter, Msg(msg::PlanAskSave), Msg(msg::PlanCaptionWarning), [this] {
    if (!SaveBtnClick()) return false;
    modified = false;
    return true;
  });
}

void PlanEditor::TellSpoils(const cv::reply::LineSpoils& spoils) {
  spoils.TellIfAny([this](const std::string& line) {
    equip.Log(line);
    view.AddLogZone(line);
  });
}

void PlanEditor::ReceiveBtnClick() {
  cv::reply::Transfer transfer;
  ReceivePlans();
  if (listFilled && unreadPlan < 0) ConfirmRead(transfer, [this] { ReceivePlans(); });
  TellSpoils(transfer.Spoils());
}

void PlanEditor::ConfirmRead(cv::reply::Transfer& transfer, const std::function<void()>& readAgain) {
  if (transfer.Confirm()) return;
  equip.Log(transfer.Fault());
  // A record the meter holds otherwise than one taken at one ask before the line showed doubt:
  // read again, every record now until two asks agree. One that no longer came is told.
  if (transfer.HeldOtherwise())
    readAgain();
  else
    Error(transfer.Fault(), cv::MsgIcon::Warning);
}

void PlanEditor::ReceivePlans() {
  if (!equip.CheckVersion()) {
    // A meter on the line that stays silent is told in the editor itself: the host log lies
    // behind the modal editor.
    if (!ToldGivenUp()) Error(Msg(cv::msg::PlanReceiveUnanswered), cv::MsgIcon::Warning, StrayLines());
    return;
  }
  if (modified && !AskToSave()) return;
  modified = false;
  planSelected = false;
  listFilled = false;
  listIndex = -1;
  unreadPlan = -1;
  unreadWhy.clear();
  view.SetGauge(0);
  int received = 0;
  bool garbled = false;
  for (int p = 0; p < family.planSlots; ++p) {
    PlanSlot& slot = planSlots[p];
    PlanInfo info;
    const PlanAnswer answer = unreadPlan < 0 ? equip.ReadPlanInfo(p, info) : PlanAnswer::Lost;
    ClearPlan(slot);
    if (answer == PlanAnswer::Plan) {
      static_cast<PlanInfo&>(slot) = info;
      CopyField(slot.name, ScriptSafeName(slot.name));
      slot.empty = 0;
      slot.origin = PlanSlot::Received;
      slot.instrumentPlan = p;
      ++received;
    } else if ((answer == PlanAnswer::Lost || answer == PlanAnswer::Garbled) && unreadPlan < 0) {
      // A lost link would cost every later plan its full wait, for nothing: the rest is unknown.
      // A garbled reply is no word that the plan is absent: the meter and the program are out
      // of step, and an empty slot taken for it would be saved and sent as the meter's.
      unreadPlan = p;
      garbled = answer == PlanAnswer::Garbled;
      if (garbled) {
        unreadWhy = equip.LastReplyFault();
        unreadAsked = equip.LastReplyAsked();
      }
    }
    view.SetGauge((p + 1) * 100 / family.planSlots);
    view.Repaint();
  }
  listFilled = true;
  // The gauge stays where the plans stopped coming, full when every slot was asked.
  view.SetGauge(unreadPlan >= 0 ? unreadPlan * 100 / family.planSlots : 100);
  if (unreadPlan < 0) view.AddLogZone(Fill(Msg(msg::PlanReceiveComplete), {Dec(received)}));
  if (unreadPlan >= 0 && ToldGivenUp(Fill(Msg(msg::PlanReceiveGivenUp), {Dec(unreadPlan + 1)}))) {
    // The editor is closing: the plans that came go with it.
  } else if (unreadPlan >= 0) {
    const std::string text =
        garbled && !unreadWhy.empty()
            ? Fill(Msg(msg::PlanHeaderGarbled), {Dec(unreadPlan + 1), Dec(unreadAsked), unreadWhy})
            : Fill(Msg(garbled ? msg::PlanReceiveGarbled : msg::PlanReceiveStopped), {Dec(unreadPlan + 1)});
    equip.Log(text);
    cv::ShowBox(prompter, text + (garbled ? std::string() : StrayLines()), Msg(msg::PlanCaptionPlansError),
                cv::MsgIcon::Warning);
  } else if (!received) {
    cv::ShowBox(prompter, Msg(msg::PlanNonePresent), Msg(msg::PlanCaptionPlainError), cv::MsgIcon::Warning);
  }
  if (!received) return;
  // The first plan the instrument holds, which is slot 0 unless its plan 0 is missing.
  Select(FirstPlanFrom(0));
}

void PlanEditor::ReadBtnClick() {
  if (modified && !AskToSave()) return;
  std::string path = chooser.OpenFile(Msg(msg::PlanProFilter), CurrentDir());
  if (path.empty()) return;
  // The plans are read aside and replace the editor's only when the whole script was read.
  PlanSlots scratch;
  if (!ReadScriptFile(path, scratch)) {
    equip.Log(Msg(msg::PlanProLoadFailed) + cv::LoggedFileName(path));
    return;
  }
  planSlots = std::move(scratch);
  unreadPlan = -1;
  modified = false;
  listIndex = -1;
  FillPlanList();
  Select(FirstPlanFrom(0));
}

bool PlanEditor::ReadScriptFile(const std::string& path, PlanSlots& into) {
  for (PlanSlot& s : into) ClearPlan(s);
  TextFileLines file;
  return ReadTextLines(path, file) &&
         ReadProPlans(
             file, path,
             [this](const std::string& l, int& k, std::vector<std::string>& a) { return equip.ParseLine(l, k, a); },
             equip.ModelName(), into, *this, family);
}

void PlanEditor::AddBtnClick() {
  if (!planSelected) ClearAllPlans();
  int slot = NextFreePlan(listIndex < 0 ? 0 : listIndex);
  if (slot < 0) slot = FirstFreePlan();
  if (slot < 0) {
    cv::ShowBox(prompter, Msg(msg::PlanMaxPlans), Msg(msg::PlanCaptionPlansError), cv::MsgIcon::Warning);
    return;
  }
  std::string path = chooser.OpenFile(Msg(msg::PlanCsvFilter), CurrentDir());
  if (path.empty()) return;
  if (!ReadPlanTextFile(path, slot)) {
    equip.Log(Msg(msg::PlanCsvLoadFailed) + cv::LoggedFileName(path));
    return;
  }
  PlanSlot& s = planSlots[slot];
  s.code = slot + 1;
  CopyField(s.codeText, Hex(static_cast<unsigned>(s.code), 2));
  s.instrumentPlan = slot;
  modified = true;
  FillPlanList();
  planSelected = true;
}

void PlanEditor::ExtractBtnClick() {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot) return;
  if (slot->Channels().empty()) {
    if (slot->origin == PlanSlot::Received) {
      if (!LoadPlanChannelsIfNeeded()) return;
    } else {
      cv::ShowBox(prompter, Msg(msg::PlanEmpty), Msg(msg::PlanCaptionError), cv::MsgIcon::Error);
      return;
    }
  }
  std::string path = chooser.SaveFile(Msg(msg::PlanCsvFilter), "csv", CurrentDir());
  if (path.empty()) return;
  if (WritePlanTextFile(path, *slot))
    equip.Log(Msg(msg::PlanCsvSaved) + cv::LoggedFileName(path));
  else
    equip.Log(Msg(msg::PlanCsvNotSaved) + cv::LoggedFileName(path));
}

bool PlanEditor::ReadPlanTextFile(const std::string& path, int slot) {
  TextFileLines file;
  if (!ReadTextLines(path, file)) {
    Error(Fill(Msg(msg::PlanCannotOpen), {path}));
    return false;
  }
  const FieldSplitter split = [this](const std::string& l, std::vector<std::string>& f) {
    return equip.SplitFields(l, f);
  };
  const bool read = family.readPlanFile ? family.readPlanFile(file, path, split, planSlots[slot], *this)
                                        : ReadPlanText(file, path, split, planSlots[slot], *this, family);
  if (read) modified = true;
  return read;
}

bool PlanEditor::WritePlanTextFile(const std::string& path, const PlanSlot& slot) {
  if (family.writePlanFile)
    return family.writePlanFile(path, slot, equip.DecimalSeparator(), equip.ListSeparator(), *this);
  if (WriteWholeFile(path, PlanTextFileContent(slot, equip.DecimalSeparator(), equip.ListSeparator(), family)))
    return true;
  std::string text = Fill(Msg(msg::PlanCannotCreate), {path});
  cv::ShowBox(prompter, text, Msg(msg::PlanCaptionError), cv::MsgIcon::Warning);
  equip.Log(text);
  return false;
}

bool PlanEditor::SetComplete() {
  if (unreadPlan < 0) return true;
  Error(Fill(Msg(msg::PlanSetIncomplete), {Dec(unreadPlan + 1)}), cv::MsgIcon::Warning);
  return false;
}

bool PlanEditor::WriteScript(const std::string& path, PlanScriptWriter::Variant variant) {
  if (!SetComplete()) return false;
  const QString file = QString::fromLocal8Bit(path.c_str());
  {
    // A script that cannot be created is reported before the instrument is asked for anything.
    QFile probe(file);
    if (!probe.open(QIODevice::Append)) {
      Error(Fill(Msg(family.scriptNotCreatedMsg), {path}), cv::MsgIcon::Warning);
      return false;
    }
  }
  std::string script;
  const bool built = BuildScript(script, variant);
  if (built && WriteWholeFile(path, script)) {
    equip.Log(Msg(msg::PlanProGenerated));
    return true;
  }
  if (built) Error(Fill(Msg(family.scriptNotCreatedMsg), {path}), cv::MsgIcon::Warning);
  // No script is kept that does not hold the whole canalization.
  QFile::remove(file);
  return false;
}

bool PlanEditor::WriteWorkingScript(const char* name, PlanScriptWriter::Variant variant, std::string& path) {
  path = name;
  std::string script;
  if (!SetComplete() || !BuildScript(script, variant)) {
    // An earlier run's script is no longer this canalization's, wherever that run wrote it.
    cv::RemoveWorkingFile(name);
    return false;
  }
  if (cv::WriteWorkingFile(name, script, path) != cv::SaveResult::Saved) {
    Error(Fill(Msg(family.scriptNotCreatedMsg), {path}), cv::MsgIcon::Warning);
    return false;
  }
  equip.Log(Msg(msg::PlanProGenerated));
  return true;
}

bool PlanEditor::BuildScript(std::string& script, PlanScriptWriter::Variant variant) {
  script.clear();
  equip.Log(Msg(msg::PlanCreatingPro));
  bool checked = false;
  for (PlanSlot& slot : planSlots) {
    if (!slot.HoldsPlan()) continue;
    // Every stop below is shown in the editor: Save and Send end here without a file dialog or
    // a run, and the host log is behind the modal editor.
    if (slot.ChannelsUnread()) {
      if (!checked && !equip.CheckVersion()) {
        if (!ToldGivenUp()) Error(Msg(msg::PlanReceivePlansNoEquip), cv::MsgIcon::Warning);
        return false;
      }
      checked = true;
      ReadPlanChannels(slot, false);  // a refusal is told once, by the box below
    }
    // A received plan that the instrument stopped sending halfway would be written shorter
    // than it is.
    if (slot.origin == PlanSlot::Received &&
        (slot.Incomplete() || static_cast<int>(slot.Channels().size()) != slot.channelCount)) {
      const std::string count = Fill(Msg(msg::PlanChannelsIncomplete),
                                     {Dec(static_cast<long long>(slot.Channels().size())), Dec(slot.channelCount),
                                      ShownName(slot.name)});
      Error(slot.Incomplete() ? UnreadText(slot) + "\n" + count : count, cv::MsgIcon::Warning);
      return false;
    }
    if (slot.Channels().empty()) {
      Error(Fill(Msg(msg::PlanWithoutChannels), {ShownName(slot.name)}), cv::MsgIcon::Warning);
      return false;
    }
  }
  std::string problem;
  if (!family.writer->Build(planSlots, variant, script, problem)) {
    cv::ShowBox(prompter, problem, Msg(msg::PlanCaptionError), cv::MsgIcon::Warning);
    const std::string line = family.writer->RefusalLogLine(planSlots);
    if (!line.empty()) equip.Log(line);
    return false;
  }
  return true;
}

bool PlanEditor::SaveBtnClick() {
  if (!planSelected || AllPlansEmpty()) return true;
  std::string tempScript;
  if (!WriteSavedScript(tempScript)) return false;
  std::string codelessAccepted;
  if (!GoOnWithoutCodelessCommands(codelessAccepted, true)) return false;
  QFile temp(QString::fromLocal8Bit(tempScript.c_str()));
  if (!temp.open(QIODevice::ReadOnly)) {
    Error(Fill(Msg(msg::PlanTempNotCreated), {tempScript}), cv::MsgIcon::Warning);
    return false;
  }
  std::string script = temp.readAll().toStdString();
  temp.close();
  std::string path = chooser.SaveFile(Msg(msg::PlanProFilter), "pro", CurrentDir());
  if (path.empty()) return false;
  if (!WriteWholeFile(path, script)) {
    Error(Fill(Msg(msg::PlanCannotCreate), {path}) + "\n" + Fill(Msg(msg::PlanCannotWrite), {path}));
    return false;
  }
  equip.Log(Msg(msg::PlanSavedTo) + cv::LoggedFileName(path));
  modified = false;
  return true;
}

bool PlanEditor::WriteSavedScript(std::string& tempScript) {
  // The channels a Save reads from the meter go into its file: a clean line reads each once, and
  // those taken at one ask are confirmed before the file is written once the line showed doubt.
  cv::reply::Transfer transfer;
  std::vector<PlanSlot*> readHere;
  for (PlanSlot& slot : planSlots)
    if (slot.HoldsPlan() && slot.ChannelsUnread()) readHere.push_back(&slot);
  for (bool again = false;; again = true) {
    if (!WriteWorkingScript(family.tempScript, PlanScriptWriter::Saved, tempScript)) {
      TellSpoils(transfer.Spoils());
      return false;
    }
    if (transfer.Confirm()) break;
    equip.Log(transfer.Fault());
    // A channel the meter holds otherwise than it was taken: the plans are read again, every
    // channel now until two asks agree. Anything else keeps the file as it was.
    if (again || readHere.empty() || !transfer.HeldOtherwise() || equip.GivenUp()) {
      if (!ToldGivenUp(transfer.Fault())) Error(transfer.Fault(), cv::MsgIcon::Warning);
      TellSpoils(transfer.Spoils());
      return false;
    }
    for (PlanSlot* slot : readHere) slot->Channels().clear();
  }
  TellSpoils(transfer.Spoils());
  return true;
}

bool PlanEditor::LoaderPresent() {
  const char* loader = family.loaderFile;
  if (!loader || FileExists(loader) || FileExists(equip.StartDir() + "/" + loader)) return true;
  Error(Fill(Msg(msg::PlanLoaderMissing), {loader, equip.StartDir()}), cv::MsgIcon::Warning);
  return false;
}

void PlanEditor::SendBtnClick() {
  if (!planSelected || !equip.HasPort() || AllPlansEmpty()) return;
  cv::reply::Transfer transfer;
  SendPlans(transfer);
  TellSpoils(transfer.Spoils());
}

namespace {

// A name as the meter keeps it in a field as wide as `held`: what went out cut to that width, with
// or without the blanks the meter pads it with.
bool SameName(const char* sent, const char* held) {
  const std::string kept = FixWidth(ScriptSafeName(sent), static_cast<int>(std::strlen(held)));
  return TrimBlanks(kept) == TrimBlanks(held);
}

}  // namespace

PlanEditor::HeldBack PlanEditor::ReadBackSent() {
  const PlanScriptWriter& writer = *family.writer;
  // Each record is compared as the script writes it: what the meter may legitimately give
  // otherwise (a name's padding, a frequency that was off its word's grid) writes alike, and
  // every field the record holds is in its line.
  const auto sameHeader = [&](const PlanSlot& slot, const PlanInfo& held) {
    if (held.channelCount != static_cast<int>(slot.Channels().size()) || !SameName(slot.name, held.name)) return false;
    PlanSlot read = slot;
    static_cast<PlanInfo&>(read) = held;
    CopyField(read.name, slot.name);
    return writer.HeaderLine(read, 0) == writer.HeaderLine(slot, 0);
  };
  const auto sameChannel = [&](const PlanSlot& slot, const TChan3& sent, const TChan3& held, int c) {
    if (!SameName(sent.name, held.name)) return false;
    TChan3 read = ReceivedChannel(slot, held);
    CopyField(read.name, sent.name);
    const std::string line = writer.ChannelLine(slot, read, c);
    const std::string sentLine = writer.ChannelLine(slot, sent, c);
    int keyword = 0;
    std::vector<std::string> args;
    if (ParseDialectLine(family.dialect(), sentLine, keyword, args) != 1 ||
        family.dialect().ExecutorOf(keyword) != cv::script::exec::Chan3T)
      return line == sentLine;
    // A terrestrial line's text reads the words coarser than the meter keeps them (the bandwidth
    // in whole MHz, from an upper-edge word anywhere in ten), so the words themselves are
    // compared: those the line wrote, as a bandwidth the record keeps coarser than it was typed,
    // or a frequency off the grid, come back.
    double mhz = 0, bandwidth = 0;
    if (args.size() < 4 || !cv::script::ReadDouble(args[2].c_str(), mhz) ||
        !cv::script::ReadDouble(args[3].c_str(), bandwidth))
      return false;
    float word = 0, word2 = 0;
    Chan3TWords(mhz, bandwidth, word, word2);
    TChan3 written = sent;
    CopyField(written.wordText, Hex(static_cast<uint32_t>(word), 4));
    CopyField(written.word2Text, Hex(static_cast<uint32_t>(word2), 4));
    if (ParseHex(held.wordText, 4) != ParseHex(written.wordText, 4) ||
        ParseHex(held.word2Text, 4) != ParseHex(written.word2Text, 4))
      return false;
    TChan3 stored = ReceivedChannel(slot, written);
    CopyField(stored.name, sent.name);
    return line == writer.ChannelLine(slot, stored, c);
  };
  HeldBack back;
  const auto unread = [&](PlanAnswer answer) {
    const std::string fault = equip.LastReplyFault();
    // The meter's word that it holds no such plan or channel, or a record that does not read as
    // one, came twice alike: what it holds there is not what went out. So is a copy out of form
    // that came alike at every ask: no byte fault repeats itself, the meter holds it so.
    const bool held = answer == PlanAnswer::NoPlan ||
                      (answer == PlanAnswer::Garbled && (fault.empty() || equip.LastReplySteady()));
    back.kind = held ? HeldBack::Otherwise : HeldBack::Unread;
    back.why = !fault.empty() ? fault : held ? std::string() : Msg(cv::msg::mem::CauseSilent);
    return back;
  };
  int total = 0, done = 0;
  for (const PlanSlot& slot : planSlots)
    if (slot.HoldsPlan()) total += 1 + static_cast<int>(slot.Channels().size());
  view.SetGauge(0);
  for (const PlanSlot& slot : planSlots) {
    if (!slot.HoldsPlan()) continue;
    back.channel = -1;
    PlanInfo held;
    const PlanAnswer header =
        equip.ReadPlanBack(back.plan, held, [&](const PlanInfo& h) { return !sameHeader(slot, h); });
    if (header != PlanAnswer::Plan) return unread(header);
    if (!sameHeader(slot, held)) {
      back.kind = HeldBack::Otherwise;
      return back;
    }
    view.SetGauge(++done * 100 / total);
    const std::vector<TChan3>& channels = slot.Channels();
    for (back.channel = 0; back.channel < static_cast<int>(channels.size()); ++back.channel) {
      const TChan3& sent = channels[back.channel];
      TChan3 chan;
      const PlanAnswer answer = equip.ReadChannelBack(back.channel, back.plan, chan, slot.band, [&](const TChan3& h) {
        return !sameChannel(slot, sent, h, back.channel);
      });
      if (answer != PlanAnswer::Plan) return unread(answer);
      if (!sameChannel(slot, sent, chan, back.channel)) {
        back.kind = HeldBack::Otherwise;
        return back;
      }
      view.SetGauge(++done * 100 / total);
      view.Repaint();
    }
    ++back.plan;
  }
  back.kind = HeldBack::Holds;
  return back;
}

const PlanSlot& PlanEditor::SentPlan(int k) const {
  for (const PlanSlot& slot : planSlots)
    if (slot.HoldsPlan() && k-- == 0) return slot;
  return planSlots[0];
}

std::string PlanEditor::HeldBackText(int msgHeader, int msgChannel, const HeldBack& back, int times) {
  const PlanSlot& slot = SentPlan(back.plan);
  const std::string plan = Dec(back.plan + 1), name = ShownName(slot.name);
  if (back.channel < 0) return Fill(Msg(msgHeader), {plan, name, Dec(times), back.why});
  const TChan3& chan = slot.Channels()[back.channel];
  return Fill(Msg(msgChannel), {Dec(back.channel + 1), ShownName(chan.name), plan, name, Dec(times), back.why});
}

bool PlanEditor::GoOnWithoutCodelessCommands(std::string& accepted, bool save) {
  const std::vector<PlanScriptWriter::CodelessCommand> codeless = family.writer->CodelessCommands(planSlots);
  if (codeless.empty()) return true;
  std::string list;
  for (const PlanScriptWriter::CodelessCommand& c : codeless) {
    const PlanSlot& slot = SentPlan(c.plan);
    const std::string plan = Dec(c.plan + 1), name = ShownName(slot.name);
    list += (list.empty() ? "" : "\n") +
            (c.channel < 0 ? Fill(Msg(msg::PlanCommandWithoutCode), {plan, name, c.mnemonic})
                           : Fill(Msg(msg::ChannelCommandWithoutCode), {Dec(c.channel + 1),
                                                                        ShownName(slot.Channels()[c.channel].name),
                                                                        plan, name, c.mnemonic}));
  }
  if (list == accepted) return true;
  // Nothing has reached the meter or the file yet: the person decides before the meter's plan
  // memory is erased, or before a file is written that holds less than the editor shows.
  if (!cv::AskBoxYesOrCancel(
          prompter, Fill(Msg(save ? msg::SaveWithoutCodelessCommands : msg::SendWithoutCodelessCommands), {list}),
          Msg(msg::PlanCaptionWarning), cv::MsgIcon::Warning)) {
    equip.Log(Msg(save ? msg::PlanSaveCancelledCodeless : msg::PlanSendCancelledCodeless));
    return false;
  }
  equip.Log(Fill(Msg(save ? msg::PlanSavedWithoutCodeless : msg::PlanSentWithoutCodeless), {list}));
  accepted = list;
  return true;
}

PlanEditor::ReadsBeforeErase PlanEditor::ConfirmBeforeErase(cv::reply::Transfer& transfer, bool readAgain) {
  if (transfer.Confirm()) return ReadsBeforeErase::Confirmed;
  // A channel the meter holds otherwise than it was taken at one ask, before the line showed
  // doubt: the plans are read again, every channel now until two asks agree.
  if (transfer.HeldOtherwise() && readAgain && !equip.GivenUp()) {
    equip.Log(transfer.Fault());
    return ReadsBeforeErase::ReadAgain;
  }
  const std::string text = transfer.Fault() + "\n" + Msg(cv::msg::PlanSendGivenUpUnchanged);
  if (!ToldGivenUp(text)) Error(text, cv::MsgIcon::Warning);
  return ReadsBeforeErase::Stop;
}

void PlanEditor::SendPlans(cv::reply::Transfer& transfer) {
  const char* scriptName = family.sendScript ? family.sendScript : family.tempScript;
  std::string script = scriptName;
  // Given up before the script runs, the meter was not found missing and nothing of it changed.
  const auto notSent = [this] {
    if (!ToldGivenUp(Msg(cv::msg::PlanSendGivenUpUnchanged))) equip.Log(Msg(msg::PlanSendNoEquip));
  };
  // The plans whose channels this Send reads from the meter to write them back.
  std::vector<PlanSlot*> readHere;
  for (PlanSlot& slot : planSlots)
    if (slot.HoldsPlan() && slot.ChannelsUnread()) readHere.push_back(&slot);
  std::string codelessAccepted;
  for (bool again = false;; again = true) {
    if (family.sendAsksFirst) {
      if (!again && !equip.CheckVersion()) {
        notSent();
        return;
      }
      if (!WriteWorkingScript(scriptName, PlanScriptWriter::Sent, script)) return;
      if (family.checkPlans && !family.checkPlans(planSlots, *this)) return;
      if (!again && !LoaderPresent()) return;
    } else {
      // The script puts the instrument into boot mode before it sends the loader: a missing
      // loader found only then would leave the instrument waiting in its boot loader.
      if (!again && !LoaderPresent()) return;
      if (!WriteWorkingScript(scriptName, PlanScriptWriter::Sent, script)) return;
      if (!again && !equip.CheckVersion()) {
        notSent();
        return;
      }
    }
    // Channels read again may hold other commands: the person is asked again only about a list
    // that changed.
    if (!GoOnWithoutCodelessCommands(codelessAccepted, false)) return;
    if (sendCheck && !sendCheck()) {
      ToldGivenUp(Msg(cv::msg::PlanSendGivenUpUnchanged));
      return;
    }
    // The script's first lines erase what these reads would have to be checked against: the
    // channels taken at one ask are confirmed now, when the line has shown doubt since.
    const ReadsBeforeErase reads = ConfirmBeforeErase(transfer, !again && !readHere.empty());
    if (reads == ReadsBeforeErase::Confirmed) break;
    if (reads == ReadsBeforeErase::Stop) return;
    for (PlanSlot* slot : readHere) slot->Channels().clear();
  }
  std::string stopped;
  bool sent = false, failed = false;
  // No answer of the protocol shows a record the line changed on its way in while keeping its
  // checksum, or one the meter took and never stored: only the plans it holds, read back.
  const bool readBack = family.readsBackAfterSend && equip.ReadsPlansBack();
  HeldBack back;
  int times = 0;
  {
    struct Busy {
      PlanView& v;
      explicit Busy(PlanView& v) : v(v) { v.SetBusy(true); }
      ~Busy() { v.SetBusy(false); }
    } busy(view);
    while (true) {
      ++times;
      sent = failed = false;
      try {
        sent = equip.RunScript(script);
        failed = !sent;
      } catch (const std::exception& e) {
        stopped = e.what();
        view.AddLogZone(stopped);
      } catch (...) {
        stopped = "?";
      }
      if (!sent || !readBack) break;
      back = ReadBackSent();
      view.SetGauge(0);
      if (back.kind != HeldBack::Otherwise || times > kSendAgainHeldOtherwise) break;
      cv::line::NoteSpoiled();
      const std::string again = HeldBackText(msg::PlanHeaderBackOtherwise, msg::PlanChannelBackOtherwise, back, times);
      equip.Log(again);
      view.AddLogZone(again);
    }
  }
  if (sent && back.kind != HeldBack::Holds) {
    const std::string text =
        back.kind == HeldBack::Unread
            ? Fill(Msg(msg::PlanSentUnreadBack), {Dec(back.plan + 1), ShownName(SentPlan(back.plan).name), back.why})
        : back.why.empty()
            ? HeldBackText(msg::PlanHeaderHeldOtherwise, msg::PlanChannelHeldOtherwise, back, times)
            : HeldBackText(msg::PlanHeaderHeldUnreadable, msg::PlanChannelHeldUnreadable, back, times);
    view.AddLogZone(text);
    KeepTranscript(script);
    if (!ToldGivenUp(text)) Error(text, cv::MsgIcon::Error);
    return;
  }
  if (sent) {
    equip.Log(Msg(msg::PlanSendOk));
    view.AddLogZone(Msg(msg::PlanSendOk));
  } else if (failed && !equip.GivenUp()) {
    equip.Log(Msg(msg::PlanSendFailed));
  }
  KeepTranscript(script);
  if (sent) return;
  if (failed && equip.GivenUp()) {
    TellSendGivenUp(script, equip.StoppedLine());
    return;
  }
  // The host log is behind the modal editor: the box says where the send stopped, with the
  // hourglass gone first.
  if (failed) {
    const std::string text = SendStoppedText(script, equip.StoppedLine(), equip.StoppedSilent());
    // A lost line the port's box told: where the send stopped goes to the log, with that cause.
    if (!ToldGivenUp(text)) Error(text, cv::MsgIcon::Error);
    return;
  }
  // An exception leaving the click would end the program: the editor stays usable instead.
  equip.Log(Msg(msg::PlanSendFailed));
  view.AddLogZone(Msg(msg::PlanSendFailed));
  Error(Fill(Msg(msg::PlanSendStopped), {stopped}));
}

void PlanEditor::KeepTranscript(const std::string& script) {
  // A script in the private folder (the working folder took no file) had its transcript written
  // beside it, and that folder goes when the program ends: the technician's record of what was
  // sent moves to the home folder, or the logs say where it lies meanwhile.
  const std::string folder = cv::PrivateFolderPath() + "/";
  if (script.compare(0, folder.size(), folder) != 0) return;
  const std::string transcript = cv::script::TranscriptPath(script);
  QFile file(QString::fromLocal8Bit(transcript.c_str()));
  if (!file.open(QIODevice::ReadOnly)) return;  // the run wrote none
  const QByteArray bytes = file.readAll();
  file.close();
  const std::string kept =
      QFile::encodeName(QDir::homePath()).toStdString() + "/" + transcript.substr(transcript.rfind('/') + 1);
  std::string line;
  if (cv::WriteFileAtomically(kept, bytes.toStdString()) == cv::SaveResult::Saved) {
    QFile::remove(file.fileName());
    line = Fill(Msg(msg::PlanTranscriptKept), {cv::FileSystemTo1252(kept)});
  } else {
    line = Fill(Msg(msg::PlanTranscriptNotKept), {cv::FileSystemTo1252(transcript)});
  }
  equip.Log(line);
  view.AddLogZone(line);
}

std::string PlanEditor::SendStoppedText(const std::string& script, int line, bool silent) {
  namespace x = cv::script::exec;
  std::string text;
  int plan = 0;  // the plan (1..) whose part of the script runs, 0 outside every plan
  FILE* file = line > 0 ? std::fopen(script.c_str(), "rb") : nullptr;
  if (file) {
    const ScriptDialect& dialect = family.dialect();
    int headers = 0;
    std::string piece;
    for (int n = 1; n <= line && cv::script::ReadScriptPiece(file, piece); ++n) {
      int keyword = 0;
      std::vector<std::string> args;
      const bool statement = ParseDialectLine(dialect, piece, keyword, args) == 1;
      const ScriptExecutor run = statement ? dialect.ExecutorOf(keyword) : nullptr;
      const bool channel = run && (run == x::Chan3T || run == x::Chan3S || run == family.thirdBandChannel);
      if (run == x::Header3) ++headers;
      if (run == x::Plan)
        plan = static_cast<int>(ParseInteger(args.empty() ? "" : args[0]).value_or(0));
      else if (run && !channel && run != x::Org && run != x::Alert)
        plan = 0;
      if (n < line) continue;
      const std::string step = StepWords(dialect, piece);
      // The plan a line writes is the k-th the canalization holds, as the writer numbered them.
      const int k = run == x::Header3 ? headers : plan;
      const PlanSlot* slot = nullptr;
      for (int s = 0, seen = 0; s < family.planSlots && k > 0 && !slot; ++s)
        if (planSlots[s].HoldsPlan() && ++seen == k) slot = &planSlots[s];
      const std::string name = slot ? ShownName(slot->name) : Dec(k);
      if (channel && args.size() >= 2)
        text = Fill(Msg(msg::PlanSendStoppedChannel),
                    {name, Dec(ParseInteger(args[0]).value_or(-1) + 1), args[1], Dec(line), step});
      else if (k > 0)
        text = Fill(Msg(msg::PlanSendStoppedPlan), {name, Dec(line), step});
      // Outside the plans, a meter that no longer answers is told what it holds, as after a
      // give-up: its plans incomplete only once their erase went out.
      else if (silent)
        text = Fill(Msg(msg::PlanSendStoppedSilent), {Dec(line), step}) + "\n" + Msg(LeftBehind());
      else
        text = Fill(Msg(msg::PlanSendStoppedLine), {Dec(line), step});
    }
    std::fclose(file);
  }
  return text.empty() ? Msg(msg::PlanSendFailed) : text;
}

bool PlanEditor::ToldGivenUp(const std::string& what, const std::string& after) {
  const int told = equip.ToldFailure();
  if (!told) return false;
  LogGivenUp(*this, what, after, told);
  return true;
}

void LogGivenUp(Report& report, const std::string& what, const std::string& after, int causeId) {
  const std::string& cause = Msg(causeId ? causeId : cv::msg::CauseGivenUp);
  std::string text = what.empty() ? cause : what + "\n" + cause;
  if (!after.empty()) text += "\n" + after;
  for (size_t from = 0;;) {
    const size_t end = text.find('\n', from);
    report.Log(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
}

void PlanEditor::TellSendGivenUp(const std::string& script, int line) {
  std::string piece;
  if (FILE* file = line > 0 ? std::fopen(script.c_str(), "rb") : nullptr) {
    for (int n = 1; n <= line && cv::script::ReadScriptPiece(file, piece); ++n) {
    }
    std::fclose(file);
  }
  ToldGivenUp(Fill(Msg(cv::msg::PlanSendGivenUp), {Dec(line), StepWords(family.dialect(), piece)}), Msg(LeftBehind()));
}

int PlanEditor::LeftBehind() const {
  // Written whole, the plans are the new ones; only a restart may still be due. Once their erase
  // went out and before that, they are half written; before the erase, a meter the run put into
  // its boot monitor waits there, and one it started the loader on runs it.
  if (equip.StoppedAfterPlansWritten())
    return equip.StoppedInLoader() ? cv::msg::PlansWholeAwaitingRestart : cv::msg::PlansSentWhole;
  return equip.StoppedAfterErase()      ? cv::msg::PlanSendGivenUpErased
         : equip.StoppedInBootMonitor() ? cv::msg::PlanSendGivenUpBootMonitor
         : equip.StoppedInLoader()      ? cv::msg::PlanSendGivenUpInLoader
                                        : cv::msg::PlanSendGivenUpPlansKept;
}

bool PlanEditor::CloseBtnClick() { return !modified || AskToSave(); }

void PlanEditor::OnClickListBox(int index) {
  int s = FirstPlanFrom(index);
  if (s >= 0) {
    Select(s);
    return;
  }
  if (modified) AskToSave();
  BackToInitialState();
}

// ---- readers ----

int PlanEditor::ReadNameEdit(std::string& text) {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot) return 0;
  // The field shows the name without its padding: that text, left as it is, is no change.
  if (text == ShownName(slot->name)) return 0;
  const std::string name = ScriptSafeName(TCv3Equip::FixWidth(text.substr(0, 8), 8));
  text = ShownName(name);
  if (name == slot->name) return 0;
  CopyField(slot->name, name);
  modified = true;
  return 1;
}

int PlanEditor::ReadCodeEdit(const std::string& text) {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot) return 0;
  auto v = ParseInteger(text);
  if (!v || *v < 0 || *v > 255) {
    prompter.Beep();
    return -1;
  }
  if (*v == slot->code) return 0;
  slot->code = static_cast<int32_t>(*v);
  CopyField(slot->codeText, Hex(static_cast<unsigned>(*v), 2));
  modified = true;
  return 1;
}

int PlanEditor::ReadLNBEdit(const std::string& text) {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot) return 0;
  bool blank = text.find_first_not_of(" \t") == std::string::npos;
  // Shown with the session's mark, typed with either.
  double typed = 0;
  auto v = blank ? std::optional<double>(0.0)
                 : cv::ParseFixedNotation(TrimBlanks(text), typed, ',') ? std::optional<double>(typed) : std::nullopt;
  if (!v || *v < 0 || *v > 52428.7) {
    prompter.Beep();
    return -1;
  }
  if (slot->band != 'S') {
    // A terrestrial plan has no LNB; only a value actually typed is worth a beep.
    if (*v != 0) prompter.Beep();
    return -2;
  }
  float before = slot->lnbMHz;
  slot->lnbMHz = static_cast<float>(*v);
  // From the value typed: its single-precision copy may fall just below the tenth typed.
  CopyField(slot->lnbText, Hex(static_cast<unsigned long long>(*v * 10.0 + 1e-6), 5));
  if (slot->lnbMHz == before) return 0;
  modified = true;
  return 1;
}

int PlanEditor::ReadBandCombo(int index) {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot || index < 0) return 0;
  char band = index == 1 ? 'S' : index == 2 && family.thirdBandNumber != 0 ? family.thirdBand : 'T';
  if (band == slot->band) return 0;
  slot->band = band;
  if (band != 'S') {
    slot->lnbMHz = 0;
    CopyField(slot->lnbText, "00000");
  }
  modified = true;
  return 1;
}

int PlanEditor::ReadCommandCombo(int k, int index) {
  PlanSlot* slot = GetSelectedPlan();
  if (!planSelected || !slot || k < 0 || k > 2 || index < 0) return 0;
  if (index == family.commands->IndexOfMnemonic(slot->commands[k])) return 0;
  CopyField(slot->commands[k], family.commands->Row(index).mnemonic);
  modified = true;
  return 1;
}

}  // namespace cv::plan

/*
 * Turns the editor's plan store into output: it checks a plan against an identified analyser,
 * uploads one or all plans, saves plan images as .can files and writes the canalization script.
 * Sending and saving both start by writing the plan image to the working file kPlanTemp with
 * WriteWorkingBinaryPlan. Sending then uploads that path; saving reads the file back whole and
 * writes the bytes atomically to the target. TPlanOut reports through the editor's two logs and
 * its message boxes. It keeps awaited_ from the last transfer so that a given-up send-all can log
 * what the analyser was to take.
 */
#include "Xr9PlanOut.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "AtomicFile.h"
#include "FileDialogs.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PortProblem.h"
#include "Prompt.h"
#include "Text1252.h"
#include "WorkingFile.h"
#include "Xr9PlanEditor.h"
#include "Xr9Transfer.h"

namespace cv::xr9 {

namespace m = cv::msg::xr9out;

namespace {

// Value byte 0 of the first record of `code` in a list; -1 when there is none.
int FirstValue(const TChanAttribute* list, int code) {
  TChanAttribute a;
  FindListAttribute(list, code, a);
  // FindListAttribute leaves a.code at EndCode when nothing matches. A missing attribute becomes
  // -1, which matches no row or value tested below, so a missing attribute never fails a check.
  return a.code == TChanAttribute::EndCode ? -1 : a.value[0];
}

// The SYS and TYPE checks shared by plans and channels; `j83b` is the item text of ITU J.83B.
template <class Fail>
void CheckSystemAndType(const TChanAttribute* list, const TEquipIdent& id, bool noColour, const char* j83b, Fail fail) {
  // SYS values 1 and 2 are rejected only on analysers without colour systems; any other value
  // passes.
  const int sys = FirstValue(list, AttrSys);
  if (sys == 1 && noColour) fail("PAL");
  if (sys == 2 && noColour) fail("SECAM");
  // Each row pairs a TYPE value with the TEquipIdent option flag it needs. Value 3 has no row, so
  // it never fails here.
  struct TypeRow {
    int value;
    uint8_t TEquipIdent::*flag;
    const char* item;
  };
  // The row with a null item reports the caller's j83b text, so plan and channel messages can
  // spell that standard differently.
  static const TypeRow rows[] = {{0, &TEquipIdent::flag5, "COFDM"}, {1, &TEquipIdent::flag6, "QAM DVB-C"},
                                 {2, &TEquipIdent::flag7, "QPSK DVB-S"}, {4, &TEquipIdent::flag1, "DSS"},
                                 {5, &TEquipIdent::flag3, "8-VSB"}, {6, &TEquipIdent::flag2, nullptr},
                                 {7, &TEquipIdent::flag8, "DVB-S2"}};
  const int type = FirstValue(list, AttrType);
  // The row values are distinct, so each list yields at most one TYPE failure.
  for (const TypeRow& r : rows)
    if (type == r.value && !(id.*r.flag)) fail(r.item ? r.item : j83b);
}

// Sets ok false when the file cannot be opened or the stream goes bad while reading. An empty file
// gives ok true and an empty string.
std::string ReadWhole(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ok = !in.bad();
  return bytes;
}

// encodeName and decodeName convert between QString and the local 8-bit file-name encoding, so
// std::string paths round-trip through Qt.
std::string CurrentDir() { return QFile::encodeName(QDir::currentPath()).toStdString(); }
std::string PathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The length of kRule, without its terminator, also sets the width that the script title is padded
// to.
const char kRule[] = "#----------------------------------------------";

}  // namespace

std::vector<std::string> CompatibilityFailures(const TPlanXR9& plan, const TEquipIdent& id) {
  // An analyser counts as having no colour systems for model 0x10 with option byte 1, or model 1
  // with option byte 2.
  const bool noColour = (id.model == 0x10 && id.optionByte == 1) || (id.model == 1 && id.optionByte == 2);
  // Only model 0x10 gets the extra channel checks for constellation, carriers and code rate.
  const bool basic = id.model == 0x10;
  std::vector<std::string> lines;
  CheckSystemAndType(plan.Attributes, id, noColour, "ITU J.83/B QAM", [&](const char* item) {
    lines.push_back(cv::Format(cv::Msg(cv::msg::plancheck::PlanNotSupported), plan.Name, item));
  });
  // A plan without a channel list reports only its plan-level failures.
  if (!plan.Channels) return lines;
  for (const TChanXR9& ch : *plan.Channels) {
    auto fail = [&](const char* item) {
      lines.push_back(
          cv::Format(cv::Msg(cv::msg::plancheck::ChannelNotSupported), plan.Name, std::string(ch.name), item));
    };
    CheckSystemAndType(ch.attrs1, id, noColour, "ITU J.83B", fail);
    if (!basic) continue;
    if (FirstValue(ch.attrs1, AttrConstellation) == 6) fail("8PSK");
    if (FirstValue(ch.attrs1, AttrCarriers) == 2) fail("4K");
    const int rate = FirstValue(ch.attrs1, AttrCodeRate);
    // Code rate values 7 through 12 inclusive are rejected; the item shown is the localized name
    // of the attribute.
    if (rate >= 7 && rate <= 12) fail(cv::Msg(cv::msg::xr9rep::AttrCodeRate).c_str());
  }
  return lines;
}

std::string CanalizationScriptText(const std::vector<TPlanXR9>& plans) {
  std::string title = cv::Msg(m::ScriptTitle);
  // A shorter title is padded with spaces to the rule's width; a longer one is kept as it is.
  if (title.size() < sizeof kRule - 1) title.resize(sizeof kRule - 1, ' ');
  std::ostringstream out;
  out << kRule << '\n' << title << '\n' << kRule << '\n' << cv::Msg(m::ScriptGenerated) << '\n'
      << "LOG YES\n"
      << "ask *?NA     #register equipment in LOG file\n"
      << "ask *?VE     #register version in LOG file\n"
      << kRule << '\n' << "SEND *7205&\n" << kRule << '\n' << kRule << "\n\n";
  // The names come from the whole vector, so files[i] stays aligned with plans[i] even though
  // slots are skipped below.
  const std::vector<std::string> files = PlanFileNames(plans);
  for (size_t i = 0; i < plans.size(); ++i) {
    const TPlanXR9& p = plans[i];
    // Slots with no channels get no SENDRESOURCE line.
    if (!p.Channels || p.Channels->empty()) continue;
    char type[8];
    // FileType is written as two uppercase hex digits, e.g. 10 becomes "0A".
    std::snprintf(type, sizeof type, "%02hX", static_cast<unsigned short>(p.FileType));
    // The file SAVE ONE PLAN writes for this slot, under the extension's spelling of the script.
    const std::string& file = files[i];
    // Drops the last four characters (the extension with its dot) and appends ".CAN".
    out << "SENDRESOURCE " << file.substr(0, file.size() - 4) << ".CAN  " << type << '\n';
  }
  out << "\n\n" << cv::Msg(m::ScriptEnd) << '\n';
  return out.str();
}

namespace {

// Announces the script in both logs, then runs `write` on the full text. On any result other than
// Saved it logs a message naming `path` to both logs and shows an error box.
template <class Write>
bool WriteScriptTold(const std::vector<TPlanXR9>& plans, const PlanSinks& sinks, std::string& path, Write write) {
  const std::string creating = cv::Msg(m::CreatingPro);
  if (sinks.editorLog) sinks.editorLog(creating);
  if (sinks.hostLog) sinks.hostLog(creating);
  if (write(CanalizationScriptText(plans)) == cv::SaveResult::Saved) return true;
  // `path` is formatted after `write` has run, so for working files it names where
  // WriteWorkingFile put the file.
  const std::string text = cv::Format(cv::Msg(m::CouldntWriteFile), path);
  if (sinks.hostLog) sinks.hostLog(text);
  if (sinks.editorLog) sinks.editorLog(text);
  cv::ShowBox(sinks.Boxes(), text, cv::Msg(cv::msg::cv3::CvToolsErrorCaption), cv::MsgIcon::Error);
  return false;
}

}  // namespace

bool WriteCanalizationScript(const std::vector<TPlanXR9>& plans, const std::string& path, const PlanSinks& sinks) {
  std::string shown = path;
  // A local copy is needed because the helper takes a non-const reference.
  return WriteScriptTold(plans, sinks, shown, [&](const std::string& text) { return cv::WriteFileAtomically(path, text); });
}

bool WriteWorkingCanalizationScript(const std::vector<TPlanXR9>& plans, const char* name, const PlanSinks& sinks,
                                    std::string& path) {
  path = name;
  // WriteWorkingFile reports the written location into `path`, and the caller reads it afterwards
  // to reopen the script.
  return WriteScriptTold(plans, sinks, path,
                         [&](const std::string& text) { return cv::WriteWorkingFile(name, text, path); });
}

// ---------------------------------------------------------------------------------------------

TPlanOut::TPlanOut(TPlanEditor& e, PlanOutView& v) : editor(e), view(v) {}

void TPlanOut::Box(const std::string& text, int captionId, cv::MsgIcon icon) {
  // Boxes are shown through the editor's Ask() presenter.
  cv::ShowBox(editor.Ask(), text, cv::Msg(captionId), icon);
}

void TPlanOut::BothLogs(const std::string& line) {
  editor.Log(line);
  editor.LogZone(line);
}

bool TPlanOut::CheckPlanCompatibility(int slot) {
  // An out-of-range slot, an unnamed plan or a plan without channels is refused without any
  // message.
  if (slot < 0 || slot >= PlanSlots) return false;
  const TPlanXR9& plan = editor.plans[slot];
  if (plan.Name.empty() || !HasChannels(plan)) return false;
  TEquipIdent ident;
  // A failed identification has told the person what it could; the plan is not sent.
  if (!editor.Equip().Identify(ident)) return false;
  const std::vector<std::string> lines = CompatibilityFailures(plan, ident);
  // Every failure line goes to both logs, while all of them together raise a single warning box.
  for (const std::string& line : lines) BothLogs(line);
  if (lines.empty()) return true;
  Box(cv::Msg(cv::msg::plancheck::NotCompatible), m::PlansErrorCaption, cv::MsgIcon::Warning);
  return false;
}

bool TPlanOut::SendPlan(int slot, const std::string& image) {
  const TPlanXR9& plan = editor.plans[slot];
  // Set before the check, so a send that fails during identification records the ID query. After
  // an upload it holds whatever the transfer was waiting on.
  awaited_ = "*?ID";
  if (!CheckPlanCompatibility(slot)) return false;
  TFileTransfer transfer(editor.Equip(), [this](const std::string& line) { editor.LogZone(line); });
  const bool sent = transfer.UploadFile(image, plan.Name, plan.FileType);
  awaited_ = transfer.Awaited();
  return sent;
}

void TPlanOut::SendBtnClick() {
  const int index = editor.planIndex;
  // Without a port the view only disables the single send button; nothing else happens.
  if (!editor.HasPort()) {
    view.DisableSendButton(false);
    return;
  }
  bool ok = false;
  if (index >= 0 && index < PlanSlots) {
    const TPlanXR9& plan = editor.plans[index];
    editor.LogZone(cv::Msg(m::Sending) + plan.Name);
    if (!HasChannels(plan)) {
      const std::string text = cv::Format(cv::Msg(m::PlanNoChannels), plan.Name);
      editor.LogZone(text);
      Box(text, cv::msg::cv3::ErrorCaption, cv::MsgIcon::Error);
    } else {
      std::string image;
      // The upload runs only when the image was written, and `image` then holds its path.
      ok = WriteWorkingBinaryPlan(kPlanTemp, plan, index, editor.Sinks(), image) && SendPlan(index, image);
    }
  }
  // When ToldGivenUp returns true, the failure box is not shown.
  if (ok)
    Box(cv::Msg(m::SentOkBox), m::CvToolsCaption, cv::MsgIcon::Information);
  else if (!editor.ToldGivenUp(cv::Msg(m::SendFailedBox)))
    Box(cv::Msg(m::SendFailedBox), cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Error);
}

void TPlanOut::SendAllBtnClick() {
  if (!editor.HasPort()) {
    view.DisableSendButton(true);
    return;
  }
  // Each named plan without channels gets its own warning. If there is any such plan, or no plan
  // is named at all, nothing is sent.
  bool named = false, empty = false;
  for (int s = 0; s < PlanSlots; ++s) {
    const TPlanXR9& plan = editor.plans[s];
    if (plan.Name.empty()) continue;
    named = true;
    if (!HasChannels(plan)) {
      empty = true;
      Box(cv::Format(cv::Msg(m::PlanNoChannelsSend), plan.Name), cv::msg::cv3::ErrorCaption,
          cv::MsgIcon::Warning);
    }
  }
  if (empty || !named) return;
  // A line lost part way is told once, in one box with the plans that did not go.
  cv::PortBoxHold hold(editor.Equip().port);
  bool stopped = false;
  int stoppedAt = 0;
  // The walk stops at the first slot without channels, so plans after a gap are not sent. It also
  // stops once a plan has failed every attempt.
  for (int s = 0; s < PlanSlots && !stopped && HasChannels(editor.plans[s]); ++s) {
    bool sent = false;
    // When the walk stops, stoppedAt is the slot that failed.
    stoppedAt = s;
    // Given up or the line lost, no attempt is made again: it would fail alike.
    for (int attempt = 0; attempt < kSendAttempts && !sent && !editor.FailureTold(); ++attempt) {
      std::string image;
      if (WriteWorkingBinaryPlan(kPlanTemp, editor.plans[s], s, editor.Sinks(), image)) {
        editor.LogZone(cv::Msg(m::Sending) + editor.plans[s].Name);
        sent = SendPlan(s, image);
      }
      // Paint and timer events only: a click now would change the store under the walk.
      if (editor.Equip().clock) editor.Equip().clock->PumpEvents(0, false);
    }
    stopped = !sent;
  }
  if (stopped) {
    // Take returns the port-problem text held back during the walk. Non-empty text means the line
    // was lost.
    if (const std::string lost = hold.Take(); !lost.empty()) {
      std::string names;
      // Lists the failed slot and every following slot up to the next one without channels,
      // separated by commas.
      for (int s = stoppedAt; s < PlanSlots && HasChannels(editor.plans[s]); ++s)
        names += (names.empty() ? "" : ", ") + editor.plans[s].Name;
      const std::string notSent = cv::Format(cv::Msg(cv::msg::PlansNotSent), names);
      for (const std::string& line : {cv::Msg(cv::msg::CauseLineLost), notSent}) BothLogs(line);
      Box(lost + "\n\n" + notSent, cv::msg::PortProblemCaption, cv::MsgIcon::Error);
      return;
    }
  }
  // Given up, the log says what the analyser was to take and which plans did not go, as after a
  // lost line.
  if (stopped && editor.ToldGivenUp(cv::Msg(m::SendFailedBox))) {
    std::string names;
    for (int s = stoppedAt; s < PlanSlots && HasChannels(editor.plans[s]); ++s)
      names += (names.empty() ? "" : ", ") + editor.plans[s].Name;
    BothLogs(cv::Format(cv::Msg(cv::msg::xr9::SendAllGivenUp), awaited_));
    BothLogs(cv::Format(cv::Msg(cv::msg::PlansNotSent), names));
    return;
  }
  // A plain failure gets the generic communication-error box; a walk that sent every plan gets the
  // success box.
  if (stopped)
    Box(cv::Msg(m::CommErrors), cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Error);
  else
    Box(cv::Msg(m::SentOkBox), m::CvToolsCaption, cv::MsgIcon::Information);
}

// ---------------------------------------------------------------------------------------------
// Saving

void TPlanOut::SaveBtnClick() {
  const int index = editor.planIndex;
  if (index < 0 || index >= PlanSlots) {
    Box(cv::Msg(cv::msg::xr9::NoPlanSelected), m::UserErrorCaption, cv::MsgIcon::Error);
    return;
  }
  // Zero or one selected line saves the current plan through a file dialog; two or more go to the
  // batch save.
  if (view.SelectedPlanLines().size() < 2)
    SaveSelectedPlan(index, true);
  else
    SaveAllSelectedPlans();
}

bool TPlanOut::SaveSelectedPlan(int slot, bool withDialog) {
  if (slot < 0 || slot >= PlanSlots) return false;
  TPlanXR9& plan = editor.plans[slot];
  if (!HasChannels(plan)) {
    Box(cv::Msg(m::SelectedPlanEmpty), m::UserErrorCaption, cv::MsgIcon::Error);
    return false;
  }
  std::string planTemp;
  // The image is written to the working file first and read back, so the target is written whole
  // in one atomic step.
  if (!WriteWorkingBinaryPlan(kPlanTemp, plan, slot, editor.Sinks(), planTemp)) return false;
  bool read = false;
  const std::string bytes = ReadWhole(planTemp, read);
  if (!read) {
    Box(cv::Msg(m::CannotReopenBin), cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Warning);
    return false;
  }
  std::string target;
  if (withDialog) {
    cv::FileDialogRequest request;
    request.filter = cv::MsgQ(m::CanFilter);
    request.defaultExt = "can";
    request.initialDir = QDir::currentPath();
    // The dialog suggests the same name that the script's SENDRESOURCE line uses for this slot,
    // converted from 1252 text.
    request.fileName = cv::From1252(PlanFileNames(editor.plans)[slot]);
    request.overwritePrompt = true;
    const QString chosen = cv::SaveFileDialog(view.DialogParent(), request);
    // A cancelled dialog returns false without a message.
    if (chosen.isEmpty()) return false;
    target = PathOf(chosen);
  } else {
    // Without a dialog, the file goes to the current directory under its file-system name.
    target = CurrentDir() + "/" + FileSystemName(PlanFileNames(editor.plans)[slot]);
  }
  switch (cv::WriteFileAtomically(target, bytes)) {
    case cv::SaveResult::NotCreated: {
      const std::string text = cv::Format(cv::Msg(m::CouldntCreateFile), target);
      BothLogs(text);
      Box(text, cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Error);
      return false;
    }
    // NotWritten shows only a box, while NotCreated is also logged.
    case cv::SaveResult::NotWritten:
      Box(cv::Msg(m::ErrorCreatingOutput), cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Error);
      return false;
    case cv::SaveResult::Saved:
      break;
  }
  BothLogs(cv::Msg(m::PlanSaved) + cv::LoggedFileName(target));
  // The modified flag is cleared only after a successful write.
  plan.Modified = 0;
  return true;
}

void TPlanOut::SaveAllSelectedPlans() {
  // Cancelling the folder dialog stops the batch. Each file is then written by
  // SaveSelectedPlan(slot, false) under the current directory.
  if (cv::FolderDialog(view.DialogParent(), cv::MsgQ(m::FolderCaption), QDir::currentPath())
          .isEmpty())
    return;
  bool yesToAll = false;
  int written = 0;
  const std::vector<std::string> files = PlanFileNames(editor.plans);
  for (int slot : view.SelectedPlanLines()) {
    if (slot < 0 || slot >= PlanSlots) continue;
    const TPlanXR9& plan = editor.plans[slot];
    const std::string file = FileSystemName(files[slot]);
    // Existing files are asked about one by one until the user chooses YesToAll.
    if (!yesToAll && QFile::exists(FromPath(file))) {
      const cv::MsgAnswer answer =
          editor.Ask().Message(cv::MsgIcon::Warning, cv::MsgQ(m::WarningCaption),
                               cv::From1252(cv::Format(cv::Msg(m::FileExists), plan.Name)),
                               cv::MsgYes | cv::MsgNo | cv::MsgYesToAll);
      // YesToAll stops further prompts; No, or any other answer, skips only this plan.
      if (answer == cv::MsgAnswer::YesToAll)
        yesToAll = true;
      else if (answer != cv::MsgAnswer::Yes)
        continue;
    }
    if (SaveSelectedPlan(slot, false)) ++written;
  }
  // The count of written files is shown even when it is zero.
  Box(cv::Format(cv::Msg(m::FilesGenerated), written), m::CvToolsCaption, cv::MsgIcon::Information);
}

void TPlanOut::SavePROFileBtnClick() {
  for (const TPlanXR9& plan : editor.plans) {
    // A single named plan without channels blocks the whole save.
    if (!plan.Name.empty() && !HasChannels(plan)) {
      Box(cv::Format(cv::Msg(m::PlanNoChannelsSave), plan.Name), cv::msg::cv3::ErrorCaption,
          cv::MsgIcon::Warning);
      return;
    }
  }
  std::string scriptTemp;
  // The script is written to a working file and read back before the dialog, so a failure there is
  // reported before the user picks a target.
  if (!WriteWorkingCanalizationScript(editor.plans, kScriptTemp, editor.Sinks(), scriptTemp)) return;
  bool read = false;
  const std::string text = ReadWhole(scriptTemp, read);
  if (!read) {
    const std::string line = cv::Format(cv::Msg(m::CouldntCreateTemp), scriptTemp);
    BothLogs(line);
    Box(line, cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Warning);
    return;
  }
  cv::FileDialogRequest request;
  request.filter = cv::MsgQ(m::ProFilter);
  request.defaultExt = "PRO";
  request.initialDir = QDir::currentPath();
  request.overwritePrompt = true;
  const QString chosen = cv::SaveFileDialog(view.DialogParent(), request);
  if (chosen.isEmpty()) return;
  const std::string target = PathOf(chosen);
  const cv::SaveResult result = cv::WriteFileAtomically(target, text);
  if (result == cv::SaveResult::Saved) {
    BothLogs(cv::Msg(m::PlansSaved) + cv::LoggedFileName(target));
    return;
  }
  const std::string line =
      cv::Format(cv::Msg(result == cv::SaveResult::NotCreated ? m::CouldntCreateFile : m::CouldntWriteFile), target);
  BothLogs(line);
  Box(line, cv::msg::cv3::CvToolsErrorCaption, cv::MsgIcon::Error);
}

}  // namespace cv::xr9

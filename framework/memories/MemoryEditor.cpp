#include "MemoryEditor.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <span>

#include "AtomicFile.h"
#include "Cv3Equip.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"
#include "SaveFailure.h"
#include "Separators.h"
#include "Prompt.h"
#include "ReplyForm.h"
#include "ReplyUse.h"
#include "Serial.h"
#include "Text1252.h"

namespace cv::mem {

namespace {

namespace m = cv::msg::mem;

std::string CurrentDir() { return QDir::currentPath().toLocal8Bit().toStdString(); }

const std::string& ErrorCaption() { return Msg(cv::msg::cv3::CvToolsErrorCaption); }

}  // namespace

MemoryEditor::MemoryEditor(MemoryEquipment& equip, cv::Prompter& prompter, cv::plan::FileChooser& chooser,
                           MemoryView& view, MemoryCodec& codec)
    : equip(equip), codec(codec), prompter(prompter), chooser(chooser), view(view) {
  EnableControls(true);
  EnableEditing(false);
}

void MemoryEditor::Box(const std::string& text, const std::string& caption, cv::MsgIcon icon) {
  // The person is leaving the editor: what the box would tell goes to the log, and the editor goes.
  if (equip.GivenUp()) {
    size_t from = 0;
    for (size_t at = text.find('\n'); ; at = text.find('\n', from)) {
      equip.Log(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    return;
  }
  cv::ShowBox(prompter, text, caption, icon);
}

// ---- state ----

void MemoryEditor::EnableControls(bool on) {
  buttons.close = on;
  buttons.read = on;
  buttons.receive = on && equip.HasPort();
  EnableEditing(on && loaded);
}

void MemoryEditor::EnableEditing(bool on) {
  const bool port = equip.HasPort();
  buttons.edit = on;
  buttons.save = on;
  buttons.send = on && port;
  buttons.sendOne = on && port;
  view.ShowButtons();
}

void MemoryEditor::ClearMemories() { records.fill(codec.Cleared()); }

bool MemoryEditor::UpdateListEntry() {
  const int n = current.number;
  if (n < 1 || n > kMemoryCount) return false;
  MemoryListEntry& e = entries[n - 1];
  e.number = static_cast<uint8_t>(n);
  std::memcpy(e.label, current.label, sizeof e.label);
  e.band = current.band;
  e.freq = current.freq;
  e.units = current.units;
  if (codec.FreqInRange(e.band, e.freq)) return true;
  e.freq = codec.FallbackFreq(e.band);
  return false;
}

const char* MemoryEditor::BandName(char band) {
  return band == 'S' ? "SAT" : band == 'T' ? "TER" : "???";
}

std::string MemoryEditor::ListLine(int i) const {
  const MemoryListEntry& e = entries[i];
  // The list shows the session's mark, as every other number on screen; its file keeps its own.
  std::string freq = cv::Format("%7.2f", e.freq);
  for (char& c : freq)
    if (c == '.') c = cv::ShownDecimalSeparator();
  return cv::Format("%2d %4s %3s ", e.number, std::string(e.label, strnlen(e.label, 4)), BandName(e.band)) + freq;
}

void MemoryEditor::FillMemoryList() {
  listLines.clear();
  for (int i = 0; i < kMemoryCount; ++i) listLines.push_back(ListLine(i));
  listIndex = -1;
  view.ShowList();
}

void MemoryEditor::InsertListLine(int i) {
  auto at = listLines.begin() + std::min<size_t>(static_cast<size_t>(i), listLines.size());
  listLines.insert(at, ListLine(i));
  listIndex = i;
  view.ShowList();
}

void MemoryEditor::SelectLine(int index) {
  listIndex = index >= 0 && index < static_cast<int>(listLines.size()) ? index : -1;
}

bool MemoryEditor::AskToSave() {
  return cv::AskToSaveChanges(prompter, Msg(m::AskSave), Msg(m::CaptionWarning), [this] {
    if (!SaveBtnClick()) return false;
    modified = false;
    return true;
  });
}

bool MemoryEditor::CheckNotLogging() {
  // The "*?DA" reply of the CORVANE-3, CORVANE-4 and CORVANE-PLENAR: the state is the character
  // after "*DA" ('1' while the meter logs), and only those four are read. A reply whose echo the
  // line garbled is asked again; one that stays so is told, and nothing goes to a meter that may
  // be logging. A state that is neither '0' nor '1' ("*DAA1", its 'A' doubled) is asked again
  // too, and read as not logging only when the meter gives it at every ask. An unanswered query
  // lets the send go on.
  const cv::reply::FormedReply asked =
      cv::reply::AskInForm([&](std::string& reply) { return equip.Query("*?DA", reply); },
                           [](const std::string& reply) { return cv::reply::LeadFault(reply, "*DA."); },
                           [](const std::string& reply) { return cv::reply::FlagDoubt(reply, 3); });
  if (asked.TakenAlike()) equip.Log(cv::reply::TakenAlikeLine("*?DA", asked));
  if (!asked.answered) return true;
  if (!asked.InForm()) {
    const std::string text =
        cv::Format(Msg(m::DataLoggerStateGarbled), cv::reply::ShownReply(asked.reply), asked.asked, asked.fault);
    equip.Log(text);
    Box(text, ErrorCaption(), cv::MsgIcon::Error);
    return false;
  }
  if (asked.reply[3] == '1') {
    Box(Msg(m::DataLoggerMode), ErrorCaption(), cv::MsgIcon::Error);
    return false;
  }
  return true;
}

// ---- buttons ----

bool MemoryEditor::CloseBtnClick() { return !modified || AskToSave(); }

bool MemoryEditor::BeginReplacing() {
  if (modified && !AskToSave()) return false;
  return true;
}

bool MemoryEditor::ReadBtnClick() {
  // Nothing changes before a file has been read whole: a cancelled dialog, a file that does not
  // open and one that fails leave the memories, their marks and the buttons as they were.
  if (!BeginReplacing()) return false;
  const std::string path = chooser.OpenFile(Msg(m::CsvFilter), CurrentDir());
  if (path.empty() || !ReadMemoryFile(path)) return false;
  loaded = true;
  modified = false;
  EnableControls(true);
  return true;
}

bool MemoryEditor::ReceiveBtnClick() {
  if (!BeginReplacing()) return false;
  modified = false;
  listLines.clear();
  listIndex = -1;
  view.ShowList();
  ClearMemories();
  loaded = false;
  cv::reply::Transfer transfer;
  const bool received = ReceiveAllMemories();
  TellSpoils(transfer.Spoils());
  if (received) {
    FillMemoryList();
    loaded = true;
  } else if (!receiveTold) {
    // The list shows the memories that came, each whole; what is missing is named with why, and
    // the set stays one that is neither saved nor sent.
    const int missing = static_cast<int>(listLines.size()) + 1;
    std::string why;
    for (const std::string& line : replyReport) why += (why.empty() ? "" : "\n") + line;
    // A record the transfer's end found otherwise names itself (garbledAsked 0).
    const std::string text = !garbledFault.empty() && garbledAsked == 0 ? garbledFault
                             : !garbledFault.empty() ? cv::Format(Msg(m::ReceiveGarbled), missing, garbledAsked, garbledFault)
                             : !cameInstead.empty() ? cv::Format(Msg(m::ReceiveCameInstead), missing, cameInstead)
                             : why.empty()          ? cv::Format(Msg(m::ReceiveMissing), missing)
                                                    : cv::Format(Msg(m::ReceiveRefused), missing, why);
    Box(Msg(m::ReceiveError) + "\n" + text, ErrorCaption(), cv::MsgIcon::Error);
  }
  EnableControls(true);
  return received;
}

bool MemoryEditor::SaveBtnClick() {
  bool saved = false;
  if (loaded) {
    std::string path = chooser.SaveFile(Msg(m::CsvFilter), "csv", CurrentDir());
    if (!path.empty() && WriteMemoryFile(path)) {
      FillMemoryList();
      loaded = true;
      modified = false;
      saved = true;
    }
  }
  EnableControls(true);
  return saved;
}

int MemoryEditor::EditBtnClick() {
  if (!loaded || listLines.empty()) return -1;
  if (listIndex < 0) {
    listIndex = 0;
    view.ShowList();
  }
  LoadCurrentRecord(records[listIndex]);
  return listIndex;
}

void MemoryEditor::MemoryEdited(int index) {
  if (index < 0 || index >= kMemoryCount) return;
  modified = true;
  StoreCurrentRecord(records[index]);
  UpdateListEntry();
  FillMemoryList();
  listIndex = index;
  view.ShowList();
}

void MemoryEditor::SendBtnClick() {
  if (!equip.HasPort()) return;
  // The writes and their read-backs are one transfer: what the line showed on one memory widens
  // the budget of the next.
  const cv::reply::Transfer transfer;
  const bool sent = loaded && MaySend() && SendAllMemories();
  TellSpoils(transfer.Spoils());
  if (sent) {
    FillMemoryList();
    loaded = true;
  }
  EnableControls(true);
}

void MemoryEditor::SendOneBtnClick() {
  if (!equip.HasPort() || !loaded || listLines.empty()) return;
  if (listIndex < 0) {
    listIndex = 0;
    view.ShowList();
  }
  const cv::reply::Transfer transfer;
  SendOne(listIndex);
  TellSpoils(transfer.Spoils());
}

void MemoryEditor::TellSpoils(const cv::reply::LineSpoils& spoils) {
  const std::string told = spoils.Told();
  if (!told.empty()) equip.Log(told);
  view.ShowLineNote(told);
}

void MemoryEditor::SendOne(int index) {
  LoadCurrentRecord(records[index]);
  // A meter whose options are checked is asked about its logger before its options, as for
  // Send All; the CORVANE-3 and CORVANE-4 ask only once the record is known to be whole.
  const bool checked = codec.ChecksCompatibility();
  if (!codec.BeginSendOne(equip)) {
    // The meter did not answer its version query; the host log is behind the modal editor. A lost
    // line the port's box told is logged as such, and a wait the person gave up was logged by the
    // wait: the meter was not found missing.
    const int told = equip.ToldFailure();
    if (told == cv::msg::CauseLineLost)
      equip.Log(Msg(cv::msg::CauseLineLost));
    else if (!told)
      Box(Msg(cv::msg::cv4mem::SendOneNoEquip), ErrorCaption(), cv::MsgIcon::Error);
    return;
  }
  if ((checked && !MaySend()) || !CheckCompatible(index, 1)) return;
  std::string text = EncodeMemoryRecord();
  if (!Sendable(text)) {
    SendStopped(index + 1, true, m::CauseBadLength);
    return;
  }
  if (!checked && !MaySend()) return;
  if (!SendRecord(index + 1, text, true)) return;
  equip.Log(cv::Format(Msg(m::MemorySent), index + 1));
}

bool MemoryEditor::SendRecord(int number, const std::string& text, bool one) {
  for (int sent = 1;; ++sent) {
    if (!equip.SendCommand(text)) {
      // The log line and the box tell the same cause: a silent meter did not refuse the memory.
      const bool refused = equip.LastRefused();
      // Given up, the meter was not found refusing: the stop's cause says what happened.
      const int told = equip.ToldFailure();
      if (!told) {
        equip.Log(one ? Msg(refused ? m::NotAccepted : m::NotAnswered)
                      : cv::Format(Msg(refused ? m::NotAcceptedNumber : m::NotAnsweredNumber), number));
        equip.Log(text);
      }
      SendStopped(number, one, refused ? m::CauseRefused : told ? told : m::CauseSilent,
                  !refused && equip.GivenUp() && equip.LineWentOut());
      return false;
    }
    // A doubled and a dropped byte on the way in keep the line's length and form: no answer of
    // the meter shows the record it stored damaged, only reading it back. The meter answers with
    // the query's echo and whatever it holds, so the echo is the reply's form; a record that
    // does not decode, or one other than sent, may be the line's doing on the way back and is
    // asked again before it counts, as a damaged reply would otherwise send a whole record
    // again. One that comes alike at every ask is the meter's copy, held otherwise even when it
    // no longer decodes (a measure moved so that it no longer fits the record's length).
    const std::string query = codec.QueryCommand(number);
    std::string echo = query;
    echo.erase(std::remove(echo.begin(), echo.end(), '?'), echo.end());
    // A write's read-back is asked within the transfer's budget: a bad line spoils a good share
    // of them, and a copy that comes alike is the meter's whatever the line showed.
    const cv::reply::FormedReply back = cv::reply::AskValue(
        cv::reply::Use::Compared, [&](std::string& reply) { return equip.Query(query, reply); },
        [&](const std::string& reply) {
          std::string lead = reply.substr(0, echo.size());
          for (char& c : lead) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return cv::reply::LeadFault(lead, echo);
        },
        [&](const std::string& reply) {
          MemoryRecord probe = records[number - 1];
          const DecodedMemory d = codec.Decode(reply, probe);
          return d.complete ? std::string() : d.fault.empty() ? Msg(m::BadSrAnswer) : d.fault;
        },
        [&](const std::string& reply) { return !HoldsSent(reply, number, text); });
    if (back.InForm() && HoldsSent(back.reply, number, text)) return true;
    if (!back.InForm()) {
      if (const int told = equip.ToldFailure()) {
        SendStopped(number, one, told, true);
        return false;
      }
      const std::string why = back.answered ? back.fault : Msg(m::CauseSilent);
      Stopped(cv::Format(Msg(one ? m::SendOneUnreadBack : m::SendAllUnreadBack), number, why));
      return false;
    }
    if (sent > kSendAgainHeldOtherwise) {
      Stopped(cv::Format(Msg(one ? m::SendOneHeldOtherwise : m::SendAllHeldOtherwise), number, sent));
      return false;
    }
    cv::line::NoteSpoiled();
    equip.Log(cv::Format(Msg(m::HeldOtherwise), number, cv::reply::ShownReply(back.reply, kMaxShownReply)));
  }
}

bool MemoryEditor::HoldsSent(const std::string& reply, int number, const std::string& sent) const {
  MemoryRecord probe = records[number - 1];
  const DecodedMemory d = codec.Decode(reply, probe);
  return d.complete && d.index == number - 1 && codec.Encode(probe) == sent;
}

void MemoryEditor::Stopped(const std::string& text) {
  Gauge(0);
  equip.Log(text);
  Box(text, ErrorCaption(), cv::MsgIcon::Error);
}

void MemoryEditor::SendStopped(int number, bool one, int causeId, bool mayBeTaken) {
  Gauge(0);
  // Given up once its line had gone out, the memory was not awaited, not refused: the meter may
  // hold it.
  const int what = mayBeTaken ? (one ? cv::msg::SendOneMayBeTaken : cv::msg::SendStoppedMayBeTaken)
                              : (one ? m::SendOneFailed : m::SendStoppedAt);
  // The port's box told the lost line: where the send stopped goes to the log, with that cause.
  if (causeId == cv::msg::CauseLineLost) {
    equip.Log(cv::Format(Msg(what), number));
    equip.Log(Msg(causeId));
    return;
  }
  Box(cv::Format(Msg(what), number) + "\n" + Msg(causeId), ErrorCaption(), cv::MsgIcon::Error);
}

// ---- the instrument ----

bool MemoryEditor::MaySend() {
  return codec.MaySend(equip, [this] { return CheckNotLogging(); });
}

bool MemoryEditor::CheckCompatible(int first, int count) {
  const bool all = count > 1;
  const Compatibility verdict =
      codec.Compatible(std::span<const MemoryRecord>(records).subspan(first, count), first, equip);
  if (verdict == Compatibility::Taken) return true;
  // Send One ends at an unanswered option query, whose box has said why; Send All still says
  // that nothing goes out.
  if (verdict == Compatibility::OptionsUnread && !all) return false;
  const auto [text, caption] = codec.IncompatibleBox(all);
  Box(Msg(text), Msg(caption), cv::MsgIcon::Warning);
  return false;
}

bool MemoryEditor::Sendable(const std::string& text) {
  // A value that failed its check can widen a field; such a record would reach the instrument
  // misaligned.
  if (codec.Sendable(text, current)) return true;
  equip.Log(Msg(codec.BadLengthMessage()));
  equip.Log(text);
  return false;
}

bool MemoryEditor::DecodeMemoryRecord(const std::string& reply, int number) {
  replyReport.clear();
  MemoryRecord record = records[number - 1];
  DecodedMemory d = codec.Decode(reply, record);
  if (!d.complete) {
    replyReport = codec.RefusedReplyLines(reply);
    for (const std::string& line : replyReport) equip.Log(line);
    return false;
  }
  // A reply for another memory would fill a slot the list does not show.
  if (d.index != number - 1) {
    replyReport = {cv::Format(Msg(m::ReplyOtherMemory), number, d.numberText)};
    equip.Log(replyReport.front());
    return false;
  }
  records[number - 1] = record;
  if (d.errors.none()) return true;
  replyReport = codec.ErrorLines(d.errors, record, d.index);
  for (const std::string& line : replyReport) equip.Log(line);
  return false;
}

void MemoryEditor::ReportMemoryErrors(const MemErrors& errors, const MemoryRecord& record, int index) {
  for (const std::string& line : codec.ErrorLines(errors, record, index)) equip.Log(line);
}

// A Receive the person gave up was logged by the wait with its cause, and a lost line told by the
// port's box: the log says that once, and no line blames the meter for it.
bool MemoryEditor::ReceiveFailureTold(int number) {
  receiveTold = equip.ToldFailure();
  if (receiveTold && receiveTold != cv::msg::CauseGivenUp) {
    equip.Log(cv::Format(Msg(m::ReceiveMissing), number));
    equip.Log(Msg(receiveTold));
  }
  return receiveTold != 0;
}

bool MemoryEditor::ReceiveAllMemories() {
  replyReport.clear();
  garbledFault.clear();
  garbledAsked = 0;
  cameInstead.clear();
  receiveTold = 0;
  Gauge(0);
  if (!equip.CheckVersion()) {
    if (!ReceiveFailureTold(1)) equip.Log(Msg(m::ReceiveNoEquip));
    return false;
  }
  equip.Log(Msg(m::Receiving));
  codec.ChooseForm(equip);
  for (int n = 1; n <= kMemoryCount; ++n) {
    Gauge(n * 100 / kMemoryCount);
    const std::string command = codec.QueryCommand(n);
    // A reply out of the meter's form (a byte doubled or dropped on the line) is asked again;
    // nothing of it is decoded. One in form is verified by the line's evidence (a doubled and a
    // dropped byte inside a field keep the form: cv::reply::AskValue); one with fields out of
    // range is taken only when the meter gives it alike at every ask (RangeDoubt).
    // The record decoded into its slot and the list's entry: false when the list refuses it. A
    // record taken at one ask is decoded again should the transfer's end find the meter holds it
    // otherwise.
    const auto take = [this, n](const std::string& reply, bool& whole) {
      whole = DecodeMemoryRecord(reply, n);
      if (!whole) equip.Log(cv::Format(Msg(m::BadData), n));
      LoadCurrentRecord(records[n - 1]);
      return UpdateListEntry();
    };
    const cv::reply::FormedReply asked = cv::reply::AskValue(
        cv::reply::Use::Kept, [this, command](std::string& reply) { return equip.Query(command, reply); },
        [this, n](const std::string& reply) {
          MemoryRecord probe = records[n - 1];
          const DecodedMemory d = codec.Decode(reply, probe);
          if (d.complete) return std::string();
          equip.Log(cv::Format(Msg(m::ReplyGarbled), n, d.fault));
          equip.Log(cv::reply::ShownReply(reply, kMaxShownReply));
          return d.fault.empty() ? Msg(m::BadSrAnswer) : d.fault;
        },
        [this, n](const std::string& reply) {
          MemoryRecord probe = records[n - 1];
          const DecodedMemory d = codec.Decode(reply, probe);
          return RangeDoubt(d, codec.ErrorLines(d.errors, probe, n - 1), n);
        },
        nullptr,
        [take](const std::string& reply) {
          bool whole = false;
          return take(reply, whole);
        },
        command);
    if (asked.TakenAlike()) equip.Log(cv::reply::TakenAlikeLine(command, asked));
    if (!asked.answered) {
      replyReport.clear();
      if (!ReceiveFailureTold(n)) {
        equip.Log(cv::Format(Msg(m::AskError), n));
        // Bytes that came without making a whole answer are told: the meter is not silent.
        if (!asked.reply.empty() && asked.reply != command) {
          cameInstead = cv::reply::ShownReply(asked.reply);
          equip.Log(cv::Format(Msg(m::AskCameInstead), n, cameInstead));
        }
      }
      return false;
    }
    if (!asked.fault.empty()) {
      garbledFault = asked.fault;
      garbledAsked = asked.asked;
      return false;
    }
    bool whole = false;
    if (!take(asked.reply, whole)) {
      // The memory came but is not taken: its reply's lines say why (a frequency only the list's
      // range refuses is named as the record's checks name it).
      if (whole || replyReport.empty()) {
        MemErrors frequency;
        frequency.set(IsSatelliteBand(current.band) ? ErrFreqSat : ErrFreqTer);
        replyReport = codec.ErrorLines(frequency, current, n - 1);
      }
      return false;
    }
    InsertListLine(n - 1);
  }
  if (cv::reply::Transfer* transfer = cv::reply::Transfer::Current(); transfer && !transfer->Confirm()) {
    garbledFault = transfer->Fault();
    garbledAsked = 0;
    equip.Log(garbledFault);
    return false;
  }
  equip.Log(Msg(m::ReceiveComplete));
  Gauge(100);
  listIndex = 0;
  view.ShowList();
  return true;
}

bool MemoryEditor::SendAllMemories() {
  if (!equip.CheckVersion()) {
    // Given up, the meter was not found wanting: the person left before it answered.
    const int told = equip.ToldFailure();
    const int why = told ? told : m::SendNoEquip;
    equip.Log(Msg(why));
    if (!told) Box(Msg(why), ErrorCaption(), cv::MsgIcon::Error);
    return false;
  }
  codec.ChooseForm(equip);
  if (!CheckCompatible(0, kMemoryCount)) return false;
  Gauge(0);
  equip.Log(Msg(m::Sending));
  for (int n = 1; n <= kMemoryCount; ++n) {
    Gauge(n * 100 / kMemoryCount);
    LoadCurrentRecord(records[n - 1]);
    std::string text = EncodeMemoryRecord();
    if (!Sendable(text)) {
      SendStopped(n, false, m::CauseBadLength);
      return false;
    }
    if (!SendRecord(n, text, false)) return false;
  }
  equip.Log(Msg(m::SendComplete));
  Gauge(100);
  return true;
}

// ---- files ----

std::string MemoryEditor::FormatFileRow() const {
  return codec.FormatFileRow(current, equip.DecimalSeparator(), equip.ListSeparator());
}

bool MemoryEditor::ParseFileRow(const std::vector<std::string>& fields, int position) {
  rowReport.clear();
  MemoryRecord record = records[position - 1];
  ParsedRow p = codec.ParseFileRow(fields, record);
  // A row for another memory would fill a slot the list does not show.
  if (!p.numberOk || p.index != position - 1) {
    rowReport = {cv::Format(Msg(m::RowOtherMemory), position, p.numberText)};
    equip.Log(rowReport.front());
    return false;
  }
  records[position - 1] = record;
  if (p.errors.none()) return true;
  rowReport = codec.ErrorLines(p.errors, record, p.index);
  for (const std::string& line : rowReport) equip.Log(line);
  return false;
}

bool MemoryEditor::ReadMemoryFile(const std::string& path) {
  QFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.open(QIODevice::ReadOnly)) {
    Box(Msg(m::CannotRead), Msg(m::CaptionWarning), cv::MsgIcon::Error);
    return false;
  }
  return ReadMemoryText(file.readAll().toStdString(), cv::LoggedFileName(path));
}

bool MemoryEditor::ReadMemoryText(const std::string& content, const std::string& fileName) {
  equip.Log(cv::Format(Msg(m::Reading), fileName));
  Gauge(0);
  // Refused before any row is taken: a binary file, whose bytes would be shown as a row's fault,
  // and another family's file, whose codes would be read with this family's meaning.
  std::string refusal;
  if (const int binary = cv::plan::FirstBinaryLine(content)) {
    refusal = cv::plan::NotTextFileText(fileName, binary);
  } else if (const std::vector<std::string> legend = SpecInvLegend(content); !legend.empty()) {
    const std::vector<std::string> own = SpecInvLegend(WriteFileHeader());
    if (!SameSpecInvCoding(legend, own, equip.ListSeparator())) {
      auto lines = [](const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& line : v) out += (out.empty() ? "" : "\n") + line;
        return out;
      };
      refusal = cv::Format(Msg(m::OtherFamilyFile), lines(legend), lines(own));
    }
  }
  if (!refusal.empty()) {
    equip.Log(refusal);
    equip.Log(Msg(m::ReadFailed));
    Box(cv::Format(Msg(m::ReadFailedBox), fileName, refusal), ErrorCaption(), cv::MsgIcon::Warning);
    return false;
  }
  // The file fills a set of its own; the memories, their list and its selection are replaced
  // only once every row has been taken, so a file that fails part way loses the user nothing.
  const auto keptRecords = records;
  const auto keptEntries = entries;
  const MemoryRecord keptCurrent = current;
  ClearMemories();
  const std::vector<std::string> lines = codec.FileLines(content);
  size_t at = 0;
  std::optional<std::string> last;
  std::string reason;
  // Rows taken with values outside their ranges, one line each, told once the read is done.
  std::vector<std::string> warnings;
  for (int i = 1; i <= kMemoryCount && reason.empty(); ++i) {
    Gauge(i * 100 / kMemoryCount);
    while (at < lines.size() && codec.SkippedFileLine(lines[at])) ++at;
    if (at < lines.size()) {
      last = lines[at++];
    } else if (!codec.RepeatsLastRow() || !last) {
      reason = cv::Format(Msg(m::FileEndsBefore), i);
      break;
    }
    const bool clean =
        ParseFileRow(SplitFileRow(codec.RowText(*last), codec.FileColumns(), equip.ListSeparator(),
                                  [this](const std::string& line) { return equip.SplitFields(line); }),
                     i);
    LoadCurrentRecord(records[i - 1]);
    if (UpdateListEntry()) {
      if (!clean) {
        std::string line;
        for (const std::string& part : rowReport) line += part;
        warnings.push_back(line);
      }
      continue;
    }
    // The row's own lines say which memory and which field (a row with no number of its own
    // fails here too, named by its position); a frequency only the list's range refuses is
    // named as the row's checks name it.
    std::vector<std::string> report = rowReport;
    if (report.empty()) {
      MemErrors frequency;
      frequency.set(IsSatelliteBand(current.band) ? ErrFreqSat : ErrFreqTer);
      report = codec.ErrorLines(frequency, current, i - 1);
    }
    for (const std::string& line : report) reason += line;
  }
  const bool ok = reason.empty();
  equip.Log(Msg(ok ? m::ReadComplete : m::ReadFailed));
  Gauge(ok ? 100 : 0);
  if (ok) {
    FillMemoryList();
    if (!warnings.empty()) {
      // The memories are taken as they stand; the person learns which ones hold what.
      constexpr size_t kShown = 10;
      std::string listed;
      for (size_t w = 0; w < warnings.size() && w < kShown; ++w) listed += "\n" + warnings[w];
      if (warnings.size() > kShown)
        listed += "\n" + cv::Format(Msg(m::ReadWarningsMore), static_cast<int>(warnings.size() - kShown));
      Box(cv::Format(Msg(m::ReadWarnings), fileName) + listed, Msg(m::CaptionWarning), cv::MsgIcon::Warning);
    }
    return true;
  }
  records = keptRecords;
  entries = keptEntries;
  current = keptCurrent;
  Box(cv::Format(Msg(m::ReadFailedBox), fileName, reason), ErrorCaption(), cv::MsgIcon::Warning);
  return false;
}

bool MemoryEditor::WriteMemoryFile(const std::string& path) {
  const std::string name = cv::LoggedFileName(path);
  for (const MemoryRecord& r : records) {
    std::string text = codec.Unwritable(r);
    if (text.empty()) continue;
    equip.Log(text);
    Box(text, ErrorCaption(), cv::MsgIcon::Warning);
    return false;
  }
  Gauge(0);
  std::string content = WriteFileHeader();
  for (int n = 1; n <= kMemoryCount; ++n) {
    Gauge(n * 100 / kMemoryCount);
    LoadCurrentRecord(records[n - 1]);
    content += FormatFileRow() + "\n";
  }
  std::string error;
  const cv::SaveResult saved = cv::WriteFileAtomically(path, content, &error);
  if (saved != cv::SaveResult::Saved) {
    const std::string text =
        cv::SaveFailureText({m::SaveNotCreated, m::SaveNotCreatedKept, m::SaveNotWritten, m::SaveNotWrittenKept},
                            saved, path, name, error);
    equip.Log(text);
    Box(saved == cv::SaveResult::NotWritten ? text : text + Msg(m::NotInUse), ErrorCaption(), cv::MsgIcon::Warning);
    Gauge(0);
    return false;
  }
  equip.Log(cv::Format(Msg(m::Writing), name));
  equip.Log(Msg(m::WriteComplete));
  Gauge(100);
  return true;
}

}  // namespace cv::mem

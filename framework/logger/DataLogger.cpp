#include "DataLogger.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "AppServices.h"
#include "Cv3Equip.h"
#include "Format.h"
#include "MemoryRecord.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"
#include "Serial.h"

namespace cv::logger {

namespace msg = cv::msg::logger;

TDataLogger::TDataLogger(TCv3Equip& equipment, TDataLoggerView& view, const TLoggerFamily& family)
    : equipment(equipment), view(view), family(family) {
  equipment.GetSeparators(decimalSeparator, listSeparator);
  for (int i = 0; i < kItems; ++i) {
    testPoints[i].number = static_cast<uint8_t>(i + 1);
    testPoints[i].name = "TP" + std::to_string(i + 1);
  }
}

bool TDataLogger::ReadsTimeStamps() const {
  return family.timeStampVersion <= 0 || version >= family.timeStampVersion;
}

void TDataLogger::Log(int id) const { equipment.Log(cv::Msg(id)); }

// After step k of 99 the gauge shows k x 100 / 99.
void TDataLogger::Step(int& count) {
  ++count;
  view.SetGauge(count * 100 / kItems);
  view.Repaint();
}

bool TDataLogger::Query(const char* format, int a, int b, std::string& reply) {
  char command[32];
  std::snprintf(command, sizeof command, format, a, b);
  lastQuery = command;
  char buffer[kReplyBufferSize];
  const bool ok = equipment.Query(command, buffer);
  reply = buffer;
  return ok;
}

bool TDataLogger::QueryStatus(const char* format, int n, std::string& reply) {
  const cv::reply::FormedReply got = AskStatusReply([&](std::string& line) { return Query(format, n, 0, line); });
  // The flag as the decoders read it: selected only for a '0'.
  const bool memory = std::strstr(format, "DSM") != nullptr;
  const bool selected = got.reply.size() >= 4 && got.reply[3] == '0';
  const int id = memory ? (selected ? msg::DlReadMemorySelected : msg::DlReadMemoryNotSelected)
                        : (selected ? msg::DlReadTPSelected : msg::DlReadTPNotSelected);
  return Taken(got, reply, cv::Format(cv::Msg(id), n));
}

bool TDataLogger::QueryInForm(const char* format, int a, int b, const std::function<std::string(const std::string&)>& fault,
                              std::string& reply, const std::function<std::string(const std::string&)>& doubt,
                              const std::function<bool(const std::string&)>& retake) {
  // Asked again at the transfer's end when it met doubt: the ask holds its own query.
  const auto ask = [this, format, a, b](std::string& line) { return Query(format, a, b, line); };
  char command[32];
  std::snprintf(command, sizeof command, format, a, b);
  return Taken(cv::reply::AskValue(cv::reply::Use::Kept, ask, fault, doubt, nullptr, retake, command), reply);
}

bool TDataLogger::Confirmed(cv::reply::Transfer& transfer) {
  if (transfer.Confirm()) return true;
  failedWhy = transfer.Fault();
  equipment.Log(failedWhy);
  return false;
}

void TDataLogger::TellSpoils(const cv::reply::LineSpoils& spoils) {
  const std::string told = spoils.Told();
  if (!told.empty()) equipment.Log(told);
  view.ShowLineNote(told);
}

bool TDataLogger::Taken(const cv::reply::FormedReply& got, std::string& reply, const std::string& reading) {
  reply = got.reply;
  if (got.TakenAlike()) equipment.Log(cv::reply::TakenAlikeLine(lastQuery, got, reading));
  if (got.InForm() || !got.answered) return got.answered;
  failedWhy = got.fault;
  equipment.Log(cv::reply::ShownReply(reply));
  return false;
}

bool TDataLogger::ReadMemories() {
  view.ShowMemoryNumber(0);
  int count = 0;
  Log(msg::DlReadingMemories);
  bool ok = true;
  std::string reply;
  for (int n = 1; n <= kItems; ++n) {
    view.ShowMemoryNumber(n);
    Step(count);
    view.PumpMessages();
    if (cancel) {
      ok = false;
      break;
    }
    failedMemory = n;
    failedWhy.clear();
    // A record out of the meter's form (a byte doubled or dropped on the line) is asked again;
    // nothing of it is shown. One in form is taken only when a second ask brings it alike; one
    // with fields out of range only when the meter gives it alike at every ask
    // (cv::mem::MemoryReplyDoubt).
    const auto parse = [this](const std::string& line) {
      ParseMemoryReply(line, memories, [this](const std::string& text) { equipment.Log(text); }, family);
      return true;
    };
    if (!(ok = QueryInForm(
              "*?SR%02X", n, 0, [this](const std::string& line) { return MemoryReplyFault(line, family); }, reply,
              [this](const std::string& line) { return cv::mem::MemoryReplyDoubt(line, family.memoryForm); }, parse)))
      break;
    parse(reply);
    if (!(ok = QueryStatus("*?DSM%02X", n, reply))) break;
    // A flag the meter writes shorter than its form fails this memory; only the last one's
    // failure fails the names.
    if (!(ok = ParseMemoryStatus(reply, memories[n - 1]))) failedWhy = StatusReplyFault(reply);
  }
  if (ok) {
    failedMemory = 0;
    view.ShowMemoryNumber(0);
  }
  return ok;
}

bool TDataLogger::ReadTPs() {
  Log(msg::DlReadingTPs);
  view.ShowTPNumber(0);
  int count = 0;
  bool ok = family.timeStampVersion <= 0 || equipment.ReadVersion(version);
  std::string reply;
  for (int n = 1; ok && n <= kItems; ++n) {
    view.ShowTPNumber(n);
    Step(count);
    view.PumpMessages();
    if (cancel) {
      ok = false;
      break;
    }
    TLoggerTP& tp = testPoints[n - 1];
    failedTP = n;
    if (!(ok = QueryStatus("*?DST%02X", n, reply))) break;
    tp.selected = ParseTPStatus(reply);
    tp.name = "TP" + std::to_string(n);
    tp.timeStamp.clear();
    if (ReadsTimeStamps()) {
      const auto stamp = [&tp](const std::string& line) {
        tp.timeStamp = line.substr(3, kTimeStampLength);
        return true;
      };
      if (!(ok = QueryInForm("*?TP%02X", n, 0, TimeStampReplyFault, reply, TimeStampReplyDoubt, stamp))) break;
      stamp(reply);
    }
    tp.number = static_cast<uint8_t>(n);
  }
  if (ok) failedTP = 0;
  view.ShowTPNumber(0);
  return ok;
}

bool TDataLogger::ReadNames() {
  // The replies land in the tables as they come, so the tables the person has are kept aside
  // until both reads are known good.
  const MemoryTable keptMemories = memories;
  const TPTable keptTPs = testPoints;
  const float keptVersion = version;
  failedMemory = failedTP = 0;
  failedWhy.clear();
  cancel = false;
  cv::reply::Transfer transfer;
  const bool ok = ReadMemories() && ReadTPs() && Confirmed(transfer);
  TellSpoils(transfer.Spoils());
  if (!ok) {
    memories = keptMemories;
    testPoints = keptTPs;
    version = keptVersion;
  }
  // Names that did not come are no names: the next Receive Data asks for them again.
  namesReceived = ok;
  return ok;
}

int TDataLogger::CountSelectedTPs() {
  wantedTPs.clear();
  for (int i = 0; i < kItems; ++i)
    if (testPoints[i].selected || allTPs) wantedTPs.push_back(i);
  return static_cast<int>(wantedTPs.size());
}

int TDataLogger::CountSelectedMemories() {
  wantedMemories.clear();
  for (int i = 0; i < kItems; ++i)
    if (memories[i].selected || allMemories) wantedMemories.push_back(i);
  return static_cast<int>(wantedMemories.size());
}

bool TDataLogger::IsTPSelected(int number) const {
  return number >= 1 && number <= kItems && (allTPs || testPoints[number - 1].selected);
}

bool TDataLogger::IsMemorySelected(int number) const {
  return number >= 1 && number <= kItems && (allMemories || memories[number - 1].selected);
}

int TDataLogger::NextSelectedTP(int line) const {
  for (int i = line + 1; i < kItems; ++i)
    if (IsTPSelected(i + 1)) return i;
  for (int i = 0; i <= line && i < kItems; ++i)
    if (IsTPSelected(i + 1)) return i;
  return -1;
}

void TDataLogger::UnselectTPs() {
  for (TLoggerTP& tp : testPoints) tp.selected = false;
  wantedTPs.clear();
}

void TDataLogger::UnselectMemories() {
  for (TLoggerMemory& m : memories) m.selected = false;
  wantedMemories.clear();
}

bool TDataLogger::AllocDataTable() {
  pending.reset();
  try {
    auto d = std::make_shared<TLoggerDownload>();
    d->family = &family;
    d->timeColumns = ReadsTimeStamps();
    d->wantedTPs = wantedTPs;
    d->wantedMemories = wantedMemories;
    for (int m : wantedMemories) d->memories.push_back(memories[m]);
    for (int t : wantedTPs) d->timeStamps.push_back(testPoints[t].timeStamp);
    d->cells.assign(wantedMemories.size(), std::vector<std::string>(wantedTPs.size()));
    pending = std::move(d);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

TDataLogger::DataResult TDataLogger::ReadData() {
  cancel = false;
  view.SetGauge(0);
  Log(msg::DlReadingData);
  view.ShowMemoryNumber(0);
  view.ShowTPNumber(0);
  bool failed = false;
  int count = 0;
  int tpOrdinal = -1;
  std::string reply;
  failedMemory = failedTP = 0;
  failedWhy.clear();
  TLoggerDownload& d = *pending;
  cv::reply::Transfer transfer;
  for (int t = 1; t <= kItems && !failed && !cancel; ++t) {
    view.ShowTPNumber(t);
    Step(count);
    if (!IsTPSelected(t)) continue;
    ++tpOrdinal;
    int memOrdinal = -1;
    for (int m = 1; m <= kItems; ++m) {
      view.ShowMemoryNumber(m);
      if (!IsMemorySelected(m)) continue;
      ++memOrdinal;
      // The cell a value lands in, again should the transfer's end find the meter holds it otherwise.
      const auto cell = [this, &d, m, memOrdinal, tpOrdinal](const std::string& line) {
        if (memOrdinal < d.MemoryCount() && tpOrdinal < d.TPCount())
          d.cells[memOrdinal][tpOrdinal] = ParseDataReply(memories[m - 1], line, decimalSeparator, family);
        return true;
      };
      const auto ask = [this, m, t](std::string& line) { return Query("*?DL%02X%02X", m, t, line); };
      if (!Taken(AskDataReply(ask, cell, cv::Format("*?DL%02X%02X", m, t)), reply)) {
        // Cancel pressed while the meter kept this query waiting: the download was stopped.
        if (cancel && failedWhy.empty()) break;
        failedMemory = m;
        failedTP = t;
        failed = true;
        break;
      }
      // The wanted lists were built by the same rule, so the ordinals stay inside the table.
      cell(reply);
    }
    view.PumpMessages();
  }
  // Values taken at one ask before the line showed doubt are asked again before it is done.
  if (!failed && !cancel && !Confirmed(transfer)) failed = true;
  DataResult result;
  if (failed) {
    Log(msg::DlFailed);
    result = DataResult::Failed;
  } else if (cancel) {
    Log(msg::DlStopped);
    result = DataResult::Stopped;
  } else {
    cv::Beep();
    Log(msg::DlDone);
    view.SetGauge(100);
    result = DataResult::Done;
    download = pending;
  }
  TellSpoils(transfer.Spoils());
  // A download with cells that never came would save as if whole: only a whole one is kept.
  pending.reset();
  view.ShowMemoryNumber(0);
  view.ShowTPNumber(0);
  return result;
}

}  // namespace cv::logger

#include "TSpectrumSweep.h"
#include "Pll.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "Messages.h"
#include "MsgIds.h"
#include "Format.h"
#include "NumFormat.h"
#include "ReplyForm.h"

namespace msg = cv::msg;

void TSpectrumMeas::SetName(const std::string& text) {
  std::memset(name, 0, sizeof name);
  std::strncpy(name, text.c_str(), sizeof name - 1);
}

TSpectrumSweep::TSpectrumSweep(TSpectrumLink& link, TSpectrumView& view, const TSpectrumProfile& profile)
    : profile(profile), link(link), view(view) {
  InitDefaults();
}

void TSpectrumSweep::Log(int id) {
  if (id) link.Log(cv::Msg(id));
}

void TSpectrumSweep::LogFailure(int id) {
  if (!link.ToldFailure()) Log(id);
}

void TSpectrumSweep::InitDefaults() {
  finalFreq = profile.defaultFinal;
  initialFreq = profile.defaultInitial;
  stepFreq = profile.defaultStep;
  timeStep = 5;
  snapshots = allocatedSnapshots = 1;
  currentFreq = initialFreq;
  snapNo = 1;
  countdown = timeStep;
  meas.status1 = '=';
  meas.status2 = '+';
  meas.level = 0;
  meas.SetName(cv::Msg(msg::SpecLevel));
  points = 15;
  pointIndex = 0;
  levels.clear();
  haveLevels = false;
  snapTimes.clear();
  haveSnapTimes = false;
  running = stopRequested = busy = stopEnding = false;
  bandGap = profile.bandGap;
}

void TSpectrumSweep::SetState(int newState) {
  view.ApplyState(state, true);
  state = newState;
  view.ApplyState(state, false);
}

void TSpectrumSweep::AdjustFinalFreq() {
  int32_t n = static_cast<int32_t>(std::trunc((finalFreq - initialFreq) / stepFreq + 0.01));
  finalFreq = initialFreq + static_cast<float>(n) * stepFreq;
}

bool TSpectrumSweep::ValidateSettings() {
  bool ok = CheckRangeAndPoints();
  const std::string& caption = cv::Msg(msg::SpecBoxCaption);
  if (points > 250) {
    stepFreq = static_cast<float>(
        std::ceil((finalFreq - initialFreq) / static_cast<double>(pictureWidth - 1) * 10) * 0.1);
    view.ErrorBox(caption, cv::FormatStyled({.negativeZero = true}, cv::Msg(msg::SpecTooManyPoints), points,
                                            double{stepFreq}));
    view.DataToEdit();
    ok = false;
  }
  return ok;
}

void TSpectrumSweep::FreeTables() {
  levels.clear();
  levels.shrink_to_fit();
  haveLevels = false;
  snapTimes.clear();
  snapTimes.shrink_to_fit();
  haveSnapTimes = false;
}

void TSpectrumSweep::AllocTables() {
  allocatedSnapshots = snapshots;
  const size_t count = static_cast<size_t>(snapshots);
  auto allocate = [this](size_t bytes) {
    if (bytes > tableByteLimit) throw std::bad_alloc();
  };
  try {
    allocate(count * static_cast<size_t>(points) * sizeof(float));
    levels.assign(static_cast<size_t>(snapshots), std::vector<float>(static_cast<size_t>(points), 0.0f));
    haveLevels = true;
  } catch (const std::bad_alloc&) {
    levels.clear();
    haveLevels = false;
    Log(msg::SpecAllocLevels);
    view.ErrorBox(cv::Msg(msg::SpecErrorCaption), cv::Msg(msg::SpecAllocBox));
  }
  try {
    allocate(count * sizeof(std::string));
    snapTimes.assign(static_cast<size_t>(snapshots), std::string());
    haveSnapTimes = true;
  } catch (const std::bad_alloc&) {
    snapTimes.clear();
    haveSnapTimes = false;
    Log(msg::SpecAllocTimes);
    view.ErrorBox(cv::Msg(msg::SpecErrorCaption), cv::Msg(msg::SpecAllocBox));
  }
}

float TSpectrumSweep::NextFreq(float mhz) const {
  float next = mhz + stepFreq;
  if (mhz <= 862.0 && next > 862.0) return next + bandGap;
  return next;
}

std::vector<float> TSpectrumSweep::SweptFrequencies() const {
  std::vector<float> out;
  if (quickRun) {
    // The instrument's own sweep steps linearly from the initial frequency, one value for each
    // point it gives.
    for (int32_t i = 0; i < std::min(points, quickPoints); ++i)
      out.push_back(initialFreq + static_cast<float>(i) * stepFreq);
    return out;
  }
  for (float f = initialFreq; f <= finalFreq && static_cast<int32_t>(out.size()) < points;
       f = NextFreq(f))
    out.push_back(f);
  return out;
}

bool TSpectrumSweep::BeginSnapshot() {
  if (busy) return false;
  busy = true;
  view.SetTimer(false);
  countdown = timeStep;
  view.StartPen();
  currentFreq = initialFreq;
  pointIndex = 0;
  return true;
}

bool TSpectrumSweep::TakeSnapshot() {
  if (!BeginSnapshot()) return true;
  bool result = true;

  if (!DisableDigitalFilter()) {
    // Given up or the line lost, no snapshot was taken: the run does not go on as if it had been.
    if (link.ToldFailure()) {
      result = false;
      stopRequested = true;
    }
  } else {
    if (!CheckEquipmentMode()) {
      view.ErrorBox(cv::Msg(msg::SpecErrorCaption), cv::Msg(msg::SpecSwitchToAnalog));
    } else {
      link.SendCommand("*ME0");
      snapStarted = timeText ? timeText() : std::string();
      if (sweepBegun && haveSnapTimes && snapNo >= 1 && snapNo <= static_cast<int32_t>(snapTimes.size()))
        snapTimes[snapNo - 1] = snapStarted;
      link.Log(cv::Msg(msg::SpecTakingSnap) + std::to_string(snapNo) + "/" +
               std::to_string(allocatedSnapshots));
      // The marker ends on the last point swept (the first, when none was): one step back from
      // the next would lie in the gap between the bands after a step that crossed it, or below
      // the band when the first point failed.
      float lastPoint = currentFreq;
      while (currentFreq <= finalFreq && !stopRequested) {
        if (!link.TuneFrequency(currentFreq, 1000)) {
          LogFailure(msg::SpecFreqError);
          result = false;
          stopRequested = true;
        } else if (!ReadLevel(meas, 75)) {
          LogFailure(msg::SpecLevelError);
          result = false;
          stopRequested = true;
        } else if (!sweepBegun && (!running || stopRequested)) {
          // The run was stopped before its first level: the last sweep stays as it was.
          break;
        } else {
          if (!sweepBegun) BeginSweep();
          view.PlotLevel(currentFreq, meas.level);
          view.DataToEdit();
          // Rows are as long as the run's point count; a row of a shorter table is never
          // written past its end.
          if (haveLevels && pointIndex < points && snapNo >= 1 &&
              snapNo <= static_cast<int32_t>(levels.size()) &&
              pointIndex < static_cast<int32_t>(levels[snapNo - 1].size()))
            levels[snapNo - 1][pointIndex] = meas.level;
          ++pointIndex;
          lastPoint = currentFreq;
          currentFreq = NextFreq(currentFreq);
        }
      }
      currentFreq = lastPoint;
    }
  }

  // The filter goes back on before the run ends: its controls come back only once nothing more
  // goes to the meter, so a click or a press then meets no exchange still under way. A meter that
  // stayed silent for a whole wait is told after that one wait, as every tool tells it, not after
  // a second one on a command it cannot take.
  if (!link.MeterSilent()) EnableDigitalFilter();
  NextOrFinish();
  busy = false;
  EndOfWait();
  return result;
}

void TSpectrumSweep::EndOfWait() {
  if ((startPending || closePending) && !InsideWait()) view.PendingReady();
}

// Asks "*?LV" and checks its reply against the form the meter writes ("*LV", two status bytes,
// three hex digits, nothing after; or its '!' flag and whatever follows it): a reply out of form
// is asked for again, and nothing is read from one that stays so. On any failure the record's
// level is 0 and the failure is logged with the caller's texts.
TSpectrumSweep::LvReply TSpectrumSweep::AskLvReply(char* reply, TSpectrumMeas& record, int milliseconds,
                                                   int askErrorId, bool logBadFrame) {
  int asked = 0;
  const cv::reply::FormedReply got = cv::reply::AskInForm(
      [&](std::string& line) {
        // The settling pause was kept before the first question; asking again needs none.
        const bool answered = link.AskLevel(reply, asked++ ? 0 : milliseconds);
        reply[255] = 0;
        line = reply;
        return answered;
      },
      [](const std::string& line) { return cv::reply::LevelReplyFault(line); });
  if (!got.answered) {
    LogFailure(askErrorId);
    record.level = 0;
    return LvReply::Failed;
  }
  if (!got.InForm()) {
    Log(msg::SpecBadLevelAnswer);
    // A short or garbled value is a bad answer, not a level of zero.
    if (logBadFrame || got.reply.compare(0, 3, "*LV") == 0) link.Log(got.reply);
    record.level = 0;
    return LvReply::Failed;
  }
  record.status1 = reply[3];
  if (record.status1 == '!') {
    Log(msg::SpecMeasImpossible);
    record.level = 0;
    return LvReply::Impossible;
  }
  return LvReply::Ok;
}

bool TSpectrumSweep::ReadLevel(TSpectrumMeas& record, int milliseconds) {
  char reply[256] = {};
  const LvReply answer = AskLvReply(reply, record, milliseconds, msg::SpecAskLvError, true);
  if (answer == LvReply::Impossible) {
    record.status1 = static_cast<char>(0xBF);
    record.status2 = '?';
  }
  if (answer != LvReply::Ok) return false;
  record.status2 = reply[4];
  record.level = static_cast<float>(std::strtol(reply + 5, nullptr, 16) * 0.1);
  return true;
}

bool TSpectrumSweep::MeasureLevel(const char* command, TSpectrumMeas& record, int milliseconds) {
  if (!link.SendCommand(command)) {
    if (!link.GivenUp()) link.Log(std::string(command) + cv::Msg(msg::SpecRefusedByEquipment));
    record.level = 0;
    return false;
  }
  return ReadLevel(record, milliseconds);
}

bool TSpectrumSweep::MeasureBer(const char* command, TSpectrumMeas& record, int milliseconds) {
  if (!link.SendCommand(command)) {
    if (!link.GivenUp()) link.Log(std::string(command) + cv::Msg(msg::SpecRefusedByCorvane));
    record.level = 0;
    return false;
  }
  char reply[256] = {};
  if (AskLvReply(reply, record, milliseconds, msg::SpecAskError, false) != LvReply::Ok) return false;
  const long x = std::strtol(reply + 5, nullptr, 16);
  record.level = static_cast<float>(cv::DecodeBerWord(static_cast<uint32_t>(x)));
  return true;
}

bool TSpectrumSweep::DisableDigitalFilter() {
  return SwitchDigitalFilter(profile.filterOffCommand, msg::SpecFilterOffError);
}

bool TSpectrumSweep::EnableDigitalFilter() {
  return SwitchDigitalFilter(profile.filterOnCommand, msg::SpecFilterOnError);
}

// The filter command is protected: the access code goes first.
bool TSpectrumSweep::SwitchDigitalFilter(const char* command, int errorId) {
  if (!link.SendCommand(kAccessCode)) {
    LogFailure(msg::SpecProtectedError);
    return false;
  }
  if (!link.SendCommand(command)) {
    LogFailure(errorId);
    return false;
  }
  return true;
}

// "*?SY", asked again while its reply is not "*SY" and the standard's two characters, and while
// those are no code a meter writes: a doubled 'Y' would put the code's first digit where the
// digital mode is read.
cv::reply::FormedReply TSpectrumSweep::AskSystem() {
  return cv::reply::AskInForm(
      [this](std::string& line) {
        char reply[256] = {};
        const bool answered = link.Query("*?SY", reply);
        reply[255] = 0;
        line = reply;
        return answered;
      },
      cv::reply::SystemReplyFault, [](const std::string& line) { return cv::reply::SystemReplyDoubt(line); });
}

bool TSpectrumSweep::CheckEquipmentMode() {
  const cv::reply::FormedReply got = AskSystem();
  if (!got.InForm()) {
    // Without an answer, or one the line garbled, the mode is unknown; the sweep goes on and its
    // own commands will say whether the instrument is there at all.
    LogFailure(msg::SpecModeQueryError);
    if (got.answered) link.Log(got.reply);
    return true;
  }
  bool analogue = got.reply[4] != '6';
  if (analogue) {
    char sp[256] = {};
    link.Query("*?SP", sp);
  }
  return analogue;
}

void TSpectrumSweep::StartBtnClick() {
  if (running) {
    StopRun();
    return;
  }
  if (DeferStart()) return;
  if (profile.quickMode && view.QuickTicked()) {
    StartQuickSweep();
    return;
  }
  AdjustFinalFreq();
  view.DataToEdit();
  if (!ValidateSettings()) return;

  KeepLastSweep(false);
  BeginRun();

  if (!link.SendCommand("*SP0")) {
    EndRunFailed(msg::SpecSpModeError);
    return;
  }
  if (profile.pauseAfterSpectrumOffMs > 0) {
    // Stop, Close or another Start may come during the pause: a stopped run takes no snapshot,
    // and a Start pressed meanwhile runs once this one has returned.
    pausing = true;
    link.Wait(profile.pauseAfterSpectrumOffMs);
    pausing = false;
    if (!running || stopRequested) {
      stopRequested = false;
      EndOfWait();
      return;
    }
  }
  if (!TakeSnapshot()) EndRunFailed(msg::SpecFirstSnapError);
}

void TSpectrumSweep::StopRun() {
  stopRequested = true;
  // Pressed inside a snapshot, the run ends once the snapshot's last exchange is done (the point
  // under way, the filter back on): its controls come back only then.
  if (busy) {
    stopEnding = true;
    return;
  }
  EndStopped();
}

void TSpectrumSweep::EndStopped() {
  stopEnding = false;
  EndRun(msg::SpecSnapStopped);
  // Pressed while the meter kept the sweep waiting: the exchange was given up, and the dialog
  // says the meter did not answer, which a Stop alone would not.
  if (link.GivenUp()) {
    Log(msg::SpecStoppedUnanswered);
    view.SayWhyStopped(cv::Msg(msg::SpecStoppedUnanswered));
  }
}

// A failure the person knows of already (the port's box told the lost line) ends the run with
// that cause logged and said in the dialog, and no second box naming something else.
void TSpectrumSweep::EndRunFailed(int lineId) {
  if (link.GivenUp()) {
    EndGivenUp();
  } else if (const int told = link.ToldFailure()) {
    if (!running) return;
    EndRun(0);
    Log(told);
    view.SayWhyStopped(cv::Msg(told));
  } else {
    EndRun(lineId, true);
  }
}

// The tool is closing on a run the meter kept waiting: the run ends with its cause logged once,
// and no box holds the closing window. A run Stop ended has said why already.
void TSpectrumSweep::EndGivenUp() {
  if (!running) return;
  EndRun(0);
  Log(msg::CauseGivenUp);
}

bool TSpectrumSweep::TakePendingStart() {
  if (!startPending || InsideWait() || closePending) return false;
  startPending = false;
  return true;
}

bool TSpectrumSweep::StopForClose() {
  startPending = false;
  if (running) {
    stopRequested = busy || pausing;
    Log(msg::SpecSnapStopped);
    running = false;
    view.SetTimer(false);
    SetState(0);
  }
  view.SetTimer(false);
  if (InsideWait()) {
    closePending = true;
    return false;
  }
  return true;
}

void TSpectrumSweep::LessToNextSnap() {
  if (countdown > 0) {
    --countdown;
    view.ShowCountdown(countdown);
  } else if (!TakeNextSnapshot() && link.ToldFailure()) {
    EndRunFailed(0);
  }
}

// ---- quick mode ----

namespace {

// `length` hexadecimal digits at `at`, or -1 when one is missing or is no digit.
long HexField(const char* text, size_t at, size_t length) {
  const size_t size = std::strlen(text);
  if (at + length > size) return -1;
  long value = 0;
  for (size_t i = at; i < at + length; ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(c)) return -1;
    value = value * 16 + (std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  return value;
}

int32_t Signed16(long word) { return static_cast<int16_t>(static_cast<uint16_t>(word)); }

// The tuned frequency's reply, whose band letter the header's words are read for.
std::string BandFault(const std::string& reply) { return cv::reply::FormFault(reply, cv::reply::kFrequencyReplyForm); }

}  // namespace

std::string TSpectrumSweep::QuickHeaderFault(const std::string& reply) {
  return cv::reply::FormFault(reply, "*SPHxxxx|xx|xxxx|xxxx|xxxx");
}

std::string TSpectrumSweep::QuickModeFault(const std::string& reply) {
  return cv::reply::LeadFault(reply, "*SPA.");
}

std::string TSpectrumSweep::QuickModeDoubt(const std::string& reply) {
  return reply.size() > 5 && reply[4] == 'A' ? cv::reply::LengthFault(reply.size(), 5) : std::string();
}

std::string TSpectrumSweep::QuickReferenceFault(const std::string& reply) {
  return cv::reply::LeadFault(reply, "*SPRx");
}

bool TSpectrumSweep::DecodeQuickHeader(const std::string& reply, bool terrestrial, QuickHeader& header) {
  if (!QuickHeaderFault(reply).empty()) return false;
  const char* text = reply.c_str();
  const long start = HexField(text, 4, 4), step = HexField(text, 8, 2);
  if (terrestrial) {
    header.initial = static_cast<float>(start * 0.05 - 38.9);
    header.step = static_cast<float>(step * 0.05);
  } else {
    header.initial = static_cast<float>((start & 0x7FFF) * 0.125 - 479.5);
    header.step = static_cast<float>(step * 0.125);
  }
  header.points = static_cast<int32_t>(HexField(text, 10, 4));
  header.factor = Signed16(HexField(text, 14, 4));
  header.offset = Signed16(HexField(text, 18, 4));
  return true;
}

std::string TSpectrumSweep::QuickBlockFault(const std::string& reply, int32_t points) {
  return cv::reply::FormFault(reply, "*SPS." + std::string(2 * static_cast<size_t>(std::max(points, 0)), 'x'));
}

cv::reply::FormedReply TSpectrumSweep::AskQuickReply(const std::string& command,
                                                     const std::function<std::string(const std::string&)>& fault,
                                                     const std::function<std::string(const std::string&)>& doubt) {
  return cv::reply::AskInForm(
      [&](std::string& line) {
        char reply[256] = {};
        const bool answered = link.Query(command.c_str(), reply);
        reply[255] = 0;
        line = reply;
        return answered;
      },
      fault, doubt);
}

// The stopped sweep (or a measurement) is still inside its wait: starting now would let it carry
// on inside the new run. The new run starts once it has unwound.
bool TSpectrumSweep::DeferStart() {
  if (!InsideWait()) return false;
  if (!startPending) Log(msg::SpecBusyStart);
  startPending = true;
  return true;
}

bool TSpectrumSweep::TakeNextSnapshot() {
  return profile.quickMode && view.QuickTicked() ? TakeQuickSnapshot() : TakeSnapshot();
}

void TSpectrumSweep::StartQuickSweep() {
  if (running) {
    StopRun();
    view.ApplyQuickMode();
    return;
  }
  if (DeferStart()) return;
  KeepLastSweep(true);
  view.ApplyQuickMode();
  if (link.SendCommand("*SP1")) {
    pausing = true;
    link.Wait(2000);
    pausing = false;
  } else {
    // The header and the block checks decide whether a trace can still be read.
    LogFailure(profile.quickRefusedLineId);
  }
  // A mode or level the line garbled is neither sent back nor shown, and no sweep is read at
  // settings the meter did not give.
  const auto garbled = [this](const char* query, const cv::reply::FormedReply& got) {
    QuickReplyGarbled(cv::Format(cv::Msg(msg::SpecQuickReplyGarbled), std::string(query),
                                 cv::reply::ShownReply(got.reply), got.asked, got.fault));
    RestoreLastSweep();
  };
  const cv::reply::FormedReply mode = AskQuickReply("*?SPA", QuickModeFault, QuickModeDoubt);
  if (mode.answered && !mode.InForm()) return garbled("*?SPA", mode);
  if (mode.InForm() && (mode.reply[4] == '9' || mode.reply[4] == 'A')) link.SendCommand("*SPA6");
  const cv::reply::FormedReply reference = AskQuickReply("*?SPR", QuickReferenceFault);
  if (reference.answered && !reference.InForm()) return garbled("*?SPR", reference);
  if (reference.InForm()) {
    const char c = reference.reply[4];
    // Any other digit would name an item outside the list: the item stays.
    if (c >= '1' && c <= '9') view.SetReferenceItem(c - '1');
    if (c >= 'A' && c <= 'D') view.SetReferenceItem(c - '8');
  }
  link.SendCommand("*SPY1");
  const bool headerInForm = ReadQuickSweepHeader();
  // Given up, the header was not read: no box about its values holds the closing window.
  if (link.GivenUp()) {
    RestoreLastSweep();
    Log(msg::CauseGivenUp);
    return;
  }
  if (!headerInForm || !CheckQuickSweep()) {
    RestoreLastSweep();
    return;
  }

  BeginRun();
  view.DataToEdit();
  if (!TakeNextSnapshot()) EndRunFailed(msg::SpecFirstSnapError);
}

void TSpectrumSweep::KeepLastSweep(bool quick) {
  view.SayWhyStopped({});
  kept = {initialFreq, finalFreq, stepFreq, points, quickPoints, quickFactor, quickOffset, allocatedSnapshots, state};
  quickStart = quick;
  sweepBegun = false;
  startFailed = false;
}

void TSpectrumSweep::BeginRun() {
  allocatedSnapshots = snapshots;
  pointIndex = 0;
  running = true;
  countdown = timeStep;
  SetState(2);
  stopRequested = false;
  snapNo = 1;
}

void TSpectrumSweep::BeginSweep() {
  sweepBegun = true;
  quickRun = quickStart;
  FreeTables();
  AllocTables();
  if (haveSnapTimes && snapNo >= 1 && snapNo <= static_cast<int32_t>(snapTimes.size()))
    snapTimes[snapNo - 1] = snapStarted;
  view.ResetMarker();
  view.SetUnits(cv::Msg(msg::SpecDbuv));
  meas.SetName(cv::Msg(msg::SpecLevel));
  view.BeginTrace();
  view.StartPen();
}

void TSpectrumSweep::EndRun(int lineId, bool failed) {
  Log(lineId);
  view.SetTimer(false);
  running = false;
  if (sweepBegun)
    SetState(0);
  else
    RestoreLastSweep();
  // Another device talking where the meter was is told with the failure: it is no silent meter.
  if (failed && lineId) {
    const std::string stray = link.StrayCame();
    view.ErrorBox(cv::Msg(msg::SpecErrorCaption), cv::Msg(lineId) + (stray.empty() ? "" : "\n" + stray));
  }
}

void TSpectrumSweep::RestoreLastSweep() {
  // Nothing of the new run came: the last sweep stays with the settings it was taken with.
  initialFreq = kept.initialFreq;
  finalFreq = kept.finalFreq;
  stepFreq = kept.stepFreq;
  points = kept.points;
  quickPoints = kept.quickPoints;
  quickFactor = kept.quickFactor;
  quickOffset = kept.quickOffset;
  allocatedSnapshots = kept.allocatedSnapshots;
  SetState(kept.state);
  view.DataToEdit();
  startFailed = true;
}

bool TSpectrumSweep::ReadQuickSweepHeader() {
  // The header's words cannot be decoded without the band: an unanswered band leaves the
  // header unread. A band or header the line garbled is told, and nothing of it is taken.
  auto garbled = [this](int id, const cv::reply::FormedReply& got) {
    return QuickReplyGarbled(cv::Format(cv::Msg(id), cv::reply::ShownReply(got.reply), got.asked, got.fault));
  };
  const cv::reply::FormedReply band = AskQuickReply("*?FR", BandFault);
  if (band.answered && !band.InForm()) return garbled(msg::SpecQuickBandGarbled, band);
  if (band.InForm()) {
    const cv::reply::FormedReply header = AskQuickReply("*?SPH", QuickHeaderFault);
    if (header.answered && !header.InForm()) return garbled(msg::SpecQuickHeaderGarbled, header);
    QuickHeader h;
    if (header.InForm() && DecodeQuickHeader(header.reply, band.reply[3] == 'T', h)) {
      initialFreq = h.initial;
      stepFreq = h.step;
      quickPoints = h.points;
      quickFactor = h.factor;
      quickOffset = h.offset;
    }
  }
  finalFreq = static_cast<float>(quickPoints) * stepFreq + initialFreq;
  return true;
}

bool TSpectrumSweep::QuickReplyGarbled(const std::string& text) {
  link.Log(text);
  view.ErrorBox(cv::Msg(msg::SpecErrorCaption), text);
  return false;
}

// There is no upper limit: the instrument's own sweep has no picture-width bound.
bool TSpectrumSweep::CheckQuickSweep() { return CheckRangeAndPoints(); }

bool TSpectrumSweep::CheckRangeAndPoints() {
  bool ok = true;
  const std::string& caption = cv::Msg(msg::SpecBoxCaption);
  if (!(initialFreq < finalFreq)) {
    view.ErrorBox(caption, cv::Msg(msg::SpecBadFreqValues));
    ok = false;
  }
  // A step of zero (a meter's header may say so) or a range past any count gives no number of
  // points: too few, not a conversion of NaN.
  const double count = std::trunc((finalFreq - initialFreq) / stepFreq + 1.5);
  points = stepFreq > 0 && std::isfinite(count) && count > 0
               ? static_cast<int32_t>(std::min(count, static_cast<double>(INT32_MAX)))
               : 0;
  if (points < 4) {
    view.ErrorBox(caption, cv::FormatStyled({.negativeZero = true}, cv::Msg(msg::SpecNotEnoughPoints), 4));
    ok = false;
  }
  return ok;
}

bool TSpectrumSweep::TakeQuickSnapshot() {
  if (!BeginSnapshot()) return true;
  bool result = true;
  snapStarted = timeText ? timeText() : std::string();
  if (sweepBegun && haveSnapTimes && snapNo >= 1 && snapNo <= static_cast<int32_t>(snapTimes.size()))
    snapTimes[snapNo - 1] = snapStarted;
  link.Log(cv::Msg(msg::SpecTakingSnap) + std::to_string(snapNo) + "/" + std::to_string(allocatedSnapshots));
  // The row allocated at the last Start bounds every store, whatever the header says now.
  auto row = [this]() -> std::vector<float>* {
    return haveLevels && snapNo >= 1 && snapNo <= static_cast<int32_t>(levels.size()) ? &levels[snapNo - 1] : nullptr;
  };
  int32_t remaining = quickPoints;
  for (int block = 0; remaining > 0; ++block) {
    const int32_t wanted = std::min(remaining, static_cast<int32_t>(kQuickBlockPoints));
    const cv::reply::FormedReply got = AskQuickReply(
        cv::Format("*?SPS%1.1d", block), [wanted](const std::string& line) { return QuickBlockFault(line, wanted); });
    if (!got.InForm()) {
      // A block that is missing or out of form cannot be placed: the snapshot ends with what it
      // has, and one the line garbled is told in the tool with why.
      if (got.answered) {
        const std::string text = cv::Format(cv::Msg(msg::SpecQuickBlockGarbled), block, got.asked, got.fault,
                                            static_cast<int>(pointIndex));
        link.Log(text);
        link.Log(cv::reply::ShownReply(got.reply));
        view.SayWhyStopped(text);
      } else if (profile.quickBlockLineId && !link.GivenUp()) {
        link.Log(cv::Format(cv::Msg(profile.quickBlockLineId), block, static_cast<int>(pointIndex)));
      }
      result = false;
      stopRequested = true;
      break;
    }
    const char* reply = got.reply.c_str();
    for (int32_t i = 0; i < wanted; ++i) {
      const int raw = static_cast<int>(HexField(reply, 5 + 2 * static_cast<size_t>(i), 2));
      const float level = static_cast<float>(QuickLevel(raw, quickFactor, quickOffset));
      if (!sweepBegun && (!running || stopRequested)) {
        // The run was stopped before its first level: the last sweep stays as it was.
        remaining = 0;
        break;
      }
      if (!sweepBegun) BeginSweep();
      view.PlotLevel(currentFreq, level);
      view.DataToEdit();
      if (std::vector<float>* r = row(); r && pointIndex < static_cast<int32_t>(r->size())) (*r)[pointIndex] = level;
      meas.level = level;
      ++pointIndex;
      --remaining;
      currentFreq += stepFreq;
    }
  }
  currentFreq -= stepFreq;
  NextOrFinish();
  busy = false;
  EndOfWait();
  return result;
}

void TSpectrumSweep::NextOrFinish() {
  // A run takes as many snapshots as it allocated rows at its Start: a count changed meanwhile
  // applies from the next Start, so no store lands past the tables.
  if (stopRequested) {
    stopRequested = false;
    // A close has ended the run meanwhile, and said so.
    if (std::exchange(stopEnding, false) && running) EndStopped();
  } else if (snapNo < allocatedSnapshots) {
    view.SetTimer(true);
    ++snapNo;
  } else {
    view.SetTimer(false);
    running = false;
    SetState(1);
    view.ApplyQuickMode();
    Log(msg::SpecSnapsFinished);
  }
}

namespace {
struct MeasKind {
  int asking;
  int units;  // 0: none
  const char* command;
  bool ber;
  int wait;
  int received;
  const char* name;  // nullptr: message table
  int nameId;
};
const MeasKind kKinds[8] = {
    {msg::SpecAskLevel, msg::SpecDbuv, "*ME0", false, 1500, msg::SpecGotLevel, nullptr, msg::SpecLevel},
    {msg::SpecAskVA, msg::SpecDb, "*ME1", false, 1500, msg::SpecGotVA, "V/A", 0},
    {msg::SpecAskPower, msg::SpecDbuv, "*ME2", false, 1500, msg::SpecGotPower, nullptr, msg::SpecPower},
    {msg::SpecAskCnAuto, msg::SpecDb, "*ME3", false, 0, msg::SpecGotCnAuto, "C/N auto", 0},
    {msg::SpecAskBerQpsk, 0, "*ME4", true, 1500, msg::SpecGotBerQpsk, "BER QPSK", 0},
    {msg::SpecAskBerQam, 0, "*ME5", true, 1500, msg::SpecGotBerQam, "BER QAM", 0},
    {msg::SpecAskBerCofdm, 0, "*ME6", true, 1500, msg::SpecGotBerCofdm, "BER COFDM", 0},
    {msg::SpecAskCnRef, msg::SpecDb, "*ME7", false, 3000, msg::SpecGotCnRef, "C/N referenced", 0},
};
}  // namespace

int TSpectrumSweep::MeasMode(int item) const {
  const std::vector<int>& modes = profile.measModes;
  if (item < 0 || item >= static_cast<int>(modes.size())) item = 0;
  return modes.empty() ? 0 : modes[static_cast<size_t>(item)];
}

void TSpectrumSweep::MeasBtnClick(int item) {
  if (InsideWait()) return;
  const int mode = MeasMode(item);
  if (mode < 0 || mode > 7) return;
  SetState(3);
  view.ApplyQuickMode();
  measuring = true;
  bool ready = link.SendCommand("*SP0") && EnableDigitalFilter() &&
               link.TuneFrequency(currentFreq, 1000);
  if (ready) {
    const MeasKind& k = kKinds[mode];
    Log(k.asking);
    view.SetUnits(k.units ? cv::Msg(k.units) : std::string());
    bool ok = false;
    int wait = k.wait;
    bool measure = true;
    if (mode == 3) {
      const cv::reply::FormedReply system = AskSystem();
      if (!system.answered) {
        measure = false;
      } else {
        // A reply the line garbled tells no mode: the longer wait is the safe one.
        if (system.InForm() && (system.reply[5] == '6' || system.reply[5] == '7')) {
          wait = 1500;
        } else {
          Log(msg::SpecWaitStable);
          wait = 6000;
        }
      }
    }
    if (measure) {
      ok = k.ber ? MeasureBer(k.command, meas, wait) : MeasureLevel(k.command, meas, wait);
      if (ok) {
        Log(k.received);
        meas.SetName(k.name ? std::string(k.name) : cv::Msg(k.nameId));
      }
    }
  }
  measuring = false;
  // Only a closing tool gives a measurement up (its Stop has no run to stop).
  if (link.GivenUp()) Log(msg::CauseGivenUp);
  EndOfWait();
}

std::string TSpectrumSweep::MeasText(int item, char decimal) const {
  const int mode = MeasMode(item);
  std::string text;
  text.push_back(meas.status1);
  text.push_back(meas.status2);
  if (mode >= 4 && mode <= 6)
    text += " " + cv::PrintfSci(meas.level, 3, 1, decimal);
  else
    text += cv::PrintfFixed(meas.level, 5, 1, decimal);
  return text;
}

namespace {
std::string Cut9(const std::string& text) { return text.substr(0, 9); }
}  // namespace

TEditResult TSpectrumSweep::ValidateInitialFreq(const std::string& text, char decimal) {
  float v;
  if (!cv::ParseFixedNotation(Cut9(text), v, decimal)) return TEditResult::Refused;
  if (v == initialFreq) return TEditResult::Unchanged;
  double d = v;
  bool inRange = (TerrestrialAllowed() && d >= profile.terrestrialStart && d <= 862.0) ||
                 (profile.satelliteBand && d >= profile.satelliteStart && d < 2150.0);
  if (!inRange || (profile.editsKeepOrder && v > finalFreq)) return TEditResult::Refused;
  initialFreq = currentFreq = v;
  return TEditResult::Accepted;
}

TEditResult TSpectrumSweep::ValidateFinalFreq(const std::string& text, char decimal) {
  float v;
  if (!cv::ParseFixedNotation(Cut9(text), v, decimal)) return TEditResult::Refused;
  if (v == finalFreq) return TEditResult::Unchanged;
  double d = v;
  bool inRange = (TerrestrialAllowed() && d > profile.terrestrialStart && d <= 862.0) ||
                 (profile.satelliteBand && d >= profile.satelliteStart && d <= 2150.0);
  if (!inRange || (profile.editsKeepOrder && v < initialFreq)) return TEditResult::Refused;
  finalFreq = v;
  return TEditResult::Accepted;
}

TEditResult TSpectrumSweep::ValidateStep(const std::string& text, char decimal) {
  float v;
  if (!cv::ParseFixedNotation(Cut9(text), v, decimal)) return TEditResult::Refused;
  if (v == stepFreq) return TEditResult::Unchanged;
  double d = v;
  if (!(d >= 0.05 && d <= 50.0)) return TEditResult::Refused;
  stepFreq = v;
  return TEditResult::Accepted;
}

namespace {
// A whole number typed into an edit: the same value is no change, one outside lo..hi is refused.
TEditResult ValidateWhole(const std::string& text, int32_t& field, int32_t lo, int32_t hi) {
  int32_t n;
  if (!cv::ParseInteger(Cut9(text), n)) return TEditResult::Refused;
  if (n == field) return TEditResult::Unchanged;
  if (n < lo || n > hi) return TEditResult::Refused;
  field = n;
  return TEditResult::Accepted;
}
}  // namespace

TEditResult TSpectrumSweep::ValidateSnaps(const std::string& text) { return ValidateWhole(text, snapshots, 1, 1000); }

TEditResult TSpectrumSweep::ValidateTimeStep(const std::string& text) {
  return ValidateWhole(text, timeStep, 1, 19999);
}

TEditResult TSpectrumSweep::ValidateCurrentFreq(const std::string& text, char decimal) {
  float v;
  if (!cv::ParseFixedNotation(Cut9(text), v, decimal)) return TEditResult::Refused;
  if (v == currentFreq) return TEditResult::Unchanged;
  if (v < initialFreq || v > finalFreq || !Tunable(v)) return TEditResult::Refused;
  currentFreq = v;
  return TEditResult::Accepted;
}

bool TSpectrumSweep::Tunable(double mhz) const {
  return (TerrestrialAllowed() && mhz >= profile.terrestrialStart && mhz <= 862.0) ||
         (profile.satelliteBand && mhz >= profile.satelliteStart && mhz <= 2150.0);
}

bool TSpectrumSweep::SetFullSpan(bool ter, bool sat) {
  if (!profile.satelliteBand) sat = false;
  if (ter) {
    initialFreq = static_cast<float>(profile.terrestrialStart);
    finalFreq = sat ? 2150.0f : 862.0f;
  } else if (sat) {
    initialFreq = static_cast<float>(profile.satelliteStart);
    finalFreq = 2150.0f;
  } else {
    return false;
  }
  return true;
}

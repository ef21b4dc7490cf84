#include "MonitorPoller.h"

#include <cstdio>

#include "Chan3.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "Pll.h"
#include "ReplyForm.h"
#include "Separators.h"

namespace m = cv::msg::settings;

namespace cv::settings {

namespace {

// The hexadecimal number of `digits` characters at `at`, read up to the first other character.
unsigned HexAt(const std::string& text, size_t at, size_t digits) {
  unsigned value = 0;
  for (size_t i = at; i < at + digits && i < text.size(); ++i) {
    const int d = HexDigitValue(text[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

char At(const std::string& text, size_t i) { return i < text.size() ? text[i] : ' '; }

std::string Field(const std::string& text, size_t from, size_t length) {
  return from < text.size() ? text.substr(from, length) : std::string();
}

// The replies of the cycle as the meter writes them (patterns of cv::reply::FormFault): the
// measure type, the band letter and the PLL word, the tuning mode; the standard's is
// cv::reply::SystemReplyFault, the value's cv::reply::LevelReplyFault.
constexpr const char* kMeasureTypeForm = "*MEx";
constexpr const char* kFrequencyForm = cv::reply::kFrequencyReplyForm;
constexpr const char* kTuningModeForm = "*CFx";

std::string LevelFault(const std::string& reply) { return cv::reply::LevelReplyFault(reply); }

TMonitorPoller::Check Form(const char* pattern) {
  return [pattern](const std::string& reply) { return cv::reply::FormFault(reply, pattern); };
}

TMonitorPoller::Check NumberOrNone(const char* echo) {
  return [echo](const std::string& reply) { return ActiveNumberFault(echo, reply); };
}

// The plan header and the channel of the channel lookup, in the form every reader of the plan
// memory takes them (Chan3.h), so the monitor never names a channel from a reply that reader
// refuses.
std::string PlanHeaderFault(const std::string& reply) { return PlanInfoFault(reply); }
std::string ChannelFault(const std::string& reply) { return ChannelInfoFault(reply); }

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
    out.push_back(text.substr(from, bar - from));
  out.push_back(text.substr(from));
  return out;
}

}  // namespace

std::string ActiveNumberFault(const std::string& echo, const std::string& reply) {
  return reply == echo + "!!" ? std::string() : cv::reply::FormFault(reply, echo + "xx");
}

std::string LevelText(const std::string& reply) {
  if (At(reply, 3) == '!') return Msg(m::MonNoValue);
  const char qualifier = At(reply, 3) == '=' ? ' ' : At(reply, 3);
  return std::string{qualifier, At(reply, 4)} + PrintfFixed(HexAt(reply, 5, 3) * 0.1, 7, 2, cv::ShownDecimalSeparator());
}

std::string BerText(const std::string& reply) {
  if (At(reply, 3) == '!') return Msg(m::MonNoValue);
  const char qualifier = At(reply, 3) == '=' ? ' ' : At(reply, 3);
  return std::string{qualifier} + PrintfSci(DecodeBerWord(HexAt(reply, 5, 3)), 3, 1);
}

float FrequencyOf(char band, unsigned word) {
  return band == 'T' ? static_cast<float>(word * 0.05 - 38.9) : static_cast<float>(word * 0.125 - 479.5);
}

std::string MeasureName(char type, char& units) {
  static constexpr char kUnits[] = {'0', '3', '0', '3', '5', '5', '5', '3'};
  if (type < '0' || type > '7') {
    units = '5';
    return Msg(m::MonUnknown);
  }
  units = kUnits[type - '0'];
  return Split(Msg(m::MonMeasNames))[static_cast<size_t>(type - '0')];
}

std::string UnitsName(char units) {
  switch (units) {
    case '0': return "dBuV";
    case '1': return "dBmV";
    case '2': return "dBm";
    case '3': return "dB";
    case '5': return "";
    default: return Msg(m::MonUnknown);
  }
}

std::string StdCode(int index) { return DefaultMonitorProfile().StdCode(index); }

int StdIndex(const std::string& code) { return DefaultMonitorProfile().StdIndex(code); }

std::string FrequencyText(float mhz) { return DefaultMonitorProfile().FrequencyText(mhz); }

bool FrequencyAllowed(double mhz, int modelVariant) { return DefaultMonitorProfile().FrequencyAllowed(mhz, modelVariant); }

double SteppedFrequency(double mhz, bool up) { return DefaultMonitorProfile().SteppedFrequency(mhz, up); }

int SteppedChannel(int channel, int count, bool up) {
  if (count <= 0) return -1;
  if (channel < 0 || channel >= count) return up ? 0 : count - 1;
  if (up) return channel + 1 >= count ? 0 : channel + 1;
  return channel == 0 ? count - 1 : channel - 1;
}

std::vector<std::string> DisplayLines(const MonitorMeasurement& record, bool channelMode,
                                      const MonitorProfile& profile) {
  char units = '5';
  std::vector<std::string> lines{"", MeasureName(record.measureType, units),
                                 record.value + " " + UnitsName(record.units) + "   " + profile.FrequencyText(record.mhz) +
                                     " MHz"};
  if (channelMode) lines.push_back(record.channel);
  return lines;
}

std::vector<std::string> NoReadingLines(ReadingFault fault, const MonitorMeasurement* last, bool channelMode,
                                        const MonitorProfile& profile) {
  int id = m::MonNoAnswer;
  if (fault == ReadingFault::Refused) id = m::MonQueryRefused;
  if (fault == ReadingFault::BadAnswer) id = m::MonBadAnswer;
  if (fault == ReadingFault::NoActivePlan) id = m::MonNoActivePlanShown;
  if (!last) return {Msg(id)};
  std::vector<std::string> lines = DisplayLines(*last, channelMode, profile);
  lines[0] = Msg(id);
  // The figure's place stays, so the frequency beside it does not move.
  const size_t figure = last->value.size() + 1 + UnitsName(last->units).size();
  lines[2] = std::string(figure, ' ') + "   " + profile.FrequencyText(last->mhz) + " MHz";
  return lines;
}

TMonitorPoller::TMonitorPoller(Link link, const MonitorProfile& profile) : link(std::move(link)), profile(&profile) {}

void TMonitorPoller::CountTxError() {
  if (!link.txErrors || !link.txWarnings) return;
  if (++*link.txErrors > 10) {
    *link.txErrors = 0;
    ++*link.txWarnings;
    // A meter that keeps refusing is told once, until a cycle is answered again.
    if (!warned) link.log(Format(Msg(m::MonWarning), *link.txWarnings));
    warned = true;
  }
}

ReadingFault TMonitorPoller::ExchangeFault() const {
  return link.refused && link.refused() ? ReadingFault::Refused : ReadingFault::NoAnswer;
}

bool TMonitorPoller::Ask(const std::string& command, std::string& reply) {
  if (!link.query(command, reply)) {
    fault = ExchangeFault();
    // A silent equipment is told once by the cycle; counting it would warn as long as it is gone.
    if (fault != ReadingFault::NoAnswer) CountTxError();
    return false;
  }
  return true;
}

bool TMonitorPoller::AskInForm(const std::string& command, const Check& check, int badId, std::string& reply,
                               const Check& doubt) {
  const cv::reply::FormedReply got =
      cv::reply::AskInForm([&](std::string& r) { return Ask(command, r); }, check, doubt);
  reply = got.reply;
  if (got.TakenAlike() && saidAlike != command + '\n' + reply) {
    saidAlike = command + '\n' + reply;
    link.log(cv::reply::TakenAlikeLine(command, got));
  }
  if (!got.answered) return false;
  if (got.InForm()) return true;
  LogBad(badId, reply);
  return false;
}

void TMonitorPoller::LogBad(int id, const std::string& reply) {
  // A meter out of step answers every poll badly: told once, until a cycle is answered right.
  if (badTold) {
    fault = ReadingFault::BadAnswer;
    return;
  }
  badTold = true;
  LogLines(id, reply);
}

void TMonitorPoller::LogLines(int id, const std::string& reply) {
  fault = ReadingFault::BadAnswer;
  link.log(Msg(id));
  link.log(reply);
}

bool TMonitorPoller::ReceiveSystem(int& index) {
  std::string reply;
  // A code the family lists no item for selects the first item; it is taken so only when the
  // meter gives it at every ask, since a doubled or dropped byte makes one out of any code.
  const std::vector<std::string> codes = profile->StdCodes();
  const auto doubt = [&codes](const std::string& r) { return cv::reply::SystemReplyDoubt(r, codes); };
  if (!AskInForm("*?SY", cv::reply::SystemReplyFault, m::MonBadSystem, reply, doubt)) return false;
  index = profile->StdIndex(Field(reply, 3, 2));
  return true;
}

bool TMonitorPoller::ReceiveMeasureType(char& type) {
  std::string reply;
  if (!AskInForm("*?ME", Form(kMeasureTypeForm), m::MonBadMeasType, reply)) return false;
  type = At(reply, 3);
  return true;
}

bool TMonitorPoller::ReceiveLevel(std::string& value) {
  std::string reply;
  if (!AskInForm("*?LV", LevelFault, m::MonBadValue, reply)) return false;
  value = LevelText(reply);
  return true;
}

bool TMonitorPoller::ReceiveBer(std::string& value) {
  std::string reply;
  if (!AskInForm("*?LV", LevelFault, m::MonBadValue, reply)) return false;
  value = BerText(reply);
  return true;
}

bool TMonitorPoller::ReceiveFrequency(float& mhz, char& band) {
  std::string reply;
  if (!AskInForm("*?FR", Form(kFrequencyForm), m::MonBadFrequency, reply)) return false;
  band = At(reply, 3);
  mhz = FrequencyOf(band, HexAt(reply, 4, 4));
  return true;
}

bool TMonitorPoller::ReceiveTuningMode() {
  std::string reply;
  if (!AskInForm("*?CF", Form(kTuningModeForm), m::MonBadTuningMode, reply)) return false;
  channelMode = At(reply, 3) != '1';
  return true;
}

TMonitorPoller::Lookup TMonitorPoller::AskLookup(const std::string& command, const Check& check, std::string& reply) {
  const cv::reply::FormedReply got =
      cv::reply::AskInForm([&](std::string& r) { return link.query(command, r); }, check);
  reply = got.reply;
  if (!got.answered) return Lookup::NoAnswer;
  if (!got.InForm()) return Lookup::Garbled;
  return reply.compare(3, 2, "!!") == 0 ? Lookup::None : Lookup::Found;
}

bool TMonitorPoller::ReceiveChannel(std::string& channel) {
  channel.clear();
  std::string reply;
  auto fail = [&](Lookup got, int txId, int missingId) {
    // No active plan has its own rule: told once for as long as it lasts.
    if (noActivePlan)
      LogLines(missingId, reply);
    else
      LogBad(got == Lookup::None ? missingId : txId, reply);
    if (got == Lookup::NoAnswer) fault = ExchangeFault();
    channel.clear();
    return false;
  };
  Lookup got = AskLookup("*?SC", NumberOrNone("*SC"), reply);
  noActivePlan = got == Lookup::None;
  // The display says it for as long as it lasts; the log, once.
  if (noActivePlan && noActivePlanTold) {
    fault = ReadingFault::BadAnswer;
    return false;
  }
  if (got != Lookup::Found) return fail(got, m::MonTxActivePlan, m::MonNoActivePlan);
  const unsigned plan = HexAt(reply, 3, 2);
  char command[16];
  std::snprintf(command, sizeof command, "*?JI%02x", plan);
  got = AskLookup(command, PlanHeaderFault, reply);
  if (got != Lookup::Found) return fail(got, m::MonTxPlan, m::MonNoPlan);
  const std::string planName = Field(reply, 3, 8);
  got = AskLookup("*?CH", NumberOrNone("*CH"), reply);
  if (got != Lookup::Found) return fail(got, m::MonTxActiveChannel, m::MonNoActiveChannel);
  const unsigned active = HexAt(reply, 3, 2);
  std::snprintf(command, sizeof command, "*?CI%02x%02x", active, plan);
  got = AskLookup(command, ChannelFault, reply);
  if (got != Lookup::Found) return fail(got, m::MonTxChannel, m::MonNoChannel);
  channel = profile->ChannelText(reply, planName);
  return true;
}

bool TMonitorPoller::Cycle(MonitorMeasurement& record) {
  const bool shown = ReadCycle(record);
  // Given up or the line lost, the meter did not stop answering: the log gives the cause.
  if (fault == ReadingFault::NoAnswer && !silent) {
    const int told = link.toldFailure ? link.toldFailure() : 0;
    link.log(Msg(told ? told : m::MonStoppedAnswering));
  }
  if (fault == ReadingFault::None) warned = false;
  if (fault == ReadingFault::None || fault == ReadingFault::NoActivePlan) badTold = false;
  if (fault != ReadingFault::NoAnswer && silent) link.log(Msg(m::MonAnswersAgain));
  silent = fault == ReadingFault::NoAnswer;
  noActivePlanTold = noActivePlan;
  return shown;
}

bool TMonitorPoller::ReadCycle(MonitorMeasurement& record) {
  fault = ReadingFault::None;
  noActivePlan = false;
  if (!ReceiveSystem(record.standard) || !ReceiveMeasureType(record.measureType)) return false;
  const bool ber = record.measureType >= '4' && record.measureType <= '6';
  if (!(ber ? ReceiveBer(record.value) : ReceiveLevel(record.value))) return false;
  MeasureName(record.measureType, record.units);
  if (!ReceiveFrequency(record.mhz, record.band)) return false;
  const bool anyway = profile->showDespiteTuningFailure;
  if (!ReceiveTuningMode() && !anyway) return false;
  if (channelMode && !ReceiveChannel(record.channel) && !anyway) {
    // The reading itself came: only the channel has nothing to be named from.
    if (!noActivePlan) return false;
    fault = ReadingFault::NoActivePlan;
    return true;
  }
  fault = ReadingFault::None;
  return true;
}

bool TMonitorPoller::SendFrequency(const std::string& text, bool* refused) {
  if (refused) *refused = false;
  if (text.empty()) {
    if (profile->emptyEditTunes) link.tune(1500.0f, 1);
    return false;
  }
  double f = 0.0;
  if (!ParseDouble(text, f) || !profile->FrequencyAllowed(f, link.modelVariant)) {
    if (refused) *refused = true;
    return false;
  }
  if (!link.tune(static_cast<float>(f), 1)) {
    link.log(Msg(msg::cv3::FrequencySendError));
    return false;
  }
  return true;
}

void TMonitorPoller::StepFrequency(const std::string& text, bool up) {
  if (text.empty()) {
    if (profile->emptyEditTunes) link.tune(1500.0f, 1);
    return;
  }
  double f = 0.0;
  if (!ParseDouble(text, f)) return;
  const double next = profile->SteppedFrequency(f, up);
  if (profile->FrequencyAllowed(next, link.modelVariant)) link.tune(static_cast<float>(next), 1);
}

void TMonitorPoller::ToChannelMode() {
  if (!channelMode) link.send("*CF");
}

void TMonitorPoller::StepChannel(bool up) {
  ToChannelMode();
  std::string reply;
  // A reply that stayed out of form is told as the exchange's failure, with what came: the plan
  // or channel it would have named is none the meter gave.
  auto fail = [&](Lookup got, int txId, int missingId) { LogLines(got == Lookup::None ? missingId : txId, reply); };
  Lookup got = AskLookup("*?SC", NumberOrNone("*SC"), reply);
  if (got != Lookup::Found) return fail(got, m::MonStepActivePlanError, m::MonStepNoActivePlan);
  char command[16];
  std::snprintf(command, sizeof command, "*?JI%02x", HexAt(reply, 3, 2));
  // The channel count is taken from the header only in the form the channel look-up takes it: a
  // garbled one would step to a channel the plan does not hold.
  got = AskLookup(command, PlanHeaderFault, reply);
  if (got != Lookup::Found) return fail(got, m::MonStepPlanError, m::MonNoPlan);
  const int count = static_cast<int>(HexAt(reply, 11, 2));
  got = AskLookup("*?CH", NumberOrNone("*CH"), reply);
  if (got != Lookup::Found) return fail(got, m::MonStepChannelError, m::MonStepNoChannel);
  const int next = SteppedChannel(static_cast<int>(HexAt(reply, 3, 2)), count, up);
  if (next < 0) {
    link.log(Msg(m::MonNoChannels));
    return;
  }
  std::snprintf(command, sizeof command, "*CH%02x", next);
  if (!link.send(command)) {
    link.log(Msg(m::MonChannelSendError));
    link.log(command);
  }
}

void TMonitorPoller::SelectMeasure(int index) {
  const std::vector<int>& codes = profile->measureCodes;
  if (index < 0 || static_cast<size_t>(index) >= codes.size()) return;
  const std::string command = "*ME" + std::to_string(codes[static_cast<size_t>(index)]);
  if (!link.send(command)) link.log(Msg(m::MonMeasRefused) + command);
}

void TMonitorPoller::SelectStandard(int index) {
  const std::string command = "*SY" + profile->StdCode(index);
  if (!link.send(command)) link.log(Msg(m::MonStdRefused) + command);
}

}  // namespace cv::settings

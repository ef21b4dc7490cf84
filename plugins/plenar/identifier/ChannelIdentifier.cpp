#include "ChannelIdentifier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Chan3.h"
#include "Format.h"
#include "Messages.h"
#include "MonitorPoller.h"
#include "MsgIds.h"
#include "PlenEquip.h"
#include "Pll.h"
#include "ReplyForm.h"
#include "ScriptCore.h"
#include "Serial.h"
#include "Separators.h"

namespace cv::plenar {

namespace m = cv::msg::plenar::ident;

namespace {

// A reply is read by fixed positions; one too short for a position holds nothing there.
char At(const std::string& reply, size_t at) { return at < reply.size() ? reply[at] : '\0'; }

std::string Part(const std::string& reply, size_t at, size_t length) {
  return at < reply.size() ? reply.substr(at, length) : std::string();
}

// Positions 3 and 4 hold "!!": the meter refused the query.
bool Refused(const std::string& reply) { return At(reply, 3) == '!' && At(reply, 4) == '!'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// `count` hexadecimal digits at `at`; -1 when the reply lacks one.
int HexDigits(const std::string& reply, size_t at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const int d = HexDigit(At(reply, at + i));
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

const std::string& M(int id) { return cv::Msg(id); }

// The replies the identifier reads, as the meter writes them; only the characters read are
// checked, what follows them is the meter's own. "*?SY": "*SY" and the system code's two
// hexadecimal digits (either case).
std::string SystemFault(const std::string& reply) { return cv::reply::LeadFault(reply, "*SYxx"); }
// "*?FR": "*FR", the band letter and the tuning word's four hexadecimal digits.
std::string FrequencyFault(const std::string& reply) { return cv::reply::LeadFault(reply, "*FR.xxxx"); }
// "*?CF": "*CF" and the tuning mode.
std::string TuningModeFault(const std::string& reply) { return cv::reply::LeadFault(reply, "*CF."); }
// "*?SC", "*?JI", "*?CH" and "*?CI": the active plan and channel, and the plan header and channel,
// in the form the family's monitor and plan editor take them.
std::string ActivePlanFault(const std::string& reply) { return cv::settings::ActiveNumberFault("*SC", reply); }
std::string ActiveChannelFault(const std::string& reply) { return cv::settings::ActiveNumberFault("*CH", reply); }
std::string PlanFault(const std::string& reply) { return PlanInfoFault(reply); }
std::string ChannelFault(const std::string& reply) { return ChannelInfoFault(reply); }

// The level's text, and its raw tenths from a reply in form; false for the meter's own "no level".
bool DecodeLevel(const std::string& reply, int& level, std::string& text) {
  text = "- - -";
  if (At(reply, 3) != '1') return false;
  level = HexDigits(reply, 6, 3);
  text = std::string(1, reply[4] == '=' ? ' ' : reply[4]) + reply[5] + cv::PrintfFixed(level * 0.1, 7, 1, cv::ShownDecimalSeparator());
  return true;
}

}  // namespace

IdentLink EquipIdentLink(TCvPlenEquip* equipment) {
  IdentLink link;
  link.send = [equipment](const std::string& command) { return equipment->SendCommand(command.c_str()); };
  link.query = [equipment](const std::string& command, std::string& reply) {
    char buffer[256] = {};
    const bool ok = equipment->Query(command.c_str(), buffer);
    reply = ok ? buffer : "";
    return ok;
  };
  link.tune = [equipment](float mhz) { return equipment->TuneFrequency(mhz, 0); };
  link.wait = [equipment](int ms) { equipment->Wait(ms); };
  link.givenUp = [equipment] { return equipment->port && equipment->port->GivenUp(); };
  return link;
}

ChannelIdentifier::ChannelIdentifier(IdentLink link, cv::Clock& clock, IdentView* view)
    : link(std::move(link)), clock(clock), view(view ? view : &noView) {
  // Without its form there is no seam: the window paints, and the person's input waits.
  pump = [&clock] { clock.PumpEvents(0, false); };
}

// ---------------------------------------------------------------------------------------------
// Plumbing

ChannelIdentifier::Got ChannelIdentifier::AskInForm(const std::string& command, const Fault& fault,
                                                    std::string& reply) {
  const cv::reply::FormedReply got = cv::reply::AskInForm(
      [&](std::string& line) {
        line.clear();
        if (!link.query) return false;
        if (link.query(command, line)) return true;
        // Within a pass a silent meter ends it (see NoAnswer).
        if (busy) throw NoAnswer{command};
        line.clear();
        return false;
      },
      fault, [&command](const std::string& line) { return ReplyDoubt(command, line); });
  reply = got.reply;
  if (!got.answered) return Got::Unanswered;
  if (got.InForm()) return Got::InForm;
  Note(cv::Format(M(m::ReplyGarbled), command, got.asked, got.fault));
  Note(" -> " + cv::reply::ShownReply(got.reply));
  return Got::Garbled;
}

void ChannelIdentifier::Send(const std::string& command) {
  if (link.send && !link.send(command) && busy) throw NoAnswer{command};
}

void ChannelIdentifier::Tune(float mhz) {
  if (link.tune && !link.tune(mhz) && busy) throw NoAnswer{cv::PrintfFixed(mhz, 0, 2, cv::ShownDecimalSeparator()) + M(m::MHz)};
}

void ChannelIdentifier::Restore() {
  const std::vector<std::function<void()>> steps = std::move(restore);
  restore.clear();
  for (const std::function<void()>& step : steps) step();
}

void ChannelIdentifier::Restoring(std::initializer_list<std::string> commands) {
  restore.clear();
  for (const std::string& command : commands) restore.push_back([this, command] { Send(command); });
}

void ChannelIdentifier::Note(const std::string& line) {
  lines.push_back(line);
  view->AddLine(line);
}

void ChannelIdentifier::SetProgress(int percent) {
  progress = percent;
  view->SetProgress(percent);
}

// The bar starts over once it passes its end.
void ChannelIdentifier::Step() { SetProgress(progress + 5 > 100 ? 0 : progress + 5); }

void ChannelIdentifier::Pump() {
  if (pump) pump();
}

void ChannelIdentifier::Wait(int milliseconds) {
  if (link.wait) link.wait(milliseconds);
  Pump();
}

void ChannelIdentifier::SetTimer(bool on) { timerDueMs = on ? clock.NowMs() + kLoopMs : -1; }

bool ChannelIdentifier::Poll(const std::string& command, int polls, int wait,
                             const std::function<bool(const std::string&)>& found) {
  for (int i = 0; i < polls && !aborted; ++i) {
    std::string reply;
    // A poll whose reply stayed garbled (told) finds nothing: the next poll asks afresh.
    const Got got = AskInForm(command, [&command](const std::string& r) { return ReplyFault(command, r); }, reply);
    Step();
    Pump();
    if (wait > 0) Wait(wait);
    if (got != Got::Garbled && found(reply)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Handlers

void ChannelIdentifier::Identify() {
  // The person's press reaches a running pass through its pumped waits: it neither starts a
  // second pass nor ends the first, nor undoes an Abort.
  if (busy) return;
  aborted = false;
  ResetResult();
  view->ShowResult();
  Pump();
  IdentifySignal();
}

void ChannelIdentifier::StartByTimer() {
  if (busy) return;
  ResetResult();
  IdentifySignal();
}

void ChannelIdentifier::SetLoop(bool on) {
  loop = on;
  // Without the loop no further pass is due, even one the last pass already scheduled.
  if (!on) SetTimer(false);
}

void ChannelIdentifier::Abort() {
  aborted = true;
  SetLoop(false);
  view->LoopCleared();
}

bool ChannelIdentifier::RequestClose() {
  closing = true;
  aborted = true;
  SetTimer(false);
  return depth == 0;
}

bool ChannelIdentifier::TimerTick() {
  if (timerDueMs < 0 || closing || clock.NowMs() < timerDueMs) return false;
  // A periodic timer: it fires again 5 s on unless the pass stops it.
  timerDueMs += kLoopMs;
  StartByTimer();
  return true;
}

// ---------------------------------------------------------------------------------------------
// One pass

void ChannelIdentifier::IdentifySignal() {
  ++depth;
  if (!busy) {
    view->ShowBusy(true);
    busy = true;
    SetTimer(false);
    SetProgress(0);
    Note(M(m::Started));
    Pump();
    try {
      if (ReadFrequency()) {
        view->ShowResult();
        Step();
        ReadTuningMode(result.tuningMode);
        Step();
        if (!result.tuningMode) {
          FindChannelName();
          view->ShowResult();
          Step();
        }
        Classify();
      }
    } catch (const NoAnswer& silent) {
      // Nothing after the silence is judged: every verdict would stand on replies that never came.
      // The meter was silent, or the person left it waiting: the account says which.
      Note(M(link.givenUp && link.givenUp() ? cv::msg::CauseGivenUp : m::MeterSilent));
      Note(" -> " + silent.command);
      // What the running test changed is put back while the meter takes it.
      try {
        Restore();
      } catch (const NoAnswer&) {
      }
    }
    restore.clear();
  }
  ClosePass();
  --depth;
}

void ChannelIdentifier::ClosePass() {
  SetProgress(100);
  Pump();
  busy = false;
  view->ShowBusy(false);
  if (loop && !closing) SetTimer(true);
  view->ShowResult();
  Note(M(m::Finished));
}

void ChannelIdentifier::Classify() {
  int code = 0;
  ReadSystem(code);
  Step();
  ReadFrequency();
  Step();
  std::string sound;
  if (AskInForm("*?SP", [](const std::string& r) { return ReplyFault("*?SP", r); }, sound) == Got::InForm &&
      sound[3] == '1')
    Send("*SP0");
  Step();
  if (result.satellite) {
    // The class is set before the test, which keeps it whatever it finds.
    if ((code & 0x0F) == 6) {
      Note(M(m::AssumeDigitalSat));
      result.cls = 4;
      TestSatelliteDigital();
    } else {
      Note(M(m::AssumeAnalogSat));
      result.cls = 1;
      TestSatelliteTeletext();
    }
    return;
  }
  bool byFrequency = true;
  ReadTuningMode(byFrequency);
  Step();
  result.analogVideo = DetectAnalogVideo();
  Step();
  if (result.analogVideo) {
    result.cls = 0;
    Note(M(m::AnalogVideo));
    TestTerrestrialTeletext();
    return;
  }
  Note(M(m::NoAnalogVideo));
  if (TestRds() || TestTerrestrialDigital()) return;
  Note(M(m::AllFailed));
  SetProgress(0);
  MeasureLevels(byFrequency);
}

void ChannelIdentifier::MeasureLevels(bool byFrequency) {
  // Without the meter's own plan the code stays 0, as for a plan without one.
  std::string reply;
  int code = 0;
  if (AskInForm("*?SC", ActivePlanFault, reply) == Got::InForm &&
      AskInForm("*?JI" + Part(reply, 3, 2), PlanFault, reply) == Got::InForm)
    code = PlanSystemCode(reply);
  Step();
  Send("*SY" + ByteToHex(code));
  Send("*ME0");
  if (!byFrequency) Send("*CF");
  ReadFrequency();
  Step();
  const float f0 = result.frequency;
  const float d = SoundOffset(code);
  const float points[3] = {f0, f0 + d / 2, f0 + d};
  int levels[3] = {0, 0, 0};
  restore = {[this, f0] { Tune(f0); }};
  for (int p = 0; p < 3; ++p) {
    Tune(points[p]);
    for (int i = 0; i < 50 && !aborted; ++i) {
      std::string reply, text;
      const Got got = AskInForm("*?LN", [](const std::string& r) { return ReplyFault("*?LN", r); }, reply);
      Pump();
      // A level that stayed garbled (told) keeps the point at 0, as one that never came.
      if (got == Got::Garbled || (got == Got::InForm && DecodeLevel(reply, levels[p], text))) break;
    }
    Step();
  }
  Restore();
  if (!aborted) JudgeLevels(levels[0], levels[1], levels[2], points[0], points[1], points[2]);
}

// ---------------------------------------------------------------------------------------------
// Readers

bool ChannelIdentifier::ReadSystem(int& code) {
  std::string reply;
  if (AskInForm("*?SY", SystemFault, reply) != Got::InForm) return false;
  code = HexByte(reply, 3);
  return true;
}

bool ChannelIdentifier::ReadFrequency() {
  std::string reply;
  if (AskInForm("*?FR", FrequencyFault, reply) != Got::InForm) return false;
  const int word = HexDigits(reply, 4, 4);
  const char band = reply[3];
  // 'T' is terrestrial; every other letter reads as satellite.
  result.satellite = band != 'T';
  result.frequency = static_cast<float>(cv::PllFrequency(result.satellite ? 'S' : 'T', static_cast<uint32_t>(word)));
  return true;
}

bool ChannelIdentifier::ReadTuningMode(bool& byFrequency) {
  std::string reply;
  if (AskInForm("*?CF", TuningModeFault, reply) != Got::InForm) return false;
  byFrequency = reply[3] == '1';
  return true;
}

bool ChannelIdentifier::ReadLevel(int& level, std::string& text) {
  std::string reply;
  text = "- - -";
  return AskInForm("*?LN", [](const std::string& r) { return ReplyFault("*?LN", r); }, reply) == Got::InForm &&
         DecodeLevel(reply, level, text);
}

bool ChannelIdentifier::FindChannelName() {
  std::string reply;
  // The meter's "!!" (or no answer) is told with the reply; a reply that stayed garbled was told
  // as such, and names nothing.
  const auto notFound = [&](Got got, int id) {
    if (got != Got::Garbled) {
      Note(M(id));
      Note(reply);
    }
    return false;
  };
  Got got = AskInForm("*?SC", ActivePlanFault, reply);
  if (got != Got::InForm || Refused(reply)) return notFound(got, m::NoActivePlan);
  const int plan = HexByte(reply, 3);
  std::string suffix;
  got = AskInForm(cv::Format("*?JI%02x", plan), PlanFault, reply);
  if (got == Got::InForm && !Refused(reply))
    suffix = " (" + Part(reply, 3, 8) + ") ";
  else if (got != Got::Garbled)
    Note(M(m::NoPlan));
  got = AskInForm("*?CH", ActiveChannelFault, reply);
  if (got != Got::InForm || Refused(reply)) return notFound(got, m::NoActiveChannel);
  const int channel = HexByte(reply, 3);
  got = AskInForm(cv::Format("*?CI%02x%02x", channel, plan), ChannelFault, reply);
  if (got != Got::InForm || Refused(reply)) return notFound(got, m::NoChannel);
  result.channelName = Part(reply, 3, 4) + suffix;
  return true;
}

bool ChannelIdentifier::DetectAnalogVideo() {
  std::string system;
  // The system is put back as the meter gave it: without it the meter is not changed at all.
  if (!KeepSystem(system)) return false;
  Restoring({"*SY" + system});
  Send("*SY00");
  Send("*SO03");
  int run = 0;
  for (int i = 0; i < 4; ++i) {
    std::string reply;
    // Unanswered or garbled (told): no flag to count, and no four in a row.
    if (AskInForm("*?VD", [](const std::string& r) { return ReplyFault("*?VD", r); }, reply) != Got::InForm) continue;
    run = reply[3] == '1' ? run + 1 : 0;
  }
  Restore();
  return run == 4;
}

bool ChannelIdentifier::KeepSystem(std::string& system) {
  std::string reply;
  const Got got = AskInForm("*?SY", SystemFault, reply);
  // An unanswered query (outside a pass) keeps nothing, as the meter gave nothing.
  system = got == Got::Garbled ? std::string() : Part(reply, 3, std::string::npos);
  return got != Got::Garbled;
}

// ---------------------------------------------------------------------------------------------
// Tests

bool ChannelIdentifier::TestTeletext(bool satellite) {
  std::string system;
  if (!satellite) {
    if (!KeepSystem(system)) return false;
    Restoring({"*TX000", "*SY" + system});
    Send("*SY00");
  } else {
    Restoring({"*TX000"});
  }
  Note(M(m::AnalyzingTeletext));
  Send("*TX064");

  SetProgress(0);
  const bool page = Poll("*?TXH", 10, 0, [&](const std::string& reply) {
    const bool found = At(reply, 4) == '1';
    if (found) Note(M(m::PageFound));
    else if (satellite) Note(M(m::PageNotFoundYet));
    result.teletextHeader = Part(reply, 5, 30);
    if (satellite || !result.teletextHeader.empty()) Note(" -> " + result.teletextHeader);
    return found;
  });
  if (!page) Note(M(m::PageNotArrived));

  SetProgress(0);
  const bool id = Poll("*?TXI", 10, 0, [&](const std::string& full) {
    const std::string reply = Part(full, 0, 9);
    if (At(reply, 4) != '1') return false;
    Note(M(m::PdcIdFound));
    result.pdcId = Part(reply, 5, 4);
    Note(" -> " + result.pdcId);
    return true;
  });
  if (!id) Note(M(m::PdcIdNotFound));

  SetProgress(0);
  const bool text = Poll("*?TXT", 10, 0, [&](const std::string& reply) {
    if (At(reply, 4) != '1') return false;
    Note(M(m::PdcTextFound));
    result.pdcDescription = Part(reply, 5, 30);
    Note(" -> " + result.pdcDescription);
    return true;
  });
  if (!text) Note(M(m::PdcTextNotFound));

  Restore();
  return page || id || text;
}

bool ChannelIdentifier::TestTerrestrialTeletext() { return TestTeletext(false); }

bool ChannelIdentifier::TestSatelliteTeletext() { return TestTeletext(true); }

bool ChannelIdentifier::TestRds() {
  std::string system;
  if (!KeepSystem(system)) return false;
  Restoring({"*SO03", "*SY" + system});
  Send("*SY00");
  Send("*SO01");
  Note(M(m::AnalyzingRds));
  const bool detected = Poll("*?RDS", 10, 0, [&](const std::string& full) {
    std::string reply = Part(full, 0, 6);
    for (char& c : reply) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A reply without both positions is no answer, not a station.
    if (reply.size() < 6 || reply.compare(4, 2, "FF") == 0) return false;
    Note(M(m::RdsDetected));
    result.cls = 5;
    return true;
  });
  if (!detected) Note(M(m::RdsNotDetected));
  // A code that stayed garbled (told) is not found either.
  std::string reply;
  if (!aborted && AskInForm("*?RDI", [](const std::string& r) { return ReplyFault("*?RDI", r); }, reply) != Got::Garbled) {
    result.rdsPi = Part(Part(reply, 0, 8), 4, 4);
    Note(M(m::RdsPi));
    Note(" -> " + result.rdsPi);
  } else {
    Note(M(m::RdsPiNotFound));
  }
  if (!aborted && AskInForm("*?RDP", [](const std::string& r) { return ReplyFault("*?RDP", r); }, reply) != Got::Garbled) {
    result.rdsPs = Part(Part(reply, 0, 12), 4, 8);
    Note(M(m::RdsPs));
    Note(" -> " + result.rdsPs);
  } else {
    Note(M(m::RdsPsNotFound));
  }
  Restore();
  return detected;
}

bool ChannelIdentifier::TestLock(const char* mode, int analyzing, const char* query, int polls, int detected,
                                 int8_t cls) {
  Send(mode);
  Note(M(analyzing));
  const bool locked = Poll(query, polls, kLockWaitMs, [](const std::string& reply) { return At(reply, 3) == '1'; });
  if (locked) {
    Note(M(detected));
    result.cls = cls;
  } else {
    Note(M(m::MpegNotDetected));
  }
  return locked;
}

bool ChannelIdentifier::TestTerrestrialDigital() {
  Send("*SY06");
  const bool locked = TestLock("*ME6", m::AnalyzingCofdm, "*?CO", 12, m::CofdmDetected, 2) ||
                      TestLock("*ME5", m::AnalyzingQam, "*?QA", 12, m::QamDetected, 3);
  if (locked) ReadMpegTexts();
  return locked;
}

bool ChannelIdentifier::TestSatelliteDigital() {
  Send("*SY06");
  const bool locked = TestLock("*ME4", m::AnalyzingQpsk, "*?QP", 10, m::QpskDetected, 4);
  if (locked) ReadMpegTexts();
  return locked;
}

void ChannelIdentifier::ReadMpegTexts() {
  const bool network = Poll("*?SLN", 60, kLockWaitMs, [&](const std::string& reply) {
    if (reply.size() < 5 || reply[4] == '!') return false;
    result.network = Part(reply, 6, 35);
    Note(M(m::NetworkFound));
    Note(" -> " + result.network);
    return true;
  });
  if (!network) Note(M(m::NetworkNotFound));
  const bool provider = Poll("*?SL00", 60, kLockWaitMs, [&](const std::string& reply) {
    if (reply.size() < 6 || reply[5] == '!') return false;
    // The text starts past a field whose length the reply gives; only what the reply holds
    // from there is taken.
    const int skip = HexDigits(reply, 9, 2);
    result.provider = skip < 0 ? std::string() : Part(reply, 13 + static_cast<size_t>(skip), 35);
    Note(M(m::ProviderFound));
    Note(" -> " + result.provider);
    return true;
  });
  if (!provider) Note(M(m::ProviderNotFound));
}

// ---------------------------------------------------------------------------------------------
// Level heuristic

void ChannelIdentifier::JudgeLevels(int l0, int l1, int l2, float f0, float f1, float f2) {
  if (l0 <= 200 && l1 <= 200 && l2 <= 200) {
    Note(M(m::LevelTooLow));
    return;
  }
  const int spread = std::max({std::abs(l0 - l1), std::abs(l0 - l2), std::abs(l1 - l2)});
  if (spread <= 120) {
    if (l0 > 250 || l1 > 250 || l2 > 250) {
      Note(M(m::SeemsDigital));
      return;
    }
  }
  Note(M(m::NotDigital));
  // Points in hundredths of MHz and tenths of the level unit; S is twice the triangle's area.
  const float x0 = 100 * f0, x1 = 100 * f1, x2 = 100 * f2;
  const float y0 = static_cast<float>(l0), y1 = static_cast<float>(l1), y2 = static_cast<float>(l2);
  const float a = std::hypot(x1 - x0, y1 - y0);
  const float b = std::hypot(x2 - x1, y2 - y1);
  const float c = std::hypot(x2 - x0, y2 - y0);
  float s = 0;
  if (a > 0 && b > 0) {
    // Rounding can put the cosine a hair outside [-1, 1], where arccos has no value.
    const float cosine = std::clamp((a * a + b * b - c * c) / (2 * a * b), -1.0f, 1.0f);
    s = a * b * std::sin(std::acos(cosine));
  }
  if (l1 < l0 && l1 < l2 && l0 > 200 && l2 > 200)
    Note(M(s < 50000 ? m::NoisyAnalog : m::SeemsAnalog));
  else
    Note(M(m::StrangeLevels));
}

// ---------------------------------------------------------------------------------------------
// Texts and codes

std::string ChannelIdentifier::ClassText(int cls) {
  static const int texts[] = {m::TerrestrialAnalog, m::SatelliteAnalog, m::TerrestrialDigital,
                              m::CableDigital,      m::SatelliteDigital, m::RdsRadio};
  return cls >= 0 && cls <= 5 ? M(texts[cls]) : M(m::UnknownSignal);
}

std::string ChannelIdentifier::NameText() const {
  switch (result.cls) {
    case 0:
    case 1: return result.teletextHeader;
    case 2:
    case 3:
    case 4: return result.network;
    case 5: return result.rdsPs;
    default: return M(m::UnknownName);
  }
}

std::string ChannelIdentifier::ProviderText() const {
  return result.cls >= 2 && result.cls <= 4 ? result.provider : std::string();
}

std::string ChannelIdentifier::FrequencyText() const {
  return (result.frequency == 0 ? M(m::UnknownFrequency) : cv::PrintfFixed(result.frequency, 7, 2, cv::ShownDecimalSeparator())) + M(m::MHz);
}

std::string ChannelIdentifier::ReplyFault(const std::string& query, const std::string& reply) {
  using cv::reply::LeadFault;
  // "*?LN": "*LN" and the validity at position 3; a valid level ('1') has its two status
  // characters and the level's three hexadecimal digits at 6-8.
  if (query == "*?LN") {
    const std::string fault = LeadFault(reply, "*LN.");
    return fault.empty() && reply[3] == '1' ? LeadFault(reply, "*LN1..xxx") : fault;
  }
  // "*?VD" and the lock polls "*?CO", "*?QA", "*?QP", and "*?SP": the command's letters and the
  // flag at position 3.
  if (query == "*?VD") return LeadFault(reply, "*VD.");
  if (query == "*?CO") return LeadFault(reply, "*CO.");
  if (query == "*?QA") return LeadFault(reply, "*QA.");
  if (query == "*?QP") return LeadFault(reply, "*QP.");
  if (query == "*?SP") return LeadFault(reply, "*SP.");
  // "*?TXH" and "*?TXT": "*TX", a character and the found flag at position 4; the text from
  // position 5 on is the meter's, any length.
  if (query == "*?TXH" || query == "*?TXT") return LeadFault(reply, "*TX..");
  // "*?TXI", read cut after position 8: the found flag at 4, and a found PDC id's four characters.
  if (query == "*?TXI") {
    const std::string fault = LeadFault(reply, "*TX..");
    return fault.empty() && reply[4] == '1' ? LeadFault(reply, "*TX.1....") : fault;
  }
  // "*?RDS" cut after position 5, "*?RDI" after 7, "*?RDP" after 11: "*RD", a character and the
  // station mark, PI or PS that fills the rest.
  if (query == "*?RDS") return LeadFault(reply, "*RD...");
  if (query == "*?RDI") return LeadFault(reply, "*RD.....");
  if (query == "*?RDP") return LeadFault(reply, "*RD.........");
  // "*?SLN": "*SL", a character and the refusal mark at 4; the network from 6 on, any length.
  if (query == "*?SLN") return LeadFault(reply, "*SL..");
  // "*?SL00": the refusal mark at 5; a provider's reply has the two hexadecimal digits at 9-10
  // of the field it skips, and the text past it is the meter's, any length.
  if (query == "*?SL00") {
    const std::string fault = LeadFault(reply, "*SL...");
    return fault.empty() && reply[5] != '!' ? LeadFault(reply, "*SL......xx") : fault;
  }
  return {};
}

std::string ChannelIdentifier::ReplyDoubt(const std::string& query, const std::string& reply) {
  using cv::reply::FlagDoubt;
  // The tuning mode, the level's validity, the video and lock flags and the sound mode at
  // position 3.
  if (query == "*?CF" || query == "*?LN" || query == "*?VD" || query == "*?CO" || query == "*?QA" ||
      query == "*?QP" || query == "*?SP")
    return FlagDoubt(reply, 3);
  // The teletext's found flag at 4: a doubled 'X' would read the query's letter there and show
  // the text from the flag on.
  if (query == "*?TXH" || query == "*?TXI" || query == "*?TXT") return FlagDoubt(reply, 4);
  // The station mark: "FF" for none, two hexadecimal digits of a station; a doubled letter moves
  // the 'S' into them, which would read as a station.
  if (query == "*?RDS") return cv::reply::LeadFault(reply, "*RD.xx");
  // The network's and the provider's marks: '!' for none, '1' for a text.
  if (query == "*?SLN") return FlagDoubt(reply, 4, "1!");
  if (query == "*?SL00") return FlagDoubt(reply, 5, "1!");
  return {};
}

int ChannelIdentifier::HexByte(const std::string& text, size_t at) { return HexDigits(text, at, 2); }

std::string ChannelIdentifier::ByteToHex(int value) { return cv::Format("%02X", value & 0xFF); }

int ChannelIdentifier::PlanSystemCode(const std::string& reply) {
  if (reply.size() < 22 || reply[21] != ',') return 0;
  size_t start = 22;
  while (start <= reply.size()) {
    size_t end = reply.find(',', start);
    if (end == std::string::npos) end = reply.size();
    const std::string field = reply.substr(start, std::min<size_t>(end - start, 15));
    if (field.find("SY") != std::string::npos) {
      const int code = HexByte(field, 2);
      return code < 0 || (code & 0x0F) == 6 ? 0 : code;
    }
    start = end + 1;
  }
  return 0;
}

float ChannelIdentifier::SoundOffset(int code) {
  switch (code & 0x0F) {
    case 1:
    case 3: return 6.5f;
    case 2: return 6.0f;
    case 4:
    case 5: return 4.5f;
    default: return 5.5f;
  }
}

// ---------------------------------------------------------------------------------------------
// Report

std::string ChannelIdentifier::ReportText(const std::string& date, const std::string& time) const {
  std::string text = M(m::FileHeader) + "\n" + cv::script::TranscriptHeader(M(m::ReportTitle), date, time);
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

cv::SaveResult ChannelIdentifier::Save(const std::string& path, const std::string& date, const std::string& time) {
  const cv::SaveResult saved = cv::WriteFileAtomically(path, ReportText(date, time));
  if (saved == cv::SaveResult::Saved) Note(M(m::Saved));
  else Note(M(saved == cv::SaveResult::NotCreated ? m::OpenError : m::WriteError));
  return saved;
}

}  // namespace cv::plenar

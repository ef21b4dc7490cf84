#pragma once
// The monitor's polling against a simulated meter pacing the wire at 19200 baud, its level changing
// from reading to reading: a cycle should take the wire time of its exchanges plus the 40 ms
// timer, within 5%, beyond what the simulated meter and the line alone add on a busy machine.
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Monidlg.h"

inline constexpr int kMonitorBaud = 19200;

// Whole polling cycles as the simulated meter saw them. Every cycle begins with the run's first
// line, so they run from the first one's start to the last one's: the dialog's showing before the
// first cycle and the cycle the end of the run cuts short count neither in time nor in bytes.
struct PollingCycles {
  int cycles = 0;
  double periodMs = 0;     // a cycle: its exchanges and the timer's pause after them
  double wireMs = 0;       // the wire time of a cycle's bytes, both ways
  double meterLateMs = 0;  // how much later than their wire time a cycle's answers were handed over
  std::vector<std::string> lines;  // the last whole cycle's command lines
};

// The simulated meter answers a query at once: its answer's last byte is due once the query and
// the answer have crossed the wire. It runs as a thread of this process, so on a loaded machine
// the scheduler hands its bytes over late; a meter on its own line is not, and that delay is no
// time of the program's.
inline PollingCycles WholeCycles(const std::vector<cvsim::TrafficEntry>& traffic, int baud) {
  PollingCycles c;
  const double byteMs = 10.0 * 1000.0 / baud;
  std::string firstLine;
  double firstStart = -1, lastStart = -1, wireAtLast = 0, lateAtLast = 0;
  double wire = 0, late = 0;
  double rxFree = 0;     // when the meter has the query's bytes sent so far
  double answerDue = 0;  // when the answer's last byte so far is due
  double handedOver = -1;  // when the answer's last byte so far reached the line
  std::vector<std::string> cycleLines;
  for (const cvsim::TrafficEntry& e : traffic) {
    if (e.fromHost) {
      if (handedOver >= 0) late += std::max(0.0, handedOver - answerDue);
      handedOver = -1;
      if (firstLine.empty()) firstLine = e.bytes;
      if (e.bytes == firstLine) {
        if (firstStart < 0) firstStart = e.ms;
        lastStart = e.ms;
        wireAtLast = wire;
        lateAtLast = late;
        ++c.cycles;
        if (c.cycles > 1) c.lines = std::move(cycleLines);
        cycleLines.clear();
      }
      cycleLines.push_back(e.bytes.substr(0, e.bytes.find('\r')));
      rxFree = std::max(e.ms, rxFree) + static_cast<double>(e.bytes.size()) * byteMs;
      answerDue = rxFree;
    } else {
      answerDue += static_cast<double>(e.bytes.size()) * byteMs;
      handedOver = e.ms;
    }
    if (firstStart >= 0) wire += static_cast<double>(e.bytes.size()) * byteMs;
  }
  --c.cycles;  // the last one started is not whole
  if (c.cycles <= 0) return {};
  c.periodMs = (lastStart - firstStart) / c.cycles;
  c.wireMs = wireAtLast / c.cycles;
  c.meterLateMs = lateAtLast / c.cycles;
  return c;
}

// The lines of a cycle sent again back to back through the port alone: no dialog, no timer, no
// wait seam. What an exchange takes there beyond its wire time and the meter's late answers is the
// line's (the pseudo-terminal and this machine's scheduler), which no program could save. -1 when
// the meter did not answer.
inline double LineMsAnExchange(cvsim::Simulator& sim, TSerial& port, const std::vector<std::string>& lines,
                               int rounds) {
  if (lines.empty()) return -1;
  sim.ClearTraffic();
  for (int i = 0; i < rounds; ++i)
    for (const std::string& line : lines) {
      char buffer[kReplyBufferSize];
      std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
      if (!port.Transact(buffer)) return -1;
    }
  sim.WaitTxIdle();
  const PollingCycles c = WholeCycles(sim.Traffic(), kMonitorBaud);
  if (c.cycles == 0) return -1;
  return (c.periodMs - c.wireMs - c.meterLateMs) / static_cast<double>(lines.size());
}

// Polls for `seconds` with the dialog `make` gives, then sends a cycle's lines again through
// `port` alone; true when the program's own time in a cycle, beyond the wire, the timer, the
// simulated meter's late answers and what the line alone takes, is within 5% of the wire time
// and the timer.
inline bool RunMonitorPolling(const char* mode, int queries, cvsim::Simulator& sim, TSerial& port,
                              const std::function<std::unique_ptr<TMonitorDlg>()>& make, int seconds = 5) {
  // A live signal: the level differs from one reading to the next, so the display changes every
  // cycle as it does on a meter in the field.
  sim.WithProfile([](cvsim::Profile& p) { static_cast<cvsim::Corvane3Profile&>(p).levelFlickerDb = 0.1; });
  std::unique_ptr<TMonitorDlg> dlg = make();
  int shown = 0;
  const WireRun r = MeasureOnWire(sim, kMonitorBaud, [&] {
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    dlg->show();
    loop.exec();
    shown = dlg->Cycles();
    dlg->TimerToReceiveAll->stop();
  });
  dlg->hide();
  const PollingCycles c = WholeCycles(sim.Traffic(), kMonitorBaud);
  // The cycles the meter saw are the dialog's, but the one the end cut short, each of the mode's queries.
  if (c.cycles == 0 || c.cycles < shown - 1 || c.cycles > shown || c.lines.size() != static_cast<size_t>(queries)) {
    std::printf("%-15s %d cycles shown, %d whole cycles of %zu lines on the wire\n", mode, shown, c.cycles,
                c.lines.size());
    return false;
  }
  dlg.reset();
  // As many rounds as the dialog polled, so the line is timed about as long as the dialog was.
  const double lineMs = LineMsAnExchange(sim, port, c.lines, c.cycles + 1);
  if (lineMs < 0) {
    std::printf("%-15s the meter did not answer the cycle's lines sent alone\n", mode);
    return false;
  }
  const double expected = c.wireMs + 40.0;
  const double over = (c.periodMs - expected) / expected * 100.0;
  const double lineInCycleMs = lineMs * static_cast<double>(c.lines.size());
  const double ownMs = c.periodMs - expected - c.meterLateMs - lineInCycleMs;
  const double ownOver = ownMs / expected * 100.0;
  std::printf("%-15s %d queries: %d whole cycles, %.2f cycles/s, %.1f ms a cycle; wire %.1f ms + timer 40 ms = %.1f ms; "
              "%+.1f%%: the simulated meter's late answers %.2f ms, the line %.2f ms (%.3f ms an exchange sent alone), "
              "the program's own %.2f ms (%+.1f%%); CPU %.2f %% (simulated meter %.2f %%)\n",
              mode, queries, c.cycles, 1000.0 / c.periodMs, c.periodMs, c.wireMs, expected, over, c.meterLateMs,
              lineInCycleMs, lineMs, ownMs, ownOver, r.cpuPercent, r.meterCpuPercent);
  return ownOver <= 5.0;
}

// A plan of four channels stored in the meter, the third active, tuned by channel.
inline void StoreActiveChannel(cvsim::Simulator& sim) {
  sim.WithProfile([](cvsim::Profile& base) {
    auto& p = static_cast<cvsim::Corvane3Profile&>(base);
    cvsim::Corvane3Profile::StoredPlan plan;
    plan.name = "UHF";
    for (int i = 0; i < 4; ++i) plan.channels.push_back({"C2" + std::to_string(i), 0x27DBu + 160u * i, 0, {}});
    p.plans[1] = plan;
    p.activePlan = 1;
    p.activeChannel = 2;
    p.tuneByChannel = true;
  });
}

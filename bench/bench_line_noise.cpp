// What a cable that doubles and drops bytes costs: the memory editor's Receive and Send All of
// the 99 CORVANE-3 memories and a data-logger download (20 memories by 20 test points), each on
// a clean line and behind the simulator's noise of 500 doubled and 500 dropped bytes a million
// each way (0.05 %), seeds 1 to 5, at 19200 baud. Prints each run's time, its ratio to the clean
// run, its ratio to the clean run with every value it kept asked twice (the clean run's queries
// it asked only once asked once more on the clean line, timed: what a transfer that confirms
// every value it keeps costs on a clean line) and the wake lines the port sent. Goals: the second ratio at most 1.2
// median and 1.5 worst, and no run that met a stall of most of a silent wait (16 s).
//   bench_line_noise [SEEDS]   (default 5; CV_BENCH_LOG=FILE keeps the simulator's traffic log)
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "Cv3Equip.h"
#include "DataLoggerBench.h"
#include "Cv3MemoryEquipment.h"
#include "Datalogdlg.h"
#include "MemoryBenchSupport.h"
#include "MemoryEditor.h"
#include "PortMap.h"
#include "Printers.h"
#include "Serial.h"
#include "Simulator.h"

namespace {

constexpr int kBaud = 19200;
constexpr int kLoggerRows = 20;

void SetNoise(cvsim::Simulator& sim, int seed) {
  sim.WaitTxIdle();
  sim.UpdateFaults([seed](cvsim::Faults& f) {
    f.noise = {};
    if (seed == 0) return;
    f.noise.toMeter = {500, 500};
    f.noise.fromMeter = {500, 500};
    f.noise.seed = static_cast<uint32_t>(seed);
  });
}

struct Runs {
  explicit Runs(const char* name) : name(name) {}
  const char* name;
  double cleanMs = 0;
  double twiceMs = 0;  // the clean run with every value it kept asked twice
  std::vector<double> ratios;
  std::vector<double> twiceRatios;
  std::vector<int> wakes;
  int stalls = 0;
};

// A run that took most of a silent wait's bound longer than the clean one met a stall.
constexpr double kStallMs = 15000.0;

// The queries the clean run asked only once, asked once more each on the clean line: the time
// they take. A value the run confirms already (asked twice alike) costs nothing more.
double AskAgainMs(cvsim::Simulator& sim, TSerial& port, const std::vector<std::string>& lines) {
  std::map<std::string, int> asked;
  for (const std::string& line : lines)
    if (line.rfind("*?", 0) == 0) ++asked[line];
  const auto t0 = std::chrono::steady_clock::now();
  for (const std::string& line : lines) {
    if (line.rfind("*?", 0) != 0 || asked[line] != 1) continue;
    char buffer[kReplyBufferSize] = {};
    line.copy(buffer, kMaxCommandLength);
    if (!port.Transact(buffer)) std::fprintf(stderr, "asking %s again failed\n", line.c_str());
  }
  sim.WaitTxIdle();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One run of `operation` at `seed` (0: clean): its wall time and the wakes it cost.
double Run(cvsim::Simulator& sim, TSerial& port, int seed, Runs& runs, const std::function<void()>& operation) {
  SetNoise(sim, seed);
  sim.ClearTraffic();
  const int wakes0 = port.WakesSent();
  const auto t0 = std::chrono::steady_clock::now();
  operation();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const int wakes = std::max(0, port.WakesSent() - wakes0);
  SetNoise(sim, 0);
  if (seed == 0) {
    runs.cleanMs = ms;
    const std::vector<std::string> lines = sim.Lines();
    runs.twiceMs = ms + AskAgainMs(sim, port, lines);
    std::printf("%-12s clean     %8.1f ms  wakes %d  every value asked twice %8.1f ms\n", runs.name, ms, wakes,
                runs.twiceMs);
  } else {
    runs.ratios.push_back(ms / runs.cleanMs);
    runs.twiceRatios.push_back(ms / runs.twiceMs);
    runs.wakes.push_back(wakes);
    if (ms - runs.cleanMs >= kStallMs) ++runs.stalls;
    std::printf("%-12s seed %d    %8.1f ms  ratio %.3f  against asked twice %.3f  wakes %d\n", runs.name, seed, ms,
                ms / runs.cleanMs, ms / runs.twiceMs, wakes);
  }
  std::fflush(stdout);
  return ms;
}

// The median and the worst of `ratios`.
std::pair<double, double> MedianWorst(std::vector<double> r) {
  std::sort(r.begin(), r.end());
  return {r.empty() ? 0 : r[r.size() / 2], r.empty() ? 0 : r.back()};
}

bool Report(Runs& runs) {
  const auto [median, worst] = MedianWorst(runs.ratios);
  const auto [twiceMedian, twiceWorst] = MedianWorst(runs.twiceRatios);
  int wakes = 0;
  for (int w : runs.wakes) wakes += w;
  std::printf("%-12s ratio median %.3f, worst %.3f; against every value asked twice median %.3f, worst %.3f "
              "(goal <= 1.2, <= 1.5); stalls %d; wakes %d in %zu noisy runs\n",
              runs.name, median, worst, twiceMedian, twiceWorst, runs.stalls, wakes, runs.ratios.size());
  return twiceMedian <= 1.2 && twiceWorst <= 1.5 && runs.stalls == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 5;
  auto sim = StartPacedSimulator(kBaud, std::getenv("CV_BENCH_LOG"));
  MapComTo(*sim, 1);
  cv::SetInstalledPrinterCount(0);
  sim->WithProfile([](cvsim::Profile& p) {
    auto& meter = static_cast<cvsim::Corvane3Profile&>(p);
    for (int n = 0; n < 99; ++n) {
      meter.loggerMemories[static_cast<size_t>(n)].selected = n < kLoggerRows;
      meter.loggerTPSelected[static_cast<size_t>(n)] = n < kLoggerRows;
    }
  });
  TSerial port(0);
  TCv3Equip equip(nullptr, &port);
  if (!OpenSettled(*sim, port, kBaud)) return 2;

  cv::mem::Cv3MemoryEquipment link(equip);
  QuietMemoryScreen quiet;
  cv::mem::MemoryEditor editor(link, quiet, quiet, quiet);
  Runs receive("Receive"), sendAll("Send All"), logger("Logger");
  // Send All sends what a clean Receive brought, every run alike.
  Run(*sim, port, 0, receive, [&] { editor.ReceiveBtnClick(); });
  if (!editor.loaded) {
    std::fprintf(stderr, "memories not received\n");
    return 2;
  }
  for (int seed = 0; seed <= seeds; ++seed) Run(*sim, port, seed, sendAll, [&] { editor.SendBtnClick(); });
  for (int seed = 1; seed <= seeds; ++seed) Run(*sim, port, seed, receive, [&] { editor.ReceiveBtnClick(); });
  // A cable that loses aimed bytes: the ready mark after one record and the line end of one
  // query, then four such faults; each run against the clean Receive.
  using LF = cvsim::Faults::LineFault;
  const std::vector<std::vector<cvsim::Faults::AimedFault>> aimed = {
      {{LF::LoseXon, "*?SR", 5}, {LF::LoseCr, "*?SR", 30}},
      {{LF::LoseXon, "*?SR", 5}, {LF::LoseCr, "*?SR", 30}, {LF::LoseXon, "*?SR", 55}, {LF::LoseCr, "*?SR", 80}},
  };
  for (const auto& faults : aimed) {
    sim->WaitTxIdle();
    sim->UpdateFaults([&](cvsim::Faults& f) { f.moreLineFaults = faults; });
    const int wakes0 = port.WakesSent();
    const auto t0 = std::chrono::steady_clock::now();
    editor.ReceiveBtnClick();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    sim->UpdateFaults([](cvsim::Faults& f) { f.moreLineFaults.clear(); });
    std::printf("%-12s %zu aimed   %8.1f ms  %+.1f ms against clean  wakes %d  %s\n", "Receive", faults.size(), ms,
                ms - receive.cleanMs, port.WakesSent() - wakes0, editor.loaded ? "loaded" : "NOT LOADED");
  }

  TDataLoggerDlg dlg(nullptr, &equip);
  if (!ReadyForDownload(dlg, "Item0")) return 2;
  QPushButton* data = dlg.findChild<QPushButton*>("ReceiveDataBtn");
  for (int seed = 0; seed <= seeds; ++seed) Run(*sim, port, seed, logger, [&] { data->click(); });

  const bool receiveOk = Report(receive);
  const bool sendOk = Report(sendAll);
  const bool loggerOk = Report(logger);
  const bool ok = receiveOk && sendOk && loggerOk;
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  port.Close();
  cv::SetPortPaths({});
  return ok ? 0 : 1;
}

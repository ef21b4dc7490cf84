// What a cable that doubles and drops bytes costs: the memory editor's Receive and Send All of
// the 99 CORVANE-3 memories and a data-logger download (20 memories by 20 test points), each on
// a clean line and behind the simulator's noise of 500 doubled and 500 dropped bytes a million
// each way (0.05 %), seeds 1 to 5, at 19200 baud. Prints each run's time, its ratio to the clean
// run and the wake lines the port sent; the goal is a ratio of at most 1.5, median and worst.
//   bench_line_noise [SEEDS]   (default 5; CV_BENCH_LOG=FILE keeps the simulator's traffic log)
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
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
  std::vector<double> ratios;
  std::vector<int> wakes;
};

// One run of `operation` at `seed` (0: clean): its wall time and the wakes it cost.
double Run(cvsim::Simulator& sim, TSerial& port, int seed, Runs& runs, const std::function<void()>& operation) {
  SetNoise(sim, seed);
  const int wakes0 = port.WakesSent();
  const auto t0 = std::chrono::steady_clock::now();
  operation();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const int wakes = std::max(0, port.WakesSent() - wakes0);
  SetNoise(sim, 0);
  if (seed == 0) {
    runs.cleanMs = ms;
    std::printf("%-12s clean     %8.1f ms  wakes %d\n", runs.name, ms, wakes);
  } else {
    runs.ratios.push_back(ms / runs.cleanMs);
    runs.wakes.push_back(wakes);
    std::printf("%-12s seed %d    %8.1f ms  ratio %.3f  wakes %d\n", runs.name, seed, ms, ms / runs.cleanMs, wakes);
  }
  std::fflush(stdout);
  return ms;
}

bool Report(Runs& runs) {
  std::vector<double> r = runs.ratios;
  std::sort(r.begin(), r.end());
  const double median = r.empty() ? 0 : r[r.size() / 2];
  const double worst = r.empty() ? 0 : r.back();
  int wakes = 0;
  for (int w : runs.wakes) wakes += w;
  std::printf("%-12s ratio median %.3f, worst %.3f (goal <= 1.5); wakes %d in %zu noisy runs\n", runs.name, median,
              worst, wakes, r.size());
  return worst <= 1.5;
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

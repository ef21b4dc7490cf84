// The host terminal's line statements through the port's handshake, against the simulator pacing
// the wire at 19200 baud: 200 ASKs on a clean line (their time against the wire time of the bytes
// they move), then SEND with its line end lost on the way, 20 times (each must cost about the
// learned answer time and one wake exchange, not a silent meter's bound).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "Term.h"

namespace {

struct QuietOwner : TermOwner {
  void AddLog(const std::string&) override {}
  std::string DetectedPort() const override { return {}; }
};

double RunSeconds(TTerm& term, const std::filesystem::path& script, bool& ok) {
  const auto t0 = std::chrono::steady_clock::now();
  ok = term.RunProFile(script.string());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  constexpr int kBaud = 19200;
  constexpr int kAsks = 200;
  // bench_term_lines [N]: N lost line ends (20).
  const int kLost = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bench_term_lines_" + std::to_string(getpid()));
  fs::create_directories(dir);

  auto sim = StartPacedSimulator(kBaud);
  sim->WithProfile([](cvsim::Profile& p) {
    p.On("*ME", [](const std::string& l) { return l == "*ME0" ? cvsim::Answer::Ok() : cvsim::Answer::Nak(); });
  });
  MapComTo(*sim, 1);
  QuietOwner owner;
  TTerm term(owner);
  term.showWindow = false;
  term.portName = "COM1";
  term.baudRate = kBaud;
  if (!term.OpenPort()) return 2;

  {
    std::ofstream out(dir / "asks.pro");
    for (int i = 0; i < kAsks; ++i) out << "ASK *?VE\n";
  }
  bool ok = false;
  const double clean = RunSeconds(term, dir / "asks.pro", ok);
  // "*?VE" CR out; XOFF, ACK, "*VE V2.10" CR, XON back: 10 bits a byte.
  const double wire = kAsks * (5.0 + 3.0 + 10.0) * 10.0 / kBaud;
  std::printf("ASK x%d at %d baud: %s, %.2f s; wire %.2f s; ratio %.2f\n", kAsks, kBaud, ok ? "OK" : "FAILED", clean,
              wire, clean / wire);

  {
    std::ofstream out(dir / "lost.pro");
    out << "SEND *ME0\nASK *?NA\n";
  }
  double worst = 0, total = 0;
  int good = 0;
  for (int i = 0; i < kLost; ++i) {
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.lineFault = cvsim::Faults::LineFault::LoseCr;
      f.lineFaultPrefix = "*ME0";
      f.lineFaultAtLine = 1;
    });
    const double s = RunSeconds(term, dir / "lost.pro", ok);
    good += ok;
    total += s;
    worst = std::max(worst, s);
  }
  std::printf("SEND *ME0 with its CR lost, then ASK, x%d: %d whole; mean %.3f s, worst %.3f s\n", kLost, good,
              total / kLost, worst);
  term.ClosePort();
  fs::remove_all(dir);
  return good == kLost ? 0 : 1;
}

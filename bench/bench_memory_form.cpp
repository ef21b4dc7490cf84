// A memory Receive through the memory editor's window, its wait on the meter and the lock of its
// controls included, against the simulator pacing the wire at 19200 baud: what serving a screen
// reader between two exchanges costs a transfer on a clean line. Each Receive must take at most
// 1.1 times the wire time of its bytes, with the process under 2% of a CPU meanwhile.
#include <QApplication>
#include <QPushButton>
#include <cstdio>

#include "Memdlg.h"
#include "MemoryBenchSupport.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  constexpr int kBaud = 19200;
  constexpr int kRuns = 3;
  PacedCv3 line(kBaud);
  if (!line.Open()) return 2;

  bool ok = true;
  {
    TMemoryDlg dialog(nullptr, &line.equip);
    dialog.show();
    QApplication::processEvents();
    for (int i = 0; i < kRuns; ++i) {
      const WireRun receive = MeasureOnWire(*line.sim, kBaud, [&] { dialog.ReceiveBtn->click(); });
      ok = ReportWireRun("Receive through the window", receive) && ok;
      QApplication::processEvents();
    }
  }
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}

// The measurement sheet of a data-logger file with 10,399 channels (a grid with a column per
// channel), with a screen reader at work: the time to open it, to read every heading and cell
// through Qt's accessibility interface as a reader does over the accessibility bus, and to close
// it, which must take no longer than opening. Run by hand: build/bench/bench_xr9_sheet [channels
// [FILE]]; with FILE it also writes the data-logger file, for the simulator's --files folder.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QWindow>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppServices.h"
#include "DataLoggerCtl.h"
#include "DataLoggerSheetDlg.h"
#include "Xr9Equip.h"
#include "Xr9Images.h"

namespace img = cvsim::xr9img;
using namespace cv::xr9;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int channels = argc > 1 ? std::atoi(argv[1]) : 10399;
  const int points = 3;
  img::DataLog d;
  d.plan.type = 7;
  for (int c = 0; c < channels; ++c) {
    img::Channel ch;
    ch.name = "C" + std::to_string(c);
    ch.value1 = ch.value2 = 474000 + 8u * static_cast<uint32_t>(c);
    ch.attrs = {{2, 0}};
    d.plan.channels.push_back(ch);
    d.channels.push_back({{0}});
  }
  for (int t = 0; t < points; ++t) {
    img::DlTestPoint tp{"TP" + std::to_string(t), 1, {}};
    tp.values.assign(static_cast<size_t>(channels), img::MeasValue(0, 500 + t));
    d.testPoints.push_back(tp);
  }
  const auto image = img::DataLogFile(d);
  if (argc > 2) {
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(image.data(), 1, image.size(), out) != image.size() || std::fclose(out) != 0) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
  }

  cv::RecordingPrompter prompter;
  QWidget host;
  host.setObjectName("MainForm");
  (new QPlainTextEdit(&host))->setObjectName("LogMemo");
  TXR9Equip equip(&host, nullptr);
  DataLoggerCtl ctl(equip, {});
  if (ctl.store.DecodeDataLogFile(image.data(), image.size(), "BIG.DL") < 0) {
    std::fprintf(stderr, "the file was refused\n");
    return 1;
  }
  QAccessible::setActive(true);
  QElapsedTimer t;
  t.start();
  auto sheet = std::make_unique<TDataLoggerSheetDlg>(nullptr, ctl, equip);
  sheet->Init();
  sheet->ShowFile(0);
  sheet->show();
  for (QElapsedTimer shown; !shown.isValid() || (!sheet->windowHandle()->isExposed() && shown.elapsed() < 10000);) {
    if (!shown.isValid()) shown.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QCoreApplication::processEvents();
  const double opening = t.nsecsElapsed() / 1e6;
  t.restart();
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(sheet->findChild<QTableView*>("MeasStringGrid"));
  int read = 0;
  for (int i = 0; grid && i < grid->childCount(); ++i)
    if (QAccessibleInterface* cell = grid->child(i)) {
      cell->text(QAccessible::Name);
      ++read;
    }
  const double reading = t.nsecsElapsed() / 1e6;
  t.restart();
  sheet->close();
  sheet.reset();
  const double closing = t.nsecsElapsed() / 1e6;
  std::printf("%d channels by %d test points: open %.0f ms, %d headings and cells read in %.0f ms, close %.0f ms (%s)\n",
              channels, points, opening, read, reading, closing, closing <= opening ? "no longer than opening" : "LONGER");
  return closing <= opening ? 0 : 1;
}

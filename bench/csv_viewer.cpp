// The CSV viewer on a 5 MB table, shown whole, and on a 300 MB one, held up to the viewer's memory
// budget and counted to its end. Run by hand: build/bench/csv_viewer
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <fstream>

#include "AppServices.h"
#include "CsvTable.h"
#include "Csvview.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  cv::RecordingPrompter prompter;  // the "too large" box is recorded, not shown
  QTemporaryDir dir;
  QWidget owner;
  TCSVViewer viewer(&owner);
  viewer.listSeparator = ',';
  for (const long long megabytes : {5LL, 300LL}) {
    QString file = dir.filePath(QString("table%1.csv").arg(megabytes));
    {
      // Real lines: 48 columns of measurements per row.
      std::ofstream out(file.toStdString(), std::ios::binary);
      std::string line;
      for (int c = 0; c < 48; ++c) line += (c ? "," : "") + std::to_string(470 + c) + ".25";
      line += "\r\n";
      const long long target = megabytes * 1024 * 1024;
      for (long long written = 0; written < target; written += static_cast<long long>(line.size())) out << line;
    }
    std::printf("file: %lld bytes\n", static_cast<long long>(QFile(file).size()));
    const int runs = megabytes > 100 ? 2 : 10;
    QElapsedTimer t;
    t.start();
    cv::CsvTable table;
    for (int i = 0; i < runs; ++i) cv::ReadCsvFile(file.toStdString(), ',', table);
    std::printf("reader: %.2f ms per open, %zu of %zu rows held\n", t.nsecsElapsed() / 1e6 / runs, table.rows.size(),
                table.fileRows);
    t.restart();
    for (int i = 0; i < runs; ++i) viewer.LoadFile(file);
    std::printf("viewer LoadFile (reader and grid): %.2f ms per open\n", t.nsecsElapsed() / 1e6 / runs);
    std::printf("boxes shown: %zu\n", prompter.shown.size());
  }
  return 0;
}

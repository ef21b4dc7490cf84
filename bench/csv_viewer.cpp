// The CSV viewer on a 5 MB table and on the largest a logger writes (50 MB of short values), each
// shown whole, and on a 300 MB one, held up to the viewer's memory budget and counted to its end:
// the time an open takes and the memory the table holds. Run by hand: build/bench/csv_viewer
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "AppServices.h"
#include "CsvTable.h"
#include "Csvview.h"

namespace {

// The process's peak resident memory so far, in MB.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  cv::RecordingPrompter prompter;  // the "too large" box is recorded, not shown
  QTemporaryDir dir;
  QWidget owner;
  TCSVViewer viewer(&owner);
  viewer.listSeparator = ';';
  struct Table {
    const char* name;
    long long megabytes;
    std::string (*line)(long long row);
  } tables[] = {
      // 48 columns of measurements per row.
      {"measurements", 5,
       [](long long) {
         std::string line;
         for (int c = 0; c < 48; ++c) line += (c ? ";" : "") + std::to_string(470 + c) + ",25";
         return line + "\r\n";
       }},
      // A data logger's table: a test point's name, then a value or an empty cell for each of many
      // channels and measurements.
      {"logger", 50,
       [](long long row) {
         std::string line = "TP" + std::to_string(row) + ";";
         for (int c = 0; c < 120; ++c) line += c % 4 ? " 45,2;" : ";";
         return line + "\r\n";
       }},
      {"measurements", 300,
       [](long long) {
         std::string line;
         for (int c = 0; c < 48; ++c) line += (c ? ";" : "") + std::to_string(470 + c) + ",25";
         return line + "\r\n";
       }},
  };
  for (const Table& table : tables) {
    const QString file = dir.filePath(QString("%1%2.csv").arg(table.name).arg(table.megabytes));
    long long lines = 0;
    {
      std::ofstream out(file.toStdString(), std::ios::binary);
      const long long target = table.megabytes * 1024 * 1024;
      for (long long written = 0; written < target; ++lines) {
        const std::string line = table.line(lines);
        out << line;
        written += static_cast<long long>(line.size());
      }
    }
    std::printf("%s table: %lld bytes, %lld rows\n", table.name, static_cast<long long>(QFile(file).size()), lines);
    const int runs = table.megabytes > 100 ? 2 : table.megabytes > 10 ? 3 : 10;
    QElapsedTimer t;
    t.start();
    cv::CsvTable read;
    for (int i = 0; i < runs; ++i) cv::ReadCsvFile(file.toStdString(), ';', read);
    std::printf("  reader: %.0f ms per open, %zu of %zu rows held in %.1f MB (%.2f bytes a byte of file)\n",
                t.nsecsElapsed() / 1e6 / runs, read.rows.size(), read.fileRows, read.rows.HeldBytes() / 1048576.0,
                static_cast<double>(read.rows.HeldBytes()) / static_cast<double>(QFile(file).size()));
    read = {};
    t.restart();
    for (int i = 0; i < runs; ++i) viewer.LoadFile(file);
    std::printf("  viewer LoadFile (reader and grid): %.0f ms per open, %d rows shown; peak memory so far %.0f MB\n",
                t.nsecsElapsed() / 1e6 / runs, viewer.StringGrid->model()->rowCount(), PeakMegabytes());
    std::printf("  boxes shown so far: %zu\n", prompter.shown.size());
  }
  return 0;
}

#pragma once
// A CSV file the program wrote, read back as the CSV viewer reads it and as Python's csv module
// reads it (PythonCsv.h): the same rows, cell for cell. A test that reads through Python starts
// with CV_SKIP_WITHOUT_PYTHON3(): without python3 it is skipped and says why.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "PythonCsv.h"

namespace cvtest {

inline bool HasPython3() {
  static const bool has = [] {
    QProcess p;
    p.start("python3", {"-c", "import csv, json"});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }();
  return has;
}

// The rows the viewer's reader takes from `path`, which must be Python's rows; the whole file
// is held.
inline std::vector<std::vector<std::string>> ViewerRowsAsPython(const std::string& path, char separator) {
  cv::CsvTable viewer;
  EXPECT_TRUE(cv::ReadCsvFile(path, separator, viewer)) << path;
  EXPECT_FALSE(viewer.tooLarge) << path;
  std::vector<std::vector<std::string>> rows = viewer.rows.ToVectors();
  EXPECT_EQ(rows, PythonCsvRows(path, separator)) << path;
  return rows;
}

}  // namespace cvtest

#define CV_SKIP_WITHOUT_PYTHON3()                                                                     \
  if (!cvtest::HasPython3())                                                                          \
  GTEST_SKIP() << "python3 with its csv module is not installed: the file is not read back by a CSV " \
                  "library"

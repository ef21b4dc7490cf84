#pragma once
// The CSV viewer's reader: a separator-delimited text table read into rows of Windows-1252 fields,
// cell for cell as the program's own writers (CsvCell.h) and spreadsheet programs take it. No
// widgets here.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace cv {

// How much of a table is held. A spreadsheet's own bounds for rows, columns and the text of a
// cell; the budget keeps a huge file from taking the machine's memory (each cell counts its text
// and its own bookkeeping).
constexpr int kCsvMaxRows = 1048576;
constexpr int kCsvMaxColumns = 16384;
constexpr int kCsvMaxCellLength = 32767;
constexpr size_t kCsvMaxHeldBytes = size_t{128} << 20;

struct CsvLimits {
  int maxRows = kCsvMaxRows;
  int maxColumns = kCsvMaxColumns;
  int maxCellLength = kCsvMaxCellLength;
  size_t maxHeldBytes = kCsvMaxHeldBytes;
};

struct CsvTable {
  std::vector<std::vector<std::string>> rows;
  int columns = 0;        // the widest row held
  bool tooLarge = false;  // rows, columns or the end of a cell were left out
  // The whole table, counted past what is held.
  size_t fileRows = 0;
  size_t fileColumns = 0;  // the widest row
  bool cellsCut = false;   // a cell was longer than the limit
};

// Reads the whole stream. Every field is kept, an empty one too, so each value stays under its
// heading. A field that begins with a double quote runs to its closing quote, separators and line
// breaks included, with a doubled quote standing for one. A line ends at LF, CR LF or a lone CR.
// A quote left open runs past a line end only while its cell is within the cell limit, so a stray
// quote cannot pull the rest of a large file into one cell. Past the limits the rest is counted
// (fileRows, fileColumns), not held.
CsvTable ReadCsvTable(std::istream& in, char listSeparator, const CsvLimits& limits = {});
// Returns false when the path is no file that can be read (`out` is then untouched).
bool ReadCsvFile(const std::string& path, char listSeparator, CsvTable& out, const CsvLimits& limits = {});

}  // namespace cv

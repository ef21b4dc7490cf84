// CSV tables as the viewer reads them, with either list separator:
// - the viewer's limits hold whatever the file holds, and what is left out is counted;
// - a file without quotes reads back as its lines, every field kept, so joined again with the
//   separator the fields of a row give its line;
// - the input cut into rows ('\x1e') and cells ('\x1f') and written as the program's writers write
//   (CsvCell, each cell followed by the separator, LF or CR LF after each row) reads back cell for
//   cell, with the empty cell after the last separator.
#include <sstream>

#include "CsvCell.h"
#include "CsvTable.h"
#include "FuzzSupport.h"

namespace {

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == at)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The lines of a text as the reader ends them: LF, CR LF or a lone CR; no row after a final end.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

cv::CsvTable Read(const std::string& text, char separator, const cv::CsvLimits& limits = {}) {
  std::istringstream in(text);
  return cv::ReadCsvTable(in, separator, limits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = cvfuzz::Text(data, size);
  const bool quotes = input.find('"') != std::string::npos;
  const cv::CsvLimits small{5, 4, 16, 600};
  for (char separator : {';', ','}) {
    const cv::CsvTable t = Read(input, separator);
    FUZZ_CHECK(t.rows.size() == t.fileRows);
    size_t widest = 0;
    for (const auto& row : t.rows) {
      widest = std::max(widest, row.size());
      for (const std::string& field : row) FUZZ_CHECK(field.size() <= static_cast<size_t>(cv::kCsvMaxCellLength));
    }
    FUZZ_CHECK(t.columns == static_cast<int>(widest) && t.fileColumns >= widest);

    const cv::CsvTable cut = Read(input, separator, small);
    FUZZ_CHECK(cut.rows.size() <= static_cast<size_t>(small.maxRows) && cut.rows.size() <= cut.fileRows);
    FUZZ_CHECK(static_cast<size_t>(cut.columns) <= cut.fileColumns);
    FUZZ_CHECK(cut.tooLarge || (cut.rows.size() == cut.fileRows && !cut.cellsCut));
    for (const auto& row : cut.rows) {
      FUZZ_CHECK(row.size() <= static_cast<size_t>(small.maxColumns));
      for (const std::string& field : row) FUZZ_CHECK(field.size() <= static_cast<size_t>(small.maxCellLength));
    }
    if (!quotes) {
      // A stray quote ends at a line break by the cell limit: only without quotes are the small
      // limits' rows the beginning of the whole read.
      FUZZ_CHECK(cut.fileRows == t.fileRows && cut.fileColumns == t.fileColumns);
      bool shorter = false;
      for (size_t r = 0; r < cut.rows.size(); ++r) {
        FUZZ_CHECK(cut.rows[r].size() <= t.rows[r].size());
        shorter = shorter || cut.rows[r].size() < t.rows[r].size();
        for (size_t c = 0; c < cut.rows[r].size(); ++c)
          FUZZ_CHECK(cut.rows[r][c] == t.rows[r][c].substr(0, static_cast<size_t>(small.maxCellLength)));
      }
      FUZZ_CHECK(cut.tooLarge == (shorter || cut.rows.size() < cut.fileRows || cut.cellsCut));
      const std::vector<std::string> lines = TextLines(input);
      FUZZ_CHECK(lines.size() == t.rows.size());
      for (size_t r = 0; r < lines.size(); ++r) {
        std::string joined;
        for (size_t c = 0; c < t.rows[r].size(); ++c) joined += (c ? std::string(1, separator) : "") + t.rows[r][c];
        FUZZ_CHECK(joined == lines[r] || lines[r].size() > static_cast<size_t>(cv::kCsvMaxCellLength));
      }
    }

    const std::vector<std::string> rows = Split(input, '\x1e');
    std::vector<std::vector<std::string>> cells;
    std::string written;
    bool fits = true;
    for (size_t r = 0; r < rows.size(); ++r) {
      cells.push_back(Split(rows[r], '\x1f'));
      for (const std::string& cell : cells.back()) {
        fits = fits && cell.size() <= static_cast<size_t>(cv::kCsvMaxCellLength);
        written += cv::CsvCell(cell, separator) + separator;
      }
      cells.back().emplace_back();
      written += r % 2 ? "\r\n" : "\n";
    }
    if (fits) FUZZ_CHECK(Read(written, separator).rows == cells);
  }
  return 0;
}

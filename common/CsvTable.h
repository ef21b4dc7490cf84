#pragma once
// The CSV viewer's reader: a separator-delimited text table read into rows of Windows-1252 fields,
// cell for cell as the program's own writers (CsvCell.h) and spreadsheet programs take it. No
// widgets here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// How much of a table is held. A spreadsheet's own bounds for rows, columns and the text of a
// cell; the budget keeps a huge file from taking the machine's memory (each cell counts its text
// and its own bookkeeping, CsvRows::HeldBytes).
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

// The rows of a table, held compactly: the text of every cell one after the other in one string,
// where each cell ends in it and where each row's cells begin. A cell costs its text and four
// bytes: held as a string each, a logger's table of short values took several times its file's
// size, and a large file could not be held whole.
class CsvRows {
 public:
  // Walks what `Owner` holds by index, handing out each element as `Owner::operator[]` makes it.
  template <class Owner, class Value>
  class IndexIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;
    IndexIterator(const Owner& owner, size_t at) : owner_(&owner), at_(at) {}
    Value operator*() const { return (*owner_)[at_]; }
    IndexIterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const IndexIterator& o) const { return at_ == o.at_; }
    bool operator!=(const IndexIterator& o) const { return at_ != o.at_; }

   private:
    const Owner* owner_;
    size_t at_;
  };

  // One row: its cells by index, each handed out as a string of its own (or seen in place).
  class Row {
   public:
    using value_type = std::string;
    using const_iterator = IndexIterator<Row, std::string>;
    using iterator = const_iterator;

    Row(const CsvRows& rows, size_t first, size_t count) : rows_(&rows), first_(first), count_(count) {}
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view View(size_t column) const { return rows_->CellText(first_ + column); }
    std::string operator[](size_t column) const { return std::string(View(column)); }
    std::string back() const { return (*this)[count_ - 1]; }
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, count_}; }

   private:
    const CsvRows* rows_;
    size_t first_, count_;
  };
  using const_iterator = IndexIterator<CsvRows, Row>;
  using iterator = const_iterator;
  using value_type = Row;

  size_t size() const { return rowStarts_.size(); }
  bool empty() const { return rowStarts_.empty(); }
  Row operator[](size_t row) const {
    const size_t first = rowStarts_[row];
    const size_t next = row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : cellEnds_.size();
    return Row(*this, first, next - first);
  }
  Row back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, size()}; }
  // The cell's text in place; empty past the row's cells or the table's rows.
  std::string_view Cell(size_t row, size_t column) const {
    if (row >= size()) return {};
    const Row r = (*this)[row];
    return column < r.size() ? r.View(column) : std::string_view();
  }
  std::vector<std::vector<std::string>> ToVectors() const;

  // What the rows take of memory, as the budget counts it.
  size_t HeldBytes() const { return text_.size() + sizeof(uint32_t) * (cellEnds_.size() + rowStarts_.size()); }

  // Building, in reading order: a row, then its cells, each taking its characters.
  void AddRow() { rowStarts_.push_back(static_cast<uint32_t>(cellEnds_.size())); }
  void AddCell() { cellEnds_.push_back(static_cast<uint32_t>(text_.size())); }
  void Put(char ch) {
    text_.push_back(ch);
    cellEnds_.back() = static_cast<uint32_t>(text_.size());
  }
  void Reserve(size_t textBytes) { text_.reserve(textBytes); }
  // Gives back what the offsets' growth left unused; the text, made room for by its file's size,
  // which it nearly fills, only where most of that room went unused.
  void ShrinkToFit() {
    if (text_.capacity() / 2 > text_.size()) text_.shrink_to_fit();
    cellEnds_.shrink_to_fit();
    rowStarts_.shrink_to_fit();
  }

 private:
  std::string_view CellText(size_t cell) const {
    const size_t begin = cell ? cellEnds_[cell - 1] : 0;
    return std::string_view(text_).substr(begin, cellEnds_[cell] - begin);
  }

  std::string text_;
  std::vector<uint32_t> cellEnds_;
  std::vector<uint32_t> rowStarts_;
};

bool operator==(const CsvRows& rows, const std::vector<std::vector<std::string>>& cells);
inline bool operator!=(const CsvRows& rows, const std::vector<std::vector<std::string>>& cells) {
  return !(rows == cells);
}

struct CsvTable {
  CsvRows rows;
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
// Returns false when the path is no file that can be read (`out` is then untouched). `serve`, when
// given, is called after every 64 kB read, so that a window can paint during a large file.
bool ReadCsvFile(const std::string& path, char listSeparator, CsvTable& out, const CsvLimits& limits = {},
                 const std::function<void()>& serve = {});

}  // namespace cv

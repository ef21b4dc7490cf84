#include "CsvTable.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace cv {
namespace {

using Traits = std::char_traits<char>;

// Takes the stream's characters one by one into rows and fields; what lies past the limits is
// counted and dropped.
class Reader {
 public:
  Reader(CsvTable& table, char separator, const CsvLimits& limits, const std::function<void()>& serve = {})
      : t_(table), sep_(separator), limits_(limits), serve_(serve) {}

  void Run(std::streambuf& sb) {
    bool quoted = false;      // inside a quoted field, which a line break does not end
    bool fieldStart = false;  // nothing of the field read yet: a quote here opens it
    size_t sinceServed = 0;
    for (int c = sb.sbumpc(); c != Traits::eof(); c = sb.sbumpc()) {
      if (serve_ && ++sinceServed == kServeEvery) {
        sinceServed = 0;
        serve_();
      }
      const char ch = Traits::to_char_type(c);
      if (quoted) {
        if (ch == '"') {
          if (sb.sgetc() == '"') {
            sb.sbumpc();
            Put('"');
          } else {
            quoted = false;
          }
          continue;
        }
        const bool lineEnd = ch == '\n' || ch == '\r';
        if (!lineEnd || fieldLength_ < static_cast<size_t>(limits_.maxCellLength)) {
          Put(ch);
          continue;
        }
        quoted = false;  // a stray quote: the line ends here after all
      }
      if (ch == '\n' || ch == '\r') {
        if (ch == '\r' && sb.sgetc() == '\n') sb.sbumpc();
        EndRow();
        continue;
      }
      if (!inRow_) {
        BeginRow();
        BeginField();
        fieldStart = true;
      }
      if (ch == sep_) {
        EndField();
        BeginField();
        fieldStart = true;
        continue;
      }
      if (fieldStart) {
        fieldStart = false;
        if (ch == '"') {
          quoted = true;
          continue;
        }
      }
      Put(ch);
    }
    if (inRow_) EndRow();
    t_.rows.ShrinkToFit();
  }

 private:
  static constexpr size_t kServeEvery = 64 * 1024;  // bytes read between two calls of serve_
  // Past this much text a cell's end would not fit the rows' offsets, whatever the budget says.
  static constexpr size_t kMostText = 0xF0000000u;

  bool Spent() const { return t_.rows.HeldBytes() >= std::min(limits_.maxHeldBytes, kMostText); }
  void BeginRow() {
    ++t_.fileRows;
    inRow_ = true;
    rowFields_ = 0;
    if (holding_ && (t_.rows.size() >= static_cast<size_t>(limits_.maxRows) || Spent())) {
      holding_ = false;
      t_.tooLarge = true;
    }
    rowHeld_ = holding_;
    heldFields_ = 0;
    if (rowHeld_) t_.rows.AddRow();
  }
  void BeginField() {
    ++rowFields_;
    fieldLength_ = 0;
    fieldOpen_ = true;
    fieldHeld_ = false;
    if (!rowHeld_) return;
    if (rowFields_ <= static_cast<size_t>(limits_.maxColumns) && !Spent()) {
      t_.rows.AddCell();
      fieldHeld_ = true;
      ++heldFields_;
    } else {
      t_.tooLarge = true;
    }
  }
  void Put(char ch) {
    if (fieldLength_ < static_cast<size_t>(limits_.maxCellLength)) {
      if (fieldHeld_) t_.rows.Put(ch);
    } else if (fieldHeld_ && !t_.cellsCut) {
      t_.cellsCut = true;
      t_.tooLarge = true;
    }
    ++fieldLength_;
  }
  void EndField() {
    fieldHeld_ = false;
    fieldOpen_ = false;
  }
  void EndRow() {
    if (!inRow_) BeginRow();  // an empty line: a row without fields
    if (fieldOpen_) EndField();
    t_.fileColumns = std::max(t_.fileColumns, rowFields_);
    if (rowHeld_) t_.columns = std::max(t_.columns, static_cast<int>(heldFields_));
    rowHeld_ = false;
    inRow_ = false;
  }

  CsvTable& t_;
  const char sep_;
  const CsvLimits& limits_;
  const std::function<void()> serve_;
  bool rowHeld_ = false;    // the row being read is held, not only counted
  bool fieldHeld_ = false;  // the field being read is held
  bool inRow_ = false;
  bool fieldOpen_ = false;
  bool holding_ = true;
  size_t rowFields_ = 0;
  size_t heldFields_ = 0;
  size_t fieldLength_ = 0;
};

}  // namespace

CsvTable ReadCsvTable(std::istream& in, char listSeparator, const CsvLimits& limits) {
  CsvTable t;
  if (std::streambuf* sb = in.rdbuf()) Reader(t, listSeparator, limits).Run(*sb);
  return t;
}

bool ReadCsvFile(const std::string& path, char listSeparator, CsvTable& out, const CsvLimits& limits,
                 const std::function<void()>& serve) {
  // Only a plain file ends: a device or a pipe chosen by name would be read for ever.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  CsvTable t;
  // The cells' text is at most the file's, so it is made room for once.
  t.rows.Reserve(std::min(static_cast<size_t>(st.st_size), limits.maxHeldBytes));
  Reader(t, listSeparator, limits, serve).Run(*f.rdbuf());
  out = std::move(t);
  return true;
}

std::vector<std::vector<std::string>> CsvRows::ToVectors() const {
  std::vector<std::vector<std::string>> cells;
  cells.reserve(size());
  for (const Row row : *this) cells.emplace_back(row.begin(), row.end());
  return cells;
}

bool operator==(const CsvRows& rows, const std::vector<std::vector<std::string>>& cells) {
  if (rows.size() != cells.size()) return false;
  for (size_t r = 0; r < cells.size(); ++r) {
    const CsvRows::Row row = rows[r];
    if (row.size() != cells[r].size()) return false;
    for (size_t c = 0; c < row.size(); ++c)
      if (row.View(c) != cells[r][c]) return false;
  }
  return true;
}

}  // namespace cv

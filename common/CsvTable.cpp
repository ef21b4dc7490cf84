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
  Reader(CsvTable& table, char separator, const CsvLimits& limits) : t_(table), sep_(separator), limits_(limits) {}

  void Run(std::streambuf& sb) {
    bool quoted = false;      // inside a quoted field, which a line break does not end
    bool fieldStart = false;  // nothing of the field read yet: a quote here opens it
    for (int c = sb.sbumpc(); c != Traits::eof(); c = sb.sbumpc()) {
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
  }

 private:
  void BeginRow() {
    ++t_.fileRows;
    inRow_ = true;
    rowFields_ = 0;
    if (holding_ && (t_.rows.size() >= static_cast<size_t>(limits_.maxRows) || held_ >= limits_.maxHeldBytes)) {
      holding_ = false;
      t_.tooLarge = true;
    }
    row_ = holding_ ? &t_.rows.emplace_back() : nullptr;
    if (row_) held_ += sizeof(std::vector<std::string>);
  }
  void BeginField() {
    ++rowFields_;
    fieldLength_ = 0;
    fieldOpen_ = true;
    field_ = nullptr;
    if (!row_) return;
    if (rowFields_ <= static_cast<size_t>(limits_.maxColumns) && held_ < limits_.maxHeldBytes)
      field_ = &row_->emplace_back();
    else
      t_.tooLarge = true;
  }
  void Put(char ch) {
    if (fieldLength_ < static_cast<size_t>(limits_.maxCellLength)) {
      if (field_) field_->push_back(ch);
    } else if (field_ && !t_.cellsCut) {
      t_.cellsCut = true;
      t_.tooLarge = true;
    }
    ++fieldLength_;
  }
  void EndField() {
    if (field_) held_ += field_->size() + sizeof(std::string);
    field_ = nullptr;
    fieldOpen_ = false;
  }
  void EndRow() {
    if (!inRow_) BeginRow();  // an empty line: a row without fields
    if (fieldOpen_) EndField();
    t_.fileColumns = std::max(t_.fileColumns, rowFields_);
    if (row_) t_.columns = std::max(t_.columns, static_cast<int>(row_->size()));
    row_ = nullptr;
    inRow_ = false;
  }

  CsvTable& t_;
  const char sep_;
  const CsvLimits& limits_;
  std::vector<std::string>* row_ = nullptr;  // the row being held, null while only counting
  std::string* field_ = nullptr;             // the field being held
  bool inRow_ = false;
  bool fieldOpen_ = false;
  bool holding_ = true;
  size_t rowFields_ = 0;
  size_t fieldLength_ = 0;
  size_t held_ = 0;
};

}  // namespace

CsvTable ReadCsvTable(std::istream& in, char listSeparator, const CsvLimits& limits) {
  CsvTable t;
  if (std::streambuf* sb = in.rdbuf()) Reader(t, listSeparator, limits).Run(*sb);
  return t;
}

bool ReadCsvFile(const std::string& path, char listSeparator, CsvTable& out, const CsvLimits& limits) {
  // Only a plain file ends: a device or a pipe chosen by name would be read for ever.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out = ReadCsvTable(f, listSeparator, limits);
  return true;
}

}  // namespace cv

/*
 * Implements the dialect's keyword lookups and builds the CORVANE-3 dialect. A keyword's code is
 * its vector index plus one, so every lookup converts between the 0-based table and 1-based codes.
 * Parse rebuilds its row array from the table on each call, so a Rename or Insert applies to the
 * next line parsed.
 */
#include "ScriptDialect.h"

#include <algorithm>
#include <string>

#include "ScriptEngine.h"

namespace {

}  // namespace

// A command erases plans when it begins with any listed start. substr stops at the command's end,
// so a command shorter than a start never matches that start.
bool ScriptDialect::ErasesPlans(std::string_view command) const {
  for (const std::string& start : eraseCommands)
    if (command.substr(0, start.size()) == start) return true;
  return false;
}

int ScriptDialect::IndexOf(const std::string& keyword) const {
  for (size_t i = 0; i < keywords.size(); ++i)
    if (keywords[i].keyword == keyword) return static_cast<int>(i);
  return -1;
}

// A null executor returns 0 even though no-action keywords hold null, so those keywords cannot be
// found by executor. When two keywords share an executor, the first one wins.
int ScriptDialect::CodeOf(ScriptExecutor execute) const {
  for (size_t i = 0; i < keywords.size(); ++i)
    if (execute && keywords[i].execute == execute) return static_cast<int>(i) + 1;
  return 0;
}

// Codes run from 1 to size, and code 1 is keywords[0]. Zero, negatives and size+1 give null, the
// same answer as for a no-action keyword.
ScriptExecutor ScriptDialect::ExecutorOf(int code) const {
  return code >= 1 && code <= static_cast<int>(keywords.size()) ? keywords[code - 1].execute : nullptr;
}

bool ScriptDialect::Rename(const std::string& keyword, const std::string& newText) {
  const int i = IndexOf(keyword);
  if (i < 0) return false;
  keywords[i].keyword = newText;
  return true;
}

void ScriptDialect::Insert(int code, const ScriptKeyword& keyword) {
  // Any code below 1 inserts at the front and any code past size+1 appends. With 33 keywords,
  // Insert(40, k) puts k at index 33, so k gets code 34, not 40.
  const int at = std::clamp(code - 1, 0, static_cast<int>(keywords.size()));
  keywords.insert(keywords.begin() + at, keyword);
}

int ScriptDialect::Parse(const char* line, cv::script::Statement& out) const {
  std::vector<cv::script::KeywordRow> rows;
  rows.reserve(keywords.size());
  // The rows point into this table's strings, so they are valid only for the ParseStatement call
  // below.
  for (const ScriptKeyword& k : keywords) rows.push_back({k.keyword.c_str(), k.tokens});
  cv::script::LexRules rules;
  // DISPLAY is found by its text because its position differs between dialects. If a dialect
  // renames it, IndexOf gives -1.
  rules.quotedIndex = IndexOf("DISPLAY");
  rules.quotedRefusesHash = true;
  return cv::script::ParseStatement(line, rows.data(), static_cast<int>(rows.size()), rules, out);
}

namespace cv::script {

// Integer division happens before the 1.8 factor. 1000 lines give 1000 × 48 / 2400 = 20, then 36
// s; 99 lines give 1 × 1.8, truncated to 1 s.
int32_t UpdSecondsFramework(int64_t lines) { return static_cast<int32_t>((lines * 48 / 2400) * 1.8); }

// 1000 lines give 45 s, and any count below 23 lines gives 0.
int32_t UpdSecondsPerLine45(int64_t lines) { return static_cast<int32_t>(lines * 45 / 1000); }

const ScriptDialect& Corvane3Dialect() {
  // The lambda builds the table once, on the first call, and every later call shares it.
  // Function-local static initialisation is thread-safe, so concurrent first calls see one table.
  static const ScriptDialect dialect = [] {
    namespace x = cv::script::exec;
    ScriptDialect d;
    // This order fixes the codes: SEND is 1, DISPLAY 14 and RAWTX 33. The token count includes the
    // keyword, so HEADER3 takes nine arguments. Entries with nullptr parse and are accepted
    // without action.
    d.keywords = {
        {"SEND", 2, x::Send},         {"ASK", 2, x::Ask},           {"WAIT", 2, x::Wait},
        {"FORCE", 2, x::Force},       {"LOG", 2, x::Log},           {"ALERT", 1, x::Alert},
        {"FSTEP", 2, nullptr},        {"IFVAL", 2, nullptr},        {"FSTEPS", 2, nullptr},
        {"IFVALS", 2, nullptr},       {"ORG", 2, x::Org},           {"SENDHEX", 3, x::SendHex},
        {"PLAN", 2, x::Plan},         {"DISPLAY", 2, x::Display},   {"ENDIF", 1, x::Endif},
        {"GETKEY", 1, x::GetKey},     {"IFVER3", 3, x::IfVer},      {"DATAL3", 2, nullptr},
        {"HEADER3", 10, x::Header3},  {"CHAN3T", 6, x::Chan3T},     {"CHAN3S", 7, x::Chan3S},
        {"DIRECTORY3", 2, x::Directory}, {"COMMAND3", 3, x::Command3}, {"ADJ", 6, nullptr},
        {"READ", 4, x::Read},         {"WRITE", 4, x::Write},       {"CALC", 5, x::Calc},
        {"IF", 4, x::If},             {"SET", 4, x::Set},           {"ELSE", 1, x::Else},
        {"TEST", 2, x::Test},         {"IFERROR", 1, x::IfError},   {"RAWTX", 2, x::RawTx},
    };
    d.versionMark = 'V';
    d.segmentRecord = "0200000280007C";
    d.planCap = 32;
    d.hexTriesStartDir = true;
    d.updSeconds = UpdSecondsFramework;
    // plainIntermediate, eraseCommands and planWriteEnd are not set here, so they keep their
    // struct defaults.
    return d;
  }();
  return dialect;
}

}  // namespace cv::script

/*
 * Implements the plan text helpers: fixed-width number formatting through cv::Format, strict
 * parsing that trims blanks and refuses trailing text, name cleaning for plan files and scripts,
 * and the line splitter that the readers share. ReadTextLines loads a file through QFile and hands
 * its bytes to SplitTextLines. SplitTextLines numbers the lines, cuts them into pieces of 254
 * characters and records the first piece that holds a non-text byte, so readers can refuse the
 * file before parsing it. WriteWholeFile hands saving to the atomic file writer.
 */
#include "PlanFormat.h"

#include <cctype>

#include <QFile>
#include <charconv>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "Pll.h"

namespace cv::plan {

std::string Dec(long long value, int width, bool zeroPad) {
  // A negative width becomes 0, which prints the number at its natural length; the '*' takes the
  // width as an argument.
  return cv::Format(zeroPad ? "%0*lld" : "%*lld", width < 0 ? 0 : width, value);
}

std::string Hex(unsigned long long value, int width, bool upper) {
  // Unlike Dec, Hex always pads with zeros: Hex(0x1A, 2) gives "1A" and Hex(5, 5) gives "00005".
  return cv::Format(upper ? "%0*llX" : "%0*llx", width, value);
}

std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

bool NoCommandText(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return true;
  const std::string_view none = kNoCommandText;
  // A length mismatch refuses at once; the loop then compares letter by letter without regard to
  // case, so "0xffff" also counts as no command.
  if (text.size() != none.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(none[i]))) return false;
  return true;
}

std::string ShownName(std::string_view name) { return std::string(TrimBlanks(name)); }

int32_t BandwidthInUnits(double mhz, int unitsPerMHz) {
  // Adding half a unit before truncating rounds to the nearest unit: 1.13 at 100 gives (1.13 +
  // 0.005) * 100 = 113.5, cut to 113. Truncation only acts as rounding down for values of 0 and
  // above, and those are the only values the reader passes.
  return static_cast<int32_t>((mhz + 0.5 / unitsPerMHz) * unitsPerMHz);
}

std::optional<double> ParseNumber(std::string_view text) {
  double v = 0;
  if (!cv::ParseFixedNotation(TrimBlanks(text), v)) return std::nullopt;
  return v;
}

double FileFrequency(char band, float mhz) {
  if (!cv::IsSatelliteBand(band)) {
    // The held frequency is printed with two decimals and read back; if that text tunes the same
    // PLL word, the held value is shown as it is.
    const auto kept = ParseNumber(cv::PrintfFixed(mhz, 0, 2, '.'));
    if (kept && cv::PllWord(band, static_cast<float>(*kept)) == cv::PllWord(band, mhz)) return mhz;
  }
  // Otherwise, and for every satellite band, the frequency that the word itself tunes is returned.
  return cv::PllFrequency(band, cv::PllWord(band, mhz));
}

std::optional<long long> ParseInteger(std::string_view text) {
  int64_t v = 0;
  if (!cv::ParseInteger(TrimBlanks(text), v)) return std::nullopt;
  return v;
}

std::optional<uint16_t> ParseHex16(std::string_view text) {
  text = TrimBlanks(text);
  // At least one digit must follow the prefix. from_chars refuses a minus sign for an unsigned
  // value, and text left after the digits fails the full-length check below.
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  text.remove_prefix(2);
  unsigned long v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  // A value above 0xFFFF is refused rather than cut down: "0x10000" gives nullopt.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(v);
}

std::string Fill(const std::string& pattern, std::initializer_list<std::string> args) {
  std::string out;
  auto arg = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A "%s" or "%d" with no argument left, or any other '%', is copied as written: Fill("%s of
    // %d", {"a"}) gives "a of %d".
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

bool TextByte(unsigned char c) {
  if (c < 0x20) return c == '\t' || c == '\r' || c == '\n';
  switch (c) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
      return false;
    default:
      return true;
  }
}

namespace {
bool AllText(const std::string& bytes) {
  for (const char c : bytes)
    if (!TextByte(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

void SplitTextLines(const std::string& content, TextFileLines& out) {
  // The files were read 254 characters at a time: a longer line goes on as the next line, and a
  // line of exactly a multiple of 254 characters is followed by an empty one.
  constexpr size_t kChunk = 254;
  out.lines.clear();
  out.binaryLine = 0;
  int number = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    bool terminated = end != std::string::npos;
    if (!terminated) end = content.size();
    std::string line = content.substr(pos, end - pos);
    // The CR is removed before cutting, so CRLF and LF lines split alike and a CR never counts
    // toward the 254.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = terminated ? end + 1 : end;
    size_t at = 0;
    // The do-while gives an empty line one empty piece with its own number.
    do {
      std::string piece = line.substr(at, kChunk);
      at += piece.size();
      ++number;
      // Only the first piece with a non-text byte is recorded, and numbering goes on, so later
      // pieces keep their numbers.
      if (out.binaryLine == 0 && !AllText(piece)) out.binaryLine = number;
      out.lines.push_back({number, std::move(piece)});
    } while (at < line.size());
    if (terminated && !line.empty() && line.size() % kChunk == 0) out.lines.push_back({++number, {}});
  }
}

int FirstBinaryLine(const std::string& content) {
  // Checking the whole content first avoids building the line list for the usual all-text file.
  if (AllText(content)) return 0;
  TextFileLines file;
  SplitTextLines(content, file);
  return file.binaryLine;
}

std::string NotTextFileText(const std::string& fileName, int line) {
  return Fill(Msg(msg::PlanNotText), {fileName, Dec(line)});
}

bool ReadTextLines(const std::string& path, TextFileLines& out) {
  QFile f(QString::fromLocal8Bit(path.c_str()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray all = f.readAll();
  // A read error after a successful open also fails, so a partial read is never split into lines.
  if (f.error() != QFileDevice::NoError) return false;
  SplitTextLines(all.toStdString(), out);
  return true;
}

std::string DisplayLine(const TextLine& line) { return "(" + Dec(line.number, 2) + ") " + line.text; }

bool IsCommentOrEmpty(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  return i == std::string::npos || text[i] == '#';
}

std::string ListSafeName(std::string name, char listSeparator) {
  for (char& c : name)
    if (c == listSeparator) c = '_';
  // Only a '#' that is the first non-blank character is replaced, since only there does it make
  // the line a comment.
  if (size_t first = name.find_first_not_of(" \t"); first != std::string::npos && name[first] == '#')
    name[first] = '_';
  // A quote matters only as the very first character of the field.
  if (!name.empty() && name[0] == '"') name[0] = '_';
  return name;
}

std::string ScriptSafeName(const std::string& name) {
  size_t first = name.find_first_not_of(' ');
  // An empty or all-blank name becomes "_", so the tokenizer never meets an empty token.
  if (first == std::string::npos) return "_";
  size_t last = name.find_last_not_of(' ');
  std::string out = name;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    bool inside = i >= first && i <= last;
    // Blanks count as splitters only between the first and last non-blank characters, so the
    // padding that fixes the name's width survives. A '#' is replaced only at the first non-blank
    // character.
    bool splits = c == '\t' || c == ',' || c == '(' || c == ')' || c < 0x20 || c == 0x7F ||
                  (c == ' ' && inside) || (c == '#' && i == first);
    if (splits) out[i] = '_';
  }
  return out;
}

}  // namespace cv::plan

#include "AtomicFile.h"

namespace cv::plan {

bool WriteWholeFile(const std::string& path, const std::string& content) {
  // Only SaveResult::Saved counts as success; any other result reads as false.
  return WriteFileAtomically(path, content) == SaveResult::Saved;
}

}  // namespace cv::plan

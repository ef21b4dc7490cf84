/*
 * Converts editor files between disk bytes and text with single '\n' breaks, keeping the break
 * style and final break so a saved file matches what was read. It also provides the search and
 * print-layout helpers the editor uses.
 */
#include "ScratchText.h"

#include "AtomicFile.h"
#include "SystemReason.h"
#include "Text1252.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace cv {

// The style comes from the first LF alone: "a\nb\r\n" gives "\n", keeps "b\r" in the text, and
// JoinLineBreaks writes the same bytes back. With no LF, the default style stays.
EditorText SplitLineBreaks(const std::string& bytes) {
  EditorText t;
  size_t lf = bytes.find('\n');
  if (lf != std::string::npos) t.lineBreak = (lf > 0 && bytes[lf - 1] == '\r') ? "\r\n" : "\n";
  t.finalBreak = !bytes.empty() && bytes.back() == '\n';
  std::string body = bytes;
  if (t.finalBreak) {
    body.pop_back();
    if (t.lineBreak == "\r\n" && !body.empty() && body.back() == '\r') body.pop_back();
  }
  if (t.lineBreak == "\r\n") {
    std::string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
      // Only a CR right before an LF is dropped; a lone CR stays in the text.
      if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
      out.push_back(body[i]);
    }
    body.swap(out);
  }
  t.text = std::move(body);
  return t;
}

std::string JoinLineBreaks(const EditorText& t) {
  std::string out;
  out.reserve(t.text.size() + t.text.size() / 16);
  for (char c : t.text) {
    if (c == '\n')
      out += t.lineBreak;
    else
      out.push_back(c);
  }
  if (t.finalBreak) out += t.lineBreak;
  return out;
}

EditorLoad LoadEditorFile(const QString& path, EditorText& out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return EditorLoad::CannotOpen;
  // The size is checked before reading, so an oversized file is never read into memory.
  if (f.size() > kEditorMaxFileSize) return EditorLoad::TooLong;
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return EditorLoad::CannotOpen;
  out = SplitLineBreaks(bytes.toStdString());
  return EditorLoad::Ok;
}

bool SaveEditorFile(const QString& path, const EditorText& text, QString* error) {
  std::string why;
  if (WriteFileAtomically(QFile::encodeName(path).toStdString(), JoinLineBreaks(text), &why) == SaveResult::Saved)
    return true;
  if (error) *error = From1252(SystemReason(why));
  return false;
}

namespace {
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

int FindInText(const QString& text, const QString& what, int from, bool matchCase, bool wholeWord) {
  if (what.isEmpty()) return -1;
  Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // A rejected whole-word hit restarts one character on: "cat" in "cat_cat cat" skips 0 and 4 and
  // returns 8.
  for (qsizetype pos = text.indexOf(what, std::max(0, from), cs); pos >= 0;
       pos = text.indexOf(what, pos + 1, cs)) {
    if (!wholeWord) return static_cast<int>(pos);
    qsizetype end = pos + what.size();
    bool startOk = pos == 0 || !IsWordChar(text[pos - 1]);
    bool endOk = end >= text.size() || !IsWordChar(text[end]);
    if (startOk && endOk) return static_cast<int>(pos);
  }
  return -1;
}

int PrintLineHeight(double pointSize, int dpiY) {
  // At 10 pt and 600 dpi this gives 83 pixels, and 83 times 1.4 gives 116.
  long pixels = std::lround(pointSize * dpiY / 72.0);
  return std::max(1, static_cast<int>(std::labs(pixels) * 1.4));
}

int PrintLinesPerPage(int pageHeight, int lineHeight) {
  // Four lines are held back from the count. A short page can give zero or less, which
  // LayoutPrintRows raises to 5.
  return pageHeight / std::max(1, lineHeight) - 4;
}

std::vector<PrintRow> LayoutPrintRows(int lineCount, int linesPerPage) {
  // With fewer rows than the header needs, the page counter would never meet the limit and
  // every line would land below the previous one, off the page.
  int last = std::max(linesPerPage, 5);
  std::vector<PrintRow> rows;
  rows.reserve(std::max(0, lineCount));
  int page = 0;
  int n = 4;
  for (int i = 0; i < lineCount; ++i) {
    if (n == last) {
      ++page;
      n = 4;
    } else {
      ++n;
    }
    rows.push_back({page, n});
  }
  return rows;
}

}  // namespace cv

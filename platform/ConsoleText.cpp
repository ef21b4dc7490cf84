/*
 * Reads a screen into one text with each row's start offset, maps cells to offsets and back, and
 * works out what changed between two readings. ChangesBetween first matches whole rows that both
 * readings keep, in order, and then trims each unmatched run of rows down to the characters that
 * differ. ConsoleReaderFeed::Take compares a new reading with the last one it told and keeps the
 * new one as the base for the next comparison.
 */
#include "ConsoleText.h"

#include <algorithm>

namespace cv {

int ConsoleText::OffsetOf(int x, int y) const {
  y = std::clamp(y, 0, kConsoleHeight - 1);
  // Row 3 starting at 10 with text "ab" has its next row at 13, so its length is 2 and x = 40
  // gives 12, the row's line feed.
  const int length = rowStarts[size_t(y) + 1] - rowStarts[size_t(y)] - 1;
  return rowStarts[size_t(y)] + std::clamp(x, 0, length);
}

void ConsoleText::CellOf(int offset, int& x, int& y) const {
  offset = std::clamp(offset, 0, rowStarts.back());
  // An offset at the very end of the text, past the last line feed, matches no row and falls to
  // the last row, with x capped at 79.
  y = kConsoleHeight - 1;
  for (int row = 0; row < kConsoleHeight; ++row)
    if (offset < rowStarts[size_t(row) + 1]) {
      y = row;
      break;
    }
  x = std::min(offset - rowStarts[size_t(y)], kConsoleWidth - 1);
}

ConsoleText ReadConsole(const ConsoleScreen& screen) {
  ConsoleText read;
  for (int y = 0; y < kConsoleHeight; ++y) {
    read.rowStarts[size_t(y)] = int(read.text.size());
    std::u16string row;
    for (int x = 0; x < kConsoleWidth; ++x) row += ConsoleGlyph(screen.At(x, y));
    // A blank row becomes empty and is left as just its line feed.
    row.erase(row.find_last_not_of(u' ') == std::u16string::npos ? 0 : row.find_last_not_of(u' ') + 1);
    read.text += row;
    read.text += u'\n';
  }
  read.rowStarts.back() = int(read.text.size());
  read.caret = read.OffsetOf(screen.cursorX, screen.cursorY);
  return read;
}

namespace {

std::u16string RowsText(const ConsoleText& t, int from, int to) {
  return t.text.substr(size_t(t.rowStarts[size_t(from)]), size_t(t.rowStarts[size_t(to)] - t.rowStarts[size_t(from)]));
}

std::u16string Row(const ConsoleText& t, int y) { return RowsText(t, y, y + 1); }

}  // namespace

std::vector<ConsoleTextChange> ChangesBetween(const ConsoleText& was, const ConsoleText& now) {
  constexpr int n = kConsoleHeight;
  // The rows both keep, in order (the longest common run of rows): what scrolled stays matched.
  int common[n + 1][n + 1] = {};
  for (int i = n - 1; i >= 0; --i)
    for (int j = n - 1; j >= 0; --j)
      common[i][j] = Row(was, i) == Row(now, j) ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  struct Block {
    int wasFrom, wasTo, nowFrom, nowTo;
  };
  std::vector<Block> blocks;
  int i = 0, j = 0;
  while (i < n || j < n) {
    if (i < n && j < n && Row(was, i) == Row(now, j)) {
      ++i, ++j;
      continue;
    }
    Block b{i, i, j, j};
    while ((i < n || j < n) && !(i < n && j < n && Row(was, i) == Row(now, j))) {
      // Drops the old row when that loses no matched rows. When the top row scrolls off,
      // common[1][0] is 24 and common[0][1] is less, so old row 0 is removed and then old row 1
      // matches new row 0.
      if (j >= n || (i < n && common[i + 1][j] >= common[i][j + 1])) ++i;
      else ++j;
    }
    b.wasTo = i;
    b.nowTo = j;
    blocks.push_back(b);
  }
  std::vector<ConsoleTextChange> changes;
  // Blocks go out last first, so each offset taken from was still holds when the changes listed
  // before it have been applied.
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
    std::u16string gone = RowsText(was, b->wasFrom, b->wasTo), came = RowsText(now, b->nowFrom, b->nowTo);
    // Within the rows, only the characters that differ: a row typed into gains its character.
    size_t head = 0;
    while (head < gone.size() && head < came.size() && gone[head] == came[head]) ++head;
    size_t tail = 0;
    // The tail is bounded by what the head left, so the two never overlap.
    while (tail < gone.size() - head && tail < came.size() - head &&
           gone[gone.size() - 1 - tail] == came[came.size() - 1 - tail])
      ++tail;
    ConsoleTextChange c;
    c.at = was.rowStarts[size_t(b->wasFrom)] + int(head);
    c.removed = gone.substr(head, gone.size() - head - tail);
    c.inserted = came.substr(head, came.size() - head - tail);
    if (!c.removed.empty() || !c.inserted.empty()) changes.push_back(std::move(c));
  }
  return changes;
}

ConsoleReaderFeed::Told ConsoleReaderFeed::Take(const ConsoleText& now, long long nowMs) {
  Told told;
  // The first take counts as a full period having passed and is told at once. With everyMs 100,
  // told at 1000 and asked at 1040, nothing is told and askAgainInMs is 60.
  const long long since = everTold_ ? nowMs - toldAt_ : everyMs_;
  if (since < everyMs_) {
    told.askAgainInMs = int(everyMs_ - since);
    return told;
  }
  everTold_ = true;
  toldAt_ = nowMs;
  told.changes = ChangesBetween(told_, now);
  // A change of text counts as a caret move even when the offset is the same.
  told.caretMoved = now.caret != told_.caret || !told.changes.empty();
  told.caret = now.caret;
  told_ = now;
  return told;
}

}  // namespace cv

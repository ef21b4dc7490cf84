#pragma once
// The console's screen as a screen reader reads it: one text of its rows, each row without its
// trailing blanks and ended by a line feed, the caret where the cursor stands, and what changed
// from one reading to the next as few, small insertions and removals (a row typed into gains its
// character; a screen that scrolls loses its top row and gains its new bottom one), so that a
// reader says what came and not the whole screen again.
#include <array>
#include <string>
#include <vector>

#include "ConsoleModel.h"

namespace cv {

struct ConsoleText {
  std::u16string text;
  std::array<int, kConsoleHeight + 1> rowStarts{};  // each row's first offset; the last, the end
  int caret = 0;

  // The offset of a cell: the end of its row's text where the cell lies past it.
  int OffsetOf(int x, int y) const;
  // The cell of an offset (a row's line feed is the cell after its text).
  void CellOf(int offset, int& x, int& y) const;
};

ConsoleText ReadConsole(const ConsoleScreen& screen);

struct ConsoleTextChange {
  int at = 0;  // offset in the text as it is when the change is made
  std::u16string removed, inserted;
};

// The changes that make `now` of `was`, the last in the text first: each offset holds in the
// text as the changes before it in the list left it.
std::vector<ConsoleTextChange> ChangesBetween(const ConsoleText& was, const ConsoleText& now);

// What a reader is told of the console as it changes: at most every `everyMs`, so that a screen
// redrawn a row at a time is not said a row at a time, and what waits is told by the next take.
class ConsoleReaderFeed {
 public:
  explicit ConsoleReaderFeed(int everyMs) : everyMs_(everyMs) {}
  struct Told {
    std::vector<ConsoleTextChange> changes;  // as ChangesBetween gives them
    bool caretMoved = false;
    int caret = 0;
    int askAgainInMs = -1;  // told nothing yet: take again this much later
  };
  // The screen as it is at `nowMs` (a monotonic clock's): what to tell of it now.
  Told Take(const ConsoleText& now, long long nowMs);
  // What a reader has been told: its copy of the text, once it applied the changes.
  const ConsoleText& Last() const { return told_; }
  void Start(const ConsoleText& shown) { told_ = shown; }

 private:
  int everyMs_;
  ConsoleText told_;
  long long toldAt_ = 0;
  bool everTold_ = false;
};

}  // namespace cv

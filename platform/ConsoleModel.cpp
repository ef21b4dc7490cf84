/*
 * Keeps the 80 by 25 grid of cells as one row-major vector and edits it the way a console does:
 * fills that run on from row to row, writes that advance the cursor, a scroll of a band of rows,
 * and reads of a row. Every coordinate passed in is clamped onto the grid, so no call reaches
 * outside the vector. Writes and fills also set whether a cell is a frame glyph, and ConsoleGlyph
 * reads that flag to choose code page 437 or Windows-1252 for what the cell shows.
 */
#include "ConsoleModel.h"

#include <algorithm>

namespace cv {

// Each coordinate is clamped on its own, so a cell off the grid lands on the nearest edge: (85,
// -3) gives 79, the top row's last cell, and (0, 30) gives 24 * 80 = 1920.
int ConsoleScreen::Index(int x, int y) {
  x = std::clamp(x, 0, kConsoleWidth - 1);
  y = std::clamp(y, 0, kConsoleHeight - 1);
  return y * kConsoleWidth + x;
}

void ConsoleScreen::FillChars(int x, int y, int count, uint8_t ch) {
  // A fill from (78, 0) of 5 cells sets cells 78 and 79 of row 0 and cells 0 to 2 of row 1. A
  // count of zero or less writes nothing, and the buffer's end stops the fill. The filled cells
  // read as text again.
  for (int i = Index(x, y); count > 0 && i < static_cast<int>(cells_.size()); ++i, --count) {
    cells_[i].ch = ch;
    cells_[i].graphic = false;
  }
}

void ConsoleScreen::FillAttrs(int x, int y, int count, uint8_t attr) {
  for (int i = Index(x, y); count > 0 && i < static_cast<int>(cells_.size()); ++i, --count) cells_[i].attr = attr;
}

// The braces leave graphic at its default of false, and the cursor stays where it is.
void ConsoleScreen::Clear(uint8_t attr) {
  for (auto& c : cells_) c = {' ', attr};
}

void ConsoleScreen::Write(const std::string& bytes, uint8_t attr) { Put(bytes, attr, false); }

void ConsoleScreen::WriteGraphic(const std::string& bytes, uint8_t attr) { Put(bytes, attr, true); }

void ConsoleScreen::Put(const std::string& bytes, uint8_t attr, bool graphic) {
  for (char c : bytes) {
    ConsoleCell& cell = At(cursorX, cursorY);
    cell.ch = static_cast<uint8_t>(c);
    cell.attr = attr;
    cell.graphic = graphic;
    // From (79, 5) the next byte goes to (0, 6). At the last cell (79, 24) the cursor stays, so
    // each further byte overwrites that cell.
    if (cursorX < kConsoleWidth - 1) {
      ++cursorX;
    } else if (cursorY < kConsoleHeight - 1) {
      cursorX = 0;
      ++cursorY;
    }
  }
}

void ConsoleScreen::MoveTo(int x, int y) {
  cursorX = std::clamp(x, 0, kConsoleWidth - 1);
  cursorY = std::clamp(y, 0, kConsoleHeight - 1);
}

void ConsoleScreen::ScrollUp(int top, int bottom, uint8_t attr) {
  top = std::clamp(top, 0, kConsoleHeight - 1);
  bottom = std::clamp(bottom, 0, kConsoleHeight - 1);
  // With top equal to bottom, the copy moves nothing and only that row is blanked. ScrollUp(2, 4,
  // a) copies rows 3 and 4 onto rows 2 and 3 and blanks row 4. A forward copy works here because
  // the destination starts before the source.
  if (top > bottom) return;
  std::copy(cells_.begin() + (top + 1) * kConsoleWidth, cells_.begin() + (bottom + 1) * kConsoleWidth,
            cells_.begin() + top * kConsoleWidth);
  std::fill(cells_.begin() + bottom * kConsoleWidth, cells_.begin() + (bottom + 1) * kConsoleWidth,
            ConsoleCell{' ', attr});
}

std::string ConsoleScreen::Row(int y) const {
  std::string row;
  // The stored bytes themselves, not the glyphs they show as.
  for (int x = 0; x < kConsoleWidth; ++x) row.push_back(static_cast<char>(At(x, y).ch));
  return row;
}

char16_t Cp437ToUnicode(uint8_t byte) {
  static const char16_t kLow[32] = {
      u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
      u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
      u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
      u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};
  static const char16_t kHigh[128 + 1] =
      u"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4\u00C5"
      u"\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7\u0192"
      u"\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB"
      u"\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B\u2510"
      u"\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C\u2567"
      u"\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590\u2580"
      u"\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229"
      u"\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0";
  // Control bytes go through kLow and 0x7F has a glyph of its own. The rest of ASCII is unchanged,
  // and the high half is looked up from 0x80 on; kHigh has one entry more to hold the literal's
  // terminating null.
  if (byte < 32) return kLow[byte];
  if (byte == 0x7F) return u'\u2302';
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

char16_t ConsoleGlyph(const ConsoleCell& cell) {
  const uint8_t b = cell.ch;
  // A frame cell, and a control byte even in text, always shows its code page 437 glyph.
  if (cell.graphic || b < 0x20 || b == 0x7F) return Cp437ToUnicode(b);
  if (b < 0x80 || b >= 0xA0) return b;  // ASCII and Latin-1
  // 0x80-0x9F; the five bytes Windows-1252 leaves free show as themselves.
  static const char16_t k1252[32] = {
      u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
      u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
  return k1252[b - 0x80];
}

}  // namespace cv

// The console stand-in: the cell model, the window's key records and the wait.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCloseEvent>
#include <QImage>
#include <QTest>
#include <chrono>
#include <functional>

#include "Clock.h"
#include "ConsoleModel.h"
#include "ConsoleWait.h"
#include "ConsoleWindow.h"
#include "ScreenRoom.h"

TEST(ConsoleScreen, FillRunsIntoTheNextRowsAndStopsAtTheEndOfTheBuffer) {
  cv::ConsoleScreen s;
  s.FillChars(78, 0, 4, 'x');
  EXPECT_EQ(s.At(77, 0).ch, ' ');
  EXPECT_EQ(s.At(79, 0).ch, 'x');
  EXPECT_EQ(s.At(1, 1).ch, 'x');
  EXPECT_EQ(s.At(2, 1).ch, ' ');
  s.FillAttrs(70, 24, 500, 0x1F);  // past the last cell: stops there
  EXPECT_EQ(s.At(79, 24).attr, 0x1F);
  EXPECT_EQ(s.At(69, 24).attr, 7);
}

TEST(ConsoleScreen, ScrollMovesOnlyTheRegionAndBlanksItsLastRow) {
  cv::ConsoleScreen s;
  for (int y = 0; y < cv::kConsoleHeight; ++y) s.FillChars(0, y, 80, static_cast<uint8_t>('A' + y));
  s.ScrollUp(6, 24, 3);
  EXPECT_EQ(s.At(0, 5).ch, 'F');  // above the region: untouched
  EXPECT_EQ(s.At(0, 6).ch, 'H');
  EXPECT_EQ(s.At(0, 23).ch, 'Y');
  EXPECT_EQ(s.At(79, 24), (cv::ConsoleCell{' ', 3}));
}

TEST(ConsoleScreen, WriteWrapsAtTheRightEdgeAndStaysInsideTheBuffer) {
  cv::ConsoleScreen s;
  s.MoveTo(79, 3);
  s.Write("ab", 2);
  EXPECT_EQ(s.At(79, 3), (cv::ConsoleCell{'a', 2}));
  EXPECT_EQ(s.At(0, 4), (cv::ConsoleCell{'b', 2}));
  s.MoveTo(79, 24);
  s.Write("yz", 2);  // no row left: the last cell takes both
  EXPECT_EQ(s.At(79, 24).ch, 'z');
  EXPECT_EQ(s.cursorX, 79);
}

TEST(ConsoleScreen, CodePage437Glyphs) {
  const struct {
    uint8_t byte;
    char16_t glyph;
  } cases[] = {{0xC9, u'\u2554'}, {0xCD, u'\u2550'}, {0xBB, u'\u2557'}, {0xBA, u'\u2551'},
               {0xC8, u'\u255A'}, {0xBC, u'\u255D'}, {0x80, u'\u00C7'}, {0xE1, u'\u00DF'},
               {0xFF, u'\u00A0'}, {0x01, u'\u263A'}, {0x0D, u'\u266A'}, {0x7F, u'\u2302'},
               {'A', u'A'}, {0x00, u' '}};
  for (const auto& c : cases) EXPECT_EQ(cv::Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(ConsoleWindow, KeysBecomeInputRecordsAndClosingQueuesAltQ) {
  cv::ConsoleModel model;
  cv::ConsoleWindow window(model);
  using K = cv::ConsoleInput::Key;
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    K kind;
    uint8_t ch;
    bool alt;
  } cases[] = {{Qt::Key_A, Qt::NoModifier, K::Char, 'a', false},
               {Qt::Key_Q, Qt::AltModifier, K::Char, 'q', true},
               {Qt::Key_3, Qt::AltModifier, K::Char, '3', true},
               {Qt::Key_Return, Qt::NoModifier, K::Enter, '\r', false},
               {Qt::Key_Escape, Qt::NoModifier, K::Escape, 0x1B, false},
               {Qt::Key_Left, Qt::NoModifier, K::Left, 0, false},
               {Qt::Key_Down, Qt::NoModifier, K::Down, 0, false}};
  for (const auto& c : cases) {
    model.input.clear();
    QTest::keyClick(&window, c.key, c.mods);
    ASSERT_EQ(model.input.size(), 1u) << c.key;
    EXPECT_EQ(model.input[0].key, c.kind) << c.key;
    EXPECT_EQ(model.input[0].ch, c.ch) << c.key;
    EXPECT_EQ(model.input[0].alt, c.alt) << c.key;
  }
  model.input.clear();
  QCloseEvent close;
  QCoreApplication::sendEvent(&window, &close);
  EXPECT_FALSE(close.isAccepted());
  ASSERT_EQ(model.input.size(), 1u);
  EXPECT_TRUE(model.input[0].alt);
  EXPECT_EQ(model.input[0].ch, 'q');
}

namespace {

// Every cell of the console white on blue.
void FillBlue(cv::ConsoleModel& model) {
  cv::ConsoleScreen& screen = model.screens[model.active];
  for (int y = 0; y < cv::kConsoleHeight; ++y) {
    screen.FillChars(0, y, cv::kConsoleWidth, 'X');
    screen.FillAttrs(0, y, cv::kConsoleWidth, 0x1F);
  }
}

// The blue the window shows of the cells, as a box: what the person sees, whatever lies over the
// console's own painting.
QRect BlueShown(QWidget& window) {
  const QImage shot = window.grab().toImage();
  QRect box;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (QColor(shot.pixel(x, y)) == QColor(0x00, 0x00, 0x80)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

// Under a window manager the console may be enlarged (maximised): its 80 x 25 cells grow with
// the window, never below their first size.
TEST(ConsoleWindow, EnlargedItsCellsGrowAndTheWholeScreenStaysInTheWindow) {
  cv::ConsoleModel model;
  FillBlue(model);
  cv::ConsoleWindow window(model);
  window.show();
  const QSize least = window.size();
  EXPECT_EQ(window.minimumSize(), least);
  ASSERT_GT(window.maximumSize().width(), least.width() * 2);
  auto cells = [&window] { return BlueShown(window); };
  EXPECT_EQ(cells(), QRect(QPoint(0, 0), least));
  window.resize(least * 2);
  const QRect grown = cells();
  EXPECT_GT(grown.width(), least.width() * 17 / 10);
  EXPECT_GT(grown.height(), least.height() * 17 / 10);
  EXPECT_TRUE(window.rect().contains(grown));
}

// On a 1024x600 screen at twice the scale the console takes smaller cells and shows its whole
// 80 x 25 screen in the room; in a room smaller than 80 x 25 of its smallest cells it keeps them
// and stands larger than the room. Either way nothing the window fit puts over it hides what it
// paints, and a key typed goes to the console that shows it.
TEST(ConsoleWindow, TheWholeScreenShowsWhateverTheRoom) {
  const struct {
    const char* name;
    QSize room;
    bool fits;
  } rows[] = {{"a 1024x600 screen at twice the scale", cvtest::kHalfSmallRoom, true},
              {"smaller than 80 x 25 of the smallest cells", QSize(160, 100), false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    cvtest::ScreenRoom room(r.room);
    cv::ConsoleModel model;
    FillBlue(model);
    cv::ConsoleWindow window(model);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width() <= r.room.width() && window.height() <= r.room.height(), r.fits);
    EXPECT_EQ(window.findChild<QWidget*>(), nullptr) << "a control over the console";
    const QRect shown = BlueShown(window);
    EXPECT_EQ(shown.size(), window.minimumSize());
    EXPECT_TRUE(window.rect().contains(shown));
    EXPECT_EQ(shown.width() % cv::kConsoleWidth, 0);
    EXPECT_EQ(shown.height() % cv::kConsoleHeight, 0);
    QTest::keyClick(&window, Qt::Key_A);
    ASSERT_EQ(model.input.size(), 1u);
    EXPECT_EQ(model.input[0].ch, 'a');
  }
}

TEST(ConsoleWait, EndsOnInputOrAtTheTimeOutOfItsClock) {
  cv::ConsoleModel model;
  cv::FakeClock clock;
  clock.pumpStepMs = 1000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(cv::ConsoleWait(&model, cv::kInvalidSerialHandle, 1000000, clock, 0), cv::ConsoleEvent::Timeout);
  EXPECT_GE(clock.now, 1000000);
  EXPECT_LT(clock.now, 1001000 + 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  model.input.push_back({});
  const int64_t before = clock.now;
  EXPECT_EQ(cv::ConsoleWait(&model, cv::kInvalidSerialHandle, 5000, clock, 0), cv::ConsoleEvent::Input);
  EXPECT_EQ(clock.now, before);  // at once
  // Input is not watched without a console.
  EXPECT_EQ(cv::ConsoleWait(nullptr, cv::kInvalidSerialHandle, 3000, clock, 0), cv::ConsoleEvent::Timeout);
}

// Text is Windows-1252 (what scripts, instruments and the program write); a frame's glyphs are
// code page 437, whose bytes are letters in Windows-1252. Control characters show their glyphs.
TEST(ConsoleScreen, TextIsWindows1252AndFramesAreCodePage437) {
  cv::ConsoleScreen s;
  s.Write("K\xF6ln \x80 \x01", 7);
  s.WriteGraphic("\xC9\xCD", 7);
  const std::u16string want = u"K\u00F6ln \u20AC \u263A\u2554\u2550";
  for (size_t x = 0; x < want.size(); ++x) EXPECT_EQ(cv::ConsoleGlyph(s.At(int(x), 0)), want[x]) << x;
  s.FillChars(0, 0, 2, 0xC9);  // a fill is text again
  EXPECT_EQ(cv::ConsoleGlyph(s.At(0, 0)), u'\u00C9');
}

// What a screen reader reads of the console: the rows without their trailing blanks, each ended
// by a line feed, the caret at the cursor (at its row's end where the cursor stands past it), and
// from one reading to the next only what changed: a typed character, a scrolled screen's lost top
// row and new bottom one, a status row rewritten. Applied in order, the changes make the new text.
namespace {

std::u16string Applied(std::u16string text, const std::vector<cv::ConsoleTextChange>& changes) {
  for (const cv::ConsoleTextChange& c : changes) {
    EXPECT_EQ(text.substr(size_t(c.at), c.removed.size()), c.removed);
    text.replace(size_t(c.at), c.removed.size(), c.inserted);
  }
  return text;
}

}  // namespace

TEST(ConsoleText, ReadsTheScreenAndOnlyWhatChanged) {
  cv::ConsoleScreen s;
  s.Clear(7);
  s.MoveTo(0, 0);
  s.Write("CvTools Terminal", 7);
  s.MoveTo(0, 23);
  s.Write("> *?VE", 7);
  const cv::ConsoleText was = cv::ReadConsole(s);
  EXPECT_EQ(was.text.substr(0, 18), u"CvTools Terminal\n\n");
  EXPECT_EQ(was.text.size(), size_t(16 + 6 + 25));
  EXPECT_EQ(was.caret, was.rowStarts[23] + 6);
  int x = 0, y = 0;
  was.CellOf(was.caret, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(6, 23));
  s.MoveTo(40, 23);
  EXPECT_EQ(cv::ReadConsole(s).caret, was.rowStarts[23] + 6) << "past its row's text, the caret is at its end";
  s.MoveTo(6, 23);

  const struct {
    const char* name;
    std::function<void(cv::ConsoleScreen&)> change;
    std::vector<std::pair<int, std::pair<std::u16string, std::u16string>>> expected;  // at, removed, inserted
  } cases[] = {
      {"a character typed", [](cv::ConsoleScreen& c) { c.Write("1", 7); }, {{was.rowStarts[23] + 6, {u"", u"1"}}}},
      {"the meter's answer on the last row, the screen scrolled",
       [](cv::ConsoleScreen& c) {
         c.MoveTo(0, 24);
         c.Write("V1.33", 7);
         c.ScrollUp(0, 24, 7);
       },
       {{was.rowStarts[24], {u"", u"V1.33\n"}}, {0, {u"CvTools Terminal\n", u""}}}},
      {"a status row rewritten",
       [](cv::ConsoleScreen& c) {
         c.MoveTo(0, 0);
         c.Write("CvTools Terminal - COM2", 7);
       },
       {{16, {u"", u" - COM2"}}}},
      {"nothing", [](cv::ConsoleScreen&) {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cv::ConsoleScreen changed = s;
    c.change(changed);
    const cv::ConsoleText now = cv::ReadConsole(changed);
    const std::vector<cv::ConsoleTextChange> changes = cv::ChangesBetween(was, now);
    std::vector<std::pair<int, std::pair<std::u16string, std::u16string>>> got;
    for (const auto& ch : changes) got.push_back({ch.at, {ch.removed, ch.inserted}});
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(Applied(was.text, changes) == now.text);
  }
  // Any screen to any other: the changes make it.
  cv::ConsoleScreen other;
  other.Clear(7);
  for (int row = 0; row < 25; row += 3) {
    other.MoveTo(row % 7, row);
    other.Write("row " + std::to_string(row), 7);
  }
  EXPECT_TRUE(Applied(was.text, cv::ChangesBetween(was, cv::ReadConsole(other))) == cv::ReadConsole(other).text);
  EXPECT_TRUE(Applied(cv::ReadConsole(other).text, cv::ChangesBetween(cv::ReadConsole(other), was)) == was.text);
}

// What a reader is told as the meter answers a line at a time, faster than a reader follows: the
// first change at once, the rest held until `everyMs` have passed and then told together; applied
// in order, what it was told is the screen's text, the caret at the cursor.
TEST(ConsoleReaderFeed, ABurstIsToldAtOnceAndThenOnceMore) {
  cv::ConsoleScreen s;
  s.Clear(7);
  s.Write("CvTools Terminal", 7);
  cv::ConsoleReaderFeed feed(100);
  feed.Start(cv::ReadConsole(s));
  std::u16string readers = cv::ReadConsole(s).text;
  int told = 0, caret = -1;
  for (int i = 0; i < 20; ++i) {
    s.MoveTo(0, 1 + i);
    s.Write("*?VE " + std::to_string(i), 7);
    const cv::ConsoleReaderFeed::Told t = feed.Take(cv::ReadConsole(s), 1000 + i);
    if (t.askAgainInMs >= 0) {
      EXPECT_TRUE(t.changes.empty());
      EXPECT_EQ(t.askAgainInMs, 100 - i);
      continue;
    }
    ++told;
    readers = Applied(readers, t.changes);
    if (t.caretMoved) caret = t.caret;
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(feed.Take(cv::ReadConsole(s), 1099).askAgainInMs, 1);
  const cv::ConsoleReaderFeed::Told rest = feed.Take(cv::ReadConsole(s), 1100);
  EXPECT_EQ(rest.askAgainInMs, -1);
  EXPECT_FALSE(rest.changes.empty());
  readers = Applied(readers, rest.changes);
  EXPECT_TRUE(readers == cv::ReadConsole(s).text);
  EXPECT_TRUE(rest.caretMoved);
  EXPECT_EQ(rest.caret, cv::ReadConsole(s).caret);
  (void)caret;
  // Nothing changed: nothing told.
  const cv::ConsoleReaderFeed::Told none = feed.Take(cv::ReadConsole(s), 5000);
  EXPECT_TRUE(none.changes.empty());
  EXPECT_FALSE(none.caretMoved);
}

// The window as a reader meets it: a terminal whose text is the screen's and whose caret is the
// cursor; what changes reaches its feed, the last change of a burst too, once its timer runs.
TEST(ConsoleWindow, AReaderReadsTheScreenAndIsToldWhatTheMeterAnswers) {
  cv::ConsoleModel model;
  model.Active().Clear(7);
  model.Active().Write("CvTools Terminal", 7);
  cv::ConsoleWindow window(model);
  window.setWindowTitle("CvTools Terminal");
  window.show();
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->role(), QAccessible::Terminal);
  EXPECT_EQ(node->text(QAccessible::Name), "CvTools Terminal");
  QAccessibleTextInterface* text = node->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, 16), "CvTools Terminal");
  EXPECT_EQ(text->characterCount(), 16 + 25);
  EXPECT_EQ(text->cursorPosition(), 16);
  EXPECT_EQ(text->characterRect(0).size(), window.CellOnScreen(0, 0).size());
  EXPECT_EQ(text->offsetAtPoint(window.CellOnScreen(3, 0).center()), 3);

  for (int i = 0; i < 20; ++i) {
    model.Active().MoveTo(0, 1 + i);
    model.Active().Write("*?VE " + std::to_string(i), 7);
    model.Changed();
  }
  EXPECT_TRUE(window.ReaderFeed().Last().text != cv::ReadConsole(model.Active()).text) << "told every line at once";
  QTest::qWait(3 * cv::ConsoleWindow::kReaderEveryMs);
  EXPECT_TRUE(window.ReaderFeed().Last().text == cv::ReadConsole(model.Active()).text) << "the burst's end never told";
  EXPECT_EQ(text->text(text->characterCount() - 6, text->characterCount()), "9\n\n\n\n\n");
  EXPECT_TRUE(text->text(0, text->characterCount()).contains("*?VE 19\n"));
}

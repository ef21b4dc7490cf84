#include "ConsoleWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

#include "FixedFont.h"
#include "Text1252.h"
#include "WindowFit.h"

namespace cv {
namespace {

QColor AttrColor(int nibble) {
  static const QRgb kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return QColor(kPalette[nibble & 15]);
}

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

// The console as a terminal a reader reads: its text the screen's, its caret the cursor. The
// screen is the program's: a reader neither selects in it nor moves its cursor.
class ConsoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ConsoleAccessible(ConsoleWindow* console) : QAccessibleWidget(console, QAccessible::Terminal) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return Read().caret; }
  void setCursorPosition(int) override {}
  // The widget's own text by kind (its name, its description) stays the widget's.
  using QAccessibleWidget::text;
  QString text(int start, int end) const override {
    const QString all = Q(Read().text);
    start = std::clamp(start, 0, int(all.size()));
    end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return int(Read().text.size()); }
  QRect characterRect(int offset) const override {
    int x = 0, y = 0;
    Read().CellOf(offset, x, y);
    return Console()->CellOnScreen(x, y);
  }
  int offsetAtPoint(const QPoint& point) const override {
    for (int y = 0; y < kConsoleHeight; ++y)
      for (int x = 0; x < kConsoleWidth; ++x)
        if (Console()->CellOnScreen(x, y).contains(point)) return Read().OffsetOf(x, y);
    return -1;
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = 0;
    *end = std::max(offset, characterCount());
    return QString();
  }

 private:
  ConsoleWindow* Console() const { return static_cast<ConsoleWindow*>(widget()); }
  ConsoleText Read() const { return Console()->ReadersText(); }
};

QAccessibleInterface* ConsoleFactory(const QString&, QObject* object) {
  auto* console = qobject_cast<ConsoleWindow*>(object);
  return console ? new ConsoleAccessible(console) : nullptr;
}

}  // namespace

void InstallConsoleAccess() {
  QCoreApplication* app = QCoreApplication::instance();
  constexpr const char* kInstalled = "cvConsoleAccessInstalled";
  if (!app || app->property(kInstalled).toBool()) return;
  app->setProperty(kInstalled, true);
  QAccessible::installFactory(&ConsoleFactory);
}

ConsoleWindow::ConsoleWindow(ConsoleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("ConsoleWindow");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  QFont font = cv::FixedPitchFont(QString());
  // A console's cell: about 8 by 16 pixels, glyphs without colour fringes. On a screen with less
  // room (a small one at a large scale) the cells are smaller, so the whole 80 x 25 still shows:
  // a console seen in part hides where the meter's answers appear.
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  const QSize room = ScreenRoom(*this);
  for (leastPixels_ = kLargestLeastPixels;; --leastPixels_) {
    font.setPixelSize(leastPixels_);
    TakeCell(font);
    if ((cellW_ * kConsoleWidth <= room.width() && cellH_ * kConsoleHeight <= room.height()) ||
        leastPixels_ == kSmallestPixels)
      break;
  }
  least_ = {cellW_ * kConsoleWidth, cellH_ * kConsoleHeight};
  // The window may be enlarged: the console's 80 x 25 cells grow with it.
  setMinimumSize(least_);
  resize(least_);
  feed_.Start(ReadersText());
  clock_.start();
  tellLater_.setSingleShot(true);
  connect(&tellLater_, &QTimer::timeout, this, &ConsoleWindow::TellReaders);
  model_.changed = [this] {
    update();
    TellReaders();
  };
}

ConsoleText ConsoleWindow::ReadersText() const { return ReadConsole(model_.screens[model_.active]); }

QRect ConsoleWindow::CellOnScreen(int x, int y) const {
  return QRect(mapToGlobal(origin_ + QPoint(x * cellW_, y * cellH_)), QSize(cellW_, cellH_));
}

// Told as it changes but not more often than a reader can follow; the last change always comes,
// and a change while no timer runs (the terminal at work) is told by the next one.
void ConsoleWindow::TellReaders() {
  const ConsoleReaderFeed::Told told = feed_.Take(ReadersText(), clock_.elapsed());
  if (told.askAgainInMs >= 0) {
    if (!tellLater_.isActive()) tellLater_.start(told.askAgainInMs);
    return;
  }
  for (const ConsoleTextChange& c : told.changes) {
    QAccessibleTextUpdateEvent changed(this, c.at, Q(c.removed), Q(c.inserted));
    QAccessible::updateAccessibility(&changed);
  }
  if (told.caretMoved) {
    QAccessibleTextCursorEvent caret(this, told.caret);
    QAccessible::updateAccessibility(&caret);
  }
}

ConsoleWindow::~ConsoleWindow() { model_.changed = nullptr; }

QSize ConsoleWindow::sizeHint() const { return least_; }

void ConsoleWindow::TakeCell(const QFont& font) {
  setFont(font);
  const QFontMetrics fm(font);
  cellW_ = std::max(1, fm.horizontalAdvance(QChar(u'M')));
  cellH_ = std::max(1, fm.height());
  ascent_ = fm.ascent();
}

void ConsoleWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The largest cell whose 80 x 25 fit the window; the screen stands in its middle.
  QFont font = this->font();
  for (int pixels = std::max(leastPixels_, leastPixels_ * height() / std::max(1, least_.height()));
       pixels >= leastPixels_; --pixels) {
    font.setPixelSize(pixels);
    TakeCell(font);
    if ((cellW_ * kConsoleWidth <= width() && cellH_ * kConsoleHeight <= height()) || pixels == leastPixels_) break;
  }
  origin_ = {std::max(0, (width() - cellW_ * kConsoleWidth) / 2), std::max(0, (height() - cellH_ * kConsoleHeight) / 2)};
  update();
}

void ConsoleWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), AttrColor(0));
  painter.translate(origin_);
  painter.setFont(font());
  const ConsoleScreen& screen = model_.screens[model_.active];
  for (int y = 0; y < kConsoleHeight; ++y) {
    for (int x = 0; x < kConsoleWidth; ++x) {
      const ConsoleCell& cell = screen.At(x, y);
      const QRect r(x * cellW_, y * cellH_, cellW_, cellH_);
      painter.fillRect(r, AttrColor(cell.attr >> 4));
      if (cell.ch == ' ') continue;
      painter.setPen(AttrColor(cell.attr));
      painter.drawText(r.left(), r.top() + ascent_, QString(QChar(ConsoleGlyph(cell))));
    }
  }
  if (hasFocus()) {
    painter.fillRect(screen.cursorX * cellW_, screen.cursorY * cellH_ + cellH_ - 2, cellW_, 2, Qt::lightGray);
  }
}

void ConsoleWindow::keyPressEvent(QKeyEvent* event) {
  ConsoleInput in;
  in.alt = event->modifiers() & Qt::AltModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: in.key = ConsoleInput::Key::Enter; in.ch = '\r'; break;
    case Qt::Key_Escape: in.key = ConsoleInput::Key::Escape; in.ch = 0x1B; break;
    case Qt::Key_Left: in.key = ConsoleInput::Key::Left; break;
    case Qt::Key_Up: in.key = ConsoleInput::Key::Up; break;
    case Qt::Key_Right: in.key = ConsoleInput::Key::Right; break;
    case Qt::Key_Down: in.key = ConsoleInput::Key::Down; break;
    default: {
      QString text = event->text();
      if (in.alt && text.isEmpty()) {
        // With Alt held some platforms give no text: take the key's own letter or digit.
        const int k = event->key();
        if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
          QChar c(k);
          text = (event->modifiers() & Qt::ShiftModifier) ? QString(c) : QString(c).toLower();
        }
      }
      if (text.isEmpty()) return QWidget::keyPressEvent(event);
      const std::string bytes = To1252(text.left(1));
      in.key = ConsoleInput::Key::Char;
      in.ch = static_cast<uint8_t>(bytes.empty() ? 0 : bytes[0]);
      if (in.ch == 0) return;
    }
  }
  model_.input.push_back(in);
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
  // The terminal decides when the window goes: closing asks it to quit, as Alt+Q does.
  model_.input.push_back({true, ConsoleInput::Key::Char, 'q', true});
  event->ignore();
}

}  // namespace cv

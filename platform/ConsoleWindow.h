#pragma once
// The console as a window: paints the active screen of a ConsoleModel at 80 x 25 cells in a
// fixed-pitch font (larger as the window is enlarged), code page 437 shown as its Unicode glyphs, and turns key presses into the
// model's input records. Closing the window queues Alt+Q. A screen reader reads it as a terminal
// whose text is the screen (ConsoleText) and is told what changes, at most every
// `kReaderEveryMs`, so that a screen redrawn a row at a time is not said a row at a time.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "ConsoleModel.h"
#include "ConsoleText.h"

namespace cv {

class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ConsoleWindow(ConsoleModel& model, QWidget* parent = nullptr);
  ~ConsoleWindow() override;
  QSize sizeHint() const override;

  // The screen as a reader reads it, where a cell shows on the screen, and what a reader was told.
  ConsoleText ReadersText() const;
  QRect CellOnScreen(int x, int y) const;
  const ConsoleReaderFeed& ReaderFeed() const { return feed_; }
  static constexpr int kReaderEveryMs = 100;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The font's height at the window's least size where the screen has room for it, and the
  // smallest it takes on a screen that has less.
  static constexpr int kLargestLeastPixels = 15;
  static constexpr int kSmallestPixels = 6;
  void TakeCell(const QFont& font);
  // Tells a reader what changed since it was last told, now or once `kReaderEveryMs` have passed.
  void TellReaders();

  ConsoleModel& model_;
  int leastPixels_ = kLargestLeastPixels;
  QSize least_;
  QPoint origin_;
  int cellW_ = 8;
  int cellH_ = 16;
  int ascent_ = 12;
  ConsoleReaderFeed feed_{kReaderEveryMs};
  QElapsedTimer clock_;
  QTimer tellLater_;
};

// Makes the console's object for a screen reader; installed once the application object exists
// and before the press gate, which wraps what it makes.
void InstallConsoleAccess();

}  // namespace cv

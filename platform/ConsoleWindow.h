#pragma once
// The console as a window: paints the active screen of a ConsoleModel at 80 x 25 cells in a
// fixed-pitch font (larger as the window is enlarged), code page 437 shown as its Unicode glyphs, and turns key presses into the
// model's input records. Closing the window queues Alt+Q.
#include <QWidget>

#include "ConsoleModel.h"

namespace cv {

class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ConsoleWindow(ConsoleModel& model, QWidget* parent = nullptr);
  ~ConsoleWindow() override;
  QSize sizeHint() const override;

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

  ConsoleModel& model_;
  int leastPixels_ = kLargestLeastPixels;
  QSize least_;
  QPoint origin_;
  int cellW_ = 8;
  int cellH_ = 16;
  int ascent_ = 12;
};

}  // namespace cv

#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace cv {

namespace {

constexpr const char* kScrolls = "cvScrollsWhenLarger";
constexpr const char* kFullSize = "cvFullSize";

// The window follows its size as the window manager gives it; the controls were placed for
// the size it had last.
class Growth : public QObject {
 public:
  Growth(QWidget& window, std::vector<Growing> growing)
      : QObject(&window), window(window), growing(std::move(growing)), last(window.size()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window && event->type() == QEvent::Resize) Follow(window.size());
    return false;
  }

 private:
  void Follow(QSize now) {
    const int dw = now.width() - last.width(), dh = now.height() - last.height();
    last = now;
    if (dw == 0 && dh == 0) return;
    // Where the growing controls were before this change decides what moves.
    std::vector<QRect> before;
    for (const Growing& g : growing) before.push_back(g.control ? g.control->geometry() : QRect());
    for (QObject* o : window.children()) {
      auto* child = qobject_cast<QWidget*>(o);
      if (!child || child->isWindow()) continue;
      int dx = 0, dy = 0, growW = 0, growH = 0;
      for (size_t i = 0; i < growing.size(); ++i) {
        const Growing& g = growing[i];
        if (!g.control) continue;
        if (g.control == child) {
          if (g.across) growW = dw;
          if (g.down) growH = dh;
          continue;
        }
        // Right of it is the whole height of the window, so a column of buttons beside it stays
        // one column; below it is only under it, so that column keeps its rows as it grows.
        if (g.across && child->x() > before[i].right()) dx = dw;
        if (g.down && child->y() > before[i].bottom() && child->x() <= before[i].right() &&
            child->x() + child->width() > before[i].left())
          dy = dh;
      }
      if (dx || dy || growW || growH)
        child->setGeometry(child->x() + dx, child->y() + dy, child->width() + growW, child->height() + growH);
    }
  }

  QWidget& window;
  std::vector<Growing> growing;
  QSize last;
};

// Sizes the window to the room its screen gives it, once, when it is first shown.
class ScreenFit : public QObject {
 public:
  explicit ScreenFit(QWidget& window) : QObject(&window), window(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window && event->type() == QEvent::Show && !fitted) {
      fitted = true;
      const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
      if (screen) window.resize(SizeOnScreen(window, screen->availableGeometry().size() - kFrameAllowance));
    }
    return false;
  }

 private:
  QWidget& window;
  bool fitted = false;
};

}  // namespace

void LetResize(QWidget& window) {
  Qt::WindowFlags flags = window.windowFlags();
  flags &= ~Qt::MSWindowsFixedSizeDialogHint;
  flags |= Qt::WindowMaximizeButtonHint;
  window.setWindowFlags(flags);
}

void GrowWithWindow(QWidget& window, std::vector<Growing> growing) {
  const QSize least = window.size();
  window.setMinimumSize(least);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  LetResize(window);
  window.installEventFilter(new Growth(window, std::move(growing)));
}

void ScrollWhenLarger(QWidget& window) {
  const QSize full = window.size();
  auto* area = new QScrollArea(&window);
  area->setObjectName("ScrollArea");
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(false);
  // Not a stop of Tab: the controls are, and each comes into view as it takes the focus.
  area->setFocusPolicy(Qt::NoFocus);
  auto* canvas = new QWidget;
  canvas->setObjectName("ScrollCanvas");
  canvas->setFixedSize(full);
  // What the window paints behind its controls (a white sheet) the canvas paints too.
  canvas->setPalette(window.palette());
  canvas->setAutoFillBackground(window.autoFillBackground());
  for (QObject* o : window.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child == area || child->isWindow()) continue;
    const bool shown = !child->isHidden();
    const QRect place = child->geometry();
    child->setParent(canvas);
    child->setGeometry(place);
    if (shown) child->show();
  }
  area->setWidget(canvas);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area);
  window.setProperty(kScrolls, true);
  window.setProperty(kFullSize, full);
  window.setMinimumSize(QSize(320, 240).boundedTo(full));
  // Where only one way scrolls, its bar takes room the other way.
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  window.setMaximumSize(full + QSize(bar, bar));
  window.resize(full);
  LetResize(window);
  window.installEventFilter(new ScreenFit(window));
  // A control reached by Tab or an access key comes into view.
  QPointer<QScrollArea> view(area);
  QObject::connect(qApp, &QApplication::focusChanged, area, [view, canvas](QWidget*, QWidget* now) {
    if (view && now && canvas->isAncestorOf(now)) view->ensureWidgetVisible(now);
  });
}

QSize SizeOnScreen(const QWidget& window, QSize room) {
  if (!window.property(kScrolls).toBool()) return window.size();
  const QSize full = window.property(kFullSize).toSize();
  QSize size = full.boundedTo(room);
  // A scroll bar the one way takes room from the other.
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  if (size.height() < full.height()) size.setWidth(std::min(room.width(), full.width() + bar));
  if (size.width() < full.width()) size.setHeight(std::min(room.height(), full.height() + bar));
  return size.expandedTo(window.minimumSize());
}

}  // namespace cv

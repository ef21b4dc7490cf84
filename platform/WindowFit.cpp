#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include "ReaderNames.h"

namespace cv {

namespace {

constexpr const char* kScrolls = "cvScrollsWhenLarger";
constexpr const char* kFullSize = "cvFullSize";
constexpr const char* kFitsByLayout = "cvFitsByLayout";
constexpr const char* kGrows = "cvGrowsWithWindow";
constexpr const char* kFitted = "cvFittedToItsScreen";

// Kept on the application, which the host and every plug-in (each with its own copy of this
// unit) share.
constexpr const char* kRoomForTests = "cvScreenRoomForTests";

bool FitsIn(QSize size, QSize room) { return size.width() <= room.width() && size.height() <= room.height(); }

// The least size a layout window may take: its layout's, or a larger one the window set itself.
QSize LeastSize(const QWidget& window) { return window.minimumSize().expandedTo(window.minimumSizeHint()); }

// The least size of a window that scrolls to what it holds, whose full size is `full`.
QSize LeastScrolling(QSize full, QSize room) { return QSize(320, 240).boundedTo(full).boundedTo(room); }

QScrollArea* NewScrollArea(QWidget& window) {
  auto* area = new QScrollArea(&window);
  area->setObjectName("ScrollArea");
  // Only holders for a window larger than the screen: a reader meets the controls as the window's.
  Decoration(*area);
  Decoration(*area->viewport());
  area->setFrameShape(QFrame::NoFrame);
  // Not a stop of Tab: the controls are, and each comes into view as it takes the focus.
  area->setFocusPolicy(Qt::NoFocus);
  return area;
}

// Moves the controls of `window` (all but `keep`) onto `canvas` at the places they had, each
// shown or hidden as it was. Each move takes the control out of the window's list of children, so
// the list is walked as it was before the first.
void MoveControls(QWidget& window, QWidget& canvas, const QWidget* keep = nullptr) {
  const QObjectList children = window.children();
  for (QObject* o : children) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child == &canvas || child == keep || child->isWindow()) continue;
    const bool shown = !child->isHidden();
    const QRect place = child->geometry();
    child->setParent(&canvas);
    child->setGeometry(place);
    if (shown) child->show();
  }
}

// Whether `window` has a control of its own: a window with none paints what it shows itself,
// which a scroll area over it would hide.
bool HasControls(const QWidget& window) {
  for (QObject* o : window.children())
    if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow()) return true;
  return false;
}

// A control of `canvas` reached by Tab or an access key comes into view.
void BringFocusIntoView(QScrollArea* area, QWidget* canvas) {
  QPointer<QScrollArea> view(area);
  QObject::connect(qApp, &QApplication::focusChanged, area, [view, canvas](QWidget*, QWidget* now) {
    if (view && now && canvas->isAncestorOf(now)) view->ensureWidgetVisible(now);
  });
}

// Moves what the layout of `window` holds into a scroll area that fills the window: the
// contents keep their least size and take what the window has beyond it.
void ScrollLayout(QWidget& window, QSize room) {
  QWidget* focus = window.focusWidget();
  QScrollArea* area = nullptr;
  QWidget* canvas = nullptr;
  if (auto* main = qobject_cast<QMainWindow*>(&window)) {
    // The menu bar and the status line stay where they are.
    canvas = main->takeCentralWidget();
    if (!canvas) return;
    area = NewScrollArea(window);
    area->setWidgetResizable(true);
    area->setWidget(canvas);
    canvas->setAccessibleName(window.windowTitle());
    main->setCentralWidget(area);
  } else {
    if (!window.layout()) return;
    canvas = new QWidget(&window);
    canvas->setObjectName("ScrollCanvas");
    std::vector<QWidget*> shown;
    for (QObject* o : window.children()) {
      auto* child = qobject_cast<QWidget*>(o);
      if (child && child != canvas && !child->isWindow() && !child->isHidden()) shown.push_back(child);
    }
    canvas->setLayout(window.layout());
    // Controls the window keeps at places of their own go along.
    MoveControls(window, *canvas);
    for (QWidget* child : shown) child->show();
    area = NewScrollArea(window);
    area->setWidgetResizable(true);
    area->setWidget(canvas);
    canvas->setAccessibleName(window.windowTitle());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
  }
  window.setProperty(kScrolls, true);
  window.setMinimumSize(LeastScrolling(canvas->minimumSizeHint(), room));
  BringFocusIntoView(area, canvas);
  if (focus && canvas->isAncestorOf(focus)) focus->setFocus(Qt::OtherFocusReason);
}

// Fits a layout window to the room its screen gives it each time it is shown.
class LayoutFit : public QObject {
 public:
  explicit LayoutFit(QWidget& window) : QObject(&window), window(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window && event->type() == QEvent::Show) {
      const QSize room = ScreenRoom(window);
      if (!window.property(kScrolls).toBool() && !FitsIn(LeastSize(window), room)) ScrollLayout(window, room);
      if (!FitsIn(window.size(), room)) window.resize(SizeOnScreen(window, room));
    }
    return false;
  }

 private:
  QWidget& window;
};

// The window follows its size as the window manager gives it; the controls were placed for
// the size it had last. Once the window scrolls, the canvas that holds the controls is what
// grows.
class Growth : public QObject {
 public:
  Growth(QWidget& window, std::vector<Growing> growing)
      : QObject(&window), holder(&window), growing(std::move(growing)), last(window.size()) {}

  void Hold(QWidget& canvas) {
    holder->removeEventFilter(this);
    holder = &canvas;
    last = canvas.size();
    canvas.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == holder && event->type() == QEvent::Resize) Follow(holder->size());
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
    for (QObject* o : holder->children()) {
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

  QWidget* holder;
  std::vector<Growing> growing;
  QSize last;
};

// Moves the controls of a window laid out at fixed places onto a canvas in a scroll area that
// fills the window. Without `growth` the canvas keeps the window's present size; with it, that
// size is its least and the growing controls take what the window has beyond it.
void ScrollPlaces(QWidget& window, Growth* growth, QSize room) {
  const QSize full = window.size();
  QWidget* focus = window.focusWidget();
  QScrollArea* area = NewScrollArea(window);
  auto* canvas = new QWidget(&window);
  canvas->setObjectName("ScrollCanvas");
  // What the window paints behind its controls (a white sheet) the canvas paints too.
  canvas->setPalette(window.palette());
  canvas->setAutoFillBackground(window.autoFillBackground());
  MoveControls(window, *canvas, area);
  if (growth) {
    canvas->setMinimumSize(full);
    canvas->resize(full);
  } else {
    canvas->setFixedSize(full);
  }
  area->setWidgetResizable(growth != nullptr);
  area->setWidget(canvas);
  // The pane a reader meets the controls in, named as their window.
  canvas->setAccessibleName(window.windowTitle());
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area);
  window.setProperty(kScrolls, true);
  window.setProperty(kFullSize, full);
  window.setMinimumSize(LeastScrolling(full, room));
  if (growth) {
    growth->Hold(*canvas);
  } else {
    // Where only one way scrolls, its bar takes room the other way.
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    window.setMaximumSize(full + QSize(bar, bar));
  }
  BringFocusIntoView(area, canvas);
  if (focus && canvas->isAncestorOf(focus)) focus->setFocus(Qt::OtherFocusReason);
}

// Sizes a window laid out at fixed places to the room its screen gives it, once, when it is
// first shown; one that grows with the window scrolls from then on where it is larger.
class ScreenFit : public QObject {
 public:
  ScreenFit(QWidget& window, Growth* growth) : QObject(&window), window(window), growth(growth) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window && event->type() == QEvent::Show && !fitted) {
      fitted = true;
      const QSize room = ScreenRoom(window);
      if (growth && !window.property(kScrolls).toBool() && !FitsIn(window.size(), room))
        ScrollPlaces(window, growth, room);
      window.resize(SizeOnScreen(window, room));
    }
    return false;
  }

 private:
  QWidget& window;
  Growth* growth;
  bool fitted = false;
};

// The windows that none of the calls above placed, at their first showing.
class EveryWindowFit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
      return false;
    // Qt's own dialogs size themselves to the screen.
    for (const char* qts : {"QFileDialog", "QMessageBox", "QAbstractPrintDialog", "QPageSetupDialog", "QColorDialog",
                            "QFontDialog", "QInputDialog", "QProgressDialog", "QErrorMessage", "QWizard"})
      if (window->inherits(qts)) return false;
    for (const char* own : {kFitsByLayout, kGrows, kFullSize, kFitted})
      if (window->property(own).isValid()) return false;
    window->setProperty(kFitted, true);
    const QSize room = ScreenRoom(*window);
    if (window->layout()) {
      if (!FitsIn(LeastSize(*window), room)) ScrollLayout(*window, room);
    } else if (!FitsIn(window->size(), room) && HasControls(*window)) {
      ScrollPlaces(*window, nullptr, room);
    }
    if (!FitsIn(window->size(), room)) window->resize(SizeOnScreen(*window, room));
    return false;
  }
};

void AllowResize(QWidget& window) {
  Qt::WindowFlags flags = window.windowFlags();
  flags &= ~Qt::MSWindowsFixedSizeDialogHint;
  flags |= Qt::WindowMaximizeButtonHint;
  window.setWindowFlags(flags);
}

}  // namespace

void LetResize(QWidget& window) {
  AllowResize(window);
  if (window.property(kFitsByLayout).toBool()) return;
  window.setProperty(kFitsByLayout, true);
  window.installEventFilter(new LayoutFit(window));
}

void GrowWithWindow(QWidget& window, std::vector<Growing> growing) {
  const QSize least = window.size();
  window.setMinimumSize(least);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  AllowResize(window);
  auto* growth = new Growth(window, std::move(growing));
  window.installEventFilter(growth);
  window.setProperty(kGrows, true);
  window.installEventFilter(new ScreenFit(window, growth));
}

void ScrollWhenLarger(QWidget& window) {
  const QSize full = window.size();
  ScrollPlaces(window, nullptr, full);
  window.resize(full);
  AllowResize(window);
  window.installEventFilter(new ScreenFit(window, nullptr));
}

void FitEveryWindowToItsScreen() {
  static QPointer<QObject> fit;
  if (!fit && qApp) {
    fit = new EveryWindowFit(qApp);
    qApp->installEventFilter(fit);
  }
}

QSize SizeOnScreen(const QWidget& window, QSize room) {
  const bool scrolls = window.property(kScrolls).toBool();
  const bool fittedByLayout =
      window.property(kFitted).isValid() && window.layout() && !window.property(kFullSize).isValid();
  if (window.property(kFitsByLayout).toBool() || fittedByLayout) {
    // Where its least size does not fit, it scrolls, and only the room is left to it.
    const QSize least = scrolls ? window.minimumSize() : LeastSize(window);
    const QSize size = window.size().boundedTo(room);
    return FitsIn(least, room) ? size.expandedTo(least) : size;
  }
  // One that grows with the window scrolls once it is shown where it does not fit.
  const bool willScroll = !scrolls && window.property(kGrows).toBool() && !FitsIn(window.size(), room);
  if (!scrolls && !willScroll) return window.size();
  const QSize full = scrolls ? window.property(kFullSize).toSize() : window.size();
  QSize size = full.boundedTo(room);
  // A scroll bar the one way takes room from the other.
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  if (size.height() < full.height()) size.setWidth(std::min(room.width(), full.width() + bar));
  if (size.width() < full.width()) size.setHeight(std::min(room.height(), full.height() + bar));
  return size.expandedTo(scrolls ? window.minimumSize() : LeastScrolling(full, room));
}

QSize ScreenRoom(const QWidget& window) {
  if (const QSize given = qApp ? qApp->property(kRoomForTests).toSize() : QSize(); given.isValid() && !given.isEmpty())
    return given;
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().size() - kFrameAllowance : kSmallScreen - kFrameAllowance;
}

QSize SetScreenRoomForTests(QSize room) {
  if (!qApp) return QSize();
  const QSize before = qApp->property(kRoomForTests).toSize();
  qApp->setProperty(kRoomForTests, room);
  return before;
}

}  // namespace cv

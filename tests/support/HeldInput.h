#pragma once
// Input as the window system delivers it while a handler runs without letting it through: queued
// to the window, to be handled only when events next run (a pumped wait, the end of a lock, or
// the event loop after the handler). A slot called from inside a transfer cannot show what
// happens to a click held until the transfer has ended.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <qpa/qwindowsysteminterface.h>

namespace cvtest {

// The native window that `w` is drawn in (its top-level's), made when it has none yet.
inline QWindow* WindowOf(QWidget* w) {
  QWidget* top = w->window();
  if (!top->windowHandle()) top->winId();
  return top->windowHandle();
}

// A left press and release at `at` in `w` (its middle by default), held by the window system as
// a click it has read and not yet handed on: a pass that leaves the person's input out
// (QEventLoop::ExcludeUserInputEvents) leaves it there, where a posted event (QueueClick) would
// be delivered by any pass. `stamp` as QueueClick's.
inline void QueueWindowSystemClick(QWidget* w, QPoint at = {}, quint64 stamp = 0) {
  if (at.isNull()) at = w->rect().center();
  QWindow* window = WindowOf(w);
  const QPointF local = w->mapTo(w->window(), at);
  const QPointF global = w->mapToGlobal(at);
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, static_cast<ulong>(stamp), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, static_cast<ulong>(stamp), local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A left press and release at the middle of `w`, sent to its window as a click of the mouse.
// `stamp` is the time the window system gives the click (cv::InputClockNow()'s clock); 0 is none.
inline void QueueClick(QWidget* w, QPoint at = {}, quint64 stamp = 0) {
  if (at.isNull()) at = w->rect().center();
  QWindow* window = WindowOf(w);
  const QPointF local = w->mapTo(w->window(), at);
  const QPointF global = w->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    auto* event = new QMouseEvent(type, local, local, global, Qt::LeftButton, held, {});
    event->setTimestamp(stamp);
    QCoreApplication::postEvent(window, event);
  }
}

// One mouse event of the left button at `at` of `w`, as the window gets it: a press, a release or
// a double-click alone.
inline void QueueMouse(QWidget* w, QEvent::Type type, QPoint at) {
  QWindow* window = WindowOf(w);
  const QPointF local = w->mapTo(w->window(), at);
  const QPointF global = w->mapToGlobal(at);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QCoreApplication::postEvent(window, new QMouseEvent(type, local, local, global, Qt::LeftButton, held, {}));
}

// A double click at `at` of `w` (press, release, double-click, release), as the window gets it.
inline void QueueDoubleClick(QWidget* w, QPoint at) {
  QWindow* window = WindowOf(w);
  const QPointF local = w->mapTo(w->window(), at);
  const QPointF global = w->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(window, new QMouseEvent(type, local, local, global, Qt::LeftButton, held, {}));
  }
}

// A key press and release to the window of `w` (it reaches the window's focused control), with
// the modifiers held (Alt and a letter, Shift+Tab as Qt::Key_Backtab) and the window system's time
// stamp (0: none).
inline void QueueKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint64 stamp = 0) {
  QWindow* window = WindowOf(w);
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    auto* event = new QKeyEvent(type, key, modifiers);
    event->setTimestamp(stamp);
    QCoreApplication::postEvent(window, event);
  }
}

// Characters typed to the window of `w` (they reach the window's focused control), a key press
// and release each, as a keyboard gives them.
inline void QueueText(QWidget* w, const QString& text) {
  QWindow* window = WindowOf(w);
  for (const QChar c : text) {
    const int key = c.toUpper().unicode();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
  }
}

// The window manager's request to close the window of `w` (its close box).
inline void QueueCloseRequest(QWidget* w) { QCoreApplication::postEvent(WindowOf(w), new QCloseEvent); }

// The close box pressed while the program lets events run: the window system hands the request on
// in that same pass. It carries no time of its own, so one queued from inside a pass would reach
// the window in the next, after whatever that pass ended.
inline void GiveCloseRequest(QWidget* w) {
  QCloseEvent request;
  QCoreApplication::sendEvent(WindowOf(w), &request);
}

// A person at a form during a run: a click on each control, Esc and the close box.
template <class Controls>
void QueueEverything(QWidget& form, const Controls& controls) {
  for (QWidget* c : controls) QueueClick(c);
  QueueKey(&form, Qt::Key_Escape);
  QueueCloseRequest(&form);
}

// Runs the events as the event loop does until `done` holds, for a few seconds at most: what a run
// leaves for the event loop (a zero timer, a posted call) comes later on a loaded machine.
inline bool RunEventsUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Runs every event queued, input among it, until none is left (what the event loop does once the
// handler has returned).
inline void DrainEvents() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

}  // namespace cvtest

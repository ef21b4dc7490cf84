#pragma once
// The free room of a screen, for the windows a test shows in its scope, in place of the one every
// test program starts with (a 1024x600 screen's, see qt_main.cpp).
#include <algorithm>

#include <QAbstractScrollArea>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "WindowFit.h"

namespace cvtest {

struct ScreenRoom {
  explicit ScreenRoom(QSize room) : before(cv::SetScreenRoomForTests(room)) {}
  ~ScreenRoom() { cv::SetScreenRoomForTests(before); }
  ScreenRoom(const ScreenRoom&) = delete;
  ScreenRoom& operator=(const ScreenRoom&) = delete;
  QSize before;
};

// The room of a 1024x600 screen at twice the scale: 512x300 logical pixels, its frame aside.
inline constexpr QSize kHalfSmallRoom = QSize(512, 300) - cv::kFrameAllowance;

// Whether `control` shows whole in the viewport of the scroll area it sits in (or in its window
// where there is none): a field or a log shows the caret, where typing goes; a list larger than
// the view fills it.
inline bool ShownInView(QWidget* control) {
  const QWidget* view = control->window();
  for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w); area && area->viewport()->isAncestorOf(control)) {
      view = area->viewport();
      break;
    }
  QRect part(QPoint(0, 0), control->size());
  const QRect caret = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  if (caret != control->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect()) part = caret;
  const QRect at(control->mapTo(view, part.topLeft()), part.size());
  const QRect shown = at.intersected(view->rect());
  return shown.width() == std::min(at.width(), view->width()) && shown.height() == std::min(at.height(), view->height());
}

}  // namespace cvtest

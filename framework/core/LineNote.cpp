#include "LineNote.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>

#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNames.h"
#include "ReaderNews.h"
#include "Text1252.h"

namespace cv {

namespace {

// A layout gives a label whose lines wrap only the height of its least size, and the window
// grows no taller for the lines after the first: they are cut off, the advice at the end of the
// note with them. So the note's least height follows its width, and the layout makes room for
// every line. A note placed by hand keeps the place its form gives it.
void FitLines(QLabel& note) {
  const QWidget* holder = note.parentWidget();
  if (!holder || !holder->layout() || holder->layout()->indexOf(&note) < 0) return;
  const int need = note.text().isEmpty() ? 0 : note.heightForWidth(note.width());
  if (need > 0 && need != note.minimumHeight()) note.setMinimumHeight(need);
}

class LinesFollowWidth : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) FitLines(*static_cast<QLabel*>(watched));
    return false;
  }
};

}  // namespace

QLabel* MakeLineNote(QWidget& parent) {
  auto* note = new QLabel(&parent);
  note->setObjectName("LineNote");
  note->setWordWrap(true);
  note->installEventFilter(new LinesFollowWidth(note));
  // Hidden, it is still among its window's controls on the accessibility bus: named by what it is.
  note->setAccessibleName(cv::MsgQ(cv::msg::LineReport));
  StatusLine(*note);
  note->hide();
  return note;
}

void ShowLineNote(QLabel& note, const std::string& line) {
  note.setText(cv::From1252(line));
  note.setAccessibleName(line.empty() ? cv::MsgQ(cv::msg::LineReport) : note.text());
  FitLines(note);  // shown already, it gets no Show event
  note.setVisible(!line.empty());
  // A bad line's note is told with the end of the transfer that noted it.
  if (!line.empty()) TellReader(note, note.text());
}

}  // namespace cv

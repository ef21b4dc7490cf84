#include "LineNote.h"

#include <QLabel>

#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNews.h"
#include "Text1252.h"

namespace cv {

QLabel* MakeLineNote(QWidget& parent) {
  auto* note = new QLabel(&parent);
  note->setObjectName("LineNote");
  note->setWordWrap(true);
  // Hidden, it is still among its window's controls on the accessibility bus: named by what it is.
  note->setAccessibleName(cv::MsgQ(cv::msg::LineReport));
  note->hide();
  return note;
}

void ShowLineNote(QLabel& note, const std::string& line) {
  note.setText(cv::From1252(line));
  note.setAccessibleName(line.empty() ? cv::MsgQ(cv::msg::LineReport) : note.text());
  note.setVisible(!line.empty());
  // A bad line's note is told with the end of the transfer that noted it.
  if (!line.empty()) TellReader(note, note.text());
}

}  // namespace cv

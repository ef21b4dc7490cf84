#include "LineNote.h"

#include <QLabel>

#include "Text1252.h"

namespace cv {

QLabel* MakeLineNote(QWidget& parent) {
  auto* note = new QLabel(&parent);
  note->setObjectName("LineNote");
  note->setWordWrap(true);
  note->hide();
  return note;
}

void ShowLineNote(QLabel& note, const std::string& line) {
  note.setText(cv::From1252(line));
  note.setAccessibleName(note.text());
  note.setVisible(!line.empty());
}

}  // namespace cv

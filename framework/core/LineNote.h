#pragma once
// A tool's note of what the line spoiled in its last transfer (cv::reply::LineSpoils): under its
// gauge, read where the transfer ends without a box to click through, hidden after a clean one.
#include <string>

class QLabel;
class QWidget;

namespace cv {

QLabel* MakeLineNote(QWidget& parent);
// `line` in Windows-1252, as the message table gives it; empty hides the note.
void ShowLineNote(QLabel& note, const std::string& line);

}  // namespace cv

#pragma once
// The date and time stamps of transcripts, logger files and reports: "d/m/yyyy" and "h:mm"
// (day, month and hour without leading zeros).
#include <QDateTime>
#include <string>

namespace cv {

std::string DateText(const QDateTime& when);
std::string TimeText(const QDateTime& when);

// The date and time as a reader of the program's language writes them on a document: German
// "12.12.2026" and "09:18", French, Spanish and Catalan "12/12/2026" and "09:18", English as
// DateText and TimeText.
std::string ShownDate(const QDateTime& when);
std::string ShownTime(const QDateTime& when);

}  // namespace cv

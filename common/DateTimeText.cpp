/*
 * Writes a date as day/month/year and a time as hour:minute, either in one fixed form or, through
 * the language in force, as German, French, Spanish or Catalan readers write them.
 */
#include "DateTimeText.h"

#include "Messages.h"

namespace cv {

std::string DateText(const QDateTime& when) {
  QDate d = when.date();
  // Only the year is padded to four digits: 5 March 987 gives "5/3/0987".
  return std::to_string(d.day()) + "/" + std::to_string(d.month()) + "/" +
         std::string(d.year() < 1000 ? (d.year() < 100 ? (d.year() < 10 ? "000" : "00") : "0") : "") +
         std::to_string(d.year());
}

std::string TimeText(const QDateTime& when) {
  QTime t = when.time();
  // The minute is padded and the hour is not: 9:05 gives "9:05".
  return std::to_string(t.hour()) + ":" + (t.minute() < 10 ? "0" : "") + std::to_string(t.minute());
}

std::string ShownDate(const QDateTime& when) {
  const std::string language = LanguageInForce();
  if (language == "deu") return when.date().toString("dd.MM.yyyy").toStdString();
  if (language == "fra" || language == "esp" || language == "cat") return when.date().toString("dd/MM/yyyy").toStdString();
  // Any other language falls back to the fixed form.
  return DateText(when);
}

std::string ShownTime(const QDateTime& when) {
  const std::string language = LanguageInForce();
  if (language == "deu" || language == "fra" || language == "esp" || language == "cat")
    return when.time().toString("HH:mm").toStdString();
  return TimeText(when);
}

}  // namespace cv

#pragma once
// The decimal and list separators of every number the tools show and every list-separated file
// they write, the "Intl" sDecimal and sList of the tools. Taken, first found wins, from the host
// INI file's [Intl] sDecimal= / sList=, then the environment variables CV_SDECIMAL / CV_SLIST,
// then the program's language: Spanish, Catalan, German and French write the decimal comma (and
// ';' between fields) whatever the system's locale, so a session never mixes the two marks.
// English keeps the user's locale (a list separator of ';' where the decimal separator is ',',
// else ','); without one (the "C" locale) the separators are ',' and ';', which is what the
// plug-ins' files were made with.
#include <string>

namespace cv {

struct Separators {
  char decimal = ',';
  char list = ';';
  // The mark of a number a tool shows: the decimal separator, except that English without any
  // setting or locale shows the point (its files keep the comma they were made with).
  char shown = '.';
};

Separators LocaleSeparators();  // looked up at the first call, then kept
char DecimalSeparator();
char ListSeparator();
char ShownDecimalSeparator();
// A number's text as a tool shows it: the point of a text written with '.' (a formatted value,
// a list item such as "7.02", an error rate "1.5E-04") becomes the shown mark, so that a value
// written once for the files and once for the screen reads alike beside the fields.
std::string ShownNumber(std::string text);
std::string ShownNumber(std::string text, char mark);
// A value written with a file's decimal separator `fileMark` ("60,2", "1,5E-04") as a tool shows it.
std::string ShownFromFile(std::string text, char fileMark);
// Looks them up again at the next call (after a settings change); a change of the program's
// language is seen without it.
void ReloadSeparators();

}  // namespace cv

#pragma once
// How GoogleTest shows a QString in a failed comparison: as the text, in quotes, not as the list
// of QChar bytes it would otherwise print. A QStringList and any other container of them follow.
// Every test unit takes this header through the compiler (tests/CMakeLists.txt), so the printer
// is the same in every unit of a program: one unit printing bytes where another prints the text
// would be two printers of one type.
#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

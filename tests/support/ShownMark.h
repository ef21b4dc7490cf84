#pragma once
// A number's text as the tools show it in this session (the session's one decimal mark), from its
// text written with the point: what a row expects of a field, a list line or a combo item.
#include <QString>
#include <string>

#include "Separators.h"

inline QString ShownQ(const char* dotted) { return QString::fromStdString(cv::ShownNumber(dotted)); }

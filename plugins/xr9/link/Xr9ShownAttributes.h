#pragma once
// Attribute values as the person reads them: the plan editor's choosers and attribute lists, the
// data-logger CSV and the measurement report. Their words come in the session's language ("8K
// CARRIERS" reads "8K PORTEUSES" in French), their figures with the decimal mark given; the names
// of standards and the technician's own abbreviations (PAL, DVB-T/H, QAM, 8PSK, LNB) stay. The
// plan files, the analyser and the attribute lookups keep the table's own texts (Xr9Attributes.h).
#include <string>
#include <vector>

#include "Xr9Attributes.h"

namespace cv::xr9 {

// The row's name in the session's language.
std::string ShownAttributeName(const TAttributeEntry& row);
// The shown names of the rows of `code` in table order: a chooser's items, whose positions are
// still the rows' FindAttributeIndex.
std::vector<std::string> ShownAttributeNamesOfCode(int code);
// The record's text (AttributeToText) in the session's language, its decimal point written as
// `mark`; empty when no row matches. Without a mark, the mark the tools show.
std::string ShownAttributeText(const TChanAttribute& attr, char mark);
std::string ShownAttributeText(const TChanAttribute& attr);
// The shown text of a list's record of `code`; the last such record before the marker wins, as
// in ListAttributeText.
std::string ShownListAttributeText(const TChanAttribute* list, int code, char mark);
std::string ShownListAttributeText(const TChanAttribute* list, int code);

}  // namespace cv::xr9

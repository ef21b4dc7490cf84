#pragma once
// The identification replies of the CORVANE meters ("*?VE", "*?NA") and what each tool reads of
// them. The meters write the version in several shapes ("*VE V2.10", "*VE 2.50", "*VE V10.02",
// "*VE 2.00 B01", "*VE 1.14-0312", "*VE 2.5") and the name with blanks anywhere: every tool takes
// them all and reads them in its own way, the family's differences given as arguments here. Only a
// reply a damaged line could have made into another value is asked again (common/ReplyForm.h).
#include <string>
#include <string_view>

namespace cv::reply {

// "*VE" (either case) and whatever the meter writes after it, in printable characters. A reply
// that does not begin with the echo, or holds a control byte, is no version the meter wrote: why,
// in words for the person; empty when it is in form.
std::string VersionFault(std::string_view reply);
// "*NA" (either case) and the model's name in printable characters, blanks anywhere.
std::string NameFault(std::string_view reply);
// Whether a version reply in form may be a byte fault's: a family's meters write "*VE", a blank, the
// family's `mark` when it is 'V', one digit, the point and two digits ("*VE V2.10", "*VE 2.00"). A
// byte doubled or dropped there gives another version that reads as well ("*VE V2.0" of a V2.50),
// and that version decides what is asked and which records are read: a reply of another shape is
// asked again, and taken only when it comes alike (cv::reply::AskInForm's doubt), as a meter that
// writes "*VE V10.02", "*VE 2.00 B01" or "*VE 2.5" gives it. Why, in words; empty in the usual shape.
std::string VersionShapeDoubt(std::string_view reply, char mark);

// Where the version of an upper-cased "*?VE" reply starts: just after the first `mark` ('V', or
// ' ' for the families that read the number after the blank) past its three echo characters,
// within 255 characters; npos when there is none.
size_t VersionAfterMark(std::string_view upperReply, char mark);
// The version in a "*?VE" reply: upper-cased, the number (as atof reads it) that VersionAfterMark
// finds, 0 when none follows the mark. False (version 0) when there is no mark.
bool ReadVersionReply(std::string_view reply, char mark, float& version);

// The configuration's version text of a reply in form (" v2.10"), or false when the reply gives
// none (the tool logs it as a bad answer). `cut` > 0: the reply cut to that many characters, " v"
// and its characters from the fifth on. Otherwise the reply upper-cased and cut to 255
// characters, " v" and what follows its first 'V' after the echo (the fourth character not looked
// at); a family whose meter writes the number after a blank (`mark` ' ') reads, when no 'V' comes,
// what follows the blank.
bool ConfigVersionText(std::string_view reply, size_t cut, char mark, std::string& text);

}  // namespace cv::reply

#pragma once
// The identification replies as the CORVANE meters write them, checked before a tool takes the
// version or the model from them (common/ReplyForm.h for the replies of a fixed pattern).
#include <string>
#include <string_view>

namespace cv::reply {

// "*VE", an optional blank and an optional 'V', then the version: one digit, the point and two
// digits, nothing after ("*VE V2.10", "*VE 2.50", "*VE2.22"). Why `reply` is not so, in words for
// the person; empty when it is.
std::string VersionFault(std::string_view reply);
// "*NA", a blank and the model's name in printable characters, nothing after it.
std::string NameFault(std::string_view reply);

}  // namespace cv::reply

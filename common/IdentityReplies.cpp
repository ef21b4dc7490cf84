#include "IdentityReplies.h"

#include <algorithm>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"
#include "ScriptCore.h"

namespace cv::reply {

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The echo and printable characters after it: whatever the meter writes there is its own, and a
// byte the line doubled or dropped there reads as a meter could have written it. A reply without
// its echo, or with a control byte, is one the line made: the characters after the echo are told
// as unreadable.
std::string EchoedTextFault(std::string_view reply, std::string_view echo) {
  const bool echoed = Upper(reply.substr(0, echo.size())) == echo;
  bool printable = true;
  for (char c : reply) printable = printable && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
  // The meter's "no such" answer ("*NA!!") is no name nor version: the query reached it damaged.
  if (echoed && NoSuchAnswer(reply)) return cv::Format(Msg(msg::FormNoSuchAnswer), ShownReply(reply));
  if (echoed && printable) return {};
  if (!echoed)
    return cv::Format(Msg(msg::FormCharacter), ShownReply(reply.substr(0, echo.size())), 1, std::string(echo));
  return cv::Format(Msg(msg::FormUnreadableAt), static_cast<int>(echo.size()) + 1, static_cast<int>(reply.size()),
                    ShownReply(reply.substr(echo.size())));
}

}  // namespace

std::string VersionFault(std::string_view reply) { return EchoedTextFault(reply, "*VE"); }

std::string NameFault(std::string_view reply) { return EchoedTextFault(reply, "*NA"); }

std::string VersionShapeDoubt(std::string_view reply, char mark) {
  const std::string usual = mark == 'V' ? "*VE V9.99" : "*VE 9.99";
  bool inShape = reply.size() == usual.size();
  for (size_t i = 0; inShape && i < usual.size(); ++i)
    inShape = usual[i] == '9' ? reply[i] >= '0' && reply[i] <= '9' : reply[i] == usual[i];
  if (inShape) return {};
  return cv::Format(Msg(msg::FormVersionShape), ShownReply(reply.substr(std::min<size_t>(reply.size(), 3))),
                    usual.substr(3));
}

size_t VersionAfterMark(std::string_view upperReply, char mark) {
  if (upperReply.size() <= 3) return std::string_view::npos;
  const size_t at = upperReply.find(mark, 3);
  if (at == std::string_view::npos || at - 3 >= 255) return std::string_view::npos;
  return at + 1;
}

bool ReadVersionReply(std::string_view reply, char mark, float& version) {
  version = 0;
  const std::string upper = Upper(reply);
  const size_t at = VersionAfterMark(upper, mark);
  if (at == std::string_view::npos) return false;
  double d = 0;
  cv::script::ReadDouble(upper.c_str() + at, d);
  version = static_cast<float>(d);
  return true;
}

bool ConfigVersionText(std::string_view reply, size_t cut, char mark, std::string& text) {
  text.clear();
  if (cut > 0) {
    reply = reply.substr(0, cut);
    if (reply.substr(0, 3) != "*VE") return false;
    text = " v" + std::string(reply.size() > 4 ? reply.substr(4) : std::string_view{});
    return true;
  }
  const std::string upper = Upper(reply.substr(0, 255));
  if (upper.compare(0, 3, "*VE") != 0) return false;
  size_t at = VersionAfterMark(upper, 'V');
  // The meter that writes its number after the blank ("*VE 2.50") names no 'V': the blank marks it.
  if (at == std::string::npos && mark != 'V') at = VersionAfterMark(upper, mark);
  if (at == std::string::npos) return false;
  text = " v" + upper.substr(at);
  return true;
}

}  // namespace cv::reply

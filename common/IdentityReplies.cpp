#include "IdentityReplies.h"

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"

namespace cv::reply {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reply's characters after its echo, told as unreadable.
std::string Unreadable(std::string_view reply, std::string_view echo) {
  if (reply.substr(0, echo.size()) != echo)
    return cv::Format(Msg(msg::FormCharacter), ShownReply(reply.substr(0, echo.size())), 1, std::string(echo));
  if (reply.size() == echo.size()) return LengthFault(reply.size(), echo.size() + 1);
  return cv::Format(Msg(msg::FormUnreadableAt), static_cast<int>(echo.size()) + 1, static_cast<int>(reply.size()),
                    ShownReply(reply.substr(echo.size())));
}

}  // namespace

std::string VersionFault(std::string_view reply) {
  std::string_view rest = reply.substr(0, 3) == "*VE" ? reply.substr(3) : std::string_view{};
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty() && (rest.front() == 'V' || rest.front() == 'v')) rest.remove_prefix(1);
  if (rest.size() == 4 && IsDigit(rest[0]) && rest[1] == '.' && IsDigit(rest[2]) && IsDigit(rest[3])) return {};
  return Unreadable(reply, "*VE");
}

std::string NameFault(std::string_view reply) {
  bool printable = reply.size() > 4 && reply.substr(0, 4) == "*NA " && reply.back() != ' ';
  for (size_t i = 4; printable && i < reply.size(); ++i)
    printable = static_cast<unsigned char>(reply[i]) >= 0x20 && reply[i] != 0x7F;
  return printable ? std::string() : Unreadable(reply, "*NA");
}

}  // namespace cv::reply

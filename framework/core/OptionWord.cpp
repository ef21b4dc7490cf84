#include "OptionWord.h"

#include "Chan3.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"

namespace cv {

namespace {

// Where the option word starts: after "*ID" and three characters the meter does not explain.
constexpr size_t kWordAt = 6;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool ReadOptionWord(std::string_view reply, uint32_t& word) {
  word = 0;
  if (reply.size() <= kWordAt) return false;
  std::string_view rest = reply.substr(kWordAt);
  const size_t first = rest.find_first_not_of(" \t");
  if (first == std::string_view::npos || !IsHexDigit(rest[first])) return false;
  size_t end = first;
  while (end < rest.size() && IsHexDigit(rest[end])) ++end;
  const size_t from = end - first > 8 ? end - 8 : first;
  word = ParseHex(rest.substr(from, end - from), 8);
  return true;
}

std::string OptionReplyFault(const std::string& reply) {
  // "*?ID" of the CORVANE-PLENAR and the CORVANE-2: "*ID", three characters, then the word as
  // "%X" reads it, 1 to 8 digits (the meters write 4, 6, 7 or 8).
  std::string fault = reply::LeadFault(reply, "*ID...");
  if (fault.empty()) fault = reply::HexNumberFault(reply, kWordAt);
  return fault;
}

std::string OptionWordFault(const std::string& reply) {
  const std::string fault = reply::LeadFault(reply, "*ID...");
  if (!fault.empty()) return fault;
  size_t first = kWordAt;
  while (first < reply.size() && (reply[first] == ' ' || reply[first] == '\t')) ++first;
  size_t end = first;
  while (end < reply.size() && IsHexDigit(reply[end])) ++end;
  // A sign would make "%X" read a negative number, and a longer number overflows its word.
  const bool signed_ = first < reply.size() && (reply[first] == '-' || reply[first] == '+');
  return signed_ || end - first > 8 ? reply::HexNumberFault(reply, kWordAt) : std::string();
}

std::string OptionsGarbledText(const std::string& reply) {
  return Format(Msg(msg::cv3::OptionsGarbled), reply::ShownReply(reply), OptionReplyFault(reply));
}

}  // namespace cv

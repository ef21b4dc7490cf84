#include "ReplyForm.h"

#include <algorithm>
#include <cctype>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "Serial.h"

namespace cv::reply {

namespace {

namespace m = cv::msg;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int Shown(size_t position) { return static_cast<int>(position) + 1; }

}  // namespace

std::string LengthFault(size_t got, size_t written) {
  return cv::Format(Msg(m::FormLength), static_cast<int>(got), static_cast<int>(written));
}

std::string AtLeastFault(size_t got, size_t needed) {
  return cv::Format(Msg(m::FormAtLeast), static_cast<int>(got), static_cast<int>(needed));
}

std::string UnreadableFault(const std::string& field, std::string_view text) {
  return cv::Format(Msg(m::FormUnreadable), field, ShownReply(text));
}

std::string FormFault(std::string_view reply, std::string_view pattern, const std::vector<std::string>& fieldNames) {
  size_t length = 0;
  for (char p : pattern) length += p != '|';
  if (reply.size() != length) return LengthFault(reply.size(), length);
  size_t field = 0;
  size_t at = 0;  // the reply's character the pattern's `i` stands for
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == 'x') {
      size_t end = i;
      while (end < pattern.size() && pattern[end] == 'x') ++end;
      const std::string_view text = reply.substr(at, end - i);
      for (char c : text) {
        if (IsHexDigit(c)) continue;
        if (field < fieldNames.size() && !fieldNames[field].empty()) return UnreadableFault(fieldNames[field], text);
        return cv::Format(Msg(m::FormUnreadableAt), Shown(at), Shown(at + text.size() - 1), ShownReply(text));
      }
      at += text.size();
      i = end - 1;
      ++field;
      continue;
    }
    if (p == '|') continue;
    if (p != '.' && reply[at] != p)
      return cv::Format(Msg(m::FormCharacter), ShownReply(reply.substr(at, 1)), Shown(at), std::string(1, p));
    ++at;
  }
  return {};
}

std::string LeadFault(std::string_view reply, std::string_view pattern, const std::vector<std::string>& fieldNames) {
  size_t length = 0;
  for (char p : pattern) length += p != '|';
  if (reply.size() < length) return AtLeastFault(reply.size(), length);
  return FormFault(reply.substr(0, length), pattern, fieldNames);
}

std::string HexNumberFault(std::string_view reply, size_t from, size_t maxDigits) {
  if (reply.size() <= from) return AtLeastFault(reply.size(), from + 1);
  const std::string_view rest = reply.substr(from);
  size_t first = 0;
  while (first < rest.size() && rest[first] == ' ') ++first;
  size_t end = first;
  while (end < rest.size() && IsHexDigit(rest[end])) ++end;
  if (end == first || end - first > maxDigits || end != rest.size())
    return cv::Format(Msg(m::FormUnreadableAt), Shown(from), Shown(reply.size() - 1), ShownReply(rest));
  return {};
}

std::string LevelReplyFault(std::string_view reply) {
  // No byte fault puts a '!' after "*LV": a doubled byte moves a letter of the echo there, a
  // dropped one the level's sign.
  if (LeadFault(reply, "*LV!").empty()) return {};
  return FormFault(reply, kLevelReplyForm);
}

std::string SystemReplyFault(std::string_view reply) { return LeadFault(reply, "*SY.."); }

std::string SystemReplyDoubt(std::string_view reply, const std::vector<std::string>& codes) {
  if (reply.size() < 5) return {};
  const std::string_view code = reply.substr(3, 2);
  if (codes.empty()) {
    if (IsHexDigit(code[0]) && IsHexDigit(code[1])) return {};
    return cv::Format(Msg(m::FormUnreadableAt), Shown(3), Shown(4), ShownReply(code));
  }
  std::string listed;
  for (const std::string& c : codes) {
    if (c == code) return {};
    listed += (listed.empty() ? "\"" : ", \"") + c + "\"";
  }
  return cv::Format(Msg(m::FormCharacterOneOf), ShownReply(code), Shown(3), listed);
}

std::string FlagDoubt(std::string_view reply, size_t at, std::string_view values) {
  if (at >= reply.size() || values.find(reply[at]) != std::string_view::npos) return {};
  std::string listed;
  for (char v : values) listed += (listed.empty() ? "\"" : ", \"") + std::string(1, v) + "\"";
  return cv::Format(Msg(m::FormCharacterOneOf), ShownReply(reply.substr(at, 1)), Shown(at), listed);
}

unsigned RegisterByteCount(std::string_view query) {
  unsigned count = 0;
  for (size_t i = query.size() >= 3 ? query.size() - 3 : 0; i < query.size(); ++i) {
    const int d = cv::HexDigitValue(query[i]);
    if (d < 0) return 0;
    count = count * 16 + static_cast<unsigned>(d);
  }
  return count;
}

std::string RegisterReplyFault(std::string_view query, std::string_view reply) {
  // The meter's reply is read upper-cased, so "*i2" is its "*I2".
  std::string upper(reply);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return LeadFault(upper, "*I2" + std::string(2 * RegisterByteCount(query), 'x'));
}

std::string RegisterReplyDoubt(std::string_view query, std::string_view reply) {
  const size_t written = 3 + 2 * RegisterByteCount(query);
  return reply.size() > written ? LengthFault(reply.size(), written) : std::string();
}

std::string ListFault(std::string_view rest, size_t from, char separator, int maxItems, size_t maxWidth) {
  int items = 0;
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t end = rest.find(separator, pos + 1);
    if (end == std::string_view::npos) end = rest.size();
    const size_t width = end - pos - 1;
    if (rest[pos] != separator || width == 0 || width > maxWidth || ++items > maxItems)
      return cv::Format(Msg(m::FormList), Shown(from + pos), ShownReply(rest.substr(pos)));
    pos = end;
  }
  return {};
}

FormedReply AskInForm(const std::function<bool(std::string&)>& ask,
                      const std::function<std::string(const std::string&)>& check, int retries) {
  return AskInForm(ask, check, {}, retries);
}

FormedReply AskInForm(const std::function<bool(std::string&)>& ask,
                      const std::function<std::string(const std::string&)>& check,
                      const std::function<std::string(const std::string&)>& doubt, int retries) {
  return AskInForm(ask, check, doubt, {}, retries);
}

namespace {

// AskInForm's asking. `taken`, when given, is a reply an earlier ask brought in form, waiting for
// its like as if this run had asked it.
FormedReply Ask(const std::function<bool(std::string&)>& ask, const std::function<std::string(const std::string&)>& check,
                const std::function<std::string(const std::string&)>& doubt,
                const std::function<bool(const std::string&)>& alike, int retries, const std::string* earlier) {
  FormedReply r;
  std::string doubted;  // the doubtful reply, while every ask brought that same one
  // An earlier reply in form and beyond doubt is no doubtful reply the meter keeps writing.
  bool sameDoubt = earlier == nullptr;
  int misses = 0;  // asks that brought no reply in form and beyond doubt
  // A budget grown for a bad line is spent only while the misses differ: a line that spoils at
  // random brings each miss otherwise, while the same wrong reply at every ask is no noise that
  // asking on would get past, and is told within the usual budget.
  std::string firstMiss;
  bool missesAlike = true;
  const auto askAgain = [&] {
    if (misses == 0)
      firstMiss = r.reply;
    else if (r.reply != firstMiss)
      missesAlike = false;
    return misses++ < (missesAlike ? std::min(retries, kFormRetries) : retries);
  };
  // Replies in form and beyond doubt that wait for their like: a value kept only when it comes
  // twice takes one ask more on a clean line, and a third decides between two that differ.
  std::vector<std::string> unconfirmed;
  if (earlier) unconfirmed.push_back(*earlier);
  const int before = earlier ? 1 : 0;  // the earlier ask, which this run does not count
  constexpr size_t kUnlikeMost = 3;
  // The asks a clean line would not have needed are the line's spoils.
  const auto taken = [&](int cleanAsks) {
    cv::line::NoteSpoiled(std::max(0, r.asked + before - cleanAsks));
    return r;
  };
  for (;;) {
    r.reply.clear();
    ++r.asked;
    cv::line::TakeMayAskAgain();
    r.answered = ask(r.reply);
    if (!r.answered) {
      r.fault.clear();
      // A query the line spoiled on its way (the meter took it as a command, or its answer lost
      // its end) met no answer though the meter is ready: asked again. A silent meter, a give-up
      // and a lost line are the port's to tell, never asked again.
      if (cv::line::TakeMayAskAgain() && askAgain()) continue;
      return taken(1);
    }
    r.fault = check(r.reply);
    if (!r.fault.empty()) {
      sameDoubt = false;
      if (askAgain()) continue;
      return taken(1);
    }
    r.fault = doubt ? doubt(r.reply) : std::string();
    if (r.fault.empty()) {
      if (!alike || !alike(r.reply)) return taken(1);
      if (std::find(unconfirmed.begin(), unconfirmed.end(), r.reply) != unconfirmed.end()) return taken(2);
      unconfirmed.push_back(r.reply);
      sameDoubt = false;
      if (unconfirmed.size() < kUnlikeMost) continue;
      r.fault = AskedUnlikeFault(r.asked + before);
      return taken(1);
    }
    if (r.asked > 1 && r.reply != doubted) sameDoubt = false;
    doubted = r.reply;
    // No byte fault comes back the same at every ask: that reply is what the meter writes, and
    // the line spoiled none of them.
    // Three alike are as many as the default budget asks, whatever budget the line's doubt grew.
    if (sameDoubt && r.asked == std::min(retries, kFormRetries) + 1) {
      r.takenDespite = r.fault;
      r.fault.clear();
      return r;
    }
    if (askAgain()) continue;
    return taken(1);
  }
}

}  // namespace

FormedReply AskInForm(const std::function<bool(std::string&)>& ask,
                      const std::function<std::string(const std::string&)>& check,
                      const std::function<std::string(const std::string&)>& doubt,
                      const std::function<bool(const std::string&)>& alike, int retries) {
  return Ask(ask, check, doubt, alike, retries, nullptr);
}

FormedReply ConfirmReply(const std::function<bool(std::string&)>& ask,
                         const std::function<std::string(const std::string&)>& check,
                         const std::function<std::string(const std::string&)>& doubt, const std::string& taken,
                         int retries) {
  return Ask(ask, check, doubt, EveryReply, retries, &taken);
}

bool NoSuchAnswer(std::string_view reply) {
  if (reply.size() < 5 || reply.size() > 7 || reply.front() != '*' || reply.substr(reply.size() - 2) != "!!") return false;
  return std::all_of(reply.begin() + 1, reply.end() - 2, [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string AskedUnlikeFault(int asked) { return cv::Format(Msg(m::FormAskedUnlike), asked); }

LineSpoils::LineSpoils() : from_(cv::line::SpoiledCount()) {}

int LineSpoils::Count() const { return static_cast<int>(cv::line::SpoiledCount() - from_); }

std::string LineSpoils::Told() const {
  const int count = Count();
  return count > 0 ? cv::Format(Msg(m::LineSpoiledExchanges), count) : std::string();
}

std::string TakenAlikeLine(std::string_view query, const FormedReply& got, const std::string& reading) {
  if (!got.TakenAlike()) return {};
  const std::string line = cv::Format(Msg(m::FormTakenAlike), std::string(query), ShownReply(got.reply), got.asked,
                                      got.takenDespite);
  return reading.empty() ? line : line + cv::Format(Msg(m::FormTakenAs), reading);
}

std::string ShownReply(std::string_view reply, size_t maxShown) {
  std::string shown;
  // The bound is on what the person reads: a control byte takes four characters of it.
  size_t i = 0;
  for (; i < reply.size() && shown.size() < maxShown; ++i) {
    const auto u = static_cast<unsigned char>(reply[i]);
    if (u < 32 || u == 127)
      shown += cv::Format("<%02X>", static_cast<unsigned>(u));
    else
      shown += reply[i];
  }
  if (i < reply.size()) shown += "...";
  return shown;
}

}  // namespace cv::reply

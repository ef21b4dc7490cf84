// The second way of answering: where a family's Parts allow a reply in more than one form, the
// instrument writes it in another than the one its handler gives (SimOptions::otherForms, cvsim
// --other-forms). One function per profile, so that each reader's rows run against every form
// the Parts allow and not only the one this simulator writes by default. A family whose replies
// differ from its base family's overrides the function and hands the rest to the base's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "PlenarProfile.h"
#include "Simulator.h"
#include "Xr9Profile.h"

namespace cvsim {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The hexadecimal letters of `text` from `from` on in the other case than the usual form has them:
// lower case where it writes upper, upper where it writes lower.
std::string OtherCase(std::string text, size_t from) {
  bool lower = false;
  for (size_t i = from; i < text.size(); ++i) lower = lower || (text[i] >= 'a' && text[i] <= 'f');
  for (size_t i = from; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isxdigit(c)) text[i] = static_cast<char>(lower ? std::toupper(c) : std::tolower(c));
  }
  return text;
}

}  // namespace

Answer Corvane3Profile::OtherForm(const std::string& line, Answer usual) const {
  if (usual.kind != Answer::Kind::Reply) return usual;
  std::string& reply = usual.text;
  if (line == "*?VE" && StartsWith(reply, "*VE") && reply.size() > 3) {
    // A build mark after the number: the number read stays the meter's, a version text shows it.
    reply += reply.find('V', 3) != std::string::npos ? " B" : " B01";
  } else if (line == "*?NA" && StartsWith(reply, "*NA")) {
    reply += ' ';  // the name padded with a blank
  } else if ((StartsWith(line, "*?DSM") || StartsWith(line, "*?DST")) && reply.size() >= 4) {
    // The logger's selection flags: the flag at character 3 after "*DS" in place of "*SM" / "*ST".
    reply = "*DS" + reply.substr(3);
  } else if (StartsWith(line, "*?DL") && reply == "*DL!!" && ParseHex2(line, 6) % 2 == 0) {
    reply = "*DL";  // no value: the echo alone, another reply shorter than a value's
  } else if (line == "*?SY" && reply.size() > 5) {
    reply.resize(5);  // the standard's two characters, no mode digit
  } else if (line == "*?ID" && StartsWith(reply, "*ID") && reply.size() == 14) {
    // The word as "%X" reads it, in otherIdDigits digits or as many more as it needs, lower case.
    const unsigned long word = std::strtoul(reply.substr(6).c_str(), nullptr, 16);
    int digits = otherIdDigits;
    while (digits < 8 && (word >> (4 * digits)) != 0) ++digits;
    char number[16];
    std::snprintf(number, sizeof number, "%0*lx", digits, word);
    reply = reply.substr(0, 6) + number;
  } else if (line == "*?LV" && StartsWith(reply, "*LV!")) {
    reply = "*LV!!";  // no measurement: the flag, and nothing after it is read
  } else if (line == "*?LV" && StartsWith(reply, "*LV")) {
    reply = OtherCase(reply, 5);  // the level's three hexadecimal digits, read as "%x" reads them
  } else if (line == "*?DA" && reply.size() == 4) {
    reply += "0";  // the data-logger state, read from the fourth character alone
  } else if (line == "*?FR" && StartsWith(reply, "*FR")) {
    reply = OtherCase(reply, 4);  // the tuning word's four hexadecimal digits after the band letter
  } else if ((line == "*?SC" || line == "*?CH") && reply.size() == 5) {
    reply = OtherCase(reply, 3);  // the monitor's active plan and channel, two hexadecimal digits
  } else if (memoryHexEitherCase && StartsWith(line, "*?SR") && StartsWith(reply, "*SR") && reply.size() > 25) {
    // A memory record's number, frequency, plan and plan code, and the words from the 26th
    // character on, in upper case; the label and the one-character fields as they are.
    for (const auto& [from, to] : {std::pair<size_t, size_t>{3, 5}, {11, 15}, {16, 20}, {25, reply.size()}})
      for (size_t i = from; i < to; ++i) reply[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(reply[i])));
  } else if (StartsWith(line, "*?I2") && StartsWith(reply, "*I2")) {
    // A register read is upper-cased and cut after its bytes' digits: "*i2", the digits in lower
    // case, and characters of the meter's own after them.
    reply = Lower(reply) + "00";
  }
  return usual;
}

Answer PlenarProfile::OtherForm(const std::string& line, Answer usual) const {
  usual = Corvane3Profile::OtherForm(line, std::move(usual));
  if (usual.kind != Answer::Kind::Reply) return usual;
  std::string& reply = usual.text;
  if ((line == "*?SPA" || line == "*?SPR") && reply.size() == 5) {
    reply += "0";  // the attenuation mode and the reference item, read from the fifth character alone
  } else if ((line == "*?VD" || line == "*?CO" || line == "*?QA" || line == "*?QP" || line == "*?SP") &&
             reply.size() == 4) {
    reply += "0";  // the identifier's flags, read from the fourth character alone
  } else if ((line == "*?SLN" || line == "*?SL00") && !reply.empty() && reply.back() == '!') {
    reply += "!";  // no network, no provider: the meter's "!!"
  } else if (line == "*?RDS" && StartsWith(reply, "*RDS")) {
    reply = OtherCase(reply, 4);  // the station mark, upper-cased before it is read
  } else if (line == "*?LN" && StartsWith(reply, "*LN0")) {
    reply = "*LN0";  // no level: nothing after the validity is read
  } else if (line == "*?SPH" && StartsWith(reply, "*SPH")) {
    reply = OtherCase(reply, 4);  // the sweep header's hexadecimal fields
  } else if (StartsWith(line, "*?SPS") && StartsWith(reply, "*SPS")) {
    reply = OtherCase(reply, 5);  // a block's two hexadecimal digits a point
  }
  return usual;
}

Answer Xr9Profile::OtherForm(const std::string& line, Answer usual) const {
  if (usual.kind == Answer::Kind::Reply) {
    std::string& reply = usual.text;
    if (line == "*?VE" && StartsWith(reply, "*VE")) {
      reply.insert(3, " ");
    } else if (line == "*?ID" && StartsWith(reply, "*ID")) {
      // Lower case, and the option word and byte without their leading zeros while the reply keeps
      // the 14 characters it is read from.
      char shorter[40];
      std::snprintf(shorter, sizeof shorter, "*ID %02x.%x.%x", idModel, static_cast<unsigned>(optionWord), optionByte);
      reply = reply == IdReply() && std::strlen(shorter) >= 14 ? std::string(shorter) : "*ID" + Lower(reply.substr(3));
    } else if (StartsWith(line, "*?FI") && StartsWith(reply, "*FI")) {
      // The count and the entry's index and size in lower case; the name as it is.
      const size_t hexEnd = line.size() == 6 ? reply.size() : std::min<size_t>(reply.size(), 13);
      reply = "*FI" + Lower(reply.substr(3, hexEnd - 3)) + reply.substr(hexEnd);
    }
  } else if (usual.kind == Answer::Kind::Raw && StartsWith(line, "*?FL") && usual.text.size() >= 11) {
    // The 11 bytes before the file: "*FL" and the file's size in 8 digits.
    const File* f = line.size() > 6 ? FindFile(static_cast<int>(std::strtol(line.substr(4, 2).c_str(), nullptr, 16)), line.substr(6)) : nullptr;
    if (f) {
      char header[16];
      std::snprintf(header, sizeof header, "*FL%08lX", static_cast<unsigned long>(f->bytes.size()));
      usual.text.replace(0, 11, header, 11);
    }
  }
  return usual;
}

}  // namespace cvsim

/*
 * Checks and parses the meter's plan header ("*JI") and channel ("*CI") replies into PlanInfo and
 * TChan3, builds the queries that ask for them, and builds channels from a PLL word, from its
 * texts or from a frequency. Each parser first strips the line end, then refuses a "!!" reply and
 * any reply that EntryFault finds out of form. Only after that check does it cut fields at fixed
 * offsets, and those offsets rely on it. A channel's frequency comes from its word through the
 * family's ranges. A terrestrial channel's upper-edge word N2 is derived from its bandwidth, or
 * its bandwidth from N2.
 */
#include "Chan3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CommandTable.h"
#include "Pll.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"

namespace {

// Reply layouts, positions counted from 0: "*JI" name(8) count(2) band lnb(5) code(2) [,cmd]...
// and "*CI" name(4) word(4) word2(4) [,cmd]...
constexpr size_t kPlanHeaderLength = 21;
// "*CI" plus name, word and second word: 3 + 4 + 4 + 4. The plan header's 21 is likewise 3 + 8 + 2
// + 1 + 5 + 2.
constexpr size_t kChannelLength = 15;
// A command's longest text; each command field is 16 bytes, leaving room for the NUL.
constexpr size_t kCommandLength = 15;


// Up to `count` commands from `rest`, each a ',' and its text up to the next ',' or the end.
void ParseCommands(std::string_view rest, int count, char (&commands)[3][16]) {
  // All three slots are cleared first, so no command of an earlier record survives when this reply
  // carries fewer.
  for (auto& c : commands) c[0] = '\0';
  size_t pos = 0;
  // Stops at the first piece not led by a ','. For example, rest ",ABC,DE" copies "ABC" (pos 0,
  // end 4) and then "DE" (pos 4, end 7).
  for (int i = 0; i < count && pos < rest.size() && rest[pos] == ','; ++i) {
    size_t end = rest.find(',', pos + 1);
    if (end == std::string_view::npos) end = rest.size();
    CopyField(commands[i], rest.substr(pos + 1, std::min(end - pos - 1, kCommandLength)));
    pos = end;
  }
}

// Only trailing CR and LF go, so the fixed offsets and NoSuchEntry's length of 5 count the reply
// text alone.
std::string_view WithoutLineEnd(std::string_view reply) {
  while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n')) reply.remove_suffix(1);
  return reply;
}

// Matches the three command slots of a plan header and of a channel.
constexpr int kMaxCommands = 3;

// The commands after a reply's fixed part: a list, and each a mnemonic the meter knows.
std::string CommandsFault(std::string_view reply, size_t fixed, const TCommandTable* commands) {
  const std::string_view rest = reply.substr(fixed);
  // cv::reply::ListFault checks the list's shape first. The mnemonics are looked up only when that
  // passes and a table is given.
  std::string fault = cv::reply::ListFault(rest, fixed, ',', kMaxCommands, kCommandLength);
  if (!fault.empty() || !commands) return fault;
  for (size_t pos = 0; pos < rest.size();) {
    size_t end = rest.find(',', pos + 1);
    if (end == std::string_view::npos) end = rest.size();
    std::string mnemonic(rest.substr(pos + 1, end - pos - 1));
    // Only ASCII letters are raised, so the lookup matches the table whatever case the meter used.
    for (char& c : mnemonic)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The first unknown mnemonic ends the check, and the fault quotes it as the reply wrote it.
    if (commands->IndexOfMnemonic(mnemonic) == commands->NoCommandRow())
      return cv::reply::UnreadableFault(cv::Msg(cv::msg::PlanReplyCommand), rest.substr(pos + 1, end - pos - 1));
    pos = end;
  }
  return {};
}

// `nameEnd`: where the free text of the fixed part ends, after which no ',' stands but the
// commands'.
std::string EntryFault(std::string_view reply, std::string_view pattern, size_t fixed, size_t nameEnd,
                       const std::vector<std::string>& names, const TCommandTable* commands) {
  reply = WithoutLineEnd(reply);
  // Exactly "*JI!!" or "*CI!!" is the meter's own answer and carries no fault; a longer "!!" reply
  // goes on to the length check.
  if (NoSuchEntry(reply) && reply.size() == 5) return {};
  // The fixed part's length first: a byte more or less in it shifts every field.
  const size_t fixedEnd = std::min(reply.find(',', std::min(nameEnd, reply.size())), reply.size());
  if (fixedEnd != fixed) return cv::reply::LengthFault(fixedEnd, fixed);
  std::string fault = cv::reply::FormFault(reply.substr(0, fixed), pattern, names);
  return fault.empty() ? CommandsFault(reply, fixed, commands) : fault;
}

}  // namespace

std::string PlanInfoFault(std::string_view reply, const TCommandTable* commands) {
  const std::vector<std::string> names{cv::Msg(cv::msg::PlanReplyCount), cv::Msg(cv::msg::PlanReplyLnb),
                                       cv::Msg(cv::msg::PlanReplyCode)};
  // nameEnd 11 is where the 8-character name after "*JI" ends.
  return EntryFault(reply, "*JI........xx.xxxxx|xx", kPlanHeaderLength, 11, names, commands);
}

std::string ChannelInfoFault(std::string_view reply, const TCommandTable* commands) {
  const std::vector<std::string> names{cv::Msg(cv::msg::PlanReplyWord), cv::Msg(cv::msg::PlanReplyWord2)};
  // nameEnd 7 is where the 4-character name after "*CI" ends.
  return EntryFault(reply, "*CI....xxxx|xxxx", kChannelLength, 7, names, commands);
}

void CopyField(char* dest, size_t size, std::string_view text) {
  // A zero size writes nothing, not even the NUL; otherwise at most size - 1 bytes are copied.
  if (size == 0) return;
  size_t n = std::min(text.size(), size - 1);
  if (n > 0) std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

// For example, ("  AB CD", 4): the first word ends at 4, giving "  AB", already 4 wide. A width of
// 0 or less gives "".
std::string FixWidth(std::string_view text, int width) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "--";
  std::string out(text.substr(0, text.find(' ', first)));
  out.resize(width > 0 ? static_cast<size_t>(width) : 0, ' ');
  return out;
}

// Reading stops at the first non-hex character, so "1a2g" gives 0x1a2 = 418. Callers here pass at
// most 5 digits, which fits in 32 bits.
uint32_t ParseHex(std::string_view text, size_t maxDigits) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint32_t value = 0;
  for (size_t n = 0; i < text.size() && n < maxDigits; ++i, ++n) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

void TChan3::SetCommon(std::string_view n, char band, std::string_view c1, std::string_view c2,
                       std::string_view c3) {
  // Commands 2 and 3 are set only for a satellite band and stay empty for a terrestrial one.
  CopyField(name, n);
  CopyField(commands[0], c1);
  if (cv::IsSatelliteBand(band)) {
    CopyField(commands[1], c2);
    CopyField(commands[2], c3);
  }
}

int32_t TChan3::SecondWordOf(uint32_t word, int32_t halfBandwidthMHz) {
  // One MHz is 20 words. Half a bandwidth of 4 MHz puts N2 (4 - 1.25) x 20 = 55 words above N, so
  // word 4096 gives 4151.
  return static_cast<int32_t>(static_cast<double>(word) + (halfBandwidthMHz - 1.25) * 20);
}

void TChan3::SetSecondWord(char band) {
  // The word is masked to 24 bits; the 8-byte field holds up to six digits and the NUL.
  std::snprintf(wordText, sizeof wordText, "%04X", static_cast<unsigned>(word & 0xFFFFFFu));
  if (cv::IsSatelliteBand(band)) {
    word2 = 0;
    word2Text[0] = '\0';
    return;
  }
  // Half the bandwidth in whole MHz: a 7 MHz channel's upper edge lies 35 words up, not 45.
  word2 = SecondWordOf(word, bandwidth / 2);
  // N2 is written in lower case, as the instrument and plan files give it.
  std::snprintf(word2Text, sizeof word2Text, "%04x", static_cast<unsigned>(word2) & 0xFFFFFFu);
}

TChan3 TChan3::FromWord(std::string_view name, uint32_t word, int32_t bandwidth, char band,
                        std::string_view c1, std::string_view c2, std::string_view c3,
                        const cv::FamilyRanges& ranges) {
  TChan3 ch;
  ch.SetCommon(name, band, c1, c2, c3);
  ch.word = word;
  ch.bandwidth = bandwidth;
  // No in-range flag is asked for; an out-of-range word still yields the band's fallback
  // frequency.
  ch.frequency = cv::PllFrequencyChecked(band, word, nullptr, ranges);
  ch.SetSecondWord(band);
  return ch;
}

TChan3 TChan3::FromTexts(std::string_view name, std::string_view wordText,
                         std::string_view word2Text, char band, std::string_view c1,
                         std::string_view c2, std::string_view c3, const cv::FamilyRanges& ranges) {
  TChan3 ch;
  ch.SetCommon(name, band, c1, c2, c3);
  // Only the first four hex digits of the text are read.
  ch.word = ParseHex(wordText, 4);
  ch.frequency = cv::PllFrequencyChecked(band, ch.word, nullptr, ranges);
  std::snprintf(ch.wordText, sizeof ch.wordText, "%04X", static_cast<unsigned>(ch.word));
  if (cv::IsSatelliteBand(band)) return ch;  // N2, its text and the bandwidth stay 0 / empty
  ch.word2 = static_cast<int32_t>(ParseHex(word2Text, 4));
  std::snprintf(ch.word2Text, sizeof ch.word2Text, "%04x", static_cast<unsigned>(ch.word2));
  // ((N2 - N) x 0.05 + 1.25) x 2 truncated, in integers so that no rounding error of 0.05 can
  // take a whole MHz off.
  int32_t d = ch.word2 - static_cast<int32_t>(ch.word);
  // ((d x 0.05) + 1.25) x 2 equals (d + 25) / 10. For example, d = 55 gives 80 / 10 = 8 MHz.
  ch.bandwidth = (d + 25) / 10;
  return ch;
}

TChan3 TChan3::FromFrequency(std::string_view name, float frequency, int32_t bandwidth, char band,
                             std::string_view c1, std::string_view c2, std::string_view c3) {
  TChan3 ch;
  ch.SetCommon(name, band, c1, c2, c3);
  ch.frequency = frequency;
  // The frequency stays as given even though the word it rounds to may read back slightly
  // differently.
  ch.word = cv::PllWord(band, frequency);
  ch.bandwidth = cv::IsSatelliteBand(band) ? 0 : bandwidth;
  ch.SetSecondWord(band);
  return ch;
}

bool ParsePlanInfo(std::string_view reply, PlanInfo& plan, std::string_view bands) {
  reply = WithoutLineEnd(reply);
  // The fixed offsets below are sound only because PlanInfoFault has confirmed the exact header
  // length.
  if (NoSuchEntry(reply) || !PlanInfoFault(reply).empty()) return false;
  CopyField(plan.name, reply.substr(3, 8));
  CopyField(plan.countText, reply.substr(11, 2));
  plan.channelCount = static_cast<int32_t>(ParseHex(plan.countText, 2));
  plan.band = reply[13];
  // The name and count are already written when the band is refused.
  if (plan.band == '\0' || bands.find(plan.band) == std::string_view::npos) {
    plan.band = 'T';
    return false;
  }
  CopyField(plan.lnbText, reply.substr(14, 5));
  // The LNB text counts tenths of a MHz: "186A0" is 100000, giving 10000.0 MHz.
  plan.lnbMHz = static_cast<float>(ParseHex(plan.lnbText, 5) * 0.1);
  CopyField(plan.codeText, reply.substr(19, 2));
  plan.code = static_cast<int32_t>(ParseHex(plan.codeText, 2));
  // A plan header takes up to three commands whatever its band, and they are kept in the reply's
  // case.
  ParseCommands(reply.substr(kPlanHeaderLength), 3, plan.commands);
  return true;
}

bool ParseChannelInfo(std::string_view reply, char band, TChan3& chan, const cv::FamilyRanges& ranges) {
  reply = WithoutLineEnd(reply);
  if (NoSuchEntry(reply) || !ChannelInfoFault(reply).empty()) return false;
  CopyField(chan.name, reply.substr(3, 4));
  CopyField(chan.wordText, reply.substr(7, 4));
  chan.word = ParseHex(chan.wordText, 4);
  bool inRange = false;
  // The in-range flag becomes the return value, so a channel read out of range is still filled in.
  chan.frequency = cv::PllFrequencyChecked(band, chan.word, &inRange, ranges);
  // word2 and bandwidth are left as they were; only the text of N2 is taken.
  CopyField(chan.word2Text, reply.substr(11, 4));
  std::string rest(reply.substr(kChannelLength));
  // ASCII only: the bytes are Windows-1252 whatever the process locale is.
  for (char& c : rest) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // A terrestrial channel takes one command. The other slots are still cleared by ParseCommands.
  ParseCommands(rest, cv::IsSatelliteBand(band) ? 3 : 1, chan.commands);
  return inRange;
}

bool NoSuchEntry(std::string_view reply) {
  reply = WithoutLineEnd(reply);
  // The "!!" stands right after the three-character tag; any reply of length 5 or more passes this
  // test.
  return reply.size() >= 5 && reply[3] == '!' && reply[4] == '!';
}

std::string PlanInfoQuery(int plan) {
  char q[32];
  // The plan is masked to a byte and written as two upper-case digits: plan 26 gives "*?JI1A".
  std::snprintf(q, sizeof q, "*?JI%02X", static_cast<unsigned>(plan) & 0xFFu);
  return q;
}

std::string ChannelInfoQuery(int channel, int plan) {
  char q[32];
  // The channel comes before the plan: channel 3 of plan 10 gives "*?CI030A".
  std::snprintf(q, sizeof q, "*?CI%02X%02X", static_cast<unsigned>(channel) & 0xFFu,
                static_cast<unsigned>(plan) & 0xFFu);
  return q;
}

void CopyPlanInfo(PlanInfo& dest, const PlanInfo& source) { dest = source; }

void CopyChannel(TChan3& dest, const TChan3& source) {
  // The destination's bandwidth is saved before the whole-object assignment and put back after it.
  int32_t keep = dest.bandwidth;
  dest = source;
  dest.bandwidth = keep;
}

// The plan and channel reads of the CORVANE-3 equipment: the query goes through the command
// layer, the reply is taken apart by the record parsers of Chan3.
#include <memory>

#include "Chan3.h"
#include "Cv3Equip.h"
#include "ReplyForm.h"
#include "ReplyUse.h"
#include "Serial.h"

namespace {

// Asks `query` until its reply is in form (checked by `fault`), at most twice again, verified as
// `use` says (cv::reply::AskValue); the reply in form, or false with why in `equip.replyFault`.
// `differs`, when given, is a read-back's: a reply it finds other than what was written is kept
// only once it comes twice, as the meter's "no such entry" is.
bool AskEntry(TCv3Equip& equip, cv::reply::Use use, const std::string& query,
              std::string (*fault)(std::string_view, const TCommandTable*), std::string& reply, bool& answered,
              const std::function<bool(const std::string&)>& differs = nullptr) {
  // Whether every ask brought the same line: the meter's own copy, whatever its form, since no
  // byte fault comes back the same at every ask.
  struct Came {
    std::string first;
    int asks = 0;
    bool alike = true;
  };
  const auto came = std::make_shared<Came>();
  const cv::reply::FormedReply r = cv::reply::AskValue(
      use,
      [&equip, query, came](std::string& line) {
        char buffer[kReplyBufferSize] = {};
        const bool ok = equip.Query(query.c_str(), buffer);
        line = buffer;
        if (!ok)
          came->alike = false;
        else if (came->asks++ == 0)
          came->first = line;
        else if (line != came->first)
          came->alike = false;
        return ok;
      },
      // The commands are checked as a list only: a meter may hold mnemonics its family's table
      // lacks.
      [fault](const std::string& line) { return fault(line, nullptr); }, nullptr,
      // The meter's "no such entry" to a query the line damaged on its way would drop a plan or
      // a channel the meter holds, and one byte doubled or dropped inside a command's mnemonic
      // keeps the list in form as one the table lacks: each taken only when it comes twice.
      [differs, commands = equip.Family().commands, fault](const std::string& line) {
        return NoSuchEntry(line) || !fault(line, commands).empty() || (differs && differs(line));
      },
      nullptr, query);
  equip.replyFault = r.fault;
  equip.replyAsked = r.asked;
  equip.replySteady = r.answered && came->asks > 1 && came->alike;
  answered = r.answered;
  reply = r.reply;
  return r.InForm();
}

}  // namespace

bool TCv3Equip::ReadPlanInfo(int plan, PlanInfo& info, bool* answered, bool* absent) {
  std::string reply;
  bool came = false;
  const bool inForm = AskEntry(*this, cv::reply::Use::Kept, PlanInfoQuery(plan), PlanInfoFault, reply, came);
  if (answered) *answered = came;
  if (absent) *absent = came && NoSuchEntry(reply);
  if (!inForm) return false;
  return ParsePlanInfo(reply, info, Family().planBands);
}

bool TCv3Equip::ReadChannelInfo(int channel, int plan, TChan3& chan, char band) {
  std::string reply;
  bool came = false;
  if (!AskEntry(*this, cv::reply::Use::Kept, ChannelInfoQuery(channel, plan), ChannelInfoFault, reply, came)) return false;
  return ParseChannelInfo(reply, band, chan, HeldRanges());
}

bool TCv3Equip::ReadPlanBack(int plan, PlanInfo& info, const std::function<bool(const PlanInfo&)>& differs,
                             bool* answered, bool* absent) {
  std::string reply;
  const std::string_view bands = Family().planBands;
  const bool inForm = AskEntry(*this, cv::reply::Use::Compared, PlanInfoQuery(plan), PlanInfoFault, reply, *answered, [&](const std::string& line) {
    PlanInfo held;
    return !ParsePlanInfo(line, held, bands) || differs(held);
  });
  *absent = *answered && NoSuchEntry(reply);
  return inForm && ParsePlanInfo(reply, info, bands);
}

bool TCv3Equip::ReadChannelBack(int channel, int plan, TChan3& chan, char band,
                                const std::function<bool(const TChan3&)>& differs, bool* answered, bool* absent) {
  std::string reply;
  const cv::FamilyRanges& ranges = HeldRanges();
  const bool inForm =
      AskEntry(*this, cv::reply::Use::Compared, ChannelInfoQuery(channel, plan), ChannelInfoFault, reply, *answered, [&](const std::string& line) {
        TChan3 held;
        return !ParseChannelInfo(line, band, held, ranges) || differs(held);
      });
  *absent = *answered && NoSuchEntry(reply);
  return inForm && ParseChannelInfo(reply, band, chan, ranges);
}

void TCv3Equip::CopyPlanInfo(PlanInfo& dest, const PlanInfo& source) {
  ::CopyPlanInfo(dest, source);
}

void TCv3Equip::CopyChannel(TChan3& dest, const TChan3& source) { ::CopyChannel(dest, source); }

// The plan and channel reads of the CORVANE-3 equipment: the query goes through the command
// layer, the reply is taken apart by the record parsers of Chan3.
#include "Chan3.h"
#include "Cv3Equip.h"
#include "ReplyForm.h"
#include "Serial.h"

namespace {

// Asks `query` until its reply is in form (checked by `fault`), at most twice again; the reply
// in form, or false with why in `equip.replyFault`.
bool AskEntry(TCv3Equip& equip, const std::string& query, std::string (*fault)(std::string_view, const TCommandTable*),
              std::string& reply, bool& answered) {
  const cv::reply::FormedReply r = cv::reply::AskInForm(
      [&](std::string& line) {
        char buffer[kReplyBufferSize] = {};
        const bool ok = equip.Query(query.c_str(), buffer);
        line = buffer;
        return ok;
      },
      // The commands are checked as a list only: a meter may hold mnemonics its family's table
      // lacks.
      [&](const std::string& line) { return fault(line, nullptr); }, nullptr,
      // The meter's "no such entry" to a query the line damaged on its way would drop a plan or
      // a channel the meter holds: taken only when it comes twice.
      [](const std::string& line) { return NoSuchEntry(line); });
  equip.replyFault = r.fault;
  equip.replyAsked = r.asked;
  answered = r.answered;
  reply = r.reply;
  return r.InForm();
}

}  // namespace

bool TCv3Equip::ReadPlanInfo(int plan, PlanInfo& info, bool* answered, bool* absent) {
  std::string reply;
  bool came = false;
  const bool inForm = AskEntry(*this, PlanInfoQuery(plan), PlanInfoFault, reply, came);
  if (answered) *answered = came;
  if (absent) *absent = came && NoSuchEntry(reply);
  if (!inForm) return false;
  return ParsePlanInfo(reply, info, Family().planBands);
}

bool TCv3Equip::ReadChannelInfo(int channel, int plan, TChan3& chan, char band) {
  std::string reply;
  bool came = false;
  if (!AskEntry(*this, ChannelInfoQuery(channel, plan), ChannelInfoFault, reply, came)) return false;
  return ParseChannelInfo(reply, band, chan, Ranges());
}

void TCv3Equip::CopyPlanInfo(PlanInfo& dest, const PlanInfo& source) {
  ::CopyPlanInfo(dest, source);
}

void TCv3Equip::CopyChannel(TChan3& dest, const TChan3& source) { ::CopyChannel(dest, source); }

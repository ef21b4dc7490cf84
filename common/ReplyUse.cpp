#include "ReplyUse.h"

#include <utility>

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Serial.h"

namespace cv::reply {

namespace {
Transfer* current = nullptr;
// AskValue's asks of a value kept or compared under way (SendAgainLimit).
int valueAsks = 0;
struct ValueAsk {
  explicit ValueAsk(bool counts) : counts(counts) { valueAsks += counts ? 1 : 0; }
  ~ValueAsk() { valueAsks -= counts ? 1 : 0; }
  ValueAsk(const ValueAsk&) = delete;
  ValueAsk& operator=(const ValueAsk&) = delete;
  const bool counts;
};
}  // namespace

Transfer::Transfer() : outer_(current) {
  static unsigned long long opened = 0;
  id_ = ++opened;
  current = this;
}

Transfer::~Transfer() { current = outer_; }

Transfer* Transfer::Current() { return current; }

bool Transfer::MetDoubt() const { return spoils_.Count() > 0; }

bool Transfer::Confirm() {
  fault_.clear();
  heldOtherwise_ = false;
  std::vector<Once> once = std::move(once_);
  once_.clear();
  if (!MetDoubt()) return true;
  const ValueAsk asking(true);
  for (const Once& o : once) {
    const FormedReply got = ConfirmReply(o.ask, o.check, o.doubt, o.reply, kDoubtRetries);
    if (!got.InForm()) {
      fault_ = cv::Format(cv::Msg(cv::msg::FormNotConfirmed), o.what, ShownReply(o.reply),
                          got.answered ? got.fault : cv::Msg(cv::msg::FormNoAnswer));
      return false;
    }
    if (got.reply == o.reply) continue;
    if (!o.retake || !o.retake(got.reply)) {
      heldOtherwise_ = !o.retake;
      fault_ = cv::Format(cv::Msg(cv::msg::FormNotConfirmed), o.what, ShownReply(o.reply),
                          cv::Format(cv::Msg(cv::msg::FormHeldOtherwise), ShownReply(got.reply)));
      return false;
    }
  }
  return true;
}

FormedReply AskValue(Use use, const std::function<bool(std::string&)>& ask,
                     const std::function<std::string(const std::string&)>& check,
                     const std::function<std::string(const std::string&)>& doubt,
                     const std::function<bool(const std::string&)>& twice,
                     const std::function<bool(const std::string&)>& retake, const std::string& what) {
  Transfer* transfer = Transfer::Current();
  const ValueAsk asking(use != Use::Shown);
  const bool alwaysTwice = use == Use::Kept && (transfer == nullptr || transfer->MetDoubt());
  // A bad line spoils a good share of every record's asks: a value a transfer keeps or proves a
  // write by is asked on until it comes in form, within the larger budget. Only misses that
  // differ spend it, and each is the line's doubt itself, so a clean line still pays one ask.
  const int retries = use != Use::Shown && transfer != nullptr ? kDoubtRetries : kFormRetries;
  if (use == Use::Shown || use == Use::Compared || alwaysTwice)
    return AskInForm(ask, check, doubt, alwaysTwice ? std::function<bool(const std::string&)>(EveryReply) : twice,
                     retries);
  FormedReply got = AskInForm(ask, check, doubt, twice, retries);
  // Taken by two asks alike already (a "no such" answer, a doubtful reply the meter keeps
  // writing), or not taken: nothing to confirm.
  if (!got.InForm() || got.TakenAlike() || (twice && twice(got.reply))) return got;
  if (transfer->MetDoubt()) {
    // The doubt came during this very value's asks: it is asked until two agree now.
    FormedReply confirmed = ConfirmReply(ask, check, doubt, got.reply, kDoubtRetries);
    confirmed.asked += got.asked;
    return confirmed;
  }
  transfer->once_.push_back({ask, check, doubt, retake, got.reply, what});
  return got;
}

int SendAgainLimit(bool query) {
  const Transfer* transfer = Transfer::Current();
  const bool inDoubt = transfer != nullptr && transfer->MetDoubt();
  return inDoubt && (!query || valueAsks > 0) ? kDoubtRetries : TSerial::kSendAgain;
}

}  // namespace cv::reply

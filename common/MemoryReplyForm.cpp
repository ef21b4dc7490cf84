#include "MemoryReplyForm.h"

#include <algorithm>
#include <vector>

#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"

namespace cv::mem {

std::string MemoryReplyPattern(const std::string& reply, const RecordRules& rules) {
  const size_t o = rules.prefixShift, p = rules.settingShift;
  // The measure decides the form; a reply too short to carry one is told by the usual length.
  const char meas = rules.Family(reply.size() > 22 + o ? reply[22 + o] : '0');
  std::string form = o ? "*XSR" : "*SR";
  // Number, label, band, standard, frequency, tuning mode, plan, plan code, units, LNB supply,
  // measure, colour.
  form += "xx|......xxxx.xx|xx....";
  // The setting: one character, or the longer form's two.
  form += std::string(p - o + 1, '.');
  if (meas == '4' || meas == '5')
    form += "|xxxx";  // the symbol rate
  else if (meas == '6')
    form += rules.specInvNoYes ? "...." : "";  // the spectral inversion last; or no field at all
  else
    form += "|xxxx";  // the manual sound frequency, else zeros
  form += "|xxxx|xxxxx|xxxx";  // bandwidth, LNB oscillator, C/N reference word
  if (rules.diseqC) form += '.';
  return form;
}

std::string MemoryReplyFault(const std::string& reply, const RecordRules& rules) {
  const std::string pattern = MemoryReplyPattern(reply, rules);
  const char form = rules.Family(reply.size() > 22 + rules.prefixShift ? reply[22 + rules.prefixShift] : '0');
  // The names of the hexadecimal fields, in the pattern's order.
  std::vector<std::string> names;
  const std::string& list = Msg(cv::msg::mem::ReplyFieldNames);
  for (size_t from = 0, bar; from <= list.size(); from = bar + 1) {
    bar = std::min(list.find('|', from), list.size());
    names.push_back(list.substr(from, bar - from));
  }
  names.resize(9);
  if (form == '6')
    names.erase(names.begin() + 4, names.begin() + 6);
  else
    names.erase(names.begin() + (form == '4' || form == '5' ? 5 : 4));
  std::string fault = cv::reply::FormFault(reply, pattern, names);
  if (rules.replyLength && fault.empty() && reply.size() != rules.replyLength)
    fault = cv::reply::LengthFault(reply.size(), rules.replyLength);
  return fault;
}

}  // namespace cv::mem

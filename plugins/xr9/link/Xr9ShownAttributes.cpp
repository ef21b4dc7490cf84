#include "Xr9ShownAttributes.h"

#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Separators.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9fmt;

// Rows whose whole name reads otherwise in another language.
constexpr struct {
  uint8_t id;
  int msg;
} kWholeNames[] = {{9, m::AttrSatAnalog},
                   {10, m::AttrAnalog},
                   {14, cv::msg::xr9rep::AttrExternalLnb},
                   {24, m::AttrSpInvOff},
                   {25, m::AttrSpInvOn}};

// Codes whose rows name a figure ("16 QAM", "1/2", or the record's own number for the free
// numbers) followed by a word: the English word as the row's name ends, and the text that places
// the figure in the session's language ("CONSTEL. %s" in French).
constexpr struct {
  uint8_t code;
  const char* word;
  int msg;
} kFigureWords[] = {{AttrBw, " BW", m::AttrBwOf},
                    {AttrSymbolRate, " SYMB.RATE", m::AttrSymbolRateOf},
                    {AttrConstellation, " CONSTEL.", m::AttrConstellationOf},
                    {AttrCarriers, " CARRIERS", m::AttrCarriersOf},
                    {AttrGuard, " GUARD", m::AttrGuardOf},
                    {AttrFrOffset, " FR OFFSET", m::AttrFrOffsetOf},
                    {AttrCodeRate, " CODE RATE", m::AttrCodeRateOf}};

bool IsFreeNumberCode(int code) { return code == AttrBw || code == AttrSymbolRate || code == AttrFrOffset; }

// The row's shown name with `number` as the figure of a free-number row.
std::string ShownName(const TAttributeEntry& row, const std::string& number) {
  const std::string name = row.name;
  for (const auto& w : kWholeNames)
    if (w.id == row.id) return cv::Msg(w.msg);
  for (const auto& w : kFigureWords) {
    const std::string word = w.word;
    if (w.code != row.code || name.size() < word.size() ||
        name.compare(name.size() - word.size(), word.size(), word) != 0)
      continue;
    const std::string figure = IsFreeNumberCode(row.code) ? number : name.substr(0, name.size() - word.size());
    return cv::Format(cv::Msg(w.msg), figure);
  }
  return IsFreeNumberCode(row.code) ? number + name : name;
}

}  // namespace

std::string ShownAttributeName(const TAttributeEntry& row) { return ShownName(row, {}); }

std::vector<std::string> ShownAttributeNamesOfCode(int code) {
  std::vector<std::string> names;
  for (const auto& row : AttributeTable)
    if (row.code == code) names.push_back(ShownAttributeName(row));
  return names;
}

std::string ShownAttributeText(const TChanAttribute& attr, char mark) {
  const TAttributeEntry* row = AttributeById(AttributeIdOf(attr));
  if (!row) return {};
  std::string number;
  switch (attr.code) {
    case AttrBw: number = BandwidthText(attr.value); break;
    case AttrSymbolRate: number = SymbolRateText(attr.value); break;
    case AttrFrOffset: number = FrequencyOffsetText(attr.value); break;
    default: break;
  }
  return cv::ShownNumber(ShownName(*row, number), mark);
}

std::string ShownAttributeText(const TChanAttribute& attr) { return ShownAttributeText(attr, cv::ShownDecimalSeparator()); }

std::string ShownListAttributeText(const TChanAttribute* list, int code, char mark) {
  std::string text;
  for (int i = 0; i < AttrListSize && !list[i].IsMarker(); ++i)
    if (list[i].code == code) text = ShownAttributeText(list[i], mark);
  return text;
}

std::string ShownListAttributeText(const TChanAttribute* list, int code) {
  return ShownListAttributeText(list, code, cv::ShownDecimalSeparator());
}

}  // namespace cv::xr9

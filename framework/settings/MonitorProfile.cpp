/*
 * Holds the monitor values one instrument family has, with the rules the poller and dialog apply
 * through them: the standard table and its index-to-code lookups, frequency text, tuning ranges,
 * arrow steps, measure items and channel text. The methods are virtual, so a family's profile can
 * replace them. DefaultMonitorProfile returns one function-local static, so kept pointers stay
 * valid.
 */
#include "MonitorProfile.h"

#include <cmath>

#include "MemoryTables.h"
#include "Format.h"
#include "Separators.h"

namespace cv::settings {

MonitorProfile::MonitorProfile() {
  // The memories' standard table, one code an item.
  for (int i = 0; i < cv::mem::kStandardCount; ++i) standards.push_back({{cv::mem::StandardCode(i)}});
}

std::string MonitorProfile::StdCode(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= standards.size() || standards[static_cast<size_t>(index)].codes.empty())
    return "00";
  return standards[static_cast<size_t>(index)].codes.front();
}

// The first item holding the code wins; unknown codes fall to item 0.
int MonitorProfile::StdIndex(const std::string& code) const {
  for (size_t i = 0; i < standards.size(); ++i)
    for (const std::string& c : standards[i].codes)
      if (c == code) return static_cast<int>(i);
  return 0;
}

std::vector<std::string> MonitorProfile::StdCodes() const {
  std::vector<std::string> all;
  for (const MonitorStandard& s : standards) all.insert(all.end(), s.codes.begin(), s.codes.end());
  return all;
}

std::string MonitorProfile::FrequencyText(float mhz) const {
  const char decimal = cv::ShownDecimalSeparator();
  // 862.0 lies below the 862.1 switch and gets two decimals; 862.1 and above get one.
  return static_cast<double>(mhz) < formatSwitch ? PrintfFixed(mhz, 6, 2, decimal) : PrintfFixed(mhz, 6, 1, decimal);
}

bool MonitorProfile::FrequencyAllowed(double mhz, int modelVariant) const {
  return (mhz >= satelliteStart && mhz <= satelliteEnd) ||
         (mhz >= terrestrialStart && mhz <= terrestrialEnd && !(variantRule && modelVariant == 4));
}

double MonitorProfile::SteppedFrequency(double mhz, bool up) const {
  // The step follows the starting value: 862.05 steps up by 0.05, to 862.1.
  const double step = mhz < satelliteStart ? terrestrialStep : satelliteStep;
  // Rounded to the hertz: 899.95 + 0.05 must be 900 exactly, or it falls between the ranges.
  return std::round((up ? mhz + step : mhz - step) * 1e6) / 1e6;
}

int MonitorProfile::MeasureItem(char type) const {
  // A type in range but absent from measureCodes gives -1.
  if (type < '0' || type > '7') return kKeepMeasureItem;
  for (size_t i = 0; i < measureCodes.size(); ++i)
    if (measureCodes[i] == type - '0') return static_cast<int>(i);
  return -1;
}

std::string MonitorProfile::ChannelText(const std::string& reply, const std::string& planName) const {
  // The name is at most four characters after the three-character echo; a shorter reply leaves it
  // empty.
  const std::string name = reply.size() > 3 ? reply.substr(3, 4) : std::string();
  return name + " (" + planName + ") ";
}

const MonitorProfile& DefaultMonitorProfile() {
  static const MonitorProfile profile;
  return profile;
}

}  // namespace cv::settings

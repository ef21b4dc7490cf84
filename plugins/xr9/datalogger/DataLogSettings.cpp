/*
 * Reads the data-logger settings from the ini file: the list of available reports, the SKY
 * threshold levels and the channels per page of the report layouts. Each report entry holds its
 * kind in two characters and its name after them. ShownReportName turns a name that matches the
 * English text of its kind into the current language. Values missing from the ini keep the
 * defaults of their structs.
 */
#include "DataLogSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Messages.h"
#include "MsgIds.h"
#include "NumFormat.h"

namespace cv::xr9 {

void DataLogSettings::SplitEntry(const std::string& entry, std::string& kindText, std::string& name) {
  // Character 0 and character 3 are skipped: "R05 Certificate" gives the kind "05" and the name
  // "Certificate". Entries too short give empty parts.
  kindText = entry.size() > 1 ? entry.substr(1, 2) : std::string();
  name = entry.size() > 4 ? entry.substr(4) : std::string();
}

void DataLogSettings::Read(const IniFile& ini) {
  // The lists are cleared first, so reading again replaces the entries instead of adding to them.
  kindTexts.clear();
  reportNames.clear();
  const char* reports = "DLAvailableReports";
  // Report kinds are two digits, so no list holds more than 100 entries; a damaged Count must not
  // make the dialog read (and fill its list with) millions of default entries.
  const int count = std::min(ini.ReadInteger(reports, "Count", 0), kMaxReportEntries);
  // A missing ReportN key reads as "default" and is split like any other entry.
  for (int i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Report%d", i);
    std::string kind, name;
    SplitEntry(ini.ReadString(reports, key, "default"), kind, name);
    kindTexts.push_back(kind);
    reportNames.push_back(name);
  }
  const char* sky = "DLReportSKY_THRESHOLD_LEVELS";
  // A default-built SkyThresholds gives each threshold's fallback when its key is absent.
  SkyThresholds d;
  thresholds.analogTerrestrialMin = ini.ReadInteger(sky, "Analog_terrestrial_min", d.analogTerrestrialMin);
  thresholds.analogTerrestrialMax = ini.ReadInteger(sky, "Analog_terrestrial_max", d.analogTerrestrialMax);
  thresholds.cnDigitalSatelliteMin = ini.ReadInteger(sky, "CN_digital_satellite_min", d.cnDigitalSatelliteMin);
  thresholds.cnDigitalTerrestrialMin = ini.ReadInteger(sky, "CN_digital_terrestrial_min", d.cnDigitalTerrestrialMin);
  thresholds.powerSatelliteMin = ini.ReadInteger(sky, "POWER_satellite_min", d.powerSatelliteMin);
  thresholds.powerSatelliteMax = ini.ReadInteger(sky, "POWER_satellite_max", d.powerSatelliteMax);
  thresholds.powerTerrestrialMin = ini.ReadInteger(sky, "POWER_terrestrial_min", d.powerTerrestrialMin);
  thresholds.powerTerrestrialMax = ini.ReadInteger(sky, "POWER_terrestrial_max", d.powerTerrestrialMax);
  thresholds.powerDabMin = ini.ReadInteger(sky, "POWER_DAB_min", d.powerDabMin);
  thresholds.powerDabMax = ini.ReadInteger(sky, "POWER_DAB_max", d.powerDabMax);
  thresholds.powerFmRadioMin = ini.ReadInteger(sky, "POWER_FMRadio_min", d.powerFmRadioMin);
  thresholds.powerFmRadioMax = ini.ReadInteger(sky, "POWER_FMRadio_max", d.powerFmRadioMax);
  PageSizes p;
  pages.channelsPerPageSelectedMeas = ini.ReadInteger("DLCVTOOLS", "Channels_per_page_selected_meas", p.channelsPerPageSelectedMeas);
  pages.channelsPerPageAllMeas = ini.ReadInteger("DLCVTOOLS", "Channels_per_page_all_meas", p.channelsPerPageAllMeas);
  pages.channelsPerPageTer = ini.ReadInteger("DLReportESP", "Channels_per_page_TER", p.channelsPerPageTer);
  pages.channelsPerPageSat = ini.ReadInteger("DLReportESP", "Channels_per_page_SAT", p.channelsPerPageSat);
}

std::string DataLogSettings::ShownReportName(size_t i) const {
  if (i >= reportNames.size()) return {};
  const std::optional<int> kind = i < kindTexts.size() ? ParseReportKind(kindTexts[i]) : std::nullopt;
  // Only kinds 0 to 5 have translated names; any other kind, or a kind text that is not a number,
  // shows the name as stored.
  if (!kind || *kind < 0 || *kind > 5) return reportNames[i];
  const int id = cv::msg::xr9rep::ReportKindFirst + *kind;
  // The English table holds the shipped names: a name that reads as one is translated, after the
  // blanks that stand before it in the list.
  const std::string& name = reportNames[i];
  // For a name of only blanks, start is the whole length, so the compared part is empty.
  const size_t start = std::min(name.find_first_not_of(' '), name.size());
  // The leading blanks are kept: "  X" whose "X" equals the English name comes out as "  " plus
  // the translated name. Any other text is shown unchanged.
  return name.substr(start) == EnglishMsg(id) ? name.substr(0, start) + Msg(id) : name;
}

std::optional<int> ParseReportKind(const std::string& kindText) {
  if (kindText.empty()) return std::nullopt;
  // Only digits pass, so signs and blanks make the kind absent before ParseInteger is reached.
  for (char c : kindText)
    if (c < '0' || c > '9') return std::nullopt;
  int32_t value = 0;
  // A digit string that ParseInteger refuses is also treated as no kind.
  if (!ParseInteger(kindText, value)) return std::nullopt;
  return value;
}

}  // namespace cv::xr9

/*
 * Helpers the certificate sections share: INI texts chosen by report kind, page sizes, the HTML
 * head and XML declaration, slot checks, lookups in a data-logger file's test points, channels and
 * measurements, branch tables, and the observations block. A section pairs its branch points, asks
 * for observations, then writes XML and HTML pages. The question deletes the old file and records
 * in DataLoggerCtl whether new observations were saved. The observation writers read the file back
 * only while that flag is set. The functions keep no state of their own; what they share lives in
 * DataLoggerCtl.
 */
#include "CertificateFrame.h"

#include <QFile>
#include <algorithm>
#include <cctype>

#include "AskObsDlg.h"
#include "DataLoggerCtl.h"
#include "Format.h"
#include "GenericReport.h"
#include "MeasValue.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReportText.h"
#include "WorkingFile.h"
#include "Xr9Attributes.h"
#include "Xr9Equip.h"

namespace cv::xr9 {

// Kind 4 is both a Catalan and an UPD kind.
bool IsCatalanKind(int kind) { return kind == 2 || kind == 4; }
bool IsUpdKind(int kind) { return kind == 1 || kind == 4 || kind == 7; }

// Only the first "ESP" changes: "DLReportESPBERTER" becomes "DLReportCATBERTER". A section without
// "ESP" is returned as it is.
std::string KindSection(const DataLoggerCtl& ctl, const std::string& espSection) {
  if (!IsCatalanKind(ctl.generatingKind)) return espSection;
  std::string s = espSection;
  const size_t at = s.find("ESP");
  if (at != std::string::npos) s.replace(at, 3, "CAT");
  return s;
}

// For kinds 1, 4 and 7, "prologue1" becomes "prologue1UPD".
std::string KindKey(const DataLoggerCtl& ctl, const std::string& key) {
  return IsUpdKind(ctl.generatingKind) ? key + "UPD" : key;
}

std::string IniText(const DataLoggerCtl& ctl, const std::string& section, const std::string& key,
                    const std::string& def) {
  return ctl.ini.ReadString(section, key, def);
}

// A configured 0 or -3 gives def; 25 stays 25.
int PageSizeOr(int configured, int def) { return configured < 1 ? def : configured; }
int TerPageSize(const DataLoggerCtl& ctl) { return PageSizeOr(ctl.settings.pages.channelsPerPageTer, 18); }
int SatPageSize(const DataLoggerCtl& ctl) { return PageSizeOr(ctl.settings.pages.channelsPerPageSat, 40); }

std::string CertificateHtmlHead(const DataLoggerCtl& ctl) {
  return HtmlReportHead(IniText(ctl, kStyleSection, "tdStyle", "Default Style") + "\n" +
                            IniText(ctl, kStyleSection, "tableStyle", "??") + "\n" +
                            IniText(ctl, kStyleSection, "pagebreaking", "??42") + "\n",
                        "DataLogger");
}

std::string XmlDeclaration() { return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"; }

// Only a slot that is too large is logged; a negative one fails silently.
bool SlotInRange(const DataLoggerCtl& ctl, int slot) {
  if (slot < 0) return false;
  if (slot >= DataLogSlots) {
    ctl.LogLine(Msg(cv::msg::xr9dl::IndexOutOfBounds));
    return false;
  }
  return true;
}

namespace {

// Null for a slot outside 0 to DataLogSlots - 1 or a file without test points.
const std::vector<TDataLogTestPoint>* PointsOf(const TDataLogStore& store, int slot) {
  if (slot < 0 || slot >= DataLogSlots) return nullptr;
  const auto& tp = store.File(slot).testPoints;
  return tp ? &*tp : nullptr;
}

const std::vector<TChanXR9>* ChannelsOf(const TDataLogStore& store, int slot) {
  if (slot < 0 || slot >= DataLogSlots) return nullptr;
  const TDataLogFile& f = store.File(slot);
  if (!f.plan || !f.plan->Channels) return nullptr;
  return &*f.plan->Channels;
}

}  // namespace

// A start below 0 counts as 0. To walk every point of a type, call again with the last result plus
// 1 until -1 comes back.
int FindTestPointByType(const TDataLogStore& store, int slot, int type, int start) {
  const auto* tps = PointsOf(store, slot);
  if (!tps) return -1;
  for (int i = std::max(start, 0); i < int(tps->size()); ++i)
    if ((*tps)[size_t(i)].pointType == type) return i;
  return -1;
}

// type comes last here, after start, unlike FindTestPointByType.
int FindTestPointInBranch(const TDataLogStore& store, int slot, int branch, int start, int type) {
  const auto* tps = PointsOf(store, slot);
  if (!tps) return -1;
  for (int i = std::max(start, 0); i < int(tps->size()); ++i) {
    const TDataLogTestPoint& tp = (*tps)[size_t(i)];
    if (tp.branch == branch && tp.pointType == type) return i;
  }
  return -1;
}

// Unlike the point lookups, a negative start gives -1. The search stops at the shorter of the
// plan's channel list and the logged channel list.
int FindChannelByLnbMode(const TDataLogStore& store, int slot, int mode, int start) {
  const auto* chans = ChannelsOf(store, slot);
  if (!chans || start < 0) return -1;
  const auto& dl = store.File(slot).channels;
  for (int i = start; i < int(chans->size()) && i < int(dl.size()); ++i)
    if (dl[size_t(i)].lnbMode == mode) return i;
  return -1;
}

// Returns the position of code in the channel's measurement list, looking at no more entries than
// both measCount and MaxMeasPerChannel allow.
int FindMeasCode(const TDataLogStore& store, int slot, int channel, int code) {
  const auto* chans = ChannelsOf(store, slot);
  if (!chans || channel < 0 || channel >= int(chans->size())) return -1;
  const auto& dl = store.File(slot).channels;
  if (channel >= int(dl.size())) return -1;
  const TDataLogChannel& c = dl[size_t(channel)];
  for (int i = 0; i < c.measCount && i < MaxMeasPerChannel; ++i)
    if (c.measCodes[i] == code) return i;
  return -1;
}

// An out-of-range slot or channel, or a negative test point, gives an empty text.
std::string ValueText(TDataLogStore& store, int slot, int channel, int testPoint, int code) {
  std::string text;
  if (testPoint < 0 || slot < 0 || slot >= DataLogSlots) return text;
  auto& dl = store.File(slot).channels;
  if (channel < 0 || channel >= int(dl.size())) return text;
  MeasValueTextOfCode(dl[size_t(channel)].Cell(testPoint), code, text);
  return text;
}

// A channel whose found attribute does not carry the TYPE code has class None.
ChannelClass ClassOf(const TChanXR9& chan) {
  TChanAttribute type;
  FindListAttribute(chan.attrs1, AttrType, type);
  if (type.code != AttrType) return ChannelClass::None;
  return IsNonDvbSignalType(type.value[0]) ? ChannelClass::Analogue : ChannelClass::Digital;
}

// Keeps plan order and skips channels whose found attribute lacks the TYPE code.
std::vector<int> ListDvbChannels(const TPlanXR9* plan) {
  std::vector<int> list;
  if (!plan || !plan->Channels) return list;
  const auto& chans = *plan->Channels;
  for (int i = 0; i < int(chans.size()); ++i) {
    TChanAttribute type;
    FindListAttribute(chans[size_t(i)].attrs1, AttrType, type);
    if (type.code != AttrType) continue;
    const uint8_t v = type.value[0];
    if (v == 0 || v == 1 || v == 2 || v == 7) list.push_back(i);
  }
  return list;
}

// Both tables are cleared to -1 first, so a bad slot or a file without test points leaves them
// empty with counts of 0. Points 3 and 8 as best and 5 as worst give best {3, 8, -1, ...}, nBest
// 2, worst {5, -1, ...} and nWorst 1. Points past the fifteenth of a role are dropped.
void CollectBranchPoints(const TDataLogStore& store, int slot, BranchTable& best, BranchTable& worst,
                         int& nBest, int& nWorst) {
  best.fill(-1);
  worst.fill(-1);
  nBest = nWorst = 0;
  const auto* tps = PointsOf(store, slot);
  if (!tps) return;
  for (int i = 0; i < int(tps->size()); ++i) {
    const int type = (*tps)[size_t(i)].pointType;
    if (type == RoleBest && nBest < kBranchCount) best[size_t(nBest++)] = i;
    if (type == RoleWorst && nWorst < kBranchCount) worst[size_t(nWorst++)] = i;
  }
}

void PairBranchPoints(const TDataLogStore& store, int slot, BranchTable& best, BranchTable& worst) {
  const auto* tps = PointsOf(store, slot);
  // The inputs are copied first because the results are written into the same tables.
  const BranchTable bestIn = best, worstIn = worst;
  best.fill(-1);
  worst.fill(-1);
  if (!tps) return;
  auto branchOf = [tps](int tp) { return tp >= 0 && tp < int(tps->size()) ? (*tps)[size_t(tp)].branch : -1; };
  // Example: best in {7, 2}, with point 7 on branch 1 and point 2 on branch 0, gives best[0] = 2
  // and best[1] = 7. A worst point on branch 3 is dropped while best[3] is -1. Branch numbers
  // outside 0 to 14 never match.
  for (int b = 0; b < kBranchCount; ++b) {
    for (int tp : bestIn)
      if (tp >= 0 && branchOf(tp) == b) {
        best[size_t(b)] = tp;
        break;
      }
    if (best[size_t(b)] < 0) continue;
    for (int tp : worstIn)
      if (tp >= 0 && branchOf(tp) == b) {
        worst[size_t(b)] = tp;
        break;
      }
  }
}

// Count 2 with only best[5] set gives 6; count 9 with entries only in the first three slots stays
// 9.
int BranchGroupLimit(int count, const BranchTable& best, const BranchTable& worst) {
  int limit = count;
  for (int b = 0; b < kBranchCount; ++b)
    if (best[size_t(b)] >= 0 || worst[size_t(b)] >= 0) limit = std::max(limit, b + 1);
  return limit;
}

// Channel pages form the outer loop and branch groups the inner one. With 50 channels, a page size
// of 40 and a limit of 6, the pages are (0, 0), (0, 4), (40, 0) and (40, 4), and the observations
// follow the last. With no channels nothing, observations included, is written. pageSize must be
// at least 1, which PageSizeOr gives.
void ForEachSectionPage(std::string& html, int channelCount, int pageSize, int groupLimit,
                        const std::function<void(int c, int g)>& page,
                        const std::function<void()>& observations) {
  const int groups = std::max(groupLimit, 1);
  bool first = true;
  for (int c = 0; c < channelCount; c += pageSize) {
    for (int g = 0; g < groups; g += 4) {
      if (!first) html += kPageBreak;
      first = false;
      page(c, g);
      // True only on the last group of the last channel page: for (40, 4) above, 8 >= 6 and 80 >=
      // 50.
      if (g + 4 >= groups && c + pageSize >= channelCount && observations) observations();
    }
  }
}

// A file name set on the dialog takes precedence over the default path under the start directory.
std::string ObservationsPath(const DataLoggerCtl& ctl) {
  if (!ctl.observationsFile.empty()) return ctl.observationsFile;
  return DataLoggerObservations(ctl.equip.GetStartDir()).Path();
}

// Example: "DLReportESPBERTER" gives language "esp" and part "BERTER". When LanguageInForce()
// returns "esp" the INI text is used; otherwise the message table's question names the BERTER
// section. A section not starting with "DLReport", shorter than that prefix plus three, or with an
// unlisted part also gets the INI text.
std::string ObservationsPrompt(const DataLoggerCtl& ctl, const std::string& section, bool upd) {
  namespace r = cv::msg::xr9rep;
  static constexpr struct {
    const char* part;
    int id;
  } kSections[] = {{"InOutTER", r::SectionInOutTer},     {"BranchsTER", r::SectionBranchsTer},
                   {"BERTER", r::SectionBerTer},         {"BranchsSAT", r::SectionBranchsSat},
                   {"BERSAT", r::SectionBerSat},         {"TestIFSAT", r::SectionTestIfSat}};
  const std::string fromIni = IniText(ctl, section, upd ? "observationsUPD" : "observations", "??13");
  const std::string prefix = "DLReport";
  if (section.rfind(prefix, 0) != 0 || section.size() < prefix.size() + 3) return fromIni;
  std::string language = section.substr(prefix.size(), 3);
  for (char& c : language) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (LanguageInForce() == language) return fromIni;
  const std::string part = section.substr(prefix.size() + 3);
  for (const auto& s : kSections)
    if (part == s.part) return Format(Msg(upd ? r::ObsPromptUpd : r::ObsPrompt), Msg(s.id));
  return fromIni;
}

// The saved flag and file name are cleared before anything else, so without a question callback
// the result is false and the default path is used. A file that cannot be removed is reported as a
// notice, and the question still runs.
bool AskObservations(DataLoggerCtl& ctl, const std::string& prompt) {
  ctl.observationsSaved = false;
  ctl.observationsFile.clear();
  const std::string path = ObservationsPath(ctl);
  std::string why;
  if (!DataLoggerObservations::RemoveFile(path, &why))
    ctl.AddReportNotice(Format(Msg(cv::msg::xr9rep::ObsNotRemoved), path, why));
  RemovePrivateCopy(kObservationsFile);
  ctl.observationsSaved = ctl.observationsQuestion ? ctl.observationsQuestion(prompt) : false;
  return ctl.observationsSaved;
}

namespace {

// The observations file's lines (CR LF or LF); false when the question saved none or there is no
// file.
bool ObservationLines(const DataLoggerCtl& ctl, std::vector<std::string>& lines) {
  // "a\r\nb\n" gives "a" and "b" with no empty last line; "a\n\nb" gives "a", "" and "b". An empty
  // file gives no lines but still returns true.
  if (!ctl.observationsSaved) return false;
  QFile f(QString::fromLocal8Bit(ObservationsPath(ctl).c_str()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = f.readAll();
  std::string text(all.constData(), size_t(all.size()));
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return true;
}

}  // namespace

// Unlike the HTML writer, an empty file still gives the element with an empty CDATA body.
void WriteObservationsXml(const DataLoggerCtl& ctl, const std::string& element, std::string* xml) {
  if (!xml) return;
  std::vector<std::string> lines;
  if (!ObservationLines(ctl, lines)) return;
  *xml += "<" + element + ">\n<![CDATA[";
  for (const std::string& l : lines) *xml += CdataText(l) + "\n";
  *xml += "]]>\n</" + element + ">\n";
}

void WriteObservationsHtml(const DataLoggerCtl& ctl, const std::string& heading, std::string* html) {
  if (!html) return;
  std::vector<std::string> lines;
  if (!ObservationLines(ctl, lines) || lines.empty()) return;
  *html += "<br>" + heading + "\n";
  for (const std::string& l : lines) *html += "<br>" + HtmlEscape(l) + "\n";
}

}  // namespace cv::xr9

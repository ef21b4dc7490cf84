// The IF SAT test section: REF. of the analogue channels at the reference point and LEVEL at the
// best and worst point of each branch.
#include <algorithm>

#include "CertificateSections.h"
#include "DataLoggerCtl.h"
#include "ReportDispatch.h"
#include "ReportText.h"
#include "SatSections.h"
#include "Separators.h"

namespace cv::xr9 {

namespace {

// INI section of this section's texts; RunSatSection is given it as well.
constexpr const char* kIfSatSection = "DLReportESPTestIFSAT";

}  // namespace

// Returns the first entry that is not -1, or 0 when every entry is -1. For example, {-1, 4, 2}
// gives 4. The result serves as the reference point for the REF. values.
int FirstBranchPoint(const BranchTable& table) {
  for (int tp : table)
    if (tp != -1) return tp;
  return 0;
}

void WriteIfSatTestXml(DataLoggerCtl& ctl, int slot, std::string* xml, const BranchTable& best,
                       const BranchTable& worst) {
  // Without an output string, a valid slot or plan channels, nothing is written.
  if (!xml || !SlotInRange(ctl, slot)) return;
  const auto* chans = PlanChannels(ctl.store, slot);
  if (!chans) return;
  TDataLogStore& store = ctl.store;
  const int ref = FirstBranchPoint(best);
  *xml += "<SENALESUSUARIOB>\n";
  for (int i = 0; i < int(chans->size()); ++i) {
    const TChanXR9& chan = (*chans)[size_t(i)];
    // Only analogue channels get an entry; other classes are skipped in both XML and HTML.
    if (ClassOf(chan) != ChannelClass::Analogue) continue;
    *xml += "<SENALAB>\n<FRECUENCIA>" + XmlText(store.SatChannelFreqText(slot, &chan)) + "</FRECUENCIA>";
    *xml += "<NIVEL_SALIDA><![CDATA[" + CdataText(ValueText(store, slot, i, ref, MeasRef)) + "]]></NIVEL_SALIDA>";
    *xml += "\n<RAMALES>\n";
    // A branch is written when either the best table or the worst table holds a point for it.
    for (int b = 0; b < kBranchCount; ++b)
      if (best[size_t(b)] >= 0 || worst[size_t(b)] >= 0) *xml += RamalXml(store, slot, i, b, best, worst, MeasLevel);
    *xml += "\n</RAMALES>\n</SENALAB>\n";
  }
  // The observations go inside SENALESUSUARIOB, before its closing tag.
  WriteObservationsXml(ctl, "OBSERVACIONES", xml);
  *xml += "</SENALESUSUARIOB>\n";
}

// c is the first plan channel of the page and g is the branch group whose columns are shown.
void WriteIfSatTestHtmlPage(DataLoggerCtl& ctl, int slot, std::string* html, int c, int g, const BranchTable& best,
                            const BranchTable& worst) {
  if (!html || !SlotInRange(ctl, slot)) return;
  const auto* chans = PlanChannels(ctl.store, slot);
  if (!chans) return;
  TDataLogStore& store = ctl.store;
  const std::string sec = KindSection(ctl, kIfSatSection);
  auto text = [&](const std::string& key, const char* def) { return IniText(ctl, sec, key, def); };
  // The channel range is clamped to the plan, so the last page may be short.
  const int last = std::min(c + SatPageSize(ctl), int(chans->size()));
  const int ref = FirstBranchPoint(best);
  // Every page except the one at channel 0 and group 0 opens with the continued text.
  if (c != 0 || g != 0) *html += text("continued", "??18");
  // Prologue keys 1 to 7 are read in order.
  for (int p = 1; p <= 7; ++p) *html += text("prologue" + std::to_string(p), ("??" + std::to_string(12 + p)).c_str());
  *html += "<table " + IniText(ctl, kStyleSection, "tableAtt", "??") + ">\n";
  *html += "<tr><td rowspan=\"3\">" + text("tableHead1", "??1") + "</td><td rowspan=\"3\">" + text("tableHead2", "??2") +
           "</td><td colspan=\"4\">" + text("tableHead7", "??3") + "</td><td colspan=\"4\">" +
           text("tableHead8", "??4") + "</td></tr>";
  *html += BranchHeadingRows(text("tableHead9", "??6"), text("tableHead10", "??7"), g);
  // A negative c starts at channel 0.
  for (int i = std::max(c, 0); i < last; ++i) {
    const TChanXR9& chan = (*chans)[size_t(i)];
    if (ClassOf(chan) != ChannelClass::Analogue) continue;
    *html += "<tr><td><p align=\"center\">" + HtmlEscape(cv::ShownNumber(store.SatChannelFreqText(slot, &chan))) + "</p></td>" +
             ValueCell(ValueText(store, slot, i, ref, MeasRef)) + BranchCells(store, slot, i, g, best, MeasLevel) +
             BranchCells(store, slot, i, g, worst, MeasLevel) + "</tr>\n";
  }
  *html += "</table>\n";
}

void WriteIfSatTestSection(DataLoggerCtl& ctl, int slot, TReportFiles* files) {
  // RunSatSection is given the section name, two flags, the XML writer, a function giving the
  // number of branch groups, and the per-page HTML writer.
  RunSatSection(ctl, slot, files,
                {kIfSatSection, false, true,
                 [&](std::string* xml, const SectionBranches& br) { WriteIfSatTestXml(ctl, slot, xml, br.best, br.worst); },
                 [](const SectionBranches& br) {
                   // The group count is worked out from the larger of the best and worst branch
                   // counts.
                   return BranchGroupLimit(std::max(br.nBest, br.nWorst), br.best, br.worst);
                 },
                 [&](std::string* html, int c, int g, const SectionBranches& br) {
                   WriteIfSatTestHtmlPage(ctl, slot, html, c, g, br.best, br.worst);
                 }});
}

}  // namespace cv::xr9

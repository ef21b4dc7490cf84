/*
 * Builds an HTML data-logger report for one slot of the store, as tables split into pages by
 * channel and by test point. WriteDocument writes the head from the INI style lines. It then walks
 * channel offsets in steps of the page size and, inside each, test-point offsets in steps of
 * kTestPointsPerPage, calling WriteGenericTable for each pair. Each table repeats the information
 * rows and a heading row of test-point names, then gives one row per measurement of each channel
 * on the page. The All variant writes every measurement of a channel; the Selected variant writes
 * only the one picked by ctx.selectedMeas and uses its own page size.
 */
#include "GenericReport.h"

#include <algorithm>

#include "CertificateFrame.h"
#include "MeasValue.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReportText.h"
#include "Xr9Plan.h"
#include "Xr9ShownAttributes.h"
#include "Separators.h"

namespace cv::xr9 {
namespace {

constexpr const char* kSection = "DLCVTOOLS";
// Attribute code handed to ShownListAttributeText; its text fills the type column of each channel
// row.
constexpr int kSignalTypeCode = 2;

// Falls back to def when the context has no INI reader, so a report can still be built without
// one.
std::string Ini(const GenericReportContext& ctx, const char* section, const char* key,
                const char* def) {
  return ctx.ini ? ctx.ini->ReadString(section, key, def) : std::string(def);
}

// Takes the smaller of the plan's channel count and the logged channel count, so an index below it
// is valid in both arrays. For example, 12 plan channels and 10 logged give 10. It is 0 without a
// plan or channel list.
size_t ChannelCount(const TDataLogFile& f) {
  if (!f.plan || !f.plan->Channels) return 0;
  return std::min(f.plan->Channels->size(), f.channels.size());
}


// Negative slots are rejected as well as slots of DataLogSlots or more; the message goes to dlMemo
// only when one is set.
bool SlotInRange(int slot, const GenericReportContext& ctx) {
  if (slot >= 0 && slot < DataLogSlots) return true;
  if (ctx.dlMemo) ctx.dlMemo(Msg(cv::msg::xr9dl::IndexOutOfBounds));
  return false;
}

std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }

bool WriteDocument(std::string& out, const TDataLogStore& store, int slot, bool selected,
                   const GenericReportContext& ctx) {
  if (!SlotInRange(slot, ctx)) return false;
  const std::string style = Ini(ctx, kSection, "tdStyle", "Default Style") + "\n" +
                            Ini(ctx, kSection, "tableStyle", "??") + "\n" +
                            Ini(ctx, kSection, "tdPoint", "??") + "\n" +
                            Ini(ctx, kSection, "pagebreaking", "??42") + "\n";
  out += HtmlReportHead(style, "DataLogger");
  const TDataLogFile& f = store.File(slot);
  // The Selected and All reports take their channels per page from separate settings; 50 and 7 are
  // the fallbacks given to PageSizeOr.
  const int perPage = selected ? PageSizeOr(ctx.channelsPerPageSelected, 50)
                               : PageSizeOr(ctx.channelsPerPageAll, 7);
  const int channels = static_cast<int>(ChannelCount(f));
  bool first = true;
  // The c == 0 and t == 0 terms force one pass even with no channels or no test points, so such a
  // file still gets one table. With 15 channels and 7 per page, c takes 0, 7 and 14, which makes
  // three channel pages.
  for (int c = 0; c == 0 || c < channels; c += perPage) {
    for (int t = 0; t == 0 || t < f.testPointCount; t += kTestPointsPerPage) {
      // Every table but the first is preceded by a page break.
      if (!first) out += kPageBreak;
      // Only the first page of the All report carries the generated-by line.
      if (first && !selected)
        // The CSV's comment mark stays in the CSV: the report prints the sentence and when.
        out += HtmlEscape(Msg(msg::xr9rep::GeneratedBy) + " " + ctx.date + " (" + ctx.time + ")");
      first = false;
      WriteGenericTable(out, store, slot, t, c, selected, ctx);
    }
  }
  // Closes the body and html elements that HtmlReportHead opened.
  out += "</body>\n</html>";
  return true;
}

}  // namespace

// styleLines is placed verbatim inside the style element, so each line must end in a newline, as
// the callers make sure. Neither it nor the title is escaped. The page declares windows-1252.
std::string HtmlReportHead(const std::string& styleLines, const std::string& title) {
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
         "<html>\n<head>\n"
         "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n"
         "<style type = \"text/css\">\n<!--\n" +
         styleLines + "-->\n</style>\n<title>" + title + "</title></head>\n<body>\n";
}

void WriteGenericTable(std::string& out, const TDataLogStore& store, int slot, int firstPoint,
                       int firstChannel, bool selected, const GenericReportContext& ctx) {
  const TDataLogFile& f = store.File(slot);
  // The page at channel 0 and point 0 is the document's first, so every other page starts with the
  // continued mark.
  if (firstPoint != 0 || firstChannel != 0) out += Msg(msg::xr9rep::Continued);
  out += "<table " + Ini(ctx, "DLReportESP", "tableAtt", "??") + ">\n";
  const std::string planName = f.plan ? f.plan->Name : std::string();
  namespace m = msg::xr9rep;
  // Each pair holds a message id and a pointer to its text. planName is a local, so the pointer
  // stays valid through the loop.
  const std::pair<int, const std::string*> heads[] = {{m::HeadIdentification, &ctx.info.identification},
                                                      {m::HeadAddress, &ctx.info.address},
                                                      {m::HeadObs, &ctx.info.observations},
                                                      {m::HeadFile, &f.name},
                                                      {m::HeadPlan, &planName}};
  for (const auto& [label, value] : heads)
    out += "<tr><td colspan=\"9\">" + HtmlEscape(Msg(label)) + HtmlEscape(*value) + "</td></tr>\n";
  out += "<tr>" + Cell(HtmlEscape(Msg(m::HeadChannel))) + Cell(HtmlEscape(Msg(m::HeadFreq))) +
         Cell(HtmlEscape(Msg(m::HeadType))) + Cell(HtmlEscape(Msg(m::HeadMeas))) + Cell(HtmlEscape(Msg(m::HeadUnits)));
  // Point columns past lastPoint are padded with blank cells, so every page has kTestPointsPerPage
  // point columns. With 10 points and, say, 8 per page, the second page shows 2 named columns and
  // 6 blank ones.
  const int lastPoint = std::min(firstPoint + kTestPointsPerPage, f.testPointCount);
  for (int t = firstPoint; t < firstPoint + kTestPointsPerPage; ++t) {
    if (t < lastPoint && f.testPoints && size_t(t) < f.testPoints->size())
      out += "<td align=\"center\" class=\"point\">" + HtmlEscape((*f.testPoints)[size_t(t)].name) +
             "</td>";
    else
      out += selected ? "<td  class=\"point\">&nbsp;</td>" : "<td class=\"point\">&nbsp;</td>";
  }
  out += "</tr>\n";
  // This is computed the same way as in WriteDocument, so this table covers exactly the channels
  // of the page the caller chose.
  const int perPage = selected ? PageSizeOr(ctx.channelsPerPageSelected, 50)
                               : PageSizeOr(ctx.channelsPerPageAll, 7);
  const int channels = static_cast<int>(ChannelCount(f));
  const int lastChannel = std::min(firstChannel + perPage, channels);
  for (int c = firstChannel; c < lastChannel; ++c) {
    // c is below ChannelCount, which is nonzero only when plan->Channels exists, so this index is
    // in range.
    const TChanXR9& chan = (*f.plan->Channels)[size_t(c)];
    auto& ch = const_cast<TDataLogChannel&>(f.channels[size_t(c)]);
    // All writes measurements 0 to measCount-1. Selected writes the single index given by
    // ctx.selectedMeas, or index 0 when there is no callback.
    int k0 = 0, k1 = ch.measCount;
    if (selected) {
      k0 = ctx.selectedMeas ? ctx.selectedMeas(slot, c) : 0;
      k1 = k0 + 1;
    }
    for (int k = k0; k < k1 && k < MaxMeasPerChannel; ++k) {
      const TDataLogCell firstCell = ch.Cell(0);
      const TDataLogMeas* meas = k < firstCell.count ? &firstCell.meas[k] : nullptr;
      // The row names one unit (test point 0's): every figure in it is written in that unit, or
      // a point measured in dBmV would stand as a small number beside "dBuV".
      const int rowUnits = meas ? meas->levelUnits : int{UnitsNone};
      // In Selected mode k can reach past measCount; the code is then -1 and the measurement
      // column stays empty.
      const int code = k < ch.measCount ? ch.measCodes[k] : -1;
      out += "<tr>" + Cell(HtmlEscape(chan.name)) + Cell(cv::ShownNumber(store.ChannelFreqText(slot, &chan))) +
             Cell(HtmlCellText(ShownListAttributeText(chan.attrs1, kSignalTypeCode))) +
             Cell(HtmlCellText(code >= 0 ? MeasName(code) : std::string())) +
             Cell(HtmlCellText(meas ? MeasUnitText(meas) : std::string()));
      for (int t = firstPoint; t < firstPoint + kTestPointsPerPage; ++t) {
        std::string text;
        // A cell stays empty when its column lies past the last point or the point has fewer than
        // k+1 measurements.
        if (t < lastPoint) {
          const TDataLogCell cell = ch.Cell(t);
          if (k < cell.count) {
            // The point's own unit is used only when the row has none; without a test point record
            // it is 0.
            const int own = f.testPoints && size_t(t) < f.testPoints->size()
                                ? (*f.testPoints)[size_t(t)].levelUnits : 0;
            MeasValueText(cell.meas[k], rowUnits != UnitsNone ? rowUnits : own, text);
          }
        }
        out += Cell(HtmlCellText(cv::ShownNumber(text)));
      }
      out += "</tr>\n";
    }
  }
  out += "</table>\n";
}

bool WriteGenericReportAll(std::string& out, const TDataLogStore& store, int slot,
                           const GenericReportContext& ctx) {
  return WriteDocument(out, store, slot, false, ctx);
}

bool WriteGenericReportSelected(std::string& out, const TDataLogStore& store, int slot,
                                const GenericReportContext& ctx) {
  return WriteDocument(out, store, slot, true, ctx);
}

}  // namespace cv::xr9

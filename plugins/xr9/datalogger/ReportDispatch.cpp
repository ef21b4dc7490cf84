/*
 * Runs one report from start to finish. The kind picks a writer, which fills the HTML and XML
 * texts of a TReportFiles and may leave notices on DataLoggerCtl. The texts are then staged beside
 * their targets, the staged HTML is converted to the PDF, and the targets are replaced only after
 * every earlier step worked. generatingKind, observationsSaved, observationsFile and reportNotices
 * on the control are shared with the writers, and GenerateReport resets them on both sides of the
 * writer call.
 */
#include "ReportDispatch.h"

#include <QDateTime>
#include <QFileInfo>

#include "AtomicFile.h"
#include "CertificateSections.h"
#include "DataLoggerCtl.h"
#include "DateTimeText.h"
#include "Format.h"
#include "HtmlPdf.h"
#include "Messages.h"
#include "MsgIds.h"
#include "SystemReason.h"
#include "Text1252.h"

namespace cv::xr9 {
namespace {

namespace m = cv::msg::xr9rep;

// A dot counts as the extension only when it comes after the last slash or backslash. For example,
// "a/b.txt" becomes "a/b.htm", but "C:\rep.v1\out" becomes "C:\rep.v1\out.htm".
std::string ChangeExt(const std::string& path, const char* ext) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? path.substr(0, dot) : path) + ext;
}

}  // namespace

// Kinds 0 and 6 share a writer, as do 1 and 7. Every other value, including a negative one, falls
// to Generic.
ReportWriter WriterOfKind(int kind) {
  switch (kind) {
    case 0: case 6: return ReportWriter::Certificate;
    case 2: return ReportWriter::CertificateCat;
    case 1: case 7: return ReportWriter::CertificateUpd;
    case 4: return ReportWriter::CertificateUpdCat;
    case 3: return ReportWriter::Sky;
    default: return ReportWriter::Generic;
  }
}

bool KindWritable(int kind) { return WriterOfKind(kind) != ReportWriter::Sky; }

bool KindWritesXml(int kind) {
  const ReportWriter w = WriterOfKind(kind);
  return w != ReportWriter::Sky && w != ReportWriter::Generic;
}

// hasXml is always set here. Whether an XML file is actually written is decided later by
// KindWritesXml.
TReportFiles ReportFileNames(const std::string& chosen) {
  TReportFiles f;
  f.htmlPath = ChangeExt(chosen, ".htm");
  f.pdfPath = ChangeExt(chosen, ".pdf");
  f.xmlPath = ChangeExt(chosen, ".xml");
  f.hasXml = true;
  return f;
}

void WriteMeasurementReport(DataLoggerCtl& ctl, int slot, TReportFiles& files, const std::string& date,
                            const std::string& time) {
  // With no sheet, the function returns before touching files, so files.htmlFile keeps whatever it
  // held.
  if (!ctl.sheet) return;
  // The question runs before reportInfo is copied below, so the context gets the answers just
  // given.
  if (ctl.cvtoolsInformationQuestion) ctl.cvtoolsInformationQuestion();
  GenericReportContext c;
  c.ini = &ctl.ini;
  c.channelsPerPageAll = ctl.settings.pages.channelsPerPageAllMeas;
  c.channelsPerPageSelected = ctl.settings.pages.channelsPerPageSelectedMeas;
  c.date = date;
  c.time = time;
  c.info = {ctl.reportInfo[0], ctl.reportInfo[1], ctl.reportInfo[2]};
  // These lambdas hold ctl by reference, so they are valid only while the writer call below runs.
  c.dlMemo = [&ctl](const std::string& l) { ctl.LogLine(l); };
  c.selectedMeas = [&ctl](int s, int ch) { return ctl.SelectedMeasIndex(s, ch); };
  if (ctl.sheet->AllMeasurements())
    WriteGenericReportAll(files.htmlFile, ctl.store, slot, c);
  else
    WriteGenericReportSelected(files.htmlFile, ctl.store, slot, c);
}

std::vector<std::string> ConvertHtmlToPdf(const TReportFiles& files, const std::function<void()>& serve) {
  PdfDocument doc;
  HtmlToPdf conv;
  conv.serve = serve;
  return ConvertHtmlToPdf(files, doc, conv);
}

std::vector<std::string> ConvertHtmlToPdf(const TReportFiles& files, PdfDocument& doc, HtmlToPdf& conv) {
  // The document is begun before the converter connects to it, and it is ended only after the
  // converter disconnects.
  doc.StartEngine();
  doc.set_FileName(QString::fromLocal8Bit(files.pdfPath.c_str()));
  doc.set_AutoLaunch(1);
  doc.BeginDoc();
  // Only a value of exactly 1 gives landscape; any other value prints portrait.
  doc.set_PDFPAGE_Orientation(files.landscape == 1 ? 1 : 0);
  conv.StartHTMLEngine();
  conv.ConnectToPDFLibrary(&doc);
  conv.set_AutoAdjustContentWidth(1);
  conv.set_MarginLeft(25);
  conv.set_MarginTop(35);
  conv.LoadHTMLFile(QString::fromLocal8Bit(files.htmlPath.c_str()));
  conv.ConvertAll();
  conv.DisconnectFromPDFLibrary();
  doc.EndDoc();
  // A file the system refused is told by the system's reason, as a print to a file is; the
  // document's own words would only name the file again.
  if (!doc.WriteError().isEmpty()) return {SystemReason(To1252(doc.WriteError()))};
  std::vector<std::string> errors;
  // Each of the document's errors becomes one entry, so an empty list means the conversion worked.
  for (const QString& e : doc.Errors()) errors.push_back(SystemReason(e.toLocal8Bit().toStdString()));
  return errors;
}

ReportOutcome GenerateReport(DataLoggerCtl& ctl, int slot, TReportFiles& files, int kind,
                             const AroundConversion& around, const std::function<void()>& serve) {
  ReportOutcome out;
  // The flag is reset on every call, because only the Sky writer sets it.
  files.landscape = 0;
  const QDateTime now = QDateTime::currentDateTime();
  // The writers read these fields while they run. They are restored at 141 whatever the writer
  // did.
  ctl.generatingKind = kind;
  ctl.observationsSaved = false;
  ctl.observationsFile.clear();
  ctl.reportNotices.clear();
  switch (WriterOfKind(kind)) {
    case ReportWriter::Generic:
      WriteMeasurementReport(ctl, slot, files, ShownDate(now), ShownTime(now));
      break;
    case ReportWriter::Certificate:
      WriteCertificateReport(ctl, slot, &files);
      break;
    case ReportWriter::CertificateCat:
      WriteCertificateReportCat(ctl, slot, &files);
      break;
    case ReportWriter::CertificateUpd:
      WriteCertificateReportUpd(ctl, slot, &files);
      break;
    case ReportWriter::CertificateUpdCat:
      WriteCertificateReportUpdCat(ctl, slot, &files);
      break;
    case ReportWriter::Sky: {
      files.landscape = 1;
      int ter = -1, sat = -1;
      if (ctl.skySheet) ctl.skySheet->SelectedSlots(ter, sat);
      WriteSkyReport(ctl, ter, sat, &files.htmlFile);
      break;
    }
  }
  ctl.generatingKind = -1;
  ctl.observationsSaved = false;
  ctl.observationsFile.clear();
  // The vector is cleared after the move so that the control is sure to start the next report with
  // no notices.
  out.notices = std::move(ctl.reportNotices);
  ctl.reportNotices.clear();
  // Messages name only the file, so "C:/rep/out.htm" is shown as "out.htm".
  auto couldntWrite = [&out](const std::string& path, const std::string& why) {
    const std::string name = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName().toLocal8Bit().toStdString();
    out.errors.push_back(Format(Msg(m::CouldntWrite), name) + (why.empty() ? "" : ": " + SystemReason(why)));
  };
  // The report's files are replaced together or not at all: the HTML and XML texts wait beside
  // their targets until the PDF is made, so a report that fails leaves the earlier one whole.
  StagedFile html, xml;
  const bool withXml = files.hasXml && KindWritesXml(kind);
  std::string why;
  if (html.Stage(files.htmlPath, files.htmlFile, &why) != SaveResult::Saved) couldntWrite(files.htmlPath, why);
  if (withXml && xml.Stage(files.xmlPath, files.xmlFile, &why) != SaveResult::Saved) couldntWrite(files.xmlPath, why);
  // If either file could not be staged, no conversion runs and neither target is replaced.
  if (!out.Ok()) return out;
  // The copy points the converter at the staged HTML, while files keeps the target path for the
  // messages.
  TReportFiles staged = files;
  staged.htmlPath = html.StagedPath();
  auto convert = [&] {
    for (const std::string& e : ConvertHtmlToPdf(staged, serve))
      out.errors.push_back(Format(Msg(m::PdfFailed), files.pdfPath, e));
  };
  if (around)
    around(convert);
  else
    convert();
  // A PDF failure leaves both targets untouched.
  if (!out.Ok()) return out;
  // The HTML is committed before the XML, and a failed HTML commit does not stop the attempt on
  // the XML.
  if (!html.Commit(&why)) couldntWrite(files.htmlPath, why);
  if (withXml && !xml.Commit(&why)) couldntWrite(files.xmlPath, why);
  return out;
}

}  // namespace cv::xr9

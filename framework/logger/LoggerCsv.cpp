#include "LoggerCsv.h"

#include "AtomicFile.h"
#include "CsvCell.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"

namespace cv::logger {

namespace {

void Field(std::string& out, const std::string& text, char separator) {
  out += cv::CsvCell(text, separator);
  out += separator;
}

}  // namespace

std::string WriteCSVHeader(const TLoggerDownload& d, const TLoggerCsvStyle& style) {
  const char s = style.listSeparator;
  const std::string timeColumns = d.timeColumns ? std::string{' ', s, ' ', s} : std::string();
  std::string out;
  auto line = [&](int label, auto cell) {
    out += timeColumns;
    Field(out, cv::Msg(label), s);
    for (const TLoggerMemory& m : d.memories) Field(out, cell(m), s);
    out += '\n';
  };
  namespace h = cv::msg::shown;
  line(h::CsvNum, [](const TLoggerMemory& m) { return " " + std::to_string(m.number); });
  line(h::CsvName, [](const TLoggerMemory& m) { return " " + std::string(m.name); });
  line(h::CsvBand, [](const TLoggerMemory& m) { return " " + std::string(BandName(m.band)); });
  // " %6.2f" inside the field's own leading blank: 175.25 MHz is two blanks and the number.
  line(h::CsvFreq, [&](const TLoggerMemory& m) {
    return "  " + cv::PrintfFixed(m.frequency, 6, 2, style.decimalSeparator);
  });
  if (d.timeColumns) {
    out += cv::Msg(h::CsvTime);
    out += s;
    out += cv::Msg(h::CsvDay);
    out += s;
  }
  Field(out, cv::Msg(h::CsvLevel), s);
  for (const TLoggerMemory& m : d.memories)
    Field(out, " " + MeasureText(m.measure, *d.family) + " " + UnitName(m.units, m.measure, *d.family), s);
  out += '\n';
  return out;
}

std::string CsvFileText(const TLoggerDownload& d, const TPTable& testPoints, const TLoggerCsvStyle& style,
                        const TLoggerReport* report) {
  const char s = style.listSeparator;
  namespace h = cv::msg::shown;
  // "##" marks the lines a spreadsheet reads as comments; the words are the session's language's.
  std::string out = "## " + cv::Msg(cv::msg::xr9rep::GeneratedBy) + " " + style.date + "(" + style.time + ")\n";
  if (report) {
    // Each line one cell: a separator, quote or line break typed into the sheet cannot split it.
    for (const std::string& line :
         {"## " + cv::Msg(h::CsvId) + report->identification, "## " + cv::Msg(h::CsvClient) + report->client,
          "## " + cv::Msg(h::CsvEquipment) + report->equipment, "## " + cv::Msg(h::CsvObs) + report->observations})
      out += cv::CsvCell(line, s) + "\n";
  }
  out += WriteCSVHeader(d, style);
  for (int t = 0; t < d.TPCount(); ++t) {
    if (d.timeColumns) {
      // Both time fields are always written, so the values stay under their headings.
      std::string time, day;
      SplitTimeStamp(d.timeStamps[t], time, day);
      Field(out, time, s);
      Field(out, day, s);
    }
    Field(out, testPoints[d.wantedTPs[t]].name, s);
    for (int m = 0; m < d.MemoryCount(); ++m) Field(out, d.cells[m][t], s);
    out += '\n';
  }
  return out;
}

CsvSave SaveCsvText(const std::string& path, const std::string& text, std::string& error) {
  const cv::SaveResult saved = cv::WriteFileAtomically(path, text, &error);
  switch (saved) {
    case cv::SaveResult::Saved: return CsvSave::Saved;
    case cv::SaveResult::NotCreated: return CsvSave::NotOpened;
    case cv::SaveResult::NotWritten: break;
  }
  return CsvSave::NotWritten;
}

}  // namespace cv::logger

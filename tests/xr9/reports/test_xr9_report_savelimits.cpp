// The report's files under file-size limits: the HTML and XML files saved under every limit of
// the save table are whole, or their old content stays; the sheets' report command leaves no file
// of its own behind a failure.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "AppServices.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "SystemReason.h"
#include "Text1252.h"
#include "SheetCommands.h"

#include "SaveLimits.h"
#include "Xr9CertFixture.h"

using namespace cv::xr9;

namespace {

std::string Data(const std::string& name) { return xr9test::GoldenPath("reports/" + name); }

// True when the report's errors name no failure of `path`'s file.
bool Written(const ReportOutcome& out, const std::string& path) {
  const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  for (const std::string& e : out.errors)
    if (e.find(name) != std::string::npos) return false;
  return true;
}

}  // namespace

TEST(Xr9ReportSaveLimits, HtmlAndXmlFilesAreWholeOrOld) {
  const std::string ini = xr9test::ReadText(Data("terr_sections.ini")) + xr9test::ReadText(Data("cert_sat_sections.ini"));
  xr9test::CertRun run(cvsim::xr9img::DataLogFile(xr9test::SatCertLog()), xr9test::SatCertRoles(), ini);
  const TReportFiles names = ReportFileNames(run.dir.Path("cert.pdf"));
  // The conversion to PDF has a table of its own; here it is left out.
  auto generate = [&](const std::string& which) {
    TReportFiles files = names;
    const ReportOutcome out = GenerateReport(run.ctl, run.slot, files, 0, [](const std::function<void()>&) {});
    return Written(out, which);
  };
  {
    SCOPED_TRACE("HTML");
    cvtest::ExpectWholeOrOldFile(names.htmlPath, [&] { return generate(names.htmlPath); });
  }
  {
    SCOPED_TRACE("XML");
    cvtest::ExpectWholeOrOldFile(names.xmlPath, [&] { return generate(names.xmlPath); });
  }
}

// The sheets' report command under a file-size limit: the probes make empty files where none
// stood, and a report that then fails takes away those no save filled; the report's files are
// replaced together or not at all, so files that stood before keep their own contents even when
// only the PDF failed after the HTML and XML texts were written whole.
TEST(Xr9ReportSaveLimits, AFailedReportLeavesNoFileItMadeAndKeepsEarlierOnes) {
  cv::RecordingPrompter prompter;
  const std::string ini = xr9test::ReadText(Data("terr_sections.ini")) + xr9test::ReadText(Data("cert_sat_sections.ini"));
  xr9test::CertRun run(cvsim::xr9img::DataLogFile(xr9test::SatCertLog()), xr9test::SatCertRoles(), ini);
  const QStringList names = {"cert.htm", "cert.pdf", "cert.xml"};
  auto path = [&](const QString& name) { return run.dir.filePath(name).toStdString(); };
  auto report = [&] {
    cv::RecordingFileChooser chooser;
    chooser.saveAnswers = {run.dir.filePath("cert.pdf")};
    prompter.shown.clear();
    return RunSheetReport(nullptr, run.ctl, run.slot, 0, true, QString());
  };
  ASSERT_TRUE(report()) << "the report fails without a limit";
  std::vector<size_t> whole;
  for (const QString& n : names) whole.push_back(cvtest::FileBytes(path(n)).size());
  ASSERT_GT(whole[1], std::max(whole[0], whole[2])) << "the PDF is the largest file";
  const std::string old = "an earlier report, which a failed one must leave alone\n";
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  struct Limit {
    const char* name;
    rlim_t bytes;
    QString told;  // what the box says failed, and why
  } limits[] = {{"every file too large", 64, "Couldn't write file cert.htm: " + tooLarge},
                {"only the PDF too large", rlim_t(std::max(whole[0], whole[2]) + 1),
                 "The PDF document " + run.dir.filePath("cert.pdf") + " could not be made: " + tooLarge + "\n"}};
  for (const Limit& limit : limits) {
    for (bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(limit.name) + (earlier ? ", earlier files" : ", no earlier file"));
      for (const QString& n : names) {
        QFile::remove(run.dir.filePath(n));
        if (earlier) std::ofstream(path(n), std::ios::binary) << old << n.toStdString();
      }
      bool made = true;
      {
        cvtest::FileSizeLimit fence(limit.bytes);
        made = report();
      }
      EXPECT_FALSE(made);
      ASSERT_FALSE(prompter.shown.empty());
      EXPECT_EQ(prompter.shown.back().caption, "Error");
      const QString box = prompter.shown.back().text;
      EXPECT_TRUE((box + "\n").startsWith("The report was not generated:\n" + limit.told)) << box.toStdString();
      for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        if (earlier)
          EXPECT_EQ(cvtest::FileBytes(path(n)), old + n.toStdString());
        else
          EXPECT_FALSE(QFile::exists(run.dir.filePath(n)));
      }
      const QStringList left = QDir(run.dir.filePath(".")).entryList({"cert.*"}, QDir::Files | QDir::Hidden);
      EXPECT_EQ(left.size(), earlier ? 3 : 0) << left.join(", ").toStdString();
    }
  }
}

// In a Spanish session the box says in Spanish why the PDF document could not be made.
TEST(Xr9ReportSaveLimits, ThePdfsReasonIsInTheSessionsLanguage) {
  cv::RecordingPrompter prompter;
  const std::string ini = xr9test::ReadText(Data("terr_sections.ini")) + xr9test::ReadText(Data("cert_sat_sections.ini"));
  xr9test::CertRun run(cvsim::xr9img::DataLogFile(xr9test::SatCertLog()), xr9test::SatCertRoles(), ini);
  auto report = [&] {
    cv::RecordingFileChooser chooser;
    chooser.saveAnswers = {run.dir.filePath("cert.pdf")};
    prompter.shown.clear();
    return RunSheetReport(nullptr, run.ctl, run.slot, 0, true, QString());
  };
  ASSERT_TRUE(report());
  const size_t texts = std::max(cvtest::FileBytes(run.dir.filePath("cert.htm").toStdString()).size(),
                                cvtest::FileBytes(run.dir.filePath("cert.xml").toStdString()).size());
  ASSERT_TRUE(cv::LoadLanguageTable(CV_BIN_DIR "/XR9Tools.esp"));
  const QString spanish = cv::From1252(cv::SystemReason(EFBIG));
  bool made = true;
  {
    cvtest::FileSizeLimit fence(rlim_t(texts + 1));  // the HTML and XML fit, the PDF does not
    made = report();
  }
  cv::ResetLanguageTable();
  EXPECT_FALSE(made);
  ASSERT_FALSE(prompter.shown.empty());
  const QString box = prompter.shown.back().text;
  EXPECT_TRUE(box.contains("PDF")) << box.toStdString();
  EXPECT_TRUE(box.contains(": " + spanish)) << box.toStdString();
  EXPECT_FALSE(box.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << box.toStdString();
}

// A print job onto the print dialog's file printer whose pages never began: the file stays as it
// was (or is not made) and the box says why.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "PrintFailure.h"
#include "PrintOutput.h"
#include "SaveLimits.h"

TEST(PrintOutput, PagesThatNeverBeganWriteNoFileAndTheBoxSaysWhy) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString earlier = folder.filePath("earlier.pdf"), fresh = folder.filePath("fresh.pdf");
  {
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 the earlier report\n");
  }
  struct Row {
    QString file;
    bool earlier;
  } rows[] = {{earlier, true}, {fresh, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file.toStdString());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(r.file);
    cv::PrintOutput job(printer);
    // A painter already at work elsewhere cannot begin on the job's pages.
    QImage elsewhere(8, 8, QImage::Format_RGB32);
    QPainter p(&elsewhere);
    EXPECT_FALSE(job.Begin(p));
    const cv::PrintResult result = job.End(p);
    EXPECT_EQ(result, cv::PrintResult::PagesNotBegun);
    EXPECT_EQ(cv::PrintFailureText(job, result),
              "Couldn't print to file " + r.file.toStdString() + ": the pages could not be begun" +
                  (r.earlier ? ". The earlier file of that name is left as it was" : ""));
    EXPECT_TRUE(p.isActive()) << "the other painter's work was ended";
  }
  EXPECT_EQ(cvtest::FileBytes(earlier.toStdString()), "%PDF-1.4 the earlier report\n");
  EXPECT_FALSE(QFile::exists(fresh));
}

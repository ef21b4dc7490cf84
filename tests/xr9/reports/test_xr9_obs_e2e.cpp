// The certificate's observations through the program's own forms: a data-logger file loaded from
// disk in the data-logger dialog, the roles picked in the measurement sheet, REPORTS, and every
// observations question answered with input posted as the window system posts it. What the
// certificate's HTML, XML and PDF print is each section's answer of this run, and no file an
// earlier run left; typed text is not dropped by Esc or the close box without a question.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "AppServices.h"
#include "AskObsDlg.h"
#include "DataLoggerDlg.h"
#include "DataLoggerSheetDlg.h"
#include "FileDialogs.h"
#include "HeldInput.h"
#include "HostForm.h"
#include "OutsideTools.h"
#include "RecordingOpener.h"
#include "RefusingWorkDir.h"
#include "Registry.h"
#include "StartDir.h"
#include "WorkingDirTraps.h"
#include "Xr9DlFixture.h"
#include "Xr9Equip.h"
#include "Xr9HostFiles.h"

using namespace cv::xr9;

namespace {

constexpr const char* kLeftover = "left by an earlier run";

// Answers each observations question as it opens, once, with `act`.
class EachQuestion {
 public:
  explicit EachQuestion(std::function<void(TDataLoggerAskObsDlg&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = dynamic_cast<TDataLoggerAskObsDlg*>(QApplication::activeModalWidget());
      if (!d || d == current_) return;
      current_ = d;
      QObject::connect(d, &QDialog::finished, &timer_, [this] { current_ = nullptr; });
      ++asked;
      act_(*d);
    });
    timer_.start(5);
  }
  int asked = 0;

 private:
  std::function<void(TDataLoggerAskObsDlg&)> act_;
  QTimer timer_;
  QPointer<TDataLoggerAskObsDlg> current_;
};

class ObservationsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(base.isValid());
    // Read by the ordinary user a row becomes.
    ::chmod(base.path().toLocal8Bit().constData(), 0755);
    ASSERT_NO_FATAL_FAILURE(xr9test::UseHostFiles(base,
                                                  "[DLAvailableReports]\nCount=1\nReport0=(00) Certificate\n"
                                                  "[DLReportESP]\ntableAtt=border=1\n"));
    dl = base.filePath("CERT.DL");
    QFile f(dl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 20 DVB-T channels measuring LEVEL and MER at four test points: three sections.
    f.write(QByteArray::fromStdString(xr9test::DlBytes(xr9test::DlGrid(20, 4, {0, 4}))));
  }
  void TearDown() override { xr9test::ForgetHostFiles(); }

  // The certificate (kind 0) of the loaded file through the data-logger dialog and its sheet, the
  // observations questions answered by `answer`, saved as `pdf`. The equipment object starts in
  // the current folder, where the observations file goes.
  void Certificate(const QString& pdf, std::function<void(TDataLoggerAskObsDlg&)> answer) {
    HostForm host;
    TXR9Equip equip{&host.form, nullptr};
    TDataLoggerDlg d(&host.form, equip);
    ASSERT_TRUE(d.LoadSettings());
    chooser.openAnswers = {{dl}};
    d.findChild<QPushButton*>("ReadFromFileBtn")->click();
    auto* reports = d.findChild<QCheckBox*>("EnableReportsCheckBox");
    if (!reports->isChecked()) reports->click();
    auto* kinds = d.findChild<QComboBox*>("ReportsComboBox");
    kinds->setCurrentIndex(0);
    emit kinds->activated(0);
    ASSERT_EQ(d.CurrentReportKind(), 0);
    chooser.saveAnswers = {pdf};
    prompter.shown.clear();
    EachQuestion questions(std::move(answer));
    bool ran = false;
    QTimer::singleShot(0, &d, [&] {
      TDataLoggerSheetDlg* sheet = d.Sheet();
      if (!sheet) return;
      ran = true;
      // Head-end input and output, best and worst point of branch 1.
      const std::pair<int, int> picks[] = {{2, -1}, {3, -1}, {0, 0}, {1, 0}};
      for (int r = 0; r < 4; ++r) {
        for (auto [name, item] : {std::pair{QString("PM%1AttComboBox"), picks[r].first},
                                  std::pair{QString("PM%1BranchComboBox"), picks[r].second}}) {
          if (item < 0) continue;
          auto* c = sheet->findChild<QComboBox*>(name.arg(r));
          ASSERT_NE(c, nullptr) << name.arg(r).toStdString();
          c->setCurrentIndex(item);
          emit c->activated(item);
        }
      }
      sheet->findChild<QPushButton*>("ReportsBtn")->click();
      sheet->done(0);
    });
    d.ViewBtnClick();
    EXPECT_TRUE(ran) << "the sheet was not shown";
    asked = questions.asked;
  }

  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<none>");
  }
  QString Boxes() const {
    QStringList l;
    for (const auto& s : prompter.shown) l << s.caption + ": " + s.text;
    return l.join('|');
  }

  QTemporaryDir base;
  QString dl;
  cv::RecordingPrompter prompter;
  cv::RecordingFileChooser chooser;
  RecordingOpener opener;
  int asked = 0;
};

}  // namespace

// A read-only working folder holding an observations file another user or an earlier run left:
// whichever way the three questions are answered, no section prints that file, and the box after
// the report says the file stayed.
TEST_F(ObservationsEndToEnd, AFileThatCannotBeRemovedIsNeverPrinted) {
  struct Way {
    const char* name;
    std::function<void(TDataLoggerAskObsDlg&)> answer;
    std::deque<cv::MsgAnswer> boxes;  // answers of the boxes the questions show
  } ways[] = {
      {"NO OBSERVATIONS", [](TDataLoggerAskObsDlg& d) { cvtest::QueueClick(d.findChild<QPushButton*>("NoObsBtn")); }, {}},
      {"Esc", [](TDataLoggerAskObsDlg& d) { cvtest::QueueKey(&d, Qt::Key_Escape); }, {}},
  };
  for (Way& way : ways) {
    SCOPED_TRACE(way.name);
    QTemporaryDir parent;
    QString out, obsFile;
    {
      cvtest::ReadOnlyWorkDirWithLeftover folder(parent.path(), {kObservationsFile});
      if (!folder.skipReason.empty()) GTEST_SKIP() << folder.skipReason;
      obsFile = parent.filePath("readonly/") + kObservationsFile;
      out = parent.filePath("tmp/cert");
      cv::SetRegistryFile(parent.filePath("tmp/registry.ini").toStdString());  // the user's own
      prompter.answers = way.boxes;
      ASSERT_NO_FATAL_FAILURE(Certificate(out + ".pdf", way.answer));
    }
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(Read(obsFile).contains(kLeftover)) << "the file was removed: the folder did not hold it";
    ASSERT_TRUE(QFile::exists(out + ".pdf")) << Boxes().toStdString();
    for (const QString& text : {Read(out + ".htm"), Read(out + ".xml"), outside::PdfText(out + ".pdf")}) {
      EXPECT_FALSE(text.contains(kLeftover)) << text.toStdString();
      EXPECT_FALSE(text.contains("Amplifier replaced"));
    }
    EXPECT_EQ(outside::XPathCount(out + ".xml", "//OBSERVACIONES"), 0);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "The report was generated successfully:\n" + out + ".pdf\n\n" +
                                              "The observations file " + obsFile + " could not be removed: " +
                                              QString::fromLocal8Bit(std::strerror(EACCES)) +
                                              "\nThe report holds only the observations given for it.");
    EXPECT_EQ(prompter.shown.back().icon, cv::MsgIcon::Warning);
  }
}

// A program folder that takes no file (read-only, another user's): DONE keeps the observations in
// the private folder, and every section of the certificate prints them, never a file an earlier
// run left there. No box says they could not be saved.
TEST_F(ObservationsEndToEnd, AProgramFolderThatTakesNoFileStillCarriesTheObservations) {
  struct Row {
    const char* name;
    bool leftover;
  } rows[] = {{"no earlier file", false}, {"an earlier run's file it cannot remove", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir parent;
    QString out;
    int n = 0;
    {
      std::optional<cvtest::ReadOnlyWorkDirWithLeftover> folder;
      folder.emplace(parent.path(), std::initializer_list<const char*>{row.leftover ? kObservationsFile : nullptr});
      if (!folder->skipReason.empty()) GTEST_SKIP() << folder->skipReason;
      ASSERT_FALSE(cvtest::RefusingWorkDir::TakesFiles()) << "the folder takes files";
      out = parent.filePath("tmp/cert");
      cv::SetRegistryFile(parent.filePath("tmp/registry.ini").toStdString());
      ASSERT_NO_FATAL_FAILURE(Certificate(out + ".pdf", [&](TDataLoggerAskObsDlg& d) {
        d.findChild<QPlainTextEdit*>("ObsMemo")->setPlainText(QString("Mast %1 moved north").arg(++n));
        cvtest::QueueClick(d.findChild<QPushButton*>("DoneBtn"));
      }));
    }
    EXPECT_EQ(asked, 3);
    ASSERT_TRUE(QFile::exists(out + ".pdf")) << Boxes().toStdString();
    EXPECT_FALSE(Boxes().contains("could not be saved")) << Boxes().toStdString();
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.shown.back().text.startsWith("The report was generated successfully:\n" + out + ".pdf"));
    EXPECT_EQ(outside::XPathCount(out + ".xml", "//OBSERVACIONES"), 3);
    const QString html = Read(out + ".htm"), xml = Read(out + ".xml"), pdf = outside::PdfText(out + ".pdf").simplified();
    for (int s = 1; s <= 3; ++s) {
      const QString typed = QString("Mast %1 moved north").arg(s);
      EXPECT_TRUE(html.contains("<br>" + typed + "\n")) << s;
      EXPECT_TRUE(xml.contains(typed)) << s;
      EXPECT_TRUE(pdf.contains(typed)) << s;
    }
    for (const QString& text : {html, xml, pdf}) EXPECT_FALSE(text.contains(kLeftover));
  }
}

// Text typed in a question and then Esc or the close box: the question asks whether to save it.
// Yes prints it in the section, No leaves the section without it, Cancel keeps the text there.
TEST_F(ObservationsEndToEnd, EscAndTheCloseBoxAskBeforeTypedTextGoes) {
  StartDir start;
  struct Row {
    const char* name;
    bool closeBox;
    cv::MsgAnswer answer;
    bool printed;
  } rows[] = {{"Esc, Yes", false, cv::MsgAnswer::Yes, true},
              {"close box, Yes", true, cv::MsgAnswer::Yes, true},
              {"Esc, No", false, cv::MsgAnswer::No, false},
              {"close box, Cancel, then DONE", true, cv::MsgAnswer::Cancel, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int n = 0;
    prompter.answers = {row.answer, row.answer, row.answer};
    const QString out = start.filePath(QString("cert%1").arg(&row - rows));
    ASSERT_NO_FATAL_FAILURE(Certificate(out + ".pdf", [&](TDataLoggerAskObsDlg& d) {
      auto* memo = d.findChild<QPlainTextEdit*>("ObsMemo");
      memo->setFocus();
      memo->setPlainText(QString("Section %1 mast north").arg(++n));
      if (row.closeBox)
        cvtest::QueueCloseRequest(&d);
      else
        cvtest::QueueKey(&d, Qt::Key_Escape);
      // Cancel went back to the text: it is still there for DONE.
      if (row.answer == cv::MsgAnswer::Cancel) cvtest::QueueClick(d.findChild<QPushButton*>("DoneBtn"));
    }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(prompter.shown.size(), 4u) << Boxes().toStdString();
    for (int q = 0; q < 3 && q + 1 < int(prompter.shown.size()); ++q) {
      EXPECT_EQ(prompter.shown[size_t(q)].caption, "Observations?");
      EXPECT_EQ(prompter.shown[size_t(q)].buttons, cv::MsgYes | cv::MsgNo | cv::MsgCancel);
      EXPECT_EQ(prompter.shown[size_t(q)].text,
                "The observations typed are not saved yet. Save them for the report?\n"
                "No generates the report without them.");
    }
    EXPECT_EQ(prompter.shown.back().text, "The report was generated successfully:\n" + out + ".pdf");
    EXPECT_EQ(outside::XPathCount(out + ".xml", "//OBSERVACIONES"), row.printed ? 3 : 0);
    const QString html = Read(out + ".htm"), pdf = outside::PdfText(out + ".pdf").simplified();
    for (int s = 1; s <= 3; ++s) {
      const QString typed = QString("Section %1 mast north").arg(s);
      EXPECT_EQ(html.contains("<br>" + typed + "\n"), row.printed) << s;
      EXPECT_EQ(pdf.contains(typed), row.printed) << s;
    }
  }
}

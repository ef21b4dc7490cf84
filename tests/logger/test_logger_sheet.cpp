// The result sheet: paging, the equipment text, the logo, and the printed report read back from
// a PDF.
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPageSize>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <QKeyEvent>
#include <QStyle>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "AccessKeys.h"
#include "AppServices.h"
#include "CsvReadBack.h"
#include "Csvview.h"
#include "HeldInput.h"
#include "Datalogsheetdlg.h"
#include "Datalogtpdlg.h"
#include "FileDialogPresses.h"
#include "FileSizeLimit.h"
#include "ModalHelper.h"
#include "NamelessNodes.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Text1252.h"
#include "LoggerFixture.h"
#include "LogoImage.h"
#include "PressGate.h"
#include "PrintToFileChecks.h"
#include "Registry.h"
#include "Separators.h"

namespace {

// A download of `memories` x `tps` with cells "m<k>t<j>" of the ordinals.
std::shared_ptr<cv::logger::TLoggerDownload> MakeDownload(int memories, int tps, bool timeColumns) {
  auto d = std::make_shared<cv::logger::TLoggerDownload>();
  d->timeColumns = timeColumns;
  for (int k = 0; k < memories; ++k) {
    d->wantedMemories.push_back(k);
    cv::logger::TLoggerMemory m;
    m.number = static_cast<uint8_t>(k + 1);
    std::snprintf(m.name, sizeof m.name, "N%03u", static_cast<unsigned>(k + 1) % 1000u);
    m.band = k % 2 ? 'S' : 'T';
    m.frequency = k % 2 ? 1200.0f + k : 175.25f + k;
    m.measure = k % 2 ? 4 : 0;
    m.units = k % 2 ? 5 : 0;
    d->memories.push_back(m);
  }
  for (int j = 0; j < tps; ++j) {
    d->wantedTPs.push_back(j);
    d->timeStamps.push_back(timeColumns ? "10:" + std::to_string(10 + j % 50) + ":00,03/04/05" : "");
  }
  d->cells.assign(memories, std::vector<std::string>(tps));
  for (int k = 0; k < memories; ++k)
    for (int j = 0; j < tps; ++j) d->cells[k][j] = "m" + std::to_string(k + 1) + "t" + std::to_string(j + 1);
  return d;
}

}  // namespace

class LoggerSheet : public LoggerSim {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoggerSim::SetUp());
    cv::SetRegistryFile(start.Path("registry.ini"));
  }
  void TearDown() override {
    sheet.reset();
    cv::SetRegistryFile("");
    LoggerSim::TearDown();
  }
  TDataLoggerSheetDlg& Open(int memories, int tps, bool timeColumns = true) {
    dlg->Logger().download = MakeDownload(memories, tps, timeColumns);
    sheet = std::make_unique<TDataLoggerSheetDlg>(dlg.get(), equip.get());
    grid = sheet->findChild<QTableWidget*>("StringGrid");
    return *sheet;
  }
  QString Cell(int row, int column) const { return grid->item(row, column)->text(); }
  void Press(const char* button) { sheet->findChild<QToolButton*>(button)->click(); }
  // Print All prints to `pdf` as the print dialog's PDF printer does.
  void PrintsTo(const QString& pdf) {
    sheet->confirmPrint = [pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
  }

  std::unique_ptr<TDataLoggerSheetDlg> sheet;
  QTableWidget* grid = nullptr;
};

TEST_F(LoggerSheet, FiveMemoriesByThreeTestPointsFillTheirCellsAndNothingMoves) {
  Open(5, 3);
  EXPECT_EQ(grid->rowCount(), 23);
  EXPECT_EQ(grid->columnCount(), 11);
  EXPECT_EQ(grid->columnWidth(1), 100);
  EXPECT_EQ((QStringList{Cell(0, 1), Cell(1, 1), Cell(2, 1), Cell(3, 1), Cell(4, 1)}),
            (QStringList{"NUM:", "NAME:", "BAND:", "FREQ:", "LEVEL:"}));
  EXPECT_EQ((QStringList{Cell(0, 2), Cell(1, 2), Cell(2, 2), Cell(3, 2), Cell(4, 2)}),
            (QStringList{"1", "N001", "TER", QString("175") + QChar(cv::ShownDecimalSeparator()) + "25", "LEVEL(dBuV)"}));
  EXPECT_EQ(Cell(2, 3), "SAT");
  EXPECT_EQ(Cell(4, 3), "BER(QPSK)");
  EXPECT_EQ(Cell(5, 0), "TP1");
  EXPECT_EQ(Cell(5, 1), "10:10:00,03/04/05");
  for (int r = 5; r < 23; ++r)
    for (int c = 2; c < 11; ++c) {
      const bool filled = r <= 7 && c <= 6;
      EXPECT_EQ(Cell(r, c).isEmpty(), !filled) << r << "," << c;
      if (filled) {
        EXPECT_EQ(Cell(r, c), QString("m%1t%2").arg(c - 1).arg(r - 4));
      }
    }
  for (const char* b : {"RightOneBtn", "RightPageBtn", "DownOneBtn", "DownPageBtn", "LeftOneBtn", "UpOneBtn"}) {
    Press(b);
    EXPECT_EQ(sheet->FirstMemory(), 1) << b;
    EXPECT_EQ(sheet->FirstTP(), 1) << b;
  }
}

TEST_F(LoggerSheet, PagingRules) {
  struct Row {
    const char* name;
    int memories, tps;
    int startMemory, startTP;  // reached with Right One / Down One first
    const char* button;
    int presses;
    int memory, tp;
  } rows[] = {
      {"Right One stops at 12", 20, 3, 1, 1, "RightOneBtn", 15, 12, 1},
      {"Right Page 1 to 10", 20, 3, 1, 1, "RightPageBtn", 1, 10, 1},
      {"Right Page 10 to 19, no further", 20, 3, 1, 1, "RightPageBtn", 3, 19, 1},
      {"Left Page from 5 to 1", 20, 3, 5, 1, "LeftPageBtn", 1, 1, 1},
      {"Left Page from 12 to 3", 20, 3, 12, 1, "LeftPageBtn", 1, 3, 1},
      {"Left One stops at 1", 20, 3, 3, 1, "LeftOneBtn", 5, 1, 1},
      {"Down One stops at T - 17", 40, 40, 1, 1, "DownOneBtn", 30, 1, 23},
      {"Down Page 1 to 19 to 37", 40, 40, 1, 1, "DownPageBtn", 3, 1, 37},
      {"Up Page from 5 to 1", 40, 40, 1, 5, "UpPageBtn", 1, 1, 1},
      {"Up One stops at 1", 40, 40, 1, 3, "UpOneBtn", 4, 1, 1},
  };
  for (const Row& r : rows) {
    Open(r.memories, r.tps);
    for (int i = 1; i < r.startMemory; ++i) Press("RightOneBtn");
    for (int i = 1; i < r.startTP; ++i) Press("DownOneBtn");
    ASSERT_EQ(sheet->FirstMemory(), r.startMemory) << r.name;
    ASSERT_EQ(sheet->FirstTP(), r.startTP) << r.name;
    for (int i = 0; i < r.presses; ++i) Press(r.button);
    EXPECT_EQ(sheet->FirstMemory(), r.memory) << r.name;
    EXPECT_EQ(sheet->FirstTP(), r.tp) << r.name;
    EXPECT_EQ(Cell(0, 2), QString::number(r.memory)) << r.name;
    EXPECT_EQ(Cell(5, 0), QString("TP%1").arg(r.tp)) << r.name;
    EXPECT_EQ(Cell(5, 2), QString("m%1t%2").arg(r.memory).arg(r.tp)) << r.name;
  }
}

TEST_F(LoggerSheet, EquipmentTextTakesVersionAndSerial) {
  Profile([](cvsim::Corvane3Profile& p) {
    p.version = "v2.45";
    p.On("*?I20A01000009", [](const std::string&) { return cvsim::Answer::Reply("*I2414243FF4445464748"); });
  });
  sim->ClearTraffic();
  Open(2, 2);
  EXPECT_EQ(sheet->findChild<QLabel*>("InfoEquipLabel")->text(), " V2.45. Serial: ABC");
  // The sheet's own lines, in order (the equipment's wake line may be logged late under load).
  std::vector<std::string> lines = sim->Lines();
  lines.erase(std::remove(lines.begin(), lines.end(), "*"), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"*?VE", "*7205&", "*?I20A01000009"}));
  // Of a reply in either case, only the digits of the nine bytes asked for are read: what the
  // meter writes after them is not the serial number.
  for (const char* reply : {"*I2534E313233343536374142", "*i2534e313233343536374142"}) {
    Profile([reply](cvsim::Corvane3Profile& p) {
      p.On("*?I20A01000009", [reply](const std::string&) { return cvsim::Answer::Reply(reply); });
    });
    Open(2, 2);
    EXPECT_EQ(sheet->findChild<QLabel*>("InfoEquipLabel")->text(), " V2.45. Serial: SN1234567") << reply;
  }
  // A register reply a byte short (the nine bytes asked for take 18 digits) is asked again, and
  // left out when it stays so; the version is what follows the echo, whatever its shape.
  Profile([](cvsim::Corvane3Profile& p) {
    p.On("*?I20A01000009", [](const std::string&) { return cvsim::Answer::Reply("*I2414243FF444546474"); });
  });
  for (const char* version : {"V22.45", "V10.02", "V2.10 B", "2.00 B01", "1.14-0312", "2.5"}) {
    SCOPED_TRACE(version);
    Profile([&](cvsim::Corvane3Profile& p) { p.version = version; });
    sim->ClearTraffic();
    Open(2, 2);
    EXPECT_EQ(sheet->findChild<QLabel*>("InfoEquipLabel")->text(), QString(" ") + version + ". Serial: ");
    lines = sim->Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?I20A01000009"), 3);
    // The line printed on the report is kept: the serial's replies out of form are doubt, so the
    // version taken at one ask before them is asked again before the line is shown.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?VE"), 2);
  }
  // From the simulator's register store, and with an instrument that does not answer.
  Profile([](cvsim::Corvane3Profile& p) {
    p.Remove("*?I20A01000009");
    p.version = "v2.45";
  });
  Open(2, 2);
  EXPECT_EQ(sheet->findChild<QLabel*>("InfoEquipLabel")->text(), " V2.45. Serial: CV3-0427");
  QuickSilence();
  sim->SetFaults({.silent = true});
  Open(2, 2);
  EXPECT_EQ(sheet->findChild<QLabel*>("InfoEquipLabel")->text(), ". Serial: ");
}

// The logo picker (Insert Logo) starts in the working directory and removes, renames and moves
// nothing: Delete, F2 and the context menu, however reached, on a picture and a folder, every
// question answered "Yes", and the picture dragged onto the folder.
TEST_F(LoggerSheet, TheLogoPickerDeletesAndRenamesNothing) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(start.filePath("victim.png")));
  ASSERT_TRUE(QDir(start.path()).mkdir("folder"));
  ASSERT_TRUE(picture.save(start.filePath("folder/inside.png")));
  Open(2, 2);
  QString shown, startedIn;
  cvtest::FileDialogPresses presses;
  cvtest::WhenModal<QFileDialog>([&](QFileDialog* d) {
    shown = d->objectName();
    startedIn = d->directory().absolutePath();
    presses = cvtest::PressToDeleteAndRename(d, {"victim.png", "folder"});
    d->reject();
  });
  sheet->findChild<QAction*>("InsertLogo")->trigger();
  EXPECT_EQ(shown, "OpenPictureDlg");
  EXPECT_EQ(QDir(startedIn).canonicalPath(), QDir(start.path()).canonicalPath());
  cvtest::ExpectNothingOffered(presses, {"victim.png", "folder"});
  EXPECT_TRUE(QFile::exists(start.filePath("victim.png")));
  EXPECT_TRUE(QFile::exists(start.filePath("folder/inside.png")));
  EXPECT_TRUE(sheet->findChild<TLogoImage*>("LogoImage")->Picture().isNull());
}

TEST_F(LoggerSheet, LogoPathFromTheRegistry) {
  const QString png = start.filePath("logo.png");
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(png));
  {
    auto key = cv::RegKey::Open(kDataLoggerKey, true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteString("Other", "kept"));
    ASSERT_TRUE(key->WriteString("Logo", start.Path("gone.png")));
  }
  Open(2, 2);
  auto* logo = sheet->findChild<TLogoImage*>("LogoImage");
  EXPECT_TRUE(logo->Picture().isNull()) << "a stored path that no longer exists leaves the empty logo";
  EXPECT_TRUE(prompter.shown.empty());

  sheet->chooseLogoFile = [&]() { return png; };
  sheet->InsertLogoClick();
  EXPECT_FALSE(logo->Picture().isNull());
  EXPECT_EQ(TDataLoggerSheetDlg::ReadLogoPath(), png.toStdString());
  std::string other;
  cv::RegKey::Open(kDataLoggerKey, false)->ReadString("Other", other);
  EXPECT_EQ(other, "kept");
  Open(2, 2);
  EXPECT_EQ(sheet->findChild<TLogoImage*>("LogoImage")->Picture().size(), QSize(40, 20));

  // A store that cannot be written: the box, and the logo for this sheet only.
  cv::SetRegistryFile(start.Path("logo.png/registry.ini"));
  const QString other2 = start.filePath("logo2.png");
  picture.save(other2);
  sheet->chooseLogoFile = [&]() { return other2; };
  sheet->InsertLogoClick();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "CvTools Error");
  EXPECT_EQ(prompter.shown[0].text, "Unable to save data to the Registry");
  EXPECT_FALSE(sheet->findChild<TLogoImage*>("LogoImage")->Picture().isNull());
  cv::SetRegistryFile(start.Path("registry.ini"));
  EXPECT_EQ(TDataLoggerSheetDlg::ReadLogoPath(), png.toStdString());
}

TEST_F(LoggerSheet, PrintAllCaptionFollowsLayoutPrinterAndFont) {
  Open(20, 40, false);
  auto* print = sheet->findChild<QPushButton*>("PrintAllBtn");
  auto* layout = sheet->findChild<QComboBox*>("LayoutCombo");
  auto* font = sheet->findChild<QPushButton*>("FontBtn");
  EXPECT_EQ(layout->count(), 2);
  EXPECT_EQ(layout->itemText(0), "Print TP in rows");
  EXPECT_EQ(font->text(), "Arial 8");
  QPrinter& p = sheet->Printer();
  p.setResolution(300);
  p.setPageSize(QPageSize(QPageSize::A4));
  p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  sheet->showPrinterSetup = [](QPrinter&) { return true; };
  sheet->PrintSetupBtnClick();
  const int rows = sheet->Metrics().PageCount();
  EXPECT_EQ(print->text(), QString("&Print All (%1 pages)").arg(rows));
  EXPECT_TRUE(print->isEnabled());
  layout->setCurrentIndex(1);
  sheet->LayoutComboChange();
  EXPECT_NE(sheet->Metrics().PageCount(), rows);
  EXPECT_EQ(print->text(), QString("&Print All (%1 pages)").arg(sheet->Metrics().PageCount()));

  sheet->chooseFont = [](const QFont&) {
    QFont f("Times New Roman");
    f.setPointSize(16);
    return std::optional<QFont>(f);
  };
  const int before = sheet->Metrics().PageCount();
  sheet->FontBtnClick();
  EXPECT_EQ(font->text(), "Times New 16");
  EXPECT_GT(sheet->Metrics().PageCount(), before);

  p.setPageSize(QPageSize(QSizeF(60, 60), QPageSize::Millimeter));
  sheet->PrintSetupBtnClick();
  EXPECT_EQ(print->text(), "&Print All (?? pages)");
  EXPECT_FALSE(print->isEnabled());
}

namespace {

QString PdfText(const QString& pdf) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(pdftotext.waitForFinished(20000));
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace

// 20 memories by 40 test points on a page that holds 9 across and 35 down: 6 pages, each
// test-point page first with its three memory pages.
TEST_F(LoggerSheet, PrintsBothLayoutsToPdf) {
  struct Row {
    int layout;
    const char* name;
  } rows[] = {{0, "rows"}, {1, "columns"}};
  for (const Row& r : rows) {
    Open(20, 40, true);
    sheet->findChild<QLineEdit*>("IdentificationEdit")->setText("Job 17");
    sheet->findChild<QLineEdit*>("ClientEdit")->setText("ACME");
    QPrinter& p = sheet->Printer();
    p.setResolution(300);
    p.setFullPage(false);
    p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // 744 x 593 points: at 300 dpi and Arial 8, 9 memories across and 35 test points down.
    p.setPageSize(QPageSize(QSizeF(744, 593), QPageSize::Point, "logger", QPageSize::ExactMatch));
    sheet->findChild<QComboBox*>("LayoutCombo")->setCurrentIndex(r.layout);
    const cv::logger::TLoggerPrintMetrics m = sheet->Metrics();
    if (r.layout == 0) {
      EXPECT_EQ(m.ColumnsPerPage(), 9);
      EXPECT_EQ(m.RowsPerPage(), 35);
      EXPECT_EQ(m.PageCount(), 6);
    }
    const QString pdf = start.filePath(QString("%1.pdf").arg(r.name));
    sheet->confirmPrint = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
    sheet->PrintAllBtnClick();
    const QString text = PdfText(pdf);
    const int pages = m.PageCount();
    ASSERT_GT(pages, 1) << r.name;
    EXPECT_EQ(text.count('\f'), pages) << r.name;
    const QStringList pageTexts = text.split('\f');
    for (int i = 0; i < pages; ++i) {
      const QString& page = pageTexts[i];
      EXPECT_TRUE(page.contains(QString("Page %1 / %2").arg(i + 1).arg(pages))) << r.name << " page " << i + 1;
      EXPECT_TRUE(page.contains("DATALOGGER generated by CvTools")) << r.name;
      EXPECT_TRUE(page.contains("IDENTIFICATION:") && page.contains("Job 17")) << r.name;
      EXPECT_TRUE(page.contains("CLIENT:") && page.contains("ACME")) << r.name;
      EXPECT_TRUE(page.contains("Serial:")) << r.name;
      EXPECT_TRUE(page.contains("NUM:") && page.contains("LEVEL:")) << r.name;
    }
    // Which cells each page holds, in the order the pages come.
    int page = 0;
    auto check = [&](int tpPage, int memoryPage) {
      const int t0 = tpPage * m.RowsPerPage(), m0 = memoryPage * m.ColumnsPerPage();
      const QString& t = pageTexts[page++];
      const QString first = QString("m%1t%2").arg(m0 + 1).arg(t0 + 1);
      const QString last = QString("m%1t%2").arg(m0 + m.ColumnsOnPage(memoryPage)).arg(t0 + m.RowsOnPage(tpPage));
      EXPECT_TRUE(t.contains(first) && t.contains(last)) << r.name << " page " << page << ": " << first.toStdString();
      EXPECT_LT(t.indexOf(first), t.indexOf(last)) << r.name << " page " << page;
      EXPECT_FALSE(t.contains(QString("m%1t%2 ").arg(m0 + m.ColumnsOnPage(memoryPage) + 1).arg(t0 + 1)))
          << r.name << " page " << page;
      EXPECT_TRUE(t.contains(QString("TP%1").arg(t0 + 1))) << r.name << " page " << page;
      EXPECT_TRUE(t.contains(QString("N%1").arg(m0 + 1, 3, 10, QChar('0')))) << r.name << " page " << page;
    };
    if (r.layout == 0) {
      for (int i = 0; i < m.RowPageCount(); ++i)
        for (int j = 0; j < m.ColumnPageCount(); ++j) check(i, j);
    } else {
      for (int j = 0; j < m.ColumnPageCount(); ++j)
        for (int i = 0; i < m.RowPageCount(); ++i) check(i, j);
    }
    EXPECT_TRUE(sheet->findChild<QPushButton*>("SaveBtn")->isEnabled());
  }
}

TEST_F(LoggerSheet, APrintToAFileThatCannotBeWrittenSaysSo) {
  Open(5, 3);
  QString pdf;
  sheet->confirmPrint = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  cv::RecordingPrompter prompter;
  QTemporaryDir folder;
  cvtest::ExpectFailedPrintsToFileKeepTheOldFile(
      folder.path(),
      [&](const QString& file) {
        pdf = file;
        sheet->PrintAllBtnClick();
        EXPECT_TRUE(sheet->findChild<QPushButton*>("PrintAllBtn")->isEnabled());
      },
      [&] {
        QStringList shown;
        for (const auto& box : prompter.shown) shown << box.text;
        prompter.shown.clear();
        return shown;
      });
}

// Keyboard only: Tab and Shift+Tab leave the grid (the arrow keys walk its cells), Tab reaches
// every button, and each of Print All, Save All, Printer Setup and Close has its access key.
TEST_F(LoggerSheet, TabLeavesTheGridAndTheButtonsHaveAccessKeys) {
  Open(5, 3);
  sheet->Printer().setResolution(300);
  sheet->Printer().setPageSize(QPageSize(QPageSize::A4));
  sheet->showPrinterSetup = [](QPrinter&) { return true; };
  sheet->PrintSetupBtnClick();  // a page size the sheet fits: Print All on
  sheet->show();
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  QStringList reached;
  grid->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 30; ++i) {
    cvtest::QueueKey(sheet.get(), Qt::Key_Tab);
    cvtest::DrainEvents();
    if (QApplication::focusWidget() == grid) break;
    reached << QApplication::focusWidget()->objectName();
  }
  for (const char* name : {"PrintSetupBtn", "PrintAllBtn", "SaveBtn", "CloseBtn"})
    EXPECT_TRUE(reached.contains(name)) << name << " not reached by Tab from the grid: " << reached.join(' ').toStdString();
  grid->setFocus(Qt::TabFocusReason);
  cvtest::QueueKey(sheet.get(), Qt::Key_Backtab, Qt::ShiftModifier);
  cvtest::DrainEvents();
  EXPECT_NE(QApplication::focusWidget(), grid) << "Shift+Tab stays in the grid";

  int prints = 0, saves = 0, setups = 0;
  sheet->confirmPrint = [&](QPrinter&) { return ++prints, false; };
  sheet->chooseSaveFile = [&] { return ++saves, QString(); };
  sheet->showPrinterSetup = [&](QPrinter&) { return ++setups, false; };
  struct Row {
    const char* button;
    int* count;  // none: Close
  } rows[] = {{"PrintAllBtn", &prints}, {"SaveBtn", &saves}, {"PrintSetupBtn", &setups}, {"CloseBtn", nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    auto* b = sheet->findChild<QPushButton*>(row.button);
    ASSERT_TRUE(b->isEnabled());
    const Qt::Key key = cvtest::AccessKeyCode(b->text());
    ASSERT_NE(key, Qt::Key_unknown) << b->text().toStdString();
    grid->setFocus(Qt::TabFocusReason);
    cvtest::QueueKey(sheet.get(), key, Qt::AltModifier);
    cvtest::DrainEvents();
    QTest::qWait(300);  // an access key presses its button as a click drawn for a moment
    if (row.count)
      EXPECT_EQ(*row.count, 1);
    else
      EXPECT_FALSE(sheet->isVisible());
  }
}

// Enter typed in a field or the grid presses no button the person did not choose (the font
// dialog was the first auto-default one); Enter on a focused button still presses it.
TEST_F(LoggerSheet, EnterInAFieldPressesNoButton) {
  Open(5, 3);
  int fonts = 0, prints = 0, saves = 0, setups = 0;
  sheet->chooseFont = [&](const QFont&) { return ++fonts, std::optional<QFont>(); };
  sheet->confirmPrint = [&](QPrinter&) { return ++prints, false; };
  sheet->chooseSaveFile = [&] { return ++saves, QString(); };
  sheet->showPrinterSetup = [&](QPrinter&) { return ++setups, false; };
  sheet->show();
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  for (const char* name : {"IdentificationEdit", "ClientEdit", "CommentsEdit", "StringGrid"}) {
    SCOPED_TRACE(name);
    auto* field = sheet->findChild<QWidget*>(name);
    field->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) cvtest::QueueKey(sheet.get(), key);
    cvtest::DrainEvents();
    EXPECT_EQ(fonts + prints + saves + setups, 0) << "font " << fonts << ", print " << prints << ", save " << saves;
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
  }
  sheet->findChild<QPushButton*>("FontBtn")->setFocus(Qt::TabFocusReason);
  cvtest::QueueKey(sheet.get(), Qt::Key_Return);
  cvtest::DrainEvents();
  EXPECT_EQ(fonts, 1) << "Enter on the focused Font button";
}

// The print dialog may pick a page that takes no line of the sheet: Print All says nothing was
// printed instead of returning without a word.
TEST_F(LoggerSheet, PrintAllOnAPageThatTakesNoLineSaysNothingWasPrinted) {
  Open(5, 3);
  auto* print = sheet->findChild<QPushButton*>("PrintAllBtn");
  ASSERT_TRUE(print->isEnabled());
  const QString pdf = start.filePath("tiny.pdf");
  sheet->confirmPrint = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QSizeF(60, 60), QPageSize::Millimeter));
    return true;
  };
  sheet->show();
  cvtest::QueueClick(print);
  QDeadlineTimer deadline(10000);
  while (prompter.shown.empty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Nothing printed: the printer's page has no room for a line of the sheet");
  EXPECT_EQ(prompter.shown[0].caption, "DataLogger Error");
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(print->text().remove('&'), "Print All (?? pages)");
}

TEST_F(LoggerSheet, CancelledPrintPrintsNothingAndSaveAddsTheReport) {
  Open(3, 2);
  sheet->confirmPrint = [](QPrinter&) { return false; };
  sheet->PrintAllBtnClick();
  EXPECT_TRUE(sheet->findChild<QPushButton*>("PrintAllBtn")->isEnabled());
  EXPECT_TRUE(sheet->findChild<QPushButton*>("SaveBtn")->isEnabled());

  sheet->findChild<QLineEdit*>("IdentificationEdit")->setText("Job 17");
  sheet->findChild<QLineEdit*>("CommentsEdit")->setText("roof");
  const QString path = start.filePath("report.csv");
  sheet->chooseSaveFile = [&]() { return path; };
  sheet->SaveBtnClick();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[1], "## ID: Job 17");
  EXPECT_EQ(lines[2], "## Client: ");
  EXPECT_EQ(lines[3], "## Equipment: " + sheet->findChild<QLabel*>("InfoEquipLabel")->text());
  EXPECT_EQ(lines[4], "## Obs: roof");
  EXPECT_TRUE(lines[5].startsWith(" ; ;Num:; 1; 2; 3;"));
}

// The sheet's Save with the separator, quotes and Windows-1252 in its report lines and a memory's
// name, and a test point with no time stamp and no value: the CSV viewer shows the file as
// Python's csv module reads it, cell for cell, each value under its memory.
TEST_F(LoggerSheet, TheSavedCsvShowsInTheViewerAsPythonReadsIt) {
  CV_SKIP_WITHOUT_PYTHON3();
  auto d = MakeDownload(3, 2, true);
  std::snprintf(d->memories[1].name, sizeof d->memories[1].name, "%s", "A;\"\xe9");
  d->cells[1][1] = "";
  d->cells[2][1] = "-";
  d->timeStamps[1] = "";
  dlg->Logger().download = d;
  sheet = std::make_unique<TDataLoggerSheetDlg>(dlg.get(), equip.get());
  sheet->findChild<QLineEdit*>("IdentificationEdit")->setText(QString::fromUtf8("Job; \"17\", été"));
  sheet->findChild<QLineEdit*>("CommentsEdit")->setText(QString::fromUtf8("Toit \"N\"; côté"));
  const QString path = start.filePath("mesures.csv");
  sheet->chooseSaveFile = [&]() { return path; };
  sheet->SaveBtnClick();
  char decimal = 0, list = 0;
  equip->GetSeparators(decimal, list);
  const auto rows = cvtest::ViewerRowsAsPython(path.toStdString(), list);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[1], std::vector<std::string>{"## ID: Job; \"17\", \xe9t\xe9"});
  EXPECT_EQ(rows[4], std::vector<std::string>{"## Obs: Toit \"N\"; c\xf4t\xe9"});
  EXPECT_EQ(rows[6], (std::vector<std::string>{" ", " ", "Name:", " N001", " A;\"\xe9", " N003", ""}));
  EXPECT_EQ(rows[11], (std::vector<std::string>{"", "", "TP2", "m1t2", "", "-", ""}));
  TCSVViewer viewer(&host.form);
  viewer.listSeparator = list;
  viewer.LoadFile(path);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_EQ(viewer.CellText(static_cast<int>(r), static_cast<int>(c)), cv::From1252(rows[r][c])) << r << "," << c;
}

// A machine without a print system still prints to a PDF file: Receive Data opens the sheet on
// the platform's own printer count, and the sheet prints the download to a file.
TEST_F(LoggerSheet, ReceiveDataWithoutAPrintSystemOpensTheSheetThatPrintsToAFile) {
  cv::SetInstalledPrinterCount(-1);
  dlg = std::make_unique<TDataLoggerDlg>(&host.form, equip.get());  // the program's own sheet
  const QString pdf = start.filePath("download.pdf");
  bool opened = false;
  QStringList boxes;
  QTimer watch;
  const QDeadlineTimer deadline(std::chrono::minutes(2));
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<TDataLoggerSheetDlg*>(QApplication::activeModalWidget());
    if (!shown) {
      if (deadline.hasExpired()) watch.stop();
      return;
    }
    watch.stop();
    opened = true;
    shown->confirmPrint = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
    shown->findChild<QPushButton*>("PrintAllBtn")->click();
    for (const auto& box : prompter.shown) boxes << box.text;
    shown->findChild<QPushButton*>("CloseBtn")->click();
  });
  watch.start(10);
  Click("ReceiveDataBtn");
  watch.stop();
  ASSERT_TRUE(opened) << "no sheet after the download; log: " << Log().join(" | ").toStdString();
  EXPECT_EQ(boxes, QStringList());
  EXPECT_EQ(Log().mid(Log().size() - 3),
            (QStringList{"DataLogger done", "Running DataLogger viewer", "Closed DataLogger viewer"}));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("DATALOGGER generated by CvTools")) << text.toStdString();
  const auto& d = *dlg->Logger().download;
  EXPECT_TRUE(text.contains(QString::fromStdString(cv::ShownFromFile(d.cells[0][0], dlg->Logger().decimalSeparator)).trimmed()))
      << text.toStdString();
}

// ---------------------------------------------------------------------------------------------
// The sheet in the program's language.

namespace {

// The program's language for the span of a test: the plug-in's message table and the language in
// force, which the separators follow.
class InLanguage {
 public:
  explicit InLanguage(const char* code) {
    cv::ResetLanguageTable();
    cv::SetLanguageInForce(code);
    if (std::string(code) != "eng") loaded = cv::LoadLanguageTable(std::string(CV_BIN_DIR "/Cv3Tools.") + code);
  }
  ~InLanguage() {
    cv::ResetLanguageTable();
    cv::SetLanguageInForce("eng");
  }
  bool loaded = true;
};

// One memory of each CORVANE-3 measurement, in units that take the longest heading, with the
// longest values a cell holds: a BER with a flag and a sign, a dBm level below -100.
std::shared_ptr<cv::logger::TLoggerDownload> EveryMeasure(int tps) {
  auto d = std::make_shared<cv::logger::TLoggerDownload>();
  d->timeColumns = true;
  const char* cells[] = {"<- -108,8", "   127,9", "> -108,8", "   127,9", "<- 8,8E-05", "<- 8,8E-05", "<- 8,8E-05", "   127,9"};
  for (int k = 0; k < 8; ++k) {
    d->wantedMemories.push_back(k);
    cv::logger::TLoggerMemory m;
    m.number = static_cast<uint8_t>(k + 1);
    std::snprintf(m.name, sizeof m.name, "M%03u", static_cast<unsigned>(k + 1) % 1000u);
    m.band = k == 4 ? 'S' : 'T';
    m.frequency = k == 4 ? 1234.5f : 175.25f + k;
    m.measure = static_cast<uint8_t>(k);
    m.units = cv::logger::IsBerMeasure(k) ? 5 : (k == 0 ? 2 : 1);
    d->memories.push_back(m);
  }
  for (int j = 0; j < tps; ++j) {
    d->wantedTPs.push_back(j);
    d->timeStamps.push_back("10:21:05,03/04/05");
  }
  d->cells.assign(8, std::vector<std::string>(tps));
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < tps; ++j) d->cells[k][j] = cells[k];
  return d;
}

}  // namespace

// The printed footer, the headings of the measurements and the frequencies, on screen and on
// paper, in Spanish and Catalan: the page number's accent, no English measurement word, and the
// language's decimal comma.
TEST_F(LoggerSheet, SpanishAndCatalanSheetsPrintTheirFooterAndMeasurementsInTheLanguage) {
  const struct Row {
    const char* code;
    const char* footer;  // UTF-8
    const char* level;
    const char* power;
  } rows[] = {{"esp", "Página 1 / 2", "NIVEL(dBm)", "POTENCIA(dBmV)"},
              {"cat", "Pàgina 1 / 2", "NIVELL(dBm)", "POTÈNCIA(dBmV)"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    InLanguage language(r.code);
    ASSERT_TRUE(language.loaded);
    dlg->Logger().download = EveryMeasure(3);
    sheet = std::make_unique<TDataLoggerSheetDlg>(dlg.get(), equip.get());
    grid = sheet->findChild<QTableWidget*>("StringGrid");
    EXPECT_EQ(Cell(4, 2), QString::fromUtf8(r.level));
    EXPECT_EQ(Cell(4, 4), QString::fromUtf8(r.power));
    EXPECT_EQ(Cell(3, 2), "175,25");
    const QString pdf = start.filePath(QString("%1.pdf").arg(r.code));
    PrintsTo(pdf);
    sheet->PrintAllBtnClick();
    EXPECT_TRUE(prompter.shown.empty());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8(r.footer))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(r.level)) && text.contains(QString::fromUtf8(r.power)))
        << text.toStdString();
    EXPECT_TRUE(text.contains("175,25") && !text.contains("175.25")) << text.toStdString();
    for (const char* english : {"LEVEL(", "POWER(", "Page "})
      EXPECT_FALSE(text.contains(english)) << english << " in\n" << text.toStdString();
    sheet.reset();
  }
}

// Every cell of the sheet shows its whole text in every language: the widest heading and values of
// each measurement, measured in the grid's own font with 3 % (at least 2 pixels) to spare, so that
// another machine's fonts keep them whole too.
TEST_F(LoggerSheet, EveryCellIsWideEnoughForItsTextInEveryLanguage) {
  for (const char* code : {"eng", "esp", "cat", "deu", "fra"}) {
    SCOPED_TRACE(code);
    InLanguage language(code);
    ASSERT_TRUE(language.loaded);
    dlg->Logger().download = EveryMeasure(2);
    sheet = std::make_unique<TDataLoggerSheetDlg>(dlg.get(), equip.get());
    grid = sheet->findChild<QTableWidget*>("StringGrid");
    const QFontMetrics fm(grid->font());
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c) {
        const QString text = Cell(r, c);
        if (text.isEmpty()) continue;
        const int need = fm.horizontalAdvance(text);
        EXPECT_LE(need + std::max(2, (need * 3 + 99) / 100) + margins, grid->columnWidth(c))
            << "row " << r << ", column " << c << ": \"" << text.toStdString() << "\"";
      }
    sheet.reset();
  }
}

// The print dialog offers the job's title as the file's name (with ".pdf"), and a PDF carries it
// as its title: one line in every language, without the line break the message table's title
// ends in.
TEST_F(LoggerSheet, TheJobsTitleIsOneLine) {
  const struct Row {
    const char* code;
    const char* title;
  } rows[] = {{"eng", "CvTools DataLogger Document"}, {"esp", "Documento DataLogger de CvTools"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    InLanguage language(r.code);
    Open(3, 2);
    EXPECT_EQ(sheet->Printer().docName(), r.title);
    const QString pdf = start.filePath(QString("title-%1.pdf").arg(r.code));
    PrintsTo(pdf);
    sheet->PrintAllBtnClick();
    EXPECT_EQ(sheet->Printer().docName(), r.title);
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(info.readAllStandardOutput()).split('\n');
    EXPECT_TRUE(lines.contains(QString("Title:           ") + r.title)) << lines.join('\n').toStdString();
    sheet.reset();
  }
}

// A save or a print to a file that fails says the system's reason in the program's language: the
// file-size limit makes the write fail with EFBIG.
TEST_F(LoggerSheet, AFailedSaveOrPrintSaysWhyInTheProgramsLanguage) {
  for (const char* code : {"deu", "esp"}) {
    SCOPED_TRACE(code);
    InLanguage language(code);
    ASSERT_TRUE(language.loaded);
    const std::string reason = cv::Msg(cv::msg::ReasonFileTooLarge);
    ASSERT_NE(cv::From1252(reason), "File too large");
    Open(20, 40);
    const QString csv = start.filePath(QString("%1.csv").arg(code));
    const QString pdf = start.filePath(QString("%1.pdf").arg(code));
    sheet->chooseSaveFile = [&]() { return csv; };
    PrintsTo(pdf);
    prompter.shown.clear();
    {
      cvtest::FileSizeLimit limit(64);
      sheet->SaveBtnClick();
      sheet->PrintAllBtnClick();
    }
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const auto& box : prompter.shown) {
      EXPECT_TRUE(box.text.contains(cv::From1252(reason))) << box.text.toStdString();
      EXPECT_FALSE(box.text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << box.text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(csv));
    EXPECT_FALSE(QFile::exists(pdf));
    sheet.reset();
  }
}

// A screen reader walks the logger, its test-point name dialog and its sheet as the bridge hands
// them out, hidden parts too: nothing there is nameless, and no two buttons of a window read alike
// (the sheet's page arrows show the same "<<" and ">>" for the memories and the test points). The
// gauge shows the run's progress: the Increase and Decrease the bridge offers on it move nothing.
TEST_F(LoggerSheet, NoControlOfTheLoggerOrItsSheetIsNameless) {
  for (const char* code : {"eng", "deu"}) {
    SCOPED_TRACE(code);
    InLanguage language(code);
    ASSERT_TRUE(language.loaded);
    sheet.reset();
    dlg = std::make_unique<TDataLoggerDlg>(&host.form, equip.get());
    Click("ReceiveNamesBtn");
    ASSERT_TRUE(dlg->Logger().namesReceived);
    auto* tps = Control<QListWidget>("TPCheckListBox");
    tps->setCurrentRow(0);
    tps->item(0)->setCheckState(Qt::Checked);
    dlg->TPCheckListBoxDblClick(tps->item(0));
    QWidget* names = dlg->NameDialog();
    ASSERT_NE(names, nullptr);
    Open(5, 3);
    const QList<QWidget*> windows{dlg.get(), names, sheet.get()};
    for (QWidget* w : windows) w->show();
    cvtest::DrainEvents();
    for (QWidget* w : windows) {
      SCOPED_TRACE(w->objectName().toStdString());
      const QStringList nameless = cvtest::NamelessNodes(*w);
      EXPECT_TRUE(nameless.isEmpty()) << nameless.join("; ").toStdString();
      const QStringList alike = cvtest::ButtonsReadAlike(*w);
      EXPECT_TRUE(alike.isEmpty()) << alike.join("; ").toStdString();
    }
    auto* gauge = Control<QProgressBar>("Gauge");
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(gauge)->valueInterface();
    ASSERT_NE(value, nullptr);  // what a reader reads the progress by
    value->setCurrentValue(50);
    EXPECT_EQ(gauge->value(), 0);
  }
}

// "Insert Logo" without a mouse: the logo is reached by Tab, the Menu key or Shift+F10 opens its
// menu, where a reader finds the item and its press asks for the picture.
TEST_F(LoggerSheet, TheLogosMenuOpensByKeyAndItsItemIsAReadersToo) {
  cv::InstallPressGate();
  Open(5, 3);
  int asked = 0;
  sheet->chooseLogoFile = [&] { return ++asked, QString(); };
  sheet->show();
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  auto* logo = sheet->findChild<QWidget*>("LogoImage");
  auto* menu = sheet->findChild<QMenu*>("ImagePopupMenu");
  ASSERT_TRUE(logo && menu);
  sheet->findChild<QWidget*>("CloseBtn")->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 30 && !logo->hasFocus(); ++i) {
    cvtest::QueueKey(sheet.get(), Qt::Key_Tab);
    cvtest::DrainEvents();
  }
  ASSERT_TRUE(logo->hasFocus()) << "the logo is not reached by Tab";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(logo)->text(QAccessible::Name), "Logo");
  for (const auto& [key, mods] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
    SCOPED_TRACE(key == Qt::Key_Menu ? "Menu" : "Shift+F10");
    logo->setFocus(Qt::TabFocusReason);
    cvtest::QueueKey(logo, key, mods);
    cvtest::DrainEvents();
    ASSERT_TRUE(menu->isVisible());
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu);
    ASSERT_TRUE(shown && shown->childCount() == 1);
    QAccessibleInterface* item = shown->child(0);
    EXPECT_EQ(item->text(QAccessible::Name), "Insert Logo");
    ASSERT_TRUE(item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    cvtest::DrainEvents();
    EXPECT_FALSE(menu->isVisible());
  }
  EXPECT_EQ(asked, 2);
}

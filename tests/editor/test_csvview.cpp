#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <sstream>

#include "AppServices.h"
#include "ChildProcess.h"
#include "ControlsOff.h"
#include "HeldInput.h"
#include "CsvReadBack.h"
#include "CsvTable.h"
#include "FileDialogPresses.h"
#include "Csvview.h"
#include "IniFile.h"
#include "ModalHelper.h"
#include "Separators.h"
#include "Text1252.h"

namespace {

cv::CsvTable Read(const std::string& text, char sep = ',', const cv::CsvLimits& limits = {}) {
  std::istringstream in(text);
  return cv::ReadCsvTable(in, sep, limits);
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTable, SplitsLinesAndFields) {
  struct Case {
    const char* name;
    std::string text;
    char sep;
    Rows rows;
  } cases[] = {
      {"comma", "a,b,c\n1,2\n", ',', {{"a", "b", "c"}, {"1", "2"}}},
      {"CRLF", "a;b\r\nc;d\r\n", ';', {{"a", "b"}, {"c", "d"}}},
      {"a lone CR ends a line", "a;b\rc\r", ';', {{"a", "b"}, {"c"}}},
      {"no final break", "a,b\nc", ',', {{"a", "b"}, {"c"}}},
      // Every field keeps its place: an empty one is a cell of its own, the one after the last
      // separator too.
      {"empty fields", "first,,second\n,lead,\n,,\n", ',', {{"first", "", "second"}, {"", "lead", ""}, {"", "", ""}}},
      {"a measurement sheet's heading and rows",
       "CONFIGURATION;CANAL;MESURE;\"A;B\";\"ROOF \"\"N\"\"\";\n506,00 MHz;;C/N Auto; 25,0; 24,0;\n", ';',
       {{"CONFIGURATION", "CANAL", "MESURE", "A;B", "ROOF \"N\"", ""}, {"506,00 MHz", "", "C/N Auto", " 25,0", " 24,0", ""}}},
      {"foreign separator", "1;2;3\n", ',', {{"1;2;3"}}},
      {"empty lines stay rows", "a\n\n\nb\n", ',', {{"a"}, {}, {}, {"b"}}},
      {"blanks are kept", " a , b \n", ',', {{" a ", " b "}}},
      {"Windows-1252 bytes", "caf\xe9,\x80\n", ',', {{"caf\xe9", "\x80"}}},
      {"quoted separator and quote", "\"A;B;\";\"say \"\"hi\"\"\";x\n", ';', {{"A;B;", "say \"hi\"", "x"}}},
      {"quoted line break", "\"a\r\nb\",c\nd\n", ',', {{"a\r\nb", "c"}, {"d"}}},
      {"quoted empty cell", "a,\"\",b\n\"\"\n", ',', {{"a", "", "b"}, {""}}},
      {"quote inside a cell is text", "ab\"c,d\n", ',', {{"ab\"c", "d"}}},
      {"text after a closing quote", "\"ab\"cd,e\n", ',', {{"abcd", "e"}}},
  };
  for (const Case& c : cases) {
    cv::CsvTable t = Read(c.text, c.sep);
    EXPECT_EQ(t.rows, c.rows) << c.name;
    EXPECT_FALSE(t.tooLarge) << c.name;
    EXPECT_EQ(t.fileRows, c.rows.size()) << c.name;
  }
}

// A line is one row however long: the rows a spectrum logger writes hold a column per swept
// frequency, thousands of characters.
TEST(CsvTable, LongLinesStayOneRowAndOnlyAHugeCellIsCut) {
  std::string wide;
  for (int i = 0; i < 900; ++i) wide += " 45,25;";
  cv::CsvTable t = Read(std::string(5000, 'x') + "\r\n" + wide + "\r\nend\r\n", ';');
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0][0].size(), 5000u);
  ASSERT_EQ(t.rows[1].size(), 901u);
  EXPECT_EQ(t.rows[1][899], " 45,25");
  EXPECT_EQ(t.rows[2][0], "end");
  EXPECT_FALSE(t.tooLarge);

  t = Read(std::string(cv::kCsvMaxCellLength + 10, 'y') + ",next\nlast\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0][0].size(), static_cast<size_t>(cv::kCsvMaxCellLength));
  EXPECT_EQ(t.rows[0][1], "next");
  EXPECT_TRUE(t.cellsCut);
  EXPECT_TRUE(t.tooLarge);
}

TEST(CsvTable, StrayQuoteEndsAtALineOnceItsCellIsFull) {
  std::string text = "\"open";
  for (int i = 0; i < 10000; ++i) text += "\nline" + std::to_string(i);
  cv::CsvTable t = Read(text + "\n");
  ASSERT_GT(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0][0].size(), static_cast<size_t>(cv::kCsvMaxCellLength));
  EXPECT_EQ(t.rows.size(), t.fileRows);
}

// Past the limits the rest is counted, not held: the viewer says how much it shows of how much.
TEST(CsvTable, WhatIsLeftOutIsCounted) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + "\n";
  cv::CsvLimits limits;
  limits.maxRows = 256;
  cv::CsvTable exact = Read(text.substr(0, text.find("256\n")), ',', limits);
  EXPECT_EQ(exact.rows.size(), 256u);
  EXPECT_FALSE(exact.tooLarge);
  cv::CsvTable over = Read(text + "a,b,c\n", ',', limits);
  EXPECT_EQ(over.rows.size(), 256u);
  EXPECT_EQ(over.rows.back()[0], "255");
  EXPECT_EQ(over.fileRows, 301u);
  EXPECT_EQ(over.columns, 1);
  EXPECT_EQ(over.fileColumns, 3u);
  EXPECT_TRUE(over.tooLarge);

  std::string wide;
  for (int i = 0; i < 300; ++i) wide += std::to_string(i) + ",";
  EXPECT_FALSE(Read("a,b\n" + wide + "\nlast\n").tooLarge);
  limits = {};
  limits.maxColumns = 256;
  cv::CsvTable cut = Read("a,b\n" + wide + "\nlast\n", ',', limits);
  ASSERT_EQ(cut.rows.size(), 3u);
  EXPECT_EQ(cut.rows[1].size(), 256u);
  EXPECT_EQ(cut.rows[1].back(), "255");
  EXPECT_EQ(cut.rows[2][0], "last");  // reading goes on after a cut line
  EXPECT_EQ(cut.columns, 256);
  EXPECT_EQ(cut.fileColumns, 301u);
  EXPECT_TRUE(cut.tooLarge);

  // The memory budget: rows stop being held once it is spent, and are counted on.
  limits = {};
  limits.maxHeldBytes = 4 * 1024;
  cv::CsvTable budget = Read(text + text + text, ',', limits);
  EXPECT_LT(budget.rows.size(), 900u);
  EXPECT_GT(budget.rows.size(), 100u);
  EXPECT_EQ(budget.fileRows, 900u);
  EXPECT_TRUE(budget.tooLarge);
}

// The row limit itself: a spreadsheet's million rows are held, the one after them counted.
TEST(CsvTable, AMillionRowsAreHeld) {
  std::string text;
  text.reserve(2 * (cv::kCsvMaxRows + 3));
  for (int i = 0; i < cv::kCsvMaxRows + 2; ++i) text += "7\n";
  cv::CsvTable t = Read(text);
  EXPECT_EQ(t.rows.size(), static_cast<size_t>(cv::kCsvMaxRows));
  EXPECT_EQ(t.fileRows, static_cast<size_t>(cv::kCsvMaxRows) + 2);
  EXPECT_TRUE(t.tooLarge);
}

// Only a plain file is read: a device or a pipe chosen by name would never end. Those are read in
// a child bounded in time, so that a read that does not end fails here, not the whole program.
TEST(CsvTable, OnlyAPlainFileIsRead) {
  QTemporaryDir dir;
  const std::string pipe = dir.filePath("pipe.csv").toStdString();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& endless : {std::string("/dev/zero"), pipe}) {
    const cvtest::ChildEnd end = cvtest::RunInChild(
        [&endless] {
          cv::CsvTable t;
          t.columns = 7;
          return cv::ReadCsvFile(endless, ',', t) || t.columns != 7 ? 1 : 0;
        },
        false, 10);
    EXPECT_TRUE(end.exited && end.code == 0) << endless << " was read: " << end.Text();
  }
  cv::CsvTable t;
  t.columns = 7;
  EXPECT_FALSE(cv::ReadCsvFile("/tmp", ',', t));
  EXPECT_FALSE(cv::ReadCsvFile("/nonexistent/x.csv", ',', t));
  EXPECT_EQ(t.columns, 7);
}

class CsvViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile("CvTools.INI", "[Intl]\nsList=,\nsDecimal=.\n");
    cv::SetHostIniPath(dir.filePath("CvTools.INI").toStdString());
    cv::ReloadSeparators();
    LogMemo = new QPlainTextEdit(&mainForm);
    LogMemo->setObjectName("LogMemo");
  }
  void TearDown() override {
    cv::SetHostIniPath("");
    cv::ReloadSeparators();
  }
  QString WriteFile(const char* name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName();
  }
  // A table of numbered level rows, five values each, of about `size` bytes; its row count.
  static int WriteLevelRows(const QString& file, long long size) {
    int lines = 0;
    std::ofstream out(file.toStdString(), std::ios::binary);
    for (long long written = 0; written < size; ++lines) {
      const std::string line = std::to_string(lines) + ",474.00,55.2,,-3.1\r\n";
      out << line;
      written += static_cast<long long>(line.size());
    }
    return lines;
  }
  QStringList Log() const { return LogMemo->toPlainText().split('\n', Qt::SkipEmptyParts); }
  static QString Cell(TCSVViewer& v, int row, int col) { return v.CellText(row, col); }
  static int Rows(TCSVViewer& v) { return v.StringGrid->model()->rowCount(); }
  static int Columns(TCSVViewer& v) { return v.StringGrid->model()->columnCount(); }

  QTemporaryDir dir;
  QWidget mainForm;
  QPlainTextEdit* LogMemo = nullptr;
  cv::RecordingPrompter prompter;
};

TEST_F(CsvViewerTest, StartsEmptyWithTheUsersSeparator) {
  TCSVViewer v(&mainForm);
  EXPECT_EQ(v.windowTitle(), QStringLiteral("CSV Viewer"));
  EXPECT_EQ(Rows(v), 25);
  EXPECT_EQ(Columns(v), 25);
  EXPECT_EQ(v.listSeparator, ',');
  EXPECT_TRUE(v.ShowEdit->isReadOnly());
}

TEST_F(CsvViewerTest, SemicolonFileOnACommaSystemShowsWholeLines) {
  TCSVViewer v(&mainForm);
  QString file = WriteFile("semi.csv", "Freq;Level\r\n474.0;55.2\r\n");
  v.LoadFile(file);
  EXPECT_EQ(Log(), QStringList{file + " opened"});
  EXPECT_EQ(Rows(v), 3);
  EXPECT_EQ(Columns(v), 3);
  EXPECT_EQ(Cell(v, 0, 0), "Freq;Level");
  EXPECT_EQ(Cell(v, 1, 0), "474.0;55.2");
  EXPECT_EQ(Cell(v, 1, 1), "");
  v.StringGrid->setCurrentIndex(v.StringGrid->model()->index(1, 0));
  EXPECT_EQ(v.ShowEdit->text(), "474.0;55.2");
}

// The TV MIRELTO sheet's CSV in a French session: rows that start with empty cells keep them, so
// every value stands under its heading, as a spreadsheet (Python's csv module) reads the file.
TEST_F(CsvViewerTest, EveryValueStandsUnderItsHeading) {
  WriteFile("CvTools.INI", "[Intl]\nsList=;\nsDecimal=,\n");
  cv::ReloadSeparators();
  TCSVViewer v(&mainForm);
  ASSERT_EQ(v.listSeparator, ';');
  const QString file = WriteFile("mesures_fr.csv",
                                 "CONFIGURATION;CANAL;MESURE;\"A;B\";\"ROOF \"\"N\"\"\";\n"
                                 "NUMERIQUE;F2;PUISSANCE; 60,1;;\n"
                                 "506,00 MHz;;C/N Auto; 25,0; 24,0;\n"
                                 ";;6,6E-06;; \xe9t\xe9;\n");
  v.LoadFile(file);
  const QStringList heading{"CONFIGURATION", "CANAL", "MESURE", "A;B", "ROOF \"N\"", ""};
  const QStringList row{"506,00 MHz", "", "C/N Auto", " 25,0", " 24,0", ""};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(Cell(v, 0, c), heading[c]) << c;
    EXPECT_EQ(Cell(v, 2, c), row[c]) << c;
  }
  EXPECT_EQ(Cell(v, 3, 2), "6,6E-06");
  EXPECT_EQ(Cell(v, 3, 4), QString::fromUtf8(" été"));
  EXPECT_EQ(Columns(v), 6);
  EXPECT_TRUE(prompter.shown.empty());

  CV_SKIP_WITHOUT_PYTHON3();
  const auto python = cvtest::PythonCsvRows(file.toStdString(), ';');
  ASSERT_EQ(python.size(), 4u);
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(python[r].size(), 6u) << r;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Cell(v, r, c), cv::From1252(python[r][c])) << r << "," << c;
  }
}

TEST_F(CsvViewerTest, SecondFileReplacesTheFirst) {
  TCSVViewer v(&mainForm);
  QByteArray wide;
  for (int i = 0; i < 6; ++i) wide += "c" + QByteArray::number(i) + ",";
  v.LoadFile(WriteFile("wide.csv", wide + "\n1\n2\n3\n4\n5\n"));
  EXPECT_EQ(Columns(v), 7);
  EXPECT_EQ(Rows(v), 6);
  v.LoadFile(WriteFile("small.csv", "x,,y\n"));
  EXPECT_EQ(Rows(v), 3);
  EXPECT_EQ(Columns(v), 3);
  EXPECT_EQ(Cell(v, 0, 0), "x");
  EXPECT_EQ(Cell(v, 0, 1), "");
  EXPECT_EQ(Cell(v, 0, 2), "y");
  EXPECT_EQ(Cell(v, 1, 0), "");
}

TEST_F(CsvViewerTest, MissingFileOnlyLogsAndKeepsTheGrid) {
  TCSVViewer v(&mainForm);
  v.LoadFile(WriteFile("ok.csv", "keep,me\n"));
  QString missing = dir.filePath("nothere.csv");
  v.LoadFile(missing);
  EXPECT_EQ(Log().back(), "Couldn't open CSV file " + missing);
  EXPECT_EQ(Cell(v, 0, 1), "me");
  EXPECT_TRUE(prompter.shown.empty());
}

// A 5 MB table of a long logging run is shown whole, with nothing to say.
TEST_F(CsvViewerTest, AFiveMegabyteTableIsShownWhole) {
  const QString file = dir.filePath("big.csv");
  const int lines = WriteLevelRows(file, 5LL * 1024 * 1024);
  TCSVViewer v(&mainForm);
  v.LoadFile(file);
  EXPECT_EQ(Rows(v), lines);
  EXPECT_EQ(Columns(v), 5);
  EXPECT_EQ(Cell(v, lines - 1, 0), QString::number(lines - 1));
  EXPECT_EQ(Cell(v, lines - 1, 4), "-3.1");
  EXPECT_EQ(Log(), QStringList{file + " opened"});
  EXPECT_TRUE(prompter.shown.empty());
}

// A large file takes seconds to read: the window is served all through the read (events are
// delivered, so it paints), and what the person presses meanwhile (Close, Open, Esc, the close
// box) acts neither then nor after: neither what the window system hands on during the read nor
// a Close and an Esc made during it that it hands on only after the read. Input made afterwards
// acts as ever.
TEST_F(CsvViewerTest, TheWindowIsServedDuringALargeReadAndNothingPressedActs) {
  const QString file = dir.filePath("large.csv");
  const int lines = WriteLevelRows(file, 4LL * 1024 * 1024);
  TCSVViewer v(&mainForm);
  v.show();
  cvtest::DrainEvents();
  // A beat posted to itself again each time it is delivered: it counts the passes served.
  struct Beat : QObject {
    int served = 0;
    std::function<void(int)> at;
    bool event(QEvent* e) override {
      if (e->type() != QEvent::User) return QObject::event(e);
      if (at) at(++served);
      QCoreApplication::postEvent(this, new QEvent(QEvent::User));
      return true;
    }
  } beat;
  quint64 madeDuringTheRead = 0;
  beat.at = [&](int served) {
    if (served == 1) {
      cvtest::QueueClick(v.CloseBtn);
      cvtest::QueueClick(v.OpenBtn);
      cvtest::QueueKey(&v, Qt::Key_Escape);
      cvtest::QueueCloseRequest(&v);
    }
    if (served == 10) madeDuringTheRead = cv::InputClockNow();
  };
  QCoreApplication::postEvent(&beat, new QEvent(QEvent::User));
  v.LoadFile(file);
  const int servedInLoad = beat.served;
  beat.at = nullptr;
  // 4 MB read in 64 kB steps: about sixty serves; one before the read would give one or two.
  EXPECT_GE(servedInLoad, 30);
  ASSERT_NE(madeDuringTheRead, 0u) << "the read was served fewer than ten times";
  cvtest::QueueClick(v.CloseBtn, {}, madeDuringTheRead);
  cvtest::QueueKey(&v, Qt::Key_Escape, Qt::NoModifier, madeDuringTheRead);
  cvtest::DrainEvents();
  EXPECT_TRUE(v.isVisible()) << "a press made during the read closed the viewer";
  EXPECT_EQ(Rows(v), lines);
  EXPECT_EQ(Log(), QStringList{file + " opened"});
  EXPECT_TRUE(prompter.shown.empty());
  cvtest::QueueKey(&v, Qt::Key_Escape, Qt::NoModifier, cv::InputClockNow() + 5);
  cvtest::DrainEvents();
  EXPECT_FALSE(v.isVisible()) << "Esc made after the read did not close the viewer";
}

// A logger's table is rows of many short values. The largest the program writes (50 MB) opens
// whole within the viewer's memory budget: here a tenth of such a file against a tenth of the
// budget. Held as a string a cell, it took four to five times its file's size and stopped half-way.
TEST_F(CsvViewerTest, ALoggersLargestTableOpensWholeWithinTheBudget) {
  const QString file = dir.filePath("logger.csv");
  const long long size = 5LL * 1024 * 1024;
  int lines = 0;
  {
    std::ofstream out(file.toStdString(), std::ios::binary);
    for (long long written = 0; written < size; ++lines) {
      std::string line = "TP" + std::to_string(lines) + ";";
      for (int c = 0; c < 110; ++c) line += (c % 3 ? " 45,2;" : ";");
      line += "\r\n";
      out << line;
      written += static_cast<long long>(line.size());
    }
  }
  TCSVViewer v(&mainForm);
  v.listSeparator = ';';
  v.limits.maxHeldBytes = cv::kCsvMaxHeldBytes / 10;
  v.LoadFile(file);
  EXPECT_EQ(Rows(v), lines);
  EXPECT_EQ(Columns(v), 112);
  EXPECT_EQ(Cell(v, lines - 1, 0), QString("TP%1").arg(lines - 1));
  EXPECT_EQ(Cell(v, lines - 1, 110), " 45,2");
  EXPECT_EQ(Cell(v, lines - 1, 111), "");
  EXPECT_EQ(Log(), QStringList{file + " opened"});
  EXPECT_TRUE(prompter.shown.empty());
}

// Past the grid's limits the person is told how many rows and columns of how many are shown.
TEST_F(CsvViewerTest, ATablePastTheLimitsSaysHowMuchIsShown) {
  QByteArray text;
  for (int i = 0; i < 300; ++i) text += QByteArray::number(i) + ",474.00,55.2,-3.1\r\n";
  text += "a,b,c,d,e,f\r\n";
  const QString file = WriteFile("huge.csv", text);
  TCSVViewer v(&mainForm);
  v.limits.maxRows = 256;
  v.limits.maxColumns = 5;
  v.LoadFile(file);
  EXPECT_EQ(Rows(v), 256);
  EXPECT_EQ(Columns(v), 4);
  EXPECT_EQ(Cell(v, 255, 0), "255");
  EXPECT_EQ(Cell(v, 255, 3), "-3.1");
  const QStringList told{"Couldn't load all the table due to its size", "The first 256 of its 301 rows are shown.",
                         "The first 4 of its 6 columns are shown."};
  EXPECT_EQ(Log(), QStringList{file + " opened"} + told);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("CvTools"));
  EXPECT_EQ(prompter.shown[0].text, told.join('\n'));
}

// Each column is as wide as its widest text, which the grid shows uncut; a text too long for any
// column is shown whole on hover.
TEST_F(CsvViewerTest, ColumnsFitTheirTextAndHoverShowsItWhole) {
  const QByteArray longText(300, 'w');
  TCSVViewer v(&mainForm);
  v.LoadFile(WriteFile("fit.csv", "6.6E-06,1000.00,x," + longText + "\n-104.25E+03,,,\n"));
  QAbstractItemModel* model = v.StringGrid->model();
  QStyleOptionViewItem option;
  option.initFrom(v.StringGrid);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const QModelIndex index = model->index(r, c);
      const int needed = v.StringGrid->itemDelegate()->sizeHint(option, index).width() + 1;
      EXPECT_GE(v.StringGrid->columnWidth(c), needed) << Cell(v, r, c).toStdString();
    }
  EXPECT_LT(v.StringGrid->columnWidth(0), 200);
  const int longColumn = v.StringGrid->columnWidth(3);
  EXPECT_LT(longColumn, v.StringGrid->fontMetrics().horizontalAdvance(QString(longText)));
  EXPECT_GT(longColumn, v.StringGrid->fontMetrics().horizontalAdvance(QStringLiteral("-104.25E+03")));
  EXPECT_EQ(model->data(model->index(0, 3), Qt::ToolTipRole).toString(), QString(longText));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::ToolTipRole).toString(), "6.6E-06");
}

TEST_F(CsvViewerTest, OpenButtonLoadsTheChosenFile) {
  TCSVViewer v(&mainForm);
  QString file = WriteFile("pick.csv", "a,b\n");
  cvtest::PickFile(file);
  v.OpenBtn->click();
  EXPECT_EQ(Cell(v, 0, 1), "b");
  EXPECT_TRUE(v.OpenBtn->isEnabled());
}

// The Open dialog carries the title of its kind, not the program's name the window manager shows
// for an untitled window; the icon buttons have names a screen reader says; Enter on the button
// with the focus presses it.
TEST_F(CsvViewerTest, OpenDialogIsTitledAndTheButtonsAreNamedAndTakeEnter) {
  TCSVViewer v(&mainForm);
  EXPECT_EQ(v.OpenBtn->accessibleName(), "Open File");
  EXPECT_EQ(v.CloseBtn->accessibleName(), "Exit");
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
  QString title;
  cvtest::WhenModal<QFileDialog>([&title](QFileDialog* d) {
    title = d->windowTitle();
    d->reject();
  });
  v.OpenBtn->click();
  EXPECT_EQ(title, QFileDialog::tr("Open"));

  const QString file = WriteFile("enter.csv", "entered,1\n");
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    v.ClearGrid();
    cvtest::PickFile(file);
    v.OpenBtn->setFocus();
    QTest::keyClick(v.OpenBtn, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(Cell(v, 0, 0), "entered") << key;
  }
  v.CloseBtn->setFocus();
  QTest::keyClick(v.CloseBtn, Qt::Key_Return);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), QDialog::Accepted);
}

// A name typed into the file dialog and Enter: no completion list stays on screen to take the
// keys, and the next Open does not hold that name for the next typing to run on.
TEST_F(CsvViewerTest, ATypedNameLeavesNoCompletionListAndIsNotTypedOnNextTime) {
  WriteFile("mesures_fr.csv", "first,1\n");
  WriteFile("mesures_de.csv", "other,2\n");
  WriteFile("gross.csv", "second,2\n");
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir.path());
  TCSVViewer v(&mainForm);
  auto type = [](const QString& text, QString* shownFirst) {
    cvtest::WhenModal<QFileDialog>([text, shownFirst](QFileDialog* d) {
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      *shownFirst = name->text();
      if (!name->selectedText().isEmpty()) *shownFirst = "[" + name->selectedText() + "]";
      name = cvtest::TypeAName(d, text);
      ASSERT_NE(name, nullptr);
      QTest::keyClick(name, Qt::Key_Return);
      if (d->isVisible()) QTest::keyClick(name, Qt::Key_Return);
    });
  };
  QString shown;
  type("mesures_fr.csv", &shown);
  v.OpenBtn->click();
  EXPECT_EQ(Cell(v, 0, 0), "first");
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && w->windowType() == Qt::Popup) << w->metaObject()->className();
  type("gross.csv", &shown);
  v.OpenBtn->click();
  EXPECT_EQ(Cell(v, 0, 0), "second");
  EXPECT_TRUE(shown.isEmpty() || shown.startsWith('[')) << shown.toStdString();
  EXPECT_EQ(QDir::currentPath(), dir.path()) << "the viewer keeps the working directory";
  QDir::setCurrent(before);
}

}  // namespace

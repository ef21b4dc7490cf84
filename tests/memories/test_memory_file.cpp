// The memory text file: golden files written from the simulator's 99 memories and read back, the
// reader's checks on damaged files with the editor's state afterwards, and the save question.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <utility>
#include <functional>

#include "ChildProcess.h"
#include "CsvReadBack.h"
#include "FileSizeLimit.h"
#include "SaveLimits.h"
#include "Format.h"
#include "MemoryFile.h"
#include "MemoryTestKit.h"
#include "ProcessSetup.h"
#include "Separators.h"

using namespace cv::mem;
using memtest::Rig;

namespace {

const QString kData = QString(CV_TEST_DATA_DIR) + "/memories/";

// Splits on '\n' and keeps any '\r' in its line. A final newline adds no empty line, and empty
// content gives no lines. For example, "a\nb\n" gives {"a","b"}, and "a\n\nb" gives {"a","","b"},
// so blank lines survive.
std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    lines.push_back(content.substr(at, end - at));
    // With no further newline, end is npos and substr takes the rest, so jumping to the end stops
    // the loop instead of wrapping npos + 1 to zero.
    at = end == std::string::npos ? content.size() : end + 1;
  }
  return lines;
}

// Puts the line end after every line, the last one too. Join(Lines(x)) therefore gives x back
// whenever x ends with '\n', which the golden files do.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// The buttons the editor should show. Receive needs only a port, Edit and Save need a loaded set,
// and Send and Send One need both. Buttons(true) is a loaded set with no port: Edit and Save on,
// the rest off.
MemoryButtons Buttons(bool loaded, bool port = false) {
  MemoryButtons b;
  b.receive = port;
  b.edit = b.save = loaded;
  b.send = b.sendOne = loaded && port;
  return b;
}

TEST(MemoryFile, GoldenFilesByteForByteAndBack) {
  struct Case {
    char decimal, list;
    const char* golden;
  } cases[] = {{',', ';', "semicolon.csv"}, {'.', ',', "comma.csv"}};
  const auto records = memtest::DefaultRecords();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    QTemporaryDir dir;
    const QString path = dir.filePath(c.golden);
    // The writer's rig takes the case's separators, so the golden file fixes how both separators
    // land in the bytes.
    Rig writer(nullptr, c.decimal, c.list);
    writer.editor.records = records;
    ASSERT_TRUE(writer.editor.WriteMemoryFile(path.toStdString()));
    EXPECT_EQ(writer.Log(), (std::vector<std::string>{std::string("Writing memories to ") + c.golden,
                                                      "Writing memories complete"}));
    // The progress gauge must end at 100 once the write completes.
    EXPECT_EQ(writer.view.gauges.back(), 100);
    const std::string written = memtest::ReadAll(path);
    ASSERT_EQ(written, memtest::ReadAll(kData + c.golden));

    // The layout, independently of the golden file.
    std::vector<std::string> lines = Lines(written);
    ASSERT_EQ(lines.size(), 20u + kMemoryCount);
    EXPECT_EQ(lines[18], std::string(58, '#'));
    for (int n = 1; n <= kMemoryCount; ++n) {
      const std::string& row = lines[19 + n];
      ASSERT_EQ(row.size(), kFileRowLength) << n;
      // Every memory row has the list separator at these same columns, so each field has a fixed
      // width and a fixed start.
      for (int at : {2, 7, 9, 11, 13, 15, 17, 25, 27, 30, 33, 35, 37, 39, 41, 43, 48, 54, 62, 64, 66, 68, 74})
        EXPECT_EQ(row[at], c.list) << n << " at " << at;
    }
    EXPECT_EQ(lines[20].substr(0, 8), std::string("01") + c.list + "M001" + c.list);
    // The frequency field starts at column 18 with four zero-padded integer digits, so 53.25 MHz
    // is written as "0053" and "25" joined by the file's decimal separator.
    EXPECT_EQ(lines[20].substr(18, 7), std::string("0053") + c.decimal + "25");
    // A BER memory writes '0' in Units and blanks where it has no sound.
    EXPECT_EQ(lines[24][34], '0');
    EXPECT_EQ(lines[24].substr(42, 6), std::string(" ") + c.list + "    ");

    // A second rig with the same separators reads the file back. The records must compare equal to
    // the ones written.
    Rig reader(nullptr, c.decimal, c.list);
    reader.chooser.openPath = path.toStdString();
    reader.editor.ReadBtnClick();
    EXPECT_EQ(reader.Log(), (std::vector<std::string>{std::string("Reading memories from ") + c.golden,
                                                      "Reading memories complete"}));
    EXPECT_TRUE(reader.editor.loaded);
    EXPECT_EQ(reader.editor.records, records);
    EXPECT_EQ(reader.editor.listLines.size(), 99u);
    // The list shows the memory number right-aligned in two characters, the label, the band as TER
    // and the frequency. It uses the separator the display shows, not the file's.
    EXPECT_EQ(reader.editor.listLines[0], std::string(" 1 M001 TER   53") + cv::ShownDecimalSeparator() + "25");
    EXPECT_EQ(reader.editor.listLines[1], std::string(" 2 M002 TER   61") + cv::ShownDecimalSeparator() + "25");
    // The rig has no port, so only Edit and Save come on after a good read.
    EXPECT_EQ(reader.editor.buttons, Buttons(true));
  }
}

// The memory file the editor's Save writes, labels in Windows-1252 and with a quote, read back by
// the CSV viewer's reader and by Python's csv module cell for cell: every memory row holds its 24
// cells, blanks where a memory has no value, with either separator pair.
TEST(MemoryFile, TheSavedFileReadsBackCellForCellInTheViewerAndInPython) {
  // Python's csv module is the second reader, so the test is skipped where no python3 exists.
  CV_SKIP_WITHOUT_PYTHON3();
  auto records = memtest::DefaultRecords();
  // Four label bytes are copied and no terminator: a double quote and a byte above 127. A writer
  // that quoted the cell or a reader that took the quote as quoting would change the cell.
  std::memcpy(records[0].label, "Q\"\xe9" "1", 4);
  std::memcpy(records[1].label, "\xc0 B ", 4);
  for (const auto& [decimal, list] : {std::pair{',', ';'}, std::pair{'.', ','}}) {
    SCOPED_TRACE(std::string("separator ") + list);
    QTemporaryDir dir;
    const std::string path = dir.filePath("m.csv").toStdString();
    Rig rig(nullptr, decimal, list);
    rig.editor.records = records;
    // Loaded and a filled list stand for a completed Read, which Save needs before it writes.
    rig.editor.loaded = true;
    rig.editor.FillMemoryList();
    rig.chooser.savePath = path;
    ASSERT_TRUE(rig.editor.SaveBtnClick());
    const auto rows = cvtest::ViewerRowsAsPython(path, list);
    ASSERT_EQ(rows.size(), 20u + kMemoryCount);
    // Each of the 99 rows must come back as exactly 24 cells, blank cells included, under both
    // readers.
    for (int n = 1; n <= kMemoryCount; ++n) EXPECT_EQ(rows[19 + n].size(), 24u) << n;
    EXPECT_EQ(rows[20][1], "Q\"\xe9" "1");
    EXPECT_EQ(rows[21][1], "\xc0 B ");
  }
}

// Where the label's separators end: rows as the writer makes them, and rows it never makes
// (a spreadsheet's trailing separator, the 25-column row of a family with DiSEqC, a short label).
TEST(MemoryFile, SurplusSeparatorsOfARowAreTheLabels) {
  Rig rig(nullptr, ',', ';');
  // The link's field splitter is handed to SplitFileRow as a callable, so the row logic is tested
  // with the same splitter the reader uses.
  const auto split = [&](const std::string& row) { return rig.link.SplitFields(row); };
  // Everything after the label, from the separator before band T to the last field. It is written
  // with a decimal comma, yet the last field is expected back as "-006.15".
  const std::string tail = ";T;0;1; ; ;0053,25;1;01;07;0;1;0; ;1;    ;08,00;09750,0; ; ; ;     ;-006,15";
  const struct {
    std::string row;
    int columns;
    const char* label;
    const char* band;
    const char* last;
  } cases[] = {
      {"01;M001" + tail, kCv3FileColumns, "M001", "T", "-006.15"},
      {"01;A;B " + tail, kCv3FileColumns, "A;B ", "T", "-006.15"},
      {"01;;;;;" + tail, kCv3FileColumns, ";;;;", "T", "-006.15"},
      {"01;A;B" + tail, kCv3FileColumns, "A;B", "T", "-006.15"},
      {"01;A,;." + tail, kCv3FileColumns, "A.;.", "T", "-006.15"},
      {"01;M001" + tail + ";", kCv3FileColumns, "M001", "T", "-006.15"},
      {"01;M001" + tail + ";f", kCv3FileColumns, "M001", "T", "-006.15"},
      {"01;AB;C" + tail + ";f", kCv3FileColumns, "AB;C", "T", "-006.15"},
      {"01;AB;C" + tail + ";f", kFileColumns, "AB;C", "T", "-006.15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::vector<std::string> f = SplitFileRow(c.row, c.columns, ';', split);
    // The row must reach cCnRef before the fields are indexed, so a short split fails here instead
    // of reading past the end.
    ASSERT_GT(f.size(), static_cast<size_t>(cCnRef));
    EXPECT_EQ(f[cLabel], c.label);
    EXPECT_EQ(f[cBand], c.band);
    EXPECT_EQ(f[cCnRef], c.last);
  }
}

// A golden file with its rows changed, and what reading it logs and leaves.
struct Damage {
  // Shown in SCOPED_TRACE.
  const char* name;
  std::function<void(std::vector<std::string>& lines)> change;  // lines[19 + n] is memory n
  std::vector<std::string> log;                                 // after "Reading memories from"
  // Whether the editor holds a loaded set after the read.
  bool loaded;
  // How many list lines the editor shows afterwards: 99 on success, 0 on failure.
  size_t listed;
  // Extra checks on the rig after the read. When null, none are run.
  std::function<void(const Rig& rig)> check;
  std::string reason{};  // a failed read's, in its box; a good read's warnings, in theirs (none: no box)
};

// Overwrites as many characters as value holds. A value of the field's full width therefore keeps
// every later column where it was.
void SetField(std::string& row, size_t at, const std::string& value) { row.replace(at, value.size(), value); }

TEST(MemoryFile, DamagedFilesLogAndLeaveTheEditor) {
  const auto defaults = memtest::DefaultRecords();
  const std::vector<Damage> cases = {
      {"frequency out of range",
       [](auto& l) { SetField(l[22], 18, "0900,00"); },
       {"Error(s) in memory number 3:", " Frequency: 900 (5-862)", "Reading memories failed"},
       false, 0, nullptr, "Error(s) in memory number 3: Frequency: 900 (5-862)"},
      {"fewer than 99 rows",
       [](auto& l) { l.resize(20 + 50); },
       {"Reading memories failed"},
       false, 0, nullptr, "The file ends before memory number 51"},
      {"row naming memory 00",
       [](auto& l) { SetField(l[22], 0, "00"); },
       {"Error. Row 3 of the file names memory number 00: nothing stored", "Reading memories failed"},
       false, 0, nullptr, "Error. Row 3 of the file names memory number 00: nothing stored"},
      {"row naming another memory",
       [](auto& l) { SetField(l[22], 0, "04"); },
       {"Error. Row 3 of the file names memory number 04: nothing stored", "Reading memories failed"},
       false, 0, nullptr, "Error. Row 3 of the file names memory number 04: nothing stored"},
      {"B in Meas",
       [](auto& l) { SetField(l[25], 38, "B"); },
       {"Error(s) in memory number 6:", " Specific QAM meas. has been replaced by BER", "Reading memories complete"},
       true, 99,
       [&](const Rig& r) { EXPECT_EQ(r.editor.records[5], defaults[5]); },
       "Error(s) in memory number 6: Specific QAM meas. has been replaced by BER"},
      {"BER QPSK on a terrestrial memory",
       [](auto& l) {
         // Memory 5 is the BER memory. Making it terrestrial at 474 MHz puts a satellite
         // measurement on a terrestrial memory.
         SetField(l[24], 8, "T");
         SetField(l[24], 18, "0474,00");
       },
       {"Error(s) in memory number 5:", " Measurement must be in SAT", "Reading memories complete"},
       true, 99,
       [](const Rig& r) {
         // The read still completes: band, measurement and frequency stay as the file gave them,
         // and only a warning is given.
         EXPECT_EQ(r.editor.records[4].band, 'T');
         EXPECT_EQ(r.editor.records[4].meas, '4');
         EXPECT_EQ(r.editor.records[4].freq, 474.0f);
       },
       "Error(s) in memory number 5: Measurement must be in SAT"},
      {"two-character label",
       [](auto& l) { l[20].replace(3, 4, "AB"); },
       {"Reading memories complete"},
       true, 99,
       [](const Rig& r) {
         // A two-character label is padded on the left to the four-character field.
         EXPECT_STREQ(r.editor.records[0].label, "  AB");
         EXPECT_EQ(r.editor.listLines[0], " 1   AB TER   53" + std::string(1, cv::ShownDecimalSeparator()) + "25");
       }},
      {"blank lines",
       [](auto& l) {
         // An empty line among the memory rows and a line of spaces just before memory 1. Both are
         // skipped, and the records match the defaults.
         l.insert(l.begin() + 30, "");
         l.insert(l.begin() + 20, "   ");
       },
       {"Reading memories complete"},
       true, 99,
       [&](const Rig& r) { EXPECT_EQ(r.editor.records, defaults); }},
      {"spreadsheet line ends",
       [](auto& l) {
         // Adding '\r' to every line gives CRLF line ends. They must not reach the last field of a
         // row.
         for (auto& line : l) line += "\r";
       },
       {"Reading memories complete"},
       true, 99,
       [&](const Rig& r) { EXPECT_EQ(r.editor.records, defaults); }},
      {"bad values stay in the record",
       [](auto& l) { l[26] = l[26].substr(0, 49) + "999,99;9999999;" + l[26].substr(63); },
       {"Error(s) in memory number 7:", " Channel bandwidth: 999.989990234375 (0.1-81.91)",
        " LNB frequency: 9999999 (0-52428.7)", "Reading memories complete"},
       true, 99,
       [](const Rig& r) { EXPECT_EQ(r.editor.records[6].bw, 999.99f); },
       "Error(s) in memory number 7: Channel bandwidth: 999.989990234375 (0.1-81.91) LNB frequency: 9999999 (0-52428.7)"},
      {"twelve memories with a bandwidth of 0",
       [](auto& l) {
         // Column 49 is the bandwidth field, and "00,00" puts every one of memories 1 to 12 below
         // the 0.1 minimum.
         for (int n = 1; n <= 12; ++n) SetField(l[19 + n], 49, "00,00");
       },
       [] {
         // Every bad memory gets its two lines in the log. The log is not cut short the way the
         // warning box is.
         std::vector<std::string> log;
         for (int n = 1; n <= 12; ++n) {
           log.push_back(cv::Format("Error(s) in memory number %d:", n));
           log.push_back(" Channel bandwidth: 0 (0.1-81.91)");
         }
         log.push_back("Reading memories complete");
         return log;
       }(),
       true, 99, nullptr,
       [] {
         std::string listed;
         // The box names only the first ten memories and then counts the rest: 12 - 10 gives "2
         // more".
         for (int n = 1; n <= 10; ++n)
           listed += cv::Format("%sError(s) in memory number %d: Channel bandwidth: 0 (0.1-81.91)", n > 1 ? "\n" : "", n);
         return listed + "\n... and 2 more memories with such values (the log lists them all).";
       }()},
  };
  // Every case damages a fresh copy of the semicolon golden file's lines.
  const std::vector<std::string> golden = Lines(memtest::ReadAll(kData + "semicolon.csv"));
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    std::vector<std::string> lines = golden;
    c.change(lines);
    const QString path = dir.filePath("damaged.csv");
    ASSERT_TRUE(memtest::WriteAll(path, Join(lines)));
    // A default rig. The test reading semicolon.csv with a default rig shows it reads that golden
    // file.
    Rig rig;
    rig.chooser.openPath = path.toStdString();
    rig.editor.ReadBtnClick();
    // The log names the file without its directory.
    std::vector<std::string> expected = {"Reading memories from damaged.csv"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(rig.Log(), expected);
    EXPECT_EQ(rig.editor.loaded, c.loaded);
    EXPECT_EQ(rig.editor.listLines.size(), c.listed);
    EXPECT_EQ(rig.editor.buttons, Buttons(c.loaded));
    // The gauge ends at 100 after a good read and is set back to 0 after a failed one.
    EXPECT_EQ(rig.view.gauges.back(), c.loaded ? 100 : 0);
    if (c.check) c.check(rig);
    if (c.loaded) {
      // Values kept outside their ranges are told in the editor, not only in the log behind it.
      if (c.reason.empty()) {
        // A good read with nothing out of range shows no box at all.
        EXPECT_TRUE(rig.prompter.shown.empty());
        continue;
      }
      ASSERT_EQ(rig.prompter.shown.size(), 1u);
      // The box is compared in Windows-1252, the text the log uses.
      EXPECT_EQ(cv::To1252(rig.prompter.shown[0].text),
                "The memories were read from damaged.csv with values outside their ranges, kept as they stand:\n" +
                    c.reason);
      EXPECT_EQ(rig.prompter.shown[0].caption, "Warning");
      EXPECT_EQ(rig.prompter.shown[0].icon, cv::MsgIcon::Warning);
      continue;
    }
    // No row of a failed file reaches a memory.
    EXPECT_EQ(rig.editor.records, decltype(rig.editor.records){});
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    EXPECT_EQ(cv::To1252(rig.prompter.shown[0].text), "Couldn't read memories from damaged.csv:\n" + c.reason +
                                                          "\nThe memories in the editor are left as they were.");
    EXPECT_EQ(rig.prompter.shown[0].caption, "CvTools Error");
  }
}

// A family whose list takes a narrower range than its rows' checks: a row only the list refuses
// is named by its own frequency, never by the reasons of a row that failed in an earlier read.
TEST(MemoryFile, AFailedReadNamesItsOwnRowOnly) {
  class NarrowList : public cv::mem::MemoryCodec {
   public:
    // Narrows the terrestrial range to 45 MHz and up, on top of the base check. A value from 5 to
    // 44 passes the row check and fails only this one.
    bool FreqInRange(char band, float mhz) const override {
      return MemoryCodec::FreqInRange(band, mhz) && (band != 'T' || mhz >= 45.0f);
    }
  } codec;
  Rig rig;
  // A second editor on the rig's parts but with the narrow codec, so its boxes land in
  // rig.prompter.
  cv::mem::MemoryEditor editor{rig.link, rig.prompter, rig.chooser, rig.view, codec};
  const std::vector<std::string> golden = Lines(memtest::ReadAll(kData + "semicolon.csv"));
  std::vector<std::string> otherMemory = golden, low = golden;
  SetField(otherMemory[22], 0, "04");
  // 30 MHz on memory 1 is inside 5-862 but below 45, so only the narrowed check refuses it.
  SetField(low[20], 18, "0030,00");
  // This read fails first on the row naming memory 04. Its reasons must not carry into the next
  // read's message.
  EXPECT_FALSE(editor.ReadMemoryText(Join(otherMemory), "other.csv"));
  EXPECT_FALSE(editor.ReadMemoryText(Join(low), "low.csv"));
  ASSERT_EQ(rig.prompter.shown.size(), 2u);
  // The second box names memory 1 and shows the frequency with the row check's range, 5-862.
  EXPECT_EQ(cv::To1252(rig.prompter.shown[1].text),
            "Couldn't read memories from low.csv:\nError(s) in memory number 1: Frequency: 30 (5-862)\n"
            "The memories in the editor are left as they were.");
}

// Save failing at the write, over a file of that name and where there was none: the box and the
// log give the system's reason, and say an earlier file is left as it was only when there was one.
TEST(MemoryFile, ASaveFailingAtWriteSaysWhyAndKeepsOnlyAnEarlierFile) {
  const struct Row {
    const char* what;
    const char* earlier;  // the file there before; null: none
    const char* text;
  } rows[] = {
      {"over an earlier file", "an old file\n",
       "Couldn't write file m.csv: File too large. The earlier file of that name is left as it was"},
      {"no earlier file", nullptr, "Couldn't write file m.csv: File too large"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.csv");
    if (r.earlier) {
      ASSERT_TRUE(memtest::WriteAll(path, r.earlier));
    }
    Rig rig;
    rig.editor.records = memtest::DefaultRecords();
    rig.editor.loaded = true;
    rig.editor.FillMemoryList();
    rig.chooser.savePath = path.toStdString();
    bool saved;
    {
      // The limit applies only inside this block, so the checks below run without it.
      cvtest::FileSizeLimit limit(4096);  // the file is larger, and larger than one write buffer
      saved = rig.editor.SaveBtnClick();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    EXPECT_EQ(cv::To1252(rig.prompter.shown[0].text), r.text);
    // The log holds the same single sentence as the box.
    EXPECT_EQ(rig.Log(), std::vector<std::string>{r.text});
    // No temporary file is left next to the target. Where there was no earlier file, the directory
    // stays empty.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), r.earlier ? QStringList{"m.csv"} : QStringList{});
    if (r.earlier) {
      EXPECT_EQ(memtest::ReadAll(path), r.earlier);
    }
  }
}

TEST(MemoryFile, UnreadableUnwritableAndUnfitFiles) {
  QTemporaryDir dir;
  const auto defaults = memtest::DefaultRecords();
  {
    // A file that cannot be opened changes nothing; a cancelled dialog neither.
    Rig rig;
    rig.editor.records = defaults;
    rig.editor.loaded = true;
    rig.editor.FillMemoryList();
    rig.chooser.openPath = dir.filePath("missing.csv").toStdString();
    rig.editor.ReadBtnClick();
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    // A file that cannot be opened gives this box with the Warning caption and the Error icon.
    // Nothing is logged and the loaded set stays.
    EXPECT_EQ(rig.prompter.shown[0].text, "Unable to read data file");
    EXPECT_EQ(rig.prompter.shown[0].caption, "Warning");
    EXPECT_EQ(rig.prompter.shown[0].icon, cv::MsgIcon::Error);
    EXPECT_EQ(rig.editor.records, defaults);
    EXPECT_TRUE(rig.Log().empty());
    EXPECT_TRUE(rig.editor.loaded);
    // An empty open path stands for a cancelled dialog: no second box, and the records and the 99
    // list lines stay.
    rig.chooser.openPath.clear();
    rig.editor.ReadBtnClick();
    EXPECT_EQ(rig.editor.listLines.size(), 99u);
    EXPECT_EQ(rig.editor.records, defaults);
    EXPECT_EQ(rig.prompter.shown.size(), 1u);
  }
  {
    Rig rig;
    rig.editor.records = defaults;
    // A name as the file system spells it (UTF-8) is logged as the log's Windows-1252 text, and
    // nothing says it is written before it is.
    const std::string path = QFile::encodeName(dir.filePath(QString::fromUtf8("no/such/dir/m\u00e9m.csv"))).toStdString();
    EXPECT_FALSE(rig.editor.WriteMemoryFile(path));
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    EXPECT_EQ(rig.prompter.shown[0].text,
              QString::fromUtf8("Couldn't create file m\u00e9m.csv: No such file or directory\nBe sure this file is not "
                                "in use by another program."));
    EXPECT_EQ(rig.prompter.shown[0].caption, "CvTools Error");
    EXPECT_EQ(rig.prompter.shown[0].icon, cv::MsgIcon::Warning);
    // The log holds the same name as the box, but as a Windows-1252 byte instead of two UTF-8
    // bytes, and without the box's second sentence.
    EXPECT_EQ(rig.Log(), (std::vector<std::string>{"Couldn't create file m\xe9m.csv: No such file or directory"}));
  }
  {
    // A plan code the two-digit column cannot hold refuses the save; 99 still fits.
    Rig rig;
    rig.editor.records = defaults;
    // records[11] is memory 12, and 100 needs three digits.
    rig.editor.records[11].codePlan = 100;
    const QString path = dir.filePath("codes.csv");
    EXPECT_FALSE(rig.editor.WriteMemoryFile(path.toStdString()));
    const std::string text = "Memory number 12 has plan code 100, which a memory file cannot hold (0-99): nothing saved";
    EXPECT_EQ(rig.Log(), std::vector<std::string>{text});
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    EXPECT_EQ(cv::To1252(rig.prompter.shown[0].text), text);
    // A refused save creates no file, not even an empty one.
    EXPECT_FALSE(QFile::exists(path));
    rig.editor.records[11].codePlan = 99;
    EXPECT_TRUE(rig.editor.WriteMemoryFile(path.toStdString()));
    EXPECT_EQ(Lines(memtest::ReadAll(path))[31].substr(31, 2), "99");
  }
}

// The editor with the default memories loaded and memory 1 edited.
void LoadAndEdit(Rig& rig) {
  rig.editor.records = memtest::DefaultRecords();
  rig.editor.loaded = true;
  // Controls are enabled and the list filled before Edit, as after a Read, so Edit hands over
  // memory 1.
  rig.editor.EnableControls(true);
  rig.editor.FillMemoryList();
  int index = rig.editor.EditBtnClick();
  ASSERT_EQ(index, 0);
  rig.editor.current.freq = 56.25f;
  // Committing the changed copy redraws the list line and sets modified. That is what makes Close,
  // Read and Receive ask the save question.
  rig.editor.MemoryEdited(index);
  ASSERT_TRUE(rig.editor.modified);
  EXPECT_EQ(rig.editor.listLines[0], " 1 M001 TER   56" + std::string(1, cv::ShownDecimalSeparator()) + "25");
  EXPECT_EQ(rig.editor.listIndex, 0);
}

TEST(MemorySaveQuestion, CancelYesAndNo) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("saved.csv").toStdString();
  struct Case {
    const char* name;
    cv::MsgAnswer answer;
    std::string savePath;
    bool closes, modifiedAfter, saved;
  } cases[] = {
      {"cancel keeps the editor", cv::MsgAnswer::Cancel, path, false, true, false},
      {"no closes without saving", cv::MsgAnswer::No, path, true, true, false},
      {"yes with the save dialog cancelled stays", cv::MsgAnswer::Yes, "", false, true, false},
      {"yes saves, then closes", cv::MsgAnswer::Yes, path, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's file, so the existence check below reflects only this case.
    QFile::remove(QString::fromStdString(path));
    Rig rig;
    ASSERT_NO_FATAL_FAILURE(LoadAndEdit(rig));
    rig.chooser.savePath = c.savePath;
    // One answer for the one save question.
    rig.prompter.answers = {c.answer};
    EXPECT_EQ(rig.editor.CloseBtnClick(), c.closes);
    ASSERT_GE(rig.prompter.shown.size(), 1u);
    EXPECT_EQ(rig.prompter.shown[0].text, "Data has been modified\nDo you want to save?");
    EXPECT_EQ(rig.prompter.shown[0].caption, "Warning");
    EXPECT_EQ(rig.prompter.shown[0].buttons, cv::MsgYes | cv::MsgNo | cv::MsgCancel);
    EXPECT_EQ(rig.editor.modified, c.modifiedAfter);
    EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.saved);
    // The save dialog opens only after Yes. An empty save path then stands for cancelling it, so
    // the editor neither saves nor closes.
    EXPECT_EQ(rig.chooser.saves, c.answer == cv::MsgAnswer::Yes ? 1 : 0);
    if (c.saved) {
      EXPECT_EQ(rig.chooser.defaultExt, "csv");
    }
  }
  {
    // Cancel stops Read and Receive before they touch anything.
    Rig rig;
    ASSERT_NO_FATAL_FAILURE(LoadAndEdit(rig));
    // Two Cancels: one for the question Read asks and one for the question Receive asks.
    rig.prompter.answers = {cv::MsgAnswer::Cancel, cv::MsgAnswer::Cancel};
    const auto before = rig.editor.records;
    rig.editor.ReadBtnClick();
    rig.editor.ReceiveBtnClick();
    // Neither Read nor Receive got as far as the open dialog.
    EXPECT_EQ(rig.chooser.opens, 0);
    EXPECT_EQ(rig.editor.records, before);
    EXPECT_TRUE(rig.editor.modified);
    EXPECT_TRUE(rig.Log().empty());
    EXPECT_EQ(rig.editor.buttons, Buttons(true));
  }
}

// The 99 memories' file (about 9,000 bytes) under file-size limits below, at and above the write
// buffer: saved whole, or reported with the old file left as it was.
TEST(MemorySaveQuestion, SaveWritesTheWholeFileOrKeepsTheOldOne) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("all.csv").toStdString();
  Rig rig;
  ASSERT_NO_FATAL_FAILURE(LoadAndEdit(rig));
  rig.chooser.savePath = path;
  // Runs the save under several size limits. The file must end up either whole or still the old
  // one.
  cvtest::ExpectWholeOrOldFile(path, [&] { return rig.editor.SaveBtnClick(); });
}

// The program's own start: a file-size limit's signal, left at its default, ends the process at
// the first write past the limit, with every tool's unsaved edits and the save's temporary file.
TEST(MemorySaveQuestion, SaveOverTheFileSizeLimitFailsWithoutEndingTheProgram) {
  QTemporaryDir dir;
  const QString path = dir.filePath("memories.csv");
  const std::string old = memtest::ReadAll(kData + "semicolon.csv");
  ASSERT_TRUE(memtest::WriteAll(path, old));
  const cvtest::ChildEnd end = cvtest::RunInChild([&] {
    // The default action for SIGXFSZ ends the process. Only what cv::SetUpProcess sets up can make
    // the save fail with an error instead.
    signal(SIGXFSZ, SIG_DFL);  // as a process starts
    cv::SetUpProcess();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // 6 KiB lies below the file size of about 9,000 bytes, so the save's write crosses the limit.
    limit.rlim_cur = 6 * 1024;  // below the 99 memories' file
    // Each nonzero code names the step that failed, and the parent prints it through end.Text().
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    Rig rig;
    LoadAndEdit(rig);
    rig.chooser.savePath = path.toStdString();
    if (rig.editor.SaveBtnClick()) return 3;
    if (rig.prompter.shown.size() != 1 ||
        rig.prompter.shown[0].text != "Couldn't write file memories.csv: File too large. The earlier file of that name "
                                            "is left as it was")
      return 4;
    return rig.editor.modified ? 0 : 5;
  });
  // A normal exit with code 0 shows the process survived the write past the limit and kept the
  // edits.
  EXPECT_TRUE(end.exited && end.code == 0) << end.Text();
  EXPECT_EQ(memtest::ReadAll(path), old);
  // The old file is byte for byte as before, and no temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"memories.csv"});
}

TEST(MemorySaveQuestion, FailedWriteKeepsTheOldFileAndTheEdits) {
  QTemporaryDir dir;
  const QString path = dir.filePath("old.csv");
  const std::string old = memtest::ReadAll(kData + "semicolon.csv");
  ASSERT_TRUE(memtest::WriteAll(path, old));
  Rig rig;
  ASSERT_NO_FATAL_FAILURE(LoadAndEdit(rig));
  rig.chooser.savePath = path.toStdString();
  rig.prompter.answers = {cv::MsgAnswer::Yes};
  bool closes;
  {
    cvtest::FileSizeLimit limit(4096);
    // Yes to the question starts a save that fails under the limit, so Close must refuse.
    closes = rig.editor.CloseBtnClick();
  }
  EXPECT_FALSE(closes);
  EXPECT_TRUE(rig.editor.modified);
  EXPECT_EQ(memtest::ReadAll(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.csv"});
  // The first box is the save question and the second is the write error.
  ASSERT_EQ(rig.prompter.shown.size(), 2u);
  EXPECT_EQ(rig.prompter.shown[1].text, "Couldn't write file old.csv: File too large. The earlier file of that name is left as it was");
  EXPECT_EQ(rig.prompter.shown[1].caption, "CvTools Error");
  EXPECT_EQ(rig.Log(), (std::vector<std::string>{"Couldn't write file old.csv: File too large. The earlier file of that name is left as it was"}));
}

TEST(MemoryEditorOffline, ButtonsFollowThePortAndTheLoadedSet) {
  Rig rig;
  // Before any read and with no port, every button except Receive is off, and Receive is off too
  // without a port.
  EXPECT_EQ(rig.editor.buttons, Buttons(false));
  rig.chooser.openPath = (kData + "semicolon.csv").toStdString();
  rig.editor.ReadBtnClick();
  EXPECT_EQ(rig.editor.buttons, Buttons(true));
  // Send One and Send All do nothing without a port, Edit hands over the selected memory.
  rig.editor.SelectLine(4);
  // Edit returns the selected line's index and copies that record into current.
  EXPECT_EQ(rig.editor.EditBtnClick(), 4);
  EXPECT_EQ(rig.editor.current, rig.editor.records[4]);
  rig.host.Clear();
  rig.editor.SendOneBtnClick();
  rig.editor.SendBtnClick();
  // The log stays empty after the sends, since with no port they do nothing.
  EXPECT_TRUE(rig.Log().empty());
}

}  // namespace

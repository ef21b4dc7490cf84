// Listing, receiving and storing the analyser's data-logger files through the dialog's
// controller, against the simulated analyser over a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AccessiblePresses.h"
#include "AppServices.h"
#include "DataLoggerCtl.h"
#include "DataLoggerDlg.h"
#include "HeldInput.h"
#include "IniFile.h"
#include "MeterWaitChecks.h"
#include "PressGate.h"
#include "RecordingOpener.h"
#include "Registry.h"
#include "FileSizeLimit.h"
#include "Xr9DlFixture.h"
#include "ReaderHears.h"
#include "Xr9Sim.h"
#include "Xr9TestFiles.h"

using namespace cv::xr9;

namespace {

const std::string kGood = xr9test::DlBytes(xr9test::DlFixture());
const std::string kOther = xr9test::DlBytes(xr9test::DlGrid(2, 3));

class DlReceive : public Xr9Sim {
 protected:
  void SetUp() override {
    Xr9Sim::SetUp();
    ASSERT_TRUE(folder.isValid());
    ctl = std::make_unique<DataLoggerCtl>(*equip, [this](const std::string& l) { memo << QString::fromStdString(l); });
    ctl->folder = folder.path().toStdString();
    OpenLink();
  }
  // How many times the analyser was sent `line` since its traffic was last cleared.
  int Asks(const std::string& line) const {
    const auto lines = sim->Lines();
    return int(std::count(lines.begin(), lines.end(), line));
  }
  QStringList Boxes() const {
    QStringList l;
    for (const auto& s : prompter.shown) l << s.caption + ": " + s.text;
    return l;
  }
  std::string Stored(const QString& name) const {
    QFile f(folder.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
  }
  void Put(const QString& name, const std::string& bytes) {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
  }
  // Lists the analyser's files and ticks `items`.
  void ListAndTick(std::initializer_list<int> items) {
    ctl->ListAll();
    for (int i : items) ctl->SetTicked(i, true);
    memo.clear();
    prompter.shown.clear();
  }

  // LIST ALL of an analyser holding three files, then LIST ALL again with the n-th "*?FI0A" line
  // (1 the count, 2 the first entry, ...) left unanswered or, when `refused`, refused; the memo,
  // host log, boxes and traffic hold what the second listing did.
  void ListAgainFailingAt(int failAt, bool refused) {
    Analyser([](cvsim::Xr9Profile& p) {
      p.files.erase(10);
      p.PutFile(10, "FIRST", kGood);
      p.PutFile(10, "SECOND", kOther);
      p.PutFile(10, "THIRD", kGood);
    });
    sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
    port.Close();
    ASSERT_NO_FATAL_FAILURE(OpenLink());
    ctl->ListAll();
    ASSERT_EQ(ctl->ItemCount(), 3);
    memo.clear();
    host.Clear();
    prompter.shown.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.failPrefix = "*?FI0A";
      f.failAtLine = failAt;
      f.failRefuses = refused;
    });
    ctl->ListAll();
  }

  // The dialog on screen and active with its settings, storing in `store`, and the analyser's
  // `files` files listed.
  void ShowListed(TDataLoggerDlg& d, const QString& store, int files) {
    ASSERT_TRUE(d.LoadSettings());
    auto* list = d.findChild<QListWidget*>("FilesCheckList");
    ASSERT_TRUE(list && d.findChild<QPushButton*>("ReceiveFileBtn"));
    d.findChild<QLineEdit*>("NameFolderEdit")->setText(store);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.findChild<QPushButton*>("ListAllBtn")->click();
    ASSERT_EQ(list->count(), files);
  }
  // The same with every file ticked, and no box counted yet.
  void ShowWithItsFilesTicked(TDataLoggerDlg& d, const QString& store, int files) {
    ASSERT_NO_FATAL_FAILURE(ShowListed(d, store, files));
    auto* list = d.findChild<QListWidget*>("FilesCheckList");
    for (int i = 0; i < files; ++i) list->item(i)->setCheckState(Qt::Checked);
    prompter.shown.clear();
  }
  void ShowWithItsOneFileTicked(TDataLoggerDlg& d, const QString& store) { ShowWithItsFilesTicked(d, store, 1); }

  // The dialog's settings (the host's INI and the registry) in the test's folder; the test puts
  // the defaults back at its end.
  void SettingsInFolder() {
    QFile ini(folder.filePath("CvTools.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    cv::SetHostIniPath(ini.fileName().toStdString());
    cv::SetRegistryFile(folder.filePath("registry.ini").toStdString());
  }

  QTemporaryDir folder;
  QStringList memo;
  std::unique_ptr<DataLoggerCtl> ctl;
};

}  // namespace

TEST(DlNames, ListedNamesBecomeFileNamesInsideTheFolder) {
  // No name the analyser lists makes a hidden file or an empty name.
  const std::pair<std::string, std::string> rows[] = {
      {"PLAIN", "PLAIN"}, {"A/B", "A_B"}, {"A\\B", "A_B"}, {"..", "__"}, {"..X", "__X"}, {"X..", "X.."},
      {std::string("T\tAB\x7F", 5), "T_AB_"}, {"", "_"}, {".", "_"}, {".X", "_X"}, {"...", "___"}};
  for (const auto& [listed, file] : rows) EXPECT_EQ(DataLoggerCtl::SafeFileName(listed), file) << listed;
  const std::pair<std::string, std::string> stored[] = {
      {"PLAIN", "PLAIN.DL"}, {"MIXED.DL", "MIXED.DL"}, {"low.dl", "low.dl"}, {"Mix.Dl", "Mix.Dl"},
      {"A.B.C", "A.B.C.DL"}, {"TWO.DL.DL", "TWO.DL.DL"}, {"DL", "DL.DL"},
      {"X.DLX", "X.DLX.DL"}, {"../UP.DL", "___UP.DL"}, {"", "_.DL"}, {".", "_.DL"}, {".DL", "_DL.DL"}};
  for (const auto& [listed, file] : stored) EXPECT_EQ(DataLoggerCtl::StoredFileName(listed), file) << listed;
}

// Files the analyser lists under hostile names, served from a folder as cvsim --files serves
// them, go through the receive path into files of the listed names, with ".DL" added only where
// the name lacks it, and the mode every other save of the program gets under the user's umask.
TEST_F(DlReceive, ReceivedFilesKeepTheListedNameAndTheUsualMode) {
  namespace fs = std::filesystem;
  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  const fs::path types = fs::path(served.path().toStdString()) / "10";
  fs::create_directories(types);
  // Listed name (Windows-1252 bytes) and the file it is stored as, in the file system's spelling.
  const std::pair<std::string, QString> names[] = {
      {"MIXED.DL", "MIXED.DL"},         {"PLAIN", "PLAIN.DL"},
      {"low.dl", "low.dl"},             {"A.B.C", "A.B.C.DL"},
      {"#LEAD", "#LEAD.DL"},            {"QUO\"TE'S.DL", "QUO\"TE'S.DL"},
      {"CAF\xC9 \x80.DL", QString::fromUtf8("CAF\u00C9 \u20AC.DL")}, {"..DL", "__DL.DL"}};
  for (const auto& [listed, file] : names) std::ofstream(types / listed, std::ios::binary) << kGood;
  std::string error;
  Analyser([&](cvsim::Xr9Profile& p) { ASSERT_TRUE(p.LoadFiles(served.path().toStdString(), &error)) << error; });
  for (mode_t mask : {mode_t(022), mode_t(027), mode_t(002)}) {
    SCOPED_TRACE("umask " + QString::number(mask, 8).toStdString());
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(f));
    ctl->ListAll();
    ASSERT_EQ(ctl->ItemCount(), int(std::size(names)));
    for (int i = 0; i < ctl->ItemCount(); ++i) ctl->SetTicked(i, true);
    prompter.shown.clear();
    const mode_t old = ::umask(mask);
    ctl->ReceiveTicked();
    ::umask(old);
    EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
    QStringList expected;
    for (const auto& [listed, file] : names) {
      SCOPED_TRACE(file.toStdString());
      expected << file;
      EXPECT_EQ(Stored(file), kGood);
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(folder.filePath(file)).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
    expected.sort();
    QStringList present = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    present.sort();
    EXPECT_EQ(present, expected);
  }
  // An older file of a name listed with its extension keeps its copy under that name's ".BAK".
  prompter.shown.clear();
  Put("MIXED.DL", "old");
  ctl->ListAll();
  int mixed = 0;
  while (mixed < ctl->ItemCount() && ctl->Entry(mixed).name != "MIXED.DL") ++mixed;
  ASSERT_LT(mixed, ctl->ItemCount());
  ctl->SetTicked(mixed, true);
  prompter.answers = {cv::MsgAnswer::Yes};
  ctl->ReceiveTicked();
  EXPECT_EQ(Boxes(), QStringList({"Warning: File " + folder.filePath("MIXED.DL") + "\n already exists. Overwrite?"}));
  EXPECT_EQ(Stored("MIXED.DL"), kGood);
  EXPECT_EQ(Stored("MIXED.BAK"), "old");
  // The served names are not all UTF-8, which the toolkit's removal cannot spell.
  fs::remove_all(types);
}

TEST_F(DlReceive, ListingStopsAtTheLimits) {
  Analyser([](cvsim::Xr9Profile& p) {
    for (int i = 0; i < 250; ++i) p.PutFile(10, "F" + std::to_string(i), "x");
  });
  ctl->ListAll();
  EXPECT_EQ(ctl->ItemCount(), 200);
  EXPECT_EQ(ctl->Entry(199).name, "F199");
  EXPECT_EQ(ctl->Entry(199).state, TDataLogListEntry::ListedOnly);
  EXPECT_EQ(Boxes(), QStringList({"Error: Maximum number of DataLogger files has been reached!"}));
  EXPECT_EQ(memo, QStringList({"Receiving list of DataLogger files.", "List of DataLogger files received."}));

  prompter.shown.clear();
  Analyser([](cvsim::Xr9Profile& p) {
    p.files.clear();
    p.PutFile(10, "A", "x");
    p.PutFile(10, "B", "yy");
    p.PutFile(10, "HUGE", std::string(520001, 'h'));
    p.PutFile(10, "D", "z");
  });
  ctl->ListAll();
  // A file beyond what the analyser can hold is that entry's fault: the rest are listed.
  ASSERT_EQ(ctl->ItemCount(), 3);
  EXPECT_EQ(ctl->Entry(1).size, 2u);
  EXPECT_EQ(ctl->Entry(2).name, "D");
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_TRUE(memo.contains("The file HUGE is listed at 520001 bytes, more than a DataLogger file can hold: it is "
                            "left out of the list."))
      << memo.join('|').toStdString();
}

// Against both ways the analyser answers: "*VE4.05" or "*VE 4.05", upper- or lower-case
// hexadecimal in its listing, a download's header "*FL" with the type and the size's low digits
// or with the size in 8 digits.
using DlReceiveBothWays = BothWays<DlReceive>;
INSTANTIATE_TEST_SUITE_P(Analysers, DlReceiveBothWays, AnswerWays(), AnswerWayName);

TEST_P(DlReceiveBothWays, EveryFileListedIsReceivedAndStored) {
  const std::string third = xr9test::DlBytes(xr9test::DlGrid(6, 5, {0, 2}));
  Analyser([&](cvsim::Xr9Profile& p) {
    p.PutFile(10, "GOOD", kGood);
    p.PutFile(10, "OTHER", kOther);
    p.PutFile(10, "THIRD", third);
  });
  ListAndTick({0, 1, 2});
  ASSERT_EQ(ctl->ItemCount(), 3);
  ctl->ReceiveTicked();
  EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ctl->Entry(i).state, 0) << i;
  EXPECT_EQ(Stored("GOOD.DL"), kGood);
  EXPECT_EQ(Stored("OTHER.DL"), kOther);
  EXPECT_EQ(Stored("THIRD.DL"), third);
  EXPECT_TRUE(memo.contains("Reception has finished."));
}

TEST_F(DlReceive, ReceivesTickedFilesAndStoresThemInTheFolder) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "GOOD", kGood);
    p.PutFile(10, "BADSUM", kGood);
    p.PutFile(10, "../UP/A/B", kOther);
    p.PutFile(10, "CUT", kGood);
    p.badChecksumFiles = {"BADSUM"};
    p.shortFiles = {"CUT"};
  });
  ListAndTick({0, 1, 2, 3});
  ctl->ReceiveTicked();
  // One box names each file that did not come and why; "Bad CRC" only where the checksum differs.
  const QString size = QString::number(kGood.size()), shortSize = QString::number(kGood.size() - 10);
  const QString badSum = "Bad CRC Received for the file BADSUM: its checksum does not match its bytes (asked 3 times).";
  const QString cutShort = "The file CUT did not come whole: " + shortSize + " of " + size + " bytes came.";
  EXPECT_EQ(Boxes(), QStringList({"Error: These files were not received:\n" + badSum + "\n" + cutShort}));
  // Each file's start is told with its size, before its bytes come.
  EXPECT_EQ(memo.filter("Receiving ").mid(0, 2),
            QStringList({"Receiving GOOD (" + size + " bytes).", "Receiving BADSUM (" + size + " bytes)."}));
  EXPECT_TRUE(memo.contains(badSum) && memo.contains(cutShort)) << memo.join('|').toStdString();
  EXPECT_TRUE(host.Lines().contains(cutShort));
  const uint8_t states[] = {0, 255, 0, 255};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ctl->Entry(i).state, states[i]) << i;
  EXPECT_EQ(Stored("GOOD.DL"), kGood);
  // The name keeps its listed form; only the file name loses what would leave the folder.
  EXPECT_EQ(ctl->Entry(2).name, "../UP/A/B");
  EXPECT_EQ(Stored("___UP_A_B.DL"), kOther);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), QStringList({"GOOD.DL", "___UP_A_B.DL"}));
  EXPECT_TRUE(memo.contains("Reception has finished."));
  EXPECT_EQ(ctl->store.File(0).name, "GOOD");
  EXPECT_EQ(ctl->store.File(1).name, "../UP/A/B");
  EXPECT_TRUE(ctl->CanView());
  // A received item stays ticked; a listed-only one may be unticked; nothing is received twice.
  EXPECT_TRUE(ctl->SetTicked(0, false));
  EXPECT_FALSE(ctl->SetTicked(1, false));
  prompter.shown.clear();
  sim->ClearTraffic();
  ctl->SetTicked(3, false);
  ctl->ReceiveTicked();
  EXPECT_TRUE(prompter.shown.empty());
  for (const auto& line : sim->Lines()) EXPECT_NE(line.rfind("*?FL", 0), 0u) << line;
}

// Keyboard only: a row of the list selected with the arrow keys is chosen for Receive (pressed by
// Enter) as a ticked one is (its box is ticked for it); the rows not selected stay on the analyser.
TEST_F(DlReceive, ARowSelectedTheUsualWayIsReceived) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
  });
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  {
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_NO_FATAL_FAILURE(ShowListed(d, folder.path(), 2));
    auto* list = d.findChild<QListWidget*>("FilesCheckList");
    auto* receive = d.findChild<QPushButton*>("ReceiveFileBtn");
    const int second = d.Ctl().Entry(0).name == "SECOND" ? 0 : 1;
    list->setFocus(Qt::TabFocusReason);
    cvtest::QueueKey(&d, Qt::Key_Home);
    for (int i = 0; i < second; ++i) cvtest::QueueKey(&d, Qt::Key_Down);
    cvtest::DrainEvents();
    ASSERT_EQ(list->currentRow(), second);
    prompter.shown.clear();
    receive->setFocus(Qt::TabFocusReason);
    cvtest::QueueKey(&d, Qt::Key_Return);  // Enter on the focused button presses it
    cvtest::DrainEvents();
    EXPECT_EQ(Boxes(), QStringList()) << "no file counted as chosen";
    EXPECT_EQ(d.Ctl().Entry(second).state, TDataLogListEntry::Received);
    EXPECT_EQ(d.Ctl().Entry(1 - second).state, TDataLogListEntry::ListedOnly);
    EXPECT_EQ(list->item(second)->checkState(), Qt::Checked);
    EXPECT_EQ(Stored("SECOND.DL"), kOther);
  }
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// A screen reader's toggle of each file's item ticks it, as a click on its box does, and a
// reader's press of RECEIVE then receives every file ticked, not only the row last selected.
TEST_F(DlReceive, FilesTickedByAReaderAreAllReceived) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
    p.PutFile(10, "THIRD", kGood);
  });
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  {
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_NO_FATAL_FAILURE(ShowListed(d, folder.path(), 3));
    auto* list = d.findChild<QListWidget*>("FilesCheckList");
    auto* receive = d.findChild<QPushButton*>("ReceiveFileBtn");
    prompter.shown.clear();
    for (int row : {0, 2}) {
      QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(row, 0);
      ASSERT_TRUE(cell && cell->actionInterface());
      cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      cvtest::DrainEvents();
    }
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    QAccessible::queryAccessibleInterface(receive)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    cvtest::DrainEvents();
    EXPECT_EQ(Boxes(), QStringList());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(d.Ctl().Entry(i).state, d.Ctl().Entry(i).name == "SECOND" ? TDataLogListEntry::ListedOnly
                                                                          : TDataLogListEntry::Received)
          << d.Ctl().Entry(i).name;
    EXPECT_EQ(Stored("FIRST.DL"), kGood);
    EXPECT_EQ(Stored("THIRD.DL"), kGood);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("SECOND.DL")));
  }
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// The analyser goes away while the data logger is open and a new one comes on the same path:
// LIST ALL opens the link again at its rate and lists the new analyser's files, and receives one.
TEST_F(DlReceive, ListAllReachesTheAnalyserThatCameBack) {
  auto analyser = std::make_unique<cvsim::Xr9Profile>();
  analyser->PutFile(10, "NEW", kGood);
  ASSERT_NO_FATAL_FAILURE(ReplaceSim(std::move(analyser)));
  ctl->ListAll();
  EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
  EXPECT_EQ(memo, QStringList({"Receiving list of DataLogger files.", "List of DataLogger files received."}));
  ASSERT_EQ(ctl->ItemCount(), 1);
  EXPECT_EQ(ctl->Entry(0).name, "NEW");
  EXPECT_EQ(sim->LineBaud(), 115200u);
  ctl->SetTicked(0, true);
  ctl->ReceiveTicked();
  EXPECT_EQ(Stored("NEW.DL"), kGood);
}

// A file that is no data-logger file, received or loaded from disk, is refused in one box that
// names it.
TEST_F(DlReceive, ARefusedFileIsNamedInItsOneBox) {
  Analyser([](cvsim::Xr9Profile& p) { p.PutFile(10, "NOT#DL", "PK\x03\x04"); });
  ListAndTick({0});
  ctl->ReceiveTicked();
  EXPECT_EQ(Boxes(), QStringList({"Error: DataLogger file NOT#DL:\nDataLogger code not found"}));
  prompter.shown.clear();
  const QString onDisk = QString::fromUtf8("Se\u00F1al 'B'.DL");
  Put(onDisk, "PK\x03\x04");
  ctl->LoadFiles({QFile::encodeName(folder.filePath(onDisk)).toStdString()});
  EXPECT_EQ(Boxes(), QStringList({"Error: DataLogger file " + onDisk + ":\nDataLogger code not found"}));
}

TEST_F(DlReceive, AnExistingFileIsKeptAsBakOrLeftAlone) {
  Analyser([](cvsim::Xr9Profile& p) { p.PutFile(10, "GOOD", kGood); });
  struct Row {
    const char* name;
    cv::MsgAnswer answer;
    bool olderBak;
    std::string dl, bak;
  } rows[] = {
      {"yes", cv::MsgAnswer::Yes, false, kGood, "old"},
      {"yes over an older copy", cv::MsgAnswer::Yes, true, kGood, "old"},
      {"no", cv::MsgAnswer::No, true, "old", "older"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QFile::remove(folder.filePath("GOOD.BAK"));
    Put("GOOD.DL", "old");
    if (r.olderBak) Put("GOOD.BAK", "older");
    ListAndTick({0});
    prompter.answers = {r.answer};
    ctl->ReceiveTicked();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "Warning");
    EXPECT_EQ(prompter.shown[0].text, "File " + folder.filePath("GOOD.DL") + "\n already exists. Overwrite?");
    EXPECT_EQ(Stored("GOOD.DL"), r.dl);
    EXPECT_EQ(Stored("GOOD.BAK"), r.olderBak || r.answer == cv::MsgAnswer::Yes ? r.bak : "<missing>");
    // Stored or not, the file was received and decoded.
    EXPECT_EQ(ctl->Entry(0).state, TDataLogListEntry::Received);
    EXPECT_TRUE(ctl->CanView());
  }
}

TEST_F(DlReceive, NothingIsStoredWhereItCannotBe) {
  Analyser([](cvsim::Xr9Profile& p) { p.PutFile(10, "GOOD", kGood); });
  // The old file's copy cannot be made (a folder holds its name): the new file is not stored.
  Put("GOOD.DL", "old");
  ASSERT_TRUE(QDir(folder.path()).mkpath("GOOD.BAK/inside"));
  ListAndTick({0});
  ctl->ReceiveTicked();
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].caption, "Error");
  EXPECT_TRUE(prompter.shown[1].text.startsWith("The file " + folder.filePath("GOOD.DL") + " could not be renamed"));
  EXPECT_EQ(Stored("GOOD.DL"), "old");

  // A write cut short by a file-size limit keeps the old file and its copy.
  QDir(folder.filePath("GOOD.BAK")).removeRecursively();
  ListAndTick({0});
  {
    cvtest::FileSizeLimit limit(64);
    ctl->ReceiveTicked();
  }
  EXPECT_EQ(Boxes(), QStringList({"Warning: File " + folder.filePath("GOOD.DL") + "\n already exists. Overwrite?",
                                  "Possible error: No s'ha escrit tot el fitxer binari!!"}));
  EXPECT_EQ(Stored("GOOD.DL"), "old");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), QStringList({"GOOD.DL"}));

  // A missing folder.
  ctl->folder = folder.filePath("missing").toStdString();
  ListAndTick({0});
  ctl->ReceiveTicked();
  EXPECT_EQ(Boxes(), QStringList({"Error: The destination folder does not exist.\nThe file will not be saved."}));
  EXPECT_EQ(ctl->Entry(0).state, TDataLogListEntry::Received);

  // Saving switched off, and nothing ticked.
  QFile::remove(folder.filePath("GOOD.DL"));
  ctl->folder = folder.path().toStdString();
  ctl->saveReceived = false;
  ListAndTick({0});
  ctl->ReceiveTicked();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(Stored("GOOD.DL"), "<missing>");
  EXPECT_TRUE(ctl->CanView());
  ListAndTick({});
  ctl->ReceiveTicked();
  EXPECT_EQ(Boxes(), QStringList({"User Error: No file selected!"}));
  EXPECT_FALSE(memo.contains("Reception has finished."));
}

// List drops the files in memory: received files that are on disk nowhere go only when the person
// agrees, and a listing that brings nothing back keeps every file.
TEST_F(DlReceive, ListKeepsReceivedFilesNotSavedUnlessToldTo) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "SAVED", kGood);
    p.PutFile(10, "ONLY\xC9", kOther);
  });
  // SAVED goes to the folder; ONLY\xC9 is received with saving off.
  ListAndTick({0});
  ctl->ReceiveTicked();
  ctl->saveReceived = false;
  ctl->SetTicked(1, true);
  ctl->ReceiveTicked();
  ASSERT_EQ(ctl->Entry(1).state, TDataLogListEntry::Received);
  prompter.shown.clear();
  struct Row {
    const char* name;
    cv::MsgAnswer answer;
    bool analyserSilent;
    bool kept;
    QStringList boxes;
  } rows[] = {
      {"No keeps them", cv::MsgAnswer::No, false, true, {}},
      // Told as not answering, never as not detected.
      {"a silent analyser keeps them", cv::MsgAnswer::Yes, true, true,
       {"Error: The list of DataLogger files did not come.\nThe analyser did not answer."}},
      {"Yes lists afresh", cv::MsgAnswer::Yes, false, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prompter.shown.clear();
    prompter.answers = {r.answer};
    Analyser([&](cvsim::Xr9Profile& p) {
      p.unansweredQuery = r.analyserSilent ? "*?VE" : "";
      p.unansweredFrom = 1;
    });
    ctl->ListAll();
    ASSERT_GE(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "Warning");
    EXPECT_EQ(prompter.shown[0].text, QString::fromLatin1("These received files have not been saved and will be dropped "
                                                          "from the list: ONLY\xC9\nList the files of the equipment all the same?"));
    EXPECT_EQ(Boxes().mid(1), r.boxes);
    EXPECT_EQ(ctl->Entry(1).state, r.kept ? TDataLogListEntry::Received : TDataLogListEntry::ListedOnly);
    EXPECT_EQ(ctl->CanView(), r.kept);
    if (r.kept) {
      EXPECT_EQ(ctl->ItemCount(), 2);
      EXPECT_EQ(ctl->store.File(1).name, "ONLY\xC9");
    }
    if (r.analyserSilent) {
      port.Close();
      ASSERT_NO_FATAL_FAILURE(OpenLink());
    }
  }
  // Nothing unsaved in memory: no question.
  prompter.shown.clear();
  ctl->saveReceived = true;
  ctl->SetTicked(0, true);
  ctl->ReceiveTicked();
  prompter.shown.clear();
  ctl->ListAll();
  EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('\n').toStdString();
  EXPECT_EQ(ctl->ItemCount(), 2);
}

// A received file whose automatic save failed is in memory only: List asks before dropping it as
// it does for one received with saving off.
TEST_F(DlReceive, ListAsksForReceivedFilesWhoseSaveFailed) {
  Analyser([](cvsim::Xr9Profile& p) { p.PutFile(10, "RECV", kGood); });
  struct Row {
    const char* name;
    std::function<void()> before;  // what makes the save fail
    std::deque<cv::MsgAnswer> answers;  // the store's own question first, where it asks one
    bool underLimit;
  } rows[] = {
      {"the folder is gone", [&] { ctl->folder = folder.filePath("gone").toStdString(); }, {}, false},
      {"No to overwriting an older file", [&] { Put("RECV.DL", "older"); }, {cv::MsgAnswer::No}, false},
      {"the write fails", [] {}, {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ctl->folder = folder.path().toStdString();
    QFile::remove(folder.filePath("RECV.DL"));
    ListAndTick({0});
    r.before();
    prompter.answers = r.answers;
    if (r.underLimit) {
      cvtest::FileSizeLimit limit(64);
      ctl->ReceiveTicked();
    } else {
      ctl->ReceiveTicked();
    }
    ASSERT_EQ(ctl->Entry(0).state, TDataLogListEntry::Received);
    EXPECT_FALSE(ctl->Entry(0).stored);
    prompter.shown.clear();
    prompter.answers = {cv::MsgAnswer::No};
    ctl->ListAll();
    ASSERT_EQ(prompter.shown.size(), 1u) << Boxes().join('|').toStdString();
    EXPECT_EQ(prompter.shown[0].text, "These received files have not been saved and will be dropped from the list: RECV\n"
                                      "List the files of the equipment all the same?");
    EXPECT_EQ(ctl->Entry(0).state, TDataLogListEntry::Received);
    EXPECT_TRUE(ctl->CanView());
    prompter.answers = {cv::MsgAnswer::Yes};  // drop it for the next row
    ctl->ListAll();
  }
}

// The analyser stops answering part way through RECEIVE SELECTED FILES: its cable pulled inside
// the first file's bytes, or silent at the second file's command. One box says so and names the
// files that did not come; the memo and the host log say it too; nothing of them is stored, and
// a file that came whole before the loss stays stored.
TEST_F(DlReceive, AnAnalyserThatStopsAnsweringIsNamedWithTheFilesThatDidNotCome) {
  const std::string big = xr9test::DlBytes(xr9test::DlGrid(10, 3));  // more than the cut, less than the line holds
  struct Row {
    const char* name;
    std::function<void()> fault;
    QString cut;          // the file being sent when the analyser went
    QString missing;      // every ticked file that did not come
    QStringList stored;   // the folder afterwards
  } rows[] = {
      {"silent from the second file's command",
       [&] { Analyser([](cvsim::Xr9Profile& p) { p.unansweredQuery = "*?FL0ASECOND", p.unansweredFrom = 1; }); },
       "SECOND", "SECOND", {"FIRST.DL"}},
      {"the cable pulled inside the first file",
       [&] {
         sim->UpdateFaults([](cvsim::Faults& f) {
           f.rawCutAfterBytes = 300;
           f.rawCutCloses = true;
         });
       },
       "FIRST", "FIRST, SECOND", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(f));
    Analyser([&](cvsim::Xr9Profile& p) {
      p.unansweredQuery.clear();
      p.PutFile(10, "FIRST", big);
      p.PutFile(10, "SECOND", kOther);
    });
    ListAndTick({0, 1});
    host.Clear();
    r.fault();
    ctl->ReceiveTicked();
    ASSERT_EQ(prompter.shown.size(), 1u) << Boxes().join('|').toStdString();
    EXPECT_EQ(prompter.shown[0].caption, "Error");
    EXPECT_EQ(prompter.shown[0].text, "The analyser stopped answering while sending " + r.cut +
                                          ".\nThese files did not come, and nothing of them was saved: " + r.missing +
                                          "\nCheck the analyser and its cable, then receive them again.");
    const QString line = "The analyser stopped answering: files not received: " + r.missing;
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_EQ(memo.back(), line);
    EXPECT_FALSE(memo.contains("Reception has finished.")) << "as if all came";
    EXPECT_TRUE(host.Lines().contains(line)) << host.Lines().join('\n').toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), r.stored);
    EXPECT_EQ(ctl->Entry(1).state, TDataLogListEntry::ListedOnly);
    // The analyser answers again (a pulled cable's line is gone until a new one is plugged in):
    // the files that did not come come now.
    if (r.stored.isEmpty()) continue;
    Analyser([](cvsim::Xr9Profile& p) { p.unansweredQuery.clear(); });
    port.Close();
    ASSERT_NO_FATAL_FAILURE(OpenLink());
    memo.clear();
    prompter.shown.clear();
    ctl->ReceiveTicked();
    EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
    EXPECT_EQ(memo.back(), "Reception has finished.");
    EXPECT_EQ(Stored("SECOND.DL"), kOther);
  }
}

// A screen reader hears a download's end once RECEIVE SELECTED FILES is back: the line the memo
// ends on (that the reception finished, or which files did not come when the analyser fell
// silent), and with it the files that did not come and why, which a box told during the run.
TEST_F(DlReceive, AReaderHearsADownloadsEndOnceItsControlsAreBack) {
  const QString cutShort =
      "The file SECOND did not come whole: " + QString::number(kOther.size() - 10) + " of " +
      QString::number(kOther.size()) + " bytes came.";
  struct Row {
    const char* name;
    const char* silentAt;  // the query the analyser leaves unanswered, or none
    bool secondShort;      // the analyser sends the second file short
    QStringList end;
  } rows[] = {
      {"whole", "", false, {"Reception has finished."}},
      {"silent from the second file", "*?FL0ASECOND", false,
       {"The analyser stopped answering: files not received: SECOND"}},
      {"the second file short", "", true, {"Reception has finished.", "These files were not received:", cutShort}},
  };
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(f));
    Analyser([&](cvsim::Xr9Profile& p) {
      p.unansweredQuery.clear();
      p.files.erase(10);
      p.PutFile(10, "FIRST", kGood);
      p.PutFile(10, "SECOND", kOther);
    });
    port.Close();
    ASSERT_NO_FATAL_FAILURE(OpenLink());
    {
      TDataLoggerDlg d(&host.form, *equip);
      ASSERT_NO_FATAL_FAILURE(ShowWithItsFilesTicked(d, folder.path(), 2));
      Analyser([&](cvsim::Xr9Profile& p) {
        p.unansweredQuery = r.silentAt;
        p.unansweredFrom = 1;
        p.shortFiles.clear();
        if (r.secondShort) p.shortFiles = {"SECOND"};
      });
      auto* receive = d.findChild<QPushButton*>("ReceiveFileBtn");
      cvtest::ReaderHears heard(receive);
      receive->click();
      cvtest::DrainEvents();
      ASSERT_FALSE(heard.told.empty()) << "the download's end was not told";
      const cvtest::ReaderHears::Told& end = heard.told.back();
      EXPECT_EQ(end.window, &d);
      EXPECT_TRUE(end.controlOn) << "told before RECEIVE was back";
      EXPECT_EQ(end.text.split('\n'), r.end);
    }
  }
  Analyser([](cvsim::Xr9Profile& p) {
    p.unansweredQuery.clear();
    p.shortFiles.clear();
  });
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// LIST ALL and RECEIVE SELECTED FILES through the dialog on an analyser that falls silent part
// way (it reads the line and answers nothing): once the dialog says what it waits for, a person
// presses LIST ALL, unticks the save box and ticks a row, then leaves each way. The dialog ends
// long before the line's time-out with no box; nothing follows the unanswered line on the wire;
// a listing given up replaces nothing and says it did not come; a reception given up names the
// files that did not come and stores none of them, keeps a file that came whole, and gives the
// person's closing as its cause: no "Reception has finished.", no "stopped answering", no bad CRC.
TEST_F(DlReceive, ATransferOnASilentAnalyserEndsOnCloseAndNamesWhatDidNotCome) {
  using namespace cvtest;
  constexpr double kScale = 0.5;  // a silent wait of 12 reads of 1005 ms x 0.5, about 6 s
  constexpr int kReadMs = 1005;
  const QString cause = "The tool was closed while the meter kept it waiting.";
  struct Row {
    const char* name;
    bool list;           // LIST ALL, else RECEIVE SELECTED FILES of both files
    const char* failPrefix;
    int failAt;
    QStringList memoTail;  // after the given-up line
    QStringList stored;
  } rows[] = {
      {"LIST ALL", true, "*?FI0A", 3, {"The list of DataLogger files did not come.", cause}, {}},
      {"RECEIVE, the first file's command", false, "*?FL", 1,
       {"Reception stopped: these files did not come, and nothing of them was saved: FIRST, SECOND", cause}, {}},
      {"RECEIVE, the second file's command", false, "*?FL", 2,
       {"Reception stopped: these files did not come, and nothing of them was saved: SECOND", cause}, {"FIRST.DL"}},
  };
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  Analyser([&](cvsim::Xr9Profile& p) {
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
  });
  for (const Row& r : rows) {
    for (const Leave way : kLeaves) {
      SCOPED_TRACE(std::string(r.name) + ", " + LeaveName(way));
      for (const QString& f : QDir(store.path()).entryList(QDir::Files)) QFile::remove(store.filePath(f));
      sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
      port.Close();
      port.timeScale = kScale;
      ASSERT_NO_FATAL_FAILURE(OpenLink());
      TDataLoggerDlg d(&host.form, *equip);
      ASSERT_TRUE(d.LoadSettings());
      auto* list = d.findChild<QListWidget*>("FilesCheckList");
      auto* save = d.findChild<QCheckBox*>("SaveReceivedCheckBox");
      auto* close = d.findChild<QPushButton*>("CloseBtn");
      auto* memo = d.findChild<QPlainTextEdit*>("DLMemo");
      ASSERT_TRUE(list && save && close && memo);
      d.findChild<QLineEdit*>("NameFolderEdit")->setText(store.path());
      d.show();
      d.activateWindow();
      d.findChild<QPushButton*>("ListAllBtn")->click();
      ASSERT_EQ(list->count(), 2);
      if (!r.list)
        for (int i = 0; i < 2; ++i) list->item(i)->setCheckState(Qt::Checked);
      const bool saving = save->isChecked();
      sim->WaitTxIdle();
      sim->ClearTraffic();
      memo->clear();
      host.Clear();
      prompter.shown.clear();
      sim->UpdateFaults([&](cvsim::Faults& f) {
        f.failPrefix = r.failPrefix;
        f.failAtLine = r.failAt;
      });
      const LeftAtWait seen = LeaveAtWait(
          d, *close, *d.findChild<QPushButton*>(r.list ? "ListAllBtn" : "ReceiveFileBtn"), way, kScale, {},
          [&] {
            QueueClick(d.findChild<QPushButton*>("ListAllBtn"));
            QueueClick(save);
            QueueClick(list->viewport(), list->visualItemRect(list->item(1)).center());
          },
          kReadMs);
      ASSERT_TRUE(seen.shown) << "the transfer never said what it waits for";
      // The port's wake line may follow the line of which nothing came back; nothing else does.
      const std::vector<std::string> lines = sim->LinesButWakes();
      ASSERT_FALSE(lines.empty());
      const std::string unanswered = lines.back();
      EXPECT_EQ(unanswered.rfind(r.failPrefix, 0), 0u) << "nothing goes out after the line the analyser did not take";
      size_t prefixed = 0;
      for (const std::string& l : lines) prefixed += l.rfind(r.failPrefix, 0) == 0;
      EXPECT_EQ(prefixed, size_t(r.failAt));
      EXPECT_EQ(seen.awaited.toStdString(), "Waiting for the meter to take " + unanswered);
      EXPECT_EQ(seen.howToLeave, "Close or Esc gives it up.");
      EXPECT_TRUE(seen.ended);
      EXPECT_TRUE(seen.inTime) << "the transfer waited for the line's time-out";
      EXPECT_TRUE(prompter.shown.empty()) << "a box held the dialog: " << Boxes().join('|').toStdString();
      EXPECT_EQ(save->isChecked(), saving);
      EXPECT_EQ(list->count(), 2) << "a listing given up replaced the list";
      const QStringList shown = memo->toPlainText().split('\n');
      ASSERT_GE(shown.size(), r.memoTail.size()) << shown.join('\n').toStdString();
      EXPECT_EQ(shown.mid(shown.size() - r.memoTail.size()).join('\n').toStdString(), r.memoTail.join('\n').toStdString())
          << shown.join('\n').toStdString();
      for (const char* wrong : {"Reception has finished.", "stopped answering", "Bad CRC", "List of DataLogger files received."})
        EXPECT_FALSE(shown.join(QChar(10)).contains(wrong)) << wrong;
      const QStringList log = host.Lines();
      QStringList hostTail = QStringList{"Given up when the tool was closed: Waiting for the meter to take " +
                                         QString::fromStdString(unanswered)} +
                             r.memoTail;
      ASSERT_GE(log.size(), hostTail.size()) << log.join('\n').toStdString();
      EXPECT_EQ(log.mid(log.size() - hostTail.size()).join('\n').toStdString(), hostTail.join('\n').toStdString())
          << log.join('\n').toStdString();
      EXPECT_EQ(QDir(store.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), r.stored.join(' ').toStdString());
    }
  }
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// Another device keeps talking on the port where the analyser was (a GPS mouse): LIST ALL waits
// on it as on a silent analyser. Left once the dialog says what it waits for and what came, the
// dialog goes long before the line's time-out, as on a silent analyser; left alone, the listing
// ends at that time-out and says what came. Nothing goes out on the wire; the list stays.
TEST_F(DlReceive, ListAllOnADeviceThatKeepsTalkingEndsAsOnASilentAnalyser) {
  using namespace cvtest;
  constexpr int kReadMs = 1005;
  const QString strayPrefix = "COM1 sends text that is not the meter's answer: ";
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  Analyser([&](cvsim::Xr9Profile& p) { p.PutFile(10, "FIRST", kGood); });
  // The analyser's list on a fresh link at `scale`, then the device in its place.
  const auto listedThenTalking = [&](double scale, TDataLoggerDlg* d) {
    sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
    port.Close();
    port.timeScale = scale;
    ASSERT_NO_FATAL_FAILURE(OpenLink());
    if (d) {
      d->findChild<QPushButton*>("ListAllBtn")->click();
      ASSERT_EQ(d->findChild<QListWidget*>("FilesCheckList")->count(), 1);
    } else {
      ctl->ListAll();
      ASSERT_EQ(ctl->ItemCount(), 1);
    }
    sim->WaitTxIdle();
    sim->ClearTraffic();
    host.Clear();
    memo.clear();
    prompter.shown.clear();
    sim->UpdateFaults([](cvsim::Faults& f) { f.chatter = cvsim::kGpsChatter; });
  };
  // The device's text as the tool tells it: from wherever it was in its sentences.
  const auto toldWhatCame = [&](const QString& line) {
    if (!line.startsWith(strayPrefix)) return false;
    QString came = line.mid(strayPrefix.size());
    if (came.endsWith("...")) came.chop(3);
    const QString sent = QString(cvsim::kGpsChatter).replace("\r\n", " ");
    return came.size() >= 20 && (sent + sent).contains(came.trimmed());
  };
  const auto atMostTheVersionQuery = [&] {
    const std::vector<std::string> lines = sim->Lines();
    return lines.empty() || lines == std::vector<std::string>{"*?VE"};
  };
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    constexpr double kScale = 0.5;
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_TRUE(d.LoadSettings());
    d.show();
    d.activateWindow();
    ASSERT_NO_FATAL_FAILURE(listedThenTalking(kScale, &d));
    auto* memoZone = d.findChild<QPlainTextEdit*>("DLMemo");
    memoZone->clear();
    const LeftAtWait seen = LeaveAtWait(d, *d.findChild<QPushButton*>("CloseBtn"),
                                        *d.findChild<QPushButton*>("ListAllBtn"), way, kScale, {}, {}, kReadMs);
    ASSERT_TRUE(seen.shown) << "the dialog never said what it waits for";
    // The analyser's last ready mark may still wait in the port: its version query goes out then,
    // and the wait is for the device to take it.
    EXPECT_TRUE(seen.awaited.startsWith("Waiting for the meter") && seen.awaited.endsWith(" *?VE"))
        << seen.awaited.toStdString();
    EXPECT_TRUE(seen.howToLeave.startsWith(strayPrefix)) << seen.howToLeave.toStdString();
    EXPECT_EQ(seen.howToLeave.section('\n', 1), "Close or Esc gives it up.");
    EXPECT_TRUE(seen.ended);
    EXPECT_TRUE(seen.inTime) << "the listing waited for the line's time-out";
    EXPECT_TRUE(atMostTheVersionQuery()) << "a line went out after the one the device did not take";
    EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
    EXPECT_EQ(d.findChild<QListWidget*>("FilesCheckList")->count(), 1) << "a listing given up replaced the list";
    const QStringList log = host.Lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), toldWhatCame)) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("The tool was closed while the meter kept it waiting.")) << log.join('\n').toStdString();
  }
  // Nobody leaves: the listing ends at the line's time-out, as on a silent analyser, and its memo
  // and box say what came besides that the analyser did not answer.
  ASSERT_NO_FATAL_FAILURE(listedThenTalking(kTimeScale, nullptr));
  const auto start = std::chrono::steady_clock::now();
  ctl->ListAll();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3 * SilentWait(kTimeScale, kReadMs)) << "beyond the time-out";
  EXPECT_TRUE(atMostTheVersionQuery()) << ::testing::PrintToString(sim->Lines());
  EXPECT_EQ(ctl->ItemCount(), 1);
  ASSERT_EQ(memo.size(), 3) << memo.join('\n').toStdString();
  EXPECT_EQ(memo.mid(0, 2), QStringList({"The list of DataLogger files did not come.", "The analyser did not answer."}));
  EXPECT_TRUE(toldWhatCame(memo[2])) << memo[2].toStdString();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, memo.join('\n'));
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// A file that takes seconds to come at the line's rate is the analyser answering all along: the
// dialog never says it waits for the meter while the bytes come in, and the file is stored whole.
TEST_F(DlReceive, ALongDownloadIsNoWaitOnTheAnalyser) {
  using namespace cvtest;
  const std::string big = xr9test::DlBytes(xr9test::DlGrid(30, 12));
  ASSERT_GT(big.size(), 1500u) << "over three seconds at 4800 baud";
  ASSERT_NO_FATAL_FAILURE(PacedAnalyser(4800));
  Analyser([&](cvsim::Xr9Profile& p) { p.PutFile(10, "LONG", big); });
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  port.Close();
  port.timeScale = kLongTransferTimeScale;
  ASSERT_NO_FATAL_FAILURE(OpenLink());
  {
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_NO_FATAL_FAILURE(ShowWithItsOneFileTicked(d, store.path()));
    AtWaitNotice wait([] {});
    const auto start = std::chrono::steady_clock::now();
    d.findChild<QPushButton*>("ReceiveFileBtn")->click();
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the file came at once";
    EXPECT_FALSE(wait.shown) << wait.text.toStdString();
    EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
    EXPECT_TRUE(d.isVisible());
  }
  QFile stored(store.filePath("LONG.DL"));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll().toStdString(), big);
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// LIST ALL on an analyser that stops answering at the count or part way through the entries (no
// one closes the tool: the line's time-outs run out): the listing stops at the unanswered query,
// says in the memo, the host log and a box that the list did not come because the analyser stopped
// answering, and leaves the list as it was rather than showing part of the files as the listing.
TEST_F(DlReceive, AListingCutByASilentAnalyserIsNoListing) {
  struct Row {
    const char* name;
    int failAt;  // the n-th "*?FI0A" line goes unanswered: 1 the count, 2 the first entry, ...
  } rows[] = {{"at the count", 1}, {"at the second entry", 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(ListAgainFailingAt(r.failAt, false));
    size_t listed = 0;
    for (const std::string& l : sim->Lines()) listed += l.rfind("*?FI0A", 0) == 0;
    EXPECT_EQ(listed, size_t(r.failAt)) << "nothing is asked after the unanswered query";
    const QStringList lines{"Receiving list of DataLogger files.", "The list of DataLogger files did not come.",
                            "The analyser stopped answering."};
    EXPECT_EQ(memo.join('\n').toStdString(), lines.join('\n').toStdString());
    EXPECT_EQ(host.Lines().join('\n').toStdString(), lines.join('\n').toStdString());
    EXPECT_EQ(Boxes().join('|').toStdString(),
              "Error: The list of DataLogger files did not come.\nThe analyser stopped answering.");
    EXPECT_EQ(ctl->ItemCount(), 3) << "part of a listing replaced the list";
  }
}

// LIST ALL on an analyser that refuses a listing query (it took the line and said no): the
// analyser is answering, so nothing is told as its silence. A refused entry is left out with a
// line naming the query, the other files listed; a refused count is told as refused, and the list
// stays as it was.
TEST_F(DlReceive, AListingQueryRefusedIsToldAsRefused) {
  struct Row {
    const char* name;
    int failAt;  // the n-th "*?FI0A" line is refused: 1 the count, 2 the first entry, ...
    std::vector<std::string> listed;
    QStringList lines;
    const char* box;
  } rows[] = {
      {"an entry", 3, {"FIRST", "THIRD"},
       {"Receiving list of DataLogger files.",
        "The analyser refused the query *?FI0A01: that file is left out of the list.", "List of DataLogger files received."},
       ""},
      {"the count", 1, {"FIRST", "SECOND", "THIRD"},
       {"Receiving list of DataLogger files.", "The list of DataLogger files did not come.",
        "The analyser refused the query *?FI0A."},
       "Error: The list of DataLogger files did not come.\nThe analyser refused the query *?FI0A."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(ListAgainFailingAt(r.failAt, true));
    std::vector<std::string> listed;
    for (int i = 0; i < ctl->ItemCount(); ++i) listed.push_back(ctl->Entry(i).name);
    EXPECT_EQ(listed, r.listed);
    EXPECT_EQ(memo.join('\n').toStdString(), r.lines.join('\n').toStdString());
    EXPECT_EQ(host.Lines().join('\n').toStdString(), r.lines.join('\n').toStdString());
    EXPECT_EQ(Boxes().join('|').toStdString(), r.box);
  }
}

// A healthy analyser that pauses over two seconds part way through a file: the dialog says it
// waits for the meter during the pause, takes the notice away as soon as the bytes come again
// (while the rest of the file is still coming, in the same read), and stores the file whole.
TEST_F(DlReceive, AFilePausedMidwayComesWholeAndTheNoticeGoesWhenItsBytesCome) {
  using namespace cvtest;
  const std::string big = xr9test::DlBytes(xr9test::DlGrid(30, 12));
  ASSERT_GT(big.size(), 1500u) << "over three seconds at 4800 baud after the pause";
  ASSERT_NO_FATAL_FAILURE(PacedAnalyser(4800));
  Analyser([&](cvsim::Xr9Profile& p) { p.PutFile(10, "PAUSED", big); });
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  constexpr double kScale = 0.25;  // the notice after 500 ms of silence
  port.Close();
  port.timeScale = kScale;
  ASSERT_NO_FATAL_FAILURE(OpenLink());
  {
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_NO_FATAL_FAILURE(ShowWithItsOneFileTicked(d, store.path()));
    // Four seconds of the analyser's time after the file's 100th byte.
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.rawGapAtByte = 100;
      f.rawGapMs = static_cast<int>(4000 * kScale);
    });
    // When the notice goes off the screen.
    struct HideTime : QObject {
      std::chrono::steady_clock::time_point at{};
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->objectName() == cv::kMeterWaitNoticeName && at == decltype(at){})
          at = std::chrono::steady_clock::now();
        return false;
      }
    } hidden;
    qApp->installEventFilter(&hidden);
    AtWaitNotice wait([] {});
    d.findChild<QPushButton*>("ReceiveFileBtn")->click();
    const auto ended = std::chrono::steady_clock::now();
    qApp->removeEventFilter(&hidden);
    ASSERT_TRUE(wait.shown) << "the pause was never told";
    EXPECT_TRUE(wait.text.startsWith("Waiting for the meter's answer to *?FL0APAUSED")) << wait.text.toStdString();
    ASSERT_NE(hidden.at, decltype(hidden.at){}) << "the notice stayed";
    EXPECT_GT(ended - hidden.at, std::chrono::seconds(1)) << "the notice stayed while the file's bytes came";
    EXPECT_TRUE(prompter.shown.empty()) << Boxes().join('|').toStdString();
    EXPECT_TRUE(d.isVisible());
  }
  QFile stored(store.filePath("PAUSED.DL"));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << "the file did not come";
  EXPECT_EQ(stored.readAll().toStdString(), big);
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// Esc and the close box the window system held while RECEIVE ran reach the form at the end of the
// transfer's lock, after the last file came and EXIT still off: they end nothing, as on any form
// whose EXIT is off.
TEST_F(DlReceive, EscAndTheCloseBoxHeldForAReceiveLeaveTheDialogOnScreen) {
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  Analyser([](cvsim::Xr9Profile& p) { p.PutFile(10, "FIRST", kGood); });
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "the close box");
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_NO_FATAL_FAILURE(ShowWithItsOneFileTicked(d, folder.path()));
    // The list is filled again once the files have come, inside the lock: the press comes then.
    const std::function<void()> fill = d.Ctl().listChanged;
    d.Ctl().listChanged = [&d, fill, esc] {
      fill();
      if (esc)
        cvtest::QueueKey(&d, Qt::Key_Escape);
      else
        cvtest::QueueCloseRequest(&d);
    };
    d.findChild<QPushButton*>("ReceiveFileBtn")->click();
    cvtest::DrainEvents();
    EXPECT_TRUE(d.isVisible()) << "the dialog went for a press made while EXIT was off";
    EXPECT_TRUE(d.findChild<QPushButton*>("CloseBtn")->isEnabled());
    d.Ctl().listChanged = fill;
  }
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

namespace {

// RECEIVE SELECTED FILES with Close, Esc and the close box pressed when the analyser receives the
// second file's download line (MeterWaitChecks.h): a healthy analyser sends every file and the
// dialog stays, at the link's rate and on a slow line; an analyser stopped at that line is given
// up once the dialog says it waits for it, and the dialog ends.
class DlReceiveUnderPress : public DlReceive, public ::testing::WithParamInterface<int> {};

TEST_P(DlReceiveUnderPress, ADownloadTakesPressesOnlyOnASilentAnalyser) {
  const int lineBaud = GetParam();
  if (lineBaud != 0) {
    ASSERT_NO_FATAL_FAILURE(PacedAnalyser(lineBaud));
  }
  Analyser([&](cvsim::Xr9Profile& p) {
    p.files.erase(10);
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
    p.PutFile(10, "THIRD", kGood);
  });
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  std::unique_ptr<TDataLoggerDlg> dlg;
  cvtest::TransferUnderPress t;
  t.scale = 0.25;
  t.fresh = [&] {
    dlg.reset();
    port.Close();
    port.timeScale = t.scale;
    ASSERT_NO_FATAL_FAILURE(OpenLink());
    prompter.shown.clear();
    host.Clear();
  };
  t.open = [&]() -> QDialog* {
    dlg = std::make_unique<TDataLoggerDlg>(&host.form, *equip);
    if (!dlg->LoadSettings()) return nullptr;
    // Nothing stored: a row after the first would be asked to replace the files.
    auto* save = dlg->findChild<QCheckBox*>("SaveReceivedCheckBox");
    if (save->isChecked()) save->click();
    dlg->show();
    dlg->activateWindow();
    cvtest::DrainEvents();
    dlg->findChild<QPushButton*>("ListAllBtn")->click();
    auto* list = dlg->findChild<QListWidget*>("FilesCheckList");
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
    sim->WaitTxIdle();
    return dlg.get();
  };
  t.start = [&] { return dlg->findChild<QPushButton*>("ReceiveFileBtn"); };
  t.close = [&] { return dlg->findChild<QPushButton*>("CloseBtn"); };
  t.completed = [&] {
    const QString memo = dlg->findChild<QPlainTextEdit*>("DLMemo")->toPlainText();
    return memo.contains("Reception has finished.");
  };
  t.sim = [&]() -> cvsim::Simulator& { return *sim; };
  t.log = [&] { return host.Lines(); };
  t.pressAfter = "*?FL0A";
  t.pressAt = 2;
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
  dlg.reset();
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

INSTANTIATE_TEST_SUITE_P(Lines, DlReceiveUnderPress, ::testing::Values(0, 2400),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("LinkRate") : "Baud" + std::to_string(info.param);
                         });

}  // namespace

// A screen reader pressing everything of every window of the program inside RECEIVE SELECTED
// FILES (LOAD, FOLDER..., HELP, the list and its boxes among it): the link's own pump holds the
// person's input, and the reader's presses with it. Nothing opens, no page is asked for, the
// analyser gets the lines of a download nobody pressed in, and the files are stored whole.
TEST_F(DlReceive, AReaderPressingEverythingInADownloadOpensNothingAndTheFilesComeWhole) {
  QAccessible::setActive(true);
  // A file that takes a second and more on the line: the presses come while its bytes do.
  const std::string big = xr9test::DlBytes(xr9test::DlGrid(30, 12));
  ASSERT_NO_FATAL_FAILURE(PacedAnalyser(9600));
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  Analyser([&](cvsim::Xr9Profile& p) {
    p.files.erase(10);
    p.PutFile(10, "FIRST", big);
    p.PutFile(10, "SECOND", kOther);
  });
  port.Close();
  port.timeScale = kLongTransferTimeScale;
  ASSERT_NO_FATAL_FAILURE(OpenLink());
  struct Outcome {
    std::vector<std::string> lines;
    QString memo;
    QStringList boxes, log, opened, stored;
    size_t pages = 0;
    int given = 0;
    bool inRun = false;
  };
  const auto receive = [&](bool press) {
    Outcome out;
    const QString store = folder.filePath(press ? "pressed" : "quiet");
    EXPECT_TRUE(QDir().mkpath(store));
    TDataLoggerDlg d(&host.form, *equip);
    ShowWithItsFilesTicked(d, store, 2);
    sim->WaitTxIdle();
    sim->ClearTraffic();
    host.Clear();
    RecordingOpener opener;
    std::vector<QPointer<QWidget>> known;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) known.emplace_back(top);
    cvtest::NewWindows windows(known);
    std::optional<cvtest::PressEverythingAtLine> reader;
    if (press) reader.emplace(*sim, d, *d.findChild<QPushButton*>("CloseBtn"), "*?FL0A", 1);
    d.findChild<QPushButton*>("ReceiveFileBtn")->click();
    // A button's press clicks it a moment later: whatever the presses left has its chance to act.
    QElapsedTimer after;
    after.start();
    cvtest::RunEventsUntil([&after] { return after.elapsed() > 400; });
    if (reader) {
      out.given = reader->given;
      out.inRun = reader->inRun;
    }
    reader.reset();
    out.lines = sim->Lines();
    out.memo = d.findChild<QPlainTextEdit*>("DLMemo")->toPlainText().replace(store, "<store>");
    out.boxes = Boxes();
    out.log = host.Lines();
    out.opened = windows.opened;
    out.pages = opener.urls.size();
    for (const char* name : {"FIRST.DL", "SECOND.DL"}) {
      QFile f(QDir(store).filePath(name));
      out.stored << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString("<missing>"));
    }
    EXPECT_TRUE(d.isVisible());
    return out;
  };
  const Outcome quiet = receive(false);
  ASSERT_TRUE(quiet.memo.contains("Reception has finished.")) << quiet.memo.toStdString();
  const Outcome pressed = receive(true);
  EXPECT_TRUE(pressed.inRun) << "the presses came outside the download";
  EXPECT_GT(pressed.given, 20) << "the reader found little to press";
  EXPECT_TRUE(pressed.opened.empty()) << pressed.opened.join(", ").toStdString();
  EXPECT_EQ(pressed.pages, 0u) << "a help page was asked for";
  EXPECT_EQ(pressed.lines, quiet.lines);
  EXPECT_EQ(pressed.memo.toStdString(), quiet.memo.toStdString());
  EXPECT_EQ(pressed.boxes, quiet.boxes);
  EXPECT_EQ(pressed.log, quiet.log);
  EXPECT_EQ(pressed.stored, quiet.stored);
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// A cable that doubles one byte of an answer: the entry's answer is asked again; one that stays
// out of form is left out of the list with its line and one box naming it, never read as a file.
TEST_F(DlReceive, AnEntryGarbledOnTheWayIsAskedAgainThenLeftOutByName) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
    p.PutFile(10, "THIRD", kGood);
  });
  struct Row {
    const char* name;
    int atLine;  // cvsim::Faults::cableAtLine
    QStringList listed;
    int asked;  // times "*?FI0A01" went out
    QStringList boxes;
  } rows[] = {
      // Out of form, then, the line having shown doubt, until two asks agree.
      {"doubled once", 1, {"FIRST", "SECOND", "THIRD"}, 3, {}},
      {"doubled at every answer", 0, {"FIRST", "THIRD"}, 3,
       {"Error: These entries of the list came garbled and are left out:\n"
        "Entry 1 of the DataLogger files came garbled: to *?FI0A01 the analyser answered \"*FI001" +
        QString("%1").arg(kOther.size(), 8, 16, QChar('0')).toUpper() +
        "SECOND\", which is not the form it writes (asked 3 times)."}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prompter.shown.clear();
    memo.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f = {};
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = "*?FI0A01";
      f.cableByte = 3;  // the index's first digit
      f.cableAtLine = r.atLine;
    });
    ctl->ListAll();
    QStringList listed;
    for (int i = 0; i < ctl->ItemCount(); ++i) listed << QString::fromStdString(ctl->Entry(i).name);
    EXPECT_EQ(listed, r.listed);
    EXPECT_EQ(Boxes(), r.boxes);
    sim->WaitTxIdle();
    const auto lines = sim->Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?FI0A01"), r.asked);
    EXPECT_TRUE(memo.contains("List of DataLogger files received."));
  }
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
}

// A byte of a file doubled, lost or changed on the way: the file is asked again, as any answer
// out of form is; damaged at every ask, it is told as its checksum not matching. Either way the
// line stays in step for the next file, which comes.
TEST_F(DlReceive, AFileDamagedOnTheWayLeavesTheNextOneInStep) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
  });
  // cableAtLine 0: every answer damaged; 1: the first only.
  const auto receiveDamaged = [&](cvsim::Faults::Cable cable, int atLine) {
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(f));
    sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
    ListAndTick({0, 1});
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = cable;
      f.cablePrefix = "*?FL0AFIRST";
      f.cableByte = 40;  // inside the file
      f.cableWith = '\x7E';
      f.cableAtLine = atLine;
    });
    sim->ClearTraffic();
    ctl->ReceiveTicked();
    EXPECT_EQ(ctl->Entry(1).state, TDataLogListEntry::Received);
    EXPECT_EQ(Stored("SECOND.DL"), kOther);
    EXPECT_EQ(memo.back(), "Reception has finished.");
  };
  for (const auto cable : {cvsim::Faults::Cable::DropByte, cvsim::Faults::Cable::DoubleByte}) {
    SCOPED_TRACE(cable == cvsim::Faults::Cable::DropByte ? "dropped" : "doubled");
    receiveDamaged(cable, 0);
    EXPECT_EQ(Boxes(), QStringList({"Error: These files were not received:\nBad CRC Received for the file FIRST: its "
                                    "checksum does not match its bytes (asked 3 times)."}));
    EXPECT_EQ(Asks("*?FL0AFIRST"), 3);
    EXPECT_EQ(ctl->Entry(0).state, TDataLogListEntry::ListedOnly);
    EXPECT_EQ(Stored("FIRST.DL"), "<missing>");
  }
  for (const auto cable : {cvsim::Faults::Cable::DropByte, cvsim::Faults::Cable::DoubleByte,
                           cvsim::Faults::Cable::ChangeByte}) {
    SCOPED_TRACE("once, " + std::to_string(int(cable)));
    receiveDamaged(cable, 1);
    EXPECT_EQ(Boxes(), QStringList());
    EXPECT_EQ(Asks("*?FL0AFIRST"), 2);
    EXPECT_EQ(Stored("FIRST.DL"), kGood);
  }
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
}

// A file's ask the line spoiled into a command (the analyser acknowledges it, is ready again and
// sends nothing) is asked again, as every query is: the file comes, and so does the next one.
TEST_F(DlReceive, AFileAskTakenAsACommandIsAskedAgain) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.PutFile(10, "FIRST", kGood);
    p.PutFile(10, "SECOND", kOther);
  });
  ListAndTick({0, 1});
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.mutePrefix = "*?FL0AFIRST";
    f.muteAtLine = 1;
  });
  sim->ClearTraffic();
  ctl->ReceiveTicked();
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(Asks("*?FL0AFIRST"), 2);
  EXPECT_EQ(Asks("*?FL0ASECOND"), 1);
  EXPECT_EQ(Stored("FIRST.DL"), kGood);
  EXPECT_EQ(Stored("SECOND.DL"), kOther);
  EXPECT_EQ(memo.back(), "Reception has finished.");
  sim->UpdateFaults([](cvsim::Faults& f) { f = {}; });
}

// A file that comes shorter than listed, or cut before its end, is told by the bytes of it that
// came; the line stays in step, so the files after it are asked for and come, and it is asked
// for once (an analyser that sends less sends less again).
TEST_F(DlReceive, AShortFileLeavesTheFilesAfterItToCome) {
  const QString whole = QString::number(kGood.size());
  struct Row {
    const char* name;
    std::function<void(cvsim::Xr9Profile&)> fault;
    QString told;
  } rows[] = {
      {"listed longer than sent", [](cvsim::Xr9Profile& p) { p.listedSizes["SHORT-LISTED"] = uint32_t(kGood.size()) + 100; },
       "The file SHORT-LISTED did not come whole: " + whole + " of " + QString::number(kGood.size() + 100) + " bytes came."},
      // Its checksum went with its last bytes: what came of the file is told at the most.
      {"cut before its end", [](cvsim::Xr9Profile& p) { p.shortFiles = {"SHORT-LISTED"}; },
       "The file SHORT-LISTED did not come whole: " + QString::number(kGood.size() - 10) + " of " + whole + " bytes came."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(f));
    Analyser([&](cvsim::Xr9Profile& p) {
      p.files.clear();
      p.listedSizes.clear();
      p.shortFiles.clear();
      p.PutFile(10, "SHORT-LISTED", kGood);
      p.PutFile(10, "GOOD-A", kOther);
      p.PutFile(10, "GOOD-B", kGood);
      p.PutFile(10, "GOOD-C", kOther);
      r.fault(p);
    });
    ListAndTick({0, 1, 2, 3});
    host.Clear();
    sim->ClearTraffic();
    ctl->ReceiveTicked();
    EXPECT_EQ(Boxes(), QStringList({"Error: These files were not received:\n" + r.told}));
    EXPECT_TRUE(memo.contains(r.told) && host.Lines().contains(r.told)) << memo.join('|').toStdString();
    EXPECT_EQ(memo.filter("stopped answering"), QStringList());
    const uint8_t states[] = {255, 0, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ctl->Entry(i).state, states[i]) << i;
    EXPECT_EQ(Stored("GOOD-A.DL"), kOther);
    EXPECT_EQ(Stored("GOOD-B.DL"), kGood);
    EXPECT_EQ(Stored("GOOD-C.DL"), kOther);
    EXPECT_EQ(Stored("SHORT-LISTED.DL"), "<missing>");
    EXPECT_EQ(Asks("*?FL0ASHORT-LISTED"), 1);
    for (const char* name : {"*?FL0AGOOD-A", "*?FL0AGOOD-B", "*?FL0AGOOD-C"}) EXPECT_EQ(Asks(name), 1) << name;
    EXPECT_EQ(memo.back(), "Reception has finished.");
  }
  // The same through the dialog's buttons: the three whole files are stored and shown received.
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  Analyser([](cvsim::Xr9Profile& p) {
    p.shortFiles.clear();
    p.listedSizes["SHORT-LISTED"] = uint32_t(kGood.size()) + 100;
  });
  {
    TDataLoggerDlg d(&host.form, *equip);
    ASSERT_NO_FATAL_FAILURE(ShowWithItsFilesTicked(d, store.path(), 4));
    d.findChild<QPushButton*>("ReceiveFileBtn")->click();
    EXPECT_EQ(Boxes(), QStringList({"Error: These files were not received:\n" + rows[0].told}));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(d.Ctl().Entry(i).state, TDataLogListEntry::Received) << i;
    EXPECT_EQ(d.Ctl().Entry(0).state, TDataLogListEntry::ListedOnly);
  }
  EXPECT_EQ(QDir(store.path()).entryList(QDir::Files, QDir::Name), QStringList({"GOOD-A.DL", "GOOD-B.DL", "GOOD-C.DL"}));
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

// What the listing says of entries it leaves out: one too large for any file with its own line,
// and one summary line for the entries an analyser counts but refuses.
TEST_F(DlReceive, EntriesLeftOutAreToldOnceEach) {
  Analyser([](cvsim::Xr9Profile& p) {
    p.On("*?FI0A", [](const std::string& line) {
      if (line == "*?FI0A") return cvsim::Answer::Reply("*FIFF");
      if (line == "*?FI0A00") return cvsim::Answer::Reply("*FI0000000010A");
      if (line == "*?FI0A01") return cvsim::Answer::Reply("*FI017FFFFFFFHUGE");
      if (line == "*?FI0A02") return cvsim::Answer::Reply("*FI02FFFFFFFFHUGEST");
      if (line == "*?FI0A03") return cvsim::Answer::Reply("*FI0300000020C");
      return cvsim::Answer::Nak();
    });
  });
  ctl->ListAll();
  ASSERT_EQ(ctl->ItemCount(), 2);
  EXPECT_EQ(ctl->Entry(0).name, "A");
  EXPECT_EQ(ctl->Entry(1).name, "C");
  EXPECT_EQ(ctl->Entry(1).size, 0x20u);
  // 255 counted, 200 asked: the 196 the analyser refuses are one line. A size is told as listed,
  // the largest the field holds too.
  EXPECT_EQ(memo, QStringList({"Receiving list of DataLogger files.",
                               "The file HUGE is listed at 2147483647 bytes, more than a DataLogger file can hold: it is "
                               "left out of the list.",
                               "The file HUGEST is listed at 4294967295 bytes, more than a DataLogger file can hold: it "
                               "is left out of the list.",
                               "The analyser refused 196 of the 200 entries it counted, from *?FI0A04 on: they are left "
                               "out of the list.",
                               "List of DataLogger files received."}));
  EXPECT_EQ(Boxes(), QStringList());
}

// Names the analyser lists with control bytes, a NUL, more than 32 characters or as "." go
// through LIST ALL and RECEIVE SELECTED FILES of the dialog: each file is asked for by the bytes
// listed, and comes; the list and the memo show the control bytes by their codes, and the stored
// file's name carries none of them, nor hides.
TEST_F(DlReceive, AFileIsAskedForByTheNameAsListed) {
  struct Row {
    std::string listed;
    QString shown;
    QString stored;
  } rows[] = {
      {"CTRL\x01\x1B[2J", "CTRL<01><1B>[2J", "CTRL__[2J.DL"},
      {std::string("NUL\0INSIDE", 10), "NUL<00>INSIDE", "NUL_INSIDE.DL"},
      {"SITE_MADRID_NORTE_TOWER_B_2026-12-12\tLONG", "SITE_MADRID_NORTE_TOWER_B_2026-12-12<09>LONG",
       "SITE_MADRID_NORTE_TOWER_B_2026-12-12_LONG.DL"},
      {".", ".", "_.DL"},
  };
  ASSERT_GT(rows[2].listed.size(), 32u);
  ASSERT_NO_FATAL_FAILURE(SettingsInFolder());
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  Analyser([&](cvsim::Xr9Profile& p) {
    for (const Row& r : rows) p.PutFile(10, r.listed, kGood);
  });
  TDataLoggerDlg d(&host.form, *equip);
  ASSERT_NO_FATAL_FAILURE(ShowWithItsFilesTicked(d, store.path(), int(std::size(rows))));
  auto* list = d.findChild<QListWidget*>("FilesCheckList");
  sim->WaitTxIdle();
  sim->ClearTraffic();
  prompter.shown.clear();
  d.findChild<QPushButton*>("ReceiveFileBtn")->click();
  EXPECT_EQ(Boxes(), QStringList());
  const std::vector<std::string> lines = sim->Lines();
  const QString memo = d.findChild<QPlainTextEdit*>("DLMemo")->toPlainText();
  for (int i = 0; i < int(std::size(rows)); ++i) {
    const Row& r = rows[size_t(i)];
    SCOPED_TRACE(r.shown.toStdString());
    EXPECT_EQ(d.Ctl().Entry(i).name, r.listed);
    EXPECT_EQ(list->item(i)->text(), r.shown);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?FL0A" + r.listed), 1);
    EXPECT_EQ(d.Ctl().Entry(i).state, TDataLogListEntry::Received);
    EXPECT_TRUE(memo.contains("Receiving " + r.shown + " (" + QString::number(kGood.size()) + " bytes).")) << memo.toStdString();
    QFile stored(store.filePath(r.stored));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll().toStdString(), kGood);
  }
  EXPECT_FALSE(memo.contains(QChar(0x1B)) || memo.contains(QChar(1))) << "a control byte reached the memo";
  QStringList expected;
  for (const Row& r : rows) expected << r.stored;
  expected.sort();
  QStringList present = QDir(store.path()).entryList(QDir::Files | QDir::Hidden);
  present.sort();
  EXPECT_EQ(present, expected);
  cv::SetRegistryFile("");
  cv::SetHostIniPath("");
}

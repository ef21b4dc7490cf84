// The firmware update dialog: the update-script check, and runs of update scripts through the
// script engine against the simulated instrument.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "FileDialogs.h"
#include "HeldInput.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NamelessNodes.h"
#include "ReaderHears.h"
#include "RecordingOpener.h"
#include "ScriptCore.h"
#include "SettingsFixture.h"
#include "Text1252.h"
#include "UpdateScript.h"
#include "UpdateStops.h"
#include "Updatedlg.h"

namespace {

using cvsim::Corvane3Profile;

TEST(UpdateScriptCheck, WhichLinesNameAnUpdateFile) {
  struct Case {
    std::string text;
    bool found;
    std::string file;
  } cases[] = {
      {"SENDHEX fw.upd *HX\n", true, " fw.upd"},
      {" \tSENDHEX  Fw.Upd\n", true, "  Fw.Upd"},
      {"# comment\n\nPLAN 1\nSENDHEX new.upd *HX\nSENDHEX other.upd *HX\n", true, " new.upd"},
      {"sendhex fw.upd *HX\n", false, ""},
      {"SENDHEX fw.hex *HX\n", false, ""},
      {"SENDHEX\n", false, ""},
      {"SENDHEXfw.upd\n", false, ""},
      {"SENDHEX fw\n", false, ""},
      {"SENDHEX fw.up", false, ""},
      {"SENDHEX ..\\fw.upd\n", false, ""},  // the first '.' decides
      {"SENDHEX fw.upd", true, " fw.upd"},
      {"SENDHEX fw.hex\nSENDHEX fw.upd\r\n", true, " fw.upd"},
      // Lines are read in pieces of 254 characters: the rest of a long line is a line of its own.
      {std::string(254, 'x') + "SENDHEX fw.upd\n", true, " fw.upd"},
      {std::string(253, 'x') + "SENDHEX fw.upd\n", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string file;
    EXPECT_EQ(cv::settings::FindUpdateLine(c.text, file), c.found);
    if (c.found) {
      EXPECT_EQ(file, c.file);
    }
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class UpdateSim : public SettingsSim {
 protected:
  void SetUp() override {
    SettingsSim::SetUp();
    dlg = std::make_unique<TUpdateFirmDlg>(&host.form, equip.get());
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(start.Path(name.c_str())) << text; }
  void Choose(const std::string& name) {
    dlg->chooseScript = [this, name] { return QString::fromStdString(start.Path(name.c_str())); };
  }
  QStringList Zone() const { return dlg->LogZone->toPlainText().split('\n', Qt::SkipEmptyParts); }
  std::string Version() {
    Settle();
    char reply[256];
    EXPECT_TRUE(equip->Query("*?VE", reply));
    return reply;
  }
  // What reached the instrument apart from the port's wake line, which may arrive late under load.
  std::vector<std::string> LinesBesidesWake() const {
    std::vector<std::string> lines = sim->Lines();
    std::erase(lines, std::string("*"));
    return lines;
  }
  static constexpr const char* kUpdate = ":0400000001020304F2\n:0400040005060708DE\n:00000001FF\n";
  std::unique_ptr<TUpdateFirmDlg> dlg;
};

TEST_F(UpdateSim, UpdateRunSendsTheFileAndReadsTheNewVersion) {
  Write("upd.pro", "# new firmware\nSENDHEX fw.upd *HX\n");
  Write("fw.upd", kUpdate);
  Choose("upd.pro");
  dlg->StartBtn->click();
  EXPECT_EQ(Sent("*HX"), (std::vector<std::string>{"*HX:0400000001020304F2", "*HX:0400040005060708DE", "*HX:00000001FF"}));
  const QStringList log = Log();
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[0], "PRO file found: upd.pro,");
  EXPECT_EQ(log[1], "with updating file:  fw.upd");
  EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"Updating successful", "New version:  V2.20"})) << log.join("|").toStdString();
  EXPECT_EQ(Zone().mid(Zone().size() - 2), (QStringList{"Updating successful", "New version:  V2.20"}));
  EXPECT_TRUE(dlg->StartBtn->isEnabled());
  EXPECT_TRUE(dlg->CloseBtn->isEnabled());
  const std::string transcript = ReadFile(start.Path("upd.LOG"));
  EXPECT_NE(transcript.find("SENDHEX fw.upd *HX"), std::string::npos) << transcript;
  EXPECT_TRUE(prompter.shown.empty());
}

// A screen reader hears the status line as the run goes on: the sending time while the update
// file goes out, and a failed run's status with its end, once the controls are back.
TEST_F(UpdateSim, AReaderHearsTheSendingTimeDuringTheRunAndAFailureAtItsEnd) {
  const QString sending = cv::From1252(cv::Msg(cv::msg::ScriptSendingTime)).section('\n', 0, 0);
  const struct {
    const char* what;
    const char* file;
    const char* end;  // the run's end as a reader hears it
  } rows[] = {
      {"sent", kUpdate, "New version:  V2.20"},
      {"refused", ":0400000001020304F2\n:0400040005060708DD\n:00000001FF\n", "Updating failed"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Settle();
    Write("upd.pro", "SENDHEX fw.upd *HX\n");
    Write("fw.upd", r.file);
    Choose("upd.pro");
    prompter.shown.clear();
    cvtest::ReaderHears heard(dlg->StartBtn);
    dlg->StartBtn->click();
    QStringList during;
    for (const auto& t : heard.told)
      if (!t.controlOn) during << t.text;
    ASSERT_FALSE(during.isEmpty()) << "nothing was heard while the file went out";
    EXPECT_TRUE(during[0].startsWith(sending)) << during[0].toStdString();
    for (const auto& t : heard.told) EXPECT_EQ(t.window, dlg.get());
    ASSERT_FALSE(heard.told.empty());
    EXPECT_TRUE(heard.told.back().controlOn);
    EXPECT_TRUE(heard.told.back().text.split('\n').contains(r.end)) << heard.told.back().text.toStdString();
  }
}

// The cable breaks the echo of the new version ("*VVE V2.20"): damaged once, the version is asked
// again and told as the meter gives it; damaged at every answer, the log says the version could not
// be read and what came, and names no new version. A doubled digit after the echo ("*VE V22.20")
// is a version a meter may have, told as it came.
TEST_F(UpdateSim, ANewVersionTheCableDamagedIsAskedAgainOrTold) {
  Write("upd.pro", "# new firmware\nSENDHEX fw.upd *HX\n");
  Write("fw.upd", kUpdate);
  Choose("upd.pro");
  dlg->StartBtn->click();
  ASSERT_EQ(Log().last(), "New version:  V2.20");
  const size_t asked = Sent("*?VE").size();
  for (int atLine : {static_cast<int>(asked), 0}) {
    SCOPED_TRACE(atLine);
    sim->ClearTraffic();
    host.Clear();
    dlg->LogZone->clear();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = "*?VE";
      f.cableByte = 1;
      f.cableAtLine = atLine;
    });
    dlg->StartBtn->click();
    sim->SetFaults({});
    if (atLine) {
      EXPECT_EQ(Sent("*?VE").size(), asked + 1);
      EXPECT_EQ(Log().mid(Log().size() - 2), (QStringList{"Updating successful", "New version:  V2.20"}));
      continue;
    }
    const QStringList tail{"Updating successful", "CvTools couldn't read new equipment version",
                           "The meter's version came garbled (\"*VVE V2.20\"), asked 3 times: \"*VV\" at character 1 "
                           "where the meter writes \"*VE\"."};
    EXPECT_EQ(Log().mid(Log().size() - 3), tail) << Log().join('\n').toStdString();
    EXPECT_EQ(Zone().mid(Zone().size() - 3), tail);
  }
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.cable = cvsim::Faults::Cable::DoubleByte;
    f.cablePrefix = "*?VE";
    f.cableByte = 5;
  });
  dlg->StartBtn->click();
  sim->SetFaults({});
  EXPECT_EQ(Log().last(), "New version:  V22.20");
}

// Help pressed while the firmware is written (at every log line of the run, and held by the
// window system past its last pass): Help is off for the run, so no page and no box about a
// missing page opens then or after it, and the records go out as they would undisturbed.
TEST_F(UpdateSim, HelpWaitsForTheEndOfAnUpdate) {
  RecordingOpener opener;
  Write("upd.pro", "# new firmware\nSENDHEX fw.upd *HX\n");
  Write("fw.upd", kUpdate);
  Choose("upd.pro");
  dlg->show();
  bool inside = false, helpOn = false;
  int presses = 0;
  const QMetaObject::Connection logged = QObject::connect(host.memo, &QPlainTextEdit::textChanged, [&] {
    if (!inside) return;
    ++presses;
    helpOn = helpOn || dlg->HelpBtn->isEnabled();
    cvtest::QueueClick(dlg->HelpBtn);
  });
  inside = true;
  dlg->StartBtn->click();
  inside = false;
  QObject::disconnect(logged);
  cvtest::DrainEvents();
  ASSERT_GT(presses, 0);
  EXPECT_FALSE(helpOn) << "Help was on during the run";
  EXPECT_TRUE(prompter.shown.empty()) << "a box opened";
  EXPECT_TRUE(opener.urls.empty()) << "a help page opened";
  EXPECT_EQ(Sent("*HX"), (std::vector<std::string>{"*HX:0400000001020304F2", "*HX:0400040005060708DE", "*HX:00000001FF"}));
  EXPECT_TRUE(dlg->HelpBtn->isEnabled());
}

// The script picked in the tools' open dialog, its update file beside it in a folder that is not
// the working directory, folder and names not ASCII: the choice makes the script's folder the
// working directory, where SENDHEX finds the file.
TEST_F(UpdateSim, UpdateFileBesideAScriptInAnotherFolder) {
  const QString folder = start.filePath(QString::fromUtf8("mises à jour"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString script = folder + QString::fromUtf8("/nouvelle #1.pro");
  for (const auto& [path, text] : {std::pair{script, std::string("SENDHEX fw\xC3\xA9.upd *HX\n")},
                                   std::pair{folder + QString::fromUtf8("/fwé.upd"), std::string(kUpdate)}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  ASSERT_FALSE(QFile::exists(QString::fromUtf8("fwé.upd"))) << "not in the working directory";
  cv::RecordingFileChooser chooser;
  chooser.openAnswers = {{script}};
  dlg->StartBtn->click();
  ASSERT_EQ(chooser.opens.size(), 1u);
  EXPECT_EQ(chooser.opens[0].filter, "PRO files (*.pro)");
  EXPECT_EQ(Sent("*HX"), (std::vector<std::string>{"*HX:0400000001020304F2", "*HX:0400040005060708DE", "*HX:00000001FF"}));
  EXPECT_EQ(Zone().mid(Zone().size() - 2), (QStringList{"Updating successful", "New version:  V2.20"}))
      << Log().join("|").toStdString();
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(UpdateSim, CorruptedUpdateFileFailsAndKeepsTheOldVersion) {
  Write("upd.pro", "SENDHEX fw.upd *HX\n");
  Write("fw.upd", ":0400000001020304F2\n:0400040005060708DD\n:00000001FF\n");
  Choose("upd.pro");
  dlg->StartBtn->click();
  EXPECT_EQ(Sent("*HX").size(), 2u + TSerial::kSendAgain) << "the run stops at the refused line";
  EXPECT_TRUE(Log().contains("The equipment refused record 2 of 3 of the file."));
  EXPECT_EQ(Log().back(), "Updating failed");
  EXPECT_EQ(Zone().back(), "Updating failed");
  EXPECT_TRUE(Sent("*?VE").empty()) << "a failed run reads no version";
  EXPECT_TRUE(dlg->StartBtn->isEnabled());
  EXPECT_TRUE(dlg->CloseBtn->isEnabled());
  EXPECT_EQ(Version(), "*VE V2.10");
}

// A second update after a failed one starts with the status line empty: the first one's failure
// does not stand there while the second one's script runs up to its transfer.
TEST_F(UpdateSim, ASecondUpdateDoesNotStartUnderTheFirstOnesFailure) {
  Write("upd.pro", "SENDHEX fw.upd *HX\n");
  Write("fw.upd", ":0400000001020304F2\n:0400040005060708DD\n:00000001FF\n");
  Choose("upd.pro");
  dlg->StartBtn->click();
  ASSERT_EQ(dlg->RemoteLabel->text(), "Updating failed");
  Settle();
  Write("fw.upd", kUpdate);
  std::vector<QString> statusAtStart;
  const auto run = dlg->runScript;
  dlg->runScript = [&, run](const std::string& path) {
    statusAtStart.push_back(dlg->RemoteLabel->text());
    return run(path);
  };
  dlg->StartBtn->click();
  EXPECT_EQ(statusAtStart, std::vector<QString>{""});
  EXPECT_EQ(Zone().mid(Zone().size() - 2), (QStringList{"Updating successful", "New version:  V2.20"}));
  EXPECT_NE(dlg->RemoteLabel->text(), "Updating failed");
}

// The log names the update file as the script writes it, as the run's own line about the
// missing file does: a person looks for the same name in both.
TEST_F(UpdateSim, TheLogNamesTheUpdateFileAsTheScriptWritesIt) {
  Write("upd.pro", "SENDHEX Missing.Upd *HX\n");
  Choose("upd.pro");
  dlg->StartBtn->click();
  const QStringList log = Log();
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[1], "with updating file:  Missing.Upd");
  EXPECT_TRUE(log.contains(QString::fromStdString(cv::Msg(cv::msg::ScriptFileMissing)) + "Missing.Upd"))
      << log.join('\n').toStdString();
  EXPECT_EQ(log.back(), "Updating failed");
  EXPECT_TRUE(Sent("*HX").empty());
}

// The update file the script's SENDHEX names is not there: one box names it and says nothing of it
// was sent, and where the script had put the meter into its boot monitor first, that it waits
// there and must be updated before use.
TEST_F(UpdateSim, AMissingUpdateFileIsToldInABoxWithWhereTheMeterWaits) {
  const std::string missing = "The update file Missing.Upd is not there: nothing of it was sent.";
  const struct {
    const char* what;
    const char* script;
    std::string box;
  } rows[] = {
      {"before anything", "SENDHEX Missing.Upd *HX\n", missing},
      {"after the boot monitor", "SEND *BO\nSENDHEX Missing.Upd *HX\n",
       missing + "\nThe equipment waits in its boot monitor: put the file in place and update it again before using it."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    host.Clear();
    prompter.shown.clear();
    Write("upd.pro", r.script);
    Choose("upd.pro");
    dlg->StartBtn->click();
    ASSERT_EQ(prompter.shown.size(), 1u) << Log().join('\n').toStdString();
    EXPECT_EQ(prompter.shown[0].text.toStdString(), r.box);
    EXPECT_EQ(prompter.shown[0].caption, "Error");
    EXPECT_EQ(dlg->RemoteLabel->text(), "Updating failed");
    EXPECT_EQ(Log().back(), "Updating failed");
    EXPECT_TRUE(Sent("*HX").empty());
    Profile([](Corvane3Profile& p) { p.acceptsLines = true; });
    sim->SendXon();
  }
}

// An update that stops part way says so in the status line, in one box naming the record of the
// file and in the log; a record too long to send keeps its own words.
class UpdateStopSim : public UpdateSim, public ::testing::WithParamInterface<cvtest::UpdateStopRow> {};

TEST_P(UpdateStopSim, StopsPartWay) {
  const cvtest::UpdateStopRow& row = GetParam();
  Write("upd.pro", "SENDHEX fw.upd *HX\n");
  Write("fw.upd", row.update);
  Choose("upd.pro");
  if (row.fault) QuickSilence();
  if (row.fault) sim->UpdateFaults(row.fault);
  dlg->StartBtn->click();
  cvtest::CheckUpdateStop(row, *dlg, prompter, Log(), Sent("*HX").size());
  EXPECT_TRUE(Sent("*?VE").empty()) << "a failed run reads no version";
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdateStopSim, ::testing::ValuesIn(cvtest::UpdateStopRows()), cvtest::UpdateStopRowName);

// Close, Esc and the close box pressed during an update that sends "*BO", pauses and sends its file
// (MeterWaitChecks.h): on a healthy meter the update completes and the dialog stays; on a meter
// stopped there the press acts once the dialog says it waits for it, and the dialog ends.
class UpdateUnderPress : public UpdateSim {
 protected:
  cvtest::TransferUnderPress Transfer() {
    Write("upd.pro", "SEND *BO\nWAIT 2\nFORCE *?VE\nSENDHEX fw.upd *HX\n");
    Write("fw.upd", kUpdate);
    cvtest::TransferUnderPress t;
    t.fresh = [this] {
      Profile([](Corvane3Profile& p) {
        p.loaderState = Corvane3Profile::LoaderState::Main;
        p.acceptsLines = true;
      });
      ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(*this, 0.25));
      host.Clear();
      prompter.shown.clear();
    };
    t.open = [this] {
      dlg = std::make_unique<TUpdateFirmDlg>(&host.form, equip.get());
      Choose("upd.pro");
      dlg->show();
      dlg->activateWindow();
      return dlg.get();
    };
    t.start = [this] { return dlg->StartBtn; };
    t.close = [this] { return dlg->CloseBtn; };
    t.completed = [this] { return Log().contains("Updating successful"); };
    t.sim = [this]() -> cvsim::Simulator& { return *sim; };
    t.log = [this] { return Log(); };
    t.scale = 0.25;
    return t;
  }
};

// Pressed in the script's own pause after "*BO"; the stopped meter is silent at "*BO".
TEST_F(UpdateUnderPress, APressDuringTheScriptsPauseWaitsForTheMetersSilence) {
  cvtest::TransferUnderPress t = Transfer();
  t.pressAfter = "*BO";
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
}

// Pressed as the meter answers the first record, so that it meets the window where SENDHEX lets it
// paint before the next; the stopped meter is silent at the second record.
TEST_F(UpdateUnderPress, APressBetweenTwoRecordsWaitsForTheMetersSilence) {
  cvtest::TransferUnderPress t = Transfer();
  t.pressAfter = "*HX";
  t.silentAt = "*HX";
  t.silentAtLine = 2;
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
}

// The meter falls silent during the update and the person closes the dialog (UpdateStops.h).
TEST_F(UpdateSim, AnUpdateOnASilentMeterEndsOnCloseAndNamesWhereItStopped) {
  constexpr double kScale = 0.25;  // a silent wait of 6 s
  const auto open = [this] { return std::make_unique<TUpdateFirmDlg>(&host.form, equip.get()); };
  cvtest::ExpectUpdateLeavesASilentMeter({open, [this] { ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(*this, kScale)); },
                                          [this] { return Log(); }, [this] { host.Clear(); }, sim.get(), &prompter,
                                          start.Path("."), kScale});
}

TEST_F(UpdateSim, UnreadableVersionAfterASuccessfulRun) {
  Write("upd.pro", "SENDHEX fw.upd *HX\n");
  Write("fw.upd", kUpdate);
  Profile([](Corvane3Profile& p) { p.fixedReplies["*?VE"] = "*XE V9"; });
  Choose("upd.pro");
  dlg->StartBtn->click();
  // What came is told after it, in both logs.
  for (const QStringList& log : {Log(), Zone()}) {
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], "CvTools couldn't read new equipment version");
    EXPECT_TRUE(log.back().startsWith("The meter's version came garbled (\"*XE V9\"), asked 3 times: "))
        << log.back().toStdString();
  }
}

TEST_F(UpdateSim, ScriptsThatAreNoUpdateScriptsAreRefusedWithABox) {
  for (const char* script : {"sendhex fw.upd *HX\n", "SENDHEX fw.hex *HX\n"}) {
    SCOPED_TRACE(script);
    Write("upd.pro", script);
    Write("fw.upd", kUpdate);
    Choose("upd.pro");
    prompter.shown.clear();
    dlg->StartBtn->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The selected file is not an updating file\n");
    EXPECT_EQ(prompter.shown[0].caption, "Error");
    EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Warning);
    EXPECT_TRUE(LinesBesidesWake().empty()) << "nothing is sent";
    EXPECT_TRUE(dlg->StartBtn->isEnabled());
  }
  Choose("missing.pro");
  dlg->StartBtn->click();
  EXPECT_EQ(prompter.shown.size(), 2u) << "an unreadable script is no update script";
}

TEST_F(UpdateSim, AThrowingRunLeavesTheDialogUsable) {
  Write("upd.pro", "SENDHEX fw.upd *HX\n");
  Choose("upd.pro");
  dlg->runScript = [this](const std::string&) -> bool {
    EXPECT_FALSE(dlg->StartBtn->isEnabled());
    EXPECT_FALSE(dlg->CloseBtn->isEnabled());
    throw std::runtime_error("port lost");
  };
  dlg->StartBtn->click();
  EXPECT_EQ(Log().back(), "Updating failed");
  EXPECT_EQ(Zone().back(), "Updating failed");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "The update stopped on an error: port lost");
  EXPECT_TRUE(dlg->StartBtn->isEnabled());
  EXPECT_TRUE(dlg->CloseBtn->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While the update file goes out, the status line says how long it has run and how long it takes
// in all, on three lines. It shows whole in every language, its longest times included, inside
// its frame and clear of the buttons beside it.
TEST_F(UpdateSim, TheSendingTimeShowsWholeInEveryLanguage) {
  for (const char* code : {"", "esp", "cat", "deu", "fra"}) {
    SCOPED_TRACE(code);
    cv::ResetLanguageTable();
    if (*code) {
      ASSERT_TRUE(cv::LoadLanguageTable(std::string(CV_BIN_DIR "/Cv3Tools.") + code));
    }
    TUpdateFirmDlg shown(&host.form, equip.get());
    QLabel* line = shown.RemoteLabel;
    const QString text = cv::From1252(cv::script::Subst(cv::Msg(cv::msg::ScriptSendingTime), {"59:59", "59:59"}));
    line->setText(text);
    const QRect room = line->contentsRect();
    const QRect need = line->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                        static_cast<int>(line->alignment()) | Qt::TextWordWrap, text);
    EXPECT_LE(need.height(), room.height()) << text.toStdString();
    EXPECT_LE(need.width(), room.width()) << text.toStdString();
    EXPECT_TRUE(shown.Bevel2->geometry().contains(line->geometry()));
    for (QWidget* w : std::initializer_list<QWidget*>{shown.StartBtn, shown.HelpBtn, shown.CloseBtn, shown.Gauge})
      EXPECT_FALSE(line->geometry().intersects(w->geometry())) << w->objectName().toStdString();
  }
  cv::ResetLanguageTable();
}

TEST_F(UpdateSim, CancelledChoiceRunsNothingAndTheFormFitsItsControls) {
  dlg->chooseScript = [] { return QString(); };
  dlg->StartBtn->click();
  EXPECT_TRUE(LinesBesidesWake().empty());
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_TRUE(dlg->StartBtn->isEnabled());
  for (QWidget* w : dlg->findChildren<QWidget*>())
    if (w->parentWidget() == dlg.get()) {
      EXPECT_TRUE(dlg->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  const double k = dlg->logicalDpiX() / 96.0;
  EXPECT_EQ(dlg->LogZone->geometry(), QRect(int(k * 8), int(k * 120), int(k * 547), int(k * 70)));
  EXPECT_EQ(dlg->Gauge->geometry(), QRect(int(k * 8), int(k * 80), int(k * 547), int(k * 30)));
}

// What a reader meets in the window, its gauge, its status and its log zone, has a name.
TEST_F(UpdateSim, NothingInTheWindowIsNameless) {
  const QStringList nameless = cvtest::NamelessNodes(*dlg);
  EXPECT_TRUE(nameless.isEmpty()) << nameless.join("; ").toStdString();
}

}  // namespace

// Detection over pseudo-terminals, plug-in binding and dispatch, and the selection dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <atomic>
#include <chrono>

#include "AccessiblePresses.h"
#include "AppServices.h"
#include "HeldInput.h"
#include "Detection.h"
#include "Equip.h"
#include "IniFile.h"
#include "Mainform.h"
#include "ModelConfig.h"
#include "Registry.h"
#include "Selectdlg.h"
#include "Serial.h"
#include "LostLineEnd.h"
#include "SerialLineTimes.h"
#include "Simulator.h"

namespace {

const char* kGoodConfig = "[CORVANE3]\r\nCv3Tools\r\n3\r\n\r\n";

class DetectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    cv::SetHostIniPath(Path("CvTools.INI"));
    cv::SetRegistryFile(Path("registry.ini"));
    TMainForm::SetTimerIntervalForTests(1);
    // Every port but the simulator's leads nowhere.
    for (int n = 1; n <= 12; ++n) setenv(("CV_PORT_COM" + std::to_string(n)).c_str(), Path("absent" + QString::number(n)).c_str(), 1);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    setenv("CV_PORT_COM3", sim.Path().c_str(), 1);
    ASSERT_TRUE(QFile::copy(QString(CV_BIN_DIR) + "/Cv3Tools.so", dir.filePath("Cv3Tools.so")));
  }
  void TearDown() override {
    for (int n = 1; n <= 12; ++n) unsetenv(("CV_PORT_COM" + std::to_string(n)).c_str());
    QDir::setCurrent(oldDir);
    cv::SetHostIniPath("");
    cv::SetRegistryFile("");
  }
  std::string Path(const QString& name) const { return dir.filePath(name).toStdString(); }
  void WriteFile(const QString& name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }
  void CopyTestPlugin(const char* name) {
    ASSERT_TRUE(QFile::copy(QString(CV_TEST_PLUGIN_DIR) + "/" + name, dir.filePath(name)));
  }
  // The memo lines from the last "Searching equipment..." on (or all of them).
  static QStringList Lines(TMainForm& w, const QString& from = {}) {
    QStringList all = w.LogMemo->toPlainText().split('\n');
    if (from.isEmpty()) return all;
    int at = all.lastIndexOf(from);
    return at < 0 ? QStringList{} : all.mid(at);
  }
  static QStringList Absent(int first, int last) {
    QStringList l;
    for (int n = first; n <= last; ++n) l << (n < 10 ? "COM" : "\\\\.\\COM") + QString::number(n) + " not available.";
    return l;
  }
  static std::vector<bool> Enabled(TMainForm& w) {
    std::vector<bool> e;
    for (QPushButton* b : {w.EditChBtn, w.EditMemBtn, w.DataLogBtn, w.MonitorBtn, w.SpectrumBtn, w.ConfigBtn, w.UpdateBtn, w.IdentBtn})
      e.push_back(b->isEnabled());
    return e;
  }
  static std::vector<bool> MenuEnabled(TMainForm& w) {
    std::vector<bool> e;
    for (QAction* a : {w.EditChMenu, w.EditMemMenu, w.DataLogMenu, w.MonitorMenu, w.SpectrumMenu, w.ConfigMenu, w.UpdateMenu, w.IdentMenu})
      e.push_back(a->isEnabled());
    return e;
  }

  QTemporaryDir dir;
  QString oldDir;
  cvsim::Simulator sim;
  cv::RecordingPrompter prompter;
};

// While it lives, a tool's modal dialog (when the tool has one) is closed as soon as it shows.
std::unique_ptr<QTimer> CloseToolDialogs() {
  auto closer = std::make_unique<QTimer>();
  closer->setInterval(5);
  QObject::connect(closer.get(), &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  closer->start();
  return closer;
}

const std::vector<bool> kAllTools = {true, true, true, true, true, true, true, false};
const std::vector<bool> kOfflineTools = {true, true, false, false, false, false, false, false};
const std::vector<bool> kNoTools(8, false);

}  // namespace

TEST_F(DetectTest, FindsTheInstrumentOnCom3LoadsThePluginAndHandsItTheTools) {
  WriteFile("CvTools.cfg", kGoodConfig);
  TMainForm w;
  w.DetectBtnClick();
  EXPECT_EQ(Lines(w, "Searching equipment..."),
            QStringList({"Searching equipment..."}) + Absent(1, 2) +
                QStringList({"COM3(19200) -> CORVANE3 v2.10", "CORVANE3 v2.10 ready in COM3 (19200)", "Loading library...",
                             "Checking tuners", "Library Cv3Tools 1.22 loaded"}));
  EXPECT_EQ(w.LabelEquip->text(), "CORVANE3");
  EXPECT_EQ(w.LabelPort->text(), "COM3");
  EXPECT_EQ(w.SelectBtn->text(), "Select");
  EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled());
  EXPECT_EQ(w.modelCode, 3);
  EXPECT_EQ(w.foundPort, 2);
  ASSERT_NE(w.equipment, nullptr);
  ASSERT_NE(w.port, nullptr);
  EXPECT_FALSE(w.port->IsOpen());
  EXPECT_EQ(w.equipment->GetModelVariant(), 5);
  EXPECT_TRUE(prompter.shown.empty());

  cv::RunIdleHandler();
  w.UpdateTools();
  EXPECT_EQ(Enabled(w), kAllTools);
  EXPECT_EQ(MenuEnabled(w), kAllTools);

  // A tool runs with all tools disabled, and the start directory comes back after it.
  QDir::setCurrent(QDir::tempPath());
  auto closer = CloseToolDialogs();
  w.SpectrumBtn->click();
  EXPECT_EQ(Lines(w).mid(Lines(w).size() - 2), QStringList({"Executing Spectrum Analyser", "Spectrum Analyser closed. Ready"}));
  // Back on once the tool has closed, so that its button takes the focus again.
  EXPECT_EQ(Enabled(w), kAllTools);
  EXPECT_EQ(QDir::currentPath(), dir.path());
  EXPECT_TRUE(w.StatusLine->currentMessage().isEmpty());
  QDir::setCurrent(QDir::tempPath());
  w.UpdateTools();
  w.MonitorMenu->trigger();  // the menu item shares the button's handler
  EXPECT_EQ(Lines(w).last(), "Remote Monitor closed. Ready");
  EXPECT_EQ(QDir::currentPath(), QDir(QDir::tempPath()).canonicalPath());
  QDir::setCurrent(dir.path());
  closer.reset();

  // Detect again while the plug-in holds the port: the plug-in goes first. A person takes longer
  // than the instrument's answer to the last tool's wake line, which must not be in flight.
  sim.WaitTxIdle();
  QThread::msleep(20);
  w.DetectBtnClick();
  QStringList again = Lines(w);
  int freeing = again.lastIndexOf("Freeing library...");
  ASSERT_GE(freeing, 0);
  EXPECT_LT(freeing, again.lastIndexOf("Searching equipment..."));
  EXPECT_NE(w.equipment, nullptr) << again.join("|").toStdString();
}

TEST_F(DetectTest, ConfigurationCasesMakeOnlyThatRateFail) {
  struct Row {
    const char* name;
    QByteArray config;
    QStringList com3;
    size_t boxes;
  } rows[] = {
      {"bad code, rates in order",
       "[CORVANE3]\nCv3Tools\nabc\nBAUDRATE=9600\n\n[X]\nXTools\n1\nBAUDRATE = 38400\n\n[Y]\nYTools\n2\nBAUDRATE=19200\n",
       {"Fatal error.", "Bad format of CvTools.cfg", "Unknown equipment", "COM3(19200) -> Equipment not detected",
        "Fatal error.", "Bad format of CvTools.cfg", "Unknown equipment", "COM3(38400) -> Equipment not detected",
        "Fatal error.", "Bad format of CvTools.cfg", "Unknown equipment", "COM3(9600) -> Equipment not detected"},
       3},
      {"code 127", "[CORVANE3]\nCv3Tools\n127\n", {"Unknown equipment", "COM3(19200) -> Equipment not detected"}, 0},
      {"code -1", "[CORVANE3]\nCv3Tools\n-1\n", {"Unknown equipment", "COM3(19200) -> Equipment not detected"}, 0},
      {"model not in the file", "[CORVANE4]\nCv4Tools\n4\n", {"Unknown equipment", "COM3(19200) -> Equipment not detected"}, 0},
  };
  for (const Row& r : rows) {
    WriteFile("CvTools.cfg", r.config);
    prompter.shown.clear();
    TMainForm w;
    w.DetectBtnClick();
    EXPECT_EQ(Lines(w, "Searching equipment..."), QStringList({"Searching equipment..."}) + Absent(1, 2) + r.com3 +
                                                      Absent(4, 12) + QStringList{"No connected equipment has been found!"})
        << r.name;
    EXPECT_EQ(prompter.shown.size(), r.boxes) << r.name;
    for (const auto& box : prompter.shown) EXPECT_EQ(box.text, "Fatal error.\nBad format of CvTools.cfg") << r.name;
    EXPECT_EQ(w.port, nullptr) << r.name;
    EXPECT_EQ(w.equipment, nullptr) << r.name;
    EXPECT_TRUE(w.LabelEquip->text().isEmpty() && w.LabelPort->text().isEmpty()) << r.name;
    EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled()) << r.name;
  }
}

// The meter pulled after it answered "*?VE": the log says it stopped answering, not that its
// model is unknown; a meter that refuses the name query is still told as a model not known.
TEST_F(DetectTest, AMeterThatStopsAnsweringAfterItsVersionIsToldAsGone) {
  WriteFile("CvTools.cfg", kGoodConfig);
  struct Row {
    const char* name;
    bool refuses;
    QString told;
  } rows[] = {
      {"silent from the name query on", false, "The equipment stopped answering after its version: it gave no name"},
      {"the name query refused", true, "Unknown equipment"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sim.UpdateFaults([&](cvsim::Faults& f) {
      f = cvsim::Faults{};
      f.failPrefix = "*?NA";
      f.failAtLine = 1;
      f.failRefuses = r.refuses;
    });
    TMainForm w;
    w.DetectBtnClick();
    EXPECT_EQ(Lines(w, "Searching equipment..."),
              QStringList({"Searching equipment..."}) + Absent(1, 2) +
                  QStringList({r.told, "COM3(19200) -> Equipment not detected"}) + Absent(4, 12) +
                  QStringList{"No connected equipment has been found!"});
    EXPECT_EQ(w.equipment, nullptr);
    sim.UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
    sim.WaitTxIdle();
  }
}

// The cable breaks the echo of a version or name reply: damaged once, the reply is asked again
// and the meter found as it is; damaged at every answer, the reply is told with what came and the
// rate finds no meter. A byte the cable doubles or drops after the echo makes a reply a meter could
// have written ("*VE V22.10" is a meter at 22.10): it is read as such (the line reads a control
// byte as a blank, and a name the cable changes within its letters is no model the configuration
// knows).
TEST_F(DetectTest, AVersionOrNameTheCableDamagedIsAskedAgainOrTold) {
  WriteFile("CvTools.cfg", kGoodConfig);
  struct Row {
    const char* query;
    cvsim::Faults::Cable kind;
    int byte;
    int atLine;
    QString found;  // the model and version found, or the line that tells why none was
    int asked;      // how often the query was sent
  } rows[] = {
      {"*?VE", cvsim::Faults::Cable::DoubleByte, 1, 1, "CORVANE3 v2.10", 2},
      {"*?NA", cvsim::Faults::Cable::DropByte, 0, 1, "CORVANE3 v2.10", 2},
      {"*?VE", cvsim::Faults::Cable::DoubleByte, 1, 0,
       "The meter's version came garbled (\"*VVE V2.10\"), asked 3 times: \"*VV\" at character 1 where the meter "
       "writes \"*VE\".",
       3},
      {"*?NA", cvsim::Faults::Cable::DropByte, 0, 0,
       "The meter's name came garbled (\"NA CORVANE 3\"), asked 3 times: \"NA \" at character 1 where the meter "
       "writes \"*NA\".",
       3},
      {"*?VE", cvsim::Faults::Cable::DoubleByte, 5, 0, "CORVANE3 v22.10", 1},
      {"*?VE", cvsim::Faults::Cable::DropByte, 6, 0, "CORVANE3 v210.00", 1},
      {"*?NA", cvsim::Faults::Cable::ChangeByte, 12, 0, "Unknown equipment", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.query) + " " + std::to_string(r.byte) + " line " + std::to_string(r.atLine));
    sim.UpdateFaults([&](cvsim::Faults& f) {
      f = cvsim::Faults{};
      f.cable = r.kind;
      f.cablePrefix = r.query;
      f.cableByte = r.byte;
      f.cableAtLine = r.atLine;
      f.cableWith = '\x7F';
    });
    sim.ClearTraffic();
    TMainForm w;
    w.DetectBtnClick();
    const QStringList lines = Lines(w, "Searching equipment...");
    if (r.found.startsWith("CORVANE3 ")) {
      EXPECT_TRUE(lines.contains("COM3(19200) -> " + r.found)) << lines.join('\n').toStdString();
      EXPECT_TRUE(lines.contains(r.found + " ready in COM3 (19200)"));
      EXPECT_NE(w.equipment, nullptr);
    } else {
      const QStringList expected = QStringList({"Searching equipment..."}) + Absent(1, 2) +
                                   QStringList({r.found, "COM3(19200) -> Equipment not detected"}) + Absent(4, 12) +
                                   QStringList{"No connected equipment has been found!"};
      EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
      EXPECT_EQ(w.equipment, nullptr);
    }
    const std::vector<std::string> sent = sim.Lines();
    // A meter found is identified once more, in one ask.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), r.query), r.asked + (r.found.startsWith("CORVANE3 ") ? 1 : 0));
    sim.UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
    sim.WaitTxIdle();
  }
}

// One identity query whose line end the cable lost: the meter answers the text joined to the wake
// line's "*" with its "no such" form, which is neither a name nor a version, and no wake's answer
// follows; the query goes out again whole and the meter is found as on a clean line. A "no such"
// answer the line made of a query lengthened on its way is asked again the same way. Each costs
// a moment: the usual answer time twice (the wait for the lost line's answer, then for a wake's
// answer after the joined text's) and the lines' wire time, which at 19200 baud is under a
// second; the search's first line waits from the meter's answer to the wake line the port's
// set-up sent, never less than the first floor.
TEST_F(DetectTest, AnIdentityQueryWhoseEndWasLostOrThatDrewNoSuchIsAskedAgainAndTheMeterFound) {
  WriteFile("CvTools.cfg", kGoodConfig);
  using LF = cvsim::Faults::LineFault;
  const auto detect = [this] {
    sim.ClearTraffic();
    TMainForm w;
    const auto start = std::chrono::steady_clock::now();
    w.DetectBtnClick();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(Lines(w, "Searching equipment...").contains("COM3(19200) -> CORVANE3 v2.10"))
        << w.LogMemo->toPlainText().toStdString();
    EXPECT_TRUE(Lines(w).contains("CORVANE3 v2.10 ready in COM3 (19200)"));
    EXPECT_NE(w.equipment, nullptr);
    sim.WaitTxIdle();
    return ms;
  };
  // The clean search's lesser time of two: a moment the machine gave another program is no cost.
  const double clean = std::min(detect(), detect());
  const double firstWait = cv::line::LineTimes::kFirstFloorMs - cv::line::LineTimes::kFloorMs -
                           cvtest::WireTimeMs(cv::line::LineTimes::kFloorChars, 19200);
  const struct {
    LF fault;
    const char* query;
    const char* joined;  // the line the meter met, its end lost
    double boundMs;
  } rows[] = {
      {LF::LoseCr, "*?NA", "*?NA*", cvtest::LostLineEndBoundMs(4)},
      {LF::LoseCr, "*?VE", "*?VE*", cvtest::LostLineEndBoundMs(4) + firstWait},
      {LF::NoSuchIn, "*?NA", "", 350},
      {LF::NoSuchIn, "*?VE", "", 350},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.query) + (r.fault == LF::LoseCr ? ", its end lost" : ", answered \"no such\""));
    const double ms = cvtest::LeastTimeMs(
        [&] {
          sim.UpdateFaults([&](cvsim::Faults& f) {
            f = cvsim::Faults{};
            f.lineFault = r.fault;
            f.lineFaultPrefix = r.query;
            f.lineFaultAtLine = 1;
          });
          return detect();
        },
        [&](double took) { return took - clean < r.boundMs; });
    const std::vector<std::string> sent = sim.Lines();
    // Asked again once, and once more by the confirming identification.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), r.query), r.fault == LF::LoseCr ? 2 : 3);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), r.joined), *r.joined ? 1 : 0);
    EXPECT_LT(ms - clean, r.boundMs) << "clean " << clean << " ms, with the fault " << ms << " ms";
    sim.UpdateFaults([](cvsim::Faults& f) { f = cvsim::Faults{}; });
  }
}

// The meter's version in other shapes than one digit, the point and two, its name ending in a
// blank, each both ways the meter answers: found, the version the number after the 'V' (or, with
// none, after the blank the identity puts before it).
TEST_F(DetectTest, FoundWhateverTheShapeOfItsVersionAndWithANameEndingInABlank) {
  WriteFile("CvTools.cfg", kGoodConfig);
  const struct {
    const char* version;
    const char* read;
  } shapes[] = {{"V10.02", "10.02"}, {"V2.10 B", "2.10"}, {"2.00 B01", "2.00"}, {"1.14-0312", "1.14"}, {"2.5", "2.50"}};
  for (bool otherForms : {false, true}) {
    for (const auto& shape : shapes) {
      SCOPED_TRACE(std::string(shape.version) + (otherForms ? " other forms" : ""));
      sim.WithProfile([&](cvsim::Profile& p) {
        p.version = shape.version;
        p.model = "CORVANE 3 ";
        p.otherForms = otherForms;
      });
      TMainForm w;
      w.DetectBtnClick();
      const QString found = QString("CORVANE3 v") + shape.read;
      EXPECT_EQ(Lines(w, "Searching equipment...").mid(0, 5),
                QStringList({"Searching equipment..."}) + Absent(1, 2) +
                    QStringList({"COM3(19200) -> " + found, found + " ready in COM3 (19200)"}));
      EXPECT_EQ(w.LabelEquip->text(), "CORVANE3");
      EXPECT_NE(w.equipment, nullptr);
      sim.WaitTxIdle();
    }
  }
}

TEST_F(DetectTest, ModelCodesAtBothEndsOfTheirRangeAreAccepted) {
  for (int code : {0, 126}) {
    WriteFile("CvTools.cfg", "[CORVANE3]\nCv3Tools\n" + QByteArray::number(code) + "\n");
    TMainForm w;
    w.DetectBtnClick();
    EXPECT_TRUE(Lines(w).contains("COM3(19200) -> CORVANE3 v2.10")) << code;
    EXPECT_EQ(w.modelCode, code);
    EXPECT_EQ(w.LabelEquip->text(), "CORVANE3") << code;
    w.FreeEquipmentDll();
  }
}

// The XON that follows the last identification reply may still be on its way when detection
// closes the port: on a line paced like the real one, and from an instrument that sends it late
// (100 ms, past the close and the next open). Unless detection takes it, the next session reads it
// as its own handshake and every reply after pairs with the command before.
TEST(DetectionOnASlowLine, AQueryRightAfterDetectionIsInStep) {
  const struct {
    const char* what;
    int baud;
    int lateXonMs;
  } rows[] = {{"paced at 4800", 4800, 0}, {"XON 100 ms late", 0, 100}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    cvsim::SimOptions options;
    options.baud = row.baud;
    cvsim::Simulator sim(nullptr, options);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    sim.UpdateFaults([&](cvsim::Faults& f) { f.lateXonMs = row.lateXonMs; });
    for (int n = 1; n <= 12; ++n) setenv(("CV_PORT_COM" + std::to_string(n)).c_str(), "/nonexistent/tty", 1);
    setenv("CV_PORT_COM1", sim.Path().c_str(), 1);
    TModelConfig config;
    ASSERT_TRUE(config.ReadConfigText(kGoodConfig, "CvTools.cfg", error)) << error;
    TDetection detection(config);
    TSerial port(0);
    ASSERT_TRUE(detection.Search(port));
    ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
    for (const char* query : {"*?VE", "*?NA", "*?VE", "*?NA"}) {
      char buffer[kReplyBufferSize] = {};
      std::strcpy(buffer, query);
      ASSERT_TRUE(port.Transact(buffer)) << query;
      EXPECT_EQ(std::string(buffer), std::string(query) == "*?VE" ? "*VE V2.10" : "*NA CORVANE 3") << query;
    }
    port.Close();
    for (int n = 1; n <= 12; ++n) unsetenv(("CV_PORT_COM" + std::to_string(n)).c_str());
  }
}

TEST_F(DetectTest, AMissingOrTruncatedConfigurationIsReportedAndLeavesTheButtonsUsable) {
  struct Row {
    const char* name;
    QByteArray config;  // empty: no file
    QString message;
  } rows[] = {
      {"missing", {}, "Unable to read the configuration file CvTools.cfg"},
      {"truncated", "[CORVANE3]\nCv3Tools\n3\n\n[CORVANE4]\nCv4Tools", "CvTools.cfg, line 5: the record [CORVANE4] lacks its library name or its model code"},
  };
  for (const Row& r : rows) {
    // An instrument found by an earlier detection: the failed one leaves nothing of it shown.
    WriteFile("CvTools.cfg", kGoodConfig);
    TMainForm w;
    w.DetectBtnClick();
    ASSERT_EQ(w.LabelEquip->text(), "CORVANE3") << r.name;
    QFile::remove(dir.filePath("CvTools.cfg"));
    if (!r.config.isEmpty()) WriteFile("CvTools.cfg", r.config);
    prompter.shown.clear();
    w.DetectBtnClick();
    EXPECT_EQ(Lines(w).last(), r.message) << r.name;
    EXPECT_TRUE(w.LabelEquip->text().isEmpty()) << r.name;
    EXPECT_TRUE(w.LabelPort->text().isEmpty()) << r.name;
    EXPECT_EQ(w.equipment, nullptr) << r.name;
    EXPECT_EQ(w.port, nullptr) << r.name;
    ASSERT_EQ(prompter.shown.size(), 1u) << r.name;
    EXPECT_EQ(prompter.shown[0].text, r.message) << r.name;
    EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled()) << r.name;
    EXPECT_EQ(w.SelectBtn->text(), "Select") << r.name;
    EXPECT_FALSE(w.detecting) << r.name;
  }
  // Select with no file at all: the message, no dialog, both buttons usable.
  QFile::remove(dir.filePath("CvTools.cfg"));
  prompter.shown.clear();
  TMainForm w;
  w.SelectBtnClick();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Unable to read the configuration file CvTools.cfg");
  EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled());
}

// The confirming identification (a second "*?NA") comes back garbled: the instrument found first
// stays identified and its plug-in is loaded.
TEST_F(DetectTest, AGarbledConfirmingReplyKeepsTheFirstIdentity) {
  WriteFile("CvTools.cfg", kGoodConfig);
  sim.WithProfile([](cvsim::Profile& p) {
    p.On("*?NA", [&p, asked = 0](const std::string&) mutable {
      return cvsim::Answer::Reply(++asked == 2 ? "*NA C#RV%NE 3" : "*NA " + p.model);
    });
  });
  TMainForm w;
  w.DetectBtnClick();
  EXPECT_EQ(Lines(w, "Searching equipment..."),
            QStringList({"Searching equipment..."}) + Absent(1, 2) +
                QStringList({"COM3(19200) -> CORVANE3 v2.10", "Unknown equipment", "CORVANE3 v2.10 ready in COM3 (19200)",
                             "Loading library...", "Checking tuners", "Library Cv3Tools 1.22 loaded"}));
  EXPECT_EQ(w.pluginName, "CV3TOOLS");
  EXPECT_EQ(w.LabelEquip->text(), "CORVANE3");
  EXPECT_EQ(w.modelCode, 3);
  EXPECT_NE(w.equipment, nullptr);
  EXPECT_TRUE(prompter.shown.empty());
}

// An instrument that runs at 14400 baud only, a rate outside the fixed termios set: the line is
// really set to it, and the instrument is found there and nowhere else.
TEST_F(DetectTest, FindsAnInstrumentAtARateOutsideTheFixedSet) {
  WriteFile("CvTools.cfg", "[CORVANE3]\nCv3Tools\n3\nBAUDRATE=14400\n");
  cvsim::SimOptions options;
  options.instrumentBaud = 14400;
  cvsim::Simulator at14400(nullptr, options);
  std::string error;
  ASSERT_TRUE(at14400.Start(&error)) << error;
  setenv("CV_PORT_COM3", at14400.Path().c_str(), 1);
  TModelConfig config;
  ASSERT_TRUE(config.ReadConfigFile(Path("CvTools.cfg"), error)) << error;
  TDetection detection(config);
  QStringList log;
  detection.log = [&log](const std::string& line) { log << QString::fromStdString(line); };
  TSerial port(1);
  port.timeScale = 0.05;  // the silent rate costs its XON wait
  ASSERT_TRUE(detection.Search(port));
  EXPECT_EQ(log, QStringList({"Searching equipment..."}) + Absent(1, 2) +
                     QStringList({"COM3(19200) -> Equipment not detected", "COM3(14400) -> CORVANE3 v2.10",
                                  "CORVANE3 v2.10 ready in COM3 (14400)"}));
  EXPECT_EQ(detection.foundBaud, 14400);
  EXPECT_EQ(at14400.LineBaud(), 14400u);
}

// A port whose line settings cannot be set is not asked at: its rate fails like any other.
TEST_F(DetectTest, APortThatRefusesItsSetUpIsNotAsked) {
  WriteFile("CvTools.cfg", kGoodConfig);
  WriteFile("com1", QByteArray("..\x11"));  // an XON waiting, after the wake line's place
  setenv("CV_PORT_COM1", Path("com1").c_str(), 1);
  setenv("CV_PORT_COM3", Path("absent3").c_str(), 1);
  TModelConfig config;
  std::string error;
  ASSERT_TRUE(config.ReadConfigFile(Path("CvTools.cfg"), error)) << error;
  TDetection detection(config);
  QStringList log;
  detection.log = [&log](const std::string& line) { log << QString::fromStdString(line); };
  TSerial port(1);
  port.timeScale = 0.05;
  EXPECT_FALSE(detection.Search(port));
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[1], "COM1(19200) -> Equipment not detected");
  QFile sent(dir.filePath("com1"));
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  EXPECT_EQ(sent.readAll(), QByteArray("*\r\x11"));  // the wake line only, no "*?VE"
}

TEST_F(DetectTest, StopEndsTheSearchAndSelectWaitsForTheLoop) {
  WriteFile("CvTools.cfg", kGoodConfig);
  TMainForm w;
  bool selectEnabledAfterStop = true;
  QTimer::singleShot(0, &w, [&] {
    EXPECT_EQ(w.SelectBtn->text(), "Stop");
    w.SelectBtnClick();
    selectEnabledAfterStop = w.SelectBtn->isEnabled();
  });
  w.DetectBtnClick();
  EXPECT_FALSE(selectEnabledAfterStop);
  EXPECT_EQ(Lines(w, "Searching equipment..."), QStringList({"Searching equipment..."}) + Absent(1, 2) + Absent(4, 12) +
                                                    QStringList{"No connected equipment has been found!"});
  EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled());
  EXPECT_EQ(w.SelectBtn->text(), "Select");
  EXPECT_EQ(w.equipment, nullptr);
}

// A search on a silent meter: the main window is locked as during a tool, Stop alone acts. What the
// person reaches meanwhile (the terminal, the editor, the CSV viewer, a language, a tool, Detect
// again) does nothing, then or after; Stop pressed inside a wait on the port ends the search
// within a second.
TEST_F(DetectTest, DuringTheSearchOnlyStopActsAndItActsInsideTheWaits) {
  WriteFile("CvTools.cfg", kGoodConfig);
  sim.UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  TMainForm w;
  w.show();
  const int language = w.languageIndex;
  std::atomic<bool> asked{false};
  sim.OnLine([&](const std::string&) { asked = true; });
  const auto closer = CloseToolDialogs();
  cvtest::NewWindows opened({&w});
  bool pressed = false;
  std::chrono::steady_clock::time_point stopAt;
  std::vector<bool> lockedSeen;
  int readerPresses = 0;
  QTimer person;
  person.setInterval(5);
  QObject::connect(&person, &QTimer::timeout, [&] {
    if (!asked || pressed) return;
    pressed = true;
    lockedSeen = {w.TermButton->isEnabled(),       w.FileTerminal->isEnabled(), w.EditButton->isEnabled(),
                  w.FileEditor->isEnabled(),       w.CSVButton->isEnabled(),    w.FileCSV->isEnabled(),
                  w.LanguageItems[1]->isEnabled(), w.DetectBtn->isEnabled(),    w.ExitButton->isEnabled(),
                  w.HelpButton->isEnabled(),       w.HelpAboutItem->isEnabled(), w.HelpSearchItem->isEnabled(),
                  w.HelpHowToUseItem->isEnabled(), w.Help1->menuAction()->isEnabled()};
    // A screen reader presses everything of the window but Stop, and the help past its items.
    readerPresses = cvtest::PressAll(cvtest::Pressable(&w), [&w](QObject* o) { return o == w.SelectBtn; });
    w.HelpAbout();
    w.HelpSearch();
    w.HelpHowToUse();
    w.HelpContents();
    cvtest::QueueClick(w.TermButton);
    cvtest::QueueClick(w.EditButton);
    cvtest::QueueClick(w.CSVButton);
    cvtest::QueueClick(w.DetectBtn);
    w.FileTerminal->trigger();
    w.FileEditor->trigger();
    w.LanguageItems[language == 1 ? 2 : 1]->trigger();
    w.TermButtonClick();  // reached past its button
    w.CSVButtonClick();
    QTimer::singleShot(300, &w, [&] {
      stopAt = std::chrono::steady_clock::now();
      cvtest::QueueClick(w.SelectBtn);
    });
  });
  person.start();
  w.DetectBtnClick();
  const auto ended = std::chrono::steady_clock::now();
  person.stop();
  cvtest::DrainEvents();
  sim.OnLine({});
  ASSERT_TRUE(pressed) << "the search let no event run while it waited on the port";
  EXPECT_EQ(lockedSeen, std::vector<bool>(14, false));
  EXPECT_GT(readerPresses, 20);
  EXPECT_TRUE(opened.opened.empty()) << opened.opened.join(", ").toStdString();
  ASSERT_NE(stopAt, std::chrono::steady_clock::time_point{}) << "no timer ran inside the search's waits";
  ASSERT_LT(stopAt, ended) << "Stop could be pressed only after the search";
  EXPECT_LT(ended - stopAt, std::chrono::seconds(1)) << "Stop waited for the port's time-out";
  EXPECT_EQ(Lines(w, "Searching equipment..."), QStringList({"Searching equipment..."}) + Absent(1, 2) +
                                                    QStringList{"COM3(19200) -> Equipment not detected"} + Absent(4, 12) +
                                                    QStringList{"No connected equipment has been found!"});
  EXPECT_EQ(w.languageIndex, language);
  EXPECT_TRUE(w.isVisible()) << "the terminal hid the main window";
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled() && w.TermButton->isEnabled());
  EXPECT_EQ(w.SelectBtn->text(), "Select");
}

// A reader's Stop acts inside the search's wait on a silent port as a click on it does: the
// search ends within a second. A menu item and a button a reader pressed in the search's last
// moment, waiting for the program as it ends, open nothing after it; pressed once it has ended,
// the button acts as a click then does.
TEST_F(DetectTest, AReadersStopEndsTheSearchAndWhatWaitsAtItsEndIsRefused) {
  QAccessible::setActive(true);
  WriteFile("CvTools.cfg", kGoodConfig);
  sim.UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  TMainForm w;
  w.show();
  std::atomic<bool> asked{false};
  sim.OnLine([&](const std::string&) { asked = true; });
  const auto press = [](QObject* control) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(reader && reader->actionInterface());
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  };
  std::chrono::steady_clock::time_point stopAt;
  QTimer person;
  person.setInterval(5);
  QObject::connect(&person, &QTimer::timeout, [&] {
    if (!asked || stopAt != std::chrono::steady_clock::time_point{}) return;
    stopAt = std::chrono::steady_clock::now();
    press(w.SelectBtn);
    // The reader's next requests, served as the search lets events in or as it ends.
    QMetaObject::invokeMethod(
        &w,
        [&] {
          press(w.FileEditor);
          press(w.EditButton);
        },
        Qt::QueuedConnection);
  });
  person.start();
  auto opened = std::make_unique<cvtest::NewWindows>(std::vector<QPointer<QWidget>>{&w});
  w.DetectBtnClick();
  const auto ended = std::chrono::steady_clock::now();
  person.stop();
  sim.OnLine({});
  ASSERT_NE(stopAt, std::chrono::steady_clock::time_point{}) << "no timer ran inside the search's waits";
  EXPECT_LT(ended - stopAt, std::chrono::seconds(1)) << "the reader's Stop waited for the port's time-out";
  EXPECT_EQ(Lines(w, "Searching equipment...").last(), "No connected equipment has been found!");
  cvtest::DrainEvents();
  EXPECT_TRUE(opened->opened.empty()) << opened->opened.join(", ").toStdString();
  EXPECT_FALSE(Lines(w).contains("Editor opened"));
  press(w.EditButton);
  cvtest::DrainEvents();
  EXPECT_EQ(opened->opened.size(), 1) << "a press made after the search did nothing";
}

// Another device talking on the port (a GPS mouse): Detect says that something answers there that
// is not a meter, with what it sent, in the log and in the box that ends the search.
TEST_F(DetectTest, ADeviceThatKeepsTalkingIsToldAsNoMeter) {
  WriteFile("CvTools.cfg", kGoodConfig);
  sim.UpdateFaults([](cvsim::Faults& f) { f.chatter = cvsim::kGpsChatter; });
  TMainForm w;
  w.DetectBtnClick();
  const QStringList lines = Lines(w, "Searching equipment...");
  ASSERT_EQ(lines.size(), 17) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.mid(0, 4), QStringList({"Searching equipment..."}) + Absent(1, 2) +
                                 QStringList{"COM3(19200) -> Equipment not detected"});
  EXPECT_EQ(lines[4], "COM3 -> Something answers on this port that is not a meter (or a meter at another line rate)");
  EXPECT_TRUE(lines[5].startsWith("COM3 sends text that is not the meter's answer: ")) << lines[5].toStdString();
  EXPECT_TRUE(lines[5].contains(',')) << "the device's own text: " << lines[5].toStdString();
  for (const QChar c : lines[5]) EXPECT_GE(c.unicode(), 32) << "a control byte shown raw";
  const QString told = "No meter was found. Something answers on COM3 that is not a meter, or a meter at another line rate.";
  EXPECT_EQ(lines.mid(6), Absent(4, 12) + QStringList({"No connected equipment has been found!", told}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, told);
  EXPECT_EQ(w.equipment, nullptr);
}

// Exit is off during a search, and its close box and a call of Exit do no more: the search runs
// on to its end and the program stays, its session not closed.
TEST_F(DetectTest, TheCloseBoxDuringDetectionDoesNoMoreThanExit) {
  WriteFile("CvTools.cfg", kGoodConfig);
  TMainForm w;
  w.show();
  bool exitOn = true;
  QTimer::singleShot(0, &w, [&] {
    exitOn = w.ExitButton->isEnabled() || w.FileExitItem->isEnabled();
    cvtest::QueueCloseRequest(&w);
    w.FileExit();
  });
  w.DetectBtnClick();
  cvtest::DrainEvents();
  EXPECT_FALSE(exitOn);
  EXPECT_TRUE(w.isVisible());
  const QStringList lines = Lines(w);
  EXPECT_FALSE(lines.contains("CvTools session properly closed."));
  EXPECT_TRUE(w.ExitButton->isEnabled() && w.DetectBtn->isEnabled());
}

TEST_F(DetectTest, ABusyPortSaysWhyBesideTheUsualLine) {
  WriteFile("CvTools.cfg", kGoodConfig);
  TSerial holder(2);
  ASSERT_TRUE(holder.Open());
  TMainForm w;
  w.DetectBtnClick();
  QStringList lines = Lines(w, "Searching equipment...");
  int at = lines.indexOf("COM3 not available.");
  ASSERT_GT(at, 0);
  ASSERT_LT(at + 1, lines.size());
  EXPECT_NE(lines[at + 1], "COM4 not available.");
  EXPECT_TRUE(lines[at + 1].contains(QString::fromStdString(sim.Path()))) << lines[at + 1].toStdString();
}

TEST_F(DetectTest, LibrariesThatCannotServeAreReportedAndTheHostStaysUsable) {
  for (const char* n : {"NoEntryTools.so", "NullTools.so", "BrokenTools.so", "FalseTools.so"}) CopyTestPlugin(n);
  struct Row {
    const char* plugin;
    bool loaded;
    QStringList log;  // the lines the load adds (the loader's own text only checked for a word)
    QString box;
    bool equipment;
  } rows[] = {
      {"MISSING", false, {"Unable to find MISSING.dll"}, "Unable to find MISSING.dll", false},
      {"NOENTRYTOOLS", false, {"Loading library...", "Unable to execute NOENTRYTOOLS.dll"}, "Unable to execute NOENTRYTOOLS.dll", false},
      {"BROKENTOOLS", false, {"Unable to find BROKENTOOLS.dll", "cv_symbol_nobody_defines"}, "Unable to find BROKENTOOLS.dll", false},
      {"NullTools.dll", true, {"Loading library..."}, {}, false},
      {"falsetools", true, {"Loading library..."}, {}, true},
  };
  TMainForm w;
  for (const Row& r : rows) {
    prompter.shown.clear();
    int before = Lines(w).size();
    w.SetDllName(r.plugin);
    EXPECT_EQ(w.LoadEquipmentDll(), r.loaded) << r.plugin;
    QStringList added = Lines(w).mid(before);
    if (added.value(0) == "Freeing library...") added.removeFirst();
    ASSERT_EQ(added.size(), r.log.size()) << r.plugin << ": " << added.join(" | ").toStdString();
    for (int i = 0; i < r.log.size(); ++i) EXPECT_TRUE(added[i].contains(r.log[i])) << r.plugin << ": " << added[i].toStdString();
    if (r.box.isEmpty()) {
      EXPECT_TRUE(prompter.shown.empty()) << r.plugin;
    } else {
      ASSERT_EQ(prompter.shown.size(), 1u) << r.plugin;
      EXPECT_EQ(prompter.shown[0].caption, "CvTools");
      EXPECT_EQ(prompter.shown[0].text, r.box);
    }
    EXPECT_EQ(w.equipment != nullptr, r.equipment) << r.plugin;
    w.UpdateTools();
    EXPECT_EQ(Enabled(w), kNoTools) << r.plugin;
    EXPECT_TRUE(w.SelectBtn->isEnabled() && w.DetectBtn->isEnabled()) << r.plugin;
  }
  // The next load frees the plug-in through its _FreeEquip.
  w.SetDllName("MISSING");
  w.LoadEquipmentDll();
  EXPECT_EQ(qApp->property("cvFalseToolsFreed").toInt(), 1);
}

TEST_F(DetectTest, SelectionListsConfiguredLibrariesAndLoadsWithoutAPort) {
  CopyTestPlugin("NullTools.so");
  WriteFile("CvTools.cfg", "[Corvane3]\nCv3Tools\n3\n\n[CORVANE3S]\nCV3TOOLS\n4\n\n[CORVANE3T]\ncv3tools\n5\n\n[OTHER]\nMissingTools\n6\n");
  {
    TMainForm w;
    TSelectEquipmentDlg dlg(&w);
    ASSERT_EQ(dlg.ListDLLsComboBox->count(), 1);
    EXPECT_EQ(dlg.ListDLLsComboBox->itemText(0), "CV3TOOLS");
    QStringList models;
    for (int i = 0; i < dlg.EquipmentsListBox->count(); ++i) models << dlg.EquipmentsListBox->item(i)->text();
    EXPECT_EQ(models, QStringList({"CORVANE3", "CORVANE3S", "CORVANE3T"}));
    emit dlg.EquipmentsListBox->itemDoubleClicked(dlg.EquipmentsListBox->item(2));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(w.pluginName, "CV3TOOLS");
  }

  TMainForm w;
  w.DetectBtnClick();  // an instrument first, so Select must drop its port
  ASSERT_NE(w.port, nullptr);
  QTimer::singleShot(0, &w, [] {
    auto* dlg = qobject_cast<TSelectEquipmentDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->OKBtn->click();
  });
  w.SelectBtnClick();
  EXPECT_EQ(w.port, nullptr);
  EXPECT_EQ(w.LabelEquip->text(), "CV3TOOLS");
  EXPECT_EQ(w.LabelPort->text(), "No connection");
  ASSERT_NE(w.equipment, nullptr);
  EXPECT_EQ(Lines(w).last(), "Library Cv3Tools 1.22 loaded");
  w.UpdateTools();
  EXPECT_EQ(Enabled(w), kOfflineTools);
  EXPECT_EQ(MenuEnabled(w), kOfflineTools);
  auto closer = CloseToolDialogs();
  w.EditChBtn->click();
  EXPECT_EQ(Lines(w).mid(Lines(w).size() - 2),
            QStringList({"Executing Channel Editor (without equipment)", "Channel Editor closed. Ready"}));
}

TEST_F(DetectTest, SelectionWithoutRecordsOrLibraries) {
  WriteFile("CvTools.cfg", "; nothing here\n");
  {
    TMainForm w;
    TSelectEquipmentDlg dlg(&w);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "No DLLs found");
    EXPECT_EQ(dlg.ListDLLsComboBox->count(), 0);
    dlg.Accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  prompter.shown.clear();
  QFile::remove(dir.filePath("Cv3Tools.so"));
  WriteFile("CvTools.cfg", kGoodConfig);
  TMainForm w;
  TSelectEquipmentDlg dlg(&w);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].caption, "CvTools Error");
  EXPECT_EQ(prompter.shown[0].text,
            "Impossible to find any available equipment\nBe sure DLL files are in the same directory as CvTools.exe");
  EXPECT_EQ(prompter.shown[1].text, "No DLLs found");
  EXPECT_EQ(dlg.ListDLLsComboBox->count(), 0);
}

TEST_F(DetectTest, LibraryFileNamesMatchWithoutCase) {
  EXPECT_EQ(TPluginLibrary::FindLibraryFile(dir.path().toStdString(), "CV3TOOLS"), Path("Cv3Tools.so"));
  EXPECT_EQ(TPluginLibrary::FindLibraryFile(dir.path().toStdString(), "Cv3Tools.dll"), Path("Cv3Tools.so"));
  EXPECT_EQ(TPluginLibrary::FindLibraryFile(dir.path().toStdString(), "cv3tools.SO"), Path("Cv3Tools.so"));
  EXPECT_EQ(TPluginLibrary::FindLibraryFile(dir.path().toStdString(), "Cv3"), "");
  EXPECT_EQ(TPluginLibrary::FindLibraryFile(dir.path().toStdString(), "../x/Cv3Tools"), "");
  EXPECT_EQ(TPluginLibrary::FindLibraryFile(dir.path().toStdString(), ""), "");
}

// The plan check before Send, as one table over the families that have one (DV-800, CORVANE-2,
// CORVANE-PLENAR), each editor against its simulated meter over a pseudo-terminal: a channel
// below 45 MHz that the meter's options allow, followed by a channel with a command the meter
// lacks. What was logged, what was shown and what went over the wire are checked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppServices.h"
// Both families name their option record's header alike: the PLENAR's is reached by its path.
#include "../../plugins/plenar/core/InstalledOptions.h"
#include "Chanplandlg2.h"
#include "Chanplandlgplen.h"
#include "Corvane2Profile.h"
#include "Cv2Equip.h"
#include "Cv2PlanFamily.h"
#include "Dv8Equip.h"
#include "Dv8PlanScript.h"
#include "Dv8Profile.h"
#include "FileDialogs.h"
#include "MeterWaitChecks.h"
#include "PacedPlanSend.h"
#include "PlenEquip.h"
#include "PlenPlanFamily.h"
#include "PlenarProfile.h"
#include "RefusingWorkDir.h"
#include "SimOnCom1.h"
#include "WorkingDirTraps.h"
#include "WorkingFile.h"
#include "ScriptCore.h"

namespace {

using cv::cv2::TCv2Equip;
using cv::dv8::TDV8Equip;
using cv::plenar::TCvPlenEquip;

struct Dv800 {
  using Profile = cvsim::Dv8Profile;
  using Equip = TDV8Equip;
  static const cv::plan::PlanFamily& Family() { return cv::dv8::Dv8PlanFamily(); }
  static std::unique_ptr<TChannelsPlanDlg> Dialog(QWidget* host, Equip* equip) {
    return std::make_unique<TChannelsPlanDlg>(host, equip, Family());
  }
  // The DV-800's options are fixed: no BER COFDM, channels below 45 MHz taken. Its table has no
  // BER COFDM command (one that cannot go out is asked about before the Send), so C21 measures
  // C/N auto.
  static void Meter(Profile&) {}
  static constexpr const char* kMeasure = "ME3";
};

struct Corvane2 {
  using Profile = cvsim::Corvane2Profile;
  using Equip = TCv2Equip;
  static const cv::plan::PlanFamily& Family() { return cv::cv2::Cv2PlanFamily(); }
  static std::unique_ptr<TChannelsPlanDlg> Dialog(QWidget* host, Equip* equip) {
    return cv::cv2::MakeChannelsPlanDlg2(host, equip);
  }
  static void Meter(Profile& p) { p.optionWord = Profile::kDefaultOptions & ~Profile::kBerCofdm; }
  static constexpr const char* kMeasure = "ME6";
};

struct Plenar {
  using Profile = cvsim::PlenarProfile;
  using Equip = TCvPlenEquip;
  static const cv::plan::PlanFamily& Family() { return cv::plenar::PlenPlanFamily(); }
  static std::unique_ptr<TChannelsPlanDlg> Dialog(QWidget* host, Equip* equip) {
    return cv::plenar::MakeChannelsPlanDlgPlen(host, equip);
  }
  static void Meter(Profile& p) { p.optionWord &= ~Profile::kCofdmOption; }
  static constexpr const char* kMeasure = "ME6";
};

// The editor's plans: one terrestrial plan `name` of `channels`, the other slots empty.
const PlanSlot& OnlyPlan(TChannelsPlanDlg& dlg, const char* name, std::vector<TChan3> channels) {
  auto& ed = dlg.Editor();
  for (auto& p : ed.planSlots) ClearPlan(p);
  PlanSlot& plan = ed.planSlots[0];
  NewPlan(plan);
  CopyField(plan.name, name);
  plan.band = 'T';
  plan.channelCount = static_cast<int32_t>(channels.size());
  plan.Channels() = std::move(channels);
  return plan;
}

// The working folder Save and Send meet: writable; a write-protected stick; a small file system
// with no room left; a read-only folder holding a writable script of an earlier run, as an
// ordinary user.
enum class WorkDir { Writable, Stick, Full, ReadOnlyLeftover };

struct Outcome {
  std::string skipped;                // why this machine cannot give the working folder
  bool saved = false;                 // Save wrote the chosen file
  std::string savedScript;            // what it wrote
  std::vector<std::string> refusals;  // the host log's "not supported" lines
  bool sentOk = false;                // "Sending successful" logged
  std::vector<std::string> boxes;     // caption: text
  std::vector<std::string> wire;      // what the meter received from the Send
  int recordsBeforeSecondChannel = -1;  // the meter's flash records when the log shows C21's line
  std::vector<std::string> transcriptLines;  // the host log's lines on where the Send's transcript is
  std::string privateFolder;                 // the private folder of this process, when Send used it
};

// Loads plan LOW (a terrestrial channel at 40 MHz without a command, then one at 471.25 MHz with
// the family's F::kMeasure, "ME6" the BER COFDM measure) into the family's editor and presses Send.
// allOptions: the meter as it comes, taking the plan; workDir: the working folder of Save (then
// pressed first, through the editor, to a file in the test's folder) and Send; silentAtRecord:
// the meter falls silent from that flash record of the Send on.
// otherForms: the meter answers in the other forms its Parts allow (a 7-digit "*?ID" word).
template <class F>
Outcome SendLowPlan(bool allOptions = false, WorkDir workDir = WorkDir::Writable, int silentAtRecord = 0,
                    bool otherForms = false) {
  Outcome out;
  SimOn<typename F::Profile, 19200> meter;
  meter.otherForms = otherForms;
  // A Send cut by a meter falling silent waits its silence out at the quick scale.
  if (silentAtRecord > 0) meter.QuickSilence();
  EXPECT_NO_FATAL_FAILURE(meter.StartSim());
  if (testing::Test::HasFatalFailure()) return out;
  if (!allOptions) meter.Profile([](typename F::Profile& p) { F::Meter(p); });
  PlanSendParts<typename F::Equip> parts;
  parts.Attach(meter.port);
  EXPECT_NO_FATAL_FAILURE(meter.SettleAndOpen());
  if (F::Family().loaderFile) {
    EXPECT_TRUE(QFile::copy(QString(CV_TEST_DATA_DIR) + "/plans/update.hex", parts.dir.filePath(F::Family().loaderFile)));
  }
  parts.dlg = F::Dialog(&parts.host, parts.equip.get());
  const PlanSlot& plan = OnlyPlan(*parts.dlg, "LOW",
                                  {cv::plan::MakeChannel(F::Family(), "C1", 40.0f, 8, 'T'),
                                   cv::plan::MakeChannel(F::Family(), "C21", 471.25f, 8, 'T', F::kMeasure)});
  EXPECT_LT(plan.Channels()[0].frequency, 45.0f);
  ShowLoadedPlans(*parts.dlg);
  EXPECT_NO_FATAL_FAILURE(meter.SettleAfterWakeLine());
  meter.sim->ClearTraffic();

  cv::RecordingPrompter prompter;
  std::optional<cvtest::RefusingWorkDir> stick;
  std::optional<cvtest::FullWorkDir> full;
  std::optional<cvtest::ReadOnlyWorkDirWithLeftover> readOnly;
  // A folder every user may write in, as the file dialog's choice.
  QDir(parts.dir.path()).mkpath("tmp");
  ::chmod(parts.dir.Path("tmp").c_str(), 01777);
  const std::string savedPath = parts.dir.Path("tmp/SAVED.PRO");
  switch (workDir) {
    case WorkDir::Writable: break;
    case WorkDir::Stick:
      stick.emplace(parts.dir.path());
      EXPECT_FALSE(cvtest::RefusingWorkDir::TakesFiles());
      break;
    case WorkDir::Full:
      full.emplace(parts.dir.path());
      out.skipped = full->skipReason;
      break;
    case WorkDir::ReadOnlyLeftover: {
      // An earlier run left both scripts, Save's and Send's.
      readOnly.emplace(parts.dir.path(), std::initializer_list<const char*>{F::Family().tempScript, F::Family().sendScript});
      out.skipped = readOnly->skipReason;
      break;
    }
  }
  if (!out.skipped.empty()) {
    parts.dlg.reset();
    meter.port.Close();
    return out;
  }
  // The full file system still takes an empty file: that is the look that passed.
  if (workDir == WorkDir::ReadOnlyLeftover) {
    EXPECT_FALSE(cvtest::RefusingWorkDir::TakesFiles());
  }
  if (silentAtRecord > 0) {
    cvsim::Faults f;
    f.failPrefix = "*FL:";
    f.failAtLine = silentAtRecord;
    meter.sim->SetFaults(f);
  }
  auto count = QObject::connect(parts.dlg->LogZone, &QPlainTextEdit::textChanged, [&] {
    if (out.recordsBeforeSecondChannel < 0 && parts.dlg->LogZone->toPlainText().contains("CHAN3T (1,")) {
      out.recordsBeforeSecondChannel = 0;
      for (const std::string& l : meter.sim->Lines()) out.recordsBeforeSecondChannel += l.rfind("*FL:", 0) == 0;
    }
  });
  parts.dlg->SendBtnClick();
  QObject::disconnect(count);
  meter.sim->SetFaults({});
  meter.Settle();
  // Save after Send: the file dialog makes the chosen file's folder the working one.
  {
    cv::RecordingFileChooser chooser;
    chooser.saveAnswers = {QString::fromStdString(savedPath)};
    parts.dlg->SaveBtnClick();
    QFile saved(QString::fromStdString(savedPath));
    out.saved = saved.open(QIODevice::ReadOnly);
    if (out.saved) out.savedScript = saved.readAll().toStdString();
  }
  for (const QString& line : parts.memo->toPlainText().split('\n')) {
    if (line.contains("not supported")) out.refusals.push_back(line.toStdString());
    if (line == "Sending successful") out.sentOk = true;
    if (line.contains("transcript of this send")) out.transcriptLines.push_back(line.toStdString());
  }
  out.privateFolder = cv::PrivateFolderPath();
  for (const auto& box : prompter.shown) out.boxes.push_back((box.caption + ": " + box.text).toStdString());
  out.wire = meter.sim->Lines();
  parts.dlg.reset();
  meter.port.Close();
  return out;
}

bool StartsAny(const std::vector<std::string>& lines, std::initializer_list<const char*> prefixes) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char* p) { return l.rfind(p, 0) == 0; });
  });
}

struct Corvane3 {
  using Profile = cvsim::Corvane3Profile;
  using Equip = TCv3Equip;
  static std::unique_ptr<TChannelsPlanDlg> Dialog(QWidget* host, Equip* equip) {
    return std::make_unique<TChannelsPlanDlg>(host, equip);
  }
};

// What a Receive that got nothing left: the boxes (caption: text), the host log, and whether the
// editor still holds the plan it had.
struct ReceiveOutcome {
  std::vector<std::string> boxes;
  QStringList log;
  bool planKept = false;
};

// What is on the line when Receive is pressed: a meter that stays silent, no line (pulled after
// the editor opened), or another device that keeps talking where the meter was.
enum class LineState { Silent, Pulled, Talking };

// The editor holding plan LOW presses Receive with `line` on the port.
template <class F>
ReceiveOutcome ReceiveNothing(LineState line) {
  ReceiveOutcome out;
  SimOn<typename F::Profile, 19200> meter;
  // Nothing is received on any of the lines: the waits end at the quick scale.
  meter.QuickSilence();
  EXPECT_NO_FATAL_FAILURE(meter.StartSim());
  if (testing::Test::HasFatalFailure()) return out;
  PlanSendParts<typename F::Equip> parts;
  parts.Attach(meter.port);
  EXPECT_NO_FATAL_FAILURE(meter.SettleAndOpen());
  parts.dlg = F::Dialog(&parts.host, parts.equip.get());
  auto& ed = parts.dlg->Editor();
  OnlyPlan(*parts.dlg, "LOW", {});
  ShowLoadedPlans(*parts.dlg);
  EXPECT_NO_FATAL_FAILURE(meter.SettleAfterWakeLine());
  if (line == LineState::Pulled)
    meter.sim->Stop();
  else
    meter.sim->UpdateFaults([line](cvsim::Faults& f) {
      if (line == LineState::Talking)
        f.chatter = cvsim::kGpsChatter;
      else
        f.silent = true;
    });
  parts.memo->clear();
  cv::RecordingPrompter prompter;
  parts.dlg->template findChild<QPushButton*>("ReceiveBtn")->click();
  for (const auto& box : prompter.shown) out.boxes.push_back((box.caption + ": " + box.text).toStdString());
  out.log = parts.memo->toPlainText().split('\n', Qt::SkipEmptyParts);
  out.planKept = std::string(ed.planSlots[0].name).rfind("LOW", 0) == 0;
  parts.dlg.reset();
  meter.port.Close();
  return out;
}

// Receive on a meter that stays silent says so in the editor itself (the host log lies behind
// it), and the plans stay; on a pulled line the port's box alone tells it, and the log says the
// line was lost. Neither is told as a meter not detected. Every family's editor is the shared one.
TEST(PlanReceive, NothingReceivedIsToldInTheEditorOrByThePortBoxAlone) {
  struct Row {
    const char* family;
    ReceiveOutcome (*receive)(LineState);
  } rows[] = {{"CORVANE-3", &ReceiveNothing<Corvane3>},
              {"DV-800", &ReceiveNothing<Dv800>},
              {"CORVANE-PLENAR", &ReceiveNothing<Plenar>}};
  const std::string unanswered =
      "Receiving Channels: the equipment did not answer.\nThe editor's channel plans are as they were.";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.family);
    const ReceiveOutcome silent = r.receive(LineState::Silent);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(silent.boxes, std::vector<std::string>{"CvTools Error: " + unanswered});
    EXPECT_TRUE(silent.planKept);
    EXPECT_EQ(silent.log.join('\n').toStdString(), unanswered);

    const ReceiveOutcome pulled = r.receive(LineState::Pulled);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(pulled.boxes.size(), 1u);
    EXPECT_EQ(pulled.boxes[0].rfind("Port not available: The line to the meter on COM1 went down", 0), 0u) << pulled.boxes[0];
    EXPECT_TRUE(pulled.planKept);
    EXPECT_EQ(pulled.log, QStringList{"The line to the meter was lost."});

    // Another device's text is no answer: the box says what came, as the log does, once.
    const ReceiveOutcome talking = r.receive(LineState::Talking);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // What the device sent before the line went out is taken in with what waits there, so the
    // text is told from where the wait met it.
    const std::string stray = "COM1 sends text that is not the meter's answer: ";
    ASSERT_EQ(talking.boxes.size(), 1u);
    EXPECT_EQ(talking.boxes[0].rfind("CvTools Error: " + unanswered + "\n" + stray, 0), 0u) << talking.boxes[0];
    EXPECT_TRUE(talking.planKept);
    EXPECT_EQ(talking.log.filter(QString::fromStdString(stray)).size(), 1) << talking.log.join('\n').toStdString();
    EXPECT_TRUE(talking.log.contains(QString::fromStdString(unanswered).section('\n', 0, 0)))
        << talking.log.join('\n').toStdString();
  }
}

// Every family whose plan editor sends through the shared one, with its Send.
struct SendingFamily {
  const char* family;
  Outcome (*send)(bool, WorkDir, int, bool);
};
const SendingFamily kSendingFamilies[] = {
    {"DV-800", &SendLowPlan<Dv800>}, {"CORVANE-2", &SendLowPlan<Corvane2>}, {"CORVANE-PLENAR", &SendLowPlan<Plenar>}};

// A family's plan Send with Close, Esc and the close box pressed in the script's pause after the
// erase (MeterWaitChecks.h): a healthy meter takes the whole send and the editor stays; a meter
// stopped at the erase is given up once the editor says it waits for it, and the editor ends.
template <class F>
void ExpectSendTakesPressesOnlyOnASilentMeter(const char* erase = "*FE") {
  SimOn<typename F::Profile, 19200> meter;
  ASSERT_NO_FATAL_FAILURE(meter.StartSim());
  PlanSendParts<typename F::Equip> parts;
  parts.Attach(meter.port);
  if (F::Family().loaderFile) {
    ASSERT_TRUE(QFile::copy(QString(CV_TEST_DATA_DIR) + "/plans/update.hex", parts.dir.filePath(F::Family().loaderFile)));
  }
  cv::RecordingPrompter prompter;
  cvtest::TransferUnderPress t;
  t.fresh = [&] {
    // A meter fresh from its box each time: a given-up send leaves it in its loader.
    ASSERT_NO_FATAL_FAILURE(meter.ReplaceSim());
    meter.port.Close();
    ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(meter, 0.25));
    parts.memo->clear();
    prompter.shown.clear();
  };
  t.open = [&] {
    parts.dlg = F::Dialog(&parts.host, parts.equip.get());
    OnlyPlan(*parts.dlg, "HIGH",
             {cv::plan::MakeChannel(F::Family(), "C21", 471.25f, 8, 'T'),
              cv::plan::MakeChannel(F::Family(), "C45", 663.25f, 8, 'T')});
    ShowLoadedPlans(*parts.dlg);
    parts.dlg->show();
    parts.dlg->activateWindow();
    return static_cast<QDialog*>(parts.dlg.get());
  };
  t.start = [&] { return parts.dlg->SendBtn; };
  t.close = [&] { return parts.dlg->CloseBtn; };
  t.completed = [&] { return parts.memo->toPlainText().split('\n').contains("Sending successful"); };
  t.sim = [&]() -> cvsim::Simulator& { return *meter.sim; };
  t.log = [&] { return parts.memo->toPlainText().split('\n'); };
  t.pressAfter = erase;
  t.scale = 0.25;
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
  parts.dlg.reset();
  meter.port.Close();
}

// A family's plan Receive over a 2400-baud line with Close, Esc and the close box pressed as the
// meter takes the third plan's query: a healthy meter gives every plan and the editor stays; one
// that stops there is given up once the editor says it waits for it, and the editor ends.
template <class F>
void ExpectReceiveTakesPressesOnlyOnASilentMeter() {
  SimOn<typename F::Profile, 2400> meter;
  cvsim::SimOptions paced;
  paced.baud = 2400;
  ASSERT_NO_FATAL_FAILURE(meter.StartSim(nullptr, paced));
  PlanSendParts<typename F::Equip> parts;
  parts.memo = new QPlainTextEdit(&parts.host);
  parts.memo->setObjectName("LogMemo");
  parts.equip.reset(TCv3Equip::Build<typename F::Equip>(&parts.host, &meter.port));
  parts.equip->clock = &parts.clock;
  cv::RecordingPrompter prompter;
  cvtest::TransferUnderPress t;
  t.fresh = [&] {
    ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(meter, 0.25));
    parts.memo->clear();
    prompter.shown.clear();
  };
  t.open = [&] {
    parts.dlg = F::Dialog(&parts.host, parts.equip.get());
    parts.dlg->show();
    parts.dlg->activateWindow();
    return static_cast<QDialog*>(parts.dlg.get());
  };
  t.start = [&] { return parts.dlg->ReceiveBtn; };
  t.close = [&] { return parts.dlg->CloseBtn; };
  t.completed = [&] { return parts.dlg->LogZone->toPlainText().contains("Receiving plans complete"); };
  t.sim = [&]() -> cvsim::Simulator& { return *meter.sim; };
  t.log = [&] { return parts.memo->toPlainText().split('\n'); };
  t.pressAfter = "*?JI";
  t.pressAt = 3;
  t.scale = 0.25;
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
  parts.dlg.reset();
  meter.port.Close();
}

TEST(PlanSendCheck, APressDuringTheScriptsPauseWaitsForTheMetersSilenceDv800) {
  ExpectSendTakesPressesOnlyOnASilentMeter<Dv800>();
}
TEST(PlanSendCheck, APressDuringTheScriptsPauseWaitsForTheMetersSilenceCorvane2) {
  ExpectSendTakesPressesOnlyOnASilentMeter<Corvane2>();
}
// The CORVANE-PLENAR's pause follows its channel erase.
TEST(PlanSendCheck, APressDuringTheScriptsPauseWaitsForTheMetersSilencePlenar) {
  ExpectSendTakesPressesOnlyOnASilentMeter<Plenar>("*CC");
}

TEST(PlanReceive, APressOnASlowLineWaitsForTheMetersSilenceCorvane3) {
  ExpectReceiveTakesPressesOnlyOnASilentMeter<Corvane3>();
}
TEST(PlanReceive, APressOnASlowLineWaitsForTheMetersSilencePlenar) {
  ExpectReceiveTakesPressesOnlyOnASilentMeter<Plenar>();
}

}  // namespace

// Run against both ways the meters answer.
class PlanSendCheckBothWays : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Meters, PlanSendCheckBothWays, AnswerWays(), AnswerWayName);

TEST_P(PlanSendCheckBothWays, ALowChannelTheMeterTakesDoesNotEndThePlansCheck) {
  const std::string box = "PLANS ERROR: Canalization not compatible with connected equipment\nPlease see LOG file";
  struct Row {
    const char* family;
    Outcome (*send)(bool, WorkDir, int, bool);
    std::vector<std::string> refusals;  // empty: sent
  } rows[] = {
      // The DV-800's fixed options take a plan of the measures its table holds.
      {"DV-800", &SendLowPlan<Dv800>, {}},
      {"CORVANE-2", &SendLowPlan<Corvane2>, {"Plan LOW, channel C21: Meas BER (COFDM) not supported."}},
      {"CORVANE-PLENAR", &SendLowPlan<Plenar>, {"Plan LOW, channel C21: Meas BER (COFDM) not supported."}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.family);
    const Outcome out = r.send(false, WorkDir::Writable, 0, GetParam());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(out.refusals, r.refusals);
    // The script's first statements: the DV-800 loader's boot, the PLENAR's sweep stop, erase
    // and plan records.
    const bool scriptRan = StartsAny(out.wire, {"*BO", "*SP0", "*CC", "*FL:"});
    if (r.refusals.empty()) {
      EXPECT_TRUE(out.sentOk);
      EXPECT_TRUE(scriptRan);
      EXPECT_TRUE(out.boxes.empty()) << out.boxes[0];
      continue;
    }
    EXPECT_FALSE(out.sentOk);
    EXPECT_EQ(out.boxes, std::vector<std::string>{box});
    EXPECT_FALSE(scriptRan);
    // The meter was asked, and told nothing: its version, the access code and its options.
    EXPECT_NE(std::find(out.wire.begin(), out.wire.end(), "*?ID"), out.wire.end());
    for (const std::string& line : out.wire) EXPECT_TRUE(line == "*?VE" || line == "*7205&" || line == "*?ID") << line;
  }
}

// A meter that has every option takes the plan, its options read in either form ("*ID010" and
// eight upper-case digits, or "*ID010" and seven lower-case ones).
TEST_P(PlanSendCheckBothWays, APlanGoesOutToAMeterWithEveryOption) {
  for (const SendingFamily& r : kSendingFamilies) {
    SCOPED_TRACE(r.family);
    const Outcome out = r.send(true, WorkDir::Writable, 0, GetParam());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(out.sentOk);
    EXPECT_TRUE(out.boxes.empty()) << out.boxes[0];
    EXPECT_TRUE(StartsAny(out.wire, {"*FL:"}));
  }
}

// The same plan sent from a folder that takes no file (a write-protected stick) goes out as it
// does from a writable one: the script is written elsewhere, its content unchanged.
TEST(PlanSendCheck, SendFromAFolderThatTakesNoFileSendsTheSameScript) {
  for (const SendingFamily& r : kSendingFamilies) {
    SCOPED_TRACE(r.family);
    const Outcome writable = r.send(true, WorkDir::Writable, 0, false);
    const Outcome stick = r.send(true, WorkDir::Stick, 0, false);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(writable.sentOk);
    EXPECT_TRUE(stick.sentOk);
    EXPECT_TRUE(stick.boxes.empty()) << stick.boxes[0];
    EXPECT_TRUE(StartsAny(stick.wire, {"*FL:"}));
    EXPECT_EQ(stick.wire, writable.wire);
  }
}

// The working folder decides by the write, not by a look: a folder on a full disk takes an empty
// file, and a read-only folder holding a writable script of an earlier run opens that file for
// writing, yet neither takes the script. Save and Send write theirs in the private folder and go
// on with the same content.
TEST(PlanSendCheck, SaveAndSendGoOnWhenTheWorkingFolderRefusesTheWriteItself) {
  for (const SendingFamily& r : kSendingFamilies) {
    SCOPED_TRACE(r.family);
    const Outcome writable = r.send(true, WorkDir::Writable, 0, false);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(writable.sentOk);
    ASSERT_TRUE(writable.saved);
    for (WorkDir where : {WorkDir::Full, WorkDir::ReadOnlyLeftover}) {
      SCOPED_TRACE(where == WorkDir::Full ? "full file system" : "read-only folder with a leftover, as nobody");
      const Outcome out = r.send(true, where, 0, false);
      if (!out.skipped.empty()) {
        std::printf("skipped: %s\n", out.skipped.c_str());
        continue;
      }
      EXPECT_TRUE(out.boxes.empty()) << out.boxes[0];
      EXPECT_TRUE(out.sentOk);
      EXPECT_EQ(out.wire, writable.wire);
      EXPECT_TRUE(out.saved);
      EXPECT_EQ(out.savedScript, writable.savedScript);
    }
  }
}

// A Send whose script went to the private folder (the working folder took no file) wrote its
// transcript there, and that folder goes when the program ends: the transcript is kept in the
// home folder, and the log says where; when the home folder takes no file either, the log says
// where the transcript lies meanwhile.
TEST(PlanSendCheck, TheTranscriptOfASendFromAFolderThatTakesNoFileIsKeptOrLocated) {
  QTemporaryDir homes;
  const QString home = homes.filePath("home");
  ASSERT_TRUE(QDir().mkpath(home));
  const QByteArray oldHome = qgetenv("HOME");
  const std::string transcript = cv::script::TranscriptPath(Dv800::Family().sendScript);
  const struct Row {
    const char* what;
    QString home;
    bool kept;
  } rows[] = {{"home folder takes it", home, true}, {"no home folder", homes.filePath("gone"), false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    qputenv("HOME", r.home.toLocal8Bit());
    const Outcome out = SendLowPlan<Dv800>(true, WorkDir::Stick, 0);
    qputenv("HOME", oldHome);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(out.sentOk);
    const std::string inPrivate = out.privateFolder + "/" + transcript;
    const std::string inHome = r.home.toStdString() + "/" + transcript;
    if (r.kept) {
      EXPECT_EQ(out.transcriptLines,
                std::vector<std::string>{"The working folder took no file: the transcript of this send is kept as " +
                                         inHome});
      QFile kept(QString::fromStdString(inHome));
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      const QByteArray text = kept.readAll();
      EXPECT_TRUE(text.contains("# End: ")) << text.constData();
      EXPECT_FALSE(QFile::exists(QString::fromStdString(inPrivate)));
    } else {
      EXPECT_EQ(out.transcriptLines,
                std::vector<std::string>{"The working folder took no file, nor did the home folder: the transcript of "
                                         "this send is " + inPrivate + ", removed when CvTools ends"});
      EXPECT_TRUE(QFile::exists(QString::fromStdString(inPrivate)));
    }
  }
  // From a writable working folder the transcript stays beside the script, and nothing more is said.
  qputenv("HOME", home.toLocal8Bit());
  QFile::remove(home + "/" + QString::fromStdString(transcript));
  const Outcome writable = SendLowPlan<Dv800>(true, WorkDir::Writable, 0);
  qputenv("HOME", oldHome);
  EXPECT_TRUE(writable.sentOk);
  EXPECT_TRUE(writable.transcriptLines.empty()) << writable.transcriptLines[0];
  EXPECT_FALSE(QFile::exists(home + "/" + QString::fromStdString(transcript)));
}

// A meter that falls silent once a plan's channels are written stops the Send with one box that
// names where the script stopped, in every family whose editor sends through the shared one. These
// families write the plans as one image after the channel statements, so the stop is at an image
// record the box quotes, and it says the meter stopped answering there.
TEST(PlanSendCheck, ASendThatStopsIsToldInOneBoxNamingWhereItStopped) {
  for (const SendingFamily& r : kSendingFamilies) {
    SCOPED_TRACE(r.family);
    const Outcome whole = r.send(true, WorkDir::Writable, 0, false);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(whole.sentOk);
    ASSERT_GE(whole.recordsBeforeSecondChannel, 0);
    const Outcome cut = r.send(true, WorkDir::Writable, whole.recordsBeforeSecondChannel + 1, false);
    EXPECT_FALSE(cut.sentOk);
    ASSERT_EQ(cut.boxes.size(), 1u);
    EXPECT_EQ(cut.boxes[0].rfind("CvTools Error: Sending Channels Error: the equipment stopped answering at the script's line ",
                                 0),
              0u)
        << cut.boxes[0];
    EXPECT_EQ(cut.boxes[0].substr(cut.boxes[0].rfind('\n') + 1),
              "The equipment's channel plans are now incomplete: send them again before using the equipment.");
    EXPECT_NE(cut.boxes[0].find(": SEND *FL:"), std::string::npos) << cut.boxes[0];
  }
}

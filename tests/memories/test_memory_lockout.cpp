// The memory editor while Receive, Send One and Send All talk to the simulated meter: a person
// clicks every button, double-clicks the list, presses Esc and the close box during the run (when
// its gauge moves or it logs). The window system holds that input while the run lets none through
// and delivers it when it can. Nothing acts, then or afterwards: the wire carries what an
// undisturbed run carries, no second run starts, the editor stays open, and each control is back
// as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "FileDialogs.h"
#include "HeldInput.h"
#include "LinePull.h"
#include "Memdlg.h"
#include "MemorySimRig.h"
#include "MemoryTestKit.h"
#include "MeterWaitChecks.h"
#include "ReceiveUnderPress.h"
#include "RecordingOpener.h"
#include "SimOnCom1.h"

namespace {

class MemoryLockout : public MemorySimRig {
 public:
  struct Seen {
    bool pressed = false, anyOn = true, stayed = false, edited = false;
    std::vector<std::string> lines;  // on the wire from the click until every event has run
    size_t boxes = 0;
  };

  // A new editor with the meter's memories received, memory 4 selected (with `saveFirst`, edited
  // too, and the save question answered Yes); then `button` clicked, and when `disturb`, input
  // queued to the editor's window once the run's gauge reaches `percent` or, with `percent` 0, at
  // its first log line.
  Seen Run(QPushButton* TMemoryDlg::*button, int percent, bool disturb, bool saveFirst = false) {
    Seen seen;
    TMemoryDlg d(nullptr, &rig->equip);
    d.show();
    d.ReceiveBtn->click();
    EXPECT_EQ(d.MemoryListBox->count(), 99);
    d.MemoryListBox->setCurrentRow(3);
    if (saveFirst) {
      d.settingsEditor = [](TMemoryDlg*) { return true; };
      d.EditBtn->click();
      EXPECT_TRUE(d.Editor().modified);
      rig->prompter.answers.push_back(cv::MsgAnswer::Yes);
      chooser.saveAnswers << dir.filePath("before.csv");
    }
    d.settingsEditor = [&](TMemoryDlg*) { return seen.edited = true; };
    cvtest::DrainEvents();
    // Help too: its page or the box saying it is missing would open when the run ends.
    const QList<QWidget*> locked = {d.SaveBtn,    d.ReadBtn,    d.EditBtn, d.SendOneBtn,
                                    d.SendBtn,    d.ReceiveBtn, d.HelpBtn, d.CloseBtn};
    const QString enabledBefore = Enabled(d);
    bool armed = false;
    auto press = [&] {
      if (!armed || seen.pressed) return;
      seen.pressed = true;
      seen.anyOn = d.MemoryListBox->isEnabled();
      for (QWidget* b : locked) seen.anyOn = seen.anyOn || b->isEnabled();
      QListWidget* list = d.MemoryListBox;
      cvtest::QueueDoubleClick(list->viewport(), list->visualItemRect(list->item(6)).center());
      cvtest::QueueEverything(d, locked);
    };
    if (percent > 0)
      QObject::connect(d.Gauge, &QProgressBar::valueChanged, &d, [&](int v) {
        if (v >= percent) press();
      });
    else
      QObject::connect(rig->host.memo, &QPlainTextEdit::textChanged, &d, press);
    sim->WaitTxIdle();
    sim->ClearTraffic();
    rig->prompter.shown.clear();
    armed = disturb;
    (d.*button)->click();
    armed = false;
    cvtest::DrainEvents();
    seen.lines = sim->Lines();
    seen.stayed = d.isVisible();
    seen.boxes = rig->prompter.shown.size();
    EXPECT_EQ(Enabled(d), enabledBefore);
    return seen;
  }

  static QString Enabled(TMemoryDlg& d) {
    QString s;
    for (QWidget* w : std::initializer_list<QWidget*>{d.SaveBtn, d.ReadBtn, d.EditBtn, d.SendOneBtn, d.SendBtn,
                                                      d.ReceiveBtn, d.HelpBtn, d.CloseBtn, d.MemoryListBox})
      if (w->isEnabled()) s += w->objectName() + " ";
    return s;
  }

  QTemporaryDir dir;
  cv::RecordingFileChooser chooser;
  RecordingOpener opener;
};

TEST_F(MemoryLockout, NoControlActsWhileMemoriesTravel) {
  struct Case {
    const char* name;
    QPushButton* TMemoryDlg::*button;
    int percent;  // of the gauge at the presses; 0: at the first log line
  } cases[] = {
      {"Receive", &TMemoryDlg::ReceiveBtn, 10},
      {"Send One", &TMemoryDlg::SendOneBtn, 0},  // no gauge: it logs once the memory is sent
      {"Send All", &TMemoryDlg::SendBtn, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen calm = Run(c.button, c.percent, false);
    const Seen fire = Run(c.button, c.percent, true);
    EXPECT_TRUE(fire.pressed) << "the run ended before the presses";
    EXPECT_FALSE(fire.anyOn);
    EXPECT_TRUE(fire.stayed);
    EXPECT_FALSE(fire.edited) << "the double-click opened the settings";
    EXPECT_EQ(fire.lines, calm.lines) << "a held click started another run";
    EXPECT_EQ(fire.boxes, 0u);
    EXPECT_TRUE(opener.urls.empty()) << "a help page opened";
    EXPECT_TRUE(chooser.opens.isEmpty() && chooser.saves.isEmpty());
  }
}

// Receive over unsaved edits first saves them (Yes to the question). The save hands the editor's
// buttons back as a save ends, but the Receive that follows still holds every control off: the
// input of a person during it falls on the locked form.
TEST_F(MemoryLockout, TheSaveBeforeAReceiveKeepsTheEditorLocked) {
  const Seen calm = Run(&TMemoryDlg::ReceiveBtn, 10, false, true);
  const Seen fire = Run(&TMemoryDlg::ReceiveBtn, 10, true, true);
  EXPECT_EQ(chooser.saves.size(), 2) << "each run saved first";
  EXPECT_EQ(calm.boxes, 1u) << "the save question";
  EXPECT_EQ(fire.boxes, 1u);
  EXPECT_TRUE(fire.pressed);
  EXPECT_FALSE(fire.anyOn) << "the save turned controls on for the Receive";
  EXPECT_TRUE(fire.stayed);
  EXPECT_FALSE(fire.edited);
  EXPECT_EQ(fire.lines, calm.lines);
}

// Send All to a meter that falls silent at memory 5, its line untaken: once the editor names it,
// a person clicks Save and Receive and double-clicks the list, then leaves each way. The editor
// ends long before the port's time-out, with no box; nothing follows memory 5 on the wire; the log
// tells where the send stopped and that the person gave it up, not that the meter refused it.
TEST_F(MemoryLockout, SendAllOnASilentMeterEndsOnCloseAndLogsWhereItStopped) {
  using namespace cvtest;
  constexpr double kScale = 0.25;  // a silent wait of 6 s
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kScale));
    TMemoryDlg d(nullptr, &rig->equip);
    d.show();
    d.ReceiveBtn->click();
    ASSERT_EQ(d.MemoryListBox->count(), 99);
    bool edited = false;
    d.settingsEditor = [&](TMemoryDlg*) { return edited = true; };
    Settle();
    rig->host.Clear();
    rig->prompter.shown.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.failPrefix = "*SR";
      f.failAtLine = 5;
    });
    const LeftAtWait seen = LeaveAtWait(d, *d.CloseBtn, *d.SendBtn, way, kScale, {}, [&] {
      QueueClick(d.SaveBtn);
      QueueClick(d.ReceiveBtn);
      QListWidget* list = d.MemoryListBox;
      QueueDoubleClick(list->viewport(), list->visualItemRect(list->item(6)).center());
    });
    ASSERT_TRUE(seen.shown) << "Send All never said what it waits for";
    std::vector<std::string> records;
    for (const std::string& l : sim->Lines())
      if (l.rfind("*SR", 0) == 0) records.push_back(l);
    ASSERT_EQ(records.size(), 5u) << "nothing goes out after the memory the meter did not take";
    // The memory's line is longer than the editor is wide: the notice keeps its start.
    EXPECT_TRUE(seen.awaited.startsWith("Waiting for the meter to take *SR")) << seen.awaited.toStdString();
    EXPECT_EQ(seen.howToLeave, "Close or Esc gives it up.");
    EXPECT_TRUE(seen.ended);
    EXPECT_TRUE(seen.inTime) << "Send All waited for the meter's time-out";
    EXPECT_TRUE(rig->prompter.shown.empty()) << "a box held the editor";
    EXPECT_FALSE(edited);
    EXPECT_TRUE(chooser.opens.isEmpty() && chooser.saves.isEmpty());
    const std::vector<std::string> log = rig->Log();
    const std::vector<std::string> tail(log.end() - std::min<size_t>(log.size(), 3), log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "Given up when the tool was closed: Waiting for the meter to take " + records.back(),
                        "Sending memories stopped at memory number 5: the memories before it were sent, it went out "
                        "and may have been taken, the ones after it were not sent.",
                        "The tool was closed while the meter kept it waiting."}));
  }
}

// The editor on a 2400-baud line, where each memory takes a third of a second to leave the port.
class MemoryOnSlowLine : public testing::Test, public SimOn<cvsim::Corvane3Profile, 2400> {
 public:
  void SetUp() override {
    cvsim::SimOptions paced;
    paced.baud = 2400;
    ASSERT_NO_FATAL_FAILURE(StartSim(nullptr, paced));
    port.timeScale = 0.25;
    rig = std::make_unique<memtest::Rig>(&port);
  }
  void TearDown() override { port.Close(); }
  std::unique_ptr<memtest::Rig> rig;
  cv::RecordingFileChooser chooser;
};

// Close, Esc and the close box pressed while Send All carries its memories over the slow line: on
// a healthy meter every memory is sent and the editor stays; on a meter that stops at the fifth
// memory the press acts once the editor says it waits for it, and the editor ends.
TEST_F(MemoryOnSlowLine, APressDuringSendAllWaitsForTheMetersSilence) {
  std::unique_ptr<TMemoryDlg> d;
  cvtest::TransferUnderPress t;
  t.fresh = [this] {
    ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(*this, 0.25));
    rig->host.Clear();
    rig->prompter.shown.clear();
  };
  t.open = [&] {
    d = std::make_unique<TMemoryDlg>(nullptr, &rig->equip);
    d->show();
    d->activateWindow();
    chooser.openAnswers = {{QString(CV_TEST_DATA_DIR) + "/memories/semicolon.csv"}};
    d->ReadBtn->click();
    EXPECT_EQ(d->MemoryListBox->count(), 99);
    rig->host.Clear();
    return d.get();
  };
  t.start = [&] { return d->SendBtn; };
  t.close = [&] { return d->CloseBtn; };
  t.completed = [&] { return rig->Logged("Sending memories complete"); };
  t.sim = [this]() -> cvsim::Simulator& { return *sim; };
  t.log = [&] { return rig->host.Lines(); };
  t.pressAfter = "*SR";
  t.pressAt = 5;
  t.scale = 0.25;
  t.seconds = 90;
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
}

// The same presses while Receive brings the memories over the slow line, at the fifth query.
TEST_F(MemoryOnSlowLine, APressDuringReceiveWaitsForTheMetersSilence) {
  memtest::ExpectReceiveTakesPressesOnlyOnASilentMeter(*this, *rig, [this] {
    return std::make_unique<TMemoryDlg>(nullptr, &rig->equip);
  });
}

// Receive from a meter that falls silent at memory 5, its query untaken: once the editor names
// it, a person leaves each way, Esc and the close box as Close. The editor ends long before the
// port's time-out with no box, and the log tells the give-up once, with the person's cause: no
// line blames the meter for a stop the person asked for.
TEST_F(MemoryLockout, ReceiveGivenUpOnASilentMeterIsToldOnceWithThePersonsCause) {
  using namespace cvtest;
  constexpr double kScale = 0.25;  // a silent wait of 6 s
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kScale));
    TMemoryDlg d(nullptr, &rig->equip);
    d.show();
    rig->host.Clear();
    rig->prompter.shown.clear();
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.failPrefix = "*?SR";
      f.failAtLine = 4 + 1;  // on a line that shows no doubt each record is asked once
    });
    const LeftAtWait seen = LeaveAtWait(d, *d.CloseBtn, *d.ReceiveBtn, way, kScale);
    ASSERT_TRUE(seen.shown) << "Receive never said what it waits for";
    EXPECT_EQ(seen.awaited, "Waiting for the meter to take *?SR05");
    EXPECT_TRUE(seen.ended);
    EXPECT_TRUE(seen.inTime) << "Receive waited for the meter's time-out";
    EXPECT_TRUE(rig->prompter.shown.empty()) << "a box held the editor";
    const std::vector<std::string> log = rig->Log();
    const auto receiving = std::find(log.begin(), log.end(), "Receiving memories from equipment...");
    ASSERT_NE(receiving, log.end());
    EXPECT_EQ(std::vector<std::string>(receiving + 1, log.end()),
              std::vector<std::string>{"Given up when the tool was closed: Waiting for the meter to take *?SR05"});
  }
}

// The line pulled during a Receive: the port's box alone tells it, the editor shows no second box,
// and its log says the line was lost rather than blaming the meter.
TEST_F(MemoryLockout, ReceiveOnAPulledLineIsToldByThePortBoxAlone) {
  TMemoryDlg d(nullptr, &rig->equip);
  d.show();
  rig->host.Clear();
  rig->prompter.shown.clear();
  cvtest::PullAt pull(*sim, "*?SR", 5);
  d.ReceiveBtn->click();
  EXPECT_TRUE(pull.Pulled()) << "the Receive ended before the pull";
  const std::vector<std::string> log = rig->Log();
  cvtest::ExpectToldByThePortBoxAlone(rig->prompter, log);
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    EXPECT_EQ(line.find("not detected"), std::string::npos) << line;
  }
  EXPECT_TRUE(d.isVisible());
}

}  // namespace

// A Receive fills the list memory by memory while the list holds the focus: a reader hears nothing
// of the list during the run (a hundred items spoken one by one would bury the run's end), and is
// brought to where the list stands once, after it. A view tells a reader its focused item and its
// selection as they change (the accessibility bridge is no part of the offscreen platform: the
// changes are counted where the view takes them).
TEST_F(MemoryLockout, AReceiveMovesTheReadersListOnceAtItsEnd) {
  TMemoryDlg d(nullptr, &rig->equip);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.ReceiveBtn->click();
  ASSERT_EQ(d.MemoryListBox->count(), 99);
  d.MemoryListBox->setFocus(Qt::TabFocusReason);
  d.MemoryListBox->setCurrentRow(3);
  cvtest::DrainEvents();
  int duringRun = 0, afterRun = 0;
  // What a reader is told: an item that becomes the current one, an item selected.
  const auto told = [&](bool anItem) {
    if (anItem) (d.ReceiveBtn->isEnabled() ? afterRun : duringRun) += 1;
  };
  QItemSelectionModel* items = d.MemoryListBox->selectionModel();
  QObject::connect(items, &QItemSelectionModel::currentChanged, &d,
                   [&](const QModelIndex& current) { told(current.isValid()); });
  QObject::connect(items, &QItemSelectionModel::selectionChanged, &d,
                   [&](const QItemSelection& selected) { told(!selected.isEmpty()); });
  sim->ClearTraffic();
  d.ReceiveBtn->click();
  cvtest::DrainEvents();
  const std::vector<std::string> lines = sim->Lines();
  EXPECT_GE(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*?SR", 0) == 0; }), 99)
      << "no Receive ran";
  EXPECT_EQ(d.MemoryListBox->count(), 99);
  EXPECT_EQ(duringRun, 0) << "the list's items were told while the memories came";
  EXPECT_LE(afterRun, 2) << "the reader was moved more than once after the run";
}

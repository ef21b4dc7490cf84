// The monitor dialog against the simulated instrument: its polling cycle, retuning, channel steps,
// measure type and standard, close, focus, and the failed-exchange warnings across dialogs.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <thread>

#include "AccessiblePresses.h"
#include "HeldInput.h"
#include "Monidlg.h"
#include "MonitorReadoutChecks.h"
#include "NamelessNodes.h"
#include "SettingsFixture.h"

namespace {

using cvsim::Corvane3Profile;

class MonitorSim : public SettingsSim {
 protected:
  void Open() { dlg = std::make_unique<TMonitorDlg>(&host.form, equip.get()); }
  // Runs the event loop for `ms`.
  static void Spin(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void StorePlan(int count, int number = 1) {
    Profile([count, number](Corvane3Profile& p) {
      Corvane3Profile::StoredPlan plan;
      plan.name = "UHF";
      for (int i = 0; i < count; ++i) plan.channels.push_back({"C2" + std::to_string(i), 0x27DBu + 160u * i, 0, {}});
      p.plans[number] = plan;
      p.activePlan = number;
      p.activeChannel = count > 0 ? 0 : -1;
    });
  }
  // The meter tuned by channel to C22 of its plan, measuring BER (QPSK).
  void TuneByChannel22() {
    Profile([](Corvane3Profile& p) {
      p.tuneByChannel = true;
      p.activeChannel = 2;
      p.measureMode = 4;
      p.lastTuning = "*FRS3EF4";
    });
  }
  std::unique_ptr<TMonitorDlg> dlg;
};

// Against both ways the meter answers: "*SY" with the mode digit after the standard, or without.
using MonitorBothWays = BothWays<MonitorSim>;
INSTANTIATE_TEST_SUITE_P(Meters, MonitorBothWays, AnswerWays(), AnswerWayName);

TEST_P(MonitorBothWays, OneCycleShowsWhatTheInstrumentMeasures) {
  Profile([](Corvane3Profile& p) {
    p.measureMode = 0;
    p.systemReply = "*SY130";
  });
  Open();
  dlg->ReceiveAll();
  EXPECT_EQ(Exchanged(), (std::vector<std::string>{"*?SY", "*?ME", "*?LV", "*?FR", "*?CF"}));
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), "\nLEVEL\n +  72.00 dBuV   471.25 MHz");
  EXPECT_EQ(dlg->FreqEdit->text(), "471.25");
  EXPECT_EQ(dlg->BandLabel->text(), "TER");
  EXPECT_TRUE(dlg->ChannelEdit->text().isEmpty());
  EXPECT_EQ(dlg->StdRadioGroup->ItemIndex(), 6);
  EXPECT_EQ(dlg->MeasRadioGroup->ItemIndex(), 0);
  EXPECT_TRUE(Sent("*SY").empty() && Sent("*ME").empty()) << "the cycle's own selections send nothing";
  EXPECT_TRUE(dlg->TimerToReceiveAll->isActive());
}

// The display is rewritten line by line where it changed: each cycle must still show exactly what
// that cycle measured, when a figure changes and when the mode adds or drops a line.
TEST_F(MonitorSim, EachCycleShowsItsOwnReadingAsTheSignalAndTheModeChange) {
  StorePlan(3);
  std::string tuning;
  Profile([&tuning](Corvane3Profile& p) {
    p.measureMode = 0;
    p.systemReply = "*SY130";
    p.levelFlickerDb = 1.0;
    tuning = p.lastTuning;
  });
  Open();
  const QString level = "\nLEVEL\n +  72.00 dBuV   471.25 MHz";
  dlg->ReceiveAll();
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), level);
  dlg->ReceiveAll();
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), "\nLEVEL\n +  73.00 dBuV   471.25 MHz");
  TuneByChannel22();
  dlg->ReceiveAll();
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), "\nBER (QPSK)\n 2.1E-06    1535.0 MHz\nC22  (UHF     ) ");
  Profile([&tuning](Corvane3Profile& p) {
    p.tuneByChannel = false;
    p.measureMode = 0;
    p.lastTuning = tuning;
  });
  dlg->ReceiveAll();
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), level);
  EXPECT_EQ(dlg->DisplayMemo->document()->availableUndoSteps(), 0) << "hours of polling keep no undo history";
}

// The active plan and channel numbers with hexadecimal letters, which the other way writes in
// the other case.
TEST_P(MonitorBothWays, ChannelModeAddsThePlanQueriesAndTheChannelLine) {
  StorePlan(13, 0x1B);
  TuneByChannel22();
  Profile([](Corvane3Profile& p) { p.activeChannel = 12; });
  Open();
  dlg->ReceiveAll();
  EXPECT_EQ(Exchanged(), (std::vector<std::string>{"*?SY", "*?ME", "*?LV", "*?FR", "*?CF", "*?SC", "*?JI1b", "*?CH",
                                                   "*?CI0c1b"}));
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), "\nBER (QPSK)\n 2.1E-06    1535.0 MHz\nC212 (UHF     ) ");
  EXPECT_EQ(dlg->ChannelEdit->text(), "C212 (UHF     ) ");
  EXPECT_EQ(dlg->BandLabel->text(), "SAT");
}

TEST_F(MonitorSim, ChannelStepsWrapAndAnEmptyPlanSendsNothing) {
  struct Case {
    int count, active;
    bool up;
    std::vector<std::string> sent;
    QStringList log;
  };
  const std::vector<Case> cases = {
      {3, 2, true, {"*CH00"}, {}},
      {3, 0, false, {"*CH02"}, {}},
      {3, 1, true, {"*CH02"}, {}},
      {3, 7, true, {"*CH00"}, {}},
      {3, 7, false, {"*CH02"}, {}},
      {0, 0, true, {}, {"The active plan holds no channels: no channel selected"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + "/" + std::to_string(c.count) + (c.up ? " up" : " down"));
    StorePlan(c.count);
    Profile([&](Corvane3Profile& p) {
      p.activeChannel = c.active;
      p.tuneByChannel = true;
    });
    Open();
    dlg->Poller().channelMode = true;
    Settle();
    sim->ClearTraffic();
    host.Clear();
    dlg->ChannelUpDownClick(c.up);
    EXPECT_EQ(Sent("*CH"), c.sent);
    EXPECT_EQ(Log(), c.log);
    EXPECT_TRUE(dlg->ChannelUpDown->isEnabled());
    EXPECT_TRUE(dlg->TimerToReceiveAll->isActive());
  }
}

// A step is a run: a reader that held presses of the greyed arrow while the meter took the step
// gets no second step once it is back; a press made after it steps again.
TEST_F(MonitorSim, PressesHeldInAStepActNotAfterIt) {
  StorePlan(3);
  Profile([](Corvane3Profile& p) {
    p.activeChannel = 0;
    p.tuneByChannel = true;
  });
  Open();
  dlg->show();
  dlg->Poller().channelMode = true;
  Settle();
  sim->ClearTraffic();
  auto* up = dlg->ChannelUpDown->findChild<QToolButton*>("Up");
  ASSERT_NE(up, nullptr);
  constexpr int kHeld = 30;
  {
    cvtest::ReaderOverALateAnswer reader(*sim, *up, "*CH", kHeld);
    dlg->ChannelUpDownClick(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (reader.Answered() < kHeld && std::chrono::steady_clock::now() < end) Spin(20);
    reader.Finish();
    EXPECT_EQ(reader.Answered(), kHeld);
  }
  dlg->TimerToReceiveAll->stop();
  Spin(200);
  EXPECT_EQ(Sent("*CH"), std::vector<std::string>{"*CH01"}) << "a press held during the step stepped again";
  EXPECT_TRUE(up->isEnabled());
  // Pressed now, it steps.
  QAccessible::queryAccessibleInterface(up)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Spin(300);
  EXPECT_EQ(Sent("*CH"), (std::vector<std::string>{"*CH01", "*CH02"})) << "a press made after the step did nothing";
  dlg->TimerToReceiveAll->stop();
  dlg->hide();
}

TEST_F(MonitorSim, ChannelStepFromFrequencyModeSwitchesFirstAndReportsAMissingPlan) {
  Open();
  dlg->ChannelUpDownClick(true);
  EXPECT_EQ(Sent("*CF"), std::vector<std::string>{"*CF"});
  EXPECT_EQ(Log(), (QStringList{"There is no active plan in equipment:", "*SC!!"}));
  EXPECT_TRUE(Sent("*CH").empty());
}

TEST_F(MonitorSim, TypedFrequencyIsTunedOrRefused) {
  Open();
  equip->modelVariant = 4;
  dlg = std::make_unique<TMonitorDlg>(&host.form, equip.get());
  dlg->FreqEdit->setText("600");
  dlg->OnExitFreqEdit();
  EXPECT_TRUE(dlg->FreqEdit->text().isEmpty());
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_TRUE(Sent("*FR").empty());
  dlg->FreqEdit->setText("1200");
  dlg->OnExitFreqEdit();
  EXPECT_EQ(Sent("*FR"), std::vector<std::string>{"*FRS347c"});
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_TRUE(dlg->TimerToReceiveAll->isActive());
}

TEST_F(MonitorSim, MeasureAndStandardClicksSendTheirCommands) {
  Open();
  dlg->MeasRadioGroup->findChild<QRadioButton*>("Item5")->click();
  dlg->StdRadioGroup->findChild<QRadioButton*>("Item8")->click();
  EXPECT_EQ(Sent("*ME"), std::vector<std::string>{"*ME5"});
  EXPECT_EQ(Sent("*SY"), std::vector<std::string>{"*SY24"});
  Profile([](Corvane3Profile& p) {
    EXPECT_EQ(p.measureMode, 5);
    EXPECT_EQ(p.systemReply.substr(0, 5), "*SY24");
  });
}

// A screen reader's press of a measure or a standard is its click: the command reaches the meter
// as a click's does, whichever of the radio button's actions the reader takes.
TEST_F(MonitorSim, AReadersPressOfAMeasureOrAStandardSendsIt) {
  Open();
  dlg->show();
  auto press = [](QWidget* item, const QString& action) {
    ASSERT_NE(item, nullptr);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(access && access->actionInterface());
    EXPECT_TRUE(access->actionInterface()->actionNames().contains(action));
    access->actionInterface()->doAction(action);
    // The click comes once the request has had its answer, as the events run.
    cvtest::DrainEvents();
  };
  press(dlg->MeasRadioGroup->findChild<QRadioButton*>("Item5"), QAccessibleActionInterface::toggleAction());
  press(dlg->StdRadioGroup->findChild<QRadioButton*>("Item8"), QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(Sent("*ME"), std::vector<std::string>{"*ME5"});
  EXPECT_EQ(Sent("*SY"), std::vector<std::string>{"*SY24"});
  Profile([](Corvane3Profile& p) { EXPECT_EQ(p.measureMode, 5); });
  dlg->hide();
}

// The meter gone part way, refusing, answering garbage: the display says so at once and shows no
// figure, by frequency and by channel; the live reading comes back by itself.
TEST_F(MonitorSim, ADamagedReadingIsNeverShown) {
  Open();
  cvtest::ExpectADamagedReadingIsNeverShown(*this, *dlg, host);
}

TEST_F(MonitorSim, ADamagedChannelStepIsAskedAgainThenTold) {
  Open();
  cvtest::ExpectADamagedChannelStepIsAskedAgainThenTold(*this, *dlg, host);
}

// A meter whose every reply comes twice answers each poll out of step: the log tells a bad answer
// once, not at every poll, so neither the log nor the memory grows with the polls; the display
// shows the meter's reading or says the answer was bad, never another figure.
TEST_F(MonitorSim, AMeterAnsweringTwiceIsToldOnceNotAtEveryPoll) {
  Open();
  dlg->ReceiveAll();
  dlg->TimerToReceiveAll->stop();
  const QStringList live = cvtest::MonitorDisplay(*dlg);
  ASSERT_TRUE(live.value(0).isEmpty());
  host.Clear();
  sim->UpdateFaults([](cvsim::Faults& f) { f.replyTwice = true; });
  for (int i = 0; i < 40; ++i) {
    dlg->ReceiveAll();
    dlg->TimerToReceiveAll->stop();
    const QStringList shown = cvtest::MonitorDisplay(*dlg);
    if (shown.value(0).isEmpty()) {
      EXPECT_EQ(shown, live) << "poll " << i;
    }
  }
  EXPECT_LE(Log().size(), 2) << Log().join('\n').toStdString();
}

// A query the meter takes as a command (the cable garbled it) is answered XOFF, ACK, the meter's
// ready mark and no line, and is asked again; a doubled XOFF before the level's whole answer
// counts once. Either way that cycle shows the meter's reading, and the cycle after it, in the
// same open monitor, sends its queries and shows it too.
TEST_F(MonitorSim, AHandshakeOutOfStepLeavesTheNextCycleInStep) {
  const std::vector<std::string> queries = {"*?SY", "*?ME", "*?LV", "*?FR", "*?CF"};
  struct Row {
    const char* name;
    std::function<void(cvsim::Faults&)> fault;
    std::vector<std::string> sent;  // in the cycle under the fault
    bool shown;                     // that cycle shows the meter's reading
  } rows[] = {
      {"*?SY taken as a command",
       [](cvsim::Faults& f) {
         f.mutePrefix = "*?SY";
         f.muteAtLine = 1;
       },
       {"*?SY", "*?SY", "*?ME", "*?LV", "*?FR", "*?CF"}, true},
      {"*?LV taken as a command",
       [](cvsim::Faults& f) {
         f.mutePrefix = "*?LV";
         f.muteAtLine = 1;
       },
       {"*?SY", "*?ME", "*?LV", "*?LV", "*?FR", "*?CF"}, true},
      {"a doubled XOFF before the level",
       [](cvsim::Faults& f) {
         f.doubleXoffPrefix = "*?LV";
         f.doubleXoffAtLine = 1;
       },
       {"*?SY", "*?ME", "*?LV", "*?FR", "*?CF"}, true},
  };
  Open();
  const auto cycle = [this] {
    dlg->ReceiveAll();
    dlg->TimerToReceiveAll->stop();
  };
  cycle();
  const QStringList live = cvtest::MonitorDisplay(*dlg);
  ASSERT_TRUE(live.value(0).isEmpty()) << live.join('\n').toStdString();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    host.Clear();
    sim->ClearTraffic();
    sim->UpdateFaults(r.fault);
    cycle();
    sim->SetFaults({});
    EXPECT_EQ(Exchanged(), r.sent);
    if (r.shown) {
      EXPECT_EQ(cvtest::MonitorDisplay(*dlg), live);
      EXPECT_TRUE(Log().isEmpty()) << Log().join('\n').toStdString();
    } else {
      EXPECT_NE(cvtest::MonitorDisplay(*dlg).value(0), "") << "the cycle's failure is shown";
    }
    sim->ClearTraffic();
    cycle();
    EXPECT_EQ(Exchanged(), queries);
    EXPECT_EQ(cvtest::MonitorDisplay(*dlg), live);
  }
}

TEST_F(MonitorSim, TheReadoutSaysWhenTheMeterStopsAnsweringAndComesBack) {
  Open();
  ASSERT_NO_FATAL_FAILURE(cvtest::ExpectReadoutFollowsTheMeter(*this, *dlg));
  StorePlan(3);
  TuneByChannel22();
  Open();
  ASSERT_NO_FATAL_FAILURE(cvtest::ExpectReadoutFollowsTheMeter(*this, *dlg));
  EXPECT_EQ(cvtest::MonitorDisplay(*dlg).value(3), "C22  (UHF     ) ");
  // A channel the meter cannot name keeps no reading either: it says so.
  Profile([](Corvane3Profile& p) { p.plans.clear(); });
  dlg->ReceiveAll();
  EXPECT_EQ(cvtest::MonitorDisplay(*dlg).value(0), "Bad answer from the equipment");
}

// The meter with no active plan after the dialog's own Channel arrow has put it in channel mode:
// each cycle shows the level it measures, with the reason no channel stands under it where a
// fault is told; the log says it once. A typed frequency brings the plain reading back.
TEST_F(MonitorSim, NoActivePlanAfterTheChannelArrowIsSaidOverAGoodReading) {
  Profile([](Corvane3Profile& p) {
    p.activePlan = -1;
    p.measureMode = 0;
  });
  Open();
  const QString level = "\nLEVEL\n +  72.00 dBuV   471.25 MHz";
  dlg->ReceiveAll();
  ASSERT_EQ(dlg->DisplayMemo->toPlainText(), level);
  QTest::mouseClick(dlg->ChannelUpDown->findChild<QToolButton*>("Up"), Qt::LeftButton);
  ASSERT_EQ(Sent("*CF"), std::vector<std::string>{"*CF"});
  host.Clear();
  for (int i = 0; i < 3; ++i) {
    dlg->ReceiveAll();
    EXPECT_EQ(dlg->DisplayMemo->toPlainText(), "No active plan in the equipment" + level + "\n") << "cycle " << i;
  }
  EXPECT_EQ(Log(), (QStringList{"Impossible to find active plan:", "*SC!!"}));
  dlg->FreqEditEnter();
  dlg->FreqEdit->setText("471.25");
  dlg->OnExitFreqEdit();
  dlg->ReceiveAll();
  EXPECT_EQ(dlg->DisplayMemo->toPlainText(), level);
}

// The meter gone while the monitor polls, cycle after cycle: the log says once that it stopped
// answering and once that it answers again, never the warnings of a line that is merely poor.
TEST_F(MonitorSim, AMeterGoneIsLoggedOnceWhenItStopsAndOnceWhenItComesBack) {
  QuickSilence();
  Open();
  dlg->ReceiveAll();
  host.Clear();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
    for (int i = 0; i < 23; ++i) dlg->ReceiveAll();
    cvtest::MeterBack(*this);
    dlg->ReceiveAll();
    dlg->ReceiveAll();
  }
  EXPECT_EQ(Log(), (QStringList{"The equipment stopped answering", "The equipment answers again",
                                "The equipment stopped answering", "The equipment answers again"}));
  EXPECT_EQ(equip->monitorTxWarnings, 0);
  EXPECT_EQ(cvtest::MonitorDisplay(*dlg).value(0), "");
}

TEST_F(MonitorSim, TheReadoutReachesTheMeterThatCameBack) {
  Open();
  ASSERT_NO_FATAL_FAILURE(cvtest::ExpectReadoutReachesTheMeterThatCameBack(*this, *dlg, prompter));
}

TEST_F(MonitorSim, TheArrowsHaveNames) {
  Open();
  cvtest::ExpectMonitorArrowsNamed(*dlg);
}

TEST_F(MonitorSim, WarningsCountAcrossMonitorDialogs) {
  Profile([](Corvane3Profile& p) { p.refused = {"*?SY"}; });
  Open();
  for (int i = 0; i < 11; ++i) dlg->ReceiveAll();
  EXPECT_EQ(Log(), QStringList{"Warning 1. Communication is not optimum"});
  dlg.reset();
  Open();
  for (int i = 0; i < 10; ++i) dlg->ReceiveAll();
  EXPECT_EQ(Log().size(), 1);
  dlg->ReceiveAll();
  EXPECT_EQ(Log(), (QStringList{"Warning 1. Communication is not optimum", "Warning 2. Communication is not optimum"}));
  EXPECT_EQ(equip->monitorTxWarnings, 2);
}

// Close, Esc or the close box pressed while a cycle runs: the cycle ends its exchanges, then the
// dialog closes.
TEST_F(MonitorSim, CloseDuringACycleWaitsForItsEnd) {
  enum class Way { Close, Esc, CloseBox };
  for (Way way : {Way::Close, Way::Esc, Way::CloseBox}) {
    SCOPED_TRACE(static_cast<int>(way));
    cv::settings::Link link = cv::settings::EquipLink(equip.get());
    TMonitorDlg* target = nullptr;
    auto query = link.query;
    link.query = [&, query](const std::string& c, std::string& reply) {
      if (c == "*?LV" && target && !target->Closing()) {
        if (way == Way::Close) QTest::mouseClick(target->CloseBtn, Qt::LeftButton);
        if (way == Way::Esc) QTest::keyClick(target, Qt::Key_Escape);
        if (way == Way::CloseBox) target->close();
        EXPECT_TRUE(target->isVisible()) << "the cycle is not cut";
      }
      return query(c, reply);
    };
    dlg = std::make_unique<TMonitorDlg>(&host.form, equip.get(), link);
    target = dlg.get();
    sim->ClearTraffic();
    const int result = dlg->exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dlg->CloseBtn->text(), "Wait...");
    EXPECT_EQ(dlg->Cycles(), 1);
    EXPECT_EQ(Sent("*?SY").size(), 1u) << "no cycle starts after Close";
    EXPECT_EQ(Sent("*?CF").size(), 1u) << "the cycle ran to its end";
    EXPECT_FALSE(dlg->DisplayMemo->toPlainText().isEmpty());
    dlg.reset();
  }
}

TEST_F(MonitorSim, OpensOnTheDisplayAndTheFrequencyEditStopsPolling) {
  Open();
  dlg->show();
  dlg->activateWindow();
  Spin(300);
  EXPECT_EQ(QApplication::focusWidget(), dlg->DisplayMemo);
  EXPECT_GT(dlg->Cycles(), 0);
  EXPECT_FALSE(Sent("*?SY").empty());

  dlg->FreqEdit->setFocus();
  Spin(50);
  ASSERT_EQ(QApplication::focusWidget(), dlg->FreqEdit);
  const int cycles = dlg->Cycles();
  Spin(300);
  EXPECT_EQ(dlg->Cycles(), cycles) << "no polling while the edit holds the focus";
  EXPECT_FALSE(dlg->TimerToReceiveAll->isActive());

  dlg->FreqEdit->setText("1200");
  sim->ClearTraffic();
  dlg->DisplayMemo->setFocus();
  Spin(300);
  EXPECT_FALSE(Sent("*FRS347c").empty()) << "leaving the edit tunes its frequency";
  EXPECT_GT(dlg->Cycles(), cycles);
  dlg->hide();
}

// Switching to another window half-way through typing is no exit from the field: nothing is tuned
// and polling stays stopped until the user leaves it within the dialog.
TEST_F(MonitorSim, AnotherWindowTakingTheFocusNeitherTunesNorResumesPolling) {
  Open();
  dlg->show();
  dlg->activateWindow();
  Spin(100);
  dlg->FreqEdit->setFocus(Qt::TabFocusReason);
  Spin(20);
  ASSERT_EQ(QApplication::focusWidget(), dlg->FreqEdit);
  dlg->FreqEdit->clear();
  QTest::keyClicks(dlg->FreqEdit, "12");
  sim->ClearTraffic();
  const int cycles = dlg->Cycles();

  QWidget other;
  other.show();
  other.activateWindow();
  Spin(100);
  ASSERT_NE(QApplication::activeWindow(), dlg.get());
  dlg->activateWindow();
  Spin(100);
  ASSERT_EQ(QApplication::focusWidget(), dlg->FreqEdit);
  // Deactivation by a popup comes the same way.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(dlg->FreqEdit, &popup);
  Spin(300);
  EXPECT_TRUE(Sent("*FR").empty()) << "the half-typed 12 MHz was tuned";
  EXPECT_EQ(dlg->Cycles(), cycles) << "polling resumed while the field has the focus";
  EXPECT_FALSE(dlg->TimerToReceiveAll->isActive());

  QTest::keyClicks(dlg->FreqEdit, "00");
  QTest::keyClick(dlg->FreqEdit, Qt::Key_Return);
  Spin(100);
  EXPECT_EQ(Sent("*FR"), std::vector<std::string>{"*FRS347c"});
  EXPECT_GT(dlg->Cycles(), cycles);
  dlg->hide();
}

TEST_F(MonitorSim, EnterInTheFrequencyEditMovesTheFocusToTheMeasureGroup) {
  Open();
  dlg->show();
  dlg->activateWindow();
  Spin(50);
  dlg->FreqEdit->setFocus();
  Spin(20);
  dlg->FreqEdit->setText("850");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dlg->FreqEdit, &press);
  Spin(50);
  EXPECT_NE(QApplication::focusWidget(), dlg->FreqEdit);
  EXPECT_EQ(QApplication::focusWidget()->parentWidget()->parentWidget(), dlg->MeasRadioGroup);
  EXPECT_FALSE(Sent("*FRT").empty());
  dlg->hide();
}

// The channel field puts the meter in channel mode however it is entered, once: by Tab, by a
// reader's focus, by a click. The window given back the focus with the field in it is no entry.
TEST_F(MonitorSim, EnteringTheChannelFieldByAnyRoadPutsTheMeterInChannelMode) {
  const struct {
    const char* name;
    std::function<void(TMonitorDlg&)> enter;
    size_t switches;
  } ways[] = {
      {"Tab", [](TMonitorDlg& d) { d.ChannelEdit->setFocus(Qt::TabFocusReason); }, 1},
      {"a reader's focus",
       [](TMonitorDlg& d) {
         QAccessible::queryAccessibleInterface(d.ChannelEdit)
             ->actionInterface()
             ->doAction(QAccessibleActionInterface::setFocusAction());
       },
       1},
      {"a click", [](TMonitorDlg& d) { QTest::mouseClick(d.ChannelEdit, Qt::LeftButton); }, 1},
      {"the window back",
       [](TMonitorDlg& d) {
         QWidget other;
         other.show();
         other.activateWindow();
         Spin(100);
         d.ChannelEdit->setFocus(Qt::OtherFocusReason);
         d.activateWindow();
         Spin(100);
         ASSERT_EQ(QApplication::focusWidget(), d.ChannelEdit);
       },
       0},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Profile([](Corvane3Profile& p) { p.tuneByChannel = false; });
    Open();
    dlg->show();
    dlg->activateWindow();
    Spin(100);
    ASSERT_NE(QApplication::focusWidget(), dlg->ChannelEdit);
    sim->ClearTraffic();
    way.enter(*dlg);
    Spin(200);
    EXPECT_EQ(QApplication::focusWidget(), dlg->ChannelEdit);
    EXPECT_EQ(Sent("*CF").size(), way.switches);
    dlg->hide();
    dlg.reset();
  }
}

// What a reader meets in the window, its arrows, its radio groups, its readout and its logo, has a name.
TEST_F(MonitorSim, NothingInTheWindowIsNameless) {
  Open();
  dlg->ReceiveAll();
  const QStringList nameless = cvtest::NamelessNodes(*dlg);
  EXPECT_TRUE(nameless.isEmpty()) << nameless.join("; ").toStdString();
}

}  // namespace

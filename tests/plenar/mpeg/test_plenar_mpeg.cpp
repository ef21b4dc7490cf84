// The CORVANE-PLENAR's analyser: the CORVANE-4's dialog with the DAB panel, against the simulated
// meter over a pseudo-terminal. The DAB timer's ticks are called in by hand.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "FamilySettingsSim.h"
#include "MpegFailureRows.h"
#include "MpegHeldPresses.h"
#include "Mpegdialogplen.h"
#include "PlenEquip.h"
#include "PlenarSim.h"

namespace {

using cv::plenar::TMpegDlg;
using PlenMpegSim = FamilySettingsSim<PlenarSim, cv::plenar::TCvPlenEquip>;

class DabSim : public PlenMpegSim {
 protected:
  void SetUp() override {
    PlenMpegSim::SetUp();
    dlg = std::make_unique<TMpegDlg>(&host.form, equip.get());
  }
  std::vector<std::string> AllSent() { return Sent(""); }
  void SetDab(bool locked, unsigned snr, unsigned qual, unsigned capture) {
    Profile([&](cvsim::PlenarProfile& p) { p.SetDab(locked, snr, qual, capture); });
  }
  std::unique_ptr<TMpegDlg> dlg;
};

// The inspector beneath the panel tells its failures as the CORVANE-4's does.
using PlenMpegFailures = MpegFailureRig<PlenMpegSim, TMpegDlg>;
TEST_F(PlenMpegFailures, EachFailureIsToldAsRefusedOrUnanswered) { FailureRows(); }

// An audio the meter did not take is said so; the field keeps what was typed.
TEST_F(PlenMpegFailures, AnAudioSelectionThatFailsIsTold) {
  auto select = [](TMpegDlg& d) {
    d.AudioEdit->setText("05");
    d.SelectBtn->click();
  };
  RunRows({{"refused", "*I21DA18", true, nullptr, select, {"*I21DA1805"},
            [&](TMpegDlg& d) {
              EXPECT_EQ(Boxes(), std::vector<QString>{"Not accepted"});
              EXPECT_EQ(d.AudioEdit->text(), "05");
            }},
           {"unanswered", "*I21DA18", false, nullptr, select, {"*I21DA1805"},
            [&](TMpegDlg&) { EXPECT_EQ(Boxes(), std::vector<QString>{kNoAnswer}); }}});
}

// The panel's handlers are runs as the inspector's beneath it are.
using PlenMpegHeldPresses = MpegHeldPressRig<PlenMpegSim, TMpegDlg>;
TEST_F(PlenMpegHeldPresses, PressesHeldInAHandlersExchangeActNotAfterIt) {
  HeldPressRows({{"Select audio", [](TMpegDlg& d) { return d.SelectBtn; }, "*I21DA18"},
                 {"Get Section", [](TMpegDlg& d) { return d.GetSect; }, "*?DN0"}});
}

// The DAB reading each second greys nothing, but it is a run too: a reader's presses of Select
// held during a reading (its status answered late) select nothing once it ends, and the buttons
// stay on throughout; a press made after it selects.
TEST_F(DabSim, PressesHeldInADabReadingActNotAfterIt) {
  dlg->TimerDAB->stop();
  dlg->show();
  dlg->Button1->click();
  Settle();
  sim->ClearTraffic();
  constexpr int kHeld = 20;
  {
    cvtest::ReaderOverALateAnswer reader(*sim, *dlg->SelectBtn, "*?I21DA2", kHeld);
    dlg->TimerDABTimer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.Answered() == kHeld; }, 10000));
    reader.Finish();
    EXPECT_TRUE(reader.asked.load());
  }
  QTest::qWait(100);
  EXPECT_EQ(AllSent(), (std::vector<std::string>{"*?I21DA20005", "*?I21DA30002"})) << "a press held during the reading acted";
  EXPECT_TRUE(dlg->SelectBtn->isEnabled());
  QAccessible::queryAccessibleInterface(dlg->SelectBtn)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Sent("*I21DA18").size() == 1; }, 5000)) << "a press made after the reading did nothing";
  prompter.shown.clear();
}

TEST_F(DabSim, ThePanel) {
  EXPECT_EQ(dlg->TimerDAB->interval(), 1000);
  EXPECT_TRUE(dlg->TimerDAB->isActive()) << "from creation";
  EXPECT_FALSE(dlg->DabRunning);
  EXPECT_FALSE(dlg->TestStopRequested);
  EXPECT_EQ(dlg->Button1->text(), "MEAS DAB");
  EXPECT_EQ(dlg->windowTitle(), "Mpeg2 Analyzer");
  EXPECT_EQ(dlg->EnviarComboBox->currentText(), "*7205&") << "the inspector's own form beneath";
}

TEST_F(DabSim, ReadingOnTheTimer) {
  struct Step {
    const char* what;
    std::function<void()> before;
    std::vector<std::string> sent;
    const char* label;
    const char* lock, *snr, *qual, *captura;
  };
  const Step steps[] = {
      {"never pressed", nullptr, {}, "Stopped", "", "", "", ""},
      {"pressed", [&] { dlg->Button1->click(); }, {"*?I21DA20005", "*?I21DA30002"}, "Doing", "OK", "0123", "0456", "0007"},
      {"lock lost", [&] { SetDab(false, 0x0999, 0x0888, 0x0042); }, {"*?I21DA20005", "*?I21DA30002"}, "Doing", "KO",
       "0123", "0456", "0042"},
      {"locked again", [&] { SetDab(true, 0x00AB, 0x0C0D, 0x0100); }, {"*?I21DA20005", "*?I21DA30002"}, "Doing", "OK",
       "00AB", "0C0D", "0100"},
      // A register read short of its bytes is asked again, then told; nothing of it is shown.
      {"short replies are asked again and show nothing",
       [&] {
         Profile([](cvsim::PlenarProfile& p) {
           p.fixedReplies["*?I21DA20005"] = "*I2011";
           p.fixedReplies["*?I21DA30002"] = "*I20";
         });
       },
       {"*?I21DA20005", "*?I21DA20005", "*?I21DA20005", "*?I21DA30002", "*?I21DA30002", "*?I21DA30002"}, "Doing",
       "Bad answer from the equipment", "", "", ""},
      {"pressed again", [&] { dlg->Button1->click(); }, {}, "Stopped", "Bad answer from the equipment", "", "", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.before) s.before();
    sim->ClearTraffic();
    dlg->TimerDABTimer();
    EXPECT_EQ(AllSent(), s.sent);
    EXPECT_EQ(dlg->DABLabel->text(), s.label);
    EXPECT_EQ(dlg->Label5->text(), s.lock);
    EXPECT_EQ(dlg->SNREdit->text(), s.snr);
    EXPECT_EQ(dlg->QUALEdit->text(), s.qual);
    EXPECT_EQ(dlg->CapturaEdit->text(), s.captura);
  }
  EXPECT_TRUE(dlg->MUXEdit->text().isEmpty());
}

// A reading that gets no answer says so and leaves no figure of an earlier one standing as
// current; a silent meter is asked nothing more that second.
TEST_F(DabSim, AReadingThatFailsShowsNoStaleFigure) {
  QuickSilence();
  struct Case {
    const char* what;
    bool silent;
    std::vector<std::string> refused;
    std::optional<std::vector<std::string>> sent;
    const char *lock, *snr, *qual, *captura;
    std::map<std::string, std::string> replies = {};  // the meter's own answers, whatever the registers hold
    int doubledAtLine = -1;  // the cable doubles the status reply's fourth byte at that answer
  } cases[] = {
      {"silent", true, {}, std::nullopt, "No answer from the equipment", "", "", ""},
      {"the status refused", false, {"*?I21DA2"}, std::vector<std::string>(3, "*?I21DA20005"),  // at every try
       "Refused by the equipment", "", "", ""},
      {"the counter refused", false, {"*?I21DA3"}, std::vector<std::string>{"*?I21DA20005", "*?I21DA30002", "*?I21DA30002", "*?I21DA30002"}, "OK",
       "0123", "0456", ""},
      // Out of a register read's form ("*I2" and two hexadecimal digits a byte) at every ask.
      {"the status a digit short", false, {},
       std::vector<std::string>{"*?I21DA20005", "*?I21DA20005", "*?I21DA20005", "*?I21DA30002"},
       "Bad answer from the equipment", "", "", "0007", {{"*?I21DA20005", "*I2010123045"}}},
      {"the counter with a letter for a digit", false, {},
       std::vector<std::string>{"*?I21DA20005", "*?I21DA30002", "*?I21DA30002", "*?I21DA30002"}, "OK", "0123",
       "0456", "", {{"*?I21DA30002", "*I2O007"}}},
      // More after the digits may be a doubled byte's: asked again, and taken as it came when it
      // comes alike at every ask.
      {"lower-case digits and more after them", false, {},
       std::vector<std::string>{"*?I21DA20005", "*?I21DA20005", "*?I21DA20005", "*?I21DA30002", "*?I21DA30002",
                                "*?I21DA30002"},
       "OK", "0abc", "0def", "000f", {{"*?I21DA20005", "*I2010abc0def00"}, {"*?I21DA30002", "*I2000f;"}}},
      // A doubled '0' before the lock digit reads "not locked": asked again, the whole reply shows.
      {"the lock moved by a doubled byte", false, {},
       std::vector<std::string>{"*?I21DA20005", "*?I21DA20005", "*?I21DA30002"}, "OK", "0123", "0456", "0007", {}, 1},
  };
  dlg->Button1->click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile([](cvsim::PlenarProfile& p) {
      p.refused.clear();
      p.fixedReplies.clear();
    });
    dlg->TimerDABTimer();
    ASSERT_EQ(dlg->CapturaEdit->text(), "0007") << "a good reading first";
    Profile([&](cvsim::PlenarProfile& p) {
      p.refused = c.refused;
      for (const auto& [query, reply] : c.replies) p.fixedReplies[query] = reply;
    });
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.silent = c.silent;
      if (c.doubledAtLine < 0) return;
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = "*?I21DA20005";
      f.cableByte = 3;
      f.cableAtLine = c.doubledAtLine;
    });
    sim->ClearTraffic();
    dlg->TimerDABTimer();
    sim->SetFaults({});
    if (c.sent) {
      EXPECT_EQ(AllSent(), *c.sent);
    } else {
      const std::vector<std::string> sent = AllSent();
      EXPECT_EQ(std::count(sent.begin(), sent.end(), "*?I21DA30002"), 0) << "nothing more asked";
    }
    EXPECT_EQ(dlg->DABLabel->text(), "Doing");
    EXPECT_EQ(dlg->Label5->text(), c.lock);
    EXPECT_EQ(dlg->SNREdit->text(), c.snr);
    EXPECT_EQ(dlg->QUALEdit->text(), c.qual);
    EXPECT_EQ(dlg->CapturaEdit->text(), c.captura);
    if (c.silent) {
      port.Close();
      ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    }
  }
}

TEST_F(DabSim, AudioSelection) {
  for (const char* audio : {"", "05"}) {
    sim->ClearTraffic();
    dlg->AudioEdit->setText(audio);
    dlg->SelectBtn->click();
    EXPECT_EQ(AllSent(), std::vector<std::string>{std::string("*I21DA18") + audio});
  }
  Profile([](cvsim::PlenarProfile& p) { EXPECT_EQ(p.dabAudio, "05"); });
}

TEST_F(DabSim, SerialTestsWriteRaw) {
  dlg->Button3->click();
  EXPECT_TRUE(dlg->TestStopRequested);
  dlg->Button4->click();
  EXPECT_TRUE(dlg->TestStopRequested) << "test 2 leaves the stop request";
  dlg->Button2->click();
  EXPECT_FALSE(dlg->TestStopRequested);
  Settle();  // anything the meter answered is on the line
  EXPECT_EQ(sim->Received(), "*RC05\r*RC01\r");
  for (const cvsim::TrafficEntry& e : sim->Traffic()) EXPECT_TRUE(e.fromHost) << "nothing answered: " << e.bytes;
  Profile([](cvsim::PlenarProfile& p) { EXPECT_EQ(p.rawLines, (std::vector<std::string>{"*RC05", "*RC01"})); });
  EXPECT_TRUE(dlg->AsciiMemo->toPlainText().isEmpty());
  // The line stays in step for a handshaked exchange.
  dlg->EstatMpegBtn->click();
  EXPECT_TRUE(dlg->EstatMpegEdit->text().startsWith(" LOCK"));

  port.Close();
  dlg->Button2->click();
  dlg->Button4->click();
  EXPECT_EQ(dlg->AsciiMemo->toPlainText(), "Error 0\nError 0");
}

}  // namespace

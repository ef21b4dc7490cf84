#pragma once
// Checks every family's configuration dialog shares, whatever its register map.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AppServices.h"
#include "Clock.h"
#include "Configdlg.h"
#include "Cv3Equip.h"
#include "HostForm.h"
#include "PortTimeScales.h"
#include "Serial.h"
#include "Simulator.h"

// Runs the reading with a click on CCW at the first line it logs (the meter must make it log
// one), then checks that the click changed no button and wrote no register. `exchanged` gives
// the lines the meter received.
inline void ExpectRotaryClickWhileReadingIgnored(TConfigurationDlg& dlg, HostForm& host,
                                                 const std::function<std::vector<std::string>()>& exchanged) {
  int clicks = 0;
  QObject::connect(host.memo, &QPlainTextEdit::textChanged, &dlg, [&] {
    if (clicks++ == 0) dlg.CCWRadioButton->click();
  });
  dlg.AskForOptions();
  EXPECT_GT(clicks, 0);
  EXPECT_TRUE(dlg.CWRadioButton->isChecked());
  EXPECT_FALSE(dlg.CCWRadioButton->isChecked());
  EXPECT_FALSE(dlg.ApplyBtn->isEnabled());
  for (const std::string& l : exchanged()) EXPECT_NE(l.rfind("*I20A0", 0), 0u) << l;
}

// The restart's four seconds on a fake clock pass at once, but not before the meter has heard the
// line `awaited` and is ready for lines again, as a real meter would be well within them. A plain
// fake clock lets the program's wait, its reopening and "*?VE" run before the simulator's thread
// has read "*AA" when that thread is kept from running (a loaded machine): the meter then takes
// them while it switches off, and a restart that the meter confirms reads as unconfirmed.
// `atWait` runs then, before the program opens the port again.
class MeterPacedClock : public cv::FakeClock {
 public:
  explicit MeterPacedClock(cvsim::Simulator& sim) : sim_(sim) {}
  void PumpEvents(int maxBlockMs, bool userInput) override {
    if (!awaited.empty()) {
      const auto heard = [&] {
        bool ready = false;
        sim_.WithProfile([&](cvsim::Profile& p) { ready = p.acceptsLines; });
        const std::vector<std::string> lines = sim_.Lines();
        return ready && std::find(lines.begin(), lines.end(), awaited) != lines.end();
      };
      // Bounded, so that a meter that never hears it fails the row rather than the run.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!heard() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      awaited.clear();
      if (atWait) atWait();
    }
    FakeClock::PumpEvents(maxBlockMs, userInput);
  }
  std::string awaited;
  std::function<void()> atWait;

 private:
  cvsim::Simulator& sim_;
};

// Apply after a confirmed change to CCW, under a meter that restarts and answers, one that
// switches off before it acknowledges the restart and then answers, one that refuses the restart
// and a silent one (last: it leaves the line without XON). "Rotary changed" is logged once and
// only for a meter that answered after the wait; the others get a box and no change logged. The
// dialog has read the options; the restart's four seconds run on a fake clock the meter paces.
// A time-out decides only where the meter keeps silent (the whole silent row, the unacknowledged
// "*AA"); wherever an answer ends the wait, the port has its real time-outs, so that a loaded
// machine cannot turn a late answer into silence.
inline void ExpectApplyConfirmedOnlyByAnAnswer(TConfigurationDlg& dlg, TCv3Equip& equip, cvsim::Simulator& sim,
                                               HostForm& host, cv::RecordingPrompter& prompter) {
  using cvsim::Corvane3Profile;
  const double shortScale = cvtest::kQuickSilenceTimeScale;
  MeterPacedClock clock(sim);
  cv::Clock* const realClock = equip.clock;
  equip.clock = &clock;
  const QString restart = "Switching the equipment off and on so that the new rotary setting takes effect";
  const QString refused =
      "The equipment refused to switch off and on: the new rotary setting takes effect once it is switched off and on by "
      "hand";
  const QString unconfirmed =
      "The equipment did not answer after switching off and on: the restart of the new rotary setting is not confirmed";
  struct Row {
    const char* what;
    std::function<void(Corvane3Profile&, cvsim::Faults&)> set;
    QStringList log;
    QString box;
    std::vector<std::string> sent;
    int restarts;
    double scale;           // the port's time scale for "*AA"
    double scaleAfterWait;  // and after the restart's wait
  } rows[] = {
      {"restarts and answers", [](Corvane3Profile&, cvsim::Faults&) {}, {restart, "Rotary changed"}, "",
       {"*AA", "*?VE"}, 1, 1.0, 1.0},
      {"off before acknowledging, then answers",
       [](Corvane3Profile& p, cvsim::Faults&) { p.restartUnacknowledged = true; }, {restart, "Rotary changed"}, "",
       {"*AA", "*?VE"}, 1, shortScale, 1.0},
      // Refused at every try of the port.
      {"refuses", [](Corvane3Profile& p, cvsim::Faults&) { p.refused = {"*AA"}; }, {restart, refused}, refused,
       {"*AA", "*AA", "*AA"}, 0, 1.0, 1.0},
      {"silent", [](Corvane3Profile&, cvsim::Faults& f) { f.silent = true; }, {restart, unconfirmed}, unconfirmed,
       {"*AA"}, 0, shortScale, shortScale},
  };
  // The port opened again on `scale`, once the meter has answered its wake line.
  const auto reopen = [&](double scale) {
    const size_t wakes = sim.WakeLines();
    equip.port->timeScale = scale;
    ASSERT_TRUE(equip.ReopenPort());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sim.WakeLines() == wakes && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(sim.WakeLines(), wakes) << "the wake line never reached the meter";
  };
  const auto settle = [&] {
    sim.WaitTxIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    sim.SetFaults({});
    sim.WithProfile([](cvsim::Profile& p) {
      auto& meter = static_cast<Corvane3Profile&>(p);
      meter.refused.clear();
      meter.restartUnacknowledged = false;
      meter.restartMs = 0;
      meter.restarts = 0;
    });
    settle();
    dlg.CCWRadioButton->click();
    ASSERT_TRUE(dlg.ApplyBtn->isEnabled());
    ASSERT_NO_FATAL_FAILURE(reopen(row.scale));
    settle();
    clock.atWait = [&] { equip.port->timeScale = row.scaleAfterWait; };
    cvsim::Faults faults;
    sim.WithProfile([&](cvsim::Profile& p) { row.set(static_cast<Corvane3Profile&>(p), faults); });
    sim.SetFaults(faults);
    sim.ClearTraffic();
    host.Clear();
    prompter.shown.clear();
    clock.awaited = "*AA";
    dlg.ApplyBtn->click();
    clock.awaited.clear();
    settle();
    EXPECT_EQ(host.Lines(), row.log);
    if (row.box.isEmpty()) {
      EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text.toStdString();
    } else {
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].text, row.box);
      EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Warning);
    }
    std::vector<std::string> sent;
    for (const std::string& l : sim.Lines())
      if (l != "*") sent.push_back(l);
    EXPECT_EQ(sent, row.sent);
    EXPECT_FALSE(dlg.ApplyBtn->isEnabled());
    sim.WithProfile([&](cvsim::Profile& p) { EXPECT_EQ(static_cast<Corvane3Profile&>(p).restarts, row.restarts); });
  }
  sim.SetFaults({});
  equip.clock = realClock;
  reopen(shortScale);
}

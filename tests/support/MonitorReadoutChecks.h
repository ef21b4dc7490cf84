#pragma once
// What any family's monitor display tells while its simulated meter stops answering part way
// through a cycle, refuses a query or answers garbage, and again once the meter answers; and the
// names its arrow buttons give assistive tools. `f` is the family's fixture (a simulator `sim`,
// `Profile`, `Settle`), the dialog polls that meter.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppServices.h"
#include "HostForm.h"
#include "Monidlg.h"
#include "Simulator.h"

namespace cvtest {

inline QStringList MonitorDisplay(const TMonitorDlg& dlg) { return dlg.DisplayMemo->toPlainText().split('\n'); }

// The meter as after its cable is plugged in again: answering, and ready for a line.
template <class Fixture>
void MeterBack(Fixture& f) {
  f.sim->UpdateFaults([](cvsim::Faults& faults) {
    faults.silent = false;
    faults.failAtLine = 0;
  });
  f.sim->SendXon();
  f.Settle();
}

template <class Fixture>
void ExpectReadoutFollowsTheMeter(Fixture& f, TMonitorDlg& dlg) {
  const auto cycle = [&] {
    dlg.ReceiveAll();
    EXPECT_TRUE(dlg.TimerToReceiveAll->isActive()) << "polling goes on";
    dlg.TimerToReceiveAll->stop();
  };
  const QString noAnswer = "No answer from the equipment";

  // A row of a meter that stops answering: its silent waits at the quick scale.
  f.QuickSilence();
  // Silent from the first query on: nothing was read, and the display says only that.
  f.sim->UpdateFaults([](cvsim::Faults& faults) { faults.silent = true; });
  cycle();
  EXPECT_EQ(MonitorDisplay(dlg), QStringList{noAnswer});
  MeterBack(f);

  cycle();
  const QStringList live = MonitorDisplay(dlg);
  ASSERT_GE(live.size(), 3) << live.join('\n').toStdString();
  ASSERT_TRUE(live[0].isEmpty()) << live.join('\n').toStdString();
  const QString frequency = "   " + dlg.FreqEdit->text().trimmed() + " MHz";
  ASSERT_TRUE(live[2].endsWith(frequency)) << live[2].toStdString();
  const QString freqEdit = dlg.FreqEdit->text();

  struct Row {
    const char* what;
    std::function<void(cvsim::Faults&)> fault;
    const char* badQuery;  // answered "*XX" instead, or nullptr
    QString told;
    int cycles;            // failed cycles in a row
  };
  std::vector<Row> rows = {
      {"silent part way through a cycle",
       [](cvsim::Faults& x) {
         x.failPrefix = "*?LV";
         x.failAtLine = 1;
         x.failRefuses = false;
       },
       nullptr, noAnswer, 3},
      {"silent after the reading, at the frequency",
       [](cvsim::Faults& x) {
         x.failPrefix = "*?FR";
         x.failAtLine = 1;
         x.failRefuses = false;
       },
       nullptr, noAnswer, 1},
      {"the measure type refused",
       [](cvsim::Faults& x) {
         x.failPrefix = "*?ME";
         x.failAtLine = 1;
         x.failRefuses = true;
       },
       nullptr, "Query refused by the equipment", 1},
      {"a garbled reading", nullptr, "*?LV", "Bad answer from the equipment", 2},
  };
  // Tuned by channel, the plan and channel queries end the cycle: their silence or refusal is
  // told as such, not as an answer the equipment gave.
  if (live.size() > 3) {
    rows.push_back({"silent at the active plan's query",
                    [](cvsim::Faults& x) {
                      x.failPrefix = "*?SC";
                      x.failAtLine = 1;
                      x.failRefuses = false;
                    },
                    nullptr, noAnswer, 1});
    rows.push_back({"the channel's query refused",
                    [](cvsim::Faults& x) {
                      x.failPrefix = "*?CI";
                      x.failAtLine = 1;
                      x.failRefuses = true;
                    },
                    nullptr, "Query refused by the equipment", 1});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (int i = 0; i < r.cycles; ++i) {
      if (r.fault) f.sim->UpdateFaults(r.fault);
      if (r.badQuery) f.Profile([&](auto& p) { p.fixedReplies[r.badQuery] = "*XX=+1F4"; });
      cycle();
      QStringList stale = live;
      stale[0] = r.told;
      // The figure and its units are gone; the frequency stays where it stood.
      stale[2] = QString(live[2].size() - frequency.size(), ' ') + frequency;
      EXPECT_EQ(MonitorDisplay(dlg), stale) << "cycle " << i;
      EXPECT_EQ(dlg.FreqEdit->text(), freqEdit) << "the edit the person tunes with keeps its frequency";
    }
    if (r.badQuery) f.Profile([&](auto& p) { p.fixedReplies.erase(r.badQuery); });
    MeterBack(f);
    cycle();
    EXPECT_EQ(MonitorDisplay(dlg), live) << "the live reading is back by itself";
  }
}

// A cable that doubles one byte of the level reply ("*LV=+1F4" comes "*LV=+11F4"): the monitor
// never shows a figure the meter did not measure. Damaged once, the reply is asked for again and
// the reading shown whole; damaged at every answer, the display says the answer was bad, keeps no
// figure, and the log tells it once however many polls follow.
template <class Fixture>
void ExpectADamagedReadingIsNeverShown(Fixture& f, TMonitorDlg& dlg, HostForm& host) {
  const auto cycle = [&] {
    dlg.ReceiveAll();
    dlg.TimerToReceiveAll->stop();
  };
  cycle();
  const QStringList live = MonitorDisplay(dlg);
  ASSERT_GE(live.size(), 3) << live.join('\n').toStdString();
  ASSERT_TRUE(live[0].isEmpty()) << live.join('\n').toStdString();
  const QString frequency = "   " + dlg.FreqEdit->text().trimmed() + " MHz";

  f.sim->ClearTraffic();
  f.sim->UpdateFaults([](cvsim::Faults& x) {
    x.cable = cvsim::Faults::Cable::DoubleByte;
    x.cablePrefix = "*?LV";
    x.cableByte = 5;
    x.cableAtLine = 1;
  });
  cycle();
  EXPECT_EQ(MonitorDisplay(dlg), live) << "the reply asked for again came whole";
  int asked = 0;
  for (const std::string& line : f.sim->Lines()) asked += line == "*?LV";
  EXPECT_EQ(asked, 2);

  host.Clear();
  f.sim->UpdateFaults([](cvsim::Faults& x) { x.cableAtLine = 0; });
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    cycle();
    QStringList stale = live;
    stale[0] = "Bad answer from the equipment";
    stale[2] = QString(live[2].size() - frequency.size(), ' ') + frequency;
    EXPECT_EQ(MonitorDisplay(dlg), stale);
  }
  EXPECT_EQ(host.Lines().count("Bad answer when asking for measurement value:"), 1) << host.Lines().join('\n').toStdString();

  f.sim->UpdateFaults([](cvsim::Faults& x) { x.cable = cvsim::Faults::Cable::None; });
  cycle();
  EXPECT_EQ(MonitorDisplay(dlg), live);
}

// A cable that doubles the first digit in the reply to a channel step's "*?SC" or "*?CH" ("*SC01"
// comes "*SC001", which a read by position took as plan 00): asked again, the step selects the
// channel the clean line gives; damaged at every answer (channel 2 active by then), the step is
// told with what came and no channel is selected. The fixture's meter holds plan 1 of three
// channels.
template <class Fixture>
void ExpectADamagedChannelStepIsAskedAgainThenTold(Fixture& f, TMonitorDlg& dlg, HostForm& host) {
  f.Profile([](auto& p) {
    using Plan = typename std::remove_reference_t<decltype(p)>::StoredPlan;
    p.plans[1] = Plan{"UHF", 'T', 0, 1, {}, {{"C20", 0x27DB, 0, {}}, {"C21", 0x287B, 0, {}}, {"C22", 0x291B, 0, {}}}};
    p.activePlan = 1;
    p.activeChannel = 1;
    p.tuneByChannel = true;
  });
  dlg.Poller().channelMode = true;
  struct Stepped {
    std::vector<std::string> selected;  // the "*CH" lines the meter received
    int asked = 0;                      // how often the damaged query was asked
  };
  const auto step = [&](bool up, const std::string& query) {
    f.sim->ClearTraffic();
    host.Clear();
    dlg.ChannelUpDownClick(up);
    dlg.TimerToReceiveAll->stop();
    EXPECT_TRUE(dlg.ChannelUpDown->isEnabled());
    Stepped got;
    for (const std::string& line : f.sim->Lines()) {
      if (line.rfind("*CH", 0) == 0) got.selected.push_back(line);
      got.asked += line == query;
    }
    return got;
  };
  struct Row {
    const char* query;
    const char* damaged;
    const char* told;
  } rows[] = {{"*?SC", "*SC001", "Error when asking for active plan:"}, {"*?CH", "*CH002", "Error when asking channel:"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.query);
    f.sim->UpdateFaults([&](cvsim::Faults& x) {
      x.cable = cvsim::Faults::Cable::DoubleByte;
      x.cablePrefix = r.query;
      x.cableByte = 3;
      x.cableAtLine = 1;
    });
    Stepped got = step(true, r.query);
    EXPECT_EQ(got.selected, std::vector<std::string>{"*CH02"});
    EXPECT_EQ(got.asked, 2);
    EXPECT_TRUE(host.Lines().isEmpty()) << host.Lines().join('\n').toStdString();

    f.sim->UpdateFaults([](cvsim::Faults& x) { x.cableAtLine = 0; });
    got = step(false, r.query);
    EXPECT_TRUE(got.selected.empty()) << "no channel is selected from a damaged reply";
    EXPECT_EQ(got.asked, 3);
    EXPECT_EQ(host.Lines(), (QStringList{r.told, r.damaged}));
    f.sim->UpdateFaults([](cvsim::Faults& x) { x.cable = cvsim::Faults::Cable::None; });
    EXPECT_EQ(step(false, r.query).selected, std::vector<std::string>{"*CH01"}) << "the clean line steps back";
  }
}

// The meter goes away while the monitor polls (its pseudo-terminal closes, and nothing is on its
// path): the display says so at every cycle and one box tells why, however many cycles fail.
// A new meter on the same path is read at the next cycle, with no further box.
template <class Fixture>
void ExpectReadoutReachesTheMeterThatCameBack(Fixture& f, TMonitorDlg& dlg, const cv::RecordingPrompter& prompter) {
  const auto cycle = [&] {
    dlg.ReceiveAll();
    EXPECT_TRUE(dlg.TimerToReceiveAll->isActive()) << "polling goes on";
    dlg.TimerToReceiveAll->stop();
  };
  cycle();
  ASSERT_TRUE(MonitorDisplay(dlg).value(0).isEmpty()) << MonitorDisplay(dlg).join('\n').toStdString();
  const size_t boxes = prompter.shown.size();
  f.sim->Stop();
  for (int i = 0; i < 3; ++i) {
    cycle();
    EXPECT_EQ(MonitorDisplay(dlg).value(0), "No answer from the equipment") << "cycle " << i;
  }
  ASSERT_EQ(prompter.shown.size(), boxes + 1);
  EXPECT_TRUE(prompter.shown.back().text.contains("is not there")) << prompter.shown.back().text.toStdString();
  ASSERT_NO_FATAL_FAILURE(f.ReplaceSim());
  cycle();
  const QStringList live = MonitorDisplay(dlg);
  EXPECT_TRUE(live.value(0).isEmpty()) << live.join('\n').toStdString();
  EXPECT_GE(live.size(), 3);
  EXPECT_EQ(prompter.shown.size(), boxes + 1);
}

// Every arrow button of the dialog has a name of its own for assistive tools.
inline void ExpectMonitorArrowsNamed(const TMonitorDlg& dlg) {
  const QList<QToolButton*> arrows = dlg.findChildren<QToolButton*>();
  EXPECT_EQ(arrows.size(), 4);
  QSet<QString> names;
  for (const QToolButton* b : arrows) {
    SCOPED_TRACE(b->parentWidget()->objectName().toStdString() + "." + b->objectName().toStdString());
    EXPECT_FALSE(b->accessibleName().trimmed().isEmpty());
    names.insert(b->accessibleName());
  }
  EXPECT_EQ(names.size(), arrows.size()) << "each arrow is told apart from the others";
  EXPECT_EQ(dlg.FreqUpDown->findChild<QToolButton*>("Up")->accessibleName(), "Frequency up");
  EXPECT_EQ(dlg.ChannelUpDown->findChild<QToolButton*>("Down")->accessibleName(), "Previous channel");
}

}  // namespace cvtest

#pragma once
// A family's data logger reading a slow line while a person presses Close, Esc or the close box
// (MeterWaitChecks.h): Receive Names, pressed as the meter takes the fifth memory's query, and
// Receive Data, pressed as it takes the third value's. A healthy meter gives every name and value
// and the logger stays; a meter that stops there is given up once the logger says it waits for
// it, and the logger ends.
#include <QPushButton>
#include <functional>
#include <memory>

#include "AppServices.h"
#include "Datalogdlg.h"
#include "HostForm.h"
#include "MeterWaitChecks.h"

namespace cvtest {

enum class LoggerRead { Names, Data };
// Where the person presses: as the meter takes a query, or as it answers the last query before the
// read lets the window paint between two memories or test points (the fourth memory's status, the
// fourth value of the first test point). There the press is held as in a wait: dropped as the meter
// answers on, acting once a meter that falls silent at the next query has been told silent.
enum class LoggerPress { AtAQuery, BetweenItems };

// `on` is the family's SimOn on a slow line (its profile a Corvane3Profile or one derived from it),
// `host` the host's log; `make` opens the family's logger, with no printer installed.
template <class S>
void ExpectLoggerReadTakesPressesOnlyOnASilentMeter(LoggerRead read, S& on, HostForm& host,
                                                    const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
                                                    LoggerPress where = LoggerPress::AtAQuery) {
  const bool between = where == LoggerPress::BetweenItems;
  // Few values to download, so that a whole download is quick even on a slow line: memories 1 to
  // 4 at test points 1 and 2.
  auto fewValues = [&] {
    on.Profile([](auto& p) {
      for (int n = 1; n <= 99; ++n) p.loggerMemories[n - 1].selected = n <= 4;
      for (int n = 1; n <= 99; ++n) p.loggerTPSelected[n - 1] = n <= 2;
    });
  };
  fewValues();
  cv::RecordingPrompter prompter;
  std::unique_ptr<TDataLoggerDlg> dlg;
  auto button = [&](const char* name) { return dlg->findChild<QPushButton*>(name); };
  TransferUnderPress t;
  t.fresh = [&] {
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(on, 0.25));
    host.Clear();
    prompter.shown.clear();
  };
  // Without a printer no sheet opens after a download.
  int sheets = 0;
  auto fresh = [&] {
    dlg = make();
    dlg->runViewer = [&] { ++sheets; };
    dlg->show();
    dlg->activateWindow();
  };
  t.close = [&] { return button("CloseDataLogBtn"); };
  t.sim = [&]() -> cvsim::Simulator& { return *on.sim; };
  t.log = [&] { return host.Lines(); };
  t.scale = 0.25;
  if (read == LoggerRead::Names) {
    t.open = [&] {
      fresh();
      return static_cast<QDialog*>(dlg.get());
    };
    t.start = [&] { return button("ReceiveNamesBtn"); };
    t.completed = [&] { return dlg->Logger().namesReceived; };
    t.pressAfter = between ? "*?DSM" : "*?SR";
    t.pressAt = between ? 4 : 5;
    // Memory 5's ask, after the 4th flag: on a line that shows no doubt each record is asked once.
    if (between) t.silentAt = "*?SR", t.silentAtLine = 4 + 1;
  } else {
    // The names are read before, as the person would: a logger still on screen keeps them.
    t.open = [&] {
      if (!dlg || !dlg->isVisible() || !dlg->Logger().namesReceived) {
        fresh();
        button("ReceiveNamesBtn")->click();
        EXPECT_TRUE(dlg->Logger().namesReceived);
        host.Clear();
      }
      return static_cast<QDialog*>(dlg.get());
    };
    t.start = [&] { return button("ReceiveDataBtn"); };
    t.completed = [&] { return host.Lines().contains("DataLogger done"); };
    t.pressAfter = "*?DL";
    t.pressAt = between ? 4 : 3;
    if (between) t.silentAt = "*?DL", t.silentAtLine = 5;
    // Every stopped run ends the logger, and the next reads the 99 names again: on the family's
    // own line that takes a moment, on the slow one most of a minute each.
    t.stoppedLine = [&] {
      dlg.reset();
      ASSERT_NO_FATAL_FAILURE(on.NormalLine());
      fewValues();
    };
  }
  ExpectTransferTakesPressesOnlyOnASilentMeter(t);
  EXPECT_EQ(sheets, 0);
  dlg.reset();
}

}  // namespace cvtest

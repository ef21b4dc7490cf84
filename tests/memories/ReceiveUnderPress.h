#pragma once
// A family's memory editor receiving the meter's 99 memories over a slow line while a person
// presses Close, Esc or the close box as the meter takes the fifth query (MeterWaitChecks.h): a
// healthy meter gives every memory and the editor stays; one that stops there is given up once the
// editor says it waits for it, and the editor ends.
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>

#include "Memdlg.h"
#include "MeterWaitChecks.h"

namespace memtest {

// `on` is the family's SimOn on a slow line, `rig` its editor rig (host log and prompter); `make`
// opens the family's editor form, kept in `d`.
template <class S, class R>
void ExpectReceiveTakesPressesOnlyOnASilentMeter(S& on, R& rig, const std::function<std::unique_ptr<TMemoryDlg>()>& make) {
  std::unique_ptr<TMemoryDlg> d;
  cvtest::TransferUnderPress t;
  t.fresh = [&] {
    ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(on, 0.25));
    rig.host.Clear();
    rig.prompter.shown.clear();
  };
  t.open = [&] {
    d = make();
    d->show();
    d->activateWindow();
    return static_cast<QDialog*>(d.get());
  };
  t.start = [&] { return d->ReceiveBtn; };
  t.close = [&] { return d->CloseBtn; };
  t.completed = [&] { return rig.Logged("Receiving memories complete") && d->MemoryListBox->count() == 99; };
  t.sim = [&]() -> cvsim::Simulator& { return *on.sim; };
  t.log = [&] { return rig.host.Lines(); };
  t.pressAfter = "*?SR";
  t.pressAt = 5;
  t.scale = 0.25;
  t.seconds = 90;
  cvtest::ExpectTransferTakesPressesOnlyOnASilentMeter(t);
  d.reset();
}

}  // namespace memtest

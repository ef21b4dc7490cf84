#pragma once
// A wait on the meter is one seam for every tool. While the meter keeps an exchange waiting, the
// tool's window paints and text typed into the field being edited shows. The meter is silent only
// once the program's line has left the port and no byte comes in; after about two seconds of that
// silence the dialog shows what it waits for over its bottom, and Close, Esc and the close box give
// the exchange up (it fails, as the caller's failure path tells) and then end the tool. Pressed
// earlier (or during the program's own pauses) they are held: they act when the notice shows and go
// when the meter answers first, unless Close was on (a tool that talks to the meter with its Close
// on, as the monitor polls): then they click Close once the wait is over. A give-up that would leave the meter unusable is asked first.
// Nothing else the person does acts, during the wait or after it.
#include <functional>

class QAbstractButton;
class QDialog;
class TEquip;

namespace cv {

// For `dialog`'s life the waits on `equipment`'s port run so; `close` is the button that ends the
// tool (its Close or Cancel), pressed once the given-up exchange has unwound and the button is
// on again. Nothing without a port.
void WaitOnMeter(QDialog& dialog, QAbstractButton& close, TEquip& equipment);
// The same for a tool that has no Close, only its close box (and Esc): it ends rejected once the
// given-up exchange has unwound.
void WaitOnMeter(QDialog& dialog, TEquip& equipment);

// What a tool whose run lets its own controls act between exchanges asks of the waits besides.
struct MeterWaitOptions {
  // The tool's Stop: pressed during a wait (a click, or Space on it) while `stops` says there is
  // a run to stop and the meter's silence is told, it gives the exchange up and is pressed there,
  // inside the wait, and the tool stays open. Every exchange of the unwinding run fails at once;
  // once the window's event loop is back, the meter is asked again as before. Pressed earlier in
  // a wait it is held: pressed as the meter answers (nothing is given up, the run ends between
  // two exchanges), or giving the wait up once its silence is told. Pressed during the tool's own
  // pause, it is pressed there and gives nothing up.
  QAbstractButton* stop = nullptr;
  std::function<bool()> stops;
  // The notice's line naming the stop, and the log line of a wait it gave up (%s: what was
  // awaited), as message ids; 0: the ones that name Stop.
  int stopNoticeText = 0;
  int stopGivenUpLine = 0;
};
void WaitOnMeter(QDialog& dialog, QAbstractButton& close, TEquip& equipment, const MeterWaitOptions& options);

// Lets the tool's window paint between two exchanges of its run, as its waits on the meter do: a
// pause of no length served by the seam (the tool's Stop or Cancel acts, a leave is held for the
// meter's silence, nothing else acts). A tool that installed no seam is not served at all.
void ServeWindow(const TEquip& equipment);

// How long the meter stays silent, on its time, before the dialog says what it waits for and a
// leave gives the wait up.
constexpr int kShowWaitAfterMs = 2000;
// The name of the line that says it.
inline constexpr const char* kMeterWaitNoticeName = "MeterWaitNotice";
// The name of the line a tool that stays after a give-up shows.
inline constexpr const char* kMeterGivenUpNoticeName = "MeterGivenUpNotice";

}  // namespace cv

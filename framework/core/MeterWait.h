#pragma once
// A wait on the meter is one seam for every tool. While the meter keeps an exchange waiting, the
// tool's window paints, text typed into the field being edited shows, and Close, Esc and the close
// box give the exchange up (it fails, as the caller's failure path tells) and then end the tool.
// Nothing else the person does acts, during the wait or after it. A wait that lasts shows what it
// waits for over the bottom of the dialog.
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
  // a run to stop, it gives the exchange up and is pressed there, inside the wait, and the tool
  // stays open. Every exchange of the unwinding run fails at once; once the window's event loop
  // is back, the meter is asked again as before.
  QAbstractButton* stop = nullptr;
  std::function<bool()> stops;
  // false: the tool's own pauses (TEquip::Wait) keep letting its controls act, as they did
  // before the seam; only the waits on the port are served.
  bool servesPauses = true;
};
void WaitOnMeter(QDialog& dialog, QAbstractButton& close, TEquip& equipment, const MeterWaitOptions& options);

// How long a wait lasts, on the meter's time, before the dialog says what it waits for.
constexpr int kShowWaitAfterMs = 2000;
// The name of the line that says it.
inline constexpr const char* kMeterWaitNoticeName = "MeterWaitNotice";

}  // namespace cv

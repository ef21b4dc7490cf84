#pragma once
// Time as the tools see it. Waits that pump the message loop and pauses that do not both go
// through a Clock, so a test can run a whole sweep or script on a fake clock in milliseconds.
#include <QEventLoop>
#include <cstdint>

namespace cv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;  // monotonic milliseconds
  virtual void SleepMs(int ms) = 0;   // blocks without letting the message loop run
  // Lets the message loop run once, then blocks for at most maxBlockMs (a slice of the caller's
  // remaining wait) so that a pumped wait neither spins a core nor overshoots its end. Without
  // userInput only paint, timer and other non-input events run: nothing the user clicks can start
  // a second exchange in the middle of one.
  virtual void PumpEvents(int maxBlockMs = 0, bool userInput = true) = 0;
};

// steady_clock, real sleeps, QCoreApplication::processEvents.
Clock& SystemClock();

// While a filter that takes every input of the application is installed (a served wait's), the
// pumps without user input let it through to that filter: skipped, the window system's
// connection keeps it until its next new event comes (on the glib dispatcher), so a click made
// in a quiet pause would reach nobody until the mouse moved. By scope.
class PumpInputToFilter {
 public:
  PumpInputToFilter();
  ~PumpInputToFilter();
  PumpInputToFilter(const PumpInputToFilter&) = delete;
  PumpInputToFilter& operator=(const PumpInputToFilter&) = delete;

 private:
  bool was;
};
// The flags of a pump's pass: the person's input only with `userInput`, or under a
// PumpInputToFilter.
QEventLoop::ProcessEventsFlags PumpFlags(bool userInput);
// One pass of a pump with `flags` (for at most `maxTimeMs`, when given). Where they hold the
// person's input back, a screen reader's press, which is no input event and would act inside the
// pass, is refused (PressesRefused).
void PumpPass(QEventLoop::ProcessEventsFlags flags, int maxTimeMs = -1);

// Virtual time: SleepMs advances it at once; PumpEvents processes pending events and then
// advances by pumpStepMs, so a pumped wait ends after (ms / pumpStepMs) passes.
class FakeClock : public Clock {
 public:
  int64_t NowMs() const override { return now; }
  void SleepMs(int ms) override;
  void PumpEvents(int maxBlockMs = 0, bool userInput = true) override;
  void Advance(int64_t ms) { now += ms; }

  int64_t now = 0;
  int pumpStepMs = 10;
  bool processEvents = true;
  int64_t sleptMs = 0;   // total of SleepMs calls
  int64_t pumpedMs = 0;  // total time advanced by PumpEvents
  int pumps = 0;         // PumpEvents calls
  int inputPumps = 0;    // of them, the calls that let user input run
};

}  // namespace cv

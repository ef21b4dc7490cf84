#include "Clock.h"

#include <QCoreApplication>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "PressGate.h"

namespace cv {
namespace {
class SystemClockImpl : public Clock {
 public:
  int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void SleepMs(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  // The pump of the program's own waits. Inside a tool's seam (TEquip::Wait) and on the TV
  // MIRELTO link it runs without the person's input, which waits in the window system; once the
  // seam serves the window, its pass lets that input through to the seam's filter alone
  // (PumpInputToFilter), where Stop acts and the rest is held. With `userInput` it serves a wait
  // that no tool runs under (the terminal's console, the main window's own pauses), where input
  // is the person's to give.
  void PumpEvents(int maxBlockMs, bool userInput) override {
    PumpPass(PumpFlags(userInput), 5);
    // Slices of 10 ms keep the window responsive at well under 1% of a core.
    if (maxBlockMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(maxBlockMs, 10)));
  }
};
}  // namespace

namespace {
// Kept on the application itself: the host and each plug-in carry their own copy of this code.
constexpr const char* kInputToFilterProperty = "cvPumpInputToFilter";
}  // namespace

PumpInputToFilter::PumpInputToFilter() {
  QCoreApplication* app = QCoreApplication::instance();
  was = app && app->property(kInputToFilterProperty).toBool();
  if (app) app->setProperty(kInputToFilterProperty, true);
}

PumpInputToFilter::~PumpInputToFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kInputToFilterProperty, was);
}

QEventLoop::ProcessEventsFlags PumpFlags(bool userInput) {
  QCoreApplication* app = QCoreApplication::instance();
  const bool through = userInput || (app && app->property(kInputToFilterProperty).toBool());
  return through ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

void PumpPass(QEventLoop::ProcessEventsFlags flags, int maxTimeMs) {
  std::optional<PressesRefused> refused;
  if (flags & QEventLoop::ExcludeUserInputEvents) refused.emplace();
  if (maxTimeMs >= 0)
    QCoreApplication::processEvents(flags, maxTimeMs);
  else
    QCoreApplication::processEvents(flags);
}

Clock& SystemClock() {
  static SystemClockImpl clock;
  return clock;
}

void FakeClock::SleepMs(int ms) {
  if (ms > 0) {
    now += ms;
    sleptMs += ms;
  }
}

void FakeClock::PumpEvents(int, bool userInput) {
  ++pumps;
  if (userInput) ++inputPumps;
  // The tests' stand-in for the real pump above, with its rule: the person's input only where no
  // tool's seam runs the wait.
  if (processEvents && QCoreApplication::instance())
    PumpPass(PumpFlags(userInput));
  now += pumpStepMs;
  pumpedMs += pumpStepMs;
}

}  // namespace cv

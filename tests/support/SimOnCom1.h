#pragma once
// A simulated instrument of profile P on a pseudo-terminal that "COM1" leads to, and the port
// that reaches it at the family's line rate. For tests that link cvsim; a fixture derives from it
// beside ::testing::Test, so the port and the simulator outlive the fixture's own members (the
// equipment object using the port). SimOnCom1 is the CORVANE-3 at 19200 baud.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "PortMap.h"
#include "PortTimeScales.h"
#include "Serial.h"
#include "SerialDevice.h"
#include "Simulator.h"

template <class P, int Baud>
struct SimOn {
  std::unique_ptr<cvsim::Simulator> sim;
  TSerial port{0};
  int baud = Baud;
  size_t wakeLinesBeforeOpen = 0;  // the instrument's count when SettleAndOpen last opened
  cvsim::SimOptions simOptions;    // StartSim's, which ReplaceSim's instrument gets too
  // The instrument answers in the other forms its family's Parts allow (set before StartSim; a
  // fixture parametrized over AnswerWays runs its rows both ways).
  bool otherForms = false;
  // The port's time scale from StartSim on: a transfer's, unless the row chose QuickSilence().
  double simTimeScale = cvtest::kTransferTimeScale;

  ~SimOn() { cv::SetPortPaths({}); }

  // Call under ASSERT_NO_FATAL_FAILURE: a simulator that cannot start fails the test. A test
  // may hand in a profile of its own making (of type P) and simulator options.
  void StartSim(std::unique_ptr<P> profile = nullptr, cvsim::SimOptions options = {}) {
    if (otherForms) options.otherForms = true;
    simOptions = options;
    sim = std::make_unique<cvsim::Simulator>(profile ? std::move(profile) : std::make_unique<P>(), options);
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    wakeLinesBeforeOpen = 0;
    unsetenv("CV_PORT_COM1");
    cv::SetPortPaths({{1, sim->Path()}});
    port.timeScale = simTimeScale;
  }
  // For a row whose point is an instrument that does not answer (silent, switched off, unplugged)
  // or a wait out to its bound, so its 12 empty reads cost 480 ms and not 3.6 s. The port takes
  // the scale at once, open or not, and keeps it over a later StartSim; a row that also runs a
  // whole transfer on an answering instrument risks a loaded machine's pause ending it early.
  void QuickSilence() { UseTimeScale(cvtest::kQuickSilenceTimeScale); }
  // Back to a transfer's scale, for a row that made the instrument fall silent at a moment of its
  // own choosing and goes on with a whole transfer.
  void TransferScale() { UseTimeScale(cvtest::kTransferTimeScale); }
  void UseTimeScale(double scale) {
    simTimeScale = scale;
    port.timeScale = scale;
    if (port.IsOpen()) cv::SerialSetTimeouts(port.handle, port.timeouts, port.timeScale);
  }
  // The instrument goes away (its process ends, so its pseudo-terminal closes and its path leads
  // nowhere) and a new one comes on the same path, as a re-plugged adapter gets the same device
  // path. Nothing tells the program: its handle of the old line is simply dead. Call under
  // ASSERT_NO_FATAL_FAILURE.
  void ReplaceSim(std::unique_ptr<P> profile = nullptr) {
    cvsim::SimOptions options = simOptions;
    options.linkPath = sim->Path();
    std::string folder = sim->ReleaseLinkFolder();
    sim->Stop();
    sim = std::make_unique<cvsim::Simulator>(profile ? std::move(profile) : std::make_unique<P>(), options);
    sim->AdoptLinkFolder(std::move(folder));
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    wakeLinesBeforeOpen = 0;
  }
  // A slow line from now on: a new instrument paced at `rate`, and the port closed, to be opened
  // afresh at that rate by the next SettleAndOpen. Call under ASSERT_NO_FATAL_FAILURE.
  void SlowLine(int rate) {
    baud = rate;
    simOptions.baud = rate;
    ReplaceSim();
    port.Close();
  }
  // The family's own line again after a SlowLine: a new instrument, not paced, and the port
  // closed, to be opened afresh at the family's rate. Call under ASSERT_NO_FATAL_FAILURE.
  void NormalLine() {
    baud = Baud;
    simOptions.baud = 0;
    ReplaceSim();
    port.Close();
  }
  // Lets every line the program wrote be answered and every byte the instrument sent reach the
  // port, so the next open discards it: the instrument announces XON after each line, and one
  // left in the line would pair with the next command (the handshake of a wake line taken for a
  // command's, its empty line for the command's reply).
  void Settle() {
    sim->WaitTxIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Waits until the instrument has received the wake line the port's set-up writes (a few seconds
  // at most, so a loaded machine does not race it), then settles: traffic cleared after this holds
  // no late "*". The wake line counted is one that came after SettleAndOpen's opening: an
  // equipment object's construction opens, wakes and closes the port before, and its wake lines
  // must not stand for the one still on its way.
  void SettleAfterWakeLine() {
    ASSERT_TRUE(WaitUntil([&] { return sim->WakeLines() > wakeLinesBeforeOpen; }))
        << "the wake line never reached the instrument";
    Settle();
  }
  // Polls `done` for a few seconds at most, so that a loaded machine does not race it.
  template <class F>
  static bool WaitUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
  // The line is free once every earlier opening of it is closed (an equipment object's
  // construction opens and closes it), as the system reports it at the moment of asking: the port
  // then opens on a device that no descriptor of ours still holds, whatever the machine's load. A
  // refusal all the same is tried again for a few seconds, each one's reason kept: told on the
  // test's output when a later try opened the port, in the failure when none did.
  void SettleAndOpen() {
    port.Close();
    ASSERT_TRUE(WaitUntil([&] { return sim->Holders() == 0; }))
        << "an earlier opening of the line was never seen closed (" << sim->Holders() << " open)";
    // Answered while the line is known closed, the lines of the earlier opening go nowhere.
    Settle();
    wakeLinesBeforeOpen = sim->WakeLines();
    std::string refusals;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      errno = 0;
      if (port.OpenConfigured(baud, 8, 0, 0)) break;
      const int error = errno;
      refusals += OpenFailure(error) + " with " + std::to_string(sim->Holders()) + " other opening(s) of the line\n";
      ASSERT_LT(std::chrono::steady_clock::now(), end) << refusals;
      port.Close();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!refusals.empty()) std::cerr << "[ NOTE     ] the port opened at a later try; refused before:\n" << refusals;
  }
  // Why the port did not open, for a failure's message: the reason the program would tell, or
  // that the device took the handle but refused the line's settings, and the system's error.
  std::string OpenFailure(int error) const {
    std::string why = port.IsOpen() ? "the device opened but refused the line settings" : port.OpenReason();
    if (why.empty()) why = "no reason given";
    return "the port did not open: " + why + " (errno " + std::to_string(error) + ": " + std::strerror(error) +
           "; instrument line " + sim->Path() + ")";
  }
  template <class F>
  void Profile(F f) {
    sim->WithProfile([&](cvsim::Profile& p) { f(static_cast<P&>(p)); });
  }
};

using SimOnCom1 = SimOn<cvsim::Corvane3Profile, 19200>;

// The two ways an instrument answers, for INSTANTIATE_TEST_SUITE_P(..., AnswerWays(), AnswerWayName):
// in the simulator's usual forms, and in the other forms the family's Parts allow.
inline auto AnswerWays() { return ::testing::Bool(); }
inline std::string AnswerWayName(const ::testing::TestParamInfo<bool>& way) {
  return way.param ? "OtherForms" : "UsualForms";
}
// A fixture whose instrument (its `otherForms`, read by its SetUp) answers the way the parameter
// says: `using LoggerBothWays = BothWays<LoggerSim>;` then TEST_P(LoggerBothWays, ...).
template <class Fixture>
class BothWays : public Fixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    this->otherForms = GetParam();
    Fixture::SetUp();
  }
};

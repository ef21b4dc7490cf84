// The CORVANE-3 spectrum analyser while the meter keeps its sweep waiting: Close, Esc and the
// close box end it, Stop ends the sweep and leaves the dialog open (tests/support/SpectrumWaitChecks.h).
#include "Cv3Equip.h"
#include "SimOnCom1.h"
#include "Specdlg.h"
#include "SpectrumWaitChecks.h"

namespace {

class Spectrum3Wait : public SpectrumWaitOnSim<SimOnCom1, TCv3Equip> {
 protected:
  std::unique_ptr<QDialog> MakeDialog() override { return std::make_unique<TSpectrumDlg>(&host.form, equip.get()); }
};

TEST_F(Spectrum3Wait, LeavingASilentMeterEndsTheToolAtOnce) { ExpectLeavingASilentMeterEndsTheTool(); }

TEST_F(Spectrum3Wait, LeavingASilentMeasurementEndsTheToolAtOnce) { ExpectLeavingASilentMeasurementEndsTheTool(); }

TEST_F(Spectrum3Wait, PressesHeldInAMeasurementActNotAfterIt) { ExpectPressesHeldInAMeasurementActNotAfterIt(); }

TEST_F(Spectrum3Wait, StopOnASilentMeterStopsTheSweepAndKeepsTheTool) { ExpectStopOnASilentMeterStopsTheSweep(); }

TEST_F(Spectrum3Wait, APressInTheSettlePauseWaitsForTheMetersSilence) {
  ExpectAPressDuringASweepWaitsForTheMetersSilence();
}

TEST_F(Spectrum3Wait, StopInTheSettlePauseEndsTheRunAndGivesNothingUp) { ExpectStopInTheSettlePauseEndsTheRun(); }

TEST_F(Spectrum3Wait, StopOnALateButAnsweringMeterEndsTheRunBetweenPoints) {
  ExpectStopOnALateMeterEndsTheRunBetweenPoints();
}

TEST_F(Spectrum3Wait, StopAsALateMeterTakesTheModeEndsTheRunAfterTheFirstPoint) {
  ExpectStopAsALateMeterTakesTheModeEndsTheRunAfterTheFirstPoint();
}

TEST_F(Spectrum3Wait, StopAtAnyMomentOfASlowSweepEndsItBetweenPoints) {
  ExpectStopAtAnyMomentOfASlowSweepEndsItBetweenPoints();
}

TEST_F(Spectrum3Wait, APressAsAPointIsDrawnWaitsForTheMetersSilence) {
  ExpectAPressAsAPointIsDrawnWaitsForTheMetersSilence();
}

TEST_F(Spectrum3Wait, ALeaveHeldAtTheSweepsEndActsNot) { ExpectALeaveHeldAtTheSweepsEndActsNot(); }

TEST_F(Spectrum3Wait, LeavingInThePauseBetweenSnapshotsKeepsTheSeries) {
  ExpectLeavingInThePauseBetweenSnapshotsActsNot();
}

TEST_F(Spectrum3Wait, StopInThePauseBetweenSnapshotsEndsTheSeriesAndKeepsTheTraces) {
  ExpectStopInThePauseBetweenSnapshotsEndsTheSeries();
}

// The same sweep over a slow line of `Rate` baud.
template <int Rate>
class Spectrum3OnSlowLine : public SpectrumWaitOnSim<SimOn<cvsim::Corvane3Profile, Rate>, TCv3Equip> {
 protected:
  void SetUp() override {
    SpectrumWaitOnSim<SimOn<cvsim::Corvane3Profile, Rate>, TCv3Equip>::SetUp();
    ASSERT_NO_FATAL_FAILURE(this->SlowLine(Rate));
  }
  std::unique_ptr<QDialog> MakeDialog() override {
    return std::make_unique<TSpectrumDlg>(&this->host.form, this->equip.get());
  }
};
using Spectrum3WaitOnSlowLine = Spectrum3OnSlowLine<2400>;
using Spectrum3OnA1200BaudLine = Spectrum3OnSlowLine<1200>;

// Pressed as the meter takes a level query.
TEST_F(Spectrum3WaitOnSlowLine, APressDuringASweepWaitsForTheMetersSilence) {
  ExpectAPressDuringASweepWaitsForTheMetersSilence("*?LV", 5);
}

// A sweep over a 1200-baud line gives its controls back only after its last exchange.
TEST_F(Spectrum3OnA1200BaudLine, ControlsComeBackOnlyAfterTheRunsLastExchange) {
  ExpectControlsBackOnlyAfterTheLastExchange();
}

TEST_F(Spectrum3Wait, ALinePulledBeforeStartIsToldByThePortBoxAlone) { ExpectAPulledLineToldOnce(0); }

TEST_F(Spectrum3Wait, ALinePulledMidSweepIsToldByThePortBoxAlone) { ExpectAPulledLineToldOnce(3); }

}  // namespace

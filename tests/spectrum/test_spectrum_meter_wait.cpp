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

// The same sweep over a 2400-baud line, pressed as the meter takes a level query.
class Spectrum3WaitOnSlowLine : public SpectrumWaitOnSim<SimOn<cvsim::Corvane3Profile, 2400>, TCv3Equip> {
 protected:
  void SetUp() override {
    SpectrumWaitOnSim::SetUp();
    ASSERT_NO_FATAL_FAILURE(SlowLine(2400));
  }
  std::unique_ptr<QDialog> MakeDialog() override { return std::make_unique<TSpectrumDlg>(&host.form, equip.get()); }
};

TEST_F(Spectrum3WaitOnSlowLine, APressDuringASweepWaitsForTheMetersSilence) {
  ExpectAPressDuringASweepWaitsForTheMetersSilence("*?LV", 5);
}

TEST_F(Spectrum3Wait, ALinePulledBeforeStartIsToldByThePortBoxAlone) { ExpectAPulledLineToldOnce(0); }

TEST_F(Spectrum3Wait, ALinePulledMidSweepIsToldByThePortBoxAlone) { ExpectAPulledLineToldOnce(3); }

}  // namespace

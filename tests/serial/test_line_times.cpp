// The answer times a port learns from its meter's answers, and the time-out they give.
#include <gtest/gtest.h>

#include <vector>

#include "SerialLineTimes.h"

namespace {

using cv::line::LineTimes;

constexpr double kNoCeiling = 1e9;

TEST(LineTimes, FirstTimeOutBeforeAnyAnswerAndItsBounds) {
  LineTimes times;
  EXPECT_EQ(times.TimeoutMs(kNoCeiling), LineTimes::kFirstMs);
  // Never beyond the wait's bound, however little is known.
  EXPECT_EQ(times.TimeoutMs(320.0), 320.0);
  // The floor holds a healthy meter's jitter and grows with the wire time of the line's rate.
  times.SetRate(19200);
  const double fast = times.FloorMs();
  times.SetRate(2400);
  const double slow = times.FloorMs();
  EXPECT_GT(fast, LineTimes::kFloorMs);
  EXPECT_NEAR(slow - LineTimes::kFloorMs, 8 * (fast - LineTimes::kFloorMs), 1e-6);
  EXPECT_NEAR(slow, LineTimes::kFloorMs + LineTimes::kFloorChars * 10 * 1000.0 / 2400, 1e-6);
}

// Before any answer was measured, the meter's answer to the set-up's wake line times the first
// wait: twice it and the floor over it, never below the first floor (one quick answer on a loaded
// computer says little of the next); an answer only found waiting may shorten the unknown meter's
// wait, never lengthen it. A new wake line, a reset or a measured answer leaves it behind.
TEST(LineTimes, FirstTimeOutFromTheAnswerToTheSetUpsWake) {
  struct Row {
    const char* wake;
    double ms;
    bool atMost;
    double expected;  // at 19200 baud; < 0: the floor plus twice the answer
  } rows[] = {
      {"answered at once", 3, false, LineTimes::kFirstFloorMs},
      {"answered 900 ms late", 900, false, -1},
      {"found waiting at once", 3, true, LineTimes::kFirstFloorMs},
      {"found waiting 900 ms after", 900, true, LineTimes::kFirstMs},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wake);
    LineTimes times;
    times.SetRate(19200);
    times.WakeAnswered(r.ms, r.atMost);
    const double expected = r.expected >= 0 ? r.expected : 2 * r.ms + times.FloorMs();
    EXPECT_DOUBLE_EQ(times.TimeoutMs(kNoCeiling), expected);
    EXPECT_DOUBLE_EQ(times.TimeoutMs(500.0), 500.0);
    // A wake line sent anew (the port set up again) is timed afresh: until then, nothing known.
    times.Wake();
    EXPECT_EQ(times.TimeoutMs(kNoCeiling), LineTimes::kFirstMs);
    times.WakeAnswered(r.ms, r.atMost);
    times.Reset();
    EXPECT_EQ(times.TimeoutMs(kNoCeiling), LineTimes::kFirstMs);
    // An answer measured is the meter's own pace from then on.
    times.WakeAnswered(r.ms, r.atMost);
    times.Sample(5);
    EXPECT_LT(times.TimeoutMs(kNoCeiling), 330.0);
  }
}

TEST(LineTimes, LearnsTheMetersOwnPace) {
  struct Row {
    const char* meter;
    std::vector<double> answers;
    double atLeast, atMost;
  } rows[] = {
      // Quick answers: the floor, not the answers, makes the time-out.
      {"a quick meter", {2, 3, 2, 4, 2, 3, 2, 2}, 300.0, 320.0},
      // A meter 300 ms late at every answer: waited for with the whole margin to spare, still
      // well below a second.
      {"a meter 300 ms late", {300, 305, 298, 310, 302, 300, 299, 301}, 600.0, 900.0},
      // A meter whose answers wander: the variation widens the time-out.
      {"a jittery meter", {100, 600, 150, 550, 120, 580, 100, 620}, 900.0, 3000.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.meter);
    LineTimes times;
    times.SetRate(19200);
    for (double ms : r.answers) times.Sample(ms);
    const double timeout = times.TimeoutMs(kNoCeiling);
    EXPECT_GE(timeout, r.atLeast);
    EXPECT_LE(timeout, r.atMost);
    // Every answer it measured comes within it.
    for (double ms : r.answers) EXPECT_GT(timeout, ms);
  }
}

TEST(LineTimes, BacksOffAfterALateAnswerUntilOneIsMeasuredAndForgetsOnReset) {
  LineTimes times;
  times.SetRate(19200);
  for (int i = 0; i < 8; ++i) times.Sample(5);
  const double learned = times.TimeoutMs(kNoCeiling);
  times.Backoff();
  EXPECT_DOUBLE_EQ(times.TimeoutMs(kNoCeiling), 2 * learned);
  times.Backoff();
  EXPECT_DOUBLE_EQ(times.TimeoutMs(kNoCeiling), 4 * learned);
  EXPECT_EQ(times.TimeoutMs(1000.0), 1000.0);
  times.Sample(5);
  EXPECT_NEAR(times.TimeoutMs(kNoCeiling), learned, 1.0);
  // A negative time (a clock estimate ahead of the answer) counts as an answer at once.
  times.Sample(-40);
  EXPECT_GE(times.SmoothedMs(), 0.0);
  times.Reset();
  EXPECT_EQ(times.Samples(), 0);
  EXPECT_EQ(times.TimeoutMs(kNoCeiling), LineTimes::kFirstMs);
}

// A meter quick on most lines and slow on some (a measurement it takes before it answers): once
// one slow answer was met, the time-out covers the like of it for some fifty quick answers, then
// comes back to the quick pace. Never beyond the ceiling, whatever was met.
TEST(LineTimes, KeepsTheSlowestRecentAnswerAboveTheQuickPaceWithinTheCeiling) {
  struct Row {
    const char* how;
    bool late;  // met after its wait ran out (Late), or measured (Sample)
  } rows[] = {{"measured", false}, {"after its wait ran out", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.how);
    LineTimes times;
    times.SetRate(19200);
    for (int i = 0; i < 40; ++i) times.Sample(3);
    const double quick = times.SettledMs(kNoCeiling);
    ASSERT_LT(quick, 400.0);
    if (r.late)
      times.Late(900);
    else
      times.Sample(900);
    for (int i = 0; i < 48; ++i) {
      times.Sample(3);
      ASSERT_GT(times.TimeoutMs(kNoCeiling), 900.0) << "a slow answer woken after " << i << " quick ones";
    }
    for (int i = 0; i < 1000; ++i) times.Sample(3);
    EXPECT_LT(times.TimeoutMs(kNoCeiling), quick + 20.0) << "the slow answer never forgotten";
    if (r.late)
      times.Late(20000);
    else
      times.Sample(20000);
    EXPECT_EQ(times.SettledMs(8000.0), 8000.0);
    EXPECT_EQ(times.TimeoutMs(8000.0), 8000.0);
    times.Reset();
    EXPECT_EQ(times.SlowestMs(), 0.0);
  }
}

}  // namespace

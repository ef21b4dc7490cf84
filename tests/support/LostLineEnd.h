#pragma once
// What one line end the cable lost may cost a tool, from the line's rate: the meter's usual answer
// time twice (the wait for the lost line's answer, then for a wake's answer after the answer to the
// text joined to the wake's "*": 300 ms and 24 characters' wire time each), the wire time of the
// line twice and the wake, and a loaded machine's scheduling. At 19200 baud, under a second.
#include <algorithm>
#include <cstddef>
#include <functional>

#include "PortTimeScales.h"
#include "SerialLineTimes.h"

namespace cvtest {

inline double WireTimeMs(double chars, int baud) { return chars * 10.0 * 1000.0 / baud; }

// The port's time scale for a transfer whose line loses bytes. A line whose end and then its
// wake's end were lost is woken last at a third of the way before the wait's bound: at the
// silent-meter rows' scale (0.02) that point, 320 ms, is barely past the meter's usual answer
// time, and a loaded machine's answers pass it, so the line would be left to the bound. Here it
// is 2.4 s, and a silent wait costs 3.6 s.
constexpr double kLossyLineTimeScale = kTransferTimeScale;

inline double LostLineEndBoundMs(size_t lineChars, int baud = 19200) {
  constexpr double kSchedulingMs = 350;
  const double usual = cv::line::LineTimes::kFloorMs + WireTimeMs(cv::line::LineTimes::kFloorChars, baud);
  return 2 * usual + WireTimeMs(2.0 * static_cast<double>(lineChars) + 4, baud) + kSchedulingMs;
}

// What the program's learned answer time adds to each of its waits over a quick meter's (0 before
// any answer). An answer the loaded machine delayed keeps the waits longer for some hundreds of
// answers, as a slow answer of a meter's should: that share of a fault's cost is the line's own
// time, taken from the program's measurement as the program takes it. Read before a run, since
// the fault's own late answer is kept too.
inline double LearnedWaitExtraMs(const cv::line::LineTimes& times) {
  if (times.Samples() == 0) return 0.0;
  return std::max(0.0, times.SettledMs(1e9) - times.FloorMs());
}

// What a machine slow enough that a clean transfer took `cleanMs` may add to a fault's waits and
// exchanges, which it serves as late: as much again as the clean transfer took. A quick machine's
// clean plan Send takes some 100 ms; CI's two loaded cores took 500.
inline double LoadAllowanceMs(double cleanMs) { return std::max(0.0, cleanMs); }

// The time a faulted run costs, kept as the least of up to four runs, each arranged afresh by
// `run`, until it keeps `within` its bound: a moment the machine gave another program is no cost
// of the line's, and a run that costs the line more does so every time. What a row checks of the
// line's traffic is of the last run.
inline double LeastTimeMs(const std::function<double()>& run, const std::function<bool(double)>& within) {
  double least = run();
  for (int more = 0; more < 3 && !within(least); ++more) least = std::min(least, run());
  return least;
}

}  // namespace cvtest

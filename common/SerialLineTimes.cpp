#include "SerialLineTimes.h"

#include <algorithm>
#include <cmath>

namespace cv::line {

void LineTimes::Reset() {
  samples_ = 0;
  smoothed_ = 0.0;
  variation_ = 0.0;
  backoff_ = 1.0;
  slowest_ = 0.0;
  wakeMs_ = -1.0;
  wakeAtMost_ = false;
}

void LineTimes::Sample(double ms) {
  ms = std::max(0.0, ms);
  backoff_ = 1.0;
  slowest_ = ms >= slowest_ ? ms : slowest_ - (slowest_ - ms) * kSlowestFade;
  if (samples_++ == 0) {
    smoothed_ = ms;
    variation_ = ms / 2.0;
    return;
  }
  // The gains of the classic estimator: an eighth of the error for the time, a quarter for its
  // variation, which is updated first, from the old time.
  variation_ += (std::fabs(smoothed_ - ms) - variation_) / 4.0;
  smoothed_ += (ms - smoothed_) / 8.0;
}

void LineTimes::WakeAnswered(double ms, bool atMost) {
  wakeMs_ = std::max(0.0, ms);
  wakeAtMost_ = atMost;
}

void LineTimes::Backoff() { backoff_ = std::min(backoff_ * 2.0, 64.0); }

void LineTimes::Late(double ms) {
  Backoff();
  slowest_ = std::max(slowest_, ms);
}

double LineTimes::FloorMs() const {
  // Ten bits a character: a start bit, eight data bits and a stop bit.
  const double wire = baud_ > 0 ? kFloorChars * 10.0 * 1000.0 / baud_ : 0.0;
  return kFloorMs + wire;
}

double LineTimes::TimeoutMs(double ceilingMs) const { return std::min(SettledMs(ceilingMs) * backoff_, ceilingMs); }

double LineTimes::FirstMs() const {
  const double unknown = std::max(kFirstMs, FloorMs());
  if (wakeMs_ < 0.0) return unknown;
  const double fromWake = std::max(kFirstFloorMs, 2.0 * wakeMs_ + FloorMs());
  return wakeAtMost_ ? std::min(fromWake, unknown) : fromWake;
}

double LineTimes::SettledMs(double ceilingMs) const {
  // The floor is a margin over the smoothed time, as a clock's granularity is in the classic
  // estimator: a meter that answers late but surely keeps it on top of its own time.
  const double learned = samples_ > 0 ? smoothed_ + std::max(4.0 * variation_, FloorMs()) : FirstMs();
  // A slow answer kept counts also before any quick one was measured.
  const double slow = slowest_ > 0.0 ? slowest_ + FloorMs() : 0.0;
  return std::min(std::max(learned, slow), ceilingMs);
}

}  // namespace cv::line

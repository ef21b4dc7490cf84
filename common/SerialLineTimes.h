#pragma once
// How long a healthy meter takes to answer, learned from its own answers on one open port: the
// smoothed time and its variation, as a network stack learns its retransmission time-out from the
// round trips it measures. A wait that lasts longer than Timeout() without a byte is a byte the
// line lost, not a meter at work.
#include <cstdint>

namespace cv::line {

class LineTimes {
 public:
  // Before any answer was measured: long enough for a meter that is slow on its first lines.
  static constexpr double kFirstMs = 1000.0;
  // The least margin over the smoothed time, however steady the meter: a healthy meter's jitter
  // and a loaded computer's scheduling...
  static constexpr double kFloorMs = 300.0;
  // ...plus the wire time of this many characters at the line's rate (a meter's buffered bytes).
  static constexpr int kFloorChars = 24;

  // The line's rate in baud (0: not known, no wire time in the floor). Measurements stay.
  void SetRate(uint32_t baud) { baud_ = baud; }
  // Forgets every measurement (a port opened anew may reach another meter).
  void Reset();
  // One answer's time, in milliseconds from the moment the meter could have answered.
  void Sample(double ms);
  // A wait ran out before an answer that did come later: the next waits are twice as long until
  // an answer is measured again.
  void Backoff();
  // The time-out: the smoothed time plus four times its variation, or plus the floor when that is
  // more; at most `ceilingMs` (the point where a wait on a meter at work wakes it).
  double TimeoutMs(double ceilingMs) const;
  // The same without a backoff: how long the meter usually takes, for a wait on what follows an
  // answer that did come.
  double SettledMs(double ceilingMs) const;
  double FloorMs() const;
  int Samples() const { return samples_; }
  double SmoothedMs() const { return smoothed_; }

 private:
  uint32_t baud_ = 0;
  int samples_ = 0;
  double smoothed_ = 0.0;
  double variation_ = 0.0;
  double backoff_ = 1.0;
};

}  // namespace cv::line

#pragma once
// How long a healthy meter takes to answer, learned from its own answers on one open port: the
// smoothed time and its variation, as a network stack learns its retransmission time-out from the
// round trips it measures. A wait that lasts longer than Timeout() without a byte is a byte the
// line lost, not a meter at work.
//
// A meter's answer times are no one distribution: most lines are answered at once, some only
// after the meter has worked on them. The smoothed time follows the quick ones, so the slowest
// recent answer is kept beside it, forgotten little by little as quicker answers come: the
// time-out stays above a meter's own slow answers instead of waking each of them.
#include <cstdint>

namespace cv::line {

class LineTimes {
 public:
  // Before any answer was measured, and nothing came back to the wake line the port sent when it
  // was set up: long enough for a meter that is slow on its first lines.
  static constexpr double kFirstMs = 1000.0;
  // Before any answer was measured, once the meter answered that wake line: twice its time there
  // and the floor over it, never less than this. One quick answer says little of the next on a
  // loaded computer (the meter's first line may meet a scheduler the wake's answer did not), so
  // the first wait keeps twice a learned one's margin; a meter late on every line is late on the
  // wake too, and is waited for as long as it took there.
  static constexpr double kFirstFloorMs = 600.0;
  // The least margin over the smoothed time, however steady the meter: a healthy meter's jitter
  // and a loaded computer's scheduling...
  static constexpr double kFloorMs = 300.0;
  // ...plus the wire time of this many characters at the line's rate (a meter's buffered bytes).
  static constexpr int kFloorChars = 24;
  // Each answer quicker than the slowest one kept draws it this share of the way towards itself:
  // a slow answer is still covered some fifty quick answers later, and forgotten after hundreds.
  static constexpr double kSlowestFade = 1.0 / 128.0;

  // The line's rate in baud (0: not known, no wire time in the floor). Measurements stay.
  void SetRate(uint32_t baud) { baud_ = baud; }
  // Forgets every measurement (a port opened anew may reach another meter).
  void Reset();
  // One answer's time, in milliseconds from the moment the meter could have answered.
  void Sample(double ms);
  // The meter's answer to the wake line sent when the port was set up came `ms` after that line's
  // wire time ended: the first line's wait (before any Sample) is taken from it. `atMost`: the
  // answer was found waiting, so it took `ms` at most: it may shorten the first wait below
  // kFirstMs, never lengthen it. A wake line sent anew forgets the last one's answer (Wake).
  void WakeAnswered(double ms, bool atMost);
  // A wake line went out on a port set up anew: until its answer is timed, kFirstMs.
  void Wake() { wakeMs_ = -1.0; }
  // A wait ran out before an answer that did come later: the next waits are twice as long until
  // an answer is measured again.
  void Backoff();
  // The same, for an answer that came `ms` after the moment the meter could have answered (the
  // line's own answer, only after its wait ran out): it is kept as the slowest recent answer, not
  // smoothed in, since the wake line sent meanwhile may have hurried it.
  void Late(double ms);
  // The time-out: the smoothed time plus four times its variation, or plus the floor when that is
  // more, and never below the slowest recent answer plus the floor; at most `ceilingMs` (the
  // point where a wait on a meter at work wakes it).
  double TimeoutMs(double ceilingMs) const;
  // The same without a backoff: how long the meter usually takes, for a wait on what follows an
  // answer that did come.
  double SettledMs(double ceilingMs) const;
  double FloorMs() const;
  // The time-out before any answer was measured (kFirstMs, or from the wake's answer).
  double FirstMs() const;
  int Samples() const { return samples_; }
  double SmoothedMs() const { return smoothed_; }
  double SlowestMs() const { return slowest_; }

 private:
  uint32_t baud_ = 0;
  int samples_ = 0;
  double smoothed_ = 0.0;
  double variation_ = 0.0;
  double backoff_ = 1.0;
  double slowest_ = 0.0;  // the slowest recent answer, drawn towards quicker ones as they come
  double wakeMs_ = -1.0;  // the set-up's wake line answered this long after it (-1: not timed)
  bool wakeAtMost_ = false;  // ...at most: found waiting
};

}  // namespace cv::line

#pragma once
// A row that presses at rest after a run (a Receive, a sweep, the tool's opening exchanges) waits
// out the moment after it, in which the program takes every press as made during the run.
#include <QElapsedTimer>
#include <QThread>

#include "PressGate.h"

namespace cvtest {

inline bool ReadyForPresses() {
  QElapsedTimer t;
  t.start();
  while (cv::PressesTakenAsTheRuns() && t.elapsed() < 5000) QThread::msleep(20);
  return !cv::PressesTakenAsTheRuns();
}

}  // namespace cvtest

#pragma once
// The cable fault a form check cannot see: a reply shifted keeping its length and form.
#include <string>

#include "Simulator.h"

namespace cvtest {

// The answer to the first line starting with `prefix` (counted from when the fault is set) comes
// with its byte at `doubleAt` doubled and then the one at `dropAt` dropped (0-based, in the reply
// line without its CR): the same length, another value in the same form.
inline void ShiftTheFirstReply(cvsim::Faults& f, const std::string& prefix, int doubleAt, int dropAt) {
  f.lineFault = cvsim::Faults::LineFault::Shift;
  f.lineFaultPrefix = prefix;
  f.lineFaultAtLine = 1;
  f.shiftDoubleAt = doubleAt;
  f.shiftDropAt = dropAt;
}

}  // namespace cvtest

#pragma once
// The cable faults every memory reader's rows run on one memory's record ("*?SR", "*?XSR"): a byte
// doubled, dropped or changed on the first answer only (asked again, it comes whole) and on every
// answer (told, with why), for a record of `length` characters in the meter's form.
#include <string>
#include <vector>

#include "ReplyForm.h"
#include "Simulator.h"

namespace cvtest {

struct MemoryCableRow {
  cvsim::Faults::Cable kind;
  int byte;
  int atLine;         // 1: the first answer only; 0: every one
  std::string fault;  // why the record is out of form, as told
  char with = '#';    // what a changed byte becomes
};

// `shift`: how far the record's fields stand behind the "*SR" record's (1 for "*XSR").
inline std::vector<MemoryCableRow> MemoryCableRows(size_t length, int shift = 0) {
  using Cable = cvsim::Faults::Cable;
  const std::string longer = std::to_string(length + 1) + " characters where the meter writes " + std::to_string(length);
  const std::string shorter = std::to_string(length - 1) + " characters where the meter writes " + std::to_string(length);
  return {
      {Cable::DoubleByte, 20, 1, longer}, {Cable::DropByte, 6, 1, shorter},  {Cable::ChangeByte, 12, 1, ""},
      {Cable::DoubleByte, 20, 0, longer}, {Cable::DropByte, 30, 0, shorter}, {Cable::ChangeByte, 13, 0, "frequency unreadable"},
      // A record in form whose tuning mode is out of range, as a doubled and a dropped byte leave
      // one: asked again, it comes whole.
      {Cable::ChangeByte, 15 + shift, 1, "", '8'},
  };
}

// The meter falls silent at the line starting with `prefix` asked once more than a reader asks a
// reply that stays out of form: a reader asking without limit ends there, in a wait that times
// out, and its row fails on what was asked rather than running until the program is stopped.
inline void SilentPastTheRetries(cvsim::Faults& f, const std::string& prefix) {
  f.failPrefix = prefix;
  f.failAtLine = 1 + cv::reply::kFormRetries + 1;
}

}  // namespace cvtest

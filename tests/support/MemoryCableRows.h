#pragma once
// The cable faults every memory reader's rows run on one memory's record ("*?SR", "*?XSR"): a byte
// doubled, dropped or changed on the first answer only (asked again, it comes whole) and on every
// answer (told, with why), for a record of `length` characters in the meter's form.
#include <string>
#include <vector>

#include "Simulator.h"

namespace cvtest {

struct MemoryCableRow {
  cvsim::Faults::Cable kind;
  int byte;
  int atLine;         // 1: the first answer only; 0: every one
  std::string fault;  // why the record is out of form, as told
};

inline std::vector<MemoryCableRow> MemoryCableRows(size_t length) {
  using Cable = cvsim::Faults::Cable;
  const std::string longer = std::to_string(length + 1) + " characters where the meter writes " + std::to_string(length);
  const std::string shorter = std::to_string(length - 1) + " characters where the meter writes " + std::to_string(length);
  return {
      {Cable::DoubleByte, 20, 1, longer}, {Cable::DropByte, 6, 1, shorter},  {Cable::ChangeByte, 12, 1, ""},
      {Cable::DoubleByte, 20, 0, longer}, {Cable::DropByte, 30, 0, shorter}, {Cable::ChangeByte, 13, 0, "frequency unreadable"},
  };
}

}  // namespace cvtest

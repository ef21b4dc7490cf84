#pragma once
// The line that ends a transfer the cable spoiled `count` exchanges of, as the tools tell it.
#include <string>

namespace cvtest {

inline std::string SpoiledLine(int count) {
  return "The line to the meter spoiled " + std::to_string(count) +
         " exchange(s) during this transfer, and each was repeated. Check the cable and its plugs.";
}

}  // namespace cvtest

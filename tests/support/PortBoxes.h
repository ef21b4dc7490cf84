#pragma once
// The box a tool shows when its port will not open, as the rows expect it.
#include <string>

namespace cvtest {

// The port `name`, mapped to the missing `path`, would not open at the tool's start.
inline std::string PortMissingBox(const std::string& name, const std::string& path) {
  return "The tool cannot reach the meter: the port " + name + " cannot be opened.\n\nThe port " + path +
         " is not there: the device is unplugged, or no device has this path.";
}

}  // namespace cvtest

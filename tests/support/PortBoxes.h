#pragma once
// The box a tool shows when its port will not open, and its log line, as the rows expect them.
#include <string>

namespace cvtest {

// The port `name`, mapped to the missing `path`, would not open at the tool's start.
inline std::string PortMissingBox(const std::string& name, const std::string& path) {
  return "The tool cannot reach the meter: the port " + name + " cannot be opened.\n\nThe port " + path +
         " is not there: the device is unplugged, or no device has this path.";
}

// The host log's line of a tool (`tool`, as the line names it) whose port `name` would not open.
inline std::string PortOpenFailed(const std::string& tool, const std::string& name) {
  return tool + " could not start: the port " + name + " cannot be opened.";
}

}  // namespace cvtest

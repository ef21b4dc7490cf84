#pragma once
// The program's own sources, for the rows that scan them for a rule every place must keep.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace cvtest {

// Hands every .cpp and .h file of the program's folders (framework, host, plugins, common,
// platform) to `visit` with its path from the source root ("common/Serial.cpp") and its text; how
// many it handed.
inline int ForEachProgramSource(const std::function<void(const std::string& file, const std::string& text)>& visit) {
  const std::filesystem::path root = std::filesystem::path(CV_TEST_DATA_DIR) / ".." / "..";
  int scanned = 0;
  for (const char* folder : {"framework", "host", "plugins", "common", "platform"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++scanned;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      visit(std::filesystem::relative(entry.path(), root).generic_string(), text.str());
    }
  }
  return scanned;
}

}  // namespace cvtest

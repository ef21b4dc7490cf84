#pragma once
// The cable pulled part way through a run: the simulated instrument takes `count` lines starting
// with `prefix` and answers nothing from that line on, and a thread then stops it, so its path
// leads nowhere and the program's handle dies in the wait for that answer. Without the silence a
// fast machine finished the whole run before the thread saw the line. The rows then check what the person
// was told: the port's box once, and no second box naming another fault.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AppServices.h"
#include "Simulator.h"

namespace cvtest {

class PullAt {
 public:
  PullAt(cvsim::Simulator& sim, std::string prefix, size_t count) {
    sim.UpdateFaults([&](cvsim::Faults& f) {
      f.failPrefix = prefix;
      f.failAtLine = static_cast<int>(count);
      f.failRefuses = false;
    });
    watcher_ = std::thread([this, &sim] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!done_ && std::chrono::steady_clock::now() < end) {
        if (sim.GetFaults().failAtLine == 0) {
          sim.Stop();
          pulled_ = true;
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~PullAt() { Join(); }
  PullAt(const PullAt&) = delete;
  PullAt& operator=(const PullAt&) = delete;
  // Whether the line was pulled; the watcher has ended once this returns.
  bool Pulled() {
    Join();
    return pulled_;
  }

 private:
  void Join() {
    done_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  std::thread watcher_;
  std::atomic<bool> done_{false};
  std::atomic<bool> pulled_{false};
};

// The boxes the prompter showed are the port's box alone, which tells the lost line.
inline std::string PortBoxesOnly(const cv::RecordingPrompter& prompter) {
  std::string wrong;
  if (prompter.shown.size() != 1) wrong += "boxes: " + std::to_string(prompter.shown.size()) + "\n";
  for (const auto& box : prompter.shown)
    if (box.caption != "Port not available") wrong += box.caption.toStdString() + ": " + box.text.toStdString() + "\n";
  return wrong;
}

// A run on a line pulled under it: the port's box alone told it, and `log` says once that the line
// was lost.
inline void ExpectToldByThePortBoxAlone(const cv::RecordingPrompter& prompter, const std::vector<std::string>& log) {
  EXPECT_EQ(PortBoxesOnly(prompter), "");
  EXPECT_EQ(std::count(log.begin(), log.end(), "The line to the meter was lost."), 1);
}

// What a log must not say after a lost line the port's box told: the meter missing, or a fault of
// the tool's own.
inline std::string BlamesTheMeter(const QStringList& log) {
  std::string wrong;
  for (const QString& line : log)
    if (line.contains("not detected", Qt::CaseInsensitive) || line.contains("Error when doing first snap") ||
        line.contains("Impossible disable spectrum mode"))
      wrong += line.toStdString() + "\n";
  return wrong;
}

}  // namespace cvtest

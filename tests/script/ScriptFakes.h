#pragma once
// Fakes around the script engine: a line that records what is sent and answers from a table, a
// host on a fake clock, and a dialog that records its log zone, gauge and label.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Clock.h"
#include "ScriptEngine.h"

struct FakeLink : ScriptLink {
  std::vector<std::string> sent;            // every line written, handshake or not
  std::map<std::string, std::string> replies;  // query -> reply; a missing query fails
  int failAfter = -1;                       // SendCommand number (0-based) that is refused
  bool forceAck = true;
  int forced = 0;  // lines sent by ForceCommand

  bool SendCommand(const std::string& c) override {
    const int n = static_cast<int>(sent.size());
    sent.push_back(c);
    return failAfter < 0 || n < failAfter;
  }
  bool Transact(const std::string& q, std::string& reply) override {
    if (!SendCommand(q)) return false;
    auto it = replies.find(q);
    if (it == replies.end()) return false;
    reply = it->second;
    return true;
  }
  bool WriteLine(const std::string& t) override {
    sent.push_back(t);
    return true;
  }
  bool ForceCommand(const std::string& t, bool& unheard) override {
    sent.push_back(t);
    ++forced;
    unheard = !forceAck;
    return forceAck;
  }
};

// A line that takes every line until the person gives the exchange up: at the `giveUpAtCount`-th
// line beginning with `giveUpAt`, which goes out and whose answer is then given up. From then on
// every exchange fails at once, as the port's do. With `fallsSilent` the meter falls silent there
// instead, and nobody gave anything up.
struct GivingUpLink : FakeLink {
  std::string giveUpAt = "\x01";  // no line
  int giveUpAtCount = 1;
  bool fallsSilent = false;
  bool givenUp = false;
  bool silent = false;
  std::string leaves;         // what a give-up would leave the meter in, as the run tells the port
  std::string askedWhenMet;   // that stake when the line given up was met: what the question names

  bool SendCommand(const std::string& c) override {
    if (Stopped()) return false;
    const bool ok = FakeLink::SendCommand(c);
    Meet(c);
    return ok && !Stopped();
  }
  // As the port's: a line written at once awaits nothing, so it goes out given up or not.
  bool WriteLine(const std::string& t) override {
    if (!Stopped()) Meet(t);
    return FakeLink::WriteLine(t);
  }
  // As the port's: a line forced out goes out given up or not, and then awaits nothing.
  bool ForceCommand(const std::string& t, bool& unheard) override {
    if (!Stopped()) Meet(t);
    sent.push_back(t);
    ++forced;
    unheard = Stopped() || !forceAck;
    return !Stopped() && forceAck;
  }
  bool GivenUp() const override { return givenUp; }
  void SetGiveUpLeaves(const std::string& text) override { leaves = text; }

 private:
  bool Stopped() const { return givenUp || silent; }
  void Meet(const std::string& line) {
    if (line.rfind(giveUpAt, 0) != 0 || --giveUpAtCount != 0) return;
    (fallsSilent ? silent : givenUp) = true;
    askedWhenMet = leaves;
  }
};

struct FakeHost : ScriptHost {
  cv::FakeClock clock;
  std::vector<std::string> log;
  std::vector<int> waits;
  int keys = 0, beeps = 0, pumps = 0;
  std::string startDir = ".";

  void Log(const std::string& line) override { log.push_back(line); }
  void Wait(int ms) override {
    waits.push_back(ms);
    const int capped = ms > 15000 ? 15000 : ms;
    const int64_t end = clock.NowMs() + capped;
    do clock.PumpEvents();
    while (clock.NowMs() < end);
  }
  void ProcessMessages() override { ++pumps; }
  bool Beep() override { return ++beeps, true; }
  void GetKey() override { ++keys; }
  std::string StartDir() const override { return startDir; }
  std::string DateString() const override { return "D/M/YYYY"; }
  std::string TimeString() const override { return "H:MM"; }
  int64_t NowMs() const override { return clock.NowMs(); }
};

struct FakeView : ScriptView {
  std::vector<std::string> zone;
  std::vector<int> gauge;
  std::vector<std::string> labels;
  uint32_t color = 0x0000FF;
  std::vector<uint32_t> colors;
  uint32_t ticks = 0;
  std::function<void()> onRepaint;

  void AddLogLine(const std::string& l) override { zone.push_back(l); }
  void SetGauge(int p) override { gauge.push_back(p); }
  uint32_t GaugeColor() const override { return color; }
  void SetGaugeColor(uint32_t c) override { colors.push_back(color = c); }
  void SetRemoteLabel(const std::string& t) override { labels.push_back(t); }
  uint32_t GetTicks() const override { return ticks; }
  void Repaint() override {
    if (onRepaint) onRepaint();
  }
};

// A scratch directory removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("cvscript_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(path / name, std::ios::binary) << content;
    return (path / name).string();
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static int& counter() {
    static int c = 0;
    return c;
  }
};

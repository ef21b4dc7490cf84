#pragma once
// What the memory editor benchmarks share: a screen that shows nothing, chooses no file and prints
// any box to stderr (answering No).
#include <QString>
#include <cstdio>
#include <string>

#include "AppServices.h"
#include "BenchSupport.h"
#include "Cv3Equip.h"
#include "MemoryEditor.h"
#include "PortMap.h"
#include "Serial.h"

class QuietMemoryScreen : public cv::Prompter, public cv::plan::FileChooser, public cv::mem::MemoryView {
 public:
  cv::MsgAnswer Message(cv::MsgIcon, const QString&, const QString& text, int) override {
    std::fprintf(stderr, "box: %s\n", text.toLocal8Bit().constData());
    return cv::MsgAnswer::No;
  }
  void Beep() override {}
  std::string OpenFile(const std::string&, const std::string&) override { return {}; }
  std::string SaveFile(const std::string&, const std::string&, const std::string&) override { return {}; }
  void SetGauge(int) override {}
  void ShowList() override {}
  void ShowButtons() override {}
};

// The simulated CORVANE-3 paced at `baud` on "COM8", and the equipment that talks to it (which
// identifies the instrument and leaves the port closed until Open).
struct PacedCv3 {
  explicit PacedCv3(int baud) : baud(baud), sim(Mapped(StartPacedSimulator(baud))) {}
  ~PacedCv3() {
    port.Close();
    cv::SetPortPaths({});
  }
  // False, with the reason on stderr, when the port cannot be opened.
  bool Open() { return OpenSettled(*sim, port, baud); }

  const int baud;
  std::unique_ptr<cvsim::Simulator> sim;
  TSerial port{7};
  TCv3Equip equip{nullptr, &port};

 private:
  static std::unique_ptr<cvsim::Simulator> Mapped(std::unique_ptr<cvsim::Simulator> sim) {
    MapComTo(*sim, 8);
    return sim;
  }
};

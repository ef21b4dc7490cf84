#pragma once
// The host's main window with a family's meter found on COM3 by Detect, as a tool's run from the
// main window meets it: shown, the plug-in bound, its tools on. No printer is installed meanwhile,
// so a data-logger download opens no result sheet.
#include <gtest/gtest.h>

#include <memory>

#include "AppServices.h"
#include "FamilyOnCom3.h"
#include "HostHome.h"
#include "Mainform.h"
#include "Printers.h"
#include "Simulator.h"

template <class Base = ::testing::Test>
class MainWindowOnCom3 : public Base {
 protected:
  // Call under ASSERT_NO_FATAL_FAILURE.
  void DetectOnCom3(const char* plugin, const char* profile, const cvsim::SimOptions& options = {}) {
    cv::SetInstalledPrinterCount(0);
    ASSERT_NO_FATAL_FAILURE(PlaceFamilyOnCom3(home, plugin, profile, sim, options));
    w = std::make_unique<TMainForm>();
    w->show();
    w->DetectBtnClick();
    ASSERT_NE(w->equipment, nullptr);
    w->UpdateTools();
  }
  void TearDown() override {
    w.reset();
    cv::SetInstalledPrinterCount(-1);
  }

  HostHome home;
  std::unique_ptr<cvsim::Simulator> sim;
  std::unique_ptr<TMainForm> w;
  cv::RecordingPrompter prompter;
};

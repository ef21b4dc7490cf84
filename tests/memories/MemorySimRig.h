#pragma once
// The memory editor's rig on the simulated CORVANE-3 over COM1, the link open and its wake line
// settled, for the form's tests that drive the meter.
#include <gtest/gtest.h>

#include <memory>

#include "MemoryTestKit.h"
#include "SimOnCom1.h"

class MemorySimRig : public testing::Test, public SimOnCom1 {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartSim());
    rig = std::make_unique<memtest::Rig>(&port);
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
  }
  void TearDown() override { port.Close(); }

  std::unique_ptr<memtest::Rig> rig;
};

/*
 * Adapts the spectrum sweep's link interface to one equipment object. Commands, queries, level
 * reads, tuning, logging and waits are forwarded unchanged. The port-based answers fall back to
 * false, zero or empty text when the equipment has no port.
 */
#pragma once
// The spectrum sweep's view of the CORVANE-3 equipment object: its command layer and its log.
#include "Cv3Equip.h"
#include "MeterWait.h"
#include "Serial.h"
#include "TSpectrumSweep.h"

class TCv3SpectrumLink : public TSpectrumLink {
 public:
  explicit TCv3SpectrumLink(TCv3Equip& equipment) : equipment(equipment) {}
  bool SendCommand(const char* command) override { return equipment.SendCommand(command); }
  bool Query(const char* command, char* reply) override { return equipment.Query(command, reply); }
  bool AskLevel(char* reply, int ms) override { return equipment.AskLevel(reply, ms); }
  bool TuneFrequency(float mhz, int ms) override { return equipment.TuneFrequency(mhz, ms); }
  void Log(const std::string& line) override { equipment.Log(line); }
  int32_t GetModelVariant() const override { return equipment.GetModelVariant(); }
  void Wait(int milliseconds) override { equipment.Wait(milliseconds); }
  void ServeWindow() override { cv::ServeWindow(equipment); }
  // With no port there is nothing to have given up, so the sweep treats the link as still usable.
  bool GivenUp() const override { return equipment.port && equipment.port->GivenUp(); }
  int ToldFailure() override { return equipment.port ? equipment.port->ToldFailure() : 0; }
  bool MeterSilent() const override {
    // Only the outcome of the most recent exchange counts, so the answer changes after every
    // command.
    return equipment.port && equipment.port->LastExchange().outcome == cv::line::Outcome::Silent;
  }
  std::string StrayCame() const override { return equipment.port ? equipment.port->StrayText() : std::string(); }

 private:
  // A reference, so the equipment object must outlive this link.
  TCv3Equip& equipment;
};

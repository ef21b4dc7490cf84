/*
 * Passes each MemoryEquipment call straight to the wrapped TCv3Equip. It turns std::string
 * arguments into C strings and turns the C buffers and field arrays back into std::string. The
 * port-status questions answer false, or 0, when the equipment has no port, so callers can ask
 * them before any connection exists.
 */
#include "Cv3MemoryEquipment.h"

#include "Cv3Equip.h"
#include "Serial.h"

namespace cv::mem {

bool Cv3MemoryEquipment::HasPort() const { return e.port != nullptr; }
bool Cv3MemoryEquipment::CheckVersion() { return e.CheckVersion(); }
bool Cv3MemoryEquipment::ReadVersion(float& version) { return e.ReadVersion(version); }

bool Cv3MemoryEquipment::Query(const std::string& command, std::string& reply) {
  // The reply is copied from the fixed buffer up to its first null, whether or not the query
  // succeeded. The caller must check `ok` before trusting it.
  char buffer[kReplyBufferSize];
  const bool ok = e.Query(command.c_str(), buffer);
  reply = buffer;
  return ok;
}

bool Cv3MemoryEquipment::SendCommand(const std::string& command) { return e.SendCommand(command.c_str()); }
bool Cv3MemoryEquipment::LastRefused() const { return e.port && e.port->Refused(); }
bool Cv3MemoryEquipment::GivenUp() const { return e.port && e.port->GivenUp(); }
bool Cv3MemoryEquipment::LineWentOut() const { return e.port && e.port->LineWentOut(); }
// 0 stands for "no failure told" when there is no port.
int Cv3MemoryEquipment::ToldFailure() { return e.port ? e.port->ToldFailure() : 0; }

std::vector<std::string> Cv3MemoryEquipment::SplitFields(const std::string& line) {
  e.SplitFields(line.c_str());
  // The vector holds every element of `e.fields` after the split. Its length follows that
  // container, not a count the caller passes.
  return {std::begin(e.fields), std::end(e.fields)};
}

void Cv3MemoryEquipment::Log(const std::string& line) { e.Log(line); }
char Cv3MemoryEquipment::DecimalSeparator() const { return e.decimalSeparator; }
char Cv3MemoryEquipment::ListSeparator() const { return e.listSeparator; }
bool Cv3MemoryEquipment::ReadPlanInfo(int plan, PlanInfo& info) { return e.ReadPlanInfo(plan, info); }
bool Cv3MemoryEquipment::ReadChannelInfo(int channel, int plan, TChan3& chan, char band) {
  return e.ReadChannelInfo(channel, plan, chan, band);
}

}  // namespace cv::mem

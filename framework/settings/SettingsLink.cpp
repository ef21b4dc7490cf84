/*
 * Fills a Link whose callbacks each capture the equipment pointer and forward to its command
 * layer, port and counters, so a Link and its two counter pointers are usable only while that
 * equipment object lives; two small string helpers follow.
 */
#include "SettingsLink.h"

#include <cctype>

#include "Cv3Equip.h"
#include "Serial.h"

namespace cv::settings {

Link EquipLink(TCv3Equip* equipment) {
  Link link;
  link.send = [equipment](const std::string& command) { return equipment->SendCommand(command.c_str()); };
  link.query = [equipment](const std::string& command, std::string& reply) {
    char buffer[kReplyBufferSize];
    const bool ok = equipment->Query(command.c_str(), buffer);
    reply = buffer;
    return ok;
  };
  link.tune = [equipment](float mhz, int ms) { return equipment->TuneFrequency(mhz, ms); };
  link.log = [equipment](const std::string& line) { equipment->Log(line); };
  // With no port, refused and givenUp answer false and toldFailure answers 0, so a caller can ask
  // them without checking the port first.
  link.refused = [equipment] { return equipment->port && equipment->port->Refused(); };
  link.wait = [equipment](int ms) { equipment->Wait(ms); };
  link.reopen = [equipment] { return equipment->ReopenPort(); };
  link.givenUp = [equipment] { return equipment->port && equipment->port->GivenUp(); };
  link.toldFailure = [equipment] { return equipment->port ? equipment->port->ToldFailure() : 0; };
  link.modelVariant = equipment->GetModelVariant();
  link.versionMark = equipment->Family().versionMark;
  link.txErrors = &equipment->monitorTxErrors;
  link.txWarnings = &equipment->monitorTxWarnings;
  return link;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Text that already fits comes back unchanged; a length of 3 turns "ABCDE" into "ABC".
std::string Cut(const std::string& text, size_t length) { return text.size() > length ? text.substr(0, length) : text; }

}  // namespace cv::settings

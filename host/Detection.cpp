#include "Detection.h"

#include <cstdio>
#include <cstring>

#include "Format.h"
#include "IdentityReplies.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReplyForm.h"
#include "Serial.h"

namespace msg = cv::msg::detect;

bool TDetection::Search(TSerial& port) {
  found = false;
  foundPort = -1;
  foundBaud = 0;
  strayPorts.clear();
  Log(cv::Msg(msg::Searching));
  for (int index = 0; index < kPortCount && !found; ++index) {
    port.SetPort(index);
    if (!port.Open()) {
      Log(cv::Format(cv::Msg(msg::PortNotAvailable), port.name));
      // A port that is there but busy or forbidden says so on a line of its own.
      if (const char* problem = port.OpenProblem(); problem && *problem) Log(problem);
      continue;
    }
    std::string stray;  // what the port sent that was no answer, at the first rate it did
    for (int32_t baud : config.baudTable) {
      if (baud == 0) continue;
      const bool setUp = port.Setup(kDetectionMode, baud, 8, 0, 0);
      if (pump) pump();
      if (stopRequested && stopRequested()) break;
      std::string identity;
      // A rate the device refused is not asked at: the line would still run at the last one.
      if (setUp && IdentifyEquipment(port, identity)) {
        // The instrument says it is ready once it has answered a line. Taking that mark before
        // the port is closed leaves the line quiet: a mark arriving after the next open's purge
        // would pair with the next command and shift every reply that follows by one exchange.
        port.TakeReadyMark();
        Log(cv::Format(cv::Msg(msg::DetectedAt), port.name, baud, modelName, version));
        found = true;
        foundPort = index;
        foundBaud = baud;
        break;
      }
      Log(cv::Format(cv::Msg(msg::NotDetectedAt), port.name, baud));
      if (stray.empty() && port.HeardStray()) stray = port.StrayText();
    }
    // Bytes that were no answer are no meter, yet the person should know the port is not quiet:
    // another device is on it, or a meter at a rate not tried.
    if (!found && !stray.empty()) {
      Log(cv::Format(cv::Msg(msg::StrayNoMeter), port.name));
      Log(stray);
      strayPorts.emplace_back(port.name);
    }
    port.Close();
  }
  if (!found) return false;

  port.SetPort(foundPort);
  if (port.Open()) {
    const bool setUp = port.Setup(kDetectionMode, foundBaud, 8, 0, 0);
    std::string identity;
    // A success refreshes what was found; a failure changes nothing.
    if (setUp && IdentifyEquipment(port, identity)) port.TakeReadyMark();
    port.Close();
  }
  Log(cv::Format(cv::Msg(msg::ReadyIn), modelName, version, port.name, foundBaud));
  return true;
}

bool TDetection::IdentifyEquipment(TSerial& port, std::string& identity) {
  // Each reply in whatever shape the meter writes it after its echo; one the line garbled (no echo,
  // a control byte) is asked again, then told, and the port and rate are no meter found.
  auto ask = [&port](const char* query, std::string (*fault)(std::string_view)) {
    return cv::reply::AskInForm(
        [&port, query](std::string& reply) {
          char line[kReplyBufferSize];
          std::snprintf(line, sizeof line, "%s", query);
          const bool answered = port.Transact(line);
          reply = line;
          return answered;
        },
        [fault](const std::string& reply) { return fault(reply); });
  };
  const cv::reply::FormedReply versionReply = ask("*?VE", cv::reply::VersionFault);
  if (!versionReply.answered) return false;
  if (!versionReply.InForm()) {
    Log(cv::Format(cv::Msg(cv::msg::ScriptVersionGarbled), cv::reply::ShownReply(versionReply.reply),
                   versionReply.asked, versionReply.fault));
    return false;
  }
  const cv::reply::FormedReply nameReply = ask("*?NA", cv::reply::NameFault);
  const bool nameOk = nameReply.InForm();
  if (nameReply.answered && !nameOk) {
    Log(cv::Format(cv::Msg(msg::NameGarbled), cv::reply::ShownReply(nameReply.reply), nameReply.asked,
                   nameReply.fault));
    return false;
  }
  // A refused name query leaves the version reply to name the model; an unanswered one after
  // an answered version is an instrument that went away, not a model the program does not know.
  const bool nameUnanswered = !nameOk && !port.Refused();
  identity = BuildIdentity(versionReply.reply, nameOk, nameReply.reply);
  if (identity.empty()) return false;
  if (!ParseIdentity(identity)) {
    Log(cv::Msg(nameUnanswered ? msg::StoppedAnswering : msg::UnknownEquipment));
    return false;
  }
  return true;
}

bool TDetection::ParseIdentity(const std::string& identity) {
  // A failed parse leaves the identity already in force, its library included: a garbled
  // confirming reply must not take the plug-in away from an instrument that was found.
  const std::string inForce = pluginName;
  auto fail = [&] {
    pluginName = inForce;
    return false;
  };
  std::string model;
  float parsedVersion = 0.0f;
  if (!ParseIdentityText(identity, model, parsedVersion)) return fail();
  int32_t code = -1;
  if (!FindModel(model, code)) return fail();
  if (code < kMinModelCode || code > kMaxModelCode) return fail();
  modelCode = code;
  std::strncpy(modelName, model.c_str(), sizeof modelName - 1);
  modelName[sizeof modelName - 1] = '\0';
  version = parsedVersion;
  return true;
}

bool TDetection::FindModel(const std::string& model, int32_t& code) {
  std::string library;
  switch (config.FindModel(model, library, code)) {
    case TModelConfig::Lookup::Found:
      pluginName = library;
      return true;
    case TModelConfig::Lookup::BadCode: {
      pluginName = library;
      std::string text = cv::Format(cv::Msg(msg::BadFormat), "CvTools.cfg");
      if (warnBadFormat) warnBadFormat(text);
      Log(text);
      return false;
    }
    case TModelConfig::Lookup::Missing:
      break;
  }
  return false;
}

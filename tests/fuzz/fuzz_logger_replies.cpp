// Fuzz target: the data logger's reply decoders ("*?SR" and its form, "*?DSM", "*?DST", "*?TP"
// time stamps, "*?DL"), the sheet's register form and text and the BER-word helper, on arbitrary
// instrument bytes.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "LoggerRecords.h"
#include "NumFormat.h"
#include "Pll.h"
#include "ReplyForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  cv::logger::MemoryTable memories;
  size_t logged = 0;
  const bool parsed =
      cv::logger::ParseMemoryReply(reply, memories, [&](const std::string& line) { logged += line.size(); });
  // A record is read only in the meter's form: 42 characters, 38 for BER COFDM, hex fields hex.
  const bool inForm = cv::logger::MemoryReplyFault(reply).empty();
  if (parsed && !inForm) __builtin_trap();
  if (inForm && reply.size() != (reply[22] == '6' ? 38u : 42u)) __builtin_trap();
  cv::logger::TLoggerMemory memory = memories[0];
  cv::logger::ParseMemoryStatus(reply, memory);
  cv::logger::ParseTPStatus(reply);
  // A status in form holds the flag the decoders read, '0' or '1'.
  if (cv::logger::StatusReplyFault(reply).empty() && (reply.size() < 4 || (reply[3] != '0' && reply[3] != '1')))
    __builtin_trap();
  // A value in form is no longer than the meter's, and a flagged one's digits are hexadecimal;
  // a shorter one is no value and leaves the cell empty.
  if (cv::logger::DataReplyInForm(reply)) {
    const size_t echo = std::min<size_t>(reply.size(), 3);
    if (reply.size() > cv::logger::kDataReplyLength || reply.compare(0, echo, "*DL", echo) != 0) __builtin_trap();
    if (reply.size() == cv::logger::kDataReplyLength && (reply[3] == '=' || reply[3] == '<' || reply[3] == '>') &&
        !std::all_of(reply.begin() + 5, reply.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      __builtin_trap();
  }
  if (!cv::logger::DataReplyHasValue(reply) &&
      !cv::logger::ParseDataReply(cv::logger::TLoggerMemory{}, reply, ',').empty())
    __builtin_trap();
  for (int measure : {0, 2, 3, 4, 6, static_cast<int>(memory.measure)}) {
    memory.measure = static_cast<uint8_t>(measure);
    for (int units : {0, 1, 2, 5, static_cast<int>(memory.units)}) {
      memory.units = static_cast<uint8_t>(units);
      const std::string cell = cv::logger::ParseDataReply(memory, reply, ',');
      if (cell.size() > static_cast<size_t>(cv::logger::kCellLength)) __builtin_trap();
    }
  }
  std::string time, day;
  cv::logger::SplitTimeStamp(reply, time, day);
  if (time.size() + day.size() > reply.size()) __builtin_trap();
  // A stamp in form is "*TP" and printable kept text; beyond doubt, none, the time, or the time
  // and the day at their places.
  if (cv::logger::TimeStampReplyFault(reply).empty()) {
    if (reply.compare(0, 3, "*TP") != 0) __builtin_trap();
    for (size_t i = 3; i < reply.size() && i < 3 + cv::logger::kTimeStampLength; ++i)
      if (static_cast<unsigned char>(reply[i]) < 32 || reply[i] == 127) __builtin_trap();
    if (cv::logger::TimeStampReplyDoubt(reply).empty() &&
        ((reply.size() != 3 && reply.size() != 11 && reply.size() != 20) ||
         (reply.size() > 3 && (reply[5] != ':' || reply[8] != ':'))))
      __builtin_trap();
  }
  // A register read of the sheet's serial number: "*I2" (either case) and the nine bytes' 18 digits;
  // what the meter writes after them is not read.
  if (cv::reply::RegisterReplyFault("*?I20A01000009", reply).empty() &&
      (reply.size() < 21 || reply[0] != '*' || (reply[1] != 'I' && reply[1] != 'i') || reply[2] != '2' ||
       !std::all_of(reply.begin() + 3, reply.begin() + 21, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })))
    __builtin_trap();
  const std::string text = cv::DecodeHexText(reply);
  if (text.size() * 2 > reply.size()) __builtin_trap();
  for (size_t i = 0; i + 1 < size; i += 2) cv::DecodeBerWord(static_cast<uint32_t>(data[i]) << 8 | data[i + 1]);
  return 0;
}

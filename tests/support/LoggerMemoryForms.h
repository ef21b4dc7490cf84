#pragma once
// A family's data logger reading "*?SR" records: every record the family's meter writes is taken
// (each form its memory record allows: every measure's layout, hexadecimal digits in either case),
// and a byte doubled, dropped or put in is refused or reads exactly as the whole record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ByteFaults.h"
#include "LoggerRecords.h"
#include "Format.h"

namespace cvtest {

// What the logger takes of a record: number, name, band, frequency, units and measure.
inline std::optional<std::string> LoggerMemoryRead(const std::string& reply, const cv::logger::TLoggerFamily& family) {
  cv::logger::MemoryTable table;
  if (!cv::logger::ParseMemoryReply(reply, table, [](const std::string&) {}, family)) return std::nullopt;
  for (const cv::logger::TLoggerMemory& m : table)
    if (m.number)
      return cv::Format("%d %s %c %.3f %d %d", m.number, m.name, m.band, static_cast<double>(m.frequency), m.units,
                        m.measure);
  return std::nullopt;
}

inline void ExpectLoggerMemoryRecordsTakenOnlyInForm(const cv::logger::TLoggerFamily& family,
                                                     const std::vector<std::string>& records) {
  for (const std::string& r : records) EXPECT_EQ(cv::logger::MemoryReplyFault(r, family), "") << r;
  ExpectEveryByteFaultRefusedOrAlike<std::string>(
      records, [&family](const std::string& reply) { return LoggerMemoryRead(reply, family); });
}

}  // namespace cvtest

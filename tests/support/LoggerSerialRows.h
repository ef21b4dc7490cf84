#pragma once
// A family's logger sheet identifying a meter whose register reply for the serial number is read
// as the meter writes it: either case, and with characters of its own after the digits of the
// bytes asked for (the simulator's forms write "00" there, which ends the number and hides a read
// that runs past the digits).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LoggerFamily.h"
#include "LoggerRecords.h"

namespace cvtest {

// A meter that takes the access code, answers `serialQuery` with `reply` and nothing else.
class SerialOnlyMeter : public cv::logger::LoggerMeter {
 public:
  SerialOnlyMeter(std::string serialQuery, std::string reply)
      : serialQuery(std::move(serialQuery)), reply(std::move(reply)) {}
  bool SendCommand(const std::string& command) override {
    asked.push_back(command);
    return true;
  }
  bool Query(const std::string& query, std::string& answer) override {
    asked.push_back(query);
    if (query != serialQuery) return false;
    answer = reply;
    return true;
  }
  std::vector<std::string> asked;

 private:
  std::string serialQuery, reply;
};

struct SerialRow {
  std::string reply;
  std::string serial;  // as the sheet shows it after ". Serial: "
};

// The family's sheet text for each of `rows`, the meter asked for its serial number by
// `serialQuery` after the access code.
inline void ExpectSheetSerials(const cv::logger::TLoggerFamily& family, const std::string& serialQuery,
                               const std::vector<SerialRow>& rows) {
  ASSERT_TRUE(family.identify);
  for (const SerialRow& row : rows) {
    SCOPED_TRACE(row.reply);
    SerialOnlyMeter meter(serialQuery, row.reply);
    std::string fault;
    EXPECT_EQ(cv::logger::IdentifyConfirmed([&] { return family.identify(meter); }, fault), ". Serial: " + row.serial);
    EXPECT_EQ(meter.asked.size() >= 2 ? meter.asked[meter.asked.size() - 2] : "", "*7205&");
    EXPECT_EQ(meter.asked.back(), serialQuery);
  }
}

}  // namespace cvtest

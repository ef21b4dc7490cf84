// The version and name replies as the meters write them, and the words that say why one is not.
#include <gtest/gtest.h>

#include "IdentityReplies.h"

namespace {

TEST(IdentityReplies, VersionAndNameReplies) {
  struct Row {
    const char* reply;
    bool version, name;
  } rows[] = {
      {"*VE V2.10", true, false},       {"*VE 2.50", true, false},          {"*VE2.22", true, false},
      {"*VEv2.45", true, false},        {"*VE  2.50", false, false},        {"*VE 22.50", false, false},
      {"*VE 2.5", false, false},        {"*VE 2.500", false, false},        {"*VE 2.50 build 7", false, false},
      {"*VE VV2.10", false, false},     {"*VE", false, false},              {"*VE 2,50", false, false},
      {"*NA CORVANE-4", false, true},   {"*NA DV-800", false, true},        {"*NA", false, false},
      {"*NA ", false, false},           {"*NACORVANE-4", false, false},     {"*NA CORVANE-4\x01", false, false},
      {"*NA CORVANE-4 ", false, false}, {"*ME0", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    EXPECT_EQ(cv::reply::VersionFault(r.reply).empty(), r.version);
    EXPECT_EQ(cv::reply::NameFault(r.reply).empty(), r.name);
  }
  EXPECT_EQ(cv::reply::VersionFault("*VE 2.50 build 7"), "characters 4 to 16 unreadable ( 2.50 build 7)");
  EXPECT_EQ(cv::reply::VersionFault("*XE 2.50"), "\"*XE\" at character 1 where the meter writes \"*VE\"");
  EXPECT_EQ(cv::reply::NameFault("*NA"), "3 characters where the meter writes 4");
}

}  // namespace

// The reason a failure box gives: the system's common file errors in the program's language.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Messages.h"
#include "SystemReason.h"

namespace {

const int kListed[] = {ENOSPC, EFBIG, EACCES, EPERM, EROFS, ENOTDIR, ENOENT, EISDIR, EIO, EMFILE, ENFILE, EDQUOT,
                       ENAMETOOLONG, EEXIST, EBUSY, ENOMEM, ELOOP};

}  // namespace

// Each listed error has a text of its own in every language, also when a lower layer hands it
// on as the system's text; any other error or text keeps the system's words.
TEST(SystemReason, CommonErrorsSpeakTheLanguageOthersKeepTheSystemText) {
  for (const char* code : {"esp", "cat", "deu", "fra"}) {
    SCOPED_TRACE(code);
    cv::ResetLanguageTable();
    std::vector<std::string> english;
    for (int e : kListed) english.push_back(cv::SystemReason(e));
    ASSERT_TRUE(cv::LoadLanguageTable(std::string(CV_BIN_DIR "/CvTools.") + code));
    for (size_t i = 0; i < std::size(kListed); ++i) {
      const int e = kListed[i];
      const std::string said = cv::SystemReason(e);
      EXPECT_FALSE(said.empty()) << e;
      EXPECT_NE(said, std::strerror(e)) << e;
      EXPECT_NE(said, english[i]) << e;
      EXPECT_EQ(cv::SystemReason(std::string(std::strerror(e))), said) << e;
    }
    EXPECT_EQ(cv::SystemReason(EPIPE), std::strerror(EPIPE));
    EXPECT_EQ(cv::SystemReason(std::string("Disk on fire")), "Disk on fire");
    EXPECT_EQ(cv::SystemReason(std::string()), "");
  }
  cv::ResetLanguageTable();
}

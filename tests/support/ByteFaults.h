#pragma once
// What a cable does to one reply line: every variant with one byte inserted (a digit, a letter, a
// blank, at every position), dropped or doubled. A reader shown each must refuse it or read
// exactly what it reads from the reply itself: a changed byte inside a field with no check of
// its own cannot be seen, one byte more or less always can.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvtest {

inline std::vector<std::string> OneByteFaults(const std::string& reply) {
  std::vector<std::string> out;
  for (size_t i = 0; i <= reply.size(); ++i)
    for (char c : {'0', 'A', ' '}) out.push_back(reply.substr(0, i) + c + reply.substr(i));
  for (size_t i = 0; i < reply.size(); ++i) {
    out.push_back(reply.substr(0, i) + reply.substr(i + 1));
    out.push_back(reply.substr(0, i + 1) + reply.substr(i));
  }
  return out;
}

// `read` gives what a reply decodes to, or nothing when it is refused. Every good reply must be
// taken; each of its one-byte faults refused or read alike.
template <class T>
void ExpectEveryByteFaultRefusedOrAlike(const std::vector<std::string>& good,
                                        const std::function<std::optional<T>(const std::string&)>& read) {
  for (const std::string& reply : good) {
    SCOPED_TRACE("reply " + reply);
    const std::optional<T> expected = read(reply);
    ASSERT_TRUE(expected.has_value()) << "a reply in the meter's own form is taken";
    for (const std::string& damaged : OneByteFaults(reply)) {
      const std::optional<T> got = read(damaged);
      if (got) {
        EXPECT_EQ(*got, *expected) << "read from the damaged reply \"" << damaged << "\"";
      }
    }
  }
}

}  // namespace cvtest

#pragma once
// The faults of a line that doubles, drops or adds one byte of a reply: every such variant of a
// valid reply, for the table-driven rows of each reply codec. Each variant must be refused, or
// decode to exactly what the valid reply decodes to: a changed byte inside a field with no check
// of its own cannot be seen, one byte more or less always can.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvtest {

struct ByteFault {
  std::string reply;
  std::string what;  // "byte 12 doubled", for the failing row's name
};

// `valid` with each byte dropped, each byte doubled, and each of a few foreign bytes (a digit, a
// hexadecimal letter, a letter, a comma, a blank) put in before every byte and at the end.
inline std::vector<ByteFault> ByteFaultsOf(const std::string& valid) {
  std::vector<ByteFault> faults;
  for (size_t i = 0; i < valid.size(); ++i) {
    faults.push_back({valid.substr(0, i) + valid.substr(i + 1), "byte " + std::to_string(i) + " dropped"});
    faults.push_back({valid.substr(0, i + 1) + valid.substr(i), "byte " + std::to_string(i) + " doubled"});
  }
  for (size_t i = 0; i <= valid.size(); ++i)
    for (char c : std::string("0AZ, "))
      faults.push_back({valid.substr(0, i) + c + valid.substr(i),
                        std::string("'") + c + "' put in at " + std::to_string(i)});
  return faults;
}

// `decode`: the value a reply gives, or nothing when it is refused. `Value` compares with ==.
template <class Decode>
void ExpectByteFaultsSeen(const std::string& valid, Decode decode) {
  SCOPED_TRACE(valid);
  const auto whole = decode(valid);
  ASSERT_TRUE(whole.has_value()) << "the valid reply is refused";
  int refused = 0;
  for (const ByteFault& f : ByteFaultsOf(valid)) {
    const auto got = decode(f.reply);
    if (!got) {
      ++refused;
      continue;
    }
    EXPECT_TRUE(*got == *whole) << f.what << ": " << f.reply << " decodes to another value";
  }
  EXPECT_GT(refused, 0);
}

// The same over several good replies, with `read` printing what it read when it differs.
template <class T>
void ExpectEveryByteFaultRefusedOrAlike(const std::vector<std::string>& good,
                                        const std::function<std::optional<T>(const std::string&)>& read) {
  for (const std::string& reply : good) {
    SCOPED_TRACE("reply " + reply);
    const std::optional<T> expected = read(reply);
    ASSERT_TRUE(expected.has_value()) << "a reply in the meter's own form is taken";
    for (const ByteFault& f : ByteFaultsOf(reply)) {
      const std::optional<T> got = read(f.reply);
      if (got) {
        EXPECT_EQ(*got, *expected) << f.what << ": read from the damaged reply \"" << f.reply << "\"";
      }
    }
  }
}

// Whether `damaged` is `valid` with one byte of `digits` (a digit, a point) more or less in the number
// that runs from `from` to the reply's end: a number of another value in the same form, which a
// number of free length ("%X", a version) cannot tell from the meter's own.
inline bool ADigitMoreOrLess(const std::string& valid, const std::string& damaged, size_t from, std::string_view digits) {
  const bool longer = damaged.size() == valid.size() + 1;
  if (!longer && damaged.size() + 1 != valid.size()) return false;
  const std::string& more = longer ? damaged : valid;
  const std::string& less = longer ? valid : damaged;
  size_t at = 0;
  while (at < less.size() && less[at] == more[at]) ++at;
  return at >= from && digits.find(more[at]) != std::string_view::npos && more.substr(0, at) + more.substr(at + 1) == less;
}

// The same for replies that end in a number of free length from character `from` on: every
// fault is refused or reads alike, but a digit more or less in the number, which reads another.
template <class T>
void ExpectEveryByteFaultRefusedOrAlike(const std::vector<std::string>& good, size_t from, std::string_view digits,
                                        const std::function<std::optional<T>(const std::string&)>& read) {
  for (const std::string& reply : good) {
    SCOPED_TRACE("reply " + reply);
    const std::optional<T> expected = read(reply);
    ASSERT_TRUE(expected.has_value()) << "a reply in the meter's own form is taken";
    int refused = 0;
    for (const ByteFault& f : ByteFaultsOf(reply)) {
      const std::optional<T> got = read(f.reply);
      if (!got) {
        ++refused;
      } else if (!ADigitMoreOrLess(reply, f.reply, from, digits)) {
        EXPECT_EQ(*got, *expected) << f.what << ": read from the damaged reply \"" << f.reply << "\"";
      }
    }
    EXPECT_GT(refused, 0);
  }
}

}  // namespace cvtest

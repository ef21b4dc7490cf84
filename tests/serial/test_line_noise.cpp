// The simulator's noisy cable: its option's value, and the bytes it doubles and drops each way
// over a real pseudo-terminal, read on a raw descriptor so no handshake of the program's mends
// what the cable did.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "LineNoise.h"
#include "Simulator.h"

namespace {

using cvsim::NoiseEvent;
using cvsim::NoiseHit;

TEST(LineNoiseOption, ReadsRatesAndSeedOrRefusesWithoutTouchingThem) {
  const struct Row {
    const char* text;
    bool seedAllowed;
    bool taken;
    uint32_t doublePpm, dropPpm, seed;  // what is read (the seed stays 99 when not given)
    const char* why;
  } rows[] = {
      {"500:500", true, true, 500, 500, 99, ""},
      {"500:250:7", true, true, 500, 250, 7, ""},
      {"0:0:0", true, true, 0, 0, 0, ""},
      {"1000000:0", true, true, 1000000, 0, 99, ""},
      {"400000:600000:4294967295", true, true, 400000, 600000, 4294967295u, ""},
      {"500:500:7", false, false, 0, 0, 99, "DOUBLE_PPM:DROP_PPM expected"},
      {"", true, false, 0, 0, 99, "DOUBLE_PPM:DROP_PPM[:SEED] expected"},
      {"500", true, false, 0, 0, 99, "DOUBLE_PPM:DROP_PPM[:SEED] expected"},
      {"1:2:3:4", true, false, 0, 0, 99, "DOUBLE_PPM:DROP_PPM[:SEED] expected"},
      {"500:", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {":500", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {"-1:5", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {"+5:5", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {" 5:5", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {"0.05:5", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {"4294967296:0", true, false, 0, 0, 99, "a rate is a whole number of parts per million"},
      {"600000:400001", true, false, 0, 0, 99, "the rates add up to more than a million parts per million"},
      {"4294967295:4294967295", true, false, 0, 0, 99, "the rates add up to more than a million parts per million"},
      {"5:5:x", true, false, 0, 0, 99, "the seed is a number from 0 to 4294967295"},
      {"5:5:4294967296", true, false, 0, 0, 99, "the seed is a number from 0 to 4294967295"},
      {"5:5:", true, false, 0, 0, 99, "the seed is a number from 0 to 4294967295"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    cvsim::NoiseRates rates{11, 22};
    uint32_t seed = 99;
    std::string why;
    EXPECT_EQ(cvsim::ParseNoise(r.text, rates, r.seedAllowed ? &seed : nullptr, &why), r.taken);
    EXPECT_EQ(why, r.why);
    EXPECT_EQ(rates.doublePpm, r.taken ? r.doublePpm : 11u);
    EXPECT_EQ(rates.dropPpm, r.taken ? r.dropPpm : 22u);
    EXPECT_EQ(seed, r.seed);
  }
}

// The program's side of the line as a raw descriptor.
class NoisyLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    fd = ::open(sim.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WaitUntil([&] { return sim.Holders() == 1; }));
  }
  void TearDown() override {
    if (fd >= 0) ::close(fd);
  }
  template <class F>
  static bool WaitUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
  void Write(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + at, std::min<size_t>(bytes.size() - at, 256));
      if (n > 0) {
        at += static_cast<size_t>(n);
      } else {
        ASSERT_TRUE(n < 0 && errno == EAGAIN) << std::strerror(errno);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      sim.Lines();  // takes in what is written, so the pseudo-terminal never fills
    }
  }
  // Everything the instrument has sent so far, as the program reads it.
  std::string ReadAll() {
    std::string got;
    const auto take = [&] {
      char buf[512];
      for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    };
    // Read while the instrument sends: the pseudo-terminal holds only so much, and a full one
    // holds the instrument's sending up.
    EXPECT_TRUE(WaitUntil([&] {
      take();
      return sim.WaitTxIdle(std::chrono::milliseconds(1));
    }));
    const size_t expected = sim.Sent().size();
    WaitUntil([&] {
      take();
      return got.size() >= expected;
    });
    return got;
  }
  std::vector<NoiseEvent> Hits(bool toMeter) {
    std::vector<NoiseEvent> out;
    for (const NoiseEvent& e : sim.NoiseHits())
      if (e.toMeter == toMeter) out.push_back(e);
    return out;
  }

  cvsim::Simulator sim;
  int fd = -1;
};

// `bytes` as the cable gives them on: each hit at its place doubled or dropped.
std::string Damaged(const std::string& bytes, const std::vector<NoiseEvent>& hits) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (next < hits.size() && hits[next].at == i) {
      EXPECT_EQ(hits[next].byte, bytes[i]) << "the hit at " << i << " names another byte";
      if (hits[next++].hit == NoiseHit::Drop) continue;
      out.push_back(bytes[i]);
    }
    out.push_back(bytes[i]);
  }
  EXPECT_EQ(next, hits.size()) << "hits past the bytes that crossed";
  return out;
}

std::vector<std::string> SplitAtCr(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == cvsim::kCr) {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  return lines;
}

// 400 query lines, 3,200 bytes.
std::string Queries() {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "*?SR%02X\r", i % 99 + 1);
    text += line;
  }
  return text;
}

// Into the instrument: the lines it takes are the program's bytes with every hit applied, and the
// hits come near the rates asked for; the same seed damages the same bytes again, another seed
// others. Out of it: every kind of byte it sends is hit (XOFF, ACK, reply bytes, CR, XON), and the
// program reads exactly what the hits make of the instrument's bytes.
TEST_F(NoisyLine, DoublesAndDropsEachWayAtItsRatesTheSameBytesForTheSameSeed) {
  const std::string queries = Queries();
  auto run = [&](uint32_t seed, cvsim::NoiseRates in, cvsim::NoiseRates out) {
    sim.UpdateFaults([&](cvsim::Faults& f) {
      f.noise = {};
      f.noise.toMeter = in;
      f.noise.fromMeter = out;
      f.noise.seed = seed;
    });
    sim.ClearTraffic();
    Write(queries);
    const std::string read = ReadAll();
    EXPECT_EQ(read, sim.Sent()) << "the program reads what went on the line";
    return read;
  };
  // 2 % doubled and 2 % dropped into the instrument only.
  run(7, {20000, 20000}, {});
  const std::vector<NoiseEvent> in7 = Hits(true);
  EXPECT_TRUE(Hits(false).empty());
  EXPECT_EQ(sim.Lines(), SplitAtCr(Damaged(queries, in7)));
  const auto doubled = std::count_if(in7.begin(), in7.end(), [](const NoiseEvent& e) { return e.hit == NoiseHit::Double; });
  EXPECT_GT(doubled, 40);
  EXPECT_LT(doubled, 100);
  EXPECT_GT(static_cast<long>(in7.size()) - doubled, 40);
  EXPECT_LT(static_cast<long>(in7.size()) - doubled, 100);

  auto places = [](const std::vector<NoiseEvent>& hits) {
    std::vector<std::pair<size_t, NoiseHit>> out;
    for (const NoiseEvent& e : hits) out.emplace_back(e.at, e.hit);
    return out;
  };
  run(8, {20000, 20000}, {});
  EXPECT_NE(places(Hits(true)), places(in7)) << "another seed, other bytes";
  run(7, {20000, 20000}, {});
  EXPECT_EQ(places(Hits(true)), places(in7)) << "the seed again, the same bytes";

  // 3 % dropped out of the instrument only: the clean answers, made again without noise, are what
  // the hits apply to.
  const std::string clean = run(1, {}, {});
  EXPECT_TRUE(sim.NoiseHits().empty());
  const std::string read = run(7, {}, {0, 30000});
  const std::vector<NoiseEvent> out7 = Hits(false);
  EXPECT_TRUE(Hits(true).empty());
  EXPECT_EQ(read, Damaged(clean, out7));
  for (char kind : {cvsim::kXoff, cvsim::kAck, cvsim::kXon, cvsim::kCr, '*'})
    EXPECT_TRUE(std::any_of(out7.begin(), out7.end(), [kind](const NoiseEvent& e) { return e.byte == kind; }))
        << "no byte " << int(kind) << " hit";
}

}  // namespace

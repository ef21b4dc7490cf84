#pragma once
// A noisy cable: each byte that crosses it is doubled or dropped at random, at rates given in
// parts per million of the bytes, each way on its own. The dice are a seeded Mersenne twister read
// as raw 32-bit draws (no standard distribution, whose results differ between libraries), one
// draw a byte and one generator a way, so a given seed damages the same bytes of the same
// traffic whatever the other way carried and whichever thread ran first.
#include <cstdint>
#include <random>
#include <string>

namespace cvsim {

struct NoiseRates {
  uint32_t doublePpm = 0;  // bytes doubled, per million
  uint32_t dropPpm = 0;    // bytes dropped, per million
  bool On() const { return doublePpm > 0 || dropPpm > 0; }
  bool operator==(const NoiseRates& o) const { return doublePpm == o.doublePpm && dropPpm == o.dropPpm; }
  bool operator!=(const NoiseRates& o) const { return !(*this == o); }
};

struct LineNoise {
  NoiseRates toMeter;    // the program's bytes, as the instrument takes them in
  NoiseRates fromMeter;  // the instrument's bytes, handshake bytes included, as they go on the line
  uint32_t seed = 1;
  bool On() const { return toMeter.On() || fromMeter.On(); }
  bool operator==(const LineNoise& o) const {
    return toMeter == o.toMeter && fromMeter == o.fromMeter && seed == o.seed;
  }
  bool operator!=(const LineNoise& o) const { return !(*this == o); }
};

// What the cable does to one byte.
enum class NoiseHit { Keep, Double, Drop };

class NoiseDice {
 public:
  NoiseDice() = default;
  // `way` tells the two ways' generators apart under one seed.
  void Seed(uint32_t seed, uint32_t way) {
    std::seed_seq seq{seed, way};
    engine_.seed(seq);
  }
  NoiseHit Roll(const NoiseRates& rates) {
    if (!rates.On()) return NoiseHit::Keep;
    // One draw a byte, scaled onto a million without a distribution object.
    const uint64_t x = (static_cast<uint64_t>(static_cast<uint32_t>(engine_())) * 1000000u) >> 32;
    if (x < rates.doublePpm) return NoiseHit::Double;
    if (x < static_cast<uint64_t>(rates.doublePpm) + rates.dropPpm) return NoiseHit::Drop;
    return NoiseHit::Keep;
  }

 private:
  std::mt19937 engine_;
};

// "DOUBLE_PPM:DROP_PPM[:SEED]" into `rates` (and `seed`, when given and `seed` is not null): the
// rates whole numbers of parts per million whose sum is at most a million, the seed a 32-bit
// unsigned number. False with a reason in `why`, `rates` and `seed` left as they were.
bool ParseNoise(const std::string& text, NoiseRates& rates, uint32_t* seed, std::string* why = nullptr);

}  // namespace cvsim

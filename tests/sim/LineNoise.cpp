/*
 * Reads "DOUBLE_PPM:DROP_PPM[:SEED]" by splitting the text at every colon and checking each part
 * as a plain decimal number; `rates` and `seed` are written only once every check passes.
 */
#include "LineNoise.h"

#include <charconv>
#include <vector>

namespace cvsim {

namespace {

bool Number(const std::string& s, uint32_t& out) {
  // Digits only: from_chars takes no sign for an unsigned type, but neither blanks nor a '+'.
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  uint64_t value = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || value > UINT32_MAX) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

bool ParseNoise(const std::string& text, NoiseRates& rates, uint32_t* seed, std::string* why) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  std::vector<std::string> parts;
  // Each colon starts a new part, so "5::" gives three parts and the empty ones fail in Number.
  for (size_t from = 0;;) {
    const size_t colon = text.find(':', from);
    parts.push_back(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > (seed ? 3u : 2u))
    return fail(seed ? "DOUBLE_PPM:DROP_PPM[:SEED] expected" : "DOUBLE_PPM:DROP_PPM expected");
  NoiseRates read;
  if (!Number(parts[0], read.doublePpm) || !Number(parts[1], read.dropPpm))
    return fail("a rate is a whole number of parts per million");
  // Summed in 64 bits, so large rates cannot wrap past the check: 600000 and 500000 make 1100000
  // and fail.
  if (static_cast<uint64_t>(read.doublePpm) + read.dropPpm > 1000000u)
    return fail("the rates add up to more than a million parts per million");
  uint32_t readSeed = 0;
  if (parts.size() == 3 && !Number(parts[2], readSeed)) return fail("the seed is a number from 0 to 4294967295");
  rates = read;
  if (parts.size() == 3) *seed = readSeed;
  return true;
}

}  // namespace cvsim

/*
 * Converts between frequencies in MHz and the instrument's PLL words using per-band constants
 * gathered into per-family range sets. The word and frequency codings take the default family's
 * bands, which code the same as every family here: all terrestrial bands share one offset and
 * step, and all satellite bands share another. Range checks and fallbacks use the caller's family.
 * Also builds tune commands, converts LNB frequencies and decodes bit-error-ratio words.
 */
#include "Pll.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace cv {
namespace {

constexpr PllBand kTerrestrial{38.9, 20.0, 0.05, 5.0f, 862.0f, 48.25f};
constexpr PllBand kSatellite{479.5, 8.0, 0.125, 862.1f, 2150.0f, 1500.0f};
constexpr PllBand kSatellite900{479.5, 8.0, 0.125, 900.0f, 2150.0f, 1500.0f};
constexpr PllBand kSatelliteDv800{479.5, 8.0, 0.125, 900.0f, 2150.0f, 920.0f};
constexpr PllBand kTerrestrialFrom45{38.9, 20.0, 0.05, 45.0f, 862.0f, 48.25f};

// Negative and oversized values would be undefined behaviour when cast; words saturate instead.
uint32_t ToWord(double value) {
  if (!(value > 0)) return 0;  // also NaN
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(value);
}

}  // namespace

const FamilyRanges kCorvane3Ranges{kTerrestrial, kSatellite, 862.1};
const FamilyRanges kCorvane4Ranges{kTerrestrial, kSatellite900, 900.0, "TS"};
const FamilyRanges kDv800Ranges{kTerrestrial, kSatelliteDv800, 900.0, "TS"};
const FamilyRanges kCorvane2Ranges{kTerrestrialFrom45, kSatellite900, 900.0, "TS"};
const FamilyRanges kCorvane2HeldRanges{kTerrestrial, kSatellite900, 900.0, "TS"};
const FamilyRanges kPlenarRanges{kTerrestrial, kSatellite900, 900.0, "TSD"};

const PllBand& PllBandOf(char band, const FamilyRanges& ranges) {
  return IsSatelliteBand(band) ? ranges.satellite : ranges.terrestrial;
}

bool PllInRange(char band, double mhz, const FamilyRanges& ranges) {
  const PllBand& b = PllBandOf(band, ranges);
  float f = static_cast<float>(mhz);
  return f >= b.minMHz && f <= b.maxMHz;
}

bool ChannelInBand(char band, double mhz, const FamilyRanges& ranges) {
  // strchr also finds the terminating null, so band 0 would match any list without the explicit
  // test.
  if (ranges.channelBands && (band == 0 || !std::strchr(ranges.channelBands, band))) return false;
  return PllInRange(band, mhz, ranges);
}

uint32_t PllWord(char band, double mhz) {
  const PllBand& b = PllBandOf(band);
  // Rounds to nearest: 100 MHz terrestrial gives (100 + 38.9) x 20 + 0.5 = 2778.5, which is word
  // 2778.
  return ToWord((mhz + b.offsetMHz) * b.wordsPerMHz + 0.5);
}

uint32_t PllWordFloatTrunc(char band, double mhz) {
  const PllBand& b = PllBandOf(band);
  // No 0.5 is added, so the word can be one lower than PllWord's: 100.03 MHz gives 2778.6, which
  // is word 2778 here and 2779 there.
  return ToWord(static_cast<float>((mhz + b.offsetMHz) * b.wordsPerMHz));
}

uint32_t PllWordScript(double mhz, double offsetMHz, double stepMHz) {
  if (stepMHz == 0) return 0;
  return ToWord(static_cast<float>((mhz + offsetMHz) / stepMHz));
}

double PllFrequency(char band, uint32_t word) {
  const PllBand& b = PllBandOf(band);
  return word * b.stepMHz - b.offsetMHz;
}

float PllFrequencyChecked(char band, uint32_t word, bool* inRange, const FamilyRanges& ranges) {
  double f = PllFrequency(band, word);
  bool ok = PllInRange(band, f, ranges);
  if (inRange) *inRange = ok;
  return ok ? static_cast<float>(f) : PllBandOf(band, ranges).fallbackMHz;
}

std::string PllTuneCommand(double mhz, const FamilyRanges& ranges) {
  // The band follows the family's switch frequency, not a channel's letter; 100 MHz gives word
  // 2778, written "*FRT0ada" with at least four hex digits.
  const bool satellite = mhz >= ranges.satelliteTuneMHz;
  char command[32];
  std::snprintf(command, sizeof command, "*FR%c%04x", satellite ? 'S' : 'T',
                static_cast<unsigned>(PllWord(satellite ? 'S' : 'T', mhz)));
  return command;
}

namespace {
// Both ends are excluded, so oscillators of exactly 5000 or 6000 MHz add.
bool IsCBand(float oscillatorMHz) { return oscillatorMHz > 5000.0f && oscillatorMHz < 6000.0f; }
}  // namespace

float IFToFreq(float oscillatorMHz, float intermediateMHz) {
  return IsCBand(oscillatorMHz) ? oscillatorMHz - intermediateMHz : oscillatorMHz + intermediateMHz;
}

float FreqToIF(float oscillatorMHz, float frequencyMHz) {
  return IsCBand(oscillatorMHz) ? std::fabs(frequencyMHz - oscillatorMHz)
                                : frequencyMHz - oscillatorMHz;
}

double DecodeBerWord(uint32_t word) {
  const int mantissa = static_cast<int>((word >> 5) & 0x7F);
  int exponent = static_cast<int>(word & 0x1F);
  // Sign-extends the 5-bit exponent: word 186 holds mantissa 5 and exponent bits 26, read as -6,
  // giving 5e-6.
  if (exponent >= 16) exponent -= 32;
  return mantissa * std::pow(10.0, exponent);
}

}  // namespace cv

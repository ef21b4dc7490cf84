// The CORVANE-3 measurement memories, one store for the memory editor and the data logger, and
// the data logger's state that guards a send.
#include <cstdio>

#include "Simulator.h"

namespace cvsim {

namespace {

// Formats value as lower-case hex, zero-padded to digits, e.g. Hex(0x1a, 2) is "1a"; a value that
// needs more digits is printed in full, not cut.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// Converts a frequency in MHz to the meter's tuning word, rounded to nearest: satellite (mhz +
// 479.5) * 8, otherwise (mhz + 38.9) * 20. For example, 'T' at 53.25 MHz gives 92.15 * 20 = 1843
// (0x733), and 'S' at 1000 MHz gives 11836.
unsigned Word(char band, double mhz) {
  return static_cast<unsigned>(band == 'S' ? (mhz + 479.5) * 8.0 + 0.5 : (mhz + 38.9) * 20.0 + 0.5);
}

// Measure codes 4 to 6 are the BER measures.
bool Ber(int measure) { return measure >= 4 && measure <= 6; }

}  // namespace

// Measures cycle 0 to 7 with n. Measure 4 is always satellite, 5 and 6 always terrestrial, and any
// other measure is satellite on every fifth memory: n = 10 (measure 1) is 'S' at 1050 MHz, n = 1
// is 'T' at 53.25 MHz. Memories 1, 4, 7 … start selected.
Corvane3Profile::LoggerMemory Corvane3Profile::DefaultLoggerMemory(int n) {
  LoggerMemory m;
  char name[8];
  std::snprintf(name, sizeof name, "M%03d", n);
  m.name = name;
  m.measure = (n - 1) % 8;
  m.band = m.measure == 4 ? 'S' : Ber(m.measure) ? 'T' : n % 5 == 0 ? 'S' : 'T';
  m.units = Ber(m.measure) ? 0 : (n / 8) % 4;  // the record of a BER memory carries '0'
  m.word = Word(m.band, m.band == 'S' ? 950.0 + n * 10.0 : 45.25 + n * 8.0);
  m.selected = n % 3 == 1;
  return m;
}

// The seven layout is a fixed template that already comes to 42 characters; the substr keeps it at
// 42 when a field prints wider, such as a number above 0xff.
std::string Corvane3Profile::LoggerRecord(int n, const LoggerMemory& m, bool seven) {
  if (seven) {
    // The family's band digits: 5 satellite, 7 terrestrial; a digit given stays.
    char text[64];
    const std::string name = (m.name + "    ").substr(0, 4);
    const char band = m.band == 'S' ? '5' : m.band == 'T' ? '7' : m.band;
    std::snprintf(text, sizeof text, "*SR%02x%s%c0%04x000000001%c0%c000000000000000", n, name.c_str(), band,
                  m.word & 0xFFFF, static_cast<char>('0' + m.units), static_cast<char>('0' + m.measure));
    return std::string(text).substr(0, 42);
  }
  const char meas = static_cast<char>('0' + m.measure);
  const bool sat = m.band == 'S';
  // Satellite memories carry '7' here; terrestrial ones cycle '0' to '5' with n.
  const char std = sat ? '7' : "012345"[n % 6];
  std::string r = "*SR" + Hex(static_cast<unsigned>(n), 2) + (m.name + "    ").substr(0, 4) + m.band;
  // The character after the band depends on the measure: 4 cycles three values, 5 and 6 two each,
  // and any other measure takes the standard character.
  r += meas == '4' ? "012"[n % 3] : meas == '5' ? "01"[n % 2] : meas == '6' ? "04"[n % 2] : std;
  r += Hex(m.word & 0xFFFF, 4);
  r += n % 5 ? '1' : '0';
  r += Hex(static_cast<unsigned>(n % 32), 2) + Hex(static_cast<unsigned>(n * 7 % 100), 2);
  r += static_cast<char>('0' + m.units);
  r += "01234567"[n % 8];
  r += meas;
  // Index 23, the character after the measure digit at index 22: BER memories carry '3', satellite
  // ones cycle 0 to 2, and terrestrial ones carry '1' only when the standard character is '3'.
  r += Ber(m.measure) ? '3' : sat ? "012"[n % 3] : std == '3' ? '1' : '0';
  const char sound = "0123456789ABCDEF"[n % 16];
  r += meas == '4' ? "012345678"[n % 9] : meas == '5' ? "01234"[n % 5] : meas == '6' ? "0123"[n % 4] : sound;
  // Measures 4 and 5 carry 27500 + 100n, e.g. n = 5 gives 28000, "6d60". Measure 6 adds no field
  // here, so its record ends at 38 characters against 42 for every other measure.
  if (meas == '4' || meas == '5')
    r += Hex(27500u + 100u * static_cast<unsigned>(n), 4);
  else if (meas != '6')
    r += sound == '4' || sound == 'F' ? "0" + Hex(1720, 4).substr(1) : "0000";  // 6.5 MHz
  r += Hex(sat ? 2700 : 800, 4);
  r += Hex(sat ? 106000 : 97500, 5);
  if (meas == '7')
    r += Hex(sat ? Word('S', 1200.0) | 0x8000 : Word('T', 100.0), 4);
  else
    r += sat ? "85dc" : "028f";
  return r;
}

// A line stored by "*SR" is returned verbatim in place of the generated record.
std::string Corvane3Profile::MemoryReply(int n) const {
  auto it = loggerSrOverride.find(n);
  return it != loggerSrOverride.end() ? it->second : LoggerRecord(n, loggerMemories[n - 1], loggerSeven);
}

// The expected length of a stored line follows the measure digit at index 22: '6' means 38,
// anything else 42. A line of 22 characters or fewer therefore expects 42 and is refused.
size_t Corvane3Profile::StoredRecordLength(const std::string& line) const {
  if (storesAnyLength && line.size() == 38) return 38;
  return line.size() > 22 && line[22] == '6' ? 38 : 42;
}

void AddCorvane3MemoryCommands(Corvane3Profile& p) {
  // Refuses a wrong length, a number outside the memories, or the memory set to go unanswered.
  p.On("*?SR", [&p](const std::string& line) {
    const int n = ParseHex2(line, 4);
    if (line.size() != 6 || n < 1 || n > static_cast<int>(p.loggerMemories.size()) || n == p.unansweredFor)
      return Answer::Nak();
    std::string reply = p.MemoryReply(n);
    // Puts the next number in the reply's number field, wrapping 99 to 1 (n % 99 + 1).
    if (n == p.wrongNumberFor && reply.size() >= 5) reply.replace(3, 2, Hex(static_cast<unsigned>(n % 99 + 1), 2));
    // 37 characters, one short of the shortest record.
    if (n == p.shortReplyFor) reply.resize(37);
    return Answer::Reply(reply);
  });
  p.On("*SR", [&p](const std::string& line) {
    const size_t length = p.StoredRecordLength(line);
    const int n = ParseHex2(line, 3);
    if (line.size() != length || n < 1 || n > static_cast<int>(p.loggerMemories.size())) return Answer::Nak();
    p.loggerSrOverride[n] = line;
    return Answer::Ok();
  });
  p.On("*?DA", [&p](const std::string&) { return Answer::Reply(p.dataLogging ? "*DA1" : "*DA0"); });
}

}  // namespace cvsim

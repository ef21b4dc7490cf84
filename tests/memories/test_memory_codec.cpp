// The "*SR" record both ways, its range checks and their log lines, and the setting tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "ByteFaults.h"
#include "MemoryRecord.h"
#include "MemoryTables.h"
#include "MemoryTestKit.h"
#include "Messages.h"
#include "MsgIds.h"

using namespace cv::mem;
using memtest::Rig;

namespace {

// A record text from its fields, so that each case names what it changes.
struct Parts {
  // The defaults spell the terrestrial Level record that Level() builds, so Parts{} and Level()
  // form the "level_ter" row; every other row overrides only the fields it is about.
  std::string number = "01", label = "TV01";
  char band = 'T', p10 = '0';
  std::string word = "06cf";
  char chFr = '1';
  std::string nPlan = "00", codePlan = "01";
  char units = '0', lnbSup = '0', meas = '0', color = '0', p24 = '0';
  std::string p25 = "0000", bw = "0320", lnb = "17cdc", cn = "028f";
  // Fields join in record order: "*SR" (3), number (2), label (4), eleven fields up to character
  // 24, p25 (4), bandwidth (4), oscillator (5) and C/N word (4), which makes 42 characters. A BER
  // COFDM record (meas '6') leaves p25 out and is 38 long, so its bandwidth starts at character 25
  // instead of 29.
  std::string Text() const {
    return "*SR" + number + label + band + p10 + word + chFr + nPlan + codePlan + units + lnbSup + meas + color +
           p24 + (meas == '6' ? "" : p25) + bw + lnb + cn;
  }
};

// The record that the default Parts text decodes to. Its numbers give the default words: frequency
// (48.25 + 38.9) x 20 = 1743 = 06cf, bandwidth 8 x 100 = 800 = 0320, oscillator 9750 x 10 = 97500
// = 17cdc, and the fixed terrestrial C/N reference (-6.15 + 38.9) x 20 = 655 = 028f.
MemoryRecord Level() {
  MemoryRecord r;
  r.number = 1;
  // Five bytes copy the four letters and their terminator.
  std::memcpy(r.label, "TV01", 5);
  r.band = 'T';
  r.color = '0';
  r.std = '0';
  r.freq = 48.25f;
  r.chFr = '1';
  r.codePlan = 1;
  r.units = '0';
  r.lnbSup = '0';
  r.meas = '0';
  r.sound = '0';
  r.bw = 8.0f;
  r.lnbOsc = 9750.0f;
  r.cnRefFreq = -6.15f;
  return r;
}

// Takes the record by value and changes only the band and the band-dependent numbers, so every
// other field stays as the caller built it. Satellite words use steps of 1/8 MHz from an offset of
// 479.5. For example, the fixed C/N reference is (-292 + 479.5) x 8 = 1500 = 05dc, which the
// record writes with bit 15 set as 85dc.
MemoryRecord Satellite(MemoryRecord r) {
  r.band = 'S';
  r.freq = 1500.0f;
  r.bw = 27.0f;
  r.lnbOsc = 10600.0f;
  r.cnRefFreq = -292.0f;
  return r;
}

// One round-trip row: encoding the record must give the text that Parts builds and, when decodes
// is true, decoding that text must give the record back field for field.
struct CodecCase {
  const char* name;
  Parts parts;
  MemoryRecord record;
  bool decodes = true;  // false: a value float cannot hold exactly, checked on the way out only
};

// The row order is relied on: index 6 is the BER COFDM row that
// CofdmRecordIs38CharactersWithBandwidthAt25 takes.
std::vector<CodecCase> CodecCases() {
  std::vector<CodecCase> cases;
  // Turns any Parts into the satellite words that Satellite(Level()) encodes to: 3ddc for 1500 MHz
  // ((1500 + 479.5) x 8 = 15836), 0a8c for 27 MHz (2700), 19e10 for a 10600 MHz oscillator
  // (106000) and 85dc for the fixed C/N reference.
  auto sat = [](Parts p) {
    p.band = 'S';
    p.word = "3ddc";
    p.bw = "0a8c";
    p.lnb = "19e10";
    p.cn = "85dc";
    return p;
  };
  {
    cases.push_back({"level_ter", Parts{}, Level()});
  }
  {
    // The analog measures carry the TV standard in p10 and the sound in p24. This row pairs their
    // top codes ('7', 'D') with the widest plan fields, "1f" = 31 and "ff" = 255.
    Parts p = sat(Parts{});
    p.meas = '1';
    p.p10 = '7';
    p.color = '2';
    p.units = '3';
    p.lnbSup = '7';
    p.p24 = 'D';
    p.nPlan = "1f";
    p.codePlan = "ff";
    p.chFr = '0';
    MemoryRecord r = Satellite(Level());
    r.meas = '1';
    r.std = '7';
    r.color = '2';
    r.units = '3';
    r.lnbSup = '7';
    r.sound = 'D';
    r.nPlan = 31;
    r.codePlan = 255;
    r.chFr = '0';
    cases.push_back({"va_sat", p, r});
  }
  {
    // With meas '2' and sound '4', p25 holds the manual sound frequency, stored as (f + 10.7) x
    // 100.
    Parts p;
    p.meas = '2';
    p.p24 = '4';
    p.p25 = "06b8";  // (6.5 + 10.7) x 100 = 1720
    p.units = '2';
    MemoryRecord r = Level();
    r.meas = '2';
    r.sound = '4';
    r.soundFreq = 6.5f;
    r.units = '2';
    cases.push_back({"power_manual_sound", p, r});
  }
  {
    Parts p = sat(Parts{});
    p.meas = '3';
    p.p10 = '7';
    p.p24 = 'F';
    p.p25 = "05f0";  // (4.5 + 10.7) x 100 = 1520
    MemoryRecord r = Satellite(Level());
    r.meas = '3';
    r.std = '7';
    r.sound = 'F';
    r.soundFreq = 4.5f;
    cases.push_back({"cn_auto_broad_sound", p, r});
  }
  {
    // In BER QPSK, p10 holds the spectral inversion, p24 the code rate and p25 the symbol rate
    // (0x6b6c = 27500). The decoded record must still have std '6' and sound 0, though no text
    // character carries them.
    Parts p = sat(Parts{});
    p.meas = '4';
    p.p10 = '2';
    p.color = '3';
    p.p24 = '3';
    p.p25 = "6b6c";  // 27500
    MemoryRecord r = Satellite(Level());
    r.meas = '4';
    r.std = '6';
    r.specInv = '2';
    r.color = '3';
    r.codeRate = '3';
    r.symRate = 27500;
    r.sound = 0;
    cases.push_back({"ber_qpsk", p, r});
  }
  {
    // BER QAM puts the modulation where QPSK had the code rate, and 0x1af4 = 6900 symbols.
    Parts p;
    p.meas = '5';
    p.p10 = '1';
    p.color = '3';
    p.p24 = '4';
    p.p25 = "1af4";  // 6900
    MemoryRecord r = Level();
    r.meas = '5';
    r.std = '6';
    r.specInv = '1';
    r.color = '3';
    r.modulation = '4';
    r.symRate = 6900;
    r.sound = 0;
    cases.push_back({"ber_qam", p, r});
  }
  {
    // BER COFDM reads p10 as the carriers code and p24 as the guard interval, and it has no p25,
    // so this row's text is 38 characters.
    Parts p;
    p.meas = '6';
    p.p10 = '4';
    p.color = '3';
    p.p24 = '2';
    MemoryRecord r = Level();
    r.meas = '6';
    r.std = '6';
    r.carriers = '4';
    r.color = '3';
    r.guardInt = '2';
    r.sound = 0;
    cases.push_back({"ber_cofdm", p, r});
  }
  {
    // Only the C/N Ref measure stores a C/N reference frequency of its own; the other rows keep
    // the fixed one.
    Parts p;
    p.meas = '7';
    p.cn = "0ada";  // (100 + 38.9) x 20 = 2778
    MemoryRecord r = Level();
    r.meas = '7';
    r.cnRefFreq = 100.0f;
    cases.push_back({"cn_ref_ter", p, r});
  }
  {
    Parts p = sat(Parts{});
    p.meas = '7';
    p.p10 = '7';
    p.cn = "b47c";  // (1200 + 479.5) x 8 = 13436, plus bit 15
    MemoryRecord r = Satellite(Level());
    r.meas = '7';
    r.std = '7';
    r.cnRefFreq = 1200.0f;
    cases.push_back({"cn_ref_sat", p, r});
  }
  {
    // In floating point, (5.74f + 10.7) x 100 lands just off 1644, so the word must come from
    // rounding. Reading 1644 back need not give 5.74f exactly, hence decodes is false.
    Parts p;
    p.meas = '2';
    p.p24 = '4';
    p.p25 = "066c";  // (5.74 + 10.7) x 100 = 1644: rounded, not cut
    p.units = '2';
    MemoryRecord r = Level();
    r.meas = '2';
    r.sound = '4';
    r.soundFreq = 5.74f;
    r.units = '2';
    cases.push_back({"power_manual_sound_inexact", p, r, false});
  }
  return cases;
}

// Encodes a copy of each record, because encoding can write into the record it is given (see the
// zero oscillator below). Each text is then decoded into a fresh record, which must be complete,
// free of range errors, at index 0 for memory "01", and equal to the source.
TEST(MemoryCodec, EveryMeasureTypeBothWays) {
  for (const CodecCase& c : CodecCases()) {
    SCOPED_TRACE(c.name);
    const std::string text = c.parts.Text();
    MemoryRecord source = c.record;
    EXPECT_EQ(EncodeMemoryRecord(source), text);
    if (!c.decodes) continue;
    MemoryRecord decoded;
    DecodedMemory d = DecodeMemoryRecord(text, decoded);
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.index, 0);
    EXPECT_TRUE(d.errors.none()) << d.errors;
    EXPECT_EQ(decoded, c.record);
  }
}

// Bandwidth, oscillator and C/N word all sit four places earlier than in a 42-character record.
// MemoryRecordSendable accepts this length for measure '6' but refuses the same record padded to
// 42.
TEST(MemoryCodec, CofdmRecordIs38CharactersWithBandwidthAt25) {
  MemoryRecord r = CodecCases()[6].record;
  std::string text = EncodeMemoryRecord(r);
  ASSERT_EQ(text.size(), 38u);
  EXPECT_EQ(text.substr(25, 4), "0320");
  EXPECT_EQ(text.substr(29, 5), "17cdc");
  EXPECT_EQ(text.substr(34, 4), "028f");
  EXPECT_TRUE(MemoryRecordSendable(text, '6'));
  EXPECT_FALSE(MemoryRecordSendable(text + "0000", '6'));
}

TEST(MemoryCodec, TuningLnbAndCnWords) {
  MemoryRecord ter = Level();
  EXPECT_EQ(EncodeMemoryRecord(ter).substr(11, 4), "06cf");  // 87.15 x 20 = 1743
  MemoryRecord sat = Satellite(Level());
  EXPECT_EQ(EncodeMemoryRecord(sat).substr(11, 4), "3ddc");  // 1979.5 x 8 = 15836
  EXPECT_EQ(EncodeMemoryRecord(sat).substr(38, 4), "85dc");
  EXPECT_EQ(EncodeMemoryRecord(ter).substr(38, 4), "028f");

  // A zero oscillator is encoded as 9750 and also set to 9750 in the record. 9750.04 cuts to 97500
  // in the same way, but the record keeps it as typed.
  for (float lnb : {0.0f, 9750.04f}) {
    MemoryRecord r = Level();
    r.lnbOsc = lnb;
    EXPECT_EQ(EncodeMemoryRecord(r).substr(33, 5), "17cdc") << lnb;
    EXPECT_EQ(r.lnbOsc, lnb == 0 ? 9750.0f : lnb);
  }
  // Cut, not rounded, yet a typed tenth keeps its digit.
  MemoryRecord tenth = Level();
  // 9750.1f is stored as 9750.0996..., so a plain cut of the value times 10 would give 97500. The
  // encoder must still write 97501 = 17cdd, while 9750.09 stays at 97500.
  tenth.lnbOsc = 9750.1f;
  EXPECT_EQ(EncodeMemoryRecord(tenth).substr(33, 5), "17cdd");
  MemoryRecord just = Level();
  just.lnbOsc = 9750.09f;
  EXPECT_EQ(EncodeMemoryRecord(just).substr(33, 5), "17cdc");

  // Neither fixed C/N word is range-tested on decoding; bit 15 is dropped from the satellite one.
  for (const char* cn : {"85dc", "028f", "ffff"}) {
    // The default measure is Level, so even "ffff" in the C/N word passes.
    Parts p;
    p.cn = cn;
    MemoryRecord r;
    EXPECT_TRUE(DecodeMemoryRecord(p.Text(), r).errors.none()) << cn;
  }
}

// Each band's two ends and the next step beyond them. Terrestrial steps are 1/20 MHz (4.95,
// 862.05) and satellite steps 1/8 MHz (2150.125). 862 itself is terrestrial, so it fails as
// satellite. The error bit tested follows the record's band.
TEST(MemoryCodec, FrequencyBoundsBothSides) {
  struct Case {
    char band;
    float mhz;
    bool ok;
  } cases[] = {{'T', 5.0f, true},     {'T', 4.95f, false},     {'T', 862.0f, true},   {'T', 862.05f, false},
               {'S', 862.1f, true},   {'S', 862.0f, false},    {'S', 2150.0f, true},  {'S', 2150.125f, false}};
  for (const Case& c : cases) {
    MemoryRecord r = c.band == 'S' ? Satellite(Level()) : Level();
    r.freq = c.mhz;
    std::string text = EncodeMemoryRecord(r);
    MemoryRecord back;
    DecodedMemory d = DecodeMemoryRecord(text, back);
    EXPECT_EQ(d.errors.none(), c.ok) << c.band << " " << c.mhz;
    EXPECT_EQ(d.errors.test(c.band == 'S' ? ErrFreqSat : ErrFreqTer), !c.ok);
  }
}

// Each row changes one field of the default Parts, plus any fields its measure needs first,
// decodes, and expects the heading and then one line per range error. Out-of-range values are read
// back through the word offsets. For example, 0x4663 = 18019 gives 18019 / 20 - 38.9 = 862.05, and
// 0x036d = 877 gives 877 / 20 - 38.9 = 4.95.
TEST(MemoryCodec, EachRangeErrorWithItsLogLines) {
  struct Case {
    const char* name;
    std::function<void(Parts&)> change;
    std::vector<std::string> lines;  // after the heading
  };
  const std::vector<Case> cases = {
      {"band", [](Parts& p) { p.band = 'X'; }, {" Band: X (T-S)"}},
      {"measure", [](Parts& p) { p.meas = '8'; }, {" Measurement: 8 (0-7)"}},
      {"qpsk inversion", [](Parts& p) { p.band = 'S', p.word = "3ddc", p.meas = '4', p.p10 = '3', p.p25 = "6b6c"; },
       {" Spectral Inversion (QPSK)3 (0-2)"}},
      {"qam inversion", [](Parts& p) { p.meas = '5', p.p10 = '2', p.p25 = "1af4"; },
       {" Spectral Inversion (QAM)2 (0-1)"}},
      {"carriers", [](Parts& p) { p.meas = '6', p.p10 = '2'; }, {" Number of Carriers: 2 (0,4)"}},
      {"standard", [](Parts& p) { p.p10 = '8'; }, {" TV Standard: 8 (0-7)"}},
      {"frequency sat", [](Parts& p) { p.band = 'S', p.word = "24dc"; }, {" Frequency: 700 (862.1-2150)"}},
      {"frequency ter low", [](Parts& p) { p.word = "0000"; }, {" Frequency: -38.9000015258789 (5-862)"}},
      {"frequency ter high", [](Parts& p) { p.word = "4663"; }, {" Frequency: 862.049987792969 (5-862)"}},
      {"tuning mode", [](Parts& p) { p.chFr = '2'; }, {" Tuning mode:2 (0-1)"}},
      {"plan number", [](Parts& p) { p.nPlan = "20"; }, {" Number of Plan:32 (0-32)"}},
      {"units", [](Parts& p) { p.units = '4'; }, {" Units: 4 (0-3)"}},
      {"lnb supply", [](Parts& p) { p.lnbSup = '8'; }, {" LNB Supply: 8 (0-7)"}},
      {"colour", [](Parts& p) { p.color = '4'; }, {" Color TV: 4 (0-3)"}},
      {"code rate", [](Parts& p) { p.band = 'S', p.word = "3ddc", p.meas = '4', p.p24 = '9', p.p25 = "6b6c"; },
       {" Code Rate: 9 (0-8)"}},
      {"modulation", [](Parts& p) { p.meas = '5', p.p24 = '5', p.p25 = "1af4"; }, {" Modulation Type: 5 (0-4)"}},
      {"guard interval", [](Parts& p) { p.meas = '6', p.p24 = '4'; }, {" Interval COFDM: 4 (0-3)"}},
      {"sound", [](Parts& p) { p.p24 = '/'; }, {" Sound: / (0-F)"}},
      {"symbol rate low", [](Parts& p) { p.meas = '5', p.p25 = "03e7"; }, {" Symbol Rate (bps): 999 (1000-45000)"}},
      {"symbol rate high", [](Parts& p) { p.meas = '5', p.p25 = "afc9"; }, {" Symbol Rate (bps): 45001 (1000-45000)"}},
      {"sound frequency low", [](Parts& p) { p.p24 = '4', p.p25 = "05bd"; },
       {" Tune sound manual frequency: 3.99000000953674 (4.0-9.0)"}},
      {"sound frequency high", [](Parts& p) { p.p24 = 'F', p.p25 = "07b3"; },
       {" Tune sound manual frequency: 9.01000022888184 (4.0-9.0)"}},
      {"bandwidth low", [](Parts& p) { p.bw = "0009"; }, {" Channel bandwidth: 0.0900000035762787 (0.1-81.91)"}},
      {"bandwidth high", [](Parts& p) { p.bw = "2000"; }, {" Channel bandwidth: 81.9199981689453 (0.1-81.91)"}},
      {"lnb frequency", [](Parts& p) { p.lnb = "80000"; }, {" LNB frequency: 52428.80078125 (0-52428.7)"}},
      {"cn reference", [](Parts& p) { p.meas = '7', p.cn = "036d"; },
       {" C/N reference frequency: 4.94999980926514 (5-2150)"}},
      {"two at once, in table order", [](Parts& p) { p.color = '9', p.band = 'X'; },
       {" Band: X (T-S)", " Color TV: 9 (0-3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parts p;
    c.change(p);
    MemoryRecord r;
    DecodedMemory d = DecodeMemoryRecord(p.Text(), r);
    // Range errors do not stop the decode: the record is read in full and the errors come with it.
    ASSERT_TRUE(d.complete);
    std::vector<std::string> expected = {"Error(s) in memory number 1:"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // The heading names index 0 as memory number 1. The lines follow the error table's order, not
    // the order of the changes, as the last row shows.
    EXPECT_EQ(MemoryErrorLines(d.errors, r, d.index), expected);
  }
  // The limits themselves pass.
  for (auto change : std::vector<std::function<void(Parts&)>>{
           [](Parts& p) { p.meas = '5', p.p25 = "03e8"; }, [](Parts& p) { p.meas = '5', p.p25 = "afc8"; },
           [](Parts& p) { p.p24 = '4', p.p25 = "05be"; }, [](Parts& p) { p.p24 = '4', p.p25 = "07b2"; },
           [](Parts& p) { p.bw = "000a"; }, [](Parts& p) { p.bw = "1fff"; }, [](Parts& p) { p.lnb = "7ffff"; },
           [](Parts& p) { p.nPlan = "1f"; }, [](Parts& p) { p.meas = '7', p.cn = "036e"; }}) {
    // Each limit itself must pass: 0x03e8 = 1000 and 0xafc8 = 45000 symbols, 0x05be = 1470 and
    // 0x07b2 = 1970 for 4.0 and 9.0 MHz sound, 0x000a and 0x1fff for 0.1 and 81.91 MHz bandwidth,
    // 0x7ffff for 52428.7 MHz, plan 31, and 0x036e = 878 for a 5 MHz C/N reference.
    Parts p;
    change(p);
    MemoryRecord r;
    EXPECT_TRUE(DecodeMemoryRecord(p.Text(), r).errors.none()) << p.Text();
  }
}

// Memory 1 maps to records[0]. Records 0 and 1 both start equal to Level(), so any store into
// either would show.
TEST(MemoryCodec, ShortOrForeignRepliesChangeNothing) {
  Rig rig;
  MemoryRecord before = Level();
  rig.editor.records[0] = before;
  rig.editor.records[1] = before;
  const std::string reply37 = Parts{}.Text().substr(0, 37);
  // One character short: refused, and both the heading and the reply itself are logged.
  EXPECT_FALSE(rig.editor.DecodeMemoryRecord(reply37, 1));
  EXPECT_EQ(rig.Log(), (std::vector<std::string>{"Bad SR answer from equipment:", reply37}));
  EXPECT_EQ(rig.editor.records[0], before);

  // Number 00, above 0x63 or another memory than the one asked for: nothing is stored anywhere.
  // The line names the reply's number in decimal, as the memories are numbered, or its two
  // characters when they are no number.
  const struct {
    const char* number;
    const char* named;
  } numbers[] = {{"00", "0"}, {"64", "100"}, {"ff", "255"}, {"02", "2"}, {"1f", "31"}};
  // The reply's number is read as hex: "64" is 100, "ff" 255 and "1f" 31. "02" is a real memory
  // number but not the one asked for.
  for (const auto& [number, named] : numbers) {
    // Cleared before each reply so the log holds that reply's line alone.
    rig.host.Clear();
    Parts p;
    p.number = number;
    p.label = "NEW1";
    EXPECT_FALSE(rig.editor.DecodeMemoryRecord(p.Text(), 1)) << number;
    EXPECT_EQ(rig.Log(), (std::vector<std::string>{"Error. The answer for memory number 1 names memory number " +
                                                   std::string(named) + ": nothing stored"}));
    EXPECT_EQ(rig.editor.records[0], before);
    EXPECT_EQ(rig.editor.records[1], before);
  }
}

// One byte doubled, dropped or put in anywhere in any measure's record, under the rules of each
// family that reads "*SR" records of 42 or 38 characters: refused, or read as the record itself.
TEST(MemoryCodec, AByteMoreOrLessIsNeverReadAsAnotherRecord) {
  // Three rule sets, each run over every codec row; their constructor arguments are used as they
  // stand.
  const RecordRules cv3;
  const RecordRules dv8{&cv::kDv800Ranges, true, 862};
  const RecordRules cv2{&cv::kCorvane2Ranges, false, 2150, 45};
  for (const RecordRules* rules : {&cv3, &dv8, &cv2}) {
    for (const CodecCase& c : CodecCases()) {
      SCOPED_TRACE(c.name);
      // The callback returns the record and its errors for a complete decode and nothing for a
      // refused one, so the helper can tell a refusal from a read.
      cvtest::ExpectByteFaultsSeen(c.parts.Text(), [rules](const std::string& reply) {
        MemoryRecord r;
        const DecodedMemory d = DecodeMemoryRecord(reply, r, *rules);
        return d.complete ? std::optional(std::make_pair(r, d.errors)) : std::nullopt;
      });
    }
  }
}

// A doubled and a dropped byte keep a record's length and, often, its form: the fields between
// them are read shifted. The meter's record (memory 10, as a meter served it) is beyond doubt; the
// shifted one that reached the editor reads fields out of their ranges and is in doubt, in the
// words of its error lines.
TEST(MemoryCodec, ARecordShiftedInsideItsLengthIsInDoubt) {
  // Memory "0A" = 10, 42 characters. The shifted reply has its first "B" doubled and the "3"
  // before "2017CDC" dropped, so it keeps the length of 42.
  const std::string served = "*SR0AM010S22BE800A0A2222A0000032017CDC85DC";
  const std::string shifted = "*SR0AM010S22BBE800A0A2222A000002017CDC85DC";
  // The form check returns no fault for the shifted reply; only MemoryReplyDoubt tells it apart
  // from the served one.
  EXPECT_EQ(MemoryReplyFault(shifted, {}), "") << "the form check alone takes it";
  EXPECT_EQ(MemoryReplyDoubt(served), "");
  // Read one place late, the word becomes "2BBE", which puts "8" in the tuning mode and "A" in the
  // units.
  EXPECT_EQ(MemoryReplyDoubt(shifted),
            "Error(s) in memory number 10: Tuning mode:8 (0-1) / Units: A (0-3)");
  // A 41-character reply gets no doubt text, because length is left to the form check.
  EXPECT_EQ(MemoryReplyDoubt(served.substr(0, 41)), "") << "out of form: for the form check to tell";
  // Every shift across more than a field (a field is at most five characters) that the form check
  // takes either reads what the logger reads of the record the meter holds or is in doubt. A
  // shift inside one field is a changed value there, which no check can see.
  MemoryRecord whole;
  ASSERT_TRUE(DecodeMemoryRecord(served, whole).complete);
  int doubted = 0;
  // Doubles each character from the number on, then drops one at least six places later in the
  // lengthened text. The length returns to 42, and the shift spans more than one field.
  for (size_t doubledAt = 3; doubledAt < served.size(); ++doubledAt)
    for (size_t droppedAt = doubledAt + 6; droppedAt <= served.size(); ++droppedAt) {
      if (droppedAt < doubledAt + 6) continue;
      // Duplicates the character at doubledAt: with doubledAt = 3, the number "0A" becomes "00A".
      std::string reply = served.substr(0, doubledAt + 1) + served.substr(doubledAt);
      reply.erase(droppedAt, 1);
      MemoryRecord r;
      // Replies that the form check refuses belong to the other test.
      if (!DecodeMemoryRecord(reply, r).complete) continue;
      if (!MemoryReplyDoubt(reply).empty()) {
        ++doubted;
        continue;
      }
      // A reply without doubt must agree with the served record on frequency, units and measure.
      EXPECT_EQ(r.freq, whole.freq) << reply;
      EXPECT_EQ(r.units, whole.units) << reply;
      EXPECT_EQ(r.meas, whole.meas) << reply;
    }
  // At least one shift must be caught by the doubt check, so the loop above is not vacuous.
  EXPECT_GT(doubted, 0);
}

// A reply out of form changes nothing and says why: its length against the measure's, a field
// that is no number by the field's name (never "nan"), a foreign echo by its character.
TEST(MemoryCodec, RepliesOutOfFormSayWhy) {
  // Each reply is decoded into a copy of Level(). A refused reply must give its fault text and
  // leave that copy as it was.
  Parts cofdm;
  cofdm.meas = '6';
  Parts freq;
  freq.word = "0Z6f";
  Parts number;
  number.number = "x1";
  Parts bandwidth;
  bandwidth.bw = "03 0";
  const struct {
    std::string reply;
    const char* fault;
  } cases[] = {
      {Parts{}.Text() + "c", "43 characters where the meter writes 42"},
      {Parts{}.Text().substr(0, 41), "41 characters where the meter writes 42"},
      {Parts{}.Text() + std::string(258, '0'), "300 characters where the meter writes 42"},
      {cofdm.Text() + "0000", "42 characters where the meter writes 38"},
      {"*SR", "3 characters where the meter writes 42"},
      {freq.Text(), "frequency unreadable (0Z6f)"},
      {number.Text(), "memory number unreadable (x1)"},
      {bandwidth.Text(), "bandwidth unreadable (03 0)"},
      {"*XR" + Parts{}.Text().substr(3), "\"X\" at character 2 where the meter writes \"S\""},
  };
  // The foreign-echo fault counts characters from 1, so the "X" at index 1 is named as character
  // 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    MemoryRecord r = Level();
    const DecodedMemory d = DecodeMemoryRecord(c.reply, r);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.fault, c.fault);
    EXPECT_EQ(r, Level());
  }
}

// A default record encodes as just "*SR00" and is not sendable for its measure.
TEST(MemoryCodec, ClearedOrWidenedRecordsAreNotSendable) {
  MemoryRecord cleared;
  std::string text = EncodeMemoryRecord(cleared);
  EXPECT_EQ(text, "*SR00");
  EXPECT_FALSE(MemoryRecordSendable(text, cleared.meas));
  struct Widen {
    const char* name;
    std::function<void(MemoryRecord&)> change;
  } widen[] = {{"symbol rate", [](MemoryRecord& r) { r.meas = '5', r.symRate = 99999; }},
               {"bandwidth", [](MemoryRecord& r) { r.bw = 999.99f; }},
               {"lnb", [](MemoryRecord& r) { r.lnbOsc = 9999999.9f; }},
               {"frequency", [](MemoryRecord& r) { r.freq = 9999.0f; }},
               {"negative plan", [](MemoryRecord& r) { r.nPlan = -1; }},
               {"nan bandwidth", [](MemoryRecord& r) { r.bw = NAN; }}};
  // Each row widens one number past its field or makes it negative. All rows except the NaN
  // bandwidth must come out unsendable.
  for (const Widen& w : widen) {
    MemoryRecord r = Level();
    w.change(r);
    std::string t = EncodeMemoryRecord(r);
    bool sendable = MemoryRecordSendable(t, r.meas);
    EXPECT_EQ(sendable, std::string(w.name) == "nan bandwidth") << w.name << ": " << t;
  }
}

// codes joins the one-character codes, and texts joins the texts with a trailing "|" after each,
// so each table's whole order is checked as one string.
TEST(MemoryTables, CodesAndTextsInComboOrder) {
  auto codes = [](const std::vector<CodeText>& t) {
    std::string s;
    for (const CodeText& c : t) s += c.code;
    return s;
  };
  auto texts = [](const std::vector<CodeText>& t) {
    std::string s;
    for (const CodeText& c : t) s += c.text + "|";
    return s;
  };
  EXPECT_EQ(codes(BandTable()), "TS");
  EXPECT_EQ(texts(MeasureTable()), "LEVEL|V/A|POWER|C/N Auto|BER(QPSK)|BER(QAM)|BER(COFDM)|C/N Ref|");
  EXPECT_EQ(codes(MeasureTable()), "01234567");
  EXPECT_EQ(texts(UnitsTable()), "dBuV|dBmV|dBm|dB|");
  EXPECT_EQ(texts(LnbSupplyTable()), "EXT|13V|15V|18V|24V|13V+22KHz|15V+22KHz|18V+22KHz|");
  EXPECT_EQ(texts(CodeRateTable()), "AUTO|1/2|2/3|3/4|4/5|5/6|6/7|7/8|8/9|");
  EXPECT_EQ(codes(CodeRateTable()), "012345678");
  EXPECT_EQ(texts(ModulationTable()), "QAM16|QAM32|QAM64|QAM128|QAM256|");
  EXPECT_EQ(texts(SpecInvTable('S')), "AUTO|OFF|ON|");
  EXPECT_EQ(texts(SpecInvTable('T')), "OFF|ON|");
  EXPECT_EQ(codes(SpecInvTable('T')), "01");
  EXPECT_EQ(codes(CarriersTable()), "04");
  EXPECT_EQ(texts(CarriersTable()), "MODE 2K|MODE 8K|");
  EXPECT_EQ(texts(GuardIntervalTable()), "1/32|1/16|1/8|1/4|");
  EXPECT_EQ(codes(SoundTable()), "0123456789ABCDEF");
  EXPECT_EQ(texts(SoundTable()),
            "AM|FM|LEVEL|OFF|T.NARROW|4.50|5.50|5.74|6.00|6.50 (FM)|6.50 (AM)|5.80|6.65|NICAM|7.02|T.BROAD|");
  // IndexOfCode gives a code's position in its table ('4', MODE 8K, is at 1) and -1 for a code
  // that is not there.
  EXPECT_EQ(IndexOfCode(CarriersTable(), '4'), 1);
  EXPECT_EQ(IndexOfCode(SoundTable(), 'G'), -1);
}

// The sound list's level entry is the measures' level word: in a French session both read
// "NIVEAU", for the families on the shared list of 16 sounds and the CORVANE-4's of 18 alike.
TEST(MemoryTables, TheSoundListSaysLevelInTheSessionsLanguage) {
  // The destructor restores the default language table even when an ASSERT ends the test early, so
  // later tests read English.
  struct BackToEnglish {
    ~BackToEnglish() { cv::ResetLanguageTable(); }
  } english;
  ASSERT_TRUE(cv::LoadLanguageTable(CV_BIN_DIR "/Cv3Tools.fra"));
  // The 16-entry list and the 18-entry list must both have the level entry at index 2 with code
  // '2'.
  for (const auto& table : {SoundTable(), SoundTable18()}) {
    ASSERT_GE(table.size(), 16u);
    EXPECT_EQ(table[2].code, '2');
    EXPECT_EQ(table[2].text, "NIVEAU");
    EXPECT_EQ(table[2].text, MeasureTable()[0].text);
  }
}

// One field, one name in each language: the code rate's label in the memory settings dialog of
// the CORVANE families reads as in the DV-800's, its access key aside.
TEST(MemoryTables, TheCodeRateLabelReadsAsTheDv800sInEveryLanguage) {
  struct BackToEnglish {
    ~BackToEnglish() { cv::ResetLanguageTable(); }
  } english;
  for (const char* code : {"esp", "cat", "deu", "fra"}) {
    ASSERT_TRUE(cv::LoadLanguageTable(std::string(CV_BIN_DIR "/Cv3Tools.") + code));
    std::string label = cv::Msg(cv::msg::memdata::CodeRateLabel);
    // Strips the '&' access-key marks before comparing with the dv8memdata label.
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    EXPECT_EQ(label, cv::Msg(cv::msg::dv8memdata::CodeRateLabel)) << code;
  }
}

// A standard code is two characters, the colour code and then the standard code, which
// StandardIndex takes as separate arguments.
TEST(MemoryTables, StandardPairsCodesAndIndexes) {
  const char* codes[kStandardCount] = {"00", "01", "02", "04", "05", "10", "13", "11", "24", "07", "17", "27", "36"};
  const char* texts[kStandardCount] = {"PAL_BG", "PAL_DK",   "PAL_I",     "PAL_M",    "PAL_N",   "SECAM_BG", "SECAM_L",
                                       "SECAM_DK", "NTSC_M", "PAL_SAT", "SECAM_SAT", "NTSC_SAT", "DIGITAL"};
  for (int i = 0; i < kStandardCount; ++i) {
    EXPECT_EQ(StandardCode(i), codes[i]) << i;
    EXPECT_EQ(StandardIndexOfCode(codes[i]), i);
    EXPECT_EQ(StandardTable()[i].text, texts[i]);
    EXPECT_EQ(StandardIndex(codes[i][0], codes[i][1]), i);
  }
  // Indexes outside 0..12 give "00", and an unknown code gives index 0 (PAL_BG).
  EXPECT_EQ(StandardCode(-1), "00");
  EXPECT_EQ(StandardCode(13), "00");
  EXPECT_EQ(StandardIndexOfCode("99"), 0);
  // The pairs the exact entries leave: PAL and SECAM with another standard, any digital pair.
  EXPECT_EQ(StandardIndex('0', '3'), 9);
  EXPECT_EQ(StandardIndex('1', '6'), 10);
  EXPECT_EQ(StandardIndex('3', '0'), 12);
  // NTSC ('2') pairs other than the listed ones, and colour code '4', match no entry.
  EXPECT_EQ(StandardIndex('2', '0'), -1);
  EXPECT_EQ(StandardIndex('4', '0'), -1);
}

}  // namespace

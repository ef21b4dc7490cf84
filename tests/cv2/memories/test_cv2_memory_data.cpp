// The CORVANE-2 memory settings rules without a form: the opening check with its texts and log
// lines, the cross-field rules as one table of (record, action, resulting fields and layout
// mode), what the lists show by code, and the controls of each layout mode.
#include <gtest/gtest.h>

#include <functional>

#include "Cv2MemoryKit.h"
#include "Format.h"
#include "Pll.h"
#include "Separators.h"

using cv::mem::MemoryData;
using memtest::With;
using memtest2::DataRig;

namespace {

// A terrestrial PAL_BG LEVEL memory at 48.25 MHz with sound 5.50, number 5.
MemoryRecord PalBg() { return memtest::TerLevel(); }
// A satellite PAL_SAT LEVEL memory at 1200 MHz with sound 7.02.
MemoryRecord PalSat() {
  // Starts from PalBg and changes band, frequency, standard, sound and LNB oscillator in one
  // comma-chained expression, so the number 5 and the remaining fields still come from PalBg.
  return With(PalBg(), [](MemoryRecord& r) { r.band = 'S', r.freq = 1200, r.std = '7', r.sound = 'E', r.lnbOsc = 9750; });
}

// A zero code shows as "-", so an unset field reads "cr-" in Summary while a set '0' code reads
// "cr0", as in the BER(QPSK) row.
std::string C(char c) { return c ? std::string(1, c) : std::string("-"); }

// Keeps only the low 16 bits of the PLL word and writes them as four upper-case hex digits; the
// rows build their expected word text with it for frequencies that have no ready prefix.
std::string Word(char band, double mhz) { return cv::Format("%04X", cv::PllWord(band, mhz) & 0xFFFF); }

// The fields the rules touch, the layout mode and the beeps.
std::string Summary(DataRig& rig) {
  // The working record after OpenRecord and any event; the word text is read from the same working
  // copy, not recomputed here.
  const MemoryRecord& r = rig.data.w.r;
  // %g drops trailing zeros, so 48.25 prints "48.25" and 1200 prints "1200"; colour and standard
  // are glued together ("00" is colour '0', standard '0'), G is the layout mode and b counts the
  // prompter's beeps.
  return cv::Format("%s %g %s %s%s s%s u%s m%s sf%g cr%s si%s ca%s gi%s sr%d lnb%g G%d b%d", C(r.band), r.freq,
                    rig.data.w.wordText, C(r.color), C(r.std), C(r.sound), C(r.units), C(r.meas), r.soundFreq,
                    C(r.codeRate), C(r.specInv), C(r.carriers), C(r.guardInt), r.symRate, r.lnbOsc,
                    rig.data.layoutMode, rig.prompter.beeps);
}

// Entries of the lists: the measure list's BER(QPSK) and BER(COFDM), the standards, the sounds.
enum { kQpsk = 4, kCofdm = 5 };
// Positions in the standard list, in the order checked at the end of ListsByCode.
enum { kPalBg, kPalDk, kPalI, kPalSat, kDigital };
// Only the sound entries the rows use are named; the list holds 16 entries in all.
enum { kS550 = 5, kS600 = 7, kS650 = 8, kNicam = 11, kS702 = 12, kS626 = 14, kS680 = 15 };

}  // namespace

// Each refused record must leave the listed lines in the log, and each record on an edge of the
// same ranges must open with an empty log.
TEST(Cv2MemoryDataLoad, RefusalsTextsAndBounds) {
  struct Case {
    const char* name;
    MemoryRecord record;
    // The lines the refusal must log; the first names memory number 5, which every record inherits
    // from PalBg.
    std::vector<std::string> lines;
  };
  // 44.9f widens to 44.9000015258789 when logged; 880 falls between the terrestrial top of 862 and
  // the satellite bottom of 900; the C/N reference is checked only with measure '7'.
  const Case cases[] = {
      {"44.9 MHz", With(PalBg(), [](MemoryRecord& r) { r.freq = 44.9f; }),
       {"Error(s) in memory number 5:", "Frequency: 44.9000015258789 (45-862)"}},
      {"a satellite memory in the gap", With(PalSat(), [](MemoryRecord& r) { r.freq = 880; }),
       {"Error(s) in memory number 5:", "Frequency: 880 (900-2150)"}},
      {"plan 32", With(PalBg(), [](MemoryRecord& r) { r.nPlan = 32; }),
       {"Error(s) in memory number 5:", "Number of plan:32 (32)"}},
      {"C/N reference below 45", With(PalBg(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 44; }),
       {"Error(s) in memory number 5:", "C/N reference frequency: 44 (45-2150)"}},
      {"C/N reference above 2150", With(PalBg(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 2151; }),
       {"Error(s) in memory number 5:", "C/N reference frequency: 2151 (45-2150)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig per case, so log lines from one refusal cannot leak into the next row's
    // comparison.
    DataRig rig;
    memtest4::ExpectRefusedOpen(rig, c.record, c.lines);
  }
  // The accepted edges of the ranges refused above: 45 and 862 on TER, 900 and 2150 on SAT, plan
  // 31, and C/N references of 45 and 2150.
  for (const MemoryRecord& r : {With(PalBg(), [](MemoryRecord& r) { r.freq = 45, r.nPlan = 31; }),
                                With(PalBg(), [](MemoryRecord& r) { r.freq = 862, r.meas = '7', r.cnRefFreq = 45; }),
                                With(PalSat(), [](MemoryRecord& r) { r.freq = 900, r.meas = '7', r.cnRefFreq = 2150; }),
                                With(PalSat(), [](MemoryRecord& r) { r.freq = 2150; })}) {
    DataRig rig;
    EXPECT_TRUE(rig.data.OpenRecord(r));
    // An accepted open writes nothing to the log.
    EXPECT_EQ(rig.Log(), std::vector<std::string>());
  }
}

// The texts the opening check builds: the C/N word by band, the bandwidth cut, the LNB word only
// for a satellite memory.
TEST(Cv2MemoryDataLoad, WordTexts) {
  struct Case {
    MemoryRecord record;
    const char* cn;
    const char* bw;
    // An empty expected text means that text is not built: no C/N word without measure '7', no LNB
    // word on a terrestrial memory.
    const char* lnb;
  } cases[] = {
      {With(PalBg(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 100, r.bw = 8.999f; }), "0ada", "0383", ""},
      {With(PalSat(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 1200, r.lnbOsc = 10600; }), "347c", "0320",
       "19e10"},
      {PalBg(), "", "0320", ""},
  };
  for (const Case& c : cases) {
    DataRig rig;
    ASSERT_TRUE(rig.data.OpenRecord(c.record));
    EXPECT_EQ(rig.data.w.cnRefText, c.cn);
    EXPECT_EQ(rig.data.w.bwText, c.bw);
    EXPECT_EQ(rig.data.w.lnbText, c.lnb);
  }
}

// Each row opens a start record, fires one event of the form, and compares the whole Summary, so a
// rule that changes an unexpected field also fails.
TEST(Cv2MemoryDataRules, OneRowPerCase) {
  struct RuleCase {
    const char* name;
    MemoryRecord start;
    // Calls one event handler, with a list index or the typed frequency text.
    std::function<void(MemoryData&)> act;
    std::string expected;
  };
  // These two prefixes format the PLL word in lower-case hex, unlike Word; each prefix ends in a
  // space so the colour and standard codes follow directly.
  const std::string at48 = "T 48.25 " + cv::Format("%04x", cv::PllWord('T', 48.25) & 0xFFFF) + " ";
  const std::string at1200 = "S 1200 " + cv::Format("%04x", cv::PllWord('S', 1200) & 0xFFFF) + " ";
  // Prefixes for rows where a band change moves the frequency to 450 MHz or 1500 MHz, with their
  // words written out.
  const std::string ter450 = "T 450 2632 ", sat1500 = "S 1500 3DDC ";
  // All digital fields unset and no LNB oscillator, as on PalBg.
  const std::string plain = " cr- si- ca- gi- sr0 lnb0";
  const MemoryRecord at500 = With(PalBg(), [](MemoryRecord& r) { r.freq = 500; });
  // A DIGITAL POWER memory; the PAL_DK row shows its sound code '3' surviving the change of
  // standard.
  const MemoryRecord power = With(PalBg(), [](MemoryRecord& r) { r.meas = '2', r.color = '3', r.std = '6', r.sound = '3'; });
  // Takes the record by value and captures the sound by copy, so every row gets its own record.
  auto sounding = [](MemoryRecord r, char sound) { return With(r, [=](MemoryRecord& m) { m.sound = sound; }); };
  // 880 and 44.9 are refused with one beep and leave the record at 48.25, while 45 opens with
  // none; rows that leave SAT keep lnb9750, and TER rows that become SAT gain it.
  const RuleCase cases[] = {
      {"BER(QPSK) on TER LEVEL at 500", at500, [](MemoryData& m) { m.EvLevelChange(kQpsk); },
       sat1500 + "36 s3 u- m4 sf0 cr0 si0 ca- gi- sr27500 lnb9750 G3 b0"},
      {"BER(COFDM) on a SAT memory", PalSat(), [](MemoryData& m) { m.EvLevelChange(kCofdm); },
       ter450 + "36 s3 u- m6 sf0 cr- si- ca4 gi0 sr0 lnb0 G1 b0"},
      {"880 beeps and restores", PalBg(), [](MemoryData& m) { m.EvFreqChange("880"); },
       at48 + "00 s6 u0 m0 sf0" + plain + " G0 b1"},
      {"44.9 is refused", PalBg(), [](MemoryData& m) { m.EvFreqChange("44.9"); },
       at48 + "00 s6 u0 m0 sf0" + plain + " G0 b1"},
      {"45 is taken", PalBg(), [](MemoryData& m) { m.EvFreqChange("45"); },
       "T 45 " + Word('T', 45) + " 00 s6 u0 m0 sf0" + plain + " G0 b0"},
      {"900 makes PAL_SAT 7.02", PalBg(), [](MemoryData& m) { m.EvFreqChange("900"); },
       "S 900 " + Word('S', 900) + " 07 sE u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G2 b0"},
      {"900 keeps a manual sound", With(PalBg(), [](MemoryRecord& r) { r.sound = '4', r.soundFreq = 5.5f; }),
       [](MemoryData& m) { m.EvFreqChange("900"); },
       "S 900 " + Word('S', 900) + " 00 s4 u0 m0 sf5.5 cr- si- ca- gi- sr0 lnb9750 G2 b0"},
      {"862 makes it terrestrial", PalSat(), [](MemoryData& m) { m.EvFreqChange("862"); },
       "T 862 " + Word('T', 862) + " 00 s6 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"7.02 on TER PAL_BG", PalBg(), [](MemoryData& m) { m.EvSoundChange(kS702); },
       sat1500 + "07 sE u0 m0 sf0" + plain + " G2 b0"},
      {"PAL_SAT on a TER memory", PalBg(), [](MemoryData& m) { m.EvStandChange(kPalSat); },
       sat1500 + "07 sE u0 m0 sf0" + plain + " G2 b0"},
      {"PAL_BG on a SAT memory", PalSat(), [](MemoryData& m) { m.EvStandChange(kPalBg); },
       ter450 + "00 s6 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_BG on SAT 6.26FM", sounding(PalSat(), 'G'), [](MemoryData& m) { m.EvStandChange(kPalBg); },
       ter450 + "00 s6 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_BG on SAT 6.80", sounding(PalSat(), 'H'), [](MemoryData& m) { m.EvStandChange(kPalBg); },
       ter450 + "00 s6 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_DK on SAT 6.80", sounding(PalSat(), 'H'), [](MemoryData& m) { m.EvStandChange(kPalDk); },
       ter450 + "01 s9 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_I on SAT 6.26FM", sounding(PalSat(), 'G'), [](MemoryData& m) { m.EvStandChange(kPalI); },
       ter450 + "02 s8 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_DK on SAT 6.26FM", sounding(PalSat(), 'G'), [](MemoryData& m) { m.EvStandChange(kPalDk); },
       ter450 + "01 s9 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_DK on NICAM", sounding(PalBg(), 'D'), [](MemoryData& m) { m.EvStandChange(kPalDk); },
       at48 + "01 s9 u0 m0 sf0" + plain + " G0 b0"},
      {"PAL_DK keeps FM", sounding(PalBg(), '1'), [](MemoryData& m) { m.EvStandChange(kPalDk); },
       at48 + "01 s1 u0 m0 sf0" + plain + " G0 b0"},
      {"PAL_DK on DIGITAL POWER", power, [](MemoryData& m) { m.EvStandChange(kPalDk); },
       at48 + "01 s3 u0 m0 sf0" + plain + " G0 b0"},
      {"PAL_I on SAT 6.80", sounding(PalSat(), 'H'), [](MemoryData& m) { m.EvStandChange(kPalI); },
       ter450 + "02 s8 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"PAL_I on 6.50", sounding(PalBg(), '9'), [](MemoryData& m) { m.EvStandChange(kPalI); },
       at48 + "02 s8 u0 m0 sf0" + plain + " G0 b0"},
      {"PAL_I keeps NICAM", sounding(PalBg(), 'D'), [](MemoryData& m) { m.EvStandChange(kPalI); },
       at48 + "02 sD u0 m0 sf0" + plain + " G0 b0"},
      {"PAL_I keeps T.NARROW", With(PalBg(), [](MemoryRecord& r) { r.sound = '4', r.soundFreq = 5.5f; }),
       [](MemoryData& m) { m.EvStandChange(kPalI); }, at48 + "02 s4 u0 m0 sf5.5" + plain + " G0 b0"},
      {"6.26FM on TER V/A", With(PalBg(), [](MemoryRecord& r) { r.meas = '1'; }),
       [](MemoryData& m) { m.EvSoundChange(kS626); }, sat1500 + "07 sG u0 m0 sf0" + plain + " G2 b0"},
      {"6.80 on TER PAL_BG", PalBg(), [](MemoryData& m) { m.EvSoundChange(kS680); },
       sat1500 + "07 sH u0 m0 sf0" + plain + " G2 b0"},
      {"6.26FM on PAL_SAT keeps the pair", PalSat(), [](MemoryData& m) { m.EvSoundChange(kS626); },
       at1200 + "07 sG u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G2 b0"},
      {"6.00 on SAT goes to PAL_I", PalSat(), [](MemoryData& m) { m.EvSoundChange(kS600); },
       ter450 + "02 s8 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"6.50 on SAT keeps PAL_SAT", PalSat(), [](MemoryData& m) { m.EvSoundChange(kS650); },
       at1200 + "07 s9 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G2 b0"},
      {"NICAM on SAT", PalSat(), [](MemoryData& m) { m.EvSoundChange(kNicam); },
       ter450 + "00 sD u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"5.50 on SAT", PalSat(), [](MemoryData& m) { m.EvSoundChange(kS550); },
       ter450 + "00 s6 u0 m0 sf0 cr- si- ca- gi- sr0 lnb9750 G0 b0"},
      {"units dBm by name", PalBg(), [](MemoryData& m) { m.EvUnitsChange(1); },
       at48 + "00 s6 u2 m0 sf0" + plain + " G0 b0"},
      {"units dB by name", PalBg(), [](MemoryData& m) { m.EvUnitsChange(2); },
       at48 + "00 s6 u3 m0 sf0" + plain + " G0 b0"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    // ASSERT so that a start record the opening check refuses stops the row before the event runs
    // on it.
    ASSERT_TRUE(rig.data.OpenRecord(c.start));
    c.act(rig.data);
    EXPECT_EQ(Summary(rig), c.expected);
  }
}

// What the lists show for a record's codes.
TEST(Cv2MemoryDataShow, ListsByCode) {
  using Combo = const cv::mem::ComboState cv::mem::MemoryDataForm::*;
  struct Case {
    const char* name;
    MemoryRecord record;
    // A pointer to a member of the form, so one loop can read the sound, units, level, standard or
    // spectral inversion list.
    Combo combo;
    // -1 means no entry is selected for that code.
    int expected;
    std::string text;  // the entry's text, when one is selected
  };
  using F = cv::mem::MemoryDataForm;
  // Forwards to With, so each row can pass its own lambda type as the change.
  auto with = [](MemoryRecord r, auto change) { return With(r, change); };
  // Codes with no entry (sound '5' and 'A', units '1', measure '5', standard '4') must leave the
  // list with nothing selected.
  const Case cases[] = {
      {"NICAM for 'D'", with(PalBg(), [](MemoryRecord& r) { r.sound = 'D'; }), &F::sound, kNicam, "NICAM"},
      {"nothing for '5'", with(PalBg(), [](MemoryRecord& r) { r.sound = '5'; }), &F::sound, -1, ""},
      {"nothing for 'A'", with(PalBg(), [](MemoryRecord& r) { r.sound = 'A'; }), &F::sound, -1, ""},
      {"6.26FM for 'G'", with(PalSat(), [](MemoryRecord& r) { r.sound = 'G'; }), &F::sound, kS626, "6.26FM"},
      {"6.80 for 'H'", with(PalSat(), [](MemoryRecord& r) { r.sound = 'H'; }), &F::sound, kS680, "6.80"},
      {"dBm for '2'", with(PalBg(), [](MemoryRecord& r) { r.units = '2'; }), &F::units, 1, "dBm"},
      {"no entry for dBmV", with(PalBg(), [](MemoryRecord& r) { r.units = '1'; }), &F::units, -1, ""},
      {"BER(COFDM) for '6'",
       with(PalBg(), [](MemoryRecord& r) { r.meas = '6', r.std = '6', r.color = '3', r.carriers = '4', r.guardInt = '0'; }),
       &F::level, kCofdm, "BER(COFDM)"},
      {"C/N Ref for '7'", with(PalBg(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 100; }), &F::level, 6,
       "C/N Ref"},
      {"nothing for BER(QAM)", with(PalBg(), [](MemoryRecord& r) { r.meas = '5', r.symRate = 6875; }), &F::level, -1,
       ""},
      {"DIGITAL for colour 3", with(PalBg(), [](MemoryRecord& r) { r.color = '3', r.std = '2'; }), &F::standard,
       kDigital, "DIGITAL"},
      {"no entry for PAL_M", with(PalBg(), [](MemoryRecord& r) { r.std = '4'; }), &F::standard, -1, ""},
      {"QPSK spectral inversion on SAT",
       with(PalSat(), [](MemoryRecord& r) { r.meas = '4', r.std = '6', r.color = '3', r.specInv = '2', r.codeRate = '0',
                                            r.symRate = 27500; }),
       &F::specInv, 2, "ON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    ASSERT_TRUE(rig.data.OpenRecord(c.record));
    const cv::mem::ComboState& combo = rig.data.form.*c.combo;
    // ASSERT because the index is used below to pick the expected entry.
    ASSERT_EQ(combo.index, c.expected);
    if (c.expected >= 0) {
      // at() throws on an index past the list's end, failing the row instead of reading out of
      // range.
      EXPECT_EQ(combo.items.at(static_cast<size_t>(c.expected)), cv::ShownNumber(c.text));  // numbers in the shown mark
    }
  }
  // One record with sound '5', whose sound has no entry, for checking the full lists and the sound
  // sub-control.
  DataRig rig;
  ASSERT_TRUE(rig.data.OpenRecord(With(PalBg(), [](MemoryRecord& r) { r.sound = '5'; })));
  const cv::mem::MemoryDataForm& f = rig.data.form;
  EXPECT_FALSE(f.soundSub.enabled);
  EXPECT_EQ(f.sound.items.size(), 16u);
  // C/N Ref is the seventh entry, index 6, as the C/N Ref row above expects.
  EXPECT_EQ(f.level.items, (std::vector<std::string>{"LEVEL", "V/A", "POWER", "C/N Auto", "BER(QPSK)", "BER(COFDM)",
                                                     "C/N Ref"}));
  EXPECT_EQ(f.standard.items, (std::vector<std::string>{"PAL_BG", "PAL_DK", "PAL_I", "PAL_SAT", "DIGITAL"}));
  EXPECT_EQ(f.units.items, (std::vector<std::string>{"dBuV", "dBm", "dB"}));
  EXPECT_EQ(f.specInv.items, (std::vector<std::string>{"OFF", "ON"}));
}

// The controls each layout mode leaves on: all five occur with both bands.
TEST(Cv2MemoryDataLayout, ModesAndTheirGroups) {
  // A DIGITAL base record: colour '3', standard '6', sound '3'; the rows add the measure and band
  // fields for each mode.
  const MemoryRecord digital = With(PalBg(), [](MemoryRecord& r) { r.color = '3', r.std = '6', r.sound = '3'; });
  struct Case {
    MemoryRecord record;
    int mode;
    // Control names separated by spaces, compared as one string with what EnabledControls gives.
    std::string enabled;
  } cases[] = {
      {PalBg(), 0, "sound soundSub units"},
      {With(digital, [](MemoryRecord& r) { r.meas = '6', r.carriers = '4', r.guardInt = '0'; }), 1,
       "carriers interval"},
      {PalSat(), 2, "sound soundSub lnbOsc units"},
      {With(digital, [](MemoryRecord& r) { r.band = 'S', r.freq = 1200, r.meas = '4', r.specInv = '0',
                                           r.codeRate = '0', r.symRate = 27500; }),
       3, "symRate codeRate specInv lnbOsc"},
      {With(digital, [](MemoryRecord& r) { r.meas = '2'; }), 4, "units"},
      {With(digital, [](MemoryRecord& r) { r.meas = '2', r.band = 'S', r.freq = 1200; }), 4, "lnbOsc units"},
      {With(PalBg(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 100; }), 0, "sound soundSub units noise"},
  };
  for (const Case& c : cases) {
    // Modes 0 and 4 each occur twice, so the trace names the mode but not the row.
    SCOPED_TRACE(c.mode);
    DataRig rig;
    ASSERT_TRUE(rig.data.OpenRecord(c.record));
    EXPECT_EQ(rig.data.layoutMode, c.mode);
    // Mode 4 adds lnbOsc only on a satellite memory, and measure '7' keeps mode 0 while adding the
    // noise control.
    EXPECT_EQ(memtest4::EnabledControls(rig.data.form), c.enabled);
  }
}

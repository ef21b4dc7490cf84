// The CORVANE-4 memory settings rules without a form: the cross-field rules as one table of
// (record, action, resulting fields), the controls of each field group, the load refusals and
// their log lines, the standard shown back, and what goes back into the editor's record.
#include <gtest/gtest.h>

#include <functional>

#include "Cv4MemoryKit.h"
#include "Format.h"
#include "Pll.h"
#include "Separators.h"
#include "ShownMark.h"

using cv::mem::MemoryData;
using memtest4::DataRig;

namespace {

// The base record every row starts from; the rows that leave it unchanged show it as band T at
// 48.25 MHz, colour '0', standard '0', sound '6', units '0', measure '0', and the load refusals
// show it as memory number 5.
MemoryRecord Ter() { return memtest4::TerMemory(); }

// The record is taken by value, so the caller's record is never touched; the lambda edits the
// copy, which lets a case build its variant inline.
MemoryRecord With(MemoryRecord r, const std::function<void(MemoryRecord&)>& change) {
  change(r);
  return r;
}

// A satellite LEVEL memory built from the terrestrial base: band S at 1500 MHz with standard '7'
// and sound 'E', which Summary shows as "S 1500 … 07 sE … lnb9750".
MemoryRecord Sat() {
  return With(Ter(), [](MemoryRecord& r) {
    r.band = 'S';
    r.freq = 1500;
    r.std = '7';
    r.sound = 'E';
    r.lnbOsc = 9750;
  });
}

// A DIGITAL memory of BER measure `meas` on its band.
MemoryRecord Ber(char meas) {
  // QPSK ('4') starts from Sat, so it is a satellite memory; QAM ('5') and COFDM ('6') stay
  // terrestrial. Colour '3' with standard '6' reads "36", which StandardShownBack shows as
  // DIGITAL. Each measure fills only its own fields: code rate and 27500 for QPSK, modulation and
  // 6875 for QAM, carriers and guard interval for COFDM.
  return With(meas == '4' ? Sat() : Ter(), [meas](MemoryRecord& r) {
    r.meas = meas;
    r.color = '3';
    r.std = '6';
    r.sound = '3';
    r.units = '0';
    r.specInv = '1';
    if (meas == '4') r.codeRate = '0', r.symRate = 27500;
    if (meas == '5') r.modulation = '2', r.symRate = 6875;
    if (meas == '6') r.carriers = '4', r.guardInt = '0';
  });
}

// A zero char marks an unset field and prints as "-", so a row can tell "never set" apart from a
// code such as '0'; for example, "cr-" means no code rate.
std::string C(char c) { return c ? std::string(1, c) : std::string("-"); }

// Gives the word a row expects after a rule retunes the memory, so such rows don't hard-code it;
// only the low 16 bits are kept, as four hex digits.
std::string Word(char band, double mhz) { return cv::Format("%04X", cv::PllWord(band, mhz) & 0xFFFF); }

// The fields the rules touch, the field group and the beeps.
std::string Summary(DataRig& rig) {
  // Reads the working record w.r rather than the form, plus the word text, the field group (G) and
  // the prompter's beep count (b). Colour and standard are printed without a gap, so "36" is
  // colour '3' then standard '6'. %g drops trailing zeros: 48.25 and 1500, never 1500.000000.
  const MemoryRecord& r = rig.data.w.r;
  return cv::Format("%s %g %s %s%s s%s u%s m%s cr%s si%s mo%s ca%s gi%s sr%d lnb%g sf%g G%d b%d", C(r.band), r.freq,
                    rig.data.w.wordText, C(r.color), C(r.std), C(r.sound), C(r.units), C(r.meas), C(r.codeRate),
                    C(r.specInv), C(r.modulation), C(r.carriers), C(r.guardInt), r.symRate, r.lnbOsc,
                    r.soundFreq, rig.data.layoutMode, rig.prompter.beeps);
}

// One row: `start` is opened, `act` runs one or more Ev* calls on the MemoryData, and `expected`
// is the Summary string afterwards.
struct RuleCase {
  const char* name;
  MemoryRecord start;
  std::function<void(MemoryData&)> act;
  std::string expected;
};

}  // namespace

TEST(Cv4MemoryDataRules, OneRowPerCase) {
  // The V/A measure ('1') on the terrestrial base.
  const MemoryRecord va = With(Ter(), [](MemoryRecord& r) { r.meas = '1'; });
  // The same as the base; its name follows the row below that sets T.NARROW and then OFF.
  const MemoryRecord narrowAndOff = Ter();
  // Rules that move a memory to the other band retune it to 450 MHz terrestrial or 1500 MHz
  // satellite; these prefixes carry the word each of those gives.
  const std::string T450 = "T 450 " + Word('T', 450), S1500 = "S 1500 " + Word('S', 1500);
  // Refused input leaves every field as it was and adds one beep (b1). DIGITAL (standard index 12)
  // sets measure '2', which FieldGroups shows as the POWER group 4, whether it comes from LEVEL or
  // from V/A.
  const RuleCase cases[] = {
      {"DIGITAL on LEVEL", Ter(), [](MemoryData& m) { m.EvStandChange(12); },
       "T 48.25 06cf 36 s3 u0 m2 cr- si- mo- ca- gi- sr0 lnb0 sf0 G4 b0"},
      {"DIGITAL on V/A", va, [](MemoryData& m) { m.EvStandChange(12); },
       "T 48.25 06cf 36 s3 u0 m2 cr- si- mo- ca- gi- sr0 lnb0 sf0 G4 b0"},
      {"BER(QPSK) on a terrestrial memory", Ter(), [](MemoryData& m) { m.EvLevelChange(4); },
       S1500 + " 36 s3 u- m4 cr0 si1 mo- ca- gi- sr27500 lnb9750 sf0 G3 b0"},
      {"BER(QAM) on a satellite memory", Sat(), [](MemoryData& m) { m.EvLevelChange(5); },
       T450 + " 36 s3 u- m5 cr- si1 mo2 ca- gi- sr6875 lnb0 sf0 G1 b0"},
      {"BER(COFDM) on a satellite memory", Sat(), [](MemoryData& m) { m.EvLevelChange(6); },
       T450 + " 36 s3 u- m6 cr- si1 mo- ca4 gi0 sr0 lnb0 sf0 G1 b0"},
      {"V/A on a satellite memory", Sat(), [](MemoryData& m) { m.EvLevelChange(1); },
       T450 + " 00 s6 u0 m1 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G0 b0"},
      {"LEVEL on a DIGITAL satellite memory", Ber('4'), [](MemoryData& m) { m.EvLevelChange(0); },
       "S 1500 3ddc 07 sE u0 m0 cr0 si1 mo- ca- gi- sr27500 lnb9750 sf0 G2 b0"},
      {"870 MHz is refused", Ter(), [](MemoryData& m) { m.EvFreqChange("870"); },
       "T 48.25 06cf 00 s6 u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf0 G0 b1"},
      {"899.99 MHz is refused", Ter(), [](MemoryData& m) { m.EvFreqChange("899.99"); },
       "T 48.25 06cf 00 s6 u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf0 G0 b1"},
      {"900 MHz makes a satellite memory", Ter(), [](MemoryData& m) { m.EvFreqChange("900"); },
       "S 900 " + Word('S', 900) + " 07 sE u0 m0 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G2 b0"},
      {"862 MHz makes a terrestrial memory", Sat(), [](MemoryData& m) { m.EvFreqChange("862"); },
       "T 862 " + Word('T', 862) + " 00 s6 u0 m0 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G0 b0"},
      {"a BER(QPSK) memory tuned terrestrial becomes LEVEL in dBuV", Ber('4'),
       [](MemoryData& m) { m.EvFreqChange("474"); },
       "T 474 " + Word('T', 474) + " 36 s3 u0 m0 cr0 si1 mo- ca- gi- sr27500 lnb9750 sf0 G0 b0"},
      {"a decimal comma in the frequency", Ter(), [](MemoryData& m) { m.EvFreqChange("474,25"); },
       "T 474.25 " + Word('T', 474.25) + " 00 s6 u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf0 G0 b0"},
      {"no decimal comma in the LNB oscillator",
       With(Sat(), [](MemoryRecord& r) { r.lnbOsc = 10600; }), [](MemoryData& m) { m.EvLNBOscChange("9750,5"); },
       "S 1500 3ddc 07 sE u0 m0 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G2 b0"},
      {"text with no number is refused", Ter(), [](MemoryData& m) { m.EvChBWChange("x5"); },
       "T 48.25 06cf 00 s6 u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf0 G0 b1"},
      {"T.NARROW", Ter(), [](MemoryData& m) { m.EvSoundChange(4); },
       "T 48.25 06cf 00 s4 u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf5.5 G0 b0"},
      // The manual-sound flag stays once set: a later satellite frequency keeps the standard.
      {"OFF after T.NARROW, then 1000 MHz", narrowAndOff,
       [](MemoryData& m) {
         m.EvSoundChange(4);
         m.EvSoundChange(3);
         m.EvFreqChange("1000");
       },
       "S 1000 " + Word('S', 1000) + " 00 s3 u0 m0 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G2 b0"},
      {"6.26 (FM) on a satellite memory", Sat(), [](MemoryData& m) { m.EvSoundChange(16); },
       T450 + " 01 sG u0 m0 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G0 b0"},
      {"6.80 on a terrestrial V/A memory", va, [](MemoryData& m) { m.EvSoundChange(17); },
       S1500 + " 07 sH u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf0 G2 b0"},
      {"spectral inversion ON", Ber('4'), [](MemoryData& m) { m.EvSpInvChange(1); },
       "S 1500 3ddc 36 s3 u- m4 cr0 si2 mo- ca- gi- sr27500 lnb9750 sf0 G3 b0"},
      {"guard interval AUTO", Ber('6'), [](MemoryData& m) { m.EvIntervalChange(4); },
       "T 48.25 06cf 36 s3 u- m6 cr- si1 mo- ca4 gi4 sr0 lnb0 sf0 G1 b0"},
      {"SAT on a DIGITAL QAM memory", Ber('5'), [](MemoryData& m) { m.EvBandChange(1); },
       S1500 + " 36 s3 u- m0 cr- si1 mo2 ca- gi- sr6875 lnb9750 sf0 G2 b0"},
      {"SAT on a memory of colour PAL and the digital standard",
       With(Ter(), [](MemoryRecord& r) { r.std = '6', r.sound = '3'; }), [](MemoryData& m) { m.EvBandChange(1); },
       S1500 + " 06 s3 u0 m0 cr- si- mo- ca- gi- sr0 lnb9750 sf0 G2 b0"},
      {"SECAM_L on a DIGITAL memory", Ber('5'), [](MemoryData& m) { m.EvStandChange(6); },
       "T 48.25 06cf 13 s3 u0 m0 cr- si1 mo2 ca- gi- sr6875 lnb0 sf0 G0 b0"},
      {"PAL_SAT on a terrestrial memory", Ter(), [](MemoryData& m) { m.EvStandChange(9); },
       S1500 + " 07 sE u0 m0 cr- si- mo- ca- gi- sr0 lnb0 sf0 G2 b0"},
  };
  // Each row gets a fresh rig, so the beeps and the group start from zero. The ASSERT stops a row
  // whose start record is itself refused, instead of testing rules on a record that never loaded.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    ASSERT_TRUE(rig.data.OpenRecord(c.start)) << c.name;
    c.act(rig.data);
    EXPECT_EQ(Summary(rig), c.expected);
    // No action may leave the busy indicator on.
    EXPECT_FALSE(rig.dataView.hourglass);
  }
}

// What the edits show after their rules, with the form's decimal comma.
TEST(Cv4MemoryDataRules, EditsAfterTheirRules) {
  DataRig rig;
  ASSERT_TRUE(rig.data.OpenRecord(Ter()));
  cv::mem::MemoryDataForm& f = rig.data.form;
  // 870 MHz is above the terrestrial top of 862 and below the satellite floor of 900, so it is
  // refused. The edit shows the previous value again and focus stays where it was (-1).
  rig.data.EvFreqChange("870");
  EXPECT_EQ(f.freq.text, cv::ShownNumber("48.25"));  // the previous frequency again
  EXPECT_EQ(rig.dataView.focused, -1);
  // 81.92 is just above the bandwidth top of 81.91. Here the edit is emptied and focus goes to it,
  // the record keeps 8.0, and the beep count reaches 2.
  rig.data.EvChBWChange("81.92");
  EXPECT_EQ(f.bw.text, "");
  EXPECT_EQ(rig.dataView.focused, static_cast<int>(cv::mem::DataEdit::BW));
  EXPECT_EQ(rig.data.w.r.bw, 8.0f);
  EXPECT_EQ(rig.prompter.beeps, 2);

  // T.NARROW (sound index 4) fills the subcarrier with 5.50 and enables it; OFF (index 3) empties
  // and disables it again.
  rig.data.EvSoundChange(4);  // T.NARROW
  EXPECT_EQ(f.soundSub.text, cv::ShownNumber("5.50"));
  EXPECT_TRUE(f.soundSub.enabled);
  rig.data.EvSoundChange(3);  // OFF
  EXPECT_EQ(f.soundSub.text, "");
  EXPECT_FALSE(f.soundSub.enabled);
  // The sound list has 18 entries; the last two are carriers, shown through ShownNumber with the
  // form's decimal mark.
  EXPECT_EQ(f.sound.items.size(), 18u);
  EXPECT_EQ(f.sound.items[16], cv::ShownNumber("6.26 (FM)"));  // the carriers with the fields' mark
  EXPECT_EQ(f.sound.items[17], cv::ShownNumber("6.80"));

  // Leaving an edit as it was shown changes nothing, not even by rounding.
  ASSERT_TRUE(rig.data.OpenRecord(With(Ter(), [](MemoryRecord& r) { r.freq = 48.255f; })));
  // The text shown for 48.255 is fed back unchanged; the record must keep 48.255f exactly,
  // whatever rounding the shown text carries.
  rig.data.EvFreqChange(f.freq.text);
  EXPECT_EQ(rig.data.w.r.freq, 48.255f);
}

TEST(Cv4MemoryDataRules, ListsOfTheFamily) {
  DataRig rig;
  ASSERT_TRUE(rig.data.OpenRecord(Ber('6')));
  const cv::mem::MemoryDataForm& f = rig.data.form;
  // Spectral inversion code '1' shows as index 0 (OFF), and code '2' in the second record shows as
  // index 1 (ON). Carriers code '4' is index 1 (MODE 8K).
  EXPECT_EQ(f.specInv.items, std::vector<std::string>({"OFF", "ON"}));
  EXPECT_EQ(f.specInv.index, 0);
  EXPECT_EQ(f.interval.items, std::vector<std::string>({"1/32", "1/16", "1/8", "1/4", "AUTO"}));
  EXPECT_EQ(f.carriers.items, std::vector<std::string>({"MODE 2K", "MODE 8K"}));
  EXPECT_EQ(f.carriers.index, 1);
  // `f` is a reference to the same form, so it reads the second open's state.
  ASSERT_TRUE(rig.data.OpenRecord(With(Ber('4'), [](MemoryRecord& r) { r.specInv = '2'; })));
  EXPECT_EQ(f.specInv.items, std::vector<std::string>({"OFF", "ON"}));  // the same on satellite
  EXPECT_EQ(f.specInv.index, 1);
  EXPECT_EQ(f.codeRate.index, 0);
  EXPECT_EQ(f.symRate.text, "27500");
}

// Each field group as the controls it leaves enabled.
TEST(Cv4MemoryDataRules, FieldGroups) {
  struct Case {
    const char* name;
    MemoryRecord record;
    int group;
    const char* enabled;
  };
  // Groups seen here: 0 is terrestrial analog, 1 is terrestrial QAM/COFDM, 2 is satellite analog,
  // 3 is QPSK and 4 is POWER on either band. The C/N Ref measure ('7') adds the noise control to
  // group 0.
  const Case cases[] = {
      {"terrestrial LEVEL", Ter(), 0, "sound soundSub units"},
      {"terrestrial C/N Ref", With(Ter(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 100; }), 0,
       "sound soundSub units noise"},
      {"BER(QAM)", Ber('5'), 1, "symRate modulation specInv"},
      {"BER(COFDM)", Ber('6'), 1, "specInv carriers interval"},
      {"satellite LEVEL", Sat(), 2, "sound soundSub lnbOsc units"},
      {"BER(QPSK)", Ber('4'), 3, "symRate codeRate specInv lnbOsc"},
      {"terrestrial POWER", With(Ber('5'), [](MemoryRecord& r) { r.meas = '2'; }), 4, "units"},
      {"satellite POWER", With(Ber('4'), [](MemoryRecord& r) { r.meas = '2'; }), 4, "lnbOsc units"},
  };
  // Gives the names of the enabled controls, space-separated in a fixed order, so one string
  // compares the whole group.
  auto enabled = memtest4::EnabledControls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    ASSERT_TRUE(rig.data.OpenRecord(c.record));
    EXPECT_EQ(rig.data.layoutMode, c.group);
    EXPECT_EQ(enabled(rig.data.form), c.enabled);
  }
  // QAM and COFDM share group 1: a change between them switches its controls again.
  DataRig rig;
  ASSERT_TRUE(rig.data.OpenRecord(Ber('5')));
  // Still group 1, but COFDM's controls replace QAM's: the interval starts at index 0 and the
  // modulation list is emptied.
  rig.data.EvLevelChange(6);
  EXPECT_EQ(enabled(rig.data.form), "specInv carriers interval");
  EXPECT_EQ(rig.data.form.interval.index, 0);
  EXPECT_EQ(rig.data.form.modulation.items.size(), 0u);
}

TEST(Cv4MemoryDataLoad, RefusalsAndTheirLines) {
  struct Case {
    const char* name;
    MemoryRecord record;
    std::vector<std::string> lines;
  };
  // Each refusal logs a header naming the memory number, then one line per bad field. The last row
  // fixes the order: memory number, then plan, then bandwidth. The LNB line prints 52428.8f at its
  // exact float value, 52428.80078125.
  const Case cases[] = {
      {"memory 0", With(Ter(), [](MemoryRecord& r) { r.number = 0; }),
       {"Error(s) in memory number 0:", "Number of memory: 0 (0-99)"}},
      {"memory 100", With(Ter(), [](MemoryRecord& r) { r.number = 100; }),
       {"Error(s) in memory number 100:", "Number of memory: 100 (0-99)"}},
      {"plan 32", With(Ter(), [](MemoryRecord& r) { r.nPlan = 32; }),
       {"Error(s) in memory number 5:", "Number of plan:32 (32)"}},
      {"plan -1", With(Ter(), [](MemoryRecord& r) { r.nPlan = -1; }),
       {"Error(s) in memory number 5:", "Number of plan:-1 (32)"}},
      {"satellite below 900", With(Sat(), [](MemoryRecord& r) { r.freq = 899.5f; }),
       {"Error(s) in memory number 5:", "Frequency: 899.5 (900-2150)"}},
      {"satellite above 2150", With(Sat(), [](MemoryRecord& r) { r.freq = 2150.5f; }),
       {"Error(s) in memory number 5:", "Frequency: 2150.5 (900-2150)"}},
      {"terrestrial above 862", With(Ter(), [](MemoryRecord& r) { r.freq = 870; }),
       {"Error(s) in memory number 5:", "Frequency: 870 (5-862)"}},
      {"terrestrial below 5", With(Ter(), [](MemoryRecord& r) { r.freq = 4.75f; }),
       {"Error(s) in memory number 5:", "Frequency: 4.75 (5-862)"}},
      {"symbol rate", With(Ber('5'), [](MemoryRecord& r) { r.symRate = 45001; }),
       {"Error(s) in memory number 5:", " Symbol Rate (bps): 45001 (1000-45000)"}},
      {"manual sound subcarrier", With(Ter(), [](MemoryRecord& r) { r.sound = 'F', r.soundFreq = 9.5f; }),
       {"Error(s) in memory number 5:", "Subcarrier sound frequency: 9.5 (4.0-9.0)"}},
      {"bandwidth", With(Ter(), [](MemoryRecord& r) { r.bw = 0.0625f; }),
       {"Error(s) in memory number 5:", " Channel bandwidth: 0.0625 (0.1-81.91)"}},
      {"LNB oscillator", With(Sat(), [](MemoryRecord& r) { r.lnbOsc = 52428.8f; }),
       {"Error(s) in memory number 5:", "LNB frequency: 52428.80078125 (0-52428.7)"}},
      {"C/N reference", With(Ter(), [](MemoryRecord& r) { r.meas = '7', r.cnRefFreq = 2151; }),
       {"Error(s) in memory number 5:", "C/N reference frequency: 2151 (5-2150)"}},
      {"several, in order", With(Ter(), [](MemoryRecord& r) { r.number = 0, r.bw = 90, r.nPlan = 40; }),
       {"Error(s) in memory number 0:", "Number of memory: 0 (0-99)", "Number of plan:40 (32)",
        " Channel bandwidth: 90 (0.1-81.91)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    // Opens the record and checks that it is refused and that the log holds exactly these lines.
    memtest4::ExpectRefusedOpen(rig, c.record, c.lines);
  }
  // The bounds themselves load.
  for (const MemoryRecord& r :
       {With(Sat(), [](MemoryRecord& r) { r.freq = 900, r.number = 99, r.nPlan = 31; }),
        With(Ter(), [](MemoryRecord& r) { r.freq = 862, r.number = 1, r.bw = 81.91f; }),
        With(Ter(), [](MemoryRecord& r) { r.freq = 5, r.bw = 0.1f; })}) {
    DataRig rig;
    EXPECT_TRUE(rig.data.OpenRecord(r));
    EXPECT_EQ(rig.Log(), std::vector<std::string>());
    EXPECT_EQ(rig.data.form.caption, cv::Format("Measurement Configuration - Memory %d", r.number));
  }
}

TEST(Cv4MemoryDataShow, StandardShownBack) {
  struct Case {
    const char* code;
    const char* shown;  // "" for no selection
  };
  // Each code is the colour digit followed by the standard digit. Several codes share one name
  // ("03" and "07" are both PAL_SAT), and some have no entry at all.
  const Case cases[] = {
      {"00", "PAL_BG"},   {"01", "PAL_DK"},   {"02", "PAL_I"},     {"04", "PAL_M"},    {"05", "PAL_N"},
      {"06", "DIGITAL"},  {"03", "PAL_SAT"},  {"07", "PAL_SAT"},   {"10", "SECAM_BG"}, {"13", "SECAM_L"},
      {"11", "SECAM_DK"}, {"16", "DIGITAL"},  {"12", "SECAM_SAT"}, {"17", "SECAM_SAT"}, {"24", "NTSC_M"},
      {"26", "DIGITAL"},  {"27", "NTSC_SAT"}, {"20", ""},          {"25", ""},         {"36", "DIGITAL"},
      {"30", "DIGITAL"},  {"40", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DataRig rig;
    // The lambda captures the row by reference to copy its two code characters into the record.
    ASSERT_TRUE(rig.data.OpenRecord(With(Ter(), [&](MemoryRecord& r) { r.color = c.code[0], r.std = c.code[1]; })));
    const cv::mem::ComboState& s = rig.data.form.standard;
    // A negative index means no selection and compares as the empty string.
    EXPECT_EQ(s.index < 0 ? std::string() : s.items.at(s.index), c.shown);
  }
}

// OK gives back every field of the list and leaves the frame as the memory had it.
TEST(Cv4MemoryDataStore, WhatGoesBack) {
  DataRig rig;
  const MemoryRecord in = With(Ter(), [](MemoryRecord& r) { r.diseqC = '2', r.frame = '1'; });
  ASSERT_TRUE(rig.data.OpenRecord(in));
  // `frame` is set to '0' before the store; since it stays '0' afterwards, StoreRecord leaves that
  // field alone, while diseqC '2' comes back from the opened record.
  MemoryRecord back = in;
  back.frame = '0';
  rig.data.StoreRecord(back);
  EXPECT_EQ(back, With(in, [](MemoryRecord& r) { r.frame = '0'; }));

  // The record through every measure keeps its units whole: '0' where the rules left none.
  for (int level = 0; level < 8; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(rig.data.OpenRecord(in));
    rig.data.EvLevelChange(level);
    rig.data.EvBandChange(level % 2);
    rig.data.StoreRecord(back);
    EXPECT_NE(back.units, 0);
    EXPECT_EQ(back.diseqC, '2');
  }
}

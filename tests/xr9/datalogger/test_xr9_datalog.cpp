/*
 * Tests decoding of datalogger images into a store of numbered slots, with each image made by the
 * builder from an img::DataLog description. Store wraps a TDataLogStore whose error boxes, memo
 * lines and list resets are recorded so the tests can check what the user would see. The tests
 * cover the decoded model, refusals that must leave the slot free, the slot limit, a cut at every
 * field boundary, the text helpers for frequencies, bands, measurement names and units, and memory
 * use for the largest file. Each test builds its own Store, so no test sees another's slots.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <set>

#include "AppServices.h"
#include "DataLogFile.h"
#include "MeasValue.h"
#include "Xr9Images.h"
#include "Xr9TestFiles.h"

using namespace cv::xr9;
namespace img = cvsim::xr9img;

namespace {

// The lambdas capture this, so the memo and counter they fill belong to the Store they were made
// in; each Store is used only in place.
struct Store {
  cv::RecordingPrompter boxes;
  std::vector<std::string> memo;
  int listResets = 0;
  // boxes, memo and listResets are declared above store, so they are built before store takes a
  // pointer to boxes and the callbacks that fill the other two.
  TDataLogStore store{{&boxes, [this](const std::string& l) { memo.push_back(l); }, [this] { ++listResets; }}};

  // Returns the slot the file went into, or -1 when it was refused. The name defaults to
  // "FILE.DL", and a null name is allowed: it is then stored as "no-name".
  int Decode(const std::vector<uint8_t>& image, const char* name = "FILE.DL") {
    return store.DecodeDataLogFile(image.data(), image.size(), name);
  }
  // The one box of a refused file, which names it first; its reason.
  std::string OnlyBox() const {
    // Without a box it returns an empty string rather than indexing past the end, so the caller's
    // comparison fails instead of the test crashing.
    EXPECT_EQ(boxes.shown.size(), 1u);
    if (boxes.shown.empty()) return {};
    return Reason(0);
  }
  // Checks the caption and icon, then strips the "DataLogger file <name>:\n" header. If the header
  // is missing it returns the whole text, so the caller's mismatch shows it.
  std::string Reason(size_t box, const QString& named = "FILE.DL") const {
    EXPECT_EQ(boxes.shown[box].caption, "Error");
    EXPECT_EQ(boxes.shown[box].icon, cv::MsgIcon::Error);
    const QString head = "DataLogger file " + named + ":\n";
    const QString& text = boxes.shown[box].text;
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    return text.startsWith(head) ? text.mid(head.size()).toStdString() : text.toStdString();
  }
};

// Three terrestrial channels: a digital one with three measurements, an analogue DK one with two,
// an analogue BG one with none; two test points.
img::DataLog Base() {
  // Each test point holds five values: three for channel 0, two for channel 1 and none for channel
  // 2, in channel and code order. A test point's second field comes back as its levelUnits.
  img::DataLog d;
  d.planName = "TER PLAN";
  // This plan-level attribute is copied onto any channel that lacks it, which is why channel C21
  // later reads "DVB-T/H".
  d.plan.attrs = {{2, 0}};
  d.plan.channels = {{"C21", 474000, 474000, {}, {}},
                     {"S6", 175250, 177000, {{2, 3}, {1, 0x0201}}, {}},
                     {"E3", 55250, 55250, {{2, 3}, {1, 0x0101}}, {}}};
  d.text = "campaign text";
  d.channels = {{{MeasLevel, MeasMer, MeasCber}, 0, 0}, {{MeasLevel, MeasVA}, 0, 0}, {{}, 0, 0}};
  d.testPoints = {{"HEAD END", 1,
                   {img::MeasValue(0, 653), img::MeasValue(0, 312), img::BerValue(0, 23, -4), img::MeasValue(0x40, 200),
                    img::MeasValue(0, 95)}},
                  {"FLAT 1", 3,
                   {img::MeasValue(0, 100), img::MeasValue(0xC0, 0), img::BerValue(0x80, 10, -8),
                    img::MeasValue(0, -125), img::MeasValue(0, 80)}}};
  return d;
}

// Only the first cell.count measurements are formatted, so an empty cell gives an empty vector.
// units chooses the scale, so one stored value can give different texts.
std::vector<std::string> CellTexts(TDataLogChannel& ch, int tp, int units) {
  std::vector<std::string> out;
  TDataLogCell cell = ch.Cell(tp);
  for (int i = 0; i < cell.count; ++i) {
    std::string t;
    MeasValueText(cell.meas[i], units, t);
    out.push_back(t);
  }
  return out;
}

TEST(Xr9DataLog, DecodesTheModelOfAFile) {
  Store s;
  std::vector<uint8_t> image = xr9test::Golden("datalogger/terrestrial.dl", img::DataLogFile(Base()));
  ASSERT_EQ(s.Decode(image), 0);
  EXPECT_TRUE(s.boxes.shown.empty());
  EXPECT_EQ(s.memo, std::vector<std::string>{"DataLogger loaded: FILE.DL"});
  TDataLogFile& f = s.store.File(0);
  EXPECT_EQ(f.name, "FILE.DL");
  EXPECT_EQ(f.testPointCount, 2);
  ASSERT_TRUE(f.plan);
  EXPECT_EQ(f.plan->Name, "TER PLAN");
  EXPECT_EQ(f.plan->InUse, 1);
  ASSERT_EQ(f.channels.size(), 3u);
  EXPECT_EQ((*f.testPoints)[0].name, "HEAD END");
  EXPECT_EQ((*f.testPoints)[1].levelUnits, 3);
  EXPECT_EQ((*f.testPoints)[1].pointType, -1);

  // Values in channel and code order, units from their test point, in their own units and in dBuV.
  EXPECT_EQ(CellTexts(f.channels[0], 0, 1), (std::vector<std::string>{" 65.3", " 31.2", " 2.3E-4"}));
  // A stored 653 shows as " 65.3", since values are kept in tenths.
  EXPECT_EQ(CellTexts(f.channels[1], 0, 1), (std::vector<std::string>{"<20.0", " 9.5"}));
  EXPECT_EQ(CellTexts(f.channels[0], 1, 3), (std::vector<std::string>{" 10.0", "!!", ">1.0E-8"}));
  // Test point 1 stores its level in units 3 as 100 (" 10.0"); shown in units 1 it becomes "
  // 118.8", which is 108.8 higher.
  EXPECT_EQ(CellTexts(f.channels[0], 1, 1)[0], " 118.8");
  EXPECT_EQ(CellTexts(f.channels[1], 1, 3), (std::vector<std::string>{" -12.5", " 8.0"}));
  // cell is kept as a view for the write-through check below, so its mark is read here before any
  // change.
  TDataLogCell cell = f.channels[0].Cell(1);
  EXPECT_EQ(cell.testPoint, 1);
  EXPECT_EQ(cell.meas[2].code, MeasCber);
  EXPECT_EQ(cell.meas[2].levelUnits, 3);
  EXPECT_EQ(cell.meas[2].mark, 0);
  // A channel without measurements has cells without valid measurements.
  EXPECT_EQ(f.channels[2].CellCount(), 2);
  EXPECT_EQ(f.channels[2].Cell(0).count, 0);
  // Cell(2) is past the two test points and gives an empty cell rather than failing.
  EXPECT_EQ(f.channels[0].Cell(2).count, 0);

  // The views write through: a later reading sees a changed value and mark.
  cell.meas[0].value = img::MeasValue(0, 111);
  cell.meas[0].mark = 1;
  EXPECT_EQ(f.channels[0].Cell(1).meas[0].mark, 1);
  EXPECT_EQ(CellTexts(f.channels[0], 1, 3)[0], " 11.1");

  // The plan's attributes went onto the channels that lacked them.
  const auto& chans = *f.plan->Channels;
  EXPECT_EQ(ChannelAttributeText(chans[0], 2), "DVB-T/H");
  EXPECT_EQ(ChannelAttributeText(chans[1], 2), "ANALOG");
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[0]), "474.00");
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[1]), "175.25");  // analogue: the first value
  EXPECT_EQ(s.store.ChannelFreqText(0, nullptr), "( ? ? ? ) ");
  // File index 1 is a free slot, so even a real channel gets the unknown text, just as a null
  // channel does.
  EXPECT_EQ(s.store.ChannelFreqText(1, &chans[0]), "( ? ? ? ) ");
  EXPECT_EQ(s.store.LevelUnitsText(0, 0), "(dBuV & dB)");
  EXPECT_EQ(s.store.LevelUnitsText(0, 1), "(dBm & dB)");
  // Test point 2 does not exist, so the text is empty rather than unknown.
  EXPECT_EQ(s.store.LevelUnitsText(0, 2), "");
}

// The Part's edge cases, each a file made by the builder.
TEST(Xr9DataLog, EdgeCasesOfTheLayout) {
  {
    // The plan name is cut to 12 bytes and a test point name to 16. The file still decodes three
    // channels, so the longer names did not shift the fields after them.
    SCOPED_TRACE("a plan name over 12 bytes and names of 16 and 17 bytes");
    img::DataLog d = Base();
    d.planName = "ABCDEFGHIJKLMNOPQRST";
    d.testPoints[0].name = "1234567890123456";
    d.testPoints[1].name = "ABCDEFGHIJKLMNOPQ";
    Store s;
    ASSERT_EQ(s.Decode(img::DataLogFile(d)), 0);
    TDataLogFile& f = s.store.File(0);
    EXPECT_EQ(f.plan->Name, "ABCDEFGHIJKL");
    EXPECT_EQ(f.plan->Channels->size(), 3u);
    EXPECT_EQ((*f.testPoints)[0].name, "1234567890123456");
    EXPECT_EQ((*f.testPoints)[1].name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ((*f.testPoints)[1].levelUnits, 3);
    EXPECT_EQ(CellTexts(f.channels[1], 1, 3), (std::vector<std::string>{" -12.5", " 8.0"}));
  }
  {
    SCOPED_TRACE("15 measurements accepted, 16 refused with the slot left free");
    for (int n : {15, 16}) {
      img::DataLog d = Base();
      // Channel 2 is the last channel, so its n extra values go at the end of each test point's
      // list. With n = 15 the last value is 15, shown as " 1.5".
      d.channels[2].codes.assign(size_t(n), MeasMer);
      for (auto& tp : d.testPoints) tp.values.insert(tp.values.end(), size_t(n), img::MeasValue(0, n));
      Store s;
      int slot = s.Decode(img::DataLogFile(d));
      if (n == 15) {
        ASSERT_EQ(slot, 0);
        EXPECT_EQ(CellTexts(s.store.File(0).channels[2], 1, 3).back(), " 1.5");
        EXPECT_EQ(s.store.FindFreeSlot(), 1);
      } else {
        EXPECT_EQ(slot, -1);
        EXPECT_EQ(s.OnlyBox(), "Too many measurements per channel");
        EXPECT_EQ(s.store.FindFreeSlot(), 0);
        // A refusal after the measurement count is read still leaves the slot without a plan and
        // writes no "loaded" memo line.
        EXPECT_FALSE(s.store.File(0).plan);
        EXPECT_TRUE(s.memo.empty());
      }
    }
  }
  {
    SCOPED_TRACE("no test points: loaded, and the slot is taken");
    img::DataLog d = Base();
    d.testPoints.clear();
    Store s;
    ASSERT_EQ(s.Decode(img::DataLogFile(d), nullptr), 0);
    EXPECT_EQ(s.store.File(0).name, "no-name");
    EXPECT_TRUE(s.store.File(0).testPoints->empty());
    EXPECT_EQ(s.store.FindFreeSlot(), 1);
    // A 40-character name is kept as its first 32 characters, and the second file takes slot 1
    // because the empty first file still holds slot 0.
    EXPECT_EQ(s.Decode(img::DataLogFile(d), "0123456789012345678901234567890123456789"), 1);
    EXPECT_EQ(s.store.File(1).name, "01234567890123456789012345678901");
  }
  {
    SCOPED_TRACE("files refused before a slot is taken");
    img::DataLog bad = Base();
    bad.magic = 0xDB;
    img::DataLog noPlan = Base();
    // A plan length of 0 is taken as a file without a channel plan.
    noPlan.planLengthOverride = 0;
    Store s;
    EXPECT_EQ(s.Decode(img::DataLogFile(bad)), -1);
    EXPECT_EQ(s.Decode(img::DataLogFile(noPlan)), -1);
    ASSERT_EQ(s.boxes.shown.size(), 2u);
    EXPECT_EQ(s.Reason(0), "DataLogger code not found");
    EXPECT_EQ(s.Reason(1), "This dataLogger file has no channel plan!");
    EXPECT_EQ(s.store.FindFreeSlot(), 0);
  }
}

// A refused file is told in one box whose first line names it, as the list spells it; a file
// without a name gets the reason alone.
TEST(Xr9DataLog, TheBoxOfARefusedFileNamesIt) {
  const std::vector<uint8_t> notDl = {'P', 'K', 3, 4};
  struct Row {
    const char* name;
    QString shown;
  } rows[] = {{"CAF\xC9 #1 \"A\".DL", QString::fromUtf8("DataLogger file CAF\u00C9 #1 \"A\".DL:\nDataLogger code not found")},
              {nullptr, "DataLogger code not found"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name ? r.name : "no name");
    Store s;
    EXPECT_EQ(s.Decode(notDl, r.name), -1);
    ASSERT_EQ(s.boxes.shown.size(), 1u);
    EXPECT_EQ(s.boxes.shown[0].text, r.shown);
    EXPECT_EQ(s.boxes.shown[0].caption, "Error");
  }
}

TEST(Xr9DataLog, The201stFileIsRefusedAndFreeingEmptiesEverySlot) {
  Store s;
  std::vector<uint8_t> image = img::DataLogFile(Base());
  // Each decode takes the lowest free slot, so the i-th file lands in slot i.
  for (int i = 0; i < DataLogSlots; ++i) ASSERT_EQ(s.Decode(image), i);
  EXPECT_EQ(s.store.FindFreeSlot(), -1);
  EXPECT_EQ(s.Decode(image), -1);
  EXPECT_EQ(s.OnlyBox(), "Maximum number of DataLogger files has been reached!");

  // Freeing one slot clears its name, and the next file fills that gap before any higher slot.
  s.store.FreeDataLogFile(57);
  EXPECT_EQ(s.store.FindFreeSlot(), 57);
  EXPECT_EQ(s.store.File(57).name, "");
  EXPECT_EQ(s.Decode(image), 57);
  s.store.FreeAllDataLogFiles();
  // FreeAllDataLogFiles calls the list-reset callback once for all the slots, not once per slot.
  EXPECT_EQ(s.listResets, 1);
  for (int i = 0; i < DataLogSlots; ++i) EXPECT_TRUE(s.store.File(i).IsFree()) << i;
  EXPECT_EQ(s.Decode(image), 0);
}

// A file cut at any field boundary is refused with a message naming where it ends, and its slot
// stays free for the next file.
TEST(Xr9DataLog, EveryTruncationIsRefusedWithTheSlotFree) {
  std::vector<size_t> cuts;
  const std::vector<uint8_t> image = img::DataLogFile(Base(), &cuts);
  // The builder's last boundary is the full length; popping it leaves only strict prefixes, each
  // of which must be refused.
  ASSERT_EQ(cuts.back(), image.size());
  cuts.pop_back();
  std::set<std::string> messages;
  for (size_t cut : cuts) {
    Store s;
    // A new Store for each cut makes sure the refusal message and the free slot belong to this
    // prefix alone.
    std::vector<uint8_t> part(image.begin(), image.begin() + long(cut));
    EXPECT_EQ(s.Decode(part), -1) << cut;
    messages.insert(s.OnlyBox());
    EXPECT_EQ(s.store.FindFreeSlot(), 0) << cut;
    EXPECT_FALSE(s.store.File(0).plan) << cut;
    EXPECT_TRUE(s.store.File(0).channels.empty()) << cut;
    EXPECT_TRUE(s.memo.empty()) << cut;
    // Decoding the whole image in the same store proves the refused prefix left no partial file
    // behind.
    EXPECT_EQ(s.Decode(image), 0) << cut;  // the next file takes the slot
  }
  // Each field boundary maps to one of these eleven reasons, and the set shows that every reason
  // is reached by at least one cut.
  EXPECT_EQ(messages, (std::set<std::string>{"DataLogger code not found",
                                             "This DataLogger file ends inside its plan name",
                                             "This DataLogger file ends inside its plan length",
                                             "This DataLogger file ends inside its channel plan",
                                             "This DataLogger file ends inside its text",
                                             "This DataLogger file ends inside the block of channel 1",
                                             "This DataLogger file ends inside the block of channel 2",
                                             "This DataLogger file ends inside the block of channel 3",
                                             "This DataLogger file ends inside its test-point count",
                                             "This DataLogger file ends inside test point 1",
                                             "This DataLogger file ends inside test point 2"}));
}

TEST(Xr9DataLog, TheEmbeddedPlanIsDecodedWithinItsOwnLength) {
  img::DataLog d = Base();
  // The plan length stops inside the third channel; the bytes after it (text, blocks) must not
  // be read as the rest of the plan.
  d.planLengthOverride = uint32_t(img::BinaryPlan(d.plan).size() - 12);
  Store s;
  EXPECT_EQ(s.Decode(img::DataLogFile(d)), -1);
  ASSERT_EQ(s.boxes.shown.size(), 1u);  // the plan decoder's own message, naming the file too
  EXPECT_EQ(s.boxes.shown[0].text, "DataLogger file FILE.DL:\nThe channel plan ends before the end of its channel 3");
  EXPECT_EQ(s.store.FindFreeSlot(), 0);
  EXPECT_FALSE(s.store.File(0).plan);
}

TEST(Xr9DataLog, FrequencySoundCarrierAndBandTexts) {
  img::DataLog d;
  d.plan.type = 5;
  d.plan.channels = {{"A", 0, 11954000, {}, {}}, {"B", 0, 11954000, {}, {}}, {"C", 0, 3700000, {}, {}},
                     {"D", 0, 11954000, {}, {}}, {"E", 0, 11954000, {}, {}}};
  // Channel 0's pair gives 11954000 − 9750000, shown below as 2204.00. Channel 2's gives 5150000 −
  // 3700000, shown as 1450.00. Channel 3 shows the same difference as channel 0 with the sign
  // reversed, while channels 1 and 4 show the plan frequency unchanged.
  d.channels = {{{}, 1, 9750000}, {{}, 0, 9750000}, {{}, 2, 5150000}, {{}, 4, 9750000}, {{}, 7, 9750000}};
  d.testPoints = {{"TP", 0, {}}, {"TP2", 9, {}}};
  d.channels[0].codes = {MeasLevel, MeasMpeg2, MeasOffset};
  d.testPoints[0].values = {img::MeasValue(0, 523), 1, img::MeasValue(0, -3)};
  d.testPoints[1].values = {img::MeasValue(0x10, 523), 0, img::MeasValue(0xC0, 0)};
  Store s;
  ASSERT_EQ(s.Decode(xr9test::Golden("datalogger/satellite.dl", img::DataLogFile(d))), 0);
  const auto& chans = *s.store.File(0).plan->Channels;
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[0]), "2204.00");
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[1]), "11954.00");
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[2]), "1450.00");
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[3]), "-2204.00");  // signed, not wrapped
  EXPECT_EQ(s.store.ChannelFreqText(0, &chans[4]), "11954.00");
  // A channel that is not in the file's plan gets an empty text.
  TChanXR9 stranger("X", 0, 11954000);
  EXPECT_EQ(s.store.SatChannelFreqText(0, &stranger), "");
  // Test point 0 has units 0, which gives a blank; test point 1 has units 9, which gives the
  // unknown text.
  EXPECT_EQ(s.store.LevelUnitsText(0, 0), " ");
  EXPECT_EQ(s.store.LevelUnitsText(0, 1), "( ? ? ? ) ");
  EXPECT_TRUE(s.memo.size() == 1);
  // Index 200 is outside the slots: it returns "" and writes a memo line. Index 199 is in range
  // but free, so it returns "" without writing one.
  EXPECT_EQ(s.store.LevelUnitsText(200, 0), "");
  EXPECT_EQ(s.memo.back(), "DataLogger index out of bounds");
  EXPECT_EQ(s.store.LevelUnitsText(199, 0), "");
  EXPECT_EQ(s.memo.size(), 2u);

  struct Case {
    TChanXR9 chan;
    const char* sound;
    const char* band;
  } cases[] = {
      {TChanXR9("DK", 175250, 0, {TChanAttribute::Of(2, 3), TChanAttribute::Of(1, 0x0201)}), "181.75", "VHF BIII"},
      {TChanXR9("BG", 55250, 0, {TChanAttribute::Of(1, 0x0101), TChanAttribute::Of(2, 3)}), "60.75", "VHF BI"},
      {TChanXR9("L", 607000, 0, {TChanAttribute::Of(2, 3), TChanAttribute::Of(1, 0x0602)}), "613.50", "UHF BV"},
      {TChanXR9("M", 110001, 0, {TChanAttribute::Of(2, 3), TChanAttribute::Of(1, 0x010403)}), "114.50", "VHF BIII"},
      {TChanXR9("DIGI", 68001, 0, {TChanAttribute::Of(2, 0), TChanAttribute::Of(1, 0x0201)}), "", "FM"},
      {TChanXR9("NOSYS", 606000, 0, {TChanAttribute::Of(2, 3)}), "", "UHF BIV"},
      {TChanXR9("ODD", 862000, 0, {TChanAttribute::Of(2, 3), TChanAttribute::Of(1, 0x0901)}), "862.00", "UHF BV"},
      {TChanXR9("HIGH", 862001, 0), "", "( ? ? ? ) "},
  };
  // The sound carrier is the vision frequency plus an offset that depends on the channel's
  // attributes: 175250 gives 181.75, 55250 gives 60.75 and 110001 gives 114.50. Digital channels
  // and channels without that attribute give "". The band ends at 862000, so 862001 is unknown.
  for (const Case& c : cases) {
    EXPECT_EQ(SoundCarrierText(&c.chan), c.sound) << c.chan.name;
    EXPECT_EQ(BandName(&c.chan), c.band) << c.chan.name;
  }
  EXPECT_EQ(BandName(nullptr), "");
  EXPECT_EQ(SoundCarrierText(nullptr), "");
}

TEST(Xr9DataLog, NamesAndUnitsOfMeasurements) {
  const char* names[] = {"LEVEL", "V/A",     "C/N Auto",     "POWER", "MER",     "CBER", "VBER",
                         "OFFSET(kHz)", "MPEG-2", "NOISE MARGIN", "REF.", "C/N Ref", "SER", "LBER"};
  const char* units[] = {"dBm", "dB", "dB", "dBm", "dB", " ", " ", "kHz", " ", "dB", "dBm", "dB", " ", " "};
  // Codes 0 to 13 have names, and their units are read here with level units 3; code 14 falls to
  // the unknown text.
  for (int code = 0; code < 14; ++code) {
    EXPECT_EQ(MeasName(code), names[code]);
    TDataLogMeas m{uint8_t(code), 3, 0, 0};
    EXPECT_EQ(MeasUnitText(&m), units[code]) << code;
  }
  EXPECT_EQ(MeasName(14), "( ? ? ? ) ");
  TDataLogMeas level{0, 1, 0, 0}, unknown{99, 2, 0, 0}, noUnits{3, 0, 0, 0}, oddUnits{10, 7, 0, 0};
  EXPECT_EQ(MeasUnitText(&level), "dBuV");
  // An unknown code still takes its unit from the level units, here 2 giving dBmV. Level units of
  // 0 or 7 give a blank.
  EXPECT_EQ(MeasUnitText(&unknown), "dBmV");
  EXPECT_EQ(MeasUnitText(&noUnits), " ");
  EXPECT_EQ(MeasUnitText(&oddUnits), " ");
  EXPECT_EQ(MeasUnitText(nullptr), "");
}

// Reads the resident page count, the second field of /proc/self/statm, and converts pages to
// kilobytes. If the file cannot be opened or parsed it returns 0.
long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The worst a file of the receive buffer's size can declare: every channel the plan room allows,
// without measurements, and 65535 test points. Kept as the file gives it, it takes memory of the
// order of the file (bench_xr9formats_datalog times it).
TEST(Xr9DataLog, TheLargestDeclaredModelStaysSmall) {
  img::DataLog d = img::LargestDataLog();
  const size_t channels = d.channels.size();
  std::vector<uint8_t> image = img::DataLogFile(d);
  // These bounds pin the image to just under the receive buffer's size, so the test measures the
  // largest file that fits.
  ASSERT_LE(image.size(), 520000u);
  ASSERT_GT(image.size(), 519950u);

  Store s;
  struct rusage before, after;
  getrusage(RUSAGE_SELF, &before);
  long residentBefore = ResidentKb();
  int slot = s.Decode(image);
  long heldKb = ResidentKb() - residentBefore;
  getrusage(RUSAGE_SELF, &after);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(s.store.File(0).testPointCount, 65535);
  EXPECT_EQ(s.store.File(0).channels.size(), channels);
  EXPECT_EQ(s.store.File(0).channels[channels - 1].Cell(65534).count, 0);
  // On Linux ru_maxrss is in kilobytes, so this is the growth of peak resident memory, checked
  // against 64 MB. The check below uses the resident size held right after the decode.
  long grownKb = after.ru_maxrss - before.ru_maxrss;
  EXPECT_LT(grownKb, 64 * 1024) << "peak resident memory grew by " << grownKb << " KB";
  // The peak may stand higher already from earlier tests; what the decoded file holds shows too.
  EXPECT_LT(heldKb, 64 * 1024) << "the decoded file holds " << heldKb << " KB";
}

}  // namespace

/*
 * Checks how the channel record `TChan3` is built from a frequency, a tuning word or reply texts,
 * and how the meter's "*JI" plan-header and "*CI" channel replies are parsed, described as faulty
 * and queried. Each parse test starts from a record filled with known values, so a refused reply
 * can be seen to leave it untouched. One byte-fault sweep checks that replies one byte longer or
 * shorter are either refused or read back as the very same entry. `FixWidth`, which pads names to
 * the meter's width, is tested last.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ByteFaults.h"
#include "CommandTable.h"

#include <cstring>

#include "Chan3.h"

namespace {

TEST(Chan3, BuiltFromFrequencyWordAndTexts) {
  TChan3 f = TChan3::FromFrequency("C21", 471.25f, 8, 'T', "SY00", "UN0", "ME1");
  // 10203 is the hex "27DB" the meter sends, and it stands for 471.25 MHz.
  EXPECT_EQ(f.word, 10203u);
  EXPECT_STREQ(f.wordText, "27DB");
  // With 8 MHz the upper word is 55 words above the first, 10258 against 10203; at 7 MHz it is 35,
  // as checked below.
  EXPECT_EQ(f.word2, 10258);
  EXPECT_STREQ(f.word2Text, "2812");
  EXPECT_EQ(f.bandwidth, 8);
  EXPECT_STREQ(f.commands[0], "SY00");
  EXPECT_STREQ(f.commands[1], "");  // a terrestrial channel keeps one command
  EXPECT_STREQ(f.commands[2], "");

  TChan3 w = TChan3::FromWord("C21", 10203, 8, 'T');
  EXPECT_EQ(w.frequency, 471.25f);
  EXPECT_EQ(w.word2, 10258);

  // Half of 7 MHz is 3 in whole MHz: the upper edge is 35 words up and reads back as 6 MHz.
  TChan3 seven = TChan3::FromFrequency("C21", 471.25f, 7, 'T');
  EXPECT_EQ(seven.word2, 10203 + 35);
  TChan3 t = TChan3::FromTexts("C21", seven.wordText, seven.word2Text, 'T');
  EXPECT_EQ(t.bandwidth, 6);
  EXPECT_EQ(t.frequency, 471.25f);
  EXPECT_EQ(TChan3::FromTexts("C21", "27db", "2812", 'T').bandwidth, 8);

  // Word 0 and an out-of-range word both fall back to 48.25 MHz, the same value `ParseChannelInfo`
  // reports for "00000000".
  EXPECT_EQ(TChan3::FromWord("Z", 0, 8, 'T').frequency, 48.25f);
  EXPECT_EQ(TChan3::FromWord("Z", 0x4664, 8, 'T').frequency, 48.25f);
  // From a frequency the value is kept even outside the range.
  EXPECT_EQ(TChan3::FromFrequency("Z", 900.0f, 8, 'T').frequency, 900.0f);
}

TEST(Chan3, SatelliteChannelHasNoSecondWordAndThreeCommands) {
  TChan3 s = TChan3::FromFrequency("ASTRA1", 1500.0f, 8, 'S', "LB1", "SY07", "SOB");
  EXPECT_EQ(s.word, 15836u);
  EXPECT_STREQ(s.wordText, "3DDC");
  EXPECT_EQ(s.word2, 0);
  EXPECT_STREQ(s.word2Text, "");
  EXPECT_EQ(s.bandwidth, 0);
  EXPECT_STREQ(s.commands[2], "SOB");
  // The second text is ignored for a satellite band, so "ffff" still yields word2 0 and no
  // bandwidth.
  TChan3 back = TChan3::FromTexts("ASTRA1", "3ddc", "ffff", 'S', "LB1", "SY07", "SOB");
  EXPECT_EQ(back.frequency, 1500.0f);
  EXPECT_EQ(back.word2, 0);
  EXPECT_EQ(back.bandwidth, 0);

  // Fields hold what their size allows.
  TChan3 longer = TChan3::FromWord("ABCDEFGHIJ", 15836, 0, 'S', "0123456789ABCDEFGH");
  // The name field keeps 7 characters and a command 15; longer input is cut, not refused.
  EXPECT_STREQ(longer.name, "ABCDEFG");
  EXPECT_STREQ(longer.commands[0], "0123456789ABCDE");
}

// Every field comes from the source except the bandwidth, which stays at the destination's 7.
TEST(Chan3, CopyChannelKeepsTheDestinationBandwidth) {
  TChan3 dest = TChan3::FromFrequency("A", 471.25f, 7, 'T');
  CopyChannel(dest, TChan3::FromFrequency("B", 479.25f, 8, 'T', "SY00"));
  EXPECT_STREQ(dest.name, "B");
  EXPECT_EQ(dest.frequency, 479.25f);
  EXPECT_STREQ(dest.commands[0], "SY00");
  EXPECT_EQ(dest.bandwidth, 7);
}

// Gives known values so a refused reply can be shown to leave the record as it was.
PlanInfo Marked() {
  PlanInfo p;
  CopyField(p.name, "OLD");
  p.channelCount = 77;
  return p;
}

TEST(PlanInfoReply, ParsesHeadersAndRefusesBadReplies) {
  PlanInfo p = Marked();
  // Layout: "*JI", 8-character name, 2 hex digits of count ("0A" is 10), band letter, 5-digit LNB
  // text, 2 hex digits of code; 21 characters in all.
  ASSERT_TRUE(ParsePlanInfo("*JIEUROPE  0AT0000001\r", p));  // 21 characters, no commands
  EXPECT_STREQ(p.name, "EUROPE  ");
  EXPECT_STREQ(p.countText, "0A");
  EXPECT_EQ(p.channelCount, 10);
  EXPECT_EQ(p.band, 'T');
  EXPECT_STREQ(p.lnbText, "00000");
  EXPECT_EQ(p.lnbMHz, 0.0f);
  EXPECT_STREQ(p.codeText, "01");
  EXPECT_EQ(p.code, 1);
  EXPECT_STREQ(p.commands[0], "");

  // "20" is 32 channels, "FF" is code 255; up to three comma-separated commands follow the fixed
  // part.
  ASSERT_TRUE(ParsePlanInfo("*JIASTRA   20S17CDCFF,LB5,SOF6A9AAAAAAAAA,UN0", p));
  EXPECT_EQ(p.band, 'S');
  EXPECT_EQ(p.channelCount, 32);
  EXPECT_EQ(p.lnbMHz, 9750.0f);
  EXPECT_EQ(p.code, 255);
  EXPECT_STREQ(p.commands[0], "LB5");
  EXPECT_STREQ(p.commands[1], "SOF6A9AAAAAAAAA");  // 15, the longest
  EXPECT_STREQ(p.commands[2], "UN0");

  // Out of the meter's form: short, long, a field that is no number, a fourth command, one longer
  // than 15, an empty one, text after the fixed part that is no command.
  const char* refused[] = {"*JI!!", "*JIEUROPE  0AT00000", "", "*JI", "*JIEUROPE  0AT00000011",
                           "*JIEUROPE  0AT000Z001", "*JIEUROPE  0AT0000001,LB5,UN0,ME1,SY00",
                           "*JIEUROPE  0AT0000001,SOF6A9AAAAAAAAAA", "*JIEUROPE  0AT0000001,", "*JIEUROPE  0AT0000001 "};
  // Each refused reply must leave both the name and the count untouched.
  for (const char* r : refused) {
    SCOPED_TRACE(r);
    PlanInfo q = Marked();
    EXPECT_FALSE(ParsePlanInfo(r, q));
    EXPECT_STREQ(q.name, "OLD");
    EXPECT_EQ(q.channelCount, 77);
  }

  // An unknown band letter fails only after the name and band are already written; the fields
  // after it are left as they were.
  PlanInfo x = Marked();
  EXPECT_FALSE(ParsePlanInfo("*JIEUROPE  0AX0000001", x));
  EXPECT_EQ(x.band, 'T');
  EXPECT_STREQ(x.name, "EUROPE  ");
  EXPECT_STREQ(x.lnbText, "");  // the rest is not read
}

TEST(ChannelReply, ParsesChannelsByPlanBand) {
  TChan3 c;
  // "*CI", a 4-character name, then two 4-digit hex words: 15 characters, commands after a comma.
  ASSERT_TRUE(ParseChannelInfo("*CIC21 27DB2812,sy00,UN0", 'T', c));
  EXPECT_STREQ(c.name, "C21 ");
  EXPECT_EQ(c.word, 10203u);
  EXPECT_STREQ(c.wordText, "27DB");
  EXPECT_EQ(c.frequency, 471.25f);
  EXPECT_STREQ(c.word2Text, "2812");
  EXPECT_STREQ(c.commands[0], "SY00");  // upper-cased
  EXPECT_STREQ(c.commands[1], "");      // one command for a terrestrial plan

  ASSERT_TRUE(ParseChannelInfo("*CIAST13DDC0000,lb1,sy07,sob", 'S', c));
  EXPECT_EQ(c.frequency, 1500.0f);
  EXPECT_STREQ(c.commands[1], "SY07");
  EXPECT_STREQ(c.commands[2], "SOB");

  ASSERT_TRUE(ParseChannelInfo("*CIC21 27DB2812", 'T', c));  // exactly 15: no commands
  EXPECT_STREQ(c.commands[0], "");

  // A terrestrial word in a satellite plan, and word 0: fallback frequency, failure.
  EXPECT_FALSE(ParseChannelInfo("*CIC21 27DB2812", 'S', c));
  EXPECT_EQ(c.frequency, 1500.0f);
  EXPECT_FALSE(ParseChannelInfo("*CIC21 00000000", 'T', c));
  EXPECT_EQ(c.frequency, 48.25f);

  for (const char* r : {"*CI!!", "*CIC21 27DB281", "*C", "*CICH21277DB2812,CW0320", "*CIC21 27DB28120", "*CIC21 27DBX812",
                        "*CIC21 27DB2812,LB1,SY07,SOB,ME0", "*CIC21 27DB2812CW0320"}) {
    SCOPED_TRACE(r);
    // Each refused channel reply leaves `keep` unchanged.
    TChan3 keep = TChan3::FromWord("KEEP", 10203, 8, 'T');
    EXPECT_FALSE(ParseChannelInfo(r, 'T', keep));
    EXPECT_STREQ(keep.name, "KEEP");
    EXPECT_EQ(keep.word, 10203u);
  }
}

// Why a reply is out of form; the channel's commands, with a table, must be mnemonics of it.
TEST(ChannelReply, FaultsSayWhy) {
  const struct {
    const char* reply;
    bool channel;
    const char* fault;
  } cases[] = {
      {"*CICH2127DB2812,CW0320", true, ""},
      {"*CI!!", true, ""},
      {"*CICH21277DB2812,CW0320", true, "16 characters where the meter writes 15"},
      {"*CICH2127DB812,CW0320", true, "14 characters where the meter writes 15"},
      {"*CICH2127DB2812,CW00320", true, "command unreadable (CW00320)"},
      {"*CICH2127DB2812,cw0320", true, ""},
      {"*CICH2127ZB2812", true, "tuning word unreadable (27ZB)"},
      {"*JIEUROPE  0AT0000001,LB5", false, ""},
      {"*JIEUROPE  0AT00Z0001", false, "LNB frequency unreadable (00Z00)"},
      {"*JIEUROPE  0AT0000001,LB5,", false, "no list of commands from character 26 on (,)"},
  };
  // An empty fault only means no described defect: "*CI!!" gives no fault text here, yet
  // `ParseChannelInfo` refuses it above.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(c.channel ? ChannelInfoFault(c.reply, &kCv3CommandTable) : PlanInfoFault(c.reply, &kCv3CommandTable),
              c.fault);
  }
}

// One byte doubled, dropped or put in anywhere in a header or a channel, with and without
// commands: refused, or read as the entry itself.
TEST(ChannelReply, AByteMoreOrLessIsNeverReadAsAnotherEntry) {
  for (const char* valid : {"*CICH2127DB2812,CW0320", "*CIC21 27DB2812", "*CIAST13DDC0000,LB1,SY07,SOB"}) {
    // The satellite sample is the only one whose name starts with 'A', at index 3 after "*CI".
    const char band = valid[3] == 'A' ? 'S' : 'T';
    cvtest::ExpectByteFaultsSeen(valid, [band](const std::string& reply) -> std::optional<std::string> {
      TChan3 c;
      // A reply counts as accepted only if it has no fault text and parses; the joined fields then
      // let the sweep compare it with the original entry.
      if (!ChannelInfoFault(reply, &kCv3CommandTable).empty() || !ParseChannelInfo(reply, band, c)) return std::nullopt;
      return std::string(c.name) + "|" + c.wordText + "|" + c.word2Text + "|" + std::to_string(c.frequency) + "|" +
             c.commands[0] + "|" + c.commands[1] + "|" + c.commands[2];
    });
  }
  for (const char* valid : {"*JIEUROPE  0AT0000001", "*JIASTRA   20S17CDCFF,LB5,SOF6A9,UN0"}) {
    cvtest::ExpectByteFaultsSeen(valid, [](const std::string& reply) -> std::optional<std::string> {
      PlanInfo p;
      if (!PlanInfoFault(reply, &kCv3CommandTable).empty() || !ParsePlanInfo(reply, p)) return std::nullopt;
      return std::string(p.name) + "|" + p.countText + "|" + p.band + "|" + p.lnbText + "|" + p.codeText + "|" +
             p.commands[0] + "|" + p.commands[1] + "|" + p.commands[2];
    });
  }
}

TEST(ChannelReply, QueryTexts) {
  // Numbers are sent as two hex digits each: 10 becomes "0A", and 3 and 31 become "03" and "1F".
  EXPECT_EQ(PlanInfoQuery(10), "*?JI0A");
  EXPECT_EQ(ChannelInfoQuery(3, 31), "*?CI031F");
}

}  // namespace

namespace {

TEST(Chan3, FixWidthKeepsTheFirstWord) {
  const struct {
    const char* text;
    int width;
    const char* fixed;
  } cases[] = {{"  AB CD", 6, "  AB  "}, {"EUROPE", 8, "EUROPE  "}, {"C21 XYZ", 4, "C21 "},
               {"ABCDEFGHI", 8, "ABCDEFGH"}, {"   ", 4, "--"}, {"", 4, "--"}};
  // Leading blanks are kept, only the first word is taken, and the result is padded or cut to the
  // width; a blank or empty text gives "--".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FixWidth(c.text, c.width), c.fixed);
  }
}

}  // namespace

/*
 * Tests that filling an editor's channel and plan attribute combo boxes, found by object name,
 * puts in each box the table rows of its attribute code in order and selects the first. With a
 * language table loaded before the fill, every value reads in that language except standard names
 * and a few abbreviations, and the count and order of items stay as in English. The language table
 * must be reset right after each fill so that later cases and tests read English. The last test
 * checks that an attribute record's shown text matches AttributeToText in English and uses the
 * language's own words otherwise.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <map>
#include <set>
#include <QWidget>

#include "../../../plugins/xr9/plans/AttributeCombos.h"
#include "Messages.h"
#include "Text1252.h"
#include "Xr9ShownAttributes.h"

using namespace cv::xr9;

TEST(Xr9AttributeCombos, EachBoxHoldsTheRowsOfItsCodeWithTheFirstSelected) {
  QWidget editor;
  const char* names[] = {"ComChanSYSComboBox",      "ComChanTYPEComboBox",  "ComChanLNBComboBox",
                         "ComChanSPINVComboBox",    "ComChanCONSTComboBox", "ComChanCARRIERSComboBox",
                         "ComChanGUARDComboBox",    "ComChanCRComboBox",    "ComPlanSYSComboBox",
                         "ComPlanTYPEComboBox",     "ComPlanLNBComboBox"};
  for (const char* n : names) {
    auto* box = new QComboBox(&editor);
    box->setObjectName(n);
    // The counts checked below show that the fill drops this item rather than appending after it.
    box->addItem("stale");
  }
  FillChannelAttributeCombos(editor);
  FillPlanAttributeCombos(editor);
  const struct {
    const char* name;
    int count;
    const char* first;
    const char* last;
  } expected[] = {{"ComChanSYSComboBox", 10, "PAL  BG", "SAT.ANLOG"},   {"ComChanTYPEComboBox", 8, "ANALOG", "DVB-S2"},
                  {"ComChanLNBComboBox", 8, "EXTERNAL LNB", "18V+22kHz LNB"},
                  {"ComChanSPINVComboBox", 2, "SP. INV. OFF", "SP. INV. ON"},
                  {"ComChanCONSTComboBox", 7, "16 QAM CONSTEL.", "8PSK CONSTEL."},
                  {"ComChanCARRIERSComboBox", 3, "8K CARRIERS", "4K CARRIERS"},
                  {"ComChanGUARDComboBox", 4, "1/4 GUARD", "1/32 GUARD"},
                  {"ComChanCRComboBox", 13, "1/2 CODE RATE", "9/10 CODE RATE"},
                  {"ComPlanSYSComboBox", 10, "PAL  BG", "SAT.ANLOG"},
                  {"ComPlanTYPEComboBox", 8, "ANALOG", "DVB-S2"},
                  {"ComPlanLNBComboBox", 8, "EXTERNAL LNB", "18V+22kHz LNB"}};
  for (const auto& e : expected) {
    auto* box = editor.findChild<QComboBox*>(e.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), e.count) << e.name;
    EXPECT_EQ(box->itemText(0), e.first) << e.name;
    // The last item is read at count() - 1, so a missing or extra row shifts it and fails the
    // check.
    EXPECT_EQ(box->itemText(box->count() - 1), e.last) << e.name;
    EXPECT_EQ(box->currentIndex(), 0) << e.name;
  }
  // An item's position is the row's index among its code.
  auto* type = editor.findChild<QComboBox*>("ComChanTYPEComboBox");
  // FindAttributeIndex gives row 54's position among the rows of the type code, and the box's item
  // at that position must read DVB-S2, its last item.
  EXPECT_EQ(type->itemText(FindAttributeIndex(54, AttrType)), "DVB-S2");
}

// Every value of every chooser reads in the session's language, in the same number and order as
// the English ones (an item's position picks the table's row, whose own text the plan files and
// the analyser keep). Only the names of standards and the technician's own abbreviations stay.
TEST(Xr9AttributeCombos, EveryValueReadsInTheSessionsLanguage) {
  const char* const boxes[] = {"ComChanSYSComboBox",   "ComChanTYPEComboBox",     "ComChanLNBComboBox",
                               "ComChanSPINVComboBox", "ComChanCONSTComboBox",    "ComChanCARRIERSComboBox",
                               "ComChanGUARDComboBox", "ComChanCRComboBox",       "ComPlanSYSComboBox",
                               "ComPlanTYPEComboBox",  "ComPlanLNBComboBox"};
  // The values that read alike in every language; "ANALOG" is German too.
  const std::set<QString> kept = {"PAL  BG", "PAL  DK", "PAL  I ", "PAL  M ", "PAL  N ", "NTSC M ", "SECAM L",
                                  "SECAM BG", "SECAM DK", "DVB-T/H", "DVB-C", "DVB-S", "8-VSB", "ITU J.83B",
                                  "DSS", "DVB-S2", "5V LNB", "13V LNB", "15V LNB", "18V LNB", "24V LNB",
                                  "13V+22kHz LNB", "18V+22kHz LNB"};
  // Each call builds a fresh editor so nothing from a previous language stays, and a null module
  // fills in English.
  auto items = [&](const char* module) {
    QWidget editor;
    for (const char* n : boxes) (new QComboBox(&editor))->setObjectName(n);
    if (module) {
      // The table's file name is the module appended to "XR9Tools.", for example "XR9Tools.fra" in
      // the binary directory.
      EXPECT_TRUE(cv::LoadLanguageTable(std::string(CV_BIN_DIR "/XR9Tools.") + module));
    }
    FillChannelAttributeCombos(editor);
    FillPlanAttributeCombos(editor);
    // The reset comes before reading the boxes because the texts are already filled in, and any
    // later call must start from English.
    cv::ResetLanguageTable();
    std::map<std::string, QStringList> shown;
    for (const char* n : boxes) {
      auto* box = editor.findChild<QComboBox*>(n);
      for (int i = 0; i < box->count(); ++i) shown[n] << box->itemText(i);
    }
    return shown;
  };
  // The English lists are the reference for each box's count and order.
  const auto english = items(nullptr);
  const struct {
    const char* module;
    std::set<QString> alsoKept;
    // A few values as a technician of the language reads them (UTF-8).
    std::vector<std::pair<const char*, const char*>> samples;
  } rows[] = {
      {"fra", {}, {{"EXTERNAL LNB", "LNB EXTERNE"}, {"8K CARRIERS", "8K PORTEUSES"}, {"1/2 CODE RATE", "TAUX CODE 1/2"},
                   {"SP. INV. OFF", "INV. SP. NON"}, {"64 QAM CONSTEL.", "CONSTEL. 64 QAM"}}},
      {"deu", {"ANALOG"}, {{"SP. INV. ON", "SP. INV. EIN"}, {"8PSK CONSTEL.", "KONST. 8PSK"}, {"1/32 GUARD", "SCHUTZ 1/32"}}},
      {"esp", {}, {{"SP. INV. ON", "INV. ESP. SÍ"}, {"ANALOG", "ANALÓGICA"}, {"2K CARRIERS", "2K PORTADORAS"}}},
      {"cat", {}, {{"SAT.ANLOG", "SAT.ANALÒG."}, {"9/10 CODE RATE", "TAXA CODI 9/10"}, {"1/8 GUARD", "GUARDA 1/8"}}},
  };
  for (const auto& r : rows) {
    const auto shown = items(r.module);
    std::map<QString, QString> translated;
    for (const char* n : boxes) {
      SCOPED_TRACE(std::string(r.module) + " " + n);
      const QStringList& eng = english.at(n);
      const QStringList& own = shown.at(n);
      // The comparison goes by position, so a differing count stops this box's checks.
      ASSERT_EQ(own.size(), eng.size());
      for (int i = 0; i < eng.size(); ++i) {
        // Boxes that share a code fill the same keys from the same positions, so later boxes
        // overwrite with equal text.
        translated[eng[i]] = own[i];
        // A kept value must come through unchanged, and German also keeps "ANALOG". Every other
        // value must differ from the English.
        if (kept.count(eng[i]) || r.alsoKept.count(eng[i])) {
          EXPECT_EQ(own[i], eng[i]);
        } else {
          EXPECT_NE(own[i], eng[i]) << "left in English";
        }
      }
    }
    // A sample whose English text no box holds maps to an empty string here and fails.
    for (const auto& [eng, own] : r.samples) EXPECT_EQ(translated[eng], QString::fromUtf8(own)) << r.module;
  }
  // The table still holds English after the loads, so translation touches only what is shown.
  EXPECT_EQ(AttributeNamesOfCode(8)[0], "8K CARRIERS");  // the table's own text
}

// An attribute record's shown text: the English session reads the table's text for every row, the
// figures of the free numbers with the mark asked for; another language its own words.
TEST(Xr9AttributeCombos, RecordTextsInTheSessionsLanguage) {
  for (const TAttributeEntry& row : AttributeTable) {
    TChanAttribute rec;
    rec.code = row.code;
    // Only the first four value bytes are copied, as the record's value holds them.
    std::copy(row.value, row.value + 4, rec.value);
    // The bandwidth row is given the free number 7250 so its text has figures and a decimal mark
    // to print.
    if (row.code == AttrBw) rec = TChanAttribute::Of(AttrBw, 7250);
    EXPECT_EQ(ShownAttributeText(rec, '.'), AttributeToText(rec)) << int(row.id);
  }
  const struct {
    const char* module;  // nullptr: English
    TChanAttribute rec;
    char mark;
    const char* text;  // UTF-8
  } rows[] = {
      {nullptr, TChanAttribute::Of(AttrBw, 7250), ',', "7,25 MHz BW"},
      {"fra", TChanAttribute::Of(AttrBw, 7250), ',', "7,25 MHz BP"},
      {"esp", TChanAttribute::Of(AttrSymbolRate, 27500000), ',', "27500 VEL.SÍMB."},
      {"deu", TChanAttribute::Of(AttrFrOffset, uint32_t(-166666)), ',', "-166666 FREQ.-ABLAGE"},
      {"fra", TChanAttribute::Of(AttrSpInv, 1), ',', "INV. SP. OUI"},
      {"cat", TChanAttribute::Of(AttrType, 3), ',', "ANALÒGICA"},
      {"deu", TChanAttribute::Of(AttrSys, 0x0102), ',', "SECAM BG"},
      {"fra", TChanAttribute::Of(AttrLnb, 0x0103), ',', ""},  // 15 V with the tone: no row
  };
  for (const auto& r : rows) {
    if (r.module) {
      ASSERT_TRUE(cv::LoadLanguageTable(std::string(CV_BIN_DIR "/XR9Tools.") + r.module));
    }
    // The text is formed while the module is loaded and is then converted from Windows-1252 for
    // comparison with the UTF-8 expectation. The LNB code 0x0103 has no row and so gives empty
    // text.
    const std::string text = ShownAttributeText(r.rec, r.mark);
    cv::ResetLanguageTable();
    EXPECT_EQ(cv::From1252(text), QString::fromUtf8(r.text)) << (r.module ? r.module : "eng");
  }
}

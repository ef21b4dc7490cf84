// A memory file read into another family's memory editor, through the editor's own Save and
// Read: the families code a BER QAM memory's spectral inversion differently, so a file whose
// legend codes it otherwise than the reader's family is refused with a box and loses the editor
// nothing; a file of the same coding is read with each value meaning what it meant.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Both families name their option record's header alike: each is reached by its path first.
#include "../../plugins/dv8/core/InstalledOptions.h"
#include "../../plugins/plenar/core/InstalledOptions.h"
#include "AppServices.h"
#include "Cv2MemoryCodec.h"
#include "Cv4MemoryCodec.h"
#include "Dv8MemoryCodec.h"
#include "MemoryEditor.h"
#include "PlenMemoryCodec.h"
#include "Text1252.h"

namespace {

using cv::mem::kMemoryCount;

class OfflineEquipment : public cv::mem::MemoryEquipment {
 public:
  bool HasPort() const override { return false; }
  bool CheckVersion() override { return false; }
  bool Query(const std::string&, std::string&) override { return false; }
  bool SendCommand(const std::string&) override { return false; }
  std::vector<std::string> SplitFields(const std::string& line) override {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line + ';') {
      if (c == ';') {
        std::replace(field.begin(), field.end(), ',', '.');
        fields.push_back(field.substr(0, 12));
        field.clear();
      } else {
        field.push_back(c);
      }
    }
    fields.resize(std::min<size_t>(fields.size(), 25));
    return fields;
  }
  void Log(const std::string& line) override { log.push_back(line); }
  char DecimalSeparator() const override { return ','; }
  char ListSeparator() const override { return ';'; }
  std::vector<std::string> log;
};

class Chooser : public cv::plan::FileChooser {
 public:
  std::string OpenFile(const std::string&, const std::string&) override { return path; }
  std::string SaveFile(const std::string&, const std::string&, const std::string&) override { return path; }
  std::string path;
};

class View : public cv::mem::MemoryView {
 public:
  void SetGauge(int) override {}
  void ShowList() override {}
  void ShowButtons() override {}
};

struct Family {
  const char* name;
  std::function<std::unique_ptr<cv::mem::MemoryCodec>()> codec;
  char no, yes;  // a BER QAM memory's spectral inversion
  // The families whose legends name one coding. The CORVANE-3's legend lists "1:NO ; 2:YES" for
  // BER QAM while its codes are those of the DV-800, whose legend says so: read by its legend,
  // such a file would be misread, so it is refused as any other.
  int legend;
};

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"CORVANE-3", [] { return std::make_unique<cv::mem::MemoryCodec>(); }, '0', '1', 3},
      {"DV-800", [] { return std::make_unique<cv::dv8::Dv8MemoryCodec>(); }, '0', '1', 8},
      {"CORVANE-2",
       [] { return std::make_unique<cv::cv2::Cv2MemoryCodec>([](cv::cv2::InstalledOptions&) { return false; }); },
       '0', '1', 8},
      {"CORVANE-4", [] { return std::make_unique<cv::cv4::Cv4MemoryCodec>("Cv4Tools 1.16"); }, '1', '2', 4},
      {"CORVANE-PLENAR", [] { return std::make_unique<cv::plenar::PlenMemoryCodec>(); }, '1', '2', 4},
  };
  return families;
}

// The editor of one family, offline.
struct Editor {
  explicit Editor(const Family& f) : codec(f.codec()) {}
  std::unique_ptr<cv::mem::MemoryCodec> codec;
  OfflineEquipment equip;
  cv::RecordingPrompter prompter;
  Chooser chooser;
  View view;
  cv::mem::MemoryEditor editor{equip, prompter, chooser, view, *codec};
};

// 99 terrestrial memories; memories 1 and 2 are BER QAM with the spectral inversion NO and YES
// as `family` codes them, the others LEVEL labelled `tag` and their number.
std::array<MemoryRecord, kMemoryCount> Memories(const Family& family, const std::string& tag) {
  std::array<MemoryRecord, kMemoryCount> records{};
  for (int n = 1; n <= kMemoryCount; ++n) {
    MemoryRecord& r = records[n - 1];
    r.number = n;
    const std::string label = (tag + std::to_string(100 + n)).substr(0, 4);
    std::copy_n(label.c_str(), 4, r.label);
    r.band = 'T';
    r.color = '0';
    r.std = '0';
    r.freq = 48.25f + n;
    r.chFr = '1';
    r.codePlan = 1;
    r.units = '0';
    r.lnbSup = '0';
    r.meas = '0';
    r.sound = '6';
    r.bw = 8;
    r.lnbOsc = 9750;
    if (n <= 2) {
      r.meas = '5';
      r.std = '6';
      r.color = '3';
      r.sound = 0;
      r.freq = 474;
      r.modulation = '2';
      r.symRate = 6900;
      r.specInv = n == 1 ? family.no : family.yes;
    }
  }
  return records;
}

TEST(MemoryFileFamilies, AFileOfAnotherCodingIsRefusedAndOneOfTheSameIsReadAsMeant) {
  QTemporaryDir dir;
  for (const Family& writer : Families()) {
    // The file as the writer's own Save makes it.
    const std::string path = dir.filePath(QString("from %1.csv").arg(writer.name)).toLocal8Bit().toStdString();
    {
      Editor w(writer);
      w.editor.records = Memories(writer, "W");
      w.editor.loaded = true;
      w.chooser.path = path;
      ASSERT_TRUE(w.editor.SaveBtnClick()) << writer.name;
    }
    for (const Family& reader : Families()) {
      SCOPED_TRACE(std::string(writer.name) + " file into the " + reader.name + " editor");
      Editor r(reader);
      r.editor.records = Memories(reader, "K");
      r.editor.loaded = true;
      r.editor.FillMemoryList();
      const auto before = r.editor.records;
      const auto lines = r.editor.listLines;
      r.chooser.path = path;
      r.editor.ReadBtnClick();
      if (writer.legend == reader.legend) {
        EXPECT_TRUE(r.prompter.shown.empty()) << cv::To1252(r.prompter.shown.front().text);
        EXPECT_EQ(r.editor.records[0].specInv, reader.no);
        EXPECT_EQ(r.editor.records[1].specInv, reader.yes);
        EXPECT_EQ(std::string(r.editor.records[2].label, 4), "W103");
        continue;
      }
      EXPECT_EQ(r.prompter.shown.size(), 1u);
      if (r.prompter.shown.empty()) continue;
      const std::string box = cv::To1252(r.prompter.shown.front().text);
      EXPECT_EQ(box.rfind("Couldn't read memories from from " + std::string(writer.name) + ".csv:\n", 0), 0u) << box;
      EXPECT_NE(box.find("another family"), std::string::npos) << box;
      EXPECT_NE(box.find(writer.no == '0' ? "#SpecInv QPSK" : "#SpecInv :"), std::string::npos) << box;
      EXPECT_EQ(r.editor.records, before);
      EXPECT_EQ(r.editor.listLines, lines);
      EXPECT_TRUE(r.editor.loaded);
    }
  }
}

}  // namespace

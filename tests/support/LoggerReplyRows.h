#pragma once
// A family's data logger on its simulated meter, through the person's own Receive Data and Save
// All, with the values and selection flags as the meters write them:
// - a meter without a value of some memories at some test points ("*DL!!", or "*DL" from the
//   second way of answering): with Test Points "All" the download is done, those cells empty in
//   the download and the saved file, every value asked once;
// - a selection flag the cable damaged once is asked again and the meter's selection downloaded
//   whole; a flag the meter writes alike at every ask is read as the decoders read it; one that
//   changes from ask to ask is told by its memory and nothing of the names is kept.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppServices.h"
#include "Datalogdlg.h"
#include "HostForm.h"
#include "SaveLimits.h"
#include "Simulator.h"

namespace cvtest {

namespace loggerrows {

inline std::string DL(int memory, int tp) {
  char text[16];
  std::snprintf(text, sizeof text, "*?DL%02X%02X", memory, tp);
  return text;
}

inline void Press(QWidget& dlg, const char* name) { dlg.findChild<QPushButton*>(name)->click(); }

inline void PickAll(QWidget& dlg, const char* group, bool all) {
  dlg.findChild<QWidget*>(group)->findChild<QRadioButton*>(all ? "Item1" : "Item0")->click();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// The fields of a saved line from `label` on (the time and day before it differ by family).
inline std::vector<std::string> FieldsFrom(const std::vector<std::string>& lines, const std::string& label, char sep) {
  for (const std::string& line : lines) {
    const size_t at = line.find(label + sep);
    if (at != 0 && (at == std::string::npos || line[at - 1] != sep)) continue;
    std::vector<std::string> fields;
    std::string field;
    for (char c : line.substr(at)) {
      if (c != sep) {
        field += c;
        continue;
      }
      fields.push_back(field);
      field.clear();
    }
    return fields;
  }
  return {};
}

// The meter's selection: these memories and test points, no other.
inline void Select(cvsim::Corvane3Profile& p, const std::vector<int>& memories, const std::vector<int>& tps) {
  for (int n = 1; n <= 99; ++n) {
    p.loggerMemories[n - 1].selected = std::count(memories.begin(), memories.end(), n) > 0;
    p.loggerTPSelected[n - 1] = std::count(tps.begin(), tps.end(), n) > 0;
  }
}

template <class S>
void WithMeter(S& on, const std::function<void(cvsim::Corvane3Profile&)>& f) {
  on.sim->WithProfile([&](cvsim::Profile& p) { f(static_cast<cvsim::Corvane3Profile&>(p)); });
}

inline size_t Asked(const std::vector<std::string>& lines, const std::string& query) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), query));
}

}  // namespace loggerrows

// The dialog a family's launcher `make` (owner, equipment) opens, as the rows below take it.
template <class Make, class Equip>
std::function<std::unique_ptr<TDataLoggerDlg>()> LoggerOf(Make make, HostForm& host, Equip* equip) {
  return [make, &host, equip] {
    return std::unique_ptr<TDataLoggerDlg>(static_cast<TDataLoggerDlg*>(make(&host.form, equip).release()));
  };
}

// `on` is the family's SimOn (its `sim`), `host` the host's log, `make` opens the family's logger,
// `path` a file the CSV may be saved to, `sep` the list separator the equipment gives the logger.
template <class S>
void ExpectUnmeasuredCellsLeftEmpty(S& on, HostForm& host, const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
                                    const std::string& path, char sep) {
  using namespace loggerrows;
  cv::RecordingPrompter prompter;
  const std::vector<int> memories{1, 2, 5};
  // The meter logged test points 1 and 3; memory 2 gave no value at 3, and a test point it never
  // logged holds none (the even ones come as "*DL" from the second way).
  WithMeter(on, [&](cvsim::Corvane3Profile& p) {
    Select(p, memories, {1, 3});
    for (int t = 1; t <= 99; ++t)
      for (int m : memories)
        if ((t != 1 && t != 3) || (m == 2 && t == 3)) p.loggerValues[{m, t}].measured = false;
  });
  std::unique_ptr<TDataLoggerDlg> dlg = make();
  Press(*dlg, "ReceiveNamesBtn");
  ASSERT_TRUE(dlg->Logger().namesReceived);
  PickAll(*dlg, "TPButtonRadio", true);
  host.Clear();
  on.sim->ClearTraffic();
  Press(*dlg, "ReceiveDataBtn");

  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text.toStdString();
  const QStringList log = host.Lines();
  EXPECT_TRUE(log.contains("DataLogger done")) << log.join('\n').toStdString();
  EXPECT_FALSE(log.contains("DataLogger failed"));
  EXPECT_TRUE(log.filter("*DL").isEmpty()) << "no reply is logged as garbled";
  // Test point by test point, each value asked once; a "no value" ("*DL!!") is taken once it came
  // twice.
  std::vector<std::string> expected;
  for (int t = 1; t <= 99; ++t)
    for (int m : memories) expected.push_back(DL(m, t));
  std::vector<std::string> sent;
  for (const std::string& l : on.sim->Lines())
    if (l.rfind("*?DL", 0) == 0) sent.push_back(l);
  std::vector<std::string> once = sent;
  once.erase(std::unique(once.begin(), once.end()), once.end());
  EXPECT_EQ(once, expected);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), DL(1, 1)), 1) << "a value is asked once";
  EXPECT_EQ(std::count(sent.begin(), sent.end(), DL(2, 5)), 2) << "the meter's \"no value\" is asked twice";
  ASSERT_TRUE(dlg->Logger().download);
  const auto& d = *dlg->Logger().download;
  ASSERT_EQ(d.MemoryCount(), 3);
  ASSERT_EQ(d.TPCount(), 99);
  for (int t = 1; t <= 99; ++t)
    for (int i = 0; i < 3; ++i) {
      const bool value = (t == 1 || t == 3) && !(memories[i] == 2 && t == 3);
      EXPECT_EQ(d.cells[i][t - 1].empty(), !value) << "memory " << memories[i] << " test point " << t << ": "
                                                   << d.cells[i][t - 1];
    }

  dlg->chooseSaveFile = [&] { return QString::fromStdString(path); };
  Press(*dlg, "SaveAllBtn");
  EXPECT_TRUE(prompter.shown.empty());
  const std::vector<std::string> lines = Lines(FileBytes(path));
  EXPECT_EQ(FieldsFrom(lines, "TP1", sep), (std::vector<std::string>{"TP1", d.cells[0][0], d.cells[1][0], d.cells[2][0]}));
  EXPECT_EQ(FieldsFrom(lines, "TP3", sep), (std::vector<std::string>{"TP3", d.cells[0][2], "", d.cells[2][2]}));
  EXPECT_EQ(FieldsFrom(lines, "TP2", sep), (std::vector<std::string>{"TP2", "", "", ""}));
  EXPECT_EQ(FieldsFrom(lines, "TP99", sep), (std::vector<std::string>{"TP99", "", "", ""}));
}

// `sep` as above; the meter selects memories 1, 2, 3, 4, 8 and 14 and test points 1 and 5.
template <class S>
void ExpectADamagedSelectionFlagAskedAgain(S& on, HostForm& host,
                                           const std::function<std::unique_ptr<TDataLoggerDlg>()>& make,
                                           const std::string& path, char sep) {
  using namespace loggerrows;
  cv::RecordingPrompter prompter;
  const std::vector<int> memories{1, 2, 3, 4, 8, 14};
  WithMeter(on, [&](cvsim::Corvane3Profile& p) { Select(p, memories, {1, 5}); });
  const struct Row {
    const char* what;
    const char* query;  // the flag the cable doubles a letter of ("*DS0" comes "*DDS0")
    int atLine;         // that answer only; 0: every one
    size_t asked;
    std::vector<int> memories, tps;  // downloaded
  } rows[] = {
      {"memory 1 once", "*?DSM01", 1, 2, memories, {1, 5}},
      {"test point 5 once", "*?DST05", 1, 2, memories, {1, 5}},
      // Alike at every ask: the decoders' reading, the flag no '0'.
      {"memory 1 at every ask", "*?DSM01", 0, 3, {2, 3, 4, 8, 14}, {1, 5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    prompter.shown.clear();
    host.Clear();
    std::unique_ptr<TDataLoggerDlg> dlg = make();
    on.sim->ClearTraffic();
    on.sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = r.query;
      f.cableByte = 1;
      f.cableAtLine = r.atLine;
    });
    Press(*dlg, "ReceiveDataBtn");
    on.sim->SetFaults({});
    const std::vector<std::string> lines = on.sim->Lines();
    EXPECT_EQ(Asked(lines, r.query), r.asked);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text.toStdString();
    const QStringList log = host.Lines();
    EXPECT_TRUE(log.contains("DataLogger done")) << log.join('\n').toStdString();
    // A flag taken because it came alike is said, once, with what came and how it is read.
    const QStringList said = log.filter(QRegularExpression("^\\*\\?DS.* came alike at each of "));
    if (r.atLine == 0) {
      ASSERT_EQ(said.size(), 1) << log.join('\n').toStdString();
      EXPECT_TRUE(said[0].startsWith(QString("%1: \"*").arg(r.query))) << said[0].toStdString();
      EXPECT_TRUE(said[0].endsWith(", read as memory 1 not selected")) << said[0].toStdString();
    } else {
      EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    }
    ASSERT_TRUE(dlg->Logger().download);
    std::vector<int> gotMemories, gotTPs;
    for (int m : dlg->Logger().download->wantedMemories) gotMemories.push_back(m + 1);
    for (int t : dlg->Logger().download->wantedTPs) gotTPs.push_back(t + 1);
    EXPECT_EQ(gotMemories, r.memories);
    EXPECT_EQ(gotTPs, r.tps);
    for (int t : r.tps)
      for (int m : r.memories) EXPECT_EQ(Asked(lines, DL(m, t)), 1u) << "memory " << m << " test point " << t;
    dlg->chooseSaveFile = [&] { return QString::fromStdString(path); };
    Press(*dlg, "SaveAllBtn");
    const std::vector<std::string> saved = Lines(FileBytes(path));
    std::vector<std::string> numbers{"Num:"};
    for (int m : r.memories) numbers.push_back(" " + std::to_string(m));
    EXPECT_EQ(FieldsFrom(saved, "Num:", sep), numbers);
    for (int t : r.tps) EXPECT_EQ(FieldsFrom(saved, "TP" + std::to_string(t), sep).size(), r.memories.size() + 1);
  }

  // A flag that comes otherwise at every ask is the line's: Receive Names stops at its memory,
  // says why, and keeps nothing of the names.
  WithMeter(on, [](cvsim::Corvane3Profile& p) {
    auto asked = std::make_shared<int>(0);
    p.On("*?DSM03", [asked](const std::string&) {
      // Apart after the flag's place too, so that the second way's "*DS" keeps them apart.
      static const char* const kCame[] = {"*SMM0", "*SM#0", "*SM 0"};
      return cvsim::Answer::Reply(kCame[(*asked)++ % 3]);
    });
  });
  prompter.shown.clear();
  host.Clear();
  std::unique_ptr<TDataLoggerDlg> dlg = make();
  on.sim->ClearTraffic();
  Press(*dlg, "ReceiveNamesBtn");
  WithMeter(on, [](cvsim::Corvane3Profile& p) { p.Remove("*?DSM03"); });
  EXPECT_FALSE(dlg->Logger().namesReceived);
  const std::vector<std::string> lines = on.sim->Lines();
  EXPECT_EQ(Asked(lines, "*?DSM03"), 3u);
  EXPECT_EQ(Asked(lines, "*?SR04"), 0u) << "the names stop at memory 3";
  EXPECT_EQ(dlg->findChild<QListWidget*>("MemCheckListBox")->count(), 0);
  ASSERT_EQ(prompter.shown.size(), 1u);
  const std::string box = prompter.shown[0].text.toStdString();
  EXPECT_EQ(box.rfind("Communication error. Failed\nMemory 3 came garbled (\"", 0), 0u) << box;
  EXPECT_NE(box.find("\" at character 4 where the meter writes one of \"0\", \"1\")."), std::string::npos) << box;
}

}  // namespace cvtest

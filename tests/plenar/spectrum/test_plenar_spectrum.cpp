// The CORVANE-PLENAR spectrum analyser over the simulated meter, every wait on a fake clock: the
// family's reference levels, and quick mode, in which the meter sweeps by itself and the trace
// is read in blocks.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ByteFaults.h"
#include "PlenEquip.h"
#include "PlenarSim.h"
#include "PythonCsv.h"
#include "Specdlgplen.h"
#include "SpectrumChecks.h"
#include "SpectrumWaitChecks.h"

using cv::plenar::TCvPlenEquip;
using cvsim::PlenarProfile;

namespace {

class PlenarSpectrum : public SpectrumOnSim<PlenarSim, TCvPlenEquip> {
 protected:
  std::unique_ptr<QDialog> MakeDialog() override { return cv::plenar::MakeSpectrumDlgPlen(*equip); }
  void Quick(bool on) {
    W<QCheckBox>("QuickCheckBox")->setChecked(on);
    dlg->QuickCheckBoxClick();
  }
  int Count(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : Sent()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

}  // namespace

TEST_F(PlenarSpectrum, FamilyValuesAndTheQuickBox) {
  QComboBox* ref = W<QComboBox>("ReferenceLevelCombo");
  ASSERT_EQ(ref->count(), 13);
  EXPECT_EQ(ref->itemText(0), "10 dB");
  EXPECT_EQ(ref->itemText(12), "130 dB");
  EXPECT_EQ(ref->currentText(), "70 dB");
  QCheckBox* quick = W<QCheckBox>("QuickCheckBox");
  EXPECT_EQ(quick->text(), "Quick mode");
  EXPECT_FALSE(quick->isChecked());
  // The right-hand column (Save, Printer setup, Close) has its room.
  for (QWidget* w : dlg->findChildren<QWidget*>())
    if (w->parentWidget() == dlg.get() && !w->isHidden()) {
      EXPECT_TRUE(dlg->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  EXPECT_EQ(W<QPushButton>("MeasBtn")->toolTip(), "Ask the equipment to make a measurement");
  Quick(true);
  for (const char* name : {"InitialFreqEdit", "FinalFreqEdit", "StepFreqEdit"})
    EXPECT_FALSE(W<QLineEdit>(name)->isEnabled()) << name;
  EXPECT_FALSE(ref->isEnabled());
  Quick(false);
  EXPECT_TRUE(W<QLineEdit>("InitialFreqEdit")->isEnabled());
  EXPECT_TRUE(ref->isEnabled());
}

// Against both ways the meter answers: the quick sweep's mode and reference item with a character
// after them, its header and blocks and the level's and tuning word's digits in either case, "*SY"
// with the mode digit after the standard or without.
using PlenarSpectrumBothWays = BothWays<PlenarSpectrum>;
INSTANTIATE_TEST_SUITE_P(Meters, PlenarSpectrumBothWays, AnswerWays(), AnswerWayName);

// The header, the reference item and the levels, one row a case.
TEST_P(PlenarSpectrumBothWays, QuickSweepHeaderAndLevels) {
  struct Case {
    const char* name;
    char band, refItem;
    unsigned startWord, stepCode, points;
    int factor, offset;
    float initial, step, final;
    const char* refText;
    int firstLevel;  // raw Raw(0) = 0x32 through the scale
    int queries;
  } cases[] = {
      {"terrestrial, 'A' gives 100 dB", 'T', 'A', 0x0A00, 0x14, 100, 100, 0, 89.1f, 1.0f, 189.1f, "100 dB", 50, 1},
      {"'1' gives 10 dB, 250 points in three blocks", 'T', '1', 0x0A00, 0x14, 250, 25, 2000, 89.1f, 1.0f, 339.1f,
       "10 dB", (50 * 25 + 2000) / 100, 3},
      {"a satellite word with its top bit", 'S', '7', 0x8000 | 11436, 8, 10, -200, -4000, 950.0f, 1.0f, 960.0f,
       "70 dB", (50 * -200 - 4000) / 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(',', ';');
    Profile([&](PlenarProfile& p) {
      p.quick = {};
      p.quick.band = c.band;
      p.quick.refItem = c.refItem;
      p.quick.startWord = c.startWord;
      p.quick.stepCode = c.stepCode;
      p.quick.points = c.points;
      p.quick.factor = c.factor;
      p.quick.offset = c.offset;
    });
    sim->ClearTraffic();
    Quick(true);
    dlg->StartBtnClick();
    TSpectrumSweep& s = dlg->Sweep();
    EXPECT_FLOAT_EQ(s.initialFreq, c.initial);
    EXPECT_FLOAT_EQ(s.stepFreq, c.step);
    EXPECT_NEAR(s.finalFreq, c.final, 1e-3);
    EXPECT_EQ(s.points, static_cast<int>(c.points) + 1);
    EXPECT_EQ(W<QComboBox>("ReferenceLevelCombo")->currentText(), c.refText);
    ASSERT_EQ(s.state, 1) << host.Lines().join('\n').toStdString();
    EXPECT_EQ(s.levels[0][0], c.firstLevel);
    EXPECT_EQ(s.pointIndex, static_cast<int>(c.points));
    EXPECT_EQ(Count("*?SPS"), c.queries);
    // Nothing of the point-by-point sweep goes out.
    for (const char* none : {"*ME0", "*7205&", "*MF", "*?SY", "*FR", "*?LV", "*SP0"}) EXPECT_EQ(Count(none), 0) << none;
    EXPECT_TRUE(Logged("Snaps finished"));
  }
  // The carrier every tenth point: raw 0xC8 at factor 25 and offset 2000 gives 70 dBuV.
  EXPECT_EQ(TSpectrumSweep::QuickLevel(200, 25, 2000), 70);
  EXPECT_EQ(TSpectrumSweep::QuickLevel(32, -200, -4000), -104);
  EXPECT_EQ(TSpectrumSweep::QuickLevel(1, -50, 0), 0);  // -0.5 truncates toward zero
}

TEST_F(PlenarSpectrum, AMissingOrShortBlockEndsTheSnapshot) {
  // A block that never comes is waited out.
  QuickSilence();
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "short");
    Make(',', ';');
    Profile([&](PlenarProfile& p) {
      p.quick = {};
      p.quick.band = 'T';
      p.quick.points = 250;
      (missing ? p.quick.missingBlock : p.quick.shortBlock) = 1;
    });
    // A first snapshot that fails takes the first-snapshot error's way.
    Quick(true);
    dlg->StartBtnClick();
    TSpectrumSweep& s = dlg->Sweep();
    EXPECT_EQ(s.pointIndex, 120);
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.state, 0);
    EXPECT_TRUE(Logged("Quick sweep: block 1 of the trace missing or short, snapshot ended after 120 points"));
    EXPECT_TRUE(Logged("Error when doing first snap"));
    EXPECT_FALSE(Logged("Snaps finished"));
    if (missing) break;  // the meter stays deaf after an unanswered query
  }
}

// A cable that doubles or drops one byte of the band, the sweep header or a block of the trace:
// damaged once, the reply is asked again and the sweep is the meter's, level for level; damaged at
// every answer, a band or header is told in a box and the sweep is not started (the settings stay),
// and a block ends the snapshot with why on the trace. Nothing of a damaged reply is taken.
TEST_F(PlenarSpectrum, AQuickReplyTheCableDamagedIsAskedAgainOrTold) {
  using Cable = cvsim::Faults::Cable;
  auto quick = [](PlenarProfile& p) {
    p.quick = {};
    p.quick.band = 'T';
    p.quick.points = 250;
  };
  Profile(quick);
  Quick(true);
  dlg->StartBtnClick();
  ASSERT_EQ(dlg->Sweep().state, 1);
  const std::vector<float> whole = dlg->Sweep().levels[0];
  const float initial = dlg->Sweep().initialFreq, step = dlg->Sweep().stepFreq;
  const struct {
    const char* prefix;
    Cable kind;
    int byte, atLine;
    const char* box;  // the box's text; empty: none
    const char* why;  // the trace's word and the log's; empty: none
  } rows[] = {
      {"*?FR", Cable::DoubleByte, 4, 1, "", ""},
      {"*?SPH", Cable::DropByte, 6, 1, "", ""},
      {"*?SPS1", Cable::DoubleByte, 20, 1, "", ""},
      {"*?SPA", Cable::DropByte, 4, 1, "", ""},
      {"*?SPR", Cable::DoubleByte, 3, 1, "", ""},
      {"*?SPA", Cable::DropByte, 4, 0,
       "The meter's answer to *?SPA came garbled (\"*SPA\"), asked 3 times: 4 characters where the meter writes at least 5.\n"
       "The quick sweep was not started.",
       ""},
      {"*?SPR", Cable::DoubleByte, 3, 0, "The meter's answer to *?SPR came garbled (\"*SPRR7\"), asked 3 times: ", ""},
      {"*?FR", Cable::DoubleByte, 4, 0,
       "The meter's band came garbled (\"*FRT00000\"), asked 3 times: 9 characters where the meter writes 8.\nThe "
       "quick sweep was not started.",
       ""},
      {"*?SPH", Cable::DropByte, 6, 0, "asked 3 times: 21 characters where the meter writes 22.\nThe quick sweep was not started.",
       ""},
      {"*?SPS1", Cable::DoubleByte, 20, 0, "",
       "Quick sweep: block 1 of the trace came garbled, asked 3 times: 246 characters where the meter writes 245; "
       "snapshot ended after 120 points"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.prefix << " line " << r.atLine);
    Make(',', ';');
    Profile(quick);
    Quick(true);
    dlg->Sweep().initialFreq = 470;
    dlg->Sweep().stepFreq = 2;
    W<QComboBox>("ReferenceLevelCombo")->setCurrentIndex(2);
    boxes.clear();
    host.Clear();
    sim->ClearTraffic();
    cvsim::Faults f;
    f.cable = r.kind;
    f.cablePrefix = r.prefix;
    f.cableByte = r.byte;
    f.cableAtLine = r.atLine;
    sim->SetFaults(f);
    dlg->StartBtnClick();
    sim->SetFaults({});
    TSpectrumSweep& s = dlg->Sweep();
    EXPECT_EQ(Count(r.prefix), r.atLine ? 2 : 3);
    if (!*r.box && !*r.why) {
      ASSERT_EQ(s.state, 1) << host.Lines().join('\n').toStdString();
      EXPECT_EQ(s.levels[0], whole);
      EXPECT_FLOAT_EQ(s.initialFreq, initial);
      EXPECT_FLOAT_EQ(s.stepFreq, step);
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    EXPECT_FALSE(Logged("Snaps finished"));
    if (*r.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(r.box), std::string::npos) << boxes[0];
      EXPECT_EQ(Count("*?SPS"), 0);
      EXPECT_EQ(s.state, 0);
      EXPECT_FLOAT_EQ(s.initialFreq, 470) << "the settings of before stay";
      EXPECT_FLOAT_EQ(s.stepFreq, 2);
      // Nothing of a garbled mode is sent back, nor a garbled reference level shown.
      const std::string prefix = r.prefix;
      if (prefix == "*?SPA") {
        EXPECT_EQ(Count("*SPA6"), 0);
      }
      if (prefix == "*?SPA" || prefix == "*?SPR") {
        EXPECT_EQ(W<QComboBox>("ReferenceLevelCombo")->currentIndex(), 2);
      }
      continue;
    }
    EXPECT_TRUE(Logged(r.why)) << host.Lines().join('\n').toStdString();
    EXPECT_EQ(W<QLabel>("StopReasonLabel")->text().toStdString(), r.why);
    EXPECT_EQ(s.pointIndex, 120);
    ASSERT_FALSE(s.levels.empty());
    EXPECT_TRUE(std::equal(s.levels[0].begin(), s.levels[0].begin() + 120, whole.begin()));
  }
}

// "*SPA3" with its 'A' doubled reads 'A' at the fifth character, which would send "*SPA6" to a
// meter in another mode: an 'A' with more of the reply after it is asked again; the mode 'A' in
// the meter's five characters is taken at once.
TEST_F(PlenarSpectrum, AModeWhoseAMayBeDoubledIsAskedAgainBeforeAnythingIsSentOnIt) {
  using Cable = cvsim::Faults::Cable;
  const struct {
    char mode;
    Cable kind;
    int asked, switched;  // "*?SPA" asked, "*SPA6" sent
  } rows[] = {
      {'3', Cable::DoubleByte, 2, 0},
      {'A', Cable::None, 1, 1},
      {'9', Cable::DoubleByte, 2, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(1, r.mode));
    Make(',', ';');
    Profile([&](PlenarProfile& p) {
      p.quick = {};
      p.quick.band = 'T';
      p.quick.points = 250;
      p.quick.spaMode = r.mode;
    });
    Quick(true);
    sim->ClearTraffic();
    cvsim::Faults f;
    f.cable = r.kind;
    f.cablePrefix = "*?SPA";
    f.cableByte = 3;
    f.cableAtLine = 1;
    sim->SetFaults(f);
    dlg->StartBtnClick();
    sim->SetFaults({});
    EXPECT_EQ(Count("*?SPA"), r.asked);
    EXPECT_EQ(Count("*SPA6"), r.switched);
    EXPECT_EQ(dlg->Sweep().state, 1);
    EXPECT_TRUE(boxes.empty());
  }
}

// The attenuation mode and the reference level are read from the reply's fifth character alone:
// every reply that has it after the meter's echo is taken, whatever follows; one a byte short, or
// with a byte doubled before it, is refused wherever the echo or the level's digit shows it.
TEST(PlenarQuickForms, TheModeAndTheReferenceLevelAreTakenInEveryFormTheMeterWrites) {
  struct Row {
    const char* reply;
    bool reference;  // "*?SPR"'s check, else "*?SPA"'s
    bool taken;
  } rows[] = {
      {"*SPA9", false, true},   {"*SPAA", false, true},   {"*SPA6", false, true},   {"*SPA96", false, true},
      {"*SPA9 ", false, true},  {"*SPA", false, false},   {"*SP9", false, false},   {"**SPA9", false, false},
      {"*SPP9", false, false},  {"", false, false},       {"*SPR9", false, false},  {"*SPR1", true, true},
      {"*SPRD", true, true},    {"*SPRa", true, true},    {"*SPR70", true, true},   {"*SPR7,3", true, true},
      {"*SPR", true, false},    {"*SPRR7", true, false},  {"*SPR#", true, false},   {"*SP7", true, false},
      {"*SPA7", true, false},   {"SPR7", true, false},    {"*SPR 7", true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    const std::string fault = r.reference ? TSpectrumSweep::QuickReferenceFault(r.reply) : TSpectrumSweep::QuickModeFault(r.reply);
    EXPECT_EQ(fault.empty(), r.taken) << fault;
  }
  // A byte dropped or doubled: refused, or the fifth character read alike. A doubled fourth
  // character of the mode ("*SPAA6") cannot be told from a mode 'A' the meter wrote longer.
  for (const char* good : {"*SPA6", "*SPA9", "*SPR7", "*SPRA"}) {
    const bool reference = good[3] == 'R';
    for (const cvtest::ByteFault& f : cvtest::ByteFaultsOf(good)) {
      if (f.what.find("put in") != std::string::npos) continue;
      if (!reference && f.what == "byte 3 doubled") continue;
      SCOPED_TRACE(f.what + ": " + f.reply);
      const std::string fault =
          reference ? TSpectrumSweep::QuickReferenceFault(f.reply) : TSpectrumSweep::QuickModeFault(f.reply);
      if (fault.empty()) {
        EXPECT_EQ(f.reply[4], good[4]);
      }
    }
  }
}

TEST_F(PlenarSpectrum, RefusedSpectrumModeAndUnansweredHeader) {
  Profile([](PlenarProfile& p) {
    p.quick.band = 'T';
    p.quick.sp1Refused = true;
  });
  Quick(true);
  dlg->StartBtnClick();
  EXPECT_TRUE(Logged("Impossible enable spectrum mode in Corvane"));
  // The steps go on: the header and the blocks decide.
  EXPECT_EQ(dlg->Sweep().state, 1);
  EXPECT_EQ(Count("*?SPS"), 1);
}

TEST_P(PlenarSpectrumBothWays, UntickingGoesBackToPointByPoint) {
  Profile([](PlenarProfile& p) {
    p.quick.band = 'T';
    p.quick.points = 10;
  });
  Quick(true);
  dlg->StartBtnClick();
  ASSERT_EQ(dlg->Sweep().state, 1);
  Quick(false);
  EXPECT_TRUE(W<QLineEdit>("InitialFreqEdit")->isEnabled());
  sim->ClearTraffic();
  Type("FinalFreqEdit", "474");
  Type("InitialFreqEdit", "470");
  Type("StepFreqEdit", "1");
  dlg->StartBtnClick();
  EXPECT_EQ(dlg->Sweep().state, 1);
  EXPECT_EQ(Count("*?SPS"), 0);
  EXPECT_EQ(Count("*FRT"), 5);
  EXPECT_FALSE(dlg->Sweep().quickRun);
}

// A quick sweep's logger file: the frequency row on the linear grid, one level a column.
TEST_F(PlenarSpectrum, QuickSweepLoggerFile) {
  Profile([](PlenarProfile& p) {
    p.quick.band = 'T';
    p.quick.points = 12;
    p.quick.factor = 50;
    p.quick.offset = 1000;
  });
  Quick(true);
  dlg->StartBtnClick();
  ASSERT_EQ(dlg->Sweep().state, 1);
  const QString path = tmp.filePath("quick.csv");
  dlg->chooseSaveFile = [&] { return path; };
  dlg->SaveBtnClick();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  ExpectLoggerGolden(saved.readAll(), CV_TEST_DATA_DIR "/plenar/spectrum_quick.csv");
  // A spreadsheet reading the saved file (';' with the decimal comma) finds the frequency row and
  // the level row of one width: date, time, number and one level under each frequency.
  std::vector<std::vector<std::string>> rows;
  for (auto& row : cvtest::PythonCsvRows(path.toStdString(), ';'))
    if (!row.empty() && row[0].rfind('#', 0) != 0) rows.push_back(row);
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string>& freqs = rows[3];
  const std::vector<std::string>& levels = rows[4];
  ASSERT_EQ(freqs.size(), 3u + 12u + 1u);
  ASSERT_EQ(levels.size(), freqs.size());
  EXPECT_EQ(freqs[3], " 89,10");
  EXPECT_EQ(freqs[14], " 100,10");
  EXPECT_EQ(levels[2], " 1");
  for (size_t i = 3; i < 15; ++i) EXPECT_NE(levels[i].find(','), std::string::npos) << "column " << i;
  EXPECT_EQ(levels[8], " 110,0");
  EXPECT_EQ(freqs.back(), "");
}

namespace {

// The spectrum analyser while the meter keeps it waiting, and in the pauses of a run.
class PlenarSpectrumWait : public SpectrumWaitOnSim<PlenarSim, TCvPlenEquip> {
 protected:
  std::unique_ptr<QDialog> MakeDialog() override { return cv::plenar::MakeSpectrumDlgPlen(*equip); }
};

TEST_F(PlenarSpectrumWait, LeavingInThePauseBetweenSnapshotsKeepsTheSeries) {
  ExpectLeavingInThePauseBetweenSnapshotsActsNot();
}

TEST_F(PlenarSpectrumWait, StopInThePauseBetweenSnapshotsEndsTheSeriesAndKeepsTheTraces) {
  ExpectStopInThePauseBetweenSnapshotsEndsTheSeries();
}

// Quick mode on a meter that stops answering while its trace is read in blocks: Stop before the
// first block leaves the last sweep as it was; Stop (by Space) before the second leaves the
// first block's points, as Stop does.
TEST_F(PlenarSpectrumWait, StopOnASilentMeterStopsTheQuickSweepAndKeepsTheTool) {
  ExpectStopOnASilentMeterStopsTheSweep({{"*?SPS", 1, false, {"Taking snap 1/1"}, -1},
                                         {"*?SPS", 2, true, {"Taking snap 1/1"}, 120}},
                                        [this] {
                                          Profile([](PlenarProfile& p) { p.quick.points = 250; });
                                          cvtest::QueueClick(W<QCheckBox>("QuickCheckBox"), QPoint(6, 9));
                                          QApplication::processEvents();
                                          ASSERT_TRUE(W<QCheckBox>("QuickCheckBox")->isChecked());
                                        });
}

}  // namespace

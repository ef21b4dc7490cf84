// The CORVANE-PLENAR plan-set editor's form on the equipment object against the simulated meter
// over a pseudo-terminal: Receive of a full plan set and of none, Send of a 40-plan canalization
// read back by Receive, and a canalization the meter's options refuse.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "AppServices.h"
#include "ChanPlen.h"
#include "Commandsplen.h"
#include "Chanplandlgplen.h"
#include "ChannelListEditor.h"
#include "ModalHelper.h"
#include "PlenPlanFamily.h"
#include "PlenEquip.h"
#include "FortyPlans.h"
#include "HeldInput.h"
#include "MeterWaitChecks.h"
#include "PacedClock.h"
#include "PlanReadBackRows.h"
#include "PlenarSim.h"
#include "StartDir.h"
#include "Text1252.h"

using namespace std::chrono_literals;
using cv::plenar::TChanPlen;
using cv::plenar::TCvPlenEquip;

namespace {

class PlenEditorSim : public testing::Test, public PlenarSim {
 protected:
  void Open(std::function<void(cvsim::PlenarProfile&)> setUp = nullptr) {
    ASSERT_NO_FATAL_FAILURE(StartSim());
    if (setUp) Profile(setUp);
    if (!memo) {
      memo = new QPlainTextEdit(&host);
      memo->setObjectName("LogMemo");
    }
    equip.reset(TCv3Equip::Build<TCvPlenEquip>(&host, &port));
    equip->clock = &clock;
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    dlg = cv::plenar::MakeChannelsPlanDlgPlen(&host, equip.get());
  }
  void TearDown() override {
    dlg.reset();
    port.Close();
  }
  int Count(const std::string& prefix) const {
    const auto lines = sim->Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  QStringList Log() const { return memo->toPlainText().split('\n'); }

  StartDir dir;
  QWidget host;
  QPlainTextEdit* memo = nullptr;
  PacedClock clock;
  cv::RecordingPrompter prompter;
  std::unique_ptr<TCvPlenEquip> equip;
  std::unique_ptr<TChannelsPlanDlg> dlg;
};

void Load(TChannelsPlanDlg& dlg, const PlanSlots& plans) {
  cv::plan::PlanEditor& e = dlg.Editor();
  e.planSlots = plans;
  e.listFilled = true;
  e.planSelected = true;
  e.listIndex = 0;
  dlg.Refresh();
}

}  // namespace

TEST_F(PlenEditorSim, ReceiveFillsSixtyFourLinesAndAsksNoSixtyFifth) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.StoreFullPlanSet(); }));
  std::vector<int> gauge;
  QObject::connect(dlg->Gauge, &QProgressBar::valueChanged, [&](int v) { gauge.push_back(v); });
  sim->ClearTraffic();
  dlg->ReceiveBtnClick();
  ASSERT_EQ(dlg->ChanPlanListBox->count(), 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(dlg->ChanPlanListBox->item(i)->text().trimmed(), QString("P%1").arg(i)) << i;
  EXPECT_EQ(dlg->Editor().planSlots[2].band, 'D');
  EXPECT_EQ(Count("*?JI"), 64);
  EXPECT_EQ(Count("*?JI40"), 0);
  // The gauge stays full at the end and the log zone says how many plans came.
  ASSERT_GE(gauge.size(), 2u);
  EXPECT_EQ(gauge.back(), 100);
  EXPECT_EQ(dlg->Gauge->value(), 100);
  EXPECT_EQ(dlg->LogZone->toPlainText().split('\n').last(), "Receiving plans complete: 64 plans received");
  EXPECT_TRUE(dlg->NameEdit->isEnabled());
  // The DAB plan shows the third band; its commands show descriptions, " -none-" the last row.
  dlg->ChanPlanListBox->setCurrentRow(2);
  dlg->OnClickListBox();
  EXPECT_EQ(dlg->BandCombo->currentIndex(), 2);
  EXPECT_EQ(dlg->BandCombo->currentText(), "DAB");
  EXPECT_EQ(dlg->Comm1Combo->count(), 60);
  EXPECT_EQ(dlg->Comm1Combo->currentIndex(), 59);
  EXPECT_EQ(dlg->Comm1Combo->currentText(), " -none-");
  EXPECT_EQ(dlg->SendBtn->toolTip(), "Send canalization to the equipment");
  EXPECT_EQ(dlg->ReceiveBtn->toolTip(), "Receive plans from the equipment");
  EXPECT_EQ(dlg->ExtractBtn->toolTip(), "Generate CSV plan with selected plan");
  EXPECT_TRUE(prompter.shown.empty());
}

// A Receive stops at plan 24 (the meter's process stopped); a new meter comes on the same path,
// and Receive again in the same editor reads it whole.
TEST_F(PlenEditorSim, ReceiveAgainReachesTheMeterThatCameBack) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.StoreFullPlanSet(); }));
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.failPrefix = "*?JI";
    f.failAtLine = 25;
  });
  dlg->ReceiveBtnClick();
  ASSERT_EQ(prompter.shown.size(), 1u);
  prompter.shown.clear();
  ASSERT_NO_FATAL_FAILURE(ReplaceSim());
  Profile([](cvsim::PlenarProfile& p) { p.StoreFullPlanSet(); });
  dlg->ReceiveBtnClick();
  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text.toStdString();
  ASSERT_EQ(dlg->ChanPlanListBox->count(), 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(dlg->ChanPlanListBox->item(i)->text().trimmed(), QString("P%1").arg(i)) << i;
  EXPECT_EQ(Count("*?JI"), 64);
}

TEST_F(PlenEditorSim, ReceiveOfAMeterWithoutPlans) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.plansAbsent = true; }));
  dlg->ReceiveBtnClick();
  ASSERT_EQ(dlg->ChanPlanListBox->count(), 64);
  for (const PlanSlot& s : dlg->Editor().planSlots) EXPECT_FALSE(s.HoldsPlan());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "No Channel Plans present");
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Warning);
  EXPECT_FALSE(dlg->NameEdit->isEnabled());
  EXPECT_FALSE(dlg->BandCombo->isEnabled());
}

TEST_F(PlenEditorSim, SendThenReceiveGivesTheCanalizationBack) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) {
    p.plans.clear();
    p.flash.commandName = [](uint16_t o) { return std::string(cv::plenar::kCommandsPlen.MnemonicOfPlanOffset(o)); };
  }));
  const PlanSlots plans = FortyPlans();
  Load(*dlg, plans);
  sim->ClearTraffic();
  dlg->SendBtnClick();
  ASSERT_TRUE(Log().contains("Sending successful")) << memo->toPlainText().toStdString();
  const auto lines = sim->Lines();
  const auto at = [&](const char* l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
  // The options first, then the sent variant's opening and closing lines in order.
  EXPECT_LT(at("*?ID"), at("*SP0"));
  EXPECT_LT(at("*SP0"), at("*FRT363B"));
  EXPECT_LT(at("*FRT363B"), at("*SY00"));
  EXPECT_LT(at("*SY00"), at("*ME0"));
  EXPECT_LT(at("*ME0"), at("*CC"));
  EXPECT_LT(at("*CC"), at("*FL:00000001FF"));
  EXPECT_LT(at("*FL:00000001FF"), static_cast<long>(lines.size()));

  dlg->ReceiveBtnClick();
  cv::plan::PlanEditor& e = dlg->Editor();
  for (int p = 0; p < 64; ++p) {
    SCOPED_TRACE(p);
    PlanSlot& got = e.planSlots[p];
    ASSERT_EQ(got.HoldsPlan(), p < 40);
    if (p >= 40) continue;
    // Names come back padded to the instrument's 8 characters.
    EXPECT_EQ(QString(got.name).trimmed(), QString(plans[p].name));
    EXPECT_EQ(got.band, plans[p].band);
    ASSERT_TRUE(e.ReadPlanChannels(got));
    ASSERT_EQ(got.Channels().size(), plans[p].Channels().size());
    for (size_t c = 0; c < got.Channels().size(); ++c) {
      EXPECT_EQ(got.Channels()[c].word, plans[p].Channels()[c].word) << c;
      // A terrestrial channel's bandwidth travels in its second word, in the family's hundredths;
      // under 2.5 MHz it has no word of its own and reads as 8 MHz.
      if (got.band == 'T' && c > 0) {
        EXPECT_EQ(got.Channels()[c].bandwidth, plans[p].Channels()[c].bandwidth) << c;
      }
      const std::array<std::string, 3> held = HeldCommands(plans[p].Channels()[c]);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(got.Channels()[c].commands[k], held[k]) << c << ' ' << k;
    }
  }
  EXPECT_TRUE(prompter.shown.empty());
}

// Plans of the three bands (a terrestrial, a DAB and a satellite one), read back after each Send.
class PlenReadBack : public PlenEditorSim {
 protected:
  // The first `count` plans of the forty.
  cvtest::PlanReadBackRig Rig(int count = 3) {
    PlanSlots plans = FortyPlans();
    for (int p = count; p < 40; ++p) ClearPlan(plans[p]);
    return cvtest::RigOn<cvsim::PlenarProfile>(
        sim.get(), port.AnswerTimes(), memo, prompter,
        [this, plans] {
          Load(*dlg, plans);
          dlg->SendBtnClick();
        },
        "  C1", "Channel 2 (C1) of plan 1 (PLAN0)");
  }
};

TEST_F(PlenReadBack, ARecordChangedOnItsWayInIsSentAgainAndOneStoredWrongIsTold) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.plans.clear(); }));
  cvtest::ExpectPlanRecordsReadBack(Rig());
}

TEST_F(PlenReadBack, ACommandAfterAnEmptySlotReachesTheMeter) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.plans.clear(); }));
  cvtest::ExpectCommandsAfterAnEmptySlotReachTheMeter(
      Rig(),
      [this](const cvtest::PlanChange& change) {
        PlanSlots plans = FortyPlans();
        for (int p = 3; p < 40; ++p) ClearPlan(plans[p]);
        change(plans);
        Load(*dlg, plans);
        dlg->SendBtnClick();
      },
      "UN1");
}

// The family's Send boots no monitor: its first commands, the clearing of the plans and a record.
TEST_F(PlenReadBack, ALostLineEndOfACommandTheClearingOrARecordLeavesTheSendWhole) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.plans.clear(); }));
  cvtest::ExpectSendWholeBehindOneLostLineEnd(Rig(), 19200, {{"*SP0", 1}, {"*CC", 1}, {"*FL:", 20}});
}

// Behind the goal's noisy cable, each seed a cable of its own.
class PlenPlanNoise : public PlenReadBack, public testing::WithParamInterface<cvtest::NoiseCable> {};

TEST_P(PlenPlanNoise, BehindTheNoisyCableTheMeterHoldsWhatWasSentAndTheLineIsTold) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) { p.plans.clear(); }));
  port.timeScale = cvtest::kLossyLineTimeScale;
  // The forty plans: enough bytes for every seed's cable to hit some.
  cvtest::ExpectPlanSendWholeBehindNoise(Rig(40), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlenPlanNoise, testing::ValuesIn(cvtest::NoiseSeeds()), cvtest::NoiseSeedName);

TEST_F(PlenEditorSim, AnIncompatibleCanalizationSendsNothing) {
  struct Row {
    const char* what;
    std::function<void(cvsim::PlenarProfile&)> meter;
    QString logged, box;
  } rows[] = {
      {"no BER COFDM",
       [](cvsim::PlenarProfile& p) { p.optionWord &= ~(1u << cv::plenar::OptionBit(6)); },
       "Plan PLAN0, channel C0: Meas BER (COFDM) not supported.", "PLANS ERROR"},
      {"no TER band: TER and DAB plans", [](cvsim::PlenarProfile& p) { p.optionWord &= ~(1u << cv::plenar::OptionBit(15)); },
       "Plan 1: connected equipment does not have TER band", "PLANS ERROR"},
      {"silent *?ID", [](cvsim::PlenarProfile& p) { p.idSilent = true; },
       "The installed options could not be read: the canalization is not sent.", "Communication Error"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dlg.reset();
    port.Close();
    if (r.box == "Communication Error") QuickSilence();
    ASSERT_NO_FATAL_FAILURE(Open(r.meter));
    prompter.shown.clear();
    Load(*dlg, FortyPlans("ME6"));
    sim->ClearTraffic();
    dlg->SendBtnClick();
    EXPECT_EQ(Count("*?ID"), 1);
    EXPECT_EQ(Count("*SP0") + Count("*CC") + Count("*FL:"), 0);
    EXPECT_TRUE(Log().contains(r.logged)) << memo->toPlainText().toStdString();
    EXPECT_FALSE(Log().contains("Sending successful"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, r.box);
    EXPECT_TRUE(dlg->SendBtn->isEnabled());
  }
}

// A Send whose meter stops answering at the channels' clearing, left with Esc once the editor says
// it waits: the clearing went out, so the question names the plans left incomplete before anything
// is given up. No keeps waiting: the editor stays, and the meter's time-out ends the Send with the
// box saying where it stopped and what the meter holds.
TEST_F(PlenEditorSim, LeavingASendSilentAtTheClearingAsksFirstAndNoKeepsTheEditor) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) {
    p.plans.clear();
    p.flash.commandName = [](uint16_t o) { return std::string(cv::plenar::kCommandsPlen.MnemonicOfPlanOffset(o)); };
  }));
  ASSERT_NO_FATAL_FAILURE(cvtest::AnsweringAt(*this, 0.25));
  Load(*dlg, FortyPlans());
  dlg->show();
  dlg->activateWindow();
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.failPrefix = "*CC";
    f.failAtLine = 1;
  });
  prompter.answers = {cv::MsgAnswer::No};
  cvtest::AtWaitNotice notice([&] { cvtest::QueueLeave(*dlg, *dlg->CloseBtn, cvtest::Leave::Esc); });
  notice.when = [](const QString& text) { return text.section('\n', 0, 0) == "Waiting for the meter to take *CC"; };
  cvtest::QueueClick(dlg->SendBtn);
  ASSERT_TRUE(cvtest::RunEventsUntil([&] { return prompter.shown.size() >= 2; }, 60000))
      << "the Send did not end on the meter's time-out";
  ASSERT_TRUE(notice.shown) << "the editor never said it waits for the clearing";
  EXPECT_EQ(cv::To1252(prompter.shown[0].text),
            "Giving the wait up now stops the run part way:\nThe equipment's channel plans are left incomplete: they "
            "must be sent again before the equipment is used.\nGive it up all the same? No keeps waiting for the meter.");
  const std::string box = cv::To1252(prompter.shown[1].text);
  EXPECT_TRUE(box.ends_with(": SEND *CC\nThe equipment's channel plans are now incomplete: send them again before "
                            "using the equipment."))
      << box;
  cvtest::RunEventsUntil([] { return false; }, 300);  // a press held past the run would act now
  EXPECT_TRUE(dlg->isVisible()) << "No gave the editor up";
  EXPECT_EQ(prompter.shown.size(), 2u);
  EXPECT_FALSE(memo->toPlainText().contains("Given up")) << memo->toPlainText().toStdString();
  // Nothing went out after the clearing but the wake line that asks a silent meter for its mark:
  // the clearing is never sent twice.
  const std::vector<std::string> lines = sim->Lines();
  const auto clearing = std::find(lines.rbegin(), lines.rend(), "*CC");
  ASSERT_NE(clearing, lines.rend());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*CC"), 1);
  EXPECT_TRUE(std::all_of(lines.rbegin(), clearing, [](const std::string& l) { return l == "*"; }));
  EXPECT_TRUE(dlg->SendBtn->isEnabled());
}

// The most channels a plan holds is one figure for the channel editor, the plan files and the
// script: a plan of 255 channels is built, saved, read back whole from the script and from its
// plan file, sent and received again; a 256th channel is refused before it is built, and a plan
// file of 256 channels is cut to 255 with the warning that one of 255 does not give.
TEST_F(PlenEditorSim, APlanOfTheMostChannelsSavesReadsBackAndSendsAndOneMoreIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Open([](cvsim::PlenarProfile& p) {
    p.plans.clear();
    p.flash.commandName = [](uint16_t o) { return std::string(cv::plenar::kCommandsPlen.MnemonicOfPlanOffset(o)); };
  }));
  const auto& family = cv::plenar::PlenPlanFamily();
  PlanSlot plan;
  NewPlan(plan);
  CopyField(plan.name, "FULL");
  ChannelListEditor channels(plan, family);
  // One block of 255 from 48.25 MHz in 3 MHz steps; the block dialog takes no quantity above it.
  BlockSettings block{'A', 0, 255, 48.25f, 3.0f};
  std::optional<std::string> restore;
  ChannelBlockEditor quantity(block, 'T', 0, family);
  EXPECT_FALSE(quantity.ReadQuantity("256", restore));
  ASSERT_EQ(channels.GenerateBlock(block), 255);
  EXPECT_FALSE(channels.CanAddChannels());
  EXPECT_FALSE(channels.Add());
  ASSERT_EQ(channels.Count(), 255);
  const PlanSlot built = channels.Plan();
  PlanSlots plans;
  for (auto& p : plans) ClearPlan(p);
  plans[0] = built;
  plans[0].channelCount = 255;
  Load(*dlg, plans);

  cv::plan::PlanEditor& e = dlg->Editor();
  auto expectWhole = [&](const PlanSlot& got) {
    ASSERT_EQ(got.Channels().size(), 255u);
    for (size_t c = 0; c < got.Channels().size(); ++c) EXPECT_EQ(got.Channels()[c].word, built.Channels()[c].word) << c;
  };
  const QString pro = dir.filePath("FULL.PRO"), csv = dir.filePath("FULL.CSV");
  cvtest::PickFile(pro);
  dlg->SaveBtnClick();
  ASSERT_TRUE(QFile::exists(pro)) << memo->toPlainText().toStdString();
  cvtest::PickFile(csv);
  dlg->ExtractBtnClick();
  ASSERT_TRUE(QFile::exists(csv));
  cvtest::PickFile(pro);
  dlg->ReadBtnClick();
  ASSERT_NO_FATAL_FAILURE(expectWhole(e.planSlots[0]));
  cvtest::PickFile(csv);
  dlg->AddBtnClick();
  ASSERT_TRUE(e.planSlots[1].HoldsPlan());
  ASSERT_NO_FATAL_FAILURE(expectWhole(e.planSlots[1]));
  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text.toStdString();

  e.OnClickListBox(1);
  e.DeleteBtnClick();  // the copy from the file: the meter gets the one plan
  e.OnClickListBox(0);
  dlg->SendBtnClick();
  ASSERT_TRUE(Log().contains("Sending successful")) << memo->toPlainText().toStdString();
  e.modified = false;
  dlg->ReceiveBtnClick();
  ASSERT_TRUE(e.planSlots[0].HoldsPlan());
  ASSERT_TRUE(e.ReadPlanChannels(e.planSlots[0]));
  ASSERT_NO_FATAL_FAILURE(expectWhole(e.planSlots[0]));
  EXPECT_TRUE(prompter.shown.empty());

  // Plan files through Add: one of 255 channels loads whole and says nothing; one of 256, plain or
  // in format 2, loads 255 and says the last was dropped.
  const std::string L(1, equip->listSeparator), D(1, equip->decimalSeparator);
  std::string plain = "FULL" + L + "T\n", format2;
  for (int c = 0; c < 255; ++c)
    plain += "C" + std::to_string(c) + L + std::to_string(48 + 3 * c) + D + "25" + L + "8\n";
  const std::string plain255 = plain;
  plain += "C255" + L + "813" + D + "25" + L + "8\n";
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    format2 = f.readAll().toStdString();
    const size_t end = format2.find("# End of plan");
    format2.insert(end, "C255" + L + "  813" + D + "25" + L + "8" + D + "00\n");
  }
  const struct {
    const char* what;
    const std::string& text;
    bool truncated;
  } files[] = {{"plain, 255", plain255, false}, {"plain, 256", plain, true}, {"format 2, 256", format2, true}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    std::ofstream(dir.Path("MORE.CSV"), std::ios::binary) << file.text;
    prompter.shown.clear();
    e.modified = false;
    e.ClearAllPlans();
    e.planSelected = false;
    cvtest::PickFile(dir.filePath("MORE.CSV"));
    dlg->AddBtnClick();
    ASSERT_EQ(e.planSlots[0].Channels().size(), 255u);
    EXPECT_NEAR(e.planSlots[0].Channels().back().frequency, 48.25 + 3 * 254, 0.01) << "the last one kept";
    ASSERT_EQ(prompter.shown.size(), file.truncated ? 1u : 0u);
    if (file.truncated) {
      EXPECT_EQ(prompter.shown[0].text, "Maximum number of channels reached\nThis plan will be truncated");
    }
  }
}

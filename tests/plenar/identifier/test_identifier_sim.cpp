// The channel identifier against the simulated CORVANE-PLENAR meter on a fake clock: each signal's
// pass with its account, class and labels, and the state rules (Abort, Identify during a pass,
// Loop), then the form's save and close.
#include <gtest/gtest.h>

#include <atomic>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <regex>

#include "AccessiblePresses.h"
#include "ChannelIdentifier.h"
#include "FileDialogs.h"
#include "HostForm.h"
#include "Identifierplen.h"
#include "MeterWaitChecks.h"
#include "PlenEquip.h"
#include "PlenarSim.h"
#include "RecordingOpener.h"
#include "SaveLimits.h"
#include "StartDir.h"

using cv::plenar::ChannelIdentifier;
using cv::plenar::TCvPlenEquip;
using Lines = std::vector<std::string>;

namespace {

class IdentifierSim : public ::testing::Test, public PlenarSim {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartSim()); }

  // The meter playing `scenario`, the equipment on it with the port open as the launcher leaves it.
  void Start(const std::string& scenario, int pollsBeforeAnswer = 0) {
    Profile([&](cvsim::PlenarProfile& p) {
      ASSERT_TRUE(p.SetScenario(scenario));
      p.pollsBeforeAnswer = pollsBeforeAnswer;
    });
    equip.reset(TCv3Equip::Build<TCvPlenEquip>(&host.form, &port));
    equip->clock = &clock;
    ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
    sim->ClearTraffic();
    ident = std::make_unique<ChannelIdentifier>(cv::plenar::EquipIdentLink(equip.get()), clock);
  }

  size_t Sent(const std::string& line) {
    const auto lines = sim->Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }

  HostForm host;
  cv::FakeClock clock;
  std::unique_ptr<TCvPlenEquip> equip;
  std::unique_ptr<ChannelIdentifier> ident;
};

const std::string kHeader = cvsim::PlenarProfile().teletextHeader.substr(0, 30);  // the 30 a header holds
const Lines kMpegTexts = {"Mpeg-2 Network_ID found:", " -> CVNET TERRESTRIAL", "Mpeg-2 Provider found:",
                          " -> CV BROADCAST SERVICES"};
const Lines kNoRds = {"Analyzing RDS...", "RDS not detected.", "RDS Identifier Code:", " -> 0000",
                      "RDS Program Service:", " -> " + std::string(8, ' ')};

// The account's last line, none before the first.
std::string Last(const ChannelIdentifier& ident) { return ident.lines.empty() ? "" : ident.lines.back(); }

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Runs a pass on a shown form and, once it analyses teletext, leaves the form by `leave` (Close,
// Esc or the close box): "Wait...", the form stays while the pass winds down, then it ends.
void LeaveMidPass(cv::plenar::TIdentifierForm& form, const std::function<void()>& leave) {
  form.Identifier().pump = [&] {
    if (Last(form.Identifier()) == "Analyzing Teletext..." && !form.Identifier().closing) {
      leave();
      EXPECT_EQ(form.CloseBtn->text(), "Wait...");
      EXPECT_TRUE(form.Identifier().busy);
      EXPECT_TRUE(form.isVisible());
    }
  };
  form.show();
  form.IdentifyBtn->click();
  EXPECT_TRUE(form.Identifier().closing);
  EXPECT_EQ(form.Identifier().lines.back(), "This identification has finished.");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace

using IdentifierSimBothWays = BothWays<IdentifierSim>;
INSTANTIATE_TEST_SUITE_P(Meters, IdentifierSimBothWays, AnswerWays(), AnswerWayName);

TEST_P(IdentifierSimBothWays, EachSignalGivesItsAccountClassAndLabels) {
  const Lines teletext = {"Analyzing Teletext...", "Page 100 of Teletext found:", " -> " + kHeader, "PDC ID found",
                          " -> 1A2B", "PDC's description found", " -> EVENING NEWS"};
  struct Row {
    const char* scenario;
    int polls;  // polls before the meter answers
    Lines lines;
    int cls;
    const char *freq, *type, *name, *provider, *channel;
    bool videoCheck, heuristic;
  } rows[] = {
      {"sat-digital", 3,
       Join({{"Assuming digital satellite!!", "Analyzing QPSK measurements...",
              "MPEG-2 Detected with QPSK modulation!!"}, kMpegTexts}),
       4, "1200.00 MHz", "SATELLITE DIGITAL TV", "CVNET TERRESTRIAL", "CV BROADCAST SERVICES", "", false, false},
      // No lock within its ten polls: the class set before the test stays.
      {"sat-digital", 11, {"Assuming digital satellite!!", "Analyzing QPSK measurements...", "Mpeg-2 not detected."},
       4, "1200.00 MHz", "SATELLITE DIGITAL TV", "", "", "", false, false},
      {"sat-analog", 2,
       {"Assuming analog satellite!!", "Analyzing Teletext...", "Page 100 of Teletext not found yet...", " -> ",
        "Page 100 of Teletext not found yet...", " -> ", "Page 100 of Teletext found:", " -> " + kHeader,
        "PDC ID found", " -> 1A2B", "PDC's description found", " -> EVENING NEWS"},
       1, "1200.00 MHz", "SATELLITE ANALOG TV", kHeader.c_str(), "", "", false, false},
      {"analog", 0, Join({{"Analog video detected!!"}, teletext}), 0, " 471.25 MHz", "TERRESTRIAL ANALOG TV",
       kHeader.c_str(), "", " C21 (CVNET   ) ", true, false},
      {"rds", 4,
       {"Analog video not detected", "Analyzing RDS...", "RDS detected!!", "RDS Identifier Code:", " -> D3C1",
        "RDS Program Service:", " -> CV RADIO"},
       5, " 471.25 MHz", "RDS RADIO", "CV RADIO", "", "", true, false},
      {"cofdm", 2,
       Join({{"Analog video not detected"}, kNoRds,
             {"Analyzing COFDM measurements...", "MPEG-2 Detected with COFDM modulation!!"}, kMpegTexts}),
       2, " 471.25 MHz", "TERRESTRIAL DIGITAL TV", "CVNET TERRESTRIAL", "CV BROADCAST SERVICES", "", true, false},
      {"qam", 0,
       Join({{"Analog video not detected"}, kNoRds,
             {"Analyzing COFDM measurements...", "Mpeg-2 not detected.", "Analyzing QAM measurements...",
              "MPEG-2 Detected with QAM modulation!!"},
             kMpegTexts}),
       3, " 471.25 MHz", "CABLE DIGITAL TV", "CVNET TERRESTRIAL", "CV BROADCAST SERVICES", "", true, false},
      {"nothing", 3,
       Join({{"Analog video not detected"}, kNoRds,
             {"Analyzing COFDM measurements...", "Mpeg-2 not detected.", "Analyzing QAM measurements...",
              "Mpeg-2 not detected.", "All test have failed!!", "Signal not recognized as digital.",
              "Signal seems to be analog."}}),
       -1, " 471.25 MHz", "UNKNOWN SIGNAL", "UNKNOWN NAME", "", "", true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.scenario) + " after " + std::to_string(r.polls));
    ASSERT_NO_FATAL_FAILURE(Start(r.scenario, r.polls));
    const int64_t start = clock.NowMs();
    ident->Identify();
    Settle();
    Lines expected = Join({{"The identification has started."}, r.lines, {"This identification has finished."}});
    EXPECT_EQ(ident->lines, expected);
    EXPECT_EQ(ident->result.cls, r.cls);
    EXPECT_EQ(ident->FrequencyText(), r.freq);
    EXPECT_EQ(ChannelIdentifier::ClassText(ident->result.cls), r.type);
    EXPECT_EQ(ident->NameText(), r.name);
    EXPECT_EQ(ident->ProviderText(), r.provider);
    EXPECT_EQ(ident->result.channelName, r.channel);
    EXPECT_EQ(Sent("*?VD"), r.videoCheck ? 4u : 0u);
    EXPECT_EQ(Sent("*?RDS") > 0, r.videoCheck && r.cls != 0);
    EXPECT_EQ(Sent("*?LN") > 0, r.heuristic);
    EXPECT_EQ(ident->progress, 100);
    EXPECT_FALSE(ident->busy);
    // Each system change is undone by the test that made it; the meter ends where it started
    // unless the identifier itself set a digital or measuring mode.
    Profile([&](cvsim::PlenarProfile& p) {
      if (r.videoCheck && !r.heuristic && r.cls != 2 && r.cls != 3) {
        EXPECT_EQ(p.systemReply, "*SY000");
      }
    });
    if (std::string(r.scenario) == "nothing") {
      // The level points at F0, F0 + 2.75 and F0 + 5.5 MHz, then back to F0, after the plan's
      // system (none: 0) and the level mode. The video and RDS tests send "*SY00" and then the
      // system back as the meter gave it: "*SY000" with its mode digit, "*SY00" without.
      const Lines lines = sim->Lines();
      Lines tail;
      for (const std::string& l : lines)
        if (l.rfind("*FR", 0) == 0 || l == "*SY00" || l == "*ME0") tail.push_back(l);
      Lines expected(GetParam() ? 5 : 3, "*SY00");
      expected.insert(expected.end(), {"*ME0", "*FRT27db", "*FRT2812", "*FRT2849", "*FRT27db"});
      EXPECT_EQ(tail, expected);
      // The lock tests waited a second after each of their 24 polls.
      EXPECT_GE(clock.NowMs() - start, 24000);
    }
    port.Close();
  }
}

// A cable that doubles a digit of the active plan ("*SC05" comes "*SC005"): damaged once, the
// look-up asks again and names the meter's channel; damaged at every answer, the account tells
// the query and what came, and no channel is named from it.
TEST_F(IdentifierSim, ADamagedChannelLookUpIsAskedAgainThenTold) {
  for (const int atLine : {1, 0}) {
    SCOPED_TRACE(atLine ? "damaged once" : "damaged at every answer");
    ASSERT_NO_FATAL_FAILURE(Start("analog"));
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = "*?SC";
      f.cableByte = 3;
      f.cableAtLine = atLine;
    });
    ident->Identify();
    Settle();
    sim->SetFaults({});
    const bool told = std::count(ident->lines.begin(), ident->lines.end(),
                                 "The answer to *?SC came garbled, asked 3 times: 6 characters where the meter writes 5.") == 1 &&
                      std::count(ident->lines.begin(), ident->lines.end(), " -> *SC005") == 1;
    EXPECT_EQ(Sent("*?SC"), atLine ? 2u : 3u);
    EXPECT_EQ(ident->result.channelName, atLine ? " C21 (CVNET   ) " : "");
    EXPECT_EQ(told, atLine == 0);
    EXPECT_EQ(Sent("*?JI05"), atLine ? 1u : 0u) << "no plan is asked for from a garbled number";
    EXPECT_EQ(ident->result.cls, 0) << "the pass goes on to its verdict";
    port.Close();
  }
}

TEST_F(IdentifierSim, AbortDuringAPollSkipsTheRestButRestoresSystemAndSound) {
  ASSERT_NO_FATAL_FAILURE(Start("nothing", 50));
  ident->SetLoop(true);
  ident->pump = [this] {
    if (!ident->aborted && Last(*ident) == "Analyzing RDS...") ident->Abort();
  };
  ident->Identify();
  Settle();
  EXPECT_EQ(ident->lines,
            (Lines{"The identification has started.", "Analog video not detected", "Analyzing RDS...",
                   "RDS not detected.", "RDS Program Identifier code not found.", "RDS Program Service not found.",
                   "Analyzing COFDM measurements...", "Mpeg-2 not detected.", "Analyzing QAM measurements...",
                   "Mpeg-2 not detected.", "All test have failed!!", "This identification has finished."}));
  EXPECT_EQ(Sent("*?RDS"), 1u);
  EXPECT_EQ(Sent("*?CO") + Sent("*?QA") + Sent("*?LN") + Sent("*?RDI"), 0u);
  const Lines lines = sim->Lines();
  const auto rds = std::find(lines.begin(), lines.end(), "*?RDS");
  EXPECT_EQ(Lines(rds + 1, rds + 3), (Lines{"*SO03", "*SY000"}));
  EXPECT_FALSE(ident->loop);
  EXPECT_FALSE(ident->TimerEnabled());
}

// The form's pass lets its window paint through the seam every tool's waits go through: Abort,
// clicked as the window system gives it while teletext is analysed, acts there (the rest is
// skipped, the teletext mode put back); Identify and Save pressed meanwhile act neither then nor
// after. The close box pressed meanwhile is the person's Close, which is on during a pass: it acts
// once the pass is over, and the form ends.
TEST_F(IdentifierSim, ThePassServesItsWindowThroughTheSeamWhereAbortAloneActs) {
  using namespace cvtest;
  ASSERT_NO_FATAL_FAILURE(Start("analog"));
  cv::plenar::TIdentifierForm form(&host.form, equip.get());
  form.show();
  form.activateWindow();
  DrainEvents();
  cv::RecordingFileChooser chooser;
  std::atomic<bool> pressed{false};
  sim->OnLine([&](const std::string& line) {
    if (line != "*TX064" || pressed.exchange(true)) return;
    QMetaObject::invokeMethod(
        &form,
        [&form] {
          QueueClick(form.IdentifyBtn);
          QueueClick(form.SaveBtn);
          QueueCloseRequest(&form);
          QueueClick(form.AbortBtn);
        },
        Qt::QueuedConnection);
  });
  form.IdentifyBtn->click();
  sim->OnLine({});
  DrainEvents();
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(form.Identifier().aborted) << "Abort did not act during the pass";
  const Lines& lines = form.Identifier().lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "The identification has started."), 1);
  EXPECT_EQ(lines.back(), "This identification has finished.");
  EXPECT_EQ(Sent("*TX000"), 1u) << "the teletext mode was not put back";
  EXPECT_TRUE(chooser.saves.empty()) << "Save acted";
  EXPECT_FALSE(form.Identifier().busy);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000)) << "the close box was lost";
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(chooser.saves.empty()) << "Save acted";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "The identification has started."), 1) << "Identify acted after the pass";
}

// A pass is a run: a reader that held presses of the greyed Identify as the pass put the teletext
// mode back (its last exchange, answered a moment late) starts no second pass once it is back; a
// press made after it starts one.
TEST_F(IdentifierSim, AReadersPressesHeldInAPassActNotAfterIt) {
  ASSERT_NO_FATAL_FAILURE(Start("analog"));
  cv::plenar::TIdentifierForm form(&host.form, equip.get());
  form.show();
  cvtest::DrainEvents();
  const Lines& lines = form.Identifier().lines;
  auto passes = [&lines] { return std::count(lines.begin(), lines.end(), "The identification has started."); };
  constexpr int kHeld = 30;
  bool asked = false;
  {
    cvtest::ReaderOverALateAnswer reader(*sim, *form.IdentifyBtn, "*TX000", kHeld);
    form.IdentifyBtn->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.Answered() == kHeld; }, 10000));
    reader.Finish();
    asked = reader.asked;
  }
  cvtest::DrainEvents();
  ASSERT_TRUE(asked) << "the pass never put the teletext mode back";
  EXPECT_EQ(passes(), 1) << "a press held during the pass started another after it";
  EXPECT_FALSE(form.Identifier().busy);
  ASSERT_TRUE(form.IdentifyBtn->isEnabled());
  // Pressed now, it starts a pass.
  QAccessible::queryAccessibleInterface(form.IdentifyBtn)
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return passes() == 2 && !form.Identifier().busy; }, 10000))
      << "a press made after the pass did nothing";
}

// Identify as the window system delivers it during a pass (a click or Enter posted to the form,
// run by the pass's own pumped waits): no second pass, the notice stays, the wire is the one of
// an undisturbed pass; once the pass is over the same input starts one.
TEST_F(IdentifierSim, IdentifyPostedDuringAPassIsIgnored) {
  // The wire of an undisturbed pass, on the meter as the pass before leaves it.
  auto fresh = [&] {
    port.Close();
    Start("rds", 3);
    Profile([](cvsim::PlenarProfile& p) { p.spectrumMode = true; });
  };
  auto undisturbedPass = [&] {
    fresh();
    cv::plenar::TIdentifierForm form(&host.form, equip.get());
    form.IdentifyBtn->click();
    Settle();
    return sim->Lines();
  };
  auto click = [](cv::plenar::TIdentifierForm& form) {
    const QPointF at = QRectF(form.IdentifyBtn->rect()).center();
    QCoreApplication::postEvent(form.IdentifyBtn, new QMouseEvent(QEvent::MouseButtonPress, at, form.IdentifyBtn->mapToGlobal(at),
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(form.IdentifyBtn, new QMouseEvent(QEvent::MouseButtonRelease, at, form.IdentifyBtn->mapToGlobal(at),
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  };
  auto enter = [](cv::plenar::TIdentifierForm& form) {
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  };
  // The handler's own call, queued as a window message would run it: the button being off
  // during the pass is not what keeps it from nesting a pass.
  auto handler = [](cv::plenar::TIdentifierForm& form) {
    QMetaObject::invokeMethod(&form, &cv::plenar::TIdentifierForm::IdentifyBtnClick, Qt::QueuedConnection);
  };
  const std::pair<const char*, std::function<void(cv::plenar::TIdentifierForm&)>> inputs[] = {
      {"click", click}, {"Enter", enter}, {"the handler", handler}};
  for (const auto& input : inputs) {
    // Named apart, not bound: the pump's lambda below takes `press`.
    const char* what = input.first;
    const auto& press = input.second;
    SCOPED_TRACE(what);
    const Lines undisturbed = undisturbedPass();
    ASSERT_NO_FATAL_FAILURE(fresh());
    cv::plenar::TIdentifierForm form(&host.form, equip.get());
    form.show();
    bool posted = false, noticeLost = false;
    form.Identifier().pump = [&] {
      if (!posted && Last(form.Identifier()) == "Analyzing RDS...") {
        posted = true;
        press(form);
      }
      clock.PumpEvents(0);
      // Every pump after the input is the first pass's own, before it ends.
      noticeLost = noticeLost || (posted && !form.DoNotChangeLabel->isVisibleTo(&form));
    };
    form.IdentifyBtn->click();
    QCoreApplication::processEvents();
    Settle();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(noticeLost) << "the notice went while the pass still sent";
    EXPECT_EQ(sim->Lines(), undisturbed);
    EXPECT_EQ(std::count(form.Identifier().lines.begin(), form.Identifier().lines.end(), "This identification has finished."), 1);
    EXPECT_EQ(form.Identifier().result.cls, 5);
    EXPECT_TRUE(form.IdentifyBtn->isEnabled());
    EXPECT_TRUE(form.isVisible());

    // The same input with no pass running starts one.
    press(form);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(form.Identifier().lines.begin(), form.Identifier().lines.end(), "The identification has started."), 2);
  }
}

// A meter that stops answering, from the start or part way through a pass, or refuses one query:
// the pass ends there, says the meter did not answer and which exchange, and gives no verdict;
// what the running test changed is sent back while the meter still takes it.
TEST_F(IdentifierSim, AMeterThatStopsAnsweringEndsThePassWithNoVerdict) {
  QuickSilence();
  const Lines verdicts = {"Analog video not detected", "RDS not detected.", "Mpeg-2 not detected.",
                          "All test have failed!!", "Signal level too low to properly analyze.",
                          "Signal not recognized as digital.", "Signal seems to be analog.", "Signal seems to be digital."};
  struct Row {
    const char* what;
    const char* silentFrom;  // the account's last line when the meter falls silent; "" before the pass
    std::vector<std::string> refused;
    Lines account;           // between the start and the end lines
    Lines restored;          // the lines the meter takes after the one that failed
  } rows[] = {
      {"silent from the start", "", {}, {"The equipment did not answer; the identification has stopped.", " -> *?FR"}, {}},
      {"silent during the RDS test", "Analyzing RDS...", {},
       {"Analog video not detected", "Analyzing RDS...", "The equipment did not answer; the identification has stopped.",
        " -> *?RDS"},
       {}},
      {"silent while measuring levels", "All test have failed!!", {},
       Join({{"Analog video not detected"}, kNoRds,
             {"Analyzing COFDM measurements...", "Mpeg-2 not detected.", "Analyzing QAM measurements...",
              "Mpeg-2 not detected.", "All test have failed!!",
              "The equipment did not answer; the identification has stopped.", " -> 474.00 MHz"}}),
       {}},
      {"one query refused", nullptr, {"*?RDS"},
       {"Analog video not detected", "Analyzing RDS...", "The equipment did not answer; the identification has stopped.",
        " -> *?RDS"},
       {"*SO03", "*SY000"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(Start("nothing"));
    Profile([&](cvsim::PlenarProfile& p) { p.refused = r.refused; });
    auto silence = [&] { sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; }); };
    if (r.silentFrom && !*r.silentFrom) silence();
    ident->pump = [&] {
      if (r.silentFrom && *r.silentFrom && Last(*ident) == r.silentFrom && !sim->GetFaults().silent) silence();
    };
    ident->Identify();
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = false; });
    Settle();
    EXPECT_EQ(ident->lines, Join({{"The identification has started."}, r.account, {"This identification has finished."}}));
    for (const std::string& verdict : verdicts)
      if (std::find(r.account.begin(), r.account.end(), verdict) == r.account.end()) {
        EXPECT_EQ(std::count(ident->lines.begin(), ident->lines.end(), verdict), 0) << verdict;
      }
    EXPECT_FALSE(ident->busy);
    EXPECT_EQ(ident->progress, 100);
    if (!r.restored.empty()) {
      const Lines lines = sim->Lines();
      // The refused query went out at every try of the port.
      const auto failed = std::find(lines.rbegin(), lines.rend(), "*?RDS").base() - 1;
      ASSERT_NE(failed + 1, lines.begin());
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?RDS"), 1 + TSerial::kSendAgain);
      EXPECT_EQ(Lines(failed + 1, lines.end()), r.restored);
    }
    Profile([](cvsim::PlenarProfile& p) { p.refused.clear(); });
    port.Close();
  }
}

// Identify on a meter that is silent: once the form says what it waits for, a person ticks Loop
// and clicks Identify, then leaves each way. The form ends long before the port's time-out; the
// pass asks nothing more and judges nothing; neither click acts; the account names the person's
// cause, not the meter's silence, and the log tells what was given up.
TEST_F(IdentifierSim, ASilentMeterEndsTheFormOnCloseWithThePersonsCause) {
  using namespace cvtest;
  constexpr double kScale = 0.25;  // a silent wait of 6 s
  for (const Leave way : kLeaves) {
    SCOPED_TRACE(LeaveName(way));
    ASSERT_NO_FATAL_FAILURE(Start("nothing"));
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kScale));
    cv::plenar::TIdentifierForm form(&host.form, equip.get());
    form.show();
    form.activateWindow();
    host.Clear();
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
    const LeftAtWait seen = LeaveAtWait(form, *form.CloseBtn, *form.IdentifyBtn, way, kScale, {}, [&] {
      QueueClick(form.LoopCheckBox, QPoint(6, form.LoopCheckBox->height() / 2));
      QueueClick(form.IdentifyBtn);
    });
    ASSERT_TRUE(seen.shown) << "the form never said what it waits for";
    EXPECT_TRUE(seen.awaited.endsWith("*?FR")) << seen.awaited.toStdString();
    EXPECT_TRUE(seen.ended) << "the form stayed";
    EXPECT_TRUE(seen.inTime) << "the pass waited for the meter's time-out";
    EXPECT_FALSE(form.LoopCheckBox->isChecked());
    EXPECT_EQ(form.Identifier().lines,
              (Lines{"The identification has started.", "The tool was closed while the meter kept it waiting.", " -> *?FR",
                     "This identification has finished."}));
    Lines wire = sim->Lines();
    std::erase(wire, std::string("*"));
    EXPECT_LE(wire.size(), 1u) << "nothing goes out after the query the meter did not answer";
    for (const std::string& l : wire) EXPECT_EQ(l, "*?FR");
    EXPECT_TRUE(host.Lines().contains("Given up when the tool was closed: " + seen.awaited))
        << host.Lines().join('\n').toStdString();
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = false; });
    port.Close();
  }
}

// A command of the pass (not a query) that the meter refuses or does not acknowledge ends the
// pass as a query's silence does: told with the command, nothing after it sent or judged, and the
// system the test changed sent back while the meter takes it.
TEST_F(IdentifierSim, ACommandNotAcknowledgedInsideAPassEndsIt) {
  QuickSilence();
  for (const bool refuses : {true, false}) {
    SCOPED_TRACE(refuses ? "refused" : "unanswered");
    ASSERT_NO_FATAL_FAILURE(Start("nothing"));
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.failPrefix = "*SY00";
      f.failAtLine = 1;
      f.failRefuses = refuses;
    });
    ident->Identify();
    Settle();
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.silent = false;
      f.failAtLine = 0;
      f.failPrefix.clear();
    });
    EXPECT_EQ(ident->lines, (Lines{"The identification has started.",
                                   "The equipment did not answer; the identification has stopped.", " -> *SY00",
                                   "This identification has finished."}));
    const Lines lines = sim->Lines();
    // A refused command went out at every try of the port; one unanswered, once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*SY00"), refuses ? 1 + TSerial::kSendAgain : 1);
    const auto failed = std::find(lines.rbegin(), lines.rend(), "*SY00").base() - 1;
    ASSERT_NE(failed + 1, lines.begin());
    Lines after(failed + 1, lines.end());
    // The wake line the next wait sends to a meter that never said it is ready is no line of the pass.
    after.erase(std::remove(after.begin(), after.end(), "*"), after.end());
    // A silent meter gives no XON for the line that would put the system back.
    ASSERT_EQ(after.size(), refuses ? 1u : 0u) << "only the system is put back";
    if (refuses) {
      EXPECT_EQ(after[0].rfind("*SY", 0), 0u) << after[0];
    }
    EXPECT_EQ(ident->result.cls, -1);
    EXPECT_FALSE(ident->busy);
    port.Close();
  }
}

TEST_F(IdentifierSim, LoopRepeatsAPassFiveSecondsAfterEachEndUntilCleared) {
  ASSERT_NO_FATAL_FAILURE(Start("rds"));
  auto passes = [&] { return std::count(ident->lines.begin(), ident->lines.end(), "The identification has started."); };
  ident->Identify();
  EXPECT_FALSE(ident->TimerEnabled());  // no loop: no further pass
  ident->SetLoop(true);
  ident->Identify();
  for (int pass = 2; pass <= 4; ++pass) {
    ASSERT_TRUE(ident->TimerEnabled());
    clock.Advance(ident->TimerDueMs() - clock.NowMs() - 1);
    EXPECT_FALSE(ident->TimerTick());
    clock.Advance(1);
    // The timer's pass resets the result but leaves the abort flag.
    ident->result.rdsPs = "STALE";
    EXPECT_TRUE(ident->TimerTick());
    EXPECT_EQ(passes(), pass + 1);
    EXPECT_EQ(ident->result.rdsPs, "CV RADIO");
  }
  ident->SetLoop(false);
  clock.Advance(60000);
  EXPECT_FALSE(ident->TimerTick());
  EXPECT_EQ(passes(), 5);
}

TEST_F(IdentifierSim, FormSavesItsReportAndClosesOnceThePassHasWoundDown) {
  StartDir dir;
  ASSERT_NO_FATAL_FAILURE(Start("analog"));
  cv::plenar::TIdentifierForm form(&host.form, equip.get());
  ASSERT_EQ(form.DoNotChangeLabel->isVisible(), false);
  EXPECT_EQ(form.StdLabel->text(), "Signal Type");
  EXPECT_TRUE(form.IdentifyBtn->isDefault());
  bool busyShown = false;
  form.Identifier().pump = [&] {
    busyShown = busyShown || (form.DoNotChangeLabel->isVisibleTo(&form) && form.Identifier().busy);
  };
  form.IdentifyBtn->click();
  EXPECT_TRUE(busyShown);
  EXPECT_FALSE(form.DoNotChangeLabel->isVisibleTo(&form));
  EXPECT_EQ(form.StdLabel->text(), "TERRESTRIAL ANALOG TV");
  EXPECT_EQ(form.NameLabel->text(), QString::fromStdString(kHeader));
  EXPECT_EQ(form.FreqLabel->text(), " 471.25 MHz");
  EXPECT_EQ(form.ChannelLabel->text(), " C21 (CVNET   ) ");
  EXPECT_EQ(form.ProgressBar->value(), 100);

  // Save: the report, byte for byte but its date and time; its line lands in the account.
  const std::string path = dir.filePath("ident #1 'é'.log").toStdString();
  cv::RecordingFileChooser chooser;
  chooser.saveAnswers = {QString::fromStdString(path)};
  form.SaveBtn->click();
  ASSERT_EQ(chooser.saves.size(), 1u);
  EXPECT_TRUE(chooser.saves[0].overwritePrompt);
  EXPECT_EQ(chooser.saves[0].filter, "Logs (*.log)|*.log|Text (*.txt)|*.txt|All (*.*)|*.*");
  EXPECT_EQ(form.IdentMemo->toPlainText().split('\n').last(), "Channel Identifier file saved.");
  std::string saved = cvtest::FileBytes(path);
  saved = std::regex_replace(saved, std::regex(R"(# Start: .*)"), "# Start: DATE (TIME)");
  const std::string golden = std::string(CV_TEST_DATA_DIR) + "/plenar/identifier-report.log";
  if (std::getenv("CV_WRITE_GOLDENS")) std::ofstream(golden, std::ios::binary) << saved;
  EXPECT_EQ(saved, cvtest::FileBytes(golden));

  // A save that fails at its write says so in the account and leaves the old file whole. Each
  // save writes the same account.
  const Lines account = form.Identifier().lines;
  cvtest::ExpectWholeOrOldFile(path, [&] {
    form.Identifier().lines = account;
    chooser.saveAnswers = {QString::fromStdString(path)};
    form.SaveBtn->click();
    const QString last = form.IdentMemo->toPlainText().split('\n').last();
    EXPECT_TRUE(last == "Channel Identifier file saved." || last == "Impossible to write to this file")
        << last.toStdString();
    return last == "Channel Identifier file saved.";
  });
  chooser.saveAnswers = {dir.filePath("no-such-folder/x.log")};
  form.SaveBtn->click();
  EXPECT_EQ(form.IdentMemo->toPlainText().split('\n').last(), "Impossible to open this file");

  // Close in the middle of a pass: "Wait...", the pass winds down (aborted), then the form ends.
  LeaveMidPass(form, [&] { form.CloseBtn->click(); });
  EXPECT_EQ(Sent("*TX000"), 2u);  // the teletext test still restored its mode
}

// Esc and the close box press Close: in the middle of a pass it winds down first, then the form
// ends; with no pass it ends at once.
TEST_F(IdentifierSim, EscAndTheCloseBoxPressCloseAndWaitForThePass) {
  ASSERT_NO_FATAL_FAILURE(Start("analog"));
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "close box");
    auto leave = [esc](QDialog& form) {
      if (esc)
        QTest::keyClick(&form, Qt::Key_Escape);
      else
        form.close();
    };
    {
      cv::plenar::TIdentifierForm form(&host.form, equip.get());
      LeaveMidPass(form, [&] { leave(form); });
    }
    cv::plenar::TIdentifierForm idle(&host.form, equip.get());
    idle.show();
    leave(idle);
    EXPECT_FALSE(idle.isVisible());
    EXPECT_TRUE(idle.Identifier().closing);
  }
}

TEST_F(IdentifierSim, HelpOpensTheIdentifierTopicOfTheFamilysPageFromTheStartDirectory) {
  StartDir dir;
  ASSERT_NO_FATAL_FAILURE(Start("nothing"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("help"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("work"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CV_BIN_DIR "/help/CvPlenar.html"), dir.filePath("help/CvPlenar.html")));
  QDir::setCurrent(dir.filePath("work"));  // where a save dialog may have left it
  cv::plenar::TIdentifierForm form(&host.form, equip.get());
  RecordingOpener opener;
  form.HelpBtn->click();
  ASSERT_EQ(opener.urls.size(), 1u);
  EXPECT_EQ(opener.urls[0].toLocalFile(), QFileInfo(dir.filePath("help/CvPlenar.html")).absoluteFilePath());
  EXPECT_EQ(opener.urls[0].fragment(), "Identifier");
  EXPECT_EQ(cv::AppHelpFile(), "help\\CvPlenar.hlp");
  EXPECT_EQ(QDir::currentPath(), dir.filePath("work"));
}

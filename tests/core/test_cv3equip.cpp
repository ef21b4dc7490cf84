// The CORVANE-3 equipment object against the simulator over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <thread>

#include "AppServices.h"
#include "Clock.h"
#include "Cv3Equip.h"
#include "HostForm.h"
#include "PortBoxes.h"
#include "SimOnCom1.h"

namespace {

using namespace std::chrono_literals;

// Records whether the port was open while each tool's dialog would run.
class TRecordingCv3Equip : public TCv3Equip {
 public:
  using TCv3Equip::TCv3Equip;
  // One entry per tool dialog the object tried to open, paired with whether the port was open at
  // that moment; the tests clear it before each launch and expect a single entry for each
  // successful one.
  std::vector<std::pair<Tool, bool>> shown;

 protected:
  // Records the call instead of showing a dialog; the null check on port lets an equipment built
  // without a port record false.
  void ShowTool(Tool tool) override { shown.push_back({tool, port && port->IsOpen()}); }
};

// The sim, port, Profile, Settle and QuickSilence used by these tests come from SimOnCom1; host
// collects what the equipment logs, and clock stands in for real waiting.
class Cv3Sim : public ::testing::Test, public SimOnCom1 {
 protected:
  // A failed simulator start ends SetUp here, so Settle never runs against a missing simulator.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartSim());
    Settle();
  }

  // A null withPort builds an equipment with no instrument; the fake clock is handed over so tests
  // can read each wait from pumpedMs or sleptMs.
  std::unique_ptr<TRecordingCv3Equip> Make(TSerial* withPort) {
    auto e = std::make_unique<TRecordingCv3Equip>(&host.form, withPort);
    e->clock = &clock;
    return e;
  }

  HostForm host;
  cv::FakeClock clock;
};

}  // namespace

// The variant is 5 only when the tuner probe's reply reads in form and shows a terrestrial tuner;
// every refusal, bad or short reply gives 4.
TEST_F(Cv3Sim, IdentificationSetsTheModelVariantFromTheTunerProbe) {
  struct Row {
    const char* name;
    std::string tunerReply;  // empty: the probe is refused
    bool refuseAccess;
    int variant;
    QStringList log;
    // Defaults to one probe; a row whose reply is out of form expects three, the first ask and two
    // more.
    int probes = 1;  // a reply out of form is asked twice again
  } rows[] = {
      {"terrestrial tuner", "*I2010000", false, 5, {"Checking tuners"}},
      {"lower case, cut after 7", "*i2010f0ff", false, 5, {"Checking tuners"}},
      {"no terrestrial tuner", "*I201FF00", false, 4, {"Checking tuners"}},
      {"02 in characters 4 and 5", "*I2020000", false, 4,
       {"Checking tuners", "Impossible to know if TER frequencies are allowed"}},
      {"lower-case digits", "*I201ff", false, 4, {"Checking tuners"}},
      {"short reply", "*I2", false, 4, {"Checking tuners", "Bad answer when asking for TER tuner: ", "*I2"}, 3},
      {"a digit short", "*I2010", false, 4, {"Checking tuners", "Bad answer when asking for TER tuner: ", "*I2010"}, 3},
      {"no digit", "*I201G0", false, 4, {"Checking tuners", "Bad answer when asking for TER tuner: ", "*I201G0"}, 3},
      {"bad answer", "*XY0100", false, 4, {"Checking tuners", "Bad answer when asking for TER tuner: ", "*XY0100"}, 3},
      {"probe refused", "", false, 4, {"Tx error when asking for TER tuner"}},
      {"access code refused", "*I2010000", true, 4, {"Error when going to protected mode"}},
  };
  // Each row reprograms the simulator, then clears its traffic and the log before building a fresh
  // equipment, so the lines and log checked below belong to that row's identification alone.
  for (const Row& r : rows) {
    Profile([&](cvsim::Corvane3Profile& p) {
      p.tunerReply = r.tunerReply;
      if (r.tunerReply.empty())
        p.On("*?I20A0106A002", [](const std::string&) { return cvsim::Answer::Nak(); });
      else
        p.On("*?I20A0106A002", [&p](const std::string&) { return cvsim::Answer::Reply(p.tunerReply); });
      // A refused access code stops identification before the probe, which is why those rows never
      // see the probe line.
      if (r.refuseAccess)
        p.On("*7205&", [](const std::string&) { return cvsim::Answer::Nak(); });
      else
        p.On("*7205&", [](const std::string&) { return cvsim::Answer::Ok(); });
    });
    Settle();
    sim->ClearTraffic();
    host.Clear();
    auto equip = Make(&port);
    EXPECT_EQ(equip->GetModelVariant(), r.variant) << r.name;
    EXPECT_STREQ(equip->modelName, "CORVANE-3") << r.name;
    EXPECT_EQ(host.Lines(), r.log) << r.name;
    EXPECT_FALSE(port.IsOpen()) << r.name;
    // A refused line went out at every try of the port.
    const size_t tries = TSerial::kSendAgain + 1;
    // Two "*" lines come first; then the access code once, or tries times if refused; then the
    // probe only when access was granted, tries times if refused, otherwise as many times as the
    // row's probe count.
    std::vector<std::string> expected = {"*", "*"};
    expected.insert(expected.end(), r.refuseAccess ? tries : 1, "*7205&");
    if (!r.refuseAccess)
      expected.insert(expected.end(), r.tunerReply.empty() ? tries : static_cast<size_t>(r.probes), "*?I20A0106A002");
    EXPECT_EQ(sim->Lines(), expected) << r.name;
  }
  // The cable drops a digit of the probe's first answer: asked again, the tuner is the meter's.
  Profile([](cvsim::Corvane3Profile& p) {
    p.tunerReply = "*I20100";
    p.On("*7205&", [](const std::string&) { return cvsim::Answer::Ok(); });
  });
  Settle();
  sim->ClearTraffic();
  host.Clear();
  // Damages only the first answer to the probe (cableAtLine 1), which then arrives a digit short,
  // like the "a digit short" row; the ask that follows gets the intact "*I20100", so two probes
  // are sent and nothing is logged beyond "Checking tuners".
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.cable = cvsim::Faults::Cable::DropByte;
    f.cablePrefix = "*?I20A0106A002";
    f.cableByte = 4;
    f.cableAtLine = 1;
  });
  auto equip = Make(&port);
  // Clearing the faults here keeps the damage from reaching any later exchange of the test.
  sim->SetFaults({});
  EXPECT_EQ(equip->GetModelVariant(), 5);
  EXPECT_EQ(host.Lines(), QStringList{"Checking tuners"});
  EXPECT_EQ(sim->Lines(), (std::vector<std::string>{"*", "*", "*7205&", "*?I20A0106A002", "*?I20A0106A002"}));
}

// Both a null port and a port whose device path does not exist end in variant 4 with an empty log.
TEST_F(Cv3Sim, WithoutAnInstrumentTheVariantIsFourAndNothingIsLogged) {
  auto offline = Make(nullptr);
  EXPECT_EQ(offline->GetModelVariant(), 4);
  EXPECT_STREQ(offline->modelName, "CORVANE-3");
  QTemporaryDir dir;
  // Points port 1 at a name inside an empty temporary directory, so opening it is bound to fail.
  cv::SetPortPaths({{1, dir.filePath("absent").toStdString()}});
  auto unopened = Make(&port);
  EXPECT_EQ(unopened->GetModelVariant(), 4);
  EXPECT_TRUE(host.Lines().isEmpty());
}

// Each row checks the command text built for a frequency and the frequency the simulator reports
// as tuned; for 862.2 MHz the "*FRS" word is read back as 862.25, so the check uses the row's
// tuned value rather than its input.
TEST_F(Cv3Sim, TuneFrequencySendsThePllWordAndWaits) {
  auto equip = Make(&port);
  Settle();
  host.Clear();
  ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
  struct Row {
    float mhz;
    const char* command;
    double tuned;
  } rows[] = {{471.25f, "*FRT27db", 471.25}, {862.0f, "*FRT4662", 862.0}, {862.1f, "*FRT4664", 862.1},
              {862.2f, "*FRS29ee", 862.25}, {1500.0f, "*FRS3ddc", 1500.0}};
  for (const Row& r : rows) {
    // Reset each row so that pumpedMs equals exactly the wait requested, 1000 ms.
    clock.pumpedMs = 0;
    EXPECT_EQ(TCv3Equip::TuneCommand(r.mhz), r.command);
    ASSERT_TRUE(equip->TuneFrequency(r.mhz, 1000)) << r.mhz;
    EXPECT_EQ(clock.pumpedMs, 1000);
    EXPECT_EQ(sim->Lines().back(), r.command);
    Profile([&](cvsim::Corvane3Profile& p) { EXPECT_NEAR(p.tunedMHz, r.tuned, 1e-9) << r.mhz; });
  }
  host.Clear();
  // With every line refused the tune fails and is logged, yet the 500 ms wait is still pumped.
  sim->UpdateFaults([](cvsim::Faults& f) { f.refuseAll = true; });
  clock.pumpedMs = 0;
  EXPECT_FALSE(equip->TuneFrequency(600.0f, 500));
  EXPECT_EQ(clock.pumpedMs, 500);  // the wait happens in either case
  EXPECT_EQ(host.Lines(), QStringList{"Error when sending Frequency"});
}

// AskLevel's wait goes to sleptMs, not pumpedMs, so events are not pumped while the level settles.
TEST_F(Cv3Sim, AskLevelPausesWithoutPumpingAndReadsTheLevelLine) {
  auto equip = Make(&port);
  Settle();
  host.Clear();
  ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
  ASSERT_TRUE(equip->TuneFrequency(471.25f, 0));
  clock.sleptMs = clock.pumpedMs = 0;
  char reply[kReplyBufferSize];
  ASSERT_TRUE(equip->AskLevel(reply, 75));
  EXPECT_STREQ(reply, "*LV=+2D0");  // 72.0 dBuV at the carrier
  EXPECT_EQ(clock.sleptMs, 75);
  EXPECT_EQ(clock.pumpedMs, 0);
  ASSERT_TRUE(equip->TuneFrequency(1000.0f, 0));
  ASSERT_TRUE(equip->AskLevel(reply, 0));
  EXPECT_STREQ(reply, "*LV=+0DC");  // the 22 dBuV floor

  // The level query is a query: taken as a command by the meter, it met no answer from a meter
  // that is ready, and the sweep may ask it again (a command is never repeated once taken).
  sim->UpdateFaults([](cvsim::Faults& f) {
    // Mutes only the first "*?LV": the first ask fails yet MayAskAgain stays true, since a query
    // may be repeated, and the second ask returns the level.
    f.mutePrefix = "*?LV";
    f.muteAtLine = 1;
  });
  EXPECT_FALSE(equip->AskLevel(reply, 0));
  EXPECT_TRUE(port.MayAskAgain());
  ASSERT_TRUE(equip->AskLevel(reply, 0));
  EXPECT_STREQ(reply, "*LV=+0DC");

  // Against a silent meter the failed ask leaves the reply buffer empty and MayAskAgain false.
  QuickSilence();
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  EXPECT_FALSE(equip->AskLevel(reply, 0));
  EXPECT_STREQ(reply, "");
  EXPECT_FALSE(port.MayAskAgain());
}

TEST_F(Cv3Sim, QueryVersionChecks) {
  auto equip = Make(&port);
  Settle();
  host.Clear();
  ASSERT_TRUE(port.OpenConfigured(19200, 8, 0, 0));
  char reply[kReplyBufferSize];
  ASSERT_TRUE(equip->Query("*?NA", reply));
  EXPECT_STREQ(reply, "*NA CORVANE 3");
  EXPECT_TRUE(equip->CheckVersion());
  float version = 0;
  ASSERT_TRUE(equip->ReadVersion(version));
  EXPECT_FLOAT_EQ(version, 2.1f);

  // A "*VE" reply without the 'V' makes ReadVersion fail, even though it came alike at all three
  // asks.
  Profile([](cvsim::Corvane3Profile& p) { p.version = "2.10"; });  // no 'V' after "*VE"
  EXPECT_FALSE(equip->ReadVersion(version));
  // Not the usual shape: asked three times, and taken as it came alike, as the log says.
  ASSERT_EQ(host.Lines().size(), 1);
  EXPECT_TRUE(host.Lines()[0].startsWith("*?VE: \"*VE 2.10\" came alike at each of 3 asks")) << host.Lines()[0].toStdString();
  host.Clear();
  // A reply out of form at each of the three asks makes CheckVersion fail and logs the last text
  // received.
  Profile([](cvsim::Corvane3Profile& p) { p.On("*?VE", [](const std::string&) { return cvsim::Answer::Reply("*XX v1"); }); });
  sim->ClearTraffic();
  EXPECT_FALSE(equip->CheckVersion());
  // Asked three times and out of form at each: what came is told.
  EXPECT_EQ(host.Lines(), (QStringList{"Bad answer when asking for Version: ", "*XX v1"}));
  const std::vector<std::string> lines = sim->Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?VE"), 3);
  host.Clear();

  // Once the meter is silent, ReadVersion logs "Equipment not detected!" and a following command
  // also fails.
  QuickSilence();
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  EXPECT_FALSE(equip->ReadVersion(version));
  EXPECT_EQ(host.Lines(), QStringList{"Equipment not detected!"});
  EXPECT_FALSE(equip->SendCommand("*ME0"));
}

// With no port, every exchange returns false, and Query empties the reply buffer ("old" becomes
// "").
TEST_F(Cv3Sim, CommandLayerWithoutAPortFailsCleanly) {
  auto equip = Make(nullptr);
  char reply[kReplyBufferSize] = "old";
  EXPECT_FALSE(equip->SendCommand("*ME0"));
  EXPECT_FALSE(equip->Query("*?VE", reply));
  EXPECT_STREQ(reply, "");
  EXPECT_FALSE(equip->AskLevel(reply, 10));
  EXPECT_FALSE(equip->CheckVersion());
}

// Each launcher runs three ways: with a working port, with no port, and with a port whose device
// is missing.
TEST_F(Cv3Sim, LaunchersLogTheirLinesWithAndWithoutAPort) {
  using Run = bool (TCv3Equip::*)();
  struct Row {
    const char* name;
    Run run;
    QStringList withPort;
    std::string portError;
    QStringList offline;  // empty: refused offline
    const char* refusal;
  } rows[] = {
      {"channel editor", &TCv3Equip::RunChannelEditor, {"Executing Channel Editor", "Channel Editor closed. Ready"},
       cvtest::PortOpenFailed("The channel editor", "COM1"),
       {"Executing Channel Editor (without equipment)", "Channel Editor closed. Ready"}, nullptr},
      {"memory editor", &TCv3Equip::RunMemoryEditor, {"Executing Memory Editor", "Memory Editor closed. Ready"},
       cvtest::PortOpenFailed("The memory editor", "COM1"),
       {"Executing Memory Editor (without equipment)", "Memory Editor closed. Ready"}, nullptr},
      {"data logger", &TCv3Equip::RunDataLogger, {"Executing DataLogger"}, cvtest::PortOpenFailed("The data logger", "COM1"), {},
       "Impossible to run DataLogger without equipment"},
      {"monitor", &TCv3Equip::RunMonitor, {"Executing Remote Monitor", "Remote Monitor closed. Ready"},
       cvtest::PortOpenFailed("The remote monitor", "COM1"), {}, "Impossible to run Monitor without equipment"},
      {"spectrum", &TCv3Equip::RunSpectrum, {"Executing Spectrum Analyser", "Spectrum Analyser closed. Ready"},
       cvtest::PortOpenFailed("The spectrum analyser", "COM1"), {}, "Impossible to run Spectrum Analyser without equipment"},
      {"configuration", &TCv3Equip::RunConfiguration,
       {"Executing Equipment Configuration", "Equipment Configuration closed. Ready"},
       cvtest::PortOpenFailed("The equipment configuration", "COM1"), {}, "Impossible to run Configuration without equipment"},
      {"update firmware", &TCv3Equip::RunUpdateFirmware, {"Executing Update Firmware", "Update Firmware closed. Ready"},
       cvtest::PortOpenFailed("The firmware update", "COM1"), {}, "Impossible to run Update Firmware without equipment"},
  };
  auto online = Make(&port);
  auto offline = Make(nullptr);
  QTemporaryDir dir;
  for (const Row& r : rows) {
    // Restores port 1's path to the simulator at the start of each row, since the third pass
    // points it at a missing file.
    cv::SetPortPaths({{1, sim->Path()}});
    Settle();
    host.Clear();
    online->shown.clear();
    EXPECT_TRUE((online.get()->*r.run)()) << r.name;
    EXPECT_EQ(host.Lines(), r.withPort) << r.name;
    ASSERT_EQ(online->shown.size(), 1u) << r.name;
    EXPECT_TRUE(online->shown[0].second) << r.name << ": the port is open while the tool runs";
    EXPECT_FALSE(port.IsOpen()) << r.name;

    host.Clear();
    offline->shown.clear();
    // Only the rows with no refusal text (the two editors) succeed without equipment; they log the
    // "(without equipment)" lines and open their dialog.
    EXPECT_EQ((offline.get()->*r.run)(), r.refusal == nullptr) << r.name;
    EXPECT_EQ(host.Lines(), r.refusal ? QStringList{r.refusal} : r.offline) << r.name;
    EXPECT_EQ(offline->shown.size(), r.refusal ? 0u : 1u) << r.name;

    cv::SetPortPaths({{1, dir.filePath("absent").toStdString()}});
    host.Clear();
    online->shown.clear();
    // The failed open is expected to show exactly one message box, whose text names COM1 and the
    // missing path.
    cv::RecordingPrompter prompter;
    EXPECT_FALSE((online.get()->*r.run)()) << r.name;
    EXPECT_EQ(host.Lines(), QStringList{QString::fromStdString(r.portError)}) << r.name;
    EXPECT_TRUE(online->shown.empty()) << r.name;
    ASSERT_EQ(prompter.shown.size(), 1u) << r.name;
    EXPECT_EQ(prompter.shown[0].text.toStdString(), cvtest::PortMissingBox("COM1", dir.filePath("absent").toStdString()))
        << r.name;
  }
}

// The five port tools depend on a port object being given, not on it opening: "online" has a port
// whose path is absent and still reports them.
TEST(Cv3Capabilities, FivePortToolsNeedAPort) {
  TSerial port(0);
  QTemporaryDir dir;
  cv::SetPortPaths({{1, dir.filePath("absent").toStdString()}});
  TCv3Equip online(nullptr, &port), offline(nullptr, nullptr);
  cv::SetPortPaths({});
  for (TCv3Equip* e : {&online, &offline}) {
    bool p = e == &online;
    EXPECT_TRUE(e->HasChannelEditor());
    EXPECT_TRUE(e->HasMemoryEditor());
    EXPECT_EQ(e->HasDataLogger(), p);
    EXPECT_EQ(e->HasMonitor(), p);
    EXPECT_EQ(e->HasSpectrum(), p);
    EXPECT_EQ(e->HasConfiguration(), p);
    EXPECT_EQ(e->HasUpdateFirmware(), p);
    EXPECT_FALSE(e->HasChannelIdentifier());
    EXPECT_FALSE(e->RunChannelIdentifier());
  }
  EXPECT_STREQ(TCv3Equip::GetVersionText(), "Cv3Tools 1.22");
}

// Fields are split on ';', cut to 12 characters, and decimal commas become points; input with no
// non-empty field is refused.
TEST(Cv3Text, SplitFieldsByListSeparatorWithTwelveCharacterFields) {
  TCv3Equip e(nullptr, nullptr);
  ASSERT_TRUE(e.SplitFields("ABCDEFGHIJKLMN;second"));
  EXPECT_STREQ(e.fields[0], "ABCDEFGHIJKL");
  EXPECT_STREQ(e.fields[1], "");
  ASSERT_TRUE(e.SplitFields("C21;471,25;;8"));
  EXPECT_STREQ(e.fields[0], "C21");
  EXPECT_STREQ(e.fields[1], "471.25");  // decimal comma turned into a point
  EXPECT_STREQ(e.fields[2], "");
  EXPECT_STREQ(e.fields[3], "8");
  EXPECT_FALSE(e.SplitFields(";;;"));
  EXPECT_FALSE(e.SplitFields(""));
  std::string many;
  for (int i = 0; i < 40; ++i) many += std::to_string(i) + ";";
  ASSERT_TRUE(e.SplitFields(many.c_str()));  // fields past the 24th are dropped
  EXPECT_STREQ(e.fields[23], "23");
  // The owner pointer lies just past the field table: a 25th field written there would show.
  static_assert(sizeof e.fields % alignof(QWidget*) == 0);
  // A null owner after the 40-field input shows nothing was written past fields[23].
  EXPECT_EQ(e.GetOwner(), nullptr);
}

TEST(Cv3Text, SmallTextUtilities) {
  EXPECT_EQ(TCv3Equip::FixWidth("  AB CD", 6), "  AB  ");
  // Blank or empty input gives "--" whatever the width.
  EXPECT_EQ(TCv3Equip::FixWidth("   ", 6), "--");
  EXPECT_EQ(TCv3Equip::FixWidth("", 3), "--");
  EXPECT_EQ(TCv3Equip::FixWidth("ABCDEFGH", 4), "ABCD");
  const char in[] = "123456789ABCDEFGZ";
  const char out[] = "12345678445666800";
  // Compares each input character with the output character at the same place; i + 1 < sizeof in
  // stops before the terminating NUL.
  for (size_t i = 0; i + 1 < sizeof in; ++i) EXPECT_EQ(TCv3Equip::FoldTypeCode(in[i]), out[i]) << in[i];
  EXPECT_EQ(TCv3Equip::GetFileName("C:\\plans\\tv.pro"), "tv.pro");
  EXPECT_EQ(TCv3Equip::GetFileName("/home/tech/plans/tv.pro"), "tv.pro");
  // The extension is upper-cased and cut to three letters; the dot in the directory name "t.x" is
  // not taken as one.
  EXPECT_EQ(TCv3Equip::GetFileExt("/home/t.x/plan.html"), ".HTM");
  EXPECT_EQ(TCv3Equip::GetFileExt("/home/t.x/plan"), "");
  // With a 9750 MHz oscillator the IF is added (9750 + 1200 = 10950); with 5150 it is subtracted
  // (5150 - 1200 = 3950); FreqToIF inverts both cases.
  EXPECT_FLOAT_EQ(TCv3Equip::IFToFreq(9750.0f, 1200.0f), 10950.0f);
  EXPECT_FLOAT_EQ(TCv3Equip::IFToFreq(5150.0f, 1200.0f), 3950.0f);
  EXPECT_FLOAT_EQ(TCv3Equip::FreqToIF(5150.0f, 3950.0f), 1200.0f);
  EXPECT_FLOAT_EQ(TCv3Equip::FreqToIF(9750.0f, 10950.0f), 1200.0f);
}

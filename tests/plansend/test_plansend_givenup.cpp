// A plan Send the person gave up part way, in each family's editor: the script the family writes
// runs through the script engine on the family's dialect, over a line that takes every line until
// the exchange at a chosen one is given up. What the log says the meter holds afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

// Both families name their option record's header alike: the PLENAR's is reached by its path.
#include "../../plugins/plenar/core/InstalledOptions.h"
#include "../plans/PlanFakes.h"
#include "../script/ScriptFakes.h"
#include "Cv4PlanFamily.h"
#include "PlanFamily.h"
#include "PlenPlanFamily.h"

namespace {

using namespace plantest;

// The controller's way to a meter, its run being the engine's on the fake line.
class ScriptedMeter : public FakeEquipment {
 public:
  explicit ScriptedMeter(const ScriptDialect& dialect) : engine(&link, &host, dialect) {}
  bool RunScript(const std::string& path) override { return engine.RunScript(path, &view); }
  int StoppedLine() const override { return engine.lineNumber; }
  bool StoppedSilent() const override { return engine.stoppedSilent; }
  bool StoppedAfterErase() const override { return engine.plansErased; }
  bool StoppedInBootMonitor() const override { return engine.inBootMonitor; }
  bool StoppedInLoader() const override { return engine.runningLoader; }
  bool StoppedAfterPlansWritten() const override { return engine.plansWritten; }
  bool GivenUp() const override { return link.givenUp; }

  GivingUpLink link;
  FakeHost host;
  FakeView view;
  TScriptEngine engine;
};

// One Send of a one-channel plan in `family`'s editor, in a folder of its own holding the loader
// file a script may send; the meter answers `version` to "*?VE" and stops at the line `link` says.
struct SendRig {
  SendRig(const PlanFamily& family, const char* version) : old(QDir::currentPath()), meter(family.dialect()) {
    QDir::setCurrent(dir.path());
    meter.link.replies = {{"*?VE", version}, {"*?NA", "*NA MODEL"}};
    if (family.loaderFile) {
      QFile hex(family.loaderFile);
      if (hex.open(QIODevice::WriteOnly)) hex.write(":101FE0005374616E642D696E206C6F61646572203D\n:00000001FF\n");
    }
    editor = std::make_unique<PlanEditor>(meter, prompter, chooser, view, family);
    editor->NewBtnClick();
    PlanSlot& plan = editor->planSlots[0];
    plan.Channels().push_back(TChan3::FromFrequency("C0", 474.0f, 8, 'T'));
    plan.channelCount = 1;
  }
  ~SendRig() { QDir::setCurrent(old); }
  QTemporaryDir dir;
  QString old;
  ScriptedMeter meter;
  RecordingPrompter prompter;
  ScriptedChooser chooser;
  NullView view;
  std::unique_ptr<PlanEditor> editor;
};

TEST(PlanSendGivenUp, TheLogSaysWhatTheMeterHolds) {
  const std::string cause = "The tool was closed while the meter kept it waiting.";
  const std::string kept = "The equipment's channel plans are as they were.";
  const std::string bootMonitor = "The equipment waits in its boot monitor: send the channel plans again before using it.";
  const std::string loader =
      "The equipment is left running its loader and does not work until it is switched off and on; its channel plans "
      "were not rewritten.";
  const std::string erased = "The equipment's channel plans are now incomplete: send them again before using the equipment.";
  const std::string whole = "The equipment's channel plans are sent whole.";
  const std::string restart =
      "The equipment's channel plans are sent whole, and it waits to be restarted: switch it off and on before using it.";
  // What the question before the give-up names (none: nothing is asked).
  const std::string none;
  const std::string askBootMonitor = "The equipment is left waiting in its boot monitor: run the transfer again before using it.";
  const std::string askIncomplete =
      "The equipment's channel plans are left incomplete: they must be sent again before the equipment is used.";
  struct Row {
    const char* name;
    const PlanFamily& family;
    const char* version;  // the meter's "*?VE" reply
    const char* giveUpAt;
    int giveUpAtCount;
    const char* stoppedAt;  // the script's line named
    std::string holds;
    std::string asked;
  } rows[] = {
      {"CORVANE-3, the boot monitor asked for", Corvane3PlanFamily(), "*VE V2.10", "*BO", 1, "SEND *BO", kept, none},
      {"CORVANE-3, in the boot monitor", Corvane3PlanFamily(), "*VE V2.10", "*?VE", 2, "FORCE *?VE", bootMonitor,
       askBootMonitor},
      {"CORVANE-3, the loader started", Corvane3PlanFamily(), "*VE V2.10", "*?VE", 3, "FORCE *?VE", loader, loader},
      {"CORVANE-3, the plan sector's erase", Corvane3PlanFamily(), "*VE V2.10", "*FE6", 1, "SEND *FE6", erased,
       askIncomplete},
      {"CORVANE-3, the record closing the write", Corvane3PlanFamily(), "*VE V2.10", "*FL:00000001FF", 1,
       "SEND *FL:00000001FF", erased, askIncomplete},
      {"CORVANE-3, the restart after the write", Corvane3PlanFamily(), "*VE V2.10", "*GOFFFF", 1, "SEND *GOFFFF:0000",
       restart, restart},
      {"CORVANE-4, the channels' clearing", cv::cv4::Cv4PlanFamily(), "*VE 2.22", "*CC", 1, "\tSEND *CC", erased,
       askIncomplete},
      {"CORVANE-4, the level test after the write", cv::cv4::Cv4PlanFamily(), "*VE 2.22", "*?LV", 1, "TEST *?LV", whole,
       none},
      {"CORVANE-4 of old firmware, the loader started", cv::cv4::Cv4PlanFamily(), "*VE 1.50", "*?VE", 4,
       "\tFORCE *?VE", loader, loader},
      {"CORVANE-4 of old firmware, the restart after the write", cv::cv4::Cv4PlanFamily(), "*VE 1.50", "*GOFFFF", 1,
       "\tSEND *GOFFFF:0000", restart, restart},
      {"CORVANE-PLENAR, the channels' clearing", cv::plenar::PlenPlanFamily(), "*VE 2.22", "*CC", 1, "SEND *CC", erased,
       askIncomplete},
      {"CORVANE-PLENAR, the record closing the write", cv::plenar::PlenPlanFamily(), "*VE 2.22", "*FL:00000001FF", 1,
       "SEND *FL:00000001FF", erased, askIncomplete},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SendRig rig(r.family, r.version);
    ScriptedMeter& meter = rig.meter;
    meter.link.giveUpAt = r.giveUpAt;
    meter.link.giveUpAtCount = r.giveUpAtCount;
    rig.editor->SendBtnClick();
    EXPECT_TRUE(meter.link.givenUp) << "the run never reached the line given up";
    EXPECT_TRUE(rig.prompter.shown.empty()) << "a box held the closing editor";
    ASSERT_GE(meter.log.size(), 3u);
    const std::vector<std::string> tail(meter.log.end() - 3, meter.log.end());
    const std::string stopped = tail[0];
    EXPECT_EQ(stopped.rfind("Sending Channels Error: the send stopped at the script's line ", 0), 0u) << stopped;
    EXPECT_TRUE(stopped.ends_with(std::string(": ") + r.stoppedAt)) << stopped;
    EXPECT_EQ(tail[1], cause);
    EXPECT_EQ(tail[2], r.holds);
    EXPECT_EQ(meter.link.askedWhenMet, r.asked) << "the stake told before the line went out";
  }
}

// The meter falls silent part way (nobody gave anything up): the box says where, and what the
// meter holds: a meter left running the loader has its plans whole but works only once switched
// off and on; once the erase went out, its plans are incomplete, until the write's closing record
// was taken; before the erase they are as they were, whatever line went unanswered.
TEST(PlanSendGivenUp, ASilentMeterIsToldWhatItHolds) {
  struct Row {
    const char* name;
    const char* silentAt;
    int silentAtCount;
    std::string box;  // after the script's line number
  } rows[] = {
      {"the loader started", "*?VE", 3,
       ": FORCE *?VE\nThe equipment is left running its loader and does not work until it is switched off and on; its "
       "channel plans were not rewritten."},
      {"the plan sector's erase", "*FE6", 1,
       ": SEND *FE6\nThe equipment's channel plans are now incomplete: send them again before using the equipment."},
      {"the loader's start, before the erase", "*GO1FE0", 1,
       ": SEND *GO1FE0:0000\nThe equipment waits in its boot monitor: send the channel plans again before using it."},
      {"the restart after the write", "*GOFFFF", 1,
       ": SEND *GOFFFF:0000\nThe equipment's channel plans are sent whole, and it waits to be restarted: switch it off "
       "and on before using it."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SendRig rig(Corvane3PlanFamily(), "*VE V2.10");
    rig.meter.link.giveUpAt = r.silentAt;
    rig.meter.link.giveUpAtCount = r.silentAtCount;
    rig.meter.link.fallsSilent = true;
    rig.editor->SendBtnClick();
    EXPECT_TRUE(rig.meter.link.silent) << "the run never reached the line";
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    const std::string box = cv::To1252(rig.prompter.shown[0].text);
    const std::string first = "Sending Channels Error: the equipment stopped answering at the script's line ";
    EXPECT_EQ(box.rfind(first, 0), 0u) << box;
    EXPECT_TRUE(box.ends_with(r.box)) << box;
  }
}

}  // namespace

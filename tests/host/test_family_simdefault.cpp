// Each CORVANE family as a new user meets it through `./run.sh --sim NAME`: the simulated meter
// in the state the simulator starts in, the simulator's loader beside the program as run.sh puts
// it, the plug-in found by Detect. In the plan editor Receive, Save, Read, Send and Receive again
// give the same plans with their commands; in the memory editor Receive, Send All and Receive
// again give the same memories. No box warns of anything the user did not cause.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AppServices.h"
#include "Clock.h"
#include "FamilyOnCom3.h"
#include "HostHome.h"
#include "Mainform.h"
#include "ModalSteps.h"
#include "Printers.h"
#include "ToolButtons.h"

namespace {

using namespace hoststeps;

struct Family {
  const char* profile;
  const char* plugin;
};

const Family kFamilies[] = {
    {"corvane3", "Cv3Tools"}, {"corvane4", "Cv4Tools"}, {"dv8", "DV8Tools"}, {"plenar", "CvPlenar"}, {"corvane2", "Cv2Tools"},
};

class FamilyOnDefaultSim : public ::testing::TestWithParam<Family> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlaceFamilyOnCom3(home, GetParam().plugin, GetParam().profile, sim));
    ASSERT_TRUE(QFile::copy(QString(CV_TEST_SUPPORT_DIR) + "/../sim/SimulatorLoader.hex", home.filePath("update.hex")));
    w = std::make_unique<TMainForm>();
    w->DetectBtnClick();
    ASSERT_NE(w->equipment, nullptr);
    // The scripts' WAIT lines pass at once; the exchanges with the meter keep their own timing.
    w->equipment->clock = &clock;
    w->UpdateTools();
  }
  void TearDown() override { w.reset(); }

  // Every box shown that is not a plain question or note, as text.
  std::string Warnings() const {
    std::string out;
    for (const auto& s : prompter.shown)
      if (s.icon == cv::MsgIcon::Warning || s.icon == cv::MsgIcon::Error)
        out += s.caption.toStdString() + ": " + s.text.toStdString() + "\n";
    return out;
  }

  HostHome home;
  std::unique_ptr<cvsim::Simulator> sim;
  std::unique_ptr<TMainForm> w;
  cv::RecordingPrompter prompter;
  cv::FakeClock clock;
};

// The header and channel lines of a saved plan script, and how many of them carry a command.
struct ScriptPlans {
  QStringList lines;
  int withCommand = 0;
};

// The plans a list shows, in order, without its empty slots: a Send writes the plans one after
// the other, so a plan set with a gap comes back without it.
std::string Held(const QStringList& items) {
  QStringList held;
  for (const QString& item : items)
    if (item != "-empty-") held << item;
  return held.join(" | ").toStdString();
}

ScriptPlans PlanLines(const QString& path) {
  ScriptPlans p;
  static const QRegularExpression planLine("^(HEADER3|CHAN[0-9A-Z]*) \\(");
  static const QRegularExpression command("0x(?!FFFF)[0-9A-F]{4}\\b");
  for (const QString& line : QString::fromStdString(ReadAll(path)).split('\n')) {
    if (!planLine.match(line).hasMatch()) continue;
    p.lines << line;
    // A header's address is no command: only what follows its band and oscillator counts.
    const QString tail = line.startsWith("HEADER3") ? line.section(',', 5) : line;
    if (command.match(tail).hasMatch()) ++p.withCommand;
  }
  return p;
}

TEST_P(FamilyOnDefaultSim, PlansReceivedSavedReadSentAndReceivedAgain) {
  struct Seen {
    QStringList received, readBack, receivedAgain;
  } seen;
  const QString first = home.filePath("received.pro"), second = home.filePath("again.pro");
  OnNextModal([&](QWidget* dlg) {
    auto* list = Child<QListWidget>(dlg, "ChanPlanListBox");
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    seen.received = Items(list);
    ChooseFile(first);
    Child<QPushButton>(dlg, "SaveBtn")->click();
    ChooseFile(first);
    Child<QPushButton>(dlg, "ReadBtn")->click();
    seen.readBack = Items(list);
    Child<QPushButton>(dlg, "SendBtn")->click();
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    seen.receivedAgain = Items(list);
    ChooseFile(second);
    Child<QPushButton>(dlg, "SaveBtn")->click();
    Child<QPushButton>(dlg, "CloseBtn")->click();
  });
  w->EditChBtn->click();

  EXPECT_EQ(Warnings(), "");
  EXPECT_EQ(Held(seen.received).rfind("TDT | ASTRA", 0), 0u) << Held(seen.received);
  EXPECT_EQ(Held(seen.readBack), Held(seen.received));
  EXPECT_EQ(Held(seen.receivedAgain), Held(seen.received));
  const ScriptPlans before = PlanLines(first), after = PlanLines(second);
  EXPECT_GE(before.lines.size(), 5) << ReadAll(first);
  EXPECT_GE(before.withCommand, 3) << "the delivered plans carry commands\n" << ReadAll(first);
  EXPECT_EQ(after.lines.join('\n').toStdString(), before.lines.join('\n').toStdString());
  const QStringList log = LogLines(*w);
  EXPECT_TRUE(log.contains("Sending successful")) << log.join('\n').toStdString();
}

// A plan Send loads the meter's loader into its memory and restarts the meter: its firmware, and so
// the version Detect finds, stays what it was.
TEST_P(FamilyOnDefaultSim, APlanSendLeavesTheMeterOnItsFirmware) {
  OnNextModal([&](QWidget* dlg) {
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    Child<QPushButton>(dlg, "SendBtn")->click();
    Child<QPushButton>(dlg, "CloseBtn")->click();
  });
  w->EditChBtn->click();
  ASSERT_TRUE(LogLines(*w).contains("Sending successful")) << LogLines(*w).join('\n').toStdString();
  w->DetectBtnClick();

  static const QRegularExpression found("^COM[0-9]+\\([0-9]+\\) -> ");
  const QStringList detected = LogLines(*w).filter(found);
  ASSERT_EQ(detected.size(), 2) << LogLines(*w).join('\n').toStdString();
  EXPECT_EQ(detected[1].toStdString(), detected[0].toStdString());
  EXPECT_EQ(Warnings(), "");
}

TEST_P(FamilyOnDefaultSim, MemoriesReceivedSentAndReceivedAgain) {
  struct Seen {
    QStringList received, receivedAgain;
    int stored = 0;
  } seen;
  OnNextModal([&](QWidget* dlg) {
    auto* list = Child<QListWidget>(dlg, "MemoryListBox");
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    seen.received = Items(list);
    sim->WaitTxIdle();
    sim->ClearTraffic();
    Child<QPushButton>(dlg, "SendBtn")->click();
    sim->WaitTxIdle();
    for (const std::string& l : sim->Lines())
      if (l.rfind("*SR", 0) == 0 || l.rfind("*XSR", 0) == 0) ++seen.stored;
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    seen.receivedAgain = Items(list);
    Child<QPushButton>(dlg, "CloseBtn")->click();
  });
  w->EditMemBtn->click();

  EXPECT_EQ(Warnings(), "");
  EXPECT_EQ(seen.received.size(), 99);
  EXPECT_EQ(seen.stored, 99);
  EXPECT_EQ(seen.receivedAgain, seen.received);
}

// One byte the line loses in a plan Send's boot costs a moment: the line end of "*BO" (the wake
// ends the line the meter held, which it acknowledges for nothing done, and "*BO" goes out again)
// or its acknowledgement (the boot monitor sends no ready mark behind it: its taking mark alone
// is the line taken). The Send completes, the meter holds the plans it was sent, and the boot
// monitor was entered once. A CORVANE-4 boots its monitor on firmware 1.95 or older, so its meter
// here runs 1.95; a family whose Send boots no monitor has nothing to show here.
TEST_P(FamilyOnDefaultSim, APlanSendWhoseBootLostOneByteCompletes) {
  using LF = cvsim::Faults::LineFault;
  if (std::strcmp(GetParam().profile, "corvane4") == 0) {
    sim->WithProfile([](cvsim::Profile& p) { static_cast<cvsim::Corvane3Profile&>(p).version = "1.95"; });
    w->DetectBtnClick();
    ASSERT_NE(w->equipment, nullptr);
    ASSERT_TRUE(LogLines(*w).contains("COM3(19200) -> CORVANE-4 v1.95")) << LogLines(*w).join('\n').toStdString();
    w->equipment->clock = &clock;
    w->UpdateTools();
  }
  struct Row {
    const char* what;
    LF fault;
    std::vector<std::string> boot;  // the boot monitor's lines the meter got
  } rows[] = {
      {"the line end of *BO lost", LF::LoseCr, {"*BO*", "*BO"}},
      {"the acknowledgement of *BO lost", LF::DropAck, {"*BO"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QStringList received, receivedAgain;
    std::vector<std::string> boot;
    OnNextModal([&](QWidget* dlg) {
      auto* list = Child<QListWidget>(dlg, "ChanPlanListBox");
      Child<QPushButton>(dlg, "ReceiveBtn")->click();
      received = Items(list);
      sim->WaitTxIdle();
      sim->ClearTraffic();
      sim->UpdateFaults([&](cvsim::Faults& f) {
        f.lineFault = r.fault;
        f.lineFaultPrefix = "*BO";
        f.lineFaultAtLine = 1;
      });
      Child<QPushButton>(dlg, "SendBtn")->click();
      sim->WaitTxIdle();
      for (const std::string& l : sim->LinesButWakes())
        if (l.rfind("*BO", 0) == 0) boot.push_back(l);
      sim->SetFaults({});
      Child<QPushButton>(dlg, "ReceiveBtn")->click();
      receivedAgain = Items(list);
      Child<QPushButton>(dlg, "CloseBtn")->click();
    });
    w->EditChBtn->click();
    if (boot.empty() && LogLines(*w).contains("Sending successful")) GTEST_SKIP() << "this family's plan Send boots no monitor";
    EXPECT_EQ(Warnings(), "");
    const QStringList log = LogLines(*w);
    EXPECT_EQ(log.filter("Sending successful").size(), &r - rows + 1) << log.join('\n').toStdString();
    EXPECT_EQ(boot, r.boot);
    EXPECT_EQ(Held(receivedAgain), Held(received));
  }
}

// A ready mark lost after one write's acknowledgement costs the meter's usual answer time, not a
// silent meter's wait: Send All with the XON after one memory's write lost takes under 3 s more
// than a clean one, and the meter holds every memory sent.
TEST_P(FamilyOnDefaultSim, SendAllWithOneReadyMarkLostCostsAMoment) {
  struct Seen {
    QStringList received, receivedAgain;
    double cleanMs = 0, faultMs = 0;
    int stored = 0;
  } seen;
  const auto timedSend = [&](QWidget* dlg) {
    sim->WaitTxIdle();
    sim->ClearTraffic();
    const auto start = std::chrono::steady_clock::now();
    Child<QPushButton>(dlg, "SendBtn")->click();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sim->WaitTxIdle();
    return ms;
  };
  OnNextModal([&](QWidget* dlg) {
    auto* list = Child<QListWidget>(dlg, "MemoryListBox");
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    seen.received = Items(list);
    seen.cleanMs = timedSend(dlg);
    std::string write;
    for (const std::string& l : sim->Lines())
      if (write.empty() && (l.rfind("*SR", 0) == 0 || l.rfind("*XSR", 0) == 0)) write = l.substr(0, l.find_first_of("0123456789"));
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.lineFault = cvsim::Faults::LineFault::LoseXon;
      f.lineFaultPrefix = write;
      f.lineFaultAtLine = 50;
    });
    seen.faultMs = timedSend(dlg);
    for (const std::string& l : sim->Lines())
      if (!write.empty() && l.rfind(write, 0) == 0) ++seen.stored;
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    seen.receivedAgain = Items(list);
    Child<QPushButton>(dlg, "CloseBtn")->click();
  });
  w->EditMemBtn->click();

  EXPECT_EQ(Warnings(), "");
  EXPECT_EQ(seen.stored, 99) << "a write sent twice or left out";
  EXPECT_EQ(seen.receivedAgain, seen.received);
  RecordProperty("cleanMs", std::to_string(static_cast<int>(seen.cleanMs)));
  RecordProperty("faultMs", std::to_string(static_cast<int>(seen.faultMs)));
  EXPECT_LT(seen.faultMs - seen.cleanMs, 3000.0) << "clean " << seen.cleanMs << " ms";
}

// The traffic of one transfer: what the meter was sent while `click` ran.
struct TransferLines {
  std::string name;
  std::vector<std::string> lines;
};

// The read-back of a memory write ("*SR0c…" is read back by "*?SR0c", "*XSR0c…" by "*?XSR0c");
// empty for a line that writes no memory.
std::string ReadBackOf(const std::string& line) {
  for (const char* lead : {"*XSR", "*SR"})
    if (line.rfind(lead, 0) == 0) return "*?" + line.substr(1, std::strlen(lead) + 1);
  return {};
}

bool MemoryLine(const std::string& line) {
  return !ReadBackOf(line).empty() || line.rfind("*?SR", 0) == 0 || line.rfind("*?XSR", 0) == 0;
}

// On a clean line every transfer of the family (the plans' Receive, Send and Save, the memories'
// Receive and Send All, the logger's names and download) asks each record it keeps once, tells no spoiled line, and reads back
// every memory it writes; a plan Send reads back every plan it wrote, as "Sending successful" says.
// The meter's word that a plan slot is empty is asked twice by rule: one byte the cable adds to the
// query brings it.
TEST_P(FamilyOnDefaultSim, OnACleanLineEveryTransferAsksEachValueOnceAndReadsEveryWriteBack) {
  std::vector<TransferLines> transfers;
  std::set<std::string> emptySlots;
  const auto run = [&](const char* name, QWidget* dlg, const char* button) {
    sim->WaitTxIdle();
    sim->ClearTraffic();
    Child<QPushButton>(dlg, button)->click();
    sim->WaitTxIdle();
    transfers.push_back({name, sim->Lines()});
  };
  OnNextModal([&](QWidget* dlg) {
    run("plan Receive", dlg, "ReceiveBtn");
    const QStringList plans = Items(Child<QListWidget>(dlg, "ChanPlanListBox"));
    for (int i = 0; i < plans.size(); ++i)
      if (plans[i] == "-empty-") emptySlots.insert(QString::asprintf("*?JI%02X", i).toStdString());
    run("plan Send", dlg, "SendBtn");
    // A Save reads the channels a Receive left on the meter.
    Child<QPushButton>(dlg, "ReceiveBtn")->click();
    ChooseFile(home.filePath("clean.pro"));
    run("plan Save", dlg, "SaveBtn");
    Child<QPushButton>(dlg, "CloseBtn")->click();
  });
  w->EditChBtn->click();
  OnNextModal([&](QWidget* dlg) {
    run("memory Receive", dlg, "ReceiveBtn");
    run("Send All", dlg, "SendBtn");
    Child<QPushButton>(dlg, "CloseBtn")->click();
  });
  w->EditMemBtn->click();
  // The logger's test point names, then every value of every ticked test point and memory; no
  // printer, so the download opens no sheet.
  cv::SetInstalledPrinterCount(0);
  const bool logger = !w->DataLogBtn->isHidden() && w->DataLogBtn->isEnabled();
  if (logger) {
    OnNextModal([&](QWidget* dlg) {
      run("logger names", dlg, "ReceiveNamesBtn");
      run("logger download", dlg, "ReceiveDataBtn");
      Child<QPushButton>(dlg, "CloseDataLogBtn")->click();
    });
    w->DataLogBtn->click();
  }
  cv::SetInstalledPrinterCount(-1);

  EXPECT_EQ(Warnings(), "");
  const QStringList log = LogLines(*w);
  EXPECT_EQ(log.filter("spoiled").join('\n').toStdString(), "");
  EXPECT_TRUE(QFile::exists(home.filePath("clean.pro")));
  EXPECT_EQ(log.filter("Sending successful").size(), 1) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter("DataLogger done").size(), logger ? 1 : 0) << log.join('\n').toStdString();
  for (const TransferLines& t : transfers) {
    SCOPED_TRACE(t.name);
    // A family whose Receive reads every channel leaves its Save nothing to read.
    if (t.name != "plan Save") {
      EXPECT_FALSE(t.lines.empty());
    }
    std::vector<std::string> twice;
    std::string unread;
    int writes = 0;
    for (size_t i = 0; i < t.lines.size(); ++i) {
      const std::string& line = t.lines[i];
      const bool record = std::regex_search(line, std::regex(R"(^\*\?(JI|CI|X?SR|DL|TP))"));
      if (record && !emptySlots.count(line) && i + 1 < t.lines.size() && t.lines[i + 1] == line)
        twice.push_back(line);
      const std::string back = ReadBackOf(line);
      if (back.empty()) continue;
      ++writes;
      // The write's read-back is the next memory line.
      size_t next = i + 1;
      while (next < t.lines.size() && !MemoryLine(t.lines[next])) ++next;
      if (next == t.lines.size() || QString::fromStdString(t.lines[next]).compare(QString::fromStdString(back), Qt::CaseInsensitive) != 0) unread += line.substr(0, back.size() - 1) + " ";
    }
    EXPECT_EQ(twice, std::vector<std::string>{}) << "asked twice in a row";
    EXPECT_EQ(unread, "") << "written, not read back";
    if (t.name == "Send All") {
      EXPECT_EQ(writes, 99);
    }
    // Every value of the download asked once, not only once in a row.
    if (t.name == "logger download") {
      std::set<std::string> values;
      size_t asks = 0;
      for (const std::string& line : t.lines)
        if (line.rfind("*?DL", 0) == 0) {
          ++asks;
          values.insert(line);
        }
      EXPECT_GT(asks, 0u);
      EXPECT_EQ(values.size(), asks);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyOnDefaultSim, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.profile); });

}  // namespace

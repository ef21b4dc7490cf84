// A screen reader's press during a tool's run does what a click does: the tool's Stop acts, and
// every other control of every window of the program refuses, whatever it is (a button, a box, a
// list, a field, a menu item), in the windows hidden too (the text editor, made once and hidden
// once used). Each row runs a kind of tool from the main window on the CORVANE-3 plug-in and its
// simulated meter, once with nobody at the keyboard and once with a reader pressing every
// accessible action, value, text and list of every window from inside a wait of the run, as the
// accessibility bus's requests reach the program; the meter slowed at that line so that the wait
// serves the window. The run ends whole (the meter got the same lines, the log says the same, the
// same boxes), no window opens, and the tool closes after it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "About.h"
#include "AccessiblePresses.h"
#include "AppServices.h"
#include "HeldInput.h"
#include "MainWindowOnCom3.h"
#include "Mainform.h"
#include "PressGate.h"
#include "Scratchpad.h"
#include "Simulator.h"
#include "ToolButtons.h"

namespace access_presses {

struct ToolRun {
  const char* name;
  QPushButton* TMainForm::*tool;
  const char* start;  // the tool's button that starts the run
  const char* close;  // the tool's Close, off while the run goes
  // The reader presses once the meter has received the `at`th line starting with `prefix`.
  const char* prefix;
  int at;
  void (*before)(QDialog&) = nullptr;  // a step of the tool's before the run, with nobody pressing
};

void Type(QDialog& tool, const char* field, const char* text) {
  auto* edit = tool.findChild<QLineEdit*>(field);
  ASSERT_NE(edit, nullptr) << field;
  edit->setText(text);
  // Leaving the field stores it, as a person's Tab does.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &out);
}

const ToolRun kRuns[] = {
    {"Sweep", &TMainForm::SpectrumBtn, "StartBtn", "CloseBtn", "*FR", 3,
     [](QDialog& tool) {
       Type(tool, "InitialFreqEdit", "1165");
       Type(tool, "FinalFreqEdit", "1170");
     }},
    {"MemorySendAll", &TMainForm::EditMemBtn, "SendBtn", "CloseBtn", "*SR", 3,
     [](QDialog& tool) { tool.findChild<QAbstractButton*>("ReceiveBtn")->click(); }},
    {"LoggerReceiveData", &TMainForm::DataLogBtn, "ReceiveDataBtn", "CloseDataLogBtn", "*", 8},
};

struct Outcome {
  std::vector<std::string> lines;
  QStringList log, boxes, opened;
  bool started = false, ended = false, pressedInRun = false;
  int given = 0;
};

class AccessiblePresses : public MainWindowOnCom3<::testing::TestWithParam<ToolRun>> {
 protected:
  void SetUp() override {
    QAccessible::setActive(true);
    ASSERT_NO_FATAL_FAILURE(DetectOnCom3("Cv3Tools", "corvane3"));
    // As the program's start makes them: the editor once, hidden again after its first use.
    about = std::make_unique<TAboutBox>();
    editor = std::make_unique<TScratchPad>();
    editor->show();
    cvtest::DrainEvents();
    editor->hide();
  }
  void TearDown() override {
    editor.reset();
    about.reset();
    MainWindowOnCom3::TearDown();
  }
  std::unique_ptr<TAboutBox> about;
  std::unique_ptr<TScratchPad> editor;
  bool editorPressed = false;

  // Opens the tool, runs its step before, starts the run with a click and, when `press`, has the
  // reader press everything at the given line; then closes the tool with its Close.
  Outcome Run(bool press) {
    const ToolRun& t = GetParam();
    Outcome out;
    sim->WaitTxIdle();
    sim->ClearTraffic();
    prompter.shown.clear();
    const int logBefore = static_cast<int>(LogLines(*w).size());
    std::unique_ptr<cvtest::NewWindows> windows;
    QTimer::singleShot(0, w.get(), [&] {
      QPointer<QDialog> tool = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(tool, nullptr);
      cvtest::DrainEvents();
      if (t.before) {
        t.before(*tool);
        sim->WaitTxIdle();
        sim->ClearTraffic();
        prompter.shown.clear();
      }
      QPointer<QAbstractButton> start = tool->findChild<QAbstractButton*>(t.start);
      QPointer<QAbstractButton> close = tool->findChild<QAbstractButton*>(t.close);
      ASSERT_TRUE(start && close && start->isEnabled() && close->isEnabled());
      std::vector<QPointer<QWidget>> known{tool.data(), w.get()};
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) known.emplace_back(top);
      windows = std::make_unique<cvtest::NewWindows>(known);
      if (press) {
        // The reader's requests come from another thread (the bus's), served where the program
        // lets events run: here, the wait on the slowed line.
        const std::string prefix = t.prefix;
        auto left = std::make_shared<std::atomic<int>>(t.at);
        sim->OnLine([this, tool, close, prefix, left, &out](const std::string& line) {
          if (line.rfind(prefix, 0) != 0 || --*left != 0) return;
          QMetaObject::invokeMethod(
              tool,
              [this, close, &out] {
                out.pressedInRun = close && !close->isEnabled();
                const std::vector<QAccessible::Id> ids = cvtest::PressableEverywhere();
                editorPressed = cvtest::Holds(ids, editor->FileOpenItem);
                out.given = cvtest::PressAll(ids, [](QObject* o) { return cvtest::StopsTheRun(o); });
              },
              Qt::QueuedConnection);
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
        });
      }
      // The run's start turns Close off: seen as it happens, since no timer runs inside the run.
      class Started : public QObject {
       public:
        explicit Started(bool& started) : started(started) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
          if (event->type() == QEvent::EnabledChange && !static_cast<QWidget*>(watched)->isEnabled()) started = true;
          return false;
        }
        bool& started;
      };
      auto* seen = new Started(out.started);
      seen->setParent(close.data());
      close->installEventFilter(seen);
      cvtest::QueueClick(start);
      auto* watch = new QTimer(tool);
      watch->setInterval(5);
      QElapsedTimer clock;
      clock.start();
      QObject::connect(watch, &QTimer::timeout, tool, [&, watch, tool, close, clock] {
        if (!close->isEnabled()) out.started = true;
        const bool over = out.started && close->isEnabled();
        if (!over && clock.elapsed() < 120000) return;
        watch->stop();
        out.ended = over;
        sim->OnLine({});
        cvtest::DrainEvents();
        cvtest::QueueClick(close);
      });
      watch->start();
    });
    (w.get()->*t.tool)->click();
    if (windows) out.opened = windows->opened;
    windows.reset();
    // A wake line where the slowed line kept the meter long is the port's, not the run's.
    out.lines = sim->LinesButWakes();
    out.log = LogLines(*w).mid(logBefore);
    for (const auto& box : prompter.shown) out.boxes << box.text;
    return out;
  }
};

TEST_P(AccessiblePresses, NothingButStopActsDuringTheRunAndTheRunEndsWhole) {
  const Outcome quiet = Run(false);
  ASSERT_TRUE(quiet.started && quiet.ended);
  ASSERT_FALSE(quiet.lines.empty());
  w->UpdateTools();
  const Outcome pressed = Run(true);
  EXPECT_TRUE(pressed.pressedInRun) << "the presses came outside the run";
  EXPECT_TRUE(editorPressed) << "the hidden editor's menu was not pressed";
  EXPECT_GT(pressed.given, 20) << "the reader found little to press";
  EXPECT_TRUE(pressed.started && pressed.ended) << "the run did not end";
  EXPECT_TRUE(pressed.opened.empty()) << pressed.opened.join(", ").toStdString();
  EXPECT_EQ(pressed.lines, quiet.lines) << "the meter got other lines than the run's";
  EXPECT_EQ(pressed.log.join('\n').toStdString(), quiet.log.join('\n').toStdString());
  EXPECT_EQ(pressed.boxes, quiet.boxes);
  // The program answers after it: the tool closed with its Close, and the main window is whole.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(w->isVisible());
  w->UpdateTools();
  EXPECT_TRUE(w->HelpButton->isEnabled() && w->HelpAboutItem->isEnabled() && w->DetectBtn->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cv3, AccessiblePresses, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ToolRun>& info) { return std::string(info.param.name); });

}  // namespace access_presses

namespace access_presses {

// The monitor asks the meter over and over while it is open: a reader pressing everything of it
// and of the main window inside one of its waits changes nothing it asks (no other channel,
// frequency, standard or measure), opens nothing, and the monitor closes with its Close after.
class MonitorPresses : public MainWindowOnCom3<> {
 protected:
  void SetUp() override {
    QAccessible::setActive(true);
    ASSERT_NO_FATAL_FAILURE(DetectOnCom3("Cv3Tools", "corvane3"));
  }

  struct Polled {
    std::set<std::string> lines;
    QStringList opened, boxes, log;
    int given = 0;
  };

  Polled Poll(bool press) {
    Polled out;
    sim->WaitTxIdle();
    sim->ClearTraffic();
    prompter.shown.clear();
    const int logBefore = static_cast<int>(LogLines(*w).size());
    auto lines = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<cvtest::NewWindows> windows;
    QTimer::singleShot(0, w.get(), [&, lines] {
      QPointer<QDialog> tool = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(tool, nullptr);
      cvtest::DrainEvents();
      std::vector<QPointer<QWidget>> known{tool.data(), w.get()};
      windows = std::make_unique<cvtest::NewWindows>(known);
      sim->OnLine([this, tool, press, lines, &out](const std::string&) {
        if (++*lines != 6 || !press) return;
        QMetaObject::invokeMethod(
            tool,
            [this, tool, &out] {
              std::vector<QAccessible::Id> ids = cvtest::Pressable(tool);
              const std::vector<QAccessible::Id> main = cvtest::Pressable(w.get());
              ids.insert(ids.end(), main.begin(), main.end());
              // Typing shows in a field during a poll as a person's does; what it would tune to
              // is the person's to give.
              out.given = cvtest::PressAll(ids, [](QObject* o) { return qobject_cast<QLineEdit*>(o) != nullptr; });
            },
            Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      });
      auto* watch = new QTimer(tool);
      QElapsedTimer clock;
      clock.start();
      QObject::connect(watch, &QTimer::timeout, tool, [this, watch, tool, lines, clock] {
        if (*lines < 20 && clock.elapsed() < 60000) return;
        watch->stop();
        sim->OnLine({});
        cvtest::QueueClick(tool->findChild<QAbstractButton*>("CloseBtn"));
      });
      watch->start(5);
    });
    w->MonitorBtn->click();
    if (windows) out.opened = windows->opened;
    windows.reset();
    for (const std::string& line : sim->Lines()) out.lines.insert(line);
    for (const auto& box : prompter.shown) out.boxes << box.text;
    out.log = LogLines(*w).mid(logBefore);
    return out;
  }
};

TEST_F(MonitorPresses, NothingActsInsideItsWaitsAndItClosesAfter) {
  const Polled quiet = Poll(false);
  ASSERT_FALSE(quiet.lines.empty());
  w->UpdateTools();
  const Polled pressed = Poll(true);
  EXPECT_GT(pressed.given, 50);
  EXPECT_TRUE(pressed.opened.empty()) << pressed.opened.join(", ").toStdString();
  for (const std::string& line : pressed.lines) EXPECT_TRUE(quiet.lines.count(line)) << "asked anew: " << line;
  EXPECT_EQ(pressed.boxes, quiet.boxes);
  EXPECT_EQ(pressed.log.join('\n').toStdString(), quiet.log.join('\n').toStdString());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the monitor stayed";
}

}  // namespace access_presses

namespace access_presses {

// A modal box at rest holds a reader's press on the windows under it as it holds a click: with the
// About box over the main window, Detect, a tool's button and its menu item pressed do nothing
// (no search, no tool beside the box); the box's own OK acts.
class UnderAModalBox : public MainWindowOnCom3<> {
 protected:
  void SetUp() override {
    QAccessible::setActive(true);
    ASSERT_NO_FATAL_FAILURE(DetectOnCom3("Cv3Tools", "corvane3"));
  }
};

TEST_F(UnderAModalBox, TheAboutBoxHoldsEveryPressOnTheMainWindow) {
  TAboutBox about;
  // The box has no title bar: a reader meets it by the product name it shows.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&about)->text(QAccessible::Name),
            about.findChild<QLabel*>("ProductName")->text());
  EXPECT_FALSE(about.findChild<QLabel*>("ProductName")->text().isEmpty());
  sim->WaitTxIdle();
  sim->ClearTraffic();
  const QStringList logBefore = LogLines(*w);
  bool boxUp = false, closedByOk = false;
  std::unique_ptr<cvtest::NewWindows> windows;
  QTimer::singleShot(0, w.get(), [&] {
    boxUp = QApplication::activeModalWidget() == &about;
    windows = std::make_unique<cvtest::NewWindows>(std::vector<QPointer<QWidget>>{w.get(), &about});
    for (QObject* control : std::vector<QObject*>{w->DetectBtn, w->SpectrumBtn, w->SpectrumMenu, w->FileEditor}) {
      QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
      ASSERT_TRUE(reader && reader->actionInterface());
      reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QElapsedTimer settle;
    settle.start();
    cvtest::RunEventsUntil([&] { return settle.elapsed() > 300; });
    QAccessible::queryAccessibleInterface(about.OKButton)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    closedByOk = cvtest::RunEventsUntil([&] { return !about.isVisible(); });
    if (!closedByOk) about.reject();
  });
  w->HelpAbout();
  EXPECT_TRUE(boxUp);
  EXPECT_TRUE(closedByOk) << "the box's own OK did not act";
  ASSERT_TRUE(windows);
  EXPECT_TRUE(windows->opened.empty()) << windows->opened.join(", ").toStdString();
  EXPECT_TRUE(sim->Lines().empty()) << "a search ran under the box";
  EXPECT_EQ(LogLines(*w), logBefore);
  EXPECT_NE(w->equipment, nullptr);
}

}  // namespace access_presses

namespace access_presses {

// Detect's tail: once the search has found the meter, the plug-in is loaded and asks the meter
// its tuner, with the window still locked. A click on the greyed Spectrum and on the button that
// read Stop, and a reader's press of both, made then, open nothing after it.
class DetectsTail : public MainWindowOnCom3<> {};

TEST_F(DetectsTail, WhatIsClickedOrPressedWhileThePlugInLoadsIsDropped) {
  QAccessible::setActive(true);
  ASSERT_NO_FATAL_FAILURE(DetectOnCom3("Cv3Tools", "corvane3"));
  std::atomic<bool> fired{false}, served{false};
  sim->OnLine([&](const std::string& line) {
    if (line.rfind("*?I20A0106A002", 0) != 0 || fired.exchange(true)) return;
    QMetaObject::invokeMethod(
        w.get(),
        [&] {
          served = true;
          for (QWidget* b : {static_cast<QWidget*>(w->SpectrumBtn), static_cast<QWidget*>(w->SelectBtn)}) {
            cvtest::QueueClick(b);
            QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
          }
        },
        Qt::QueuedConnection);
  });
  cvtest::NewWindows windows({w.get()});
  w->DetectBtnClick();
  cvtest::DrainEvents();
  sim->OnLine({});
  ASSERT_TRUE(fired) << "the plug-in did not ask the tuner";
  EXPECT_TRUE(served);
  EXPECT_NE(w->equipment, nullptr);
  EXPECT_TRUE(windows.opened.empty()) << windows.opened.join(", ").toStdString();
  EXPECT_EQ(w->SelectBtn->text(), "Select");
  EXPECT_TRUE(w->SelectBtn->isEnabled() && w->SpectrumBtn->isEnabled());
}

}  // namespace access_presses

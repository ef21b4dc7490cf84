// A seeded storm of input during a transfer of each family, run from the main window on the
// family's plug-in and its healthy simulated meter: clicks on every control of the tool and of
// the main window (Detect and the language menu among them), Enter, Esc and the close boxes, at
// random moments while the transfer runs. The transfer ends as it does with nobody at the
// keyboard (the meter gets the same lines, the log says the same), no window goes while its work
// runs, the plug-in stays loaded, and nothing crashes (the suite runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "AppServices.h"
#include "ControlsOff.h"
#include "HeldInput.h"
#include "MainWindowOnCom3.h"
#include "Mainform.h"
#include "Simulator.h"
#include "ToolButtons.h"
#include "Xr9Images.h"
#include "Xr9Profile.h"

namespace {

struct Transfer {
  const char* name;
  const char* plugin;
  const char* profile;
  QPushButton* TMainForm::*tool;  // the main window's button that opens the tool
  const char* start;              // the tool's button that starts the transfer (off while it runs)
  const char* close;              // the tool's Close
  // The transfer's waits let no input through (the window system holds it until the transfer
  // ends, which then ignores it): a click or Enter queued here would reach a control left on
  // where a person's is held, so only the controls that are off are clicked or given Enter.
  bool waitsHoldInput = false;
  // The meter's line paced at this rate (0: the link's own), what the meter holds for the
  // transfer, and a step of the tool's before it (a listing before a download), run with nobody
  // at the keyboard.
  int baud = 0;
  void (*stock)(cvsim::Simulator&) = nullptr;
  void (*before)(QDialog&) = nullptr;
};

// Three data-logger files of `bytes` bytes each, under names as long as the analyser lists: on a
// slow line every entry of a listing takes longer than a wait before the window is served.
void Xr9Files(cvsim::Simulator& sim, size_t bytes) {
  const auto image = cvsim::xr9img::DataLogFile(cvsim::xr9img::DenseDataLog(bytes));
  sim.WithProfile([&](cvsim::Profile& p) {
    auto& analyser = static_cast<cvsim::Xr9Profile&>(p);
    for (const char* name : {"FIRST_MEASUREMENTS_OF_THE_BLOCKA", "SECOND_MEASUREMENTS_OF_THE_BLOCK",
                             "THIRD_MEASUREMENTS_OF_THE_BLOCKC"})
      analyser.PutFile(10, name, std::string(image.begin(), image.end()));
  });
}

// The files listed and every one ticked, none saved (a second run would ask to replace them).
void Xr9ListAndTick(QDialog& tool) {
  tool.findChild<QAbstractButton*>("ListAllBtn")->click();
  if (auto* save = tool.findChild<QAbstractButton*>("SaveReceivedCheckBox"); save && save->isChecked()) save->click();
  auto* list = tool.findChild<QListWidget*>("FilesCheckList");
  ASSERT_TRUE(list && list->count() == 3);
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
}

// A memory Receive at its wire time: unpaced, a loaded machine ends it before the storm's first
// beat is handled.
const Transfer kTransfers[] = {
    {"Cv3Memories", "Cv3Tools", "corvane3", &TMainForm::EditMemBtn, "ReceiveBtn", "CloseBtn", false, 19200},
    {"Cv3Logger", "Cv3Tools", "corvane3", &TMainForm::DataLogBtn, "ReceiveDataBtn", "CloseDataLogBtn"},
    {"Cv4Memories", "Cv4Tools", "corvane4", &TMainForm::EditMemBtn, "ReceiveBtn", "CloseBtn", false, 19200},
    {"Cv4Logger", "Cv4Tools", "corvane4", &TMainForm::DataLogBtn, "ReceiveDataBtn", "CloseDataLogBtn"},
    {"PlenarMemories", "CvPlenar", "plenar", &TMainForm::EditMemBtn, "ReceiveBtn", "CloseBtn", false, 19200},
    {"Dv8Memories", "DV8Tools", "dv8", &TMainForm::EditMemBtn, "ReceiveBtn", "CloseBtn", false, 19200},
    {"Dv8Logger", "DV8Tools", "dv8", &TMainForm::DataLogBtn, "ReceiveDataBtn", "CloseDataLogBtn"},
    {"Cv2Memories", "Cv2Tools", "corvane2", &TMainForm::EditMemBtn, "ReceiveBtn", "CloseBtn", false, 19200},
    {"Xr9LoggerList", "XR9Tools", "xr9", &TMainForm::DataLogBtn, "ListAllBtn", "CloseBtn", true, 2400,
     [](cvsim::Simulator& sim) { Xr9Files(sim, 2000); }},
    {"Xr9LoggerDownload", "XR9Tools", "xr9", &TMainForm::DataLogBtn, "ReceiveFileBtn", "CloseBtn", true, 0,
     [](cvsim::Simulator& sim) { Xr9Files(sim, 120000); }, Xr9ListAndTick},
};

// The controls a person can click in `window`: every button, list, field and box on screen, on or
// off, but for those made to stop a run (Cancel, Stop), which act by design. A window opened over
// it (the tool over the main window) has controls of its own, not the window's.
std::vector<QPointer<QWidget>> Clickable(QWidget* window) {
  std::vector<QPointer<QWidget>> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != window) continue;
    const QString name = w->objectName();
    if (name.contains("Cancel", Qt::CaseInsensitive) || name.contains("Stop", Qt::CaseInsensitive)) continue;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
      out.emplace_back(w);
  }
  return out;
}

bool StopsARun(QWidget* w) {
  return w && (w->objectName().contains("Cancel", Qt::CaseInsensitive) ||
               w->objectName().contains("Stop", Qt::CaseInsensitive));
}

// The storm: a thread beats at random moments (1-4 ms apart); each beat, handled where the
// program lets events run, gives one piece of input chosen by the seeded generator, queued to its
// window as the window system gives it, only while the tool's transfer runs.
class Storm : public QObject {
 public:
  Storm(TMainForm& main, QDialog& tool, QAbstractButton& start, unsigned seed, bool waitsHoldInput)
      : main(&main), tool(&tool), start(&start), waitsHoldInput(waitsHoldInput), pick(seed),
        beatSeed(seed * 7919u + 1u) {
    toolControls = Clickable(&tool);
    mainControls = Clickable(&main);
    beat = std::thread([this] {
      std::mt19937 r(beatSeed);
      while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + r() % 4));
        QCoreApplication::postEvent(this, new QEvent(kBeat));
      }
    });
  }
  ~Storm() override { Stop(); }
  void Stop() {
    stopping = true;
    if (beat.joinable()) beat.join();
    QCoreApplication::removePostedEvents(this);
  }
  int given = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kBeat) return QObject::event(e);
    // Before the transfer has started and after it has ended, the person waits.
    if (!tool || !start || start->isEnabled() || !tool->isVisible()) return true;
    Give();
    return true;
  }

 private:
  static constexpr QEvent::Type kBeat = static_cast<QEvent::Type>(QEvent::User + 87);

  void Give() {
    ++given;
    const quint64 now = cv::InputClockNow();
    const int r = static_cast<int>(pick() % 100);
    auto any = [this](const std::vector<QPointer<QWidget>>& list) -> QWidget* {
      if (list.empty()) return nullptr;
      return list[pick() % list.size()];
    };
    if (r < 45) {
      QWidget* w = any(toolControls);
      if (w && !(waitsHoldInput && w->isEnabled())) cvtest::QueueClick(w, {}, now);
    } else if (r < 65) {
      if (QWidget* w = any(mainControls)) cvtest::QueueClick(w, {}, now);
    } else if (r < 70) {
      cvtest::QueueClick(main->DetectBtn, {}, now);
    } else if (r < 75) {
      // The language menu's title, then one of its items where the menu would open.
      QMenuBar* bar = main->menuBar();
      const QRect title = bar->actionGeometry(main->Language1->menuAction());
      if (title.isValid()) cvtest::QueueClick(bar, title.center(), now);
    } else if (r < 83) {
      // Enter presses the focused or default button: one made to stop the run acts by design.
      // The key goes to the control that has the focus in the tool's window.
      QWidget* focused = tool->focusWidget();
      if (!StopsARun(focused) && !(waitsHoldInput && focused && focused->isEnabled()))
        cvtest::QueueKey(tool, Qt::Key_Return, Qt::NoModifier, now);
    } else if (r < 91) {
      cvtest::QueueKey(tool, Qt::Key_Escape, Qt::NoModifier, now);
    } else if (r < 97) {
      cvtest::GiveCloseRequest(tool);
    } else {
      cvtest::GiveCloseRequest(main);
    }
  }

  QPointer<TMainForm> main;
  QPointer<QDialog> tool;
  QPointer<QAbstractButton> start;
  bool waitsHoldInput;
  std::vector<QPointer<QWidget>> toolControls, mainControls;
  std::mt19937 pick;
  unsigned beatSeed;
  std::atomic<bool> stopping{false};
  std::thread beat;
};

// The lines of the transfer the meter got, without the port's wake lines: the simulated meter
// shares the loaded machine with the program, and on two busy cores it may begin an answer later
// than the time the port learned from it, which the port rightly wakes. A wake asks nothing of the
// meter and acts on nothing; what the person's input could cause is any other line.
std::vector<std::string> TransferLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines)
    if (line != "*") out.push_back(line);
  return out;
}

// What one transfer left: the lines the meter got, the main window's log lines it added, the
// boxes, and what went wrong on the way.
struct Outcome {
  std::vector<std::string> lines;
  QStringList log;
  QStringList boxes;
  bool started = false, ended = false;
  bool hiddenWhileRunning = false, mainHidden = false;
  int given = 0;
};

class InputStorm : public MainWindowOnCom3<::testing::TestWithParam<Transfer>> {
 protected:
  void SetUp() override {
    cvsim::SimOptions line;
    line.baud = GetParam().baud;
    ASSERT_NO_FATAL_FAILURE(DetectOnCom3(GetParam().plugin, GetParam().profile, line));
    if (GetParam().stock) GetParam().stock(*sim);
  }

  // Opens the tool, starts its transfer with a click and, with `seed`, storms it until it has
  // ended; then closes the tool with its Close.
  Outcome Run(unsigned seed) {
    const Transfer& t = GetParam();
    Outcome out;
    sim->WaitTxIdle();
    sim->ClearTraffic();
    prompter.shown.clear();
    const int logBefore = static_cast<int>(LogLines(*w).size());
    // The transfer's start (its button goes off), and hide events of the tool while its transfer
    // runs, and of the main window.
    class HideWatch : public QObject {
     public:
      HideWatch(Outcome& out, QAbstractButton*& start) : out(out), start(start) {}
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && watched == start && !start->isEnabled()) out.started = true;
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
          if (watched->objectName() == "MainForm") out.mainHidden = true;
          else if (start && !start->isEnabled()) out.hiddenWhileRunning = true;
        }
        return false;
      }
      Outcome& out;
      QAbstractButton*& start;
    };
    QAbstractButton* start = nullptr;
    HideWatch hides(out, start);
    std::unique_ptr<Storm> storm;
    QTimer::singleShot(0, w.get(), [&] {
      auto* tool = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(tool, nullptr);
      // A person clicks a window the window system has placed: its place on the screen, which a
      // click's release is mapped by, comes in events of its own after the show.
      cvtest::DrainEvents();
      if (t.before) {
        t.before(*tool);
        sim->WaitTxIdle();
        sim->ClearTraffic();
      }
      start = tool->findChild<QAbstractButton*>(t.start);
      auto* close = tool->findChild<QAbstractButton*>(t.close);
      ASSERT_TRUE(start && close);
      ASSERT_TRUE(start->isEnabled());
      tool->installEventFilter(&hides);
      start->installEventFilter(&hides);
      w->installEventFilter(&hides);
      if (seed) storm = std::make_unique<Storm>(*w, *tool, *start, seed, t.waitsHoldInput);
      cvtest::QueueClick(start);
      // Runs from the tool's own event loop: the transfer has ended once its button is back.
      auto* watch = new QTimer(tool);
      watch->setInterval(5);
      QElapsedTimer clock;
      clock.start();
      QObject::connect(watch, &QTimer::timeout, tool, [&, watch, tool, close, clock] {
        const bool over = out.started && start->isEnabled();
        if (!over && clock.elapsed() < 120000) return;
        watch->stop();
        out.ended = over;
        if (storm) {
          storm->Stop();
          out.given = storm->given;
        }
        cvtest::DrainEvents();
        tool->removeEventFilter(&hides);
        start->removeEventFilter(&hides);
        cvtest::QueueClick(close);
      });
      watch->start();
    });
    (w.get()->*t.tool)->click();
    w->removeEventFilter(&hides);
    storm.reset();
    out.lines = TransferLines(sim->Lines());
    out.log = LogLines(*w).mid(logBefore);
    for (const auto& box : prompter.shown) out.boxes << box.text;
    return out;
  }

};

TEST_P(InputStorm, NothingActsDuringAHealthyTransferAndNoWindowGoesUnderIt) {
  const Outcome quiet = Run(0);
  ASSERT_TRUE(quiet.started && quiet.ended);
  ASSERT_FALSE(quiet.lines.empty());
  TEquip* const bound = w->equipment;
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    w->UpdateTools();
    const Outcome stormed = Run(seed);
    EXPECT_TRUE(stormed.started && stormed.ended) << "the transfer did not end";
    EXPECT_GT(stormed.given, 0) << "no input came during the transfer";
    EXPECT_FALSE(stormed.hiddenWhileRunning) << "the tool's window went while its transfer ran";
    EXPECT_FALSE(stormed.mainHidden) << "the main window went while a tool ran";
    EXPECT_EQ(stormed.lines, quiet.lines) << "the meter got other lines than the transfer's";
    EXPECT_EQ(stormed.log.join('\n').toStdString(), quiet.log.join('\n').toStdString());
    EXPECT_EQ(stormed.boxes, quiet.boxes);
    EXPECT_EQ(w->equipment, bound) << "the plug-in was bound again";
    EXPECT_TRUE(w->library.IsLoaded());
    EXPECT_TRUE(w->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Families, InputStorm, ::testing::ValuesIn(kTransfers),
                         [](const ::testing::TestParamInfo<Transfer>& info) { return std::string(info.param.name); });

}  // namespace

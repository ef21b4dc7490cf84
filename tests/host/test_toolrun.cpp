// A tool of the plug-in running from the main window: its code is on the stack until its launcher
// returns, so nothing frees, reloads or replaces the plug-in meanwhile, whatever reaches the main
// window (Detect, Select, a language item, Exit, another tool), and the program does not end under it.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccessiblePresses.h"
#include "AppServices.h"
#include "ConsoleWindow.h"
#include "HeldInput.h"
#include "MainWindowOnCom3.h"
#include "ReaderHears.h"
#include "Mainform.h"
#include "ScreenRoom.h"
#include "Simulator.h"
#include "ToolButtons.h"

namespace {

class ToolRun : public MainWindowOnCom3<> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(DetectOnCom3("Cv3Tools", "corvane3")); }
};

// A screen reader hears Detect's search as it goes (the step its status line shows), not only the
// line it ends on once the window is back; the status line is empty again after it.
TEST_F(ToolRun, AReaderHearsDetectsSearchAsItGoes) {
  cvtest::ReaderHears heard(w->EditButton);
  w->DetectBtnClick();
  ASSERT_NE(w->equipment, nullptr);
  QStringList during;
  for (const auto& t : heard.told)
    if (!t.controlOn && t.window == w.get()) during << t.text;
  ASSERT_FALSE(during.isEmpty()) << "nothing was heard while the search ran";
  EXPECT_EQ(during[0], "Searching equipment...");
  ASSERT_FALSE(heard.told.empty());
  EXPECT_TRUE(heard.told.back().controlOn);
  EXPECT_TRUE(w->StatusLine->currentMessage().isEmpty()) << w->StatusLine->currentMessage().toStdString();
}

// The data logger's download serves the window between its exchanges. What reaches the main
// window there (the window system's input, or a call another thread posted): the main window's
// Detect, Select, language items, Exit and tools are off, and Detect, Select, a language item and
// Exit reached all the same (a path that ignores a control's state) leave the plug-in, its
// equipment and the language as they are: the download ends whole, and the logger's own Close
// ends it.
TEST_F(ToolRun, NothingFreesOrReloadsThePluginUnderARunningTool) {
  TEquip* const bound = w->equipment;
  const int language = w->languageIndex;
  std::vector<bool> languagesBefore;
  for (QAction* a : w->LanguageItems) languagesBefore.push_back(a->isEnabled());
  struct Seen {
    bool asked = false;
    std::vector<bool> tools;
    bool detect = true, select = true, exitButton = true, exitItem = true, languages = true;
  } seen;
  QTimer::singleShot(0, w.get(), [&] {
    QWidget* logger = QApplication::activeModalWidget();
    ASSERT_NE(logger, nullptr);
    auto* data = logger->findChild<QPushButton*>("ReceiveDataBtn");
    auto* close = logger->findChild<QPushButton*>("CloseDataLogBtn");
    ASSERT_TRUE(data && close);
    // Posted from the simulator's thread as the meter takes the fifth value query: the call is
    // delivered where the download next serves the window.
    auto asked = std::make_shared<std::atomic<int>>(0);
    sim->OnLine([&, asked, data, close](const std::string& line) {
      if (line.rfind("*?DL", 0) != 0 || ++*asked != 5) return;
      QMetaObject::invokeMethod(
          w.get(),
          [&, data, close] {
            seen.asked = true;
            seen.tools = ToolButtonsEnabled(*w);
            seen.detect = w->DetectBtn->isEnabled();
            seen.select = w->SelectBtn->isEnabled();
            seen.exitButton = w->ExitButton->isEnabled();
            seen.exitItem = w->FileExitItem->isEnabled();
            seen.languages = false;
            for (QAction* a : w->LanguageItems) seen.languages = seen.languages || a->isEnabled();
            w->DetectBtnClick();
            w->SelectBtnClick();
            w->LanguageItems[(language + 1) % 5]->trigger();
            w->close();
            // Once the download has ended, the logger's Close.
            auto* after = new QTimer(close);
            after->setInterval(5);
            QObject::connect(after, &QTimer::timeout, close, [after, data, close] {
              if (!data->isEnabled()) return;
              after->stop();
              cvtest::QueueClick(close);
            });
            after->start();
          },
          Qt::QueuedConnection);
    });
    cvtest::QueueClick(data);
  });
  w->DataLogBtn->click();
  sim->OnLine({});
  ASSERT_TRUE(seen.asked) << "the download never served the window";
  EXPECT_EQ(seen.tools, std::vector<bool>(8, false));
  EXPECT_FALSE(seen.detect);
  EXPECT_FALSE(seen.select);
  EXPECT_FALSE(seen.exitButton);
  EXPECT_FALSE(seen.exitItem);
  EXPECT_FALSE(seen.languages);
  const QStringList log = LogLines(*w);
  EXPECT_FALSE(log.contains("Freeing library...")) << log.join('\n').toStdString();
  EXPECT_EQ(log.count("Searching equipment..."), 1) << "a detection ran under the tool";
  EXPECT_TRUE(log.contains("DataLogger done")) << log.join('\n').toStdString();
  EXPECT_EQ(w->equipment, bound);
  EXPECT_TRUE(w->library.IsLoaded());
  EXPECT_EQ(w->languageIndex, language);
  EXPECT_TRUE(w->LanguageItems[language]->isChecked());
  EXPECT_TRUE(w->isVisible()) << "the program ended under the running tool";
  // Once the tool has returned, everything is back.
  w->UpdateTools();
  EXPECT_TRUE(w->DetectBtn->isEnabled());
  EXPECT_TRUE(w->ExitButton->isEnabled());
  EXPECT_TRUE(w->DataLogBtn->isEnabled());
  std::vector<bool> languagesAfter;
  for (QAction* a : w->LanguageItems) languagesAfter.push_back(a->isEnabled());
  EXPECT_EQ(languagesAfter, languagesBefore);
}

}  // namespace

// One tool at a time. While a tool is open (the editor, the CSV viewer, the terminal or one of the
// plug-in's), every other tool's button and menu item is off, and each refuses whatever reaches
// it: the accessible press a screen reader gives (a modal window does not hold it back) and a call
// of its handler. Nothing opens inside the open tool, and it closes with one closing line.
namespace {
struct Opener {
  const char* name;
  std::function<void(TMainForm&)> open;
};

// The open tool's window: the modal dialog, or the terminal's console.
QWidget* OpenToolWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<cv::ConsoleWindow*>(top) && top->isVisible()) return top;
  return nullptr;
}

void PressAccessibly(QObject* control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  ASSERT_NE(iface, nullptr);
  ASSERT_NE(iface->actionInterface(), nullptr);
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A menu item pressed through its menu's accessible tree, as a screen reader reaches it.
void PressItemAccessibly(QAction* item) {
  for (QObject* holder : item->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(holder);
    if (!menu) continue;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(tree, nullptr);
    for (int i = 0; i < tree->childCount(); ++i) {
      QAccessibleInterface* child = tree->child(i);
      if (child && child->object() == item && child->actionInterface()) {
        child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return;
      }
    }
  }
  ADD_FAILURE() << item->text().toStdString() << " is in no menu's accessible tree";
}
}  // namespace

// Opening a tool turns the main window's controls off in one pass: the focus moves once, from the
// tool's button to where it falls, and is back on the button once the tool is closed. Turned off
// one by one, the focus ran through every button of the window, and a reader was told of each.
TEST_F(ToolRun, OpeningAToolMovesTheMainWindowsFocusOnce) {
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->EditChBtn->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(w->focusWidget(), w->EditChBtn);
  int moves = 0;
  std::optional<int> atOpen;
  const auto counting = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
    if (now && now->window() == w.get()) ++moves;
  });
  QTimer::singleShot(300, w.get(), [&] {
    QWidget* open = OpenToolWindow();
    ASSERT_NE(open, nullptr) << "the tool did not open";
    atOpen = moves;
    open->close();
  });
  w->EditChBtnClick();
  QObject::disconnect(counting);
  ASSERT_TRUE(atOpen.has_value());
  EXPECT_EQ(*atOpen, 1) << "the focus ran through the main window's controls";
  EXPECT_EQ(w->focusWidget(), w->EditChBtn);
}

TEST_F(ToolRun, WhileOneToolIsOpenNoOtherOpensByAnyMeans) {
  QAccessible::setActive(true);
  const std::vector<Opener> tools{
      {"editor", [](TMainForm& f) { f.EditButtonClick(); }},
      {"CSV viewer", [](TMainForm& f) { f.CSVButtonClick(); }},
      {"terminal", [](TMainForm& f) { f.TermButtonClick(); }},
      {"channel plan editor", [](TMainForm& f) { f.EditChBtnClick(); }},
  };
  // Shown as found, so the terminal opens the meter's port and waits on it.
  w->found = true;
  for (const Opener& tool : tools) {
    SCOPED_TRACE(tool.name);
    const int linesBefore = static_cast<int>(LogLines(*w).size());
    bool tried = false;
    QStringList openedInside;
    std::vector<std::string> onControls;
    QTimer::singleShot(300, w.get(), [&] {
      QWidget* open = OpenToolWindow();
      ASSERT_NE(open, nullptr) << "the tool did not open";
      tried = true;
      // A window opened past a refusal is closed again, so that a fault shows as a failure.
      auto* sweeper = new QTimer(open);
      QObject::connect(sweeper, &QTimer::timeout, open, [open, &openedInside] {
        QWidget* now = OpenToolWindow();
        if (now && now != open) {
          openedInside << now->objectName();
          now->close();
        }
      });
      sweeper->start(20);
      for (QToolButton* b : {w->EditButton, w->CSVButton, w->TermButton, w->HelpButton})
        if (b->isEnabled()) onControls.push_back(b->objectName().toStdString());
      for (QPushButton* b : {w->EditChBtn, w->EditMemBtn, w->DataLogBtn, w->MonitorBtn, w->SpectrumBtn, w->ConfigBtn,
                             w->UpdateBtn, w->DetectBtn, w->SelectBtn})
        if (b->isEnabled()) onControls.push_back(b->objectName().toStdString());
      for (QAction* a : {w->FileEditor, w->FileCSV, w->FileTerminal, w->EditChMenu, w->EditMemMenu, w->DataLogMenu,
                         w->MonitorMenu, w->SpectrumMenu, w->ConfigMenu, w->UpdateMenu, w->FileExitItem,
                         w->HelpContentsItem, w->HelpSearchItem, w->HelpHowToUseItem, w->HelpAboutItem,
                         w->Help1->menuAction()})
        if (a->isEnabled()) onControls.push_back(a->text().toStdString());
      const size_t boxesBefore = prompter.shown.size();
      for (QObject* control : std::vector<QObject*>{w->EditButton, w->CSVButton, w->TermButton, w->EditChBtn,
                                                    w->SpectrumBtn, w->DataLogBtn})
        PressAccessibly(control);
      for (QAction* item : {w->FileEditor, w->FileCSV, w->FileTerminal, w->EditChMenu, w->SpectrumMenu,
                            w->HelpContentsItem, w->HelpSearchItem, w->HelpHowToUseItem, w->HelpAboutItem})
        PressItemAccessibly(item);
      PressAccessibly(w->HelpButton);
      w->EditButtonClick();
      w->CSVButtonClick();
      w->TermButtonClick();
      w->EditChBtnClick();
      w->SpectrumBtnClick();
      w->DataLogBtnClick();
      w->HelpContents();
      w->HelpSearch();
      w->HelpHowToUse();
      w->HelpAbout();
      cvtest::DrainEvents();
      for (size_t b = boxesBefore; b < prompter.shown.size(); ++b)
        openedInside << "box: " + prompter.shown[b].text;
      sweeper->stop();
      // The open tool closes as the person closes it.
      open->close();
    });
    tool.open(*w);
    ASSERT_TRUE(tried);
    EXPECT_TRUE(onControls.empty()) << "on while a tool was open: " << testing::PrintToString(onControls);
    EXPECT_TRUE(openedInside.empty()) << openedInside.join(", ").toStdString();
    const QStringList lines = LogLines(*w).mid(linesBefore);
    for (const char* opening : {"Editor opened", "CSV Viewer opened", "Executing from Terminal"})
      EXPECT_LE(lines.count(opening), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("closed. Ready").size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(w->isVisible());
    // Back after the tool: every tool is on again.
    w->UpdateTools();
    EXPECT_TRUE(w->EditButton->isEnabled() && w->CSVButton->isEnabled() && w->TermButton->isEnabled() &&
                w->FileEditor->isEnabled() && w->EditChBtn->isEnabled() && w->ExitButton->isEnabled());
  }
}

// A screen reader reads the whole accessible tree, over and over, while the host's tools open and
// close and while the terminal waits on its port (where it also presses the editor and the CSV
// viewer, which refuse): every interface it reaches answers for a window that still lives.
TEST_F(ToolRun, TheAccessibleTreeIsReadWhileHostToolsOpenAndCloseAndTheTerminalWaits) {
  QAccessible::setActive(true);
  w->found = true;
  int reads = 0;
  std::function<void(QAccessibleInterface*, int)> walk = [&walk](QAccessibleInterface* i, int depth) {
    if (!i || !i->isValid() || depth > 40) return;
    (void)i->text(QAccessible::Name);
    (void)i->state();
    if (QAccessibleInterface* parent = i->parent()) (void)parent->role();
    (void)i->focusChild();
    // A table's cells are left out: Qt keeps an accessible object for each cell a reader reached,
    // holding an index into the table's model, and on this platform (where accessibility never
    // turns on) no change of the model reaches it. One such cell ended a sanitized run of this
    // program at its exit, freed by Qt's cache after its model had gone; the cells are not what
    // this row reads for.
    if (i->tableInterface()) return;
    const int count = i->childCount();
    for (int c = 0; c < count && c < 300; ++c) walk(i->child(c), depth + 1);
  };
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] {
    ++reads;
    walk(QAccessible::queryAccessibleInterface(qApp), 0);
    for (QWidget* widget : QApplication::allWidgets())
      if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(widget)) walk(i, 38);
  });
  reader.start(15);
  // Each tool closes once the tree has been read over it a few times (and the terminal once the
  // editor and the CSV viewer were pressed over its wait), on a busy machine as on a quiet one. A
  // reader that never gets its turn fails the row rather than holding it.
  bool starved = false;
  const auto closeAfterReads = [&](const bool* pressed) {
    auto* closer = new QTimer(qApp);
    const int from = reads;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(closer, &QTimer::timeout, [&, closer, from, pressed, waited] {
      const bool read = reads - from >= 4 && (!pressed || *pressed);
      if (!read && waited.elapsed() < 60000) return;
      QWidget* open = OpenToolWindow();
      if (!open) return;
      starved = starved || !read;
      closer->stop();
      closer->deleteLater();
      open->close();
    });
    closer->start(10);
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    closeAfterReads(nullptr);
    w->EditButtonClick();
    closeAfterReads(nullptr);
    w->CSVButtonClick();
    bool pressed = false;
    int readerPresses = 0;
    std::unique_ptr<cvtest::NewWindows> opened;
    QTimer::singleShot(100, qApp, [&] {
      // The main window shows again once the terminal has closed.
      std::vector<QPointer<QWidget>> shown{w.get()};
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) shown.emplace_back(top);
      opened = std::make_unique<cvtest::NewWindows>(shown);
      PressAccessibly(w->EditButton);
      PressAccessibly(w->CSVButton);
      // Everything else of the hidden main window, its help among it.
      readerPresses = cvtest::PressAll(cvtest::Pressable(w.get()), [](QObject*) { return false; });
      w->EditButtonClick();
      w->CSVButtonClick();
      w->HelpAbout();
      w->HelpSearch();
      pressed = true;
    });
    closeAfterReads(&pressed);
    w->TermButtonClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_GT(readerPresses, 20);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->opened.empty()) << opened->opened.join(", ").toStdString();
  }
  reader.stop();
  EXPECT_FALSE(starved) << "the tree was not read while a tool was open";
  const QStringList log = LogLines(*w);
  EXPECT_EQ(log.count("Editor opened"), 3);
  EXPECT_EQ(log.count("CSV Viewer opened"), 3);
  EXPECT_EQ(log.count("Terminal closed. Ready"), 3) << log.join('\n').toStdString();
}

// At twice the scale on a 1024x600 screen the main window's controls scroll from its first
// showing, as the program's do.
class ToolRunAtTwiceTheScale : public ToolRun {
 protected:
  void SetUp() override {
    room = std::make_unique<cvtest::ScreenRoom>(cvtest::kHalfSmallRoom);
    ToolRun::SetUp();
  }
  void TearDown() override {
    ToolRun::TearDown();
    room.reset();
  }
  std::unique_ptr<cvtest::ScreenRoom> room;
};

// A screen reader that counted a scroll area's children asks for them later by that count (one
// that keeps what it read does). The terminal hides the main window in between, and the scroll
// bars leave the count of its scroll areas: each child asked past what an area has now is none,
// the others answer, and the program goes on. Qt's own object read past the end of its list
// there, and the program died in the terminal's wait.
TEST_F(ToolRunAtTwiceTheScale, AReaderAsksForTheChildrenItCountedBeforeTheTerminalHidTheMainWindow) {
  QAccessible::setActive(true);
  w->found = true;
  cvtest::DrainEvents();
  std::vector<std::pair<QPointer<QAbstractScrollArea>, int>> counted;
  for (QAbstractScrollArea* area : w->findChildren<QAbstractScrollArea*>())
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(area); i && i->childCount() > 1)
      counted.emplace_back(area, i->childCount());
  ASSERT_FALSE(counted.empty()) << "no scroll area of the main window shows a scroll bar";
  int past = 0;
  bool hidden = false;
  QTimer::singleShot(100, qApp, [&] {
    hidden = !w->isVisible();
    for (const auto& [area, count] : counted) {
      if (!area) {
        ADD_FAILURE() << "a scroll area went";
        continue;
      }
      QAccessibleInterface* i = QAccessible::queryAccessibleInterface(area);
      const int now = i->childCount();
      // The indices counted, and a few past even those, as any reader may send.
      for (int c = 0; c < count + 8; ++c) {
        QAccessibleInterface* child = i->child(c);
        if (c < now) {
          EXPECT_NE(child, nullptr) << c;
        } else {
          EXPECT_EQ(child, nullptr) << c << " of " << now;
          ++past;
        }
      }
    }
    if (QWidget* open = OpenToolWindow()) open->close();
  });
  w->TermButtonClick();
  EXPECT_TRUE(hidden);
  EXPECT_GT(past, 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(LogLines(*w).count("Terminal closed. Ready"), 1);
}

// A tool of the plug-in running from the main window: its code is on the stack until its launcher
// returns, so nothing frees, reloads or replaces the plug-in meanwhile, whatever reaches the main
// window (Detect, Select, a language item, Exit, another tool), and the program does not end under it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <memory>

#include "AppServices.h"
#include "HeldInput.h"
#include "MainWindowOnCom3.h"
#include "Mainform.h"
#include "Simulator.h"
#include "ToolButtons.h"

namespace {

class ToolRun : public MainWindowOnCom3<> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(DetectOnCom3("Cv3Tools", "corvane3")); }
};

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

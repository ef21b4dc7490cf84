// What a run tells reaches a screen reader as news of the run's window: its end (the last line it
// logged, with what it noted for the reader) once its controls are back, in one piece; news told
// with no run under way goes at once. A run that gives its controls back before its end has them
// off again until the drain is over.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDynamicPropertyChangeEvent>
#include <QPointer>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

#include <QTest>

#include "BusListening.h"
#include "ControlsOff.h"
#include "ReaderHears.h"
#include "ReaderNews.h"

namespace {

using Listener = cvtest::ReaderHears;

// The main window's log zone, and a tool whose run logs there.
struct Program {
  Program() {
    zone = new QPlainTextEdit;
    main.setCentralWidget(zone);
    auto* layout = new QVBoxLayout(&tool);
    receive = new QPushButton("Receive");
    send = new QPushButton("Send");
    note = new QLabel;
    status = new QLabel;
    for (QWidget* w : std::initializer_list<QWidget*>{receive, send, note, status}) layout->addWidget(w);
    main.show();
    tool.show();
    QApplication::processEvents();
  }
  QMainWindow main;
  QPlainTextEdit* zone;
  QDialog tool;
  QPushButton* receive;
  QPushButton* send;
  QLabel* note;
  QLabel* status;
};

TEST(ReaderNews, ARunsEndIsToldInOnePieceOnceItsControlsAreBack) {
  struct Row {
    const char* name;
    std::function<void(Program&)> run;  // under the lock of Receive
    QString told;                       // empty: nothing
  };
  const Row rows[] = {
      {"lines and a line note",
       [](Program& p) {
         cv::AppendLogLine(*p.zone, "Receiving memories");
         cv::TellReader(*p.note, "The line to the meter spoiled 9 exchange(s)");
         cv::AppendLogLine(*p.zone, "Receiving memories complete");
       },
       "Receiving memories complete\nThe line to the meter spoiled 9 exchange(s)"},
      {"the note logged after the result",
       [](Program& p) {
         cv::AppendLogLine(*p.zone, "Receiving memories complete");
         cv::TellReader(*p.note, "The line to the meter spoiled 2 exchange(s)");
         cv::AppendLogLine(*p.zone, "The line to the meter spoiled 2 exchange(s)");
       },
       "Receiving memories complete\nThe line to the meter spoiled 2 exchange(s)"},
      {"nothing logged or noted", [](Program&) {}, ""},
      {"a lock inside the run",
       [](Program& p) {
         const cv::ControlsOff step({p.send});
         cv::AppendLogLine(*p.zone, "Memory 3 read");
       },
       "Memory 3 read"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program p;
    Listener heard(p.receive);
    {
      const cv::ControlsOff off({p.receive});
      row.run(p);
      EXPECT_TRUE(heard.told.empty()) << "told during the run, piece by piece";
    }
    if (row.told.isEmpty()) {
      EXPECT_TRUE(heard.told.empty());
      continue;
    }
    ASSERT_EQ(heard.told.size(), 1u);
    EXPECT_EQ(heard.told[0].window, &p.tool);
    EXPECT_EQ(heard.told[0].text, row.told);
    EXPECT_TRUE(heard.told[0].controlOn) << "told before the controls were back";
  }
}

// A fast run steps its gauge faster than a reader can read each value Qt's bar tells: the steps
// come to the bar no closer than a quarter of a second, its first and last at once.
TEST(ReaderNews, AGaugeTellsItsFirstAndLastValueAndFewBetween) {
  QProgressBar gauge;
  gauge.setRange(0, 100);
  gauge.show();
  QList<int> told;
  QObject::connect(&gauge, &QProgressBar::valueChanged, [&](int v) { told << v; });
  for (int v = 1; v <= 100; ++v) cv::ShowProgress(gauge, v);
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.first(), 1);
  EXPECT_EQ(told.last(), 100);
  EXPECT_LT(told.size(), 10) << "every step went to the bar";
  // The next run starts from its first value at once.
  cv::ShowProgress(gauge, 0);
  cv::ShowProgress(gauge, 3);
  EXPECT_EQ(gauge.value(), 3);
}

// A run that stops between two steps (the meter gone) leaves its gauge where it stopped once it
// ends, not at the step shown before.
TEST(ReaderNews, AGaugeShowsWhereItsRunStopped) {
  Program p;
  auto* gauge = new QProgressBar(&p.tool);
  gauge->setRange(0, 100);
  {
    const cv::ControlsOff run({p.receive});
    cv::ShowProgress(*gauge, 10);
    cv::ShowProgress(*gauge, 40);
    EXPECT_EQ(gauge->value(), 10);
  }
  EXPECT_EQ(gauge->value(), 40) << "the gauge stayed behind where its run stopped";
}

// A reader works through what it is sent one call at a time: a run's log lines sent one by one
// (each a text, a caret and a scroll bar event) bury its progress and its end. During a run the
// main window's zone, which a tool's run logs into, sends nothing, and reads whole on demand; its
// new lines go as one once the run is over. At rest each line goes as it comes.
TEST(ReaderNews, ALogZoneSendsItsLinesAsOneOnceTheRunIsOver) {
  Program p;
  for (int i = 0; i < 40; ++i) cv::AppendLogLine(*p.zone, QString("Before %1").arg(i));
  cvtest::BusListening bus;
  {
    const cv::ControlsOff off({p.receive});
    for (int i = 1; i <= 60; ++i) cv::AppendLogLine(*p.zone, QString("Memory %1 read").arg(i));
    EXPECT_EQ(bus.From(p.zone).size(), 0u) << "the zone sent its lines during the run";
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(p.zone);
    ASSERT_TRUE(read && read->textInterface());
    EXPECT_TRUE(read->textInterface()->text(0, read->textInterface()->characterCount()).endsWith("Memory 60 read"))
        << "the zone does not read what it shows";
  }
  const auto inserted = bus.From(p.zone, QAccessible::TextInserted);
  ASSERT_EQ(inserted.size(), 1u) << "the run's lines were not sent as one";
  EXPECT_TRUE(inserted[0].inserted.startsWith("\nMemory 1 read\n")) << inserted[0].inserted.toStdString();
  EXPECT_TRUE(inserted[0].inserted.endsWith("Memory 60 read")) << inserted[0].inserted.toStdString();
  EXPECT_LE(bus.From(p.zone, QAccessible::TextCaretMoved).size(), 1u);
  EXPECT_LE(bus.From(p.zone, QAccessible::ValueChanged).size(), 1u) << "the scroll bar moved line by line";
  bus.sent.clear();
  cv::AppendLogLine(*p.zone, "At rest");
  EXPECT_EQ(bus.From(p.zone, QAccessible::TextInserted).size(), 1u) << "a line at rest was not sent";
}

// The bar shows every step it is given; a reader is told its first value, each tenth of its way
// and its end, and the next run's first value once the gauge was set back to its start (a run
// that sets it to 0 first was heard only from its first tenth on). (The pace of a quarter of a
// second between the steps shown is waited out.)
TEST(ReaderNews, AGaugeTellsAReaderEachTenthOfItsWay) {
  Program p;
  auto* gauge = new QProgressBar(&p.tool);
  gauge->setRange(0, 100);
  gauge->show();
  cvtest::BusListening bus;
  QList<int> told;
  const auto step = [&](int value) {
    QTest::qWait(260);
    const size_t before = bus.From(gauge, QAccessible::ValueChanged).size();
    cv::ShowProgress(*gauge, value);
    EXPECT_EQ(gauge->value(), value) << "the bar did not show the step";
    if (bus.From(gauge, QAccessible::ValueChanged).size() > before) told << value;
  };
  for (int v : {3, 5, 9, 10, 14, 19, 27, 31, 100, 0, 2, 6, 12}) step(v);
  EXPECT_EQ(told, (QList<int>{3, 10, 27, 31, 100, 0, 2, 12}));
}

// A run that gave its controls back as it ended (a sweep's last point) has them off again while
// what came during it is drained: going off and coming back is no news, and a reader sent every
// control's change and the focus moving with them dropped the run's own news behind that flood.
// The run's end is still told, and what the window tells after the drain is sent.
TEST(ReaderNews, ARunsDrainSendsNoneOfItsControlsGoingOffAndBack) {
  Program p;
  p.receive->setFocus();
  cvtest::BusListening bus;
  Listener heard(nullptr);
  {
    const cv::HeldInputIgnored run(&p.tool, true);
    cv::AppendLogLine(*p.zone, "Snaps finished");
  }
  EXPECT_TRUE(p.receive->isEnabled() && p.send->isEnabled());
  EXPECT_EQ(p.tool.focusWidget(), p.receive);
  for (QWidget* control : {static_cast<QWidget*>(p.receive), static_cast<QWidget*>(p.send)}) {
    EXPECT_TRUE(bus.From(control, QAccessible::StateChanged).empty()) << control->objectName().toStdString();
    EXPECT_TRUE(bus.From(control, QAccessible::Focus).empty()) << control->objectName().toStdString();
  }
  ASSERT_EQ(heard.told.size(), 1u);
  EXPECT_EQ(heard.told[0].text, "Snaps finished");
  p.send->setEnabled(false);
  EXPECT_FALSE(bus.From(p.send, QAccessible::StateChanged).empty()) << "the window stays unheard after the drain";
}

TEST(ReaderNews, NewsWithNoRunUnderWayIsToldAtOnce) {
  Program p;
  Listener heard(nullptr);
  cv::TellReader(*p.note, "The line to the meter spoiled 2 exchange(s)");
  ASSERT_EQ(heard.told.size(), 1u);
  EXPECT_EQ(heard.told[0].window, &p.tool);
  // A second piece of news is told as itself.
  cv::TellReader(*p.note, "Done");
  ASSERT_EQ(heard.told.size(), 2u);
  EXPECT_EQ(heard.told[1].text, "Done");
}

// The sweep's last point gives its controls back inside the run: they are off again for the pass
// that takes what was held and for the drain, back after them with the focus where it was, and
// then the run's end is told.
TEST(ReaderNews, ARunThatGivesItsControlsBackEarlyHasThemOffUntilItsEndIsDrained) {
  Program p;
  Listener heard(p.receive);
  std::optional<bool> onInTheEndsPass;
  {
    const cv::HeldInputIgnored run(&p.tool, true);
    p.receive->setEnabled(false);
    cv::AppendLogLine(*p.zone, "Snapshots finished");
    p.receive->setEnabled(true);
    p.receive->setFocus(Qt::OtherFocusReason);
    QMetaObject::invokeMethod(
        &p.tool, [&] { onInTheEndsPass = p.receive->isEnabled(); }, Qt::QueuedConnection);
  }
  ASSERT_TRUE(onInTheEndsPass.has_value());
  EXPECT_FALSE(*onInTheEndsPass) << "the control showed on while the run's end drained";
  EXPECT_TRUE(p.receive->isEnabled());
  EXPECT_TRUE(p.send->isEnabled());
  EXPECT_EQ(p.tool.focusWidget(), p.receive) << "the focus did not come back with the controls";
  ASSERT_EQ(heard.told.size(), 1u);
  EXPECT_EQ(heard.told[0].text, "Snapshots finished");
  EXPECT_TRUE(heard.told[0].controlOn);
}

// A status line (a tool's status label, the main window's status bar) is told as it changes, run
// or no run: its first text at once, the ones a fast run sets after it no closer than a quarter of
// a second, and the last one held back told with the run's end. A cleared line tells nothing.
TEST(ReaderNews, AStatusLineIsToldAsItChangesAndItsLastWithTheRunsEnd) {
  struct Row {
    const char* name;
    std::function<QWidget*(Program&)> line;
    std::function<void(QWidget*, const QString&)> show;
  };
  const Row rows[] = {
      {"a status label", [](Program& p) -> QWidget* { return p.status; },
       [](QWidget* w, const QString& t) { cv::ShowStatus(*static_cast<QLabel*>(w), t); }},
      {"a status bar",
       [](Program& p) -> QWidget* {
         auto* bar = new QStatusBar;
         p.main.setStatusBar(bar);
         return bar;
       },
       [](QWidget* w, const QString& t) { cv::ShowStatus(*static_cast<QStatusBar*>(w), t); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program p;
    QWidget* line = row.line(p);
    QWidget* runs = line->window() == &p.tool ? static_cast<QWidget*>(p.receive) : p.zone;
    Listener heard(nullptr);
    QElapsedTimer took;
    {
      const cv::ControlsOff off({runs});
      took.start();
      for (int s = 1; s <= 30; ++s) row.show(line, QString("Sending time 00:%1").arg(s, 2, 10, QChar('0')));
      const qint64 elapsed = took.elapsed();
      ASSERT_FALSE(heard.told.empty()) << "the status was not told while the run went on";
      EXPECT_EQ(heard.told[0].text, "Sending time 00:01");
      EXPECT_EQ(heard.told[0].window, line->window());
      EXPECT_LE(static_cast<qint64>(heard.told.size()), 1 + elapsed / 250) << "every status was told";
    }
    ASSERT_FALSE(heard.told.empty());
    EXPECT_TRUE(heard.told.back().text.endsWith("Sending time 00:30")) << heard.told.back().text.toStdString();
    // With no run, the last text held back is told once its time has come; a cleared line and a
    // text that came after it are not told twice.
    heard.told.clear();
    row.show(line, "Searching");
    row.show(line, "Port 1");
    row.show(line, "Port 2");
    QElapsedTimer wait;
    wait.start();
    const auto toldLast = [&] { return !heard.told.empty() && heard.told.back().text == "Port 2"; };
    while (!toldLast() && wait.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(toldLast()) << "the last status held back was never told";
    ASSERT_FALSE(heard.told.empty());
    EXPECT_EQ(heard.told[0].text, "Searching");
    EXPECT_LE(heard.told.size(), 3u);
    heard.told.clear();
    row.show(line, "Port 3");
    row.show(line, QString());
    wait.restart();
    while (wait.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(heard.told.size(), 1u);
    for (const Listener::Told& t : heard.told) EXPECT_EQ(t.text, "Port 3") << "a cleared line was told";
  }
}

}  // namespace


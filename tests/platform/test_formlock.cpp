// Locking a form for a transfer and leaving a dialog: each control gets back its own state when
// the lock ends, and Esc and the close box go through the dialog's exit button, doing nothing
// while it is off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "ControlsOff.h"
#include "DialogExit.h"
#include "HeldInput.h"

namespace {

// Whether the control is on by its own setting, whatever its parent says.
bool OwnSettingOn(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

TEST(ControlsOff, EachControlGetsBackItsOwnEarlierState) {
  QWidget form;
  auto* on = new QPushButton("on", &form);
  auto* offBefore = new QPushButton("off", &form);
  offBefore->setEnabled(false);
  auto* group = new QGroupBox(&form);
  auto* inOffGroup = new QPushButton("in group", group);
  auto* offInOffGroup = new QPushButton("off in group", group);
  offInOffGroup->setEnabled(false);
  group->setEnabled(false);
  auto* gone = new QPushButton("gone", &form);
  {
    const cv::ControlsOff lock{on, offBefore, inOffGroup, offInOffGroup, gone, nullptr};
    for (QWidget* w : {on, offBefore, inOffGroup, offInOffGroup}) {
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
      EXPECT_FALSE(OwnSettingOn(w));
    }
    delete gone;  // a control the work removed is skipped
  }
  EXPECT_TRUE(on->isEnabled());
  EXPECT_FALSE(offBefore->isEnabled()) << "a control off before the transfer stays off";
  EXPECT_FALSE(inOffGroup->isEnabled()) << "its parent still says off";
  EXPECT_TRUE(OwnSettingOn(inOffGroup)) << "its own setting is back";
  EXPECT_FALSE(OwnSettingOn(offInOffGroup));
  group->setEnabled(true);
  EXPECT_TRUE(inOffGroup->isEnabled());
  EXPECT_FALSE(offInOffGroup->isEnabled());
}

// A lock inside another over the same control (a handler run from a locked one) leaves it off
// until the outer one ends; a lock handed out of the function that made it restores once.
TEST(ControlsOff, NestedAndHandedOutLocksRestoreOnceInOrder) {
  QWidget form;
  auto* button = new QPushButton(&form);
  auto* other = new QPushButton(&form);
  const auto lockBoth = [&] { return cv::ControlsOff{button, other}; };
  {
    const cv::ControlsOff outer = lockBoth();
    EXPECT_FALSE(button->isEnabled());
    {
      const cv::ControlsOff inner{button};
      EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_FALSE(button->isEnabled()) << "the outer lock still holds";
  }
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(other->isEnabled());
}

// The pressed button was off during the run, so the focus fell on the next control still on (a
// log zone): at the lock's end it is back on the button, unless the run moved it on itself or it
// fell in a field, whose exit check would store what the run replaced.
TEST(ControlsOff, TheFocusedButtonGetsTheFocusBack) {
  enum class Next { LogZone, Field };
  struct Row {
    const char* what;
    Next next;
    bool runMovesIt;
    bool back;
  } rows[] = {{"the focus falls on the log zone", Next::LogZone, false, true},
              {"the run moves the focus", Next::LogZone, true, false},
              {"the focus falls in a field", Next::Field, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QDialog form;
    auto* pressed = new QPushButton("pressed", &form);
    auto* send = new QPushButton("send", &form);
    QWidget* next = nullptr;
    if (row.next == Next::LogZone) {
      auto* log = new QPlainTextEdit(&form);
      log->setReadOnly(true);
      next = log;
    } else {
      next = new QLineEdit(&form);
    }
    auto* other = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    pressed->setFocus(Qt::TabFocusReason);
    QWidget* expected = pressed;
    {
      const cv::ControlsOff lock{pressed, send};
      EXPECT_EQ(form.focusWidget(), next) << "the lock moved the focus on";
      if (row.runMovesIt) other->setFocus(Qt::OtherFocusReason);
      if (!row.back) expected = form.focusWidget();
    }
    EXPECT_EQ(form.focusWidget(), expected);
  }
}

// Turning a window's controls off moves its focus once, to a control left on, and the lock's end
// once more, back: a focus that ran through every control as each went off had a reader told of
// each, and the run's own news was lost among them.
TEST(ControlsOff, TheFocusMovesOnceWhateverTheOrderOfTheControls) {
  QDialog form;
  auto* layout = new QVBoxLayout(&form);
  std::vector<QWidget*> buttons;
  for (int i = 0; i < 8; ++i) {
    buttons.push_back(new QPushButton(QString("button %1").arg(i)));
    layout->addWidget(buttons.back());
  }
  auto* log = new QPlainTextEdit;
  log->setReadOnly(true);
  layout->addWidget(log);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  buttons[0]->setFocus(Qt::TabFocusReason);
  int moves = 0;
  const auto counting = QObject::connect(qApp, &QApplication::focusChanged, [&] { ++moves; });
  {
    const cv::ControlsOff lock(buttons);
    EXPECT_EQ(form.focusWidget(), log);
    EXPECT_EQ(moves, 1) << "the focus ran through the controls going off";
  }
  EXPECT_EQ(form.focusWidget(), buttons[0]);
  EXPECT_EQ(moves, 2);
  QObject::disconnect(counting);
}

// A run that lets no input through ends with input held for the form: a click on a locked
// button, Esc and the close box, queued to the window during the run. It falls on the locked
// form and does nothing; the same input queued without the lock acts (the helper delivers it).
TEST(ControlsOff, InputHeldDuringTheLockFallsOnTheLockedForm) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "not locked");
    QDialog dialog;
    auto* run = new QPushButton("Run", &dialog);
    auto* close = new QPushButton("Close", &dialog);
    run->setGeometry(0, 0, 80, 24);
    close->setGeometry(0, 30, 80, 24);
    int runs = 0, closes = 0;
    QObject::connect(run, &QPushButton::clicked, [&] { ++runs; });
    QObject::connect(close, &QPushButton::clicked, [&] {
      ++closes;
      dialog.reject();
    });
    cv::ExitThrough(dialog, *close);
    dialog.show();
    cvtest::DrainEvents();
    {
      std::optional<cv::ControlsOff> lock;
      if (locked) lock.emplace(std::initializer_list<QWidget*>{run, close});
      cvtest::QueueClick(run);
      cvtest::QueueKey(&dialog, Qt::Key_Escape);
      cvtest::QueueCloseRequest(&dialog);
    }
    EXPECT_EQ(run->isEnabled() && close->isEnabled(), true);
    cvtest::DrainEvents();
    EXPECT_EQ(runs, locked ? 0 : 1);
    EXPECT_EQ(closes, locked ? 0 : 1) << "Esc and the close box press Close once it is on";
    EXPECT_EQ(dialog.isVisible(), locked);
  }
}

// A dialog with Run, which counts its presses, and Close, which Esc and the close box press.
struct RunDialog {
  QDialog dialog;
  QPushButton* run = new QPushButton("Run", &dialog);
  QPushButton* close = new QPushButton("Close", &dialog);
  int runs = 0;
  RunDialog() {
    run->setGeometry(0, 0, 80, 24);
    close->setGeometry(0, 30, 80, 24);
    QObject::connect(run, &QPushButton::clicked, [this] { ++runs; });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    cv::ExitThrough(dialog, *close);
    dialog.show();
    cvtest::DrainEvents();
  }
};

// Input a person made during the lock can come after its one pass (a screen reader or another
// client of the window system held it back): the time the window system stamped it tells. Input
// stamped during the lock does nothing; input stamped after it, or with no stamp, acts. The same
// after a run that held the input (HeldInputIgnored) for its window.
TEST(ControlsOff, InputStampedDuringTheLockThatComesLateDoesNotAct) {
  enum Stamp { During, After, None };
  struct Row {
    const char* name;
    Stamp stamp;
    bool acts;
  } rows[] = {{"made during the lock", During, false}, {"made after the lock", After, true}, {"without a stamp", None, true}};
  for (const bool controlsOff : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (controlsOff ? ", controls off" : ", input held"));
      RunDialog d;
      quint64 madeAt = 0;
      {
        std::optional<cv::ControlsOff> lock;
        std::optional<cv::HeldInputIgnored> held;
        if (controlsOff)
          lock.emplace(std::initializer_list<QWidget*>{d.run, d.close});
        else
          held.emplace(&d.dialog);
        madeAt = cv::InputClockNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      // The lock has ended and its pass has run: the input comes now.
      const quint64 stamp = row.stamp == During ? madeAt : row.stamp == After ? cv::InputClockNow() + 5 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      cvtest::QueueClick(d.run, {}, stamp);
      cvtest::QueueKey(&d.dialog, Qt::Key_Escape, Qt::NoModifier, stamp);
      cvtest::DrainEvents();
      EXPECT_EQ(d.runs, row.acts ? 1 : 0);
      EXPECT_EQ(d.dialog.isVisible(), !row.acts) << "Esc";
    }
  }
}

// A run that lets no input through and turns nothing off: the input held for it is ignored when
// it ends, and the dialog takes input again afterwards.
TEST(HeldInputIgnored, InputHeldDuringTheRunActsNeitherThenNorAfter) {
  RunDialog d;
  QDialog& dialog = d.dialog;
  QPushButton* run = d.run;
  const int& runs = d.runs;
  {
    const cv::HeldInputIgnored held;
    cvtest::QueueClick(run);
    cvtest::QueueKey(&dialog, Qt::Key_Escape);
    cvtest::QueueCloseRequest(&dialog);
  }
  cvtest::DrainEvents();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(dialog.isVisible());
  cvtest::QueueClick(run);
  cvtest::QueueCloseRequest(&dialog);
  cvtest::DrainEvents();
  EXPECT_EQ(runs, 1) << "input after the run acts";
  EXPECT_FALSE(dialog.isVisible());
}

// The program's own close, posted during the run, reaches the window in the pass that takes the
// person's held input and the close box's request: the close goes on as the program's, they do
// not act.
TEST(HeldInputIgnored, TheProgramsOwnCloseGoesOnInThePassThatDropsTheHeldInput) {
  for (const bool fromCode : {true, false}) {
    SCOPED_TRACE(fromCode ? "closed from code" : "the close box only");
    RunDialog d;
    {
      const cv::HeldInputIgnored held;
      cvtest::QueueClick(d.run);
      cvtest::QueueCloseRequest(&d.dialog);
      if (fromCode)
        QMetaObject::invokeMethod(
            &d.dialog, [&d] { cv::CloseFromCode(d.dialog, [&d] { d.dialog.reject(); }); }, Qt::QueuedConnection);
    }
    EXPECT_EQ(d.runs, 0);
    EXPECT_EQ(d.dialog.isVisible(), !fromCode);
    EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
  }
}

// Each kind of mouse input alone, held during the run, on a control it would make act: a press
// that picks a list row, the release that ends a button's click begun before the run, and a
// double-click that opens a list row. None acts, then or after.
TEST(HeldInputIgnored, NoMouseEventOfAnyKindActsAlone) {
  enum Kind { Press, Release, DoubleClick };
  for (const Kind kind : {Press, Release, DoubleClick}) {
    SCOPED_TRACE(kind == Press ? "press" : kind == Release ? "release" : "double-click");
    QDialog dialog;
    auto* list = new QListWidget(&dialog);
    list->addItems({"first", "second", "third"});
    list->setGeometry(0, 0, 160, 120);
    auto* button = new QPushButton("Run", &dialog);
    button->setGeometry(0, 130, 80, 24);
    int clicks = 0, opened = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [&] { ++opened; });
    dialog.show();
    cvtest::DrainEvents();
    QWidget* rows = list->viewport();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    const QPoint third = list->visualItemRect(list->item(2)).center();
    if (kind == Release) {
      // The press lands before the run begins.
      cvtest::QueueMouse(button, QEvent::MouseButtonPress, button->rect().center());
      cvtest::DrainEvents();
      ASSERT_TRUE(button->isDown());
    }
    if (kind == DoubleClick) {
      // The double-click's first click lands before the run begins; the row picked from code
      // after it shows a press taken in its place too.
      cvtest::QueueMouse(rows, QEvent::MouseButtonPress, second);
      cvtest::QueueMouse(rows, QEvent::MouseButtonRelease, second);
      cvtest::DrainEvents();
      ASSERT_EQ(list->currentRow(), 1);
    }
    list->setCurrentRow(0);
    {
      const cv::HeldInputIgnored held;
      if (kind == Press) cvtest::QueueMouse(rows, QEvent::MouseButtonPress, third);
      if (kind == Release) cvtest::QueueMouse(button, QEvent::MouseButtonRelease, button->rect().center());
      if (kind == DoubleClick) cvtest::QueueMouse(rows, QEvent::MouseButtonDblClick, second);
    }
    cvtest::DrainEvents();
    EXPECT_EQ(list->currentRow(), 0) << "no row was picked";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(opened, 0);
  }
}

// A shown dialog whose Close rejects it, routed through ExitThrough with or without its own
// leave step; counts the clicks and the leave steps.
struct ExitForm {
  explicit ExitForm(bool withLeave) {
    field = new QLineEdit(&dialog);
    close = new QPushButton("Close", &dialog);
    QObject::connect(close, &QPushButton::clicked, [this] {
      ++clicks;
      dialog.reject();
    });
    std::function<void()> leave;
    if (withLeave) leave = [this] { ++leaves; };
    cv::ExitThrough(dialog, *close, leave);
    dialog.show();
    field->setFocus();
  }
  QDialog dialog;
  QLineEdit* field;
  QPushButton* close;
  int clicks = 0;
  int leaves = 0;
};

enum class Way { EscInField, EscOnDialog, CloseBox };

void Leave(ExitForm& f, Way way) {
  switch (way) {
    case Way::EscInField:
      QTest::keyClick(f.field, Qt::Key_Escape);
      break;
    case Way::EscOnDialog:
      QTest::keyClick(&f.dialog, Qt::Key_Escape);
      break;
    case Way::CloseBox:
      f.dialog.close();
      break;
  }
}

TEST(ExitThrough, EscAndTheCloseBoxPressTheExitOnlyWhileItIsOn) {
  for (const bool withLeave : {false, true}) {
    for (const Way way : {Way::EscInField, Way::EscOnDialog, Way::CloseBox}) {
      SCOPED_TRACE(testing::Message() << "leave step " << withLeave << ", way " << static_cast<int>(way));
      ExitForm off(withLeave);
      off.close->setEnabled(false);
      Leave(off, way);
      EXPECT_TRUE(off.dialog.isVisible()) << "nothing ends the dialog while its exit is off";
      EXPECT_EQ(off.clicks + off.leaves, 0);

      ExitForm on(withLeave);
      Leave(on, way);
      EXPECT_EQ(on.clicks, withLeave ? 0 : 1);
      EXPECT_EQ(on.leaves, withLeave ? 1 : 0);
      EXPECT_EQ(on.dialog.isVisible(), withLeave) << "the leave step, not Qt, decides whether it ends";
    }
  }
}

// Ending the dialog from code is untouched by the route.
TEST(ExitThrough, DoneFromCodeStillEnds) {
  ExitForm f(true);
  f.close->setEnabled(false);
  f.dialog.reject();
  EXPECT_FALSE(f.dialog.isVisible());
  EXPECT_EQ(f.clicks + f.leaves, 0);
}

}  // namespace

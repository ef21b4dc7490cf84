// The memory editor by keyboard alone, against the simulated meter: Enter presses the focused
// button, and the focus goes where the next step is after a run, a box or an edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AccessKeys.h"
#include "FileDialogs.h"
#include "HeldInput.h"
#include "Memdlg.h"
#include "MemorySimRig.h"

namespace {

class MemoryKeys : public MemorySimRig {
 public:
  static void Show(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // `key` pressed on `focused`, as the window system delivers it.
  static void Press(QWidget* focused, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    focused->setFocus(Qt::TabFocusReason);
    cvtest::QueueKey(focused, key, modifiers);
    cvtest::DrainEvents();
  }
  static QString Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString("<none>");
  }

  QTemporaryDir dir;
  cv::RecordingFileChooser chooser;
};

// Enter on a focused button presses it. A run turns the pressed button off, so the focus would
// stay wherever it fell (Help): received memories are saved next, read ones sent, an edited one
// sent; after a box the focus is back on the button that failed.
TEST_F(MemoryKeys, EnterPressesTheFocusedButtonAndTheFocusGoesToTheNextStep) {
  TMemoryDlg d(nullptr, &rig->equip);
  ASSERT_NO_FATAL_FAILURE(Show(d));
  Press(d.ReceiveBtn, Qt::Key_Return);
  EXPECT_EQ(d.MemoryListBox->count(), 99) << "Enter did not press Receive";
  EXPECT_EQ(Focused(), "SaveBtn") << "after Receive";

  const QString good = QString(CV_TEST_DATA_DIR) + "/memories/semicolon.csv";
  chooser.openAnswers = {{good}};
  Press(d.ReadBtn, Qt::Key_Enter);
  EXPECT_EQ(chooser.opens.size(), 1) << "Enter did not press Read";
  EXPECT_EQ(Focused(), "SendBtn") << "after Read";

  int edits = 0;
  d.settingsEditor = [&](TMemoryDlg*) { return ++edits, true; };
  d.MemoryListBox->setCurrentRow(3);
  Press(d.EditBtn, Qt::Key_Return);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(Focused(), "SendOneBtn") << "after the settings' OK";
  d.settingsEditor = [&](TMemoryDlg*) { return ++edits, false; };
  Press(d.EditBtn, Qt::Key_Return);
  EXPECT_EQ(Focused(), "EditBtn") << "after the settings' Cancel";

  const QString bad = dir.filePath("bad.csv");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no memories here\n");
  f.close();
  chooser.openAnswers = {{bad}};
  rig->prompter.shown.clear();
  Press(d.ReadBtn, Qt::Key_Return);
  EXPECT_EQ(rig->prompter.shown.size(), 1u) << "the box of a file that is no memory file";
  EXPECT_EQ(Focused(), "ReadBtn") << "after a box";
}

// A Read that read nothing (a file that is no memory file, the file dialog cancelled) keeps the
// focus on Read, with memories loaded and Send All on: the next Enter tries Read again, and
// nothing goes to the meter.
TEST_F(MemoryKeys, AFailedOrCancelledReadKeepsTheFocusOnRead) {
  TMemoryDlg d(nullptr, &rig->equip);
  ASSERT_NO_FATAL_FAILURE(Show(d));
  chooser.openAnswers = {{QString(CV_TEST_DATA_DIR) + "/memories/semicolon.csv"}};
  Press(d.ReadBtn, Qt::Key_Return);
  ASSERT_EQ(Focused(), "SendBtn") << "a Read that read the file";
  ASSERT_TRUE(d.SendBtn->isEnabled());

  const QString bad = dir.filePath("bad.csv");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no memories here\n");
  f.close();
  struct Row {
    const char* what;
    QList<QStringList> answers;
    size_t boxes;
  } rows[] = {{"a file that is no memory file", {{bad}}, 1}, {"the file dialog cancelled", {}, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    chooser.openAnswers = row.answers;
    rig->prompter.shown.clear();
    sim->ClearTraffic();
    const qsizetype opens = chooser.opens.size();
    Press(d.ReadBtn, Qt::Key_Return);
    EXPECT_EQ(chooser.opens.size(), opens + 1);
    EXPECT_EQ(rig->prompter.shown.size(), row.boxes);
    EXPECT_EQ(Focused(), "ReadBtn");
    // Enter again, as the person retrying: Read once more, no Send All.
    chooser.openAnswers = {};
    cvtest::QueueKey(&d, Qt::Key_Return);
    cvtest::DrainEvents();
    EXPECT_EQ(chooser.opens.size(), opens + 2);
    EXPECT_EQ(Focused(), "ReadBtn");
    EXPECT_TRUE(sim->Lines().empty()) << sim->Lines().front();
  }
}

// Enter on a memory row opens the memory, as a double click does, never the button the dialog
// took for its default (Save).
TEST_F(MemoryKeys, EnterOnARowOpensTheMemoryAndPressesNoButton) {
  TMemoryDlg d(nullptr, &rig->equip);
  ASSERT_NO_FATAL_FAILURE(Show(d));
  Press(d.ReceiveBtn, Qt::Key_Return);
  ASSERT_EQ(d.MemoryListBox->count(), 99);
  int edits = 0;
  d.settingsEditor = [&](TMemoryDlg*) { return ++edits, false; };
  d.MemoryListBox->setCurrentRow(4);
  sim->ClearTraffic();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) Press(d.MemoryListBox, key);
  EXPECT_EQ(edits, 2);
  EXPECT_TRUE(chooser.saves.isEmpty()) << "Enter opened the Save dialog";
  EXPECT_TRUE(sim->Lines().empty()) << sim->Lines().front();
  EXPECT_TRUE(d.isVisible());
}

// Every button of the editor that starts a step has an access key.
TEST(MemoryKeyNames, TheTransferButtonsAndCloseHaveAccessKeys) {
  HostForm host;
  TCv3Equip equip(&host.form, nullptr);
  TMemoryDlg d(nullptr, &equip);
  for (QPushButton* b : {d.SaveBtn, d.ReadBtn, d.EditBtn, d.SendOneBtn, d.SendBtn, d.ReceiveBtn, d.CloseBtn})
    EXPECT_EQ(cvtest::AccessKey(b->text()).size(), 1) << b->text().toStdString();
}

}  // namespace

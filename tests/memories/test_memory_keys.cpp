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
  EXPECT_NE(Focused(), "HelpBtn") << "after a box";
  EXPECT_TRUE(Focused() == "SendBtn" || Focused() == "ReadBtn") << Focused().toStdString();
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

// The memory data dialog's focus: its fields lose the focus to another window or to a popup
// without that counting as leaving the field (nothing typed is stored, refused or beeped at), and
// the keyboard reaches the frequency field and the focused button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "AccessKeys.h"
#include "AppServices.h"
#include "Cv3Equip.h"
#include "HeldInput.h"
#include "HostForm.h"
#include "Memdatadlg.h"
#include "Memdlg.h"
#include "MemoryTestKit.h"

namespace {

// The settings dialog opened offline on the simulator's first memory.
struct DataDialog {
  HostForm host;
  TCv3Equip equip{&host.form, nullptr};
  cv::RecordingPrompter prompter;
  TMemoryDlg owner{nullptr, &equip};
  std::unique_ptr<TMemoryDataDlg> dialog;
  DataDialog() {
    owner.Editor().current = memtest::DefaultRecords()[0];
    dialog = std::make_unique<TMemoryDataDlg>(&owner, &equip);
  }
  // Opened, shown and active, as the person meets it.
  bool Shown() {
    if (!dialog->Opened()) return false;
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog.get());
  }
};

}  // namespace

TEST(MemoryDataFocus, AnotherWindowOrAPopupTakingTheFocusStoresNothing) {
  DataDialog open;
  TMemoryDataDlg& d = *open.dialog;
  const cv::RecordingPrompter& prompter = open.prompter;
  ASSERT_TRUE(d.Opened());
  const MemoryRecord before = d.Model().w.r;
  struct Row {
    const char* field;
    QLineEdit* edit;
    const char* typed;  // a value the field would take, and one it would refuse
  } rows[] = {{"freq taken", d.FreqEdit, "500"}, {"freq refused", d.FreqEdit, "3"},
              {"bw taken", d.BWEdit, "7"},       {"bw refused", d.BWEdit, "90"}};
  for (const Row& r : rows) {
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
      SCOPED_TRACE(std::string(r.field) + (reason == Qt::PopupFocusReason ? ", popup" : ", window"));
      const QString shown = r.edit->text();
      r.edit->setText(r.typed);
      QFocusEvent away(QEvent::FocusOut, reason);
      QApplication::sendEvent(r.edit, &away);
      EXPECT_EQ(prompter.beeps, 0);
      EXPECT_EQ(r.edit->text(), r.typed);
      EXPECT_EQ(d.Model().w.r, before);
      r.edit->setText(shown);
    }
  }
  // Leaving the field does store: the rows above would have seen it.
  d.FreqEdit->setText("500");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(d.FreqEdit, &out);
  EXPECT_EQ(d.Model().w.r.freq, 500.0f);
  EXPECT_EQ(prompter.beeps, 0);
}

// In the settings dialog: Alt and the Frequency radio's letter chooses the radio and lands in the
// frequency field, where the value is typed; Enter on a focused Cancel cancels (OK is the default
// only where no button has the focus).
TEST(MemoryDataKeys, TheFrequencyKeyReachesItsFieldAndEnterPressesTheFocusedButton) {
  DataDialog open;
  TMemoryDataDlg& d = *open.dialog;
  ASSERT_TRUE(open.Shown());
  const Qt::Key key = cvtest::AccessKeyCode(d.FreqRadioButton->text());
  ASSERT_NE(key, Qt::Key_unknown);
  d.NameEdit->setFocus(Qt::TabFocusReason);
  cvtest::QueueKey(&d, key, Qt::AltModifier);
  cvtest::DrainEvents();
  EXPECT_TRUE(d.FreqRadioButton->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), d.FreqEdit);

  int accepted = 0, rejected = 0;
  QObject::connect(&d, &QDialog::accepted, [&] { ++accepted; });
  QObject::connect(&d, &QDialog::rejected, [&] { ++rejected; });
  d.CancelBtn->setFocus(Qt::TabFocusReason);
  cvtest::QueueKey(&d, Qt::Key_Return);
  cvtest::DrainEvents();
  EXPECT_EQ(accepted, 0) << "Enter on Cancel pressed OK";
  EXPECT_EQ(rejected, 1);
}

// A click on the name takes it whole (four characters at most); entered by Tab, by Shift+Tab or
// by a reader's focus (no Tab: Qt selects nothing then), it is taken whole as well.
TEST(MemoryDataKeys, TheNameEnteredByAnyRoadIsTakenWholeAsAClickTakesIt) {
  DataDialog open;
  TMemoryDataDlg& d = *open.dialog;
  ASSERT_TRUE(open.Shown());
  for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason}) {
    d.CancelBtn->setFocus(Qt::TabFocusReason);
    d.NameEdit->setText("ABCD");
    d.NameEdit->deselect();
    d.NameEdit->setFocus(reason);
    cvtest::DrainEvents();
    EXPECT_EQ(d.NameEdit->selectedText(), "ABCD") << "focus reason " << reason;
  }
}

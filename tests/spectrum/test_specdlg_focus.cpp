// The spectrum dialog's fields lose the focus to another window or to a popup without that
// counting as leaving the field: nothing typed is taken, refused or beeped at.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <tuple>
#include <utility>
#include <vector>

#include "FakeLink.h"
#include "HeldInput.h"
#include "ShownMark.h"
#include "Specdlg.h"

TEST(SpectrumDlgFocus, AnotherWindowOrAPopupTakingTheFocusTakesNothing) {
  FakeLink link;
  TSpectrumHostInfo info{',', ';', "", "Cv3Tools 1.22"};
  TSpectrumDlg dlg(nullptr, link, info);
  int beeps = 0, boxes = 0;
  dlg.showError = [&](const QString&, const QString&) { ++boxes; };
  dlg.beep = [&] { ++beeps; };
  auto settings = [&] {
    const TSpectrumSweep& s = dlg.Sweep();
    return std::make_tuple(s.initialFreq, s.finalFreq, s.stepFreq, s.timeStep, s.snapshots);
  };
  const auto before = settings();
  // Each field with a value it would take and one it would refuse.
  const std::pair<const char*, const char*> rows[] = {
      {"InitialFreqEdit", "1170"}, {"InitialFreqEdit", "862,1"}, {"FinalFreqEdit", "1200"}, {"FinalFreqEdit", "2151"},
      {"StepFreqEdit", "2"},       {"StepFreqEdit", "0,01"},     {"SnapsEdit", "3"},        {"SnapsEdit", "0"},
      {"TimeStepEdit", "7"},       {"TimeStepEdit", "x"},        {"CurrentFreqEdit", "1180"}, {"CurrentFreqEdit", "2000"}};
  for (const auto& [name, typed] : rows) {
    auto* edit = dlg.findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
      SCOPED_TRACE(std::string(name) + " " + typed + (reason == Qt::PopupFocusReason ? ", popup" : ", window"));
      const QString shown = edit->text();
      edit->setText(typed);
      QFocusEvent away(QEvent::FocusOut, reason);
      QCoreApplication::sendEvent(edit, &away);
      EXPECT_EQ(edit->text(), typed);
      EXPECT_EQ(beeps, 0);
      EXPECT_EQ(boxes, 0);
      EXPECT_EQ(settings(), before);
      edit->setText(shown);
    }
  }
  // Leaving the field takes it: the rows above would have seen it.
  auto* initial = dlg.findChild<QLineEdit*>("InitialFreqEdit");
  initial->setText("1170");
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(initial, &out);
  EXPECT_FLOAT_EQ(dlg.Sweep().initialFreq, 1170.0f);
}

// Start pressed by a screen reader is a click on it: the focus moves to it first, so the field
// being typed in takes its value before the sweep starts, from the frequency typed.
TEST(SpectrumDlgFocus, StartPressedByAReaderSweepsFromTheValueJustTyped) {
  FakeLink link;
  TSpectrumHostInfo info{',', ';', "", "Cv3Tools 1.22"};
  TSpectrumDlg dlg(nullptr, link, info);
  std::vector<QString> boxes;
  dlg.showError = [&](const QString&, const QString& text) { boxes.push_back(text); };
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  auto* initial = dlg.findChild<QLineEdit*>("InitialFreqEdit");
  auto* last = dlg.findChild<QLineEdit*>("FinalFreqEdit");
  for (const auto& [edit, typed] : {std::pair{initial, "1170"}, std::pair{last, "1190"}}) {
    edit->setFocus(Qt::TabFocusReason);
    edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  ASSERT_FLOAT_EQ(dlg.Sweep().initialFreq, 1170.0f);
  initial->setFocus(Qt::TabFocusReason);
  initial->setText("1180");
  QAccessible::queryAccessibleInterface(dlg.findChild<QPushButton*>("StartBtn"))
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  cvtest::DrainEvents();
  ASSERT_FALSE(link.tuned.empty()) << "no sweep";
  EXPECT_FLOAT_EQ(link.tuned.front(), 1180.0f);
  EXPECT_EQ(link.tuned.size(), 11u);
  EXPECT_EQ(initial->text(), ShownQ("1180.00"));
  EXPECT_TRUE(boxes.empty());
}

// A reader that sets Initial's text over the bus (voice input, an on-screen keyboard) moves no
// focus and leaves no field: the text is still the field's typed value, taken by the press of
// Start that follows, or refused there as when typed and left, with a beep, the kept value shown
// again and no sweep.
TEST(SpectrumDlgFocus, InitialSetByAReaderIsTakenOrRefusedByTheNextPress) {
  for (const auto& [typed, taken] : {std::pair{"1170", true}, std::pair{"862,1", false}}) {
    SCOPED_TRACE(typed);
    FakeLink link;
    TSpectrumHostInfo info{',', ';', "", "Cv3Tools 1.22"};
    TSpectrumDlg dlg(nullptr, link, info);
    std::vector<QString> boxes;
    int beeps = 0;
    dlg.showError = [&](const QString&, const QString& text) { boxes.push_back(text); };
    dlg.beep = [&] { ++beeps; };
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* initial = dlg.findChild<QLineEdit*>("InitialFreqEdit");
    auto* start = dlg.findChild<QPushButton*>("StartBtn");
    start->setFocus(Qt::TabFocusReason);
    const QString kept = initial->text();
    const float first = dlg.Sweep().initialFreq;
    QAccessible::queryAccessibleInterface(initial)->editableTextInterface()->replaceText(0, kept.size(), typed);
    ASSERT_EQ(initial->text(), typed);
    QAccessible::queryAccessibleInterface(start)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    cvtest::DrainEvents();
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString() << " from " << kept.toStdString();
    if (taken) {
      ASSERT_FALSE(link.tuned.empty()) << "no sweep";
      EXPECT_FLOAT_EQ(link.tuned.front(), 1170.0f);
      EXPECT_EQ(initial->text(), ShownQ("1170.00"));
      EXPECT_EQ(beeps, 0);
    } else {
      EXPECT_TRUE(link.tuned.empty()) << "a sweep from " << link.tuned.front();
      EXPECT_FLOAT_EQ(dlg.Sweep().initialFreq, first);
      EXPECT_EQ(initial->text(), kept);
      EXPECT_EQ(beeps, 1);
      EXPECT_TRUE(initial->hasFocus());
    }
  }
}

#pragma once
// The MPEG-2 analyser of any family that has one: each handler that talks to the meter is a run.
// Its first exchange is answered a moment late, which the handler waits for, serving the window;
// a reader holds presses of the handler's control from that line on (ReaderOverALateAnswer),
// which reach the program there and after the run. All are refused once the run ends, nothing
// goes to the meter once its controls are back, and the meter got one run's lines; a press made
// after that runs the handler again. Base is the family's FamilySettingsSim; Dlg its analyser.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccessiblePresses.h"
#include "HeldInput.h"
#include "QuietOnceControlsBack.h"

template <class Base, class Dlg>
class MpegHeldPressRig : public Base {
 protected:
  struct Row {
    const char* what;
    std::function<QAbstractButton*(Dlg&)> control;
    std::string prefix;  // the handler's first line, which the meter answers late
  };

  void HeldPressRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.what);
      auto dlg = std::make_unique<Dlg>(&this->host.form, this->equip.get());
      dlg->show();
      QAbstractButton* control = r.control(*dlg);
      auto lines = [&] { return this->Sent(r.prefix).size(); };
      // One run undisturbed: how many of its lines the meter gets.
      this->sim->ClearTraffic();
      control->click();
      const size_t perRun = lines();
      ASSERT_GT(perRun, 0u);
      this->sim->ClearTraffic();
      constexpr int kHeld = 20;
      {
        cvtest::TrafficAtControlsBack back(*this->sim, *dlg);
        bool asked = false;
        {
          cvtest::ReaderOverALateAnswer reader(*this->sim, *control, r.prefix, kHeld);
          cvtest::QueueClick(control);
          EXPECT_TRUE(QTest::qWaitFor([&] { return reader.Answered() == kHeld; }, 10000));
          reader.Finish();
          asked = reader.asked;
        }
        QTest::qWait(100);
        ASSERT_TRUE(asked) << "the handler never sent " << r.prefix;
        EXPECT_EQ(lines(), perRun) << "a press held during the run ran it again after it";
        EXPECT_TRUE(back.Came()) << "the control never came back";
        EXPECT_EQ(back.LinesAfter(), std::vector<std::string>{}) << "sent with the controls back";
      }
      EXPECT_TRUE(control->isEnabled());
      // Pressed now, it runs.
      QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
          QAccessibleActionInterface::pressAction());
      EXPECT_TRUE(QTest::qWaitFor([&] { return lines() == 2 * perRun && control->isEnabled(); }, 10000))
          << "a press made after the run did nothing";
      this->prompter.shown.clear();
    }
  }
};

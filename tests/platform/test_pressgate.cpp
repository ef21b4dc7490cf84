// Every control's accessible object hands a screen reader's press to the application's event
// filters first: each kind of control and each kind of press (an action, a value, typed text, a
// list's row or cell) acts as Qt's own object acts where no filter takes it, and acts in no way
// where one refuses it, while what the reader reads stays Qt's own answer.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "PressGate.h"

namespace {

// Lets a button's animated click, which Qt's object starts, come to its end.
void Settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 250) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

struct Case {
  const char* name;
  std::function<QWidget*()> make;
  std::function<void(QWidget*)> press;  // as a reader does, through the accessible object
  std::function<bool(QWidget*)> acted;
  std::optional<cv::AccessiblePress::Kind> kind;  // what a filter is asked
};

const Case kCases[] = {
    {"PushButton", [] { return new QPushButton("Go"); },
     [](QWidget* w) { Of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
     [](QWidget* w) { return w->property("clicked").toBool(); }, cv::AccessiblePress::Kind::Action},
    {"CheckBox", [] { return new QCheckBox("On"); },
     [](QWidget* w) { Of(w)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); },
     [](QWidget* w) { return static_cast<QCheckBox*>(w)->isChecked(); }, cv::AccessiblePress::Kind::Action},
    {"ComboBoxPopup",
     [] {
       auto* c = new QComboBox;
       c->addItems({"a", "b"});
       return c;
     },
     [](QWidget* w) { Of(w)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction()); },
     [](QWidget* w) {
       auto* c = static_cast<QComboBox*>(w);
       const bool shown = c->view()->isVisible();
       c->hidePopup();
       return shown;
     },
     cv::AccessiblePress::Kind::Action},
    {"SpinBoxValue", [] { return new QSpinBox; },
     [](QWidget* w) { Of(w)->valueInterface()->setCurrentValue(7); },
     [](QWidget* w) { return static_cast<QSpinBox*>(w)->value() == 7; }, cv::AccessiblePress::Kind::Value},
    {"SliderValue", [] { return new QSlider; },
     [](QWidget* w) { Of(w)->valueInterface()->setCurrentValue(9); },
     [](QWidget* w) { return static_cast<QSlider*>(w)->value() == 9; }, cv::AccessiblePress::Kind::Value},
    {"LineEditText", [] { return new QLineEdit("12"); },
     [](QWidget* w) { Of(w)->editableTextInterface()->insertText(0, "9"); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text() == "912"; }, cv::AccessiblePress::Kind::Text},
    {"ListRow",
     [] {
       auto* l = new QListWidget;
       l->addItems({"a", "b"});
       return l;
     },
     [](QWidget* w) { Of(w)->tableInterface()->selectRow(1); },
     [](QWidget* w) { return !static_cast<QListWidget*>(w)->selectedItems().isEmpty(); },
     cv::AccessiblePress::Kind::Selection},
    // A cell has no object of its own: its press is its list's.
    {"ListCell",
     [] {
       auto* l = new QListWidget;
       l->addItems({"a", "b"});
       return l;
     },
     [](QWidget* w) {
       QAccessibleInterface* cell = Of(w)->child(1);
       ASSERT_NE(cell, nullptr);
       ASSERT_NE(cell->actionInterface(), nullptr);
       cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
     },
     [](QWidget* w) { return !static_cast<QListWidget*>(w)->selectedItems().isEmpty(); },
     cv::AccessiblePress::Kind::Action},
};

class Asked : public QObject {
 public:
  explicit Asked(bool refuse) : refuse(refuse) { qApp->installEventFilter(this); }
  ~Asked() override { qApp->removeEventFilter(this); }
  std::optional<cv::AccessiblePress::Kind> kind;
  QObject* target = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != cv::AccessiblePress::kType) return false;
    auto* press = static_cast<cv::AccessiblePress*>(event);
    kind = press->kind;
    target = watched;
    press->refused = refuse;
    return refuse;
  }

 private:
  bool refuse;
};

class PressGate : public ::testing::TestWithParam<Case> {};

TEST_P(PressGate, APressActsAsQtsOwnUnlessAFilterRefusesIt) {
  cv::InstallPressGate();
  const Case& c = GetParam();
  for (const bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "let through");
    std::unique_ptr<QWidget> w(c.make());
    if (auto* b = qobject_cast<QPushButton*>(w.get()))
      QObject::connect(b, &QPushButton::clicked, b, [b] { b->setProperty("clicked", true); });
    w->show();
    QApplication::processEvents();
    const QString name = Of(w.get())->text(QAccessible::Name);
    const QAccessible::Role role = Of(w.get())->role();
    {
      Asked asked(refuse);
      c.press(w.get());
      if (::testing::Test::HasFatalFailure()) return;
      Settle();
      EXPECT_EQ(asked.kind, c.kind);
      EXPECT_EQ(asked.target, w.get()) << "the press was not asked of its control";
    }
    EXPECT_EQ(c.acted(w.get()), !refuse);
    // The reader reads what Qt's own object says.
    EXPECT_EQ(Of(w.get())->text(QAccessible::Name), name);
    EXPECT_EQ(Of(w.get())->role(), role);
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, PressGate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// What a click or typing does nothing to takes no press either, filter or none: a control that is
// off, a text that is read-only.
TEST(PressGateAlone, ControlsOffAndReadOnlyTextTakeNoPress) {
  QComboBox combo;
  combo.addItems({"a", "b"});
  combo.setEnabled(false);
  QSpinBox spin;
  spin.setEnabled(false);
  QPlainTextEdit log("kept");
  log.setReadOnly(true);
  for (QWidget* w : std::initializer_list<QWidget*>{&combo, &spin, &log}) w->show();
  Of(&combo)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  Of(&spin)->valueInterface()->setCurrentValue(5);
  Of(&log)->editableTextInterface()->insertText(0, "7");
  Settle();
  EXPECT_FALSE(combo.view()->isVisible());
  EXPECT_EQ(spin.value(), 0);
  EXPECT_EQ(log.toPlainText(), "kept");
}

// The passes that hand on what came during a run refuse every press.
TEST(PressesRefused, RefusesEveryPressForItsLife) {
  cv::InstallPressGate();
  QPushButton b("Go");
  bool clicked = false;
  QObject::connect(&b, &QPushButton::clicked, [&] { clicked = true; });
  b.show();
  {
    const cv::PressesRefused refused;
    Of(&b)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
  }
  EXPECT_FALSE(clicked);
  Of(&b)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_TRUE(clicked);
}

}  // namespace

// Every control's accessible object hands a screen reader's press to the application's event
// filters first: each kind of control and each kind of press (an action, a value, typed text, a
// list's row or cell) acts as Qt's own object acts where no filter takes it, and acts in no way
// where one refuses it, while what the reader reads stays Qt's own answer.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusVirtualObject>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "Clock.h"
#include "ControlsOff.h"
#include "FocusMoves.h"
#include "FocusedNodes.h"
#include "HeldInput.h"
#include "PressGate.h"
#include "ReaderNames.h"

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

QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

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
    {"LineEditReplacedText", [] { return new QLineEdit("12"); },
     [](QWidget* w) { Of(w)->editableTextInterface()->replaceText(0, 1, "9"); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text() == "92"; }, cv::AccessiblePress::Kind::Text},
    {"LineEditValueText", [] { return new QLineEdit("12"); },
     [](QWidget* w) { Of(w)->setText(QAccessible::Value, "9"); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text() == "9"; }, cv::AccessiblePress::Kind::Text},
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

// Qt names a field by the label it is the buddy of, but not a list or a table: the gate names
// them by it too, its access key taken out; a name of their own stays theirs.
TEST(PressGateAlone, AListIsNamedByItsLabel) {
  cv::InstallPressGate();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel("&Files && folders:");
  auto* files = new QListWidget;
  auto* table = new QTableWidget(2, 2);
  auto* own = new QListWidget;
  own->setAccessibleName("Memories");
  label->setBuddy(files);
  auto* second = new QLabel("Grid:");
  second->setBuddy(table);
  auto* third = new QLabel("Other:");
  third->setBuddy(own);
  for (QWidget* w : std::initializer_list<QWidget*>{label, files, second, table, third, own}) layout->addWidget(w);
  window.show();
  EXPECT_EQ(Of(files)->text(QAccessible::Name), "Files & folders:");
  EXPECT_EQ(Of(table)->text(QAccessible::Name), "Grid:");
  EXPECT_EQ(Of(own)->text(QAccessible::Name), "Memories");
}

// A note of how a run went is its window's status line. A plain label of a few words is read out
// among the window's texts whenever a reader names the window, as it does before each piece of
// news from it: the note told with a run's end was heard twice.
TEST(PressGateAlone, AStatusLineReadsAsOneByItsText) {
  cv::InstallPressGate();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* note = new QLabel("The line spoiled 2 exchange(s)");
  auto* plain = new QLabel("Words for the eye only");
  cv::StatusLine(*note);
  layout->addWidget(note);
  layout->addWidget(plain);
  window.show();
  EXPECT_EQ(Of(note)->role(), QAccessible::StatusBar);
  EXPECT_EQ(Of(note)->text(QAccessible::Name), "The line spoiled 2 exchange(s)");
  EXPECT_EQ(Of(plain)->role(), QAccessible::StaticText);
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
  Of(&log)->editableTextInterface()->replaceText(0, 1, "7");
  Of(&log)->setText(QAccessible::Value, "7");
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

// At rest a press is the control's click: the handler the program wires to what a click tells
// (a button's `clicked`, a group's `idClicked`, a list's current row, an item clicked) runs once,
// whichever way the reader presses, and a row picked becomes the current one although a click
// made another current before.
struct Click {
  const char* name;
  std::function<QWidget*()> make;  // counts the handler's runs as "heard"
  std::function<void(QWidget*)> press;
  std::function<bool(QWidget*)> clicked;  // the click's outcome
};

void PrintTo(const Click& c, std::ostream* os) { *os << c.name; }

void Heard(QObject* o) { o->setProperty("heard", o->property("heard").toInt() + 1); }

QAccessibleActionInterface* CellActions(QWidget* view, int row, int column) {
  QAccessibleInterface* cell = Of(view)->tableInterface()->cellAt(row, column);
  return cell ? cell->actionInterface() : nullptr;
}

// A reader's toggle of a view's cell.
std::function<void(QWidget*)> ToggleCell(int row, int column) {
  return [row, column](QWidget* w) {
    QAccessibleActionInterface* cell = CellActions(w, row, column);
    ASSERT_NE(cell, nullptr);
    cell->doAction(QAccessibleActionInterface::toggleAction());
  };
}

// Twelve rows; the sixth made current and selected by an earlier click.
QListWidget* MemoryList() {
  auto* l = new QListWidget;
  for (int i = 1; i <= 12; ++i) l->addItem(QString::number(i));
  l->setCurrentRow(5);
  QObject::connect(l, &QListWidget::currentRowChanged, l, [l](int row) {
    if (row == 9) Heard(l);
  });
  return l;
}

QTableWidget* Grid() {
  auto* t = new QTableWidget(4, 3);
  t->setCurrentCell(0, 1);
  QObject::connect(t, &QTableWidget::currentCellChanged, t, [t](int row, int column) {
    if (row == 2 && column == 1) Heard(t);
  });
  return t;
}

bool OnlyRowTenPicked(QWidget* w) {
  auto* l = static_cast<QListWidget*>(w);
  return l->currentRow() == 9 && l->selectedItems() == QList<QListWidgetItem*>{l->item(9)};
}

bool CellTwoOnePicked(QWidget* w) {
  auto* t = static_cast<QTableWidget*>(w);
  return t->currentRow() == 2 && t->currentColumn() == 1 && t->selectedItems().size() <= 1 &&
         t->selectionModel()->isSelected(t->model()->index(2, 1));
}

const Click kClicks[] = {
    {"PushButtonOnce",
     [] {
       auto* b = new QPushButton("Go");
       QObject::connect(b, &QPushButton::clicked, b, [b] { Heard(b); });
       return b;
     },
     [](QWidget* w) { Of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
     [](QWidget*) { return true; }},
    {"CheckBox",
     [] {
       auto* c = new QCheckBox("Full span");
       QObject::connect(c, &QCheckBox::clicked, c, [c](bool on) {
         if (on) Heard(c);
       });
       return c;
     },
     [](QWidget* w) { Of(w)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); },
     [](QWidget* w) { return static_cast<QCheckBox*>(w)->isChecked(); }},
    {"RadioButtonInAGroup",
     [] {
       auto* box = new QWidget;
       auto* layout = new QVBoxLayout(box);
       auto* group = new QButtonGroup(box);
       for (int i = 0; i < 3; ++i) {
         auto* r = new QRadioButton(QString::number(i), box);
         r->setObjectName(QString::number(i));
         layout->addWidget(r);
         group->addButton(r, i);
       }
       group->button(0)->setChecked(true);
       QObject::connect(group, &QButtonGroup::idClicked, box, [box](int id) {
         if (id == 2) Heard(box);
       });
       return box;
     },
     [](QWidget* w) {
       Of(w->findChild<QRadioButton*>("2"))->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
     },
     [](QWidget* w) { return w->findChild<QRadioButton*>("2")->isChecked(); }},
    {"ListRowSelected", [] { return MemoryList(); }, [](QWidget* w) { EXPECT_TRUE(Of(w)->tableInterface()->selectRow(9)); },
     OnlyRowTenPicked},
    {"ListCellToggled", [] { return MemoryList(); },
     ToggleCell(9, 0),
     OnlyRowTenPicked},
    // Qt's own toggle of the row that is current and selected takes its selection away.
    {"ListCurrentRowToggled",
     [] {
       auto* l = new QListWidget;
       l->addItems({"a", "b", "c"});
       l->setCurrentRow(1);
       QObject::connect(l, &QListWidget::itemClicked, l, [l](QListWidgetItem* item) {
         if (item == l->item(1)) Heard(l);
       });
       return l;
     },
     ToggleCell(1, 0),
     [](QWidget* w) {
       auto* l = static_cast<QListWidget*>(w);
       return l->currentRow() == 1 && l->selectedItems() == QList<QListWidgetItem*>{l->item(1)};
     }},
    // A check list's toggle ticks the item as a click on its tick does, and makes it the current
    // one; a second toggle takes the tick away. The handlers follow the tick (`itemChanged`).
    {"CheckListItemToggled",
     [] {
       auto* l = new QListWidget;
       for (const char* name : {"TER.DL", "SAT.DL", "SKY.DL"}) {
         auto* item = new QListWidgetItem(name, l);
         item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
         item->setCheckState(Qt::Unchecked);
       }
       l->item(2)->setCheckState(Qt::Checked);
       l->setCurrentRow(0);
       QObject::connect(l, &QListWidget::itemChanged, l, [l](QListWidgetItem* item) {
         if (item == l->item(1) && item->checkState() == Qt::Checked) Heard(l);
       });
       return l;
     },
     ToggleCell(1, 0),
     [](QWidget* w) {
       auto* l = static_cast<QListWidget*>(w);
       const bool ticked = l->currentRow() == 1 && l->item(0)->checkState() == Qt::Unchecked &&
                           l->item(1)->checkState() == Qt::Checked && l->item(2)->checkState() == Qt::Checked;
       // Toggled again, the tick goes; an item with no tick is only picked.
       CellActions(w, 1, 0)->doAction(QAccessibleActionInterface::toggleAction());
       Settle();
       return ticked && l->item(1)->checkState() == Qt::Unchecked && l->item(2)->checkState() == Qt::Checked;
     }},
    {"TableCell", [] { return Grid(); },
     ToggleCell(2, 1),
     CellTwoOnePicked},
    // A row picked in a table is a click in its current column.
    {"TableRowSelected", [] { return Grid(); }, [](QWidget* w) { EXPECT_TRUE(Of(w)->tableInterface()->selectRow(2)); },
     CellTwoOnePicked},
};

class PressIsAClick : public ::testing::TestWithParam<Click> {};

TEST_P(PressIsAClick, TheClicksHandlerRunsOnce) {
  cv::InstallPressGate();
  const Click& c = GetParam();
  std::unique_ptr<QWidget> w(c.make());
  w->show();
  QApplication::processEvents();
  c.press(w.get());
  if (::testing::Test::HasFatalFailure()) return;
  Settle();
  EXPECT_EQ(w->property("heard").toInt(), 1);
  EXPECT_TRUE(c.clicked(w.get()));
}

// The click comes once the reader's request has had its answer, and is asked of the filters
// again then: a pass that refuses presses running at that moment drops it, for good.
TEST(PressIsAClickWhenItComes, APassThatRefusesPressesDropsIt) {
  cv::InstallPressGate();
  QCheckBox box("On");
  int clicked = 0;
  QObject::connect(&box, &QCheckBox::clicked, [&] { ++clicked; });
  box.show();
  Of(&box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(clicked, 0) << "clicked before the request had its answer";
  {
    const cv::PressesRefused refused;
    Settle();
  }
  Settle();
  EXPECT_EQ(clicked, 0);
  EXPECT_FALSE(box.isChecked());
}

INSTANTIATE_TEST_SUITE_P(Controls, PressIsAClick, ::testing::ValuesIn(kClicks),
                         [](const ::testing::TestParamInfo<Click>& info) { return std::string(info.param.name); });

// A window as a reader finds it: a button, and an item in its menu bar's menu; each counts what
// acted.
struct ReaderWindow {
  ReaderWindow() {
    button = new QPushButton("Go");
    main.setCentralWidget(button);
    menu = main.menuBar()->addMenu("File");
    item = menu->addAction("Open");
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    QObject::connect(item, &QAction::triggered, [this] { ++opened; });
    main.show();
    QApplication::processEvents();
  }
  // The item where a reader reaches it: under the menu bar, in the menu's own tree.
  QAccessibleInterface* Item() const {
    std::function<QAccessibleInterface*(QAccessibleInterface*, int)> find = [&](QAccessibleInterface* i, int depth) {
      if (!i || depth > 4) return static_cast<QAccessibleInterface*>(nullptr);
      if (i->object() == item) return i;
      for (int c = 0; c < i->childCount(); ++c)
        if (QAccessibleInterface* found = find(i->child(c), depth + 1)) return found;
      return static_cast<QAccessibleInterface*>(nullptr);
    };
    return find(Of(main.menuBar()), 0);
  }
  // As the reader's requests come: each answered at once.
  void AskBoth() const {
    Of(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* reached = Item();
    ASSERT_NE(reached, nullptr) << "the item is in no menu's tree";
    ASSERT_NE(reached->actionInterface(), nullptr);
    reached->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  void PressBoth() const {
    ASSERT_NO_FATAL_FAILURE(AskBoth());
    Settle();
  }

  QMainWindow main;
  QPushButton* button;
  QMenu* menu;
  QAction* item;
  int clicks = 0, opened = 0;
};

struct Reach {
  const char* name;
  // Puts the window where the row has it; `other` keeps a window the row opens.
  std::function<void(ReaderWindow&, std::unique_ptr<QWidget>& other)> set;
  bool buttonActs, itemActs;
};

const Reach kReaches[] = {
    {"AtRest", [](ReaderWindow&, std::unique_ptr<QWidget>&) {}, true, true},
    // The text editor is made once and hidden when closed: its menu stays in reach of a reader.
    {"WindowHidden", [](ReaderWindow& w, std::unique_ptr<QWidget>&) { w.main.hide(); }, false, false},
    {"ButtonHidden", [](ReaderWindow& w, std::unique_ptr<QWidget>&) { w.button->hide(); }, false, true},
    {"ItemOff", [](ReaderWindow& w, std::unique_ptr<QWidget>&) { w.item->setEnabled(false); }, true, false},
    // Qt's own object asks the item alone.
    {"MenuOff", [](ReaderWindow& w, std::unique_ptr<QWidget>&) { w.menu->menuAction()->setEnabled(false); }, true,
     false},
    {"UnderAModalBox",
     [](ReaderWindow& w, std::unique_ptr<QWidget>& other) {
       auto* box = new QDialog(&w.main);
       box->setModal(true);
       other.reset(box);
       box->show();
     },
     false, false},
    // A box modal to another window holds that one only.
    {"BesideABoxModalToAnother",
     [](ReaderWindow&, std::unique_ptr<QWidget>& other) {
       other = std::make_unique<QWidget>();
       other->show();
       auto* box = new QDialog(other.get());
       box->setWindowModality(Qt::WindowModal);
       box->show();
     },
     true, true},
};

class PressReach : public ::testing::TestWithParam<Reach> {};

// A press acts only where a click could: on a control shown in a window shown, on, and not under
// a modal box, a menu item included.
TEST_P(PressReach, APressActsOnlyWhereAClickCould) {
  cv::InstallPressGate();
  ReaderWindow w;
  std::unique_ptr<QWidget> other;
  GetParam().set(w, other);
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(w.PressBoth());
  EXPECT_EQ(w.clicks, GetParam().buttonActs ? 1 : 0);
  EXPECT_EQ(w.opened, GetParam().itemActs ? 1 : 0);
  // The item reads as Qt's own.
  EXPECT_EQ(w.Item()->role(), QAccessible::MenuItem);
  EXPECT_EQ(w.Item()->text(QAccessible::Name), "Open");
}

INSTANTIATE_TEST_SUITE_P(Windows, PressReach, ::testing::ValuesIn(kReaches),
                         [](const ::testing::TestParamInfo<Reach>& info) { return std::string(info.param.name); });

// A menu item's press goes to the filters as every control's does: a run's seam decides it.
TEST(PressReachAlone, AMenuItemsPressIsAskedOfTheFilters) {
  cv::InstallPressGate();
  ReaderWindow w;
  {
    Asked asked(true);
    ASSERT_NO_FATAL_FAILURE(w.PressBoth());
    EXPECT_EQ(asked.target, w.item);
  }
  EXPECT_EQ(w.opened, 0);
  // Reached by its object as by its menu.
  Of(w.item)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_EQ(w.opened, 1);
}

// An open popup (a combo box's list, a menu) holds every press outside it as it holds a click,
// which only closes it; what it shows itself is pressed as clicked.
TEST(PressReachAlone, AnOpenPopupHoldsThePressesOutsideIt) {
  cv::InstallPressGate();
  ReaderWindow w;
  QComboBox combo;
  combo.addItems({"60 dB", "70 dB"});
  combo.show();
  combo.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
  combo.showPopup();
  ASSERT_TRUE(combo.view()->isVisible());
  ASSERT_NO_FATAL_FAILURE(w.PressBoth());
  Of(&combo)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  Settle();
  EXPECT_EQ(w.clicks, 0);
  EXPECT_EQ(w.opened, 0);
  ASSERT_TRUE(combo.view()->isVisible());
  EXPECT_TRUE(Of(combo.view())->tableInterface()->selectRow(1));
  Settle();
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_FALSE(combo.view()->isVisible());

  w.main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
  w.menu->popup(w.main.mapToGlobal(QPoint(10, 10)));
  ASSERT_EQ(QApplication::activePopupWidget(), w.menu);
  Of(w.button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_EQ(w.clicks, 0);
  ASSERT_TRUE(w.menu->isVisible());
  w.Item()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_EQ(w.opened, 1);
  EXPECT_FALSE(w.menu->isVisible());
  // Closed, it holds nothing.
  Of(w.button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_EQ(w.clicks, 1);
}

// Only what has the focus reads "focused": a list's current item while the list has it, not once
// the focus has left the list.
TEST(PressGateAlone, OnlyWhatHasTheFocusReadsFocused) {
  cv::InstallPressGate();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QListWidget* lists[2];
  for (int i = 0; i < 2; ++i) {
    lists[i] = new QListWidget;
    lists[i]->setObjectName(QString("list%1").arg(i + 1));
    lists[i]->addItems({"a", "b"});
    lists[i]->setCurrentRow(1);
    layout->addWidget(lists[i]);
  }
  auto* close = new QPushButton("Close");
  close->setObjectName("close");
  layout->addWidget(close);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  lists[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(cvtest::FocusedNodes(window), (QStringList{"list1", "b in list1"}));
  QTest::keyClick(lists[0], Qt::Key_Tab);
  EXPECT_EQ(cvtest::FocusedNodes(window), (QStringList{"list2", "b in list2"}));
  QTest::keyClick(lists[1], Qt::Key_Tab);
  ASSERT_TRUE(close->hasFocus());
  EXPECT_EQ(cvtest::FocusedNodes(window), QStringList{"close"});
}

// A pump that holds the person's input back (the TV MIRELTO link's, a tool's wait outside its
// seam) holds a reader's press too: it is posted, and no input event. Under a served wait's
// PumpInputToFilter the same pump hands it on to the filters, where the seam decides.
TEST(PressReachAlone, APumpThatHoldsInputRefusesEveryPress) {
  cv::InstallPressGate();
  ReaderWindow w;
  const auto post = [&w] {
    QMetaObject::invokeMethod(
        &w.main, [&w] { ASSERT_NO_FATAL_FAILURE(w.PressBoth()); }, Qt::QueuedConnection);
  };
  post();
  cv::SystemClock().PumpEvents(0, false);
  cv::FakeClock fake;
  post();
  fake.PumpEvents(0, false);
  EXPECT_EQ(w.clicks, 0);
  EXPECT_EQ(w.opened, 0);
  {
    const cv::PumpInputToFilter through;
    post();
    cv::SystemClock().PumpEvents(0, false);
  }
  EXPECT_EQ(w.clicks, 1);
  EXPECT_EQ(w.opened, 1);
}

// A reader waits for each answer before it asks again: the `count` requests it holds during a run
// come one after another once the program answers, a moment apart, each `ask` run in the
// program's thread by way of `to`. The run is under way at the call, serves none of them, and
// ends with `endRun`. Returns how many had their answer when the run's end returned; any left
// are answered after, acting, so that the reader ends. `longestGapMs` is the longest time the
// program went from one answered request to the next: a machine that starved the reader's thread
// made it longer than a reader's turn.
int AnsweredAtTheRunsEnd(int count, QObject& to, const std::function<void()>& ask, const std::function<void()>& endRun,
                         double& longestGapMs) {
  std::atomic<int> answered{0};
  QElapsedTimer since;
  longestGapMs = 0;
  const std::function<void()> timedAsk = [&] {
    if (since.isValid()) longestGapMs = std::max(longestGapMs, since.nsecsElapsed() / 1e6);
    ask();
    since.start();
  };
  std::thread reader([count, &to, &timedAsk, &answered] {
    for (int i = 0; i < count; ++i) {
      QMetaObject::invokeMethod(&to, timedAsk, Qt::BlockingQueuedConnection);
      ++answered;
      QThread::msleep(25);  // the reader's own turn before it asks again
    }
  });
  // The run serves no request: the first waits for its end.
  QThread::msleep(50);
  endRun();
  const int atTheEnd = answered.load();
  QElapsedTimer rest;
  rest.start();
  while (answered.load() < count && rest.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  reader.join();
  Settle();
  return atTheEnd;
}

// Every press waiting as the run ends is refused by the drain of its end, though the chain lasts
// longer than any fixed moment; a press made after the drain acts at once. A reader asks again as
// soon as it has its answer: a run in which the machine held the reader's thread longer than the
// drain's quiet between two requests met no such reader, and is made again (a few times at most).
TEST(PressReachAlone, ThePressesWaitingAtARunsEndAreAllRefusedAndALaterOneActs) {
  cv::InstallPressGate();
  constexpr double kReaderTurnBoundMs = 150;  // a reader's turn, kept under the drain's quiet
  for (const bool controlsOff : {true, false}) {
    SCOPED_TRACE(controlsOff ? "ControlsOff" : "HeldInputIgnored");
    struct Run {
      int answered = 0, clicks = 0, opened = 0;
      double longestGapMs = 0;
    };
    constexpr int kHeld = 60;
    const auto run = [controlsOff] {
      ReaderWindow w;
      auto* locked = new QPushButton("Start", w.main.centralWidget());
      std::optional<cv::ControlsOff> off;
      std::optional<cv::HeldInputIgnored> held;
      if (controlsOff)
        off.emplace(std::initializer_list<QWidget*>{locked});
      else
        held.emplace(&w.main);
      Run r;
      r.answered = AnsweredAtTheRunsEnd(
          kHeld, w.main, [&w] { ASSERT_NO_FATAL_FAILURE(w.AskBoth()); },
          [&off, &held] {
            off.reset();
            held.reset();
          },
          r.longestGapMs);
      r.clicks = w.clicks;
      r.opened = w.opened;
      w.clicks = w.opened = 0;
      // Made just after the run's end.
      w.PressBoth();
      EXPECT_EQ(w.clicks, 1) << "a press made after the run's end did nothing";
      EXPECT_EQ(w.opened, 1);
      return r;
    };
    Run r = run();
    for (int again = 0; again < 4 && r.longestGapMs >= kReaderTurnBoundMs; ++again) r = run();
    ASSERT_LT(r.longestGapMs, kReaderTurnBoundMs) << "every run's reader was held longer than a reader's turn";
    EXPECT_EQ(r.answered, kHeld) << "presses held during the run were left for after the drain";
    EXPECT_EQ(r.clicks, 0) << "a press made during the run acted after it";
    EXPECT_EQ(r.opened, 0);
  }
}

// Every call on Qt's bridge reaches the program as a call on a D-Bus virtual object, served among
// the posted events. A reader that keeps reading (its walk of the tree, or the answers to what the
// run told it) asks again as each answer comes.
class Bridge : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }
};

// A reader asking again as each answer comes, each request a call on the bridge, until `until`
// on the drain's clock: `ask` runs in the program's thread as the request is served.
class EagerReader {
 public:
  EagerReader(const cv::FakeClock& clock, int64_t until, std::function<void()> ask)
      : clock(clock), until(until), ask(std::move(ask)) {
    Next();
  }
  ~EagerReader() {
    done = true;
    QCoreApplication::sendPostedEvents(&bridge);
  }
  int asked = 0;

 private:
  void Next() {
    if (done || clock.now >= until) return;
    QMetaObject::invokeMethod(
        &bridge,
        [this] {
          if (done) return;
          ++asked;
          ask();
          Next();
        },
        Qt::QueuedConnection);
  }
  Bridge bridge;
  const cv::FakeClock& clock;
  int64_t until;
  std::function<void()> ask;
  bool done = false;
};

// Only a press holds a run's end: with nothing waiting the drain ends at once, a reader that keeps
// reading throughout holds it no more, and one that keeps pressing, a greyed control too (which
// offers its press as it does on), holds it until a moment after its last press, or to the limit. Timed on the drain's own clock: the rows count its passes, not
// the machine's speed. Every press in it is refused.
TEST(PressReachAlone, OnlyPressesHoldARunsEnd) {
  cv::InstallPressGate();
  ReaderWindow w;
  struct Row {
    const char* name;
    bool reads, presses, greyed;
    int64_t until;              // the reader's last request, on the drain's clock
    int64_t endsFrom, endsBy;   // when the drain ends
  };
  const Row rows[] = {
      {"nothing waiting", false, false, false, 0, 0, 10},
      {"a reader that keeps reading", true, false, false, 100000, 0, 10},
      {"a reader that presses for a second", false, true, false, 1000, 1150, 1170},
      {"a reader that presses a greyed control for a second", false, true, true, 1000, 1150, 1170},
      {"a reader that keeps pressing", false, true, false, 100000, 5000, 5010},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cv::FakeClock clock;
    std::optional<EagerReader> reader;
    if (row.reads || row.presses)
      reader.emplace(clock, row.until, [&w, &row] {
        QAccessibleInterface* button = Of(w.button);
        (void)button->text(QAccessible::Name);
        (void)button->state();
        // As the bridge does: the press by its name among the control's actions, if there.
        QAccessibleActionInterface* actions = button->actionInterface();
        if (row.presses && actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
          actions->doAction(QAccessibleActionInterface::pressAction());
      });
    w.button->setEnabled(!row.greyed);
    cv::RunEnded(clock);
    w.button->setEnabled(true);
    EXPECT_GE(clock.now, row.endsFrom);
    EXPECT_LE(clock.now, row.endsBy);
    if (reader) {
      EXPECT_GT(reader->asked, 0) << "the reader was not answered during the drain";
    }
    reader.reset();
    Settle();
    EXPECT_EQ(w.clicks, 0) << "a press made as the run ended acted";
  }
}

// The drain lets no input through: a click the window system holds as the run ends (read while
// the controls are still off) reaches no control in the drain, where it would fall on a greyed
// one and be lost, and acts once the controls are back, as a click made then.
TEST(PressReachAlone, TheDrainLetsNoClickThroughAndTheClickActsOnceTheControlsAreBack) {
  cv::InstallPressGate();
  ReaderWindow w;
  // What reaches the window while the drain runs.
  struct Reached : QObject {
    bool draining = false;
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      presses += draining && event->type() == QEvent::MouseButtonPress;
      return false;
    }
  } reached;
  cvtest::WindowOf(w.button)->installEventFilter(&reached);
  cv::FakeClock clock;
  w.button->setEnabled(false);
  // Read by the window system as the drain runs: a call the drain serves queues it.
  QMetaObject::invokeMethod(
      w.button, [&] { cvtest::QueueWindowSystemClick(w.button, {}, cv::InputClockNow() + 60000); }, Qt::QueuedConnection);
  reached.draining = true;
  cv::RunEnded(clock);
  reached.draining = false;
  EXPECT_EQ(reached.presses, 0) << "the drain let the click through to the greyed control";
  EXPECT_LT(clock.now, 10) << "the drain waited on the click";
  w.button->setEnabled(true);
  Settle();
  EXPECT_EQ(w.clicks, 1) << "the click held through the drain did not act once the control was back";
}

// A press of an item of an open menu acts as a click on it: the item is triggered and the menu
// closes, where a click would have closed it.
TEST(PressReachAlone, APressOfAnOpenMenusItemClosesTheMenu) {
  cv::InstallPressGate();
  ReaderWindow w;
  w.menu->popup(w.main.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.menu));
  QAccessibleInterface* item = nullptr;
  QAccessibleInterface* menu = Of(w.menu);
  for (int c = 0; c < menu->childCount() && !item; ++c)
    if (menu->child(c)->object() == w.item) item = menu->child(c);
  ASSERT_TRUE(item && item->actionInterface());
  item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_EQ(w.opened, 1);
  EXPECT_FALSE(w.menu->isVisible()) << "the menu stayed open under the pressed item";
}

// A menu item's press is answered before the item acts, as a button's: an item that opens a
// modal box holds no reader's request for as long as the box is open.
TEST(PressReachAlone, AMenuItemActsOnceThePressIsAnswered) {
  cv::InstallPressGate();
  ReaderWindow w;
  QObject::disconnect(w.item, &QAction::triggered, nullptr, nullptr);
  bool boxShown = false;
  QObject::connect(w.item, &QAction::triggered, &w.main, [&] {
    QDialog box(&w.main);
    QTimer::singleShot(0, &box, [&] {
      boxShown = box.isVisible();
      box.reject();
    });
    box.exec();
    ++w.opened;
  });
  QAccessibleInterface* item = w.Item();
  ASSERT_TRUE(item && item->actionInterface());
  item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(w.opened, 0) << "the item acted inside the reader's request";
  Settle();
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(w.opened, 1);
}

// A press of a control that takes the focus on a click moves the focus to it first, as the
// click does: the field left takes its typed value (its exit check runs) before the control
// acts, whether the window was active or not. A field whose check keeps the focus keeps the
// control from acting, as it keeps a click. "bad" is refused: the field gets the focus back once
// the focus change under way is over, as the program's fields do, or at once with `refocusAtOnce`.
struct TypedForm {
  TypedForm() {
    auto* layout = new QVBoxLayout(&window);
    field = new QLineEdit("460");
    start = new QPushButton("Start");
    full = new QCheckBox("Full");
    list = new QListWidget;
    list->addItems({"a", "b"});
    for (QWidget* c : std::initializer_list<QWidget*>{field, start, full, list}) layout->addWidget(c);
    field->installEventFilter(&exit);
    exit.check = [this] {
      if (field->text() == "bad") {
        ++refusals;
        field->setText(taken);
        if (refocusAtOnce) field->setFocus(Qt::OtherFocusReason);
        else QTimer::singleShot(0, field, [this] { field->setFocus(Qt::OtherFocusReason); });
        return;
      }
      taken = field->text();
    };
    QObject::connect(start, &QPushButton::clicked, [this] { seen << "start:" + taken; });
    QObject::connect(full, &QCheckBox::clicked, [this] { seen << "full:" + taken; });
    QObject::connect(list, &QListWidget::itemClicked, [this] { seen << "list:" + taken; });
  }
  struct Exit : QObject {
    std::function<void()> check;
    bool eventFilter(QObject*, QEvent* event) override {
      if (cv::IsControlExit(event)) check();
      return false;
    }
  } exit;
  QWidget window;
  QLineEdit* field;
  QPushButton* start;
  QCheckBox* full;
  QListWidget* list;
  QString taken = "460";
  QStringList seen;
  int refusals = 0;
  bool refocusAtOnce = false;
};

// Presses of each kind of control the form has, as a reader gives them.
const struct FormPress {
  const char* name;
  void (*press)(TypedForm&);
  const char* heard;  // what the control's handler tells of the value taken
} kFormPresses[] = {
    {"button", [](TypedForm& f) { Of(f.start)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
     "start:"},
    {"check box",
     [](TypedForm& f) { Of(f.full)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); },
     "full:"},
    {"list row", [](TypedForm& f) { EXPECT_TRUE(Of(f.list)->tableInterface()->selectRow(1)); }, "list:"},
};

void ShowActive(TypedForm& f) {
  f.window.show();
  f.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
}

TEST(PressTakesTheFocus, TheFieldLeftTakesItsValueBeforeTheControlActs) {
  cv::InstallPressGate();
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "window active" : "another window active");
    TypedForm f;
    QWidget other;
    f.window.show();
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.field->setFocus(Qt::TabFocusReason);
    if (!active) {
      other.show();
      other.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    f.field->setText("470");
    Of(f.start)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    f.field->setFocus(Qt::TabFocusReason);
    f.field->setText("480");
    Of(f.full)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    Settle();
    f.field->setFocus(Qt::TabFocusReason);
    f.field->setText("490");
    EXPECT_TRUE(Of(f.list)->tableInterface()->selectRow(1));
    Settle();
    EXPECT_EQ(f.seen, (QStringList{"start:470", "full:480", "list:490"}));
    EXPECT_EQ(f.window.focusWidget(), f.list);
  }
}

TEST(PressTakesTheFocus, AFieldThatKeepsTheFocusKeepsTheControlFromActing) {
  cv::InstallPressGate();
  for (const FormPress& p : kFormPresses)
    for (const bool atOnce : {false, true}) {
      SCOPED_TRACE(std::string(p.name) + (atOnce ? ", focus given back at once" : ", given back on the next turn"));
      TypedForm f;
      f.refocusAtOnce = atOnce;
      ASSERT_NO_FATAL_FAILURE(ShowActive(f));
      f.field->setFocus(Qt::TabFocusReason);
      f.field->setText("bad");
      p.press(f);
      Settle();
      EXPECT_TRUE(f.seen.isEmpty()) << f.seen.join(", ").toStdString();
      EXPECT_EQ(f.refusals, 1);
      EXPECT_TRUE(f.field->hasFocus());
      EXPECT_FALSE(f.full->isChecked());
      EXPECT_EQ(f.list->currentRow(), -1);
    }
}

// A text a reader sets over the bus does not move the focus, and nothing leaves the field: it is
// still the field's typed value, taken or refused by its check before the next press or click
// acts elsewhere, as when typed and left. A refused one keeps that control from acting.
TEST(PressTakesTheFocus, ATextAReaderSetsIsTheFieldsTypedValue) {
  cv::InstallPressGate();
  using Set = void (*)(QLineEdit*, const QString&);
  const std::pair<const char*, Set> sets[] = {
      {"replaced",
       [](QLineEdit* e, const QString& t) { Of(e)->editableTextInterface()->replaceText(0, e->text().size(), t); }},
      {"set as its value", [](QLineEdit* e, const QString& t) { Of(e)->setText(QAccessible::Value, t); }},
      {"deleted and inserted",
       [](QLineEdit* e, const QString& t) {
         Of(e)->editableTextInterface()->deleteText(0, e->text().size());
         Of(e)->editableTextInterface()->insertText(0, t);
       }},
  };
  // A click of the mouse, its release after the turns its press gives the program.
  const FormPress click{"click", [](TypedForm& f) {
                          QTest::mousePress(f.start, Qt::LeftButton);
                          Settle();
                          QTest::mouseRelease(f.start, Qt::LeftButton);
                        },
                        "start:"};
  struct Row {
    const char* set;
    Set way;
    const FormPress& then;
  };
  const Row rows[] = {{sets[0].first, sets[0].second, kFormPresses[0]}, {sets[1].first, sets[1].second, kFormPresses[0]},
                      {sets[2].first, sets[2].second, kFormPresses[0]}, {sets[0].first, sets[0].second, kFormPresses[1]},
                      {sets[0].first, sets[0].second, kFormPresses[2]}, {sets[0].first, sets[0].second, click}};
  for (const Row& row : rows)
    for (const QString typed : {"470", "bad"}) {
      SCOPED_TRACE(std::string(row.set) + ", then " + row.then.name + ": " + typed.toStdString());
      TypedForm f;
      ASSERT_NO_FATAL_FAILURE(ShowActive(f));
      f.start->setFocus(Qt::TabFocusReason);
      row.way(f.field, typed);
      ASSERT_EQ(f.field->text(), typed);
      EXPECT_EQ(f.taken, "460") << "taken before it was left";
      row.then.press(f);
      Settle();
      if (typed == "470") {
        EXPECT_EQ(f.seen, QStringList{QString(row.then.heard) + "470"});
        EXPECT_EQ(f.refusals, 0);
      } else {
        EXPECT_TRUE(f.seen.isEmpty()) << f.seen.join(", ").toStdString();
        EXPECT_EQ(f.refusals, 1);
        EXPECT_EQ(f.field->text(), "460");
        EXPECT_TRUE(f.field->hasFocus());
      }
    }
}

// An item of a combo box's open list pressed is picked as a click picks it: the combo box's value
// changes, it tells `activated` once, and the list closes; whether the reader selects its row or
// presses its cell.
TEST(PressPicksAComboItem, TheComboBoxTakesTheItemAndItsListCloses) {
  cv::InstallPressGate();
  const std::function<void(QAbstractItemView*)> ways[] = {
      [](QAbstractItemView* list) { EXPECT_TRUE(Of(list)->tableInterface()->selectRow(1)); },
      [](QAbstractItemView* list) {
        QAccessibleActionInterface* cell = CellActions(list, 1, 0);
        ASSERT_NE(cell, nullptr);
        cell->doAction(QAccessibleActionInterface::toggleAction());
      },
  };
  for (const auto& way : ways) {
    QComboBox combo;
    combo.addItems({"V/A", "POWER", "C/N"});
    QList<int> activated;
    QObject::connect(&combo, &QComboBox::activated, [&](int index) { activated << index; });
    combo.show();
    combo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
    Of(&combo)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    Settle();
    ASSERT_TRUE(combo.view()->isVisible());
    ASSERT_NO_FATAL_FAILURE(way(combo.view()));
    Settle();
    EXPECT_EQ(combo.currentText(), "POWER");
    EXPECT_EQ(activated, QList<int>{1});
    EXPECT_FALSE(combo.view()->isVisible());
  }
}

// A reader's press of a combo box opens its list as a click does: the focus comes to the combo
// box first, so the field left takes its typed value. A field that keeps the focus keeps the list
// shut.
struct ComboForm : TypedForm {
  ComboForm() {
    combo = new QComboBox;
    combo->addItems({"70 dB", "80 dB"});
    window.layout()->addWidget(combo);
    window.show();
    window.activateWindow();
  }
  bool Typed(const QString& typed) {
    if (!QTest::qWaitForWindowActive(&window)) return false;
    field->setFocus(Qt::TabFocusReason);
    field->setText(typed);
    return true;
  }
  QComboBox* combo;
};

TEST(PressTakesTheFocus, AComboBoxPressedTakesTheFocusAndOpensItsList) {
  cv::InstallPressGate();
  for (const QString& action :
       {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction()}) {
    SCOPED_TRACE(action.toStdString());
    ComboForm f;
    ASSERT_TRUE(f.Typed("470"));
    Of(f.combo)->actionInterface()->doAction(action);
    Settle();
    EXPECT_TRUE(f.combo->view()->isVisible());
    EXPECT_EQ(f.taken, "470");
    EXPECT_EQ(f.window.focusWidget(), f.combo);
    // The open list holds the presses outside it, its own combo box's among them.
    Of(f.combo)->actionInterface()->doAction(action);
    Settle();
    EXPECT_TRUE(f.combo->view()->isVisible());
    f.combo->hidePopup();
  }
  ComboForm f;
  ASSERT_TRUE(f.Typed("bad"));
  Of(f.combo)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Settle();
  EXPECT_FALSE(f.combo->view()->isVisible());
  EXPECT_TRUE(f.field->hasFocus());
}

}  // namespace

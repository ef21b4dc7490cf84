// What the mouse reaches by a double-click or a right-click, the keyboard and a screen reader
// reach too (cv::KeyRoads): Return on a list's item does what its double-click does, the Menu
// key and Shift+F10 open a control's context menu once, and every control of the program with
// such a handler is given them (a scan of the sources).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QVBoxLayout>
#include <memory>

#include "KeyRoads.h"
#include "PressGate.h"

namespace {

// Lets the posted menu, the reader's click and Qt's own animations come.
void SettleMenus() { QTest::qWait(250); }

// A dialog whose auto-default button Return would press, beside a list whose double-click on a
// ticked item opens its name (as the test points' list does), and a picture with a context menu.
struct RoadsForm {
  RoadsForm() {
    auto* layout = new QVBoxLayout(&dialog);
    list = new QListWidget;
    for (const char* name : {"1 TP1", "2 TP2", "3 TP3"}) {
      auto* item = new QListWidgetItem(name, list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
    }
    list->item(2)->setFlags(list->item(2)->flags() & ~Qt::ItemIsEnabled);
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) { named << item->text(); });
    cv::KeyRoads(list);
    logo = new QLabel("logo");
    menu = new QMenu(&dialog);
    QAction* insert = menu->addAction("Insert Logo");
    QObject::connect(insert, &QAction::triggered, [this] { ++inserted; });
    logo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(logo, &QWidget::customContextMenuRequested, [this](const QPoint& at) {
      ++menus;
      menu->popup(logo->mapToGlobal(at));
    });
    cv::KeyRoads(logo);
    ok = new QPushButton("OK");
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    for (QWidget* w : std::initializer_list<QWidget*>{list, logo, ok}) layout->addWidget(w);
    dialog.show();
    dialog.activateWindow();
  }
  QDialog dialog;
  QListWidget* list;
  QLabel* logo;
  QMenu* menu;
  QPushButton* ok;
  QStringList named;
  int menus = 0, inserted = 0, okClicks = 0;
};

TEST(KeyRoads, ReturnOnAnItemIsItsDoubleClickAndPressesNoDefaultButton) {
  RoadsForm f;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog));
  f.list->setFocus(Qt::TabFocusReason);
  f.list->setCurrentRow(1);
  QTest::keyClick(f.list, Qt::Key_Return);
  QTest::keyClick(f.list, Qt::Key_Enter, Qt::KeypadModifier);
  SettleMenus();
  EXPECT_EQ(f.okClicks, 0);
  // An item that is off takes no double-click, and neither its key.
  f.list->setCurrentRow(2);
  QTest::keyClick(f.list, Qt::Key_Return);
  SettleMenus();
  EXPECT_EQ(f.named, (QStringList{"2 TP2", "2 TP2"}));
}

// A reader's press of an item is its click and then its double-click's road; its toggle stays a
// click alone.
TEST(KeyRoads, AReadersPressOfAnItemIsItsDoubleClick) {
  cv::InstallPressGate();
  RoadsForm f;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog));
  QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(f.list)->tableInterface()->cellAt(0, 0);
  ASSERT_TRUE(cell && cell->actionInterface());
  EXPECT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  SettleMenus();
  EXPECT_TRUE(f.named.isEmpty());
  EXPECT_EQ(f.list->currentRow(), 0);
  cell = QAccessible::queryAccessibleInterface(f.list)->tableInterface()->cellAt(1, 0);
  ASSERT_TRUE(cell && cell->actionInterface());
  cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  SettleMenus();
  EXPECT_EQ(f.named, QStringList{"2 TP2"});
  EXPECT_EQ(f.list->currentRow(), 1);
}

// The picture takes the focus by Tab; the Menu key and Shift+F10 open its menu once each, where a
// reader finds its items; the window system's own event of the Menu key opens no second one.
void Spontaneous(QWidget* to, QContextMenuEvent::Reason reason) {
  QContextMenuEvent event(reason, to->rect().center(), to->mapToGlobal(to->rect().center()));
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(to, &event);
}

TEST(KeyRoads, TheMenuKeyAndShiftF10OpenTheContextMenuOnce) {
  RoadsForm f;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog));
  EXPECT_TRUE(f.logo->focusPolicy() & Qt::TabFocus);
  f.logo->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(f.logo->hasFocus());
  QTest::keyClick(f.logo, Qt::Key_F10, Qt::ShiftModifier);
  SettleMenus();
  EXPECT_EQ(f.menus, 1);
  ASSERT_TRUE(f.menu->isVisible());
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(f.menu);
  ASSERT_TRUE(menu && menu->childCount() == 1);
  EXPECT_EQ(menu->child(0)->text(QAccessible::Name), "Insert Logo");
  f.menu->hide();
  // The Menu key, then the window system's own event of it.
  f.logo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.logo, Qt::Key_Menu);
  Spontaneous(f.logo, QContextMenuEvent::Keyboard);
  SettleMenus();
  EXPECT_EQ(f.menus, 2);
  f.menu->hide();
  // A right-click after it opens the menu as ever.
  Spontaneous(f.logo, QContextMenuEvent::Mouse);
  SettleMenus();
  EXPECT_EQ(f.menus, 3);
  f.menu->hide();
}

// A double-click or a context-menu handler anywhere in the program (host, framework, plug-ins)
// gives the control its keys: the file calls cv::KeyRoads on the control it is made for (`this`
// for a handler a class overrides). The patterns are checked on the forms they must catch.
struct Handler {
  QString control, line;
};

QList<Handler> Handlers(const QString& text) {
  static const QRegularExpression signal(QStringLiteral(
      R"(connect\(\s*([\w.\->]+)\s*,\s*&\s*\w+::(itemDoubleClicked|doubleClicked|cellDoubleClicked|)"
      R"(customContextMenuRequested)\b)"));
  static const QRegularExpression policy(
      QStringLiteral(R"(([\w.\->]+)\s*->\s*setContextMenuPolicy\s*\(\s*Qt::(CustomContextMenu|ActionsContextMenu))"));
  static const QRegularExpression override(
      QStringLiteral(R"(\bvoid\s+(\w+::)?(mouseDoubleClickEvent|contextMenuEvent)\s*\()"));
  QList<Handler> out;
  const QStringList lines = text.split('\n');
  for (const QString& line : lines) {
    for (const QRegularExpression* re : {&signal, &policy}) {
      auto it = re->globalMatch(line);
      while (it.hasNext()) out << Handler{it.next().captured(1), line.trimmed()};
    }
    if (override.match(line).hasMatch()) out << Handler{QStringLiteral("this"), line.trimmed()};
  }
  return out;
}

bool GivenKeys(const QString& text, const QString& control) {
  return text.contains(QRegularExpression(QStringLiteral(R"(\bKeyRoads\s*\(\s*%1\s*\))")
                                              .arg(QRegularExpression::escape(control))));
}

TEST(KeyRoads, EveryDoubleClickAndContextMenuOfTheProgramHasItsKeys) {
  const struct {
    const char* text;
    int handlers;
    bool given;
  } forms[] = {
      {"connect(TPCheckListBox, &QListWidget::itemDoubleClicked, this, &T::Dbl);\ncv::KeyRoads(TPCheckListBox);", 1, true},
      {"connect(list, &QListWidget::itemDoubleClicked, this, &T::Dbl);", 1, false},
      {"connect(view, &QAbstractItemView::doubleClicked, this, [this] {});\ncv::KeyRoads(other);", 1, false},
      {"connect(table, &QTableWidget::cellDoubleClicked, this, &T::Cell);", 1, false},
      {"ui->logo->setContextMenuPolicy(Qt::CustomContextMenu);\nconnect(ui->logo, &QWidget::customContextMenuRequested, "
       "this, &T::Menu);\ncv::KeyRoads(ui->logo);",
       2, true},
      {"Logo->setContextMenuPolicy(Qt::ActionsContextMenu);", 1, false},
      {"void TView::mouseDoubleClickEvent(QMouseEvent* e) {", 1, false},
      {"  void contextMenuEvent(QContextMenuEvent* event) override;\n  cv::KeyRoads(this);", 1, true},
      {"Logo->setContextMenuPolicy(Qt::NoContextMenu);\nconnect(list, &QListWidget::itemClicked, this, &T::Click);", 0,
       true},
  };
  for (const auto& f : forms) {
    const QString text = QString::fromLatin1(f.text);
    const QList<Handler> found = Handlers(text);
    EXPECT_EQ(found.size(), f.handlers) << f.text;
    bool given = true;
    for (const Handler& h : found) given = given && GivenKeys(text, h.control);
    EXPECT_EQ(given, f.given) << f.text;
  }

  const QDir root(QStringLiteral(CV_TEST_DATA_DIR "/../.."));
  QStringList without;
  int scanned = 0, handlers = 0;
  for (const char* folder : {"host", "framework", "plugins"}) {
    QDirIterator it(root.filePath(QLatin1String(folder)), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      const QString text = QString::fromLatin1(file.readAll());
      ++scanned;
      for (const Handler& h : Handlers(text)) {
        ++handlers;
        if (!GivenKeys(text, h.control)) without << root.relativeFilePath(path) + ": " + h.line;
      }
    }
  }
  EXPECT_GT(scanned, 100) << "the sources were not found from " << root.path().toStdString();
  EXPECT_GE(handlers, 6) << "the scan found too few of the program's handlers";
  EXPECT_TRUE(without.isEmpty()) << without.join('\n').toStdString();
}

}  // namespace

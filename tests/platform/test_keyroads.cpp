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
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QAction>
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

// A reader's press of an item is its click and then its double-click's road; its toggle is a
// click on its tick, which turns and opens nothing.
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
  EXPECT_EQ(f.list->item(0)->checkState(), Qt::Unchecked);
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

// A reader walking the application's tree meets the context menu the keys opened (Qt leaves a
// popup out of it), names the application as its parent, finds its item and presses it; the menu
// gone, the tree no longer holds it. A menu bar's menu stays under its item.
QAccessibleInterface* ChildOf(QAccessibleInterface* parent, QObject* object) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (QAccessibleInterface* c = parent->child(i); c && c->object() == object) return c;
  return nullptr;
}

TEST(KeyRoads, AContextMenuOpenedByKeysIsInTheApplicationsTree) {
  RoadsForm f;
  QMenuBar bar(&f.dialog);
  QMenu* file = bar.addMenu("File");
  file->addAction("Exit");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog));
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(ChildOf(app, f.menu), nullptr);
  f.logo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.logo, Qt::Key_F10, Qt::ShiftModifier);
  SettleMenus();
  ASSERT_TRUE(f.menu->isVisible());
  QAccessibleInterface* menu = ChildOf(app, f.menu);
  ASSERT_NE(menu, nullptr) << "the open menu is not among the application's children";
  EXPECT_EQ(app->indexOfChild(menu), app->childCount() - 1);
  EXPECT_EQ(menu->parent(), app);
  ASSERT_EQ(menu->childCount(), 1);
  QAccessibleInterface* insert = menu->child(0);
  EXPECT_EQ(insert->text(QAccessible::Name), "Insert Logo");
  EXPECT_EQ(insert->role(), QAccessible::MenuItem);
  ASSERT_TRUE(insert->actionInterface());
  insert->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  SettleMenus();
  EXPECT_EQ(f.inserted, 1);
  EXPECT_FALSE(f.menu->isVisible());
  EXPECT_EQ(ChildOf(app, f.menu), nullptr);
  // A menu bar's menu, open or not, is its item's, not the application's.
  file->popup(f.dialog.mapToGlobal(QPoint(0, 0)));
  SettleMenus();
  EXPECT_EQ(ChildOf(app, file), nullptr);
  file->hide();
}

// A control whose mouse road is given as actions: each acts by its key while the control has
// the focus and by a reader's action of its name, once the reader has its answer and only where
// a press acts; an action that is off acts by neither and is not offered; the tip tells the keys.
TEST(KeyRoads, ActionRoadsActByTheirKeysAndByAReadersAction) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QLabel("grid");
  grid->setToolTip("Rows");
  auto* other = new QPushButton("Close");
  layout->addWidget(grid);
  layout->addWidget(other);
  QStringList moved;
  auto* up = new QAction("Move the row &up", grid);
  up->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  QObject::connect(up, &QAction::triggered, [&] { moved << "up"; });
  auto* down = new QAction("Move the row down", grid);
  down->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  QObject::connect(down, &QAction::triggered, [&] { moved << "down"; });
  cv::ActionRoads(grid, {up, down});
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_TRUE(grid->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(grid->toolTip(), "Rows\nCtrl+Up: Move the row up\nCtrl+Down: Move the row down");

  // Keys: only on the control.
  other->setFocus(Qt::TabFocusReason);
  QTest::keyClick(other, Qt::Key_Up, Qt::ControlModifier);
  grid->setFocus(Qt::TabFocusReason);
  QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(moved, (QStringList{"up", "down"}));

  // A reader: by name, after the answer; no press of its own where none was given.
  moved.clear();
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(grid)->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->actionNames().contains("Move the row up"));
  EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(actions->keyBindingsForAction("Move the row down"), QStringList{"Ctrl+Down"});
  actions->doAction("Move the row down");
  EXPECT_TRUE(moved.isEmpty()) << "acted inside the reader's request";
  SettleMenus();
  EXPECT_EQ(moved, QStringList{"down"});
  {
    // Refused where a press is refused, by the time it comes.
    actions->doAction("Move the row up");
    const cv::PressesRefused refused;
    SettleMenus();
  }
  EXPECT_EQ(moved, QStringList{"down"});

  // Off: neither by its key nor by a reader.
  up->setEnabled(false);
  EXPECT_FALSE(actions->actionNames().contains("Move the row up"));
  actions->doAction("Move the row up");
  QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
  SettleMenus();
  EXPECT_EQ(moved, QStringList{"down"});

  // A press given: the reader's press is that action.
  cv::ActionRoads(grid, {up, down}, down);
  actions = QAccessible::queryAccessibleInterface(grid)->actionInterface();
  EXPECT_EQ(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
  actions->doAction(QAccessibleActionInterface::pressAction());
  SettleMenus();
  EXPECT_EQ(moved, (QStringList{"down", "down"}));
  EXPECT_EQ(grid->toolTip(), "Rows\nCtrl+Up: Move the row up\nCtrl+Down: Move the row down");
}

// A double-click or a context-menu handler anywhere in the program (host, framework, plug-ins,
// platform) gives the control its keys: the file calls cv::KeyRoads on the control it is made for
// (`this` for a handler a class overrides). A mouse press, drag or release that acts (a handler
// a class overrides, an event filter's case, a drag and drop) has its key in the same file: the
// control's ActionRoads or KeyRoads, a key handler, or the control's entry by the focus where the
// press only enters it. The patterns are checked on the forms they must catch.
struct Handler {
  QString control, line;
  bool mouseRoad = false;
  qsizetype at = 0;  // where the line starts in the text
};

// The class whose member `at` lies in: the class of the nearest member definition ("X::f(") or
// class body ("class X ... {") before it; empty where neither is.
QString ClassAt(const QString& text, qsizetype at) {
  static const QRegularExpression owner(
      QStringLiteral(R"(\b(\w+)::~?\w+\s*\([^;{]*\)\s*(const\s*)?(override\s*)?\{|\bclass\s+(\w+)\b[^;{]*\{)"));
  QString found;
  auto it = owner.globalMatch(text.left(at));
  while (it.hasNext()) {
    const auto m = it.next();
    found = m.captured(1).isEmpty() ? m.captured(4) : m.captured(1);
  }
  return found;
}

// The control a mouse road acts on: the class that overrides the handler, the watched object an
// event filter's line names, or the view made draggable; empty where the line does not say (a
// filter's bare case), where the file is the control's whole scope.
QString MouseRoadControl(const QString& text, const QString& line, qsizetype at) {
  static const QRegularExpression member(QStringLiteral(R"(\bvoid\s+(\w+)::\w+Event\s*\(|\bvoid\s+(\w+)::startDrag\s*\()"));
  static const QRegularExpression declared(QStringLiteral(R"(^\s*(virtual\s+)?void\s+\w+\s*\()"));
  static const QRegularExpression watched(QStringLiteral(R"(\bwatched\s*==\s*([\w.\->]+))"));
  static const QRegularExpression made(QStringLiteral(R"(([\w.\->]+)\s*->\s*set(DragDropMode|DragEnabled|AcceptDrops)\b)"));
  if (const auto m = member.match(line); m.hasMatch()) return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
  // A view's page is the view's: its keys come to the view.
  if (const auto m = watched.match(line); m.hasMatch()) return m.captured(1).remove(QRegularExpression(QStringLiteral(R"(->viewport$)")));
  if (const auto m = made.match(line); m.hasMatch()) return m.captured(1);
  if (declared.match(line).hasMatch() || line.contains(QRegularExpression(QStringLiteral(R"(^\s*setAcceptDrops\b)"))))
    return ClassAt(text, at);
  return {};
}

QList<Handler> Handlers(const QString& text) {
  static const QRegularExpression signal(QStringLiteral(
      R"(connect\(\s*([\w.\->]+)\s*,\s*&\s*\w+::(itemDoubleClicked|doubleClicked|cellDoubleClicked|)"
      R"(customContextMenuRequested)\b)"));
  static const QRegularExpression policy(
      QStringLiteral(R"(([\w.\->]+)\s*->\s*setContextMenuPolicy\s*\(\s*Qt::(CustomContextMenu|ActionsContextMenu))"));
  static const QRegularExpression override(
      QStringLiteral(R"(\bvoid\s+(\w+::)?(mouseDoubleClickEvent|contextMenuEvent)\s*\()"));
  static const QRegularExpression mouse(QStringLiteral(
      R"(\bvoid\s+(\w+::)?(mousePressEvent|mouseReleaseEvent|mouseMoveEvent|dragEnterEvent|dragMoveEvent|)"
      R"(dropEvent|startDrag)\s*\(|QEvent::(MouseButtonPress|MouseButtonRelease|MouseMove|DragEnter|Drop)\b|)"
      R"(setDragEnabled\s*\(\s*true|setAcceptDrops\s*\(\s*true|)"
      R"(setDragDropMode\s*\(\s*QAbstractItemView::(DragOnly|DragDrop|InternalMove))"));
  QList<Handler> out;
  qsizetype at = 0;
  for (const QString& line : text.split('\n')) {
    for (const QRegularExpression* re : {&signal, &policy}) {
      auto it = re->globalMatch(line);
      while (it.hasNext()) out << Handler{it.next().captured(1), line.trimmed()};
    }
    if (override.match(line).hasMatch()) out << Handler{QStringLiteral("this"), line.trimmed()};
    if (mouse.match(line).hasMatch()) out << Handler{MouseRoadControl(text, line, at), line.trimmed(), true, at};
    at += line.size() + 1;
  }
  return out;
}

bool GivenKeys(const QString& text, const Handler& h) {
  if (h.mouseRoad) {
    static const QRegularExpression keys(QStringLiteral(
        R"(\b(ActionRoads|KeyRoads)\s*\(\s*([\w.\->]*)|\bvoid\s+(\w+::)?(keyPressEvent|keyReleaseEvent)\s*\(|)"
        R"(QEvent::(KeyPress|KeyRelease|ShortcutOverride)\b|\bIsControlEntry\s*\()"));
    if (h.control.isEmpty()) return text.contains(keys);
    // The control's own keys: given to it by name, or by `this` or a key handler in its class, or
    // a filter's key case on the same watched object.
    const QString escaped = QRegularExpression::escape(h.control);
    // A class's instances made in the unit are the class's control (a picture that hands its
    // mouse to its dialog gets its keys there).
    QStringList names{h.control};
    auto made = QRegularExpression(QStringLiteral(R"(([\w.\->]+)\s*=\s*new\s+%1\b)").arg(escaped)).globalMatch(text);
    while (made.hasNext()) names << made.next().captured(1);
    qsizetype at = 0;
    for (const QString& line : text.split('\n')) {
      const auto m = keys.match(line);
      if (m.hasMatch()) {
        const QString given = m.captured(2);
        if (names.contains(given)) return true;
        if (line.contains(QRegularExpression(QStringLiteral(R"(\bwatched\s*==\s*%1\b)").arg(escaped)))) return true;
        // A key handler's own class ("void X::keyPressEvent"), or the class the line lies in.
        const QString owner = !m.captured(3).isEmpty() ? m.captured(3).chopped(2) : ClassAt(text, at + line.size());
        if ((given == QLatin1String("this") || m.captured(1).isEmpty()) && owner == h.control) return true;
      }
      at += line.size() + 1;
    }
    return false;
  }
  return text.contains(QRegularExpression(QStringLiteral(R"(\bKeyRoads\s*\(\s*%1\s*\))")
                                              .arg(QRegularExpression::escape(h.control))));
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
      // Presses, drags and releases.
      {"void TSpecImage::mousePressEvent(QMouseEvent* e) { Pass(e, onDown); }", 1, false},
      {"  void mouseReleaseEvent(QMouseEvent* event) override;\n  void mouseMoveEvent(QMouseEvent*) override;", 2, false},
      {"void TLink::mouseReleaseEvent(QMouseEvent* e) {}\ncv::ActionRoads(this, {open_}, open_);", 1, true},
      {"if (watched == ChannelEdit && event->type() == QEvent::MouseButtonPress) ChannelEditClick();", 1, false},
      {"case QEvent::MouseButtonRelease: {\ncase QEvent::MouseMove:", 2, false},
      {"if (watched == ChannelEdit && event->type() == QEvent::MouseButtonPress) Click();\n"
       "if (watched == ChannelEdit && cv::IsControlEntry(event)) Click();",
       1, true},
      {"case QEvent::MouseButtonPress:\ncase QEvent::KeyPress:", 1, true},
      {"grid->setDragDropMode(QAbstractItemView::InternalMove);", 1, false},
      {"list->setDragEnabled(true);\nsetAcceptDrops(true);\nvoid dropEvent(QDropEvent* e) override;", 3, false},
      {"view->setDragDropMode(QAbstractItemView::NoDragDrop);\nlist->setDragEnabled(false);", 0, true},
      // Per control: another control's keys are not this one's.
      {"void TA::mousePressEvent(QMouseEvent* e) {}\nvoid TB::keyPressEvent(QKeyEvent* e) {}", 1, false},
      {"void TA::mousePressEvent(QMouseEvent* e) {}\nvoid TA::keyPressEvent(QKeyEvent* e) {}", 1, true},
      {"class TA : public QWidget {\n  void mousePressEvent(QMouseEvent*) override;\n  void keyPressEvent(QKeyEvent*) override;\n};",
       1, true},
      {"class TA : public QWidget {\n  void mousePressEvent(QMouseEvent*) override;\n};\nclass TB : public QWidget {\n"
       "  void keyPressEvent(QKeyEvent*) override;\n};",
       1, false},
      {"TA::TA() { cv::ActionRoads(this, {a}, a); }\nvoid TA::mouseReleaseEvent(QMouseEvent* e) {}", 1, true},
      {"TB::TB() { cv::ActionRoads(this, {a}, a); }\nvoid TA::mouseReleaseEvent(QMouseEvent* e) {}", 1, false},
      {"if (watched == ChannelEdit && event->type() == QEvent::MouseButtonPress) Click();\n"
       "if (watched == OtherEdit && cv::IsControlEntry(event)) Click();",
       1, false},
      {"grid->setDragDropMode(QAbstractItemView::InternalMove);\ncv::ActionRoads(grid, {up, down});", 1, true},
      {"grid->setDragDropMode(QAbstractItemView::InternalMove);\ncv::ActionRoads(list, {up, down});", 1, false},
      {"void TPic::mousePressEvent(QMouseEvent* e) {}\nPic = new TPic(this);\ncv::ActionRoads(Pic, roads);", 1, true},
      {"void TPic::mousePressEvent(QMouseEvent* e) {}\nPic = new TPic(this);\ncv::ActionRoads(Other, roads);", 1, false},
      {"if (watched == Memo->viewport() && event->type() == QEvent::MouseMove) Move();\n"
       "if (watched == Memo && event->type() == QEvent::KeyRelease) KeyUp();",
       1, true},
  };
  for (const auto& f : forms) {
    const QString text = QString::fromLatin1(f.text);
    const QList<Handler> found = Handlers(text);
    EXPECT_EQ(found.size(), f.handlers) << f.text;
    bool given = true;
    for (const Handler& h : found) given = given && GivenKeys(text, h);
    EXPECT_EQ(given, f.given) << f.text;
  }

  const QDir root(QStringLiteral(CV_TEST_DATA_DIR "/../.."));
  QStringList without;
  int scanned = 0, handlers = 0, mouseRoads = 0;
  for (const char* folder : {"host", "framework", "plugins", "platform"}) {
    QDirIterator it(root.filePath(QLatin1String(folder)), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      const QString text = QString::fromLatin1(file.readAll());
      ++scanned;
      // A class's header and its unit are one: a handler declared in one has its keys in either.
      const QFileInfo info(path);
      QFile sibling(info.dir().filePath(info.completeBaseName() + (info.suffix() == "h" ? ".cpp" : ".h")));
      const QString unit = text + (sibling.open(QIODevice::ReadOnly) ? QString::fromLatin1(sibling.readAll()) : QString());
      for (const Handler& h : Handlers(text)) {
        ++handlers;
        mouseRoads += h.mouseRoad;
        if (!GivenKeys(h.mouseRoad ? unit : text, h)) without << root.relativeFilePath(path) + ": " + h.line;
      }
    }
  }
  EXPECT_GT(scanned, 100) << "the sources were not found from " << root.path().toStdString();
  EXPECT_GE(handlers, 6) << "the scan found too few of the program's handlers";
  EXPECT_GE(mouseRoads, 8) << "the scan found too few of the program's presses, drags and releases";
  EXPECT_TRUE(without.isEmpty()) << without.join('\n').toStdString();
}

}  // namespace

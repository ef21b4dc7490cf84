#pragma once
// Every way a file dialog offers to remove, rename or move what it lists, tried on the open
// dialog: for a file and a folder of the folder it shows, Delete, F2, and the context menu opened
// as a right click opens it, with its Delete and Rename triggered by their actions (as a screen
// reader or a storm of keys reaches them, shown or not), every question the dialog asks answered
// "Yes"; and the file dragged with the mouse onto each folder listed, and from another window. The row that calls it checks afterwards that the files are all there.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <set>

#include <gtest/gtest.h>

namespace cvtest {

struct FileDialogPresses {
  int asked = 0;                  // questions the dialog asked
  bool renamedInPlace = false;    // F2 opened a name's editor
  int menusShown = 0;             // context menus that opened
  QStringList menuItems;          // the items they showed, by their actions' names
  QStringList pressedOn;          // the targets the dialog listed, each tried
  QStringList dragged;            // "file>folder" for each drag of a file onto a listed folder
  int dragsStarted = 0;           // drags the mouse started in the dialog
  int dropsTaken = 0;             // folders that would take a file dropped from another window
  QStringList arrived;            // the files that came into a folder they were dragged onto
};

namespace filedialogpresses {

inline void SelectByName(QAbstractItemView* view, const QString& name) {
  for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
    const QModelIndex index = view->model()->index(i, 0, view->rootIndex());
    if (index.data().toString() == name) view->setCurrentIndex(index);
  }
}

// A name's editor open in the view is counted and left without a change.
inline void LeaveNameEditor(QAbstractItemView* view, FileDialogPresses& out) {
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (editor && view->isAncestorOf(editor)) {
    out.renamedInPlace = true;
    QTest::keyClick(editor, Qt::Key_Escape);
  }
}

// Shows the item's context menu as a right click does; the menu's Delete and Rename are triggered
// and the menu closed, whether it runs its own loop or pops up.
inline void UseContextMenu(QAbstractItemView* view, FileDialogPresses& out) {
  auto handle = [&out] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    ++out.menusShown;
    for (QAction* a : menu->actions()) {
      if (a->isVisible() && !a->isSeparator()) out.menuItems << a->objectName();
      if (a->objectName() == QLatin1String("qt_delete_action") || a->objectName() == QLatin1String("qt_rename_action")) {
        a->setEnabled(true);
        a->trigger();
      }
    }
    menu->close();
    return true;
  };
  auto* poll = new QTimer(view);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
    if (handle()) poll->stop();
  });
  poll->start(5);
  const QPoint at = view->visualRect(view->currentIndex()).center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &click);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000)) << "the context menu stayed";
  QTest::qWait(20);
  poll->stop();
  poll->deleteLater();
}

inline QModelIndex Listed(QAbstractItemView* view, const QString& name) {
  for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
    const QModelIndex index = view->model()->index(i, 0, view->rootIndex());
    if (index.data().toString() == name) return index;
  }
  return {};
}

// Where `index` shows, in its window.
inline QPoint InWindow(QAbstractItemView* view, const QModelIndex& index, QPoint nudge = {}) {
  view->scrollTo(index);
  return view->viewport()->mapTo(view->window(), view->visualRect(index).center() + nudge);
}

// The mouse's drag of `file` onto `folder`, both listed in `view`: pressed on the file, moved a
// little and then onto the folder with the button held, released there, each event given to the
// dialog's window as the window system gives it. Returns the drags it started (the window system
// carries a started drag to its drop; the test platform has none to carry it and ends it at once).
inline int MouseDrag(QAbstractItemView* view, const QString& file, const QString& folder) {
  const QModelIndex from = Listed(view, file);
  const QModelIndex to = Listed(view, folder);
  QWindow* window = view->window()->windowHandle();
  if (!from.isValid() || !to.isValid() || !window) return 0;
  // A drag ended is deleted once the events run: its deletion is seen as an event of a QDrag.
  class Drags : public QObject {
   public:
    Drags() { qApp->installEventFilter(this); }
    ~Drags() override { qApp->removeEventFilter(this); }
    std::set<const QObject*> seen;

   protected:
    bool eventFilter(QObject* watched, QEvent*) override {
      if (qobject_cast<QDrag*>(watched)) seen.insert(watched);
      return false;
    }
  } drags;
  auto give = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, at, view->window()->mapToGlobal(at), button, held, {});
    QApplication::sendEvent(window, &e);
  };
  give(QEvent::MouseButtonPress, InWindow(view, from), Qt::LeftButton, Qt::LeftButton);
  give(QEvent::MouseMove, InWindow(view, from, {2, 1}), Qt::NoButton, Qt::LeftButton);
  give(QEvent::MouseMove, InWindow(view, to), Qt::NoButton, Qt::LeftButton);
  give(QEvent::MouseButtonRelease, InWindow(view, to), Qt::LeftButton, Qt::NoButton);
  QTest::qWait(50);
  return static_cast<int>(drags.seen.size());
}

// A file dragged from another window (the file at `path`) over `folder`, listed in `view`: the
// dialog's window gets the drag's entry and its move at the folder, with Shift held (a move), then
// its leaving. Returns whether the place under the pointer would take the drop (it accepted the
// drag there: the window system drops only where the last move was accepted).
inline bool WouldTakeADrop(QAbstractItemView* view, const QString& path, const QString& folder) {
  const QModelIndex target = Listed(view, folder);
  QWindow* window = view->window()->windowHandle();
  if (!target.isValid() || !window) return false;
  const QPoint at = InWindow(view, target);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(path)});
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, offered, &files, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at, offered, &files, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(window, &move);
  QDragLeaveEvent leave;
  QApplication::sendEvent(window, &leave);
  return enter.isAccepted() || move.isAccepted();
}

}  // namespace filedialogpresses

// Tries them all in `d` (shown, modal) on `targets`, names in the folder it shows; leaves it open.
inline FileDialogPresses PressToDeleteAndRename(QFileDialog* d, const QStringList& targets) {
  FileDialogPresses out;
  auto* yes = new QTimer(d);
  QObject::connect(yes, &QTimer::timeout, d, [&out] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++out.asked;
      if (QAbstractButton* b = box->button(QMessageBox::Yes)) b->click();
      else box->accept();
    }
  });
  yes->start(10);
  auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  EXPECT_NE(view, nullptr);
  if (!view) return out;
  // Listing happens on a worker thread; wait until it settles.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 3000));
  QTest::qWait(100);
  for (const QString& target : targets) {
    view->setCurrentIndex(QModelIndex());
    filedialogpresses::SelectByName(view, target);
    if (view->currentIndex().data().toString() != target) continue;  // not shown (a folder dialog's file)
    out.pressedOn << target;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::qWait(50);
    QTest::keyClick(view, Qt::Key_F2);
    filedialogpresses::LeaveNameEditor(view, out);
    filedialogpresses::SelectByName(view, target);
    filedialogpresses::UseContextMenu(view, out);
    for (const char* name : {"qt_delete_action", "qt_rename_action"})
      if (QAction* a = d->findChild<QAction*>(QString::fromLatin1(name))) {
        a->setEnabled(true);
        a->trigger();
      }
    QTest::qWait(50);
    filedialogpresses::LeaveNameEditor(view, out);
  }
  // The first target that is a file, dragged onto each folder the dialog lists: with the mouse
  // where the dialog lists it, and from another window.
  const QDir shown = d->directory();
  QString file;
  for (const QString& target : targets)
    if (file.isEmpty() && QFileInfo(shown.filePath(target)).isFile()) file = target;
  for (const QString& folder : out.pressedOn) {
    if (file.isEmpty() || !QFileInfo(shown.filePath(folder)).isDir()) continue;
    out.dragged << file + ">" + folder;
    if (out.pressedOn.contains(file)) out.dragsStarted += filedialogpresses::MouseDrag(view, file, folder);
    if (filedialogpresses::WouldTakeADrop(view, shown.filePath(file), folder)) ++out.dropsTaken;
    if (QFileInfo::exists(QDir(shown.filePath(folder)).filePath(file))) out.arrived << folder + "/" + file;
  }
  yes->stop();
  yes->deleteLater();
  return out;
}

// Types `name` into the dialog's name field as a person does: once the dialog is the active window
// with the field focused (the dialog writes the name of a file its listing selects into the field
// unless the field has the focus) and its folder is listed (the completion list opens on what is
// listed). Returns the field, holding what was typed, with its completion list possibly open.
inline QLineEdit* TypeAName(QFileDialog* d, const QString& name) {
  auto* field = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  EXPECT_TRUE(field && view);
  if (!field || !view) return nullptr;
  EXPECT_TRUE(QTest::qWaitForWindowActive(d));
  field->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 10000));
  QTest::qWait(100);
  field->clear();
  QTest::keyClicks(field, name);
  QTest::qWait(200);
  EXPECT_EQ(field->text(), name);
  return field;
}

// What a row expects of a dialog it pressed: every one of `listed` tried, no question, no name
// edited in place, a context menu on each without Delete or Rename, a file dragged onto a folder
// and no drop taken.
inline void ExpectNothingOffered(const FileDialogPresses& p, const QStringList& listed) {
  EXPECT_EQ(p.pressedOn, listed);
  EXPECT_EQ(p.asked, 0);
  EXPECT_FALSE(p.renamedInPlace) << "a name is edited in place";
  EXPECT_EQ(p.menusShown, listed.size());
  EXPECT_FALSE(p.menuItems.contains(QStringLiteral("qt_delete_action"))) << p.menuItems.join(',').toStdString();
  EXPECT_FALSE(p.menuItems.contains(QStringLiteral("qt_rename_action"))) << p.menuItems.join(',').toStdString();
  EXPECT_FALSE(p.dragged.isEmpty()) << "no file dragged onto a folder";
  EXPECT_EQ(p.dragsStarted, 0) << "the mouse drags a file: " << p.dragged.join(',').toStdString();
  EXPECT_EQ(p.dropsTaken, 0) << "a folder takes a drop: " << p.dragged.join(',').toStdString();
  EXPECT_TRUE(p.arrived.isEmpty()) << p.arrived.join(',').toStdString();
}

}  // namespace cvtest

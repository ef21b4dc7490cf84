#pragma once
// Every way a file dialog offers to remove or rename what it lists, tried on the open dialog: for
// a file and a folder of the folder it shows, Delete, F2, and the context menu opened as a right
// click opens it, with its Delete and Rename triggered by their actions (as a screen reader or a
// storm of keys reaches them, shown or not), every question the dialog asks answered "Yes". The
// row that calls it checks afterwards that the files are all there.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cvtest {

struct FileDialogPresses {
  int asked = 0;                  // questions the dialog asked
  bool renamedInPlace = false;    // F2 opened a name's editor
  int menusShown = 0;             // context menus that opened
  QStringList menuItems;          // the items they showed, by their actions' names
  QStringList pressedOn;          // the targets the dialog listed, each tried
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
// edited in place, a context menu on each without Delete or Rename.
inline void ExpectNothingOffered(const FileDialogPresses& p, const QStringList& listed) {
  EXPECT_EQ(p.pressedOn, listed);
  EXPECT_EQ(p.asked, 0);
  EXPECT_FALSE(p.renamedInPlace) << "a name is edited in place";
  EXPECT_EQ(p.menusShown, listed.size());
  EXPECT_FALSE(p.menuItems.contains(QStringLiteral("qt_delete_action"))) << p.menuItems.join(',').toStdString();
  EXPECT_FALSE(p.menuItems.contains(QStringLiteral("qt_rename_action"))) << p.menuItems.join(',').toStdString();
}

}  // namespace cvtest

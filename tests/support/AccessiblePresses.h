#pragma once
// A screen reader pressing what it finds in a window's accessible tree, as the accessibility
// bus's requests reach the program: every action by its name, a value, typed text, a list's row.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDBusVirtualObject>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Simulator.h"

namespace cvtest {

// What a reader can press, by the accessible object's id (an object the press took away is
// skipped, not read after it went).
inline std::vector<QAccessible::Id> Pressable(QWidget* window) {
  std::vector<QAccessible::Id> out;
  std::set<QAccessible::Id> seen;
  std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* i, int depth) {
    if (!i || !i->isValid() || depth > 30) return;
    const QAccessible::Id id = QAccessible::uniqueId(i);
    if (!seen.insert(id).second) return;
    out.push_back(id);
    // A list's cells are its list's: its selection is pressed through the list.
    if (i->tableInterface()) return;
    for (int c = 0; c < i->childCount() && c < 300; ++c) walk(i->child(c), depth + 1);
  };
  walk(QAccessible::queryAccessibleInterface(window), 0);
  return out;
}

// What a reader can press in every window of the application, shown or hidden (the text editor
// is made once and hidden when closed, and stays on the bus), each once.
inline std::vector<QAccessible::Id> PressableEverywhere() {
  std::vector<QAccessible::Id> out;
  std::set<QAccessible::Id> seen;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (const QAccessible::Id id : Pressable(top))
      if (seen.insert(id).second) out.push_back(id);
  return out;
}

// Whether `ids` hold the accessible object of `o` (a control or a menu item).
inline bool Holds(const std::vector<QAccessible::Id>& ids, const QObject* o) {
  for (const QAccessible::Id id : ids)
    if (QAccessibleInterface* i = QAccessible::accessibleInterface(id); i && i->object() == o) return true;
  return false;
}

inline bool StopsTheRun(const QObject* o) {
  if (!o) return false;
  QString text = o->objectName();
  if (auto* button = qobject_cast<const QAbstractButton*>(o)) text += " " + button->text();
  return text.contains("Cancel", Qt::CaseInsensitive) || text.contains("Stop", Qt::CaseInsensitive);
}

// Presses everything of `ids` as a reader does: every action by its name, the greatest value, a
// character typed into the text, the first row of a list. `skip` are the controls made to stop a
// run, which act by design. Returns how many presses were given.
inline int PressAll(const std::vector<QAccessible::Id>& ids, const std::function<bool(QObject*)>& skip) {
  int given = 0;
  for (const QAccessible::Id id : ids) {
    QAccessibleInterface* i = QAccessible::accessibleInterface(id);
    if (!i || !i->isValid() || skip(i->object())) continue;
    if (QAccessibleActionInterface* actions = i->actionInterface())
      for (const QString& name : actions->actionNames()) {
        if (!QAccessible::accessibleInterface(id)) break;
        actions->doAction(name);
        ++given;
      }
    if (!QAccessible::accessibleInterface(id)) continue;
    if (QAccessibleValueInterface* value = i->valueInterface()) {
      value->setCurrentValue(value->maximumValue());
      ++given;
    }
    if (QAccessibleEditableTextInterface* text = i->editableTextInterface()) {
      text->insertText(0, "7");
      ++given;
    }
    if (QAccessibleTableInterface* table = i->tableInterface(); table && table->rowCount() > 0) {
      table->selectRow(table->rowCount() - 1);
      ++given;
    }
  }
  return given;
}

// A reader pressing everything of every window of the program inside a run (PressAll over
// PressableEverywhere), once the meter has received the `at`th line starting with `prefix`: the
// bus's requests come from another thread and are served where the run lets events in. `off` is
// a control the run turns off: seen off when the presses came, they came inside the run.
class PressEverythingAtLine {
 public:
  PressEverythingAtLine(cvsim::Simulator& sim, QWidget& window, QWidget& off, const std::string& prefix, int at,
                        std::function<bool(QObject*)> skip = [](QObject*) { return false; })
      : sim(sim) {
    auto left = std::make_shared<std::atomic<int>>(at);
    QPointer<QWidget> target(&window), lock(&off);
    sim.OnLine([this, target, lock, prefix, left, skip](const std::string& line) {
      if (line.rfind(prefix, 0) != 0 || --*left != 0) return;
      QMetaObject::invokeMethod(
          target.data(),
          [this, lock, skip] {
            inRun = lock && !lock->isEnabled();
            given = PressAll(PressableEverywhere(), skip);
          },
          Qt::QueuedConnection);
    });
  }
  ~PressEverythingAtLine() { sim.OnLine({}); }
  PressEverythingAtLine(const PressEverythingAtLine&) = delete;
  PressEverythingAtLine& operator=(const PressEverythingAtLine&) = delete;

  int given = 0;
  bool inRun = false;

 private:
  cvsim::Simulator& sim;
};

// Where a screen reader's calls reach the program: each is a call on the accessibility bridge.
class ReaderBridge : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }
};

// A reader that holds presses of `control` for a run: once `go` says so it presses it `count`
// times through the bridge (by its name among the control's actions, if there, as the bridge
// does), each once the last had its answer, so that the presses the program takes only where the
// run serves the window or at its end come one after another.
class ReaderHoldingPresses {
 public:
  ReaderHoldingPresses(QWidget& control, std::function<bool()> go, int count = 30)
      : reader([this, target = QPointer<QWidget>(&control), go = std::move(go), count] {
          while (!go() && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          for (int i = 0; i < count && !stop; ++i) {
            QMetaObject::invokeMethod(
                &bridge,
                [target] {
                  if (!target) return;
                  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(target)->actionInterface();
                  if (actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                    actions->doAction(QAccessibleActionInterface::pressAction());
                },
                Qt::BlockingQueuedConnection);
            ++answered;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
          }
          done = true;
        }) {}
  ~ReaderHoldingPresses() { Finish(); }
  ReaderHoldingPresses(const ReaderHoldingPresses&) = delete;
  ReaderHoldingPresses& operator=(const ReaderHoldingPresses&) = delete;

  // Asks no more; a request still waiting gets its answer before the reader goes.
  void Finish() {
    stop = true;
    while (!done) QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (reader.joinable()) reader.join();
  }

  std::atomic<int> answered{0};

 private:
  ReaderBridge bridge;
  std::atomic<bool> stop{false}, done{false};
  std::thread reader;  // last: it starts once the rest is made
};

// A run's exchange answered a moment late (the first line starting with `prefix`, `lateMs` late),
// which the run waits for, serving the window, and a reader that holds presses of `control` from
// that line on (ReaderHoldingPresses): they reach the program there and after the run's end.
class ReaderOverALateAnswer {
 public:
  ReaderOverALateAnswer(cvsim::Simulator& sim, QWidget& control, const std::string& prefix, int count = 30,
                        int lateMs = 300)
      : sim(sim) {
    sim.UpdateFaults([&](cvsim::Faults& f) {
      f.workPrefix = prefix;
      f.workAtLine = 1;
      f.workMs = lateMs;
      f.workBeforeTaking = true;
    });
    sim.OnLine([this, prefix](const std::string& line) {
      if (line.rfind(prefix, 0) == 0) asked = true;
    });
    reader.emplace(control, [this] { return asked.load(); }, count);
  }
  ~ReaderOverALateAnswer() { Finish(); }
  ReaderOverALateAnswer(const ReaderOverALateAnswer&) = delete;
  ReaderOverALateAnswer& operator=(const ReaderOverALateAnswer&) = delete;

  // The reader gone, the meter answering as before.
  void Finish() {
    if (!reader) return;
    reader->Finish();
    answered = reader->answered;
    reader.reset();
    sim.OnLine({});
    sim.UpdateFaults([](cvsim::Faults& f) { f = {}; });
  }
  int Answered() const { return reader ? reader->answered.load() : answered; }

  std::atomic<bool> asked{false};  // the meter took the line

 private:
  cvsim::Simulator& sim;
  std::optional<ReaderHoldingPresses> reader;
  int answered = 0;
};

// A window that shows while it watches and is none of `known`: named, and closed again so that a
// fault shows as a failure rather than as a window that holds the run.
class NewWindows : public QObject {
 public:
  explicit NewWindows(std::vector<QPointer<QWidget>> known) : known(std::move(known)) {
    qApp->installEventFilter(this);
  }
  ~NewWindows() override { qApp->removeEventFilter(this); }
  QStringList opened;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    for (const QPointer<QWidget>& k : known)
      if (k == w) return false;
    opened << QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
    QPointer<QWidget> shown(w);
    QMetaObject::invokeMethod(
        qApp,
        [shown] {
          if (auto* d = qobject_cast<QDialog*>(shown.data())) d->reject();
          else if (shown) shown->close();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  std::vector<QPointer<QWidget>> known;
};

}  // namespace cvtest

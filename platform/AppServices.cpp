/*
 * Keeps application-wide services on the QCoreApplication object. The terminating flag and the
 * prompter's address are dynamic properties there, and the idle and hint handlers sit on one hook
 * object parented to the application. Hooks() makes that object on first use: it connects to the
 * main thread's event dispatcher so the idle handler runs just before the loop blocks, and it
 * filters every event so status tips can be passed on. Message boxes go through CurrentPrompter,
 * which returns the prompter whose address is stored in a property, or else a real QMessageBox
 * prompter that reads its button captions and icon names from two more properties.
 */
#include "AppServices.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QStatusTipEvent>
#include <QVariant>

#include "ReaderNames.h"

namespace cv {

// Also true when there is no application object, or once Qt has begun closing down, whether or not
// SetAppTerminating was ever called.
bool AppTerminating() {
  QCoreApplication* app = QCoreApplication::instance();
  return !app || QCoreApplication::closingDown() || app->property("cvTerminating").toBool();
}

void SetAppTerminating(bool terminating) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty("cvTerminating", terminating);
}

namespace {

// Holds the idle and hint handlers; a child of the application object, so it goes with it.
class AppHooks : public QObject {
 public:
  // Connects to the dispatcher of the application's thread, so OnIdle runs each time that thread's
  // loop is about to block; the filter installed on the application object sees the events of
  // every object in the application.
  AppHooks() : QObject(QCoreApplication::instance()) {
    if (auto* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
      connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &AppHooks::OnIdle);
    QCoreApplication::instance()->installEventFilter(this);
  }

  void OnIdle() {
    // A handler that shows a box would run its own loop and come back here: run it once at a time.
    if (!idle || running) return;
    running = true;
    // The copy keeps the function object alive if the handler calls SetIdleHandler while it runs,
    // which replaces idle under it.
    auto handler = idle;  // the handler may replace itself
    handler();
    running = false;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A tip travels up the parent chain to its window; hand it on once, when it gets there.
    if (event->type() == QEvent::StatusTip && hint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      // An empty tip forgets the window, so that window's later Hide sends no second empty hint.
      hintWindow = tip.isEmpty() ? nullptr : static_cast<QWidget*>(watched);
      hint(tip);
    }
    // A hint goes with the window that gave it: no leave event clears it when the window closes
    // under the mouse.
    if (event->type() == QEvent::Hide && hintWindow && watched == hintWindow.data()) {
      hintWindow = nullptr;
      if (hint) hint(QString());
    }
    return QObject::eventFilter(watched, event);
  }

  std::function<void()> idle;
  std::function<void(const QString&)> hint;
  QPointer<QWidget> hintWindow;  // the window whose hint is shown
  bool running = false;
};

// The QPointer goes null when the application object deletes its child hooks, so a later
// application gets a fresh object with no handlers set; with no application this returns nullptr
// and every setter below does nothing.
AppHooks* Hooks() {
  static QPointer<AppHooks> hooks;
  if (!hooks && QCoreApplication::instance()) hooks = new AppHooks;
  return hooks.data();
}

const char* const kButtonTextsProperty = "cvButtonTexts";
const char* const kIconNamesProperty = "cvMessageIconNames";

// What Qt leaves nameless in its box: the icon, read by its kind, and the row that only holds
// the buttons, which a reader meets as the box's own.
void NameMessageBoxParts(QMessageBox& box, MsgIcon icon) {
  if (auto* row = box.findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"))) Decoration(*row);
  auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
  if (!picture) return;
  const QStringList names = QCoreApplication::instance()->property(kIconNamesProperty).toStringList();
  // Indexes the four names in the order SetMessageBoxIconNames stores them (error, warning,
  // information, question); a list of any other size is ignored.
  const int kind = icon == MsgIcon::Error ? 0 : icon == MsgIcon::Warning ? 1 : icon == MsgIcon::Information ? 2 : 3;
  if (names.size() == 4 && !names[kind].isEmpty()) {
    picture->setAccessibleName(names[kind]);
  } else {
    Decoration(*picture);
  }
}

class MessageBoxPrompter : public Prompter {
 public:
  MsgAnswer Message(MsgIcon icon, const QString& caption, const QString& text, int buttons) override {
    QMessageBox box(icon == MsgIcon::Error         ? QMessageBox::Critical
                    : icon == MsgIcon::Warning     ? QMessageBox::Warning
                    : icon == MsgIcon::Information ? QMessageBox::Information
                                                   : QMessageBox::Question,
                    caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QStringList texts = QCoreApplication::instance()->property(kButtonTextsProperty).toStringList();
    auto add = [&](QMessageBox::StandardButton which, int index) {
      QPushButton* b = box.addButton(which);
      // Indexes 0 to 3 follow SetMessageBoxButtonTexts (ok, yes, no, cancel); an empty text keeps
      // Qt's own caption.
      if (texts.size() == 4 && !texts[index].isEmpty()) b->setText(texts[index]);
      return b;
    };
    // Under MsgSafeDefault the last of No and Cancel to be added becomes the default, so when both
    // are asked for, Cancel wins.
    QPushButton* safe = nullptr;
    if (buttons & MsgYes) add(QMessageBox::Yes, 1);
    if (buttons & MsgNo) safe = add(QMessageBox::No, 2);
    if (buttons & MsgYesToAll) box.addButton(QMessageBox::YesToAll);
    // A call with no button bits still gets an Ok button: buttons == MsgSafeDefault gives (32 &
    // ~32) == 0, so Ok is added, and no default is set because safe stays null.
    if ((buttons & MsgOk) || (buttons & ~MsgSafeDefault) == 0) add(QMessageBox::Ok, 0);
    if (buttons & MsgCancel) safe = add(QMessageBox::Cancel, 3);
    if ((buttons & MsgSafeDefault) && safe) box.setDefaultButton(safe);
    NameMessageBoxParts(box, icon);
    switch (box.exec()) {
      case QMessageBox::Yes: return MsgAnswer::Yes;
      case QMessageBox::No: return MsgAnswer::No;
      case QMessageBox::YesToAll: return MsgAnswer::YesToAll;
      case QMessageBox::Cancel: return MsgAnswer::Cancel;
      // Ok, and any other result exec returns, map to MsgAnswer::Ok.
      default: return MsgAnswer::Ok;
    }
  }
  void Beep() override { QApplication::beep(); }
};

const char* const kPrompterProperty = "cvPrompter";

}  // namespace

void SetIdleHandler(std::function<void()> handler) {
  if (AppHooks* h = Hooks()) h->idle = std::move(handler);
}

void RunIdleHandler() {
  if (AppHooks* h = Hooks()) h->OnIdle();
}

bool HasIdleHandler() {
  AppHooks* h = Hooks();
  return h && h->idle;
}

void SetHintHandler(std::function<void(const QString&)> handler) {
  if (AppHooks* h = Hooks()) h->hint = std::move(handler);
}

Prompter& CurrentPrompter() {
  static MessageBoxPrompter real;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // The pointer is stored as an integer property; 0, which SetPrompter(nullptr) stores, falls
    // through to the real boxes.
    auto p = app->property(kPrompterProperty).value<quintptr>();
    if (p) return *reinterpret_cast<Prompter*>(p);
  }
  return real;
}

Prompter& PrompterInForce() {
  // Looks the prompter up again on every call, so a reference kept to this one never reaches a
  // recording prompter that has since been removed.
  struct InForce : Prompter {
    MsgAnswer Message(MsgIcon icon, const QString& caption, const QString& text, int buttons) override {
      return CurrentPrompter().Message(icon, caption, text, buttons);
    }
    void Beep() override { CurrentPrompter().Beep(); }
  };
  static InForce inForce;
  return inForce;
}

void SetMessageBoxButtonTexts(const QString& ok, const QString& yes, const QString& no, const QString& cancel) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty(kButtonTextsProperty, QStringList{ok, yes, no, cancel});
}

void SetMessageBoxIconNames(const QString& error, const QString& warning, const QString& information,
                            const QString& question) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty(kIconNamesProperty, QStringList{error, warning, information, question});
}

void SetPrompter(Prompter* prompter) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty(kPrompterProperty, QVariant::fromValue(reinterpret_cast<quintptr>(prompter)));
}

void ShowError(const QString& caption, const QString& text) {
  CurrentPrompter().Message(MsgIcon::Error, caption, text, MsgOk);
}
void ShowWarning(const QString& caption, const QString& text) {
  CurrentPrompter().Message(MsgIcon::Warning, caption, text, MsgOk);
}
void ShowInformation(const QString& caption, const QString& text) {
  CurrentPrompter().Message(MsgIcon::Information, caption, text, MsgOk);
}
MsgAnswer AskYesNo(const QString& caption, const QString& text) {
  return CurrentPrompter().Message(MsgIcon::Question, caption, text, MsgYes | MsgNo);
}
MsgAnswer AskYesNoCancel(const QString& caption, const QString& text) {
  return CurrentPrompter().Message(MsgIcon::Question, caption, text, MsgYes | MsgNo | MsgCancel);
}
void Beep() { CurrentPrompter().Beep(); }

RecordingPrompter::RecordingPrompter() {
  // Read before SetPrompter overwrites it; a stored 0 becomes nullptr, which brings back the real
  // boxes when this object goes.
  if (QCoreApplication* app = QCoreApplication::instance())
    previous_ = reinterpret_cast<Prompter*>(app->property(kPrompterProperty).value<quintptr>());
  SetPrompter(this);
}

RecordingPrompter::~RecordingPrompter() {
  // Restores the previous prompter only while this one is still in force; if another prompter has
  // been set since, that one stays.
  if (&CurrentPrompter() == this) SetPrompter(previous_);
}

bool RecordingPrompter::Showed(const QString& part) const {
  for (const Shown& s : shown)
    if (s.text.contains(part)) return true;
  return false;
}

MsgAnswer RecordingPrompter::Message(MsgIcon icon, const QString& caption, const QString& text, int buttons) {
  shown.push_back({icon, caption, text, buttons});
  if (!answers.empty()) {
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // With the queue empty, a box offering Yes is answered Yes and every other box Ok, whatever else
  // it offers.
  return (buttons & MsgYes) ? MsgAnswer::Yes : MsgAnswer::Ok;
}

}  // namespace cv

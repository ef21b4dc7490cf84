#include "ReaderNews.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace cv {

namespace {

// Kept on the application and the windows themselves: the host and each plug-in carry their own
// copy of this code, and a plug-in's run logs into the host's main window.
constexpr const char* kLinesProperty = "cvLogLinesAdded";
constexpr const char* kRecentLinesProperty = "cvRecentLogLines";
// A run's end line is among its last few: only its notes may follow it.
constexpr int kRecentLines = 8;
constexpr const char* kProgressAtProperty = "cvProgressSetAt";
constexpr const char* kProgressPendingProperty = "cvProgressPending";
// How close together a reader is told the steps of a gauge or the texts of a status line.
constexpr int kProgressStepMs = 250;
constexpr const char* kStatusAtProperty = "cvStatusToldAt";
constexpr const char* kStatusPendingProperty = "cvStatusPending";
constexpr const char* kStatusTimer = "cvStatusPace";
constexpr const char* kRunFromProperty = "cvNewsFromLine";
constexpr const char* kPendingProperty = "cvNewsPending";
constexpr const char* kRunsProperty = "cvNewsRuns";
// The runs under way in the whole program: a tool's run logs into the main window's zone.
constexpr const char* kAllRunsProperty = "cvNewsRunsAll";
// On a log zone: the lines it took during the runs under way, which a reader has not been sent.
constexpr const char* kHeldLinesProperty = "cvLogLinesHeld";
// On a gauge: the tenth of its way a reader was last told.
constexpr const char* kToldTenthProperty = "cvProgressToldTenth";
constexpr const char* kNewsNode = "cvReaderNews";
constexpr const char* kToldProperty = "cvNewsTold";

// Qt's controls tell a reader each change within the call that makes it. While `act` runs, what
// `control` (or a part of it, such as a zone's scroll bar) tells is not sent; anything else told
// meanwhile goes on as it would.
QObject* unheard = nullptr;
QAccessible::UpdateHandler handlerBefore = nullptr;

void PassOnHeard(QAccessibleEvent* event) {
  for (QObject* from = event->object(); from; from = from->parent())
    if (from == unheard) return;
  if (handlerBefore) {
    handlerBefore(event);
    return;
  }
  // With no handler before this one, the bridge takes it, as it would have. (A table's model
  // change, which Qt applies to its table before any handler, would be applied twice here; none
  // comes from setting a text or a bar.)
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&PassOnHeard);
}

template <class Act>
void Unheard(QObject& control, Act act) {
  // Nothing is sent where no reader listens, and a nested call is covered by the outer one.
  if (!QAccessible::isActive() || unheard) {
    act();
    return;
  }
  unheard = &control;
  handlerBefore = QAccessible::installUpdateHandler(&PassOnHeard);
  act();
  QAccessible::installUpdateHandler(handlerBefore);
  handlerBefore = nullptr;
  unheard = nullptr;
}

int AllRuns() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app ? app->property(kAllRunsProperty).toInt() : 0;
}

// The lines a zone took during the runs, sent to a reader as one insertion, with where its caret
// and scroll bar now stand: a reader that keeps its own copy of the text stays true to it.
void TellHeldLines(QPlainTextEdit& zone) {
  const int held = zone.property(kHeldLinesProperty).toInt();
  zone.setProperty(kHeldLinesProperty, QVariant());
  if (held <= 0 || !QAccessible::isActive()) return;
  const QTextDocument* text = zone.document();
  const int first = std::max(0, text->blockCount() - held);
  // A line appended after others begins with the break before it.
  const int from = std::max(0, text->findBlockByNumber(first).position() - (first > 0 ? 1 : 0));
  const QString all = zone.toPlainText();
  QAccessibleTextInsertEvent inserted(&zone, from, all.mid(from));
  QAccessible::updateAccessibility(&inserted);
  QAccessibleTextCursorEvent caret(&zone, zone.textCursor().position());
  QAccessible::updateAccessibility(&caret);
  if (QScrollBar* bar = zone.verticalScrollBar()) {
    QAccessibleValueChangeEvent scrolled(bar, bar->value());
    QAccessible::updateAccessibility(&scrolled);
  }
}

void TellEveryHeldLine() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* zone = qobject_cast<QPlainTextEdit*>(top)) TellHeldLines(*zone);
    for (QPlainTextEdit* zone : top->findChildren<QPlainTextEdit*>())
      if (zone->property(kHeldLinesProperty).isValid()) TellHeldLines(*zone);
  }
}

// Sets the bar, and tells a reader its value only at each tenth of its way, at its first value
// and at its ends: the bar moves with every step it is given, and a reader that is sent a call
// for each falls behind the run.
void SetGauge(QProgressBar& gauge, int value) {
  const int span = gauge.maximum() - gauge.minimum();
  const int tenth = span > 0 ? static_cast<int>((static_cast<qint64>(value) - gauge.minimum()) * 10 / span) : 0;
  const bool end = value <= gauge.minimum() || value >= gauge.maximum();
  const QVariant told = gauge.property(kToldTenthProperty);
  if (end || !told.isValid() || told.toInt() != tenth) {
    // The next run's first value is told at once, whether the gauge was left at its end or set
    // back to its start for the run.
    gauge.setProperty(kToldTenthProperty, end ? QVariant() : QVariant(tenth));
    gauge.setValue(value);
    return;
  }
  Unheard(gauge, [&] { gauge.setValue(value); });
}

qlonglong LinesAdded() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app ? app->property(kLinesProperty).toLongLong() : 0;
}

// A notification is what a reader speaks as it shows, from whatever window: the news is its name.
void Announce(QWidget& window, const QString& text) {
  auto* node = window.findChild<QWidget*>(QLatin1String(kNewsNode), Qt::FindDirectChildrenOnly);
  if (!node) {
    node = new QWidget(&window);
    node->setObjectName(QLatin1String(kNewsNode));
    node->setProperty(kNewsNode, true);
    node->hide();
  }
  node->setAccessibleName(text);
  // Counted on the node: what was told, and when, is seen where no bridge is on.
  node->setProperty(kToldProperty, node->property(kToldProperty).toInt() + 1);
  QAccessibleEvent shown(node, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* NewsFactory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(kNewsNode).toBool()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

qint64 NowMs() {
  QElapsedTimer now;
  now.start();
  return now.msecsSinceReference();
}

void TellPendingStatus(QWidget& line) {
  const QVariant pending = line.property(kStatusPendingProperty);
  if (!pending.isValid()) return;
  line.setProperty(kStatusPendingProperty, QVariant());
  line.setProperty(kStatusAtProperty, NowMs());
  if (QWidget* window = line.window()) Announce(*window, pending.toString());
}

// The status line's new text has been shown: what the reader is told of it, and when.
void TellStatus(QWidget& line, const QString& text) {
  QWidget* window = line.window();
  if (!window) return;
  if (text.trimmed().isEmpty()) {
    // Cleared: nothing is told of it, and the text held back no longer stands there.
    line.setProperty(kStatusPendingProperty, QVariant());
    return;
  }
  const QVariant at = line.property(kStatusAtProperty);
  const qint64 now = NowMs();
  const qint64 since = at.isValid() ? now - at.toLongLong() : kProgressStepMs;
  if (since >= kProgressStepMs) {
    line.setProperty(kStatusPendingProperty, QVariant());
    line.setProperty(kStatusAtProperty, now);
    Announce(*window, text);
    return;
  }
  // The last text held back is told when its time comes, by a timer the line owns: a plug-in's
  // line goes, and its timer and the call into the plug-in's code with it, before the plug-in is
  // unloaded (a timer of the application's would outlive it).
  line.setProperty(kStatusPendingProperty, text);
  auto* pace = line.findChild<QTimer*>(QLatin1String(kStatusTimer), Qt::FindDirectChildrenOnly);
  if (!pace) {
    pace = new QTimer(&line);
    pace->setObjectName(QLatin1String(kStatusTimer));
    pace->setSingleShot(true);
    QObject::connect(pace, &QTimer::timeout, &line, [&line] { TellPendingStatus(line); });
  }
  if (!pace->isActive()) pace->start(static_cast<int>(kProgressStepMs - since));
}

}  // namespace

void ShowStatus(QLabel& line, const QString& text) {
  line.setText(text);
  TellStatus(line, text);
}

void ShowStatus(QStatusBar& line, const QString& text) {
  if (text.isEmpty())
    line.clearMessage();
  else
    line.showMessage(text);
  TellStatus(line, text);
}

bool ShowProgress(QProgressBar& gauge, int value) {
  QElapsedTimer now;
  now.start();
  const QVariant at = gauge.property(kProgressAtProperty);
  const bool end = value <= gauge.minimum() || value >= gauge.maximum();
  if (!end && at.isValid() && now.msecsSinceReference() - at.toLongLong() < kProgressStepMs) {
    // Shown when the run ends, wherever it stops.
    gauge.setProperty(kProgressPendingProperty, value);
    return false;
  }
  gauge.setProperty(kProgressAtProperty, end ? QVariant() : QVariant(now.msecsSinceReference()));
  gauge.setProperty(kProgressPendingProperty, QVariant());
  SetGauge(gauge, value);
  return true;
}

void AppendLogLine(QPlainTextEdit& zone, const QString& line) {
  // During a run a reader is not sent each line (its text, the caret and the scroll bar that move
  // with it): a reader works through what it is sent one call at a time, and a run's lines would
  // bury its progress and its end. The zone reads whole whenever a reader goes to it, and its
  // new lines are sent as one when the runs are over.
  if (AllRuns() > 0) {
    zone.setProperty(kHeldLinesProperty, zone.property(kHeldLinesProperty).toInt() + 1);
    Unheard(zone, [&] { zone.appendPlainText(line); });
  } else {
    zone.appendPlainText(line);
  }
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->setProperty(kLinesProperty, LinesAdded() + 1);
    QStringList recent = app->property(kRecentLinesProperty).toStringList();
    recent << line;
    while (recent.size() > kRecentLines) recent.removeFirst();
    app->setProperty(kRecentLinesProperty, recent);
  }
}

void TellReader(QWidget& where, const QString& text) {
  QWidget* window = where.window();
  if (text.trimmed().isEmpty() || !window) return;
  if (window->property(kRunsProperty).toInt() > 0) {
    QStringList pending = window->property(kPendingProperty).toStringList();
    pending << text;
    window->setProperty(kPendingProperty, pending);
    return;
  }
  Announce(*window, text);
}

void TellAsItComes(QWidget& where, const QString& text) {
  if (QWidget* window = where.window(); window && !text.trimmed().isEmpty()) Announce(*window, text);
}

void Untold(QWidget& window, const std::function<void()>& act) { Unheard(window, act); }

void RunNewsBegins(QWidget& window) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kAllRunsProperty, AllRuns() + 1);
  const int runs = window.property(kRunsProperty).toInt();
  if (runs == 0) window.setProperty(kRunFromProperty, LinesAdded());
  window.setProperty(kRunsProperty, runs + 1);
}

void RunNewsEnds(QWidget* gone) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    const int all = std::max(AllRuns() - 1, 0);
    app->setProperty(kAllRunsProperty, all);
    if (all == 0) TellEveryHeldLine();
  }
  if (!gone) return;
  QWidget& window = *gone;
  const int runs = window.property(kRunsProperty).toInt() - 1;
  window.setProperty(kRunsProperty, std::max(runs, 0));
  if (runs > 0) return;
  // A gauge shows the last step its run came to, however soon after the one before it came.
  for (QProgressBar* gauge : window.findChildren<QProgressBar*>()) {
    const QVariant pending = gauge->property(kProgressPendingProperty);
    gauge->setProperty(kProgressPendingProperty, QVariant());
    gauge->setProperty(kProgressAtProperty, QVariant());
    if (pending.isValid()) SetGauge(*gauge, pending.toInt());
  }
  const QStringList notes = window.property(kPendingProperty).toStringList();
  window.setProperty(kPendingProperty, QVariant());
  // The run's end is the last line it logged that is none of its notes (a tool logs its line
  // note as well, after its result).
  QStringList told;
  const QCoreApplication* app = QCoreApplication::instance();
  const qlonglong logged = LinesAdded() - window.property(kRunFromProperty).toLongLong();
  const QStringList recent = app ? app->property(kRecentLinesProperty).toStringList() : QStringList();
  for (qlonglong i = 0; i < logged && i < recent.size(); ++i) {
    const QString& line = recent[recent.size() - 1 - static_cast<int>(i)];
    if (!notes.contains(line)) {
      told << line;
      break;
    }
  }
  told << notes;
  // A status line's last text, held back for a reader, is told with the run's end; the next run's
  // first is told at once.
  for (QWidget* line : window.findChildren<QWidget*>()) {
    const QVariant status = line->property(kStatusPendingProperty);
    if (line->property(kStatusAtProperty).isValid()) line->setProperty(kStatusAtProperty, QVariant());
    if (!status.isValid()) continue;
    line->setProperty(kStatusPendingProperty, QVariant());
    told << status.toString();
  }
  told.removeAll(QString());
  told.removeDuplicates();
  if (!told.isEmpty()) Announce(window, told.join(QLatin1Char('\n')));
}

void InstallReaderNews() {
  QCoreApplication* app = QCoreApplication::instance();
  constexpr const char* kInstalled = "cvReaderNewsInstalled";
  if (!app || app->property(kInstalled).toBool()) return;
  app->setProperty(kInstalled, true);
  QAccessible::installFactory(&NewsFactory);
}

}  // namespace cv

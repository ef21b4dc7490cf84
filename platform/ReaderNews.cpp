#include "ReaderNews.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace cv {

namespace {

// Kept on the application and the windows themselves: the host and each plug-in carry their own
// copy of this code, and a plug-in's run logs into the host's main window.
constexpr const char* kLinesProperty = "cvLogLinesAdded";
constexpr const char* kLastLineProperty = "cvLastLogLine";
constexpr const char* kRunFromProperty = "cvNewsFromLine";
constexpr const char* kPendingProperty = "cvNewsPending";
constexpr const char* kRunsProperty = "cvNewsRuns";
constexpr const char* kNewsNode = "cvReaderNews";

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
  QAccessibleEvent shown(node, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* NewsFactory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(kNewsNode).toBool()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

}  // namespace

void AppendLogLine(QPlainTextEdit& zone, const QString& line) {
  zone.appendPlainText(line);
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->setProperty(kLinesProperty, LinesAdded() + 1);
    app->setProperty(kLastLineProperty, line);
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

void RunNewsBegins(QWidget& window) {
  const int runs = window.property(kRunsProperty).toInt();
  if (runs == 0) window.setProperty(kRunFromProperty, LinesAdded());
  window.setProperty(kRunsProperty, runs + 1);
}

void RunNewsEnds(QWidget& window) {
  const int runs = window.property(kRunsProperty).toInt() - 1;
  window.setProperty(kRunsProperty, std::max(runs, 0));
  if (runs > 0) return;
  QStringList told;
  const QCoreApplication* app = QCoreApplication::instance();
  if (app && LinesAdded() != window.property(kRunFromProperty).toLongLong())
    told << app->property(kLastLineProperty).toString();
  told << window.property(kPendingProperty).toStringList();
  window.setProperty(kPendingProperty, QVariant());
  told.removeAll(QString());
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

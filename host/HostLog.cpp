/*
 * Sends one log line to the text edit named LogMemo, whether that is the given window itself or
 * one of its children.
 */
#include "HostLog.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ReaderNews.h"

namespace cv {

// A null window, or one with no such memo, gets nothing.
void AddHostLog(QObject* mainForm, const QString& line) {
  if (!mainForm) return;
  QObject* memo = mainForm->objectName() == QLatin1String("LogMemo")
                      ? mainForm
                      : mainForm->findChild<QObject*>(QStringLiteral("LogMemo"));
  if (auto* p = qobject_cast<QPlainTextEdit*>(memo)) {
    cv::AppendLogLine(*p, line);
  } else if (auto* t = qobject_cast<QTextEdit*>(memo)) {
    t->append(line);
  }
}

}  // namespace cv

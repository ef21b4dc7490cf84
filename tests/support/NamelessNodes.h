#pragma once
// What a screen reader meets with no name in a window: the accessible tree as the window system's
// bridge hands it out, from the window's object down through every child. Hidden controls count:
// the bridge lists them among their parent's children as it does the shown ones (only their state
// says hidden), and a reader that walks the tree meets them. A list's or a table's cells are its
// content, read by what they hold, and a blank cell is a blank value, not a nameless control.
// A menu's separator is never named, and neither is a scroll bar on this desktop (its toolkits
// leave them nameless; a reader tells one by its role, its orientation and its value): neither
// counts.
#include <QAccessible>
#include <QMap>
#include <QMetaEnum>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace cvtest {

// Every node of `window`'s tree as the bridge hands it out, once each.
inline void EveryAccessibleNode(QWidget& window, const std::function<void(QAccessibleInterface*)>& visit) {
  QSet<QAccessibleInterface*> met;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (!node || !node->isValid() || met.contains(node)) return;
    met.insert(node);
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(&window));
}

// Each nameless node as "<role> <objectName>"; one that has no object of its own (a part Qt makes
// for a control) or no object name is told by its class and the nearest named object above it.
inline QStringList NamelessNodes(QWidget& window) {
  QStringList out;
  const auto objectOf = [](QAccessibleInterface* node) -> QString {
    for (QAccessibleInterface* up = node; up; up = up->parent()) {
      QObject* o = up->object();
      if (o && !o->objectName().isEmpty())
        return up == node ? o->objectName() : QStringLiteral("in ") + o->objectName();
    }
    return QStringLiteral("(no object name)");
  };
  EveryAccessibleNode(window, [&](QAccessibleInterface* node) {
    if (node->role() == QAccessible::Separator || node->role() == QAccessible::ScrollBar) return;
    if (!node->tableCellInterface() && node->text(QAccessible::Name).trimmed().isEmpty()) {
      QString what = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role()));
      if (QObject* o = node->object(); o && o->objectName().isEmpty())
        what += QLatin1Char(' ') + QString::fromLatin1(o->metaObject()->className());
      out << what + QLatin1Char(' ') + objectOf(node);
    }
  });
  return out;
}

// Buttons of one window that a reader cannot tell apart: the same name and the same description
// (its tip), each group as "<name>: <objectName>, <objectName>".
inline QStringList ButtonsReadAlike(QWidget& window) {
  QMap<QString, QStringList> byText;
  EveryAccessibleNode(window, [&](QAccessibleInterface* node) {
    if (node->role() != QAccessible::PushButton || !node->object()) return;
    const QString name = node->text(QAccessible::Name).trimmed();
    if (!name.isEmpty())
      byText[name + QLatin1Char('\n') + node->text(QAccessible::Description)] << node->object()->objectName();
  });
  QStringList out;
  for (auto it = byText.cbegin(); it != byText.cend(); ++it)
    if (it.value().size() > 1) out << it.key().section(QLatin1Char('\n'), 0, 0) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
  return out;
}

}  // namespace cvtest

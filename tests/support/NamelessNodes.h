#pragma once
// What a screen reader meets with no name in a window: the accessible tree as the window system's
// bridge hands it out, from the window's object down through every child. Hidden controls count:
// the bridge lists them among their parent's children as it does the shown ones (only their state
// says hidden), and a reader that walks the tree meets them. A list's or a table's cells are its
// content, read by what they hold, and a blank cell is a blank value, not a nameless control.
// A menu's separator is never named, and neither is a scroll bar on this desktop (its toolkits
// leave them nameless; a reader tells one by its role, its orientation and its value): neither
// counts. A combo box read only by its value, with no label, counts as nameless too.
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
    const QString name = node->text(QAccessible::Name).trimmed();
    // On this desktop Qt reads a combo box by its value: unless a label is its buddy, a reader
    // hears "70 dB, combo box" and never what the value is of.
    const bool onlyItsValue = node->role() == QAccessible::ComboBox && name == node->text(QAccessible::Value).trimmed() &&
                              node->relations(QAccessible::Label).isEmpty();
    if (!node->tableCellInterface() && (name.isEmpty() || onlyItsValue)) {
      QString what = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role()));
      if (QObject* o = node->object(); o && o->objectName().isEmpty())
        what += QLatin1Char(' ') + QString::fromLatin1(o->metaObject()->className());
      out << what + QLatin1Char(' ') + objectOf(node) + (name.isEmpty() ? QString() : QStringLiteral(" (unlabelled)"));
    }
  });
  return out;
}

// Buttons of one window (push and tool buttons, check boxes, radio buttons) that a reader cannot
// tell apart: the same role and the same name, each group as "<name>: <objectName>, <objectName>".
// A different tip does not tell them apart: a reader hears the name as the focus comes, the tip
// (the description) only after it, if at all.
inline QStringList ButtonsReadAlike(QWidget& window) {
  QMap<QString, QStringList> byText;
  EveryAccessibleNode(window, [&](QAccessibleInterface* node) {
    const QAccessible::Role role = node->role();
    if ((role != QAccessible::PushButton && role != QAccessible::CheckBox && role != QAccessible::RadioButton) ||
        !node->object())
      return;
    const QString name = node->text(QAccessible::Name).trimmed();
    if (!name.isEmpty()) byText[name + QLatin1Char('\n') + QString::number(role)] << node->object()->objectName();
  });
  QStringList out;
  for (auto it = byText.cbegin(); it != byText.cend(); ++it)
    if (it.value().size() > 1) out << it.key().section(QLatin1Char('\n'), 0, 0) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
  return out;
}

}  // namespace cvtest

#pragma once
// Where a screen reader is told the focus is: every node of a window's tree that reads "focused".
#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include "NamelessNodes.h"

namespace cvtest {

// Each node of `window` that reads "focused": a control by its object's name, a part of one (a
// list's item) as "<its text> in <the control's object name>".
inline QStringList FocusedNodes(QWidget& window) {
  QStringList out;
  EveryAccessibleNode(window, [&](QAccessibleInterface* node) {
    if (!node->state().focused) return;
    if (QObject* o = node->object()) {
      out << o->objectName();
      return;
    }
    QAccessibleInterface* up = node->parent();
    while (up && !up->object()) up = up->parent();
    out << node->text(QAccessible::Name) + QStringLiteral(" in ") + (up ? up->object()->objectName() : QString());
  });
  return out;
}

}  // namespace cvtest

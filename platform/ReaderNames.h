#pragma once
// What a reader hears of a control: its name where Qt leaves it nameless or reads it by its value,
// and the frames drawn only for the eye, which the tree on the bus leaves out. What a press may do
// is the press gate's (PressGate.h), whose accessible objects answer with these.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>

class QObject;
class QWidget;

namespace cv {

// A frame drawn only for the eye (a bevel around a logo or a gauge): left out of the tree on the
// accessibility bus, where a reader would meet it as a nameless label or container; what it holds
// is its parent's children in its place.
void Decoration(QWidget& frame);

// A control whose text comes and goes (a status line, a note of the run): while it shows none, a
// reader meets it named `name`, by what it is; while it shows a text, by that text as Qt reads it.
void NameWhenBlank(QWidget& control, const QString& name);

// The text a reader is given for Qt's own object `qts`: Qt's, or where Qt gives no name, the
// control's label, title or the name it was given (NameWhenBlank).
QString ReadersText(QAccessibleInterface& qts, QAccessible::Text t);

// Whether `node` is a decoration: a reader meets what it holds as its parent's instead.
bool IsDecoration(const QAccessibleInterface* node);

// Whether a child of `control` is left out of the bus, which only then counts its children again.
bool HoldsDecoration(QObject* control);

}  // namespace cv

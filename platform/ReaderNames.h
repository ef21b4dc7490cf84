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

// A line that tells how its window's runs went (a note of the line): read as the window's status
// line. A reader speaks it where it is asked for the window's status, and the news it carries
// is told once as news (ReaderNews.h); as a plain label it would be read again among the
// window's texts whenever the window is named, each piece of news with it.
void StatusLine(QWidget& line);

// The role a reader is given for Qt's own object `qts`: Qt's, or a status line's (StatusLine).
QAccessible::Role ReadersRole(QAccessibleInterface& qts);

// The text a reader is given for Qt's own object `qts`: Qt's, or where Qt gives no name, the
// control's label, title or the name it was given (NameWhenBlank).
QString ReadersText(QAccessibleInterface& qts, QAccessible::Text t);

// Whether `node` is a decoration: a reader meets what it holds as its parent's instead.
bool IsDecoration(const QAccessibleInterface* node);

// Whether a child of `control` is left out of the bus, which only then counts its children again.
bool HoldsDecoration(QObject* control);

}  // namespace cv

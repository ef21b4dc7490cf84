#pragma once
// A screen reader asks for an object's child by its index (AT-SPI's GetChildAtIndex), an index it
// may have counted before the object changed. Qt 6.4's own accessible object for a scroll area
// hands any index to its list of children unchecked: past the end it reads whatever memory lies
// there as a widget, and the program dies. Its children are the viewport and the scroll bars and
// corner widget that are visible, so the count falls whenever its window hides (the terminal
// hides the main window) or a scroll bar goes; a reader that counted before then asks past the
// end. The object installed here answers as Qt's does (the same children, in the same order, the
// same role) and gives nothing for an index it does not have.

class QAbstractScrollArea;

namespace cv {

// Installs the scroll areas' accessible object for the whole application, after the application
// object exists: Qt installs its own then, and the last installed is asked first. A second call
// changes nothing.
void InstallScrollAreaAccess();

// Whether a screen reader asking about `area` is answered by the object installed here. An area
// keeps the object it was first asked about with.
bool ScrollAreaAnsweredSafely(QAbstractScrollArea& area);
// Leaves the scroll areas to Qt's own object again: for a test that checks what installs it.
void RemoveScrollAreaAccess();

}  // namespace cv

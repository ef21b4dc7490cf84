#pragma once
// What a run tells reaches a screen reader as it comes. The gauge tells its own progress (Qt's
// bar tells each new value); what a log zone shows is read where the reader goes to it, line by
// line, and is not spoken by itself: a run's end is. Its last log line, with what it noted for
// the reader (the line note), is told once its controls are back (ControlsOff's end, or a run's
// HeldInputIgnored), as news of its window: one piece, so that no part cuts the other short.
// News told with no run of the window under way is told at once.
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace cv {

// Sets a run's gauge to `value`: its first and last value at once, the ones between at most a
// quarter of a second apart, and the last one it was given when its run ends (RunNewsEnds), where
// the run stopped. Qt's bar tells a reader each value it is set to, and a fast run would send a
// call for every step, more than a reader can read as they come: a reader is told its first
// value, its ends and each tenth of its way. Returns whether it was set (a caller that repaints
// the gauge at once does so then).
bool ShowProgress(QProgressBar& gauge, int value);

// Shows `text` in a tool's status line (its status label, or a window's status bar) at once, and
// tells it to a screen reader as it comes, a run under way or not: a status line changes while
// its window waits, and a reader that hears it only at the end hears nothing of the run. Told as
// the gauge is: the first at once, the ones after it at most a quarter of a second apart, the
// last one held back told once that time is up, or with the end of the run (RunNewsEnds). An
// empty status (the line cleared) is shown and not told.
void ShowStatus(QLabel& line, const QString& text);
void ShowStatus(QStatusBar& line, const QString& text);

// Adds `line` to a log zone: the last line a run adds is what a reader is told at its end. During
// a run the zone's new lines reach a reader that reads it, and are not sent one by one.
void AppendLogLine(QPlainTextEdit& zone, const QString& line);

// Tells a reader `text` as news of `where`'s window: with the end of its run, or at once.
void TellReader(QWidget& where, const QString& text);

// Tells a reader `text` as news of `where`'s window at once, a run under way or not: what a run
// shows as it goes and has no gauge for (a sweep's points). The caller paces it.
void TellAsItComes(QWidget& where, const QString& text);

// A run of `window` begins (the first lock over its controls) and ends (the last has given its
// controls back): what it told goes to the reader then. A window gone meanwhile (null) tells
// nothing, and its run is over all the same. While any run is under way, a log zone's new lines
// are not sent to a reader one by one: they are sent as one once the last run is over.
void RunNewsBegins(QWidget& window);
void RunNewsEnds(QWidget* window);

// Runs `act`, which turns the controls of `window` off and back on as they were (a run's end holds
// them off while what came during the run is drained): what the window's controls tell meanwhile
// is not sent. A reader told of every control going off and coming back, and of the focus going
// with them, works through that flood of calls after the run, and the run's news came behind it
// and was dropped.
void Untold(QWidget& window, const std::function<void()>& act);

// The node a reader is told through: a notification of its window, named by the news. Installed
// with the application's other accessible objects, before the press gate's.
void InstallReaderNews();

}  // namespace cv

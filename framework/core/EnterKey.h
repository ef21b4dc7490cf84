#pragma once
// Enter in a field or a list of a tool dialog. Qt hands an Enter that the focused control leaves
// alone to the dialog's default push button, and a dialog that chose none makes its first
// auto-default push button the default when it is shown: Enter typed in a field would press Save,
// a font dialog or a transfer the person never chose. The plan dialogs move the focus instead
// (EnterMovesFocus); the other tool dialogs let such an Enter do nothing, or the control's own
// step (EnterPressesNoDefault). Enter on a focused push button still presses that button.
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace cv {

inline bool IsEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// True when the event was Enter, which then moved the focus to `target`.
inline bool EnterMovesFocus(const QEvent* event, QWidget* target) {
  if (!IsEnterKey(event)) return false;
  target->setFocus();
  return true;
}

// A control's own step for Enter (a list's row opened, as a double click does).
using EnterStep = std::pair<QWidget*, std::function<void()>>;

namespace detail {

// Takes the Enter that reaches the dialog from the control with the focus, before the dialog
// presses its default button with it.
class EnterStaysInControls : public QObject {
 public:
  EnterStaysInControls(QDialog& dialog, std::vector<EnterStep> steps) : QObject(&dialog), steps(std::move(steps)) {
    for (const EnterStep& s : this->steps) controls.emplace_back(s.first);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != parent() || !IsEnterKey(event)) return false;
    if (static_cast<const QKeyEvent*>(event)->isAutoRepeat()) return true;
    const QWidget* focused = static_cast<QDialog*>(parent())->focusWidget();
    for (size_t i = 0; i < steps.size(); ++i)
      if (controls[i] && focused && (focused == controls[i] || controls[i]->isAncestorOf(focused))) {
        steps[i].second();
        break;
      }
    return true;
  }

 private:
  std::vector<EnterStep> steps;
  std::vector<QPointer<QWidget>> controls;
};

}  // namespace detail

// From now on Enter in a field or a list of `dialog` (a dialog that chose no default button)
// presses no button: it runs the control's step in `steps` when it has one, and otherwise does
// nothing. What a control does with Enter itself (a line edit's returnPressed, a combo's own
// handler) is untouched.
inline void EnterPressesNoDefault(QDialog& dialog, std::vector<EnterStep> steps = {}) {
  dialog.installEventFilter(new detail::EnterStaysInControls(dialog, std::move(steps)));
}

}  // namespace cv

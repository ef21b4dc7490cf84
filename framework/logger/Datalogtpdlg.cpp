/*
 * A small non-modal window for renaming the logger's test points one after another. It works on
 * its owner, the logger dialog: the owner's list gives the current row, the owner's logger holds
 * the `testPoints` table, and the owner redraws a row and finds the next selected one. Next, or
 * Enter in the name field, stores the typed name only if the person changed it, has the owner
 * redraw that row and then moves to the next selected test point. The `edited` flag links typing
 * to storing: only keystrokes set it, and only a store clears it.
 */
#include "Datalogtpdlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "AppServices.h"
#include "Datalogdlg.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Text1252.h"

namespace msg = cv::msg::logger;

namespace {
QString M(int id) { return cv::MsgQ(id); }
}  // namespace

// `logger` is the owning dialog. Every later call reaches the list and the test point table
// through it, so the owner must outlive this window.
TDataLoggerTPDlg::TDataLoggerTPDlg(TDataLoggerDlg* owner) : QDialog(owner), logger(owner) {
  setObjectName("DataLoggerTPDlg");
  setWindowTitle(M(msg::DlTPCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  // Fixed size with absolute geometry: the widths and x positions below are laid out to fit inside
  // these 310 pixels.
  setFixedSize(310, 33);
  TPLabel = new QLabel(M(msg::DlTPDlgLabel), this);
  TPLabel->setObjectName("TPLabel");
  QFont bold = TPLabel->font();
  bold.setBold(true);
  bold.setUnderline(true);
  TPLabel->setFont(bold);
  TPLabel->setGeometry(6, 8, 94, 17);
  // The eight characters stay in the field only when the list has no current row. Otherwise ShowTP
  // replaces them before the window shows.
  TPEdit = new QLineEdit("XXXXXXXX", this);
  TPEdit->setObjectName("TPEdit");
  TPEdit->setGeometry(102, 5, 65, 23);
  // Read out by the label beside it, which says the test point.
  TPLabel->setBuddy(TPEdit);
  NextBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), M(msg::DlNextTPBtn), this);
  NextBtn->setObjectName("NextBtn");
  NextBtn->setToolTip(M(msg::DlNextTPHint));
  NextBtn->setStatusTip(M(msg::DlNextTPHint));
  // Next gives Close the few pixels its longest translation needs.
  NextBtn->setGeometry(172, 4, 68, 25);
  CloseBtn = new QPushButton(M(msg::DlCloseBtn), this);
  CloseBtn->setObjectName("CloseBtn");
  CloseBtn->setGeometry(244, 4, 62, 25);
  connect(NextBtn, &QPushButton::clicked, this, &TDataLoggerTPDlg::NextTPBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TDataLoggerTPDlg::CloseBtnClick);
  // textEdited fires for typing only, not for setText, so ShowTP loading a name never marks it
  // edited.
  connect(TPEdit, &QLineEdit::textEdited, this, &TDataLoggerTPDlg::TPEditChange);
  // The filter catches Enter in the name field, where it acts as Next.
  TPEdit->installEventFilter(this);

  // currentRow is -1 when the list has no current row. Then the label keeps its caption without a
  // number.
  const int line = logger->TPList()->currentRow();
  if (line >= 0) ShowTP(line);
  // Typing replaces the name shown.
  TPEdit->setFocus();
  TPEdit->setSelection(0, 8);
}

void TDataLoggerTPDlg::ShowTP(int line) {
  // `line` indexes both the list and `testPoints`, so rows and test points must stay in the same
  // order. The label numbers from 1: row 0 shows as test point 1.
  TPEdit->setText(cv::From1252(logger->Logger().testPoints[line].name));
  TPLabel->setText(M(msg::DlTestPoint) + QString::number(line + 1));
}

void TDataLoggerTPDlg::TPEditChange() { edited = true; }

bool TDataLoggerTPDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TPEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter is consumed (true) so that it never reaches the dialog's default-button handling, and
    // the focus is put back in the field for the next name.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      NextTPBtnClick();
      TPEdit->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDataLoggerTPDlg::NextTPBtnClick() {
  QListWidget* list = logger->TPList();
  const int line = list->currentRow();
  // The current row must exist and also be selected. In a multi-selection list the current row can
  // be deselected, and that row is refused with an error.
  if (line < 0 || !list->item(line) || !list->item(line)->isSelected()) {
    cv::ShowError(M(msg::DlPlainError), M(msg::DlNoTPSelected));
    return;
  }
  // Untouched names are never written back, so moving through points with Next leaves their stored
  // names as they were.
  if (edited) {
    std::string name = cv::To1252(TPEdit->text());
    // The limit counts bytes of the 1252-encoded text, so a longer name is cut to kTPNameLength
    // bytes.
    if (name.size() > static_cast<size_t>(cv::logger::kTPNameLength)) name.resize(cv::logger::kTPNameLength);
    logger->Logger().testPoints[line].name = name;
    edited = false;
  }
  logger->ShowLoggerItem(line);
  // A negative result means there is no selected test point after `line`. The field is then
  // emptied and the label loses its number.
  const int next = logger->NextSelectedTP(line);
  if (next < 0) {
    TPEdit->clear();
    TPLabel->setText(M(msg::DlTestPoint));
  } else {
    // The line stands fourth from the top.
    list->verticalScrollBar()->setValue(next < 3 ? next : next - 3);
    list->setCurrentRow(next);
    ShowTP(next);
  }
  // Selects up to eight characters, so the next keystroke replaces the name shown.
  TPEdit->setSelection(0, 8);
}

void TDataLoggerTPDlg::CloseBtnClick() { close(); }

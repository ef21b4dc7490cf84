#pragma once
// TCSVViewer: the host's read-only viewer for separator-delimited text tables.
#include <QDialog>
#include <QString>

#include "CsvTable.h"

class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;

namespace cv {
class CsvGridModel;
}

class TCSVViewer : public QDialog {
  Q_OBJECT
 public:
  // `owner` is the host main window: its LogMemo receives the viewer's log lines.
  explicit TCSVViewer(QWidget* owner);

  void LoadFile(const QString& fileName);
  void ReadSeparators();
  void ClearGrid();
  void RetranslateUi();
  // The text of a cell as the grid holds it; empty outside the table.
  QString CellText(int row, int column) const;

  char listSeparator = ',';
  char decimalSeparator = '.';
  cv::CsvLimits limits;  // how much of a table the grid holds

  QToolButton* CloseBtn;
  QToolButton* OpenBtn;
  QLineEdit* ShowEdit;
  QTableView* StringGrid;
  QTimer* TimerToShowForm;

 public slots:
  void CloseBtnClick();
  void OpenBtnClick();
  void StringGridSelectCell(int column, int row);
  void ShowForm();

 protected:
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Log(const QString& line);
  void FitColumns();

  QWidget* mainForm;
  cv::CsvGridModel* grid;
};

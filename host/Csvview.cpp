#include "Csvview.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "AppServices.h"
#include "BusyCursor.h"
#include "ControlsOff.h"
#include "CsvTable.h"
#include "FileDialogs.h"
#include "Format.h"
#include "HostLog.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Separators.h"
#include "Text1252.h"
#include "WindowFit.h"

namespace cv {

// The grid's cells straight from the table read, converted as they are shown: a table of a million
// cells costs no widget item each.
class CsvGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Show(CsvTable table, int minRows, int minColumns) {
    beginResetModel();
    table_ = std::move(table);
    rows_ = std::max(minRows, static_cast<int>(table_.rows.size()));
    columns_ = std::max(minColumns, table_.columns);
    endResetModel();
  }
  // The cell's bytes; empty outside the table.
  std::string_view Cell(int row, int column) const {
    if (row < 0 || column < 0) return {};
    return table_.rows.Cell(static_cast<size_t>(row), static_cast<size_t>(column));
  }
  QString Text(int row, int column) const { return From1252(Cell(row, column)); }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    // The whole text on hover, for a cell wider than its column.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const std::string_view cell = Cell(index.row(), index.column());
    if (cell.empty()) return {};
    return From1252(cell);
  }

 private:
  CsvTable table_;
  int rows_ = 0, columns_ = 0;
};

}  // namespace cv

namespace {
constexpr int kStartSize = 25;
// Columns fit their text up to this many average characters; a longer text shows whole on hover.
constexpr int kWidestColumnChars = 40;
// Cells measured for the column widths, so that a huge table opens as fast as a small one.
constexpr int kMeasuredCells = 200000;
}  // namespace

TCSVViewer::TCSVViewer(QWidget* owner) : QDialog(owner), mainForm(owner) {
  setObjectName(QStringLiteral("CSVViewer"));
  resize(720, 480);
  // The table takes what the window is enlarged by, the maximise box too.
  cv::LetResize(*this);

  CloseBtn = new QToolButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  OpenBtn = new QToolButton(this);
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  OpenBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  ShowEdit = new QLineEdit(this);
  ShowEdit->setObjectName(QStringLiteral("ShowEdit"));
  ShowEdit->setReadOnly(true);
  ShowEdit->setAccessibleName(cv::MsgQ(cv::msg::CsvCellName));

  grid = new cv::CsvGridModel(this);
  grid->Show({}, kStartSize, kStartSize);
  StringGrid = new QTableView(this);
  StringGrid->setObjectName(QStringLiteral("StringGrid"));
  StringGrid->setAccessibleName(cv::MsgQ(cv::msg::CsvGridName));
  StringGrid->setModel(grid);
  StringGrid->horizontalHeader()->setDefaultSectionSize(56);
  StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid->verticalHeader()->setDefaultSectionSize(18);
  StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid->verticalHeader()->hide();
  StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid->setWordWrap(false);

  TimerToShowForm = new QTimer(this);
  TimerToShowForm->setObjectName(QStringLiteral("TimerToShowForm"));
  TimerToShowForm->setInterval(200);
  TimerToShowForm->start();

  auto* bar = new QHBoxLayout;
  bar->addWidget(CloseBtn);
  bar->addWidget(OpenBtn);
  bar->addWidget(ShowEdit, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(StringGrid, 1);

  connect(CloseBtn, &QToolButton::clicked, this, &TCSVViewer::CloseBtnClick);
  connect(OpenBtn, &QToolButton::clicked, this, &TCSVViewer::OpenBtnClick);
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { StringGridSelectCell(current.column(), current.row()); });
  connect(TimerToShowForm, &QTimer::timeout, this, &TCSVViewer::ShowForm);

  ReadSeparators();
  RetranslateUi();
}

void TCSVViewer::RetranslateUi() {
  setWindowTitle(cv::MsgQ(cv::msg::CsvCaption));
  CloseBtn->setToolTip(cv::MsgQ(cv::msg::CsvHintExit));
  CloseBtn->setStatusTip(CloseBtn->toolTip());
  OpenBtn->setToolTip(cv::MsgQ(cv::msg::CsvHintOpen));
  OpenBtn->setStatusTip(OpenBtn->toolTip());
  // The buttons show an icon alone: a screen reader names each by its hint.
  for (QToolButton* b : {CloseBtn, OpenBtn}) b->setAccessibleName(b->toolTip());
}

void TCSVViewer::keyPressEvent(QKeyEvent* e) {
  // A tool button takes Space alone; Enter on the one with the focus presses it too, as it does
  // every other button of the program.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    auto* button = qobject_cast<QToolButton*>(focusWidget());
    if (button && (button == CloseBtn || button == OpenBtn)) {
      if (button->isEnabled()) button->click();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}

void TCSVViewer::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(e);
}

void TCSVViewer::ReadSeparators() {
  listSeparator = cv::ListSeparator();
  decimalSeparator = cv::DecimalSeparator();
}

void TCSVViewer::Log(const QString& line) { cv::AddHostLog(mainForm, line); }

void TCSVViewer::CloseBtnClick() { done(QDialog::Accepted); }

void TCSVViewer::OpenBtnClick() {
  OpenBtn->setEnabled(false);
  // A dialog of its own for each Open, in the working directory with no name typed: the last
  // name is not there for the next typing to run on, and the dialog's completion list goes with
  // it. The working directory stays where it was.
  cv::FileDialogRequest request;
  request.filter = cv::MsgQ(cv::msg::CsvFilter);
  request.initialDir = QDir::currentPath();
  const QStringList files = cv::CurrentFileChooser().OpenFiles(this, request);
  if (!files.isEmpty()) LoadFile(files.first());
  OpenBtn->setEnabled(true);
}

QString TCSVViewer::CellText(int row, int column) const { return grid->Text(row, column); }

void TCSVViewer::StringGridSelectCell(int column, int row) { ShowEdit->setText(grid->Text(row, column)); }

void TCSVViewer::ShowForm() {
  StringGrid->horizontalScrollBar()->setValue(0);
  TimerToShowForm->stop();
}

void TCSVViewer::ClearGrid() {
  grid->Show({}, 3, 3);
}

void TCSVViewer::LoadFile(const QString& fileName) {
  cv::CsvTable table;
  bool read = false;
  {
    // A large file takes seconds to read: the windows paint meanwhile, and nothing the person
    // presses acts, then or after.
    const cv::BusyCursor cursor;
    const cv::HeldInputIgnored held(this);
    cv::PaintWindowsOnly();
    read = cv::ReadCsvFile(fileName.toStdString(), listSeparator, table, limits, [] { cv::PaintWindowsOnly(); });
  }
  if (!read) {
    Log(cv::MsgQ(cv::msg::CsvCannotOpen) + fileName);
    return;
  }
  Log(fileName + cv::MsgQ(cv::msg::CsvOpened));
  ClearGrid();
  // What was left out, counted: the person knows how much of the file the grid holds.
  QStringList told;
  if (table.rows.size() < table.fileRows)
    told << QString::fromStdString(cv::Format(cv::Msg(cv::msg::CsvRowsShown), static_cast<int>(table.rows.size()),
                                              static_cast<int>(table.fileRows)));
  if (static_cast<size_t>(table.columns) < table.fileColumns)
    told << QString::fromStdString(cv::Format(cv::Msg(cv::msg::CsvColumnsShown), table.columns,
                                              static_cast<int>(table.fileColumns)));
  if (table.cellsCut)
    told << QString::fromStdString(cv::Format(cv::Msg(cv::msg::CsvCellsCut), limits.maxCellLength));
  const bool tooLarge = table.tooLarge;
  StringGrid->setUpdatesEnabled(false);
  grid->Show(std::move(table), 3, 3);
  FitColumns();
  StringGrid->setUpdatesEnabled(true);
  if (tooLarge) {
    Log(cv::MsgQ(cv::msg::CsvTooLarge));
    for (const QString& line : told) Log(line);
    told.prepend(cv::MsgQ(cv::msg::CsvTooLarge));
    cv::ShowInformation(cv::MsgQ(cv::msg::CsvBoxTitle), told.join(QLatin1Char('\n')));
  }
}

// Each column as wide as its widest text, measured on the first rows, within a bound: the widest
// cell's own size as the grid draws it, its margins and the grid line included, so nothing
// measured is cut.
void TCSVViewer::FitColumns() {
  const QFontMetrics fm(StringGrid->font());
  const int widest = fm.averageCharWidth() * kWidestColumnChars;
  QHeaderView* header = StringGrid->horizontalHeader();
  QStyleOptionViewItem option;
  option.initFrom(StringGrid);
  option.font = StringGrid->font();
  const int gridLine = StringGrid->showGrid() ? 1 : 0;
  const int columns = grid->columnCount();
  const int rows = std::min(grid->rowCount(), std::max(50, kMeasuredCells / std::max(1, columns)));
  for (int c = 0; c < columns; ++c) {
    int widestText = 0, widestRow = -1;
    for (int r = 0; r < rows && widestText < widest; ++r) {
      const std::string_view cell = grid->Cell(r, c);
      if (cell.empty()) continue;
      const int advance = fm.horizontalAdvance(cv::From1252(cell));
      if (advance > widestText) {
        widestText = advance;
        widestRow = r;
      }
    }
    int width = std::max(header->minimumSectionSize(), header->sectionSizeHint(c));
    if (widestRow >= 0)
      width = std::max(width, StringGrid->itemDelegate()->sizeHint(option, grid->index(widestRow, c)).width() + gridLine);
    header->resizeSection(c, std::min(width, widest));
  }
}

/*
 * A dialog that shows one data-logger file as a grid of measurements, with a column per channel
 * and a row per test point, and lets the user name channels and points, give each point a role and
 * a branch, and write a CSV file or a report. MeasSheet (sheet_) holds all the data and the edits.
 * MeasGridModel reads the cells from it for the QTableView. The combos above the columns and
 * beside the rows, and the two name grids, cover only the visible part of the sheet. They are
 * refilled from sheet_ each time either scroll bar moves. updating_ is set while the code writes
 * into the name grids, so their itemChanged handlers store nothing back during those writes.
 */
#include "DataLoggerSheetDlg.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "EnterKey.h"
#include "Format.h"
#include "ReportChecks.h"
#include "ReportDispatch.h"
#include "SheetCommands.h"
#include "TempoMessageDlg.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QAccessible>
#include <QTableView>
#include <QTableWidget>

#include "Captions.h"
#include "DataLoggerCtl.h"
#include "DialogExit.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNames.h"
#include "Prompt.h"
#include "Text1252.h"
#include "WindowFit.h"
#include "Xr9Equip.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9dl;

// A caption as a name: no access key, no closing colon.
QString Bare(const QString& caption) { return cv::WithoutAccessKeys(caption).remove(QLatin1Char(':')).trimmed(); }

// The grid shows five columns and eleven data rows at a time.
constexpr int kGridX = 350, kGridY = 150;
// kRoleWidth is also the base from which the extra role width, and so the shift of everything to
// its right, is measured.
constexpr int kRoleX = 135, kRoleWidth = 140;  // at least; the role names may ask for more
// The grid's header and row heights and its base column width; the name grids and combos are
// placed from these same numbers so that they line up with the grid's cells.
constexpr int kHeaderHeight = 23, kRowHeight = 21, kColumnWidth = 81;

// The sheet keeps its texts as Windows-1252 bytes; this converts them for display.
QString Q(const std::string& bytes) { return From1252(bytes); }

}  // namespace

// The result is the widest measurement name, codes 0 to MeasLber, plus what the combo's style
// takes from a box of width least, plus 2, and never less than least. With least 81, an edit field
// of 60 and a widest name of 70: 70 + 81 - 60 + 2 = 93.
int ColumnWidthForMeasNames(QComboBox& probe, int least) {
  int text = 0;
  for (int code = 0; code <= MeasLber; ++code)
    text = std::max(text, probe.fontMetrics().horizontalAdvance(From1252(MeasName(code))));
  // What the combo's style leaves of a width for its text, the label's own margin of a pixel a side
  // included.
  QStyleOptionComboBox opt;
  opt.initFrom(&probe);
  opt.rect = QRect(0, 0, least, 24);
  const QRect field = probe.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &probe);
  return std::max(least, text + least - field.width() + 2);
}

// ---------------------------------------------------------------------------------------------
// The grid's model

int MeasGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sheet_.TestPointCount(); }
// A flat table: only the invisible root has rows and columns, with one row per test point and one
// column per channel.
int MeasGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sheet_.ChannelCount(); }

// Only display text is served. cellsMade counts every cell text this produces.
QVariant MeasGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  ++cellsMade;
  return Q(sheet_.CellText(index.row(), index.column()));
}

QVariant MeasGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The fixed row 0: the channel names, in black.
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return Q(sheet_.ChannelName(section));
  if (role == Qt::ForegroundRole) return QColor(Qt::black);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignTop);
  return {};
}

// A reset with no change in between makes every view drop what it holds and ask again for the
// counts and cells. It is used after the sheet shows another file, and in the destructor.
void SheetGridModel::Reset() {
  beginResetModel();
  endResetModel();
}

// On an empty sheet no signal is sent, since index(-1, ...) would be invalid.
void SheetGridModel::Refresh() {
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Per-item scrolling makes each scroll bar's value the index of the first visible row or column;
// LeftCol and TopRow depend on that.
void SetUpSheetGrid(QTableView* grid, int headerHeight, int rowHeight, int columnWidth) {
  grid->horizontalHeader()->setFixedHeight(headerHeight);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Bold green on dark green, without colour fringes; texts wider than a cell are cut, not elided.
  QFont gridFont = grid->font();
  gridFont.setBold(true);
  // The grid font is scaled down to 85%, so 10 points become 8.5.
  gridFont.setPointSizeF(gridFont.pointSizeF() * 0.85);
  gridFont.setStyleStrategy(QFont::NoSubpixelAntialias);
  grid->setFont(gridFont);
  QPalette colours = grid->palette();
  colours.setColor(QPalette::Base, QColor(0x00, 0x40, 0x00));
  colours.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
  grid->setPalette(colours);
  grid->setGridStyle(Qt::SolidLine);
  grid->setTextElideMode(Qt::ElideNone);
  // The header gets a fresh font of the same family at the default size and weight, so it does not
  // take on the grid's smaller bold font.
  grid->horizontalHeader()->setFont(QFont(grid->horizontalHeader()->font().family()));
}

// ---------------------------------------------------------------------------------------------
// The form

TDataLoggerSheetDlg::TDataLoggerSheetDlg(QWidget* parent, DataLoggerCtl& owner, TXR9Equip& equipment)
    : QDialog(parent), owner_(owner), equipment_(equipment), sheet_(owner) {
  // The model must exist before BuildForm hands it to the grid, and the logo goes into Image1,
  // which BuildForm creates.
  model_ = std::make_unique<MeasGridModel>(sheet_);
  BuildForm();
  equipment_.LoadCustomLogo(Image1);
}

TDataLoggerSheetDlg::~TDataLoggerSheetDlg() {
  // A screen reader that read the grid left Qt an accessible object for each cell and heading it
  // reached; dropped one by one as the view goes, those of a grid with a column per channel took
  // minutes. A reset of the model drops them all in one pass first.
  if (QAccessible::isActive()) model_->Reset();
  // The view is detached here because model_ is destroyed as a member before QDialog's destructor
  // deletes the child view.
  MeasStringGrid->setModel(nullptr);
}

void TDataLoggerSheetDlg::BuildForm() {
  setObjectName("TDataLoggerSheetDlg");
  setWindowTitle(MsgQ(m::SheetCaption));
  // Five items, the last one empty. Indexes 2 and 3, input and output, are the roles that
  // PMAttComboBoxChange treats as having no branch.
  const QStringList roles = {MsgQ(m::RoleBest), MsgQ(m::RoleWorst), MsgQ(m::RoleInput), MsgQ(m::RoleOutput), QString()};
  // The role combos take the width their longest name needs in this platform's font; what that
  // adds moves the branch column and the grid to the right and widens the form.
  int roleWidth = kRoleWidth;
  {
    // A probe combo that exists only inside this block, used to measure the role names.
    QComboBox probe(this);
    probe.addItems(roles);
    roleWidth = std::max(kRoleWidth, probe.sizeHint().width());
  }
  // If the probe asks for 160 pixels, the shift is 20 and the grid starts at 370.
  const int shift = roleWidth - kRoleWidth;
  const int gridX = kGridX + shift;
  // The columns as wide as the combo over them needs for the longest measurement name of the
  // language ("POTENCIA", "MARGE DE BRUIT"); what that adds widens the grid and the form.
  {
    QComboBox probe(this);
    columnWidth_ = ColumnWidthForMeasNames(probe, kColumnWidth);
  }
  // Every visible column grows by the same amount; at 93 pixels per column, widen is 12 times the
  // visible column count.
  const int widen = MeasSheet::kVisibleColumns * (columnWidth_ - kColumnWidth);
  setFixedSize(800 + shift + widen, 520);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(10, 10, 120, 70);
  Image1->setScaledContents(true);

  DLComboBox = new QComboBox(this);
  DLComboBox->setObjectName("DLComboBox");
  DLComboBox->setGeometry(140, 15, 250, 24);
  DLComboBox->setAccessibleName(Bare(MsgQ(m::FilesLabel)));
  // activated fires only on a user's choice, so the code's own setCurrentIndex calls elsewhere
  // start no handler.
  connect(DLComboBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { DLComboBoxSelect(i); });

  BandLabel = new QLabel(this);
  BandLabel->setObjectName("BandLabel");
  BandLabel->setGeometry(400, 15, 150, 24);

  auto* reportLabel = new QLabel(MsgQ(m::ReportTypeLabel), this);
  reportLabel->setGeometry(560 + widen, 15, 50, 24);
  ReportTypeEdit = new QLineEdit(this);
  ReportTypeEdit->setObjectName("ReportTypeEdit");
  ReportTypeEdit->setGeometry(610 + widen, 15, 180, 24);
  ReportTypeEdit->setReadOnly(true);
  reportLabel->setBuddy(ReportTypeEdit);
  // All key events for this field go to ReportFieldEats through eventFilter.
  ReportTypeEdit->installEventFilter(this);

  BlockSelMeasCheckBox = new QCheckBox(MsgQ(m::BlockCaption), this);
  BlockSelMeasCheckBox->setObjectName("BlockSelMeasCheckBox");
  BlockSelMeasCheckBox->setGeometry(140, 50, 120, 24);
  // Its state is passed to ChooseMeas on each change of a column's measurement.
  BlockSelMeasCheckBox->setChecked(true);

  IFSATTestCheckBox = new QCheckBox(MsgQ(m::IfSatCaption), this);
  IFSATTestCheckBox->setObjectName("IFSATTestCheckBox");
  IFSATTestCheckBox->setGeometry(400, 50, 150, 24);
  IFSATTestCheckBox->setVisible(false);
  connect(IFSATTestCheckBox, &QCheckBox::clicked, this, [this] { IFSATTestCheckBoxClick(); });

  for (int i = 0; i < MeasSheet::kVisibleColumns; ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString("Chan%1ComboBox").arg(i));
    c->setProperty("Tag", i);
    // The +1 lines each combo up with the grid column under it.
    c->setGeometry(gridX + 1 + i * columnWidth_, 90, columnWidth_, 24);
    c->setAccessibleName(MsgQ(cv::msg::xr9skysheet::ChannelComboName).replace("%d", QString::number(i + 1)));
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, i] { ChanComboBoxChange(i); });
    measCombos[size_t(i)] = c;
  }

  Label2 = new QLabel(MsgQ(m::BroadcastLabel), this);
  Label2->setObjectName("Label2");
  Label2->setGeometry(270 + shift, 120, 78, 24);
  ChannelHeaderStringGrid = new QTableWidget(1, MeasSheet::kVisibleColumns, this);
  ChannelHeaderStringGrid->setObjectName("ChannelHeaderStringGrid");
  Label2->setBuddy(ChannelHeaderStringGrid);
  // Wide enough for the base columns plus the widen that the grown columns add.
  ChannelHeaderStringGrid->setGeometry(gridX, 118, 409 + widen, 26);
  ChannelHeaderStringGrid->horizontalHeader()->hide();
  ChannelHeaderStringGrid->verticalHeader()->hide();
  ChannelHeaderStringGrid->horizontalHeader()->setDefaultSectionSize(columnWidth_);
  ChannelHeaderStringGrid->verticalHeader()->setDefaultSectionSize(22);
  ChannelHeaderStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ChannelHeaderStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int i = 0; i < MeasSheet::kVisibleColumns; ++i) ChannelHeaderStringGrid->setItem(0, i, new QTableWidgetItem);
  // Texts set by ShowChannelControls also raise itemChanged; updating_ keeps them from being
  // stored back as user edits.
  connect(ChannelHeaderStringGrid, &QTableWidget::itemChanged, this, [this] {
    if (!updating_) ChannelHeaderStringGridExit();
  });

  Bevel5 = new QFrame(this);
  Bevel5->setObjectName("Bevel5");
  Bevel5->setFrameShape(QFrame::HLine);
  Bevel5->setGeometry(10, 146, 780 + shift + widen, 3);
  cv::Decoration(*Bevel5);
  Label6 = new QLabel(MsgQ(m::TypeLabel), this);
  Label6->setObjectName("Label6");
  Label6->setGeometry(kRoleX, kGridY, roleWidth, 22);
  Label5 = new QLabel(MsgQ(m::BranchLabel), this);
  Label5->setObjectName("Label5");
  Label5->setGeometry(280 + shift, kGridY, 60, 22);

  TPHeaderStringGrid = new QTableWidget(0, 1, this);
  TPHeaderStringGrid->setObjectName("TPHeaderStringGrid");
  TPHeaderStringGrid->setAccessibleName(Bare(MsgQ(cv::msg::logger::DlTPRadio)));
  // Starts one header height below the grid's top, so its rows sit beside the grid's data rows.
  TPHeaderStringGrid->setGeometry(10, kGridY + 1 + kHeaderHeight - 1, 120, MeasSheet::kVisibleRows * kRowHeight + 2);
  TPHeaderStringGrid->horizontalHeader()->hide();
  TPHeaderStringGrid->verticalHeader()->hide();
  TPHeaderStringGrid->horizontalHeader()->setStretchLastSection(true);
  TPHeaderStringGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  TPHeaderStringGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  TPHeaderStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TPHeaderStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(TPHeaderStringGrid, &QTableWidget::itemChanged, this, [this] {
    if (!updating_) TPHeaderStringGridExit();
  });

  QStringList branches;
  for (int b = 1; b <= MeasSheet::kBranches; ++b) branches << QString::number(b);
  for (int i = 0; i < MeasSheet::kVisibleRows; ++i) {
    // Row i sits level with grid data row i: for i = 0, y = 150 + 1 + 23 = 174, and each further
    // row adds 21.
    const int y = kGridY + 1 + kHeaderHeight + i * kRowHeight;
    auto* role = new QComboBox(this);
    role->setObjectName(QString("PM%1AttComboBox").arg(i));
    role->setProperty("Tag", i);
    role->setGeometry(kRoleX, y, roleWidth, kRowHeight);
    role->addItems(roles);
    // One caption heads each column of lists: a reader hears it with the row's number.
    role->setAccessibleName(cv::InGroup(Label6->text(), QString::number(i + 1)));
    role->installEventFilter(this);
    connect(role, qOverload<int>(&QComboBox::activated), this, [this, i] { PMAttComboBoxChange(i); });
    roleCombos[size_t(i)] = role;
    auto* branch = new QComboBox(this);
    branch->setObjectName(QString("PM%1BranchComboBox").arg(i));
    branch->setProperty("Tag", i);
    branch->setGeometry(280 + shift, y, 60, kRowHeight);
    branch->addItems(branches);
    branch->setAccessibleName(cv::InGroup(Label5->text(), QString::number(i + 1)));
    branch->installEventFilter(this);
    connect(branch, qOverload<int>(&QComboBox::activated), this, [this, i] { PMBranchComboBoxChange(i); });
    branchCombos[size_t(i)] = branch;
  }

  MeasStringGrid = new QTableView(this);
  MeasStringGrid->setObjectName("MeasStringGrid");
  MeasStringGrid->setAccessibleName(MsgQ(cv::msg::xr9skysheet::MeasGridName));
  MeasStringGrid->setModel(model_.get());
  MeasStringGrid->move(gridX, kGridY);
  MeasStringGrid->verticalHeader()->hide();
  SetUpSheetGrid(MeasStringGrid, kHeaderHeight, kRowHeight, columnWidth_);
  // The grid and the point-name grid scroll together. The value check stops each setValue from
  // bouncing back and forth between the two bars.
  connect(MeasStringGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (TPHeaderStringGrid->verticalScrollBar()->value() != v) TPHeaderStringGrid->verticalScrollBar()->setValue(v);
    MeasStringGridTopLeftChanged();
  });
  connect(MeasStringGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { MeasStringGridTopLeftChanged(); });
  connect(TPHeaderStringGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (MeasStringGrid->verticalScrollBar()->value() != v) MeasStringGrid->verticalScrollBar()->setValue(v);
    TPHeaderStringGridTopLeftChanged();
  });
  // Enter ends the editing of a name and hands the focus to the grid.
  for (QTableWidget* g : {ChannelHeaderStringGrid, TPHeaderStringGrid}) {
    g->installEventFilter(this);
    // Also moves the focus to the grid when a name's cell editor closes.
    connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { MeasStringGrid->setFocus(); });
  }

  // Both groups start with All checked. The member function passed in is called with 0 for All and
  // 1 for Only shown.
  auto makeGroup = [this](const char* name, int x, int captionId, auto handler) {
    auto* g = new QGroupBox(MsgQ(captionId), this);
    g->setObjectName(name);
    auto* l = new QVBoxLayout(g);
    auto* all = new QRadioButton(MsgQ(m::AllMeasItem), g);
    auto* shown = new QRadioButton(MsgQ(m::OnlyShownItem), g);
    all->setObjectName(QString(name) + "All");
    shown->setObjectName(QString(name) + "Shown");
    // The CSV's and the report's groups offer the same choices.
    all->setAccessibleName(cv::InGroup(all->text(), g->title()));
    shown->setAccessibleName(cv::InGroup(shown->text(), g->title()));
    all->setChecked(true);
    l->addWidget(all);
    l->addWidget(shown);
    connect(all, &QRadioButton::clicked, this, [this, handler] { (this->*handler)(0); });
    connect(shown, &QRadioButton::clicked, this, [this, handler] { (this->*handler)(1); });
    PlaceRadioGroup(g, QRect(x, 445, 200, 66));
    return g;
  };
  SelectedMeasCSVRadioGroup =
      makeGroup("SelectedMeasCSVRadioGroup", 10, m::CsvGroupCaption, &TDataLoggerSheetDlg::SelectedMeasCSVRadioGroupClick);
  SelectedMeasReportRadioGroup = makeGroup("SelectedMeasReportRadioGroup", 220, m::ReportGroupCaption,
                                           &TDataLoggerSheetDlg::SelectedMeasReportRadioGroupClick);
  // Hidden until ShowFile learns from the sheet that the file offers it.
  SelectedMeasReportRadioGroup->setVisible(false);

  SaveCSVBtn = new QPushButton(MsgQ(m::SaveCsvCaption), this);
  SaveCSVBtn->setObjectName("SaveCSVBtn");
  SaveCSVBtn->setGeometry(440 + widen, 460, 110, 30);
  connect(SaveCSVBtn, &QPushButton::clicked, this, [this] { SaveCSVBtnClick(); });
  ReportsBtn = new QPushButton(MsgQ(m::ReportsCaption), this);
  ReportsBtn->setObjectName("ReportsBtn");
  ReportsBtn->setGeometry(560 + widen, 460, 110, 30);
  // Enabled later only through EnableCommands or ShowReportControls, and then only if
  // ReportsAllowed.
  ReportsBtn->setEnabled(false);
  connect(ReportsBtn, &QPushButton::clicked, this, [this] { ReportsBtnClick(); });
  CloseBtn = new QPushButton(MsgQ(m::CloseCaption), this);
  CloseBtn->setObjectName("CloseBtn");
  CloseBtn->setGeometry(680 + widen, 460, 110, 30);
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  cv::ExitThrough(*this, *CloseBtn);
  // Enter in the report field or a role combo writes no CSV file.
  cv::EnterPressesNoDefault(*this);
  for (QTableWidget* names : {ChannelHeaderStringGrid, TPHeaderStringGrid}) cv::CellEscThrough(*names, *CloseBtn);
  // A call with -1 before any file is chosen; MeasSheet::ShowFile decides whether anything is
  // shown.
  ShowFile(-1);
  // Columns grown for a language's long names may take the sheet past a small screen.
  if (width() + kFrameAllowance.width() > kSmallScreen.width()) ScrollWhenLarger(*this);
}

// Scroll values are 0-based item indexes. TopRow adds 1, so callers subtract 1 to get the first
// visible test point.
int TDataLoggerSheetDlg::LeftCol() const { return MeasStringGrid->horizontalScrollBar()->value(); }
int TDataLoggerSheetDlg::TopRow() const { return MeasStringGrid->verticalScrollBar()->value() + 1; }

// Reports stays off whenever the current kind is not allowed, even when enable is true.
void TDataLoggerSheetDlg::EnableCommands(bool enable) {
  SaveCSVBtn->setEnabled(enable);
  CloseBtn->setEnabled(enable);
  DLComboBox->setEnabled(enable);
  ReportsBtn->setEnabled(enable && ReportsAllowed());
}

void TDataLoggerSheetDlg::ShowReportControls(bool show) {
  ReportTypeEdit->setEnabled(show);
  for (QWidget* w : std::initializer_list<QWidget*>{ChannelHeaderStringGrid, Label2, Bevel5, Label5, Label6}) w->setVisible(show);
  for (QComboBox* c : roleCombos) c->setVisible(show);
  for (QComboBox* c : branchCombos) c->setVisible(show);
  // Kind 5 keeps the report field and the Reports button usable even while the other report
  // controls are hidden.
  if (sheet_.ReportKind() == 5) ReportTypeEdit->setEnabled(true);
  ReportsBtn->setEnabled((show || sheet_.ReportKind() == 5) && ReportsAllowed());
}

bool TDataLoggerSheetDlg::ReportsAllowed() const {
  const int k = sheet_.ReportKind();
  // A negative kind means no report kind and is never allowed.
  return k >= 0 && KindWritable(k);
}

void TDataLoggerSheetDlg::ReportsBtnClick() {
  // The commands stay disabled while the report is built, so no second build, CSV save or close
  // can start during it.
  EnableCommands(false);
  BuildReport();
  EnableCommands(true);
}

void TDataLoggerSheetDlg::BuildReport() {
  const int slot = sheet_.Slot();
  if (DLComboBox->currentIndex() < 0 || slot < 0) return;
  RunSheetReport(this, owner_, slot, sheet_.ReportKind(), true, QString());
}

// If the sheet fails to initialise, returns false with all commands left disabled. Otherwise it
// clears roles, branches, measurement lists and the file list under updating_, lists the sheet's
// files, and re-enables the commands.
bool TDataLoggerSheetDlg::Init() {
  EnableCommands(false);
  if (!sheet_.Init()) return false;
  updating_ = true;
  for (QComboBox* c : roleCombos) c->setCurrentIndex(MeasSheet::kNoRole);
  for (QComboBox* c : branchCombos) {
    c->setCurrentIndex(-1);
    c->setEnabled(true);
  }
  for (QComboBox* c : measCombos) c->clear();
  DLComboBox->clear();
  for (const std::string& n : sheet_.FileNames()) DLComboBox->addItem(Q(n));
  updating_ = false;
  EnableCommands(true);
  ShowReportControls(sheet_.ReportControlsShown());
  return true;
}

void TDataLoggerSheetDlg::SetReportTypeText(const QString& text) { ReportTypeEdit->setText(text); }

// Does nothing if the sheet will not show that slot. The model is reset before the grid is resized
// and the point names are refilled under updating_. The column and row controls are filled only
// after that, from the current scroll positions.
void TDataLoggerSheetDlg::ShowFile(int slot) {
  if (!sheet_.ShowFile(slot)) return;
  updating_ = true;
  DLComboBox->setCurrentIndex(slot);
  model_->Reset();
  // The grid grows by the same widen as the columns and the channel-name grid.
  MeasStringGrid->setFixedSize(sheet_.GridWidth() + MeasSheet::kVisibleColumns * (columnWidth_ - kColumnWidth),
                               sheet_.GridHeight());
  const int n = sheet_.TestPointCount();
  TPHeaderStringGrid->setRowCount(n);
  for (int r = 0; r < n; ++r) TPHeaderStringGrid->setItem(r, 0, new QTableWidgetItem(Q(sheet_.TestPointName(r))));
  updating_ = false;
  ShowChannelControls(slot, LeftCol());
  ShowTestPointControls(slot, TopRow() - 1);
  BandLabel->setText(Q(sheet_.BandText()));
  IFSATTestCheckBox->setVisible(sheet_.IfSatVisible());
  SelectedMeasReportRadioGroup->setVisible(sheet_.ReportRadioVisible());
}

// Ignored for any slot other than the one on show. Each visible column's combo is cleared and
// refilled with the measurement list and choice that the sheet gives for column first + i.
void TDataLoggerSheetDlg::ShowChannelControls(int slot, int first) {
  if (slot != sheet_.Slot()) return;
  updating_ = true;
  const auto controls = sheet_.ChannelControls(first);
  for (int i = 0; i < MeasSheet::kVisibleColumns; ++i) {
    const auto& cc = controls[size_t(i)];
    QComboBox* c = measCombos[size_t(i)];
    c->clear();
    for (const std::string& item : cc.items) c->addItem(Q(item));
    c->setCurrentIndex(cc.selected);
    // Columns past the last channel are blanked.
    ChannelHeaderStringGrid->item(0, i)->setText(cc.used ? Q(cc.serviceName) : QString());
  }
  updating_ = false;
}

void TDataLoggerSheetDlg::ShowTestPointControls(int slot, int first) {
  // Ignored for another slot or when first is past the last test point.
  if (slot != sheet_.Slot() || first >= sheet_.TestPointCount()) return;
  updating_ = true;
  const auto rows = sheet_.RowControls(first);
  for (int i = 0; i < MeasSheet::kVisibleRows; ++i) {
    roleCombos[size_t(i)]->setCurrentIndex(rows[size_t(i)].role);
    branchCombos[size_t(i)]->setCurrentIndex(rows[size_t(i)].branch);
    branchCombos[size_t(i)]->setEnabled(rows[size_t(i)].branchEnabled);
  }
  // Keeps the point-name grid scrolled to the same first row as the grid.
  if (TPHeaderStringGrid->verticalScrollBar()->value() != first) TPHeaderStringGrid->verticalScrollBar()->setValue(first);
  updating_ = false;
}

void TDataLoggerSheetDlg::Refresh() {
  model_->Refresh();
  ShowChannelControls(sheet_.Slot(), LeftCol());
}

void TDataLoggerSheetDlg::DLComboBoxSelect(int index) {
  if (index < 0) return;
  ShowFile(index);
}

void TDataLoggerSheetDlg::MeasStringGridTopLeftChanged() {
  if (sheet_.Slot() < 0) return;
  ShowTestPointControls(sheet_.Slot(), TopRow() - 1);
  ShowChannelControls(sheet_.Slot(), LeftCol());
}

void TDataLoggerSheetDlg::TPHeaderStringGridTopLeftChanged() { MeasStringGridTopLeftChanged(); }

void TDataLoggerSheetDlg::ChanComboBoxChange(int tag) {
  // The sheet column is LeftCol plus the combo's place: scrolled to 3, combo 2 picks for channel
  // 5.
  sheet_.ChooseMeas(LeftCol() + tag, measCombos[size_t(tag)]->currentIndex(), BlockSelMeasCheckBox->isChecked());
  Refresh();
}

void TDataLoggerSheetDlg::PMAttComboBoxChange(int tag) {
  QComboBox* role = roleCombos[size_t(tag)];
  QComboBox* branch = branchCombos[size_t(tag)];
  const int item = role->currentIndex();
  const MeasSheet::Edit e = sheet_.SetRole(TopRow() - 1 + tag, item);
  // A refused role blanks the combo, and the branch combo is left as it was.
  if (e != MeasSheet::Edit::Done) {
    role->setCurrentIndex(-1);
    return;
  }
  // The input and output roles take no branch, so the branch combo is cleared and disabled.
  if (item == 2 || item == 3) {
    branch->setCurrentIndex(-1);
    branch->setEnabled(false);
  } else {
    branch->setEnabled(true);
  }
}

void TDataLoggerSheetDlg::PM0AttComboBoxKeyDown(int tag) {
  // The Delete key clears a row's role; a row past the last test point is ignored.
  const int t = TopRow() - 1 + tag;
  if (t >= sheet_.TestPointCount()) return;
  sheet_.ClearPointType(t);
  roleCombos[size_t(tag)]->setCurrentIndex(MeasSheet::kNoRole);
  branchCombos[size_t(tag)]->setEnabled(true);
}

void TDataLoggerSheetDlg::PMBranchComboBoxChange(int tag) {
  QComboBox* branch = branchCombos[size_t(tag)];
  // A refused branch blanks the combo.
  if (sheet_.SetBranch(TopRow() - 1 + tag, branch->currentIndex()) != MeasSheet::Edit::Done) branch->setCurrentIndex(-1);
}

void TDataLoggerSheetDlg::PM0BranchComboBoxKeyDown(int tag) {
  const int t = TopRow() - 1 + tag;
  if (t >= sheet_.TestPointCount()) return;
  sheet_.ClearBranch(t);
  branchCombos[size_t(tag)]->setCurrentIndex(-1);
}

// Only columns holding a channel are stored. They are then redisplayed, so each cell shows the
// name exactly as the sheet kept it.
void TDataLoggerSheetDlg::StoreServiceNames() {
  const auto controls = sheet_.ChannelControls(LeftCol());
  for (int i = 0; i < MeasSheet::kVisibleColumns; ++i) {
    if (!controls[size_t(i)].used) continue;
    sheet_.StoreServiceName(LeftCol() + i, To1252(ChannelHeaderStringGrid->item(0, i)->text()));
  }
  ShowChannelControls(sheet_.Slot(), LeftCol());
}

void TDataLoggerSheetDlg::StoreTestPointNames() {
  // Only rows that exist both in the sheet and in the grid are stored.
  const int n = std::min(sheet_.TestPointCount(), TPHeaderStringGrid->rowCount());
  // setText below raises itemChanged again; updating_ stops that from calling this method again.
  updating_ = true;
  for (int r = 0; r < n; ++r) {
    QTableWidgetItem* item = TPHeaderStringGrid->item(r, 0);
    sheet_.StoreTestPointName(r, item ? To1252(item->text()) : std::string());
    // The cell is rewritten with the name as the sheet stored it.
    if (item) item->setText(Q(sheet_.TestPointName(r)));
  }
  updating_ = false;
}

void TDataLoggerSheetDlg::ChannelHeaderStringGridExit() { StoreServiceNames(); }
void TDataLoggerSheetDlg::TPHeaderStringGridExit() { StoreTestPointNames(); }

void TDataLoggerSheetDlg::IFSATTestCheckBoxClick() { sheet_.SetSatIfTest(IFSATTestCheckBox->isChecked()); }
void TDataLoggerSheetDlg::SelectedMeasCSVRadioGroupClick(int item) { sheet_.RadioGroupClick(item); }
void TDataLoggerSheetDlg::SelectedMeasReportRadioGroupClick(int item) { sheet_.RadioGroupClick(item); }

void TDataLoggerSheetDlg::SaveCSVBtnClick() {
  if (DLComboBox->currentIndex() < 0 || sheet_.Slot() < 0) return;
  EnableCommands(false);
  FileDialogRequest request;
  request.filter = MsgQ(m::CsvFilter);
  request.defaultExt = "csv";
  request.overwritePrompt = true;
  const QString path = SaveFileDialog(this, request);
  // The path is empty when the dialog is cancelled. Otherwise it goes to the sheet in the local
  // 8-bit encoding.
  if (!path.isEmpty()) sheet_.SaveCsv(path.toLocal8Bit().toStdString());
  EnableCommands(true);
}

bool TDataLoggerSheetDlg::MayClose() { return MaySheetClose(sheet_.modified); }

void TDataLoggerSheetDlg::CloseBtnClick() {
  // Esc and the close box press Close with a name still in its cell's editor.
  for (QTableWidget* names : {ChannelHeaderStringGrid, TPHeaderStringGrid}) cv::CommitCellBeingTyped(*names);
  if (MayClose()) accept();
}

// Only key events are handled here. Every key event on the report field goes to ReportFieldEats.
// Delete on a role or branch combo clears that row's value. Return or Enter in either name grid
// moves the focus to the grid. All other events follow the dialog's normal handling.
bool TDataLoggerSheetDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == ReportTypeEdit) return ReportFieldEats(event);
  if (event->type() == QEvent::KeyPress) {
    for (int i = 0; i < MeasSheet::kVisibleRows; ++i) {
      // The loop is entered only for Delete; any other key leaves it at once.
      if (key->key() != Qt::Key_Delete) break;
      if (watched == roleCombos[size_t(i)]) {
        PM0AttComboBoxKeyDown(i);
        return true;
      }
      if (watched == branchCombos[size_t(i)]) {
        PM0BranchComboBoxKeyDown(i);
        return true;
      }
    }
    if ((watched == ChannelHeaderStringGrid || watched == TPHeaderStringGrid) &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      MeasStringGrid->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace cv::xr9

/*
 * Builds and drives the sky measurement sheet, which shows a terrestrial and a satellite file side
 * by side over one SkySheet. Each side's SkyGridModel gives a QTableView its cell texts and marks
 * from the sheet only when asked. Grid column 0 is a row-handle column that the view hides and
 * shows again as its row header. Scrolling a grid refills that side's measurement and service
 * combos and flat-number cells for the new top-left cell, then scrolls the other grid to the same
 * row, so rows of equal number stay level and the shared type combos address both files.
 * Programmatic fills set updating_, which the flat-number cells' change handler checks, and
 * following_ keeps the two grids from scrolling each other back and forth.
 */
#include "DataLoggerSheetDlg_Sky.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Captions.h"
#include "DataLoggerCtl.h"
#include "DialogExit.h"
#include "FileDialogs.h"
#include "FocusMoves.h"
#include "KeyRoads.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNames.h"
#include "SheetCommands.h"
#include "Text1252.h"
#include "WindowFit.h"
#include "Xr9Equip.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9skysheet;
namespace dl = cv::msg::xr9dl;

// Top of both grids and of the type combos. The flat-number cells and the first type combo start
// one header height lower, level with the first data row.
constexpr int kGridY = 150;
// kHandleWidth is the row header's fixed width, so a side's column combos start kHandleWidth + 1
// pixels right of the grid's edge, over the data columns. kColumnWidth is the least column width
// and the base that Widen measures from.
constexpr int kHeaderHeight = 23, kRowHeight = 21, kHandleWidth = 10, kColumnWidth = 55;
// Width of a side's flat-number table and its labels; the grid starts 5 pixels right of it.
constexpr int kFlatWidth = 70;

// The combos over the grid columns are as wide as a column: a slim arrow and a small inner margin
// leave room for a name such as "POWER" or "Mux 1", which the usual arrow and margins cut.
class ColumnComboStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                       const QWidget* widget) const override {
    QRect r = QProxyStyle::subControlRect(cc, opt, sc, widget);
    // Other complex controls keep the base style's rectangles.
    if (cc != CC_ComboBox) return r;
    constexpr int kArrow = 11;
    const QRect all = opt->rect;
    // Example: a combo 60 wide at x 0 gets its arrow on pixels 48 to 58 and its text field on
    // pixels 2 to 47, 46 wide, keeping the base field's height.
    if (sc == SC_ComboBoxArrow) return QRect(all.right() - kArrow, all.top(), kArrow, all.height());
    if (sc == SC_ComboBoxEditField) return QRect(all.left() + 2, r.top(), all.width() - kArrow - 3, r.height());
    return r;
  }
};

// Puts a combo on the narrow column style and, above 8 points, lowers its font by one point. The
// probe that measures the column width gets the same treatment, so the measured width fits the
// combos built later.
void Narrow(QComboBox* combo, QStyle* style) {
  combo->setStyle(style);
  QFont f = combo->font();
  // Fonts of 8 points or less are left as they are.
  if (f.pointSizeF() > 8) f.setPointSizeF(f.pointSizeF() - 1);
  combo->setFont(f);
}

constexpr const char* kHandle = "\xC2\xBB";  // "»"

// Every sheet text (file, channel, cell, flat number) passes through this to become a QString;
// To1252 is the way back when fields are stored.
QString Q(const std::string& bytes) { return From1252(bytes); }

// The service list of the terrestrial service combos; item index = service number.
QStringList ServiceItems() {
  // The first, blank item is service 0. The satellite combos get only a blank item (see Init).
  return {"  ", "A1", "A2", "A3", "A4", "A5", "FM", "DAB", "Mux 1", "Mux 2", "Mux A", "Mux B", "Mux C", "Mux D"};
}

// Part of each side's object names, such as "DLTerComboBox" or "MeasSatStringGrid".
const char* SideName(SkySide side) { return side == SkySide::Ter ? "Ter" : "Sat"; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// A side's grid model

int SkyGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sheet_.DataRows(); }

// A side has no columns at all until it has channels, and then one more than its channels, for
// handle column 0. Example: 12 channels give 13 columns; the view shows 12 as data and column 0 as
// its row header.
int SkyGridModel::columnCount(const QModelIndex& parent) const {
  const int channels = sheet_.ChannelCount(side_);
  return parent.isValid() || channels == 0 ? 0 : channels + 1;
}

QVariant SkyGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row(), column = index.column();
  // Column 0 is the row handle: the handle glyph on rows that hold a test point, blank on the rows
  // below them, black on light gray.
  if (column == 0) {
    if (role == Qt::DisplayRole) return row < sheet_.TestPointCount(side_) ? QString::fromUtf8(kHandle) : QString();
    if (role == Qt::ForegroundRole) return QColor(Qt::black);
    if (role == Qt::BackgroundRole) return QColor(Qt::lightGray);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignTop);
    return {};
  }
  // Data column c shows the sheet's column c - 1. The text is built only when the view asks for
  // it, which is when the cell comes into sight.
  if (role == Qt::DisplayRole) return Q(sheet_.CellText(side_, row, column - 1));
  // A cell the sheet marks shows red on yellow. FillGrid calls MarkThresholds before each refresh.
  // Unmarked cells keep the view's colours.
  if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && sheet_.Marked(side_, row, column - 1))
    return role == Qt::BackgroundRole ? QColor(Qt::yellow) : QColor(Qt::red);
  return {};
}

QVariant SkyGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The vertical header stands in for hidden column 0, so its texts and colours come from data for
  // that column.
  if (orientation == Qt::Vertical) {
    // The fixed handle column the view shows: the grid's column 0.
    if (role == Qt::DisplayRole || role == Qt::ForegroundRole) return data(index(section, 0), role);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
  }
  // The fixed row 0: the channel names, in black.
  if (role == Qt::DisplayRole) return section == 0 ? QString() : Q(sheet_.ChannelName(side_, section - 1));
  if (role == Qt::ForegroundRole) return QColor(Qt::black);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignTop);
  return {};
}

// ---------------------------------------------------------------------------------------------
// The form

TDataLoggerSheetDlg_Sky::TDataLoggerSheetDlg_Sky(QWidget* parent, DataLoggerCtl& owner, TXR9Equip& equipment)
    : QDialog(parent), owner_(owner), equipment_(equipment), sheet_(owner) {
  // The models hold the sheet by reference and must exist before BuildForm hands them to the
  // grids.
  terModel_ = std::make_unique<SkyGridModel>(sheet_, SkySide::Ter);
  satModel_ = std::make_unique<SkyGridModel>(sheet_, SkySide::Sat);
  BuildForm();
  // After BuildForm, which creates Image1.
  equipment_.LoadCustomLogo(Image1);
}

// Detaches the models from the grids. The unique_ptr members that own the models are destroyed
// after this body but before QDialog's destructor deletes the grid widgets.
TDataLoggerSheetDlg_Sky::~TDataLoggerSheetDlg_Sky() {
  ter_.grid->setModel(nullptr);
  sat_.grid->setModel(nullptr);
}

void TDataLoggerSheetDlg_Sky::BuildForm() {
  setObjectName("TDataLoggerSheetDlg_Sky");
  setWindowTitle(MsgQ(m::SheetCaption));
  // Created without a parent; it is parented only at the end of BuildForm, for the reason given
  // there.
  columnComboStyle_ = new ColumnComboStyle;
  // The columns as wide as their combos need for the longest measurement name of the language;
  // each side, the tips and the buttons move right by what the sides grow.
  {
    // A throwaway combo, styled like the column combos, measures the width; it is destroyed when
    // the block ends.
    QComboBox probe(this);
    Narrow(&probe, columnComboStyle_);
    columnWidth_ = ColumnWidthForMeasNames(probe, kColumnWidth);
  }
  // How much wider one side is than at the base column width. Example: columns 8 pixels wider than
  // kColumnWidth add 8 × kVisibleColumns per side, so the form grows by twice that and the
  // satellite side shifts right by it once.
  const int widen = SkySheet::kVisibleColumns * (columnWidth_ - kColumnWidth);
  setFixedSize(1060 + 2 * widen, 560);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(10, 10, 120, 70);
  Image1->setScaledContents(true);

  auto* reportLabel = new QLabel(MsgQ(dl::ReportTypeLabel), this);
  reportLabel->setGeometry(880 + 2 * widen, 10, 170, 20);
  ReportTypeEdit = new QLineEdit(this);
  ReportTypeEdit->setObjectName("ReportTypeEdit");
  ReportTypeEdit->setGeometry(880 + 2 * widen, 30, 170, 24);
  ReportTypeEdit->setReadOnly(true);
  reportLabel->setBuddy(ReportTypeEdit);
  // Its key events go to ReportFieldEats in eventFilter.
  ReportTypeEdit->installEventFilter(this);

  Label6 = new QLabel(MsgQ(m::TypeLabel), this);
  Label6->setObjectName("Label6");
  Label6->setGeometry(10, kGridY, 90, 22);
  const QStringList types = {MsgQ(m::TypeFlat), MsgQ(m::TypeOffAir), MsgQ(m::TypeLaunch)};
  // One type combo per visible row, shared by both sides and set at the height of the grid rows
  // beside it.
  for (int i = 0; i < SkySheet::kVisibleRows; ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString("PM%1AttComboBox").arg(i));
    c->setProperty("Tag", i);
    c->setGeometry(10, kGridY + 1 + kHeaderHeight + i * kRowHeight, 90, kRowHeight);
    c->addItems(types);
    // No type shows until ShowTypes sets one.
    c->setCurrentIndex(-1);
    // One caption heads the column: a reader hears it with the row's number.
    c->setAccessibleName(cv::InGroup(Label6->text(), QString::number(i + 1)));
    c->installEventFilter(this);
    // activated fires only on a user's choice, so setCurrentIndex calls made by the code never
    // reach PMAttComboBoxChange.
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, i] { PMAttComboBoxChange(i); });
    roleCombos[size_t(i)] = c;
  }

  // The sides must be built before the lookups below, since BuildSide creates these labels and
  // bevels.
  BuildSide(SkySide::Ter, 105);
  BuildSide(SkySide::Sat, 490 + widen);
  // Label2 and Bevel5 belong to the terrestrial side, Label9 and Bevel7 to the satellite side, by
  // the names BuildSide gives.
  Label2 = findChild<QLabel*>("Label2");
  Label9 = findChild<QLabel*>("Label9");
  Bevel5 = findChild<QFrame*>("Bevel5");
  Bevel7 = findChild<QFrame*>("Bevel7");
  cv::Decoration(*Bevel5);
  cv::Decoration(*Bevel7);

  // The tips, in the order of the work.
  Bevel8 = new QFrame(this);
  Bevel8->setObjectName("Bevel8");
  Bevel8->setFrameShape(QFrame::Box);
  Bevel8->setGeometry(875 + 2 * widen, kGridY, 175, 130);
  cv::Decoration(*Bevel8);  // the tips are its siblings, drawn over it
  const int tipIds[] = {m::TipsLabel, m::TipOrderRows, m::TipAssignTypes, m::TipAssignServices, m::TipGenerate};
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(MsgQ(tipIds[i]), this);
    // The tips are named Label11 to Label15; the first one, the heading, is bold.
    l->setObjectName(QString("Label%1").arg(11 + i));
    l->setGeometry(885 + 2 * widen, kGridY + 8 + i * 23, 160, 22);
    if (i == 0) {
      QFont bold = l->font();
      bold.setBold(true);
      l->setFont(bold);
    }
    tips[size_t(i)] = l;
  }

  // SaveCSVBtnClick saves the satellite file only when saveSat_ is checked, so the terrestrial
  // file is the default.
  SaveCSVRadioGroup = new QGroupBox(MsgQ(m::WhichFileCaption), this);
  SaveCSVRadioGroup->setObjectName("SaveCSVRadioGroup");
  {
    auto* l = new QVBoxLayout(SaveCSVRadioGroup);
    saveTer_ = new QRadioButton(MsgQ(m::WhichFileTer), SaveCSVRadioGroup);
    saveSat_ = new QRadioButton(MsgQ(m::WhichFileSat), SaveCSVRadioGroup);
    saveTer_->setObjectName("SaveCSVRadioGroupTer");
    saveSat_->setObjectName("SaveCSVRadioGroupSat");
    saveTer_->setChecked(true);
    l->addWidget(saveTer_);
    l->addWidget(saveSat_);
  }
  PlaceRadioGroup(SaveCSVRadioGroup, QRect(10, 480, 110, 70));
  SelectedMeasCSVRadioGroup = new QGroupBox(MsgQ(dl::CsvGroupCaption), this);
  SelectedMeasCSVRadioGroup->setObjectName("SelectedMeasCSVRadioGroup");
  {
    auto* l = new QVBoxLayout(SelectedMeasCSVRadioGroup);
    auto* all = new QRadioButton(MsgQ(dl::AllMeasItem), SelectedMeasCSVRadioGroup);
    auto* shown = new QRadioButton(MsgQ(dl::OnlyShownItem), SelectedMeasCSVRadioGroup);
    all->setObjectName("SelectedMeasCSVRadioGroupAll");
    shown->setObjectName("SelectedMeasCSVRadioGroupShown");
    all->setChecked(true);
    l->addWidget(all);
    l->addWidget(shown);
    connect(all, &QRadioButton::clicked, this, [this] { SelectedMeasCSVRadioGroupClick(0); });
    connect(shown, &QRadioButton::clicked, this, [this] { SelectedMeasCSVRadioGroupClick(1); });
  }
  PlaceRadioGroup(SelectedMeasCSVRadioGroup,
                  QRect(SaveCSVRadioGroup->geometry().right() + 10, 480, 170, 70));

  // All three buttons sit on one row, 115 wide. autoDefault is off, so a focused button does not
  // become the dialog's default for Enter.
  auto button = [this](QPushButton*& b, const char* name, const QString& caption, int x, void (TDataLoggerSheetDlg_Sky::*handler)()) {
    b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(x, 500, 115, 32);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  // The buttons stand 125 apart (115 wide plus a 10 pixel gap) and move right by twice the side
  // widening.
  button(SaveCSVBtn, "SaveCSVBtn", MsgQ(dl::SaveCsvCaption), 690 + 2 * widen, &TDataLoggerSheetDlg_Sky::SaveCSVBtnClick);
  button(ReportsBtn, "ReportsBtn", MsgQ(dl::ReportsCaption), 815 + 2 * widen, &TDataLoggerSheetDlg_Sky::ReportsBtnClick);
  button(CloseBtn, "CloseBtn", MsgQ(dl::CloseCaption), 940 + 2 * widen, &TDataLoggerSheetDlg_Sky::CloseBtnClick);
  cv::ExitThrough(*this, *CloseBtn);
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) cv::CellEscThrough(*W(side).flatNumbers, *CloseBtn);
  // It stays disabled until Init's ShowReportControls or EnableCommands allows it.
  ReportsBtn->setEnabled(false);
  // Owned by the form, and its last child, so it goes after the combos that draw with it.
  columnComboStyle_->setParent(this);
  // Both sides and the tips are wider than a small screen: there the sheet scrolls.
  cv::ScrollWhenLarger(*this);
}

// x is the left edge of the side; the flat-number table starts there and the grid starts
// kFlatWidth + 5 further right.
void TDataLoggerSheetDlg_Sky::BuildSide(SkySide side, int x) {
  SideWidgets& w = W(side);
  const bool ter = side == SkySide::Ter;
  const QString n = SideName(side);
  const int gridX = x + kFlatWidth + 5;

  auto* band = new QLabel(MsgQ(ter ? dl::Terrestrial : dl::Satellite), this);
  band->setObjectName(ter ? "TerLabel" : "SatLabel");
  band->setGeometry(x, 10, 110, 24);
  QFont bold = band->font();
  bold.setBold(true);
  band->setFont(bold);
  w.fileCombo = new QComboBox(this);
  w.fileCombo->setObjectName(QString("DL%1ComboBox").arg(n));
  w.fileCombo->setGeometry(x, 34, 250, 24);
  band->setBuddy(w.fileCombo);
  connect(w.fileCombo, qOverload<int>(&QComboBox::activated), this,
          [this, ter](int i) { ter ? DLTerComboBoxChange(i) : DLSatComboBoxChange(i); });

  w.block = new QCheckBox(MsgQ(dl::BlockCaption), this);
  w.block->setObjectName(QString("BlockSelMeas%1CheckBox").arg(n));
  w.block->setGeometry(x, 62, 90, 22);
  // Passed to ChooseMeas whenever a measurement combo of this side changes.
  w.block->setChecked(true);
  w.block->setAccessibleName(cv::InGroup(w.block->text(), band->text()));

  auto* serviceLabel = new QLabel(MsgQ(m::ServiceLabel), this);
  serviceLabel->setObjectName(ter ? "Label2" : "Label9");
  serviceLabel->setGeometry(x, 116, kFlatWidth, 24);
  for (int i = 0; i < SkySheet::kVisibleColumns; ++i) {
    // Combo i stands over the i-th visible column, not a fixed column. Its change handlers add the
    // grid's left column to the tag, and scrolling refills the combos.
    const int cx = gridX + 1 + kHandleWidth + i * columnWidth_;
    auto* meas = new QComboBox(this);
    meas->setObjectName(QString("Chan%1%2ComboBox").arg(n).arg(i));
    meas->setProperty("Tag", i);
    meas->setGeometry(cx, 90, columnWidth_, 24);
    // Both sides show the same columns: a reader hears the side with each part of them.
    meas->setAccessibleName(cv::InGroup(MsgQ(m::ChannelComboName).replace("%d", QString::number(i + 1)), band->text()));
    connect(meas, qOverload<int>(&QComboBox::activated), this,
            [this, ter, i] { ter ? ChanTer0ComboBoxChange(i) : ChanSat0ComboBoxChange(i); });
    // The popup list is at least twice the base column width, so names wider than the column show
    // whole in it.
    meas->view()->setMinimumWidth(2 * kColumnWidth);
    Narrow(meas, columnComboStyle_);
    w.measCombos[size_t(i)] = meas;
    auto* service = new QComboBox(this);
    service->setObjectName(QString("Service%1%2ComboBox").arg(n).arg(i));
    service->setProperty("Tag", i);
    service->setGeometry(cx, 116, columnWidth_, 24);
    service->setAccessibleName(cv::InGroup(MsgQ(m::ServiceComboName).replace("%d", QString::number(i + 1)), band->text()));
    service->view()->setMinimumWidth(2 * kColumnWidth);
    Narrow(service, columnComboStyle_);
    connect(service, qOverload<int>(&QComboBox::activated), this,
            [this, ter, i] { ter ? ServiceTer0ComboBoxChange(i) : ServiceSat0ComboBoxChange(i); });
    w.serviceCombos[size_t(i)] = service;
  }

  auto* flatLabel = new QLabel(MsgQ(m::FlatNumbersLabel), this);
  flatLabel->setGeometry(x, kGridY, kFlatWidth, 22);
  // One column, with rows set in FillGrid. Headers and scroll bars are off: the table shows only
  // the rows in view and is refilled on scroll instead of scrolling itself.
  w.flatNumbers = new QTableWidget(0, 1, this);
  w.flatNumbers->setObjectName(QString("TPHeader%1StringGrid").arg(n));
  w.flatNumbers->setToolTip(MsgQ(m::FlatNumberHint));
  w.flatNumbers->setAccessibleName(cv::InGroup(flatLabel->text(), band->text()));
  w.flatNumbers->setGeometry(x, kGridY + kHeaderHeight, kFlatWidth, SkySheet::kVisibleRows * kRowHeight + 2);
  w.flatNumbers->horizontalHeader()->hide();
  w.flatNumbers->verticalHeader()->hide();
  w.flatNumbers->horizontalHeader()->setStretchLastSection(true);
  w.flatNumbers->verticalHeader()->setDefaultSectionSize(kRowHeight);
  w.flatNumbers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w.flatNumbers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w.flatNumbers->installEventFilter(this);
  // itemChanged also fires for setItem and setText calls made by the code; updating_ filters those
  // out, so only typing is stored.
  connect(w.flatNumbers, &QTableWidget::itemChanged, this, [this, ter] {
    if (!updating_) ter ? TPHeaderTerStringGridExit() : TPHeaderSatStringGridExit();
  });

  QTableView* g = new QTableView(this);
  w.grid = g;
  g->setObjectName(QString("Meas%1StringGrid").arg(n));
  g->setAccessibleName(cv::InGroup(MsgQ(m::MeasGridName), band->text()));
  g->setModel(ter ? terModel_.get() : satModel_.get());
  g->move(gridX, kGridY);
  // Column 0, the row handle, stays in place as the grid scrolls: the view shows it as its row
  // header.
  g->setColumnHidden(0, true);
  SetUpSheetGrid(g, kHeaderHeight, kRowHeight, columnWidth_);
  // This fixed width is the kHandleWidth the column combos are offset by.
  g->verticalHeader()->setFixedWidth(kHandleWidth);
  g->verticalHeader()->setStyleSheet("QHeaderView::section { padding: 0px; background: lightgray; }");
  g->verticalHeader()->setToolTip(MsgQ(m::RowHandleHint));
  // Mouse events on the handles go to HandleDrag via eventFilter.
  g->verticalHeader()->viewport()->installEventFilter(this);
  // The handle's drag by keys: Ctrl+Up and Ctrl+Down carry the current row, as a reader's
  // actions on the grid do.
  w.moveUp = new QAction(MsgQ(m::MoveRowUp), g);
  w.moveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  w.moveDown = new QAction(MsgQ(m::MoveRowDown), g);
  w.moveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  connect(w.moveUp, &QAction::triggered, this, [this, side] { MoveCurrentRow(side, -1); });
  connect(w.moveDown, &QAction::triggered, this, [this, side] { MoveCurrentRow(side, +1); });
  cv::ActionRoads(g, {w.moveUp, w.moveDown});
  // Nothing gets selected, but the current index still moves, and MoveCurrentRow uses it.
  g->setSelectionMode(QAbstractItemView::NoSelection);
  // Initial size only; FillBothGrids and FillGrid size the grid to the sheet.
  g->setFixedSize(291 + Widen(), 257);
  connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this, ter] { ter ? MeasTerStringGridTopLeftChanged() : MeasSatStringGridTopLeftChanged(); });
  // Horizontal scrolling only refreshes this side's column combos; only vertical scrolling makes
  // the other grid follow.
  connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, side] {
    const int slot = sheet_.Slot(side);
    if (slot >= 0) ShowColumnControls(side, LeftCol(side) - 1);
  });
  // Once a flat-number edit closes, the focus returns to the grid.
  connect(w.flatNumbers->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [g] { g->setFocus(); });

  const int below = kGridY + 285;
  w.these = new QCheckBox(MsgQ(m::TheseCaption), this);
  w.these->setObjectName(QString("FlatNumbers%1CheckBox").arg(n));
  w.these->setToolTip(MsgQ(m::TheseHint));
  w.these->setGeometry(x, below, kFlatWidth, 22);
  // Only the terrestrial box starts ticked.
  w.these->setChecked(ter);
  w.these->setAccessibleName(cv::InGroup(w.these->text(), band->text()));
  connect(w.these, &QCheckBox::clicked, this,
          [this, ter] { ter ? FlatNumbersTerCheckBoxClick() : FlatNumbersSatCheckBoxClick(); });

  auto offset = [&](QLineEdit*& edit, const char* kind, int captionId, int y, SkySheet::Offset which) {
    auto* label = new QLabel(MsgQ(captionId), this);
    label->setGeometry(gridX, y, 150, 24);
    // Each offset field starts at "0".
    edit = new QLineEdit("0", this);
    edit->setObjectName(QString("Offset%1%2Edit").arg(kind).arg(n));
    edit->setAccessibleName(cv::InGroup(label->text(), band->text()));
    edit->setGeometry(gridX + 155, y, 60, 24);
    // Stored when the focus leaves the field within the window (eventFilter), not on
    // editingFinished: that also comes when another window takes the focus mid-typing.
    edit->installEventFilter(this);
  };
  offset(w.offAirEdit, "OffAir", m::OffAirOffsetLabel, below, ter ? SkySheet::Offset::OffAirTer : SkySheet::Offset::OffAirSat);
  offset(w.launchEdit, "Launch", m::LaunchOffsetLabel, below + 28, ter ? SkySheet::Offset::LaunchTer : SkySheet::Offset::LaunchSat);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(ter ? "Bevel5" : "Bevel7");
  bevel->setFrameShape(QFrame::HLine);
  // The side's divider spans its width, including the widening.
  bevel->setGeometry(x, 144, 380 + Widen(), 3);
}

// The same value BuildForm computes as widen.
int TDataLoggerSheetDlg_Sky::Widen() const { return SkySheet::kVisibleColumns * (columnWidth_ - kColumnWidth); }

int TDataLoggerSheetDlg_Sky::LeftCol(SkySide side) const {
  // The hidden column 0 is not counted by the scroll bar.
  return W(side).grid->horizontalScrollBar()->value() + 1;
}

// Example: a scroll value of 0 gives TopRow 1; callers subtract 1 to get the sheet's first visible
// row, 0.
int TDataLoggerSheetDlg_Sky::TopRow(SkySide side) const { return W(side).grid->verticalScrollBar()->value() + 1; }

void TDataLoggerSheetDlg_Sky::EnableCommands(bool enable) {
  for (QWidget* w : std::initializer_list<QWidget*>{SaveCSVRadioGroup, SaveCSVBtn, CloseBtn, ter_.fileCombo, sat_.fileCombo})
    w->setEnabled(enable);
  // Reports needs both the commands enabled and the report controls shown.
  ReportsBtn->setEnabled(enable && sheet_.ReportControlsShown());
}

// Shows or hides everything that only matters for reports. rowMoving_ also gates the handle drags
// and the Ctrl+Up and Ctrl+Down moves.
void TDataLoggerSheetDlg_Sky::ShowReportControls(bool show) {
  ReportsBtn->setEnabled(show);
  ReportTypeEdit->setEnabled(show);
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label9, Bevel5, Bevel7, Label6, Bevel8, ter_.these, sat_.these})
    w->setVisible(show);
  for (QLabel* l : tips) l->setVisible(show);
  for (QComboBox* c : roleCombos) c->setVisible(show);
  for (SideWidgets* w : {&ter_, &sat_})
    for (QComboBox* c : w->serviceCombos) c->setVisible(show);
  for (SideWidgets* w : {&ter_, &sat_})
    for (QAction* move : {w->moveUp, w->moveDown}) move->setEnabled(show);
  rowMoving_ = show;
}

bool TDataLoggerSheetDlg_Sky::Init() {
  EnableCommands(false);
  // If the sheet fails, the commands stay disabled.
  if (!sheet_.Init()) return false;
  updating_ = true;
  for (QComboBox* c : roleCombos) c->setCurrentIndex(-1);
  const QStringList services = ServiceItems();
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) {
    SideWidgets& w = W(side);
    for (QComboBox* c : w.measCombos) c->clear();
    w.fileCombo->clear();
    for (const std::string& name : sheet_.FileNames(side)) w.fileCombo->addItem(Q(name));
    w.fileCombo->setCurrentIndex(-1);
    for (QComboBox* c : w.serviceCombos) {
      c->clear();
      // Only the terrestrial side offers services. Each satellite combo holds a single blank item
      // and is disabled.
      if (side == SkySide::Ter) {
        c->addItems(services);
        c->setCurrentIndex(-1);
      } else {
        c->addItem("  ");
        c->setCurrentIndex(0);
        c->setEnabled(false);
      }
    }
  }
  updating_ = false;
  EnableCommands(true);
  ShowReportControls(sheet_.ReportControlsShown());
  return true;
}

void TDataLoggerSheetDlg_Sky::SetReportTypeText(const QString& text) { ReportTypeEdit->setText(text); }

void TDataLoggerSheetDlg_Sky::ShowTerFile(int item) { ShowFile(SkySide::Ter, item); }
void TDataLoggerSheetDlg_Sky::ShowSatFile(int item) { ShowFile(SkySide::Sat, item); }

void TDataLoggerSheetDlg_Sky::ShowFile(SkySide side, int item) {
  // If the sheet rejects the file, the combo and grids keep what they show.
  if (!sheet_.ShowFile(side, item)) return;
  updating_ = true;
  W(side).fileCombo->setCurrentIndex(item);
  updating_ = false;
  // Both models are reset and resized first; then this side's marks and cells are refreshed, and
  // its controls are refilled for wherever its scroll bars now stand.
  FillBothGrids();
  FillGrid(side);
  ShowColumnControls(side, LeftCol(side) - 1);
  ShowTypes(side, TopRow(side) - 1);
  ShowFlatNumbers(side, TopRow(side) - 1);
}

void TDataLoggerSheetDlg_Sky::FillBothGrids() {
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) {
    QTableView* g = W(side).grid;
    Model(side).Reset();
    g->setColumnHidden(0, true);
    // Column 0 is hidden again after each reset.
    g->setFixedSize(sheet_.GridWidth() + Widen(), sheet_.GridHeight(side));
  }
  // The grids follow each other after the reset.
  following_ = true;
  sat_.grid->verticalScrollBar()->setValue(ter_.grid->verticalScrollBar()->value());
  following_ = false;
}

void TDataLoggerSheetDlg_Sky::FillGrid(SkySide side) {
  // The marks must be set before the refresh, since data reads them for the colours.
  sheet_.MarkThresholds(side);
  Model(side).Refresh();
  W(side).grid->setFixedSize(sheet_.GridWidth() + Widen(), sheet_.GridHeight(side));
  QTableWidget* flat = W(side).flatNumbers;
  updating_ = true;
  // Example: 3 test points give 3 cells; any count from kVisibleRows up gives kVisibleRows cells.
  flat->setRowCount(std::min(sheet_.TestPointCount(side), int(SkySheet::kVisibleRows)));
  // The cells are filled from row 0 on. ShowFile and RowMoved then call ShowFlatNumbers for the
  // rows actually at the top.
  for (int r = 0; r < flat->rowCount(); ++r) flat->setItem(r, 0, new QTableWidgetItem(Q(sheet_.FlatNumberAtRow(side, r))));
  updating_ = false;
}

void TDataLoggerSheetDlg_Sky::ShowColumnControls(SkySide side, int first) {
  // No controls from the sheet leaves the combos as they are.
  const auto controls = sheet_.ColumnControls(side, first);
  if (!controls) return;
  updating_ = true;
  SideWidgets& w = W(side);
  for (int i = 0; i < SkySheet::kVisibleColumns; ++i) {
    const SkySheet::ColumnControl& cc = (*controls)[size_t(i)];
    QComboBox* meas = w.measCombos[size_t(i)];
    meas->clear();
    for (const std::string& item : cc.items) meas->addItem(Q(item));
    meas->setCurrentIndex(cc.selected);
    // A column without a channel keeps the service list and selects none.
    w.serviceCombos[size_t(i)]->setCurrentIndex(cc.used ? cc.service : -1);
  }
  updating_ = false;
}

// Sets the shared type combos for the visible rows of one side.
void TDataLoggerSheetDlg_Sky::ShowTypes(SkySide side, int first) {
  const auto types = sheet_.Types(side, first);
  if (!types) return;
  for (int i = 0; i < SkySheet::kVisibleRows; ++i) {
    const int t = (*types)[size_t(i)];
    // kKeep leaves a combo as it is, so calling this for both sides keeps what the first call set
    // wherever the second one has nothing to show.
    if (t != SkySheet::kKeep) roleCombos[size_t(i)]->setCurrentIndex(t);
  }
}

void TDataLoggerSheetDlg_Sky::ShowFlatNumbers(SkySide side, int first) {
  const auto numbers = sheet_.FlatNumbers(side, first);
  if (!numbers) return;
  QTableWidget* flat = W(side).flatNumbers;
  updating_ = true;
  for (int i = 0; i < flat->rowCount() && i < SkySheet::kVisibleRows; ++i) {
    // Cells the table lacks are created before their text is set.
    if (!flat->item(i, 0)) flat->setItem(i, 0, new QTableWidgetItem);
    flat->item(i, 0)->setText(Q((*numbers)[size_t(i)]));
  }
  updating_ = false;
}

void TDataLoggerSheetDlg_Sky::StoreFlatNumbers(SkySide side) {
  QTableWidget* flat = W(side).flatNumbers;
  // Every visible cell is stored, at its row counted from the top visible one; a missing cell is
  // stored as an empty text.
  const int first = TopRow(side) - 1;
  for (int i = 0; i < flat->rowCount() && i < SkySheet::kVisibleRows; ++i) {
    const QTableWidgetItem* item = flat->item(i, 0);
    sheet_.StoreFlatNumber(side, first + i, item ? To1252(item->text()) : std::string());
  }
  // Shown again, so the cells show the sheet's texts after the store.
  ShowFlatNumbers(side, first);
}

void TDataLoggerSheetDlg_Sky::DLTerComboBoxChange(int item) { ShowTerFile(item); }
void TDataLoggerSheetDlg_Sky::DLSatComboBoxChange(int item) { ShowSatFile(item); }

void TDataLoggerSheetDlg_Sky::GridTopLeftChanged(SkySide side) {
  // A side with no file (slot below 0) has nothing to refresh, but it still drives the other grid.
  if (sheet_.Slot(side) >= 0) {
    ShowFlatNumbers(side, TopRow(side) - 1);
    // While following, the leading grid's call shows the types; both grids are on the same row
    // then.
    if (!following_) ShowTypes(side, TopRow(side) - 1);
    ShowColumnControls(side, LeftCol(side) - 1);
  }
  if (following_) return;
  // The other grid follows, so that rows of equal number stay side by side.
  following_ = true;
  const SkySide other = side == SkySide::Ter ? SkySide::Sat : SkySide::Ter;
  W(other).grid->verticalScrollBar()->setValue(W(side).grid->verticalScrollBar()->value());
  following_ = false;
}

void TDataLoggerSheetDlg_Sky::MeasTerStringGridTopLeftChanged() { GridTopLeftChanged(SkySide::Ter); }
void TDataLoggerSheetDlg_Sky::MeasSatStringGridTopLeftChanged() { GridTopLeftChanged(SkySide::Sat); }

void TDataLoggerSheetDlg_Sky::ChanComboChange(SkySide side, int tag) {
  const SideWidgets& w = W(side);
  // Example: scrolled 3 columns to the right, combo 2 changes sheet column 5. The whole file is
  // then shown again.
  sheet_.ChooseMeas(side, LeftCol(side) - 1 + tag, w.measCombos[size_t(tag)]->currentIndex(), w.block->isChecked());
  ShowFile(side, sheet_.Item(side));
}

void TDataLoggerSheetDlg_Sky::ChanTer0ComboBoxChange(int tag) { ChanComboChange(SkySide::Ter, tag); }
void TDataLoggerSheetDlg_Sky::ChanSat0ComboBoxChange(int tag) { ChanComboChange(SkySide::Sat, tag); }

void TDataLoggerSheetDlg_Sky::ServiceComboChange(SkySide side, int tag) {
  QComboBox* c = W(side).serviceCombos[size_t(tag)];
  // If the sheet refuses the service, the combo shows none.
  if (!sheet_.SetService(side, LeftCol(side) - 1 + tag, c->currentIndex())) c->setCurrentIndex(-1);
  // Shown again, so that the marks follow the new service.
  ShowFile(side, sheet_.Item(side));
}

void TDataLoggerSheetDlg_Sky::ServiceTer0ComboBoxChange(int tag) { ServiceComboChange(SkySide::Ter, tag); }
void TDataLoggerSheetDlg_Sky::ServiceSat0ComboBoxChange(int tag) { ServiceComboChange(SkySide::Sat, tag); }

void TDataLoggerSheetDlg_Sky::PMAttComboBoxChange(int tag) {
  QComboBox* c = roleCombos[size_t(tag)];
  const int type = c->currentIndex();
  // The row of equal number takes the type in both files; the combo shows it when either did.
  bool taken = false;
  // Both grids stand at the same top row, so combo tag addresses row TopRow - 1 + tag in each
  // file. Example: top row 10, combo 2 sets row 11 of both.
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) taken |= sheet_.SetType(side, TopRow(side) - 1 + tag, type);
  c->setCurrentIndex(taken ? type : -1);
}

void TDataLoggerSheetDlg_Sky::PM0AttComboBoxKeyDown(int tag) {
  // Delete clears the row's type in both files.
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) sheet_.SetType(side, TopRow(side) - 1 + tag, SkySheet::kNoType);
  roleCombos[size_t(tag)]->setCurrentIndex(-1);
}

void TDataLoggerSheetDlg_Sky::RowMoved(SkySide side, int from, int to) {
  // from and to are 1-based row numbers. If the sheet refuses the move, nothing is redrawn.
  if (!sheet_.MoveRow(side, from, to)) return;
  // The type combos are shared, so both sides' types are shown again.
  for (SkySide s : {SkySide::Ter, SkySide::Sat}) ShowTypes(s, TopRow(s) - 1);
  FillGrid(side);
  ShowFlatNumbers(side, TopRow(side) - 1);
}

void TDataLoggerSheetDlg_Sky::MoveCurrentRow(SkySide side, int step) {
  QTableView* grid = W(side).grid;
  const QModelIndex at = grid->currentIndex();
  // Moves need the report controls shown and a current cell.
  if (!rowMoving_ || !at.isValid()) return;
  const int from = at.row(), to = from + step;
  const int rows = sheet_.TestPointCount(side);
  // Only rows holding a test point move, and only to another such row. Example: with 5 test
  // points, row 4 cannot move down, since row 5 does not exist.
  if (to < 0 || to >= rows || from >= rows) return;
  // The handlers take row numbers counted with one fixed row, hence the + 1.
  side == SkySide::Ter ? MeasTerStringGridRowMoved(from + 1, to + 1) : MeasSatStringGridRowMoved(from + 1, to + 1);
  // The moved row stays the current one, so the next key carries it on.
  grid->setCurrentIndex(grid->model()->index(to, at.column()));
  grid->scrollTo(grid->currentIndex());
}

void TDataLoggerSheetDlg_Sky::MeasTerStringGridRowMoved(int from, int to) { RowMoved(SkySide::Ter, from, to); }
void TDataLoggerSheetDlg_Sky::MeasSatStringGridRowMoved(int from, int to) { RowMoved(SkySide::Sat, from, to); }

void TDataLoggerSheetDlg_Sky::TPHeaderTerStringGridExit() { StoreFlatNumbers(SkySide::Ter); }
void TDataLoggerSheetDlg_Sky::TPHeaderSatStringGridExit() { StoreFlatNumbers(SkySide::Sat); }

void TDataLoggerSheetDlg_Sky::OffsetExit(QLineEdit* edit, SkySheet::Offset which) {
  // The field shows the text the sheet returns for the offset, not necessarily what was typed.
  edit->setText(Q(sheet_.SetOffset(which, To1252(edit->text()))));
}

void TDataLoggerSheetDlg_Sky::OffsetOffAirTerEditExit() { OffsetExit(ter_.offAirEdit, SkySheet::Offset::OffAirTer); }
void TDataLoggerSheetDlg_Sky::OffsetLaunchTerEditExit() { OffsetExit(ter_.launchEdit, SkySheet::Offset::LaunchTer); }
void TDataLoggerSheetDlg_Sky::OffsetOffAirSatEditExit() { OffsetExit(sat_.offAirEdit, SkySheet::Offset::OffAirSat); }
void TDataLoggerSheetDlg_Sky::OffsetLaunchSatEditExit() { OffsetExit(sat_.launchEdit, SkySheet::Offset::LaunchSat); }

void TDataLoggerSheetDlg_Sky::FlatNumbersTerCheckBoxClick() {
  // The other side's box then shows what the sheet holds after the tick, which may change with it.
  sheet_.TickFlatNumbers(SkySide::Ter, ter_.these->isChecked());
  sat_.these->setChecked(sheet_.FlatNumbersTicked(SkySide::Sat));
}

void TDataLoggerSheetDlg_Sky::FlatNumbersSatCheckBoxClick() {
  sheet_.TickFlatNumbers(SkySide::Sat, sat_.these->isChecked());
  ter_.these->setChecked(sheet_.FlatNumbersTicked(SkySide::Ter));
}

void TDataLoggerSheetDlg_Sky::SelectedMeasCSVRadioGroupClick(int item) { sheet_.SelectedMeasCSVRadioGroupClick(item); }

void TDataLoggerSheetDlg_Sky::SaveCSVBtnClick() {
  const SkySide side = saveSat_->isChecked() ? SkySide::Sat : SkySide::Ter;
  // A side with no file shown has nothing to save.
  if (sheet_.Slot(side) < 0) return;
  // Commands stay off while the save dialog is open.
  EnableCommands(false);
  FileDialogRequest request;
  request.filter = MsgQ(dl::CsvFilter);
  request.defaultExt = "csv";
  request.overwritePrompt = true;
  const QString path = SaveFileDialog(this, request);
  // An empty path means the dialog was cancelled, and nothing is written.
  if (!path.isEmpty()) sheet_.SaveCsv(side, path.toLocal8Bit().toStdString());
  EnableCommands(true);
}

void TDataLoggerSheetDlg_Sky::ReportsBtnClick() {
  EnableCommands(false);
  BuildReport();
  EnableCommands(true);
}

void TDataLoggerSheetDlg_Sky::BuildReport() {
  int ter = -1, sat = -1;
  sheet_.SelectedSlots(ter, sat);
  // Nothing happens when neither side has a selected slot.
  if (ter < 0 && sat < 0) return;
  // Only the terrestrial slot goes to CheckServices and to the report, which uses the sheet's
  // report kind and the "htm" extension.
  if (!sheet_.CheckServices(ter)) return;
  RunSheetReport(this, owner_, ter, sheet_.ReportKind(), false, "htm");
}

void TDataLoggerSheetDlg_Sky::CloseBtnClick() {
  // Esc and the close box press Close with the focus still in what is being typed.
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) cv::CommitCellBeingTyped(*W(side).flatNumbers);
  ReadOffsetBeingTyped(focusWidget());
  // The form accepts only if MaySheetClose allows it given the sheet's modified flag.
  if (MaySheetClose(sheet_.modified)) accept();
}

void TDataLoggerSheetDlg_Sky::ReadOffsetBeingTyped(const QObject* field) {
  // Fields other than the four offset edits, and a null field, are ignored.
  if (!field) return;
  if (field == ter_.offAirEdit) OffsetOffAirTerEditExit();
  else if (field == ter_.launchEdit) OffsetLaunchTerEditExit();
  else if (field == sat_.offAirEdit) OffsetOffAirSatEditExit();
  else if (field == sat_.launchEdit) OffsetLaunchSatEditExit();
}

// Eats mouse events on the handle column, so the header never selects or acts on its own. A left
// press and release there moves a row.
bool TDataLoggerSheetDlg_Sky::HandleDrag(SkySide side, QEvent* event) {
  SideWidgets& w = W(side);
  auto* mouse = static_cast<QMouseEvent*>(event);
  QHeaderView* handles = w.grid->verticalHeader();
  // The grid row under the pointer, held to the rows there are.
  auto rowAt = [&](int y) {
    const int rows = w.grid->model()->rowCount();
    if (rows == 0) return -1;
    int r = handles->logicalIndexAt(y);
    // Example: a pointer above the handles gives the first row in view, and one below the last row
    // gives the last row.
    if (r < 0) r = y < 0 ? handles->logicalIndexAt(0) : rows - 1;
    return r;
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) return true;
      w.dragFrom = rowAt(int(mouse->position().y()));
      // A press below the test points starts no drag.
      if (w.dragFrom >= sheet_.TestPointCount(side)) w.dragFrom = -1;
      if (w.dragFrom >= 0) handles->viewport()->setCursor(Qt::SizeVerCursor);
      return true;
    case QEvent::MouseButtonRelease: {
      if (mouse->button() != Qt::LeftButton || w.dragFrom < 0) return true;
      const int from = w.dragFrom;
      w.dragFrom = -1;
      handles->viewport()->unsetCursor();
      const int to = rowAt(int(mouse->position().y()));
      // The drop row goes to the sheet; MoveRow decides whether it takes it.
      if (to >= 0) side == SkySide::Ter ? MeasTerStringGridRowMoved(from + 1, to + 1) : MeasSatStringGridRowMoved(from + 1, to + 1);
      return true;
    }
    // Moves and double-clicks are eaten so the header does nothing with them.
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

bool TDataLoggerSheetDlg_Sky::eventFilter(QObject* watched, QEvent* event) {
  // The handles reach HandleDrag only while rowMoving_ is set; otherwise the header handles its
  // own events.
  for (SkySide side : {SkySide::Ter, SkySide::Sat})
    if (watched == W(side).grid->verticalHeader()->viewport()) {
      // The handles move rows only while reports are enabled.
      if (!rowMoving_) return false;
      return HandleDrag(side, event);
    }
  // For events cv::IsControlExit picks, an offset field is read before the event goes on as usual.
  if (cv::IsControlExit(event)) {
    ReadOffsetBeingTyped(watched);
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return QDialog::eventFilter(watched, event);
  // Both presses and releases in the report type field go to ReportFieldEats.
  if (watched == ReportTypeEdit) return ReportFieldEats(event);
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Delete in a type combo clears that row's type in both files.
  if (key->key() == Qt::Key_Delete)
    for (int i = 0; i < SkySheet::kVisibleRows; ++i)
      if (watched == roleCombos[size_t(i)]) {
        PM0AttComboBoxKeyDown(i);
        return true;
      }
  for (SkySide side : {SkySide::Ter, SkySide::Sat}) {
    SideWidgets& w = W(side);
    // Enter in the flat-number table sends the focus back to the grid.
    if (enter && watched == w.flatNumbers) {
      w.grid->setFocus();
      return true;
    }
    // Enter in an offset field goes no further. The value is stored when the focus leaves the
    // field.
    if (enter && (watched == w.offAirEdit || watched == w.launchEdit)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace cv::xr9

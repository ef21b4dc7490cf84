/*
 * Shows the owning logger dialog's last download as a sheet. The sheet can be viewed page by page
 * in a grid, saved as a CSV file with the report's fields, or printed in one of two layouts. The
 * constructor takes the download and test point names from the owner's logger and counts its test
 * points and memories. It must fill the layout list before the first page-count caption, because
 * the metrics read the list's choice. On screen, pages are placed by 1-based positions (firstTP,
 * firstMemory) into download->cells[memory][tp]. Printing walks the same cells by 0-based indices
 * that come from TLoggerPrintMetrics. The meter's identification line fills a label that the CSV
 * report and the printed header both read back.
 */
#include "Datalogsheetdlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "AppServices.h"
#include "Cv3Equip.h"
#include "EnterKey.h"
#include "KeyRoads.h"
#include "MeterWait.h"
#include "Datalogdlg.h"
#include "FileDialogs.h"
#include "Format.h"
#include "IdentityReplies.h"
#include "LogoImage.h"
#include "Messages.h"
#include "ReaderNames.h"
#include "MsgIds.h"
#include "NumFormat.h"
#include "PrintFailure.h"
#include "PrintOutput.h"
#include "Prompt.h"
#include "Registry.h"
#include "ReplyForm.h"
#include "Separators.h"
#include "Serial.h"
#include "Text1252.h"
#include "WindowFit.h"

namespace msg = cv::msg::logger;
using cv::logger::TLoggerMemory;
using cv::logger::TLoggerPrintMetrics;

namespace {

QString M(int id) { return cv::MsgQ(id); }

// The job's title as the print dialog offers it for the file name: the message table's title
// ends in a line break, which a file name must not carry.
QString DocumentTitle() { return M(msg::DlDocumentTitle).trimmed(); }

// The two fixed columns hold each test point's name and time stamp, with the heading labels in
// column 1. The five fixed rows hold a memory's number, name, band, frequency and level. That
// leaves 9 memory columns and 18 test point rows of values.
constexpr int kColumns = 11, kRows = 23, kFixedColumns = 2, kFixedRows = 5;
// The rows of buttons under the grid.
constexpr int kFirstRowY = 486, kRowHeight = 25, kRowGap = 6, kRowRight = 626;

// Each byte goes through unsigned char, since std::toupper on a negative char (a Windows-1252 byte
// above 127) is undefined.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The person-facing services are held as std::function like the owner's, so tests can replace each
// of them.
TDataLoggerSheetDlg::TDataLoggerSheetDlg(TDataLoggerDlg* owner, TCv3Equip* equipment)
    : QDialog(owner), owner(owner), equipment(equipment) {
  chooseSaveFile = [this]() { return cv::RunSaveDialog(this, {M(msg::DlCsvFilter)}, "csv"); };
  chooseLogoFile = [this]() {
    std::unique_ptr<QFileDialog> dlg(cv::NewFileDialog(this, QStringLiteral("OpenPictureDlg")));
    dlg->setDirectory(QDir::currentPath());
    dlg->setNameFilter(M(msg::DlPictureFilter));
    dlg->setFileMode(QFileDialog::ExistingFile);
    // An empty path means cancelled; InsertLogoClick returns on it.
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return QString();
    return dlg->selectedFiles().first();
  };
  chooseFont = [this](const QFont& current) -> std::optional<QFont> {
    QFontDialog dlg(current, this);
    dlg.setObjectName("FontDlg");
    dlg.setWindowTitle(M(msg::DlFontCaption));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    QFont chosen = dlg.selectedFont();
    // The size is held to 4–16 points: a 20 point choice prints at 16. A font sized in pixels
    // reports -1 and so becomes 4.
    chosen.setPointSize(std::clamp(chosen.pointSize(), 4, 16));
    return chosen;
  };
  confirmPrint = [this](QPrinter& p) { return cv::RunPrintDialog(p, this); };
  showPrinterSetup = [this](QPrinter& p) {
    QPageSetupDialog dlg(&p, this);
    dlg.setObjectName("PrinterSetupDlg");
    return dlg.exec() == QDialog::Accepted;
  };

  // 1. the equipment, the owner and the separators
  equipment->GetSeparators(decimalSeparator, listSeparator);
  // The sheet works on the owner's last download; when there is none, the grid stays blank and
  // PrintPages returns at once.
  download = owner->Logger().download;
  testPoints = &owner->Logger().testPoints;
  printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(DocumentTitle());
  // 2. the grid
  BuildForm();
  // The sheet asks the meter for its identification: a silent meter is given up by the sheet's
  // own Close, Esc and close box once it is on screen, by the logger's while it is being built.
  cv::WaitOnMeter(*this, *CloseBtn, *equipment);
  // Enter in the identification, client or comments field opens no font or print dialog.
  cv::EnterPressesNoDefault(*this);
  // 3. the layouts and the printer font
  FillLayoutCombo();
  // Printing starts in the grid's own Arial 8, so screen and paper share one font until the font
  // button changes both.
  printerFont = StringGrid->font();
  // 4. the first page
  if (download) {
    // The counts are read once; every arrow and the print metrics go by these.
    tpCount = download->TPCount();
    memoryCount = download->MemoryCount();
  }
  // The page origins are 1-based positions in the download, which the arrows keep at 1 or more.
  ShowPage(firstTP, firstMemory);
  // 5. the instrument, unless the page asked already
  if (!Family().identifyOnEveryPage) Identify();
  // 6. the logo; one that cannot be loaded leaves the form's empty picture
  const std::string logo = ReadLogoPath();
  if (!logo.empty()) LogoImage->LoadPicture(QString::fromLocal8Bit(logo.c_str()));
  // 7. the print captions
  UpdatePrintAllCaption();
  ShowFontName();
}

TDataLoggerSheetDlg::~TDataLoggerSheetDlg() = default;

void TDataLoggerSheetDlg::BuildForm() {
  setObjectName("DataLoggerSheetDlg");
  setWindowTitle(M(msg::DlSheetCaption));
  // The height fits the two button rows under the grid: 486 + 2 * 25 + 6 + 8 = 550.
  setFixedSize(634, kFirstRowY + 2 * kRowHeight + kRowGap + 8);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  auto* bevel = new QLabel(this);
  bevel->setObjectName("Bevel1");
  bevel->setFrameStyle(QFrame::Box | QFrame::Plain);
  bevel->setGeometry(8, 8, 180, 90);
  cv::Decoration(*bevel);
  LogoImage = new TLogoImage(this);
  LogoImage->setObjectName("LogoImage");
  LogoImage->SetCenter(true);
  LogoImage->SetStretch(true);
  LogoImage->setGeometry(10, 10, 176, 86);
  LogoImage->setToolTip(M(msg::DlLogoHint));
  LogoImage->setStatusTip(M(msg::DlLogoHint));
  ImagePopupMenu = new QMenu(this);
  ImagePopupMenu->setObjectName("ImagePopupMenu");
  QAction* insert = ImagePopupMenu->addAction(M(msg::DlInsertLogo));
  insert->setObjectName("InsertLogo");
  connect(insert, &QAction::triggered, this, &TDataLoggerSheetDlg::InsertLogoClick);
  // A right-click on the logo opens the menu whose one action inserts a new logo.
  LogoImage->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LogoImage, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ImagePopupMenu->popup(LogoImage->mapToGlobal(at)); });
  cv::KeyRoads(LogoImage);
  LogoImage->setAccessibleName(M(msg::DlLogoName));

  auto label = [this](const char* name, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 18);
    return l;
  };
  auto edit = [this](const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    return e;
  };
  Label1 = label("Label1", M(msg::DlIdentification), 200, 10, 90);
  IdentificationEdit = edit("IdentificationEdit", 292, 8, 334);
  Label2 = label("Label2", M(msg::DlClient), 200, 36, 90);
  ClientEdit = edit("ClientEdit", 292, 34, 334);
  Label3 = label("Label3", M(msg::DlObs), 200, 62, 90);
  CommentsEdit = edit("CommentsEdit", 292, 60, 334);
  // Read out by the labels beside them.
  Label1->setBuddy(IdentificationEdit);
  Label2->setBuddy(ClientEdit);
  Label3->setBuddy(CommentsEdit);
  InfoEquipLabel = label("InfoEquipLabel", QString(), 200, 86, 426);

  StringGrid = new QTableWidget(kRows, kColumns, this);
  StringGrid->setObjectName("StringGrid");
  // No label stands beside the grid: it is the viewer's sheet itself.
  StringGrid->setAccessibleName(M(msg::DlSheetCaption));
  StringGrid->setGeometry(8, 110, 618, 370);
  QFont arial("Arial");
  arial.setPointSize(8);
  StringGrid->setFont(arial);
  StringGrid->horizontalHeader()->hide();
  StringGrid->verticalHeader()->hide();
  // The minimum is lowered first; without that the header's own minimum could keep the 15 pixel
  // rows taller.
  StringGrid->verticalHeader()->setMinimumSectionSize(1);
  StringGrid->verticalHeader()->setDefaultSectionSize(15);
  StringGrid->horizontalHeader()->setDefaultSectionSize(50);
  StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Column 1 carries the time stamps and the heading labels, so it starts twice as wide as the
  // value columns.
  StringGrid->setColumnWidth(1, 100);
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The arrow keys walk the cells; Tab goes on to the fields and buttons, so the sheet can be
  // printed and saved without a mouse.
  StringGrid->setTabKeyNavigation(false);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem();
      // Heading cells take the button colour and lose the selectable flag, so the cursor moves
      // only among the values.
      if (r < kFixedRows || c < kFixedColumns) {
        item->setBackground(palette().color(QPalette::Button));
        item->setFlags(Qt::ItemIsEnabled);
      }
      StringGrid->setItem(r, c, item);
    }

  // The page arrows are 30 pixels wide with "<<" or ">>" text, and the one-step arrows are 22
  // pixels. None takes focus, so Tab passes over them to the fields and buttons.
  auto arrow = [this](const char* name, Qt::ArrowType type, int x, int y, bool page) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, y, page ? 30 : 22, 22);
    if (page) b->setText(type == Qt::LeftArrow || type == Qt::UpArrow ? "<<" : ">>");
    if (page) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  // The memory arrows run 8, 40, 64, 88, each beside the last; the test point arrows start after a
  // gap, at 126.
  LeftPageBtn = arrow("LeftPageBtn", Qt::LeftArrow, 8, 486, true);
  LeftOneBtn = arrow("LeftOneBtn", Qt::LeftArrow, 40, 486, false);
  RightOneBtn = arrow("RightOneBtn", Qt::RightArrow, 64, 486, false);
  RightPageBtn = arrow("RightPageBtn", Qt::RightArrow, 88, 486, true);
  UpPageBtn = arrow("UpPageBtn", Qt::UpArrow, 126, 486, true);
  UpOneBtn = arrow("UpOneBtn", Qt::UpArrow, 158, 486, false);
  DownOneBtn = arrow("DownOneBtn", Qt::DownArrow, 182, 486, false);
  DownPageBtn = arrow("DownPageBtn", Qt::DownArrow, 206, 486, true);
  // The one-step arrows show no text, and the page arrows the same "<<" and ">>" for the memories
  // and the test points: named for a reader, and for the eye by their tips.
  for (const auto& [b, id] : {std::pair<QToolButton*, int>{LeftOneBtn, msg::DlPreviousMemory},
                              {RightOneBtn, msg::DlNextMemory},
                              {UpOneBtn, msg::DlPreviousTP},
                              {DownOneBtn, msg::DlNextTP},
                              {LeftPageBtn, msg::DlPreviousMemoryPage},
                              {RightPageBtn, msg::DlNextMemoryPage},
                              {UpPageBtn, msg::DlPreviousTPPage},
                              {DownPageBtn, msg::DlNextTPPage}}) {
    b->setAccessibleName(M(id));
    b->setToolTip(M(id));
  }

  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  FontBtn = button("FontBtn", M(msg::DlFontBtn));
  LayoutCombo = new QComboBox(this);
  LayoutCombo->setObjectName("LayoutCombo");
  LayoutCombo->setAccessibleName(M(msg::DlLayoutName));
  PrintSetupBtn = button("PrintSetupBtn", M(msg::DlPrintSetupBtn));
  PrintAllBtn = button("PrintAllBtn", M(msg::DlPrintAllBtn));
  SaveBtn = button("SaveBtn", M(msg::DlSaveAllBtn));
  SaveBtn->setToolTip(M(msg::DlSaveAllHint));
  SaveBtn->setStatusTip(M(msg::DlSaveAllHint));
  CloseBtn = button("CloseBtn", M(msg::DlCloseBtn));
  // Two rows under the grid, each ending at the grid's right edge: the first beside the arrows,
  // the second under it. A caption longer than the English one widens its button to the left.
  auto row = [](int y, std::initializer_list<std::pair<QWidget*, int>> controls) {
    int right = kRowRight;
    for (auto it = std::rbegin(controls); it != std::rend(controls); ++it) {
      const int width = std::max(it->second, it->first->sizeHint().width());
      right -= width;
      it->first->setGeometry(right, y, width, kRowHeight);
      right -= kRowGap;
    }
  };
  row(kFirstRowY, {{FontBtn, 90}, {LayoutCombo, 140}, {PrintSetupBtn, 140}});
  // The second row sits one row height and one gap lower, at y = 517.
  row(kFirstRowY + kRowHeight + kRowGap, {{PrintAllBtn, 170}, {SaveBtn, 100}, {CloseBtn, 100}});
  // The grid grows with the window; the arrows and buttons under it keep their places below it.
  cv::GrowWithWindow(*this, {{StringGrid}});

  connect(CloseBtn, &QPushButton::clicked, this, &TDataLoggerSheetDlg::CloseBtnClick);
  connect(RightOneBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::RightOneBtnClick);
  connect(LeftOneBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::LeftOneBtnClick);
  connect(UpOneBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::UpOneBtnClick);
  connect(DownOneBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::DownOneBtnClick);
  connect(RightPageBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::RightPageBtnClick);
  connect(LeftPageBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::LeftPageBtnClick);
  connect(UpPageBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::UpPageBtnClick);
  connect(DownPageBtn, &QToolButton::clicked, this, &TDataLoggerSheetDlg::DownPageBtnClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TDataLoggerSheetDlg::SaveBtnClick);
  connect(FontBtn, &QPushButton::clicked, this, &TDataLoggerSheetDlg::FontBtnClick);
  connect(PrintAllBtn, &QPushButton::clicked, this, &TDataLoggerSheetDlg::PrintAllBtnClick);
  connect(PrintSetupBtn, &QPushButton::clicked, this, &TDataLoggerSheetDlg::PrintSetupBtnClick);
  // activated fires only on the person's choice, so setCurrentIndex in FillLayoutCombo does not
  // trigger a caption update on its own.
  connect(LayoutCombo, &QComboBox::activated, this, &TDataLoggerSheetDlg::LayoutComboChange);
}

// ---------------------------------------------------------------------------------------------
// The grid

void TDataLoggerSheetDlg::SetCell(int row, int column, const QString& text) { StringGrid->item(row, column)->setText(text); }

// Clears heading cells as well; ShowPage writes the labels again through FillHeader.
void TDataLoggerSheetDlg::ClearCells() {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) SetCell(r, c, QString());
}

// A logged value keeps the file's mark for the CSV; on screen and paper it takes the session's.
std::string TDataLoggerSheetDlg::ShownValue(const std::string& cell) const { return cv::ShownFromFile(cell, decimalSeparator); }

// Printed frequencies show two decimals for band 'T' and one for other bands. The grid's heading
// always shows two.
std::string TDataLoggerSheetDlg::FrequencyText(const TLoggerMemory& m) const {
  return cv::PrintfFixed(m.frequency, 6, m.band == 'T' ? 2 : 1, cv::ShownDecimalSeparator());
}

// j is the 1-based position of a test point in the download; wantedTPs maps it to an index into
// the owner's test point list. The loop stops after one page or at tpCount. With tp0 = 17 and 20
// test points, for example, it fills positions 17 to 20 and leaves the rest of the page blank.
void TDataLoggerSheetDlg::FillHeader(int tp0) {
  const int labels[] = {msg::DlNum, msg::DlName, msg::DlBand, msg::DlFreq, msg::DlLevel};
  for (int r = 0; r < kFixedRows; ++r) SetCell(r, 1, M(labels[r]));
  for (int j = tp0; j < tp0 + std::min(tpCount, kPageTPs) && j <= tpCount; ++j) {
    const int row = j - tp0 + kFixedRows;
    SetCell(row, 0, cv::From1252((*testPoints)[download->wantedTPs[j - 1]].name));
    SetCell(row, 1, cv::From1252(download->timeStamps[j - 1]));
  }
}

// k is a 1-based memory position in the download, as in ShowPage.
void TDataLoggerSheetDlg::ShowMemoryHeading(int k, int column) {
  const TLoggerMemory& m = download->memories[k - 1];
  SetCell(0, column, QString::number(m.number));
  SetCell(1, column, cv::From1252(m.name));
  SetCell(2, column, QString::fromLatin1(cv::logger::BandName(m.band)));
  SetCell(3, column, QString::fromLatin1(cv::PrintfFixed(m.frequency, 6, 2, cv::ShownDecimalSeparator()).c_str()));
  SetCell(4, column, cv::From1252(cv::logger::MeasureHeading(m.measure, m.units, *download->family)));
}

// The family always comes from the owner's logger, so the sheet and the logger agree on how to
// identify and head a memory.
const cv::logger::TLoggerFamily& TDataLoggerSheetDlg::Family() const { return owner->Logger().Family(); }

namespace {
// The sheet's equipment as a family's identification asks it.
class EquipMeter : public cv::logger::LoggerMeter {
 public:
  // Lets a family's identify function talk to the meter through the sheet's equipment.
  explicit EquipMeter(TCv3Equip& e) : equipment(e) {}
  bool SendCommand(const std::string& command) override { return equipment.SendCommand(command.c_str()); }
  bool Query(const std::string& query, std::string& reply) override {
    // The zeroed buffer leaves the reply empty when a query writes nothing; the reply is copied
    // whether or not the query succeeded.
    char text[kReplyBufferSize] = {};
    const bool ok = equipment.Query(query.c_str(), text);
    reply = text;
    return ok;
  }

 private:
  TCv3Equip& equipment;
};
}  // namespace

// Uses the family's own identification when it has one, otherwise the sheet's version and serial
// queries. IdentifyConfirmed gets the text and its fault through that callable.
void TDataLoggerSheetDlg::Identify() {
  const cv::logger::TLoggerFamily& family = Family();
  EquipMeter meter(*equipment);
  // The line is printed on the report: its parts are kept values.
  std::string fault;
  const std::string text = cv::logger::IdentifyConfirmed(
      [&] { return family.identify ? family.identify(meter) : ReadEquipmentInfo(); }, fault);
  // A fault reaches only the log; the label shows whatever text came back.
  if (!fault.empty()) equipment->Log(fault);
  InfoEquipLabel->setText(cv::From1252(text));
}

// The page is cleared and the meter identified before the null check, so the identification line
// is refreshed even when there is no download. A memory at position k lands in grid column k −
// memory0 + 2, and its values come from cells[k − 1][j − 1].
void TDataLoggerSheetDlg::ShowPage(int tp0, int memory0) {
  ClearCells();
  // The meter may have been changed between two pages: its identification is asked again.
  if (Family().identifyOnEveryPage) Identify();
  if (!download) return;
  FillHeader(tp0);
  for (int k = memory0; k < memory0 + std::min(memoryCount, kPageMemories) && k <= memoryCount; ++k) {
    const int column = k - memory0 + kFixedColumns;
    ShowMemoryHeading(k, column);
    for (int j = tp0; j < tp0 + std::min(tpCount, kPageTPs) && j <= tpCount; ++j)
      SetCell(j - tp0 + kFixedRows, column, cv::From1252(ShownValue(download->cells[k - 1][j - 1])));
  }
  // Widths are fitted after every fill, since a new page or a new font brings new texts.
  FitColumns();
}

// A column is widened to its widest text on the page, so a translated heading or a long value
// ("POTENCIA(dBuV)", "- 8,8E-05") is never cut; it keeps 3 % of the text (at least 2 pixels)
// spare, so that another machine's fonts keep it whole too.
void TDataLoggerSheetDlg::FitColumns() {
  // Rounds the 3 % spare up. A 150 pixel text gets (450 + 99) / 100 = 5 pixels spare; a 40 pixel
  // text would get 2 by the percentage and gets the 2 pixel floor. Focus margins on both sides and
  // one grid line come on top. Column 1 never drops below 100 and the others never below 50.
  const QFontMetrics fm(StringGrid->font());
  const int margins = 2 * (StringGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid) + 1) +
                      (StringGrid->showGrid() ? 1 : 0);
  for (int c = 0; c < kColumns; ++c) {
    int widest = 0;
    for (int r = 0; r < kRows; ++r) widest = std::max(widest, fm.horizontalAdvance(StringGrid->item(r, c)->text()));
    const int need = widest + std::max(2, (widest * 3 + 99) / 100) + margins;
    StringGrid->setColumnWidth(c, std::max(c == 1 ? 100 : 50, need));
  }
}

void TDataLoggerSheetDlg::RightOneBtnClick() {
  // Steps only while a whole page still lies beyond the first memory, so the last page stays full.
  // With fewer memories than a page, it does not move at all.
  if (firstMemory <= memoryCount - kPageMemories) ShowPage(firstTP, ++firstMemory);
}
void TDataLoggerSheetDlg::LeftOneBtnClick() {
  if (firstMemory > 1) ShowPage(firstTP, --firstMemory);
}
void TDataLoggerSheetDlg::DownOneBtnClick() {
  // Same rule as the memory step, for the test point rows.
  if (firstTP <= tpCount - kPageTPs) ShowPage(++firstTP, firstMemory);
}
void TDataLoggerSheetDlg::UpOneBtnClick() {
  if (firstTP > 1) ShowPage(--firstTP, firstMemory);
}
void TDataLoggerSheetDlg::RightPageBtnClick() {
  // Jumps a page only when the new first memory stays within the download. If a page held 9 and
  // there were 20 memories, the first memory would go 1, 10, 19 and then stop; the last page shows
  // one column.
  if (memoryCount - firstMemory - kPageMemories >= 0) ShowPage(firstTP, firstMemory += kPageMemories);
}
void TDataLoggerSheetDlg::LeftPageBtnClick() {
  // Goes back a page, or to the first memory when less than a page lies before it.
  firstMemory = firstMemory > kPageMemories ? firstMemory - kPageMemories : 1;
  ShowPage(firstTP, firstMemory);
}
void TDataLoggerSheetDlg::DownPageBtnClick() {
  if (tpCount - firstTP - kPageTPs >= 0) ShowPage(firstTP += kPageTPs, firstMemory);
}
void TDataLoggerSheetDlg::UpPageBtnClick() {
  // Same clamp as LeftPageBtnClick, for test points.
  firstTP = firstTP > kPageTPs ? firstTP - kPageTPs : 1;
  ShowPage(firstTP, firstMemory);
}

void TDataLoggerSheetDlg::CloseBtnClick() { accept(); }

// ---------------------------------------------------------------------------------------------
// Equipment text, logo, report

std::string TDataLoggerSheetDlg::ReadEquipmentInfo() {
  // Each part only from a reply in the meter's form (the version's echo and its text, whatever its
  // shape), asked again while it comes out of it; a part that stays so is left out rather than
  // printed on the sheet as the meter's.
  auto inForm = [this](const char* query, std::string (*fault)(const std::string&)) {
    // A reply still outside the meter's form after QueryKept gives an empty part; a good reply is
    // uppercased.
    const cv::reply::FormedReply got = equipment->QueryKept(query, fault);
    return got.InForm() ? Upper(got.reply) : std::string();
  };
  std::string text = inForm("*?VE", [](const std::string& r) { return cv::reply::VersionFault(r); });
  // The first three characters of the version reply are its echo and are left off the printed
  // text.
  if (!text.empty()) text = text.substr(3);
  equipment->SendCommand("*7205&");
  static constexpr const char* kSerialQuery = "*?I20A01000009";
  const std::string answer =
      inForm(kSerialQuery, [](const std::string& r) { return cv::reply::RegisterReplyFault(kSerialQuery, r); });
  // Cut after the digits of the bytes asked for: what the meter writes after them is not read.
  const std::string serial =
      answer.empty() ? std::string()
                     : cv::DecodeHexText(std::string_view(answer).substr(3, 2 * cv::reply::RegisterByteCount(kSerialQuery)));
  // Either part may be empty; the serial label is added between them in every case.
  return text + cv::Msg(msg::DlSerial) + serial;
}

// The label's text goes back to Windows-1252, as the report and the printed header hold it.
std::string TDataLoggerSheetDlg::InfoText() const { return cv::To1252(InfoEquipLabel->text()); }

// An empty path when the key cannot be opened or has no logo value; the constructor then loads no
// picture.
std::string TDataLoggerSheetDlg::ReadLogoPath() {
  std::string path;
  if (auto key = cv::RegKey::Open(kDataLoggerKey, false)) key->ReadString("Logo", path);
  return path;
}

// Opens the key for writing; a failed open or write shows one error box and returns false.
bool TDataLoggerSheetDlg::WriteLogoPath(const std::string& path) {
  auto key = cv::RegKey::Open(kDataLoggerKey, true);
  if (key && key->WriteString("Logo", path)) return true;
  cv::ShowError(cv::MsgQ(cv::msg::cv3::CvToolsErrorCaption), M(msg::DlRegistryError));
  return false;
}

void TDataLoggerSheetDlg::InsertLogoClick() {
  const QString path = chooseLogoFile();
  if (path.isEmpty()) return;
  // The path is stored only after the picture loads, so the next session never starts from an
  // unreadable file.
  if (!LogoImage->LoadPicture(path)) {
    cv::ShowError(cv::MsgQ(cv::msg::cv3::CvToolsErrorCaption),
                  cv::From1252(cv::Format(cv::Msg(msg::DlBadPicture), cv::To1252(path))));
    return;
  }
  // Stored as an absolute native path, so a later session finds the file whatever its current
  // directory.
  WriteLogoPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toLocal8Bit().toStdString());
}

void TDataLoggerSheetDlg::SaveBtnClick() {
  const QString path = chooseSaveFile();
  if (path.isEmpty()) return;
  // The report carries the three typed fields and the identification line. The owner writes it
  // with the download and shows any failure messages itself.
  cv::logger::TLoggerReport report;
  report.identification = cv::To1252(IdentificationEdit->text());
  report.client = cv::To1252(ClientEdit->text());
  report.equipment = InfoText();
  report.observations = cv::To1252(CommentsEdit->text());
  owner->WriteCsvFile(path, &report);
}

// PrintAllBtnClick turns these off for the print dialog and the print, and back on afterwards.
void TDataLoggerSheetDlg::EnableButtons(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{SaveBtn, PrintSetupBtn, PrintAllBtn, FontBtn, LayoutCombo})
    w->setEnabled(on);
}

void TDataLoggerSheetDlg::FontBtnClick() {
  const std::optional<QFont> chosen = chooseFont(printerFont);
  if (!chosen) return;
  printerFont = *chosen;
  // The grid takes the printing font too. The page is redrawn so the column widths fit it, and the
  // caption is updated because the page count depends on the font's points.
  StringGrid->setFont(printerFont);
  ShowPage(firstTP, firstMemory);
  UpdatePrintAllCaption();
  ShowFontName();
}

// ---------------------------------------------------------------------------------------------
// Print captions

void TDataLoggerSheetDlg::FillLayoutCombo() {
  // Index 0 puts test points in rows; any index above 0 puts them in columns, as Metrics and
  // PrintAllBtnClick read it.
  LayoutCombo->clear();
  LayoutCombo->addItem(M(msg::DlPrintRows));
  LayoutCombo->addItem(M(msg::DlPrintColumns));
  LayoutCombo->setCurrentIndex(0);
}

cv::logger::TPrinterInfo TDataLoggerSheetDlg::PrinterInfo() const {
  cv::logger::TPrinterInfo info;
  info.dpiX = printer->logicalDpiX();
  info.dpiY = printer->logicalDpiY();
  info.pageWidth = printer->width();
  info.pageHeight = printer->height();
  const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
  info.physicalHeight = paper.height();
  // The printable area's top is measured from the paper's top in device pixels; the header and
  // footer are placed from this offset.
  info.topOffset = page.top() - paper.top();
  // A pixel-sized font reports no point size and is counted as 8 points.
  info.fontPoints = printerFont.pointSize() > 0 ? printerFont.pointSize() : 8;
  return info;
}

TLoggerPrintMetrics TDataLoggerSheetDlg::Metrics() const {
  const auto layout = LayoutCombo->currentIndex() > 0 ? cv::logger::PrintLayout::TPInColumns
                                                      : cv::logger::PrintLayout::TPInRows;
  // Without a download there are no time columns, and both counts keep their starting values.
  return TLoggerPrintMetrics(PrinterInfo(), layout, download && download->timeColumns, tpCount, memoryCount);
}

void TDataLoggerSheetDlg::UpdatePrintAllCaption() {
  const int pages = Metrics().PageCount();
  // A page that takes no line of the sheet gives no count; the button then shows the unknown
  // caption and stays off.
  if (pages < 1) {
    PrintAllBtn->setText(M(msg::DlPrintAllUnknown));
    PrintAllBtn->setEnabled(false);
  } else {
    PrintAllBtn->setText(M(msg::DlPrintAllOpen) + QString::number(pages) + M(msg::DlPrintAllClose));
    PrintAllBtn->setEnabled(true);
  }
}

void TDataLoggerSheetDlg::ShowFontName() {
  if (printerFont.family().isEmpty()) {
    FontBtn->setText(M(msg::DlFontUnknown));
    return;
  }
  // The family is padded with a space and cut to 10 characters before the size. "Arial" at 8 gives
  // "Arial 8", and "Courier New" at 10 gives "Courier Ne10".
  FontBtn->setText((printerFont.family() + " ").left(10) + QString::number(printerFont.pointSize()));
}

// Only the page count depends on the layout; the grid on screen stays as it is.
void TDataLoggerSheetDlg::LayoutComboChange() { UpdatePrintAllCaption(); }

void TDataLoggerSheetDlg::PrintSetupBtnClick() {
  // The caption changes only when the page setup is accepted, because only then can the page size
  // differ.
  if (showPrinterSetup(*printer)) UpdatePrintAllCaption();
}

// ---------------------------------------------------------------------------------------------
// Printing

struct TDataLoggerSheetDlg::PrintJob {
  // The painter is started on the printer by PrintOutput::Begin and ended by End.
  QPainter p;
  TLoggerPrintMetrics m;
  int pageWidth = 0, pageHeight = 0, topOffset = 0, pageCount = 0;
  explicit PrintJob(const TLoggerPrintMetrics& metrics) : m(metrics) {}
  // Text placed by its top-left corner, as the printer canvas places it.
  void Text(int x, int y, const QString& text) { p.drawText(x, y + p.fontMetrics().ascent(), text); }
  void Text(int x, int y, const std::string& text) { Text(x, y, cv::From1252(text)); }
};

void TDataLoggerSheetDlg::PrintAllBtnClick() {
  EnableButtons(false);
  if (confirmPrint(*printer)) {
    if (LayoutCombo->currentIndex() > 0)
      PrintTPInColumns();
    else
      PrintTPInRows();
  }
  EnableButtons(true);
  // The print dialog may have changed the paper or margins, so the page count is taken again.
  UpdatePrintAllCaption();
}

void TDataLoggerSheetDlg::PrintTPInRows() { PrintPages(true); }
void TDataLoggerSheetDlg::PrintTPInColumns() { PrintPages(false); }

namespace {
// Sets the pen to black along with the font, so every later text draws in black.
void SetArial(QPainter& p, int points, bool bold, bool italic) {
  QFont f("Arial");
  f.setPointSize(points);
  f.setBold(bold);
  f.setItalic(italic);
  p.setFont(f);
  p.setPen(Qt::black);
}
}  // namespace

void TDataLoggerSheetDlg::SetTitleFont(QPainter& p) const { SetArial(p, 12, true, false); }
void TDataLoggerSheetDlg::SetTextFont(QPainter& p) const { SetArial(p, 10, false, true); }

void TDataLoggerSheetDlg::PrintPages(bool tpInRows) {
  if (!download) return;
  // Set again here, so the job keeps the title even after the print dialog changes the printer.
  printer->setDocName(DocumentTitle());
  // The metrics are taken after the print dialog, from the printer as it now is.
  PrintJob job(Metrics());
  const cv::logger::TPrinterInfo info = PrinterInfo();
  job.pageWidth = info.pageWidth;
  job.pageHeight = info.pageHeight;
  job.topOffset = info.topOffset;
  job.pageCount = job.m.PageCount();
  if (job.pageCount < 1) {
    // The print dialog may have chosen a page (or margins) that takes no line of the sheet.
    cv::ShowBox(cv::CurrentPrompter(), cv::Msg(msg::DlNoPageFits), cv::Msg(msg::DlErrorCaption), cv::MsgIcon::Error);
    return;
  }
  cv::PrintOutput output(*printer);
  if (output.Begin(job.p)) DrawPages(job, output, tpInRows);
  // End runs whether or not Begin succeeded; its result and the output decide the one failure
  // message.
  const std::string failed = cv::PrintFailureText(output, output.End(job.p));
  if (!failed.empty()) cv::ShowBox(cv::CurrentPrompter(), failed, cv::Msg(msg::DlErrorCaption), cv::MsgIcon::Error);
}

void TDataLoggerSheetDlg::DrawPages(PrintJob& job, cv::PrintOutput& output, bool tpInRows) {
  job.p.setFont(printerFont);
  job.Text(job.m.left, job.topOffset, QStringLiteral(" "));
  const int rowPages = job.m.RowPageCount(), columnPages = job.m.ColumnPageCount();
  const int lh = job.m.lineHeight, colW = job.m.columnWidth, tsW = job.m.timeStampWidth, L = job.m.left;
  int pageNo = 0;
  // i is the page's band of test points and j its band of memories. Both are 0-based here, unlike
  // the screen's 1-based positions, so cells are read as cells[m][t].
  auto page = [&](int i, int j) {
    ++pageNo;
    job.p.setFont(printerFont);
    int y = PrintPageHeader(job, job.topOffset + lh);
    const int firstTP = i * job.m.RowsPerPage();
    const int firstMemory = j * job.m.ColumnsPerPage();
    // Each test point is one line, with its memories across; otherwise each memory is one line,
    // with its test points across.
    if (tpInRows) {
      y = PrintMemoryHeadings(job, L + colW + tsW, y, j);
      for (int t = firstTP; t < firstTP + job.m.RowsOnPage(i); ++t) {
        int x = PrintTPName(job, L, y, t);
        for (int m = firstMemory; m < firstMemory + job.m.ColumnsOnPage(j); ++m, x += colW)
          job.Text(x, y, ShownValue(download->cells[m][t]));
        y += lh;
      }
    } else {
      y = PrintRowHeadings(job, L + colW + tsW, y, i);
      for (int m = firstMemory; m < firstMemory + job.m.ColumnsOnPage(j); ++m) {
        int x = PrintMemoryRow(job, L, y, colW + tsW, m);
        for (int t = firstTP; t < firstTP + job.m.RowsOnPage(i); ++t, x += colW)
          job.Text(x, y, ShownValue(download->cells[m][t]));
        y += lh;
      }
    }
    PrintPageFooter(job, pageNo);
    // No new page follows the last one, so no blank sheet comes out at the end.
    if (pageNo != job.pageCount) output.NewPage();
  };
  // With two test point bands and three memory bands, rows print (0,0), (0,1), (0,2), (1,0) and
  // onwards. Columns print (0,0), (1,0), (0,1) and onwards, finishing each memory band first.
  if (tpInRows) {
    for (int i = 0; i < rowPages; ++i)
      for (int j = 0; j < columnPages; ++j) page(i, j);
  } else {
    for (int j = 0; j < columnPages; ++j)
      for (int i = 0; i < rowPages; ++i) page(i, j);
  }
}

// The header always ends at the metrics' header height, whatever y it is given. The title is cut
// to 59 bytes and each label to 29 bytes.
int TDataLoggerSheetDlg::PrintPageHeader(PrintJob& job, int y) {
  const std::string title = cv::Msg(msg::DlReportTitle).substr(0, 59);
  const std::string labels[] = {cv::Msg(msg::DlReportId).substr(0, 29), cv::Msg(msg::DlReportClient).substr(0, 29),
                                cv::Msg(msg::DlReportObs).substr(0, 29)};
  const QFont kept = job.p.font();
  const int L = job.m.left, R = job.m.right, H = job.m.header;
  // 12 points in printer pixels: at 600 dpi, 12 * 600 / 72 = 100. The character width is estimated
  // as 60 and the line height as 140.
  const int titlePX = std::abs(TLoggerPrintMetrics::MulDiv(12, printer->logicalDpiX(), 72));
  const int titlePY = std::abs(TLoggerPrintMetrics::MulDiv(12, printer->logicalDpiY(), 72));
  const int cw = static_cast<int>(0.6 * titlePX);
  const int hl = static_cast<int>(1.4 * titlePY);
  const int third = (job.pageWidth - L - R) / 3;
  // The logo fills the left third down to just above the box's three lines. Paper too small for it
  // gives an invalid rectangle, and then no logo is drawn.
  const QRect logo(QPoint(L, job.topOffset + 5), QPoint(third, H - job.topOffset - 5 - 3 * hl));
  if (logo.isValid()) job.p.drawPixmap(logo, LogoImage->Picture());

  const cv::logger::TLoggerFamily& family = Family();
  if (family.titleInTitleFont)
    SetTitleFont(job.p);
  else
    SetTextFont(job.p);
  char date[32], time[32];
  // The title line stands one header line above the box, starting 150 pixels right of the logo's
  // third.
  job.Text(third + 150, H - 4 * hl,
           title + ": " + equipment->DateString(date) + " (" + equipment->TimeString(time) + ")");
  const QBrush brush = job.p.brush();
  job.p.setBrush(Qt::NoBrush);
  job.p.setPen(Qt::black);
  // The box frames the identification, client and observation lines and ends at the header's
  // bottom.
  job.p.drawRect(QRect(QPoint(L - 5, H - 3 * hl), QPoint(job.pageWidth - R, H)));
  job.p.setBrush(brush);

  // The observation line joins the meter's identification and the typed comments as the family
  // lays them out.
  const std::string obs = cv::logger::ObsRowText(InfoText(), cv::To1252(CommentsEdit->text()), family);
  const std::string values[] = {cv::To1252(IdentificationEdit->text()), cv::To1252(ClientEdit->text()), obs};
  int line = H - 3 * hl + 10;
  for (int k = 0; k < 3; ++k, line += job.m.lineHeight) {
    SetTitleFont(job.p);
    job.Text(L, line, labels[k]);
    SetTextFont(job.p);
    // Each value starts after its label, at the label's byte count times the estimated character
    // width.
    job.Text(L + static_cast<int>(labels[k].size()) * cw, line + hl / 8, values[k]);
  }
  // The painter's font is restored so the grid lines print in the chosen font.
  job.p.setFont(kept);
  (void)y;
  return H;
}

// Prints five heading lines (number, name, band, frequency and level) for the memories of one
// memory page. It returns the y of the first value line.
int TDataLoggerSheetDlg::PrintMemoryHeadings(PrintJob& job, int x, int y, int memoryPage) {
  const int L = job.m.left, colW = job.m.columnWidth, lh = job.m.lineHeight;
  const int first = memoryPage * job.m.ColumnsPerPage(), count = job.m.ColumnsOnPage(memoryPage);
  auto row = [&](int yy, const QString& label, auto cell) {
    job.Text(L, yy, label);
    for (int k = 0; k < count; ++k) job.Text(x + k * colW, yy, cell(download->memories[first + k]));
  };
  row(y, M(msg::DlNum), [](const TLoggerMemory& m) { return std::to_string(m.number); });
  y += lh;
  row(y, M(msg::DlName), [](const TLoggerMemory& m) { return std::string(m.name); });
  y += lh;
  row(y, M(msg::DlBand), [](const TLoggerMemory& m) { return std::string(cv::logger::BandName(m.band)); });
  row(y + lh, M(msg::DlFreq), [this](const TLoggerMemory& m) { return FrequencyText(m); });
  y += 2 * lh;
  row(y, M(msg::DlLevel), [this](const TLoggerMemory& m) {
    return cv::logger::MeasureHeading(m.measure, m.units, *download->family);
  });
  return y + lh;
}

int TDataLoggerSheetDlg::PrintRowHeadings(PrintJob& job, int x, int y, int tpPage) {
  const int L = job.m.left, colW = job.m.columnWidth, lh = job.m.lineHeight;
  // The five labels are spread across the width left of the values, one sixth of it apart.
  const int step = (x - L) / 6;
  const int first = tpPage * job.m.RowsPerPage(), count = job.m.RowsOnPage(tpPage);
  // The first line holds the test point names; the next holds the labels and each stamp's time,
  // with its day on the line under it.
  for (int k = 0; k < count; ++k) job.Text(x + k * colW, y, (*testPoints)[download->wantedTPs[first + k]].name);
  y += lh;
  const int labels[] = {msg::DlNum, msg::DlName, msg::DlBand, msg::DlFreq, msg::DlLevel};
  for (int k = 0; k < 5; ++k) job.Text(L + k * step, y, M(labels[k]));
  for (int k = 0; k < count; ++k) {
    std::string time, day;
    cv::logger::SplitTimeStamp(download->timeStamps[first + k], time, day);
    job.Text(x + k * colW, y, time);
    job.Text(x + k * colW, y + lh, day);
  }
  // Returns the y after the day line.
  return y + 2 * lh;
}

int TDataLoggerSheetDlg::PrintTPName(PrintJob& job, int x, int y, int tp) {
  job.Text(x, y, (*testPoints)[download->wantedTPs[tp]].name);
  job.Text(x + job.m.columnWidth, y, download->timeStamps[tp]);
  // Returns where this test point's first value goes, after its name and time stamp columns.
  return x + job.m.columnWidth + job.m.timeStampWidth;
}

int TDataLoggerSheetDlg::PrintMemoryRow(PrintJob& job, int x, int y, int width, int memory) {
  const TLoggerMemory& m = download->memories[memory];
  // The five parts of a memory stand one sixth of the given width apart; the values start after
  // that width.
  const int step = width / 6;
  const std::string texts[] = {std::to_string(m.number), m.name, cv::logger::BandName(m.band), FrequencyText(m),
                               cv::logger::MeasureHeading(m.measure, m.units, *download->family)};
  for (int k = 0; k < 5; ++k) job.Text(x + k * step, y, texts[k]);
  return x + width;
}

void TDataLoggerSheetDlg::PrintPageFooter(PrintJob& job, int page) {
  const int lh = job.m.lineHeight;
  // The footer stands three lines above the printable bottom, measured from the paper's top
  // through topOffset. A rule is drawn 2 pixels above it.
  const int y0 = job.pageHeight + job.topOffset - 3 * lh;
  job.p.setPen(Qt::black);
  job.p.drawText(QRect(0, y0, job.pageWidth, lh), Qt::AlignHCenter | Qt::AlignVCenter,
                 cv::From1252(cv::Format(cv::Msg(msg::DlPageFooter), page, job.pageCount)));
  job.p.drawLine(0, y0 - 2, job.pageWidth, y0 - 2);
}

/*
 * Runs the spectrum window: it builds the form, keeps a trace bitmap that it draws itself and that
 * TSpecImage shows scaled to its own size, and hands Start, Stop, measurement and countdown ticks
 * to the sweep object built with the link and this dialog. The dialog keeps the drawing side: grid
 * and scale labels, the plotted trace, the XOR-drawn marker line and the delta read-out taken by
 * mouse or keys. Field edits are checked when a field is left and copied into the sweep. A run is
 * wrapped so that presses held meanwhile are dropped, and a close or start asked for during a
 * meter wait is posted to run afterwards.
 */
#include "Specdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "Captions.h"
#include "ControlsOff.h"
#include "DialogExit.h"
#include "FocusMoves.h"
#include "KeyRoads.h"
#include "Messages.h"
#include "MeterWait.h"
#include "PrintFailure.h"
#include "PrintOutput.h"
#include "MsgIds.h"
#include "TCv3SpectrumLink.h"
#include "Format.h"
#include "ReaderNews.h"
#include "NumFormat.h"
#include "Separators.h"
#include "FileDialogs.h"
#include "PluginHelp.h"
#include "TSpectrumLogFile.h"
#include "Text1252.h"
#include "WindowFit.h"

namespace msg = cv::msg;

namespace {
// The picture's place and size in the dialog; the constructor makes the trace bitmap at the
// picture's size (250 by 200), so the scale works in these pixels.
constexpr int kImageLeft = 40, kImageTop = 28, kImageWidth = 250, kImageHeight = 200;
// A scale label's place on the bitmap: a level line's height or a frequency line's column.
constexpr const char* kAtBitmap = "cvAtBitmap";
// Red is used for the scale lines and frame, blue for the XOR-drawn marker line, and black for the
// trace.
const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kBlack = qRgb(0, 0, 0);

// Q and B convert between Windows-1252 byte strings and QString, and M fetches a message's text by
// its id.
QString Q(const std::string& bytes) { return cv::From1252(bytes); }
QString M(int id) { return cv::MsgQ(id); }
std::string B(const QString& text) { return cv::To1252(text); }
}  // namespace

// Gives the day and month without leading zeros, in day/month/year order, for the log file and the
// printed page.
std::string SpecDateString() {
  QDate d = QDate::currentDate();
  return std::to_string(d.day()) + "/" + std::to_string(d.month()) + "/" + std::to_string(d.year());
}

// The hour has no padding and the minutes always have two digits, so 9 hours and 5 minutes gives
// "9:05".
std::string SpecTimeString() {
  QTime t = QTime::currentTime();
  // The two minute digits, followed by the terminating zero that lets the array be appended as a C
  // string.
  char mm[3] = {static_cast<char>('0' + t.minute() / 10), static_cast<char>('0' + t.minute() % 10), 0};
  return std::to_string(t.hour()) + ":" + mm;
}

// ---------------------------------------------------------------------------------------------
TSpecImage::TSpecImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the bitmap covers every pixel: no erase, no flicker
  setCursor(Qt::CrossCursor);
}

// The bitmap keeps the size the sweep was planned for; a larger window draws it larger.
QPointF TSpecImage::ToBitmap(QPointF at) const {
  // With no bitmap, or a widget of zero size, the point passes through unchanged; this also keeps
  // the division below away from a zero width.
  if (!bitmap || bitmap->isNull() || width() <= 0 || height() <= 0) return at;
  // For example, a 250-wide bitmap shown in a 500-wide widget maps a click at x 100 to bitmap
  // column 50.
  return {at.x() * bitmap->width() / width(), at.y() * bitmap->height() / height()};
}

void TSpecImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // When the sizes differ, the image is stretched over the whole widget and the painter is scaled
  // to match, so the band's ends, held in bitmap points, land on the stretched picture.
  if (bitmap && bitmap->size() != size()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), *bitmap);
    p.scale(double(width()) / bitmap->width(), double(height()) / bitmap->height());
  } else if (bitmap) {
    p.drawImage(0, 0, *bitmap);
  }
  if (band) {
    // Inverting keeps the band visible over the white background and the black trace alike.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(bandFrom, bandTo);
  }
}

// The handlers work in the bitmap's points, whatever size the picture is shown at.
void TSpecImage::Pass(QMouseEvent* e, const std::function<void(QMouseEvent*)>& handler) {
  if (!handler) return;
  // The event is rebuilt with the position in bitmap points, keeping its scene and global
  // positions, buttons and modifiers, so handlers never need to know the display size.
  QMouseEvent at(e->type(), ToBitmap(e->position()), e->scenePosition(), e->globalPosition(), e->button(),
                 e->buttons(), e->modifiers());
  handler(&at);
}
void TSpecImage::mousePressEvent(QMouseEvent* e) { Pass(e, onDown); }
void TSpecImage::mouseMoveEvent(QMouseEvent* e) { Pass(e, onMove); }
void TSpecImage::mouseReleaseEvent(QMouseEvent* e) { Pass(e, onUp); }

// ---------------------------------------------------------------------------------------------
namespace {
// Copies from the equipment what the dialog itself reads (separators, start folder, version text
// and help), so the constructor that takes a link and this info needs no equipment.
TSpectrumHostInfo InfoOf(TCv3Equip* equipment) {
  TSpectrumHostInfo info;
  equipment->GetSeparators(info.decimalSeparator, info.listSeparator);
  info.startDir = equipment->GetStartDir();
  info.versionText = equipment->VersionText();
  info.helpFile = equipment->HelpFile();
  info.helpTopic = QString::fromLatin1(equipment->HelpTopicName(HelpTopic::Spectrum));
  return info;
}
}  // namespace

// The usual way in: the family's link is a TCv3SpectrumLink built over the same equipment.
TSpectrumDlg::TSpectrumDlg(QWidget* owner, TCv3Equip* equipment, const TSpectrumProfile& profile)
    : TSpectrumDlg(owner, equipment, std::make_unique<TCv3SpectrumLink>(*equipment), profile) {}

TSpectrumDlg::TSpectrumDlg(QWidget* owner, TCv3Equip* equipment, std::unique_ptr<TSpectrumLink> familyLink,
                           const TSpectrumProfile& profile)
    : TSpectrumDlg(owner, *familyLink, InfoOf(equipment), profile) {
  // The delegated constructor has already bound `link` to *familyLink; moving the unique_ptr into
  // the member keeps that same object alive at the same address for the dialog's lifetime.
  ownedLink = std::move(familyLink);
  equipment->LoadCustomLogo(Image1);
  // Stop ends a run whenever it is pressed, in the settle pause between points as in a wait on
  // a meter that does not answer (which it gives up); Close, Esc and the close box pressed during
  // a run wait for the meter's silence, so a healthy sweep is never thrown away.
  cv::MeterWaitOptions waits;
  waits.stop = StartBtn;
  waits.stops = [this] { return sweep.running; };
  cv::WaitOnMeter(*this, *CloseBtn, *equipment, waits);
}

TSpectrumDlg::TSpectrumDlg(QWidget* owner, TSpectrumLink& link, const TSpectrumHostInfo& info,
                           const TSpectrumProfile& profile)
    : QDialog(owner), link(link), info(info), sweep(link, *this, profile) {
  // Boxes, file and print dialogs and the beep go through these function members, so anything that
  // replaces them changes how the dialog reports and asks without touching its logic.
  showError = [this](const QString& caption, const QString& text) {
    QMessageBox::critical(this, caption, text);
  };
  chooseSaveFile = [this]() {
    return cv::RunSaveDialog(this, {M(msg::SpecCsvFilter), M(msg::SpecAllFilter)}, "csv");
  };
  confirmPrint = [this](QPrinter& p) { return cv::RunPrintDialog(p, this); };
  showPrinterSetup = [this]() {
    QPageSetupDialog dlg(printer.get(), this);
    dlg.setObjectName("PrinterSetupDlg");
    dlg.exec();
  };
  beep = []() { QApplication::beep(); };

  // 1. the form, the equipment and its separators
  BuildForm();
  // Esc and the close box press Close: while a run holds it greyed (a sweep, and the pause
  // between two timed snapshots too) they do nothing, and the series and its traces stay.
  cv::ExitThrough(*this, *CloseBtn);
  decimalSeparator = listSeparator = ' ';
  decimalSeparator = info.decimalSeparator;
  listSeparator = info.listSeparator;
  // A single printer object lasts as long as the dialog, so choices made in Print Setup are still
  // there for the next Print.
  printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // 2. the trace bitmap, sized like the picture
  traceBitmap = QImage(SpecImage->width(), SpecImage->height(), QImage::Format_RGB32);
  traceBitmap.fill(Qt::white);
  // SpecImage keeps a raw pointer to this member, so it always paints what the dialog last drew
  // into the bitmap.
  SpecImage->bitmap = &traceBitmap;
  // The scale converts between levels, frequencies and pixels of this bitmap, and it takes its
  // reference-level list from the family's profile.
  scale.width = traceBitmap.width();
  scale.height = traceBitmap.height();
  scale.firstRefLevel = profile.firstRefLevel;
  scale.refLevelCount = profile.refLevelCount;
  scale.linesInsideSpan = profile.scaleLinesInsideSpan;
  sweep.pictureWidth = SpecImage->width();
  // Time stamps come from SpecTimeString, the same hour:minutes form that saving and printing use.
  sweep.timeText = []() { return SpecTimeString(); };
  // 3. state 0, logo, lists
  sweep.state = 0;
  // The lists must be filled before the defaults are shown: SetReferenceItem and the scale read
  // the reference combo's items.
  FillCombos();
  // 4. defaults
  sweep.InitDefaults();
  ResetFullSpan();
  ApplyState(0, false);
  DrawGrid();
  // A family that allows no terrestrial full span, or has no satellite band, gets that box greyed
  // for the dialog's whole life.
  if (!sweep.TerrestrialAllowed()) FullTerCheckBox->setEnabled(false);
  if (!profile.satelliteBand) FullSatCheckBox->setEnabled(false);
  DataToEdit();
  TimerToSnaps->stop();
  sweep.bandGap = sweep.profile.bandGap;
}

TSpectrumDlg::~TSpectrumDlg() {
  // The timer is stopped before the sweep frees its tables, so no countdown tick can reach a sweep
  // whose tables are gone.
  TimerToSnaps->stop();
  sweep.FreeTables();
}

// With a width of 0 the label keeps its own hinted size; otherwise it takes that width at the
// hinted height.
QLabel* TSpectrumDlg::AddLabel(const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, this);
  l->move(x, y);
  if (w) l->resize(w, l->sizeHint().height());
  return l;
}

void TSpectrumDlg::BuildForm() {
  setWindowTitle(M(msg::SpecCaption));
  setFixedSize(568, 373);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  // The parent defaults to the dialog; the frequency fields pass the group box, so their x and y
  // are relative to it.
  auto edit = [this](const char* name, int x, int y, int w, QWidget* parent = nullptr) {
    auto* e = new QLineEdit(parent ? parent : this);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 21);
    return e;
  };
  // No button is auto-default, so Enter in a field presses none of them; a hint of 0 means no
  // tooltip.
  auto button = [this](const char* name, int text, int x, int y, int hint = 0) {
    auto* b = new QPushButton(M(text), this);
    b->setObjectName(name);
    b->setGeometry(x, y, 115, 27);
    b->setAutoDefault(false);
    if (hint) b->setToolTip(M(hint));
    return b;
  };

  SpecImage = new TSpecImage(this);
  SpecImage->setObjectName("SpecImage");
  SpecImage->setGeometry(kImageLeft, kImageTop, kImageWidth, kImageHeight);
  SpecImage->setAccessibleName(M(msg::SpecTraceName));
  // The three handlers get events already converted to bitmap points by TSpecImage::Pass.
  SpecImage->onDown = [this](QMouseEvent* e) { SpecImageMouseDown(e); };
  SpecImage->onMove = [this](QMouseEvent* e) { SpecImageMouseMove(e); };
  SpecImage->onUp = [this](QMouseEvent* e) { SpecImageMouseUp(e); };
  {
    // The mouse's read-out has its keys on the focused trace, and a reader's actions: the arrows
    // move the origin, Shift and the arrows the current point, Esc ends it.
    QList<QAction*> roads;
    // Eight moves: the plain arrows move the origin and Shift with the arrows moves the current
    // point, each by one bitmap pixel in the direction of `by`.
    const struct {
      int text;
      QKeyCombination key;
      bool current;
      QPoint by;
    } moves[] = {{msg::SpecOriginLeft, Qt::Key_Left, false, {-1, 0}},
                 {msg::SpecOriginRight, Qt::Key_Right, false, {1, 0}},
                 {msg::SpecOriginUp, Qt::Key_Up, false, {0, -1}},
                 {msg::SpecOriginDown, Qt::Key_Down, false, {0, 1}},
                 {msg::SpecCurrentLeft, Qt::SHIFT | Qt::Key_Left, true, {-1, 0}},
                 {msg::SpecCurrentRight, Qt::SHIFT | Qt::Key_Right, true, {1, 0}},
                 {msg::SpecCurrentUp, Qt::SHIFT | Qt::Key_Up, true, {0, -1}},
                 {msg::SpecCurrentDown, Qt::SHIFT | Qt::Key_Down, true, {0, 1}}};
    for (const auto& move : moves) {
      auto* road = new QAction(M(move.text), SpecImage);
      road->setShortcut(QKeySequence(move.key));
      // Auto-repeat lets a held key keep the point moving.
      road->setAutoRepeat(true);
      // Each action captures its own copies of `current` and `by`, so the table can go out of
      // scope once the loop ends.
      connect(road, &QAction::triggered, this, [this, current = move.current, by = move.by] { MoveDeltaPoint(current, by); });
      roads << road;
    }
    // Off while no read-out shows: Esc then presses Close as ever.
    deltaEnd = new QAction(M(msg::SpecDeltaEnd), SpecImage);
    deltaEnd->setShortcut(QKeySequence(Qt::Key_Escape));
    deltaEnd->setEnabled(false);
    connect(deltaEnd, &QAction::triggered, this, [this] { EndDeltaByKeys(); });
    roads << deltaEnd;
    cv::ActionRoads(SpecImage, roads);
  }
  // The two division labels sit above the picture, one at its left edge and the other
  // right-aligned so that it ends at the picture's right edge.
  LevelDivLabel = AddLabel("", kImageLeft, 8, 120);
  LevelDivLabel->setObjectName("LevelDivLabel");
  FreqDivLabel = AddLabel("", kImageLeft + 150, 8, 100);
  FreqDivLabel->setObjectName("FreqDivLabel");
  FreqDivLabel->setAlignment(Qt::AlignRight);
  // Empty until a sweep gives the scales their steps, they are still on the accessibility bus.
  LevelDivLabel->setAccessibleName(M(msg::SpecLevelDivName));
  FreqDivLabel->setAccessibleName(M(msg::SpecFreqDivName));

  // The bar sits just under the picture and is 6 px wider on each side; its value is the marker
  // frequency in hundredths of a MHz.
  FreqTrackBar = new QSlider(Qt::Horizontal, this);
  FreqTrackBar->setObjectName("FreqTrackBar");
  FreqTrackBar->setGeometry(kImageLeft - 6, kImageTop + kImageHeight + 2, kImageWidth + 12, 20);
  FreqTrackBar->setTickPosition(QSlider::NoTicks);
  FreqTrackBar->setAccessibleName(M(msg::SpecMarkerName));
  // Every code path that sets the bar's value or range blocks its signals, so this handler runs
  // only when the person moves the bar.
  connect(FreqTrackBar, &QSlider::valueChanged, this, &TSpectrumDlg::OnChangeFreqTrackBar);

  // The marker's fields are read out by the labels beside them.
  AddLabel(M(msg::SpecFreq), 8, 277)->setBuddy(CurrentFreqEdit = edit("CurrentFreqEdit", 44, 274, 66));
  AddLabel(M(msg::SpecLevelLabel), 118, 277)->setBuddy(CurrentLevelEdit = edit("CurrentLevelEdit", 156, 274, 80));
  // The level, snapshot and countdown fields are read-only; only the dialog writes to them.
  CurrentLevelEdit->setReadOnly(true);
  UnitsLabel = AddLabel(M(msg::SpecDbuv), 242, 277, 40);
  UnitsLabel->setObjectName("UnitsLabel");
  AddLabel(M(msg::SpecSnap), 8, 303)->setBuddy(CurrentSnapEdit = edit("CurrentSnapEdit", 44, 300, 50));
  CurrentSnapEdit->setReadOnly(true);
  AddLabel(M(msg::SpecNextSnap), 118, 303)->setBuddy(CurrentTimeStepEdit = edit("CurrentTimeStepEdit", 216, 300, 50));
  CurrentTimeStepEdit->setReadOnly(true);
  QLabel* measLabel = AddLabel(M(msg::SpecMeasurement), 8, 332);
  MeasCombo = new QComboBox(this);
  MeasCombo->setObjectName("MeasCombo");
  MeasCombo->setGeometry(94, 328, 98, 22);
  // A reader reads a combo box by its value; its caption comes from the label it is the buddy of.
  measLabel->setBuddy(MeasCombo);
  MeasBtn = button("MeasBtn", msg::SpecMeasBtn, 196, 326, msg::SpecMeasHint);
  connect(MeasBtn, &QPushButton::clicked, this, &TSpectrumDlg::MeasBtnClick);

  // Row 0 holds the unit headers and rows 1 to 3 hold origin, current and delta; column 0 holds
  // the names, column 1 the MHz and column 2 the dBµV values (see ShowDeltaGrid).
  DeltaStringGrid = new QTableWidget(4, 3, this);
  DeltaStringGrid->setObjectName("DeltaStringGrid");
  DeltaStringGrid->setAccessibleName(M(msg::SpecDelta));
  DeltaStringGrid->setGeometry(8, 268, 300, 100);
  DeltaStringGrid->horizontalHeader()->hide();
  DeltaStringGrid->verticalHeader()->hide();
  DeltaStringGrid->horizontalHeader()->setDefaultSectionSize(96);
  DeltaStringGrid->verticalHeader()->setDefaultSectionSize(23);
  DeltaStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every cell gets an item up front, so item(r, c) later is never null.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) DeltaStringGrid->setItem(r, c, new QTableWidgetItem());
  DeltaStringGrid->hide();

  // The x of the settings column that stands to the right of the picture.
  const int rx = 318;
  FullSpanCheckBox = new QCheckBox(M(msg::SpecFullSpan), this);
  FullSpanCheckBox->setObjectName("FullSpanCheckBox");
  FullSpanCheckBox->setGeometry(rx, 6, 84, 20);
  FullTerCheckBox = new QCheckBox(M(msg::SpecTer), this);
  FullTerCheckBox->setObjectName("FullTerCheckBox");
  FullTerCheckBox->setGeometry(rx + 90, 6, 60, 20);
  FullSatCheckBox = new QCheckBox(M(msg::SpecSat), this);
  FullSatCheckBox->setObjectName("FullSatCheckBox");
  FullSatCheckBox->setGeometry(rx + 155, 6, 60, 20);
  connect(FullSpanCheckBox, &QCheckBox::clicked, this, &TSpectrumDlg::FullSpanCheckBoxClick);
  connect(FullTerCheckBox, &QCheckBox::clicked, this, &TSpectrumDlg::FullTerCheckBoxClick);
  connect(FullSatCheckBox, &QCheckBox::clicked, this, &TSpectrumDlg::FullSatCheckBoxClick);

  FrequencyGroup = new QGroupBox(M(msg::SpecFrequencyGroup), this);
  FrequencyGroup->setGeometry(rx, 28, 240, 100);
  auto glabel = [this](int text, int y) {
    auto* l = new QLabel(M(text), FrequencyGroup);
    l->move(12, y + 3);
    return l;
  };
  glabel(msg::SpecInitial, 20)->setBuddy(InitialFreqEdit = edit("InitialFreqEdit", 82, 20, 90, FrequencyGroup));
  glabel(msg::SpecStep, 45)->setBuddy(StepFreqEdit = edit("StepFreqEdit", 82, 45, 90, FrequencyGroup));
  glabel(msg::SpecFinal, 70)->setBuddy(FinalFreqEdit = edit("FinalFreqEdit", 82, 70, 90, FrequencyGroup));

  QLabel* refLevelLabel = AddLabel(M(msg::SpecRefLevel), rx, 139);
  ReferenceLevelCombo = new QComboBox(this);
  ReferenceLevelCombo->setObjectName("ReferenceLevelCombo");
  ReferenceLevelCombo->setGeometry(rx + 100, 135, 90, 22);
  refLevelLabel->setBuddy(ReferenceLevelCombo);
  auto* snapsLabel = AddLabel(M(msg::SpecSnapshots), rx, 165);
  SnapsEdit = edit("SnapsEdit", rx + 100, 162, 60);
  SnapsEdit->setToolTip(M(msg::SpecSnapshotsHint));
  snapsLabel->setBuddy(SnapsEdit);
  // The vertical bar acts as the snapshot field's up/down arrows; both inversions make it run the
  // opposite way from a plain vertical scroll bar. Its range of 1 to 999 is inside the 1 to 1000
  // that SnapsUpDownClick accepts.
  SnapsUpDown = new QScrollBar(Qt::Vertical, this);
  SnapsUpDown->setObjectName("SnapsUpDown");
  // The field's arrows, named as the field beside them.
  SnapsUpDown->setAccessibleName(cv::WithoutAccessKeys(M(msg::SpecSnapshots)).remove(QLatin1Char(':')).trimmed());
  SnapsUpDown->setGeometry(rx + 161, 162, 16, 21);
  SnapsUpDown->setRange(1, 999);
  SnapsUpDown->setInvertedControls(true);
  SnapsUpDown->setInvertedAppearance(true);
  SnapsUpDown->setValue(1);
  // The value is written into the field first, and SnapsUpDownClick then parses the field, so the
  // bar and a typed number take the same path into sweep.snapshots.
  connect(SnapsUpDown, &QScrollBar::valueChanged, this, [this](int v) {
    SnapsEdit->setText(QString::number(v));
    SnapsUpDownClick();
  });
  auto* timeLabel = AddLabel(M(msg::SpecTimeStep), rx, 191);
  TimeStepEdit = edit("TimeStepEdit", rx + 100, 188, 60);
  TimeStepEdit->setToolTip(M(msg::SpecTimeStepHint));
  timeLabel->setBuddy(TimeStepEdit);

  StartBtn = button("StartBtn", msg::SpecStartBtn, rx, 220, msg::SpecStartHint);
  SaveBtn = button("SaveBtn", msg::SpecSaveBtn, rx + 125, 220, msg::SpecSaveHint);
  PrintBtn = button("PrintBtn", msg::SpecPrintBtn, rx, 252, msg::SpecPrintHint);
  SpecPrintSetupBtn = button("SpecPrintSetupBtn", msg::SpecPrintSetupBtn, rx + 125, 252);
  HelpBtn = button("HelpBtn", msg::SpecHelpBtn, rx, 284);
  CloseBtn = button("CloseBtn", msg::SpecCloseBtn, rx + 125, 284);
  connect(StartBtn, &QPushButton::clicked, this, &TSpectrumDlg::StartBtnClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TSpectrumDlg::SaveBtnClick);
  connect(PrintBtn, &QPushButton::clicked, this, &TSpectrumDlg::PrintBtnClick);
  connect(SpecPrintSetupBtn, &QPushButton::clicked, this, &TSpectrumDlg::PrintSetupBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TSpectrumDlg::HelpBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TSpectrumDlg::reject);

  // The label is a child of the picture, so it lies over the trace; being transparent to the
  // mouse, it never blocks a delta drag that starts under it.
  StopReasonLabel = new QLabel(SpecImage);
  StopReasonLabel->setObjectName("StopReasonLabel");
  StopReasonLabel->setWordWrap(true);
  StopReasonLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  StopReasonLabel->setMargin(3);
  StopReasonLabel->setAutoFillBackground(true);
  StopReasonLabel->setBackgroundRole(QPalette::ToolTipBase);
  StopReasonLabel->setForegroundRole(QPalette::ToolTipText);
  StopReasonLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  StopReasonLabel->setAccessibleName(M(msg::SpecStopReasonName));
  StopReasonLabel->hide();

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAccessibleName(M(cv::msg::logger::DlLogoName));
  Image1->setGeometry(rx, 318, 240, 48);
  // The trace takes what the window grows by, its frequency bar the width; the settings and
  // buttons keep their places right of it, the read-outs theirs under it.
  cv::GrowWithWindow(*this, {{SpecImage}, {FreqTrackBar, true, false}});

  // Ticks once a second into LessToNextSnap, which counts down to the next timed snapshot.
  TimerToSnaps = new QTimer(this);
  TimerToSnaps->setObjectName("TimerToSnaps");
  TimerToSnaps->setInterval(1000);
  connect(TimerToSnaps, &QTimer::timeout, this, &TSpectrumDlg::LessToNextSnap);

  // These widgets report Enter and their exit to eventFilter; the reference combo has no exit
  // check there, so for it only Enter counts.
  for (QWidget* w : std::initializer_list<QWidget*>{InitialFreqEdit, StepFreqEdit, FinalFreqEdit, SnapsEdit,
                                                    TimeStepEdit, CurrentFreqEdit, ReferenceLevelCombo})
    w->installEventFilter(this);

  // Without quick mode in the profile no box is made and QuickCheckBox stays null, which
  // QuickTicked and ApplyQuickMode both allow for.
  if (sweep.profile.quickMode) {
    QuickCheckBox = new QCheckBox(M(sweep.profile.quickCaptionId), this);
    QuickCheckBox->setObjectName("QuickCheckBox");
    QFont font("Verdana");
    font.setBold(true);
    font.setItalic(true);
    QuickCheckBox->setFont(font);
    QuickCheckBox->setStyleSheet("color: black");
    QuickCheckBox->setGeometry(8, 353, 160, 18);
    connect(QuickCheckBox, &QCheckBox::clicked, this, &TSpectrumDlg::QuickCheckBoxClick);
    if (sweep.profile.measHintId) MeasBtn->setToolTip(M(sweep.profile.measHintId));
  }
}

bool TSpectrumDlg::QuickTicked() { return QuickCheckBox && QuickCheckBox->isChecked(); }

void TSpectrumDlg::QuickCheckBoxClick() { ApplyQuickMode(); }

void TSpectrumDlg::ApplyQuickMode() {
  if (!QuickCheckBox) return;
  // `on` is true when the box is clear. Ticking quick mode therefore resets the full-span boxes
  // and greys the frequency fields, the reference combo and the full-span box; clearing it enables
  // them again.
  const bool on = !QuickCheckBox->isChecked();
  if (!on) ResetFullSpan();
  for (QWidget* w : std::initializer_list<QWidget*>{InitialFreqEdit, FinalFreqEdit, StepFreqEdit,
                                                    ReferenceLevelCombo, FullSpanCheckBox})
    w->setEnabled(on);
}

void TSpectrumDlg::SetReferenceItem(int item) {
  // An index outside the list, such as -1 from an empty combo, changes neither the combo nor the
  // scale.
  if (item < 0 || item >= ReferenceLevelCombo->count()) return;
  ReferenceLevelCombo->setCurrentIndex(item);
  scale.SetLevelScale(item);
}

void TSpectrumDlg::FillCombos() {
  ReferenceLevelCombo->clear();
  const TSpectrumProfile& profile = sweep.profile;
  // The items go up in 10 dB steps, so a first level of 60 with a count of 3 gives "60 dB", "70
  // dB" and "80 dB".
  for (int i = 0; i < profile.refLevelCount; ++i)
    ReferenceLevelCombo->addItem(QString::number(profile.firstRefLevel + 10 * i) + " dB");
  ReferenceLevelCombo->setCurrentIndex(profile.defaultRefItem);
  MeasCombo->clear();
  // Each measurement mode's item text; the family's list picks its modes.
  const QString modeTexts[8] = {M(msg::SpecLevel), "V/A", M(msg::SpecPower), "C/N Auto", "BER (QPSK)",
                                "BER (QAM)", "BER (COFDM)", "C/N Ref"};
  for (int mode : profile.measModes)
    if (mode >= 0 && mode < 8) MeasCombo->addItem(modeTexts[mode]);
  MeasCombo->setCurrentIndex(0);
}

QString TSpectrumDlg::Num(double value, int width, int precision) const {
  // On screen and paper the session's mark; the log file keeps the file mark.
  return Q(cv::PrintfFixed(value, width, precision, cv::ShownDecimalSeparator()));
}

// ---------------------------------------------------------------------------------------------
// Settings and their edits

void TSpectrumDlg::DataToEdit() {
  FinalFreqEdit->setText(Num(sweep.finalFreq, 4, 2));
  InitialFreqEdit->setText(Num(sweep.initialFreq, 4, 2));
  // The bar works in hundredths of a MHz from the whole MHz: an initial 47.5 gives 4700 and a
  // final 862.25 gives 86200, so fractions at the ends fall outside the bar.
  const int newMin = static_cast<int>(std::trunc(sweep.initialFreq)) * 100;
  const int newMax = static_cast<int>(std::trunc(sweep.finalFreq)) * 100;
  // The bar's own clamping must not move the marker, so its signals rest meanwhile.
  const bool blocked = FreqTrackBar->blockSignals(true);
  // Qt drags the other bound along when one crosses it. The bound that moves toward the new range
  // is set first (the minimum when the new range lies wholly below the current minimum), and both
  // are then set again so the bar ends at exactly the new range.
  if (newMax < FreqTrackBar->minimum()) {
    FreqTrackBar->setMinimum(newMin);
    FreqTrackBar->setMaximum(newMax);
  } else {
    FreqTrackBar->setMaximum(newMax);
    FreqTrackBar->setMinimum(newMin);
  }
  FreqTrackBar->setMaximum(newMax);
  FreqTrackBar->setMinimum(newMin);
  FreqTrackBar->blockSignals(blocked);
  StepFreqEdit->setText(Num(sweep.stepFreq, 4, 2));
  // The step is in hundredths and never below 1: a step of 0.25 MHz gives 25, and 0.001 MHz, which
  // truncates to 0, gives 1.
  FreqTrackBar->setSingleStep(std::max(1, static_cast<int>(std::trunc(sweep.stepFreq * 100))));
  TimeStepEdit->setText(QString::number(sweep.timeStep));
  SnapsEdit->setText(QString::number(sweep.snapshots));
  CurrentFreqEdit->setText(Num(sweep.currentFreq, 4, 2));
  CurrentSnapEdit->setText(QString::number(sweep.snapNo));
  CurrentLevelEdit->setText(Num(sweep.meas.level, 4, 2));
}

// The shown text is put back, focus is given back to the field on the next turn of the event loop
// (after the focus change under way has finished), and the beep reports the refusal.
void TSpectrumDlg::Refuse(QLineEdit* edit, const QString& shown) {
  edit->setText(shown);
  QTimer::singleShot(0, edit, [edit]() { edit->setFocus(); });
  beep();
}

void TSpectrumDlg::OnExitInitialFreq() {
  // The old value is kept so that a refused entry can put it back in the field.
  float old = sweep.initialFreq;
  switch (sweep.ValidateInitialFreq(B(InitialFreqEdit->text()), decimalSeparator)) {
    case TEditResult::Unchanged: break;
    case TEditResult::Accepted:
      // An accepted start frequency moves the bar's minimum; Save is greyed because the held trace
      // no longer matches the settings, and the full-span boxes are cleared because the range is
      // now set by hand.
      FreqTrackBar->setMinimum(static_cast<int>(std::trunc(sweep.initialFreq)) * 100);
      SaveBtn->setEnabled(false);
      ResetFullSpan();
      break;
    case TEditResult::Refused: Refuse(InitialFreqEdit, Num(old, 4, 2)); break;
  }
}

void TSpectrumDlg::OnExitFinalFreq() {
  float old = sweep.finalFreq;
  switch (sweep.ValidateFinalFreq(B(FinalFreqEdit->text()), decimalSeparator)) {
    case TEditResult::Unchanged: break;
    case TEditResult::Accepted:
      FreqTrackBar->setMaximum(static_cast<int>(std::trunc(sweep.finalFreq)) * 100);
      SaveBtn->setEnabled(false);
      ResetFullSpan();
      break;
    case TEditResult::Refused: Refuse(FinalFreqEdit, Num(old, 4, 2)); break;
  }
}

void TSpectrumDlg::OnExitStepFreq() {
  switch (sweep.ValidateStep(B(StepFreqEdit->text()), decimalSeparator)) {
    case TEditResult::Unchanged: break;
    case TEditResult::Accepted:
      // The tick interval is about 1 / step, rounded: a step of 0.5 gives 2 and a step of 0.1
      // gives 10.
      FreqTrackBar->setTickInterval(static_cast<int>(std::trunc(1 / sweep.stepFreq + 0.5)));
      SaveBtn->setEnabled(false);
      break;
    // A refused step empties its field rather than putting back the old value.
    case TEditResult::Refused: Refuse(StepFreqEdit, QString()); break;
  }
}

void TSpectrumDlg::OnExitSnaps() {
  switch (sweep.ValidateSnaps(B(SnapsEdit->text()))) {
    case TEditResult::Unchanged: break;
    case TEditResult::Accepted: SaveBtn->setEnabled(false); break;
    case TEditResult::Refused: Refuse(SnapsEdit, QString()); break;
  }
}

void TSpectrumDlg::OnExitTimeStep() {
  // For the time step only a refusal needs handling; an accepted value changes no other control.
  if (sweep.ValidateTimeStep(B(TimeStepEdit->text())) == TEditResult::Refused)
    Refuse(TimeStepEdit, QString());
}

void TSpectrumDlg::OnExitCurrentFreqEdit() {
  // An emptied field is left empty and the marker stays where it is.
  if (CurrentFreqEdit->text().isEmpty()) return;
  // While a sweep runs the marker frequency is the sweep's own tuning frequency; the edit shows
  // it and a typed value would send the sweep elsewhere.
  if (sweep.busy) {
    CurrentFreqEdit->setText(Num(sweep.currentFreq, 4, 2));
    return;
  }
  switch (sweep.ValidateCurrentFreq(B(CurrentFreqEdit->text()), decimalSeparator)) {
    case TEditResult::Unchanged: break;
    case TEditResult::Accepted: {
      const bool blocked = FreqTrackBar->blockSignals(true);
      // Signals rest so MoveMarker runs exactly once. MoveMarker then reads currentFreq back from
      // the bar, so the frequency is held to hundredths: 123.456 becomes 12345, that is 123.45.
      FreqTrackBar->setValue(static_cast<int>(std::trunc(sweep.currentFreq * 100.0)));
      FreqTrackBar->blockSignals(blocked);
      MoveMarker();
      break;
    }
    case TEditResult::Refused: Refuse(CurrentFreqEdit, QString()); break;
  }
}

bool TSpectrumDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter or Return only moves focus to Start (EditToData); leaving the field is what runs its
    // check. The key is consumed, so it presses nothing.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      EditToData();
      return true;
    }
  } else if (cv::IsControlExit(event)) {
    if (watched == InitialFreqEdit) OnExitInitialFreq();
    else if (watched == FinalFreqEdit) OnExitFinalFreq();
    else if (watched == StepFreqEdit) OnExitStepFreq();
    else if (watched == SnapsEdit) OnExitSnaps();
    else if (watched == TimeStepEdit) OnExitTimeStep();
    else if (watched == CurrentFreqEdit) OnExitCurrentFreqEdit();
  }
  return QDialog::eventFilter(watched, event);
}

void TSpectrumDlg::EditToData() { StartBtn->setFocus(); }

void TSpectrumDlg::SnapsUpDownClick() {
  int32_t n;
  // Text outside 1 to 1000, or text that is not a number, leaves sweep.snapshots as it was.
  if (cv::ParseInteger(B(SnapsEdit->text()), n) && n >= 1 && n <= 1000) sweep.snapshots = n;
}

// All three boxes are cleared and the terrestrial and satellite boxes are hidden; they show again
// only when Full span is ticked.
void TSpectrumDlg::ResetFullSpan() {
  FullTerCheckBox->setChecked(false);
  FullSatCheckBox->setChecked(false);
  FullTerCheckBox->hide();
  FullSatCheckBox->hide();
  FullSpanCheckBox->setChecked(false);
}

void TSpectrumDlg::FullSpanCheckBoxClick() {
  if (FullSpanCheckBox->isChecked()) {
    FullTerCheckBox->show();
    FullSatCheckBox->show();
  } else {
    ResetFullSpan();
  }
}

void TSpectrumDlg::FullTerCheckBoxClick() {
  // Both boxes' states go to the sweep together, and DataToEdit then shows the range the sweep
  // chose, including the bar's new bounds.
  sweep.SetFullSpan(FullTerCheckBox->isChecked(), FullSatCheckBox->isChecked());
  DataToEdit();
}

void TSpectrumDlg::FullSatCheckBoxClick() {
  // Without a satellite band the box does nothing, even though it is clicked.
  if (sweep.profile.satelliteBand) FullTerCheckBoxClick();
}

void TSpectrumDlg::HelpBtnClick() { ShowPluginHelp(info.startDir, info.helpTopic, info.helpFile.c_str()); }

// ---------------------------------------------------------------------------------------------
// States, run and measurement

void TSpectrumDlg::ApplyState(int state, bool enable) {
  // Each state names the controls that `enable` turns on or off and the read-outs it empties.
  // Start reads Stop only in state 2; the constructor's ApplyState(0, false) greys measuring,
  // saving, printing, the bar and the read-outs.
  std::vector<QWidget*> controls;
  std::vector<QLineEdit*> emptied;
  switch (state) {
    case 0:
      emptied = {CurrentTimeStepEdit, CurrentFreqEdit, CurrentLevelEdit, CurrentSnapEdit};
      controls = {MeasCombo, MeasBtn, SaveBtn, PrintBtn, FreqTrackBar, CurrentFreqEdit,
                  CurrentLevelEdit, CurrentSnapEdit, CurrentTimeStepEdit};
      break;
    case 1:
      emptied = {CurrentTimeStepEdit, CurrentSnapEdit};
      controls = {CurrentSnapEdit, CurrentTimeStepEdit};
      break;
    case 2:
      controls = {FreqTrackBar, InitialFreqEdit, StepFreqEdit, FinalFreqEdit, ReferenceLevelCombo,
                  MeasCombo, MeasBtn, SaveBtn, FullSpanCheckBox, PrintBtn, CloseBtn};
      break;
    case 3:
      emptied = {CurrentTimeStepEdit, CurrentLevelEdit, CurrentSnapEdit};
      controls = {InitialFreqEdit, StepFreqEdit, FinalFreqEdit, ReferenceLevelCombo, CurrentSnapEdit,
                  CurrentTimeStepEdit, FullSpanCheckBox, MeasBtn};
      break;
    // An unknown state changes nothing, not even Start's caption.
    default: return;
  }
  for (QLineEdit* e : emptied) e->clear();
  StartBtn->setText(M(state == 2 ? msg::SpecStop : msg::SpecStart));
  for (QWidget* w : controls) w->setEnabled(enable);
  if (state == 1 && !enable) FreqTrackBar->setFocus();
}

void TSpectrumDlg::SetTimer(bool on) {
  if (on)
    TimerToSnaps->start();
  else
    TimerToSnaps->stop();
}

void TSpectrumDlg::ShowCountdown(int seconds) { CurrentTimeStepEdit->setText(QString::number(seconds)); }

// The bar returns to its minimum without moving the marker through its signal; markerX goes back
// to 0 with no line erased, since the bitmap is being drawn afresh.
void TSpectrumDlg::ResetMarker() {
  const bool blocked = FreqTrackBar->blockSignals(true);
  FreqTrackBar->setValue(FreqTrackBar->minimum());
  FreqTrackBar->blockSignals(blocked);
  markerX = 0;
}

void TSpectrumDlg::BeginTrace() {
  DrawGrid();
  DrawScales();
}

void TSpectrumDlg::StartPen() {
  // The pen starts at the bottom-left corner, so the first plotted point is joined from the
  // baseline; toldTenth of -1 lets that first point be told.
  penPos = QPoint(0, traceBitmap.height());
  toldTenth = -1;
}

void TSpectrumDlg::SetUnits(const std::string& units) { UnitsLabel->setText(Q(units)); }

void TSpectrumDlg::ErrorBox(const std::string& caption, const std::string& text) {
  // The person left the meter's wait: no box holds the window; what it would say is logged.
  if (link.GivenUp()) {
    for (const QString& line : Q(text).split('\n')) link.Log(B(line));
    return;
  }
  showError(Q(caption), Q(text));
}

void TSpectrumDlg::SayWhyStopped(const std::string& text) {
  // Empty text hides the note and gives the label back its generic accessible name.
  if (text.empty()) {
    StopReasonLabel->setAccessibleName(M(msg::SpecStopReasonName));
    StopReasonLabel->hide();
    return;
  }
  StopReasonLabel->setText(Q(text));
  StopReasonLabel->setAccessibleName(StopReasonLabel->text());
  // The note spans the picture with 4 px on each side, and is as tall as the wrapped text needs at
  // that width.
  const int width = SpecImage->width() - 8;
  StopReasonLabel->setGeometry(4, 4, width, StopReasonLabel->heightForWidth(width));
  StopReasonLabel->raise();
  StopReasonLabel->show();
}

void TSpectrumDlg::PendingReady() {
  // While a run is dropping held input, the request is only noted; DroppingHeldInput posts it once
  // the run has returned.
  if (droppingHeldInput) {
    pendingAfterDrop = true;
    return;
  }
  // pendingPosted allows at most one RunPending in the event queue, however many requests come in
  // before it runs.
  if (pendingPosted) return;
  pendingPosted = true;
  QTimer::singleShot(0, this, &TSpectrumDlg::RunPending);
}

void TSpectrumDlg::RunPending() {
  pendingPosted = false;
  // A close asked for during a run wins over a pending start, but only once no meter wait is
  // active. QDialog::reject is called directly, so the sweep is not asked again.
  if (sweep.closePending && !sweep.InsideWait()) {
    sweep.closePending = false;
    QDialog::reject();
  } else if (sweep.TakePendingStart()) {
    StartBtnClick();
  }
}

void TSpectrumDlg::reject() {
  // Close, Esc and the close box all end up here; while the sweep is unwinding, StopForClose
  // answers false and the close comes later through RunPending.
  if (!sweep.StopForClose()) return;  // closes once the sweep has unwound
  QDialog::reject();
}

// What the person pressed during a sweep was its waits' to take (Stop) or drop; what the window
// system still holds when the sweep ends goes too, rather than act on the dialog (an Esc closing
// the trace just drawn).
void TSpectrumDlg::DroppingHeldInput(const std::function<void()>& sweepRun) {
  {
    // The flag is true only for the run and is put back even if the run throws, so a PendingReady
    // made meanwhile is deferred rather than posted.
    const QScopedValueRollback<bool> dropping(droppingHeldInput, true);
    // The sweep's last point gives the controls back: they show on only once what waits is drained.
    const cv::HeldInputIgnored heldInput(this, true);
    sweepRun();
  }
  // A request made during the run is posted exactly once, after the held input has been dropped.
  if (std::exchange(pendingAfterDrop, false)) PendingReady();
}

void TSpectrumDlg::StartBtnClick() {
  // During a run or a wait the button is Stop, or a start asked for later: it goes straight to the
  // sweep, without a second drop wrapper.
  if (sweep.running || sweep.InsideWait()) {
    sweep.StartBtnClick();  // Stop, or a Start for when the run has returned
    return;
  }
  // The level scale follows the combo before the run; an empty combo's -1 becomes item 0.
  scale.SetLevelScale(std::max(0, ReferenceLevelCombo->currentIndex()));
  // A start that fails keeps the last sweep, so Save and Print stay as they were for it.
  const bool saveOn = SaveBtn->isEnabled(), printOn = PrintBtn->isEnabled();
  DroppingHeldInput([this] { sweep.StartBtnClick(); });
  if (sweep.startFailed) {
    SaveBtn->setEnabled(saveOn);
    PrintBtn->setEnabled(printOn);
  }
}

void TSpectrumDlg::LessToNextSnap() {
  // The countdown's last second takes a snapshot, a sweep as Start's.
  if (sweep.countdown <= 0)
    DroppingHeldInput([this] { sweep.LessToNextSnap(); });
  else
    sweep.LessToNextSnap();
}

void TSpectrumDlg::MeasBtnClick() {
  // No measurement may begin inside a meter wait; the press is simply ignored.
  if (sweep.InsideWait()) return;
  MeasBtn->setEnabled(false);
  const int item = MeasCombo->currentIndex();
  // A measurement is a run as a sweep is: what was pressed during it goes with it, and the button
  // comes back only once that is done.
  DroppingHeldInput([this, item] { sweep.MeasBtnClick(item); });
  // The level and frequency fields show what the measurement left; an index of -1 is read as item
  // 0.
  CurrentLevelEdit->setText(Q(sweep.MeasText(item < 0 ? 0 : item, cv::ShownDecimalSeparator())));
  CurrentFreqEdit->setText(Num(sweep.currentFreq, 4, 2));
  MeasBtn->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Trace, scales and marker

void TSpectrumDlg::ShowBitmap() { SpecImage->update(); }

void TSpectrumDlg::DrawGrid() {
  {
    QPainter p(&traceBitmap);
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(QColor(kBlue), 1, Qt::DashLine));
    p.drawLine(markerX, traceBitmap.height(), markerX, 0);
  }
  // The bitmap is whitened and the pen returned to the bottom-left, so the new trace starts on a
  // blank picture.
  traceBitmap.fill(Qt::white);
  penPos = QPoint(0, traceBitmap.height());
  ShowBitmap();
  // Labels are emptied at once, so nothing stale shows, and deleted later, because this can run
  // inside an event that one of them is still taking part in.
  for (QLabel* l : levelLabels) {
    l->clear();
    l->deleteLater();
  }
  levelLabels.clear();
  for (QLabel* l : freqLabels) {
    l->clear();
    l->deleteLater();
  }
  freqLabels.clear();
}

void TSpectrumDlg::ShowLevelDiv() {
  // For example, a level division of 10 shows "10" followed by the per-division text.
  LevelDivLabel->setText(QString::number(scale.levelDiv) + M(msg::SpecDbuvPerDiv));
  LevelDivLabel->setAccessibleName(LevelDivLabel->text());
}

void TSpectrumDlg::ShowFreqDiv() {
  FreqDivLabel->setText(QString::number(scale.mhzPerDiv) + M(msg::SpecMhzPerDiv));
  FreqDivLabel->setAccessibleName(FreqDivLabel->text());
}

void TSpectrumDlg::DrawScales() {
  // The scale is recomputed from the combo and the sweep's range. traceScale keeps these values
  // for printing, so the page states the scales the trace was drawn with even if the fields have
  // changed since.
  scale.SetLevelScale(std::max(0, ReferenceLevelCombo->currentIndex()));
  scale.ComputeScale(sweep.initialFreq, sweep.finalFreq);
  traceScale = {scale.levelDiv, scale.mhzPerDiv, scale.refLevel, sweep.initialFreq, sweep.finalFreq};
  ShowLevelDiv();
  ShowFreqDiv();
  const int w = traceBitmap.width(), h = traceBitmap.height();
  QFont small("Arial", 7);
  {
    QPainter p(&traceBitmap);
    p.setPen(QPen(QColor(kRed), 1, Qt::DotLine));
    // Six level lines, i from 0 to 5; LevelToY counts up from the bottom, so h - y turns it into a
    // bitmap row.
    for (int i = 0; i <= 5; ++i) {
      double level = scale.LevelOfDivision(i);
      int y = scale.LevelToY(level);
      p.drawLine(0, h - y, w, h - y);
      auto* l = new QLabel(QString::number(static_cast<int>(level)), this);
      l->setFont(small);
      // Each label keeps its line's bitmap row or column, so PlaceScaleLabels can place it again
      // at any display size.
      l->setProperty(kAtBitmap, h - y);
      l->show();
      levelLabels.push_back(l);
    }
    for (int j = 0; j < scale.freqDivisions; ++j) {
      int f = scale.FreqOfDivision(j);
      int x = scale.FreqToX(f);
      p.drawLine(x, h, x, 0);
      auto* l = new QLabel(QString::number(f), this);
      l->setFont(small);
      l->setProperty(kAtBitmap, x);
      l->show();
      freqLabels.push_back(l);
    }
    PlaceScaleLabels();
    p.setPen(QPen(QColor(kRed), 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    // The frame uses w - 1 and h - 1 so its right and bottom edges stay inside the bitmap.
    p.drawRect(0, 0, w - 1, h - 1);
  }
  penPos = QPoint(0, h);
  ShowBitmap();
}

// The scale's numbers stand beside the lines they name, at the size the picture is shown.
void TSpectrumDlg::PlaceScaleLabels() {
  const QRect picture = SpecImage->geometry();
  // For example, a 250-pixel bitmap shown 500 wide gives sx of 2, so a frequency line at column
  // 100 gets its label at picture x + 200 - 7.
  const double sx = double(picture.width()) / traceBitmap.width(), sy = double(picture.height()) / traceBitmap.height();
  for (QLabel* l : levelLabels)
    l->move(picture.x() - 20, picture.y() + int(l->property(kAtBitmap).toInt() * sy) - 5);
  for (QLabel* l : freqLabels)
    l->move(picture.x() + int(l->property(kAtBitmap).toInt() * sx) - 7, picture.bottom() + 23);
}

void TSpectrumDlg::resizeEvent(QResizeEvent* event) {
  // The base resize lays out the growing controls first, so the labels follow the picture's new
  // geometry.
  QDialog::resizeEvent(event);
  PlaceScaleLabels();
}

void TSpectrumDlg::PlotLevel(float mhz, float level) {
  // Rows count downward, so a level that maps to y 50 on a 200-high bitmap is drawn at row 150.
  QPoint to(scale.FreqToX(mhz), traceBitmap.height() - scale.LevelToY(level));
  {
    QPainter p(&traceBitmap);
    p.setPen(QPen(QColor(kBlack), 1, Qt::SolidLine));
    // The segment runs from the previous point, or from the bottom-left corner for the first point
    // after StartPen or DrawScales.
    p.drawLine(penPos, to);
  }
  penPos = to;
  ShowBitmap();
  TellPoint(mhz, level);
  // The point shows at once, even when the meter answers too fast for its waits to serve the
  // window; a press made meanwhile is the waits' to hold or drop, never the dialog's to act on.
  link.ServeWindow();
}

// The trace a sweep draws says nothing to a reader, who heard no more than Stop and, long after,
// the run's end: the point reached at each tenth of the span is told as the sweep comes to it,
// its first at once, and no closer together than a reader speaks them (a quick sweep draws its
// whole span in a moment). The sweep's end is the run's news.
void TSpectrumDlg::TellPoint(float mhz, float level) {
  constexpr auto kApart = std::chrono::milliseconds(2000);
  const float span = sweep.finalFreq - sweep.initialFreq;
  // A sweep from 100 to 200 MHz puts 155 MHz in tenth 5; the final 200 MHz gives tenth 10, which
  // is never told. A span of 0 counts every point as tenth 0.
  const int tenth = span > 0 ? static_cast<int>(std::floor((mhz - sweep.initialFreq) * 10 / span)) : 0;
  const auto now = std::chrono::steady_clock::now();
  // The first point is told at once unless it is already at the end of the span; after that, a
  // point is told only in a later tenth and at least 2 s after the last one told.
  if (tenth >= 10 || (toldTenth >= 0 && (tenth <= toldTenth || now - toldAt < kApart))) return;
  toldTenth = tenth;
  toldAt = now;
  cv::TellAsItComes(*this, Q(cv::Format(cv::Msg(msg::SpecPointNews), B(Num(mhz, 4, 2).trimmed()),
                                         B(Num(level, 4, 2).trimmed()), B(UnitsLabel->text()))));
}

void TSpectrumDlg::OnChangeFreqTrackBar() { MoveMarker(); }

void TSpectrumDlg::MoveMarker() {
  // In state 0 there is no trace to mark, so the bar moves nothing.
  if (sweep.state == 0) return;
  // During a sweep the bar is disabled and currentFreq is the sweep's; only the line moves.
  if (!sweep.busy) sweep.currentFreq = static_cast<float>(FreqTrackBar->value() * 0.01);
  {
    QPainter p(&traceBitmap);
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(QColor(kBlue), 1, Qt::DashLine));
    const int h = traceBitmap.height();
    // The pen XORs, so the first line erases the old marker and the second draws the new one,
    // leaving the trace under both intact; swapping the two lines would leave a stale marker
    // behind.
    p.drawLine(markerX, h, markerX, 0);
    markerX = scale.FreqToX(sweep.currentFreq);
    p.drawLine(markerX, h, markerX, 0);
  }
  ShowBitmap();
  CurrentFreqEdit->setText(Num(sweep.currentFreq, 4, 2));
  // The level shown belonged to the old frequency, so it is cleared until the next measurement.
  CurrentLevelEdit->clear();
}

// ---------------------------------------------------------------------------------------------
// Delta measurement with the mouse

void TSpectrumDlg::ShowDeltaGrid() {
  // The grid covers the marker's read-out fields in the same corner, so it is raised above them.
  DeltaStringGrid->show();
  DeltaStringGrid->raise();
  DeltaStringGrid->item(1, 0)->setText(M(msg::SpecOrigin));
  DeltaStringGrid->item(2, 0)->setText(M(msg::SpecCurrent));
  DeltaStringGrid->item(3, 0)->setText(M(msg::SpecDelta));
  DeltaStringGrid->item(0, 1)->setText(M(msg::SpecMhz));
  DeltaStringGrid->item(0, 2)->setText(M(msg::SpecDbuv));
}

void TSpectrumDlg::UpdateDelta(const QPoint& p) {
  double l0, f0, l1, f1;
  // Both points are turned into a level and a frequency by the scale; each delta is the current
  // point minus the origin.
  scale.PointToLevelFreq(originPoint.x(), originPoint.y(), l0, f0);
  scale.PointToLevelFreq(p.x(), p.y(), l1, f1);
  DeltaStringGrid->item(1, 1)->setText(Num(f0, 4, 2));
  DeltaStringGrid->item(1, 2)->setText(Num(l0, 4, 2));
  DeltaStringGrid->item(2, 1)->setText(Num(f1, 4, 2));
  DeltaStringGrid->item(2, 2)->setText(Num(l1, 4, 2));
  DeltaStringGrid->item(3, 1)->setText(Num(f1 - f0, 4, 2));
  DeltaStringGrid->item(3, 2)->setText(Num(l1 - l0, 4, 2));
}

void TSpectrumDlg::MoveDeltaPoint(bool current, QPoint by) {
  // The keys do nothing while the mouse is dragging a band.
  if (dragging) return;
  const QRect picture(QPoint(0, 0), traceBitmap.size());
  if (!deltaByKeys) {
    deltaByKeys = true;
    deltaEnd->setEnabled(true);
    // The first key press puts both points at the bitmap's centre; for 250 by 200 that is (124,
    // 99), since QRect's centre rounds down over columns 0 to 249 and rows 0 to 199.
    originPoint = lastPoint = picture.center();
    SpecImage->band = true;
    ShowDeltaGrid();
  }
  auto held = [&](QPoint p) {
    // Each point is held to the bitmap's edges, so repeated presses stop at the border instead of
    // leaving the picture.
    return QPoint(std::clamp(p.x(), picture.left(), picture.right()), std::clamp(p.y(), picture.top(), picture.bottom()));
  };
  if (current) lastPoint = held(lastPoint + by);
  else originPoint = held(originPoint + by);
  SpecImage->bandFrom = originPoint;
  SpecImage->bandTo = lastPoint;
  SpecImage->update();
  UpdateDelta(lastPoint);
  // A reader on the trace hears the read-out as it changes.
  QStringList readout;
  for (int r = 1; r <= 3; ++r)
    readout << DeltaStringGrid->item(r, 0)->text() + ' ' + DeltaStringGrid->item(r, 1)->text() + ' ' +
                   DeltaStringGrid->item(0, 1)->text() + ' ' + DeltaStringGrid->item(r, 2)->text() + ' ' +
                   DeltaStringGrid->item(0, 2)->text();
  SpecImage->setAccessibleDescription(readout.join(QStringLiteral("; ")));
}

void TSpectrumDlg::EndDeltaByKeys() {
  // This does nothing when no key read-out is showing, so the mouse can call it on every press.
  if (!deltaByKeys) return;
  deltaByKeys = false;
  deltaEnd->setEnabled(false);
  SpecImage->band = false;
  SpecImage->update();
  SpecImage->setAccessibleDescription(QString());
  DeltaStringGrid->hide();
}

void TSpectrumDlg::SpecImageMouseDown(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The mouse takes the read-out over from the keys.
  EndDeltaByKeys();
  dragging = true;
  // The position is already in bitmap points, so it can go straight to the scale and to the band.
  originPoint = lastPoint = e->position().toPoint();
  SpecImage->bandFrom = SpecImage->bandTo = originPoint;
  SpecImage->band = true;
  ShowDeltaGrid();
}

void TSpectrumDlg::SpecImageMouseMove(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (dragging) {
    SpecImage->bandTo = p;
    SpecImage->update();
    UpdateDelta(p);
  }
  lastPoint = p;
}

void TSpectrumDlg::SpecImageMouseUp(QMouseEvent* e) {
  // Only the left button's release ends a drag; the band and grid show only while the button is
  // held.
  if (e->button() != Qt::LeftButton || !dragging) return;
  SpecImage->band = false;
  SpecImage->update();
  dragging = false;
  DeltaStringGrid->hide();
}

// ---------------------------------------------------------------------------------------------
// Logger file and printing

void TSpectrumDlg::SaveBtnClick() {
  // With no measured levels there is nothing to save: a log line is written and no dialog opens.
  if (!sweep.haveLevels) {
    link.Log(cv::Msg(msg::SpecNoSpectrums));
    return;
  }
  const QString path = chooseSaveFile();
  if (path.isEmpty()) return;
  // The window is brought back to the front after the file dialog, ahead of any error box.
  raise();
  activateWindow();
  // The native full path goes in error messages and the bare file name in the success log line.
  const std::string fullPath = B(QDir::toNativeSeparators(path));
  const std::string shortName = B(QFileInfo(path).fileName());

  const TSpectrumLogFile file =
      SpectrumLogFileOf(sweep, listSeparator, decimalSeparator, SpecDateString(), SpecTimeString());
  std::string error;
  TSpectrumLogFile::Result r = file.Save(path.toLocal8Bit().toStdString(), error);
  if (r != TSpectrumLogFile::Result::Saved) {
    int id = r == TSpectrumLogFile::Result::NotCreated ? msg::SpecCannotCreate : msg::SpecCannotWrite;
    // The message's path is cut to 310 characters.
    std::string text = cv::FormatStyled({.negativeZero = true}, cv::Msg(id), fullPath.substr(0, 310));
    link.Log(text);
    if (!error.empty()) link.Log(error);
    showError(M(msg::SpecErrorCaption), Q(text));
    return;
  }
  link.Log(cv::Msg(msg::SpecSaved) + shortName);
}

void TSpectrumDlg::PrintBtnClick() {
  // A cancelled print dialog prints nothing and logs nothing.
  if (!confirmPrint(*printer)) return;
  cv::PrintOutput job(*printer);
  QPainter p;
  // The page is drawn only if the job began; End is called either way, and its result decides the
  // failure text, which is empty on success.
  if (job.Begin(p)) DrawPrintedPage(p, job.Device());
  const std::string failed = cv::PrintFailureText(job, job.End(p));
  if (!failed.empty()) {
    link.Log(failed);
    showError(M(msg::SpecErrorCaption), Q(failed));
    return;
  }
  link.Log(cv::Msg(msg::SpecSentToPrint));
}

void TSpectrumDlg::DrawPrintedPage(QPainter& p, const QPaintDevice& page) {
  QFont labels("Arial");
  if (sweep.profile.printLabelPointSize > 0) labels.setPointSize(sweep.profile.printLabelPointSize);
  p.setFont(labels);
  const int pageWidth = page.width();
  const int h2 = page.height() / 2;
  // Printer units at high resolution: the trace fills the top half of the page, with margins of
  // 225 on the left, 125 on the right, 220 at the top and 40 above the middle.
  const int left = 225, top = 220, right = 125, gap = 40;
  p.drawImage(QRect(QPoint(left, top), QPoint(pageWidth - right, h2 - gap)), traceBitmap);

  // Six level labels share five steps from the bottom of the trace upward: label i stands at h2 -
  // gap - rowStep × i.
  const int rowStep = (h2 - (top + gap)) / 5;
  for (size_t i = 0; i < levelLabels.size() && i <= 5; ++i)
    p.drawText(left - 80, h2 - gap - rowStep * static_cast<int>(i) - 15 + p.fontMetrics().ascent(),
               levelLabels[i]->text());
  // One label alone has no column step; it stands at the left edge.
  const int columns = static_cast<int>(freqLabels.size());
  // For example, a page 4960 units wide with 11 labels gives (4960 - 350) / 10 = 461 between
  // labels.
  const int columnStep = columns > 1 ? (pageWidth - (left + right)) / (columns - 1) : 0;
  for (int j = 0; j < columns; ++j)
    p.drawText(columnStep * j + left - 20, h2 - gap + 50 + p.fontMetrics().ascent(), freqLabels[j]->text());

  QFont big("Arial");
  big.setPointSize(12);
  p.setFont(big);
  const int lineHeight = p.fontMetrics().height();
  // The text lines start three lines below the middle of the page.
  int y = h2 + 3 * lineHeight;
  auto line = [&](const std::string& text) {
    p.drawText(150, y + p.fontMetrics().ascent(), Q(text));
    y += lineHeight;
  };
  const cv::NumberStyle style{cv::ShownDecimalSeparator(), true};
  // The scale line uses traceScale, the values of the trace as it was drawn, not the fields as
  // they are now.
  line(cv::FormatStyled(style, cv::Msg(msg::SpecPrintScales), int64_t{traceScale.levelDiv},
                        int64_t{traceScale.mhzPerDiv}, double{traceScale.initialFreq}, double{traceScale.finalFreq},
                        int64_t{traceScale.refLevel}));
  // A line for the last measurement is printed only when its first status is not zero.
  if (sweep.meas.status1 != 0)
    line(cv::FormatStyled(style, cv::Msg(msg::SpecPrintLastMeas), std::string(sweep.meas.name), sweep.meas.status1,
                          sweep.meas.status2, double{sweep.meas.level}, B(UnitsLabel->text()),
                          double{sweep.currentFreq}));
  line(cv::FormatStyled(style, cv::Msg(msg::SpecPrintGenerated), info.versionText, SpecDateString(),
                        SpecTimeString()));
}

void TSpectrumDlg::PrintSetupBtnClick() { showPrinterSetup(); }

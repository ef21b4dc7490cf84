/*
 * Lets the user type the named texts a report prints, and load or save them as a signed text file.
 * The base dialog builds a fixed-size form around a table bound to model_, whose rows are keyed by
 * field name. A subclass fills the rows through FillFields, which calls AppendFields, and it picks
 * the file signature and the target its Done handler writes to. Load, Save and Done run the
 * subclass's handlers. Every read of the texts first commits the cell being typed, so a value
 * still in the editor is not lost.
 */
#include "AskMultiInfoDlg.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <map>
#include <QStyledItemDelegate>
#include <QTableView>

#include "DialogExit.h"
#include "FileDialogs.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "SkySheetQuery.h"
#include "SystemReason.h"
#include "Text1252.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9info;

constexpr int kClientWidth = 323, kClientHeight = 275;

std::string LocalPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

void ErrorBox(const std::string& text) { ShowBox(PrompterInForce(), text, Msg(m::ErrorCaption), MsgIcon::Error); }

// Tab and Backtab go from one text to the next: the field names cannot be edited, so a step onto
// one would swallow what the user types next.
class InfoTableView : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  // Only Tab and Backtab are handled here: the cursor moves one row down or up in the text column,
  // for example from row 0 to row 1. Past the first or last row, or with no current cell, the
  // invalid index makes the view ignore the key, so focus goes on to the next widget in the tab
  // order.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (action != MoveNext && action != MovePrevious) return QTableView::moveCursor(action, modifiers);
    const int row = currentIndex().row() + (action == MoveNext ? 1 : -1);
    if (!currentIndex().isValid() || row < 0 || row >= model()->rowCount()) return {};
    return model()->index(row, ReportInfoModel::TextColumn);
  }
};

// The text editor takes no more characters than the report prints; a longer text already there
// (from an earlier file) can still be shortened and is not cut by opening it.
class PrintedLengthDelegate : public QStyledItemDelegate {
 public:
  // limit_ refers to the dialog's printedLength_, not a copy, so a length stored there after the
  // delegate is made applies to every editor opened afterwards.
  PrintedLengthDelegate(const int& limit, QObject* parent) : QStyledItemDelegate(parent), limit_(limit) {}

  // Example: with a limit of 40 and a loaded text of 55 characters, the editor allows 55. The text
  // shows whole and can be shortened but not lengthened. With a limit of 0 or below no maximum is
  // set.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && limit_ > 0)
      line->setMaxLength(std::max<int>(limit_, int(index.data(Qt::EditRole).toString().size())));
    QStyledItemDelegate::setEditorData(editor, index);
  }

 private:
  const int& limit_;
};

}  // namespace

TDataLogAskMultiInfoDlg::TDataLogAskMultiInfoDlg(QWidget* owner, TXR9Equip& equipment)
    : QDialog(owner), equipment(&equipment), model_(this) {
  setObjectName("DataLogAskMultiInfoDlg");
  setWindowTitle(MsgQ(m::Caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // The geometry below is in pixels inside this 323 by 275 area: the table spans y 28 to 237 and
  // the buttons y 244 to 269.
  setFixedSize(kClientWidth, kClientHeight);
  // The form is laid out in pixels: its texts are sized in pixels too, so they fit at any DPI.
  QFont formFont = font();
  formFont.setPixelSize(11);
  setFont(formFont);
  // hinted names the widget and, for a non-zero message id, gives it the same text as tooltip and
  // status tip; 0 means no hint, as for the heading.
  auto hinted = [](QWidget* w, const char* name, int hintId) {
    w->setObjectName(name);
    if (hintId) {
      w->setToolTip(MsgQ(hintId));
      w->setStatusTip(MsgQ(hintId));
    }
  };
  auto bold = [](QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
  };

  Label1 = new QLabel(MsgQ(m::Heading), this);
  hinted(Label1, "Label1", 0);
  bold(Label1);
  Label1->setGeometry(8, 6, 306, 18);

  ValueListEditor = new InfoTableView(this);
  hinted(ValueListEditor, "ValueListEditor", m::EditorHint);
  ValueListEditor->setModel(&model_);
  // Reuses the hint text set just above, so hinted must run before this line.
  ValueListEditor->setAccessibleName(ValueListEditor->toolTip());
  ValueListEditor->setGeometry(8, 28, 306, 209);
  ValueListEditor->verticalHeader()->hide();
  // Each row is one text line plus 6 pixels high, measured with the 11-pixel font set on the
  // dialog.
  ValueListEditor->verticalHeader()->setDefaultSectionSize(ValueListEditor->fontMetrics().height() + 6);
  ValueListEditor->setWordWrap(false);
  ValueListEditor->horizontalHeader()->setHighlightSections(false);
  ValueListEditor->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ValueListEditor->horizontalHeader()->setStretchLastSection(true);
  ValueListEditor->setColumnWidth(ReportInfoModel::FieldColumn, 150);
  ValueListEditor->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any way of reaching a cell, typing included, opens its editor, so the user types straight into
  // the texts.
  ValueListEditor->setEditTriggers(QAbstractItemView::AllEditTriggers);
  ValueListEditor->setTabKeyNavigation(true);
  // The delegate is parented to the table and limits the editors of both columns' cells through
  // the same reference.
  ValueListEditor->setItemDelegate(new PrintedLengthDelegate(printedLength_, ValueListEditor));

  // The member-function pointer is called on each click, after construction has finished. So
  // although the connection is made in the base constructor, the finished object's override runs.
  auto button = [&](QPushButton*& b, const char* name, int captionId, int hintId, int left, int width,
                    void (TDataLogAskMultiInfoDlg::*handler)()) {
    b = new QPushButton(MsgQ(captionId), this);
    hinted(b, name, hintId);
    bold(b);
    // With auto-default off no button becomes the dialog's default, so Return pressed while typing
    // in a cell does not click Load, Save or Done.
    b->setAutoDefault(false);
    b->setGeometry(left, 244, width, 25);
    // Virtual: each subclass's own handler runs.
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  button(LoadBtn, "LoadBtn", m::LoadCaption, m::LoadHint, 8, 108, &TDataLogAskMultiInfoDlg::LoadBtnClick);
  button(SaveBtn, "SaveBtn", m::SaveCaption, m::SaveHint, 120, 98, &TDataLogAskMultiInfoDlg::SaveBtnClick);
  button(DoneBtn, "DoneBtn", m::DoneCaption, m::DoneHint, 222, 92, &TDataLogAskMultiInfoDlg::DoneBtnClick);
  // Table, Load, Save, Done: a Tab past the table's last row lands on Load.
  setTabOrder(ValueListEditor, LoadBtn);
  setTabOrder(LoadBtn, SaveBtn);
  setTabOrder(SaveBtn, DoneBtn);
}

// The base only closes with accept; the subclasses' overrides copy the texts out first and then
// call this.
void TDataLogAskMultiInfoDlg::DoneBtnClick() { accept(); }

// Appends one row per name, after any rows already present, then fits the field column to the
// shown names and opens the first text for typing.
void TDataLogAskMultiInfoDlg::AppendFields(const std::vector<std::string>& names) {
  model_.Change([&names](ReportInfoRows& rows) {
    for (const std::string& n : names) rows.Append(n);
  });
  // The field column takes its widest name whole, leaving the texts two fifths of the table.
  int widest = 0;
  const QFontMetrics fm(ValueListEditor->font());
  // Widths are measured on the shown names, converted from Windows-1252, not on the file keys.
  for (const std::string& n : names) widest = std::max(widest, fm.horizontalAdvance(From1252(model_.ShownName(n))));
  const int margins = 2 * (ValueListEditor->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ValueListEditor) + 1) + 2;
  const int most = std::max(150, ValueListEditor->width() * 3 / 5);
  // Example: a widest name of 120 pixels with margins of 8 gives 128, raised to the 150 floor.
  // With the 306-pixel table the ceiling is 306 * 3 / 5 = 183, so a 200-pixel name is held to 183.
  ValueListEditor->setColumnWidth(ReportInfoModel::FieldColumn, std::clamp(widest + margins, 150, most));
  EditFirstText();
}

// With no rows nothing is selected. Before the dialog is visible only the current cell is set, and
// showEvent opens its editor once shown.
void TDataLogAskMultiInfoDlg::EditFirstText() {
  if (model_.rowCount() == 0) return;
  const QModelIndex first = model_.index(0, ReportInfoModel::TextColumn);
  ValueListEditor->setCurrentIndex(first);
  if (ValueListEditor->isVisible()) ValueListEditor->edit(first);
}

void TDataLogAskMultiInfoDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QModelIndex current = ValueListEditor->currentIndex();
  // Skips a cell whose editor is already open, as when EditFirstText ran while the dialog was
  // visible.
  if (current.isValid() && !ValueListEditor->indexWidget(current)) ValueListEditor->edit(current);
}

void TDataLogAskMultiInfoDlg::CommitEdit() { CommitCellBeingTyped(*ValueListEditor); }

// The open editor is committed first, so the text read is the one on screen, not an older model
// value.
std::string TDataLogAskMultiInfoDlg::FieldText(const std::string& name) {
  CommitEdit();
  return model_.Rows().TextOf(name);
}

void TDataLogAskMultiInfoDlg::LoadInfoFile(const std::string& signature, int notInfoTextId) {
  FileDialogRequest request;
  request.filter = MsgQ(m::TextFilter);
  request.initialDir = QDir::currentPath();
  const QString path = OpenFileDialog(this, request);
  if (path.isEmpty()) return;
  CommitEdit();  // the text being typed is one the file may lack
  // The file loads into a copy of the rows, and the model takes it only on Ok. A file that cannot
  // be opened or lacks the signature leaves the shown texts as they were.
  ReportInfoRows rows = model_.Rows();
  switch (rows.Load(LocalPath(path), signature)) {
    case ReportInfoRows::Loaded::NotOpened:
      ErrorBox(Msg(m::CannotOpen));
      return;
    case ReportInfoRows::Loaded::NoSignature:
      ErrorBox(Msg(notInfoTextId));
      return;
    case ReportInfoRows::Loaded::Ok: {
      model_.Change([&rows](ReportInfoRows& shown) { shown = std::move(rows); });
      EditFirstText();
      // Gathers the keys of texts longer than printedLength_, each after a newline: keys A and B
      // give "\nA\nB", and substr(1) turns that into "A\nB". There is no warning when
      // printedLength_ is 0 or below.
      std::string longer;
      for (const InfoRow& r : model_.Rows().Rows())
        if (printedLength_ > 0 && r.text.size() > size_t(printedLength_)) longer += "\n" + r.key;
      if (!longer.empty())
        ShowBox(PrompterInForce(), Format(Msg(m::LongerThanPrinted), printedLength_, longer.substr(1)),
                Msg(m::WarningCaption), MsgIcon::Warning);
      return;
    }
  }
}

void TDataLogAskMultiInfoDlg::SaveInfoFile(const std::string& signature, const std::string& notice) {
  FileDialogRequest request;
  request.filter = MsgQ(m::TextFilter);
  request.defaultExt = "txt";
  request.initialDir = QDir::currentPath();
  const QString path = SaveFileDialog(this, request);
  // Cancelling the file dialog returns before anything is committed or written.
  if (path.isEmpty()) return;
  CommitEdit();
  std::string why;
  // The system reason is added on its own line only when Save filled why.
  if (model_.Rows().Save(LocalPath(path), signature, notice, &why) != SaveResult::Saved)
    ErrorBox(Format(Msg(m::NotSaved), LocalPath(path)) + (why.empty() ? "" : "\n" + SystemReason(why)));
}

// ---- The generic report's three texts ----

TDataLogAskMultiInfoCvToolsDlg::TDataLogAskMultiInfoCvToolsDlg(QWidget* owner, TXR9Equip& equipment,
                                                               std::array<std::string, 3>* target)
    : TDataLogAskMultiInfoDlg(owner, equipment),
      target_(target),
      fields_{Msg(m::Identification), Msg(m::Address), Msg(m::Observations)} {
  // The file's keys stay English; the dialog names them as the report's headings do.
  namespace r = cv::msg::xr9rep;
  // Maps each file key, the message text in fields_, to the report heading shown in the field
  // column.
  Model().SetShownNames({{fields_[0], Msg(r::HeadIdentification)},
                         {fields_[1], Msg(r::HeadAddress)},
                         {fields_[2], Msg(r::HeadObs)}});
}

void TDataLogAskMultiInfoCvToolsDlg::FillFields() { AppendFields(fields_); }

void TDataLogAskMultiInfoCvToolsDlg::LoadBtnClick() { LoadInfoFile(kCvToolsInfoSignature, m::NotReportFile); }

void TDataLogAskMultiInfoCvToolsDlg::SaveBtnClick() {
  SaveInfoFile(kCvToolsInfoSignature, ";" + Msg(m::DoNotModify));
}

// Copies the texts into target_ in fields_ order through FieldText, so the cell being typed
// counts. With no target the dialog only closes.
void TDataLogAskMultiInfoCvToolsDlg::DoneBtnClick() {
  if (target_)
    for (size_t i = 0; i < fields_.size(); ++i) (*target_)[i] = FieldText(fields_[i]);
  TDataLogAskMultiInfoDlg::DoneBtnClick();
}

// ---- The SKY certificate's twelve texts ----

TDataLogAskMultiInfoSkyDlg::TDataLogAskMultiInfoSkyDlg(QWidget* owner, TXR9Equip& equipment, SkySheetQuery* target)
    : TDataLogAskMultiInfoDlg(owner, equipment), target_(target) {
  // Set before any editor opens: the delegate reads it through its reference, and loading warns
  // against it.
  SetPrintedLength(int(kSkyInfoPrinted));
  std::map<std::string, std::string> shown;
  for (size_t i = 0; i < FieldNames().size(); ++i)
    shown[FieldNames()[i]] = Msg(cv::msg::xr9rep::SkyFieldFirst + int(i));
  Model().SetShownNames(std::move(shown));
}

// Built once on first call, so the returned reference stays valid. Its order fixes both the row
// order and the numbering SetInfoText receives.
const std::vector<std::string>& TDataLogAskMultiInfoSkyDlg::FieldNames() {
  // Keys of the information file: kept as the files have always spelt them.
  static const std::vector<std::string> names = {
      "Analogue Transmitter", "Analogue Channel 5 Transmitter", "Digital Transmitter",   "FM Transmitter",
      "DAB Transmitter",      "Satellite Position One",         "Satellite Position Two", "Project Enginneer",
      "Site Address",         "Date",                           "Engineers Name",        "On Behalf Of"};
  return names;
}

void TDataLogAskMultiInfoSkyDlg::FillFields() { AppendFields(FieldNames()); }

void TDataLogAskMultiInfoSkyDlg::LoadBtnClick() { LoadInfoFile(kSkyInfoSignature, m::NotCertificateFile); }

void TDataLogAskMultiInfoSkyDlg::SaveBtnClick() { SaveInfoFile(kSkyInfoSignature, ";Do not modify this file manually"); }

void TDataLogAskMultiInfoSkyDlg::DoneBtnClick() {
  if (target_)
    for (int n = 1; n <= kSkyInfoTexts; ++n) target_->SetInfoText(n, FieldText(FieldNames()[size_t(n - 1)]));
  TDataLogAskMultiInfoDlg::DoneBtnClick();
}

}  // namespace cv::xr9

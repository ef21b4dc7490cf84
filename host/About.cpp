/*
 * Builds the About box and the link label it holds. The box is frameless and stays on top, shows
 * the logo, product name, version, notice, a remote-control line and the link, and takes all its
 * texts from the message table in ApplyTexts, which runs again on each language change. The global
 * AboutBox points at the first box built and is cleared when that box is destroyed. The link label
 * turns blue while the pointer is over it or it has the focus. A left click released inside it, or
 * its action's keys, opens the address outside the program.
 */
#include "About.h"

#include <QAction>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Help.h"
#include "KeyRoads.h"
#include "LogoImage.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNames.h"

// Set by the first TAboutBox built and cleared only by that box's destructor; null before and
// after.
TAboutBox* AboutBox = nullptr;

TLinkLabel::TLinkLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent), address_(address), open_(new QAction(this)) {
  SetColour(Qt::black);
  // The three keys belong to the open action, whose trigger opens the same address a click does.
  open_->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Space)});
  connect(open_, &QAction::triggered, this, [this] { cv::OpenUrlExternally(QUrl(address_)); });
}

void TLinkLabel::SetOpenText(const QString& text) {
  open_->setText(text);
  cv::ActionRoads(this, {open_}, open_);
}

void TLinkLabel::SetColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  SetColour(Qt::blue);
  setCursor(Qt::PointingHandCursor);
  QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
  hovered_ = false;
  // Focus shows as hover does, so the label turns black only once it has neither.
  if (!hasFocus()) SetColour(Qt::black);
  unsetCursor();
  QLabel::leaveEvent(event);
}

// The keyboard's focus shows as the pointer over it does: the address Return opens.
void TLinkLabel::focusInEvent(QFocusEvent* event) {
  SetColour(Qt::blue);
  QLabel::focusInEvent(event);
}

void TLinkLabel::focusOutEvent(QFocusEvent* event) {
  // Mirrors leaveEvent: the pointer still over the label keeps it blue after the focus leaves.
  if (!hovered_) SetColour(Qt::black);
  QLabel::focusOutEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Only a release inside the label opens the address: a press dragged off it and released outside
  // opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    cv::OpenUrlExternally(QUrl(address_));
  QLabel::mouseReleaseEvent(event);
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("AboutBox");
  auto* frame = new QFrame(this);
  // The box's edge, drawn for the eye: a reader meets what it holds as the box's own.
  cv::Decoration(*frame);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  auto* v = new QVBoxLayout(frame);

  ProgramIcon = new QLabel(frame);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setPixmap(BuiltInLogo(96, 40));
  ProductName = new QLabel(frame);
  ProductName->setObjectName("ProductName");
  QFont big = ProductName->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  ProductName->setFont(big);
  Version = new QLabel(frame);
  Version->setObjectName("Version");
  Copyright = new QLabel(frame);
  Copyright->setObjectName("Copyright");
  Label1 = new QLabel(frame);
  Label1->setObjectName("Label1");
  LinkLabel = new TLinkLabel(QString::fromLatin1(kWebAddress), frame);
  LinkLabel->setObjectName("LinkLabel");
  OKButton = new QPushButton(frame);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(ProgramIcon);
  auto* names = new QVBoxLayout;
  names->addWidget(ProductName);
  names->addWidget(Version);
  top->addLayout(names);
  top->addStretch();
  v->addLayout(top);
  v->addWidget(Label1);
  v->addWidget(Copyright);
  v->addWidget(LinkLabel);
  v->addWidget(OKButton, 0, Qt::AlignHCenter);
  ApplyTexts();
  // The size is fixed before centring because the move uses rect(): a 360 by 240 box moves to half
  // of that from the screen's centre.
  setFixedSize(360, 240);
  // With no primary screen the box stays where Qt places it.
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  // A second box never replaces the first in the global.
  if (!AboutBox) AboutBox = this;
}

void TAboutBox::ApplyTexts() {
  ProductName->setText(cv::MsgQ(cv::msg::HostCaption));
  // The box has no title bar: a reader names it by the product name it shows.
  setAccessibleName(ProductName->text());
  ProgramIcon->setAccessibleName(cv::MsgQ(cv::msg::logger::DlLogoName));
  Version->setText(cv::MsgQ(cv::msg::SplashVersion));
  Copyright->setText(cv::MsgQ(cv::msg::MakerNotice));
  Label1->setText(cv::MsgQ(cv::msg::RemoteControl));
  OKButton->setText(cv::MsgQ(cv::msg::OkCaption));
  LinkLabel->SetOpenText(cv::MsgQ(cv::msg::OpenWebAddress));
}

void TAboutBox::changeEvent(QEvent* event) {
  // Every text is set again, so a language switched while the box is open shows at once.
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
  QDialog::changeEvent(event);
}

TAboutBox::~TAboutBox() {
  // Only the box the global names clears it, so destroying a later box leaves the first one's
  // pointer in place.
  if (AboutBox == this) AboutBox = nullptr;
}

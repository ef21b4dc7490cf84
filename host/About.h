#pragma once
// The About box: product name, version, the maker's notice and a link to the maker's web address.
#include <QDialog>
#include <QLabel>

class QAction;

// The maker's web address, opened by a click, by Return, Enter or Space while it has the focus,
// and by a screen reader's press.
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  TLinkLabel(const QString& address, QWidget* parent = nullptr);
  const QString& Address() const { return address_; }
  // The opening's name, as a reader hears it and the tip tells its key.
  void SetOpenText(const QString& text);
  QAction* Open() const { return open_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetColour(const QColor& colour);
  QString address_;
  QAction* open_;
  bool hovered_ = false;
};

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kWebAddress = "https://cvtools.example.org/";

  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QLabel* Label1;
  TLinkLabel* LinkLabel;
  class QPushButton* OKButton;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ApplyTexts();
};

// The About box of the running program (created once at start-up).
extern TAboutBox* AboutBox;

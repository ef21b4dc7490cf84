#pragma once
// The observations question a report writer asks after a table: free text saved to the
// observations file "ReportObsXR9.TMP" in the equipment object's start directory, or, when that
// folder takes no file, in the program's private folder as a working file. The rules
// (DataLoggerObservations) are apart from the form, so writers' tests answer without a screen.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace cv::xr9 {

class TXR9Equip;

inline constexpr const char* kObservationsFile = "ReportObsXR9.TMP";

class DataLoggerObservations {
 public:
  explicit DataLoggerObservations(std::string startDir) : startDir_(std::move(startDir)) {}
  // The file in the start directory.
  std::string Path() const;
  // Where the last Done saved the observations (the start directory's file or the private
  // folder's); empty when none are saved.
  const std::string& SavedPath() const { return savedPath_; }
  // Removes the observations file at `path`: true when none is left, otherwise false with the
  // system's reason in *why.
  static bool RemoveFile(const std::string& path, std::string* why = nullptr);
  // No observations: the file is deleted, and its private folder's copy.
  void NoObservations();
  // Lines of the memo (as Windows-1252): saved with CR LF endings when there is at least one, in
  // the start directory or else in the private folder; otherwise as NoObservations. A file that
  // neither place takes is as NoObservations (no earlier answer's file stays) and is told in a box
  // that asks whether the report goes on without them: No keeps the question open so that the
  // typed text is not lost. True when the question may close.
  bool Done(const std::vector<std::string>& lines);
  bool HasObservations() const { return hasObservations_; }
  // The lines of a memo text: none for an empty text, a last line feed ends the last line.
  static std::vector<std::string> MemoLines(const std::string& text);

 private:
  std::string startDir_;
  std::string savedPath_;
  bool hasObservations_ = false;
};

class TDataLoggerAskObsDlg : public QDialog {
 public:
  TDataLoggerAskObsDlg(QWidget* owner, TXR9Equip& equipment);
  void SetPrompt(const QString& text);
  bool HasObservations() const { return rules_.HasObservations(); }
  DataLoggerObservations& Rules() { return rules_; }

  void NoObsBtnClick();
  void DoneBtnClick();

 private:
  // Esc and the close box: with typed text, the question whether to save it first (Yes as DONE,
  // No as NO OBSERVATIONS, Cancel back to the text); without, as NO OBSERVATIONS.
  void LeaveAsking();

  DataLoggerObservations rules_;
  QLabel* LabelObs = nullptr;
  QPlainTextEdit* ObsMemo = nullptr;
  QPushButton* NoObsBtn = nullptr;
  QPushButton* DoneBtn = nullptr;
};

}  // namespace cv::xr9

#pragma once
// The data logger's work behind its dialog: receiving the memory and test-point names, the
// wanted lists and the download of the values, through the equipment's command layer. Plain
// C++: the dialog shows its progress through TDataLoggerView.
#include <memory>
#include <string>
#include <vector>

#include "LoggerRecords.h"
#include "ReplyForm.h"
#include "ReplyUse.h"

class TCv3Equip;

namespace cv::logger {

// What the download shows while it runs; the dialog implements it.
class TDataLoggerView {
 public:
  virtual ~TDataLoggerView() = default;
  virtual void ShowMemoryNumber(int number) = 0;
  virtual void ShowTPNumber(int number) = 0;
  virtual void SetGauge(int percent) = 0;
  // The dialog repaints itself before each step, so the labels and gauge show.
  virtual void Repaint() = 0;
  // The reads' one pump of the message loop per memory or test point (the names) and per test
  // point (the download): where a Cancel is seen.
  virtual void PumpMessages() = 0;
  // What the line did to the transfer that just ended (cv::reply::LineSpoils), shown in the form
  // until the next one; empty after a clean one.
  virtual void ShowLineNote(const std::string& /*line*/) {}
};

class TDataLogger {
 public:
  TDataLogger(TCv3Equip& equipment, TDataLoggerView& view, const TLoggerFamily& family = Corvane3LoggerFamily());

  const TLoggerFamily& Family() const { return family; }
  // Whether this meter's time stamps are read (its firmware version, or always).
  bool ReadsTimeStamps() const;

  bool ReadMemories();
  bool ReadTPs();
  // Both reads; the names-received flag follows. A read that fails or is stopped (Cancel, seen
  // once per memory and test point) leaves the tables, ticks, typed names and version as they
  // were, and a failed one names what did not come. The dialog handles lists and boxes.
  bool ReadNames();
  // The last read or download ended on Cancel.
  bool Stopped() const { return cancel; }

  // The wanted lists from the selected flags and the radio groups; each returns its count.
  int CountSelectedTPs();
  int CountSelectedMemories();
  bool IsTPSelected(int number) const;      // 1-based
  bool IsMemorySelected(int number) const;  // 1-based
  // The first line after `line` whose test point is wanted, else the first from the top up to and
  // including `line`, else -1.
  int NextSelectedTP(int line) const;
  void UnselectTPs();
  void UnselectMemories();

  // A new, empty download for the wanted lists, which ReadData fills; false when it cannot be
  // allocated. The last whole download stays until ReadData ends with Done.
  bool AllocDataTable();
  enum class DataResult { Done, Failed, Stopped };
  DataResult ReadData();
  void Cancel() { cancel = true; }

  MemoryTable memories;
  TPTable testPoints;
  float version = 0;
  bool namesReceived = false;
  bool allTPs = false;       // radio group "Test Points" on "All"
  bool allMemories = false;  // radio group "Memories" on "All"
  std::vector<int> wantedTPs, wantedMemories;
  std::shared_ptr<TLoggerDownload> download;  // the last whole download; empty before the first
  // What the last failed read did not get (1-based; 0 when that read did not get that far).
  int failedMemory = 0, failedTP = 0;
  // Why the value that failed Receive Data is no value: out of the meter's form, how (empty:
  // nothing came).
  std::string failedWhy;
  char decimalSeparator = ' ';
  char listSeparator = ' ';

 private:
  void Step(int& count);
  bool Query(const char* format, int a, int b, std::string& reply);
  // The same, for a value the logger keeps, asked for again while the reply comes out of the form
  // `fault` checks. False when nothing came, or (failedWhy set, the reply logged) when it stayed
  // out of form. A reply in form that `doubt` finds doubtful is taken only when it comes alike at
  // every ask; one in form is verified by the line's evidence (cv::reply::AskValue), `retake`
  // keeping the meter's reply should the transfer's confirmation find it held otherwise.
  bool QueryInForm(const char* format, int a, int b, const std::function<std::string(const std::string&)>& fault,
                   std::string& reply, const std::function<std::string(const std::string&)>& doubt,
                   const std::function<bool(const std::string&)>& retake);
  // A transfer's values taken at one ask, asked again when it met doubt (cv::reply::Transfer):
  // false, failedWhy set and logged, when one did not come alike.
  bool Confirmed(cv::reply::Transfer& transfer);
  // A selection flag of "*?DSM" or "*?DST", n the memory or test point (AskStatusReply).
  bool QueryStatus(const char* format, int n, std::string& reply);
  // What the asks brought: the reply, true when it is to be read. A doubtful reply taken because
  // it came alike at every ask is said in the log with the last query, and `reading` when given.
  bool Taken(const cv::reply::FormedReply& got, std::string& reply, const std::string& reading = {});
  // A transfer's end: what the line spoiled over it, in the log and the form.
  void TellSpoils(const cv::reply::LineSpoils& spoils);
  void Log(int id) const;

  std::shared_ptr<TLoggerDownload> pending;  // the download being read

  TCv3Equip& equipment;
  TDataLoggerView& view;
  const TLoggerFamily& family;
  bool cancel = false;
  std::string lastQuery;  // the query Query last sent
};

}  // namespace cv::logger

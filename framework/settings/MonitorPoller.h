#pragma once
// The monitor's side of the instrument: the reply decoders of its queries, one polling cycle,
// and the retuning, channel, measure-type and standard commands. No widget here; TMonitorDlg
// shows what it reads.
#include <functional>
#include <string>
#include <vector>

#include "MonitorProfile.h"
#include "ReplyForm.h"
#include "SettingsLink.h"

namespace cv::settings {

struct MonitorMeasurement {
  std::string value;       // level or BER text, or "- - -"
  char measureType = 0;    // '0'..'7'
  char units = '5';        // '0' dBuV, '1' dBmV, '2' dBm, '3' dB, '5' none
  float mhz = 0.0f;
  char band = 'T';
  std::string channel;     // name, " (", plan name, ") "
  int standard = 0;        // index of the standard table
};

// The active plan ("*?SC" answered "*SC") and channel ("*?CH" answered "*CH") as every family's
// monitor, channel step and channel identifier read them: two hexadecimal digits of either case,
// or the meter's "!!" for none, five characters in all. Why `reply` is not that; empty when it is.
std::string ActiveNumberFault(const std::string& echo, const std::string& reply);

// Decoders of replies already checked against their form (the poller asks again for one that
// is not).
std::string LevelText(const std::string& reply);  // "*LV" qualifier sign hhh
std::string BerText(const std::string& reply);    // "*LV" qualifier sign hhh (the BER word)
float FrequencyOf(char band, unsigned word);
// The measure type's name; `units` gets its units code.
std::string MeasureName(char type, char& units);
std::string UnitsName(char units);
// The CORVANE-3's answers of DefaultMonitorProfile().
std::string StdCode(int index);
int StdIndex(const std::string& code);
std::string FrequencyText(float mhz);
bool FrequencyAllowed(double mhz, int modelVariant);
double SteppedFrequency(double mhz, bool up);
// The channel a channel step selects among `count`, or -1 when there are none. A channel at or
// beyond the count goes to the first (up) or the last (down).
int SteppedChannel(int channel, int count, bool up);
// The lines of the display memo.
std::vector<std::string> DisplayLines(const MonitorMeasurement& record, bool channelMode,
                                      const MonitorProfile& profile = DefaultMonitorProfile());

// Why a cycle brought no reading to the display.
enum class ReadingFault {
  None,       // the reading came and is shown
  NoAnswer,   // a query got nothing back: the equipment is silent or gone
  Refused,    // the equipment refused a query
  BadAnswer,  // a reply unlike its query's, or a channel lookup the equipment could not answer
  // The reading came, but in channel mode the equipment has no active plan to name a channel
  // from: the reading is shown, with this said where a fault is told.
  NoActivePlan,
};

// The display after a cycle that brought no reading: the fault's text where the live display
// has its empty first line, then what `last` measured with its figure and units left blank, so
// that no value stands there that the equipment did not just give. `last` null: nothing was read
// yet, and the fault's text stands alone. The next reading shows the live lines again.
std::vector<std::string> NoReadingLines(ReadingFault fault, const MonitorMeasurement* last, bool channelMode,
                                        const MonitorProfile& profile = DefaultMonitorProfile());

class TMonitorPoller {
 public:
  // Why a reply is out of the meter's form (cv::reply::FormFault), empty when it is in form.
  using Check = std::function<std::string(const std::string& reply)>;
  explicit TMonitorPoller(Link link, const MonitorProfile& profile = DefaultMonitorProfile());

  const MonitorProfile& Profile() const { return *profile; }

  bool ReceiveSystem(int& index);
  bool ReceiveMeasureType(char& type);
  bool ReceiveLevel(std::string& value);
  bool ReceiveBer(std::string& value);
  bool ReceiveFrequency(float& mhz, char& band);
  bool ReceiveTuningMode();
  bool ReceiveChannel(std::string& channel);
  // One cycle's queries; true when the record is to be shown (Fault() NoActivePlan: without its
  // channel). Otherwise Fault() tells why it is not. The log gets one line when the equipment
  // stops answering and one when it answers again, not a warning for every silent cycle.
  bool Cycle(MonitorMeasurement& record);
  ReadingFault Fault() const { return fault; }
  void CountTxError();

  // The edit's text tuned; false when nothing valid was tuned. `refused`: the text was no
  // frequency the instrument takes (the edit is to be emptied).
  bool SendFrequency(const std::string& text, bool* refused);
  // One frequency step from the edit's text.
  void StepFrequency(const std::string& text, bool up);
  // To tuning by channel when tuned by frequency.
  void ToChannelMode();
  void StepChannel(bool up);
  void SelectMeasure(int index);
  void SelectStandard(int index);

  bool channelMode = false;

 private:
  // Queries; false (counted) when nothing came.
  bool Ask(const std::string& command, std::string& reply);
  // Queries, asking again for a reply out of its form (and one `doubt` finds doubtful, see
  // cv::reply::AskInForm); one that stays so is logged with `badId` (LogBad) and fails. Nothing
  // of it is read. A doubtful reply taken because it came alike is said (saidAlike).
  bool AskInForm(const std::string& command, const Check& check, int badId, std::string& reply,
                 const Check& doubt = {});
  // A lookup of the channel: the meter's answer found something, or "!!", or stayed out of form.
  enum class Lookup { Found, None, NoAnswer, Garbled };
  Lookup AskLookup(const std::string& command, const Check& check, std::string& reply);
  // Logs `id` and the reply as a second line, once until a cycle is answered right.
  void LogBad(int id, const std::string& reply);
  // The same, every time.
  void LogLines(int id, const std::string& reply);
  // The fault of an exchange that failed: the equipment's refusal told apart from its silence.
  ReadingFault ExchangeFault() const;
  bool ReadCycle(MonitorMeasurement& record);
  Link link;
  const MonitorProfile* profile;
  ReadingFault fault = ReadingFault::None;
  bool silent = false;  // the last cycle got no answer, which the log has said
  bool noActivePlan = false;  // the channel lookup found the equipment without an active plan
  bool noActivePlanTold = false;  // ... in the cycle before too, which the log has said
  bool warned = false;  // refusals counted up to a warning, which the log has said
  bool badTold = false;  // a bad answer the log has said since the last cycle answered right
  // The query and reply of the last doubtful reply taken because it came alike, which the log has
  // said: a meter that writes it so at every cycle is said once, not at every poll.
  std::string saidAlike;
};

}  // namespace cv::settings

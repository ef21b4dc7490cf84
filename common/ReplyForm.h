#pragma once
// A reply is taken only in the form the meter writes it: its exact length, hexadecimal digits
// where the protocol has them, its separators and lists, nothing after its end. A line that
// doubles, drops or garbles a byte gives a reply out of form, which is asked again; one that
// stays out of form is told, naming the record, and nothing decoded from it is used. Every
// reader of every family checks its replies here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cv::reply {

// How often a reply out of form is asked again before the transfer tells it.
constexpr int kFormRetries = 2;
// The same, for a value a transfer keeps or reads back (cv::reply::AskValue): only misses that
// differ spend it beyond kFormRetries, so it is the line's own evidence that asks for more, a
// clean line still asks once, and a reply wrong the same way at every ask is told as before. At 0.3 % doubled and 0.3 % dropped bytes each way about a
// quarter of a record's asks come back out of form; taking p = 0.3 to spare, a value is told
// only after 16 misses before two asks in form, with a chance of p^16 (1 + 16 (1 - p)) = 5e-8,
// about 1 in 2,000 over a download of 10,000 values, where three asks fail one value in 40.
// A line that brings nothing in form is still told after 16 exchanges, about a second at
// 19200 baud; a silent meter is told by the silence wait as before, never asked again.
constexpr int kDoubtRetries = 15;

// A reply's form as a pattern, one character for each of the reply's: 'x' a hexadecimal digit,
// '.' any byte, every other character itself; '|' stands for no character and parts two fields
// that meet. Why `reply` is not in that form, in words for the person ("43 characters where the
// meter writes 42"); empty when it is. A run of 'x' is a field: `fieldNames` names them in order
// (a field without a name is told by its characters).
std::string FormFault(std::string_view reply, std::string_view pattern,
                      const std::vector<std::string>& fieldNames = {});

// The list the meter may write after a reply's fixed part: nothing, or up to `maxItems` items,
// each `separator` and 1..`maxWidth` bytes that are no separator. Why `rest` is not such a list;
// empty when it is. `from` is the position of `rest` in the reply, for the words.
std::string ListFault(std::string_view rest, size_t from, char separator, int maxItems, size_t maxWidth);

// A reply of which only the first characters are read (a reply cut after a position, a character
// read at a position): `pattern` (as FormFault's) for them, whatever the meter writes after them
// unread and unchecked. Why `reply` is not in that form;
// empty when it is.
std::string LeadFault(std::string_view reply, std::string_view pattern,
                      const std::vector<std::string>& fieldNames = {});

// A hexadecimal number as "%X" reads it from the reply's character `from` on: blanks before it,
// then 1 to `maxDigits` digits of either case, running to the reply's end (a byte after it is
// no byte of the number). Why `reply` holds no such number there; empty when it does.
std::string HexNumberFault(std::string_view reply, size_t from, size_t maxDigits = 8);

// The forms of the replies the monitor and the spectrum both read: "*LV", two status bytes and
// three hex digits; "*FR", the band and four hex digits.
inline constexpr const char* kLevelReplyForm = "*LV..xxx";
inline constexpr const char* kFrequencyReplyForm = "*FR.xxxx";
// "*?LV" of the monitor and the spectrum: kLevelReplyForm, or the meter's "no measurement", a
// '!' flag, after which nothing is read ("*LV!!" is as whole as "*LV!?000").
std::string LevelReplyFault(std::string_view reply);
// "*?SY" of every family's monitor and spectrum: "*SY" and the standard's two characters, read
// from a reply cut after them; a meter may write a mode digit after them, which only the C/N
// measure of the spectrum looks at.
std::string SystemReplyFault(std::string_view reply);
// Whether the standard's two characters of a "*?SY" reply in form may be a byte fault's: a
// doubled 'Y' or a dropped digit moves another character of the reply into them. With `codes`
// (the family's standards), a code none of them is; without, characters that are no
// hexadecimal digits, as every standard's code is. Why, in words; empty when not in doubt.
std::string SystemReplyDoubt(std::string_view reply, const std::vector<std::string>& codes = {});

// A flag read as one character at `at` of a reply of free length, which the meter writes as one
// of `values` ("01" unless said). Whether the character read may be a byte fault's (a doubled
// letter before it, a dropped flag that lets the meter's next character in): why, in words;
// empty when it is one of the values.
std::string FlagDoubt(std::string_view reply, size_t at, std::string_view values = "01");

// A register read's reply ("*?I20A0", the address and the byte count in its last three
// hexadecimal digits), in every family's tools (the configuration's option records, the tuner
// probe, the logger sheets' serial number, the MPEG table register): "*I2" and two hexadecimal
// digits a byte asked for, either case. Every register read upper-cases the reply and cuts it
// after those digits: what follows them is not read, nor checked. Why `reply` is not in that
// form; empty when it is.
unsigned RegisterByteCount(std::string_view query);
std::string RegisterReplyFault(std::string_view query, std::string_view reply);
// For a register read whose value selects or switches something (the MPEG table, the DAB lock):
// whether a reply in form may be a byte fault's. A doubled byte of the echo or of the digits
// moves another digit into the place read and leaves the reply longer than its digits, as a
// meter that writes more after them does. Why, in words; empty when it ends with its digits.
std::string RegisterReplyDoubt(std::string_view query, std::string_view reply);

// The words of the single faults, for a reader that checks its form itself.
std::string LengthFault(size_t got, size_t written);
std::string AtLeastFault(size_t got, size_t needed);
std::string UnreadableFault(const std::string& field, std::string_view text);

// What came of asking until a reply was in form.
struct FormedReply {
  bool answered = false;  // the last ask brought a reply line
  std::string reply;      // the last reply line (what came, when unanswered)
  std::string fault;      // why the last reply is out of form; empty: in form, or unanswered
  int asked = 0;          // how many times it was asked
  // A doubtful reply taken because every ask brought it alike (the doubt overload): why it was in
  // doubt. Empty when the reply was beyond doubt or not taken.
  std::string takenDespite;
  bool InForm() const { return answered && fault.empty(); }
  bool TakenAlike() const { return InForm() && !takenDespite.empty(); }
};
// Asks with `ask` (true: a reply line came into its argument) and checks each reply with `check`
// (its fault, empty when in form). A reply out of form is asked again, up to `retries` more
// times; so is an ask the port says met no answer from a meter that is ready
// (TSerial::MayAskAgain). Any other unanswered ask ends at once, as the line's own waits have told
// it (a silent meter is not kept waiting again, a person's give-up is not overridden).
FormedReply AskInForm(const std::function<bool(std::string&)>& ask,
                      const std::function<std::string(const std::string&)>& check, int retries = kFormRetries);
// As AskInForm, for a reader whose reply in form may still hold a value a byte fault made (a
// flag read from a reply of free length): a reply `doubt` finds doubtful is asked again as well.
// A later reply in form and beyond doubt is taken; the same doubtful reply at every ask is the
// meter's own and taken as it came, as the reader reads any; doubtful replies that differ are
// told with the last one's doubt as their fault.
FormedReply AskInForm(const std::function<bool(std::string&)>& ask,
                      const std::function<std::string(const std::string&)>& check,
                      const std::function<std::string(const std::string&)>& doubt, int retries = kFormRetries);

// As the doubt overload, for a reader that keeps a value the line could have changed into
// another in form (a memory record, a "no such" answer): a reply in form and beyond doubt that
// `alike` says is such a value is taken only once a second ask brings it alike; when they
// differ, a later ask decides by coming as one of them. Replies in form that never came twice
// alike are told (AskedUnlikeFault).
FormedReply AskInForm(const std::function<bool(std::string&)>& ask,
                      const std::function<std::string(const std::string&)>& check,
                      const std::function<std::string(const std::string&)>& doubt,
                      const std::function<bool(const std::string&)>& alike, int retries = kFormRetries);
// Every reply kept by AskInForm's `alike`.
inline bool EveryReply(const std::string&) { return true; }
// A reply `taken` at one ask (in form and beyond doubt) asked again until two agree, as AskInForm
// with EveryReply would have asked it: an ask that brings it alike confirms it; one that differs
// makes a later ask decide. The reply the meter holds, or why none came in form.
FormedReply ConfirmReply(const std::function<bool(std::string&)>& ask,
                         const std::function<std::string(const std::string&)>& check,
                         const std::function<std::string(const std::string&)>& doubt, const std::string& taken,
                         int retries = kFormRetries);
// The meter's "no such value" answer: its echo (a star and the query's letters), "!!" and nothing
// after. A query the line lengthened on its way draws it for a value the meter holds.
bool NoSuchAnswer(std::string_view reply);
// Why replies in form were not taken: `asked` asks brought no two alike.
std::string AskedUnlikeFault(int asked);

// The log line of a reply taken as the meter's own because it came alike at every ask
// (FormedReply::TakenAlike): the query, the reply's bytes, why it was in doubt and, when given,
// what it is read as. Empty for a reply not so taken: a reader logs it whenever it is not empty.
std::string TakenAlikeLine(std::string_view query, const FormedReply& got, const std::string& reading = {});

// The exchanges the line spoiled from a transfer's start on (cv::line::NoteSpoiled): what was
// asked again, sent again, woken, or confirmed by another ask where the first two differed.
class LineSpoils {
 public:
  LineSpoils();
  int Count() const;
  // The line that ends a transfer that met any, for the tool and the log; empty after a clean one.
  std::string Told() const;
  // Hands Told() to `tell` when it is not empty.
  template <typename Tell>
  void TellIfAny(Tell&& tell) const {
    if (const std::string line = Told(); !line.empty()) tell(line);
  }

 private:
  long long from_;
};

// What came of a reply, shown as its bytes can be read: control bytes as "<0D>", a long one cut.
std::string ShownReply(std::string_view reply, size_t maxShown = 80);

}  // namespace cv::reply

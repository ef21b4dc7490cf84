#pragma once
// The plug-ins' PRO script engine: runs a family's dialect (ScriptDialect.h; the CORVANE-3 one
// unless told) that uploads channel plans and firmware. A plain class with no widget in sight: it
// reaches the instrument through a ScriptLink, the calling log dialog through a ScriptView and the
// program around it (host log, waits, beep, key prompt, dates) through a ScriptHost, so tests
// drive it with fakes or with the simulator.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptCore.h"
#include "ScriptDialect.h"

// The instrument line as the executors use it.
class ScriptLink {
 public:
  virtual ~ScriptLink() = default;
  virtual bool SendCommand(const std::string& command) = 0;  // under the instrument's handshake
  virtual bool Transact(const std::string& query, std::string& reply) = 0;
  virtual bool WriteLine(const std::string& text) = 0;  // at once, no handshake
  // The line at once, without waiting for the instrument to be ready, then its taking as every
  // line's; `unheard`: the line went out and nothing of the instrument's taking came back.
  virtual bool ForceCommand(const std::string& text, bool& unheard) = 0;
  // The last SendCommand or Transact failed because the instrument refused the line, not
  // because it stayed silent.
  virtual bool LastRefused() const { return false; }
  // The person gave the exchanges up (closed the tool while the instrument kept one waiting):
  // the run ends at the statement under way, whatever it is.
  virtual bool GivenUp() const { return false; }
  // The last SendCommand wrote its line before it failed: the instrument may have taken it.
  virtual bool LastWentOut() const { return false; }
  // What giving the run up now would leave the instrument in (empty: usable as before), for the
  // person to weigh before a give-up.
  virtual void SetGiveUpLeaves(const std::string& /*text*/) {}
};

// The calling dialog: its log zone, gauge, status label and one-second tick counter.
class ScriptView {
 public:
  virtual ~ScriptView() = default;
  virtual void AddLogLine(const std::string& line) = 0;
  virtual void SetGauge(int percent) = 0;
  virtual uint32_t GaugeColor() const { return 0x0000FF; }
  virtual void SetGaugeColor(uint32_t rgb) { (void)rgb; }
  virtual void SetRemoteLabel(const std::string& text) = 0;
  virtual uint32_t GetTicks() const { return 0; }
  virtual void Repaint() {}
};

// The program around a run.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void Log(const std::string& line) = 0;  // the host's LogMemo
  virtual void Wait(int milliseconds) = 0;        // pumps messages; at most 15 s
  virtual void ProcessMessages() = 0;
  virtual bool Beep() = 0;
  virtual void GetKey() = 0;  // "Press OK to continue..." and wait for it
  virtual void RepaintMain() {}
  virtual std::string StartDir() const = 0;
  virtual std::string DateString() const = 0;
  virtual std::string TimeString() const = 0;
  virtual int64_t NowMs() const = 0;  // for the transcript's elapsed time
};

class TScriptEngine {
 public:
  // One keyword of the dialect.
  struct TAct {
    TAct(const char* keyword, int32_t code, int32_t tokenCount);
    char keyword[20];
    int32_t code;
    int32_t tokenCount;
  };
  // Longest text the line protocol carries in one command.
  static constexpr int kCommandLimit = 252;
  static constexpr uint32_t kGreen = 0x008000;

  TScriptEngine(ScriptLink* link, ScriptHost* host,
                const ScriptDialect& dialect = cv::script::Corvane3Dialect());
  const ScriptDialect& Dialect() const { return *dialect; }

  bool RunScript(const std::string& path, ScriptView* dialog);
  int ParseLine(const char* line);
  bool ExecuteAction();
  void LogStart(cv::script::TranscriptFile& file, const std::string& text);
  void LogEnd(cv::script::TranscriptFile& file);
  void ShowSendingTime(int32_t elapsedSeconds, int32_t expectedSeconds);

  // The per-run reset of the runner's first step, for callers that feed statements themselves.
  void BeginRun();
  void SetLink(ScriptLink* l) { link = l; }
  void SetHost(ScriptHost* h) { host = h; }
  void SetView(ScriptView* v) { view = v; }

  std::vector<TAct> acts;
  cv::script::Statement statement;  // line copy, tokens, keyword index
  std::string resultText;
  std::string outputLine;
  uint8_t logFlag = 1;
  cv::script::IfLevels ifLevels;
  float version = 0;
  int32_t errorFlag = 0;
  int32_t planIndex = 0;
  uint16_t flashAddress = 0;
  char directoryName[16] = {};
  char blankName[16] = {};
  std::vector<float> lnbTable;  // one per plan the dialect's directory holds
  cv::script::Registers registers;
  int lineNumber = 0;  // the piece being run; after a failed run, the one it stopped at
  // After a failed run: the statement it stopped at got no answer from the instrument (silent or
  // gone), as against a refusal, a bad reply or a fault of the script.
  bool stoppedSilent = false;
  // A command of the dialect's that erases the instrument's plan memory went out in this run (its
  // exchange begun: the instrument may have taken it).
  bool plansErased = false;
  // After the erase, the record closing the plan memory's write was taken: the plans are whole.
  bool plansWritten = false;

  // Where a SENDHEX of the run stopped part way, and why: the records before it are in the
  // instrument, so a caller tells the person what was left half done. Cleared by each run.
  struct HexStop {
    enum class Cause { None, Silent, Refused, TooLong, FileMissing, GivenUp };
    Cause cause = Cause::None;
    int record = 0;   // the record that did not go through, counted from 1
    int records = 0;  // the records (lines beginning ':') of the file
    int line = 0;     // that record's line in the file
    int length = 0;   // TooLong: the command's length with its prefix
    std::string file;  // FileMissing: the file as the statement names it
    // FileMissing, GivenUp: the run had put the instrument into its boot monitor
    bool inBootMonitor = false;
    // GivenUp: the record's line went out, so the instrument may have taken it
    bool wentOut = false;
  };
  HexStop hexStop;
  // A "*BO" of this run was taken and no "*GO" has started a program since: the instrument waits in
  // its boot monitor.
  bool inBootMonitor = false;
  // A SENDHEX is writing its records: the instrument's firmware is part-written.
  bool hexUnderWay = false;
  // The last "*GO" of this run that was taken started a program other than the main one (the loader
  // a plan script puts in the instrument's memory): the instrument runs it, and works as a meter
  // again only once a "*GO" to the reset address, or its power switch, restarts the main program.
  bool runningLoader = false;

  // For a family's own executors: the statement's tokens, the dialog's log zone, the line
  // with its handshake, and "*FL:" records at the running flash address.
  const char* Tok(int i) const { return statement.tokens[i] ? statement.tokens[i] : ""; }
  void AddZone(const std::string& line);
  bool Send(const std::string& command);
  bool Query(const std::string& query, std::string& reply);
  bool SendRecord(const std::vector<uint8_t>& data);
  ScriptHost* Host() const { return host; }
  ScriptView* View() const { return view; }
  // A frequency word outside 0..0xFFFF is logged with its MHz text and fails the statement.
  bool WordInRange(float word, const char* mhz);
  // Tells the link what a give-up now would leave the instrument in.
  void TellGiveUpLeaves();
  // The four name bytes of the statement's channel (its second token).
  std::vector<uint8_t> ChannelName() const;

  // The framework's executors, which the dialects' tables name (through cv::script::exec).
  bool DoSend();
  bool DoAsk();
  bool DoWait();
  bool DoForce();
  bool DoLog();
  bool DoAlert();
  bool DoOrg();
  bool DoSendHex();
  bool DoPlan();
  bool DoDisplay();
  bool DoEndif();
  bool DoGetKey();
  bool DoIfVer();
  bool DoHeader3();
  bool DoChan3T();
  bool DoChan3S();
  bool DoDirectory();
  bool DoCommand3();
  bool RegisterDone(const std::string& line, const std::string& before = "");
  bool RegisterFailed(const cv::script::RegRef& r, const char* text, const std::string& before = "");
  bool DoRead();
  bool DoWrite();
  bool DoCalc();
  bool DoIf();
  bool DoSet();
  bool DoElse();
  bool DoTest();
  bool DoIfError();
  bool DoRawTx();

 private:
  int toldLeaves = 0;  // the give-up text last told to the link (a message id, 0: none)
  bool SendWordList(const int* tokenIndexes, int count);
  // Notes an exchange that got no answer; gives `ok` back.
  bool Answered(bool ok);
  bool PlanInTable(int index);

  const ScriptDialect* dialect;
  ScriptLink* link = nullptr;
  ScriptHost* host = nullptr;
  ScriptView* view = nullptr;
  int64_t startMs = 0;
};

namespace cv::script::exec {
// The framework's executors as a dialect's table names them.
bool Send(TScriptEngine& e);
bool Ask(TScriptEngine& e);
bool Wait(TScriptEngine& e);
bool Force(TScriptEngine& e);
bool Log(TScriptEngine& e);
bool Alert(TScriptEngine& e);
bool Org(TScriptEngine& e);
bool SendHex(TScriptEngine& e);
bool Plan(TScriptEngine& e);
bool Display(TScriptEngine& e);
bool Endif(TScriptEngine& e);
bool GetKey(TScriptEngine& e);
bool IfVer(TScriptEngine& e);  // the version after the dialect's mark
bool Header3(TScriptEngine& e);
bool Chan3T(TScriptEngine& e);
bool Chan3S(TScriptEngine& e);
bool Directory(TScriptEngine& e);  // the dialect's segment record and plan cap
bool Command3(TScriptEngine& e);
bool Read(TScriptEngine& e);
bool Write(TScriptEngine& e);
bool Calc(TScriptEngine& e);
bool If(TScriptEngine& e);
bool Set(TScriptEngine& e);
bool Else(TScriptEngine& e);
bool Test(TScriptEngine& e);
bool IfError(TScriptEngine& e);
bool RawTx(TScriptEngine& e);
}  // namespace cv::script::exec

// Why a SENDHEX stopped, naming the record of the file: one line for the log and a box.
std::string HexStopText(const TScriptEngine::HexStop& stop);

// "mm:ss" with at least two digits each, cut to five characters.
std::string SecondsToMinSecText(int32_t seconds);

// The oscillator HEADER3 keeps for the CHAN3S lines of its plan (tenths of MHz, single
// precision), from the LNB argument in MHz.
float Header3LnbTenths(double lnbMHz);
// The satellite word CHAN3S writes for the downlink `mhz` under an oscillator that HEADER3 kept,
// before it is truncated (a value outside 0..65535 is refused by the statement). `plain`: the
// dialect's plain difference instead of the C-band rule.
float Chan3SWord(float lnbTenths, double mhz, bool plain = false);
// The centre and upper-edge words CHAN3T writes for a terrestrial channel at `mhz`,
// `bandwidthMHz` wide, before they are truncated.
void Chan3TWords(double mhz, double bandwidthMHz, float& word, float& word2);
// The intermediate frequency of a downlink under an oscillator (MHz), and back, by a dialect's rule.
float IntermediateOf(float oscillatorMHz, float downlinkMHz, bool plain);
float DownlinkOf(float oscillatorMHz, float intermediateMHz, bool plain);

/*
 * Runs a PRO script against an instrument link. RunScript reads the file piece by piece and passes
 * each piece to the dialect's parser. ExecuteAction then finds the keyword's executor by its code,
 * and that cv::script::exec wrapper calls the matching Do member. Every Do member except ELSE,
 * ENDIF, IF, IFERROR and IFVER first asks ifLevels whether the current block runs; if not, it
 * reports FALSE and lets the run continue. Statements share the registers, the flash address, the
 * plan index and the oscillator table used to build plan-memory records. They also share the flags
 * that TellGiveUpLeaves turns into the link's give-up message, which BeginRun clears at the start
 * of each run.
 */
#include "ScriptEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Format.h"
#include "IdentityReplies.h"
#include "MsgIds.h"
#include "Messages.h"
#include "Pll.h"
#include "ReplyForm.h"

using cv::script::Hex;
using cv::script::IfLevels;
using cv::script::ReadDouble;
using cv::script::ReadHex0x;
using cv::script::ReadInt;
using cv::script::RegRef;
using cv::script::Subst;

namespace {

using cv::script::LevelsText;

bool ReadPiece(FILE* file, std::string& piece) { return cv::script::ReadScriptPiece(file, piece); }

// Reads the whole file only to size the progress gauge. It rewinds before and after, so the run
// then reads from the start whatever the file position was.
int CountPieces(FILE* file) {
  std::rewind(file);
  int count = 0;
  std::string piece;
  while (ReadPiece(file, piece)) ++count;
  std::rewind(file);
  return count;
}

bool IsSign(char c) { return c == '<' || c == '=' || c == '>'; }

template <typename T>
bool Compare(T a, char sign, T b) {
  // Any sign other than '<' or '=' compares as '>', so callers check IsSign first.
  return sign == '<' ? a < b : sign == '=' ? a == b : a > b;
}

}  // namespace

// Pads minutes and seconds to two digits and keeps at most five characters. For example, 125 s
// gives m = 2, s = 5 and "02:05".
std::string SecondsToMinSecText(int32_t seconds) {
  const int32_t m = seconds / 60, s = seconds % 60;
  std::string text = (m < 10 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") +
                     std::to_string(s);
  return text.substr(0, 5);
}

TScriptEngine::TAct::TAct(const char* k, int32_t c, int32_t t) : code(c), tokenCount(t) {
  // strncpy leaves no terminator when the source fills the buffer, so the last byte is forced to
  // null and long keywords are cut.
  std::strncpy(keyword, k, sizeof keyword - 1);
  keyword[sizeof keyword - 1] = '\0';
}

// The table has one oscillator slot per plan the dialect allows; a non-positive cap gives an empty
// table, so PlanInTable then rejects every plan. The act list copies the dialect's table, with
// codes counted from 1.
TScriptEngine::TScriptEngine(ScriptLink* l, ScriptHost* h, const ScriptDialect& d)
    : lnbTable(static_cast<size_t>(d.planCap > 0 ? d.planCap : 0), 0.0f), dialect(&d), link(l), host(h) {
  acts.reserve(d.keywords.size());
  for (size_t i = 0; i < d.keywords.size(); ++i)
    acts.emplace_back(d.keywords[i].keyword.c_str(), static_cast<int32_t>(i + 1), d.keywords[i].tokens);
  BeginRun();
}

void TScriptEngine::BeginRun() {
  logFlag = 1;
  std::strcpy(directoryName, "CANALITZACI");
  std::strcpy(blankName, "        ");
  ifLevels.Reset();
  errorFlag = 0;
  version = 0;
  hexStop = {};
  stoppedSilent = false;
  plansErased = false;
  plansWritten = false;
  inBootMonitor = false;
  hexUnderWay = false;
  runningLoader = false;
  // With every flag cleared the id is 0, so a message still set on the link from an earlier state
  // is withdrawn.
  TellGiveUpLeaves();
}

// The checks run in priority order: a firmware transfer under way outranks plan state, and plans
// written whole override an earlier erase. After an erase and the write-end record with no loader
// running, the id is 0 and no message is set.
void TScriptEngine::TellGiveUpLeaves() {
  // Plans written whole leave at stake only a restart the loader still waits for.
  const int id = hexUnderWay     ? cv::msg::LeavesFirmwareIncomplete
                 : plansWritten  ? (runningLoader ? cv::msg::PlansWholeAwaitingRestart : 0)
                 : plansErased   ? cv::msg::LeavesPlansIncomplete
                 : runningLoader ? cv::msg::PlanSendGivenUpInLoader
                 : inBootMonitor ? cv::msg::LeavesBootMonitor
                                 : 0;
  // The link is told only when the id changes, so calling this around every exchange costs nothing
  // while the state holds. Without a link, the id is not recorded either.
  if (id == toldLeaves || !link) return;
  toldLeaves = id;
  link->SetGiveUpLeaves(id ? cv::Msg(id) : std::string());
}

// RunScript reads the result this way: below zero means nothing to run, zero a parse error, and
// above zero a statement now held in `statement`.
int TScriptEngine::ParseLine(const char* line) { return dialect->Parse(line, statement); }

void TScriptEngine::AddZone(const std::string& line) {
  if (view) view->AddLogLine(line);
}

// Repaints before running, so the display keeps up between statements.
bool TScriptEngine::ExecuteAction() {
  if (host) host->RepaintMain();
  if (view) view->Repaint();
  // No keyword matched, and returning false stops the run.
  if (statement.keywordIndex < 0) return false;
  // A keyword without an executor belongs to another dialect's instruments: it succeeds and
  // leaves the previous result text in place.
  const ScriptExecutor execute = dialect->ExecutorOf(statement.keywordIndex + 1);
  return execute ? execute(*this) : true;
}

namespace cv::script::exec {
bool Send(TScriptEngine& e) { return e.DoSend(); }
bool Ask(TScriptEngine& e) { return e.DoAsk(); }
bool Wait(TScriptEngine& e) { return e.DoWait(); }
bool Force(TScriptEngine& e) { return e.DoForce(); }
bool Log(TScriptEngine& e) { return e.DoLog(); }
bool Alert(TScriptEngine& e) { return e.DoAlert(); }
bool Org(TScriptEngine& e) { return e.DoOrg(); }
bool SendHex(TScriptEngine& e) { return e.DoSendHex(); }
bool Plan(TScriptEngine& e) { return e.DoPlan(); }
bool Display(TScriptEngine& e) { return e.DoDisplay(); }
bool Endif(TScriptEngine& e) { return e.DoEndif(); }
bool GetKey(TScriptEngine& e) { return e.DoGetKey(); }
bool IfVer(TScriptEngine& e) { return e.DoIfVer(); }
bool Header3(TScriptEngine& e) { return e.DoHeader3(); }
bool Chan3T(TScriptEngine& e) { return e.DoChan3T(); }
bool Chan3S(TScriptEngine& e) { return e.DoChan3S(); }
bool Directory(TScriptEngine& e) { return e.DoDirectory(); }
bool Command3(TScriptEngine& e) { return e.DoCommand3(); }
bool Read(TScriptEngine& e) { return e.DoRead(); }
bool Write(TScriptEngine& e) { return e.DoWrite(); }
bool Calc(TScriptEngine& e) { return e.DoCalc(); }
bool If(TScriptEngine& e) { return e.DoIf(); }
bool Set(TScriptEngine& e) { return e.DoSet(); }
bool Else(TScriptEngine& e) { return e.DoElse(); }
bool Test(TScriptEngine& e) { return e.DoTest(); }
bool IfError(TScriptEngine& e) { return e.DoIfError(); }
bool RawTx(TScriptEngine& e) { return e.DoRawTx(); }
}  // namespace cv::script::exec

// ---------------------------------------------------------------------------------------------
// Runner and transcript

void TScriptEngine::LogStart(cv::script::TranscriptFile& file, const std::string& text) {
  // Without a host, the header gets an empty date and time and the start time is 0.
  file.Write(cv::script::TranscriptHeader(text, host ? host->DateString() : "", host ? host->TimeString() : ""));
  startMs = host ? host->NowMs() : 0;
}

void TScriptEngine::LogEnd(cv::script::TranscriptFile& file) {
  // Elapsed time is whole seconds, truncated from the host's millisecond clock.
  const int64_t elapsed = ((host ? host->NowMs() : 0) - startMs) / 1000;
  file.Write(cv::script::TranscriptFooter(host ? host->DateString() : "", host ? host->TimeString() : "", elapsed));
}

// Opens the script and its transcript, then reads, parses and runs each piece in turn. It stops at
// end of file, on a parse error, on a failed statement, or when the link has been given up.
bool TScriptEngine::RunScript(const std::string& path, ScriptView* dialog) {
  view = dialog;
  BeginRun();
  lineNumber = 0;  // a run that never starts names no line
  // Once the run has ended, however it ended, a give-up no longer stops anything part way.
  struct LeavesNothingAfter {
    TScriptEngine& engine;
    ~LeavesNothingAfter() {
      engine.hexUnderWay = false;
      if (engine.toldLeaves && engine.link) engine.link->SetGiveUpLeaves({});
      engine.toldLeaves = 0;
    }
  } leavesNothingAfter{*this};

  const std::string logName = cv::script::TranscriptPath(path);

  // The gauge is zeroed before any check, so a run that fails to start leaves no stale percentage.
  if (view) view->SetGauge(0);
  if (cv::script::TranscriptIsScript(path, logName)) {
    // Opening the transcript would truncate the very script about to be run.
    if (host) host->Log(Subst(cv::Msg(cv::msg::ScriptLogIsScript), {logName}));
    return false;
  }
  if (logName.size() > cv::script::kTranscriptPathLimit) {
    if (host) host->Log(Subst(cv::Msg(cv::msg::ScriptLogTooLong), {logName}));
    return false;
  }
  // The script is opened first, so a missing script leaves an earlier transcript alone. The
  // transcript is written as the script runs, not saved at its end: what ran stays readable.
  FILE* script = std::fopen(path.c_str(), "rb");
  cv::script::TranscriptFile transcript;
  if (!script || !transcript.Open(logName)) {
    if (script) std::fclose(script);
    if (host) host->Log(Subst(cv::Msg(cv::msg::ScriptCannotOpen), {path, logName}));
    return false;
  }

  // lineCount only scales the gauge; the loop itself reads until ReadPiece fails.
  const int lineCount = CountPieces(script);
  if (host) {
    host->Log(Subst(cv::Msg(cv::msg::ScriptLogFile), {logName}));
    host->Log(Subst(cv::Msg(cv::msg::ScriptProFile), {path}));
  }
  LogStart(transcript, logName);

  int last = 0;
  lineNumber = 0;
  std::string line;
  for (;;) {
    // lineNumber rises before the read, so the final failed read counts one past the end. With 4
    // pieces, the fifth pass computes 125 and is capped at 100.
    ++lineNumber;
    if (view) {
      const int percent = lineCount > 0 ? lineNumber * 100 / lineCount : 0;
      view->SetGauge(percent > 100 ? 100 : percent);
      view->Repaint();
    }
    if (!ReadPiece(script, line)) break;
    char number[16];
    // The number prefix, such as "( 7) ", opens the log-zone line, and DISPLAY replaces it.
    std::snprintf(number, sizeof number, "(%2d) ", lineNumber);
    outputLine = number + line + " -> ";
    // Empty pieces still take a line number but write nothing.
    if (line.empty()) continue;
    if (cv::script::IsCommentLine(line.c_str())) {
      transcript.Write("\n" + line + "\n");
      continue;
    }
    last = ParseLine(line.c_str());
    // A negative parse result is a line with nothing to run. last keeps that value, so a script
    // ending on such a line still returns true.
    if (last < 0) continue;
    if (last == 0) {
      outputLine += " parser error.";
      AddZone(outputLine);
      transcript.Write(outputLine + "\n\n");
      break;
    }
    stoppedSilent = false;
    // Given up, nothing more runs: a statement that goes on after a failed exchange (TEST, WAIT)
    // would lead to a beep, a key prompt or the next line of a run the person has left.
    const bool ok = ExecuteAction() && !(link && link->GivenUp());
    // last now holds this statement's outcome, which becomes the return value if this is the final
    // line.
    last = ok ? 1 : 0;
    AddZone(outputLine + resultText);
    // LOG controls only this transcript copy; the log zone above gets every statement.
    if (logFlag == 1) transcript.Write(line + " -> " + resultText + "\n");
    if (!ok) break;
  }
  LogEnd(transcript);
  std::fclose(script);
  if (!transcript.Close()) {
    // The statements ran as their lines say: only the record of them is cut, which the run's
    // result (the instrument's side) does not tell.
    const std::string cut = transcript.IncompleteText(logName);
    AddZone(cut);
    if (host) host->Log(cut);
  }
  if (view) view->SetGauge(0);
  // last is 0 when nothing was parsed, after a parse error, or after a failed statement.
  return last != 0;
}

// ---------------------------------------------------------------------------------------------
// Line statements

bool TScriptEngine::Send(const std::string& command) {
  // Matching is by prefix against the dialect's erase commands, so any arguments after the start
  // do not matter.
  if (dialect->ErasesPlans(command)) plansErased = true;
  // An erase given up while the meter has the line may have been taken.
  TellGiveUpLeaves();
  // Answered records a silent failure before the outcome is used.
  const bool ok = Answered(link && link->SendCommand(command));
  // plansWritten needs both an earlier erase in this run and the exact end record. The end record
  // alone, with no erase, changes nothing.
  if (ok && plansErased && command == dialect->planWriteEnd) plansWritten = true;
  // Entering the boot monitor ends any loader that was running.
  if (ok && command == "*BO") {
    inBootMonitor = true;
    runningLoader = false;
  }
  if (ok && command.rfind("*GO", 0) == 0) {
    inBootMonitor = false;
    // The reset address starts the main program; any other, a program the run put in memory.
    runningLoader = command.rfind("*GOFFFF:", 0) != 0;
  }
  // Told again after the reply so the message matches the new state; for example, plans written
  // whole drop the incomplete-plans warning.
  TellGiveUpLeaves();
  return ok;
}

bool TScriptEngine::Query(const std::string& query, std::string& reply) {
  // Clearing first means the caller's string holds only what this exchange wrote.
  reply.clear();
  return Answered(link && link->Transact(query, reply));
}

bool TScriptEngine::Answered(bool ok) {
  // A failure the instrument did not refuse counts as silence. stoppedSilent then stays set until
  // RunScript clears it before the next statement.
  if (!ok && link && !link->LastRefused()) stoppedSilent = true;
  return ok;
}

bool TScriptEngine::DoSend() {
  // Inside a skipped block the statement reports FALSE and returns true through the comma, so the
  // run reaches the line that closes the block.
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  const bool ok = Send(Tok(1));
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TScriptEngine::DoAsk() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  std::string reply;
  const bool ok = Query(Tok(1), reply);
  // The reply itself becomes the result that is shown and logged.
  resultText = ok ? reply : "ERROR";
  return ok;
}

bool TScriptEngine::DoForce() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  bool unheard = false;
  // Without a link the force fails, with unheard left false.
  const bool ok = link && link->ForceCommand(Tok(1), unheard);
  // Nothing of the instrument's taking after the line: nothing on the other side took it.
  if (unheard) stoppedSilent = true;
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TScriptEngine::DoRawTx() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  // The line is written with no reply awaited, so RAWTX reports OK even without a link.
  if (link) link->WriteLine(Tok(1));
  resultText = "OK";
  return true;
}

bool TScriptEngine::DoWait() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  int seconds = 0;
  // An unreadable argument leaves seconds at 0, so there is no wait.
  ReadInt(Tok(1), seconds);
  AddZone(seconds == 1 ? cv::Msg(cv::msg::ScriptWaitingOne)
                       : Subst(cv::Msg(cv::msg::ScriptWaiting), {std::to_string(seconds)}));
  // The wait itself caps at 15 s; capping here too keeps the product inside an int.
  const int ms = seconds <= 0 ? 0 : (seconds > 15 ? 15000 : seconds * 1000);
  if (host) host->Wait(ms);
  resultText = "OK";
  return true;
}

bool TScriptEngine::DoLog() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  // Only the exact token YES turns transcript logging on; anything else, lower case included,
  // turns it off.
  logFlag = std::strcmp(Tok(1), "YES") == 0 ? 1 : 0;
  resultText = "OK";
  return true;
}

bool TScriptEngine::DoAlert() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  // A failed beep shows ERROR but still returns true, so the run goes on.
  resultText = (host && host->Beep()) ? "OK" : "ERROR";
  return true;
}

bool TScriptEngine::DoGetKey() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  if (host) host->GetKey();
  resultText = "OK";
  return true;
}

bool TScriptEngine::DoDisplay() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  // Replacing outputLine drops the line number, so the zone shows ">>> " followed by the quoted
  // text.
  outputLine = ">>> ";
  resultText = Tok(1);
  return true;
}

bool TScriptEngine::DoTest() {
  // TEST does not stop the run on its own. It records the outcome in errorFlag for a later
  // IFERROR.
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  std::string reply;
  if (Query(Tok(1), reply)) {
    errorFlag = 0;
    resultText = reply + " (TEST MODE OK)";
  } else {
    errorFlag = 1;
    resultText = "ERROR (TEST MODE)";
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Conditions

bool TScriptEngine::DoElse() {
  // ELSE and ENDIF skip the Running check because they must act inside skipped blocks to switch or
  // close them.
  resultText = ifLevels.Else();
  return true;
}

bool TScriptEngine::DoEndif() {
  resultText = ifLevels.Endif();
  return true;
}

bool TScriptEngine::DoIfError() {
  // Skipped reports FALSE and lets the run continue; Overflow stops the run with an IF LEVELS
  // error.
  switch (ifLevels.OpenBlock()) {
    case IfLevels::Open::Skipped: resultText = "FALSE"; return true;
    case IfLevels::Open::Overflow: resultText = "(IF LEVELS) ERROR"; return false;
    case IfLevels::Open::Opened: break;
  }
  // The block runs when the last TEST failed, that is, when errorFlag is 1.
  ifLevels.SetOutcome(errorFlag == 1);
  resultText = LevelsText(errorFlag == 1 ? "TRUE OK" : "FALSE OK", ifLevels);
  return true;
}

bool TScriptEngine::DoIf() {
  switch (ifLevels.OpenBlock()) {
    case IfLevels::Open::Skipped: resultText = "FALSE"; return true;
    case IfLevels::Open::Overflow: resultText = "(IF LEVELS) ERROR"; return false;
    case IfLevels::Open::Opened: break;
  }
  const RegRef r = cv::script::ParseRegRef(Tok(1));
  // A variable whose index lies outside the tables fails as CALC reports it.
  const std::string name = Tok(1);
  if (!r.valid && name.size() > 1 && (name[0] == 'B' || name[0] == 'I' || name[0] == 'W') &&
      name.find_first_not_of("0123456789", 1) == std::string::npos) {
    ifLevels.SetOutcome(false);
    return RegisterFailed(r, Tok(1));
  }
  const char sign = Tok(2)[0];
  uint32_t constant = 0;
  if (!r.valid || !IsSign(sign) || !ReadHex0x(Tok(3), constant)) {
    ifLevels.SetOutcome(false);
    resultText = "(?\?\?) ERROR";
    return false;
  }
  const uint32_t full = registers.Get(r);
  // A byte register compares its whole value and a word register its low 16 bits, both as signed
  // 32-bit numbers. A word holding 0x1FFFF compares as 0xFFFF, that is 65535.
  const int32_t value = static_cast<int32_t>(r.isByte ? full : (full & 0xFFFF));
  const bool outcome = Compare(value, sign, static_cast<int32_t>(constant));
  ifLevels.SetOutcome(outcome);
  std::string text = r.isByte ? "B" + std::to_string(r.index) + " =  0x" + Hex(full, 2)
                              : "I" + std::to_string(r.index) + " = 0x" + Hex(full, 4);
  text += std::string(" ") + sign + " 0x" + Hex(constant, 4) + "? " + (outcome ? "TRUE" : "FALSE") +
          " OK";
  resultText = LevelsText(text.c_str(), ifLevels);
  return true;
}

bool TScriptEngine::DoIfVer() {
  switch (ifLevels.OpenBlock()) {
    case IfLevels::Open::Skipped: resultText = "FALSE"; return true;
    case IfLevels::Open::Overflow: resultText = "(IF LEVELS) ERROR"; return false;
    case IfLevels::Open::Opened: break;
  }
  // The version decides which blocks of the script run: a reply the line garbled (no echo, a
  // control byte) is asked again; any other is read, whatever the shape of its version.
  const cv::reply::FormedReply got = cv::reply::AskInForm(
      [this](std::string& line) { return Query("*?VE", line); },
      [](const std::string& line) { return cv::reply::VersionFault(line); });
  // Only a reply still out of form after AskInForm's retries gets here. An unanswered query writes
  // no garbled-reply line.
  if (!got.InForm()) {
    if (got.answered)
      AddZone(cv::Format(cv::Msg(cv::msg::ScriptVersionGarbled), cv::reply::ShownReply(got.reply), got.asked, got.fault));
    ifLevels.SetOutcome(false);
    resultText = "(UNKNOWN VERSION) ERROR";
    return false;
  }
  // A reply in form without the dialect's mark before its figure compares as version 0.
  cv::reply::ReadVersionReply(got.reply, dialect->versionMark, version);
  const char sign = Tok(1)[0];
  double wanted = 0;
  // An unreadable wanted version leaves 0.
  ReadDouble(Tok(2), wanted);
  if (!IsSign(sign)) {
    ifLevels.SetOutcome(false);
    resultText = "(?\?\?) ERROR";
    return false;
  }
  // Both sides compare as float, the version's type, so a reference such as 3.1 is compared at
  // float precision.
  const float reference = static_cast<float>(wanted);
  const bool outcome = Compare(version, sign, reference);
  ifLevels.SetOutcome(outcome);
  const std::string text = "ver: " + cv::script::FormatFixed(version, 2, 4) + " " + sign + " " +
                           cv::script::FormatFixed(reference, 2, 4) + "? " +
                           (outcome ? "TRUE" : "FALSE") + " OK";
  resultText = LevelsText(text.c_str(), ifLevels);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Registers

// A register statement's outcome: its report line goes to the log zone and, after `before`,
// into the statement's result.
bool TScriptEngine::RegisterDone(const std::string& line, const std::string& before) {
  AddZone(line);
  resultText = before + line + " OK";
  return true;
}

// Failure counterpart of RegisterDone: the report line ends in ERROR, and returning false stops
// the run.
bool TScriptEngine::RegisterFailed(const RegRef& r, const char* text, const std::string& before) {
  const std::string line = cv::script::FailReport(r, text);
  AddZone(line);
  resultText = before + line + " ERROR";
  return false;
}

bool TScriptEngine::DoRead() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  const RegRef r = cv::script::ParseRegRef(Tok(1));
  auto fail = [&](const std::string& before) { return RegisterFailed(r, Tok(1), before); };
  // What goes before the report depends on the failure: nothing for a bad register name, ERROR for
  // a failed query, and the reply itself when it is too short or not hex.
  if (!r.valid) return fail("");
  std::string reply;
  if (!Query(Tok(2), reply)) return fail("ERROR");
  const size_t width = r.isByte ? 2 : 4;
  // Only the last two or four characters are read as hex. A reply of "4F2A" gives 0x2A in a byte
  // register and 0x4F2A in a word.
  if (reply.size() < width) return fail(reply);
  uint32_t value = 0;
  for (size_t i = reply.size() - width; i < reply.size(); ++i) {
    const char c = reply[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return fail(reply);
    value = value * 16 + digit;
  }
  // A third token starting with S passes a word through Swap16; byte registers ignore it.
  if (!r.isByte && Tok(3)[0] == 'S') value = cv::script::Swap16(value);
  registers.Set(r, value);
  return RegisterDone(registers.Report(r), reply);
}

bool TScriptEngine::DoWrite() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  const RegRef r = cv::script::ParseRegRef(Tok(1));
  auto fail = [&](const std::string& before) { return RegisterFailed(r, Tok(1), before); };
  if (!r.valid) return fail("");
  const uint32_t value = registers.Get(r);
  // A word register sends only its low 16 bits.
  uint32_t sent = r.isByte ? value : (value & 0xFFFF);
  if (!r.isByte && Tok(3)[0] == 'S') sent = cv::script::Swap16(sent);
  // The value is appended to the command text from Tok(2) as two or four hex digits.
  if (!Send(Tok(2) + Hex(sent, r.isByte ? 2 : 4))) return fail("ERROR");
  std::string line = registers.Report(r);
  // The word actually sent, after any swap, is shown beside the register's report.
  if (!r.isByte) line += " (0x" + Hex(sent, 4) + ")";
  return RegisterDone(line, "OK");
}

bool TScriptEngine::DoSet() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  const RegRef r = cv::script::ParseRegRef(Tok(1));
  uint32_t value = 0;
  // Tok(2) must read as hex; on failure the register is left unchanged.
  if (!r.valid || !ReadHex0x(Tok(2), value)) return RegisterFailed(r, Tok(1));
  if (!r.isByte && Tok(3)[0] == 'S') value = cv::script::Swap16(value);
  registers.Set(r, value);
  return RegisterDone(registers.Report(r));
}

bool TScriptEngine::DoCalc() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  const RegRef a = cv::script::ParseRegRef(Tok(1));
  const RegRef b = cv::script::ParseRegRef(Tok(3));
  const RegRef r = cv::script::ParseRegRef(Tok(4));
  int32_t result = 0;
  const bool ok = a.valid && b.valid && r.valid &&
                  cv::script::Calc(static_cast<int32_t>(registers.Get(a)), Tok(2)[0],
                                   static_cast<int32_t>(registers.Get(b)), result);
  if (!ok) {
    // The report names the first invalid operand, in the order a, b, result. When all three are
    // valid, Calc itself failed and the result register is named.
    const RegRef& shown = !a.valid ? a : !b.valid ? b : r;
    const char* text = !a.valid ? Tok(1) : !b.valid ? Tok(3) : Tok(4);
    return RegisterFailed(shown, text);
  }
  // The signed result is stored bit for bit as uint32.
  registers.Set(r, static_cast<uint32_t>(result));
  return RegisterDone(registers.Report(r));
}

// ---------------------------------------------------------------------------------------------
// Flash records

bool TScriptEngine::SendRecord(const std::vector<uint8_t>& data) {
  const std::string record = cv::script::FlashRecord("*FL:", flashAddress, data);
  // The record carries the current address, which then advances by the data length and wraps at 16
  // bits: 0xFFF0 plus 32 bytes gives 0x0010.
  flashAddress = static_cast<uint16_t>(flashAddress + data.size());
  return Send(record);
}

// The command words of a header or channel, then the 0xFFFF record that ends the list.
bool TScriptEngine::SendWordList(const int* tokenIndexes, int count) {
  std::vector<const char*> words;
  for (int i = 0; i < count; ++i) words.push_back(Tok(tokenIndexes[i]));
  // Each word goes out through SendRecord, so the flash address keeps advancing across the list.
  return cv::script::SendWordList(words, [this](const std::vector<uint8_t>& data) { return SendRecord(data); });
}

bool TScriptEngine::PlanInTable(int index) {
  if (index >= 0 && index < static_cast<int>(lnbTable.size())) return true;
  if (host)
    host->Log(Subst(cv::Msg(cv::msg::ScriptPlanRange), {std::to_string(index + 1), std::to_string(lnbTable.size())}));
  resultText = "ERROR";
  return false;
}

bool TScriptEngine::WordInRange(float word, const char* mhz) {
  // Channel words are 16-bit. A NaN fails both comparisons, so it is rejected too.
  if (word >= 0.0f && word < 65536.0f) return true;
  if (host) host->Log(Subst(cv::Msg(cv::msg::ScriptWordRange), {mhz}));
  resultText = "ERROR";
  return false;
}

// Tok(2) supplies the name bytes for both CHAN3T and CHAN3S records.
std::vector<uint8_t> TScriptEngine::ChannelName() const { return cv::script::ChannelName4(Tok(2)); }

using cv::script::PushWord;

bool TScriptEngine::DoOrg() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  uint32_t address = 0;
  const bool ok = ReadHex0x(Tok(1), address);
  // Only the low 16 bits are kept, so 0x12345 sets the address to 0x2345.
  if (ok) flashAddress = static_cast<uint16_t>(address);
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TScriptEngine::DoPlan() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  int plan = 0;
  // Plans count from 1 in the script. An unreadable number leaves 0, giving index -1, which
  // PlanInTable rejects.
  ReadInt(Tok(1), plan);
  if (!PlanInTable(plan - 1)) return false;
  planIndex = plan - 1;
  resultText = "OK";
  return true;
}

bool TScriptEngine::DoCommand3() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  uint32_t a = 0, b = 0;
  // Only the low byte of each argument goes into one two-byte record. The && chain sends nothing
  // if either argument is unreadable.
  const bool ok = ReadHex0x(Tok(1), a) && ReadHex0x(Tok(2), b) &&
                  SendRecord({static_cast<uint8_t>(a & 0xFF), static_cast<uint8_t>(b & 0xFF)});
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TScriptEngine::DoDirectory() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  // The extended segment address of the family's plan memory; it does not move the address.
  if (!Send("*FL:" + dialect->segmentRecord)) return resultText = "ERROR", false;
  // The directory restarts plan numbering, so the next HEADER3 fills slot 0.
  planIndex = 0;
  int plans = 0;
  ReadInt(Tok(1), plans);
  // The directory record goes at the current flash address, built from the plan count and the
  // dialect's cap.
  const bool ok = SendRecord(cv::script::DirectoryData(directoryName, plans, dialect->planCap));
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

float Header3LnbTenths(double lnbMHz) { return cv::script::OscillatorTenths(lnbMHz); }

float IntermediateOf(float oscillatorMHz, float downlinkMHz, bool plain) {
  // The plain rule is a subtraction: a 10750 MHz oscillator and an 11000 MHz downlink give 250
  // MHz.
  return plain ? downlinkMHz - oscillatorMHz : cv::FreqToIF(oscillatorMHz, downlinkMHz);
}

float DownlinkOf(float oscillatorMHz, float intermediateMHz, bool plain) {
  // Inverse of IntermediateOf under the same rule.
  return plain ? oscillatorMHz + intermediateMHz : cv::IFToFreq(oscillatorMHz, intermediateMHz);
}

void Chan3TWords(double mhz, double bandwidthMHz, float& word, float& word2) {
  const cv::PllBand& band = cv::PllBandOf('T');
  word = static_cast<float>((mhz + band.offsetMHz) * band.wordsPerMHz);
  // The second word lies half the bandwidth minus 1.25 MHz above the first, so a 5 MHz bandwidth
  // adds 1.25 MHz worth of words.
  word2 = static_cast<float>(word + (bandwidthMHz * 0.5 - 1.25) * band.wordsPerMHz);
}

float Chan3SWord(float lnbTenths, double mhz, bool plain) {
  // The table holds tenths of MHz, hence the 0.1 factor before the intermediate frequency is
  // taken.
  const float intermediate = IntermediateOf(lnbTenths * 0.1f, static_cast<float>(mhz), plain);
  const cv::PllBand& band = cv::PllBandOf('S');
  return static_cast<float>((intermediate + band.offsetMHz) * band.wordsPerMHz);
}

bool TScriptEngine::DoHeader3() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  // Checked before any token is read, so a script with more headers than plan slots stops here.
  if (!PlanInTable(planIndex)) return false;
  uint32_t address = 0;
  int count = 0, band = 0, code = 0;
  double lnb = 0;
  ReadHex0x(Tok(2), address);
  ReadInt(Tok(3), count);
  ReadInt(Tok(4), band);
  ReadDouble(Tok(5), lnb);
  ReadInt(Tok(6), code);

  const float lnb10 = Header3LnbTenths(lnb);
  // The header holds the oscillator in tenths of MHz in three bytes.
  if (!(lnb10 >= 0.0f && lnb10 <= 16777215.0f)) {
    if (host) host->Log(Subst(cv::Msg(cv::msg::ScriptLnbRange), {Tok(5)}));
    resultText = "ERROR";
    return false;
  }
  const std::vector<uint8_t> data = cv::script::PlanHeaderData(blankName, Tok(1), address, count, band, lnb10, code);
  // The oscillator is stored before sending, and planIndex advances even when sending fails.
  lnbTable[planIndex] = lnb10;
  static const int kWords[] = {7, 8, 9};
  // Tokens 7 to 9 are the header's command words, sent after the header record.
  const bool ok = SendRecord(data) && SendWordList(kWords, 3);
  ++planIndex;
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TScriptEngine::DoChan3T() {
  // CHAN3T needs no plan slot: its words depend only on the frequency and the bandwidth.
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  double mhz = 0, bandwidth = 0;
  ReadDouble(Tok(3), mhz);
  ReadDouble(Tok(4), bandwidth);
  float n = 0, n2 = 0;
  Chan3TWords(mhz, bandwidth, n, n2);
  // Both words are reported against Tok(3), the frequency the message names.
  if (!WordInRange(n, Tok(3)) || !WordInRange(n2, Tok(3))) return false;
  std::vector<uint8_t> data = ChannelName();
  PushWord(data, n);
  PushWord(data, n2);
  static const int kWords[] = {5};
  const bool ok = SendRecord(data) && SendWordList(kWords, 1);
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

bool TScriptEngine::DoChan3S() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  if (!PlanInTable(planIndex)) return false;
  double mhz = 0;
  ReadDouble(Tok(3), mhz);
  // Uses the oscillator in the current plan slot; a slot nothing has filled holds 0.
  const float n = Chan3SWord(lnbTable[planIndex], mhz, dialect->plainIntermediate);
  if (!WordInRange(n, Tok(3))) return false;
  std::vector<uint8_t> data = ChannelName();
  PushWord(data, n);
  // The same word fills both places where a CHAN3T record holds two different words.
  PushWord(data, n);
  static const int kWords[] = {4, 5, 6};
  const bool ok = SendRecord(data) && SendWordList(kWords, 3);
  resultText = ok ? "OK" : "ERROR";
  return ok;
}

// ---------------------------------------------------------------------------------------------
// SENDHEX

std::string HexStopText(const TScriptEngine::HexStop& stop) {
  using Cause = TScriptEngine::HexStop::Cause;
  // Silent, refused, too-long and given-up stops name the record and the record count, and None
  // gives an empty text.
  const std::vector<std::string> where{std::to_string(stop.record), std::to_string(stop.records)};
  switch (stop.cause) {
    case Cause::Silent: return Subst(cv::Msg(cv::msg::ScriptHexNoAnswer), where);
    case Cause::Refused: return Subst(cv::Msg(cv::msg::ScriptHexRefused), where);
    case Cause::TooLong:
      return Subst(cv::Msg(cv::msg::ScriptHexNotSent), where) + " " +
             Subst(cv::Msg(cv::msg::ScriptHexLineTooLong),
                   {std::to_string(stop.length), std::to_string(TScriptEngine::kCommandLimit)});
    case Cause::FileMissing:
      return Subst(cv::Msg(cv::msg::ScriptHexFileMissing), {stop.file}) +
             (stop.inBootMonitor ? "\n" + cv::Msg(cv::msg::ScriptInBootMonitor) : std::string());
    case Cause::GivenUp:
      return Subst(cv::Msg(stop.wentOut ? cv::msg::UpdGivenUpMayBeTaken : cv::msg::UpdGivenUpAtRecord), where) +
             "\n" + cv::Msg(cv::msg::CauseGivenUp) +
             (stop.inBootMonitor ? "\n" + cv::Msg(cv::msg::UpdWaitsInBootMonitor) : std::string());
    case Cause::None: break;
  }
  return {};
}

void TScriptEngine::ShowSendingTime(int32_t elapsedSeconds, int32_t expectedSeconds) {
  if (view)
    view->SetRemoteLabel(Subst(cv::Msg(cv::msg::ScriptSendingTime),
                               {SecondsToMinSecText(elapsedSeconds),
                                SecondsToMinSecText(expectedSeconds)}));
}

bool TScriptEngine::DoSendHex() {
  if (!ifLevels.Running()) return resultText = "FALSE", true;
  namespace fs = std::filesystem;
  // The gauge colour and the working directory are saved so finish can restore both.
  const uint32_t savedColor = view ? view->GaugeColor() : 0;
  if (view) {
    view->SetGaugeColor(kGreen);
    view->SetGauge(0);
  }
  std::error_code ec;
  const fs::path savedDir = fs::current_path(ec);
  // Every return below goes through finish, which clears hexUnderWay and tells the give-up state
  // before setting the result. An empty savedDir means current_path failed, and the directory is
  // then left as it is.
  auto finish = [&](bool ok) {
    hexUnderWay = false;
    TellGiveUpLeaves();
    resultText = ok ? "OK" : "ERROR";
    if (view) view->SetGaugeColor(savedColor);
    if (!savedDir.empty()) fs::current_path(savedDir, ec);
    return ok;
  };

  const std::string fileArg = Tok(1);
  const std::string prefix = Tok(2);
  std::ifstream in(fileArg, std::ios::binary);
  if (!in && host && dialect->hexTriesStartDir) {
    // Only the file name is kept for the fallback, so even a path naming another directory is
    // looked up in the start directory.
    const std::string fileName = fs::path(fileArg).filename().string();
    in.open(fs::path(host->StartDir()) / fileName, std::ios::binary);
  }
  if (!in) {
    if (host) host->Log(cv::Msg(cv::msg::ScriptFileMissing) + fileArg);
    hexStop = {};
    hexStop.cause = HexStop::Cause::FileMissing;
    hexStop.file = fileArg;
    hexStop.inBootMonitor = inBootMonitor;
    return finish(false);
  }

  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // A trailing carriage return is dropped, so CRLF files send the same records.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(std::move(l));
  }
  std::string ext = fs::path(fileArg).extension().string();
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The extension is compared in upper case, so .upd and .Upd are timed too.
  const bool timed = ext == ".UPD";
  const int total = static_cast<int>(lines.size());
  // records counts the lines starting with ':' and is the denominator in stop messages. total
  // counts all lines and drives the gauge and the time estimate.
  const int records = static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty() && l[0] == ':'; }));
  const uint32_t start = view ? view->GetTicks() : 0;
  const int32_t expected = dialect->updSeconds(total);
  if (timed) ShowSendingTime(0, expected);
  if (host) host->Log(cv::Msg(cv::msg::ScriptSendHexStart) + fileArg);

  int record = 0;
  for (int i = 0; i < total; ++i) {
    const int number = i + 1;
    if (timed) {
      // Timed transfers process host messages on each line so the elapsed-time label can repaint.
      if (host) host->ProcessMessages();
      ShowSendingTime(static_cast<int32_t>((view ? view->GetTicks() : 0) - start), expected);
    }
    // total is at least 1 inside the loop, so the division is defined; the third of four lines
    // shows 75.
    if (view) view->SetGauge(number * 100 / total);
    if (host) host->RepaintMain();
    if (view) view->Repaint();

    std::string text = lines[i];
    // Only lines starting with ':' are records; other lines still move the gauge.
    if (text.empty() || text[0] != ':') continue;
    ++record;
    // Upper-casing puts the record's hex digits in one case before the prefix is added.
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::string command = prefix + text;
    // Cut short, a record would reach the instrument as a different, shorter record.
    const bool tooLong = static_cast<int>(command.size()) > kCommandLimit;
    // hexUnderWay is set before the send, so a give-up during the exchange tells the link the
    // firmware may be incomplete.
    if (!tooLong) hexUnderWay = true;
    if (tooLong || !Send(command)) {
      using Cause = HexStop::Cause;
      // GivenUp is consulted only for a record that was sent, because a line too long never
      // reached the link.
      const bool givenUp = !tooLong && link && link->GivenUp();
      const Cause cause = tooLong                       ? Cause::TooLong
                          : givenUp                     ? Cause::GivenUp
                          : link && link->LastRefused() ? Cause::Refused
                                                        : Cause::Silent;
      // The stop records the cause, the record number and count, the file line, and the command
      // length. The boot-monitor and went-out flags apply only to a give-up.
      hexStop = {cause, record, records, number, static_cast<int>(command.size()), {}, givenUp && inBootMonitor,
                 givenUp && link->LastWentOut()};
      if (host) {
        // A line too long is the file's fault, named by its line number in its own words; a
        // record that went out is told by what the instrument did with it, the record first, never
        // as an error of the file. Given up, the instrument did nothing to tell: the caller, whose
        // tool is closing, says where the run stopped and why.
        if (tooLong) {
          host->Log(cv::Msg(cv::msg::ScriptLineError) + std::to_string(number) + ":");
          host->Log(command);
          host->Log(Subst(cv::Msg(cv::msg::ScriptHexLineTooLong),
                          {std::to_string(command.size()), std::to_string(kCommandLimit)}));
        } else if (!givenUp) {
          host->Log(HexStopText(hexStop));
          host->Log(command);
        }
      }
      // The sending time no longer runs: the caller's status says how the run ended.
      if (timed && view) view->SetRemoteLabel("");
      return finish(false);
    }
  }
  // Reached only when every line was read without a stop.
  if (host) host->Log(cv::Msg(cv::msg::ScriptSendHexDone));
  if (view) {
    view->SetRemoteLabel("");
    view->SetGauge(0);
  }
  return finish(true);
}

#include "SerialHandshake.h"

#include <algorithm>
#include <utility>

#include "Serial.h"

namespace cv::line {

size_t ByteLine::LineLimit() const { return static_cast<size_t>(kMaxCommandLength); }

const ReadyWithheldTable& DefaultReadyWithheld() {
  static const ReadyWithheldTable table = {{"*BO", false}, {"*GO", true}};
  return table;
}

bool WithholdsReady(const ReadyWithheldTable& table, const std::string& command) {
  return std::any_of(table.begin(), table.end(), [&](const ReadyWithheldCommand& c) {
    return c.start ? command.rfind(c.text, 0) == 0 : command == c.text;
  });
}

// One wait on the meter: the reader learns when it is over.
struct LineHandshake::Span {
  explicit Span(ByteLine& line) : line(line) { line.WaitBegins(); }
  ~Span() { line.WaitEnds(); }
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;
  ByteLine& line;
};

void LineHandshake::Reset() {
  times_.Reset();
  wakesSent_ = 0;
  Purged();
}

void LineHandshake::Purged() {
  rawOwed_ = 0;
  readyTaken_ = false;
  wakeOwed_ = false;
  xonDue_ = false;
  acknowledged_ = false;
  ahead_.clear();
  wakeTimedFromMs_ = -1;
}

bool LineHandshake::TakeReadyInHand() { return std::exchange(readyTaken_, false); }

void LineHandshake::NoteFlow(char c) {
  // A refusal is the meter's answer to a whole line: it waits for the next one.
  const int flow = c == NAK ? 1 : FlowOf(c);
  if (flow > 0) {
    readyTaken_ = true;
    xonDue_ = false;
  } else if (flow < 0) {
    readyTaken_ = false;
  }
}

void LineHandshake::ReplyEnded(double nowMs) {
  xonDue_ = true;
  acknowledged_ = false;
  answerEndedAtMs_ = nowMs;
}

double LineHandshake::LastWakeMs(const ByteLine& line) const {
  return line.WaitBoundMs() * (kMaxEmptyReads - kWakeReads) / kMaxEmptyReads;
}

double LineHandshake::AnswerDueMs(const ByteLine& line) const { return times_.TimeoutMs(LastWakeMs(line)); }

Came LineHandshake::AwaitByte(ByteLine& line, double untilMs, Awaited awaited) {
  if (!ahead_.empty()) return Came::Byte;
  if (line.GivenUp()) return Came::GivenUp;
  return line.AwaitByte(untilMs, awaited);
}

bool LineHandshake::PopAhead(char& c) {
  if (ahead_.empty()) return false;
  c = ahead_.front();
  ahead_.erase(0, 1);
  return true;
}

bool LineHandshake::NextByte(ByteLine& line, char& c, Awaited awaited, bool answers) {
  return PopAhead(c) || line.ReadByte(c, awaited, answers);
}

Exchange LineHandshake::Ended(Exchange ex, Outcome outcome) {
  ex.outcome = outcome;
  ex.wakes = std::exchange(wakesNow_, 0);
  return ex;
}

Exchange LineHandshake::Send(ByteLine& line, const std::string& text, bool query) {
  Exchange ex;
  ex.sent = text.substr(0, line.LineLimit());
  ex.query = query;
  // Decided here, from the command, so that no sender (a script, the terminal, a tool) can send
  // one of these commands under the rule for the others.
  ex.readyWithheld = !query && WithholdsReady(readyWithheld_, ex.sent);
  wakesNow_ = 0;
  ahead_.clear();
  // The wait for the ready mark is already for this line: the person is told what the meter is
  // to take.
  line.LineBegins(ex.sent);
  TakeInBeforeLine(line);
  const int sendAgain = line.SendAgainLimit(query);
  for (int attempt = 0;; ++attempt) {
    ex.takingHeard = false;  // a refusal of the try before is no mark of this one's
    if (!line.Revive()) return Ended(ex, Outcome::NotSent);
    const bool ready = AwaitReady(line);
    if (!ready) return Ended(ex, line.GivenUp() ? Outcome::GivenUp : Outcome::Silent);
    if (!line.WriteLine(ex.sent, false)) return Ended(ex, Outcome::NotSent);
    ex.wentOut = true;
    ex.tries = attempt + 1;
    // A try before the last may wake the meter when nothing of the line comes back.
    const Taking taking = AwaitTaking(line, ex, attempt < sendAgain);
    if (taking != Taking::Open && taking != Taking::Refused) {
      NoteSpoiled(attempt);
      ex.noReply = taking == Taking::TakenReady;
      return Ended(ex, ex.noReply ? Outcome::TakenReady : Outcome::Taken);
    }
    const Outcome failed = line.GivenUp()            ? Outcome::GivenUp
                           : taking == Taking::Refused ? Outcome::Refused
                                                       : Outcome::Silent;
    if (line.GivenUp() || attempt >= sendAgain) return Ended(ex, failed);
    if (taking == Taking::Refused && !ex.refusedJoined && !line.SendsRefusedAgain()) return Ended(ex, failed);
    // Only a line the meter cannot have taken goes out again: one it refused (damaged on its way,
    // or its end lost and the wake's "*" joined to it), or one of which nothing at all came back
    // and the wake line brought the wake's own answer (a line it never read as one). A taking
    // mark with nothing after it may be a line taken; a meter that restarts on a command says
    // nothing to it but announces itself with its ready mark, and a meter that stays silent
    // answers no wake either: neither gets the line again. Nor a line after bytes that were no
    // answer (another device talking on the port): only the line's silence says the meter may
    // hold the line unended.
    if (taking == Taking::Open && !ex.wakeAnswered) return Ended(ex, failed);
  }
}

Exchange LineHandshake::Force(ByteLine& line, const std::string& text, bool query) {
  Exchange ex;
  ex.sent = text.substr(0, line.LineLimit());
  ex.query = query;
  wakesNow_ = 0;
  line.LineBegins(ex.sent);
  if (line.GivenUp()) return Ended(ex, Outcome::GivenUp);
  if (!line.Revive()) return Ended(ex, Outcome::NotSent);
  // What waits on the line came before this line (a mark the line doubled, a ready mark): no
  // answer to it.
  TakeInWaiting(line);
  if (!line.WriteLine(ex.sent, false)) return Ended(ex, Outcome::NotSent);
  ex.wentOut = true;
  ex.tries = 1;
  const Taking taking = AwaitTaking(line, ex, false);
  if (taking == Taking::Open)
    return Ended(ex, line.GivenUp() ? Outcome::GivenUp : Outcome::Silent);
  if (taking == Taking::Refused) return Ended(ex, Outcome::Refused);
  ex.noReply = taking == Taking::TakenReady;
  return Ended(ex, ex.noReply ? Outcome::TakenReady : Outcome::Taken);
}

void LineHandshake::TakeInBeforeLine(ByteLine& line) {
  // Whatever waits came before this line went out (the answers to a raw line, a refusal of the
  // empty line a doubled line end made, a wake's late answer): no answer to it, nor any doubt of
  // the line. What it says of the meter's flow stands: its last ready mark is one in hand. A raw
  // line the meter reads as a line (the power-on line of stars) is answered as any, ending with
  // its ready mark: those answers are awaited for the meter's usual time, so that one still on
  // its way is not met as this line's.
  if (!line.IsOpen() || !ahead_.empty()) return;
  const int owed = std::exchange(rawOwed_, 0);
  const double usual = owed > 0 ? times_.SettledMs(AnswerDueMs(line)) : 0.0;
  int readies = 0;
  char c = 0;
  for (int n = 0; n < 65536; ++n) {
    if (!line.ReadWaitingByte(c)) {
      if (readies >= owed || line.GivenUp() || line.AwaitByte(line.NowMs() + usual, Awaited::Ready) != Came::Byte)
        break;
      continue;
    }
    // The set-up's wake line answered while the program was elsewhere: it took this long at most.
    if (wakeTimedFromMs_ >= 0 && IsMark(c))
      times_.WakeAnswered(line.NowMs() - std::exchange(wakeTimedFromMs_, -1), true);
    // The wake's empty answer line: nothing is owed any more.
    if (c == CR || c == LF) wakeOwed_ = false;
    if (IsReady(c)) ++readies;
    NoteFlow(c);
  }
}

void LineHandshake::TakeInWaiting(ByteLine& line) {
  Purged();
  char c = 0;
  for (int n = 0; n < 65536 && line.ReadWaitingByte(c); ++n) {
  }
}

bool LineHandshake::ReadReply(ByteLine& line, Exchange& ex, std::string& bytes) {
  int empty = 0;
  bool ended = false;
  ReplyLine reply(bytes);
  const bool asking = std::exchange(ex.query, false);
  // The meter answered with its ready mark alone: no line comes.
  if (std::exchange(ex.noReply, false)) {
    ex.mayAskAgain = asking && !line.GivenUp();
    ex.metNoAnswer = true;
    return false;
  }
  const Span span(line);
  while (!ended && empty < kMaxEmptyReads && !line.GivenUp()) {
    char c = 0;
    // After the meter's ready mark, silence for its usual time (a read's time-out at most) ends
    // the line there: a reply's line end the cable lost costs no more than that.
    const bool readyLast = !bytes.empty() && IsReady(bytes.back());
    const Came came =
        readyLast ? AwaitByte(line, line.NowMs() + std::min(AnswerDueMs(line), line.WaitBoundMs() / kMaxEmptyReads),
                              Awaited::Reply)
                  : Came::Byte;
    if (came == Came::GivenUp) break;
    if (came == Came::Quiet || !NextByte(line, c, Awaited::Reply, true)) {
      // Silence right after the meter's ready mark: it waits for the next line and sends no more
      // of this one (a query it took as a command, a line end the cable lost). The mark is no
      // byte of the reply. A mark followed by more bytes stays in the line as it came.
      if (reply.SilentAfterReady()) {
        readyTaken_ = !line.GivenUp();
        ex.mayAskAgain = asking && !line.GivenUp();
        ex.metNoAnswer = true;
        break;
      }
      ++empty;
      continue;
    }
    empty = 0;
    ended = reply.Add(c);
  }
  if (ended) ReplyEnded(line.NowMs());
  return ended;
}

Taking LineHandshake::AwaitTaking(ByteLine& line, Exchange& ex, bool mayWake) {
  Handshake handshake([this, &line, &ex] { return QuietAfterLine(line, ex); }, line.EveryReadLong() ? QuietFrom::Refusal : QuietFrom::ReadyMark);
  const Span span(line);
  const double start = line.NowMs();
  double deadline = start + line.WaitBoundMs();
  // The meter answers a line as soon as its end has reached it: once the line's wire time and the
  // meter's usual answer time have passed with nothing at all, a byte of the line was lost.
  const double lineOut = std::max(start, line.WireDoneMs());
  const double overdueAt = lineOut + AnswerDueMs(line);
  // A first wake that went out on the meter's learned time, well before the point where a wait on
  // a meter at work wakes it, may have lost its own line end: the meter then holds the line and
  // the wake's "*" unended, as silent as one switched off, though it answered all along. So a
  // last wake goes out at that point, which a meter at work never reaches without answering (it
  // is woken once). Before the meter has answered on this port one wake is all: nothing says yet
  // that a meter is there at all (Detect's ports), and none is told at the bound as before.
  constexpr double kNever = 1e300;
  const bool wakeAgain = times_.Samples() > 0 && AnswerDueMs(line) < LastWakeMs(line);
  int empty = 0;
  char lastMark = 0;  // the last of the meter's handshake bytes read past
  Taking taking = Taking::Open;
  bool heardAny = false;  // the meter sent anything after the line
  double heardAtMs = 0;   // when it did first
  bool woke = false;
  int wakes = 0;  // wake lines sent for this try
  double wokeAtMs = 0;
  double wakeAt = overdueAt;
  ex.wakeAnswered = false;
  // When the meter's taking mark came with nothing after it yet.
  double markAloneAtMs = -1;
  while (taking == Taking::Open && empty < kMaxEmptyReads && line.NowMs() < deadline) {
    if (ex.readyWithheld && markAloneAtMs >= 0 && !woke) {
      // The meter sends its acknowledgement right behind its taking mark, and after this command
      // no ready mark: nothing behind the mark for its usual time is the acknowledgement lost.
      // The mark says the line reached it whole: it is neither sent again nor followed by a wake.
      const Came came = AwaitByte(line, markAloneAtMs + AnswerDueMs(line), Awaited::Taken);
      if (came == Came::GivenUp) return Taking::Open;
      if (came == Came::Quiet) {
        NoteSpoiled();
        taking = Taking::Taken;
        break;
      }
    }
    if (mayWake && !heardAny && wakes < 2 && wakeAt <= deadline) {
      const Came came = AwaitByte(line, wakeAt, Awaited::Taken);
      if (came == Came::GivenUp) return Taking::Open;
      if (came == Came::Quiet) {
        // The wake line ends a line the meter holds unended (it refuses the two joined), or is
        // answered on its own (the meter never read the line as one); a meter that was only slow
        // answers the line first, and the wake after it. The rest of the same bound is waited, so
        // a silent meter is told no later than before.
        SendWake(line);
        woke = true;
        ++wakes;
        wokeAtMs = line.NowMs();
        wakeOwed_ = true;
        if (wakes == 1) {
          // The last wake: at that point, never sooner than the usual time after this one, and no
          // later than the bound's end.
          wakeAt = wakeAgain ? std::min(std::max(start + LastWakeMs(line), wokeAtMs + AnswerDueMs(line)), deadline)
                             : kNever;
        } else {
          // Its answer (the joined text's "no such" form or refusal, which sends the line again
          // whole) is waited for the usual time at least: a switched-off meter is told that much
          // later at most.
          deadline = std::max(deadline, wokeAtMs + times_.SettledMs(AnswerDueMs(line)));
          empty = 0;
          wakeAt = kNever;
        }
        continue;
      }
    }
    char c = 0;
    const bool got = NextByte(line, c, Awaited::Taken, false);
    if (line.GivenUp()) return Taking::Open;
    if (!got) {
      taking = handshake.Ended();
      if (taking != Taking::Open) break;
      ++empty;
      continue;
    }
    if (!heardAny) heardAtMs = line.NowMs();
    // Only an answer to the line alone is the meter's answer time: one after a wake may be the
    // wake's, or hurried by it.
    if (!heardAny && !woke && IsMark(c)) times_.Sample(heardAtMs - std::min(lineOut, heardAtMs));
    heardAny = true;
    taking = handshake.Take(c);
    ex.takingHeard = handshake.Heard();
    markAloneAtMs = c == XOFF && taking == Taking::Open ? line.NowMs() : -1;
    if (woke && taking != Taking::Open && taking != Taking::Refused) {
      line.Heard(Awaited::Taken);
      // An answer that began only long after the wake is the line's own, late: the meter spent
      // that long on the line, and may spend as long again on the wake behind it.
      const double sinceWake = line.NowMs() - wokeAtMs;
      const bool lineOwn = sinceWake > times_.SettledMs(AnswerDueMs(line));
      taking = AfterWake(line, ex, taking, c, lineOwn ? line.NowMs() - lineOut : sinceWake, wakes);
      if (taking == Taking::Open) ex.takingHeard = false;
      break;
    }
    if (IsMark(c)) {
      // The meter's own handshake bytes, also out of place (a doubled mark), are the meter.
      line.Heard(Awaited::Taken);
      lastMark = c;
    } else if (taking == Taking::Open) {
      line.Stray(c);
    } else {
      // The answer's first byte, its acknowledgement lost: its reader takes it first.
      line.Heard(Awaited::Taken);
      ahead_.insert(ahead_.begin(), c);
    }
  }
  // Bytes to the end of the bound with a refusal among them: it stands.
  if (taking == Taking::Open && !ex.wakeAnswered) taking = handshake.Ended();
  ex.refusedJoined = woke && taking == Taking::Refused;
  if (woke && taking == Taking::Refused) {
    // The wake's line end ended the line the meter held, and the refusal is of the two joined.
    wakeOwed_ = false;
  } else if (woke && taking != Taking::Open) {
    // The meter was slower than it had been: the next waits are longer, and its slow answer is
    // kept, so that the like of it is not woken again.
    times_.Late(heardAtMs - std::min(lineOut, heardAtMs));
  }
  // A command acknowledged: its ready mark follows, and the next line's wait knows since when.
  // The meter's work on the command that may come before that mark is no answer time.
  if (taking == Taking::Taken && !ex.query) {
    acknowledged_ = true;
    acknowledgedAtMs_ = line.NowMs();
  }
  if (taking == Taking::Refused) {
    ex.takingHeard = true;
    // The ready mark after the refusal serves the line's next try.
    if (lastMark == XON) readyTaken_ = !line.GivenUp();
  }
  // The meter's taking mark or refusal comes only once the line's end has reached it: whatever
  // the estimate of the line's wire time, the line is out (a line the port passed on faster than
  // its rate, a pseudo-terminal's, would otherwise push the estimate of every later line on).
  if (taking != Taking::Open) line.LineOut();
  switch (taking) {
    case Taking::Taken:
    case Taking::Refused:
    case Taking::TakenReply: break;
    case Taking::TakenReady:
      // The whole answer of a command: the meter is ready for the next line, and a query's
      // reader meets no line.
      readyTaken_ = !line.GivenUp();
      break;
    case Taking::Open:
      // The line never taken, the meter's last word was that it is ready (it answered with its
      // marks lost, or started again): the next line need not wait for that mark a second time.
      if (lastMark == XON) readyTaken_ = !line.GivenUp();
      line.StrayCame();
      break;
  }
  return taking;
}

Taking LineHandshake::AfterWake(ByteLine& line, Exchange& ex, Taking taking, char c, double tookMs, int wakes) {
  // The wake's line end ended what the meter held: the line's own text, when only the line's end
  // was lost, joined to the wake's "*". A meter reads such a line as it reads any: a query with
  // "*" for its argument gets its "no such" answer, a command it knows by its start is
  // acknowledged, and none of them is the line's own answer. A meter that only read the line late
  // answers it and then the wake with the wake's own empty reply line; a meter that never read the
  // line answers the wake alone. So what comes is read whole, and is the line's only when the
  // wake's answer follows it; otherwise the line goes out again whole.
  std::string came;
  if (taking == Taking::Taken) {
    // Nothing after the acknowledgement for a while: the meter is at work on the line it took (a
    // flash write); its ready mark and the wake's answer come later.
    if (AwaitByte(line, line.NowMs() + kQuietAfterLineMs, Awaited::Taken) != Came::Byte ||
        !NextByte(line, c, Awaited::Taken, false))
      return taking;
    if (c == CR || c == LF) {
      // The wake's own answer: the meter never read the line as one.
      line.Heard(Awaited::Taken);
      wakeOwed_ = false;
      ex.wakeAnswered = true;
      // The wake's ready mark follows its line at once.
      ReplyEnded(line.NowMs());
      return Taking::Open;
    }
  }
  came.push_back(c);
  // The rest of the answer, and whatever follows it for as long as the meter took to answer after
  // the wake with the margin over it, and no less than its usual time: the wake waits in the meter
  // behind what it answered, and a meter late on this line is given as long for the wake, so a
  // command it did take is never sent twice. Before any time was learned (a first line), what it
  // took now is all there is to go by.
  const double ceiling = line.WaitBoundMs() * (kMaxEmptyReads - kWakeReads) / kMaxEmptyReads;
  const double learned = times_.Samples() > 0 ? times_.SettledMs(ceiling) : 0.0;
  const double usual = std::min(std::max(learned, tookMs + times_.FloorMs()), ceiling);
  const double deadline = line.NowMs() + line.WaitBoundMs();
  // The wake's answer: the meter's taking mark or acknowledgement right after its ready mark, and
  // a line end after it.
  const auto wakeAnswerAt = [&came] {
    for (size_t i = 1; i < came.size(); ++i)
      if (IsReady(came[i - 1]) && (came[i] == XOFF || came[i] == ACK) &&
          came.find_first_of("\r\n", i) != std::string::npos)
        return i;
    return std::string::npos;
  };
  // The joined text's answer is a reply line at most, in its marks: an answer longer than that
  // with no wake's answer in it is the line's own, however long (a raw answer a meter was slow to
  // begin). Its reader takes the rest from the line, and the wake's answer stays owed behind it.
  constexpr size_t kLongestJoinedAnswer = kMaxReplyLength + 8;
  bool longAnswer = false;
  while (line.NowMs() < deadline) {
    if (came.size() > kLongestJoinedAnswer && wakeAnswerAt() == std::string::npos) {
      longAnswer = true;
      break;
    }
    if (AwaitByte(line, line.NowMs() + usual, Awaited::Taken) != Came::Byte) break;
    char more = 0;
    if (!NextByte(line, more, Awaited::Taken, false)) break;
    line.Heard(Awaited::Taken);
    came.push_back(more);
  }
  if (line.GivenUp()) return Taking::Open;
  if (longAnswer) {
    ahead_ = came;
    return taking == Taking::TakenReady ? Taking::TakenReply : taking;
  }
  const size_t wakeAt = wakeAnswerAt();
  if (wakeAt == std::string::npos) {
    // One answer, the joined text's: the meter is ready for the line again when it said so.
    readyTaken_ = !came.empty() && IsReady(came.back());
    wakeOwed_ = false;
    ex.wakeAnswered = true;
    return Taking::Open;
  }
  // The line's own answer, then the wake's, taken off here. Each wake's answer holds one line end:
  // a wake whose answer has not come yet is still owed, and the next line's ready wait takes it.
  const auto ends = std::count_if(came.begin() + static_cast<std::ptrdiff_t>(wakeAt), came.end(),
                                  [](char b) { return b == CR || b == LF; });
  wakeOwed_ = ends < wakes;
  readyTaken_ = IsReady(came.back());
  std::string own = came.substr(0, wakeAt - 1);
  if (own.empty() || (own.size() == 1 && taking == Taking::TakenReady)) return Taking::TakenReady;
  ahead_ = own;
  return taking == Taking::TakenReady ? Taking::TakenReply : taking;
}

bool LineHandshake::QuietAfterLine(ByteLine& line, Exchange& ex) {
  // Quiet once the line has left the port and nothing came for a while after. The while is the
  // meter's, not the reader's time-out, which tests shorten. Once a refusal of this line was
  // found to be its own, nothing of an earlier exchange is left on the line: a refusal of its
  // next try is that try's, without a wait of its own (a meter that refuses many lines in a row,
  // an analyser's list of refused entries, would otherwise wait at every try). A byte the reader
  // read into its buffer already is no quiet.
  if (ex.refusalOwn) return true;
  const double until = std::max(line.NowMs(), line.WireDoneMs()) + kQuietAfterLineMs;
  const Came came = line.AwaitByte(until, Awaited::Taken);
  if (came == Came::Quiet) return ex.refusalOwn = true;
  return false;
}

bool LineHandshake::AwaitReady(ByteLine& line) {
  // The set-up's wake line not answered yet: the meter's first mark that comes here answers it.
  double wakeFrom = std::exchange(wakeTimedFromMs_, -1);
  if (!line.IsOpen() || line.GivenUp()) return false;
  const bool due = std::exchange(xonDue_, false);
  const bool acknowledged = std::exchange(acknowledged_, false);
  // A wake whose answer is still owed: its answer comes before the meter is ready for this line,
  // and a mark handed back is the line's before.
  bool woke = wakeOwed_;
  const bool inHand = std::exchange(readyTaken_, false);
  if (inHand && !woke) return true;
  const Span span(line);
  // The ready mark in hand, a wake owed: the wake's answer follows the line's at once, or the
  // meter ended the line it held with the wake's line end and owes nothing.
  if (inHand && !OwesWake(line)) return !line.GivenUp();
  const double now = line.NowMs();
  const double deadline = now + line.WaitBoundMs();
  // After a reply line or a command's acknowledgement the ready mark follows at once: one that
  // does not come within the usual time was lost, or the meter is at work on the command (a flash
  // write, an erase). Either way it is woken then, and again at twice the interval each time (a
  // wake the line lost, or one the meter at work let pass), until the point that leaves the
  // bound's last reads to the last wake's answer: a meter at work answers the wakes once it is
  // done, after its own mark, and a switched-off one is told at the bound as before. Before a
  // block, which the meter counts byte by byte, it is woken only at that point. The mark's time
  // is measured when the wait sees it come after a reply line; after an acknowledgement it may be
  // the meter's work.
  double interval = AnswerDueMs(line);
  const double lastWakeAt = now + LastWakeMs(line);
  constexpr double kNever = 1e300;
  double wakeAt = due ? std::max(answerEndedAtMs_, std::min(line.WireDoneMs(), now)) + interval
                  : acknowledged ? std::max(acknowledgedAtMs_, std::min(line.WireDoneMs(), now)) + interval
                                 : kNever;
  bool measure = due && ahead_.empty() && !line.Readable();
  int empty = 0;
  int owed = woke ? 1 : 0;  // wakes whose answers have not come whole yet
  bool answering = false;   // the answer to a wake has begun
  bool wakeAnswered = false;
  // This wait's wake found the ready mark lost: it woke the meter and no mark of the meter's came
  // before the wake's answer (one that did was only late, or at work, which is no fault of the
  // line).
  bool wokeHere = false;
  bool markBeforeWake = false;
  int stray = 0;
  const auto ready = [&] {
    if (wokeHere && wakeAnswered && !markBeforeWake) NoteSpoiled();
    wakeOwed_ = false;
    return !line.GivenUp();
  };
  const auto wake = [&] {
    // What comes now may answer this wake: no time of the set-up's.
    wakeFrom = -1;
    SendWake(line);
    woke = wokeHere = true;
    ++owed;
  };
  while (empty < kMaxEmptyReads && line.NowMs() < deadline) {
    if (wakeAt <= lastWakeAt) {
      const Came came = AwaitByte(line, wakeAt, Awaited::Ready);
      if (came == Came::GivenUp) return false;
      if (came == Came::Quiet) {
        wake();
        interval *= 2;
        wakeAt = line.NowMs() + interval;
        continue;
      }
    }
    char c = 0;
    const bool got = NextByte(line, c, Awaited::Ready, false);
    if (line.GivenUp()) return false;
    if (!got) {
      if (++empty == kMaxEmptyReads - kWakeReads && !woke) wake();
      continue;
    }
    if (wakeFrom >= 0 && IsMark(c)) times_.WakeAnswered(line.NowMs() - std::exchange(wakeFrom, -1), false);
    // The meter is talking: a wake is due only once it has been silent a whole interval again.
    if (wakeAt < kNever) wakeAt = std::max(wakeAt, line.NowMs() + interval);
    if (IsReady(c)) {
      line.Heard(Awaited::Ready);
      if (measure && !answering) times_.Sample(line.NowMs() - answerEndedAtMs_);
      measure = false;
      if (answering) {
        // One wake's answer is whole.
        answering = false;
        wakeAnswered = true;
        --owed;
      } else if (woke) {
        // A mark the meter sent before it read a wake: the wake's answer follows it at once. A
        // meter that never read the wake (it restarted, or let it pass at work) sends nothing
        // more, and this mark is its word that it is ready.
        markBeforeWake = true;
      }
      if (owed <= 0) return ready();
      if (!OwesWake(line)) return ready();
      continue;
    }
    measure = false;
    if (owed > 0 && (IsMark(c) || c == CR || c == LF)) answering = true;
    if (IsMark(c))
      line.Heard(Awaited::Ready);
    else
      line.Stray(c);
    if (line.StrayEndsReadyWait() && ++stray > kMaxStrayBeforeReady) return false;
  }
  line.StrayCame();
  return false;
}

bool LineHandshake::OwesWake(ByteLine& line) {
  const double usual = times_.SettledMs(AnswerDueMs(line));
  const Came more = AwaitByte(line, line.NowMs() + usual, Awaited::Ready);
  if (more == Came::Byte) return true;
  wakeOwed_ = false;
  return false;
}

void LineHandshake::SendWake(ByteLine& line) {
  // As Setup wakes a meter that dozed: "*" and CR.
  line.WriteLine("*", true);
  ++wakesSent_;
  ++wakesNow_;
}

}  // namespace cv::line

#pragma once
// One exchange behind a cable that doubles, drops or loses one handshake byte, as rows that every
// reader of the line runs through its own path (the port's SendCommand, SendQuery and AskRaw; the
// terminal's SEND and its query statements): a reader whose lines escape the one handshake fails
// them. Each row says what the exchange gets and what the meter received.
#include <functional>
#include <string>
#include <vector>

#include "Simulator.h"

namespace cvtest {

// What goes out: a command "*XX", a query "*?VE" (answered "*VE V2.10"), a raw ask "*?RAW" of
// eight bytes (answered "RAWDATA1", which only the port asks).
enum class ExchangeKind { Command, Query, Raw };

struct HandshakeFaultRow {
  const char* fault;
  std::function<void(cvsim::Faults&, const std::string& line)> arrange;
  ExchangeKind kind;
  bool ok;
  std::string got;
  std::string received;   // every byte the meter got in the exchange
  bool askAgain = false;  // the reader says the ask may be asked again
  bool wakesNext = false; // the next exchange starts with the wake line
};

inline const char* LineOf(ExchangeKind kind) {
  return kind == ExchangeKind::Command ? "*XX" : kind == ExchangeKind::Query ? "*?VE" : "*?RAW";
}

inline std::vector<HandshakeFaultRow> HandshakeFaultRows() {
  using LF = cvsim::Faults::LineFault;
  using K = ExchangeKind;
  auto one = [](LF kind) {
    return [kind](cvsim::Faults& f, const std::string& line) {
      f.lineFault = kind;
      f.lineFaultPrefix = line;
      f.lineFaultAtLine = 1;
      f.shiftDoubleAt = 4;
      f.shiftDropAt = 8;
    };
  };
  auto doubleXoff = [](cvsim::Faults& f, const std::string& line) {
    f.doubleXoffPrefix = line;
    f.doubleXoffAtLine = 1;
  };
  auto mute = [](cvsim::Faults& f, const std::string& line) {
    f.mutePrefix = line;
    f.muteAtLine = 1;
  };
  return {
      {"a doubled XOFF", doubleXoff, K::Command, true, "", "*XX\r"},
      {"a doubled XOFF", doubleXoff, K::Query, true, "*VE V2.10", "*?VE\r"},
      {"a doubled XOFF", doubleXoff, K::Raw, true, "RAWDATA1", "*?RAW\r"},
      {"a dropped XOFF", one(LF::DropXoff), K::Command, true, "", "*XX\r"},
      {"a dropped XOFF", one(LF::DropXoff), K::Query, true, "*VE V2.10", "*?VE\r"},
      {"a dropped XOFF", one(LF::DropXoff), K::Raw, true, "RAWDATA1", "*?RAW\r"},
      {"a doubled ACK", one(LF::DoubleAck), K::Command, true, "", "*XX\r"},
      // The second acknowledgement before the reply's first byte is a mark the line doubled: the
      // reply is whole, with no blank where the mark was.
      {"a doubled ACK", one(LF::DoubleAck), K::Query, true, "*VE V2.10", "*?VE\r"},
      // Raw bytes are the answer's whatever they are: the second ACK is its first byte, out of
      // the reader's form, and the rest of the answer is no part of the next exchange.
      {"a doubled ACK", one(LF::DoubleAck), K::Raw, true, "\x06RAWDATA", "*?RAW\r"},
      {"a dropped ACK", one(LF::DropAck), K::Command, true, "", "*XX\r"},
      {"a dropped ACK", one(LF::DropAck), K::Query, true, "*VE V2.10", "*?VE\r"},
      {"a dropped ACK", one(LF::DropAck), K::Raw, true, "RAWDATA1", "*?RAW\r"},
      // The wake's answer comes after the ready wait woke the meter: a ready mark before it is
      // no answer to the wake, and the wake's answer meets no line.
      {"a lost XON", one(LF::LoseXon), K::Command, true, "", "*XX\r", false, true},
      {"a lost XON", one(LF::LoseXon), K::Query, true, "*VE V2.10", "*?VE\r", false, true},
      {"a lost XON", one(LF::LoseXon), K::Raw, true, "RAWDATA1", "*?RAW\r", false, true},
      // The meter took the line as a command: a command's whole answer; a query met no answer.
      {"a line taken with no reply", mute, K::Command, true, "", "*XX\r"},
      {"a line taken with no reply", mute, K::Query, false, "", "*?VE\r", true},
      {"a line taken with no reply", mute, K::Raw, false, "\x11", "*?RAW\r", true},
      // Nothing of the line came back: the meter is woken, which ends the line it held. The meter
      // answers the text joined to the wake's "*" (a command acknowledged for nothing done, a
      // query's "no such" answer) and no wake's answer follows: that answer is not the line's,
      // and the line goes out again whole. The bytes are those sent, the lost CR among them.
      {"a line's end lost on its way", one(LF::LoseCr), K::Command, true, "", "*XX\r*\r*XX\r"},
      {"a line's end lost on its way", one(LF::LoseCr), K::Query, true, "*VE V2.10", "*?VE\r*\r*?VE\r"},
      {"a line's end lost on its way", one(LF::LoseCr), K::Raw, true, "RAWDATA1", "*?RAW\r*\r*?RAW\r"},
      // The meter refused the empty line after this one: its refusal waits before the next
      // line, which it takes, and which goes out once.
      {"a line's end doubled on its way", one(LF::DoubleCr), K::Command, true, "", "*XX\r"},
      {"a line's end doubled on its way", one(LF::DoubleCr), K::Query, true, "*VE V2.10", "*?VE\r"},
      {"a line's end doubled on its way", one(LF::DoubleCr), K::Raw, true, "RAWDATA1", "*?RAW\r"},
      // No taking mark, nothing at all: once the wake line brings the meter back, the line goes
      // out again.
      {"a line the meter never read", one(LF::Unheard), K::Command, true, "", "*XX\r*\r*XX\r"},
      {"a line the meter never read", one(LF::Unheard), K::Query, true, "*VE V2.10", "*?VE\r*\r*?VE\r"},
      {"a line the meter never read", one(LF::Unheard), K::Raw, true, "RAWDATA1", "*?RAW\r*\r*?RAW\r"},
      // A shift that keeps the length is the reader's to find: the handshake takes the bytes as
      // they came.
      {"an answer shifted keeping its length", one(LF::Shift), K::Command, true, "", "*XX\r"},
      {"an answer shifted keeping its length", one(LF::Shift), K::Query, true, "*VE VV2.0", "*?VE\r"},
      {"an answer shifted keeping its length", one(LF::Shift), K::Raw, true, "RAWDAATA", "*?RAW\r"},
  };
}

}  // namespace cvtest

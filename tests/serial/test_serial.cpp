// The port object against the simulator over a real pseudo-terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "AppServices.h"
#include "HandshakeFaultRows.h"
#include "LostLineEnd.h"
#include "PortMap.h"
#include "ReplyForm.h"
#include "ReplyUse.h"
#include "Serial.h"
#include "SourceScan.h"
#include "Simulator.h"

namespace {

using namespace std::chrono_literals;

std::string Pattern(int n, int from = 0) {
  std::string s;
  for (int i = from; i < from + n; ++i) s.push_back(static_cast<char>('A' + i % 26));
  return s;
}

bool TransactText(TSerial& p, const std::string& text, std::string& got);

class SerialSim : public ::testing::Test {
 protected:
  void SetUp() override { StartSim(); }
  void StartSim(cvsim::SimOptions options = {}) {
    port.Close();
    sim = std::make_unique<cvsim::Simulator>(nullptr, options);
    unsetenv("CV_PORT_COM3");
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    cv::SetPortPaths({{3, sim->Path()}});
    sim->WithProfile([](cvsim::Profile& p) {
      p.On("*XX", [](const std::string&) { return cvsim::Answer::Ok(); });
      p.On("*?L255", [](const std::string&) { return cvsim::Answer::Reply(Pattern(255)); });
      p.On("*?L256", [](const std::string&) { return cvsim::Answer::Reply(Pattern(256)); });
      p.On("*?TAB", [](const std::string&) { return cvsim::Answer::Reply(std::string("A\tB\x01\x7f" "C\0D\xe9", 9)); });
      // The bytes after the query, back as they came (a name with control bytes and a NUL).
      p.On("*?ECHO", [](const std::string& line) { return cvsim::Answer::Reply("*E" + line.substr(6)); });
    });
  }
  void TearDown() override { cv::SetPortPaths({}); }

  // The instrument goes away (its pseudo-terminal closes) and, when `comesBack`, a new one comes
  // on the same path, answering `handlers` beside its profile's.
  void ReplaceSim(bool comesBack = true, std::map<std::string, cvsim::Profile::Handler> handlers = {}) {
    cvsim::SimOptions options;
    options.linkPath = sim->Path();
    std::string folder = sim->ReleaseLinkFolder();
    sim->Stop();
    if (!comesBack) {
      lostFolder = folder;
      return;
    }
    sim = std::make_unique<cvsim::Simulator>(nullptr, options);
    sim->AdoptLinkFolder(folder);
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    sim->WithProfile([&](cvsim::Profile& p) {
      for (auto& [prefix, handler] : handlers) p.On(prefix, handler);
    });
  }

  // Opens and sets the port up, and leaves both sides quiet: the answer to the wake line is read
  // out, so each case starts from an empty line.
  void OpenQuiet(int mode, double scale) {
    port.timeScale = scale;
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Setup(mode, 19200, 8, 0, 0));
    ASSERT_FALSE(sim->Lines().empty());
    ASSERT_EQ(sim->Lines().front(), "*");
    ASSERT_TRUE(sim->WaitTxIdle());
    std::this_thread::sleep_for(20ms);  // let the pty hand the last bytes to the slave side
    cv::SerialPurgeRx(port.handle);
    sim->ClearTraffic();
  }

  // The meter at `baud` (the simulator paced at that rate, the port set to it) on the real
  // time-outs, answering quickly: the port learns its answer times from a few exchanges first.
  void OpenLearned(int baud) {
    port.timeScale = 1.0;
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Setup(0, baud, 8, 0, 0));
    ASSERT_TRUE(sim->WaitTxIdle());
    std::this_thread::sleep_for(50ms);
    cv::SerialPurgeRx(port.handle);
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    for (int i = 0; i < 6; ++i) {
      std::string got;
      ASSERT_TRUE(TransactText(port, "*?NA", got));
      ASSERT_EQ(got, "*NA CORVANE 3");
    }
    ASSERT_EQ(port.WakesSent(), 0);
    sim->ClearTraffic();
  }

  // A meter paced at `baud` whose answer times the port has learned.
  void StartLearned(int baud) {
    cvsim::SimOptions paced;
    paced.baud = baud;
    StartSim(paced);
    OpenLearned(baud);
  }

  std::unique_ptr<cvsim::Simulator> sim;
  TSerial port{2};
  std::string lostFolder;  // the link's folder of an instrument that did not come back
};

TEST(SerialNames, ByIndex) {
  const struct {
    int index;
    const char* name;
  } rows[] = {{0, "COM1"}, {1, "COM2"}, {8, "COM9"}, {9, "\\\\.\\COM10"}, {11, "\\\\.\\COM12"},
              {12, "COM2"}, {-1, "COM2"}, {2, "COM3"}};
  for (const auto& r : rows) {
    TSerial s(5);
    s.SetPort(r.index);
    EXPECT_STREQ(s.name, r.name) << r.index;
    EXPECT_EQ(s.portIndex, r.index);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.mode, 0);
  }
}

TEST(SerialNames, PortPathsEnvironmentWinsOverSettings) {
  unsetenv("CV_PORT_COM4");
  EXPECT_EQ(cv::PortPath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(cv::PortPath("\\\\.\\COM10"), "/dev/ttyS9");
  // A path is bytes: one in Windows-1252 (not UTF-8) names the same device when it comes back.
  cv::SetPortPaths({{4, "/dev/ttyUSB0"}, {7, "usb-FTDI_A1-if00-port0"}, {9, "/dev/serial/by-id/usb-Se\xF1" "al-if00"}});
  EXPECT_EQ(cv::PortPath("COM7"), "/dev/serial/by-id/usb-FTDI_A1-if00-port0");
  EXPECT_EQ(cv::PortPath("COM9"), "/dev/serial/by-id/usb-Se\xF1" "al-if00");
  EXPECT_EQ(cv::PortPath("COM4"), "/dev/ttyUSB0");
  EXPECT_EQ(cv::PortPath("COM3"), "/dev/ttyS2");
  setenv("CV_PORT_COM4", "/tmp/sim-port", 1);
  EXPECT_EQ(cv::PortPath("COM4"), "/tmp/sim-port");
  unsetenv("CV_PORT_COM4");
  cv::SetPortPaths({});
  EXPECT_EQ(cv::PortNumberOf("COMX"), 0);
  EXPECT_EQ(cv::PortNumberOf("\\\\.\\COM12"), 12);
}

// One row per behaviour of the line protocol. `act` runs against the port after `arrange` has
// set the simulator up; `got` is what the act leaves to compare.
struct WireCase {
  const char* name;
  int mode;
  double scale;
  std::function<void(cvsim::Simulator&)> arrange;
  std::function<bool(TSerial&, std::string& got)> act;
  bool result;
  std::string got;
  std::string received;  // what the instrument saw during the act
};

bool TransactText(TSerial& p, const std::string& text, std::string& got) {
  char buf[512] = {};
  text.copy(buf, text.size());
  const bool ok = p.Transact(buf);
  got = buf;
  return ok;
}

void Xon(cvsim::Simulator& s) { s.SendXon(); }

// Arranges a faulty cable on the answers (see cvsim::Faults::cable), then announces readiness.
std::function<void(cvsim::Simulator&)> CableFault(cvsim::Faults::Cable kind, int byte, std::string prefix = {}, int atLine = 0) {
  return [=](cvsim::Simulator& s) {
    s.UpdateFaults([&](cvsim::Faults& f) {
      f.cable = kind;
      f.cableByte = byte;
      f.cablePrefix = prefix;
      f.cableAtLine = atLine;
    });
    s.SendXon();
  };
}

TEST_F(SerialSim, LineProtocolCases) {
  const std::string longCommand(300, 'x');
  const WireCase cases[] = {
      {"version query", 0, 0.02, Xon,
       [](TSerial& p, std::string& g) { return TransactText(p, "*?VE", g); }, true, "*VE V2.10", "*?VE\r"},
      {"name query after another", 0, 0.02, Xon,
       [](TSerial& p, std::string& g) {
         std::string first;
         return TransactText(p, "*?VE", first) && TransactText(p, "*?NA", g);
       },
       true, "*NA CORVANE 3", "*?VE\r*?NA\r"},
      {"command cut to 252 characters in the caller's buffer", 0, 0.02, Xon,
       [&](TSerial& p, std::string& g) {
         char buf[512] = {};
         longCommand.copy(buf, longCommand.size());
         const bool ok = p.SendCommand(buf);
         g = std::to_string(std::string(buf).size());
         return ok;
       },
       // An unknown command, refused at every try: it went out three times, as it is told.
       false, "252", std::string(252, 'x') + "\r" + std::string(252, 'x') + "\r" + std::string(252, 'x') + "\r"},
      {"reply of 300 without CR: 255 kept, 256th lost, 44 left", 0, 0.02,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.longReplyWithoutCr = true; });
         s.SendXon();
       },
       [](TSerial& p, std::string& g) {
         const bool ok = TransactText(p, "*?VE", g);
         char rest[256];
         const bool second = p.ReadLine(rest);
         g += "|" + std::string(rest) + (second ? "|true" : "|false");
         return ok;
       },
       true, Pattern(255) + "|" + Pattern(44, 256) + "|false", "*?VE\r"},
      {"line of exactly 255 characters", 0, 0.02, Xon,
       [](TSerial& p, std::string& g) { return TransactText(p, "*?L255", g); }, true, Pattern(255), "*?L255\r"},
      {"line of 256: the 256th byte ends it, its CR is an empty line", 0, 0.02, Xon,
       [](TSerial& p, std::string& g) {
         const bool ok = TransactText(p, "*?L256", g);
         char rest[256];
         const bool second = p.ReadLine(rest);
         g += "|" + std::string(rest) + (second ? "|true" : "|false");
         return ok;
       },
       true, Pattern(255) + "||true", "*?L256\r"},
      {"control characters become blanks, NUL is dropped", 0, 0.02, Xon,
       [](TSerial& p, std::string& g) { return TransactText(p, "*?TAB", g); }, true, "A B  CD\xe9", "*?TAB\r"},
      {"a command given as bytes goes out whole, and a line's bytes come back as they came", 0, 0.02, Xon,
       [](TSerial& p, std::string& g) {
         return p.SendCommand(std::string("*?ECHO\x01\0Z\x7f", 10)) && p.ReadLineBytes(g);
       },
       true, std::string("*E\x01\0Z\x7f", 6), std::string("*?ECHO\x01\0Z\x7f\r", 11)},
      {"refused at every try: told as refused, and never asked again", 0, 0.02,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.refuseAll = true; });
         s.SendXon();
       },
       [](TSerial& p, std::string& g) {
         const bool ok = TransactText(p, "*?VE", g);
         g += p.Refused() ? "|refused" : "|not refused";
         g += p.MayAskAgain() ? "|again" : "";
         return ok;
       },
       false, "*?VE|refused", "*?VE\r*?VE\r*?VE\r"},
      {"refused once (the line damaged on its way): sent again and taken", 0, 0.02,
       [](cvsim::Simulator& s) {
         s.WithProfile([](cvsim::Profile& p) {
           auto refusals = std::make_shared<int>(1);
           p.On("*?VE", [refusals](const std::string&) {
             return (*refusals)-- > 0 ? cvsim::Answer::Nak() : cvsim::Answer::Reply("*VE V2.10");
           });
         });
         s.SendXon();
       },
       [](TSerial& p, std::string& g) {
         const bool ok = TransactText(p, "*?VE", g);
         if (p.Refused()) g += "|refused";
         return ok;
       },
       true, "*VE V2.10", "*?VE\r*?VE\r"},
      {"any number of other bytes before XOFF is skipped", 0, 0.02,
       [](cvsim::Simulator& s) { s.Inject(std::string(600, 'z') + '\x13'); },
       [](TSerial& p, std::string&) { return p.WaitChar(XOFF); }, true, "", ""},
      {"mode 1: ten stray bytes before XON are tolerated", 1, 0.25,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.strayBeforeXon = 10; });
         s.SendXon();
       },
       [](TSerial& p, std::string&) { return p.WaitChar(XON); }, true, "", ""},
      {"mode 1: the eleventh stray byte fails the wait", 1, 0.25,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.strayBeforeXon = 11; });
         s.SendXon();
       },
       [](TSerial& p, std::string&) { return p.WaitChar(XON); }, false, "", ""},
      {"mode 0: stray bytes never fail the XON wait", 0, 0.02,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.strayBeforeXon = 40; });
         s.SendXon();
       },
       [](TSerial& p, std::string&) { return p.WaitChar(XON); }, true, "", ""},
      // The wake line is the only line that goes out, within the same bound.
      {"silent instrument: only the wake line is sent", 0, 0.02,
       [](cvsim::Simulator& s) { s.UpdateFaults([](cvsim::Faults& f) { f.silent = true; }); },
       [](TSerial& p, std::string& g) {
         const auto t0 = std::chrono::steady_clock::now();
         const bool ok = TransactText(p, "*?VE", g);
         // twelve empty reads of 2000 ms scaled by 0.02
         if (std::chrono::steady_clock::now() - t0 < 12 * 40ms) g = "too early";
         if (p.MayAskAgain()) g += "|again";
         return ok;
       },
       false, "*?VE", "*\r"},
      {"line cut in the middle of the reply", 0, 0.02,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.cutAfterReplyBytes = 3; });
         s.SendXon();
       },
       [](TSerial& p, std::string& g) { return TransactText(p, "*?VE", g); }, false, "*VE", "*?VE\r"},
      // The simulator's own faults for a faulty cable and for other devices on the port.
      {"cable doubles a byte of the reply", 0, 0.02, CableFault(cvsim::Faults::Cable::DoubleByte, 4),
       [](TSerial& p, std::string& g) { return TransactText(p, "*?VE", g); }, true, "*VE VV2.10", "*?VE\r"},
      {"cable drops a byte of the reply", 0, 0.02, CableFault(cvsim::Faults::Cable::DropByte, 4),
       [](TSerial& p, std::string& g) { return TransactText(p, "*?VE", g); }, true, "*VE 2.10", "*?VE\r"},
      {"cable changes a byte of the reply", 0, 0.02, CableFault(cvsim::Faults::Cable::ChangeByte, 4),
       [](TSerial& p, std::string& g) { return TransactText(p, "*?VE", g); }, true, "*VE #2.10", "*?VE\r"},
      {"cable fault on the second such line only, past the end of another", 0, 0.02,
       CableFault(cvsim::Faults::Cable::DropByte, 0, "*?VE", 2),
       [](TSerial& p, std::string& g) {
         std::string first, name;
         const bool ok = TransactText(p, "*?VE", first) && TransactText(p, "*?NA", name) && TransactText(p, "*?VE", g);
         g = first + "|" + name + "|" + g;
         return ok;
       },
       true, "*VE V2.10|*NA CORVANE 3|VE V2.10", "*?VE\r*?NA\r*?VE\r"},
      {"every reply comes twice", 0, 0.02,
       [](cvsim::Simulator& s) {
         s.UpdateFaults([](cvsim::Faults& f) { f.replyTwice = true; });
         s.SendXon();
       },
       [](TSerial& p, std::string& g) {
         const bool ok = TransactText(p, "*?VE", g);
         char again[256];
         g += "|" + std::string(p.ReadLine(again) ? again : "(nothing)");
         return ok;
       },
       true, "*VE V2.10|*VE V2.10", "*?VE\r"},
      // (Set in the act: a line that keeps talking is never idle.)
      {"a talking device answers nothing and keeps sending its text", 0, 0.02, [](cvsim::Simulator&) {},
       [this](TSerial& p, std::string& g) {
         sim->UpdateFaults([](cvsim::Faults& f) {
           f.chatter = cvsim::kGpsChatter;
           f.chatterBytesPerSecond = 4800;
         });
         char buf[256] = "*?VE";
         const bool ok = p.WriteLine(buf);
         char line[256];
         for (int i = 0; i < 8 && g.empty() && p.ReadLine(line); ++i) {
           if (std::string(line).find("$GPRMC,123519") != std::string::npos) g = "GPRMC";
         }
         sim->UpdateFaults([](cvsim::Faults& f) { f.chatter.clear(); });
         return ok;
       },
       true, "GPRMC", "*?VE\r"},
      // Its text is no answer: the command's wait for XON ends at its time-out (12 reads of
      // 2000 ms scaled by 0.02) as on a silent meter, and the port says what came, shown safely.
      {"a talking device: the XON wait ends at its time-out and says what came", 0, 0.02,
       [](cvsim::Simulator&) {},
       [this](TSerial& p, std::string& g) {
         sim->UpdateFaults([](cvsim::Faults& f) {
           f.chatter = cvsim::kGpsChatter;
           f.chatterBytesPerSecond = 4800;
         });
         char buf[256] = "*?VE";
         const auto t0 = std::chrono::steady_clock::now();
         const bool ok = p.SendCommand(buf);
         const auto took = std::chrono::steady_clock::now() - t0;
         sim->UpdateFaults([](cvsim::Faults& f) { f.chatter.clear(); });
         const std::string told = p.StrayText();
         const std::string prefix = std::string(p.name) + " sends text that is not the meter's answer: ";
         // Bytes that keep coming never end a read empty: only the wait's own bound ends it.
         g = took < 12 * 40ms                ? "too early"
             : took > 12 * 40ms + 600ms      ? "too late"
             : told.rfind(prefix, 0) != 0    ? told
                                             : "told";
         if (told.find_first_of("\r\n") != std::string::npos || told.find(',') == std::string::npos) g = told;
         return ok;
       },
       false, "told", ""},
      // The same bound for the meter's taking of a line that went out: XOFF never comes.
      {"a talking device: the XOFF wait ends at its time-out", 0, 0.02, Xon,
       [this](TSerial& p, std::string& g) {
         char buf[256] = "*?VE";
         const bool ready = p.WaitChar(XON);
         sim->UpdateFaults([](cvsim::Faults& f) {
           f.chatter = cvsim::kGpsChatter;
           f.chatterBytesPerSecond = 4800;
         });
         const bool wrote = p.WriteLine(buf);
         const auto t0 = std::chrono::steady_clock::now();
         const bool taken = p.WaitChar(XOFF);
         const auto took = std::chrono::steady_clock::now() - t0;
         sim->UpdateFaults([](cvsim::Faults& f) { f.chatter.clear(); });
         g = !ready || !wrote ? "not sent"
             : took < 12 * 40ms ? "too early"
             : took > 12 * 40ms + 600ms ? "too late"
             : p.HeardStray() ? "told"
                              : "nothing heard";
         return taken;
       },
       false, "told", "*?VE\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartSim();
    OpenQuiet(c.mode, c.scale);
    c.arrange(*sim);
    ASSERT_TRUE(sim->WaitTxIdle());
    std::string got;
    EXPECT_EQ(c.act(port, got), c.result);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(sim->Received(), c.received);
    port.Close();
  }
}

// How a failed command shows: a NAK ends each try once the line fell quiet after it, never at a
// time-out (the full time-out of mode 0 is 12 reads of 2 s); a meter that never says it is ready is woken once and told within the same bound;
// stray bytes ahead of the XON leave the exchange in step.
TEST_F(SerialSim, HowAFailedCommandShows) {
  using Arrange = std::function<void(cvsim::Faults&)>;
  struct Row {
    const char* name;
    double scale;
    Arrange fault;
    bool ok;
    std::string got, received;
    std::chrono::milliseconds atLeast, below;
  } rows[] = {
      {"NAK", 1.0, [](cvsim::Faults& f) { f.refuseAll = true; }, false, "*?VE", "*?VE\r*?VE\r*?VE\r", 0ms, 1500ms},
      {"XON lost at every answer: woken once, then told", 0.02, [](cvsim::Faults& f) { f.dropXon = true; }, false,
       "*?VE", "*\r", 12 * 40ms, 24000ms},
      {"stray bytes, some of them ACK, before XON", 0.02,
       [](cvsim::Faults& f) {
         f.strayBeforeXon = 5;
         f.strayByte = ACK;
       },
       true, "*VE V2.10", "*?VE\r", 0ms, 24000ms},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    StartSim();
    OpenQuiet(0, r.scale);
    sim->UpdateFaults(r.fault);
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    std::string got;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(TransactText(port, "*?VE", got), r.ok);
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(took, r.atLeast);
    EXPECT_LT(took, r.below);
    EXPECT_EQ(got, r.got);
    EXPECT_EQ(sim->Received(), r.received);
    port.Close();
  }
}

// A refusal says nothing of why. A line refused on a line that has shown nothing else, or outside
// a transfer, is the meter's refusal after three tries; inside a transfer the line has shown bad,
// a command, or the query of a value kept, goes out as often as a kept value is asked, since a bad
// line refuses a good share of every long line. Any other query, whose refusal may be its answer,
// keeps three.
TEST_F(SerialSim, ARefusedLineGoesOutAgainAsTheTransfersLineHasShownItself) {
  enum Line { Command, Query, KeptQuery };
  const struct {
    const char* name;
    bool transfer, doubt;
    Line line;
    int tries;
  } rows[] = {
      {"a command outside a transfer", false, false, Command, TSerial::kSendAgain + 1},
      {"a command in a transfer on a clean line", true, false, Command, TSerial::kSendAgain + 1},
      {"a kept value's query in a transfer on a clean line", true, false, KeptQuery, TSerial::kSendAgain + 1},
      {"a command in a transfer that met doubt", true, true, Command, cv::reply::kDoubtRetries + 1},
      {"a kept value's query in a transfer that met doubt", true, true, KeptQuery, cv::reply::kDoubtRetries + 1},
      {"a query in a transfer that met doubt", true, true, Query, TSerial::kSendAgain + 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    StartSim();
    OpenQuiet(0, 0.02);
    sim->UpdateFaults([](cvsim::Faults& f) { f.refuseAll = true; });
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    std::optional<cv::reply::Transfer> transfer;
    if (r.transfer) transfer.emplace();
    if (r.doubt) cv::line::NoteSpoiled();
    const std::string line = r.line == Command ? "*XX" : "*?VE";
    std::string got;
    char command[16] = "*XX";
    if (r.line == Command)
      EXPECT_FALSE(port.SendCommand(command));
    else if (r.line == Query)
      EXPECT_FALSE(TransactText(port, line, got));
    else
      EXPECT_FALSE(cv::reply::AskValue(
                       cv::reply::Use::Kept, [&](std::string& reply) { return TransactText(port, line, reply); },
                       [](const std::string&) { return std::string(); })
                       .answered);
    std::string sent;
    for (int i = 0; i < r.tries; ++i) sent += line + "\r";
    EXPECT_EQ(sim->Received(), sent);
    port.Close();
  }
}

// The handshake bytes a line doubles or drops, a ready mark lost, a line's end lost on its way, a
// query taken as a command and an answer shifted keeping its length, each at one exchange of each
// kind: the exchange ends as the row says, and the exchange after it, on the same open port, goes
// out (after the wake line where the meter never said it was ready) and is answered in step.
TEST_F(SerialSim, EveryExchangeAfterAHandshakeOutOfStepGoesOutInStep) {
  struct Kind {
    const char* name;
    std::function<bool(TSerial&, std::string&)> act;
  };
  const std::map<cvtest::ExchangeKind, Kind> kinds = {
      {cvtest::ExchangeKind::Command, {"a command",
                                       [](TSerial& p, std::string&) {
                                         char buf[256] = "*XX";
                                         return p.SendCommand(buf);
                                       }}},
      {cvtest::ExchangeKind::Query,
       {"a query", [](TSerial& p, std::string& g) { return TransactText(p, "*?VE", g); }}},
      {cvtest::ExchangeKind::Raw, {"a raw ask",
                                   [](TSerial& p, std::string& g) {
                                     char buf[16] = {};
                                     const int n = p.AskRaw(std::string("*?RAW"), buf, 8);
                                     g.assign(buf, static_cast<size_t>(n > 0 ? n : 0));
                                     return n == 8;
                                   }}},
  };
  for (const cvtest::HandshakeFaultRow& r : cvtest::HandshakeFaultRows()) {
    const Kind& kind = kinds.at(r.kind);
    SCOPED_TRACE(std::string(r.fault) + " before " + kind.name);
    StartSim();
    sim->WithProfile([](cvsim::Profile& p) {
      p.On("*?RAW", [](const std::string&) { return cvsim::Answer::Raw("RAWDATA1"); });
    });
    // The raw ask's mode: a read ends at a gap between bytes. At a scale where a loaded machine's
    // answer to the wake still comes within the ready wait's bound.
    OpenQuiet(2, 0.15);
    sim->UpdateFaults([&](cvsim::Faults& f) { r.arrange(f, cvtest::LineOf(r.kind)); });
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    std::string got;
    EXPECT_EQ(kind.act(port, got), r.ok);
    EXPECT_EQ(got, r.got);
    EXPECT_EQ(port.MayAskAgain(), r.askAgain);
    EXPECT_FALSE(port.Refused());
    EXPECT_EQ(sim->Received(), r.received);
    sim->SetFaults({});
    sim->ClearTraffic();
    std::string next;
    EXPECT_TRUE(TransactText(port, "*?NA", next));
    EXPECT_EQ(next, "*NA CORVANE 3");
    EXPECT_EQ(sim->Received(), r.wakesNext ? "*\r*?NA\r" : "*?NA\r");
    port.Close();
  }
}

// Ten bits a character at the line's rate.
double WireMs(size_t chars, int baud) { return static_cast<double>(chars) * 10.0 * 1000.0 / baud; }

// One byte the line loses costs a moment, at a fast and a slow rate: the meter is woken once the
// line's usual answer time has passed, not after most of a silent meter's bound, and the exchange
// and the clean one after it come out whole and in step.
TEST_F(SerialSim, OneLostByteCostsAMomentAtEitherRate) {
  using LF = cvsim::Faults::LineFault;
  struct Row {
    const char* fault;
    LF kind;
    const char* line;
    std::string received;  // what the meter got for the faulty exchange
  } rows[] = {
      // The ready mark after the reply is lost: the next line waits for the wake's answer.
      {"a lost XON after a reply", LF::LoseXon, "*?VE", "*?VE\r*\r"},
      // The line's end is lost: the meter answers the two joined (refused, or "no such") and no
      // wake's answer follows.
      {"a lost CR", LF::LoseCr, "*?VE", "*?VE\r*\r*?VE\r"},
      // The line never read as one: the wake is answered on its own.
      {"a line never heard", LF::Unheard, "*?VE", "*?VE\r*\r*?VE\r"},
      {"a command's line end lost", LF::LoseCr, "*XX", "*XX\r*\r*XX\r"},
      {"a command never heard", LF::Unheard, "*XX", "*XX\r*\r*XX\r"},
  };
  for (const int baud : {19200, 2400}) {
    for (const bool refusesJoined : {true, false})
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.fault) + " at " + std::to_string(baud) + " baud" +
                   (refusesJoined ? ", a meter that refuses a joined line" : ", a meter that reads one by its start"));
      cvsim::SimOptions paced;
      paced.baud = baud;
      StartSim(paced);
      // A meter that reads its lines whole refuses the text of a line whose end was lost, joined to
      // the wake's "*"; the simulator's own meter answers it by its start.
      sim->WithProfile([refusesJoined](cvsim::Profile& p) {
        p.joinedToHandlers = refusesJoined;
        p.On("*XX", [](const std::string& l) { return l == "*XX" ? cvsim::Answer::Ok() : cvsim::Answer::Nak(); });
        p.On("*?VE", [](const std::string& l) {
          return l == "*?VE" ? cvsim::Answer::Reply("*VE V2.10") : cvsim::Answer::Nak();
        });
      });
      ASSERT_NO_FATAL_FAILURE(OpenLearned(baud));
      sim->UpdateFaults([&](cvsim::Faults& f) {
        f.lineFault = r.kind;
        f.lineFaultPrefix = r.line;
        f.lineFaultAtLine = 1;
      });
      const auto start = std::chrono::steady_clock::now();
      std::string got;
      if (std::string(r.line) == "*XX") {
        char buf[16] = "*XX";
        EXPECT_TRUE(port.SendCommand(buf));
      } else {
        EXPECT_TRUE(TransactText(port, r.line, got));
        EXPECT_EQ(got, "*VE V2.10");
      }
      std::string next;
      EXPECT_TRUE(TransactText(port, "*?NA", next));
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      EXPECT_EQ(next, "*NA CORVANE 3");
      EXPECT_EQ(sim->Received(), r.received + "*?NA\r");
      EXPECT_EQ(port.WakesSent(), 1);
      // The learned time-out at the rate, one wake exchange, the lines again and a loaded
      // machine's scheduling: well below a second at 19200 baud, and nowhere near the 16 s of a
      // meter at work.
      const double bound = port.AnswerTimes().FloorMs() * 2 + WireMs(80, baud) + 250.0;
      EXPECT_LT(ms, bound);
      port.Close();
    }
  }
}

// The line end of a line and then that of the wake sent for it both lost: the meter holds the
// line and the wake's "*" unended and is as silent as one switched off. A last wake, where a wait
// on a meter at work wakes it, ends the three joined; the meter answers them as any joined text
// (a query's "no such" form, a command acknowledged for nothing done, or refused), and the line
// goes out again whole, once. A meter switched off after the same lines is still told at the
// bound of a silent wait, woken twice and sent the line once.
TEST_F(SerialSim, ALineWhoseEndAndItsWakesEndWereLostGoesOutAgainWhole) {
  for (const bool refusesJoined : {true, false}) {
    for (const std::string line : {"*?VE", "*XX", ""}) {
      const bool silent = line.empty();
      SCOPED_TRACE((silent ? std::string("a meter switched off") : line) +
                   (refusesJoined ? ", a meter that refuses a joined line" : ", a meter that reads one by its start"));
      StartSim();
      sim->WithProfile([refusesJoined](cvsim::Profile& p) {
        p.joinedToHandlers = refusesJoined;
        p.On("*XX", [](const std::string& l) { return l == "*XX" ? cvsim::Answer::Ok() : cvsim::Answer::Nak(); });
        p.On("*?VE", [](const std::string& l) {
          return l == "*?VE" ? cvsim::Answer::Reply("*VE V2.10") : cvsim::Answer::Nak();
        });
      });
      ASSERT_NO_FATAL_FAILURE(OpenLearned(19200));
      // A silent wait's bound of 2.4 s keeps the row short; the learned answer times stay.
      port.timeScale = 0.1;
      ASSERT_TRUE(cv::SerialSetTimeouts(port.handle, port.timeouts, port.timeScale));
      const double bound = 12 * 2000 * port.timeScale;
      sim->UpdateFaults([&](cvsim::Faults& f) {
        if (silent) {
          f.silent = true;
          return;
        }
        f.lineFault = cvsim::Faults::LineFault::LoseCr;
        f.lineFaultPrefix = line;
        f.lineFaultAtLine = 1;
        f.lineFaultLines = 2;  // the line, then the text the first wake joined to it
      });
      const long long spoiled = cv::line::SpoiledCount();
      const auto start = std::chrono::steady_clock::now();
      std::string got;
      char buf[16] = "*XX";
      if (line == "*?VE") {
        EXPECT_TRUE(TransactText(port, line, got));
        EXPECT_EQ(got, "*VE V2.10");
      } else {
        EXPECT_EQ(port.SendCommand(buf), !silent);
      }
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      EXPECT_EQ(port.WakesSent(), 2);
      if (silent) {
        EXPECT_EQ(sim->Received(), "*XX\r*\r*\r");
        EXPECT_FALSE(port.Refused());
        EXPECT_GE(ms, bound * 0.9);
        EXPECT_LT(ms, bound * 1.3 + 100);
        port.Close();
        continue;
      }
      EXPECT_EQ(port.LastExchange().tries, 2);
      EXPECT_EQ(sim->Received(), line + "\r*\r*\r" + line + "\r");
      EXPECT_EQ(sim->LinesButWakes(), (std::vector<std::string>{line + "**", line}));
      EXPECT_EQ(cv::line::SpoiledCount(), spoiled + 1);
      // In step after it, with no wake more.
      sim->ClearTraffic();
      std::string next;
      EXPECT_TRUE(TransactText(port, "*?NA", next));
      EXPECT_EQ(next, "*NA CORVANE 3");
      EXPECT_EQ(sim->Received(), "*?NA\r");
      EXPECT_EQ(port.WakesSent(), 2);
      port.Close();
    }
  }
}

// A healthy meter that is slow never costs a line sent twice nor a wake: one that starts every
// answer 300 ms late, one that takes a command and acknowledges it only 5 s later (a flash
// write), at a fast and a slow rate. A switched-off meter is still told as silent within the
// bound of a silent wait, with the line sent once and one wake.
TEST_F(SerialSim, ASlowMeterIsNeverWokenNorSentALineTwiceAndASilentOneIsToldInTime) {
  struct Row {
    const char* meter;
    int baud;
    std::function<void(cvsim::Faults&)> fault;
  } rows[] = {
      {"every answer 300 ms late", 19200, [](cvsim::Faults& f) { f.answerLateMs = 300; }},
      {"every answer 300 ms late", 2400, [](cvsim::Faults& f) { f.answerLateMs = 300; }},
      {"a flash write of 5 s", 19200,
       [](cvsim::Faults& f) {
         f.workPrefix = "*XX";
         f.workAtLine = 1;
         f.workMs = 5000;
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.meter) + " at " + std::to_string(r.baud) + " baud");
    cvsim::SimOptions paced;
    paced.baud = r.baud;
    StartSim(paced);
    // Set before the port opens: the meter is slow from its first answer on.
    sim->UpdateFaults(r.fault);
    port.timeScale = 1.0;
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Setup(0, r.baud, 8, 0, 0));
    ASSERT_TRUE(sim->WaitTxIdle());
    std::this_thread::sleep_for(50ms);
    cv::SerialPurgeRx(port.handle);
    sim->ClearTraffic();
    sim->SendXon();
    std::string expected;
    for (int i = 0; i < 3; ++i) {
      std::string got;
      EXPECT_TRUE(TransactText(port, "*?VE", got));
      EXPECT_EQ(got, "*VE V2.10");
      char buf[16] = "*XX";
      EXPECT_TRUE(port.SendCommand(buf));
      expected += "*?VE\r*XX\r";
    }
    std::string got;
    EXPECT_TRUE(TransactText(port, "*?NA", got));
    EXPECT_EQ(got, "*NA CORVANE 3");
    EXPECT_EQ(sim->Received(), expected + "*?NA\r");
    EXPECT_EQ(port.WakesSent(), 0);
    port.Close();
  }
  // A meter at work after it acknowledged a command (its ready mark 2.5 s later, more than a
  // read's time-out): woken, as a lost ready mark would be, but nothing goes out twice and nothing
  // is told.
  {
    StartSim();
    port.timeScale = 1.0;
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Setup(0, 19200, 8, 0, 0));
    ASSERT_TRUE(sim->WaitTxIdle());
    std::this_thread::sleep_for(50ms);
    cv::SerialPurgeRx(port.handle);
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 2500; });
    sim->ClearTraffic();
    const long long spoiled = cv::line::SpoiledCount();
    for (int i = 0; i < 2; ++i) {
      char buf[16] = "*XX";
      EXPECT_TRUE(port.SendCommand(buf));
    }
    EXPECT_EQ(sim->LinesButWakes(), (std::vector<std::string>{"*XX", "*XX"}));
    EXPECT_EQ(cv::line::SpoiledCount(), spoiled);
    port.Close();
  }
  // Switched off after its last ready mark: told after the bound of one silent wait (not that
  // and a wake's wait more), the line sent once and the meter woken once.
  StartSim();
  port.timeScale = 0.05;
  ASSERT_TRUE(port.Open());
  ASSERT_TRUE(port.Setup(0, 19200, 8, 0, 0));
  ASSERT_TRUE(sim->WaitTxIdle());
  std::this_thread::sleep_for(50ms);
  cv::SerialPurgeRx(port.handle);
  sim->ClearTraffic();
  sim->SendXon();
  ASSERT_TRUE(sim->WaitTxIdle());
  std::this_thread::sleep_for(20ms);
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  const double bound = 12 * 2000 * port.timeScale;
  const auto start = std::chrono::steady_clock::now();
  char buf[16] = "*XX";
  EXPECT_FALSE(port.SendCommand(buf));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(port.Refused());
  EXPECT_GE(ms, bound * 0.9);
  EXPECT_LT(ms, bound * 1.3 + 100);
  EXPECT_EQ(sim->Received(), "*XX\r*\r");
  // A meter that restarts on a command (its ready mark alone, nothing of the command's taking) is
  // not sent the command again, nor woken.
  sim->SetFaults({});
  sim->WithProfile([](cvsim::Profile& p) {
    auto& meter = static_cast<cvsim::Corvane3Profile&>(p);
    meter.restartUnacknowledged = true;
    meter.restartMs = 0;
  });
  sim->SendXon();
  ASSERT_TRUE(sim->WaitTxIdle());
  sim->ClearTraffic();
  const int wakes = port.WakesSent();
  char restart[16] = "*AA";
  EXPECT_FALSE(port.SendCommand(restart));
  EXPECT_EQ(sim->Received(), "*AA\r");
  EXPECT_EQ(port.WakesSent(), wakes);
  port.Close();
}

// A port's first line, before any answer was measured, waits from what the meter took to answer
// the wake line Setup sent: a quick meter's first line whose end was lost, or that it never heard,
// costs a moment at the rate instead of a second more; a meter 900 ms late on every line, on the
// wake too, is waited for on its first line as on the others, at a fast and a slow rate, and never
// woken nor sent a line twice.
TEST_F(SerialSim, APortsFirstLineWaitsAsLongAsItsMeterTookToAnswerTheSetUpsWake) {
  using LF = cvsim::Faults::LineFault;
  struct Row {
    const char* meter;
    int baud;
    int lateMs;  // every answer, the wake's too
    LF fault;    // on the port's first line
  } rows[] = {
      {"a quick meter, its first line's end lost", 19200, 0, LF::LoseCr},
      {"a quick meter, its first line never heard", 19200, 0, LF::Unheard},
      {"a quick meter, its first line's end lost", 2400, 0, LF::LoseCr},
      {"a meter 900 ms late", 19200, 900, LF::None},
      {"a meter 900 ms late", 2400, 900, LF::None},
      {"a meter 300 ms late", 1200, 300, LF::None},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.meter) + " at " + std::to_string(r.baud) + " baud");
    const bool faulty = r.fault != LF::None;
    // The first line's exchange, on a port opened and set up afresh.
    const auto firstLine = [&] {
      cvsim::SimOptions paced;
      paced.baud = r.baud;
      StartSim(paced);
      sim->UpdateFaults([&](cvsim::Faults& f) {
        f.answerLateMs = r.lateMs;
        f.lineFault = r.fault;
        f.lineFaultPrefix = "*?VE";
        f.lineFaultAtLine = 1;
      });
      port.timeScale = 1.0;
      EXPECT_TRUE(port.Open());
      EXPECT_TRUE(port.Setup(0, r.baud, 8, 0, 0));
      const auto start = std::chrono::steady_clock::now();
      std::string got;
      EXPECT_TRUE(TransactText(port, "*?VE", got));
      EXPECT_EQ(got, "*VE V2.10");
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // The wait the wake's answer gave the first line, the usual time for the wake's answer after
    // the joined text's, the lines' wire time and a loaded machine's scheduling. What the program
    // measured of the wake's answer above a quick meter's is the line's own time.
    const auto within = [&](double ms) {
      const cv::line::LineTimes& times = port.AnswerTimes();
      const double bound = cv::line::LineTimes::kFirstFloorMs + times.FloorMs() + WireMs(40, r.baud) + 250.0;
      return ms - (times.FirstMs() - cv::line::LineTimes::kFirstFloorMs) < bound;
    };
    const double ms = faulty ? cvtest::LeastTimeMs(firstLine, within) : firstLine();
    if (faulty) {
      EXPECT_TRUE(within(ms)) << ms << " ms, the first wait " << port.AnswerTimes().FirstMs() << " ms";
    } else {
      // The late meter's first line waited beyond its answer by the whole margin of a learned one.
      EXPECT_GT(port.AnswerTimes().FirstMs(), r.lateMs + port.AnswerTimes().FloorMs());
    }
    char buf[16] = "*XX";
    EXPECT_TRUE(port.SendCommand(buf));
    std::string got;
    EXPECT_TRUE(TransactText(port, "*?NA", got));
    EXPECT_EQ(got, "*NA CORVANE 3");
    EXPECT_EQ(sim->Received(), std::string("*\r*?VE\r") + (faulty ? "*\r*?VE\r" : "") + "*XX\r*?NA\r");
    EXPECT_EQ(port.WakesSent(), faulty ? 1 : 0);
    port.Close();
  }
}

// An answer to the line that comes after the wake (a meter far slower than it had been) is the
// line's: the line is not sent again, and the wake's own answer, which comes after it, is taken
// off the line before the next line goes out, so the next line meets its own answer. So is a raw
// answer longer than any the text joined to the wake could bring, whole, however long.
TEST_F(SerialSim, ALateAnswerAfterTheWakeIsTheLinesAndTheWakesAnswerMeetsNoLine) {
  std::string longAnswer;
  for (int n = 0; n < 5000; ++n) longAnswer += static_cast<char>('A' + n % 26);
  struct Row {
    const char* line;
    std::string got;
    bool raw;
  } rows[] = {{"*XX", "", false}, {"*?VE", "*VE V2.10", false}, {"*?RAW", longAnswer, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    StartSim();
    sim->WithProfile([&](cvsim::Profile& p) {
      p.On("*?RAW", [&](const std::string&) { return cvsim::Answer::Raw(longAnswer); });
    });
    ASSERT_NO_FATAL_FAILURE(OpenLearned(19200));
    const double timeout = port.AnswerTimes().TimeoutMs(1e9);
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.workPrefix = r.line;
      f.workAtLine = 1;
      f.workMs = static_cast<int>(timeout) + 400;
      f.workBeforeTaking = true;
    });
    std::string got;
    const long long spoiled = cv::line::SpoiledCount();
    if (r.raw) {
      std::vector<char> buf(r.got.size() + 1);
      // Read on as a transfer does: one read lasts the mode's time-out, shorter than the answer.
      const int want = static_cast<int>(r.got.size());
      int n = port.AskRaw(std::string(r.line), buf.data(), want);
      for (int more = n; more > 0 && n < want; n += more) more = port.ReadRaw(buf.data() + n, want - n);
      got.assign(buf.data(), static_cast<size_t>(std::max(n, 0)));
    } else if (r.got.empty()) {
      char buf[16] = "*XX";
      EXPECT_TRUE(port.SendCommand(buf));
    } else {
      EXPECT_TRUE(TransactText(port, r.line, got));
    }
    EXPECT_EQ(got, r.got);
    EXPECT_EQ(port.WakesSent(), 1);
    // The meter slower than it had been: the next waits are longer.
    EXPECT_GT(port.AnswerTimes().TimeoutMs(1e9), timeout);
    std::string next;
    EXPECT_TRUE(TransactText(port, "*?NA", next));
    EXPECT_EQ(next, "*NA CORVANE 3");
    EXPECT_TRUE(TransactText(port, "*?VE", next));
    EXPECT_EQ(next, "*VE V2.10");
    EXPECT_EQ(sim->Received(), std::string(r.line) + "\r*\r*?NA\r*?VE\r");
    // A meter that was only late is no fault of the line's: the transfer tells no bad line.
    EXPECT_EQ(cv::line::SpoiledCount(), spoiled);
    port.Close();
  }
}

// A meter at work after it acknowledged a command (a flash write, an erase) is woken from the
// learned time on, at twice the interval each time: it answers the wakes once done, after its own
// ready mark. Nothing goes out twice, nothing is told, and the meter is in step at once after its
// work; a ready mark lost after an acknowledgement costs the learned time, not most of the bound.
TEST_F(SerialSim, AMeterAtWorkAfterAnAcknowledgementIsWokenWithBackOffAndALostReadyMarkCostsAMoment) {
  struct Row {
    const char* meter;
    int baud;
    int busyMs;     // the meter's work after the acknowledgement, its ready mark after it
    bool loseXon;   // the ready mark after the acknowledgement lost instead
  } rows[] = {
      {"busy 2.5 s", 19200, 2500, false},
      {"a 5 s flash write", 19200, 5000, false},
      {"busy 2.5 s", 2400, 2500, false},
      {"its ready mark lost", 19200, 0, true},
      {"its ready mark lost", 2400, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.meter) + " at " + std::to_string(r.baud) + " baud");
    ASSERT_NO_FATAL_FAILURE(StartLearned(r.baud));
    const double learned = port.AnswerTimes().TimeoutMs(1e9);
    const long long spoiled = cv::line::SpoiledCount();
    sim->UpdateFaults([&](cvsim::Faults& f) {
      f.lateXonMs = r.busyMs;
      if (r.loseXon) {
        f.lineFault = cvsim::Faults::LineFault::LoseXon;
        f.lineFaultPrefix = "*XX";
        f.lineFaultAtLine = 1;
      }
    });
    const auto start = std::chrono::steady_clock::now();
    char buf[16] = "*XX";
    ASSERT_TRUE(port.SendCommand(buf));
    // The work was that command's: the meter is quick again on what follows.
    sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 0; });
    std::string got;
    EXPECT_TRUE(TransactText(port, "*?NA", got));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(got, "*NA CORVANE 3");
    EXPECT_TRUE(TransactText(port, "*?VE", got));
    EXPECT_EQ(got, "*VE V2.10");
    EXPECT_EQ(sim->LinesButWakes(), (std::vector<std::string>{"*XX", "*?NA", "*?VE"})) << "a line sent twice";
    EXPECT_GE(port.WakesSent(), 1);
    // The wakes at the learned time, then doubled: never more than the back-off can send before
    // the work ends.
    EXPECT_LE(port.WakesSent(), r.loseXon ? 1 : 1 + static_cast<int>(std::log2(1 + r.busyMs / learned)));
    // Work is no fault of the line's; a lost ready mark is one.
    EXPECT_EQ(cv::line::SpoiledCount() - spoiled, r.loseXon ? 1 : 0);
    // What the meter takes after its ready mark is no answer time.
    EXPECT_LT(port.AnswerTimes().TimeoutMs(1e9), learned + 100.0);
    // The work, the learned time of the wake that finds the meter done (or the mark lost), the two
    // exchanges' wire time and a loaded machine's scheduling: under a second at either rate for a
    // lost ready mark.
    const double bound = r.busyMs + learned + WireMs(40, r.baud) + 250.0;
    EXPECT_LT(ms, r.loseXon ? std::min(bound, 1000.0) : bound);
    port.Close();
  }
}

// A healthy meter quick on most lines and 700 ms late on some: the first slow answer is woken
// (its wait was the quick pace's), the slow answers after it are waited for. Nothing goes out
// twice and nothing is told.
TEST_F(SerialSim, AMeterSlowOnSomeLinesIsWokenAtTheFirstOnly) {
  StartSim();
  ASSERT_NO_FATAL_FAILURE(OpenLearned(19200));
  const long long spoiled = cv::line::SpoiledCount();
  std::vector<std::string> expected;
  for (int round = 0; round < 6; ++round) {
    for (int late : {0, 0, 0, 0, 700}) {
      sim->UpdateFaults([late](cvsim::Faults& f) { f.answerLateMs = late; });
      std::string got;
      EXPECT_TRUE(TransactText(port, "*?VE", got));
      EXPECT_EQ(got, "*VE V2.10");
      expected.push_back("*?VE");
    }
  }
  EXPECT_EQ(sim->LinesButWakes(), expected);
  EXPECT_LE(port.WakesSent(), 1);
  EXPECT_EQ(cv::line::SpoiledCount(), spoiled);
  port.Close();
}

// What the port tells as a spoiled line and what it learns as the meter's answer time, each row a
// meter or a line that a one-word slip in the handshake would misread: a ready mark only late
// after its wake is no fault; a long line's wire time and the meter's work after a FORCE are no
// answer times.
TEST_F(SerialSim, OnlyTheLinesOwnFaultsAreToldAndOnlyTheMetersAnswersLearned) {
  const std::string longLine = "*XX" + Pattern(200);
  struct Row {
    const char* what;
    int baud;
    std::function<void(cvsim::Simulator&, double learned)> fault;
    std::function<void(TSerial&)> run;  // after the fault is set; every exchange succeeds
    std::vector<std::string> lines;     // what the meter took but wakes
    int told;                           // spoiled exchanges told
    int wakes;                          // -1: any
    bool learns;                        // the meter's pace changed: its time-out may grow
  } rows[] = {
      // The ready mark after a reply 300 ms past the learned time: the wake goes out, the mark comes
      // before the wake's answer.
      {"a ready mark late after its wake", 19200,
       [](cvsim::Simulator& sim, double learned) {
         sim.UpdateFaults([&](cvsim::Faults& f) { f.lateXonMs = static_cast<int>(learned) + 300; });
       },
       [](TSerial& port) {
         std::string got;
         EXPECT_TRUE(TransactText(port, "*?VE", got));
         EXPECT_EQ(got, "*VE V2.10");
       },
       {"*?VE", "*?NA"}, 0, 1, true},
      // A line of 203 characters at 2400 baud is on the wire 846 ms: the meter's answer comes
      // after that, not late.
      {"a long line at 2400 baud", 2400, [](cvsim::Simulator&, double) {},
       [&longLine](TSerial& port) { EXPECT_TRUE(port.SendCommand(longLine)); }, {longLine, "*?NA"}, 0, 0, false},
      // The meter's ready mark 600 ms after a FORCE's acknowledgement, a reply ended before it:
      // the FORCE starts the handshake afresh, so nothing before it times that mark.
      {"a FORCE after a reply", 19200,
       [](cvsim::Simulator& sim, double) { sim.UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 600; }); },
       [](TSerial& port) {
         std::string got;
         EXPECT_TRUE(TransactText(port, "*?VE", got));
         std::this_thread::sleep_for(700ms);
         EXPECT_TRUE(port.ForceCommand("*XX"));
       },
       {"*?VE", "*XX", "*?NA"}, 0, -1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(StartLearned(r.baud));
    const double learned = port.AnswerTimes().TimeoutMs(1e9);
    const long long spoiled = cv::line::SpoiledCount();
    r.fault(*sim, learned);
    ASSERT_NO_FATAL_FAILURE(r.run(port));
    sim->UpdateFaults([](cvsim::Faults& f) { f.lateXonMs = 0; });
    std::string got;
    EXPECT_TRUE(TransactText(port, "*?NA", got));
    EXPECT_EQ(got, "*NA CORVANE 3");
    EXPECT_EQ(sim->LinesButWakes(), r.lines);
    EXPECT_EQ(cv::line::SpoiledCount() - spoiled, r.told);
    if (r.wakes >= 0) {
      EXPECT_EQ(port.WakesSent(), r.wakes);
    }
    if (!r.learns) {
      EXPECT_LT(port.AnswerTimes().TimeoutMs(1e9), learned + 100.0);
    }
    port.Close();
  }
}

// A line whose end the cable lost goes out again and is told as a spoiled exchange, five times
// in a row; the answers that follow the wakes are the wakes' or the joined lines', never the
// meter's answer time.
TEST_F(SerialSim, LinesSentAgainAreToldAndTheirWakesAnswersAreNoAnswerTimes) {
  StartSim();
  // A meter that reads its lines whole: a line joined to the wake's "*" is refused.
  sim->WithProfile([](cvsim::Profile& p) {
    p.On("*?VE", [](const std::string& l) { return l == "*?VE" ? cvsim::Answer::Reply("*VE V2.10") : cvsim::Answer::Nak(); });
  });
  ASSERT_NO_FATAL_FAILURE(OpenLearned(19200));
  const double learned = port.AnswerTimes().TimeoutMs(1e9);
  const long long spoiled = cv::line::SpoiledCount();
  for (int i = 0; i < 5; ++i) {
    sim->UpdateFaults([](cvsim::Faults& f) {
      f.lineFault = cvsim::Faults::LineFault::LoseCr;
      f.lineFaultPrefix = "*?VE";
      f.lineFaultAtLine = 1;
    });
    std::string got;
    EXPECT_TRUE(TransactText(port, "*?VE", got));
    EXPECT_EQ(got, "*VE V2.10");
  }
  EXPECT_EQ(cv::line::SpoiledCount() - spoiled, 5);
  EXPECT_EQ(port.WakesSent(), 5);
  EXPECT_LT(port.AnswerTimes().TimeoutMs(1e9), learned + 100.0);
  port.Close();
}

// The ready mark the port handed back stands for one line only: the line after the one that used
// it waits for the meter's own mark (here lost, so the meter is woken first).
TEST_F(SerialSim, AHandedBackReadyMarkServesOneLine) {
  StartSim();
  OpenQuiet(0, 0.03);
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.mutePrefix = "*?VE";
    f.muteAtLine = 1;
    f.lineFault = cvsim::Faults::LineFault::LoseXon;
    f.lineFaultPrefix = "*XX";
    f.lineFaultAtLine = 1;
  });
  sim->SendXon();
  ASSERT_TRUE(sim->WaitTxIdle());
  std::string got;
  EXPECT_FALSE(TransactText(port, "*?VE", got));  // its mark is handed back
  char first[] = "*XX";
  EXPECT_TRUE(port.SendCommand(first));  // uses it; the mark after this one is lost
  EXPECT_TRUE(TransactText(port, "*?NA", got));
  EXPECT_EQ(got, "*NA CORVANE 3");
  EXPECT_EQ(sim->Received(), "*?VE\r*XX\r*\r*?NA\r");
}

// A reply held for the next ask of its query is handed back once, and only inside the transfer
// that held it while nothing went out on the port since and the port stayed open: another query,
// a command between, a second ask, an ask in another transfer or none, and an ask after the port
// was opened again each reach the meter.
TEST_F(SerialSim, AHeldReplyServesTheNextAskOfItsQueryOnlyBackToBack) {
  StartSim();
  OpenQuiet(0, 0.03);
  sim->SendXon();
  ASSERT_TRUE(sim->WaitTxIdle());
  std::string got;
  {
    sim->ClearTraffic();
    ASSERT_TRUE(TransactText(port, "*?VE", got));
    port.HoldReply("*?VE", got);  // outside a transfer: not held
    ASSERT_TRUE(TransactText(port, "*?VE", got));
    {
      const cv::reply::Transfer first;
      ASSERT_TRUE(TransactText(port, "*?VE", got));
      port.HoldReply("*?VE", got);
    }
    const cv::reply::Transfer second;
    ASSERT_TRUE(TransactText(port, "*?VE", got));
    sim->WaitTxIdle();
    EXPECT_EQ(sim->Received(), "*?VE\r*?VE\r*?VE\r*?VE\r");
  }
  const cv::reply::Transfer transfer;
  const auto held = [&](const std::function<void()>& between) {
    sim->ClearTraffic();
    EXPECT_TRUE(TransactText(port, "*?VE", got));
    port.HoldReply("*?VE", got);
    if (between) between();
    EXPECT_TRUE(TransactText(port, "*?VE", got));
    EXPECT_EQ(got.rfind("*VE", 0), 0u) << got;
    sim->WaitTxIdle();
    return sim->Received();
  };
  EXPECT_EQ(held(nullptr), "*?VE\r");
  EXPECT_EQ(held([&] { EXPECT_TRUE(TransactText(port, "*?VE", got)); }), "*?VE\r*?VE\r")
      << "handed back once, the ask after it reaches the meter";
  EXPECT_EQ(held([&] { EXPECT_TRUE(TransactText(port, "*?NA", got)); }), "*?VE\r*?NA\r*?VE\r");
  EXPECT_EQ(held([&] {
              char command[] = "*XX";
              EXPECT_TRUE(port.SendCommand(command));
            }),
            "*?VE\r*XX\r*?VE\r");
  sim->ClearTraffic();
  EXPECT_TRUE(TransactText(port, "*?VE", got));
  port.HoldReply("*?VE", got);
  port.Close();
  sim->ClearTraffic();
  ASSERT_NO_FATAL_FAILURE(OpenQuiet(0, 0.03));
  sim->SendXon();
  ASSERT_TRUE(sim->WaitTxIdle());
  EXPECT_TRUE(TransactText(port, "*?VE", got));
  sim->WaitTxIdle();
  EXPECT_EQ(sim->Received(), "*?VE\r") << "the port opened again asks the meter";
}

// Setup purges the line and wakes the meter: a ready mark handed back before it is gone with the
// purge, so the next query waits for the mark that answers the wake line and every reply after a
// rate change pairs with the query before it.
TEST_F(SerialSim, SetupDropsAHandedBackReadyMark) {
  StartSim();
  OpenQuiet(0, 0.03);
  sim->UpdateFaults([](cvsim::Faults& f) {
    f.mutePrefix = "*?VE";
    f.muteAtLine = 1;
  });
  sim->SendXon();
  ASSERT_TRUE(sim->WaitTxIdle());
  std::string got;
  EXPECT_FALSE(TransactText(port, "*?VE", got));  // its mark is handed back
  ASSERT_TRUE(port.Setup(0, 38400, 8, 0, 0));
  EXPECT_TRUE(TransactText(port, "*?VE", got));
  EXPECT_EQ(got, "*VE V2.10");
  EXPECT_TRUE(TransactText(port, "*?NA", got));
  EXPECT_EQ(got, "*NA CORVANE 3");
}

// A query asked through the reply rule: one the meter took as a command is asked again and its
// answer taken; one it takes as a command at every ask is told after the rule's asks; a silent
// meter is asked once (its wait has told it).
TEST_F(SerialSim, AQueryThatMetNoAnswerIsAskedAgainButNotOfASilentMeter) {
  struct Row {
    const char* name;
    std::function<void(cvsim::Faults&)> fault;
    const char* query;
    bool inForm;
    int asked;
    std::string received;
  } rows[] = {
      {"taken as a command once",
       [](cvsim::Faults& f) {
         f.mutePrefix = "*?VE";
         f.muteAtLine = 1;
       },
       "*?VE", true, 2, "*?VE\r*?VE\r"},
      {"taken as a command at every ask", {}, "*?CMD", false, 3, "*?CMD\r*?CMD\r*?CMD\r"},
      {"a silent meter", [](cvsim::Faults& f) { f.silent = true; }, "*?VE", false, 1, "*?VE\r*\r"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    StartSim();
    sim->WithProfile([](cvsim::Profile& p) { p.On("*?CMD", [](const std::string&) { return cvsim::Answer::Ok(); }); });
    OpenQuiet(0, 0.03);
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    if (r.fault) sim->UpdateFaults(r.fault);
    const cv::reply::FormedReply got = cv::reply::AskInForm(
        [&](std::string& reply) {
          char buf[kReplyBufferSize] = {};
          std::strncpy(buf, r.query, sizeof buf - 1);
          const bool ok = port.Transact(buf);
          reply = buf;
          return ok;
        },
        [](const std::string& reply) { return reply.rfind("*VE", 0) == 0 ? std::string() : "not a version"; });
    EXPECT_EQ(got.InForm(), r.inForm);
    EXPECT_EQ(got.asked, r.asked);
    EXPECT_EQ(sim->Received(), r.received);
    port.Close();
  }
}

// The line's other readers: a reply whose line end was lost and an XON inside a reply's bytes.
TEST_F(SerialSim, AReadyMarkEndsAReplyOnlyWhenTheMeterFallsSilentAfterIt) {
  struct Row {
    const char* name;
    std::function<bool(TSerial&, std::string&)> first;
    bool ok;
    std::string got;
    bool askAgain;
  } rows[] = {
      {"a reply whose line end was lost: its text, then the mark", [](TSerial& p, std::string& g) {
         return TransactText(p, "*?NOCR", g);
       },
       false, "*VE V2.10", true},
      {"an XON inside a reply, more bytes after it, stays a byte of the reply",
       [](TSerial& p, std::string& g) { return p.SendQuery(std::string("*?ECHO\x11Z")) && p.ReadLineBytes(g); }, true,
       "*E\x11Z", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    StartSim();
    sim->WithProfile([](cvsim::Profile& p) {
      p.On("*?NOCR", [](const std::string&) { return cvsim::Answer::Raw("*VE V2.10"); });
    });
    OpenQuiet(0, 0.1);
    sim->SendXon();
    ASSERT_TRUE(sim->WaitTxIdle());
    std::string got;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(r.first(port, got), r.ok);
    // Within twelve empty reads: the silence after the mark ends the read.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 12 * 200ms);
    EXPECT_EQ(got, r.got);
    EXPECT_EQ(port.MayAskAgain(), r.askAgain);
    sim->ClearTraffic();
    std::string next;
    EXPECT_TRUE(TransactText(port, "*?NA", next));
    EXPECT_EQ(next, "*NA CORVANE 3");
    EXPECT_EQ(sim->Received(), "*?NA\r");
    port.Close();
  }
}

// The meter's handshake marks as a source may spell them: ready (XON, 17), taking (XOFF, 19),
// acknowledgement (ACK, 6) and refusal (NAK, 21).
//
// A mark's name, and the serial layer's predicates and types over a byte (cv::line), are flagged
// wherever they stand, a comment too: a tool that names a mark is reasoning about the handshake
// itself. A mark's value is flagged in code only (a comment's numbers are prose), as C++ spells a
// byte: a byte's hex literal (0x11, 0x6; 0x0006 is a word, an option mask, unless compared with a
// byte), a hex or octal escape ('\x13', '\021', "\6"). A bare decimal or octal number is flagged
// only where it is a byte: compared (== or !=) with a value a byte is held in (a variable named
// c, ch, b, mark, ...byte, ...char; a subscript, .back(), *p, a cast to a character type), a case
// label of a switch over such a value, or cast to a character type. A 6 or a 17 elsewhere is a
// count, a row or a file's code; flagging every one would bury a real reader under the allow-list.
const std::string kCharType = R"((?:(?:unsigned\s+)?char|u?int8_t|std::byte))";
const std::string kMarkByte =
    R"((?:\b(?:c|ch|b|mark)\b|\b\w*(?:[bB]yte|[cC]har)\b|\]|\.(?:back|front)\(\)|\*[A-Za-z_]\w*(?:\+\+)?)"
    R"(|static_cast<\s*)" + kCharType + R"(\s*>\s*\([^()]*\)|\(\s*)" + kCharType + R"(\s*\)\s*\w+))";
const std::string kMarkNumber = R"(\b(?:0[xX]0*(?:6|11|13|15)|0?6|17|19|21|02[135])[uUlL]*(?![\w.']))";
const std::regex kMarkNamed(
    R"(\b(?:XON|XOFF|ACK|NAK|kXon|kXoff|kAck|kNak)\b)"
    // All of cv::line but the name a screen shows for a byte, an exchange's outcome (whether it
    // may be asked again, how many the line spoiled), which read no byte, and the one handshake
    // with its seam (a reader's bytes in and out, its clock), through which a reader that keeps
    // its own buffer sends its lines and reads no mark itself.
    R"(|\b(?:cv::)?line::(?!(?:ControlName|TakeMayAskAgain|NoteMayAskAgain|NoteSpoiled|SpoiledCount|)"
    R"(LineHandshake|Exchange|Outcome|ByteLine|Came|Awaited)\b)\w+|\bcv::line\b(?!::))"
    R"(|(?:^|[^\w.>:])(?:IsReady|IsMark|FlowOf)\s*\()");
const std::regex kMarkValue(
    // a byte's hex literal
    R"(\b0[xX]0?(?:6|11|13|15)[uUlL]*\b)"
    // an escape, unless its backslash is itself escaped
    R"(|(?:^|[^\\])(?:\\\\)*\\(?:x0*(?:6|11|13|15)(?![0-9a-fA-F])|0(?:06|2[135])|(?:0?6|2[135])(?![0-7])))"
    // a number compared with a byte, either way round
    "|" + kMarkByte + R"(\s*[!=]=\s*)" + kMarkNumber + "|" + kMarkNumber + R"(\s*[!=]=\s*)" + kMarkByte +
    // a number made a byte
    R"(|static_cast<\s*)" + kCharType + R"(\s*>\s*\(\s*)" + kMarkNumber + R"(\s*\))" +
    R"(|\b)" + kCharType + R"(\s*[({]\s*)" + kMarkNumber + R"(\s*[)}])" +
    R"(|\(\s*)" + kCharType + R"(\s*\)\s*)" + kMarkNumber);
const std::regex kSwitch(R"(\bswitch\s*\((.*)\))");
const std::regex kByteSubject("(?:" + kMarkByte + R"()\s*$)");
const std::regex kCaseMark(R"(\bcase\s+)" + kMarkNumber + R"(\s*:)");

// What a line must hold for a pattern to be worth running: std::regex is slow, and the scan reads
// every source of the program, the sanitized build's too.
bool Holds(const std::string& text, std::initializer_list<const char*> hints) {
  for (const char* hint : hints)
    if (text.find(hint) != std::string::npos) return true;
  return false;
}

// A source line without its comment; `inBlock` carries a block comment from line to line.
std::string CodeOf(const std::string& line, bool& inBlock) {
  std::string code;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (inBlock) {
      if (c == '*' && next == '/') inBlock = false, ++i;
      continue;
    }
    if (quote) {
      code += c;
      if (c == '\\' && next) code += line[++i];
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '/' && next == '/') break;
    if (c == '/' && next == '*') {
      inBlock = true;
      ++i;
      code += ' ';
      continue;
    }
    // A quote after a letter or a digit is a digit separator (1'000).
    if (c == '"' || (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(line[i - 1]))))) quote = c;
    code += c;
  }
  return code;
}

// The lines of a source text, numbered from 1, that read or name a handshake mark.
std::vector<int> HandshakeMarkLines(const std::string& text) {
  std::vector<int> lines;
  std::istringstream in(text);
  bool inBlock = false;
  bool byteSwitch = false;  // the last switch opened is over a byte (nested switches are rare)
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::string code = CodeOf(line, inBlock);
    std::smatch subject;
    if (Holds(code, {"switch"}) && std::regex_search(code, subject, kSwitch))
      byteSwitch = std::regex_search(subject[1].str(), kByteSubject);
    if ((Holds(line, {"XO", "ACK", "NAK", "kX", "kA", "kN", "line", "Is", "FlowOf"}) &&
         std::regex_search(line, kMarkNamed)) ||
        (Holds(code, {"0x", "0X", "\\", "==", "!=", "char", "int8_t", "byte"}) &&
         Holds(code, {"6", "11", "13", "15", "17", "19", "21", "23", "25"}) && std::regex_search(code, kMarkValue)) ||
        (byteSwitch && Holds(code, {"case"}) && std::regex_search(code, kCaseMark)))
      lines.push_back(n);
  }
  return lines;
}

// The meter's handshake is read in the serial layer alone: a tool that reads or names a ready,
// taking, acknowledgement or refusal mark itself keeps a rule of its own that a doubled or dropped
// mark escapes. A scan of every folder of the program finds none outside the layer's own files
// but the places below; the pattern is checked on the forms it must catch and on those it must
// leave alone.
TEST(SerialHandshake, NoToolReadsAHandshakeMarkItself) {
  const struct {
    const char* text;
    bool caught;
  } forms[] = {
      {"if (c == XON) return true;", true},
      {"return WaitByte(kXoff) && WaitByte(kAck);", true},
      {"link->WaitChar(0x13);", true},
      {"const bool ready = buffer[n - 1] == static_cast<uint8_t>(XON);", true},
      {"sim.Inject(\"\\x13\");", true},
      {"// the XOFF came twice", true},
      {"TakeClosingXonMark(port);", false},
      // A table of bytes holding an acknowledgement's value: the attribute table's rows are
      // allowed below by their shape, not by the pattern.
      {"{0x02, 0x06, 0x00, 0x00}", true},
      {"const int x = 0x130;", false},
      {"port->TakeReadyMark();", false},
      // by name
      {"if (c == ACK) taken = true;", true},
      {"if (reply.back() == NAK) refused = true;", true},
      // by value
      {"if (c == 0x06) taken = true;", true},
      {"if (in[i] == 0x15u) break;", true},
      {"if (c == 0x0006) ready = true;", true},
      {"const bool ready = c == '\\021';", true},
      {"const char* marks = \"\\6\\025\";", true},
      {"if (c == '\\x6' || c == '\\x11') ++marks;", true},
      {"if (17 == byte) ready = true;", true},
      {"ready = buffer[n] != 19;", true},
      {"if (static_cast<uint8_t>(got) == 21) return false;", true},
      {"if (*p++ == 6) ++taken;", true},
      {"const char kReady = static_cast<char>(17);", true},
      {"switch (ch) {\n  case 21: return false;", true},
      // by the serial layer's predicates
      {"if (cv::line::IsReady(c)) break;", true},
      {"const bool mark = IsMark(c);", true},
      {"busy = FlowOf(c) < 0;", true},
      {"using namespace cv::line;", true},
      {"cv::line::Handshake handshake(quiet);", true},
      {"if (n == cv::line::kWakeReads) Wake();", true},
      // the one handshake and its seam, through which a reader sends its lines and reads no mark
      {"cv::line::Exchange ex = hand.Send(line, text, false);", false},
      {"class Line final : public cv::line::ByteLine {", false},
      // numbers that are no byte, a comment's, a name a screen shows, another object's readiness
      {"const int y = 0x060 + 0x0006 * 0x113;", false},
      {"constexpr int kMax17 = 17;", false},
      {"if (count == 17 || plan.size() != 6) return;", false},
      {"switch (system) {\n  case 6: spacing = 6500; break;", false},
      {"// 6 == six seconds; byte 0x11 of the block, '\\021' in octal", false},
      {"const double f = 6.5; /* c == 17 */", false},
      {"const char* query = \"*?SR06\\\\021\";", false},
      {"constexpr char kQuote = '\\'';  // 17 == c", false},
      {"const char* name = cv::line::ControlName(c);", false},
      {"if (ready.IsReady()) Go();", false},
  };
  for (const auto& f : forms) EXPECT_EQ(!HandshakeMarkLines(f.text).empty(), f.caught) << f.text;

  // The serial layer's own files.
  const std::set<std::string> layer = {"common/Serial.cpp",          "common/Serial.h",
                                       "common/SerialLineTimes.cpp", "common/SerialLineTimes.h",
                                       "common/SerialHandshake.cpp", "common/SerialHandshake.h"};
  // The places that name a mark but read none of the meter's handshake, and the terminal's own
  // readers while they last: a file, and what its allowed lines hold (a regular expression). An
  // entry that allows nothing is stale.
  const struct {
    const char* file;
    const char* line;
  } allowed[] = {
      // The device layer below the port says why the driver's software flow control is off:
      // the marks must reach the port as bytes.
      {"platform/SerialDevice.h", R"(no software flow control \(XON, XOFF reach the program as bytes)"},
      // The terminal's SENDACK statement tells its failure in the transcript in these words.
      {"host/terminal/TermLine.cpp", R"("\? ACK fail ")"},
      // The TV MIRELTO attribute table's rows: each attribute's code bytes in the analyser's files.
      {"plugins/xr9/link/Xr9Attributes.cpp",
       R"(^\s*\{\d+, "[^"]*", \d+, \{0x[0-9A-F]{2}(, 0x[0-9A-F]{2}){3}\}\},?$)"},
      // The sound carrier of a logger file's channel, by the TV system's code byte of its
      // attribute: a file's byte, not the line's.
      {"plugins/xr9/datalogger/DataLogFile.cpp", R"(^\s*case 2: case 6: spacing = 6500; break;$)"},
  };
  std::vector<int> used(std::size(allowed), 0);

  std::vector<std::string> found;
  const int scanned = cvtest::ForEachProgramSource([&](const std::string& file, const std::string& text) {
    if (layer.count(file)) return;
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    for (const int n : HandshakeMarkLines(text)) {
      const std::string& line = lines[static_cast<size_t>(n - 1)];
      bool allowedHere = false;
      for (size_t a = 0; a < std::size(allowed) && !allowedHere; ++a)
        if (file == allowed[a].file && std::regex_search(line, std::regex(allowed[a].line))) {
          allowedHere = true;
          ++used[a];
        }
      if (!allowedHere) found.push_back(file + ":" + std::to_string(n) + ": " + line);
    }
  });
  EXPECT_GT(scanned, 400) << "the program's sources were not found";
  EXPECT_EQ(found, std::vector<std::string>{});
  for (size_t a = 0; a < std::size(allowed); ++a)
    EXPECT_GT(used[a], 0) << "stale: " << allowed[a].file << " allows no line like " << allowed[a].line;
}

TEST_F(SerialSim, SetupOnRefusedLineStateKeepsModeAndSendsWakeLine) {
  port.timeScale = 0.02;
  ASSERT_TRUE(port.Open());
  ASSERT_TRUE(port.Setup(1, 19200, 8, 0, 0));
  EXPECT_EQ(port.mode, 1);
  EXPECT_FALSE(port.Setup(0, 19200, 8, 0, 1));  // one and a half stop bits: no such setting
  EXPECT_EQ(port.mode, 1);
  EXPECT_EQ(sim->Received(), "*\r*\r");
  // Reads stay bounded: a silent line ends the wait.
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  std::this_thread::sleep_for(20ms);
  cv::SerialPurgeRx(port.handle);
  EXPECT_FALSE(port.WaitChar(ACK));
}

// Rates outside the fixed termios set run too: the line really runs at them (the simulator reads
// the speed back) and the instrument answers there. A standard rate is also what a reader of the
// legacy termios record sees; the others show it the marker of a rate set apart.
TEST_F(SerialSim, AnyRateTheLineTakes) {
  ASSERT_TRUE(port.Open());
  // The simulator counts the port's holders from inotify events, and two opens it has not read yet
  // merge into one: let it see ours before the peer below opens and closes the line.
  std::this_thread::sleep_for(50ms);
  constexpr speed_t kOther = 0010000;  // the kernel's BOTHER: a rate set apart from the B-constants
  const struct {
    int baud;
    speed_t legacy;
  } rows[] = {{14400, kOther}, {28800, kOther}, {56000, kOther}, {128000, kOther}, {256000, kOther},
              {19200, B19200}, {115200, B115200}, {9600, B9600}};
  for (const auto& row : rows) {
    const int baud = row.baud;
    SCOPED_TRACE(baud);
    ASSERT_TRUE(port.Setup(0, baud, 8, 0, 0));
    EXPECT_EQ(sim->LineBaud(), static_cast<uint32_t>(baud));
    cv::LineState state;
    ASSERT_TRUE(cv::SerialGetLineState(port.handle, state));
    EXPECT_EQ(state.baud, static_cast<uint32_t>(baud));
    // The legacy record as the peer of the line (or stty) reads it.
    const int peer = ::open(sim->Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer, 0);
    termios legacy{};
    EXPECT_EQ(tcgetattr(peer, &legacy), 0);
    ::close(peer);
    EXPECT_EQ(legacy.c_cflag & CBAUD, row.legacy);
    EXPECT_EQ(cfgetospeed(&legacy), row.legacy);
    std::string got;
    ASSERT_TRUE(TransactText(port, "*?VE", got));
    EXPECT_EQ(got, "*VE V2.10");
  }
}

TEST_F(SerialSim, PacedLineWithheldXonAndTrafficLog) {
  QTemporaryDir dir;
  cvsim::SimOptions options;
  options.baud = 19200;
  options.logPath = dir.filePath("traffic.log").toStdString();
  StartSim(options);
  OpenQuiet(0, 0.02);
  sim->SendXon();
  std::string got;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(TransactText(port, "*?VE", got));
  // XON, "*?VE" CR, XOFF, ACK, "*VE V2.10" CR: no byte may arrive before its wire time.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::microseconds(18 * 520));
  EXPECT_EQ(got, "*VE V2.10");

  // A loader state: lines are answered but XON is withheld until the instrument is ready.
  sim->WithProfile([](cvsim::Profile& p) {
    p.On("*LD", [&p](const std::string&) {
      p.acceptsLines = false;
      return cvsim::Answer::Ok();
    });
  });
  char cmd[256] = "*LD";
  EXPECT_TRUE(port.SendCommand(cmd));
  std::strcpy(cmd, "*?VE");
  EXPECT_FALSE(port.SendCommand(cmd));
  sim->WithProfile([](cvsim::Profile& p) { p.acceptsLines = true; });
  sim->SendXon();
  EXPECT_TRUE(TransactText(port, "*?NA", got));
  EXPECT_EQ(got, "*NA CORVANE 3");
  sim->Stop();
  std::ifstream in(options.logPath);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("< *?VE<CR>"), std::string::npos) << ss.str();
  EXPECT_NE(ss.str().find("<XOFF><ACK>*VE V2.10<CR><XON>"), std::string::npos) << ss.str();
}

// The simulator's wait for the instrument to have sent everything counts the answer to a line the
// program wrote just before it, whether or not the instrument's thread has read the line yet: a
// test that waits there and then reads what was sent finds the answer, with no pause of its own.
TEST_F(SerialSim, WaitTxIdleWaitsForTheAnswerToALineJustWritten) {
  OpenQuiet(0, 1.0);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    sim->ClearTraffic();
    uint32_t written = 0;
    ASSERT_TRUE(cv::SerialWrite(port.handle, "*?VE\r", 5, &written));
    ASSERT_EQ(written, 5u);
    ASSERT_TRUE(sim->WaitTxIdle());
    EXPECT_NE(sim->Sent().find("*VE V2.10\r"), std::string::npos) << ::testing::PrintToString(sim->Sent());
  }
}

// A port that passes lines on faster than their rate (a pseudo-terminal, a converter) answers
// each before its wire time is over: the meter's taking mark says the line is out, so a meter that
// then falls silent is silent from its line's end, however many lines went before it, and a tool
// tells its silence at the usual time.
class SilenceRecord : public TSerialWaitHook {
 public:
  bool Waiting(const std::string&, int64_t waitedMs, int64_t silentMs) override {
    waited = waitedMs;
    silent = silentMs;
    return true;
  }
  void WaitEnded() override {}
  bool GivenUp() const override { return false; }
  int64_t waited = 0, silent = 0;
};

TEST_F(SerialSim, AMeterSilentAfterManyQuickLinesIsSilentFromItsLastLine) {
  OpenQuiet(0, 0.05);
  ASSERT_TRUE(port.Setup(0, 1200, 8, 0, 0));
  ASSERT_TRUE(sim->WaitTxIdle());
  // 100 lines of 5 bytes at 1,200 baud: 4.2 s of wire time.
  std::string got;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(TransactText(port, "*?VE", got)) << i;
  ASSERT_EQ(got, "*VE V2.10");
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  SilenceRecord hook;
  port.waitHook = &hook;
  EXPECT_FALSE(TransactText(port, "*?VE", got));
  port.waitHook = nullptr;
  ASSERT_GT(hook.waited, 0) << "the wait was never served";
  // Silent from the line's end (5 bytes, 42 ms: most of the wait, on the meter's time).
  EXPECT_GT(hook.silent, hook.waited * 3 / 4) << "waited " << hook.waited << " ms";
}

// One tool ends and the next starts: the port is closed right after a reply and opened again.
// The XON that follows the reply is still on its way then; it must not reach the new session
// after its purge, where it would pair every command with the answer to the one before.
TEST_F(SerialSim, QuickCloseAndReopenStaysInStep) {
  cvsim::SimOptions options;
  options.baud = 4800;  // the XON comes a whole 2 ms after the reply's CR
  StartSim(options);
  // XOFF, ACK, these 12 characters and CR fill one hand-over burst: the XON comes in the next.
  sim->WithProfile([](cvsim::Profile& p) {
    p.On("*?RD", [](const std::string&) { return cvsim::Answer::Reply("*RD 12345678"); });
  });
  OpenQuiet(0, 1.0);
  sim->SendXon();
  std::string got;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(TransactText(port, "*?RD", got)) << i;
    EXPECT_EQ(got, "*RD 12345678") << i;
    ASSERT_TRUE(port.Close());
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Setup(0, 19200, 8, 0, 0));
  }
  ASSERT_TRUE(TransactText(port, "*?VE", got));
  EXPECT_EQ(got, "*VE V2.10");
  ASSERT_TRUE(TransactText(port, "*?NA", got));
  EXPECT_EQ(got, "*NA CORVANE 3");
  // What falls due while the port is closed is dropped, and the line serves the next holder.
  port.Close();
  sim->Inject("stale");
  ASSERT_TRUE(sim->WaitTxIdle());
  ASSERT_TRUE(port.Open());
  ASSERT_TRUE(port.Setup(0, 19200, 8, 0, 0));
  ASSERT_TRUE(TransactText(port, "*?VE", got));
  EXPECT_EQ(got, "*VE V2.10");
}

// A short read takes what the device had into the port's read-ahead: those bytes are as much
// waiting as the device's own, so a wait for the port to be readable returns at once on them, and
// only once they are all read does it look at the device again.
TEST_F(SerialSim, WaitReadableSeesBytesTakenAhead) {
  OpenQuiet(0, 1.0);
  sim->Inject("ABCDEFGH");
  ASSERT_TRUE(sim->WaitTxIdle());
  std::this_thread::sleep_for(20ms);  // all eight on the slave side, so one read takes them all
  ASSERT_TRUE(cv::SerialWaitReadable(port.handle, 1000));
  char buf[8] = {};
  uint32_t got = 0;
  ASSERT_TRUE(cv::SerialRead(port.handle, buf, 1, &got));
  ASSERT_EQ(got, 1u);
  EXPECT_TRUE(cv::SerialWaitReadable(port.handle, 0)) << "seven bytes read ahead";
  ASSERT_TRUE(cv::SerialRead(port.handle, buf + 1, 7, &got));
  EXPECT_EQ(std::string(buf, 1 + got), "ABCDEFGH");
  EXPECT_FALSE(cv::SerialWaitReadable(port.handle, 0));
}

TEST(SerialDevice, SetupOnUnreadableLineStateStillSendsWakeLine) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("port").toStdString();
  std::ofstream(file).close();
  cv::SetPortPaths({{5, file}});
  TSerial port(4);
  ASSERT_TRUE(port.Open());
  EXPECT_FALSE(port.Setup(0, 19200, 8, 0, 0));
  EXPECT_EQ(port.mode, 0);
  port.Close();
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "*\r");
  cv::SetPortPaths({});
}

TEST_F(SerialSim, OpenIsExclusiveAndExplainsWhy) {
  ASSERT_TRUE(port.Open());
  TSerial other(2);
  EXPECT_FALSE(other.Open());
  EXPECT_NE(std::string(other.OpenProblem()).find(sim->Path()), std::string::npos) << other.OpenProblem();
  port.Close();
  EXPECT_TRUE(other.Open());
  EXPECT_STREQ(other.OpenProblem(), "");
  other.Close();
  EXPECT_TRUE(port.Open());  // the exclusive flag went with the last holder
}

// Root opens any file, so the check runs in a child that has dropped to an unprivileged user.
TEST(SerialDevice, PermissionProblemIsExplained) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("port").toStdString();
  std::ofstream(file).close();
  ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0755), 0);
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  cv::SetPortPaths({{6, file}});
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
  }
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0) {
    ASSERT_NE(nobody, nullptr);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 1: could not drop; 2: opened; 3: refused without the explanation; 0: as expected.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
      _exit(1);
    TSerial port(5);
    if (port.Open()) _exit(2);
    _exit(std::string(port.OpenProblem()).find("dialout") == std::string::npos ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  cv::SetPortPaths({});
}

// The exclusive flag belongs to the terminal and outlives our descriptor; root is never kept out
// by it, so it is read back rather than tried.
TEST_F(SerialSim, CloseClearsTheExclusiveFlag) {
  ASSERT_TRUE(port.Open());
  const int fd = ::open(sim->Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  int exclusive = 0;
  ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  port.Close();
  ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  ::close(fd);
}

// A terminal keeps its settings between holders: one left cooked (flow control, CR to LF, output
// processing, line editing) must be raw once our Open returns, and a query must pass through it.
TEST_F(SerialSim, CookedLineIsRawAfterOpen) {
  {
    const int fd = ::open(sim->Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    t.c_iflag |= IXON | ICRNL;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);
  }
  port.timeScale = 0.02;
  ASSERT_TRUE(port.Open());
  // The simulator counts the port's holders from inotify events, and two opens in a row that it
  // has not read yet merge into one: let it see ours before looking at the settings.
  std::this_thread::sleep_for(50ms);
  const int fd = ::open(sim->Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  ::close(fd);
  EXPECT_EQ(t.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  ASSERT_TRUE(port.Setup(0, 19200, 8, 0, 0));
  ASSERT_FALSE(sim->Lines().empty());
  EXPECT_EQ(sim->Lines().front(), "*");  // the wake line arrived as sent, CR and all
  ASSERT_TRUE(sim->WaitTxIdle());
  std::this_thread::sleep_for(20ms);
  cv::SerialPurgeRx(port.handle);
  sim->SendXon();
  std::string got;
  EXPECT_TRUE(TransactText(port, "*?VE", got));
  EXPECT_EQ(got, "*VE V2.10");
}

TEST(SerialDevice, ClosedPortFails) {
  TSerial port(0);
  char buf[256] = "*?VE";
  EXPECT_FALSE(port.WaitChar(XON));
  EXPECT_FALSE(port.WriteLine(buf));
  EXPECT_FALSE(port.ReadLine(buf));
  EXPECT_FALSE(port.Transact(buf));
  EXPECT_TRUE(port.Close());
  cv::SetPortPaths({{1, "/nonexistent/tty"}});
  EXPECT_FALSE(port.OpenConfigured(19200, 8, 0, 0));
  EXPECT_STREQ(port.OpenProblem(), "");
  cv::SetPortPaths({});
}

// The instrument goes away and a new one comes on the same path: the next exchange of every kind
// opens the path again, with the mode, rate and time-outs the port had, wakes the instrument
// and reaches it. Reads that go on with an exchange never open again.
TEST_F(SerialSim, AnExchangeReachesTheInstrumentThatCameBack) {
  struct Case {
    const char* name;
    int mode;
    int baud;
    std::function<bool(TSerial&, std::string& got)> act;
    std::string got;
    std::vector<std::string> lines;  // the new instrument's, after the wake line
  };
  const Case cases[] = {
      {"Transact", 0, 19200, [](TSerial& p, std::string& got) { return TransactText(p, "*?VE", got); }, "*VE V2.10",
       {"*?VE"}},
      {"SendCommand", 0, 19200, [](TSerial& p, std::string&) { char b[256] = "*XX"; return p.SendCommand(b); }, "",
       {"*XX"}},
      {"WriteLine", 1, 19200, [](TSerial& p, std::string&) { char b[256] = "*XX"; return p.WriteLine(b); }, "",
       {"*XX"}},
      {"WriteRaw", 0, 9600, [](TSerial& p, std::string&) { return p.WriteRaw("*XX\r", 4); }, "", {"*XX"}},
      {"AskRaw in the link's mode", 2, 115200,
       [](TSerial& p, std::string& got) {
         char command[256] = "*RAW";
         char buf[8] = {};
         const int n = p.AskRaw(command, buf, 4);
         got.assign(buf, static_cast<size_t>(n));
         return n == 4;
       },
       "\x01\x02\x03\x04", {"*RAW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartSim());
    port.timeScale = 0.1;
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Setup(c.mode, c.baud, 8, 0, 0));
    ASSERT_FALSE(sim->Lines().empty());
    ASSERT_NO_FATAL_FAILURE(ReplaceSim(true, {{"*XX", [](const std::string&) { return cvsim::Answer::Ok(); }},
                                              {"*RAW", [](const std::string&) { return cvsim::Answer::Raw("\x01\x02\x03\x04"); }}}));
    cv::RecordingPrompter prompter;
    std::string got;
    EXPECT_TRUE(c.act(port, got));
    EXPECT_EQ(got, c.got);
    std::vector<std::string> lines = {"*"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(sim->Lines(), lines);
    EXPECT_EQ(sim->LineBaud(), static_cast<uint32_t>(c.baud));
    EXPECT_EQ(port.mode, c.mode);
    EXPECT_TRUE(prompter.shown.empty());
    // The line that died part way through a reply: the read fails at once and opens nothing.
    sim->UpdateFaults([](cvsim::Faults& f) { f.cutAfterReplyBytes = 2; });
    EXPECT_FALSE(TransactText(port, "*?VE", got));
    const cv::SerialHandle dead = port.handle;
    char reply[256] = {};
    EXPECT_FALSE(port.ReadLine(reply));
    EXPECT_FALSE(port.WaitChar(XON));
    EXPECT_EQ(port.handle, dead);
    port.Close();
  }
}

// A silent instrument is no dead line: its time-out keeps the handle, and nothing is told.
TEST_F(SerialSim, ASilentInstrumentKeepsItsHandle) {
  OpenQuiet(0, 0.02);
  const cv::SerialHandle before = port.handle;
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  cv::RecordingPrompter prompter;
  std::string got;
  EXPECT_FALSE(TransactText(port, "*?VE", got));
  EXPECT_EQ(port.handle, before);
  EXPECT_FALSE(cv::SerialGone(port.handle));
  EXPECT_TRUE(prompter.shown.empty());
}

// The port does not come back: every exchange fails at once, the person is told the reason once
// (in Detect's words) until the reason changes or the port was back, and the instrument that comes
// later is reached.
TEST_F(SerialSim, APortThatStaysAwayIsToldOnce) {
  OpenQuiet(0, 0.1);
  ReplaceSim(false);
  cv::RecordingPrompter prompter;
  std::string got;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(TransactText(port, "*?VE", got));
  char line[256] = "*XX";
  EXPECT_FALSE(port.WriteLine(line));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "no wait on a port that is not there";
  EXPECT_TRUE(port.IsOpen());
  const std::string path = std::string(lostFolder) + "/port";
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Port not available");
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Error);
  EXPECT_EQ(prompter.shown[0].text.toStdString(),
            "The line to the meter on COM3 went down, and the port cannot be opened again. Connect the meter: the tool "
            "opens the port again at its next exchange.\n\nThe port " + path +
                " is not there: the device is unplugged, or no device has this path.");

  // Now another program holds the port that came back: a new reason, told once more.
  cvsim::SimOptions options;
  options.linkPath = path;
  sim = std::make_unique<cvsim::Simulator>(nullptr, options);
  sim->AdoptLinkFolder(lostFolder);
  ASSERT_TRUE(sim->Start());
  TSerial other(2);
  ASSERT_TRUE(other.Open());
  EXPECT_FALSE(TransactText(port, "*?VE", got));
  EXPECT_FALSE(TransactText(port, "*?VE", got));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_NE(prompter.shown[1].text.toStdString().find("The port " + path + " is in use by another program"), std::string::npos)
      << prompter.shown[1].text.toStdString();
  other.Close();
  EXPECT_TRUE(TransactText(port, "*?VE", got));
  EXPECT_EQ(got, "*VE V2.10");
  // Back, then gone again: told again.
  ReplaceSim(false);
  EXPECT_FALSE(TransactText(port, "*?VE", got));
  EXPECT_EQ(prompter.shown.size(), 3u);
  // Close ends it all: a closed port opens nothing and tells nothing.
  port.Close();
  EXPECT_FALSE(TransactText(port, "*?VE", got));
  EXPECT_EQ(prompter.shown.size(), 3u);
  ::rmdir(lostFolder.c_str());
}

// The meter is pulled and plugged in again, time after time: each pull is told once, in one box,
// also when it goes for the same reason as the last time; the meter that came back is reached;
// and the program holds no more descriptors at the end than at the start (a dead handle kept
// would also keep the old device locked while a re-plugged adapter comes under another name).
TEST_F(SerialSim, EveryPullIsToldOnceAndLeavesNoDescriptorBehind) {
  const auto openDescriptors = [] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  OpenQuiet(0, 0.1);
  cv::RecordingPrompter prompter;
  std::string got;
  const size_t before = openDescriptors();
  constexpr size_t kPulls = 4;
  for (size_t pull = 1; pull <= kPulls; ++pull) {
    SCOPED_TRACE("pull " + std::to_string(pull));
    ReplaceSim(false);
    EXPECT_FALSE(TransactText(port, "*?VE", got));
    EXPECT_FALSE(TransactText(port, "*?VE", got));
    ASSERT_EQ(prompter.shown.size(), pull) << "each pull is told once, the same reason again too";
    EXPECT_NE(prompter.shown.back().text.toStdString().find("is not there"), std::string::npos);
    cvsim::SimOptions options;
    options.linkPath = lostFolder + "/port";
    sim = std::make_unique<cvsim::Simulator>(nullptr, options);
    sim->AdoptLinkFolder(lostFolder);
    ASSERT_TRUE(sim->Start());
    EXPECT_TRUE(TransactText(port, "*?VE", got));
    EXPECT_EQ(got, "*VE V2.10");
  }
  EXPECT_EQ(openDescriptors(), before) << "a dead handle was kept";
}

// A descriptor whose reads and writes fail with EIO leads nowhere, also where no hang-up of a
// terminal says so (here one that is not a terminal: the process's own memory file at address 0):
// the exchange fails, and the next one opens the path again and reaches the meter found there.
TEST_F(SerialSim, AnExchangeAfterAnInputOutputErrorOpensThePortAgain) {
  const std::string meter = sim->Path();
  port.timeScale = 0.1;
  for (const bool reading : {false, true}) {
    SCOPED_TRACE(reading ? "a read" : "a write");
    cv::SetPortPaths({{3, "/proc/self/mem"}});
    ASSERT_TRUE(port.Open());
    char reply[8] = {};
    if (reading)
      EXPECT_EQ(port.ReadRaw(reply, 4), 0);
    else
      EXPECT_FALSE(port.WriteRaw("*XX\r", 4));
    EXPECT_TRUE(cv::SerialGone(port.handle)) << "the dead handle is kept as a live one";
    cv::SetPortPaths({{3, meter}});
    sim->ClearTraffic();
    cv::RecordingPrompter prompter;
    EXPECT_TRUE(port.WriteRaw("*XX\r", 4));
    EXPECT_EQ(sim->Lines(), std::vector<std::string>{"*XX"});
    EXPECT_TRUE(prompter.shown.empty());
    port.Close();
  }
}

// The user may not open the device that came back (root opens anything, so the holder of the port
// is a child that opens it and then drops to an unprivileged user).
TEST_F(SerialSim, APortThatCameBackForbiddenIsExplained) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0) {
    ASSERT_NE(nobody, nullptr);
  }
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 1: could not open or drop; 2: the exchange went through; 3: no box with the reason; 0: as
    // expected. The simulator's own descriptors of the line go first: held here, the line would
    // never hang up.
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != toChild[0] && fd != toParent[1]) ::close(fd);
    TSerial mine(2);
    mine.timeScale = 0.1;
    if (!mine.OpenConfigured(19200, 8, 0, 0)) _exit(1);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
      _exit(1);
    char go = 0;
    if (write(toParent[1], &go, 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(1);
    cv::RecordingPrompter prompter;
    std::string got;
    if (TransactText(mine, "*?VE", got)) _exit(2);
    _exit(prompter.shown.size() == 1 && prompter.Showed("dialout") ? 0 : 3);
  }
  char go = 0;
  ASSERT_EQ(read(toParent[0], &go, 1), 1);
  ASSERT_NO_FATAL_FAILURE(ReplaceSim());
  if (geteuid() != 0) chmod(sim->SlavePath().c_str(), 0);
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
}

}  // namespace

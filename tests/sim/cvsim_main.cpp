// cvsim: a simulated instrument on a pseudo-terminal, for trying the programs without hardware.
//   cvsim [--profile NAME] [--model TEXT] [--version TEXT] [--baud N] [--log FILE] [--link PATH]
//         [--files DIR] [--scenario NAME] [--silent-at PREFIX:N | --refuse-at PREFIX:N]
//         [--noise DOUBLE_PPM:DROP_PPM[:SEED]] [--noise-in DOUBLE_PPM:DROP_PPM] [--noise-out DOUBLE_PPM:DROP_PPM]
//         [--mute-at PREFIX:N] [--double-xoff-at PREFIX:N] [--cable KIND:BYTE[:PREFIX[:N]]]
//         [--line-fault KIND:PREFIX:N] [--reply-twice] [--chatter] [--other-forms]
// Prints the slave path; point a port at it with CV_PORT_COM1=<path> or the [Ports] section.
#include <csignal>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlenarProfile.h"
#include "Profiles.h"
#include "Simulator.h"

namespace {

// Prints the help text to the given stream. The profile and scenario lines come from their own
// tables, so the text lists whatever families and scenarios are built in.
void Usage(FILE* out) {
  std::fputs(
      "Usage: cvsim [options]\n"
      "Plays an instrument on a pseudo-terminal until interrupted.\n"
      "  --profile NAME  the instrument family (default corvane3):\n",
      out);
  // Each family's name is padded to 10 columns so the descriptions line up under one another.
  for (const cvsim::ProfileInfo& p : cvsim::Profiles()) std::fprintf(out, "                    %-10s %s\n", p.name, p.description);
  std::fputs(
      "  --model TEXT    the instrument's name reply (default: the family's own)\n"
      "  --version TEXT  the instrument's version, written after \"*VE \" as given (\"V10.02\",\n"
      "                  \"2.00 B01\"; default: the family's own)\n"
      "  --baud N        take the wire time of N baud in both directions (default: no pacing)\n"
      "  --log FILE      write the traffic, both directions with time stamps, to FILE\n"
      "                  (x: bytes lost because no program had the port open; ~: a byte the\n"
      "                  noise doubled or dropped)\n"
      "  --link PATH     make PATH a symbolic link to the pseudo-terminal (removed on exit)\n"
      "  --files DIR     the instrument's stored files (xr9): sub-folders 1, 2, 4, 5 (plans) and\n"
      "                  10 (data-logger files), one file each under its own name\n"
      "  --scenario NAME the signal on the tuned channel, for the channel identifier (plenar):\n",
      out);
  // Only the Plenar profile has scenarios. Their names are padded to 11 columns, one wider than
  // the family names above.
  for (const auto& [name, text] : cvsim::PlenarProfile::Scenarios())
    std::fprintf(out, "                    %-11s %s\n", name.c_str(), text.c_str());
  std::fputs(
      "  --silent-at PREFIX:N  fall silent at the N-th line starting with PREFIX (*SR:30: at memory 30)\n"
      "  --refuse-at PREFIX:N  refuse (NAK) the N-th line starting with PREFIX\n"
      "  --mute-at PREFIX:N    take the N-th line starting with PREFIX as a command: XOFF, ACK, XON\n"
      "                  and no reply line (a query the cable garbled)\n"
      "  --double-xoff-at PREFIX:N  send the XOFF before the answer to the N-th line starting with\n"
      "                  PREFIX twice\n"
      "  --cable KIND:BYTE[:PREFIX[:N]]  a faulty cable: KIND double, drop or change the byte at\n"
      "                  BYTE (from 0) of every answer to the lines starting with PREFIX, or of the\n"
      "                  N-th one only (--cable double:8:*?SR: the memory replies)\n"
      "  --line-fault KIND:PREFIX:N  one fault at the N-th line starting with PREFIX: KIND drop-xoff,\n"
      "                  double-ack, drop-ack, lose-xon (the mark after its answer), lose-cr (the\n"
      "                  line's end lost on its way; the next CR ends it), shift (its answer's\n"
      "                  byte 4 doubled and byte 8 dropped), double-cr (the line's CR doubled:\n"
      "                  the empty line after it refused), unheard (no answer at all), shift-in\n"
      "                  (the line itself shifted so, the instrument taking it), no-such-in\n"
      "                  (a query lengthened: its letters and \"!!\" answer it) or lose-cr-and-wake\n"
      "                  (the line's end lost, then that of the wake's \"*\" joined to it)\n"
      "  --reply-twice   every reply line comes twice\n"
      "  --chatter       another device on the port: GPS text at 480 bytes a second, no answers\n"
      "  --noise DOUBLE_PPM:DROP_PPM[:SEED]  a noisy cable both ways: each byte the program sends\n"
      "                  and each the instrument sends (XON, XOFF, ACK and NAK included) is doubled\n"
      "                  with a chance of DOUBLE_PPM in a million and dropped with one of DROP_PPM;\n"
      "                  the same SEED (default 1) damages the same bytes of the same traffic\n"
      "                  (--noise 500:500:7: one byte in 2,000 doubled and one dropped, each way)\n"
      "  --noise-in DOUBLE_PPM:DROP_PPM   the rates of the way into the instrument alone\n"
      "  --noise-out DOUBLE_PPM:DROP_PPM  the rates of the way out of it alone (after --noise,\n"
      "                  each overrides its way's rates)\n"
      "  --other-forms   answer in the other forms the family's meters write: \"*VE 4.05\", \"*DS0\"\n"
      "                  for \"*?DSM\" and \"*?DST\", \"*DL\" in place of \"*DL!!\" (no value) at\n"
      "                  even test points, \"*SY00\", the \"*?ID\" word in 7 lower-case\n"
      "                  digits, a download header \"*FL\" and the size in 8 digits, lower-case\n"
      "                  hexadecimal in the analyser's identity and listing, the level, tuning,\n"
      "                  active plan and channel digits in the other case, register reads \"*i2\"\n"
      "                  in lower case with characters after their digits, \"*LV!!\" for no\n"
      "                  measurement, \"*DA00\", the identifier's flags with a character after\n"
      "                  them, \"*SLN!!\", \"*SL00!!\", \"*RDSff\", \"*LN0\"\n"
      "  --help          this text\n",
      out);
}

// KIND:BYTE[:PREFIX[:N]]; PREFIX may hold no colon.
bool ParseCable(const std::string& text, cvsim::Faults& faults) {
  // Splits on every colon: "double:8:*?SR:" gives {"double", "8", "*?SR", ""}, and a trailing
  // colon yields an empty last part.
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t colon = text.find(':', from);
    // With no colon left, the length is npos, so the part runs to the end of the text.
    parts.push_back(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  // KIND and BYTE are required, PREFIX and N are optional. "double" alone or a fifth field is
  // refused.
  if (parts.size() < 2 || parts.size() > 4) return false;
  using Cable = cvsim::Faults::Cable;
  // Faults is filled in as parsing goes, so a value that fails later leaves some fields set. The
  // caller exits on failure, so nothing runs with them.
  if (parts[0] == "double") faults.cable = Cable::DoubleByte;
  else if (parts[0] == "drop") faults.cable = Cable::DropByte;
  else if (parts[0] == "change") faults.cable = Cable::ChangeByte;
  else return false;
  // Accepts only a whole, non-empty decimal string. The check against negatives matters because
  // from_chars for int takes a leading '-'.
  auto number = [](const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
  };
  // BYTE counts from 0, so 0 is valid here.
  if (!number(parts[1], faults.cableByte)) return false;
  if (parts.size() > 2) faults.cablePrefix = parts[2];
  // N counts from 1. "change:3:*?SR:0" is refused, while leaving N out altogether hits every
  // matching answer.
  if (parts.size() > 3 && (!number(parts[3], faults.cableAtLine) || faults.cableAtLine < 1)) return false;
  return true;
}

// PREFIX:N, N from 1; the prefix may hold colons.
bool ParseNthLine(const std::string& text, std::string& prefix, int& n) {
  // Taking the last colon lets the prefix hold colons: "*SR:1:2" gives prefix "*SR:1" and N 2, and
  // "*SR:30" gives prefix "*SR" and N 30.
  const size_t colon = text.rfind(':');
  const char* digits = colon == std::string::npos ? nullptr : text.c_str() + colon + 1;
  // Without a colon no parse is attempted; the null digits pointer alone fails the check below.
  auto r = digits ? std::from_chars(digits, text.c_str() + text.size(), n) : std::from_chars_result{};
  // A colon at index 0 would leave an empty prefix, and N must be at least 1, so ":5" and "*SR:0"
  // are both refused.
  if (!digits || colon == 0 || r.ec != std::errc() || r.ptr != text.c_str() + text.size() || n < 1) return false;
  prefix = text.substr(0, colon);
  return true;
}

}  // namespace

// Exits with 2 on a bad command line or setup, with 1 when the simulator cannot start, and with 0
// after a stop signal.
int main(int argc, char** argv) {
  std::string profileName = "corvane3";
  std::string model;
  std::string version;
  std::string filesDir;
  std::string scenario;
  cvsim::SimOptions options;
  cvsim::Faults faults;
  // Options are taken in order, and a later option overwrites the fields an earlier one set.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as this option's value. A missing value ends the program here with
    // status 2, since a lambda cannot return from main.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "cvsim: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      out = argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--profile") {
      value(profileName);
    } else if (arg == "--model") {
      value(model);
    } else if (arg == "--version") {
      value(version);
    } else if (arg == "--baud") {
      std::string text;
      value(text);
      int baud = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), baud);
      // The whole text must be a number of at least 0. A value of 0 leaves the default of no
      // pacing, as the summary printed below shows.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size() || baud < 0) {
        std::fprintf(stderr, "cvsim: bad --baud value \"%s\"\n", text.c_str());
        return 2;
      }
      options.baud = baud;
    } else if (arg == "--log") {
      value(options.logPath);
    } else if (arg == "--link") {
      value(options.linkPath);
    } else if (arg == "--files") {
      value(filesDir);
    } else if (arg == "--scenario") {
      value(scenario);
    } else if (arg == "--silent-at" || arg == "--refuse-at" || arg == "--mute-at" || arg == "--double-xoff-at") {
      std::string text;
      value(text);
      std::string prefix;
      int n = 0;
      if (!ParseNthLine(text, prefix, n)) {
        std::fprintf(stderr, "cvsim: bad %s value \"%s\" (PREFIX:N)\n", arg.c_str(), text.c_str());
        return 2;
      }
      if (arg == "--mute-at") {
        faults.mutePrefix = prefix;
        faults.muteAtLine = n;
      } else if (arg == "--double-xoff-at") {
        faults.doubleXoffPrefix = prefix;
        faults.doubleXoffAtLine = n;
      } else {
        faults.failPrefix = prefix;
        faults.failAtLine = n;
        faults.failRefuses = arg == "--refuse-at";
      }
    } else if (arg == "--cable") {
      std::string text;
      value(text);
      if (!ParseCable(text, faults)) {
        std::fprintf(stderr, "cvsim: bad --cable value \"%s\" (double|drop|change:BYTE[:PREFIX[:N]])\n", text.c_str());
        return 2;
      }
    } else if (arg == "--line-fault") {
      std::string text;
      value(text);
      // The kind is the text before the first colon. The remainder goes to ParseNthLine, so its
      // prefix may still contain colons.
      const size_t colon = text.find(':');
      const std::string kind = text.substr(0, colon);
      // "lose-cr-and-wake" maps to the same fault as "lose-cr"; it differs only in the line count
      // set below.
      const std::pair<const char*, cvsim::Faults::LineFault> kinds[] = {
          {"drop-xoff", cvsim::Faults::LineFault::DropXoff}, {"double-ack", cvsim::Faults::LineFault::DoubleAck},
          {"drop-ack", cvsim::Faults::LineFault::DropAck},   {"lose-xon", cvsim::Faults::LineFault::LoseXon},
          {"lose-cr", cvsim::Faults::LineFault::LoseCr},     {"shift", cvsim::Faults::LineFault::Shift},
          {"double-cr", cvsim::Faults::LineFault::DoubleCr}, {"unheard", cvsim::Faults::LineFault::Unheard},
          {"shift-in", cvsim::Faults::LineFault::ShiftIn},   {"no-such-in", cvsim::Faults::LineFault::NoSuchIn},
          {"lose-cr-and-wake", cvsim::Faults::LineFault::LoseCr}};
      // Reset first so that a kind matching no name stays None and is refused.
      faults.lineFault = cvsim::Faults::LineFault::None;
      for (const auto& [name, fault] : kinds)
        if (kind == name) faults.lineFault = fault;
      // The text the first wake joined to the line starts as the line does: its end is the next.
      faults.lineFaultLines = kind == "lose-cr-and-wake" ? 2 : 1;
      std::string prefix;
      int n = 0;
      // A missing colon means there is no PREFIX:N part at all.
      if (colon == std::string::npos || faults.lineFault == cvsim::Faults::LineFault::None ||
          !ParseNthLine(text.substr(colon + 1), prefix, n)) {
        std::fprintf(stderr, "cvsim: bad --line-fault value \"%s\" (KIND:PREFIX:N)\n", text.c_str());
        return 2;
      }
      faults.lineFaultPrefix = prefix;
      faults.lineFaultAtLine = n;
      // Fixed byte positions for the shift faults: byte 4 is doubled and byte 8 dropped, as the
      // help text says.
      faults.shiftDoubleAt = 4;
      faults.shiftDropAt = 8;
    } else if (arg == "--reply-twice") {
      faults.replyTwice = true;
    } else if (arg == "--chatter") {
      faults.chatter = cvsim::kGpsChatter;
    } else if (arg == "--noise" || arg == "--noise-in" || arg == "--noise-out") {
      std::string text;
      value(text);
      cvsim::NoiseRates rates;
      std::string why;
      // Only --noise passes a place for a seed; --noise-in and --noise-out pass none.
      if (!cvsim::ParseNoise(text, rates, arg == "--noise" ? &faults.noise.seed : nullptr, &why)) {
        std::fprintf(stderr, "cvsim: bad %s value \"%s\": %s\n", arg.c_str(), text.c_str(), why.c_str());
        return 2;
      }
      // --noise sets both directions, and the other two set one each. So "--noise 500:500
      // --noise-in 0:0" leaves the way in clean and the way out noisy, while the reverse order
      // lets --noise overwrite both.
      if (arg != "--noise-out") faults.noise.toMeter = rates;
      if (arg != "--noise-in") faults.noise.fromMeter = rates;
    } else if (arg == "--other-forms") {
      options.otherForms = true;
    } else {
      std::fprintf(stderr, "cvsim: unknown option \"%s\"\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }

  // The signals are taken synchronously below; the simulator's thread must not see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // The signals must be blocked before the simulator starts its thread, which inherits this mask.
  // Otherwise the thread could take a SIGINT and end the process before Stop runs.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Model and version are passed empty when not given on the command line. A null result means the
  // family name is unknown.
  std::unique_ptr<cvsim::Profile> profile = cvsim::MakeProfile(profileName, model, version);
  if (!profile) {
    std::fprintf(stderr, "cvsim: unknown profile \"%s\"\n", profileName.c_str());
    Usage(stderr);
    return 2;
  }
  // Files are loaded into the profile before it is moved into the simulator.
  if (!filesDir.empty()) {
    std::string error;
    if (!profile->LoadFiles(filesDir, &error)) {
      std::fprintf(stderr, "cvsim: --files: %s\n", error.c_str());
      return 2;
    }
  }
  if (!scenario.empty()) {
    // Scenarios exist only for the Plenar profile, so any other family makes --scenario an error.
    auto* plenar = dynamic_cast<cvsim::PlenarProfile*>(profile.get());
    if (!plenar || !plenar->SetScenario(scenario)) {
      std::fprintf(stderr, "cvsim: --scenario \"%s\" is no scenario of the %s profile\n", scenario.c_str(),
                   profileName.c_str());
      return 2;
    }
  }
  // Model and version are read back now because the profile is moved into the simulator on the
  // next line and the pointer is empty afterwards. These values are the ones the profile actually
  // uses, so the summary shows them.
  model = profile->model;
  version = profile->version;
  cvsim::Simulator sim(std::move(profile), options);
  sim.SetFaults(faults);
  std::string error;
  // A start failure exits with 1, kept apart from the 2 used for bad options.
  if (!sim.Start(&error)) {
    std::fprintf(stderr, "cvsim: %s\n", error.c_str());
    return 1;
  }
  // The slave path is the first line of output, so a script can read it. The flush below makes it
  // appear even when stdout is a pipe, before the program blocks.
  std::printf("%s\n", sim.SlavePath().c_str());
  if (!options.linkPath.empty()) std::printf("link: %s\n", options.linkPath.c_str());
  std::printf("profile %s, model \"%s\", version \"%s\", %s%s\n", profileName.c_str(), model.c_str(), version.c_str(),
              options.baud > 0 ? (std::to_string(options.baud) + " baud").c_str() : "no pacing",
              options.otherForms ? ", other forms" : "");
  // The noise rates are printed only when noise is on in at least one direction.
  if (faults.noise.On())
    std::printf("noise: in %u:%u, out %u:%u parts per million doubled:dropped, seed %u\n", faults.noise.toMeter.doublePpm,
                faults.noise.toMeter.dropPpm, faults.noise.fromMeter.doublePpm, faults.noise.fromMeter.dropPpm,
                faults.noise.seed);
  std::fflush(stdout);
  int sig = 0;
  // Because the three signals are blocked, sigwait takes the first to arrive instead of it ending
  // the process. That way Stop always runs and can tidy up, for example removing the --link link.
  sigwait(&stopSignals, &sig);
  sim.Stop();
  return 0;
}

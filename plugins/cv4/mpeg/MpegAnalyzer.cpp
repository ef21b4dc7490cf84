/*
 * Turns the analyser's operations into exchanges on an MpegLink, with EquipMpegLink carrying them
 * to the equipment's command, query and port writes. Free helpers shape replies into dump text,
 * hex-to-character rows, selection sizes, the table bit and the status line. MpegAnalyzer sends
 * the access code before its writes and dumps, and reads registers, flags and status through
 * AskInForm with fault and doubt checks. Every such read sets the shared `garbled` flag that
 * LastGarbled reports. LastFailure asks the link, after a failure, whether the meter refused or
 * stayed silent.
 */
#include "MpegAnalyzer.h"

#include <cstdio>

#include "Cv3Equip.h"
#include "NumFormat.h"
#include "OptionRecords.h"
#include "ReplyForm.h"
#include "Serial.h"

namespace cv::cv4 {

bool EquipMpegLink::SendCommand(const std::string& command) { return equipment.SendCommand(command.c_str()); }

// Without a port, every failure counts as no answer.
bool EquipMpegLink::Refused() const { return equipment.port && equipment.port->Refused(); }

bool EquipMpegLink::Query(const std::string& command, std::string& reply) {
  char buffer[kReplyBufferSize] = {};
  const bool ok = equipment.Query(command.c_str(), buffer);
  // The last byte is forced to NUL so that the copy into `reply` stops inside the buffer even when
  // the query filled all of it.
  buffer[kReplyBufferSize - 1] = '\0';
  reply = buffer;
  return ok;
}

bool EquipMpegLink::WriteLine(const std::string& line) {
  TSerial* port = equipment.port;
  if (!port || !port->IsOpen()) return false;
  char text[kMaxCommandLength + 1] = {};
  // A line longer than kMaxCommandLength goes out cut to that length; the array's extra zeroed
  // byte keeps it terminated.
  line.copy(text, kMaxCommandLength);
  return port->WriteLine(text);
}

std::string ReplyField(const std::string& reply, size_t at, size_t count) {
  // A start past the end gives an empty field; substr already clamps a count that runs past the
  // end.
  return at < reply.size() ? reply.substr(at, count) : std::string();
}

std::string AssembleDump(const std::vector<std::string>& replies, const std::vector<DumpPiece>& pieces) {
  std::string text;
  // Pieces pair with replies by index, and any surplus on either side is ignored. The packet
  // dump's pieces {3,244} and {7,156} of two full replies give 244 + 156 = 400 characters,
  // kPacketChars.
  for (size_t i = 0; i < pieces.size() && i < replies.size(); ++i) {
    const std::string piece = ReplyField(replies[i], pieces[i].at, pieces[i].count);
    text += piece;
    if (piece.size() < pieces[i].count) break;
  }
  return text;
}

std::string HexToText(const std::string& hex, size_t length) {
  std::string out;
  out.reserve(length + 1);
  // Each step reads one pair and writes a character and a blank, so length 400 gives 200 pairs and
  // 400 output characters. "41" gives 'A', while "7F" or a pair past the text gives '.'.
  for (size_t i = 0; i < length; i += 2) {
    const int high = i < hex.size() ? HexDigitValue(hex[i]) : -1;
    const int low = i + 1 < hex.size() ? HexDigitValue(hex[i + 1]) : -1;
    const int value = high < 0 || low < 0 ? -1 : high * 16 + low;
    out += value >= 32 && value <= 125 ? static_cast<char>(value) : '.';
    out += ' ';
  }
  return out;
}

SelectionReadout ShowSelection(size_t selected, char decimalSeparator) {
  SelectionReadout r;
  // Counts half-bytes. For 7 selected characters this gives "3,5" and "x003", and for 1000 it
  // gives "500" and "x1F4".
  r.bytes = std::to_string(selected / 2);
  if (selected % 2) r.bytes += std::string(1, decimalSeparator) + "5";
  char hex[24];
  std::snprintf(hex, sizeof hex, "x%03zX", selected / 2);
  r.hex = hex;
  return r;
}

bool TableIsSdt(const std::string& reply) {
  char c = reply.size() > 3 ? reply[3] : '\0';
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Lowercase has been folded, so 'A' gives 65 − 55 = 10, and 10 & 8 selects SDT. '7' gives 7,
  // which leaves the bit clear and reads NIT.
  const int value = c <= '9' ? c - '0' : c - 55;
  return (value & 8) != 0;
}

std::string AppendStatus(const std::string& current, const std::string& reply) {
  return current.substr(0, 255) + " " + ReplyField(reply, 3, 255);
}

std::string UpperCommand(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::optional<std::string> MpegAnalyzer::Dump(const std::vector<std::string>& queries,
                                              const std::vector<DumpPiece>& pieces) {
  // A refused or silent access code ends the dump before any query is asked.
  if (!link.SendCommand(kAccessCode)) return std::nullopt;
  std::vector<std::string> replies;
  for (const std::string& q : queries) {
    std::string reply;
    // The first failed query drops the replies already read, and none of the later queries is
    // asked.
    if (!link.Query(q, reply)) return std::nullopt;
    replies.push_back(reply);
  }
  return AssembleDump(replies, pieces);
}

std::optional<std::string> MpegAnalyzer::PacketDump() {
  // The first reply is taken from its fourth character, the second from its eighth.
  return Dump({"*?DNP00078", "*?DNP07850"}, {{3, 244}, {7, 156}});
}

std::optional<std::string> MpegAnalyzer::SectionDump() {
  static const std::vector<std::string> queries = {"*?DN00007A", "*?DN007A7A", "*?DN00F47A",
                                                   "*?DN016E7A", "*?DN01E87A", "*?DN02627A",
                                                   "*?DN02DC7A", "*?DN03567A", "*?DN03D030"};
  // The eight pieces of 244 and one of 95 come to 8 × 244 + 95 = 2047 characters, kSectionChars.
  std::vector<DumpPiece> pieces(8, DumpPiece{3, 244});
  pieces.push_back({3, 95});
  return Dump(queries, pieces);
}

namespace {

constexpr const char* kTableQuery = "*?I2148001";
// The table register's reply, a one-byte register read: "*I2" and its two hexadecimal digits.
std::string TableFault(const std::string& reply) { return cv::reply::RegisterReplyFault(kTableQuery, reply); }
// The table is read from one digit: a byte the line doubled before it selects the other table.
std::string TableDoubt(const std::string& reply) { return cv::reply::RegisterReplyDoubt(kTableQuery, reply); }
// A test flag's reply: "*PT" and the four characters read; what follows them is the meter's.
std::string FlagFault(const std::string& reply) { return cv::reply::LeadFault(reply, "*PT...."); }
// The status reply: "*MP", then the meter's text from the fourth character on, any length.
std::string StatusFault(const std::string& reply) { return cv::reply::LeadFault(reply, "*MP"); }

MpegAnalyzer::Table Shown(const std::optional<bool>& sdt, bool refused, bool garbled) {
  // A garbled read is shown as such before any other outcome; without an answer, a refusal is told
  // apart from silence.
  if (garbled) return MpegAnalyzer::Table::Garbled;
  if (!sdt) return refused ? MpegAnalyzer::Table::Refused : MpegAnalyzer::Table::NoAnswer;
  return *sdt ? MpegAnalyzer::Table::Sdt : MpegAnalyzer::Table::Nit;
}

}  // namespace

std::optional<bool> MpegAnalyzer::ReadTable() {
  const cv::reply::FormedReply got =
      cv::reply::AskInForm([&](std::string& line) { return link.Query(kTableQuery, line); }, TableFault,
                           TableDoubt);
  // Garbled only when something came but never fitted its form; silence leaves it false.
  garbled = got.answered && !got.InForm();
  if (!got.InForm()) return std::nullopt;
  return TableIsSdt(UpperCommand(got.reply.substr(0, 9)));
}

MpegAnalyzer::Table MpegAnalyzer::ChangeTable(bool& sdtSelected) {
  // The access code's own result is not checked: only the table write decides the outcome.
  link.SendCommand(kAccessCode);
  if (!link.SendCommand(sdtSelected ? "*I21487F" : "*I2148FF"))
    return LastFailure() == Failure::Refused ? Table::NotChangedRefused : Table::NotChanged;
  // The flag flips only after the meter took the write, and the register is then read back to show
  // what it holds.
  sdtSelected = !sdtSelected;
  const std::optional<bool> sdt = ReadTable();
  return Shown(sdt, !sdt && LastFailure() == Failure::Refused, garbled);
}

MpegAnalyzer::Table MpegAnalyzer::RefreshTable(bool& sdtSelected) {
  const std::optional<bool> sdt = ReadTable();
  // Only an answer updates `sdtSelected`; a failed read leaves the last known state.
  if (sdt) sdtSelected = *sdt;
  return Shown(sdt, !sdt && LastFailure() == Failure::Refused, garbled);
}

std::optional<std::string> MpegAnalyzer::Status(const std::string& current) {
  const cv::reply::FormedReply got =
      cv::reply::AskInForm([&](std::string& line) { return link.Query("*?MP", line); }, StatusFault);
  garbled = got.answered && !got.InForm();
  if (!got.InForm()) return std::nullopt;
  return AppendStatus(current, got.reply);
}

MpegAnalyzer::Typed MpegAnalyzer::SendTyped(std::string& text, std::string& reply) {
  // Upper-cased in place so that the caller shows the text exactly as sent, e.g. "*?ve" goes out
  // as the query "*?VE".
  text = UpperCommand(text);
  reply.clear();
  if (text.size() < 3) return Typed::TooShort;
  if (text[1] == '?') {
    if (link.Query(text, reply)) return Typed::Query;
    // Cleared so that a partial line from a failed query is never shown as a reply.
    reply.clear();
    return Typed::NoReply;
  }
  return link.SendCommand(text) ? Typed::Command : Typed::Failed;
}

const std::vector<std::string>& MpegAnalyzer::DirectLines(int button) {
  static const std::vector<std::string> lines[] = {{"S=0;0"}, {"S=0;1"}, {"V=P", "A=S", "T"},
                                                   {"S"},     {"T"},     {"V=P", "A=S"}};
  static const std::vector<std::string> none;
  // A button outside 0..5 gets the empty list, so WriteDirect writes nothing for it.
  return button >= 0 && button < 6 ? lines[button] : none;
}

void MpegAnalyzer::WriteDirect(int button) {
  // Line results are ignored: a line that fails does not stop the later ones.
  for (const std::string& line : DirectLines(button)) link.WriteLine(line);
}

MpegAnalyzer::FlagWrite MpegAnalyzer::WriteFlag(const std::string& address, bool on, std::string& command) {
  if (address.size() != kFlagAddressLength) return FlagWrite::BadAddress;
  // `command` is built before anything is sent so that the dialog can show it whatever the
  // outcome; the access code's result is not checked.
  command = "*PT" + address + (on ? "0001" : "0000");
  link.SendCommand(kAccessCode);
  if (link.SendCommand(command)) return FlagWrite::Accepted;
  return LastFailure() == Failure::Refused ? FlagWrite::Refused : FlagWrite::NoAnswer;
}

std::optional<bool> MpegAnalyzer::ReadFlag(const std::string& address) {
  const cv::reply::FormedReply got =
      cv::reply::AskInForm([&](std::string& line) { return link.Query("*?PT" + address + "02", line); }, FlagFault);
  garbled = got.answered && !got.InForm();
  if (!got.InForm()) return std::nullopt;
  // Characters 3 to 6 are the four read after "*PT".
  return ReplyField(got.reply, 3, 4) != "0000";
}

void MpegAnalyzer::ReadDab(DabFields& fields) {
  // The status (five bytes) and the capture counter (two) are register reads: "*I2" and two
  // hexadecimal digits a byte. The lock is one digit of the status: a reply longer than its
  // digits may have a doubled byte before it, and is taken only when it comes alike at every ask.
  const auto read = [this](const std::string& query) {
    return cv::reply::AskInForm([&](std::string& line) { return link.Query(query, line); },
                                [&](const std::string& line) { return cv::reply::RegisterReplyFault(query, line); },
                                [&](const std::string& line) { return cv::reply::RegisterReplyDoubt(query, line); });
  };
  const cv::reply::FormedReply status = read("*?I21DA20005");
  fields.answered = status.answered;
  if (!fields.answered) {
    // A silent status query resets every field, `answered` included, and the capture counter is
    // not asked.
    fields = DabFields{false, false, false, {}, {}, {}};
    return;
  }
  fields.garbled = !status.InForm();
  // Index 4 is the second digit of the first status byte, read only from a reply in form.
  fields.locked = !fields.garbled && status.reply[4] == '1';
  if (fields.garbled) {
    fields.snr.clear();
    fields.qual.clear();
  } else if (fields.locked) {
    // Digits 5 to 8 are status bytes 2 and 3, digits 9 to 12 bytes 4 and 5. When unlocked, SNR and
    // QUAL keep their earlier values.
    fields.snr = ReplyField(status.reply, 5, 4);
    fields.qual = ReplyField(status.reply, 9, 4);
  }
  const cv::reply::FormedReply capture = read("*?I21DA30002");
  // The counter is asked even when the status was garbled or unlocked; its four digits are the two
  // capture bytes.
  fields.captura = capture.InForm() ? ReplyField(capture.reply, 3, 4) : std::string();
}

// The audio text is appended unchecked.
bool MpegAnalyzer::SelectAudio(const std::string& audio) { return link.SendCommand("*I21DA18" + audio); }

// Any test other than 1 sends the second string.
bool MpegAnalyzer::SerialTest(int test) { return link.WriteRaw(test == 1 ? "*RC01\r" : "*RC05\r"); }

}  // namespace cv::cv4

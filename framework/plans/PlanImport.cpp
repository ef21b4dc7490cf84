/*
 * Reads a canalization script back into plan slots. ReadProPlans walks a file's numbered lines and
 * skips comments. It parses each line with the caller's LineParser; when a line will not parse, it
 * first lets the family convert the other generation's directory line. Each parsed statement goes
 * to PlanImport::ImportLine, a state machine that expects one directory, then one header per plan,
 * then command words up to the 0xFFFF end word, then for each plan its PLAN line and its channels.
 * The command offsets of headers and channels become mnemonics through the family's command table.
 * A failing line sets the failure text and stops the read; a file that ends early is described by
 * EndOfFileCause.
 */
#include "PlanImport.h"

#include <cctype>

#include "CommandTable.h"
#include "Format.h"
#include "Cv3Equip.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Pll.h"
#include "ScriptCore.h"
#include "ScriptEngine.h"
#include "Text1252.h"

namespace cv::plan {

namespace {

// Arguments are numbered from 1 as in the script; a missing one reads as an empty string.
const std::string& Arg(const std::vector<std::string>& args, size_t n) {
  static const std::string none;
  return n >= 1 && n <= args.size() ? args[n - 1] : none;
}

// Any text that is not a valid "0x..." value, an empty argument included, becomes 0xFFFF (no
// command) instead of failing the line.
uint16_t OffsetOrNone(const std::string& text) { return ParseHex16(text).value_or(0xFFFF); }

// Adapts TChan3::FromFrequency to the plain function pointer type of channelFromMHz, so
// ImportChannel can pick one builder either way.
TChan3 FromFrequencyAsTChan3(std::string_view name, float mhz, int32_t bandwidth, char band, std::string_view c1,
                             std::string_view c2, std::string_view c3) {
  return TChan3::FromFrequency(name, mhz, bandwidth, band, c1, c2, c3);
}

}  // namespace

int ParseDialectLine(const ScriptDialect& dialect, const std::string& line, int& keyword,
                     std::vector<std::string>& args) {
  cv::script::Statement statement;
  args.clear();
  // Parse returns 1 for a statement; any other result is passed on unchanged, with args left
  // empty.
  int r = dialect.Parse(line.c_str(), statement);
  if (r != 1) return r;
  // keywordIndex counts from 0, and the keyword numbers that ImportLine receives count from 1.
  keyword = statement.keywordIndex + 1;
  // Token 0 is the keyword itself; arguments stop at the first null token or at kMaxTokens.
  for (int i = 1; i < cv::script::kMaxTokens && statement.tokens[i]; ++i) args.emplace_back(statement.tokens[i]);
  return 1;
}

int ParseScriptLine(const std::string& line, int& keyword, std::vector<std::string>& args) {
  return ParseDialectLine(cv::script::Corvane3Dialect(), line, keyword, args);
}

int PlanImport::Bad(int what, const TextLine& line) {
  return Stop(Fill(Msg(msg::PlanBadValue), {Msg(what), DisplayLine(line)}));
}

// Returning 0 makes ReadProPlans stop, and the stored failure becomes the box text instead of
// EndOfFileCause's.
int PlanImport::Stop(const std::string& text) {
  failure = text;
  report.Log(text);
  return 0;
}

int PlanImport::ImportLine(int keyword, const std::vector<std::string>& args, const TextLine& line) {
  namespace x = cv::script::exec;
  // The statements are known by what they run, so a dialect may name and number them its way.
  const ScriptExecutor execute = dialect.ExecutorOf(keyword);
  // -1 means the line is passed over: ReadProPlans neither logs it nor stops.
  if (!execute) return -1;
  // ORG is taken in any state and only records the address.
  if (execute == x::Org) {
    auto a = ParseHex16(Arg(args, 1));
    if (!a) return Bad(msg::PlanBadAddress, line);
    orgAddress = *a;
    return 1;
  }
  if (execute == x::Directory)
    return importState == ExpectDirectory ? ImportDirectory(args, line) : Bad(msg::PlanOutOfPlace, line);
  if (execute == x::Header3)
    return importState == ExpectHeader ? ImportHeader(args, line) : Bad(msg::PlanOutOfPlace, line);
  if (execute == x::Command3)
    return importState == ExpectCommand ? ImportCommand(args, line) : Bad(msg::PlanOutOfPlace, line);
  if (execute == x::Plan)
    return importState == ExpectPlan ? ImportPlan(args, line) : Bad(msg::PlanOutOfPlace, line);
  // For a family without a third band thirdBandChannel is null, which never equals a found
  // executor. Channel lines outside ExpectChannels return -1 (passed over) only for a family with
  // skipsExtraChannels and in a state ordered at or after ExpectPlan; otherwise they fail as out
  // of place.
  if (execute == x::Chan3T || execute == x::Chan3S || (execute == family.thirdBandChannel))
    return importState == ExpectChannels ? ImportChannel(execute == x::Chan3S   ? Kind::Satellite
                                                         : execute == x::Chan3T ? Kind::Terrestrial
                                                                                : Kind::ThirdBand,
                                                         args, line)
                                         : importState >= ExpectPlan && family.skipsExtraChannels
                                               ? -1
                                               : Bad(msg::PlanOutOfPlace, line);
  return -1;
}

int PlanImport::ImportDirectory(const std::vector<std::string>& args, const TextLine& line) {
  // A count that does not parse skips both range checks and reaches the refusal of no plans below.
  auto n = ParseInteger(Arg(args, 1));
  if (n && *n < 0) return Stop(Msg(msg::PlanBadDirectory) + "\n" + DisplayLine(line));
  if (n && *n > family.planSlots) {
    const int tooMany = family.tooManyPlansMsg ? family.tooManyPlansMsg : msg::PlanTooManyPlans;
    return Stop(Msg(tooMany) + "\n" + DisplayLine(line));
  }
  // A directory of no plan would leave nothing to complete the import.
  if (!n || *n == 0) return Bad(msg::PlanBadPlanCount, line);
  // Both counters start at n, and ImportHeader fills slot directoryCount - headersLeft: with n =
  // 3, the headers go to slots 0, 1 and 2 in file order.
  directoryCount = headersLeft = static_cast<int>(*n);
  // Every header offset starts as no command until its header sets it.
  planSeen.fill(false);
  for (auto& h : headerCommands) h.fill(0xFFFF);
  importState = ExpectHeader;
  return 1;
}

int PlanImport::ImportHeader(const std::vector<std::string>& args, const TextLine& line) {
  int s = directoryCount - headersLeft;
  auto address = ParseHex16(Arg(args, 2));
  if (!address) return Bad(msg::PlanBadAddress, line);
  auto count = ParseInteger(Arg(args, 3));
  // A plan of no channel would never complete; more than the family's do not fit a plan.
  if (!count || *count < 1 || *count > family.maxPlanChannels) return Bad(msg::PlanBadChannelCount, line);
  auto bandCode = ParseInteger(Arg(args, 4));
  if (!bandCode) return Bad(msg::PlanBadNumber, line);
  auto lnb = ParseNumber(Arg(args, 5));
  if (!lnb || *lnb < 0 || *lnb > 52428.7) return Bad(msg::PlanBadLnb, line);
  auto code = ParseInteger(Arg(args, 6));
  if (!code || *code < 0 || *code > 255) return Bad(msg::PlanBadCode, line);
  std::array<uint16_t, 3> offsets{};
  for (int c = 0; c < 3; ++c) {
    offsets[c] = OffsetOrNone(Arg(args, 7 + c));
    // An offset names a 2-byte entry of the command list, so it must be even and below twice the
    // list size: with 112 entries, 0 to 222.
    if (offsets[c] != 0xFFFF && (offsets[c] % 2 != 0 || offsets[c] >= 2 * family.commandListSize))
      return Bad(msg::PlanBadOffset, line);
  }

  PlanSlot& slot = planSlots[s];
  // The slot is cleared first, so no field of an earlier plan in it survives.
  ClearPlan(slot);
  // The name is fixed to 8 characters, then made safe for the tokenizer.
  CopyField(slot.name, ScriptSafeName(TCv3Equip::FixWidth(Arg(args, 1), 8)));
  slot.channelCount = static_cast<int32_t>(*count);
  CopyField(slot.countText, Hex(static_cast<unsigned>(*count), 2));
  // Band code 5 reads as satellite. The family's third-band number, when it has one, gives its
  // letter, and any other code reads as terrestrial.
  slot.band = *bandCode == 5                                                      ? 'S'
              : family.thirdBandNumber != 0 && *bandCode == family.thirdBandNumber ? family.thirdBand
                                                                                   : 'T';
  slot.code = static_cast<int32_t>(*code);
  CopyField(slot.codeText, Dec(*code, 2, true));
  slot.lnbMHz = static_cast<float>(*lnb);
  // lnbText is tenths of MHz in 5 hex digits: 9750 MHz gives 97500, written 17CDC.
  CopyField(slot.lnbText, Hex(static_cast<unsigned long long>(slot.lnbMHz * 10.0), 5));
  slot.empty = 0;
  slot.origin = PlanSlot::Imported;
  slot.instrumentPlan = s;
  slot.memoryAddress = *address;
  // The offsets are kept until the command list has been read, since only then can
  // ResolvePlanCommands turn them into mnemonics.
  headerCommands[s] = offsets;
  if (--headersLeft == 0) importState = ExpectCommand;
  return 1;
}

int PlanImport::ImportCommand(const std::vector<std::string>& args, const TextLine& line) {
  auto high = ParseHex16(Arg(args, 1));
  auto low = ParseHex16(Arg(args, 2));
  if (!high || !low) return Bad(msg::PlanBadCommandWord, line);
  // Each argument gives only its low byte: high 0x12 and low 0x34 make the word 0x1234.
  uint16_t word = static_cast<uint16_t>(((*high & 0xFF) << 8) | (*low & 0xFF));
  // Words past commandListSize are not stored, but each is still checked for the end word.
  if (commandCount < family.commandListSize) {
    commandList[commandCount++] = word;
    commandWords = commandCount;
  }
  // The end word is stored too when there is room; then the header offsets are resolved against
  // the list just read. commandWords keeps the stored length after commandCount is reset.
  if (word == 0xFFFF) {
    importState = ExpectPlan;
    commandCount = 0;
    ResolvePlanCommands();
  }
  return 1;
}

int PlanImport::ImportPlan(const std::vector<std::string>& args, const TextLine& line) {
  auto n = ParseInteger(Arg(args, 1));
  // Plan numbers count from 1 up to the directory's count.
  if (!n || *n < 1 || *n > directoryCount) return Bad(msg::PlanBadPlanNumber, line);
  currentPlan = static_cast<int>(*n) - 1;
  planSeen[currentPlan] = true;
  // Reading the same plan number again starts its channels over.
  planSlots[currentPlan].Channels().clear();
  channelsRead = 0;
  importState = ExpectChannels;
  return 1;
}

int PlanImport::ImportChannel(Kind kind, const std::vector<std::string>& args, const TextLine& line) {
  PlanSlot& slot = planSlots[currentPlan];
  const bool satellite = kind == Kind::Satellite;
  auto mhz = ParseNumber(Arg(args, 3));
  if (!mhz) return Bad(msg::PlanBadNumber, line);
  char commands[3][16] = {};
  std::string name;
  float frequency = 0;
  int32_t bandwidth = 0;
  // A satellite channel carries three command offsets; the others carry one.
  int used = satellite ? 3 : 1;
  // The command offsets follow the frequency, after CHAN3T's bandwidth.
  const size_t firstCommand = kind == Kind::Terrestrial ? 5 : 4;
  for (int c = 0; c < used; ++c) {
    uint16_t offset = OffsetOrNone(Arg(args, firstCommand + c));
    // Offsets must point inside the list actually read (commandWords), which is stricter than the
    // header check against the list's capacity.
    if (!OffsetUsable(offset)) return Bad(msg::PlanBadOffset, line);
    CopyField(commands[c], ResolveCommand(offset));
  }
  if (satellite) {
    name = TCv3Equip::FixWidth(Arg(args, 2), 4);
    // The script value and the plan's LNB give the stored intermediate frequency, by the dialect's
    // rule.
    frequency = IntermediateOf(slot.lnbMHz, static_cast<float>(*mhz), dialect.plainIntermediate);
    // With the family's out-of-range messages set, a satellite value outside the band is logged
    // and replaced by the band's fallback instead of failing the line.
    if (family.satelliteOutOfRangeMsg && !InBand(family, slot.band, frequency)) {
      report.Log(ScriptSafeName(name) + Msg(family.satelliteOutOfRangeMsg) + Dec(channelsRead) + ", " +
                 cv::PrintfFixed(frequency, 1, 2) + " MHz");
      report.Log(Msg(family.satelliteFallbackMsg));
      frequency = family.ranges->satellite.fallbackMHz;
    }
  } else {
    // Terrestrial names are right-aligned to 4 characters before the width is fixed.
    name = TCv3Equip::FixWidth(PadLeft(Arg(args, 2), 4), 4);
    frequency = static_cast<float>(*mhz);
    if (kind == Kind::ThirdBand) {
      bandwidth = family.thirdBandBandwidth;
    } else {
      auto bw = ParseNumber(Arg(args, 4));
      if (!bw || *bw < 0 || *bw > 255) return Bad(msg::PlanBadBandwidth, line);
      // Families in whole MHz truncate (8.9 gives 8); the others round to the unit (7.5 at 100
      // gives 750).
      bandwidth = family.bandwidthUnitsPerMHz == 1 ? static_cast<int32_t>(*bw)
                                                   : BandwidthInUnits(*bw, family.bandwidthUnitsPerMHz);
    }
  }
  // This check uses channelRanges and comes after any satellite fallback, so a replaced value
  // passes it.
  if (!InBand(family, slot.band, frequency)) return Bad(msg::PlanBadFrequency, line);
  // Commands the table does not know are dropped, and the known ones move forward.
  CompactCommands(commands, used, *family.commands);
  const auto build = family.channelFromMHz ? family.channelFromMHz : &FromFrequencyAsTChan3;
  slot.Channels().push_back(build(ScriptSafeName(name), frequency, bandwidth, slot.band, commands[0], commands[1],
                                  commands[2]));
  // A plan is done when its declared count is reached. The import is Complete only once every plan
  // of the directory has been seen; otherwise another PLAN line is expected.
  if (++channelsRead == slot.channelCount) {
    SortChannels(slot.Channels());
    bool all = true;
    for (int p = 0; p < directoryCount; ++p) all = all && planSeen[p];
    importState = all ? Complete : ExpectPlan;
  }
  return 1;
}

bool PlanImport::OffsetUsable(uint16_t offset) const {
  // A valid offset is even and names an entry of the command list actually read.
  return offset == 0xFFFF || (offset % 2 == 0 && offset / 2 < commandWords);
}

std::string PlanImport::ResolveCommand(uint16_t offset) const {
  if (offset == 0xFFFF || offset / 2 >= commandWords) return {};
  int entry = offset / 2;
  int32_t code = commandList[entry];
  int32_t parameter = 0xFFFF;
  // Finds the code's row; when the lookup leaves parameter at 0xFFFF, that row is the answer.
  int16_t rowOffset = family.commands->PlanOffsetOfCode(code, parameter);
  if (rowOffset == -1) return {};
  uint16_t found = static_cast<uint16_t>(rowOffset);
  if (parameter != 0xFFFF) {
    // The option bytes follow the code low byte first.
    uint16_t word = entry + 1 < commandWords ? commandList[entry + 1] : 0xFFFF;
    // The two option bytes are swapped, since they follow the code low byte first: 0x3412 reads as
    // 0x1234.
    int32_t swapped = ((word & 0xFF) << 8) | (word >> 8);
    found = family.commands->PlanOffsetOfCodeParameter(code, swapped);
  }
  return family.commands->MnemonicOfPlanOffset(found);
}

void PlanImport::ResolvePlanCommands() {
  for (int p = 0; p < directoryCount; ++p) {
    for (int c = 0; c < 3; ++c) CopyField(planSlots[p].commands[c], ResolveCommand(headerCommands[p][c]));
    // Each plan's three header commands are resolved and then compacted like a channel's.
    CompactCommands(planSlots[p].commands, 3, *family.commands);
  }
}

// Known commands move to the front in order, and each slot they leave is emptied: with A unknown
// and B and C known, {A, B, C} becomes {B, C, ""}.
void CompactCommands(char (&commands)[3][16], int count, const TCommandTable& table) {
  int to = 0;
  for (int from = 0; from < count; ++from) {
    if (table.PlanOffsetOfMnemonic(commands[from]) == -1) continue;
    if (from != to) {
      CopyField(commands[to], commands[from]);
      commands[from][0] = '\0';
    }
    ++to;
  }
}

bool ConvertDirectory4(const std::string& line, const std::string& modelName, cv::Prompter& prompter,
                       std::string& converted) {
  // The first word is taken after any blanks and an opening parenthesis, and compared in upper
  // case.
  size_t start = line.find_first_not_of(" \t\r\n(");
  if (start == std::string::npos) return false;
  size_t end = line.find_first_of(" \t\r\n(", start);
  std::string first = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (first != "DIRECTORY4") return false;
  // Answering No leaves the line unparsed, so ReadProPlans reports it as a parser error.
  if (!cv::AskBoxYesNo(prompter, Fill(Msg(msg::PlanNotForModel), {modelName}) + Msg(msg::PlanTryImport),
                         Msg(msg::PlanCaptionImport), cv::MsgIcon::Error))
    return false;
  std::string next;
  // The first token after the keyword, skipping blanks, commas and parentheses, becomes the new
  // count: "DIRECTORY4 (3)" gives "DIRECTORY3 (3) #Imported from DIRECTORY4".
  if (end != std::string::npos) {
    size_t a = line.find_first_not_of(" \t\r\n,()", end);
    if (a != std::string::npos) {
      size_t b = line.find_first_of(" \t\r\n,()", a);
      next = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
    }
  }
  converted = "DIRECTORY3 (" + next + ")" + " #Imported from DIRECTORY4";
  return true;
}

bool RewriteDirectory3(const std::string& line, std::string& output) {
  static const cv::script::KeywordRow kRow[] = {{"DIRECTORY3", 2}};
  cv::script::Statement st;
  // A one-row keyword table accepts only a DIRECTORY3 statement, and its argument is copied into
  // the new line.
  if (cv::script::ParseStatement(line.c_str(), kRow, 1, cv::script::LexRules{}, st) != 1) return false;
  output = std::string("DIRECTORY4") + " (" + st.tokens[1] + ")";
  return true;
}

bool ConvertDirectory3(const std::string& line, const std::string& modelName, cv::Prompter& prompter,
                       std::string& converted) {
  std::string rewritten;
  // The line is checked before the person is asked, so only a real directory line brings up the
  // question.
  if (!RewriteDirectory3(line, rewritten)) return false;
  if (!cv::AskBoxYesNo(prompter, Fill(Msg(msg::PlanNotForModel), {modelName}) + Msg(msg::PlanTryImport),
                       Msg(msg::PlanCaptionImport), cv::MsgIcon::Error))
    return false;
  converted = rewritten + " #Imported from DIRECTORY3";
  return true;
}

std::string PlanImport::EndOfFileCause(const TextFileLines& file) const {
  // 0 when the file has no line at all.
  const int last = file.lines.empty() ? 0 : file.lines.back().number;
  switch (importState) {
    case ExpectDirectory:
      return last == 0 ? Msg(msg::PlanNoPlanLine) : Fill(Msg(msg::PlanEndsBeforeDirectory), {Dec(last)});
    case ExpectHeader:
      return Fill(Msg(msg::PlanEndsInHeaders),
                  {Dec(last), Dec(directoryCount - headersLeft), Dec(directoryCount)});
    case ExpectCommand:
      return Fill(Msg(msg::PlanEndsInCommands), {Dec(last)});
    case ExpectPlan: {
      int missing = 0;
      while (missing < directoryCount && planSeen[missing]) ++missing;
      return Fill(Msg(msg::PlanEndsBeforePlan), {Dec(last), Dec(missing + 1), Dec(directoryCount)});
    }
    // Any other state is read as being inside the current plan's channels.
    default: {
      const PlanSlot& slot = planSlots[currentPlan];
      return Fill(Msg(msg::PlanEndsInPlan), {Dec(last), Dec(currentPlan + 1), ShownName(slot.name),
                                              Dec(channelsRead), Dec(slot.channelCount)});
    }
  }
}

bool ReadProPlans(const TextFileLines& file, const std::string& path, const LineParser& parse,
                  const std::string& modelName, PlanSlots& planSlots, Report& report,
                  const PlanFamily& family) {
  const std::string fileName = cv::LoggedFileName(path);
  report.Log(Msg(msg::PlanParsing) + fileName);
  // A file holding a non-text byte is refused before any line is parsed.
  if (file.binaryLine != 0) {
    std::string text = NotTextFileText(fileName, file.binaryLine);
    cv::ShowBox(report.Ask(), text, Msg(msg::PlanCaptionError), cv::MsgIcon::Error);
    report.Log(text);
    return false;
  }
  PlanImport import(planSlots, report, family);
  for (const TextLine& line : file.lines) {
    if (IsCommentOrEmpty(line.text)) continue;
    report.Repaint();
    int keyword = 0;
    std::vector<std::string> args;
    int parsed = parse(line.text, keyword, args);
    // A negative parse result passes the line over without logging it.
    if (parsed < 0) continue;
    if (parsed == 0) {
      std::string converted;
      // Only a line that failed to parse is offered to the family's conversion; a converted line
      // is parsed again.
      if (family.convertDirectory(line.text, modelName, report.Ask(), converted))
        parsed = parse(converted, keyword, args);
    }
    if (parsed == 0) {
      report.Log(Fill(Msg(msg::PlanParserErrorLog), {Dec(line.number), DisplayLine(line)}));
      import.failure = Fill(Msg(msg::PlanParserErrorBox), {DisplayLine(line)});
      break;
    }
    int r = import.ImportLine(keyword, args, line);
    // Only accepted statements go to the log zone; lines passed over (-1) do not.
    if (r == 1) report.LogZone(DisplayLine(line));
    if (r == 0) break;
  }
  // Success needs both a complete import and no failure text.
  if (import.importState == PlanImport::Complete && import.failure.empty()) {
    report.Log(Fill(Msg(msg::PlanProLoaded), {fileName}));
    return true;
  }
  // One box says what stopped the read and where: the line that failed, or where the file ends
  // short of the canalization its directory announced.
  std::string cause = import.failure;
  if (cause.empty()) {
    cause = import.EndOfFileCause(file);
    report.Log(cause);
  }
  const std::string heading = Fill(Msg(msg::PlanDataFileError), {fileName});
  report.Log(heading);
  cv::ShowBox(report.Ask(), heading + "\n" + cause, Msg(msg::PlanCaptionError), cv::MsgIcon::Error);
  return false;
}

}  // namespace cv::plan

#include "Xr9Transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "AppServices.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "ReplyForm.h"
#include "ReplyUse.h"
#include "Serial.h"
#include "Text1252.h"
#include "Xr9Equip.h"

namespace cv::xr9 {

namespace {

namespace cv3 = cv::msg::cv3;
namespace msg = cv::msg::xr9;

constexpr const char* kAccessCode = "*7205&";

void ErrorBox(int textId, int captionId) {
  cv::ShowBox(cv::CurrentPrompter(), cv::Msg(textId), cv::Msg(captionId), cv::MsgIcon::Error);
}

void ErrorBox(const std::string& text) {
  cv::ShowBox(cv::CurrentPrompter(), text, cv::Msg(cv::msg::cv3::ErrorCaption), cv::MsgIcon::Error);
}

bool HexDigit(char c, uint32_t& value) {
  if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  value = (value << 4) | static_cast<uint32_t>(u <= '9' ? u - '0' : u - 'A' + 10);
  return true;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

TFileTransfer::TFileTransfer(TXR9Equip& equip, LineSink zone) : equip_(equip), zone_(std::move(zone)) {}

void TFileTransfer::Zone(const std::string& line) const {
  if (zone_) zone_(line);
}

bool TFileTransfer::GivenUp() const { return equip_.port && equip_.port->GivenUp(); }
int TFileTransfer::ToldFailure() const { return equip_.port ? equip_.port->ToldFailure() : 0; }


void TFileTransfer::Both(const std::string& line) const {
  Zone(line);
  equip_.Log(line);
}

// ---------------------------------------------------------------------------------------------
// Reply pieces

bool TFileTransfer::ParseCount(std::string_view reply, int& count) {
  uint32_t value = 0;
  if (reply.size() != 5 || reply.substr(0, 3) != "*FI" || !HexDigit(reply[3], value) || !HexDigit(reply[4], value))
    return false;
  count = static_cast<int>(value);
  return true;
}

bool TFileTransfer::ParseEntry(std::string_view reply, int index, int nameLength, uint32_t& size, std::string& name) {
  const size_t length = reply.size();
  if (length < 14 || reply.substr(0, 3) != "*FI") return false;
  // The index the analyser writes back is the one asked: an answer out of step, or one whose
  // fields a lost or doubled byte moved, is not this entry.
  uint32_t echoed = 0;
  if (!HexDigit(reply[3], echoed) || !HexDigit(reply[4], echoed) || echoed != static_cast<uint32_t>(index)) return false;
  uint32_t value = 0;
  for (int i = 5; i < 13; ++i)
    if (!HexDigit(reply[i], value)) return false;
  size = value;
  name.assign(reply.substr(13, static_cast<size_t>(nameLength)));
  return true;
}

std::string TFileTransfer::ShownName(const std::string& listed) {
  return cv::reply::ShownReply(listed, std::string::npos);
}

std::string TFileTransfer::TypeLabel(int fileType) {
  switch (fileType) {
    case 1: return cv::Msg(msg::LabelProtTer);
    case 2: return cv::Msg(msg::LabelModTer);
    case 4: return cv::Msg(msg::LabelProtSat);
    case 5: return cv::Msg(msg::LabelModSat);
    default: return cv::Msg(msg::LabelUnknown);
  }
}

std::string TFileTransfer::EntryText(const InstrumentFileEntry& entry) {
  return TypeLabel(entry.fileType) + " " + entry.name;
}

int TFileTransfer::ReadCount(int fileType) {
  std::string reply;
  int count = 0;
  if (!Ask(cv::Format("*?FI%02X", fileType), reply, [](const std::string& r) {
        int n = 0;
        return ParseCount(r, n);
      }))
    return 0;
  ParseCount(reply, count);
  return count;
}

bool TFileTransfer::Ask(const std::string& command, std::string& reply, const TXR9Equip::LineForm& inForm) {
  asked_ = command;
  const bool ok = equip_.QueryLineInForm(command, reply, inForm, {}, cv::reply::Use::Kept);
  garbled_ = !ok && equip_.Garbled();
  refused_ = !ok && !garbled_ && equip_.port && equip_.port->Refused();
  unanswered_ = !ok && !refused_ && !garbled_;
  return ok;
}

bool TFileTransfer::ReadEntry(int fileType, int index, int nameLength, bool asListed, InstrumentFileEntry& entry) {
  std::string reply;
  uint32_t size = 0;
  std::string name;
  // The form is checked again at the listing's end (TFileTransfer::ListConfirmed): it holds
  // nothing of this call's.
  const auto read = [index, nameLength, asListed](const std::string& r, uint32_t& listed, std::string& named) {
    return ParseEntry(asListed ? r : TSerial::LineText(r), index, nameLength, listed, named);
  };
  const auto inForm = [read](const std::string& r) {
    uint32_t listed = 0;
    std::string named;
    return read(r, listed, named);
  };
  if (!Ask(cv::Format("*?FI%02X%02X", fileType, index), reply, inForm)) return false;
  read(reply, size, name);
  entry = InstrumentFileEntry{};
  entry.fileType = static_cast<uint8_t>(fileType);
  // A size beyond the 31 bits of the field is beyond every limit: keep it so, and the number
  // listed for telling it.
  entry.size = size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(size);
  listedSize_ = size;
  entry.name = name;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Listings

bool TFileTransfer::ListConfirmed(const std::function<bool()>& list,
                                  const std::vector<InstrumentFileEntry>& directory) {
  cv::reply::Transfer transfer;
  const bool listed = list();
  // A listing that brought nothing has nothing to confirm, and a silent analyser is not waited
  // for again.
  if ((!listed && directory.empty()) || GivenUp() || transfer.Confirm()) return listed;
  Both(transfer.Fault());
  return list();
}

bool TFileTransfer::ListPlans(std::vector<InstrumentFileEntry>& directory) {
  return ListConfirmed([&] { return ListPlansOnce(directory); }, directory);
}

bool TFileTransfer::ListDataLogger(std::vector<InstrumentFileEntry>& directory) {
  return ListConfirmed([&] { return ListDataLoggerOnce(directory); }, directory);
}

bool TFileTransfer::ListPlansOnce(std::vector<InstrumentFileEntry>& directory) {
  if (!equip_.CheckVersion()) return false;
  equip_.SendCommand(kAccessCode);
  // A count or an entry that stays out of form is left out with its line, never read as the
  // analyser's; the rest are listed.
  std::string garbled;
  auto tellGarbled = [&](const std::string& record) {
    const std::string text = equip_.GarbledText(record);
    Both(text);
    garbled += (garbled.empty() ? "" : "\n") + text;
  };
  int counts[4] = {};
  for (int t = 0; t < 4; ++t) {
    counts[t] = ReadCount(kPlanTypes[t]);
    if (garbled_) tellGarbled(cv::Format(cv::Msg(cv::msg::xr9::RecordPlanCount), TypeLabel(kPlanTypes[t]).c_str()));
  }
  directory.clear();
  struct GarbledBox {
    const std::string& text;
    ~GarbledBox() {
      if (!text.empty()) ErrorBox(text);
    }
  } box{garbled};
  for (int t = 0; t < 4; ++t) {
    for (int index = 0; index < counts[t]; ++index) {
      InstrumentFileEntry entry;
      if (!ReadEntry(kPlanTypes[t], index, kPlanNameLength, false, entry)) {
        if (garbled_)
          tellGarbled(cv::Format(cv::Msg(cv::msg::xr9::RecordPlanEntry), index, TypeLabel(kPlanTypes[t]).c_str()));
        continue;
      }
      if (entry.size > kMaxPlanSize) {
        ErrorBox(msg::PlanTooBig, cv3::ErrorCaption);
        return false;
      }
      directory.push_back(entry);
      if (static_cast<int>(directory.size()) >= kMaxPlanEntries) {
        ErrorBox(msg::MaxPlansReached, cv3::ErrorCaption);
        return true;
      }
    }
  }
  return true;
}

bool TFileTransfer::ListDataLoggerOnce(std::vector<InstrumentFileEntry>& directory) {
  // Cut short (given up, the analyser silent part way, or the count refused or garbled), the
  // listing is no listing: nothing of it is handed on as if it were whole, and the entries after
  // the cut are not asked for. An analyser on the line that does not answer is told so, never as
  // one not detected; a wait the person gave up or a lost line the port's box told needs no box
  // of the tool's.
  listLost_ = false;
  listCause_ = 0;
  listCut_.clear();
  garbledEntries_.clear();
  auto cut = [&](int silentId = cv::msg::AnalyserSilent) {
    directory.clear();
    const int told = ToldFailure();
    listLost_ = !told;
    listCause_ = told ? told : silentId;
    Both(cv::Msg(cv::msg::DlListNotCome));
    if (told) {
      Both(cv::Msg(told));
      return false;
    }
    listCut_ = garbled_   ? equip_.GarbledText(cv::Msg(cv::msg::xr9::RecordDlCount))
               : refused_ ? cv::Format(cv::Msg(cv::msg::AnalyserRefused), asked_.c_str())
                          : cv::Msg(listCause_);
    Both(listCut_);
    // Another device talking on the port is no analyser answering: what it sent is told with the
    // silence, in the port's words (the wait told the host log already).
    if (const std::string stray = equip_.StrayCame(); !stray.empty()) {
      Zone(stray);
      listCut_ += "\n" + stray;
    }
    return false;
  };
  if (!equip_.CheckVersion()) {
    garbled_ = equip_.Garbled();
    if (garbled_ && !ToldFailure()) {
      directory.clear();
      listLost_ = true;
      listCut_ = equip_.GarbledText(cv::Msg(cv::msg::xr9::RecordVersion));
      Both(cv::Msg(cv::msg::DlListNotCome));
      Both(listCut_);
      return false;
    }
    if (ToldFailure() || !equip_.port || !equip_.port->Refused()) return cut(cv::msg::AnalyserUnanswered);
    Both(cv::Msg(msg::DlNotDetected));
    return false;
  }
  Both(cv::Msg(msg::DlReceivingList));
  equip_.SendCommand(kAccessCode);
  int count = ReadCount(kDataLoggerType);
  // A refused count is no count of 0: the analyser said nothing of its files.
  if (GivenUp() || unanswered_ || refused_ || garbled_) return cut();
  if (count > kMaxDataLoggerEntries) count = kMaxDataLoggerEntries;
  directory.clear();
  int refusedCount = 0;
  std::string firstRefused;
  for (int index = 0; index < count; ++index) {
    InstrumentFileEntry entry;
    // The name is kept whole and as its bytes came, however long and whatever control byte or
    // NUL it holds: the analyser is asked for the file by it.
    if (!ReadEntry(kDataLoggerType, index, kMaxReplyLength, true, entry)) {
      if (GivenUp() || unanswered_) return cut();
      if (garbled_) {
        garbledEntries_.push_back(equip_.GarbledText(cv::Format(cv::Msg(cv::msg::xr9::RecordDlEntry), index)));
        Both(garbledEntries_.back());
      } else if (refused_ && refusedCount++ == 0) {
        firstRefused = asked_;
      }
      continue;
    }
    // One entry beyond every file the analyser can hold is that entry's fault, not the list's.
    if (entry.size > kMaxDataLoggerSize) {
      Both(cv::Format(cv::Msg(cv::msg::xr9::DlEntryTooBig), ShownName(entry.name).c_str(), listedSize_));
      continue;
    }
    directory.push_back(entry);
    if (index == kMaxDataLoggerEntries - 1) {
      ErrorBox(msg::DlMaxFilesReached, cv3::ErrorCaption);
      break;
    }
  }
  // An analyser that counts more files than it holds refuses the rest: one line says so.
  if (refusedCount == 1) Both(cv::Format(cv::Msg(cv::msg::AnalyserRefusedEntry), firstRefused.c_str()));
  if (refusedCount > 1)
    Both(cv::Format(cv::Msg(cv::msg::xr9::EntriesRefused), refusedCount, count, firstRefused.c_str()));
  Both(cv::Msg(count != 0 ? msg::DlListReceived : msg::DlNoFiles));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Download

DownloadStatus TFileTransfer::CheckDownload(const uint8_t* bytes, size_t received, int32_t size,
                                            std::vector<uint8_t>& file) {
  file.clear();
  if (size < 0 || received < static_cast<size_t>(size) + kHeaderBytes + kChecksumBytes) return DownloadStatus::Short;
  // The bytes before the file are the analyser's own, laid out as its firmware has them, and
  // nothing is read from them: a byte doubled or lost there moves the file and its checksum, which
  // then does not match.
  const uint8_t* data = bytes + kHeaderBytes;
  const uint8_t* sum = data + size;
  const uint32_t checksum = static_cast<uint32_t>(sum[0]) | static_cast<uint32_t>(sum[1]) << 8 |
                            static_cast<uint32_t>(sum[2]) << 16 | static_cast<uint32_t>(sum[3]) << 24;
  if (checksum != 0u - TXR9Equip::ByteSum(data, static_cast<size_t>(size))) return DownloadStatus::BadChecksum;
  file.assign(data, data + size);
  return DownloadStatus::Ok;
}

DownloadResult TFileTransfer::Download(const InstrumentFileEntry& entry, bool tell) {
  DownloadResult result;
  // Sizes no listing admits never reach the line (nor a buffer's size).
  if (entry.size < 0 || entry.size > kMaxDataLoggerSize) return result;
  const int n = entry.size + kHeaderBytes + kChecksumBytes;
  // The buffer of each download is sized from its entry, with the NUL the raw read appends.
  std::vector<uint8_t> buffer(static_cast<size_t>(n) + 1);
  // The file is asked for by its name as the analyser listed it, nothing cut or changed; what
  // the person reads of it shows its control bytes by their codes.
  const std::string command = cv::Format("*?FL%02X", entry.fileType) + entry.name;
  const std::string shown = ShownName(entry.name);
  int asked = 0;
  for (int attempt = 0; attempt <= TXR9Equip::kFormRetries; ++attempt) {
    ++asked;
    if (!equip_.QueryRaw(command, reinterpret_cast<char*>(buffer.data()), n)) {
      // An analyser that sent too little ends with its ready mark, as does one that refused the
      // command; bytes that stop without it (or no bytes at all) are an analyser that stopped
      // answering or is gone, which no damaged file explains.
      const uint32_t got = equip_.port ? std::min<uint32_t>(equip_.port->bytesRead, static_cast<uint32_t>(n)) : 0;
      const bool ready = got > 0 && equip_.port->RawEndedReady();
      // Nothing of the file came but, at most, the analyser's ready mark (it took the ask as a
      // command, the line having spoiled it): the ask is made again, as every query is.
      if ((got == 0 || (got == 1 && ready)) && equip_.port && equip_.port->MayAskAgain() &&
          attempt < TXR9Equip::kFormRetries)
        continue;
      const bool refused = equip_.port && equip_.port->Refused();
      // A wait given up ends the bytes wherever they were, the ready mark's value among them.
      if (GivenUp() || !(ready || refused)) {
        result.status = DownloadStatus::Lost;
        return result;
      }
      result.status = refused ? DownloadStatus::Refused : DownloadStatus::Short;
      if (refused) {
        result.why = cv::Format(cv::Msg(cv::msg::xr9::FileRefused), shown.c_str());
        break;
      }
      // The read took the analyser's ready mark as the file's last byte: handed back, the next
      // command does not wait for a mark that came already, and the files after this one come.
      equip_.port->TakeRestOfAnswer(static_cast<char>(buffer[got - 1]));
      // The ready mark is the analyser's and the header and checksum frame the file: the file's
      // own bytes are those between them. Cut short, fewer came than were listed.
      const int32_t fileBytes = static_cast<int32_t>(got) - 1 - kHeaderBytes - kChecksumBytes;
      result.received = std::max<int32_t>(0, std::min(fileBytes, entry.size));
      result.why = cv::Format(cv::Msg(cv::msg::xr9::FileShort), shown.c_str(), result.received, entry.size);
      break;
    }
    result.status = CheckDownload(buffer.data(), static_cast<size_t>(n), entry.size, result.data);
    if (result.status == DownloadStatus::Ok || GivenUp()) break;
    // A byte doubled or lost on the way leaves the answer's end, or the analyser's ready mark
    // taken as part of it, between this answer and the next command.
    if (equip_.port) equip_.port->TakeRestOfAnswer(static_cast<char>(buffer[static_cast<size_t>(n) - 1]));
    // Bytes that do not match their checksum are a damaged answer, which the next ask may bring
    // whole.
  }
  if (result.status == DownloadStatus::BadChecksum)
    result.why = cv::Format(cv::Msg(cv::msg::xr9::FileBadCrc), shown.c_str(), asked);
  if (tell && !result.why.empty()) cv::ShowBox(cv::CurrentPrompter(), result.why, cv::Msg(cv3::ErrorCaption), cv::MsgIcon::Error);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Upload

uint8_t TFileTransfer::BlockChecksum(const uint8_t* bytes, size_t n) {
  unsigned sum = 0;
  for (size_t i = 0; i < n; ++i) sum += bytes[i];
  return static_cast<uint8_t>((256 - sum % 256) % 256);
}

std::string TFileTransfer::UploadName(const std::string& path, const std::string& name) {
  std::string result = name.empty() ? TXR9Equip::GetFileName(path) : name.substr(0, kPlanNameLength);
  if (const size_t dot = result.find('.'); dot != std::string::npos) result.resize(dot);
  if (result.size() > 16) result.resize(16);
  return result;
}

std::string TFileTransfer::UploadCommand(uint32_t size, int fileType, const std::string& name) {
  char head[32];
  std::snprintf(head, sizeof head, "*FL%08X%02X%02X", size, kBlockBytes, fileType & 0xFF);
  return head + name;
}

bool TFileTransfer::UploadFile(const std::string& path, const std::string& name, int fileType) {
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kBlockBufferBytes]);
  if (!block) {
    ErrorBox(msg::NotEnoughMemory, msg::SystemErrorCaption);
    return false;
  }
  auto report = [this](int textId, const std::string& filePath) {
    const std::string text = cv::Format(cv::Msg(textId), cv::LoggedFileName(filePath));
    Both(text);
    cv::ShowBox(cv::CurrentPrompter(), text, cv::Msg(cv3::CvToolsErrorCaption), cv::MsgIcon::Error);
  };
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    report(msg::CouldntOpenFile, path);
    return false;
  }
  const std::string sendName = UploadName(path, name);
  bool ok = false;
  long length = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) length = std::ftell(file.get());
  std::rewind(file.get());
  const size_t head = length > 0 ? std::fread(block.get(), 1, kSkippedHeaderBytes, file.get()) : 0;
  if (head == 0) {
    // An empty or unreadable file: nothing goes to the analyser.
    report(msg::CouldntReopenFile, path);
  } else {
    const bool skipHeader = head >= 4 && block[1] == 0xFF && block[2] == 0xFF && block[3] == 0xFF;
    if (!skipHeader) std::rewind(file.get());
    awaited_ = "*?VE";
    if (equip_.CheckVersion()) {
      const std::string command = UploadCommand(static_cast<uint32_t>(length), fileType, sendName);
      awaited_ = command;
      equip_.SendCommand(command.c_str());
      int sent = 0;
      bool acknowledged = true;
      const long sentBytes = length - (skipHeader ? static_cast<long>(head) : 0L);
      const long blocks = (std::max(sentBytes, 0L) + kBlockBytes - 1) / kBlockBytes;
      for (;;) {
        const size_t n = std::fread(block.get(), 1, kBlockBytes, file.get());
        if (std::ferror(file.get())) {
          acknowledged = false;  // a file that cannot be read to its end was not sent
          break;
        }
        if (n == 0) break;
        block[n] = BlockChecksum(block.get(), n);
        awaited_ = cv::Format(cv::Msg(cv::msg::xr9::AwaitedBlock), sent + 1, blocks, sendName.c_str());
        if (!equip_.SendBlock(block.get(), static_cast<int>(n) + 1)) {
          acknowledged = false;
          break;
        }
        ++sent;
      }
      ok = sent > 0 && acknowledged;
    }
  }
  Zone(sendName + cv::Msg(ok ? msg::SentOk : msg::SendFailed));
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Delete

void TFileTransfer::EraseSelected(const std::vector<InstrumentFileEntry>& directory) {
  for (const InstrumentFileEntry& entry : directory) {
    if (!entry.selected || entry.name.empty()) continue;
    char command[kReplyBufferSize];
    std::snprintf(command, sizeof command, "*FD%02X%s", entry.fileType, entry.name.c_str());
    if (equip_.SendCommand(command))
      Zone(entry.name + cv::Msg(msg::ErasedInEquipment));
    else
      Zone(cv::Msg(msg::CouldntErase) + entry.name + cv::Msg(msg::CouldntEraseEnd));
    equip_.clock->PumpEvents(0, false);  // the log zone shows each line as it comes
  }
  Zone(cv::Msg(msg::PlansErased));
}

}  // namespace cv::xr9

#pragma once
// The analyser's stored files: listing (plans of types 1, 2, 4, 5; data-logger files of type 10),
// download of one file in a single checksummed transfer, upload in checksummed 50-byte blocks and
// delete. A plain class over the equipment object's command layer; messages go through the
// prompter, log lines to the tool's log zone (or DLMemo) and to the host log.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ControlsOff.h"

namespace cv::xr9 {

class TXR9Equip;

struct InstrumentFileEntry {
  uint8_t selected = 0;  // set by the user in the receive dialog
  uint8_t fileType = 0;
  int32_t size = 0;      // bytes
  std::string name;      // up to 12 characters for plans; a data-logger file's whole, as listed
};

enum class DownloadStatus {
  Ok,
  Short,        // fewer bytes than the file needs arrived before the analyser's ready mark
  Refused,      // the analyser refused the request (the port's Refused)
  BadChecksum,  // the bytes came, their checksum does not match them, every time asked
  Lost,         // the analyser stopped answering (or never did): its bytes stopped without its mark;
                // or the person gave the wait up (GivenUp)
};

struct DownloadResult {
  DownloadStatus status = DownloadStatus::Short;
  std::vector<uint8_t> data;  // the file's bytes when Ok
  int32_t received = 0;       // bytes of the file that came (Short)
  std::string why;            // which file did not come and why (not Ok, nor Lost)
};

class TFileTransfer {
 public:
  using LineSink = std::function<void(const std::string&)>;

  static constexpr int kPlanTypes[4] = {1, 2, 4, 5};
  static constexpr int kDataLoggerType = 10;
  static constexpr int32_t kMaxPlanSize = 26560;
  static constexpr int32_t kMaxDataLoggerSize = 520000;
  static constexpr int kMaxPlanEntries = 450;
  static constexpr int kMaxDataLoggerEntries = 200;
  static constexpr int kPlanNameLength = 12;
  static constexpr int kDataLoggerNameLength = 32;
  static constexpr int kHeaderBytes = 11;    // before the file in a download
  static constexpr int kChecksumBytes = 4;   // after it
  static constexpr int kBlockBytes = 50;     // of an upload, each followed by its checksum byte
  static constexpr int kBlockBufferBytes = 5000;
  static constexpr int kSkippedHeaderBytes = 16;

  // zone: the tool's log zone or DLMemo (may be empty); the host log is the equipment's.
  explicit TFileTransfer(TXR9Equip& equip, LineSink zone = {});

  // A listing is one transfer (cv::reply::Transfer): its counts and entries are kept, the names
  // going back to the analyser in "*?FL" and "*FD", so on a line that has shown doubt each is
  // asked until two asks agree, and one taken at one ask before the doubt is asked again before
  // the listing is handed on; should it not come alike, the whole listing is read again.
  // The plan directory over types 1, 2, 4, 5. False when no analyser answers or a plan is too
  // big ("Plan too big!"); the 450th entry ends the listing with its message and success.
  bool ListPlans(std::vector<InstrumentFileEntry>& directory);
  // The data-logger files (type 10), with their log lines. False when no analyser answers or a
  // file is too big; cut short (given up, the analyser silent part way or refusing the count:
  // ListCut), false with no entry, its lines saying so. An entry the analyser refuses is left out,
  // with a line that says so.
  bool ListDataLogger(std::vector<InstrumentFileEntry>& directory);
  // One file of the directory, its header and checksum checked (a header out of form or bytes
  // that do not match their checksum are asked again; a file cut short is not, and the line is
  // kept in step for the next). The caller decodes or stores the bytes; with `tell`, a file that did not come is told
  // in a box of its own, else the caller tells `why`.
  DownloadResult Download(const InstrumentFileEntry& entry, bool tell = true);
  // A file from disk as `fileType`, under `name` (or the file's own name when empty). True only
  // when at least one block went and every block was acknowledged.
  bool UploadFile(const std::string& path, const std::string& name, int fileType);
  // Every selected entry with a name, then "Selected plans have been erased"; paint and timer
  // events run after each entry.
  void EraseSelected(const std::vector<InstrumentFileEntry>& directory);

  // What the analyser was to take in the last UploadFile when it stopped: "*?VE", the upload's
  // command, or "block n of m of NAME".
  const std::string& Awaited() const { return awaited_; }
  // The label of a plan's file type, and an entry as the directory list shows it ("%s %s").
  static std::string TypeLabel(int fileType);
  static std::string EntryText(const InstrumentFileEntry& entry);
  // The person closed the tool while the analyser kept an exchange waiting: every exchange fails.
  bool GivenUp() const;
  // Why the last ListDataLogger was cut short by the analyser (it stopped answering, or refused
  // the count), in words for the person; empty when it was not, or the person gave it up.
  const std::string& ListCut() const { return listCut_; }
  // Entries of the last ListDataLogger that came garbled (each told in the log), for one box.
  const std::vector<std::string>& GarbledEntries() const { return garbledEntries_; }
  // Why the last exchange failed when the person knows already (TSerial::ToldFailure): a
  // message id, or 0.
  int ToldFailure() const;
  // The last ListDataLogger was cut short by an analyser that did not answer or stopped answering
  // part way, which ListCause names (a message id) for the tool's box.
  bool ListLost() const { return listLost_; }
  int ListCause() const { return listCause_; }

  // Reply and transfer pieces, with no port: a reply too short for the characters read, or not
  // hexadecimal there, gives false.
  // The analyser's forms: a count "*FI" nn; an entry "*FI" ii ssssssss name, ii the index asked,
  // the name of at least one character (the first `nameLength` kept).
  static bool ParseCount(std::string_view reply, int& count);
  static bool ParseEntry(std::string_view reply, int index, int nameLength, uint32_t& size, std::string& name);
  // A name the analyser listed as the person reads it: its control bytes by their codes ("<01>").
  static std::string ShownName(const std::string& listed);
  // The file of a download of received bytes (11 bytes the analyser lays out as its firmware has
  // them, the file of `size` bytes, its checksum).
  static DownloadStatus CheckDownload(const uint8_t* bytes, size_t received, int32_t size, std::vector<uint8_t>& file);
  static uint8_t BlockChecksum(const uint8_t* bytes, size_t n);
  static std::string UploadName(const std::string& path, const std::string& name);
  static std::string UploadCommand(uint32_t size, int fileType, const std::string& name);

 private:
  void Zone(const std::string& line) const;
  void Both(const std::string& line) const;
  // `asListed`: the name keeps the bytes the analyser listed, else it is the line's text.
  bool ReadEntry(int fileType, int index, int nameLength, bool asListed, InstrumentFileEntry& entry);
  bool ListPlansOnce(std::vector<InstrumentFileEntry>& directory);
  bool ListDataLoggerOnce(std::vector<InstrumentFileEntry>& directory);
  // `list` run in one transfer, and once more when what it took at one ask is not confirmed.
  bool ListConfirmed(const std::function<bool()>& list, const std::vector<InstrumentFileEntry>& directory);
  int ReadCount(int fileType);
  // The last ReadCount or ReadEntry came out of form every time it was asked.
  bool garbled_ = false;
  uint32_t listedSize_ = 0;  // the size the last ReadEntry read, as listed
  std::vector<std::string> garbledEntries_;
  // A query of a listing; unanswered_ tells whether it failed for want of an answer (the analyser
  // silent or gone), refused_ whether the analyser took it and refused it; asked_ is the query.
  // Every listing query is a kept value's: the list is handed on as the analyser's.
  bool Ask(const std::string& command, std::string& reply, const std::function<bool(const std::string&)>& inForm);

  TXR9Equip& equip_;
  LineSink zone_;
  bool unanswered_ = false;
  bool refused_ = false;
  std::string asked_;
  std::string awaited_;
  std::string listCut_;
  bool listLost_ = false;
  int listCause_ = 0;
  // The waits let no input through and the forms turn nothing off: what a person did meanwhile
  // is ignored once the transfer is done, so nothing acts after it either.
  cv::HeldInputIgnored heldInput_;
};

}  // namespace cv::xr9

/*
 * Reads, writes and edits the analyser's binary channel plans. A plan image starts with a
 * little-endian 16-bit channel count, a type byte and the plan's attribute list. Then come, for
 * each channel, 8 name bytes, two 32-bit values and two attribute lists; each list holds up to 14
 * five-byte records closed by a record whose first byte is the end code. DecodeBinaryPlan parses
 * an image through ByteReader, and ReadCanFile feeds it from disk. BuildAndWriteBinaryPlan
 * assembles the header and channel halves in memory and hands the whole image to a file writer,
 * while the attribute functions keep each channel's first list closed as plan attributes are
 * copied onto it.
 */
#include "Xr9Plan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "AppServices.h"
#include "AtomicFile.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "Text1252.h"
#include "WorkingFile.h"

namespace cv::xr9 {

namespace m = cv::msg::xr9fmt;

// Boxes go through the given prompter, or through the one in force when the sinks name none.
Prompter& PlanSinks::Boxes() const { return prompter ? *prompter : CurrentPrompter(); }

namespace {

// An unset sink drops the line, so callers may leave either log empty.
void Log(const LogSink& sink, const std::string& line) {
  if (sink) sink(line);
}

void Box(const PlanSinks& sinks, const std::string& text, int caption, MsgIcon icon) {
  ShowBox(sinks.Boxes(), text, Msg(caption), icon);
}

constexpr uint8_t MarkerBytes[5] = {0xFF, 0xFF, 0x00, 0x00, 0x00};

// Reads one attribute list up to and over its end marker into `list` (at most 14 records). The
// result says why it stopped.
enum class ListRead { Ok, Ended, TooLong };
// Only the first byte of a record is tested for the end code; the marker is copied along with the
// four bytes that follow it. When 14 records have been read and the 15th is not the marker, no
// position is left for the marker, so the list is too long.
ListRead ReadList(ByteReader& r, TChanAttribute* list) {
  for (int i = 0;; ++i) {
    const uint8_t* rec;
    if (!r.Bytes(5, rec)) return ListRead::Ended;
    if (rec[0] == TChanAttribute::EndCode) {
      std::memcpy(&list[i], rec, 5);
      return ListRead::Ok;
    }
    if (i == AttrListSize - 1) return ListRead::TooLong;
    std::memcpy(&list[i], rec, 5);
  }
}

// Records beyond 14 are dropped so that position n always receives the marker; with 3 records the
// marker lands at position 3.
void FillList(TChanAttribute* list, const std::vector<TChanAttribute>& records) {
  size_t n = std::min<size_t>(records.size(), AttrListSize - 1);
  for (size_t i = 0; i < n; ++i) list[i] = records[i];
  list[n] = TChanAttribute::Marker();
}

// Records of a 15-position list up to its marker or its 15th record.
void AppendList(std::vector<uint8_t>& out, const TChanAttribute* list) {
  // The marker itself is not appended here; callers add MarkerBytes after the records.
  for (int i = 0; i < AttrListSize && !list[i].IsMarker(); ++i) {
    const auto* b = reinterpret_cast<const uint8_t*>(&list[i]);
    out.insert(out.end(), b, b + 5);
  }
}

void AppendMarker(std::vector<uint8_t>& out) { out.insert(out.end(), MarkerBytes, MarkerBytes + 5); }

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  WriteU32LE(v, b);
  out.insert(out.end(), b, b + 4);
}

// A value goes through a 32-bit real on its way to the file, so values up to 16777216 are
// written exactly and larger ones as the nearest real (kept below 2^32, which has no integer).
uint32_t ThroughReal(uint32_t v) {
  // 16777217 comes back as 16777216, and 4294967295 converts to the real 4294967296, which no
  // uint32_t holds, so it is clamped.
  float f = static_cast<float>(v);
  if (f >= 4294967296.0f) return 4294967040u;  // the largest real below 2^32
  return static_cast<uint32_t>(f);
}

TChanXR9* ChannelAt(TPlanXR9& plan, int channel) {
  // Null for a plan without a channel list or for a channel index out of range.
  if (!plan.Channels || channel < 0 || size_t(channel) >= plan.Channels->size()) return nullptr;
  return &(*plan.Channels)[size_t(channel)];
}

const TChanXR9* ChannelAt(const TPlanXR9& plan, int channel) {
  // The mutable overload only looks the channel up, so casting constness away for it writes
  // nothing.
  return ChannelAt(const_cast<TPlanXR9&>(plan), channel);
}

}  // namespace

// All these readers and the writer are little-endian: the bytes 0x34 0x12 read as 0x1234.
uint16_t ReadU16LE(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t ReadU24LE(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }
uint32_t ReadU32LE(const uint8_t* p) { return ReadU24LE(p) | uint32_t(p[3]) << 24; }
void WriteU32LE(uint32_t v, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool ByteReader::Bytes(size_t n, const uint8_t*& at) {
  // Compared against the remainder so that pos_ + n cannot wrap; a failed read leaves pos_
  // unchanged.
  if (n > size_ - pos_) return false;
  at = data_ + pos_;
  pos_ += n;
  return true;
}
bool ByteReader::Skip(size_t n) {
  const uint8_t* at;
  return Bytes(n, at);
}
bool ByteReader::U8(uint8_t& v) {
  const uint8_t* p;
  if (!Bytes(1, p)) return false;
  v = *p;
  return true;
}
bool ByteReader::U16(uint16_t& v) {
  const uint8_t* p;
  if (!Bytes(2, p)) return false;
  v = ReadU16LE(p);
  return true;
}
bool ByteReader::U24(uint32_t& v) {
  const uint8_t* p;
  if (!Bytes(3, p)) return false;
  v = ReadU24LE(p);
  return true;
}
bool ByteReader::U32(uint32_t& v) {
  const uint8_t* p;
  if (!Bytes(4, p)) return false;
  v = ReadU32LE(p);
  return true;
}

TChanXR9::TChanXR9(std::string_view name8, uint32_t v1, uint32_t v2, const std::vector<TChanAttribute>& list1,
                   const std::vector<TChanAttribute>& list2)
    : value1(v1), value2(v2) {
  std::memcpy(name, name8.data(), std::min<size_t>(name8.size(), 8));
  // Each list receives the marker after its kept records.
  FillList(attrs1, list1);
  FillList(attrs2, list2);
}

bool DecodeBinaryPlan(TPlanXR9& plan, const uint8_t* data, size_t size, const PlanSinks& sinks) {
  auto refuse = [&](const std::string& text) {
    Box(sinks, text, m::CvToolsErrorCaption, MsgIcon::Warning);
    return false;
  };
  // Only a record marked in use and still without a channel list is filled, and both checks come
  // before any byte is read.
  if (plan.InUse == 0) return refuse(Msg(m::MismatchedFileType));
  if (plan.Channels) return refuse(Msg(m::ClosedChannelSet));

  ByteReader r(data, size);
  uint16_t count;
  uint8_t type;
  if (!r.U16(count) || !r.U8(type)) return refuse(Msg(m::PlanShortHeader));
  TChanAttribute attrs[AttrListSize];
  switch (ReadList(r, attrs)) {
    case ListRead::Ended: return refuse(Msg(m::PlanEndsInAttributes));
    case ListRead::TooLong: return refuse(Msg(m::PlanTooManyAttributes));
    case ListRead::Ok: break;
  }
  std::vector<TChanXR9> channels;
  try {
    // A channel takes at least 26 bytes, so what is left bounds what a count may reserve.
    channels.reserve(std::min<size_t>(count, r.Left() / 26));
    // Channels are numbered from 1 in messages: an image that ends inside the third channel
    // reports 3.
    for (int i = 0; i < count; ++i) {
      const uint8_t* name;
      TChanXR9 chan;
      if (!r.Bytes(8, name) || !r.U32(chan.value1) || !r.U32(chan.value2))
        return refuse(Format(Msg(m::PlanEndsBeforeChannel), i + 1));
      // chan.name has 9 bytes and starts zeroed, so the 8 copied bytes stay NUL-terminated.
      std::memcpy(chan.name, name, 8);
      for (TChanAttribute* list : {chan.attrs1, chan.attrs2}) {
        ListRead got = ReadList(r, list);
        if (got == ListRead::Ended) return refuse(Format(Msg(m::PlanEndsBeforeChannel), i + 1));
        if (got == ListRead::TooLong) return refuse(Format(Msg(m::ChannelTooManyAttributes), i + 1));
      }
      channels.push_back(chan);
    }
  } catch (const std::bad_alloc&) {
    return refuse(Msg(m::NotEnoughMemory));
  }
  // The record changes only here, after every channel has been read, so any refusal above leaves
  // it as it was.
  plan.ChannelCount = count;
  plan.PlanType = type;
  // Type 7 gives file type 1 (terrestrial); every other type gives 4 (satellite).
  plan.FileType = type == 7 ? 1 : 4;
  std::copy(std::begin(attrs), std::end(attrs), plan.Attributes);
  plan.Channels = std::move(channels);
  return true;
}

bool WriteBinaryPlanHeader(std::vector<uint8_t>& out, const TPlanXR9& plan, int slot, const PlanSinks& sinks) {
  // The slot must lie in 0..449.
  if (slot < 0 || slot >= PlanSlots) {
    Box(sinks, Msg(m::BadChannelSet), m::CvToolsErrorCaption, MsgIcon::Error);
    return false;
  }
  // A plan with no channel list is refused without a message; an empty list is reported in both
  // logs.
  if (!plan.Channels) return false;
  if (plan.Channels->empty()) {
    std::string line = Format(Msg(m::PlanWithoutChannels), plan.Name);
    Log(sinks.editorLog, line);
    Log(sinks.hostLog, line);
    return false;
  }
  size_t count = plan.Channels->size();
  // The count goes out low byte first, as DecodeBinaryPlan reads it back.
  out.push_back(uint8_t(count));
  out.push_back(uint8_t(count >> 8));
  out.push_back(plan.PlanType);
  AppendList(out, plan.Attributes);
  AppendMarker(out);
  return true;
}

void WriteBinaryPlanChannels(std::vector<uint8_t>& out, const TPlanXR9& plan) {
  if (!plan.Channels) return;
  for (const TChanXR9& chan : *plan.Channels) {
    size_t len = strnlen(chan.name, 8);
    // Names are right-aligned in 8 bytes: "S21" is written as five blanks followed by "S21".
    out.insert(out.end(), 8 - len, ' ');
    out.insert(out.end(), chan.name, chan.name + len);
    // For plan type 5 the first value field carries value2, so both fields hold the same number.
    AppendU32(out, ThroughReal(plan.PlanType == 5 ? chan.value2 : chan.value1));
    AppendU32(out, ThroughReal(chan.value2));
    AppendList(out, chan.attrs1);
    AppendMarker(out);
    // The first marker closes list 1; the second stands as an empty list 2, so attrs2 is never
    // written.
    AppendMarker(out);
  }
}

namespace {

template <class Write>
bool BuildAndWriteBinaryPlan(const TPlanXR9& plan, int slot, const PlanSinks& sinks, Write write) {
  Log(sinks.hostLog, Msg(m::CreatingCan));
  std::vector<uint8_t> bytes;
  try {
    // The image is built whole before the writer is called, so a refusal or a lack of memory
    // attempts no write.
    if (!WriteBinaryPlanHeader(bytes, plan, slot, sinks)) return false;
    WriteBinaryPlanChannels(bytes, plan);
  } catch (const std::bad_alloc&) {
    Box(sinks, Msg(m::NotEnoughMemory), m::CvToolsErrorCaption, MsgIcon::Warning);
    return false;
  }
  // The writer receives the bytes as a string and reports one of three SaveResult outcomes; each
  // failure shows its own box.
  switch (write(std::string(bytes.begin(), bytes.end()))) {
    case SaveResult::Saved: break;
    case SaveResult::NotCreated:
      Box(sinks, Msg(m::CannotCreateBin), m::CvToolsErrorCaption, MsgIcon::Warning);
      return false;
    case SaveResult::NotWritten:
      Box(sinks, Msg(m::ErrorWritingData), m::CvToolsErrorCaption, MsgIcon::Warning);
      return false;
  }
  Log(sinks.hostLog, Msg(m::CanGenerated));
  return true;
}

}  // namespace

bool WriteBinaryPlan(const std::string& path, const TPlanXR9& plan, int slot, const PlanSinks& sinks) {
  return BuildAndWriteBinaryPlan(plan, slot, sinks,
                                 [&](const std::string& bytes) { return WriteFileAtomically(path, bytes); });
}

bool WriteWorkingBinaryPlan(const char* name, const TPlanXR9& plan, int slot, const PlanSinks& sinks,
                            std::string& path) {
  // path starts as the name and is passed on to WriteWorkingFile, which reports through it where
  // the file went.
  path = name;
  return BuildAndWriteBinaryPlan(plan, slot, sinks,
                                 [&](const std::string& bytes) { return WriteWorkingFile(name, bytes, path); });
}

size_t CanHeaderSize(const uint8_t* data, size_t size) {
  // A file of 4 to 15 bytes that carries the signature is skipped entirely, and decoding then
  // refuses the empty image as a short header.
  if (size >= 4 && data[1] == 0xFF && data[2] == 0xFF && data[3] == 0xFF) return std::min<size_t>(16, size);
  return 0;
}

bool ReadCanFile(TPlanXR9& plan, const PlanSinks& sinks) {
  const std::string path = plan.FilePath;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    Log(sinks.hostLog, LoggedFileName(path) + Msg(m::NotFoundSuffix));
    return false;
  }
  std::vector<uint8_t> bytes;
  bool whole = true;
  try {
    uint8_t piece[4096];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, f)) > 0) bytes.insert(bytes.end(), piece, piece + n);
    whole = !std::ferror(f);
  } catch (const std::bad_alloc&) {
    // The file is closed on this path too, before the box is shown.
    std::fclose(f);
    Box(sinks, Msg(m::NotEnoughMemory), m::CvToolsErrorCaption, MsgIcon::Warning);
    return false;
  }
  std::fclose(f);
  if (!whole) {
    Log(sinks.hostLog, Msg(m::ErrorReadingFile) + LoggedFileName(path));
    return false;
  }
  // The header is skipped without being read; only its signature is checked.
  size_t skip = CanHeaderSize(bytes.data(), bytes.size());
  if (!DecodeBinaryPlan(plan, bytes.data() + skip, bytes.size() - skip, sinks)) return false;
  Log(sinks.hostLog, Msg(m::LoadedFile) + LoggedFileName(path));
  return true;
}

int FindChannelAttributeSlot(const TPlanXR9& plan, int channel, int code) {
  const TChanXR9* chan = ChannelAt(plan, channel);
  if (!chan) return 255;
  // All 15 positions are searched, including those after the marker.
  for (int i = 0; i < AttrListSize; ++i)
    if (chan->attrs1[i].code == code) return i;
  return 255;
}

int FindChannelAttributeEnd(const TPlanXR9& plan, int channel) {
  return FindChannelAttributeSlot(plan, channel, TChanAttribute::EndCode);
}

void SetChannelAttributeAt(TPlanXR9& plan, int channel, int position, int id, const uint8_t* value) {
  TChanXR9* chan = ChannelAt(plan, channel);
  const TAttributeEntry* row = AttributeById(id);
  if (!chan || !row || position < 0 || position >= AttrListSize) return;
  TChanAttribute& at = chan->attrs1[position];
  at.code = row->code;
  std::memcpy(at.value, value ? value : row->value, 4);
  // The next position receives the marker so the list stays closed; a write at position 14 has no
  // following position.
  if (position + 1 < AttrListSize) chan->attrs1[position + 1] = TChanAttribute::Marker();
}

void AddPlanAttributeToChannel(TPlanXR9& plan, int channel, int id, const uint8_t* value, const PlanSinks& sinks) {
  // The plan counts as modified even when nothing is added below.
  plan.Modified = 1;
  // A code the channel already holds keeps its own value; the plan attribute does not replace it.
  if (FindChannelAttributeSlot(plan, channel, AttributeCodeOfId(id)) != 255) return;
  int end = FindChannelAttributeEnd(plan, channel);
  if (end == 255) {
    Box(sinks, Msg(m::EndOfCommandsNotFound), m::CvToolsErrorCaption, MsgIcon::Error);
    return;
  }
  // A marker at position 14 means 14 records already fill the list, and adding one more would
  // leave no place for the marker.
  if (end == AttrListSize - 1) {
    Box(sinks, Msg(m::CannotAddMoreCommands), m::UserErrorCaption, MsgIcon::Error);
    return;
  }
  SetChannelAttributeAt(plan, channel, end, id, value);
}

void ApplyPlanAttributes(TPlanXR9& plan, const PlanSinks& sinks) {
  if (!plan.Channels) return;
  for (size_t c = 0; c < plan.Channels->size(); ++c) {
    // Every plan attribute is offered to every channel, so a full channel can show a box for each
    // attribute it does not already hold.
    for (int i = 0; i < AttrListSize && !plan.Attributes[i].IsMarker(); ++i) {
      TChanAttribute attr = plan.Attributes[i];
      AddPlanAttributeToChannel(plan, int(c), AttributeIdOf(attr), attr.value, sinks);
    }
  }
}

void FindChannelAttribute(const TChanXR9& chan, int code, TChanAttribute& out) {
  FindListAttribute(chan.attrs1, code, out);
}
void FindTypeAttribute(const TChanXR9& chan, TChanAttribute& out) { FindListAttribute(chan.attrs1, AttrType, out); }
void FindSysAttribute(const TChanXR9& chan, TChanAttribute& out) { FindListAttribute(chan.attrs1, AttrSys, out); }
void FindPlanAttribute(const TPlanXR9& plan, int code, TChanAttribute& out) {
  FindListAttribute(plan.Attributes, code, out);
}
std::string ChannelAttributeText(const TChanXR9& chan, int code) { return ListAttributeText(chan.attrs1, code); }

}  // namespace cv::xr9

/*
 * Decodes data-logger images into a fixed set of slots and formats the unit, frequency, band and
 * measurement-name texts. An image is read in order: marker byte, plan name, 24-bit plan length,
 * plan bytes, a skipped text block, each channel's measurement codes and LNB settings, a 16-bit
 * test point count, then each test point's name, units and 3-byte values. Any failure shows a box,
 * frees the slot and returns -1. While one image is decoded, a prompter that prefixes its file
 * name is in force for the store's boxes and the plan's.
 */
#include "DataLogFile.h"

#include <cstring>
#include <new>

#include "AppServices.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "Text1252.h"

namespace cv::xr9 {

namespace m = cv::msg::xr9fmt;

namespace {

// Stops at the first zero byte within n: the bytes "AB", 0, "C" with n = 4 give "AB".
std::string CText(const uint8_t* bytes, size_t n) {
  const char* s = reinterpret_cast<const char*>(bytes);
  return std::string(s, strnlen(s, n));
}

// Takes kHz and prints MHz with two decimals: 1950000 gives "1950.00".
std::string Mhz(int64_t khz) { return Format("%.2f", double(khz) / 1000.0); }

const std::string& Unknown() { return Msg(m::MeasNameUnknown); }

// The boxes of one file's decoding, its own and its channel plan's, open with the file's name, so
// that among several files received or loaded the technician knows which one was refused.
class FileNamingPrompter : public Prompter {
 public:
  FileNamingPrompter(Prompter& inner, const char* name)
      : inner_(inner), head_(name ? From1252(Format(Msg(m::DlFileNamed), name)) + '\n' : QString()) {}
  MsgAnswer Message(MsgIcon icon, const QString& caption, const QString& text, int buttons) override {
    return inner_.Message(icon, caption, head_ + text, buttons);
  }
  void Beep() override { inner_.Beep(); }

 private:
  Prompter& inner_;
  QString head_;
};

}  // namespace

TDataLogCell TDataLogChannel::Cell(int tp) {
  TDataLogCell cell;
  cell.testPoint = tp;
  if (tp < 0 || tp >= cellCount || measCount == 0) return cell;
  size_t at = size_t(tp) * size_t(measCount);
  if (at + size_t(measCount) > values.size()) return cell;
  cell.meas = values.data() + at;
  cell.count = measCount;
  return cell;
}

TDataLogStore::TDataLogStore(DataLogSinks s) : sinks(std::move(s)), files_(DataLogSlots) {}

Prompter& TDataLogStore::BoxPrompter() const {
  // During a decode, the file-naming prompter wins over the sinks' prompter and the current one.
  if (decodingPrompter_) return *decodingPrompter_;
  return sinks.prompter ? *sinks.prompter : CurrentPrompter();
}

void TDataLogStore::Box(const std::string& text) const { ShowBox(BoxPrompter(), text, Msg(m::ErrorCaption), MsgIcon::Error); }
void TDataLogStore::Box(int msgId) const { Box(Msg(msgId)); }

int TDataLogStore::FindFreeSlot() const {
  for (int i = 0; i < DataLogSlots; ++i)
    if (files_[i].IsFree()) return i;
  return -1;
}

void TDataLogStore::FreeDataLogFile(int slot) {
  if (slot < 0 || slot >= DataLogSlots) return;
  // Assigning a fresh file releases the plan, channels, test points and held SKY values together.
  // An out-of-range slot is ignored.
  files_[slot] = TDataLogFile();
}

void TDataLogStore::FreeAllDataLogFiles() {
  for (int i = 0; i < DataLogSlots; ++i) FreeDataLogFile(i);
  if (sinks.resetFileList) sinks.resetFileList();
}

int TDataLogStore::DecodeDataLogFile(const uint8_t* image, size_t size, const char* name) {
  FileNamingPrompter naming(sinks.prompter ? *sinks.prompter : CurrentPrompter(), name);
  // decodingPrompter_ points at a local object, so it is reset before the function returns.
  decodingPrompter_ = &naming;
  const int slot = DecodeImage(image, size, name);
  decodingPrompter_ = nullptr;
  return slot;
}

int TDataLogStore::DecodeImage(const uint8_t* image, size_t size, const char* name) {
  ByteReader r(image, size);
  uint8_t magic = 0;
  if (!r.U8(magic) || magic != DataLogMagic) {
    Box(m::DlCodeNotFound);
    return -1;
  }
  uint8_t nameLen;
  const uint8_t* planName;
  if (!r.U8(nameLen) || !r.Bytes(nameLen, planName)) {
    Box(m::DlEndsInPlanName);
    return -1;
  }
  uint32_t planLen;
  if (!r.U24(planLen)) {
    Box(m::DlEndsInPlanLength);
    return -1;
  }
  if (planLen == 0) {
    Box(m::DlNoPlan);
    return -1;
  }
  // The free slot is looked for before the plan bytes are read, so a full store reports that limit
  // even for a short image.
  int slot = FindFreeSlot();
  if (slot < 0) {
    Box(m::DlMaxFiles);
    return -1;
  }
  const uint8_t* planBytes;
  if (!r.Bytes(planLen, planBytes)) {
    Box(m::DlEndsInPlan);
    return -1;
  }
  TDataLogFile& file = files_[slot];
  // A null name becomes "no-name"; others are cut to 32 characters.
  file.name = name ? std::string(name).substr(0, DataLogNameMax) : std::string("no-name");
  // The plan decoder gets the naming prompter too, so its boxes also name the file.
  PlanSinks planSinks{decodingPrompter_, {}, {}};
  try {
    file.plan = std::make_unique<TPlanXR9>();
  } catch (const std::bad_alloc&) {
    Box(m::NotEnoughMemory);
    FreeDataLogFile(slot);
    return -1;
  }
  file.plan->InUse = 1;
  // The plan name is at most PlanNameMax bytes and stops at a zero byte.
  file.plan->Name = CText(planName, std::min<size_t>(nameLen, PlanNameMax));
  // The embedded plan is decoded within its own bytes, never past them.
  if (!DecodeBinaryPlan(*file.plan, planBytes, planLen, planSinks)) {
    FreeDataLogFile(slot);
    return -1;
  }
  ApplyPlanAttributes(*file.plan, planSinks);
  if (!DecodeMeasurements(slot, r)) {
    FreeDataLogFile(slot);
    return -1;
  }
  if (sinks.dlMemo) sinks.dlMemo(Msg(m::DlLoaded) + file.name);
  return slot;
}

bool TDataLogStore::DecodeMeasurements(int slot, ByteReader& r) {
  TDataLogFile& file = files_[slot];
  uint8_t textLen;
  if (!r.U8(textLen) || !r.Skip(textLen)) {
    Box(m::DlEndsInText);
    return false;
  }
  // One decoded channel per plan channel, in plan order; the CSV and text helpers match them by
  // index.
  const size_t channelCount = file.plan->Channels->size();
  try {
    file.channels.resize(channelCount);
  } catch (const std::bad_alloc&) {
    Box(m::DlMemChannels);
    return false;
  }
  size_t valuesPerPoint = 0;
  for (size_t c = 0; c < channelCount; ++c) {
    TDataLogChannel& ch = file.channels[c];
    uint8_t n;
    const uint8_t* codes;
    if (!r.U8(n)) {
      Box(Format(Msg(m::DlEndsInChannel), c + 1));
      return false;
    }
    // More than 15 codes would overflow measCodes, so such a file is refused before any code is
    // copied.
    if (n > MaxMeasPerChannel) {
      Box(m::DlTooManyMeas);
      return false;
    }
    if (!r.Bytes(n, codes) || !r.U8(ch.lnbMode) || !r.U24(ch.lnbOscillator)) {
      Box(Format(Msg(m::DlEndsInChannel), c + 1));
      return false;
    }
    ch.measCount = n;
    std::memcpy(ch.measCodes, codes, n);
    // valuesPerPoint sums every channel's measurements. Channels with 3, 0 and 2 give 5, so each
    // test point takes its name bytes plus 2 bytes and 15 value bytes.
    valuesPerPoint += n;
  }
  uint16_t count;
  if (!r.U16(count)) {
    Box(m::DlEndsInTestPointCount);
    return false;
  }
  // A first pass checks that every test point lies within the image, so nothing is allocated
  // for values a short file does not hold.
  {
    // The check runs on a copy, so r still stands at the first test point for the real pass.
    ByteReader check = r;
    for (int t = 0; t < count; ++t) {
      uint8_t k;
      if (!check.U8(k) || !check.Skip(k) || !check.Skip(1) || !check.Skip(valuesPerPoint * 3)) {
        Box(Format(Msg(m::DlEndsInTestPoint), t + 1));
        return false;
      }
    }
  }
  try {
    file.testPoints.emplace(count);
  } catch (const std::bad_alloc&) {
    Box(m::DlMemTestPoints);
    return false;
  }
  // Channels without measurements take no bytes and no work at a test point.
  std::vector<TDataLogChannel*> measured;
  try {
    for (TDataLogChannel& ch : file.channels) {
      // Each channel holds measCount values per test point, test point after test point; a channel
      // without measurements gets an empty vector.
      ch.values.resize(size_t(ch.measCount) * count);
      ch.cellCount = count;
      if (ch.measCount > 0) measured.push_back(&ch);
    }
  } catch (const std::bad_alloc&) {
    Box(m::DlMemMeasurements);
    return false;
  }
  for (int t = 0; t < count; ++t) {
    TDataLogTestPoint& tp = (*file.testPoints)[size_t(t)];
    uint8_t k;
    const uint8_t* nameBytes;
    // These reads are not checked because the first pass proved every test point's bytes are in
    // the image.
    r.U8(k);
    r.Bytes(k, nameBytes);
    tp.name = CText(nameBytes, std::min<size_t>(k, TestPointNameMax));
    r.U8(tp.levelUnits);
    for (TDataLogChannel* chp : measured) {
      TDataLogChannel& ch = *chp;
      TDataLogMeas* meas = ch.values.data() + size_t(t) * size_t(ch.measCount);
      for (int i = 0; i < ch.measCount; ++i) {
        meas[i].code = ch.measCodes[i];
        meas[i].levelUnits = tp.levelUnits;
        r.U24(meas[i].value);
        meas[i].mark = 0;
      }
    }
  }
  // The count is set only after every value is read, so a failed decode never leaves a count
  // larger than the data.
  file.testPointCount = count;
  return true;
}

std::string TDataLogStore::LevelUnitsText(int slot, int testPoint) const {
  if (slot < 0 || slot >= DataLogSlots) {
    if (sinks.dlMemo) sinks.dlMemo(Msg(m::DlIndexOutOfBounds));
    return {};
  }
  const TDataLogFile& file = files_[slot];
  // A test point outside the file, or a file without test points, gives an empty text without a
  // log line.
  if (testPoint < 0 || testPoint >= file.testPointCount || !file.testPoints) return {};
  switch ((*file.testPoints)[size_t(testPoint)].levelUnits) {
    case 0: return " ";
    case 1: return "(dBuV & dB)";
    case 2: return "(dBmV & dB)";
    case 3: return "(dBm & dB)";
    default: return Unknown();
  }
}

std::string TDataLogStore::ChannelFreqText(int slot, const TChanXR9* chan) const {
  if (slot < 0 || slot >= DataLogSlots) {
    if (sinks.dlMemo) sinks.dlMemo(Msg(m::DlIndexOutOfBounds));
    return Unknown();
  }
  const TDataLogFile& file = files_[slot];
  if (!file.plan || !file.plan->Channels || file.plan->Channels->empty() || !chan) return Unknown();
  // A plan of type 5 is printed with its channel's LNB correction; any other type goes through the
  // terrestrial rule.
  return file.plan->PlanType == 5 ? SatChannelFreqText(slot, chan) : TerChannelFreqText(chan);
}

std::string TDataLogStore::SatChannelFreqText(int slot, const TChanXR9* chan) const {
  if (slot < 0 || slot >= DataLogSlots || !chan) return {};
  const TDataLogFile& file = files_[slot];
  if (!file.plan || !file.plan->Channels) return {};
  const auto& list = *file.plan->Channels;
  // chan must point into this file's own channel list, because its index selects the LNB settings;
  // any other pointer gives an empty text.
  if (chan < list.data() || chan >= list.data() + list.size()) return {};
  size_t index = size_t(chan - list.data());
  int64_t freq = chan->value2;
  if (index < file.channels.size()) {
    const TDataLogChannel& ch = file.channels[index];
    int64_t osc = ch.lnbOscillator;
    // Modes 1 and 3 subtract the oscillator and modes 2 and 4 subtract the frequency from it.
    // value2 11700000 with oscillator 9750000 in mode 1 prints "1950.00"; other modes leave the
    // frequency as it is.
    if (ch.lnbMode == 1 || ch.lnbMode == 3) freq -= osc;
    else if (ch.lnbMode == 2 || ch.lnbMode == 4) freq = osc - freq;
  }
  return Mhz(freq);
}

std::string MeasName(int code) {
  // Codes 0 to MeasLber map onto consecutive message ids from MeasNameFirst; other codes get the
  // unknown name.
  if (code >= 0 && code <= MeasLber) return Msg(m::MeasNameFirst + code);
  return Unknown();
}

std::string MeasUnitText(const TDataLogMeas* meas) {
  if (!meas) return {};
  switch (meas->code) {
    case MeasVA: case MeasCnAuto: case MeasMer: case MeasNoiseMargin: case MeasCnRef: return "dB";
    case MeasCber: case MeasVber: case MeasMpeg2: case MeasSer: case MeasLber: return " ";
    case MeasOffset: return "kHz";
    default: break;  // levels and unknown codes: the test point's level unit
  }
  // Reached for levels, power, reference and unknown codes, which take the test point's level
  // unit.
  switch (meas->levelUnits) {
    case 1: return "dBuV";
    case 2: return "dBmV";
    case 3: return "dBm";
    default: return " ";
  }
}

bool IsAnalogChannel(const TChanXR9& chan) {
  TChanAttribute type;
  FindTypeAttribute(chan, type);
  return type.code == AttrType && type.value[0] == TypeAnalog;
}

std::string TerChannelFreqText(const TChanXR9* chan) {
  if (!chan) return {};
  // Analog channels print value1 and all others value2.
  return Mhz(IsAnalogChannel(*chan) ? chan->value1 : chan->value2);
}

std::string SoundCarrierText(const TChanXR9* chan) {
  if (!chan || !IsAnalogChannel(*chan)) return {};
  TChanAttribute sys;
  FindSysAttribute(*chan, sys);
  if (sys.code != AttrSys) return {};
  int64_t spacing = 0;
  switch (sys.value[1]) {
    case 1: spacing = 5500; break;
    case 2: case 6: spacing = 6500; break;
    case 3: spacing = 6000; break;
    case 4: case 5: spacing = 4500; break;
    default: break;
  }
  // The spacing, in kHz, is chosen by the system attribute's second value and added to value1.
  // value1 175250 with value 1 gives "180.75", and unlisted values add nothing.
  return Mhz(int64_t(chan->value1) + spacing);
}

std::string BandName(const TChanXR9* chan) {
  if (!chan) return {};
  uint32_t f = chan->value1;
  // Bands are picked by value1 in ascending order: 100000 is below 110001 and gives "FM", while
  // 862001 and above give the unknown name.
  if (f < 68001) return "VHF BI";
  if (f < 110001) return "FM";
  if (f < 230001) return "VHF BIII";
  if (f < 606001) return "UHF BIV";
  if (f < 862001) return "UHF BV";
  return Unknown();
}

}  // namespace cv::xr9

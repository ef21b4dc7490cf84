#include "DataLoggerCtl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "AtomicFile.h"
#include "Format.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Prompt.h"
#include "Registry.h"
#include "Serial.h"
#include "Text1252.h"
#include "Xr9Equip.h"
#include "Xr9Transfer.h"

namespace cv::xr9 {

namespace {

namespace m = cv::msg::xr9dl;

QString Local(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }
std::string Local(const QString& s) { return s.toLocal8Bit().toStdString(); }

}  // namespace

DataLoggerCtl::DataLoggerCtl(TXR9Equip& e, LogSink dlMemo)
    : equip(e), store(DataLogSinks{&PrompterInForce(), dlMemo, [this] { ResetList(); }}), dlMemo_(std::move(dlMemo)) {
  ResetList();
}

void DataLoggerCtl::Box(int textId, int captionId) const { Box(Msg(textId), captionId); }

void DataLoggerCtl::Box(const std::string& text, int captionId) const {
  const MsgIcon icon = captionId == m::WarningCaption ? MsgIcon::Warning : MsgIcon::Error;
  ShowBox(PrompterInForce(), text, Msg(captionId), icon);
}

void DataLoggerCtl::AddReportNotice(const std::string& text) {
  if (std::find(reportNotices.begin(), reportNotices.end(), text) == reportNotices.end()) reportNotices.push_back(text);
}

void DataLoggerCtl::LogLine(const std::string& line) const {
  if (dlMemo_) dlMemo_(line);
}

void DataLoggerCtl::HostLog(const std::string& line) const { equip.Log(line); }

bool DataLoggerCtl::HasPort() const { return equip.port != nullptr; }

// ---------------------------------------------------------------------------------------------
// Settings and registry

bool DataLoggerCtl::LoadSettings() {
  ResetList();
  store.FreeAllDataLogFiles();
  ini = HostIni();
  if (ini.LoadFailed()) {
    Box(m::IniFailed, m::ErrorCaption);
    return false;
  }
  settings.Read(ini);
  generatingKind = -1;
  const DataLoggerRegistry reg = ReadRegistry();
  chosenKind = reg.kind;
  reportsEnabled = reg.enabled;
  folder = reg.folder.empty() ? equip.GetStartDir() : reg.folder;
  return true;
}

DataLoggerRegistry DataLoggerCtl::ReadRegistry() {
  DataLoggerRegistry values;
  const auto key = RegKey::Open(kDataLoggerRegKey, false);
  if (!key) return values;
  std::string folder;
  if (key->ReadString("ReceivingFolder1", folder) == RegRead::Ok) values.folder = folder;
  int32_t kind = -1;
  if (key->ReadInteger("DefaultReport", kind) == RegRead::Ok) values.kind = kind;
  bool enabled = false;
  if (key->ReadBool("EnabledReport", enabled) == RegRead::Ok) values.enabled = enabled;
  return values;
}

bool DataLoggerCtl::WriteRegistry(const DataLoggerRegistry& values) {
  auto key = RegKey::Open(kDataLoggerRegKey, true);
  const bool ok = key && key->WriteString("ReceivingFolder1", values.folder) &&
                  key->WriteInteger("DefaultReport", values.kind) && key->WriteBool("EnabledReport", values.enabled);
  if (!ok) ShowBox(PrompterInForce(), Msg(m::RegistryFailed), Msg(m::CvToolsErrorCaption), MsgIcon::Error);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The file list

void DataLoggerCtl::ResetList() {
  entries_.fill(TDataLogListEntry{});
  ticked_.fill(false);
  itemCount_ = 0;
  if (listChanged) listChanged();
}

bool DataLoggerCtl::AddItem(const std::string& name, uint32_t size, uint8_t state, bool ticked) {
  if (itemCount_ >= DataLogSlots) return false;
  // A listed file keeps its name whole: the analyser is asked for it by that name.
  entries_[size_t(itemCount_)] =
      TDataLogListEntry{state == TDataLogListEntry::ListedOnly ? name : name.substr(0, DataLogNameMax), size, state};
  ticked_[size_t(itemCount_)] = ticked;
  ++itemCount_;
  return true;
}

bool DataLoggerCtl::SetTicked(int item, bool on) {
  if (item < 0 || item >= itemCount_) return false;
  if (!on && entries_[size_t(item)].state != TDataLogListEntry::ListedOnly) on = true;
  ticked_[size_t(item)] = on;
  return on;
}

void DataLoggerCtl::ListAll() {
  std::string unstored;
  for (int i = 0; i < itemCount_; ++i) {
    const TDataLogListEntry& e = entries_[size_t(i)];
    if (e.state == TDataLogListEntry::Received && !e.stored)
      unstored += (unstored.empty() ? "" : ", ") + TFileTransfer::ShownName(e.name);
  }
  if (!unstored.empty() &&
      !AskBoxYesNo(PrompterInForce(), Format(Msg(m::DropUnstoredQuestion).c_str(), unstored.c_str()),
                   Msg(m::WarningCaption), MsgIcon::Warning))
    return;
  TFileTransfer transfer(equip, dlMemo_);
  std::vector<InstrumentFileEntry> directory;
  if (!transfer.ListDataLogger(directory) && directory.empty()) {
    // Given up or the line lost, the transfer told why in the log: no box holds the tool that is
    // closing, nor follows the port's box.
    if (transfer.ListLost())
      Box(Msg(cv::msg::DlListNotCome) + "\n" + transfer.ListCut(), m::ErrorCaption);
    else if (!transfer.ToldFailure())
      Box(msg::xr9::DlNotDetected, m::ErrorCaption);
    return;
  }
  store.FreeAllDataLogFiles();
  ResetList();
  for (const InstrumentFileEntry& e : directory) AddItem(e.name, uint32_t(e.size), TDataLogListEntry::ListedOnly, false);
  if (listChanged) listChanged();
  if (!transfer.GarbledEntries().empty()) {
    std::string text = Msg(msg::xr9::ListGarbledBox);
    for (const std::string& line : transfer.GarbledEntries()) text += "\n" + line;
    Box(text, m::ErrorCaption);
  }
}

void DataLoggerCtl::ReceiveTicked() {
  bool any = false;
  for (int i = 0; i < itemCount_; ++i) any = any || ticked_[size_t(i)];
  if (!any) {
    Box(m::NoFileSelected, m::UserErrorCaption);
    return;
  }
  // Once the analyser has stopped answering, the files after the one it was sending would each
  // wait out the line's time-outs for nothing: they are named with it instead.
  std::string cut, missing;
  notReceived_.clear();
  for (int i = 0; i < itemCount_; ++i) {
    if (!ticked_[size_t(i)] || entries_[size_t(i)].state != TDataLogListEntry::ListedOnly) continue;
    if (cut.empty() && (ReceiveEntry(i) || !linkLost_)) continue;
    const std::string shown = TFileTransfer::ShownName(entries_[size_t(i)].name);
    if (cut.empty()) cut = shown;
    missing += (missing.empty() ? "" : ", ") + shown;
  }
  // Each file that did not come has its line already; one box names them all, with why.
  if (!notReceived_.empty()) Box(NotReceivedText(), m::ErrorCaption);
  if (cut.empty()) {
    LogLine(Msg(m::ReceptionFinished));
  } else if (equip.port && equip.port->GivenUp()) {
    // The person closed the tool while the analyser kept it waiting: the analyser was not found
    // silent, and no box holds the tool that is going.
    for (const std::string& line : {Format(Msg(cv::msg::GivenUpFilesNotCome).c_str(), missing.c_str()),
                                    Msg(cv::msg::CauseGivenUp)}) {
      LogLine(line);
      HostLog(line);
    }
  } else {
    const std::string line = Format(Msg(m::LinkLostLine).c_str(), missing.c_str());
    LogLine(line);
    HostLog(line);
    std::string text = Format(Msg(m::LinkLostBox).c_str(), cut.c_str(), missing.c_str());
    // Another device talking where the analyser was: what it sent is told besides (the wait told
    // the host log already).
    if (const std::string stray = equip.StrayCame(); !stray.empty()) {
      LogLine(stray);
      text += "\n" + stray;
    }
    Box(text, m::ErrorCaption);
  }
  if (listChanged) listChanged();
}

std::string DataLoggerCtl::NotReceivedText() const {
  if (notReceived_.empty()) return {};
  std::string text = Msg(msg::xr9::FilesNotReceived);
  for (const std::string& line : notReceived_) text += "\n" + line;
  return text;
}

bool DataLoggerCtl::ReceiveEntry(int item) {
  linkLost_ = false;
  if (!HasPort() || item < 0 || item >= itemCount_) return false;
  TDataLogListEntry& entry = entries_[size_t(item)];
  InstrumentFileEntry file;
  file.fileType = uint8_t(TFileTransfer::kDataLoggerType);
  file.size = int32_t(entry.size);
  file.name = entry.name;
  TFileTransfer transfer(equip, dlMemo_);
  // A large file takes its time on the line: the log says at its start what is coming (the
  // download's own progress paints it).
  // The name as the person reads it: a listed name may hold control bytes and NUL.
  const std::string shown = TFileTransfer::ShownName(entry.name);
  const std::string coming = Format(Msg(msg::xr9::ReceivingFile).c_str(), shown.c_str(), int64_t(entry.size));
  LogLine(coming);
  HostLog(coming);
  const DownloadResult got = transfer.Download(file, false);
  // A lost analyser is told by the caller, which knows what else did not come; any other file
  // that did not come is told by its name and why, and in one box at the end.
  linkLost_ = got.status == DownloadStatus::Lost;
  if (!got.why.empty()) {
    LogLine(got.why);
    HostLog(got.why);
    notReceived_.push_back(got.why);
  }
  if (got.status != DownloadStatus::Ok) return false;
  store.DecodeDataLogFile(got.data.data(), got.data.size(), shown.c_str());
  entry.state = TDataLogListEntry::Received;
  if (saveReceived && !folder.empty()) entry.stored = StoreReceived(entry.name, got.data);
  return true;
}

std::string DataLoggerCtl::SafeFileName(const std::string& listed) {
  std::string name = listed;
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  // A leading dot would hide the file (".", ".DL" and "..X" alike), and no name is empty.
  for (size_t i = 0; i < name.size() && name[i] == '.'; ++i) name[i] = '_';
  if (name.empty()) name = "_";
  return name;
}

std::string DataLoggerCtl::StoredFileName(const std::string& listed) {
  const std::string name = SafeFileName(listed);
  // A name the analyser lists with the extension already is stored as listed, not with a second.
  if (name.size() > 3) {
    const std::string tail = QString::fromLatin1(name.substr(name.size() - 3).c_str()).toUpper().toStdString();
    if (tail == ".DL") return name;
  }
  return name + ".DL";
}

bool DataLoggerCtl::StoreReceived(const std::string& name, const std::vector<uint8_t>& bytes) {
  const QDir dir(Local(folder));
  if (!dir.exists()) {
    Box(m::FolderMissing, m::ErrorCaption);
    return false;
  }
  // The listed name is the analyser's Windows-1252 text; the file system spells it its own way.
  const QString file = From1252(StoredFileName(name));
  const QString path = dir.filePath(file);
  const QString bak = dir.filePath(file.chopped(3) + ".BAK");
  bool keptAsBak = false;
  if (QFileInfo::exists(path)) {
    if (!AskBoxYesNo(PrompterInForce(), Format(Msg(m::OverwriteQuestion).c_str(), To1252(path).c_str()), Msg(m::WarningCaption),
                     MsgIcon::Warning))
      return false;
    // The old file keeps a copy beside itself, replacing an older copy; without it nothing is stored.
    if (QFileInfo::exists(bak)) QFile::remove(bak);
    if (!QFile::rename(path, bak)) {
      Box(Format(Msg(m::BakFailed).c_str(), To1252(path).c_str(), To1252(bak).c_str()), m::ErrorCaption);
      return false;
    }
    keptAsBak = true;
  }
  // Saved as every other file of the program is, so the mode follows the user's umask.
  const QByteArray fsPath = QFile::encodeName(path);
  const SaveResult saved =
      WriteFileAtomically(std::string(fsPath.constData(), size_t(fsPath.size())), std::string(bytes.begin(), bytes.end()));
  // A store that failed leaves the old file under its own name, not only as the copy.
  if (saved != SaveResult::Saved && keptAsBak) QFile::rename(bak, path);
  switch (saved) {
    case SaveResult::Saved: break;
    case SaveResult::NotCreated: Box(m::CantCreateBinary, m::ErrorCaption); return false;
    case SaveResult::NotWritten: Box(m::ShortWrite, m::PossibleErrorCaption); return false;
  }
  return true;
}

void DataLoggerCtl::LoadFiles(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    QFile f(Local(p));
    if (!f.open(QIODevice::ReadOnly)) {
      Box(m::CantOpenFile, m::ErrorCaption);
      break;
    }
    // The name goes to the list, the memo and the boxes, which all take Windows-1252 text.
    const std::string name = LoggedFileName(Local(f.fileName()));
    if (f.size() > kReceiveBufferBytes) {
      Box(Format(Msg(m::FileTooLarge).c_str(), name.c_str()), m::ErrorCaption);
      continue;
    }
    const QByteArray bytes = f.read(kReceiveBufferBytes + 1);
    f.close();
    if (bytes.size() > kReceiveBufferBytes) {
      Box(Format(Msg(m::FileTooLarge).c_str(), name.c_str()), m::ErrorCaption);
      continue;
    }
    if (store.DecodeDataLogFile(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), name.c_str()) < 0)
      continue;
    AddItem(name, 1, TDataLogListEntry::LoadedFromDisk, true);
  }
  if (listChanged) listChanged();
}

// ---------------------------------------------------------------------------------------------
// Report choice

bool DataLoggerCtl::SelectReportItem(int item) {
  if (item < 0 || size_t(item) >= settings.kindTexts.size()) return false;
  const auto kind = ParseReportKind(settings.kindTexts[size_t(item)]);
  if (!kind) {
    Box(Format(Msg(m::KindNotNumber).c_str(), settings.kindTexts[size_t(item)].c_str()), m::ErrorCaption);
    return false;
  }
  chosenKind = *kind;
  return true;
}

DataLoggerCtl::Find DataLoggerCtl::FindReportItem(int kind, int& index) const {
  index = 0;
  for (size_t i = 0; i < settings.kindTexts.size(); ++i) {
    const auto k = ParseReportKind(settings.kindTexts[i]);
    if (!k) {
      Box(Format(Msg(m::KindNotNumber).c_str(), settings.kindTexts[i].c_str()), m::ErrorCaption);
      return Find::Failed;
    }
    if (*k == kind) {
      index = int(i);
      return Find::Found;
    }
  }
  return Find::NotFound;
}

int DataLoggerCtl::EnableReports(bool on) {
  reportsEnabled = on;
  if (!on) return -1;
  int index = 0;
  Find f = chosenKind < 0 ? Find::NotFound : FindReportItem(chosenKind, index);
  if (f == Find::Failed) return -1;
  if (f == Find::Found) return index;
  chosenKind = 5;
  f = FindReportItem(5, index);
  if (f == Find::Failed) return -1;
  if (f == Find::Found) return index;
  return settings.reportNames.empty() ? -1 : 0;
}

std::string DataLoggerCtl::ReportTitle() const {
  if (!reportsEnabled || chosenKind < 0) return {};
  int index = 0;
  Find f = FindReportItem(chosenKind, index);
  if (f == Find::NotFound) f = FindReportItem(5, index);
  return f == Find::Found ? settings.ShownReportName(size_t(index)) : std::string();
}

int DataLoggerCtl::SelectedMeasIndex(int slot, int channel) const {
  const int kind = CurrentReportKind();
  if (kind == 3) return skySheet ? skySheet->SelectedMeasIndex(slot, channel) : 0;
  if (!sheet || kind < 0 || kind > 7) return 0;
  return sheet->SelectedMeasIndex(slot, channel);
}

CsvContext DataLoggerCtl::MakeCsvContext() const {
  CsvContext ctx;
  ctx.decimalSeparator = equip.decimalSeparator;
  ctx.listSeparator = equip.listSeparator;
  char date[64] = {};
  ctx.date = equip.DateString(date);
  ctx.dlMemo = dlMemo_;
  ctx.selectedMeas = [this](int slot, int channel) { return SelectedMeasIndex(slot, channel); };
  return ctx;
}

}  // namespace cv::xr9

// The main window's equipment box and tool buttons: detection, selection, loading the plug-in and
// handing the tool buttons to it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "AppServices.h"
#include "ControlsOff.h"
#include "Detection.h"
#include "Equip.h"
#include "Format.h"
#include "Mainform.h"
#include "Messages.h"
#include "MsgIds.h"
#include "PressGate.h"
#include "ReaderNews.h"
#include "ReaderPace.h"
#include "Selectdlg.h"
#include "Serial.h"
#include "Text1252.h"

namespace msg = cv::msg::detect;

namespace {

constexpr const char* kConfigFileName = "CvTools.cfg";

// The main window's menu items off for a run, and the controls it is handed (Hold); each gets back
// its own state after.
// `runs` (when given) counts the runs of a tool, the plug-in's or the host's own.
class ToolRunLock {
 public:
  ToolRunLock(int* runs, const std::vector<QAction*>& actions) : runs(runs) {
    if (runs) ++*runs;
    for (QAction* a : actions) {
      savedActions.emplace_back(a, a->isEnabled());
      a->setEnabled(false);
    }
  }
  ~ToolRunLock() {
    for (auto& [w, on] : savedWidgets)
      if (w) w->setEnabled(on);
    for (auto& [a, on] : savedActions)
      if (a) a->setEnabled(on);
    if (runs) --*runs;
  }
  ToolRunLock(const ToolRunLock&) = delete;
  ToolRunLock& operator=(const ToolRunLock&) = delete;

  // Turns `w` off until the lock goes, when it gets back the state it had.
  void Hold(QWidget* w) {
    savedWidgets.emplace_back(w, w->isEnabled());
    w->setEnabled(false);
  }

 private:
  int* runs;
  std::vector<std::pair<QPointer<QWidget>, bool>> savedWidgets;
  std::vector<std::pair<QPointer<QAction>, bool>> savedActions;
};

// The search's share of its waits on the ports, and its pauses between two rates: the window
// paints and takes the close box, and Stop (the Select button during a search) acts there, so a
// search on a silent or talking port stops at once; no other input acts, then or after.
class SearchWait : public QObject, public TSerialWaitHook {
 public:
  SearchWait(TSerial& port, QWidget& stop, std::function<bool()> stopped)
      : port(port), stop(&stop), stopped(std::move(stopped)) {
    previous = port.waitHook;
    port.waitHook = this;
  }
  ~SearchWait() override { port.waitHook = previous; }
  SearchWait(const SearchWait&) = delete;
  SearchWait& operator=(const SearchWait&) = delete;

  bool Waiting(const std::string&, int64_t, int64_t) override {
    // The short slices a reader's calls ask for answer those calls; the window is served at its
    // usual pace.
    if (std::chrono::steady_clock::now() - lastServed < std::chrono::milliseconds(cv::kProgressSliceMs))
      Answered();
    else
      Serve();
    return !GivenUp();
  }
  void WaitEnded() override {}
  // A meter that answers at once is never waited on: during a run of quick answers the calls
  // posted to the program (a screen reader's, which the bus hands on as such) run as it answers,
  // its presses meeting the search's rule, while the person's input waits as before.
  void Answered() override {
    if (inside) return;
    inside = true;
    pace.AnswerPostedCalls(*this);
    inside = false;
  }
  // Stop ends every wait of the search at once.
  bool GivenUp() const override { return stopped(); }
  int SliceMs() const override { return pace.SliceMs(cv::kProgressSliceMs); }

  void Serve() {
    QCoreApplication* app = QCoreApplication::instance();
    if (inside || !app) return;
    inside = true;
    lastServed = std::chrono::steady_clock::now();
    app->installEventFilter(this);
    const cv::ReaderCallsCounted counted(pace);
    // The search's own seam: the filter lets only Stop act, and the main window is locked for
    // the search, so nothing else pressed here can start a tool or a second search. A screen
    // reader's reads, which come over a socket, are answered.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(this);
    inside = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A screen reader's press acts as a click would: Stop ends the search, at once as its click
    // does, and nothing else acts.
    if (event->type() == cv::AccessiblePress::kType) {
      auto* press = static_cast<cv::AccessiblePress*>(event);
      press->refused = true;
      if (watched == stop.data() && press->kind == cv::AccessiblePress::Kind::Action && !press->MovesFocusOnly())
        if (auto* button = qobject_cast<QAbstractButton*>(stop.data())) button->click();
      return true;
    }
    // Shortcuts would reach the menus' items past their buttons.
    if (event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride) return true;
    if (!event->isInputEvent()) return false;
    // The window hands its input on to the control under it (or the focused one), which decides.
    if (watched->isWindowType()) return false;
    return watched != stop.data();
  }

 private:
  TSerial& port;
  QPointer<QWidget> stop;
  std::function<bool()> stopped;
  TSerialWaitHook* previous = nullptr;
  bool inside = false;
  std::chrono::steady_clock::time_point lastServed{};
  cv::ReaderPace pace;
};

}  // namespace

void TMainForm::ConnectEquipmentHandlers() {
  connect(DetectBtn, &QPushButton::clicked, this, &TMainForm::DetectBtnClick);
  connect(SelectBtn, &QPushButton::clicked, this, &TMainForm::SelectBtnClick);
  struct Binding {
    QPushButton* button;
    QAction* item;
    void (TMainForm::*handler)();
  } bindings[] = {
      {EditChBtn, EditChMenu, &TMainForm::EditChBtnClick},    {EditMemBtn, EditMemMenu, &TMainForm::EditMemBtnClick},
      {DataLogBtn, DataLogMenu, &TMainForm::DataLogBtnClick}, {MonitorBtn, MonitorMenu, &TMainForm::MonitorBtnClick},
      {SpectrumBtn, SpectrumMenu, &TMainForm::SpectrumBtnClick}, {ConfigBtn, ConfigMenu, &TMainForm::ConfigBtnClick},
      {UpdateBtn, UpdateMenu, &TMainForm::UpdateBtnClick},    {IdentBtn, IdentMenu, &TMainForm::IdentBtnClick},
  };
  for (const Binding& b : bindings) {
    connect(b.button, &QPushButton::clicked, this, b.handler);
    connect(b.item, &QAction::triggered, this, b.handler);
  }
}

// ---------------------------------------------------------------------------------------------
// Configuration and detection

bool TMainForm::ReadConfigFile(const std::string& fileName) {
  std::string error;
  if (config.ReadConfigFile(fileName, error)) return true;
  AddLog(error);
  cv::ShowWarning(cv::MsgQ(msg::ConfigCaption), cv::From1252(error));
  return false;
}

void TMainForm::DetectBtnClick() {
  if (searchRunning_ || ToolRunning()) return;
  detecting = true;
  stopRequested = false;
  SelectBtn->setText(cv::MsgQ(msg::StopCaption));
  DetectBtn->setEnabled(false);

  std::string noMeterBox;  // what the search found on its ports that is no meter
  // A loaded plug-in still holds the port object that is about to be replaced.
  ReleaseEquipment(true);
  if (ReadConfigFile(kConfigFileName)) {
    port = new TSerial(1);
    found = false;
    foundPort = -1;
    LabelEquip->clear();
    LabelPort->clear();

    TDetection detection(config);
    // The search's steps stand in the status line as they come, so that a screen reader hears
    // where the search is while it waits on a port; the line is empty again once it has ended.
    detection.log = [this](const std::string& line) {
      AddLog(line);
      cv::ShowStatus(*StatusLine, cv::From1252(line));
    };
    detection.stopRequested = [this] { return stopRequested; };
    detection.warnBadFormat = [](const std::string& text) {
      cv::ShowWarning(cv::MsgQ(msg::ConfigCaption), cv::From1252(text));
    };
    bool ok = false;
    // Still searching while the lock below ends: a press held until then (Stop as the search
    // ended, a tool's menu item) acts as it would have during the search.
    searchRunning_ = true;
    {
      // The window is locked as while a tool runs: Stop alone acts, and what the person pressed
      // meanwhile falls on the locked window when the search ends.
      DisableTools();
      std::vector<QAction*> items = ItemsOffWhileRunning();
      items.insert(items.end(), {EditChMenu, EditMemMenu, DataLogMenu, SpectrumMenu, MonitorMenu, ConfigMenu,
                                 UpdateMenu, IdentMenu});
      const ToolRunLock locked(nullptr, items);
      const cv::ControlsOff off({EditChBtn, EditMemBtn, DataLogBtn, SpectrumBtn, MonitorBtn, ConfigBtn, UpdateBtn,
                                 IdentBtn, DetectBtn, ExitButton, EditButton, CSVButton, TermButton, HelpButton});
      {
        SearchWait wait(*port, *SelectBtn, [this] { return stopRequested; });
        detection.pump = [&wait] { wait.Serve(); };
        ok = detection.Search(*port);
      }
      detection.pump = nullptr;
      std::memcpy(modelName, detection.modelName, sizeof modelName);
      modelCode = detection.modelCode;
      version = detection.version;
      pluginName = detection.pluginName;
      if (ok) {
        found = true;
        foundPort = detection.foundPort;
        LabelEquip->setText(cv::From1252(modelName));
        LabelPort->setText(cv::From1252(port->name));
        // The search's tail: the plug-in is loaded and checks the meter (a CORVANE-3 its tuner)
        // under the same lock, Stop off too, since nothing stops it; what is pressed or clicked
        // meanwhile is dropped as during the search.
        SelectBtn->setText(cv::MsgQ(msg::SelectCaption));
        const cv::ControlsOff tail({SelectBtn});
        LoadEquipmentDll();
      }
    }
    searchRunning_ = false;
    cv::ShowStatus(*StatusLine, QString());

    if (ok) {
      SelectBtn->setEnabled(true);
      DetectBtn->setEnabled(true);
      UpdateTools();
    } else {
      delete port;
      port = nullptr;
      found = false;
      foundPort = -1;
      LabelEquip->clear();
      LabelPort->clear();
      SelectBtn->setEnabled(true);
      DetectBtn->setEnabled(true);
      AddLog(cv::Msg(msg::NoEquipmentFound));
      if (!detection.strayPorts.empty()) {
        std::string ports;
        for (const std::string& name : detection.strayPorts) ports += (ports.empty() ? "" : ", ") + name;
        const std::string text = cv::Format(cv::Msg(msg::StrayNoMeterFound), ports);
        AddLog(text);
        // A search the person stopped or left needs no box to end it.
        if (!stopRequested) noMeterBox = text;
      }
    }
  } else {
    // The instrument found before is no longer bound: its name and port go with it.
    found = false;
    foundPort = -1;
    LabelEquip->clear();
    LabelPort->clear();
    SelectBtn->setEnabled(true);
    DetectBtn->setEnabled(true);
  }
  SelectBtn->setText(cv::MsgQ(msg::SelectCaption));
  detecting = false;
  // Told once the window is out of its search (Select no longer reads Stop).
  if (!noMeterBox.empty()) cv::ShowWarning(cv::MsgQ(msg::ConfigCaption), cv::From1252(noMeterBox));
}

void TMainForm::SelectBtnClick() {
  if (searchRunning_) {
    stopRequested = true;
    detecting = false;
    SelectBtn->setText(cv::MsgQ(msg::SelectCaption));
    // Usable again only once the search loop has ended (DetectBtnClick enables it).
    SelectBtn->setEnabled(false);
    return;
  }
  if (ToolRunning()) return;
  SelectBtn->setEnabled(false);
  DetectBtn->setEnabled(false);
  QDir::setCurrent(QString::fromLocal8Bit(startDir.c_str()));
  bool accepted = false;
  {
    TSelectEquipmentDlg dialog(this);
    if (dialog.ConfigRead()) accepted = dialog.exec() == QDialog::Accepted;
  }
  SelectBtn->setEnabled(true);
  DetectBtn->setEnabled(true);
  if (!accepted) return;
  ReleaseEquipment(true);
  LabelEquip->setText(cv::From1252(pluginName));
  LabelPort->setText(cv::MsgQ(msg::NoConnection));
  LoadEquipmentDll();
}

// ---------------------------------------------------------------------------------------------
// Plug-in binding

bool TMainForm::LoadEquipmentDll() {
  // The plug-in's code is running under this call: it stays as it is.
  if (ToolRunning()) return false;
  FreeEquipmentDll();
  std::string error;
  TPluginLibrary::LoadResult result = library.Load(startDir, pluginName, error);
  if (result == TPluginLibrary::LoadResult::NotFound) {
    std::string text = cv::Format(cv::Msg(msg::UnableToFind), pluginName);
    AddLog(text);
    if (!error.empty()) AddLog(error);  // the loader's own reason (a missing symbol, a bad file)
    cv::ShowError(cv::MsgQ(msg::ConfigCaption), cv::From1252(text));
    return false;
  }
  AddLog(cv::Msg(msg::LoadingLibrary));
  if (result == TPluginLibrary::LoadResult::NoEntry) {
    std::string text = cv::Format(cv::Msg(msg::UnableToExecute), pluginName);
    AddLog(text);
    cv::ShowError(cv::MsgQ(msg::ConfigCaption), cv::From1252(text));
    return false;  // the library stays loaded until the next unload
  }
  equipment = library.runMain(static_cast<QApplication*>(QCoreApplication::instance()), port);
  return true;
}

void TMainForm::FreeEquipmentDll() {
  if (!library.IsLoaded() || ToolRunning()) return;
  if (library.freeEquip) library.freeEquip();
  equipment = nullptr;
  AddLog(cv::Msg(msg::FreeingLibrary));
  library.Unload();
}

void TMainForm::ReleaseEquipment(bool logFreeing) {
  if (ToolRunning()) return;
  if (library.IsLoaded() && library.freeEquip) library.freeEquip();
  equipment = nullptr;
  if (port) {
    port->Close();
    delete port;
    port = nullptr;
  }
  if (library.IsLoaded()) {
    // Unloading here, before the application object goes, keeps the plug-in's code mapped for
    // as long as anything of it can run.
    if (logFreeing) AddLog(cv::Msg(msg::FreeingLibrary));
    library.Unload();
  }
}

// ---------------------------------------------------------------------------------------------
// Tools

void TMainForm::UpdateTools() {
  struct Row {
    QPushButton* button;
    QAction* item;
    bool (TEquip::*has)();
  } rows[] = {
      {EditChBtn, EditChMenu, &TEquip::HasChannelEditor}, {EditMemBtn, EditMemMenu, &TEquip::HasMemoryEditor},
      {DataLogBtn, DataLogMenu, &TEquip::HasDataLogger},  {MonitorBtn, MonitorMenu, &TEquip::HasMonitor},
      {SpectrumBtn, SpectrumMenu, &TEquip::HasSpectrum},  {ConfigBtn, ConfigMenu, &TEquip::HasConfiguration},
      {UpdateBtn, UpdateMenu, &TEquip::HasUpdateFirmware},
  };
  for (const Row& r : rows) {
    bool on = equipment && !ToolRunning() && (equipment->*r.has)();
    r.button->setEnabled(on);
    r.item->setEnabled(on);
  }
  IdentBtn->setEnabled(false);
  IdentMenu->setEnabled(false);
}

std::vector<QWidget*> TMainForm::ToolButtons() const {
  return {EditChBtn, EditMemBtn, DataLogBtn, SpectrumBtn, MonitorBtn, ConfigBtn, UpdateBtn, IdentBtn};
}

void TMainForm::DisableTools() {
  cv::TurnOffFocusedLast(ToolButtons(), [](QWidget* b) { b->setEnabled(false); });
  for (QAction* a : {EditChMenu, EditMemMenu, DataLogMenu, SpectrumMenu, MonitorMenu, ConfigMenu, UpdateMenu})
    a->setEnabled(false);
}

void TMainForm::RunTool(int statusId, bool (TEquip::*launch)(), bool restoreStartDir) {
  // One tool at a time: a second one would share the port and the plug-in with the first.
  if (!equipment || ToolRunning() || searchRunning_) return;
  cv::ShowStatus(*StatusLine, cv::MsgQ(statusId));
  RunOneTool([this, launch] { (equipment->*launch)(); });
  if (restoreStartDir) QDir::setCurrent(QString::fromLocal8Bit(startDir.c_str()));
  cv::ShowStatus(*StatusLine, QString());
}

void TMainForm::RunOneTool(const std::function<void()>& run) {
  const std::vector<QWidget*> tools = ToolButtons();
  std::vector<QWidget*> locked = tools;
  locked.insert(locked.end(), {DetectBtn, SelectBtn, ExitButton, EditButton, CSVButton, TermButton, HelpButton});
  // The tool's button pressed (or the control the person was on) is off while the tool runs, so
  // the focus falls on the log zone; it goes back by the rule of every lock.
  cv::FocusBack focus(locked);
  {
    // Every other tool, the host's own among them, stays shut while this one is open: a modal
    // window does not hold back a screen reader's press, and two tools would share the port, the
    // plug-in and this window's stack. The tools' buttons (brought up to date after the run) and
    // the rest (given back as they were) go off in one pass, so that the focus moves once.
    ToolRunLock running(&toolRuns_, ItemsOffWhileRunning());
    cv::TurnOffFocusedLast(locked, [&](QWidget* w) {
      if (std::find(tools.begin(), tools.end(), w) != tools.end())
        w->setEnabled(false);
      else
        running.Hold(w);
    });
    DisableTools();  // their menu items
    focus.Fell();
    run();
  }
  // The buttons are brought up to date now rather than at the next idle moment, so that the
  // tool's button is on to take the focus back.
  UpdateTools();
  focus.Return();
}

std::vector<QAction*> TMainForm::ItemsOffWhileRunning() const {
  return {File1->menuAction(),     Tools1->menuAction(), Language1->menuAction(), Help1->menuAction(),
          FileExitItem,            FileEditor,           FileCSV,                 FileTerminal,
          LanguageItems[0],        LanguageItems[1],     LanguageItems[2],        LanguageItems[3],
          LanguageItems[4],        HelpContentsItem,     HelpSearchItem,          HelpHowToUseItem,
          HelpAboutItem};
}

void TMainForm::EditChBtnClick() { RunTool(msg::ChannelEditorStatus, &TEquip::RunChannelEditor, true); }
void TMainForm::EditMemBtnClick() { RunTool(msg::MemoryEditorStatus, &TEquip::RunMemoryEditor, true); }
void TMainForm::DataLogBtnClick() { RunTool(msg::DataLoggerStatus, &TEquip::RunDataLogger, true); }
void TMainForm::MonitorBtnClick() { RunTool(msg::MonitorStatus, &TEquip::RunMonitor, false); }
void TMainForm::SpectrumBtnClick() { RunTool(msg::SpectrumStatus, &TEquip::RunSpectrum, true); }
void TMainForm::ConfigBtnClick() { RunTool(msg::ConfigurationStatus, &TEquip::RunConfiguration, false); }
void TMainForm::UpdateBtnClick() { RunTool(msg::UpdateFirmwareStatus, &TEquip::RunUpdateFirmware, true); }
void TMainForm::IdentBtnClick() { RunTool(msg::IdentifierStatus, &TEquip::RunChannelIdentifier, false); }

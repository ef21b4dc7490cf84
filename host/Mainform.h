#pragma once
// The main window of CvTools: the equipment box (Detect, Select), the eight tool buttons of the
// loaded plug-in, the host's own tools, the log memo and its copy in CvTools.log.
#include <QMainWindow>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogFile.h"
#include "ModelConfig.h"
#include "PluginLibrary.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class TEquip;
class TLogoImage;
class TSerial;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kVersion = "1.33";
  static constexpr const char* kLogFileName = "CvTools.log";
  // The log zone holds the session's last lines, the log file all of them: a long run (a meter
  // answering out of step for hours) would otherwise keep every line in memory. Past the bound by
  // the slack, the oldest lines go at once and a first line says how many are left out.
  static constexpr int kZoneLines = 2000;
  static constexpr int kZoneSlack = 500;

  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // ---- Form controls (object names are the control names) -------------------------------
  QToolButton* ExitButton;
  QToolButton* EditButton;
  QToolButton* CSVButton;
  QToolButton* TermButton;
  QToolButton* HelpButton;
  TLogoImage* Image1;
  QGroupBox* EquipmentBox;
  QPushButton* SelectBtn;
  QPushButton* DetectBtn;
  QLabel* LabelEquip;
  QLabel* PortCaption;
  QLabel* LabelPort;
  QPlainTextEdit* LogMemo;
  QPushButton* EditChBtn;
  QPushButton* EditMemBtn;
  QPushButton* DataLogBtn;
  QPushButton* SpectrumBtn;
  QPushButton* MonitorBtn;
  QPushButton* ConfigBtn;
  QPushButton* UpdateBtn;
  QPushButton* IdentBtn;
  QStatusBar* StatusLine;
  QTimer* TimerMain;

  QMenu* File1;
  QAction* FileEditor;
  QAction* FileCSV;
  QAction* FileTerminal;
  QAction* FileExitItem;
  QMenu* Tools1;
  QAction* EditChMenu;
  QAction* EditMemMenu;
  QAction* DataLogMenu;
  QAction* SpectrumMenu;
  QAction* MonitorMenu;
  QAction* ConfigMenu;
  QAction* UpdateMenu;
  QAction* IdentMenu;
  QMenu* Language1;
  QActionGroup* LanguageGroup;
  QAction* LanguageItems[5];  // tags 0 to 4: English, Español, Català, Deutsch, Français
  QMenu* Help1;
  QAction* HelpContentsItem;
  QAction* HelpSearchItem;
  QAction* HelpHowToUseItem;
  QAction* HelpAboutItem;

  // ---- Main window state ------------------------------------------------------------------
  int ticks = 0;               // TimerMain ticks since start
  std::string startDir;        // current directory when the window was built
  cv::LogFileWriter logFile;   // CvTools.log, open for the whole run (or not at all)
  std::string logPath;         // where it is written: the start directory, or the private folder
  int languageIndex = 0;
  std::map<int, std::string> portPaths;  // [Ports] of the INI file: port number -> device
  bool pdfRegistrationDue = false;       // the PDF add-on was found unregistered at this start

  // ---- Detection and plug-in binding (MainformEquip.cpp) ----------------------------------
  TModelConfig config;          // CvTools.cfg as last read: models, libraries, codes, options, bauds
  char modelName[32] = {};      // identified model, upper-case
  int32_t modelCode = -1;
  float version = 0.0f;
  std::string pluginName;       // library of the identified or selected model
  bool found = false;
  int32_t foundPort = -1;
  bool detecting = false;
  bool stopRequested = false;
  TSerial* port = nullptr;      // owned; lent to the plug-in
  TPluginLibrary library;
  TEquip* equipment = nullptr;  // owned by the plug-in

  // Reads the configuration file (a bare name: the current directory); a file that cannot be
  // read is logged and shown, and false.
  bool ReadConfigFile(const std::string& fileName);
  bool LoadEquipmentDll();
  void FreeEquipmentDll();
  void SetDllName(const std::string& name) { pluginName = name; }
  void DisableTools();
  // The buttons of the plug-in's tools, which DisableTools turns off.
  std::vector<QWidget*> ToolButtons() const;
  // True while a detection's search loop runs (also after Stop, until the loop has ended).
  bool SearchRunning() const { return searchRunning_; }
  // True while a tool runs, the plug-in's (its launcher has not returned: its code is on the
  // stack, so nothing frees or reloads the library) or the host's own (editor, CSV viewer,
  // terminal): Detect, Select, the language items, Exit and every other tool are off and refuse
  // until it has returned.
  bool ToolRunning() const { return toolRuns_ > 0; }

  // ---- Log ----------------------------------------------------------------------------------
  // Adds a line (Windows-1252 bytes; a line break in it makes several memo lines) to LogMemo.
  // Plug-ins append to LogMemo directly: the log file copy follows the memo, not this call.
  void AddLog(const std::string& line);

  // ---- Language and logo ---------------------------------------------------------------------
  void DetectLanguage();
  void SelectLanguage(int index);
  void LoadCustomLogo(TLogoImage* image);
  // Sets every caption, menu text and status tip from the message table in force.
  void ApplyTexts();
  // Sends LanguageChange to every open form, each of which re-reads its texts.
  static void RetranslateOpenForms();
  // After a language change: loads a loaded plug-in again so that it follows the new language.
  void ReloadPluginForLanguage();
  std::set<int> missingLanguages;  // languages whose module was found missing in this run

  // ---- Tools --------------------------------------------------------------------------------
  void UpdateTools();  // the idle handler: keeps the tool buttons and menu items current
  void RegisterPdfAddOn();

  // Interval of TimerMain; tests shorten it so the start-up wait (two ticks) takes no time.
  static void SetTimerIntervalForTests(int ms);

 public slots:
  void LogMemoChange();
  void TimerMainTimer();
  void ShowHint(const QString& hint);
  void FileExit();
  void EditButtonClick();
  void CSVButtonClick();
  void TermButtonClick();
  void ChangeLangClick();
  void HelpContents();
  void HelpSearch();
  void HelpHowToUse();
  void HelpAbout();
  void DetectBtnClick();
  void SelectBtnClick();
  void EditChBtnClick();
  void EditMemBtnClick();
  void DataLogBtnClick();
  void MonitorBtnClick();
  void SpectrumBtnClick();
  void ConfigBtnClick();
  void UpdateBtnClick();
  void IdentBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void FormShow();
  void FormClose();
  void InstallAppHandlers();
  void PressDefaultButton();
  void ShowHelp(int command);

  void ConnectEquipmentHandlers();
  // The plug-in's equipment object, then the port object, then the library: the plug-in never
  // outlives the port it borrowed, and its code stays loaded while it runs.
  void ReleaseEquipment(bool logFreeing);
  // Runs a tool opened by its button or its menu item; the focus goes back as a lock gives it.
  void RunTool(int statusId, bool (TEquip::*launch)(), bool restoreStartDir);
  // Runs one tool, the plug-in's or the host's own, with every other tool off and refusing.
  void RunOneTool(const std::function<void()>& run);
  // The menus and menu items that are off while a tool or a search runs, whatever their tools
  // offer (the tools' own items follow the equipment): a menu opened over a run would open inside
  // one of its waits.
  std::vector<QAction*> ItemsOffWhileRunning() const;
  // A tool or a search runs: the items above refuse if reached all the same.
  bool Running() const { return ToolRunning() || searchRunning_; }

  bool searchRunning_ = false;
  int toolRuns_ = 0;
  int loggedLines_ = 0;  // memo lines already copied to the log file
  std::string privateLog_;  // the log file's path when it went to the private folder
  int zoneLeftOut_ = 0;
  bool trimmingZone_ = false;
  // Opens CvTools.log in the start directory, else in the private folder, and says so.
  void OpenLogFile();
  void TrimLogZone();
  // A log written in the private folder (which goes when the program ends) is kept in the home folder.
  void KeepPrivateLog();
  static int timerIntervalMs_;
};

// The main window of the running program (set while one exists).
extern TMainForm* MainForm;

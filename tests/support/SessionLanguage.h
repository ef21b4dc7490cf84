#pragma once
// A session in a language as a person who chose it gets it: no [Intl] settings in the host INI
// file and no CV_SDECIMAL, so the language gives the decimal mark, and the module of `module`
// (the TV MIRELTO's "XR9Tools") loaded. English comes back, with its separators, at the end of
// the scope.
#include <QTemporaryDir>
#include <QtGlobal>
#include <string>

#include "IniFile.h"
#include "Messages.h"
#include "Separators.h"

class SessionLanguage {
 public:
  SessionLanguage(const char* code, const char* module) {
    cv::SetHostIniPath(settings_.filePath("CvTools.INI").toStdString());
    qunsetenv("CV_SDECIMAL");
    cv::SetLanguageInForce(code);
    cv::ReloadSeparators();
    loaded_ = module == nullptr || cv::LoadLanguageTable(std::string(CV_BIN_DIR "/") + module + "." + code);
  }
  ~SessionLanguage() {
    cv::ResetLanguageTable();
    cv::SetLanguageInForce("eng");
    cv::SetHostIniPath("");
    cv::ReloadSeparators();
  }
  SessionLanguage(const SessionLanguage&) = delete;
  SessionLanguage& operator=(const SessionLanguage&) = delete;
  bool Loaded() const { return loaded_; }

 private:
  QTemporaryDir settings_;
  bool loaded_ = false;
};

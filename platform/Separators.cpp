/*
 * Works out the decimal, list and shown separators and keeps them in one cache keyed by the
 * program's language, so a language change brings a fresh lookup while ReloadSeparators forces
 * one. Every accessor goes through LocaleSeparators, and the text helpers swap only a mark that
 * stands between two digits.
 */
#include "Separators.h"

#include <QCoreApplication>
#include <QLocale>
#include <utility>
#include <QVariant>
#include <cctype>
#include <optional>

#include "IniFile.h"
#include "LanguageModule.h"

namespace cv {
namespace {

struct Cached {
  QString language;
  Separators separators;
};

std::optional<Cached>& Cache() {
  static std::optional<Cached> cache;
  return cache;
}

// The module code of the program's language; empty for English.
QString ProgramLanguage() {
  const QCoreApplication* app = QCoreApplication::instance();
  const QString code = app ? app->property(kLanguageProperty).toString().toLower() : QString();
  // "eng" and no language set give the same key, so both share one cache entry.
  return code == QLatin1String("eng") ? QString() : code;
}

// The first byte of a non-empty setting.
bool Pick(const std::string& value, char& out) {
  if (value.empty()) return false;
  out = value[0];
  return true;
}

Separators LookUp(const QString& language) {
  Separators s;
  bool haveDecimal = false, haveList = false;
  IniFile ini = HostIni();
  haveDecimal = Pick(ini.ReadString("Intl", "sDecimal", ""), s.decimal);
  haveList = Pick(ini.ReadString("Intl", "sList", ""), s.list);
  if (!haveDecimal) haveDecimal = Pick(qEnvironmentVariable("CV_SDECIMAL").toStdString(), s.decimal);
  if (!haveList) haveList = Pick(qEnvironmentVariable("CV_SLIST").toStdString(), s.list);
  if (!haveDecimal && !language.isEmpty()) {
    // Every language of the program but English writes the decimal comma.
    s.decimal = ',';
    haveDecimal = true;
  }
  QLocale locale = QLocale::system();
  bool known = locale.language() != QLocale::C;
  if (!haveDecimal && known) {
    QString d = locale.decimalPoint();
    // A multi-character or non-ASCII locale mark cannot fit a char, so the decimal stays unset and
    // the shown mark falls back to '.'.
    if (d.size() == 1 && d[0].unicode() < 0x80) {
      s.decimal = static_cast<char>(d[0].unicode());
      haveDecimal = true;
    }
  }
  // English in the C locale with no settings keeps the defaults: decimal ',', list ';', shown '.'.
  s.shown = haveDecimal ? s.decimal : '.';
  if (!haveList && haveDecimal)
    s.list = s.decimal == ',' ? ';' : ',';
  return s;
}

}  // namespace

Separators LocaleSeparators() {
  const QString language = ProgramLanguage();
  if (!Cache() || Cache()->language != language) Cache() = Cached{language, LookUp(language)};
  return Cache()->separators;
}

char DecimalSeparator() { return LocaleSeparators().decimal; }
char ListSeparator() { return LocaleSeparators().list; }
char ShownDecimalSeparator() { return LocaleSeparators().shown; }

std::string ShownNumber(std::string text) { return ShownNumber(std::move(text), ShownDecimalSeparator()); }

namespace {
// Only a mark between two digits is a decimal mark ("6.50 (FM)" but not "std. B,G").
std::string Remarked(std::string text, char from, char to) {
  // First and last characters are never checked, so text under three characters comes back
  // unchanged; "6.50" with mark ',' becomes "6,50".
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == from && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1])))
      text[i] = to;
  return text;
}
}  // namespace

std::string ShownNumber(std::string text, char mark) { return Remarked(std::move(text), '.', mark); }
std::string ShownFromFile(std::string text, char fileMark) {
  return Remarked(std::move(text), fileMark, ShownDecimalSeparator());
}
void ReloadSeparators() { Cache().reset(); }

}  // namespace cv

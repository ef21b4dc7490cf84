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
    if (d.size() == 1 && d[0].unicode() < 0x80) {
      s.decimal = static_cast<char>(d[0].unicode());
      haveDecimal = true;
    }
  }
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

std::string ShownNumber(std::string text, char mark) {
  // Only a point between two digits is a decimal mark ("6.50 (FM)" but not "std. B,G").
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1])))
      text[i] = mark;
  return text;
}
void ReloadSeparators() { Cache().reset(); }

}  // namespace cv

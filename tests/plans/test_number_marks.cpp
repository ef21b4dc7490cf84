// The decimal mark of the numbers the tools show, over the tools' own formatting: one mark in a
// session, the program's language's.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "ChannelListEditor.h"
#include "IniFile.h"
#include "LoggerRecords.h"
#include "Messages.h"
#include "MonitorPoller.h"
#include "Separators.h"
#include "../memories/MemoryTestKit.h"

namespace {

PlanSlot OneChannelPlan() {
  PlanSlot p;
  CopyField(p.name, "EUROPE  ");
  p.band = 'T';
  p.empty = 0;
  p.channels.emplace();
  p.channels->push_back(TChan3::FromFrequency("C21", 471.25f, 8, 'T', "SY00"));
  return p;
}

}  // namespace

// Spanish, Catalan, German and French show the decimal comma in every tool whatever the system's
// locale; a setting of the user's is shown in every tool alike.
TEST(NumberMarks, EveryToolShowsTheOneMarkOfTheLanguage) {
  QTemporaryDir dir;
  cv::SetHostIniPath(dir.filePath("CvTools.INI").toStdString());  // no [Intl] settings
  qunsetenv("CV_SDECIMAL");
  qunsetenv("CV_SLIST");
  cv::ReloadSeparators();
  cv::logger::TLoggerMemory level;
  level.measure = 0;
  level.units = 0;
  const std::function<std::string()> tools[] = {
      [] { return cv::settings::LevelText("*LV=+1F4"); },
      [] { return cv::settings::FrequencyText(175.25f); },
      [] { return ChannelListEditor(OneChannelPlan()).ListLine(0); },
      [] {
        ChannelListEditor editor(OneChannelPlan());
        editor.Select(0);
        return editor.FrequencyText();
      },
      // A logged value as the sheet shows it; its CSV keeps the file's mark.
      [&] { return cv::ShownFromFile(cv::logger::ParseDataReply(level, "*DL=+1F4", ','), ','); },
      [] {
        memtest::Rig rig;  // its memory files with the comma
        rig.editor.current = memtest::DefaultRecords()[0];
        rig.editor.UpdateListEntry();
        return rig.editor.ListLine(0);
      },
  };
  // English with no setting shows the locale's mark, and the point in the "C" locale, whatever the
  // mark its files keep.
  const QString localeMark = QLocale::system().decimalPoint();
  const char english = QLocale::system().language() == QLocale::C || localeMark.size() != 1 ? '.' : localeMark[0].toLatin1();
  const struct Row {
    const char* code;
    const char* setting;  // CV_SDECIMAL, or nullptr
    char mark;
  } rows[] = {{"esp", nullptr, ','}, {"cat", nullptr, ','}, {"deu", nullptr, ','}, {"fra", nullptr, ','},
              {"esp", ".", '.'},     {"eng", ".", '.'},     {"eng", ",", ','},
              {"eng", nullptr, english}};
  for (const Row& r : rows) {
    cv::SetLanguageInForce(r.code);
    if (r.setting) qputenv("CV_SDECIMAL", r.setting);
    cv::ReloadSeparators();
    const char other = r.mark == ',' ? '.' : ',';
    for (size_t t = 0; t < std::size(tools); ++t) {
      const std::string text = tools[t]();
      EXPECT_NE(text.find(r.mark), std::string::npos) << r.code << " tool " << t << ": \"" << text << "\"";
      EXPECT_EQ(text.find(other), std::string::npos) << r.code << " tool " << t << ": \"" << text << "\"";
    }
    qunsetenv("CV_SDECIMAL");
  }
  cv::SetLanguageInForce("eng");
  cv::SetHostIniPath("");
  cv::ReloadSeparators();
}

// The TV MIRELTO data logger's own forms (the observations and information questions, both
// measurement sheets, the waiting window of a report), made as the plug-in makes them, in English
// and in each language module built beside the program: no access key is used twice in one form.
// A reader meets nothing nameless in them and no two buttons alike.
// The data logger and plan editor themselves, and the plan editor's receive dialog, are opened from
// the main window by tests/host/test_langforms.cpp; these need a downloaded file and a report run.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <memory>

#include "AccessKeys.h"
#include "AppServices.h"
#include "AskMultiInfoDlg.h"
#include "AskObsDlg.h"
#include "DataLoggerCtl.h"
#include "DataLoggerSheetDlg.h"
#include "DataLoggerSheetDlg_Sky.h"
#include "HostForm.h"
#include "Messages.h"
#include "NamelessNodes.h"
#include "SkySheetFake.h"
#include "StartDir.h"
#include "TempoMessageDlg.h"
#include "Xr9DlFixture.h"
#include "Xr9Equip.h"

using namespace cv::xr9;
namespace img = cvsim::xr9img;

namespace {

struct Forms {
  StartDir dir;
  cv::RecordingPrompter prompter;
  HostForm host;
  TXR9Equip equip{&host.form, nullptr};
  DataLoggerCtl ctl{equip, [](const std::string&) {}};
  std::array<std::string, 3> info;
  xr9test::SkySheetFake sky;

  Forms() {
    ctl.reportsEnabled = true;
    // A terrestrial file in slot 0 and a satellite one in slot 1.
    for (const auto& [name, type] : {std::pair{"TER.DL", 7}, std::pair{"SAT.DL", 5}}) {
      const auto image = img::DataLogFile(xr9test::DlGrid(3, 4, {0}, uint8_t(type)));
      EXPECT_GE(ctl.store.DecodeDataLogFile(image.data(), image.size(), name), 0);
    }
  }
  ~Forms() { ctl.skySheet = nullptr; }

  // Makes each form, shows it and hands it to `visit` with its key.
  void Each(const std::function<void(QWidget*, const char*)>& visit) {
    const auto Collect = [&](QWidget* form, const char* key) {
      form->show();
      visit(form, key);
    };
    {
      TDataLoggerAskObsDlg d(nullptr, equip);
      Collect(&d, "AskObs");
    }
    {
      TDataLogAskMultiInfoCvToolsDlg d(nullptr, equip, &info);
      d.FillFields();
      Collect(&d, "AskMultiInfo");
    }
    {
      TDataLogAskMultiInfoSkyDlg d(nullptr, equip, &sky);
      d.FillFields();
      Collect(&d, "AskMultiInfoSky");
    }
    {
      ctl.chosenKind = 5;
      TDataLoggerSheetDlg d(nullptr, ctl, equip);
      ASSERT_TRUE(d.Init());
      d.ShowFile(0);
      Collect(&d, "Sheet");
    }
    {
      ctl.chosenKind = 3;
      TDataLoggerSheetDlg_Sky d(nullptr, ctl, equip);
      ASSERT_TRUE(d.Init());
      ctl.skySheet = &d.Sheet();
      d.ShowTerFile(0);
      d.ShowSatFile(1);
      Collect(&d, "SkySheet");
      ctl.skySheet = nullptr;
    }
    {
      TTempoMessageDlg d(nullptr);
      Collect(&d, "TempoMessage");
    }
  }
};

TEST(Xr9LanguageKeys, NoAccessKeyTwiceInTheDataLoggersFormsInAnyLanguage) {
  int languages = 0;
  for (const char* code : {"eng", "esp", "cat", "deu", "fra"}) {
    SCOPED_TRACE(code);
    const std::string module = std::string(CV_BIN_DIR "/XR9Tools.") + code;
    if (std::string(code) != "eng") {
      if (!QFile::exists(QString::fromStdString(module))) continue;
      ASSERT_TRUE(cv::LoadLanguageTable(module));
      ++languages;
    }
    cvtest::Keys keys;
    {
      Forms forms;
      ASSERT_NO_FATAL_FAILURE(forms.Each([&](QWidget* form, const char* key) { cvtest::CollectKeys(form, key, keys); }));
    }
    cvtest::ExpectNoKeyTwice(keys, code);
    cv::ResetLanguageTable();
  }
  EXPECT_GT(languages, 0) << "no language module beside the program";
}

// A screen reader meets nothing nameless and no two buttons alike in these forms, their grids
// filled from a terrestrial and a satellite file.
TEST(Xr9ReadersNames, NoFormOfTheDataLoggersHasANamelessNodeOrButtonsThatReadAlike) {
  Forms forms;
  int met = 0;
  ASSERT_NO_FATAL_FAILURE(forms.Each([&](QWidget* form, const char* key) {
    ++met;
    SCOPED_TRACE(key);
    const QStringList nameless = cvtest::NamelessNodes(*form);
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join("; ").toStdString();
    const QStringList alike = cvtest::ButtonsReadAlike(*form);
    EXPECT_TRUE(alike.isEmpty()) << alike.join("; ").toStdString();
  }));
  EXPECT_EQ(met, 6);
}

}  // namespace

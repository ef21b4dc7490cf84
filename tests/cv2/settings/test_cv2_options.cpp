// The CORVANE-2 configuration dialog against the simulated meter: the DV-800's sixteen records
// without the rotary selector, the version in the fixed form (reply cut to 12 characters), and the
// saved report with the family's first line.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "Configdlg.h"
#include "Cv2Equip.h"
#include "Cv2Options.h"
#include "Cv2Sim.h"
#include "SaveLimits.h"
#include "SettingsDialogsSim.h"

namespace {

using cv::cv2::TCv2Equip;
using cvsim::Corvane2Profile;

class Cv2Options : public ConfigDlgOnSim<Cv2Sim, TCv2Equip> {
 protected:
  std::unique_ptr<QDialog> MakeDialog() override { return cv::cv2::MakeConfigurationDlg2(&host.form, equip.get()); }
};

// Against both ways the meter answers: its register reads as "*I2" and the digits, or in lower
// case with characters of its own after the digits.
using Cv2OptionsBothWays = BothWays<Cv2Options>;
INSTANTIATE_TEST_SUITE_P(Meters, Cv2OptionsBothWays, AnswerWays(), AnswerWayName);

TEST_P(Cv2OptionsBothWays, IdentityBoardsAndVersionWithoutTheRotarySelector) {
  Ask();
  EXPECT_EQ(dlg->windowTitle(), "Equipment configuration");
  EXPECT_EQ(dlg->MakeLabel->text(), GetParam() ? "CORVANE-2 v1.14 B01" : "CORVANE-2 v1.14");
  EXPECT_EQ(dlg->EquipLabel->text(), "TESSARY INSTRUMENTS");
  EXPECT_EQ(dlg->SerialLabel->text(), "CV2-0264");
  // The QAM board is fitted but its identifier ends in FF: left out.
  EXPECT_EQ(ListItems(dlg->OptionsListBox),
            (QStringList{"0100 TER TUNER (45-862)", "0101 SAT TUNER (900-2150)", "0203 MAINBOARD CV2 (REV C)",
                         "0501 QPSK (R2)", "0402 COFDM (2K/8K)"}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join('\n').toStdString();
  const std::vector<std::string> lines = Exchanged();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ((std::vector<std::string>(lines.begin(), lines.begin() + 3)),
            (std::vector<std::string>{"*7205&", "*?VE", "*?I20A01010010"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "*?I20A011BA002"), 1) << "the sixteenth record is asked";

  // No rotary control exists; its handlers, reached anyway, send nothing.
  for (const char* name : {"GroupBox1", "CWRadioButton", "CCWRadioButton", "ApplyBtn"})
    EXPECT_EQ(dlg->findChild<QWidget*>(name), nullptr) << name;
  dlg->CWRadioButtonClick();
  dlg->CCWRadioButtonClick();
  dlg->ApplyBtnClick();
  for (const std::string& l : Exchanged()) {
    EXPECT_NE(l.rfind("*?I20A01306", 0), 0u) << "the rotary byte is never asked";
    EXPECT_NE(l.rfind("*I20A01306", 0), 0u) << l;
    EXPECT_NE(l, "*AA");
  }
  for (QWidget* w : dlg->findChildren<QWidget*>()) {
    if (w->parentWidget() == dlg.get()) {
      EXPECT_TRUE(dlg->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  }
  Profile([](Corvane2Profile& p) { EXPECT_EQ(p.restarts, 0); });
}

// The reply is cut to 12 characters; "*VE" then gives a blank, 'v' and the reply from its fifth
// character on, whatever that holds, and a reply too short to have one reads nothing past its end.
TEST_F(Cv2Options, VersionReplyInTheFixedForm) {
  struct Case {
    const char* reply;
    QString model;
    QStringList log;
  } cases[] = {
      {"*VE 1.14", "CORVANE-2 v1.14", {}},
      {"*VE V1.14", "CORVANE-2 vV1.14", {}},
      {"*VE 123456789", "CORVANE-2 v12345678", {}},
      {"*VE 2.00 B01", "CORVANE-2 v2.00 B01", {}},
      {"*VE 1.14-0312", "CORVANE-2 v1.14-031", {}},
      {"*VE 2.5", "CORVANE-2 v2.5", {}},
      {"*VE", "CORVANE-2 v", {}},
      {"*VE ", "CORVANE-2 v", {}},
      {"*VEX", "CORVANE-2 v", {}},
      // Without the echo: no version is shown (the echo broken is asked again, then told).
      {"*ve 1.14", "CORVANE-2", {"Bad answer when asking for Version: ", "*ve 1.14"}},
      {"*XE 1.14 build 7", "CORVANE-2", {"Bad answer when asking for Version: ", "*XE 1.14 build 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Profile([&](Corvane2Profile& p) { p.fixedReplies["*?VE"] = c.reply; });
    host.Clear();
    Ask();
    EXPECT_EQ(dlg->MakeLabel->text(), c.model);
    EXPECT_EQ(dlg->EquipLabel->text(), "TESSARY INSTRUMENTS") << "only the model line carries the version";
    EXPECT_EQ(dlg->SerialLabel->text(), "CV2-0264");
    EXPECT_EQ(Log(), c.log);
  }
  Profile([](Corvane2Profile& p) {
    p.fixedReplies.clear();
    p.refused = {"*?VE"};
  });
  host.Clear();
  Ask();
  EXPECT_EQ(dlg->MakeLabel->text(), "CORVANE-2");
  EXPECT_EQ(Log(), QStringList{"Tx error when asking for Version"});
  EXPECT_EQ(ListItems(dlg->OptionsListBox).size(), 5) << "the reading goes on";
}

TEST_F(Cv2Options, RefusedAccessCodeClosesTheDialog) {
  Profile([](Corvane2Profile& p) { p.refused = {"*7205&"}; });
  Ask();
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_EQ(Log(), QStringList{"Error when going to protected mode"});
  EXPECT_EQ(Exchanged(), std::vector<std::string>(TSerial::kSendAgain + 1, "*7205&"));  // at every try
}

TEST_F(Cv2Options, SavedReportsMatchTheGoldenFiles) {
  for (const bool read : {true, false}) {
    SCOPED_TRACE(read ? "read" : "nothing read");
    const std::string bytes = SaveAgainstGolden("cv2", read ? "config2_options.log" : "config2_nothing_read.log", read);
    EXPECT_EQ(bytes.rfind("# File generated by CvTools \n#\n", 0), 0u) << bytes;
  }
}

// A save that fails at its write is reported and leaves the old report as it was.
TEST_F(Cv2Options, FailedSavesAreReportedAndKeepTheOldFile) {
  Ask();
  const std::string path = start.Path("old.log");
  dlg->chooseSaveFile = [&] { return QString::fromStdString(path); };
  cvtest::ExpectWholeOrOldFile(path, [&] {
    prompter.shown.clear();
    dlg->SaveBtn->click();
    if (prompter.shown.empty()) return true;
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Impossible to write to this file");
    return false;
  });
  prompter.shown.clear();
  dlg->chooseSaveFile = [&] { return QString::fromStdString(start.Path("missing/dir.log")); };
  dlg->SaveBtn->click();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Impossible to open this file");
  EXPECT_EQ(prompter.shown[0].caption, "Equipment configuration");
}

}  // namespace

#pragma once
// The MPEG-2 analyser of any family that has one, on its simulated meter, when an exchange fails:
// the meter refuses the line (NAK) or falls silent at it. Each row checks what the meter received
// and what the form shows: a typed command or query, Change, the status, a test flag's write and
// the flags' refresh each say which failure it was, and a flag the meter did not take shows what
// the meter holds. Base is the family's FamilySettingsSim; Dlg the family's analyser.
#include "Serial.h"
#include <algorithm>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mpegdialog.h"
#include "Simulator.h"

template <class Base, class Dlg>
class MpegFailureRig : public Base {
 protected:
  static constexpr const char* kNoAnswer = "No answer from the equipment";
  static constexpr const char* kRefused = "Refused by the equipment";

  struct Row {
    const char* what;
    std::string failPrefix;  // the line the meter refuses or falls silent at
    bool refuses;
    std::function<void(Dlg&)> before;  // the form as the person left it
    std::function<void(Dlg&)> act;
    std::vector<std::string> sent;
    std::function<void(Dlg&)> check;
  };

  std::unique_ptr<Dlg> NewDialog() { return std::make_unique<Dlg>(&this->host.form, this->equip.get()); }

  static void Type(Dlg& d, const QString& text) {
    d.EnviarComboBox->setEditText(text);
    d.EnviarBtn->click();
  }
  // A row's address and box state, set without writing.
  static void Row4(QCheckBox* box, QLineEdit* edit, const char* address, bool checked) {
    edit->setText(address);
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
  }
  void MeterFlag(const std::string& address, const char* value) {
    this->Profile([&](auto& p) { p.testFlags[address] = value; });
  }
  std::vector<QString> Boxes() const {
    std::vector<QString> texts;
    for (const auto& s : this->prompter.shown) texts.push_back(s.text);
    return texts;
  }

  void RunRows(const std::vector<Row>& rows) {
    // Every row ends on a refused or an unanswered line: the silent ones wait at the quick scale.
    this->QuickSilence();
    for (const Row& r : rows) {
      SCOPED_TRACE(r.what);
      std::unique_ptr<Dlg> dlg = NewDialog();
      if (r.before) r.before(*dlg);
      this->prompter.shown.clear();
      this->sim->ClearTraffic();
      this->sim->UpdateFaults([&](cvsim::Faults& f) {
        f.failPrefix = r.failPrefix;
        f.failAtLine = 1;
        f.failRefuses = r.refuses;
      });
      r.act(*dlg);
      this->Settle();
      this->sim->UpdateFaults([](cvsim::Faults& f) {
        f.silent = false;
        f.failAtLine = 0;
        f.failPrefix.clear();
      });
      // A refused line goes out at every try of the port.
      std::vector<std::string> sent = r.sent;
      if (r.refuses) {
        const auto at = std::find_if(sent.begin(), sent.end(),
                                     [&](const std::string& l) { return l.rfind(r.failPrefix, 0) == 0; });
        if (at != sent.end()) sent.insert(at, TSerial::kSendAgain, *at);
      }
      EXPECT_EQ(this->Sent(""), sent);
      r.check(*dlg);
      if (!r.refuses) {
        // The line is back in step for the next row.
        this->port.Close();
        ASSERT_NO_FATAL_FAILURE(this->SettleAndOpen());
        ASSERT_NO_FATAL_FAILURE(this->SettleAfterWakeLine());
      }
    }
  }

  void FailureRows() {
    const std::string flag = "00A0B0C0D";
    const std::vector<Row> rows = {
        {"a typed command refused", "*MPS", true, nullptr, [](Dlg& d) { Type(d, "*mps=0;1"); }, {"*MPS=0;1"},
         [](Dlg& d) {
           EXPECT_EQ(d.RespostaEdit->text(), kRefused);
           EXPECT_EQ(d.EnviarComboBox->currentText(), "*MPS=0;1");
         }},
        {"a typed command unanswered", "*MPS", false, nullptr, [](Dlg& d) { Type(d, "*mps=0;1"); }, {"*MPS=0;1"},
         [](Dlg& d) { EXPECT_EQ(d.RespostaEdit->text(), kNoAnswer); }},
        {"a typed command taken after one refused: the failure goes", "*MPS", true, nullptr,
         [](Dlg& d) {
           Type(d, "*mps=0;1");
           Type(d, "*mps=0;0");
         },
         {"*MPS=0;1", "*MPS=0;0"}, [](Dlg& d) { EXPECT_TRUE(d.RespostaEdit->text().isEmpty()) << d.RespostaEdit->text().toStdString(); }},
        {"a typed query refused", "*?VE", true, [](Dlg& d) { d.RespostaEdit->setText("*MPOLD"); },
         [](Dlg& d) { Type(d, "*?ve"); }, {"*?VE"}, [](Dlg& d) { EXPECT_EQ(d.RespostaEdit->text(), kRefused); }},
        {"the status refused", "*?MP", true, [](Dlg& d) { d.EstatMpegEdit->setText("x"); },
         [](Dlg& d) { d.EstatMpegBtn->click(); }, {"*?MP"},
         [](Dlg& d) { EXPECT_EQ(d.EstatMpegEdit->text(), QString("x ") + kRefused); }},
        {"Change refused", "*I2148", true, nullptr, [](Dlg& d) { d.SDTBtn->click(); }, {"*7205&", "*I2148FF"},
         [](Dlg& d) {
           EXPECT_EQ(d.TaulaLabel->text(), "Not changed: refused by the equipment");
           EXPECT_FALSE(d.SdtSelected);
         }},
        {"Change unanswered", "*I2148", false, nullptr, [](Dlg& d) { d.SDTBtn->click(); }, {"*7205&", "*I2148FF"},
         [](Dlg& d) {
           EXPECT_EQ(d.TaulaLabel->text(), "Not changed: no answer from the equipment");
           EXPECT_FALSE(d.SdtSelected);
         }},
        {"a flag ticked, the write refused: the tick shows the meter's", "*PT", true,
         [&](Dlg& d) {
           MeterFlag(flag, "0000");
           d.teiEdit->setText(QString::fromStdString(flag));
         },
         [](Dlg& d) { d.teiCheckBox->click(); }, {"*7205&", "*PT" + flag + "0001", "*?PT" + flag + "02"},
         [&](Dlg& d) {
           EXPECT_FALSE(d.teiCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{"Not accepted"});
         }},
        {"a flag unticked, the write refused: the meter still holds it", "*PT", true,
         [&](Dlg& d) {
           MeterFlag(flag, "0001");
           Row4(d.scCheckBox, d.scEdit, flag.c_str(), true);
         },
         [](Dlg& d) { d.scCheckBox->click(); }, {"*7205&", "*PT" + flag + "0000", "*?PT" + flag + "02"},
         [&](Dlg& d) {
           EXPECT_TRUE(d.scCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{"Not accepted"});
         }},
        {"a flag ticked, the write unanswered: the tick goes back, nothing more is asked", "*PT", false,
         [&](Dlg& d) { d.syncbEdit->setText(QString::fromStdString(flag)); },
         [](Dlg& d) { d.syncbCheckBox->click(); }, {"*7205&", "*PT" + flag + "0001"},
         [&](Dlg& d) {
           EXPECT_FALSE(d.syncbCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{kNoAnswer});
         }},
        // An address the analyser refuses sends nothing: the meter keeps what the box showed.
        {"a flag ticked with its address empty: nothing is sent and the tick goes back", "*PT", true, nullptr,
         [](Dlg& d) { d.syncbCheckBox->click(); }, {},
         [&](Dlg& d) {
           EXPECT_FALSE(d.syncbCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{"Bad address format"});
         }},
        {"a flag unticked with a short address: the meter still holds it", "*PT", true,
         [](Dlg& d) { Row4(d.teiCheckBox, d.teiEdit, "00A0B0C0", true); }, [](Dlg& d) { d.teiCheckBox->click(); },
         {},
         [&](Dlg& d) {
           EXPECT_TRUE(d.teiCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{"Bad address format"});
         }},
        {"the refresh's write-back unanswered: the tick shows what the meter was read as", "*PT", false,
         [&](Dlg& d) {
           MeterFlag(flag, "0001");
           Row4(d.tidCheckBox, d.tidEdit, flag.c_str(), true);
           Row4(d.scCheckBox, d.scEdit, flag.c_str(), false);
           Row4(d.teiCheckBox, d.teiEdit, flag.c_str(), true);
           Row4(d.syncbCheckBox, d.syncbEdit, flag.c_str(), true);
         },
         [](Dlg& d) { d.RefreshNoisedBtn->click(); },
         // The rows after it are not read from a meter that fell silent, and say so.
         {"*7205&", "*?PT" + flag + "02", "*?PT" + flag + "02", "*7205&", "*PT" + flag + "0001"},
         [&](Dlg& d) {
           EXPECT_TRUE(d.scCheckBox->isChecked());
           EXPECT_EQ(Boxes(), (std::vector<QString>{kNoAnswer, "Test flags not read: no answer from the equipment"}));
         }},
        {"the refresh's access code refused", "*7205&", true,
         [](Dlg& d) { Row4(d.tidCheckBox, d.tidEdit, "000000001", true); },
         [](Dlg& d) { d.RefreshNoisedBtn->click(); }, {"*7205&"},
         [&](Dlg& d) {
           EXPECT_TRUE(d.tidCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{"Test flags not read: refused by the equipment"});
         }},
        {"the refresh's access code unanswered", "*7205&", false,
         [](Dlg& d) { Row4(d.tidCheckBox, d.tidEdit, "000000001", true); },
         [](Dlg& d) { d.RefreshNoisedBtn->click(); }, {"*7205&"},
         [&](Dlg& d) {
           EXPECT_TRUE(d.tidCheckBox->isChecked());
           EXPECT_EQ(Boxes(), std::vector<QString>{"Test flags not read: no answer from the equipment"});
         }},
    };
    RunRows(rows);
  }
};

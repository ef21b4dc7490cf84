// The MPEG-2 analyser: its plain decoding, every handler against the simulated CORVANE-4 over a
// pseudo-terminal, and the update dialog's "MP" button around it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>

#include "PortBoxes.h"
#include "Cv4Equip.h"
#include "Cv4Sim.h"
#include "FamilySettingsSim.h"
#include "MeterWaitChecks.h"
#include "MpegFailureRows.h"
#include "MpegHeldPresses.h"
#include "Mpegdialog.h"
#include "PortMap.h"
#include "Updatedlg4.h"
#include "ShownMark.h"

namespace {

using cv::cv4::TMpegDlg;
using MpegSim = FamilySettingsSim<Cv4Sim, cv::cv4::TCv4Equip>;

QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

// Every character of `text` takes one width in the memo, so that a dump's columns line up
// whatever fonts the machine has.
void ExpectOneAdvance(const QPlainTextEdit* memo, const QString& text) {
  const QFontMetricsF fm(memo->font());
  // The reference width is that of the digit 0. The 0.01 tolerance absorbs the fractional rounding
  // QFontMetricsF can report for glyphs that are drawn alike.
  const qreal advance = fm.horizontalAdvance(QChar(u'0'));
  // Gathers each offending character once, so a failure lists the odd characters without repeats.
  // Newlines are skipped because they take no width in the memo.
  QString wider;
  for (QChar c : text)
    if (c != u'\n' && std::abs(fm.horizontalAdvance(c) - advance) > 0.01 && !wider.contains(c)) wider += c;
  // The message names the memo and the font family actually chosen, since the result depends on
  // the fonts installed on the machine running the test.
  EXPECT_TRUE(wider.isEmpty()) << memo->objectName().toStdString() << " in " << memo->font().family().toStdString()
                               << ": \"" << wider.toStdString() << "\" differ from the width of 0";
}

// HexToText reads `length` hex digits two at a time and writes two characters per pair, so the
// output is always `length` long. A printable pair becomes its character plus a space. Anything
// else (outside 32..125, not hex, or cut short by the end of the text) becomes ". ". For example
// "616" with length 4 gives "a " for 61, then ". " for the lone 6.
TEST(MpegText, HexToTextRendersPrintablePairsAndDotsTheRest) {
  struct Case {
    std::string hex;
    size_t length;
    std::string text;
  } cases[] = {
      {"41427A7D", 8, "A B z } "},
      {"1F207D7E", 8, ".   } . "},         // 31 and 126 are outside 32..125
      {"4G zz-1", 8, ". . . . "},          // not hexadecimal; the last position is past the text
      {"6162", 2, "a "},                   // only the given length
      {"616", 4, "a . "},                  // a pair cut by the text's end
      {"", 4, ". . "},
      {"4a4B", 4, "J K "},
  };
  // The hex text is streamed on failure so the failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(cv::cv4::HexToText(c.hex, c.length), c.text) << c.hex;
}

// ShowSelection turns a count of selected dump characters into bytes, two hex digits per byte. A
// half byte is shown as ".5" with the given separator, and a whole count has no fraction. The hex
// readout is the whole byte count with an "x" and at least three digits. For example 400
// characters give 200 bytes, which is "x0C8", and 8192 give 4096, which widens to "x1000". A count
// of 3 gives "1.5" and "x001", dropping the half.
TEST(MpegText, SelectionReadoutInHalvesAndHex) {
  struct Case {
    size_t n;
    char separator;
    const char* bytes;
    const char* hex;
  } cases[] = {{0, '.', "0", "x000"},  {3, '.', "1.5", "x001"},   {3, ',', "1,5", "x001"},
               {1, ',', "0,5", "x000"}, {400, ',', "200", "x0C8"}, {8192, '.', "4096", "x1000"}};
  for (const Case& c : cases) {
    // Each case is checked on both readouts, so a wrong separator and a wrong hex width show up
    // separately.
    const cv::cv4::SelectionReadout r = cv::cv4::ShowSelection(c.n, c.separator);
    EXPECT_EQ(r.bytes, c.bytes) << c.n;
    EXPECT_EQ(r.hex, c.hex) << c.n;
  }
}

// The table is read from the fourth character of the "*I2" reply. A hex digit of 8 or more means
// SDT and 0 to 7 mean NIT, which is the top bit of that digit. Replies that are empty, too short,
// or have a non-hex digit there ('G', '!') are never SDT.
TEST(MpegText, TableBitOfTheFourthCharacter) {
  for (char c : std::string("0123456789")) EXPECT_EQ(cv::cv4::TableIsSdt(std::string("*I2") + c + "F"), c >= '8') << c;
  // Lower-case digits go through UpperCommand first, so this line checks A to F only in their
  // upper-case form.
  for (char c : std::string("ABCDEFabcdef")) EXPECT_TRUE(cv::cv4::TableIsSdt(cv::cv4::UpperCommand(std::string("*I2") + c + "0"))) << c;
  // "*I2" is exactly three characters, so the fourth position is past the end and must read as not
  // SDT.
  for (const char* reply : {"", "*I2", "*I2G0", "*I2!0"}) EXPECT_FALSE(cv::cv4::TableIsSdt(reply)) << reply;
}

// AssembleDump takes, from each reply, `count` characters starting at `offset` (3 for "*DN", 7 for
// "*DNPxyz"). A reply too short for its piece contributes what it has and ends the dump, so later
// replies are ignored even when they are whole.
TEST(MpegText, ADumpEndsAtItsFirstShortPiece) {
  using cv::cv4::AssembleDump;
  // Worked case: "ABCD" from offset 3 of the first reply and "EF" from offset 7 of the second give
  // "ABCDEF".
  EXPECT_EQ(AssembleDump({"*DNABCD", "*DNPxyzEF"}, {{3, 4}, {7, 2}}), "ABCDEF");
  EXPECT_EQ(AssembleDump({"*DNAB", "*DNPxyzEF"}, {{3, 4}, {7, 2}}), "AB");
  // "*D" ends before offset 3, so it contributes nothing and the dump ends empty.
  EXPECT_EQ(AssembleDump({"*D", "*DNPxyzEF"}, {{3, 4}, {7, 2}}), "");
  EXPECT_EQ(AssembleDump({"*DNABCD", "*DNPxyzEFGH"}, {{3, 4}, {7, 2}}), "ABCDEF") << "a piece takes its count";
  // AppendStatus keeps at most 255 characters of the earlier text and of the reply's status from
  // its fourth character, joined by a space. Here 300 a's and 300 b's each come out as 255.
  EXPECT_EQ(cv::cv4::AppendStatus(std::string(300, 'a'), "*MP" + std::string(300, 'b')),
            std::string(255, 'a') + " " + std::string(255, 'b'));
  // A reply shorter than "*MP" adds only the separating space.
  EXPECT_EQ(cv::cv4::AppendStatus("x", "*M"), "x ");
}

// Every handler of both families' analysers that talks to the meter runs under the lock: a call on
// the line outside a TalkToMeter lambda is only in a function that nothing reaches but such a
// lambda (no connection, no timer, no call from elsewhere).
TEST(MpegSource, EveryExchangeRunsUnderTheLock) {
  // Both dialog sources are joined into one text, so a function defined in either file is judged
  // against calls from both.
  QString text;
  // The paths are relative to CV_TEST_SUPPORT_DIR, so the test reads the plugin sources as they
  // are in the tree at build time.
  for (const char* file : {"/../../plugins/cv4/mpeg/Mpegdialog.cpp", "/../../plugins/plenar/mpeg/Mpegdialogplen.cpp"}) {
    QFile f(QStringLiteral(CV_TEST_SUPPORT_DIR) + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    text += QString::fromUtf8(f.readAll());
  }
  // From `open` (an opening bracket) to its match.
  auto matching = [&text](qsizetype open) {
    // The closing character is chosen from the opening one: '(' pairs with ')' and anything else
    // is taken as '{' pairing with '}'. Depth counts only that kind of bracket.
    const QChar o = text[open], c = o == u'(' ? u')' : u'}';
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
      if (text[i] == o) ++depth;
      if (text[i] == c && --depth == 0) return i;
    }
    // With no match, the rest of the text counts as the body.
    return text.size() - 1;
  };
  QMap<QString, QString> outside;  // each function's body with its locked lambdas cut out
  // A definition is a line that starts without indentation and holds TMpegDlg::name( with no ';'
  // or '{' before its opening brace. Declarations and indented calls are therefore not taken as
  // bodies. The captured name is the function's.
  const QRegularExpression definition(R"(^\S[^\n;]*\bTMpegDlg::(\w+)\([^;{]*\{)", QRegularExpression::MultilineOption);
  for (auto it = definition.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // capturedEnd is one past the match, so this is the position of the body's '{'.
    const qsizetype open = m.capturedEnd() - 1;
    // The body runs from its '{' to the matching '}' inclusive.
    QString body = text.mid(open, matching(open) - open + 1);
    // Each pass cuts one TalkToMeter( ... ) call, lambda included, from the body by counting
    // parentheses from the call's own '('. The loop ends once no call remains, so whatever is left
    // is code that runs outside the lock.
    for (qsizetype at; (at = body.indexOf("TalkToMeter(")) >= 0;) {
      const qsizetype paren = at + QString("TalkToMeter").size();
      int depth = 0;
      qsizetype end = paren;
      for (; end < body.size(); ++end) {
        if (body[end] == u'(') ++depth;
        if (body[end] == u')' && --depth == 0) break;
      }
      // If the parentheses never close, end reaches the body's size and remove trims to the end of
      // the string.
      body.remove(at, end - at + 1);
    }
    // Bodies are appended under the name, so overloads and same-named functions from the two files
    // are judged together.
    outside[m.captured(1)] += body;
  }
  // Without any definitions found, the later checks would pass with nothing to check. These two
  // known handlers prove the regular expression matched.
  ASSERT_TRUE(outside.contains("GetPacketBtnClick") && outside.contains("SelectBtnClick"));
  // These analyzer calls are the ones treated as exchanges on the line. Any of them left in an
  // unlocked body marks that function as talking.
  const QRegularExpression onTheLine(
      R"(analyzer\.(PacketDump|SectionDump|ChangeTable|RefreshTable|Status|SendTyped|WriteDirect|WriteFlag|ReadFlag|)"
      R"(FlagAccess|ReadDab|SelectAudio|SerialTest)\()");
  // What talks outside a lock, directly or through a function that does.
  QSet<QString> talks;
  // Grows the set until a pass adds nothing. A function joins if its unlocked body calls the line
  // or calls a function already in the set. Example: if A calls B outside a lock and B calls
  // analyzer.Status( outside one, the first pass (in QMap key order) skips A and adds B, and the
  // second pass adds A.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
      if (talks.contains(it.key())) continue;
      bool t = it.value().contains(onTheLine);
      // The word boundary before the name keeps, for example, "MyFoo(" from counting as a call to
      // Foo.
      for (const QString& g : talks) t = t || it.value().contains(QRegularExpression("\\b" + g + "\\("));
      if (!t) continue;
      grew = true;
      talks.insert(it.key());
    }
  }
  // A function that talks without the lock is tolerated only if nothing reaches it but locked
  // code. It must not be connected through &TMpegDlg::name, and no other function may call it
  // outside a TalkToMeter lambda. A function calling itself is not counted.
  for (const QString& f : talks) {
    EXPECT_FALSE(text.contains("&TMpegDlg::" + f)) << f.toStdString() << " talks to the meter with no lock, and is connected";
    for (auto it = outside.cbegin(); it != outside.cend(); ++it)
      EXPECT_FALSE(it.key() != f && it.value().contains(QRegularExpression("\\b" + f + "\\(")))
          << f.toStdString() << " talks to the meter with no lock, and " << it.key().toStdString() << " calls it outside one";
  }
}

class MpegDlgSim : public MpegSim {
 protected:
  // The expected dumps and status are built from the simulated meter's own packet, section and
  // status, so the test does not hold copies of that data.
  void SetUp() override {
    MpegSim::SetUp();
    Profile([&](cvsim::Corvane4Profile& p) {
      packet = p.mpegPacket;
      section = p.mpegSection;
      status = p.mpegStatus;
    });
    // The dialog is made after the base SetUp, on the equipment that SetUp connected to the
    // simulator.
    dlg = std::make_unique<TMpegDlg>(&host.form, equip.get());
  }
  // Every line the meter received since the traffic was last cleared.
  std::vector<std::string> AllSent() { return Sent(""); }
  // A fresh dialog on a meter without faults but those `meter` sets.
  void NewDialogOn(const std::function<void(cvsim::Corvane4Profile&)>& meter) {
    // Only refused and fixedReplies are reset. Other profile state, such as testFlags, keeps what
    // an earlier case or test left there.
    Profile([&](cvsim::Corvane4Profile& p) {
      p.refused.clear();
      p.fixedReplies.clear();
      // A null `meter` leaves the profile without faults.
      if (meter) meter(p);
    });
    // Replacing the pointer destroys the previous dialog. The new one starts from the form's
    // defaults: combo history, labels and unticked boxes.
    dlg = std::make_unique<TMpegDlg>(&host.form, equip.get());
  }
  void Type(const QString& text) {
    // The text goes through the combo's editor and the Send button, the same path a user takes.
    // The dialog upper-cases it, as the cases below expect.
    dlg->EnviarComboBox->setEditText(text);
    dlg->EnviarBtn->click();
  }
  // A row's address and box state, set without writing.
  static void Row(QCheckBox* box, QLineEdit* edit, const char* address, bool checked) {
    edit->setText(address);
    // With signals blocked, setChecked reaches no connected slot, so no flag is written to the
    // meter and the wire stays empty until the handler under test runs.
    box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(false);
  }

  // Copies of the simulator's data taken in SetUp.
  std::vector<unsigned char> packet, section;
  std::string status;
  // Owned here and replaced by NewDialogOn.
  std::unique_ptr<TMpegDlg> dlg;
};

// One table of handlers: the meter's state, what the user does, the lines the meter receives
// and what the form shows.
TEST_F(MpegDlgSim, HandlersAgainstTheMeter) {
  // The expected packet line is the reply's "P000" header and the packet's hex in the two pieces
  // asked for. The rendered line is checked below to be 400 characters.
  const std::string packetText = "P000" + cvsim::Corvane4Profile::HexBytes(packet, 0, 120) + cvsim::Corvane4Profile::HexBytes(packet, 120, 78);
  // The section text is cut to 2047 characters, an odd count. The rendering's final hex digit
  // therefore has no partner.
  const std::string sectionText = cvsim::Corvane4Profile::HexBytes(section, 0, 1024).substr(0, 2047);
  // Nine section requests: eight pieces of 0x7A (122) bytes at offsets 0, 0x7A, 0xF4 and so on,
  // and a last piece of 0x30 (48) at 0x3D0 (976). Together they reach 976 + 48 = 1024.
  const std::vector<std::string> nine = {"*?DN00007A", "*?DN007A7A", "*?DN00F47A", "*?DN016E7A", "*?DN01E87A",
                                         "*?DN02627A", "*?DN02DC7A", "*?DN03567A", "*?DN03D030"};
  std::vector<std::string> sectionLines = {"*7205&"};
  // The section exchange starts with the access code, then the nine pieces.
  sectionLines.insert(sectionLines.end(), nine.begin(), nine.end());
  // The first eight lines end with the seventh piece, "*?DN02DC7A", which the failing case
  // refuses.
  std::vector<std::string> sevenLines(sectionLines.begin(), sectionLines.begin() + 8);
  // The refused seventh part went out at every try of the port.
  sevenLines.insert(sevenLines.end(), TSerial::kSendAgain, sevenLines.back());
  // One row: `meter` sets the faults (null means none), `act` is the user's action, `sent` the
  // exact lines the meter must receive in order, and `check` the optional look at the form.
  struct Case {
    const char* what;
    std::function<void(cvsim::Corvane4Profile&)> meter;
    std::function<void(TMpegDlg&)> act;
    std::vector<std::string> sent;
    std::function<void(TMpegDlg&)> check;
  } cases[] = {
      {"packet dump rendered", nullptr,
       [](TMpegDlg& d) {
         // Ticked so that the ASCII memo gets a rendering next to the hex.
         d.ConvertirCheckBox->setChecked(true);
         d.GetPacketBtn->click();
       },
       {"*7205&", "*?DNP00078", "*?DNP07850"},
       [&](TMpegDlg& d) {
         // A dump shows two lines: the time of the dump, then the hex.
         const QStringList lines = MemoLines(d.CharMemo);
         ASSERT_EQ(lines.size(), 2);
         // The hour has no leading zero: "9:05" in the morning, "21:05" at night.
         EXPECT_TRUE(QRegularExpression("^([1-9]|1[0-9]|2[0-3]|0):[0-5][0-9]$").match(lines[0]).hasMatch())
             << "hours and minutes: " << lines[0].toStdString();
         EXPECT_EQ(lines[1].toStdString(), packetText);
         // 400 characters: the "P000" header and the two pieces.
         EXPECT_EQ(lines[1].size(), 400);
         const QStringList ascii = MemoLines(d.AsciiMemo);
         ASSERT_EQ(ascii.size(), 2);
         // The time line is rendered as a single space in the ASCII memo.
         EXPECT_EQ(ascii[0], " ");
         // The rendering covers the whole line, header included, as HexToText would draw it.
         EXPECT_EQ(ascii[1].toStdString(), cv::cv4::HexToText(packetText, 400));
         EXPECT_TRUE(ascii[1].startsWith(". . G . . . C V T V ")) << ascii[1].toStdString();
         // Both memos must give every shown character one width, or the hex and its rendering
         // drift apart.
         ExpectOneAdvance(d.CharMemo, d.CharMemo->toPlainText());
         ExpectOneAdvance(d.AsciiMemo, d.AsciiMemo->toPlainText());
       }},
      {"a short first reply ends the shown text",
       [](cvsim::Corvane4Profile& p) { p.fixedReplies["*?DNP00078"] = "*DNP000474142"; },
       [](TMpegDlg& d) { d.GetPacketBtn->click(); },
       {"*7205&", "*?DNP00078", "*?DNP07850"},
       [](TMpegDlg& d) {
         // The fixed short reply makes the first piece short, so the shown text ends there. The
         // second piece is still asked, as the sent list shows, but nothing of it is added.
         EXPECT_EQ(MemoLines(d.CharMemo).value(1), "P000474142");
         // The fresh dialog leaves Convertir unticked, so no rendering is drawn.
         EXPECT_TRUE(d.AsciiMemo->toPlainText().isEmpty()) << "Convertir unticked";
       }},
      {"section dump rendered", nullptr,
       [](TMpegDlg& d) {
         d.ConvertirCheckBox->setChecked(true);
         d.GetSect->click();
       },
       sectionLines,
       [&](TMpegDlg& d) {
         // The whole section arrives as one hex line after the time.
         EXPECT_EQ(MemoLines(d.CharMemo).value(1).toStdString(), sectionText);
         const QString rendering = MemoLines(d.AsciiMemo).value(1);
         // 2047 hex digits take 2048 rendered characters: 1023 whole pairs and the cut one.
         EXPECT_EQ(rendering.size(), 2048);
         EXPECT_EQ(rendering.toStdString(), cv::cv4::HexToText(sectionText, 2048));
         EXPECT_TRUE(rendering.endsWith(". ")) << "the final digit pairs with the text's end";
         // The rendering begins with the profile's section text.
         EXPECT_TRUE(rendering.startsWith("S E R V I C E ")) << rendering.left(40).toStdString();
       }},
      {"a failure part-way", [](cvsim::Corvane4Profile& p) { p.refused = {"*?DN02DC"}; },
       [](TMpegDlg& d) {
         d.ConvertirCheckBox->setChecked(true);
         d.GetSect->click();
       },
       sevenLines,
       [](TMpegDlg& d) {
         // A refused piece throws away the parts already received: the memo shows only the error
         // and no partial dump.
         EXPECT_EQ(MemoLines(d.CharMemo), QStringList{"Error RxTx"});
         // Nothing is rendered after a failed read.
         EXPECT_TRUE(d.AsciiMemo->toPlainText().isEmpty());
       }},
      {"a refused access code", [](cvsim::Corvane4Profile& p) { p.refused = {"*7205&"}; },
       [](TMpegDlg& d) { d.GetPacketBtn->click(); }, {"*7205&", "*7205&", "*7205&"},  // at every try
       [](TMpegDlg& d) { EXPECT_EQ(MemoLines(d.CharMemo), QStringList{"Error RxTx"}); }},
      {"change twice", nullptr,
       [](TMpegDlg& d) {
         // Each change sends the access code, writes the table register, then reads it back. The
         // label follows the read-back.
         d.SDTBtn->click();
         EXPECT_EQ(d.TaulaLabel->text(), "SDT");
         EXPECT_TRUE(d.SdtSelected);
         // The second click writes the other value ("*I21487F" against "*I2148FF"), so the table
         // goes back to NIT.
         d.SDTBtn->click();
       },
       {"*7205&", "*I2148FF", "*?I2148001", "*7205&", "*I21487F", "*?I2148001"},
       [](TMpegDlg& d) {
         EXPECT_EQ(d.TaulaLabel->text(), "NIT");
         EXPECT_FALSE(d.SdtSelected);
         // The button keeps its caption whatever table is shown.
         EXPECT_EQ(d.SDTBtn->text(), "Change");
       }},
      {"status query typed in lower case", nullptr, [&](TMpegDlg&) { Type("*?mp"); }, {"*?MP"},
       [&](TMpegDlg& d) {
         // The reply box shows the whole reply, "*MP" prefix included.
         EXPECT_EQ(d.RespostaEdit->text().toStdString(), "*MP" + status);
         EXPECT_EQ(d.EnviarComboBox->currentText(), "*?MP");
         // The sent line, upper-cased, is added at the end of the history.
         EXPECT_EQ(d.EnviarComboBox->itemText(d.EnviarComboBox->count() - 1), "*?MP");
       }},
      {"two typed characters", nullptr, [&](TMpegDlg&) { Type("ab"); }, {},
       [](TMpegDlg& d) {
         // Two characters are too short to send: nothing goes out and the history keeps its four
         // opening entries. The edit text still ends upper-cased.
         EXPECT_EQ(d.EnviarComboBox->currentText(), "AB");
         EXPECT_EQ(d.EnviarComboBox->count(), 4);
       }},
      {"a typed command, twice", nullptr,
       [&](TMpegDlg&) {
         Type("*mps=0;1");
         Type("*mps=0;1");
       },
       {"*MPS=0;1", "*MPS=0;1"},
       [](TMpegDlg& d) {
         // A command with no question mark leaves the reply box empty.
         EXPECT_TRUE(d.RespostaEdit->text().isEmpty());
         // The form opens with four entries, and each line sent adds one even when it repeats.
         EXPECT_EQ(d.EnviarComboBox->count(), 6) << "duplicates are kept";
       }},
      {"a typed line longer than the port takes", nullptr, [&](TMpegDlg&) { Type("*" + QString(300, 'x')); },
       // An unknown command, refused at every try.
       {"*" + std::string(251, 'X'), "*" + std::string(251, 'X'), "*" + std::string(251, 'X')}, nullptr},
      {"addresses of 8 and 10 characters", nullptr,
       [](TMpegDlg& d) {
         // Addresses of 8 and 10 characters are refused before any exchange, so nothing is sent.
         // The working addresses elsewhere have 9.
         d.syncbEdit->setText("12345678");
         d.syncbCheckBox->click();
         d.tidEdit->setText("1234567890");
         d.tidCheckBox->click();
       },
       {},
       [&](TMpegDlg&) {
         ASSERT_EQ(prompter.shown.size(), 2u);
         for (const auto& s : prompter.shown) {
           EXPECT_EQ(s.text, "Bad address format");
           EXPECT_EQ(s.caption, "Error");
           EXPECT_EQ(s.icon, cv::MsgIcon::Error);
         }
       }},
      {"a refused flag write", [](cvsim::Corvane4Profile& p) { p.refused = {"*PT"}; },
       [](TMpegDlg& d) {
         // A ticked flag is written as the address followed by "0001". Refused at every try, it is
         // then read back, and the meter's answer leaves the box unticked.
         d.teiEdit->setText("00A0B0C0D");
         d.teiCheckBox->click();
       },
       {"*7205&", "*PT00A0B0C0D0001", "*PT00A0B0C0D0001", "*PT00A0B0C0D0001", "*?PT00A0B0C0D02"},
       [&](TMpegDlg& d) {
         ASSERT_EQ(prompter.shown.size(), 1u);
         EXPECT_EQ(prompter.shown[0].text, "Not accepted");
         EXPECT_EQ(prompter.shown[0].caption, "Error");
         // The combo shows the write that was refused.
         EXPECT_EQ(d.EnviarComboBox->currentText(), "*PT00A0B0C0D0001");
         EXPECT_FALSE(d.teiCheckBox->isChecked()) << "the meter kept the flag off";
       }},
      {"a flag write and its clearing", nullptr,
       [](TMpegDlg& d) {
         // Ticking writes "0001" and unticking writes "0000", each after its own access code.
         d.scEdit->setText("000000002");
         d.scCheckBox->click();
         d.scCheckBox->click();
       },
       {"*7205&", "*PT0000000020001", "*7205&", "*PT0000000020000"},
       [&](TMpegDlg&) {
         EXPECT_TRUE(prompter.shown.empty());
         // The meter ends with the flag cleared.
         Profile([](cvsim::Corvane4Profile& p) { EXPECT_EQ(p.testFlags["000000002"], "0000"); });
       }},
      {"estat twice", nullptr,
       [](TMpegDlg& d) {
         // Each status is appended after a space, so two clicks give " s s".
         d.EstatMpegBtn->click();
         d.EstatMpegBtn->click();
       },
       {"*?MP", "*?MP"},
       [&](TMpegDlg& d) { EXPECT_EQ(d.EstatMpegEdit->text().toStdString(), " " + status + " " + status); }},
      {"the flag refresh writes back only what it changed",
       [](cvsim::Corvane4Profile& p) {
         // Worked rows: flag 1 reads "0001" with its box off, so the box is ticked and "0001"
         // written back. Flag 2 reads "0000" with its box off, so nothing is written. Flag 3 reads
         // "0005" with its box on, so nothing is written. Flag 4 reads "0000" with its box on, so
         // the box is cleared and "0000" written.
         p.testFlags = {{"000000001", "0001"}, {"000000002", "0000"}, {"000000003", "0005"}, {"000000004", "0000"}};
       },
       [](TMpegDlg& d) {
         Row(d.tidCheckBox, d.tidEdit, "000000001", false);
         Row(d.scCheckBox, d.scEdit, "000000002", false);
         Row(d.teiCheckBox, d.teiEdit, "000000003", true);
         Row(d.syncbCheckBox, d.syncbEdit, "000000004", true);
         // Rows are read in order tid, sc, tei, syncb. Each write is preceded by the access code,
         // and the first read is preceded by one too.
         d.RefreshNoisedBtn->click();
       },
       {"*7205&", "*?PT00000000102", "*7205&", "*PT0000000010001", "*?PT00000000202", "*?PT00000000302",
        "*?PT00000000402", "*7205&", "*PT0000000040000"},
       [&](TMpegDlg& d) {
         // Boxes end as the meter's flags read: rows 1 and 3 on, rows 2 and 4 off.
         EXPECT_TRUE(d.tidCheckBox->isChecked() && d.teiCheckBox->isChecked());
         EXPECT_FALSE(d.scCheckBox->isChecked() || d.syncbCheckBox->isChecked());
         EXPECT_TRUE(prompter.shown.empty());
       }},
      {"a refresh with one bad address and one unanswered flag",
       [](cvsim::Corvane4Profile& p) { p.refused = {"*?PT000000003"}; },
       [](TMpegDlg& d) {
         // The seven-character address of row 1 is told in a box and never read, so the reads
         // start at row 2. The refused row 3 is asked at each try, and the refresh still goes on
         // to row 4.
         Row(d.tidCheckBox, d.tidEdit, "0000001", false);
         Row(d.scCheckBox, d.scEdit, "000000002", true);
         Row(d.teiCheckBox, d.teiEdit, "000000003", false);
         Row(d.syncbCheckBox, d.syncbEdit, "000000004", false);
         d.RefreshNoisedBtn->click();
       },
       {"*7205&", "*?PT00000000202", "*7205&", "*PT0000000020000", "*?PT00000000302", "*?PT00000000302",
        "*?PT00000000302", "*?PT00000000402"},
       [&](TMpegDlg& d) {
         // One box for the bad address and one for the refusal, in that order.
         ASSERT_EQ(prompter.shown.size(), 2u);
         EXPECT_EQ(prompter.shown[0].text, "Bad address format");
         EXPECT_EQ(prompter.shown[1].text, "Test flags not read: refused by the equipment");
         EXPECT_FALSE(d.teiCheckBox->isChecked()) << "an unanswered flag switches nothing";
       }},
      {"a flag whose reply stays garbled is asked again and switches nothing",
       [](cvsim::Corvane4Profile& p) {
         // The garbled "*PT001" comes back at every ask, so flag 1 is asked three times. The
         // remaining rows are still read after it.
         p.testFlags = {{"000000001", "0001"}};
         p.fixedReplies["*?PT00000000102"] = "*PT001";
       },
       [](TMpegDlg& d) {
         Row(d.tidCheckBox, d.tidEdit, "000000001", false);
         Row(d.scCheckBox, d.scEdit, "000000002", false);
         Row(d.teiCheckBox, d.teiEdit, "000000003", false);
         Row(d.syncbCheckBox, d.syncbEdit, "000000004", false);
         d.RefreshNoisedBtn->click();
       },
       {"*7205&", "*?PT00000000102", "*?PT00000000102", "*?PT00000000102", "*?PT00000000202", "*?PT00000000302",
        "*?PT00000000402"},
       [&](TMpegDlg& d) {
         ASSERT_EQ(prompter.shown.size(), 1u);
         EXPECT_EQ(prompter.shown[0].text, "Bad answer from the equipment");
         // With no usable reading, row 1 stays as it was and nothing is written.
         EXPECT_FALSE(d.tidCheckBox->isChecked()) << "nothing of the garbled reply is written back";
       }},
      {"a refused access code ends the flag refresh, said in a box", [](cvsim::Corvane4Profile& p) { p.refused = {"*7205&"}; },
       [](TMpegDlg& d) {
         // A refused access code stops the refresh before any flag is read.
         Row(d.tidCheckBox, d.tidEdit, "000000001", false);
         d.RefreshNoisedBtn->click();
       },
       {"*7205&", "*7205&", "*7205&"},
       [&](TMpegDlg&) {
         ASSERT_EQ(prompter.shown.size(), 1u);
         EXPECT_EQ(prompter.shown[0].text, "Test flags not read: refused by the equipment");
       }},
      {"clear", nullptr,
       [](TMpegDlg& d) {
         // Fills both memos and the status, so Clear has something to empty.
         d.ConvertirCheckBox->setChecked(true);
         d.GetPacketBtn->click();
         d.EstatMpegBtn->click();
         d.ClearBtn->click();
       },
       {"*7205&", "*?DNP00078", "*?DNP07850", "*?MP"},
       [](TMpegDlg& d) {
         EXPECT_TRUE(d.CharMemo->toPlainText().isEmpty() && d.AsciiMemo->toPlainText().isEmpty());
         EXPECT_TRUE(d.EstatMpegEdit->text().isEmpty());
       }},
  };
  // Each row gets a fresh dialog, empty prompts and empty traffic, so the sent list is exactly
  // that row's lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDialogOn(c.meter);
    prompter.shown.clear();
    sim->ClearTraffic();
    c.act(*dlg);
    // The whole wire is compared, so an extra or missing line fails the row.
    EXPECT_EQ(AllSent(), c.sent);
    if (c.check) c.check(*dlg);
  }
}

// Every hex digit, in both cases, is tried as the table digit of the reply.
TEST_F(MpegDlgSim, RefreshShowsTheTableTheMeterReports) {
  for (char c : std::string("0123456789ABCDEFabcdef")) {
    SCOPED_TRACE(std::string(1, c));
    // The meter's reply is fixed to "*I2" plus the digit under test.
    Profile([&](cvsim::Corvane4Profile& p) { p.fixedReplies["*?I2148001"] = std::string("*I2") + c + "0"; });
    sim->ClearTraffic();
    // The flag is flipped first, so a result equal to the old value cannot pass by accident.
    dlg->SdtSelected = !dlg->SdtSelected;
    dlg->RefreshBtn->click();
    // Digits 0 to 7 mean NIT; the rest, lower case included, mean SDT.
    const bool sdt = !(c >= '0' && c <= '7');
    EXPECT_EQ(dlg->TaulaLabel->text(), sdt ? "SDT" : "NIT");
    EXPECT_EQ(dlg->SdtSelected, sdt);
    // A plain read sends no access code, unlike Change.
    EXPECT_EQ(AllSent(), std::vector<std::string>{"*?I2148001"}) << "no access code";
  }
}

// The table is one digit of the register's reply: a byte the line doubled before it ("*I2280"
// for "*I280") puts another digit there. A reply longer than its digits is asked again; taken
// when it comes alike at every ask, told when the asks differ.
TEST_F(MpegDlgSim, ATableReplyLongerThanItsDigitsIsAskedAgain) {
  // `asked` is the number of reads the wire must show, and `label` what the table label must read.
  struct Case {
    const char* what;
    std::function<void(cvsim::Corvane4Profile&)> meter;
    int doubledAtLine;  // the cable doubles the reply's third byte at that answer; -1: never
    size_t asked;
    const char* label;
  } cases[] = {
      {"a doubled '2' at the first answer", [](cvsim::Corvane4Profile& p) { p.fixedReplies["*?I2148001"] = "*I280"; },
       1, 2, "SDT"},
      {"the meter's own bytes after the digits", [](cvsim::Corvane4Profile& p) { p.fixedReplies["*?I2148001"] = "*I28000"; },
       -1, 3, "SDT"},
      {"doubled otherwise at each answer",
       [](cvsim::Corvane4Profile& p) {
         // The counter alternates the answers: odd asks get "*I2280" and even ones "*I2880". The
         // fourth character differs ('2' against '8'), so the asks never agree.
         p.On("*?I2148001", [n = 0](const std::string&) mutable {
           return cvsim::Answer::Reply(++n % 2 ? "*I2280" : "*I2880");
         });
       },
       -1, 3, "Bad answer from the equipment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDialogOn(c.meter);
    // The earlier reading is NIT, so an SDT result is seen to change it.
    dlg->SdtSelected = false;
    dlg->TaulaLabel->setText("NIT");  // an earlier reading
    sim->UpdateFaults([&](cvsim::Faults& f) {
      // -1 leaves the cable as the fresh dialog found it.
      if (c.doubledAtLine < 0) return;
      f.cable = cvsim::Faults::Cable::DoubleByte;
      f.cablePrefix = "*?I2148001";
      f.cableByte = 2;
      f.cableAtLine = c.doubledAtLine;
    });
    sim->ClearTraffic();
    dlg->RefreshBtn->click();
    // Faults are cleared after the click, so the next case starts on a clean line.
    sim->SetFaults({});
    // Every ask is the same read; no access code is sent.
    EXPECT_EQ(AllSent(), std::vector<std::string>(c.asked, "*?I2148001"));
    EXPECT_EQ(dlg->TaulaLabel->text(), c.label);
    EXPECT_EQ(dlg->SdtSelected, std::string(c.label) == "SDT");
  }
}

// A meter that does not answer, or refuses: the table, a typed query and the status say so in
// place of a figure, and Change turns the flag only once the meter took the write.
TEST_F(MpegDlgSim, AnExchangeThatFailsShowsNoFigure) {
  // The silent cases rely on the shortened wait set up here.
  QuickSilence();
  const QString noAnswer = "No answer from the equipment";
  struct Case {
    const char* what;
    bool silent;
    std::function<void(cvsim::Corvane4Profile&)> meter;
    bool sdtBefore;
    std::function<void(TMpegDlg&)> act;
    std::optional<std::vector<std::string>> sent;  // a silent meter takes what it takes
    bool sdtAfter;
    const char* label;
  } cases[] = {
      {"refresh, silent", true, nullptr, true, [](TMpegDlg& d) { d.RefreshBtn->click(); }, std::nullopt, true,
       "No answer from the equipment"},
      {"refresh, refused", false, [](cvsim::Corvane4Profile& p) { p.refused = {"*?I2148"}; }, true,
       [](TMpegDlg& d) { d.RefreshBtn->click(); }, std::vector<std::string>(3, "*?I2148001"), true,  // at every try
       "Refused by the equipment"},
      {"refresh, a reply without the digit", false,
       [](cvsim::Corvane4Profile& p) { p.fixedReplies["*?I2148001"] = "*I2"; }, true,
       [](TMpegDlg& d) { d.RefreshBtn->click(); }, std::vector<std::string>(3, "*?I2148001"), true,
       "Bad answer from the equipment"},
      {"refresh, a digit short", false,
       [](cvsim::Corvane4Profile& p) { p.fixedReplies["*?I2148001"] = "*I28"; }, false,
       [](TMpegDlg& d) { d.RefreshBtn->click(); }, std::vector<std::string>(3, "*?I2148001"), false,
       "Bad answer from the equipment"},
      {"change taken, its read-back garbled", false,
       [](cvsim::Corvane4Profile& p) { p.fixedReplies["*?I2148001"] = "*I2G0"; }, false,
       [](TMpegDlg& d) { d.SDTBtn->click(); },
       std::vector<std::string>{"*7205&", "*I2148FF", "*?I2148001", "*?I2148001", "*?I2148001"}, true,
       "Bad answer from the equipment"},
      {"change, silent", true, nullptr, false, [](TMpegDlg& d) { d.SDTBtn->click(); }, std::nullopt, false,
       "Not changed: no answer from the equipment"},
      {"change, the write refused", false, [](cvsim::Corvane4Profile& p) { p.refused = {"*I2148"}; }, true,
       [](TMpegDlg& d) { d.SDTBtn->click(); }, std::vector<std::string>{"*7205&", "*I21487F", "*I21487F", "*I21487F"}, true,
       "Not changed: refused by the equipment"},
      {"change taken, its read-back refused", false, [](cvsim::Corvane4Profile& p) { p.refused = {"*?I2148"}; },
       false, [](TMpegDlg& d) { d.SDTBtn->click(); },
       std::vector<std::string>{"*7205&", "*I2148FF", "*?I2148001", "*?I2148001", "*?I2148001"}, true,
       "Refused by the equipment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDialogOn(c.meter);
    // The earlier state is set by hand, so each case shows whether the failure moved it.
    dlg->SdtSelected = c.sdtBefore;
    dlg->TaulaLabel->setText(c.sdtBefore ? "SDT" : "NIT");  // an earlier reading
    // Silence lasts only for this case's action and is lifted at once after it.
    sim->UpdateFaults([&](cvsim::Faults& f) { f.silent = c.silent; });
    sim->ClearTraffic();
    c.act(*dlg);
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = false; });
    // Only non-silent rows have a known wire. A silent meter takes whatever it takes.
    if (c.sent) {
      EXPECT_EQ(AllSent(), *c.sent);
    }
    EXPECT_EQ(dlg->SdtSelected, c.sdtAfter);
    EXPECT_EQ(dlg->TaulaLabel->text(), c.label);
    if (c.silent) {
      // The line is back in step for the next exchange.
      port.Close();
      ASSERT_NO_FATAL_FAILURE(SettleAndOpen());
    }
  }

  // A typed query and the status on a silent meter.
  NewDialogOn(nullptr);
  // Earlier texts in both boxes show how each reports a failure.
  dlg->RespostaEdit->setText("*MPOLD");
  dlg->EstatMpegEdit->setText("x");
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
  Type("*?mp");
  dlg->EstatMpegBtn->click();
  sim->UpdateFaults([](cvsim::Faults& f) { f.silent = false; });
  // The reply box is replaced by the message.
  EXPECT_EQ(dlg->RespostaEdit->text(), noAnswer);
  // The status keeps its text and gets the message appended after a space.
  EXPECT_EQ(dlg->EstatMpegEdit->text(), "x " + noAnswer);
}

using MpegFailures = MpegFailureRig<MpegSim, TMpegDlg>;
// Failure rows shared by the analysers run through MpegFailureRig against this dialog.
TEST_F(MpegFailures, EachFailureIsToldAsRefusedOrUnanswered) { FailureRows(); }

// Refresh on a meter that falls silent: once the analyser says what it waits for, a person clicks
// Get Packet and a test flag, then leaves by Esc or the close box (it has no Close). The analyser
// ends long before the port's time-out with no box; nothing follows the query on the wire; neither
// click acts; the log tells what was given up.
TEST_F(MpegDlgSim, ASilentMeterEndsTheAnalyserOnEscOrItsCloseBox) {
  using namespace cvtest;
  // Times are scaled, so the silent wait is short enough for a test.
  constexpr double kScale = 0.25;  // a silent wait of 6 s
  for (const Leave way : {Leave::Esc, Leave::CloseBox}) {
    SCOPED_TRACE(LeaveName(way));
    // The simulator answers on the scaled timing from here on.
    ASSERT_NO_FATAL_FAILURE(AnsweringAt(*this, kScale));
    NewDialogOn({});
    dlg->show();
    dlg->activateWindow();
    host.Clear();
    prompter.shown.clear();
    sim->ClearTraffic();
    sim->UpdateFaults([](cvsim::Faults& f) { f.silent = true; });
    // When the wait notice appears, the clicks on Get Packet and on a test flag are queued, then
    // Esc or a close request.
    AtWaitNotice wait([&] {
      QueueClick(dlg->GetPacketBtn);
      // The click lands at x = 6, inside the box's indicator, so a working box would toggle.
      QueueClick(dlg->syncbCheckBox, QPoint(6, dlg->syncbCheckBox->height() / 2));
      if (way == Leave::Esc) QueueKey(dlg.get(), Qt::Key_Escape);
      if (way == Leave::CloseBox) QueueCloseRequest(dlg.get());
    });
    // The queued Refresh starts the exchange the silent meter never answers.
    QueueClick(dlg->RefreshBtn);
    const auto ended = RunUntilHiddenOrTimedOut(*dlg, kScale);
    ASSERT_TRUE(wait.shown) << "the analyser never said what it waits for";
    // Only the notice's first line names the awaited query.
    const QString awaited = wait.text.section('\n', 0, 0);
    EXPECT_TRUE(awaited.endsWith("*?I2148001")) << awaited.toStdString();
    EXPECT_FALSE(dlg->isVisible()) << "the analyser stayed";
    // The analyser must end within the notice's reaction time, well short of the port's time-out.
    EXPECT_LT(ended - wait.at, ActsAtTheNoticeWithin(kScale)) << "the analyser waited for the meter's time-out";
    EXPECT_TRUE(prompter.shown.empty()) << "a box held the closing analyser";
    // Neither held click acted: the box stays unticked and, below, the memo stays empty.
    EXPECT_FALSE(dlg->syncbCheckBox->isChecked());
    EXPECT_TRUE(dlg->CharMemo->toPlainText().isEmpty()) << "Get Packet acted";
    std::vector<std::string> wire = sim->Lines();
    // Lines holding only "*" are dropped before the count.
    std::erase(wire, std::string("*"));
    EXPECT_LE(wire.size(), 1u) << "nothing goes out after the query the meter did not answer";
    for (const std::string& l : wire) EXPECT_EQ(l, "*?I2148001");
    // The log names the abandoned query in the notice's own words.
    EXPECT_TRUE(Log().contains("Given up when the tool was closed: " + awaited)) << Log().join('\n').toStdString();
  }
}

// Enter in the combo's editor sends the typed line once.
TEST_F(MpegDlgSim, EnterInTheComboSendsOnceAndGoesNoFurther) {
  dlg->show();
  dlg->EnviarComboBox->setEditText("*?mp");
  dlg->EnviarComboBox->lineEdit()->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dlg->EnviarComboBox->lineEdit(), &press);
  // The line goes out upper-cased, and only once.
  EXPECT_EQ(AllSent(), std::vector<std::string>{"*?MP"});
  // The dialog stays open after the key.
  EXPECT_TRUE(dlg->isVisible()) << "the key closed nothing";
  // One entry is added to the opening four.
  EXPECT_EQ(dlg->EnviarComboBox->count(), 5);
  EXPECT_EQ(dlg->RespostaEdit->text().toStdString(), "*MP" + status);
}

TEST_F(MpegDlgSim, SelectionInTheDump) {
  // 500 characters give room for a selection of 400 from position 10.
  dlg->CharMemo->setPlainText(QString(500, 'A'));
  struct Case {
    int n;
    char separator;
    const char* bytes;
    const char* hex;
  } cases[] = {{0, ',', "0", "x000"}, {3, ',', "1.5", "x001"}, {3, '.', "1.5", "x001"}, {400, ',', "200", "x0C8"}};
  for (const Case& c : cases) {
    // The equipment's separator changes per case, but the expectation goes through ShownQ, so the
    // mark checked is the one that helper gives, not the one set here.
    equip->decimalSeparator = c.separator;
    QTextCursor cursor = dlg->CharMemo->textCursor();
    cursor.setPosition(10);
    // The anchor stays at 10 and the cursor moves n characters on, so the selection is n
    // characters long.
    cursor.setPosition(10 + c.n, QTextCursor::KeepAnchor);
    dlg->CharMemo->setTextCursor(cursor);
    // The readout is updated on a key release in the memo, as a Shift-selection would end.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(dlg->CharMemo, &release);
    EXPECT_EQ(dlg->SelEdit->text(), ShownQ(c.bytes));  // the session's mark, whatever the files
    EXPECT_EQ(dlg->SelEditHex->text(), c.hex);
  }
}

// The status is the meter's text from the fourth character of a reply that begins "*MP", any
// length; one that does not is asked again, then said in its place and nothing of it shown.
TEST_F(MpegDlgSim, TheStatusIsTakenInEveryFormAndAGarbledOneSaidInItsPlace) {
  // `asked` is how many times the status read must appear on the wire.
  struct Row {
    const char* reply;
    const char* shown;
    int asked;
  } rows[] = {
      {"*MPRUNNING 1", "x RUNNING 1", 1},
      {"*MP", "x ", 1},
      {"*MPs=0;0 extra", "x s=0;0 extra", 1},
      {"*M", "x Bad answer from the equipment", 3},
      {"MPRUNNING", "x Bad answer from the equipment", 3},
      {"*PMRUNNING", "x Bad answer from the equipment", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    // Each row's reply is fixed on a fresh dialog.
    NewDialogOn([&](cvsim::Corvane4Profile& p) { p.fixedReplies["*?MP"] = r.reply; });
    sim->ClearTraffic();
    // The preset "x" shows that the status is appended after a space.
    dlg->EstatMpegEdit->setText("x");
    dlg->EstatMpegBtn->click();
    EXPECT_EQ(dlg->EstatMpegEdit->text().toStdString(), r.shown);
    EXPECT_EQ(AllSent(), std::vector<std::string>(static_cast<size_t>(r.asked), "*?MP"));
  }
}

using MpegHeldPresses = MpegHeldPressRig<MpegSim, TMpegDlg>;
// Each handler's button is paired with the prefix of the exchange it holds while presses are
// queued.
TEST_F(MpegHeldPresses, PressesHeldInAHandlersExchangeActNotAfterIt) {
  // For Send, the access code the default combo text holds is the exchange.
  HeldPressRows({{"Get Packet", [](TMpegDlg& d) { return d.GetPacketBtn; }, "*?DNP"},
                 {"Refresh", [](TMpegDlg& d) { return d.RefreshBtn; }, "*?I2148"},
                 {"the status", [](TMpegDlg& d) { return d.EstatMpegBtn; }, "*?MP"},
                 {"Send", [](TMpegDlg& d) { return d.EnviarBtn; }, "*7205&"}});
}

TEST_F(MpegDlgSim, DirectButtonsWriteRawLinesInOrder) {
  // Each of the six buttons is clicked once, in order.
  for (QPushButton* b : {dlg->DirectMpegBtn0, dlg->DirectMpegBtn1, dlg->DirectMpegBtn2, dlg->DirectMpeg3,
                         dlg->DirectMpegBtn4, dlg->DirectMpegBtn5})
    b->click();
  // The six buttons send nine lines between them, with no '*' and no wait for a reply.
  const std::vector<std::string> lines = {"S=0;0", "S=0;1", "V=P", "A=S", "T", "S", "T", "V=P", "A=S"};
  // The wire must show these nine lines, in this order.
  EXPECT_EQ(AllSent(), lines);
  // Nothing came back, so nothing was awaited: the instrument sent no byte to any of them.
  for (const cvsim::TrafficEntry& e : sim->Traffic()) EXPECT_TRUE(e.fromHost) << e.bytes;
  // Each raw line ends with a carriage return.
  EXPECT_EQ(sim->Received(), "S=0;0\rS=0;1\rV=P\rA=S\rT\rS\rT\rV=P\rA=S\r");
  // The simulator logged exactly these raw lines.
  Profile([&](cvsim::Corvane4Profile& p) { EXPECT_EQ(p.rawLines, lines); });
  // The line stays in step for the handshaked exchanges.
  dlg->EstatMpegBtn->click();
  // The status read after the raw lines gets its answer, so no reply was left waiting in the line.
  EXPECT_EQ(dlg->EstatMpegEdit->text().toStdString(), " " + status);
}

// The form's state on opening, before any user action.
TEST_F(MpegDlgSim, TheForm) {
  EXPECT_EQ(dlg->windowTitle(), "Mpeg2 Analyzer");
  EXPECT_EQ(dlg->EnviarComboBox->currentText(), "*7205&");
  // The history holds four entries, with the access code shown.
  EXPECT_EQ(dlg->EnviarComboBox->count(), 4);
  EXPECT_EQ(dlg->EnviarComboBox->maxVisibleItems(), 10);
  EXPECT_FALSE(dlg->SdtSelected);
  EXPECT_FALSE(dlg->ConvertirCheckBox->isChecked());
  // A dump shows the time, hexadecimal digits and, rendered, the characters 32 to 125.
  QString shown = ":";
  // The range 32 to 125 is the one HexToText draws, plus ':' of the time stamp.
  for (char16_t c = 32; c <= 125; ++c) shown += QChar(c);
  for (QPlainTextEdit* memo : {dlg->CharMemo, dlg->AsciiMemo}) {
    ExpectOneAdvance(memo, shown);
    // Both memos always show their vertical scroll bar.
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
  // No button is auto-default, so Enter in the combo presses none. The Enter test expects the
  // dialog to stay open.
  for (QPushButton* b : dlg->findChildren<QPushButton*>()) EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
  // The dialog sends nothing until a handler runs.
  EXPECT_TRUE(AllSent().empty()) << "the form sends nothing when it opens";
}

// The "MP" button of the update dialog: its log lines, the port around the analyser, and what a
// script run finds after it.
class MpegButtonSim : public MpegSim {
 protected:
  // The update script and its file in the start directory, chosen by Start.
  void Script(TUpdateFirmDlg& dlg) {
    // Writes a script that sends the hex file with "*HX", and the two-record hex file it names.
    for (const auto& [name, text] : {std::pair{"upd.pro", "SENDHEX fw.upd *HX\n"},
                                     std::pair{"fw.upd", ":0400000001020304F2\n:00000001FF\n"}})
      std::ofstream(start.Path(name), std::ios::binary) << text;
    // The dialog asks chooseScript for the file, so no file dialog opens.
    dlg.chooseScript = [this] { return start.filePath("upd.pro"); };
  }
  // Reads the version the simulator will report once an update is taken.
  QString NewVersion() {
    std::string v;
    // The profile is read under Profile's lambda.
    Profile([&](cvsim::Corvane4Profile& p) { v = p.updatedVersion; });
    return QString::fromStdString(v);
  }
  // MP, with `during` run inside the analyser before it closes.
  void RunAnalyzer(TUpdateFirmDlg& dlg, const std::function<void()>& during = {}) {
    // The click below returns only when the modal analyser closes. The timer is set first, so its
    // zero-delay lambda runs inside the analyser's own event loop, where the analyser is the
    // active modal widget.
    QTimer::singleShot(0, &dlg, [&] {
      QWidget* mpeg = QApplication::activeModalWidget();
      ASSERT_NE(mpeg, nullptr);
      if (during) during();
      // Closing ends the modal loop, and the click then returns.
      mpeg->close();
    });
    // The MP button runs the analyser modally inside the click.
    dlg.Mpeg2Btn->click();
  }
};

TEST_F(MpegButtonSim, AnalyzerFromTheUpdateDialog) {
  // The CORVANE-4 update dialog is made through its factory and cast to reach its buttons.
  std::unique_ptr<QDialog> made = cv::cv4::MakeUpdateFirmDlg4(*equip);
  auto* dlg = static_cast<cv::cv4::TUpdateFirmDlg4*>(made.get());
  ASSERT_NE(dlg->Mpeg2Btn, nullptr);
  EXPECT_EQ(dlg->Mpeg2Btn->text(), "MP");
  // The button is enabled with equipment connected.
  EXPECT_TRUE(dlg->Mpeg2Btn->isEnabled());
  QString title;
  bool portOpen = false;
  RunAnalyzer(*dlg, [&] {
    auto* mpeg = qobject_cast<TMpegDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(mpeg, nullptr);
    title = mpeg->windowTitle();
    // While the analyser runs, the port is open at 19200 baud.
    portOpen = port.IsOpen() && sim->LineBaud() == 19200;
    // One exchange inside the analyser shows the port works during it.
    mpeg->EstatMpegBtn->click();
  });
  EXPECT_EQ(title, "Mpeg2 Analyzer");
  EXPECT_TRUE(portOpen);
  // After the analyser the port is open again at the same speed.
  EXPECT_TRUE(port.IsOpen() && sim->LineBaud() == 19200) << "open again as the launcher left it";
  EXPECT_EQ(Log(), (QStringList{"Executing Mpeg2 Analyzer", "Mpeg2 Analyzer closed. Ready"}));
  // The status was read exactly once, inside the analyser.
  EXPECT_EQ(Sent("*?MP").size(), 1u);

  // A script run afterwards in the same dialog reaches the meter and updates it.
  Script(*dlg);
  // The update starts after the wake line has settled.
  ASSERT_NO_FATAL_FAILURE(SettleAfterWakeLine());
  sim->ClearTraffic();
  dlg->StartBtn->click();
  // Each hex record goes out with "*HX" in front, in file order.
  EXPECT_EQ(Sent("*HX"), (std::vector<std::string>{"*HX:0400000001020304F2", "*HX:00000001FF"}));
  // The log holds two spaces after the colon, then the version the simulator reports.
  EXPECT_EQ(Log().back(), "New version:  " + NewVersion());
  // After the run both buttons are enabled again.
  EXPECT_TRUE(dlg->StartBtn->isEnabled() && dlg->CloseBtn->isEnabled());
  EXPECT_TRUE(prompter.shown.empty());
}

// The port taken away while the analyser runs: MP says it could not open it again, Start says so
// in a box and sends nothing, and once the port is back Start opens it and updates.
TEST_F(MpegButtonSim, StartAfterTheAnalyzerSaysWhyThePortIsLost) {
  // The same factory and cast as above.
  std::unique_ptr<QDialog> made = cv::cv4::MakeUpdateFirmDlg4(*equip);
  auto* dlg = static_cast<cv::cv4::TUpdateFirmDlg4*>(made.get());
  // The reason, in the words detection logs, on a line of its own.
  const QString head = "Port COM1 could not be opened again: the update cannot reach the equipment";
  // The path the port is moved to does not exist.
  const QString why = "The port /nonexistent/cvtools-no-port is not there: the device is unplugged, or no device has this path.";
  const QString lost = head + "\n" + why;
  // The port's path is moved while the analyser runs, so reopening it afterwards fails.
  RunAnalyzer(*dlg, [] { cv::SetPortPaths({{1, "/nonexistent/cvtools-no-port"}}); });
  EXPECT_FALSE(port.IsOpen());
  // The failure is logged in two lines: what it means for the update, then the reason.
  EXPECT_EQ(Log(), (QStringList{"Executing Mpeg2 Analyzer", "Mpeg2 Analyzer closed. Ready", head, why}));

  Script(*dlg);
  int chosen = 0;
  // Counts script choices, so the test sees whether Start asked for one.
  dlg->chooseScript = [&] {
    ++chosen;
    return start.filePath("upd.pro");
  };
  sim->ClearTraffic();
  dlg->StartBtn->click();
  // Start on the lost port shows one box with both lines of the reason.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, lost);
  EXPECT_EQ(prompter.shown[0].icon, cv::MsgIcon::Error);
  // Start checks the port before asking for a script.
  EXPECT_EQ(chosen, 0) << "no script is asked for what cannot be sent";
  // Not a byte reached the meter.
  EXPECT_TRUE(sim->Received().empty()) << sim->Received();
  // Both buttons stay enabled for another try.
  EXPECT_TRUE(dlg->StartBtn->isEnabled() && dlg->CloseBtn->isEnabled());

  // The port opened by Start itself carries the script at once, so the wake line's late answer
  // may meet the version query after the update: the meter taking the whole update is the proof.
  cv::SetPortPaths({{1, sim->Path()}});
  // With the path back, Start opens the port itself and carries the script.
  dlg->StartBtn->click();
  // This time the script is asked for once.
  EXPECT_EQ(chosen, 1);
  // Both records reach the meter in file order.
  EXPECT_EQ(Sent("*HX"), (std::vector<std::string>{"*HX:0400000001020304F2", "*HX:00000001FF"}));
  // The update is judged by the log's success line.
  EXPECT_TRUE(Log().contains("Updating successful")) << Log().join('\n').toStdString();
  // Prompts were not cleared, so one box in all means the second Start showed none.
  EXPECT_EQ(prompter.shown.size(), 1u);
}

// Two ways MP cannot start: no port at its path, and equipment built offline.
TEST_F(MpegButtonSim, NoEquipmentAndNoPort) {
  std::unique_ptr<QDialog> made = cv::cv4::MakeUpdateFirmDlg4(*equip);
  auto* dlg = static_cast<cv::cv4::TUpdateFirmDlg4*>(made.get());
  cv::SetPortPaths({{1, "/nonexistent/cvtools-no-port"}});
  // The handler is called directly, without a click.
  dlg->Mpeg2BtnClick();
  // The missing port is said in the log, and no analyser opens.
  EXPECT_EQ(Log(), QStringList{"The MPEG-2 analyser could not start: the port COM1 cannot be opened."});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The box's text is the one the port helpers give for this name and path.
  EXPECT_EQ(prompter.shown[0].text.toStdString(), cvtest::PortMissingBox("COM1", "/nonexistent/cvtools-no-port"));
  prompter.shown.clear();
  cv::SetPortPaths({{1, sim->Path()}});

  host.Clear();
  // Equipment built with a null second argument.
  std::unique_ptr<cv::cv4::TCv4Equip> offline(TCv3Equip::Build<cv::cv4::TCv4Equip>(&host.form, nullptr));
  std::unique_ptr<QDialog> made2 = cv::cv4::MakeUpdateFirmDlg4(*offline);
  static_cast<cv::cv4::TUpdateFirmDlg4*>(made2.get())->Mpeg2BtnClick();
  // Its MP handler logs this single line.
  EXPECT_EQ(Log(), QStringList{"Impossible to run Mpeg2 analyzer without equipment"});
}

TEST_F(MpegButtonSim, TheFrameworkDialogHasNoAnalyzerButton) {
  // The plain update dialog, without the CORVANE-4 factory.
  TUpdateFirmDlg plain(&host.form, equip.get());
  // It has neither the button pointer nor a child of that name.
  EXPECT_EQ(plain.Mpeg2Btn, nullptr);
  EXPECT_EQ(plain.findChild<QPushButton*>("Mpeg2Btn"), nullptr);
}

}  // namespace

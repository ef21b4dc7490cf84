#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QAccessible>
#include <QtTest/QTest>

#include "About.h"
#include "HeldInput.h"
#include "RecordingOpener.h"
#include "AppServices.h"
#include "FamilyOnCom3.h"
#include "Format.h"
#include "Help.h"
#include "HostHome.h"
#include "HostSettings.h"
#include "IniFile.h"
#include "Language.h"
#include "LanguageModule.h"
#include "LogoImage.h"
#include "Mainform.h"
#include "NamelessNodes.h"
#include "Messages.h"
#include "MsgIds.h"
#include "Registry.h"
#include "ScreenRoom.h"
#include "WorkingDirTraps.h"
#include "WorkingFile.h"

namespace {

// Each test starts the program in a directory of its own, with its own INI file and registry.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    cv::SetAppHelpFile("");
  }
  void WriteFile(const QString& name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  QStringList LogLines() {
    QFile f(dir.filePath("CvTools.log"));
    if (!f.open(QIODevice::ReadOnly)) return {"<no log file>"};
    QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
  }
  static QStringList MemoLines(TMainForm& w) { return w.LogMemo->toPlainText().split('\n'); }

  HostHome dir{"config/CvTools/registry.ini"};
  cv::RecordingPrompter prompter;
};

const QStringList kWelcome = {"Welcome to CvTools 1.33", "Log file CvTools.log generated", "Ready"};

TEST_F(MainFormTest, StartsWithWelcomeLinesInMemoAndLogFile) {
  TMainForm w;
  EXPECT_EQ(MemoLines(w), kWelcome);
  EXPECT_EQ(LogLines(), kWelcome);
  EXPECT_GE(w.ticks, 2);
  EXPECT_EQ(w.startDir, dir.path().toStdString());
  EXPECT_TRUE(prompter.shown.empty());

  // The form as the other units find it.
  for (const char* name : {"ExitButton", "EditButton", "CSVButton", "TermButton", "HelpButton", "Image1",
                           "SelectBtn", "DetectBtn", "LabelEquip", "LabelPort", "LogMemo", "StatusLine"})
    EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
  for (const char* name : {"EditChBtn", "EditMemBtn", "DataLogBtn", "SpectrumBtn", "MonitorBtn", "ConfigBtn",
                           "UpdateBtn", "IdentBtn"}) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_FALSE(b->isEnabled()) << name;
  }
  for (const char* name : {"EditChMenu", "EditMemMenu", "DataLogMenu", "SpectrumMenu", "MonitorMenu", "ConfigMenu",
                           "UpdateMenu", "IdentMenu"}) {
    auto* a = w.findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_FALSE(a->isEnabled()) << name;
  }
  EXPECT_FALSE(w.IdentBtn->isVisibleTo(&w));
  EXPECT_TRUE(w.DetectBtn->isDefault());
  EXPECT_TRUE(w.LogMemo->isReadOnly());
  EXPECT_EQ(w.LogMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(w.findChild<QTimer*>("TimerMain"), w.TimerMain);
  EXPECT_TRUE(w.TimerMain->isActive());
  // It opens at its least size and may be enlarged and maximised (the log grows).
  EXPECT_EQ(w.minimumSize(), QSize(640, 480));
  EXPECT_EQ(w.size(), w.minimumSize());
  EXPECT_GT(w.maximumWidth(), 640);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w.LanguageItems[0]->isChecked());
}

TEST_F(MainFormTest, LogFileTakesEveryMemoLineCutTo255) {
  TMainForm w;
  w.AddLog(std::string(300, 'x'));
  // Plug-ins append to the memo directly; a text with line breaks adds several lines.
  w.LogMemo->appendPlainText("one\ntwo");
  w.AddLog(cv::Format(cv::Msg(cv::msg::BadFormatOf), "CvTools.cfg"));
  w.AddLog("caf\xe9");  // Windows-1252 bytes stay bytes in the file

  QFile f(dir.filePath("CvTools.log"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_EQ(lines.size(), 3 + 6 + 1);
  EXPECT_EQ(lines[3], QByteArray(255, 'x'));
  EXPECT_EQ(lines[4], "one");
  EXPECT_EQ(lines[5], "two");
  EXPECT_EQ(lines[6], "Fatal error.");
  EXPECT_EQ(lines[7], "Bad format of CvTools.cfg");
  EXPECT_EQ(lines[8], "caf\xe9");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(w.LogMemo->document()->findBlockByNumber(3).text().size(), 300);  // the memo keeps it whole
}

// A home folder of the test's own, where a log written in the private folder is kept at the end.
struct HomeAt {
  explicit HomeAt(const QString& path) : old(qgetenv("HOME")) { qputenv("HOME", path.toLocal8Bit()); }
  ~HomeAt() { qputenv("HOME", old); }
  QByteArray old;
};

QStringList FileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {"<no file " + path + ">"};
  QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

// The program folder takes no log file: the session is logged in the private folder, the zone says
// where and why, and the whole log is kept in the home folder when the program ends. A directory
// in the file's place stops root as well as anyone else.
TEST_F(MainFormTest, ALogFileTheProgramFolderRefusesGoesToThePrivateFolderAndIsKept) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("CvTools.log"));
  QTemporaryDir home;
  HomeAt at(home.path());
  const QString privateLog = QString::fromStdString(cv::PrivateFolderPath()) + "/CvTools.log";
  const QString kept = home.filePath("CvTools.log");
  {
    TMainForm w;
    ASSERT_TRUE(w.logFile.IsOpen());
    const QStringList told{"The program's folder takes no log file (Is a directory): this session's log is written to " +
                               privateLog + " and kept as " + kept + " when CvTools ends.",
                           "Welcome to CvTools 1.33", "Log file " + privateLog + " generated", "Ready"};
    EXPECT_EQ(MemoLines(w), told);
    w.AddLog("later");
    EXPECT_EQ(FileLines(privateLog), told + QStringList{"later"});
    w.show();
    w.FileExit();
  }
  EXPECT_FALSE(QFile::exists(privateLog)) << "the private copy stays beside the kept one";
  const QStringList whole = FileLines(kept);
  ASSERT_GE(whole.size(), 6);
  EXPECT_EQ(whole[4], "later");
  EXPECT_EQ(whole.back(), "CvTools session properly closed.");
}

// Neither the program folder nor the private folder takes the file: one line says so, no line
// announces a log file, and the program works on.
TEST_F(MainFormTest, ALogFileNoFolderTakesLeavesOneMemoLine) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("CvTools.log"));
  const std::string folder = cv::PrivateFolderPath();
  cv::RemoveFolderSignalSafe(folder.c_str());
  QFile blocker(QString::fromStdString(folder));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  {
    TMainForm w;
    EXPECT_EQ(MemoLines(w), (QStringList{"Impossible to save this Log zone.", "Welcome to CvTools 1.33", "Ready"}));
    EXPECT_FALSE(w.logFile.IsOpen());
    w.AddLog("later");
    w.close();
    EXPECT_EQ(MemoLines(w).back(), "CvTools session properly closed.");
  }
  blocker.remove();
}

// A program folder an ordinary user may not write in, as installed for all users: the log goes to
// the private folder, which this user makes (an earlier test's was root's).
TEST_F(MainFormTest, AProgramFolderThatRefusesTheLogFileIsNotSaidToHoldIt) {
  cv::RemoveFolderSignalSafe(cv::PrivateFolderPath().c_str());
  cvtest::ReadOnlyWorkDirWithLeftover folder(dir.path(), {});
  if (!folder.skipReason.empty()) GTEST_SKIP() << folder.skipReason;
  QTemporaryDir home;
  HomeAt at(home.path());
  TMainForm w;
  const QStringList memo = MemoLines(w);
  ASSERT_FALSE(memo.isEmpty());
  EXPECT_TRUE(memo[0].startsWith("The program's folder takes no log file (Permission denied): this session's log is "
                                 "written to " + QString::fromStdString(cv::PrivateFolderPath())))
      << memo[0].toStdString();
  EXPECT_TRUE(w.logFile.IsOpen());
  EXPECT_FALSE(QFile::exists("CvTools.log"));
}

// A long session (a flood of bad answers): the zone keeps the last lines under its bound and its
// first line says how many it left out; the file has every line once, in order, whether the
// lines came one by one or several in one append across the moment the zone is cut.
TEST_F(MainFormTest, TheLogZoneKeepsTheLastLinesAndTheFileEveryLine) {
  TMainForm w;
  const int total = 3 * (TMainForm::kZoneLines + TMainForm::kZoneSlack) + 11;
  QStringList added;
  for (int n = 1; n <= total;) {
    if (n % 3 == 0) {
      w.AddLog("line " + std::to_string(n));
      added << QString("line %1").arg(n++);
      continue;
    }
    QStringList chunk;
    for (int k = 0; k < 13 && n <= total; ++k) chunk << QString("line %1").arg(n++);
    w.LogMemo->appendPlainText(chunk.join('\n'));
    added << chunk;
  }
  EXPECT_EQ(LogLines(), kWelcome + added);
  const QStringList memo = MemoLines(w);
  EXPECT_LE(memo.size(), TMainForm::kZoneLines + TMainForm::kZoneSlack);
  ASSERT_GE(memo.size(), TMainForm::kZoneLines);
  const qsizetype shown = memo.size() - 1;
  const qsizetype leftOut = kWelcome.size() + added.size() - shown;
  EXPECT_EQ(memo[0], QString("%1 earlier lines of this session are left out of this zone; the log file CvTools.log "
                             "has every line.").arg(leftOut));
  EXPECT_EQ(memo.mid(1), added.mid(added.size() - shown));
  // The zone's own line is no line of the session: the file does not take it.
  w.AddLog("after");
  EXPECT_EQ(LogLines().back(), "after");
  EXPECT_EQ(LogLines().size(), kWelcome.size() + added.size() + 1);
}

TEST_F(MainFormTest, ClosingLogsTheSessionEnd) {
  {
    TMainForm w;
    w.show();
    w.FileExit();
  }
  EXPECT_EQ(LogLines().back(), "CvTools session properly closed.");
  EXPECT_FALSE(cv::HasIdleHandler());  // a handler calling a destroyed window would crash
}

TEST_F(MainFormTest, CustomLogo) {
  QPixmap pic(10, 8);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(dir.filePath("logo.png")));
  QPixmap builtIn(3, 3);
  builtIn.fill(Qt::blue);
  struct Case {
    const char* ini;
    bool loaded;  // the picture replaced the built-in one
    bool stretch, proportional, center;
  };
  const Case cases[] = {
      // No logo_file: the image keeps picture and settings (stretch on, the others off).
      {"[CustomLogo]\nstretch=no\n", false, true, false, false},
      {"", false, true, false, false},
      {"[customlogo]\nLOGO_FILE=logo.png\nstretch=no\n", true, false, true, true},
      {"[CustomLogo]\nlogo_file=logo.png\nstretch=Yes\nproportional=1\ncenter=YES\n", true, true, false, true},
      // A picture that cannot be read is ignored; the settings are still taken.
      {"[CustomLogo]\nlogo_file=missing.png\ncenter=no\n", false, true, true, false},
  };
  TMainForm w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteFile("CvTools.INI", c.ini);
    TLogoImage image;
    image.SetPicture(builtIn);
    image.SetStretch(true);
    image.SetProportional(false);
    image.SetCenter(false);
    w.LoadCustomLogo(&image);
    EXPECT_EQ(image.Picture().size(), c.loaded ? QSize(10, 8) : QSize(3, 3));
    EXPECT_EQ(image.Stretch(), c.stretch);
    EXPECT_EQ(image.Proportional(), c.proportional);
    EXPECT_EQ(image.Center(), c.center);
  }
  w.LoadCustomLogo(nullptr);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainFormTest, UnreadableIniFileIsReportedByTheLanguageAndTheLogo) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("CvTools.INI"));
  TMainForm w;
  ASSERT_EQ(prompter.shown.size(), 2u);  // language detection, then the custom logo
  for (const auto& box : prompter.shown) {
    EXPECT_EQ(box.icon, cv::MsgIcon::Error);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Impossible to handle INI file");
  }
  EXPECT_EQ(w.languageIndex, 0);
  EXPECT_EQ(MemoLines(w), kWelcome);
}

TEST_F(MainFormTest, PdfAddOnIsRegisteredOncePerUser) {
  {
    TMainForm first;
    EXPECT_TRUE(first.pdfRegistrationDue);
  }
  auto key = cv::RegKey::Open("Software\\Tessary\\CvTools\\AddOnKit", false);
  ASSERT_TRUE(key);
  bool flag = false;
  EXPECT_EQ(key->ReadBool("PDFCreator", flag), cv::RegRead::Ok);
  EXPECT_TRUE(flag);
  {
    TMainForm second;
    EXPECT_FALSE(second.pdfRegistrationDue);
  }
  // A value of another type counts as not registered and is put right.
  ASSERT_TRUE(key->WriteString("PDFCreator", "yes"));
  {
    TMainForm third;
    EXPECT_TRUE(third.pdfRegistrationDue);
  }
  EXPECT_EQ(key->ReadBool("PDFCreator", flag), cv::RegRead::Ok);
  EXPECT_TRUE(flag);
}

TEST_F(MainFormTest, PortsSectionIsRead) {
  WriteFile("CvTools.INI", "[ports]\ncom1=/dev/ttyUSB0\nCOM12 = /dev/ttyS3\nCOM2=\nCOM13=/dev/x\nCOM0=/dev/y\n");
  TMainForm w;
  std::map<int, std::string> expected{{1, "/dev/ttyUSB0"}, {12, "/dev/ttyS3"}};
  EXPECT_EQ(w.portPaths, expected);
}

TEST_F(MainFormTest, HintsGoToTheStatusLine) {
  TMainForm w;
  w.show();
  QStatusTipEvent tip(w.DetectBtn->statusTip());
  QApplication::sendEvent(w.DetectBtn, &tip);
  EXPECT_FALSE(w.DetectBtn->statusTip().isEmpty());
  EXPECT_EQ(w.StatusLine->currentMessage(), w.DetectBtn->statusTip());
}

// The speed bar's buttons show an icon alone: each has a name a screen reader says, the menu
// item's it stands for, in the program's language.
TEST_F(MainFormTest, SpeedBarButtonsHaveAccessibleNames) {
  auto names = [](TMainForm& w) {
    QStringList seen;
    for (QToolButton* b : {w.ExitButton, w.EditButton, w.CSVButton, w.TermButton, w.HelpButton}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
      EXPECT_NE(a, nullptr) << b->objectName().toStdString();
      seen << (a ? a->text(QAccessible::Name) : QString());
      EXPECT_FALSE(b->accessibleDescription().isEmpty()) << b->objectName().toStdString();
    }
    return seen;
  };
  {
    TMainForm w;
    EXPECT_EQ(names(w), (QStringList{"Exit", "Text Editor", "CSV Viewer", "Terminal", "Help"}));
  }
  cv::SetProgramPath(std::string(CV_BIN_DIR) + "/CvTools");
  ASSERT_TRUE(cv::LoadProgramLanguage(3));
  {
    EXPECT_EQ(cv::LanguageOf(3).code, std::string("deu"));
    TMainForm w;
    const QStringList german = names(w);
    const QString exit = cv::MsgQ(cv::msg::MenuFile + 4).remove('&');
    cv::LoadProgramLanguage(0);
    cv::SetProgramPath("");
    ASSERT_EQ(german.size(), 5);
    EXPECT_EQ(german[0], exit);
    for (const QString& name : german) EXPECT_FALSE(name.isEmpty() || name.contains('&')) << name.toStdString();
    EXPECT_NE(german[0], "Exit") << "the names come from the message table";
  }
}

// Keyboard only: the window opens with the focus on Detect, and Enter presses it, not the speed
// bar's first button (Exit). A speed-bar button that has the focus shows it, before any Tab.
TEST_F(MainFormTest, StartsOnDetectAndEnterPressesIt) {
  TMainForm w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(QApplication::focusWidget(), w.DetectBtn);
  // Detection itself is not the point here: the press is counted instead.
  QObject::disconnect(w.DetectBtn, &QPushButton::clicked, &w, nullptr);
  int detects = 0;
  QObject::connect(w.DetectBtn, &QPushButton::clicked, [&] { ++detects; });
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) cvtest::QueueKey(&w, key);
  cvtest::DrainEvents();
  EXPECT_EQ(detects, 2);
  EXPECT_TRUE(w.isVisible()) << "Enter closed the program";

  const QImage plain = w.ExitButton->grab().toImage();
  w.ExitButton->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(w.ExitButton->hasFocus());
  EXPECT_NE(w.ExitButton->grab().toImage(), plain) << "the focused icon button looks as it did without the focus";
  cvtest::QueueKey(&w, Qt::Key_Return);
  cvtest::DrainEvents();
  EXPECT_FALSE(w.isVisible()) << "Enter presses the focused button";
}

// On a small screen at twice the scale the window opens within the room, its controls scroll into
// view and the log still takes what the window is enlarged by; on a 1024x600 screen it is as it
// always was.
TEST_F(MainFormTest, FitsASmallScreenOrScrollsToEveryControl) {
  const struct {
    QSize room;
    bool scrolls;
  } rows[] = {{cvtest::kHalfSmallRoom, true}, {cv::kSmallScreen - cv::kFrameAllowance, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.room.width());
    cvtest::ScreenRoom room(r.room);
    TMainForm w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* area = w.findChild<QScrollArea*>();
    ASSERT_EQ(area != nullptr, r.scrolls);
    if (!r.scrolls) {
      EXPECT_EQ(w.size(), QSize(640, 480));
      continue;
    }
    EXPECT_LE(w.width(), r.room.width());
    EXPECT_LE(w.height(), r.room.height());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.DetectBtn);
    EXPECT_TRUE(cvtest::ShownInView(w.DetectBtn));
    for (QWidget* c : std::initializer_list<QWidget*>{w.UpdateBtn, w.ExitButton, w.EditChBtn, w.LabelPort,
                                                       w.Image1, w.LogMemo, w.ConfigBtn}) {
      area->ensureWidgetVisible(c, 0, 0);
      EXPECT_TRUE(cvtest::ShownInView(c)) << c->objectName().toStdString();
    }
    // Enlarged past what its controls need, the log takes the difference.
    QWidget* canvas = area->widget();
    const QSize shown = w.LogMemo->size(), then = canvas->size(), more(300, 200);
    const QSize large = canvas->minimumSizeHint() + (w.size() - area->size()) + more;
    w.resize(large);
    QElapsedTimer since;
    since.start();
    while (w.size() != large && since.elapsed() < 2000) QCoreApplication::processEvents();
    ASSERT_EQ(w.size(), large);
    cvtest::DrainEvents();
    EXPECT_EQ(area->viewport()->size(), canvas->size()) << "the controls do not fill the window";
    EXPECT_EQ(w.LogMemo->size() - shown, canvas->size() - then);
  }
}

TEST_F(MainFormTest, HelpOpensThePageOrSaysItIsMissing) {
  RecordingOpener opener;
  TMainForm w;
  // Search before Contents: no help file is chosen yet.
  w.HelpSearch();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, cv::MsgQ(cv::msg::NoHelpFileYet));

  w.HelpContents();
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].caption, "CvTools");
  EXPECT_TRUE(prompter.shown[1].text.contains("CvTools.html")) << prompter.shown[1].text.toStdString();
  EXPECT_TRUE(opener.urls.empty());

  ASSERT_TRUE(QDir(dir.path()).mkdir("help"));
  WriteFile("help/CvTools.html", "<html></html>");
  w.HelpContents();
  w.HelpSearch();
  w.HelpHowToUse();
  ASSERT_EQ(opener.urls.size(), 3u);
  EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(dir.filePath("help/CvTools.html")));
  EXPECT_EQ(opener.urls[1].adjusted(QUrl::RemoveFragment), opener.urls[0]);
  EXPECT_EQ(prompter.shown.size(), 2u);
}

// The box has no title bar and its logo no text: a reader meets both named, and nothing else in
// the box without a name.
TEST_F(MainFormTest, NothingInTheAboutBoxIsNameless) {
  TAboutBox about;
  about.show();
  const QStringList nameless = cvtest::NamelessNodes(about);
  EXPECT_TRUE(nameless.isEmpty()) << nameless.join("; ").toStdString();
}

// The main window as a reader walks it, before Detect (the tools off) and with the meter's plug-in
// bound (the tools on): the menus, the speed bar, the log and the status line all named.
TEST_F(MainFormTest, NothingInTheMainWindowIsNameless) {
  std::unique_ptr<cvsim::Simulator> sim;
  ASSERT_NO_FATAL_FAILURE(PlaceFamilyOnCom3(dir, "Cv3Tools", "corvane3", sim));
  TMainForm w;
  w.show();
  w.StatusLine->clearMessage();
  QStringList nameless = cvtest::NamelessNodes(w);
  EXPECT_TRUE(nameless.isEmpty()) << "no plug-in: " << nameless.join("; ").toStdString();
  const auto nameOf = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
  EXPECT_EQ(nameOf(w.File1), "File");
  EXPECT_EQ(nameOf(w.StatusLine), "Status line");
  w.ShowHint("Ready");
  EXPECT_EQ(nameOf(w.StatusLine), "Ready");  // its message, as the eye reads it
  w.DetectBtnClick();
  ASSERT_NE(w.equipment, nullptr);
  w.UpdateTools();
  ASSERT_TRUE(w.EditChBtn->isEnabled());
  nameless = cvtest::NamelessNodes(w);
  EXPECT_TRUE(nameless.isEmpty()) << "plug-in bound: " << nameless.join("; ").toStdString();
}

TEST_F(MainFormTest, AboutBoxShowsTheVersionAndOpensTheLink) {
  RecordingOpener opener;
  TMainForm w;
  TAboutBox about;
  QTimer::singleShot(0, &about, [&] { about.OKButton->click(); });
  w.HelpAbout();
  EXPECT_EQ(about.Version->text(), "Version 1.33");
  EXPECT_EQ(about.ProductName->text(), "CvTools");
  about.show();
  QTest::mouseClick(about.LinkLabel, Qt::LeftButton);
  ASSERT_EQ(opener.urls.size(), 1u);
  EXPECT_EQ(opener.urls[0], QUrl(TAboutBox::kWebAddress));

  // By keys: Tab reaches the address, whose Return, Enter and Space open it and leave the box
  // open (Return presses no OK); by a reader's press of it.
  about.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
  about.LinkLabel->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(about.LinkLabel->hasFocus());
  EXPECT_TRUE(about.LinkLabel->focusPolicy() & Qt::TabFocus);
  QTest::keyClick(about.LinkLabel, Qt::Key_Return);
  QTest::keyClick(about.LinkLabel, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(about.LinkLabel, Qt::Key_Space);
  EXPECT_EQ(opener.urls.size(), 4u);
  EXPECT_TRUE(about.isVisible());
  QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about.LinkLabel);
  ASSERT_TRUE(link && link->actionInterface());
  EXPECT_EQ(link->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
  link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTest::qWait(50);
  ASSERT_EQ(opener.urls.size(), 5u);
  EXPECT_EQ(opener.urls.back(), QUrl(TAboutBox::kWebAddress));
  EXPECT_TRUE(about.LinkLabel->toolTip().contains("Open the web address"));
}

}  // namespace

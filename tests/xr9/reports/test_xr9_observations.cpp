// The observations question: which memo texts count as observations, the file they are saved
// to, a file that cannot be written, and the form's controls.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>

#include "AppServices.h"
#include "AskObsDlg.h"
#include "FileSizeLimit.h"
#include "HostForm.h"
#include "Messages.h"
#include "SystemReason.h"
#include "StartDir.h"
#include "WorkingFile.h"
#include "Xr9Equip.h"

using namespace cv::xr9;

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

}  // namespace

TEST(Xr9Observations, MemoTextsAndTheFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("ReportObsXR9.TMP");
  struct Row { const char* memo; bool has; const char* saved; };
  const Row rows[] = {{"", false, "<none>"},
                      {"\n\n", true, "\r\n\r\n"},
                      {"Roof \x80\nsecond", true, "Roof \x80\r\nsecond\r\n"},
                      {"one\n", true, "one\r\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.memo);
    DataLoggerObservations obs(dir.path().toStdString());
    obs.Done({"old"});  // a file from an earlier answer
    obs.Done(DataLoggerObservations::MemoLines(row.memo));
    EXPECT_EQ(obs.HasObservations(), row.has);
    EXPECT_EQ(Read(file), QByteArray(row.saved));
  }
}

// A start folder that takes no file: the observations go to the private folder, as a working
// file does, and NO OBSERVATIONS removes them there too.
TEST(Xr9Observations, AStartFolderThatTakesNoFileSavesInThePrivateFolder) {
  cv::RecordingPrompter prompter;
  QTemporaryDir dir;
  DataLoggerObservations obs(dir.filePath("missing").toStdString());
  ASSERT_TRUE(obs.Done({"Roof", "north"}));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(obs.HasObservations());
  const QString saved = QString::fromStdString(obs.SavedPath());
  EXPECT_EQ(saved, QString::fromStdString(cv::PrivateFolderPath()) + "/ReportObsXR9.TMP");
  EXPECT_EQ(Read(saved), QByteArray("Roof\r\nnorth\r\n"));
  obs.NoObservations();
  EXPECT_FALSE(QFile::exists(saved));
  EXPECT_TRUE(obs.SavedPath().empty());
}

// Neither the start folder nor the private folder takes the file.
TEST(Xr9Observations, UnwritableFileAsksBeforeGoingOnWithout) {
  cv::RecordingPrompter prompter;
  QTemporaryDir dir;
  QFile plain(dir.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // The private folder is made in the temporary folder, here a plain file.
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", dir.filePath("plain").toLocal8Bit());
  struct Back {
    QByteArray old;
    ~Back() { old.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); }
  } back{oldTmp};
  DataLoggerObservations obs(dir.filePath("missing").toStdString());
  for (cv::MsgAnswer answer : {cv::MsgAnswer::No, cv::MsgAnswer::Yes}) {
    SCOPED_TRACE(int(answer));
    prompter.shown.clear();
    prompter.answers = {answer};
    EXPECT_EQ(obs.Done({"text"}), answer == cv::MsgAnswer::Yes);  // may the question close
    EXPECT_FALSE(obs.HasObservations());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "Error");
    EXPECT_EQ(prompter.shown[0].buttons, cv::MsgYes | cv::MsgNo);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("The observations could not be saved in " + dir.filePath("missing")));
    EXPECT_TRUE(prompter.shown[0].text.endsWith("\nGenerate the report without these observations?\n"
                                                "No goes back to them, to save them again."));
  }
}

// A save that fails at its write keeps the question open with the typed text; the report goes on
// without observations only when the person says so.
TEST(Xr9Observations, AFailedSaveKeepsTheTypedText) {
  cv::RecordingPrompter prompter;
  StartDir dir;
  HostForm host;
  TXR9Equip equip{&host.form, nullptr};
  const QString file = dir.filePath("ReportObsXR9.TMP");
  TDataLoggerAskObsDlg dlg(nullptr, equip);
  auto* done = dlg.findChild<QPushButton*>("DoneBtn");
  auto* memo = dlg.findChild<QPlainTextEdit*>("ObsMemo");
  ASSERT_TRUE(done && memo);
  const QString typed = QString("Mast fixed on the north wall, amplifier replaced.\n").repeated(20);
  memo->setPlainText(typed);
  dlg.show();
  for (cv::MsgAnswer answer : {cv::MsgAnswer::No, cv::MsgAnswer::Yes}) {
    SCOPED_TRACE(int(answer));
    prompter.shown.clear();
    prompter.answers = {answer};
    {
      cvtest::FileSizeLimit limit(64);
      done->click();
    }
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("Generate the report without these observations?"));
    EXPECT_EQ(dlg.isVisible(), answer == cv::MsgAnswer::No);
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_FALSE(dlg.HasObservations());
    EXPECT_FALSE(QFile::exists(file));
  }
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(Xr9Observations, TheForm) {
  StartDir dir;
  HostForm host;
  TXR9Equip equip{&host.form, nullptr};
  TDataLoggerAskObsDlg dlg(nullptr, equip);
  EXPECT_EQ(dlg.windowTitle(), "Observations?");
  auto* done = dlg.findChild<QPushButton*>("DoneBtn");
  auto* none = dlg.findChild<QPushButton*>("NoObsBtn");
  auto* memo = dlg.findChild<QPlainTextEdit*>("ObsMemo");
  ASSERT_TRUE(done && none && memo);
  EXPECT_EQ(done->text(), "DONE");
  EXPECT_EQ(none->text(), "NO OBSERVATIONS");
  EXPECT_EQ(memo->toolTip(), "Enter text that will appear after the table");
  memo->setPlainText(QString::fromUtf8("Señal €"));
  done->click();
  EXPECT_TRUE(dlg.HasObservations());
  EXPECT_EQ(Read(dir.filePath("ReportObsXR9.TMP")), QByteArray("Se\xf1" "al \x80\r\n"));
  none->click();
  EXPECT_FALSE(dlg.HasObservations());
  EXPECT_FALSE(QFile::exists(dir.filePath("ReportObsXR9.TMP")));
}

// An earlier answer's observations stay in the file when a later save fails (the save is whole or
// none): they must not count for the later question, whether the person goes on without (Yes),
// goes back to the text (No) and then leaves the question by its close box without it, or the same
// question object answered both.
TEST(Xr9Observations, AFailedSaveNeverCountsAnEarlierAnswer) {
  cv::RecordingPrompter prompter;
  StartDir dir;
  HostForm host;
  TXR9Equip equip{&host.form, nullptr};
  const QString file = dir.filePath("ReportObsXR9.TMP");
  const std::vector<std::string> later = {"Amplifier replaced, levels taken again at every outlet."};
  for (cv::MsgAnswer answer : {cv::MsgAnswer::No, cv::MsgAnswer::Yes}) {
    for (bool sameObject : {false, true}) {
      SCOPED_TRACE(std::string(answer == cv::MsgAnswer::Yes ? "Yes" : "No") + (sameObject ? ", one object" : ""));
      DataLoggerObservations first(dir.path().toStdString());
      ASSERT_TRUE(first.Done({"first run"}));
      ASSERT_TRUE(first.HasObservations());
      ASSERT_EQ(Read(file), QByteArray("first run\r\n"));
      DataLoggerObservations second(dir.path().toStdString());
      DataLoggerObservations& asked = sameObject ? first : second;
      prompter.shown.clear();
      prompter.answers = {answer};
      bool closes = false;
      {
        cvtest::FileSizeLimit limit(16);
        closes = asked.Done(later);
      }
      EXPECT_EQ(closes, answer == cv::MsgAnswer::Yes);
      EXPECT_EQ(prompter.shown.size(), 1u);
      EXPECT_FALSE(asked.HasObservations());
      EXPECT_EQ(Read(file), QByteArray("<none>"));
    }
  }
  // Through the form: the first question answered, the next one's save failing, No, and then the
  // close box.
  {
    TDataLoggerAskObsDlg dlg(nullptr, equip);
    dlg.findChild<QPlainTextEdit*>("ObsMemo")->setPlainText("first run");
    dlg.findChild<QPushButton*>("DoneBtn")->click();
    ASSERT_EQ(Read(file), QByteArray("first run\r\n"));
  }
  TDataLoggerAskObsDlg dlg(nullptr, equip);
  dlg.findChild<QPlainTextEdit*>("ObsMemo")->setPlainText(QString::fromStdString(later[0]));
  dlg.show();
  prompter.answers = {cv::MsgAnswer::No};
  {
    cvtest::FileSizeLimit limit(16);
    dlg.findChild<QPushButton*>("DoneBtn")->click();
  }
  EXPECT_TRUE(dlg.isVisible());
  prompter.answers = {cv::MsgAnswer::No};  // the close box asks first: without the typed text
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(dlg.HasObservations());
  EXPECT_EQ(Read(file), QByteArray("<none>"));
}

// A file that cannot be removed names the system's reason in the session's language, as every
// other failure box does: no English reason inside a Spanish sentence.
TEST(Xr9Observations, TheReasonAFileStaysIsInTheSessionsLanguage) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath("plain"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const std::string path = dir.filePath("plain/ReportObsXR9.TMP").toStdString();  // ENOTDIR
  ASSERT_TRUE(cv::LoadLanguageTable(CV_BIN_DIR "/XR9Tools.esp"));
  std::string why;
  EXPECT_FALSE(DataLoggerObservations::RemoveFile(path, &why));
  const std::string spanish = cv::SystemReason(ENOTDIR);
  cv::ResetLanguageTable();
  EXPECT_EQ(why, spanish);
  EXPECT_NE(why, cv::SystemReason(ENOTDIR)) << "the module translates the reason";
}

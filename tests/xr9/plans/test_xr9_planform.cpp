// The TV MIRELTO plan editor's form: the launcher shows it, EXIT and the close box ask about
// changed plans, HELP opens the page, the lists show the store, the receive dialog's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppServices.h"
#include "FileDialogs.h"
#include "Help.h"
#include "LogoImage.h"
#include "HostForm.h"
#include "ModalHelper.h"
#include "RecordingOpener.h"
#include "StartDir.h"
#include "Xr9Chanplandlg.h"
#include "Xr9Equip.h"

namespace {

using cv::xr9::TChannelsPlanDlg;
using cv::xr9::TReceivePlansDlg;

// Fixture for every test: a start directory, a host form, a recording prompter, the equipment and
// the plan editor dialog. Members are destroyed in reverse order, so the dialog goes before the
// equipment it was given, and both go before the host form that parents them.
class Xr9PlanForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // The equipment is made first because the dialog's constructor takes a pointer to it.
    equip = std::make_unique<cv::xr9::TXR9Equip>(&host.form, nullptr);
    dlg = std::make_unique<TChannelsPlanDlg>(&host.form, equip.get());
  }
  // Looks up a named child of the dialog, or of `in` when one is given, and records a non-fatal
  // failure that names the missing widget.
  template <class W = QPushButton>
  W* Find(const char* name, QWidget* in = nullptr) {
    W* w = (in ? in : dlg.get())->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Returns the list's texts in row order, so tests compare what the user sees rather than the
  // editor's data.
  QStringList Items(const char* list) {
    QStringList l;
    auto* box = Find<QListWidget>(list);
    for (int i = 0; i < box->count(); ++i) l << box->item(i)->text();
    return l;
  }

  StartDir start;
  HostForm host;
  // The tests read the message boxes asked from `shown` and supply replies through `answers`.
  cv::RecordingPrompter prompter;
  std::unique_ptr<cv::xr9::TXR9Equip> equip;
  std::unique_ptr<TChannelsPlanDlg> dlg;
};

TEST_F(Xr9PlanForm, TheFormAndWhatItsListsShow) {
  EXPECT_EQ(dlg->windowTitle(), "TV MIRELTO Channel Plan Editor");
  EXPECT_EQ(dlg->size(), QSize(792, 476));
  for (const char* name : {"ReadBtn", "AddChannelSetBtn", "ReceiveBtn", "SavePROFileBtn", "SaveBtn", "SendAllBtn",
                           "SendBtn", "CloseBtn", "HelpBtn", "AddChannelBtn", "DeleteChannelBtn", "AddPlanBtn",
                           "DeletePlanBtn", "MovePlanUpBtn", "MoveDownPlanBtn", "AddComChanSYSBtn", "DelComChanBtn",
                           "AddComPlanBWBtn", "DelComPlanBtn"})
    Find(name);
  EXPECT_EQ(Find("ReceiveBtn")->toolTip(), "Receive plans from a Veldix-5 connected through serial port");
  EXPECT_EQ(Find<QListWidget>("PlanListBox")->palette().color(QPalette::Base), QColor(0xFF, 0x99, 0x77));
  EXPECT_EQ(Find<QListWidget>("PlanListBox")->palette().color(QPalette::Text), QColor(0, 0, 0x66));
  // More than one entry shows the channel type drop-down was filled when the form was built.
  EXPECT_GT(Find<QComboBox>("ComChanTYPEComboBox")->count(), 1);
  // Offline: nothing to save or send, nothing to receive.
  for (const char* name : {"SaveBtn", "SavePROFileBtn", "SendBtn", "SendAllBtn", "ReceiveBtn"})
    EXPECT_FALSE(Find(name)->isEnabled()) << name;

  // Both added plans start as NEW, and the last one added becomes current (row 1 below).
  Find("AddPlanBtn")->click();
  Find("AddPlanBtn")->click();
  // The rename goes straight into the editor data, so the list shows MADRID only after RefreshAll.
  dlg->Editor().plans[1].Name = "MADRID";
  // The new channel goes into the current plan, MADRID, which is why the label and channel list
  // then show it: one unnamed channel at 497.25.
  Find("AddChannelBtn")->click();
  dlg->RefreshAll();
  EXPECT_EQ(Items("PlanListBox"), (QStringList{"(TER) NEW", "(TER) MADRID"}));
  EXPECT_EQ(Find<QListWidget>("PlanListBox")->currentRow(), 1);
  EXPECT_EQ(Find<QLabel>("ChannelLabel")->text(), "CHANNELS IN MADRID:");
  EXPECT_EQ(Items("ChanListBox"), QStringList{" no-name (497.25)"});
  EXPECT_TRUE(Find("SaveBtn")->isEnabled());
  EXPECT_FALSE(Find("SendBtn")->isEnabled());
  // Picking row 0 moves the editor's planIndex, and the channel list and label follow plan NEW,
  // which has no channels.
  Find<QListWidget>("PlanListBox")->setCurrentRow(0);
  EXPECT_EQ(dlg->Editor().planIndex, 0);
  EXPECT_TRUE(Items("ChanListBox").isEmpty());
  EXPECT_EQ(Find<QLabel>("ChannelLabel")->text(), "CHANNELS IN NEW:");
}

// No control of the form stands over the channel list: the plan's drop-downs, its bandwidth
// field and unit, and every other child keep to their own column.
TEST_F(Xr9PlanForm, NoControlCoversTheChannelList) {
  auto* list = Find<QListWidget>("ChanListBox");
  ASSERT_TRUE(list);
  // The three plan drop-downs must also have a real width, so keeping them clear of the list
  // cannot mean they have shrunk to nothing.
  for (const char* name : {"ComPlanSYSComboBox", "ComPlanTYPEComboBox", "ComPlanLNBComboBox"}) {
    auto* combo = Find<QComboBox>(name);
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->geometry().intersects(list->geometry())) << name;
    EXPECT_GT(combo->width(), 0) << name;
  }
  // Only direct children are checked; top-level windows are skipped because their geometry is in
  // screen coordinates, not the form's.
  for (QWidget* w : dlg->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w == list || w->isWindow()) continue;
    EXPECT_FALSE(w->geometry().intersects(list->geometry()))
        << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
}

TEST_F(Xr9PlanForm, ExitAndTheCloseBoxAskAboutChangedPlans) {
  // The added plan is marked modified, so each close below has something to ask about.
  Find("AddPlanBtn")->click();  // one changed plan
  dlg->show();
  // The same steps run once for the EXIT button and once for the window's close box.
  struct Row {
    const char* name;
    std::function<void()> close;
  } rows[] = {
      {"EXIT", [this] { Find("CloseBtn")->click(); }},
      {"close box", [this] { dlg->close(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prompter.shown.clear();
    // Cancel must keep the dialog open, and exactly one question must have been asked.
    prompter.answers = {cv::MsgAnswer::Cancel};
    r.close();
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "The loaded data have changed and will be lost.\nDo you want to save them?\nPlans not saved: NEW");
    // Yes does not close the dialog either; only No lets the close through, which is why three
    // questions are counted per row.
    prompter.answers = {cv::MsgAnswer::Yes};
    r.close();
    EXPECT_TRUE(dlg->isVisible());
    prompter.answers = {cv::MsgAnswer::No};
    r.close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(prompter.shown.size(), 3u);
    // Shown again so the next row starts from a visible dialog with the plan still changed.
    dlg->show();
  }
  dlg->hide();
}

// Esc and the close box right after typing, the focus still in the field: what was typed is read
// first, so the question comes and Cancel keeps the dialog with the value stored.
TEST_F(Xr9PlanForm, EscAndTheCloseBoxReadTheFieldBeingTyped) {
  // Each row names a field, the text typed into it, and a check on plan 0 that the typed value
  // reached the data; for example FreqEdit typed as 482.25 must be stored as value1 482250, a
  // thousand times the typed number.
  struct Field {
    const char* name;
    const char* typed;
    std::function<bool(const cv::xr9::TPlanXR9&)> stored;
  } fields[] = {
      {"PlanNameEdit", "MADRID", [](const cv::xr9::TPlanXR9& p) { return p.Name == "MADRID"; }},
      {"ChannelNameEdit", "K21", [](const cv::xr9::TPlanXR9& p) { return std::string((*p.Channels)[0].name).find("K21") != std::string::npos; }},
      {"FreqEdit", "482.25", [](const cv::xr9::TPlanXR9& p) { return (*p.Channels)[0].value1 == 482250u; }},
  };
  // The two ways of leaving the dialog while the field still holds focus.
  struct Way {
    const char* name;
    std::function<void(QWidget*)> leave;
  } ways[] = {
      {"Esc", [](QWidget* field) { QTest::keyClick(field, Qt::Key_Escape); }},
      {"close box", [this](QWidget*) { dlg->close(); }},
  };
  for (const Field& f : fields) {
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(f.name) + " " + w.name);
      // A fresh dialog for each pair, with one plan and one channel, replaces the last one through
      // the unique_ptr.
      dlg = std::make_unique<TChannelsPlanDlg>(&host.form, equip.get());
      Find("AddPlanBtn")->click();
      Find("AddChannelBtn")->click();
      // With the marks cleared, the only change left at close time is the typed text, so a
      // question proves the field was read first.
      dlg->Editor().ClearModifiedMarks();
      dlg->show();
      // The window must be active for the key clicks and Escape to reach the focused field.
      QApplication::setActiveWindow(dlg.get());
      ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
      auto* field = Find<QLineEdit>(f.name);
      field->setFocus();
      // Selecting all makes the typed text replace the field's current contents.
      field->selectAll();
      QTest::keyClicks(field, f.typed);
      prompter.shown.clear();
      prompter.answers = {cv::MsgAnswer::Cancel};
      w.leave(field);
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_TRUE(prompter.shown[0].text.startsWith("The loaded data have changed and will be lost."));
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_TRUE(f.stored(dlg->Editor().plans[0]));
      // The plan is marked modified by the typed value alone.
      EXPECT_EQ(dlg->Editor().plans[0].Modified, 1);
      prompter.answers = {cv::MsgAnswer::No};
      w.leave(field);
      EXPECT_FALSE(dlg->isVisible());
    }
  }
}

TEST_F(Xr9PlanForm, HelpOpensThePageAtItsTopic) {
  RecordingOpener opener;
  // An empty help page under the start directory is enough for the click to find it.
  QDir(start.path()).mkdir("help");
  QFile page(start.filePath("help/XR9Tools.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  QDir(start.path()).mkdir("work");
  // The current directory is moved away from the start directory; the page must still be found,
  // and the directory must be the same afterwards.
  QDir::setCurrent(start.filePath("work"));  // where a file dialog may have left it
  Find("HelpBtn")->click();
  // On failure the first message shown, if any, is printed to explain why nothing was opened.
  ASSERT_EQ(opener.urls.size(), 1u) << (prompter.shown.empty() ? "" : prompter.shown[0].text.toStdString());
  EXPECT_EQ(opener.urls[0].fragment(), "ChannelEditor");
  EXPECT_EQ(QFileInfo(opener.urls[0].toLocalFile()).fileName(), "XR9Tools.html");
  EXPECT_EQ(QDir::currentPath(), QDir(start.filePath("work")).canonicalPath());
  // The stored help file setting stays the backslash .hlp path, although the page opened is the
  // .html one.
  EXPECT_EQ(cv::AppHelpFile(), "help\\XR9Tools.hlp");
  // Reset so the setting does not carry into later tests.
  cv::SetAppHelpFile("");
}

TEST_F(Xr9PlanForm, TheLauncherShowsTheEditor) {
  bool shown = false;
  // Runs when the editor goes modal; EXIT with no changed plans closes it without a question, as
  // the empty prompter confirms.
  cvtest::WhenModal<TChannelsPlanDlg>([&](TChannelsPlanDlg* d) {
    shown = true;
    d->findChild<QPushButton*>("CloseBtn")->click();
  });
  EXPECT_TRUE(equip->RunChannelEditor());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(prompter.shown.empty());
}

// What a new user sees first: every caption whole in this platform's fonts, the receive list's
// longest line whole, the channel label's own caption, the plan BW controls off for the TER and
// ANALOG shown, and the logo band drawn.
TEST_F(Xr9PlanForm, AtStartEveryCaptionIsWhole) {
  // The second line, with wide W letters, is the longest one the receive list has to show.
  const std::vector<std::string> lines = {"(PROT.SAT) ASTRA 19.2E", "(MOD. TER) WWWWWWWWWWWW"};
  TReceivePlansDlg receive(dlg.get(), dlg->Editor(), equip.get(), lines);
  // Every descendant of both the editor and the receive dialog must show its caption in full.
  for (QWidget* form : {static_cast<QWidget*>(dlg.get()), static_cast<QWidget*>(&receive)})
    for (QWidget* w : form->findChildren<QWidget*>())
      EXPECT_TRUE(cv::xr9::CaptionFits(w)) << w->objectName().toStdString();
  QListWidget* list = receive.PlansCheckListBox;
  receive.show();
  // Each line's start plus its widest size hint must fit inside the viewport, so no line is cut
  // off.
  for (int i = 0; i < list->count(); ++i)
    EXPECT_LE(list->visualItemRect(list->item(i)).x() + list->sizeHintForColumn(0), list->viewport()->width()) << i;
  // RECEIVE lies inside the dialog and to the right of the list.
  EXPECT_LE(Find("ReceiveBtn", &receive)->geometry().right(), receive.width());
  EXPECT_GE(Find("ReceiveBtn", &receive)->x(), list->geometry().right());
  receive.hide();

  EXPECT_EQ(Find<QLabel>("ChannelLabel")->text(), "CHANNELS:");
  EXPECT_EQ(Find<QComboBox>("ComPlanTYPEComboBox")->currentText().trimmed(), "ANALOG");
  // With the plan type shown as ANALOG, the bandwidth field and its add button start disabled.
  EXPECT_FALSE(Find<QWidget>("ComPlanBWEdit")->isEnabled());
  EXPECT_FALSE(Find<QWidget>("AddComPlanBWBtn")->isEnabled());
  // Image3 must be a TLogoImage, and a non-null Shown() means the logo band was drawn.
  auto* logo = qobject_cast<TLogoImage*>(Find<QLabel>("Image3"));
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->Shown().isNull());
}

// The editor and the main form went behind the receive dialog; when it closes the person goes on
// in the editor, not behind the main form.
TEST_F(Xr9PlanForm, TheEditorComesBackAfterTheReceiveDialog) {
  host.form.show();
  dlg->show();
  QApplication::setActiveWindow(dlg.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  // The editor is sent behind and the host form made active, so the editor is behind both windows
  // before the receive dialog opens.
  dlg->SendBehind();
  QApplication::setActiveWindow(&host.form);
  // Cancel is clicked as soon as the receive dialog runs modal.
  cvtest::WhenModal<TReceivePlansDlg>([](TReceivePlansDlg* d) { d->findChild<QPushButton*>("CancelBtn")->click(); });
  EXPECT_EQ(dlg->RunReceiveDialog(dlg->Editor(), {"(PROT.TER) A"}), cv::xr9::ReceiveChoice::Cancel);
  // After the dialog returns, the editor is active again rather than left behind the main form.
  EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  dlg->hide();
  host.form.hide();
}

TEST_F(Xr9PlanForm, TheReceiveDialogStaysOpenWithNothingTicked) {
  // Three directory lines; their order gives the indexes checked in the directory below.
  TReceivePlansDlg receive(dlg.get(), dlg->Editor(), equip.get(), {"(PROT.TER) A", "(MOD. SAT) B", "(PROT.SAT) C"});
  EXPECT_EQ(receive.windowTitle(), "SELECT");
  EXPECT_EQ(receive.size(), QSize(297, 290));
  struct Row {
    const char* button;
    int result;
  } rows[] = {{"ReceiveBtn", TReceivePlansDlg::ResultOk}, {"EraseBtn", TReceivePlansDlg::ResultYes}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    // Clears the Selected marks left by the previous row.
    dlg->Editor().ClearDirectory();
    prompter.shown.clear();
    // -1 is not one of the dialog's results, so a button that refuses to accept leaves it
    // unchanged.
    receive.setResult(-1);
    receive.show();
    // With nothing ticked, both buttons show one message and keep the dialog open.
    Find("UnselectAllBtn", &receive)->click();
    Find(r.button, &receive)->click();
    EXPECT_TRUE(receive.isVisible());
    EXPECT_EQ(receive.result(), -1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "No plan selected!");

    Find("SelectAllBtn", &receive)->click();
    // Unticking the middle line must mark the directory 1, 0, 1.
    receive.PlansCheckListBox->item(1)->setCheckState(Qt::Unchecked);
    // Yes answers the question EraseBtn asks before it accepts.
    prompter.answers = {cv::MsgAnswer::Yes};  // the erase question
    Find(r.button, &receive)->click();
    EXPECT_FALSE(receive.isVisible());
    EXPECT_EQ(receive.result(), r.result);
    const auto& dir = dlg->Editor().directory;
    EXPECT_EQ((std::vector<int>{dir[0].Selected, dir[1].Selected, dir[2].Selected}), (std::vector<int>{1, 0, 1}));
  }
  // Erase answered No: cancelled, nothing marked.
  dlg->Editor().ClearDirectory();
  receive.show();
  Find("SelectAllBtn", &receive)->click();
  // Answering No to the erase question cancels the dialog and leaves every directory entry
  // unmarked.
  prompter.answers = {cv::MsgAnswer::No};
  Find("EraseBtn", &receive)->click();
  EXPECT_EQ(receive.result(), TReceivePlansDlg::ResultCancel);
  EXPECT_EQ(dlg->Editor().directory[0].Selected, 0);
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.back().text, "Selected plans will be deleted in the equipment\nAre you sure?");
  EXPECT_EQ(prompter.shown.back().caption, "Warning");
}

}  // namespace

namespace {

// LOAD ONE PLAN and LOAD CANALIZATION reach the loaders from the form, and the plan list shows
// what they loaded.
TEST_F(Xr9PlanForm, LoadButtonsFillThePlanList) {
  // The temporary directory holds the binary plan file and the script that names it.
  QTemporaryDir dir;
  cv::xr9::TPlanXR9 plan;
  plan.InUse = 3;
  plan.Name = "P";
  // One channel whose two values are both 474000.
  plan.Channels = std::vector<cv::xr9::TChanXR9>{cv::xr9::TChanXR9("ONE", 474000, 474000)};
  plan.ChannelCount = 1;
  const std::string can = dir.filePath("Mine.can").toStdString();
  ASSERT_TRUE(cv::xr9::WriteBinaryPlan(can, plan, 0, {&prompter, {}, {}}));
  QFile script(dir.filePath("set.PRO"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The two lines name the same file in different letter case; after READ the list gains exactly
  // one entry, MINE.
  script.write("SENDRESOURCE Mine.CAN  01\nSENDRESOURCE MINE.can 01\n");
  script.close();

  cv::RecordingFileChooser chooser;
  // Queued answer for the next open-file dialog: the .can path, so LOAD ONE PLAN loads it and the
  // plan shows as Mine.
  chooser.openAnswers << QStringList{QString::fromStdString(can)};
  Find("AddChannelSetBtn")->click();
  EXPECT_EQ(Items("PlanListBox"), QStringList{"(TER) Mine"});

  chooser.openAnswers << QStringList{dir.filePath("set.PRO")};
  Find("ReadBtn")->click();
  EXPECT_EQ(Items("PlanListBox"), (QStringList{"(TER) Mine", "(TER) MINE"}));
  // Loaded plans count as unsaved, so SAVE is enabled.
  EXPECT_TRUE(Find("SaveBtn")->isEnabled());
}

}  // namespace

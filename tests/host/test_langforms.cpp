// Every language module's texts fit the fixed-size forms wherever the English ones do: the main
// window, each plug-in's tool dialogs opened from the main window's buttons on the family's
// simulated meter, and the forms a person opens from those (the table `kOpenings`: the host's
// editor, find, CSV viewer, select, about and message box; the memory settings dialog and its
// channel picker, the channel and block dialogs over a received plan, the plan receive choice,
// the data logger's test-point window and sheet, the MPEG-2 analyser) are measured in English
// and then in each language built beside the program. A longer translation that would be cut, or
// a caption that grows over the control beside it, fails; a label whose lines wrap counts by the
// height they take. A status line filled with the widest text it shows while a tool works must
// fit in English too.
// In every language, English included, no access key (the letter after '&') is used twice in one
// form or one menu: Alt and the letter reaches only the first control that has it.
// A translation wider than the English text must fit with a few pixels to spare: the forms are
// measured in this machine's fonts, and another machine's (an oblique drawn from the upright face,
// another family behind the same name) draws the same text a little wider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QScrollArea>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "AccessKeys.h"
#include "AppServices.h"
#include "Format.h"
#include "FamilyOnCom3.h"
#include "HostHome.h"
#include "Language.h"
#include "LanguageModule.h"
#include "Mainform.h"
#include "Messages.h"
#include "MsgIds.h"
#include "NamelessNodes.h"
#include "Printers.h"
#include "ScriptCore.h"
#include "Text1252.h"
#include "ScreenRoom.h"
#include "WindowFit.h"

namespace {

using cvtest::CollectKeys;
using cvtest::ExpectNoKeyTwice;
using cvtest::Keys;

// What a translation leaves spare beyond its text: 3 %, at least 2 pixels.
int Slack(int need) { return std::max(2, (need * 3 + 99) / 100); }

// A control's text: what its widest line needs, in pixels, against what the control gives it.
// A control sized by the form (not by its text or a layout) must keep `slack` pixels spare.
struct Fit {
  QString text;
  int need = 0;
  int have = 0;
  bool given = false;
  bool sizedToText = false;
  bool always = false;  // must fit in every language, English included
  bool Fits(bool withSlack = false) const { return need + (withSlack && given ? Slack(need) : 0) <= have; }
};
using Fits = std::map<QString, Fit>;  // by form and control path

int TextWidth(const QFontMetrics& fm, QString text) {
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace('\x01', '&');
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// A control's place in its form: the object names from the form down, an unnamed control by its
// position among its parent's children (forms build their controls in the same order in every
// language).
QString PathOf(QWidget* w, QWidget* form) {
  QStringList parts;
  for (QWidget* p = w; p && p != form; p = p->parentWidget()) {
    QString part = p->objectName();
    if (part.isEmpty() && p->parentWidget()) part = QString("#%1").arg(p->parentWidget()->children().indexOf(p));
    parts.prepend(part);
  }
  return parts.join('/');
}

// Whether a layout places `w`: then it is given what its text asks.
bool InLayout(QWidget* w) {
  QWidget* parent = w->parentWidget();
  if (!parent) return false;
  for (QLayout* l : parent->findChildren<QLayout*>())
    if (l->indexOf(w) >= 0) return true;
  return false;
}


// The property of a label a test filled with the widest text the form shows in it while it works.
constexpr const char* kFilled = "cvFilledToFit";

bool Measured(QWidget* w, Fit& f) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText) return false;
    if (l->wordWrap()) {
      // Its lines wrap at its width: what counts is the height they take, and a word wider than
      // the label.
      const QRect room = l->contentsRect();
      const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                         static_cast<int>(l->alignment()) | Qt::TextWordWrap, l->text());
      // A word wider than the label runs out of it at any height.
      f = {l->text(), need.width() > room.width() ? room.height() + need.width() : need.height(), room.height()};
      f.always = l->property(kFilled).toBool();
      return true;
    }
    f = {l->text(), TextWidth(fm, l->text()), l->contentsRect().width()};
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* b = static_cast<QAbstractButton*>(w);
    f = {b->text(), b->sizeHint().width() - 2, b->width()};  // the style's hint keeps a pixel or two spare
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (b->text().isEmpty()) return false;
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    f = {b->text(), TextWidth(fm, b->text()) + icon + 2, b->width()};
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().isEmpty()) return false;
    f = {g->title(), TextWidth(fm, g->title()) + 12, g->width()};
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->count() == 0) return false;
    int widest = 0;
    for (int i = 0; i < c->count(); ++i) widest = std::max(widest, TextWidth(fm, c->itemText(i)));
    f = {c->itemText(0), widest + 28, c->width()};  // the arrow and the frame
  } else {
    return false;
  }
  // The form gave the control its size, or a layout places it, or it was shown unsized and took
  // its text's.
  f.given = w->testAttribute(Qt::WA_Resized) && !InLayout(w);
  f.sizedToText = !f.given && !InLayout(w);
  return true;
}

// The status line of a form that runs a script ("RemoteLabel"): while an update file goes out it
// says how long the run has taken and will take in all, its widest text. It must show whole in
// every language, English included.
void FillStatusLines(QWidget* form) {
  const QString sending =
      cv::From1252(cv::script::Subst(cv::Msg(cv::msg::ScriptSendingTime), {"59:59", "59:59"}));
  for (QLabel* l : form->findChildren<QLabel*>("RemoteLabel")) {
    if (!l->isVisibleTo(form)) continue;
    l->setText(sending);
    l->setProperty(kFilled, true);
  }
}

// The note a tool shows under its gauge where a transfer ends on a spoiled line, filled with the
// widest count: its advice at the end must show whole in every language, English included.
void FillLineNotes(QWidget* form) {
  const std::string told = cv::Format(cv::Msg(cv::msg::LineSpoiledExchanges), 99999);
  bool filled = false;
  for (QLabel* l : form->findChildren<QLabel*>("LineNote")) {
    l->setText(cv::From1252(told));
    l->setVisible(true);
    l->setProperty(kFilled, true);
    filled = true;
  }
  if (!filled) return;
  // The window takes the room the note's lines ask for once its layout has run.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Every visible control with a text in `form`, and every such control that lies over a visible
// sibling made after it (a caption sized to its text can grow over the field beside it; such a
// caption counts with its slack, in every language alike; a layout moves the field instead).
void Measure(QWidget* form, const QString& formKey, Fits& out) {
  // A grid's cells (the data-logger sheet's headings and values) show their whole text in every
  // language, English included: the item's margins on both sides, the text with its slack.
  for (QTableWidget* grid : form->findChildren<QTableWidget*>()) {
    if (!grid->isVisibleTo(form)) continue;
    const QFontMetrics fm(grid->font());
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* item = grid->item(r, c);
        if (!item || item->text().isEmpty()) continue;
        Fit f{item->text(), fm.horizontalAdvance(item->text()) + margins, grid->columnWidth(c), true};
        f.always = true;
        out[QString("%1/%2/%3,%4").arg(formKey, PathOf(grid, form)).arg(r).arg(c)] = f;
      }
  }
  for (QWidget* w : form->findChildren<QWidget*>()) {
    Fit f;
    if (!w->isVisibleTo(form) || !Measured(w, f)) continue;
    const QString key = formKey + "/" + PathOf(w, form);
    out[key] = f;
    if (!w->parentWidget() || qobject_cast<QComboBox*>(w)) continue;
    const QObjectList& siblings = w->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
      auto* s = qobject_cast<QWidget*>(siblings[i]);
      if (!s || s->isWindow() || !s->isVisibleTo(form)) continue;
      const int grow = f.sizedToText ? Slack(f.need) : 0;
      const QRect over = w->geometry().adjusted(0, 0, grow, 0).intersected(s->geometry());
      if (over.width() > 2 && over.height() > 2) out[key + " over " + PathOf(s, form)] = {f.text, over.width(), 0};
      // Two controls on each other as they stand are wrong in English as well.
      const QRect on = w->geometry().intersected(s->geometry());
      if (on.width() > 2 && on.height() > 2) {
        Fit both{f.text, on.width(), 0};
        both.always = true;
        out[key + " over " + PathOf(s, form)] = both;
      }
    }
    // A control cut by the edge of what holds it (the window's frame, a group) in any language.
    const QWidget* holder = w->parentWidget();
    if (holder && !holder->rect().contains(w->geometry())) {
      const QRect g = w->geometry(), r = holder->rect();
      Fit cut{f.text,
              std::max({r.left() - g.left(), g.right() - r.right(), r.top() - g.top(), g.bottom() - r.bottom()}), 0};
      cut.always = true;
      out[key + " outside the window"] = cut;
    }
  }
  // The form and its frame on a small screen (1024x600): it fits, or it scrolls to what does not.
  const QSize room = cv::kSmallScreen - cv::kFrameAllowance;
  const QSize size = cv::SizeOnScreen(*form, room);
  Fit across{"width on a 1024x600 screen", size.width(), room.width()};
  Fit down{"height on a 1024x600 screen", size.height(), room.height()};
  across.always = down.always = true;
  out[formKey + " width on a small screen"] = across;
  out[formKey + " height on a small screen"] = down;
}

// A form opened from another one, as a person opens it: `from` is the key of the form it opens
// from, `when` a control that form must have (the forms are the plug-in's, of its own copy of the
// framework, so a family's form is told by its controls' names), `open` does what the person does.
// Qt's own dialogs (file, print, page set-up) and the terminal's console, which draws its screen
// as text, have no access keys of the program's.
struct Opening {
  const char* from;
  const char* name;
  const char* when;
  std::function<void(QWidget* from)> open;
};

template <class T = QWidget>
T* Named(QWidget* form, const char* name) {
  T* c = form->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

void Press(QWidget* form, const char* name) {
  auto* b = Named<QAbstractButton>(form, name);
  ASSERT_TRUE(b && b->isEnabled()) << name;
  b->click();
}

// Ticks the first line of a check list; false when it has none.
bool TickFirst(QListWidget* list) {
  if (!list || list->count() == 0) return false;
  list->item(0)->setCheckState(Qt::Checked);
  list->setCurrentRow(0);
  return true;
}

TMainForm& Main(QWidget* w) { return *static_cast<TMainForm*>(w); }

// The host's own forms do not change with the plug-in: the first family's row opens them.
const Opening kOpenings[] = {
    {"main", "EditButton", nullptr, [](QWidget* w) { Main(w).EditButtonClick(); }},
    {"EditButton", "SpeedSearchBtn", nullptr,
     [](QWidget* pad) {
       Named<QPlainTextEdit>(pad, "Memo")->setPlainText("CvTools");
       Press(pad, "SpeedSearchBtn");
     }},
    {"main", "CSVButton", nullptr, [](QWidget* w) { Main(w).CSVButtonClick(); }},
    {"main", "SelectBtn", nullptr, [](QWidget* w) { Main(w).SelectBtnClick(); }},
    {"main", "About", nullptr, [](QWidget* w) { Main(w).HelpAbout(); }},
    {"main", "MessageBox", nullptr,
     [](QWidget*) {
       cv::Prompter& recording = cv::CurrentPrompter();
       cv::SetPrompter(nullptr);
       cv::CurrentPrompter().Message(cv::MsgIcon::Question, "?", "?",
                                     cv::MsgYes | cv::MsgNo | cv::MsgYesToAll | cv::MsgOk | cv::MsgCancel);
       cv::SetPrompter(&recording);
     }},
    // The memory settings dialog on the first memory received, and its channel picker.
    {"EditMemBtn", "EditBtn", "ReceiveBtn",
     [](QWidget* tool) {
       Press(tool, "ReceiveBtn");
       Press(tool, "EditBtn");
     }},
    {"EditMemBtn/EditBtn", "ModifyChannelBtn", nullptr, [](QWidget* d) { Press(d, "ModifyChannelBtn"); }},
    // The channel dialog on the first plan received, and the block dialog over it.
    {"EditChBtn", "EditBtn", "ChanPlanListBox",
     [](QWidget* tool) {
       Press(tool, "ReceiveBtn");
       auto* plans = Named<QListWidget>(tool, "ChanPlanListBox");
       ASSERT_TRUE(plans && plans->count() > 0);
       plans->setCurrentRow(0);
       Press(tool, "EditBtn");
     }},
    {"EditChBtn/EditBtn", "BlockBtn", nullptr, [](QWidget* d) { Press(d, "BlockBtn"); }},
    // The TV MIRELTO plan editor's choice of the plans to receive.
    {"EditChBtn", "ReceiveBtn", "ComPlanListBox", [](QWidget* tool) { Press(tool, "ReceiveBtn"); }},
    // The data logger's test-point name window (a double click on a ticked test point) and its
    // sheet, which the data's download opens where a printer is installed.
    {"DataLogBtn", "TPCheckListBox", "TPCheckListBox",
     [](QWidget* tool) {
       Press(tool, "ReceiveNamesBtn");
       auto* points = Named<QListWidget>(tool, "TPCheckListBox");
       ASSERT_TRUE(TickFirst(points));
       emit points->itemDoubleClicked(points->item(0));
     }},
    {"DataLogBtn", "ReceiveDataBtn", "TPCheckListBox",
     [](QWidget* tool) {
       ASSERT_TRUE(TickFirst(Named<QListWidget>(tool, "MemCheckListBox")));
       cv::SetInstalledPrinterCount(1);
       Press(tool, "ReceiveDataBtn");
       cv::SetInstalledPrinterCount(-1);
     }},
    // The MPEG-2 analyser of the update dialog.
    {"UpdateBtn", "Mpeg2Btn", "Mpeg2Btn", [](QWidget* d) { Press(d, "Mpeg2Btn"); }},
};

struct Family {
  const char* plugin;
  const char* profile;
  bool identifier = false;  // the plug-in has the channel identifier, whose button the host keeps hidden
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.plugin; }
const Family kFamilies[] = {{"Cv3Tools", "corvane3"}, {"XR9Tools", "xr9"},      {"Cv4Tools", "corvane4"},
                            {"CvPlenar", "plenar", true},   {"DV8Tools", "dv8"},      {"Cv2Tools", "corvane2"}};

class LanguageForms : public ::testing::TestWithParam<Family> {
 protected:
  // Called with each form once it is measured, and its key.
  std::function<void(QWidget* form, const QString& key)> onForm;
  void TearDown() override {
    cv::LoadProgramLanguage(0);
    cv::SetProgramPath("");
  }
  // The main window with the family's plug-in bound by detection in language `index`, each tool
  // dialog its buttons open and the forms opened from those, as the user sees them.
  void MeasureForms(int index, Fits& out, Keys& keys) {
    const Family& f = GetParam();
    HostHome home;
    cv::RecordingPrompter prompter;
    std::unique_ptr<cvsim::Simulator> sim;
    ASSERT_NO_FATAL_FAILURE(PlaceFamilyOnCom3(home, f.plugin, f.profile, sim));
    const QString module = QString("%1.%2").arg(f.plugin, cv::LanguageOf(index).code);
    if (index) {
      ASSERT_TRUE(QFile::copy(QString(CV_BIN_DIR "/") + module, home.filePath(module))) << module.toStdString();
    }
    cv::SetProgramPath(std::string(CV_BIN_DIR) + "/CvTools");
    ASSERT_TRUE(cv::LoadProgramLanguage(index));
    TMainForm w;
    w.show();
    w.DetectBtnClick();
    ASSERT_NE(w.equipment, nullptr);
    w.UpdateTools();
    Measure(&w, "main", out);
    if (onForm) onForm(&w, "main");
    CollectKeys(&w, "main", keys);
    if (std::string(f.plugin) == kFamilies[0].plugin) OpenFrom(&w, "main", out, keys);
    for (QPushButton* button : {w.EditChBtn, w.EditMemBtn, w.DataLogBtn, w.MonitorBtn, w.SpectrumBtn, w.ConfigBtn,
                                w.UpdateBtn, w.IdentBtn}) {
      if (!button->isEnabled() || !button->isVisible()) continue;
      MeasureModal(nullptr, button->objectName(), out, keys, [button] { button->click(); });
    }
    if (f.identifier) MeasureModal(nullptr, "IdentBtn", out, keys, [&w] { w.IdentBtnClick(); });
  }
  // Opens, measures and closes each form of the table that opens from `form` (known as `key`).
  void OpenFrom(QWidget* form, const QString& key, Fits& out, Keys& keys) {
    for (const Opening& o : kOpenings) {
      if (key != o.from || (o.when && !form->findChild<QWidget*>(o.when))) continue;
      const QString opened = key == "main" ? QString(o.name) : key + "/" + o.name;
      MeasureModal(form, opened, out, keys, [&] { o.open(form); });
    }
  }
  // Measures the form that `open` shows over `under` (a modal one, or a window of `under`'s own),
  // then the forms opened from it, and closes it.
  void MeasureModal(QWidget* under, const QString& key, Fits& out, Keys& keys, const std::function<void()>& open) {
    QTimer poll;
    QElapsedTimer since;
    since.start();
    int ticks = 0;
    QEventLoop modeless;  // where a form that is not modal is waited for
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      if (dlg == under) dlg = nullptr;
      if (!dlg && under)
        for (QDialog* d : under->findChildren<QDialog*>())
          if (d->isVisible()) dlg = d;
      if (!dlg && since.elapsed() < 60000) return;
      poll.stop();
      if (!dlg) {
        ADD_FAILURE() << key.toStdString() << " opened nothing";
        return modeless.quit();
      }
      if (++ticks < 3) return poll.start();  // let the form settle
      FillStatusLines(dlg);
      FillLineNotes(dlg);
      Measure(dlg, key, out);
      if (onForm) onForm(dlg, key);
      CollectKeys(dlg, key, keys);
      OpenFrom(dlg, key, out, keys);
      if (auto* d = qobject_cast<QDialog*>(dlg)) {
        d->reject();
      } else {
        dlg->close();
      }
      modeless.quit();
    });
    poll.start(20);
    open();
    if (poll.isActive()) modeless.exec();
  }
};

TEST_P(LanguageForms, TranslationsFitWhereEnglishFitsAndKeepTheirAccessKeysApart) {
  Fits english;
  Keys englishKeys;
  ASSERT_NO_FATAL_FAILURE(MeasureForms(0, english, englishKeys));
  ExpectNoKeyTwice(englishKeys, "eng");
  for (const auto& [key, fit] : english) {
    EXPECT_TRUE(!fit.always || fit.Fits(true))
        << "eng " << key.toStdString() << ": \"" << fit.text.toStdString() << "\" needs " << fit.need << " px, has "
        << fit.have << " px";
  }
  int languages = 0;
  for (int index = 1; index < cv::kLanguageCount; ++index) {
    const char* code = cv::LanguageOf(index).code;
    if (!QFile::exists(QString("%1/%2.%3").arg(CV_BIN_DIR, GetParam().plugin, code))) continue;
    ++languages;
    Fits translated;
    Keys keys;
    ASSERT_NO_FATAL_FAILURE(MeasureForms(index, translated, keys));
    ExpectNoKeyTwice(keys, code);
    for (const auto& [key, fit] : translated) {
      auto same = english.find(key);
      const bool englishFits = same == english.end() || same->second.Fits() || fit.always;
      // No wider than the English text, it fits wherever that does; wider, it keeps its slack.
      const bool asEnglish = same != english.end() && fit.need <= same->second.need && fit.Fits();
      EXPECT_TRUE(!englishFits || asEnglish || fit.Fits(true))
          << code << " " << key.toStdString() << ": \"" << fit.text.toStdString() << "\" needs " << fit.need
          << " px and " << (fit.given ? Slack(fit.need) : 0) << " spare, has " << fit.have << " px (English \""
          << (same == english.end() ? std::string() : same->second.text.toStdString()) << "\")";
    }
  }
  EXPECT_GT(languages, 0) << "no language module beside the program";
}

// Under a window manager a window with a list, a log or a trace may be enlarged and maximised:
// what it shows grows with it, and every control stays whole in the window, apart from the others.
TEST_P(LanguageForms, ListsLogsAndTracesGrowWithTheirWindow) {
  struct Grows {
    const char* name;  // the first of a key's controls that the form has
    bool across;       // grows in width too
  };
  const std::map<QString, std::vector<Grows>> growing = {
      {"main", {{"LogMemo", true}}},
      {"EditChBtn", {{"ChanPlanListBox", true}, {"PlanListBox", false}}},
      {"EditChBtn/EditBtn", {{"ChanListBox", true}}},
      {"EditMemBtn", {{"MemoryListBox", true}}},
      {"SpectrumBtn", {{"SpecImage", true}}},
      {"DataLogBtn", {{"MemCheckListBox", true}}},
      {"DataLogBtn/ReceiveDataBtn", {{"StringGrid", true}}},
      {"CSVButton", {{"StringGrid", true}}},
      {"EditButton", {{"Memo", true}}},
      {"UpdateBtn/Mpeg2Btn", {{"CharMemo", true}}},
  };
  std::set<QString> met;
  onForm = [&](QWidget* form, const QString& key) {
    const auto row = growing.find(key);
    if (row == growing.end()) return;
    QWidget* list = nullptr;
    bool across = false;
    for (const Grows& g : row->second)
      if ((list = form->findChild<QWidget*>(g.name))) {
        across = g.across;
        break;
      }
    if (!list) return;  // another family's form under the same button
    met.insert(key);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint) << key.toStdString() << ": no maximise box";
    const QSize first = form->size(), shown = list->size(), more(240, 160);
    form->resize(first + more);
    QElapsedTimer since;
    since.start();
    while (form->size() != first + more && since.elapsed() < 2000) QCoreApplication::processEvents();
    ASSERT_EQ(form->size(), first + more) << key.toStdString() << " keeps its size";
    EXPECT_GE(list->height() - shown.height(), more.height() / 2) << key.toStdString();
    if (across) {
      EXPECT_GE(list->width() - shown.width(), more.width() / 2) << key.toStdString();
    }
    Fits grown;
    Measure(form, key, grown);
    for (const auto& [what, fit] : grown) {
      if (fit.always && (what.contains(" over ") || what.contains(" outside "))) {
        EXPECT_TRUE(fit.Fits()) << "enlarged " << what.toStdString() << " by " << fit.need << " px";
      }
    }
    form->resize(first);
  };
  Fits english;
  Keys keys;
  ASSERT_NO_FATAL_FAILURE(MeasureForms(0, english, keys));
  if (std::string(GetParam().plugin) == kFamilies[0].plugin) {
    EXPECT_EQ(met, (std::set<QString>{"main", "EditChBtn", "EditChBtn/EditBtn", "EditMemBtn", "SpectrumBtn", "DataLogBtn",
                                      "DataLogBtn/ReceiveDataBtn", "CSVButton", "EditButton"}));
  } else {
    EXPECT_TRUE(met.count("main") && met.count("EditChBtn")) << "met " << met.size();
  }
}

// Every control of `form` lies where the window draws it: one on the scroll area's canvas shows
// through the viewport once scrolled to (Tab reaching it is not enough: the person must see it),
// and no other lies under the scroll area, where it is neither drawn nor reached, or past the
// window's edge.
void ExpectEveryControlDrawn(QWidget* form, const std::string& where) {
  auto* area = form->findChild<QScrollArea*>("ScrollArea", Qt::FindDirectChildrenOnly);
  for (QObject* o : form->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c == area || c->isWindow() || !c->isVisibleTo(form)) continue;
    const std::string name = where + "/" + PathOf(c, form).toStdString();
    EXPECT_TRUE(form->rect().adjusted(-2, -2, 2, 2).contains(c->geometry())) << name << " past the window's edge";
    if (area) {
      EXPECT_FALSE(c->geometry().intersects(area->geometry())) << name << " behind the scroll area";
    }
  }
  if (!area) return;
  QWidget* canvas = area->widget();
  ASSERT_NE(canvas, nullptr) << where;
  for (QWidget* c : canvas->findChildren<QWidget*>()) {
    const bool control = c->parentWidget() == canvas || c->focusPolicy() != Qt::NoFocus;
    if (!control || !c->isVisibleTo(form)) continue;
    area->ensureWidgetVisible(c, 0, 0);
    EXPECT_TRUE(cvtest::ShownInView(c)) << where << "/" << PathOf(c, form).toStdString() << " not in view";
  }
}

// On a 1024x600 screen at twice the scale every form opens within the room in every language,
// and one that is larger scrolls to each of its controls.
TEST_P(LanguageForms, EveryFormFitsASmallScreenAtTwiceTheScaleOrScrolls) {
  const QSize half = cvtest::kHalfSmallRoom;
  cvtest::ScreenRoom room(half);
  int forms = 0;
  std::string code;
  onForm = [&](QWidget* form, const QString& key) {
    ++forms;
    const std::string where = code + " " + key.toStdString();
    EXPECT_LE(form->width(), half.width()) << where << " " << form->metaObject()->className();
    EXPECT_LE(form->height(), half.height()) << where << " " << form->metaObject()->className();
    ExpectEveryControlDrawn(form, where);
  };
  for (int index = 0; index < cv::kLanguageCount; ++index) {
    code = cv::LanguageOf(index).code;
    if (index && !QFile::exists(QString("%1/%2.%3").arg(CV_BIN_DIR, GetParam().plugin, code.c_str()))) continue;
    Fits fits;
    Keys keys;
    ASSERT_NO_FATAL_FAILURE(MeasureForms(index, fits, keys));
  }
  EXPECT_GT(forms, cv::kLanguageCount);
}

// A screen reader meets nothing nameless and no two buttons alike in any form the table opens,
// in the main window, the tools and what opens from them. English is enough: a name comes from
// the same message table in every language.
TEST_P(LanguageForms, NoFormHasANamelessNodeOrButtonsThatReadAlike) {
  std::set<QString> met;
  onForm = [&](QWidget* form, const QString& key) {
    met.insert(key);
    SCOPED_TRACE(key.toStdString() + " " + form->metaObject()->className());
    const QStringList nameless = cvtest::NamelessNodes(*form);
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join("; ").toStdString();
    const QStringList alike = cvtest::ButtonsReadAlike(*form);
    EXPECT_TRUE(alike.isEmpty()) << alike.join("; ").toStdString();
  };
  Fits fits;
  Keys keys;
  ASSERT_NO_FATAL_FAILURE(MeasureForms(0, fits, keys));
  EXPECT_TRUE(met.count("main") && met.count("EditChBtn")) << "met " << met.size();
}

INSTANTIATE_TEST_SUITE_P(Families, LanguageForms, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.plugin); });

}  // namespace

#include "ProgramStart.h"

#include <QApplication>

#include "About.h"
#include "ApplicationSetup.h"
#include "Help.h"
#include "Language.h"
#include "Mainform.h"
#include "Splash.h"

namespace cv {

int RunCvTools() {
  SetUpApplication();
  // The language chosen at the last run, before any form exists.
  LoadStartupLanguage();

  auto* splash = new TMySplash;
  splash->show();
  splash->repaint();
  // The splash shows before anything else is made; no work has started that input could act in.
  QApplication::processEvents();

  SetAppHelpFile("");

  TMainForm mainForm;
  TAboutBox aboutBox;
  // The text editor is made when it is first opened: its two file dialogs list the working folder
  // as they are made, and that flood of a screen reader's events before the main window shows
  // stalled the reader for the program's first keys.

  splash->hide();
  delete splash;
  mainForm.show();
  return QApplication::exec();
}

}  // namespace cv

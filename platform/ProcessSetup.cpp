#include "ProcessSetup.h"

#include <signal.h>

#include <climits>
#include <cstring>
#include <string>

#include "WorkingFile.h"

namespace cv {

namespace {

// Filled before any handler is set; the handler only reads it.
char privateFolder[PATH_MAX];

void EndBySignal(int signal) {
  RemoveFolderSignalSafe(privateFolder);
  // SA_RESETHAND has put the default action back; the signal is blocked until this returns.
  ::raise(signal);
}

}  // namespace

void SetUpProcess() {
  ::signal(SIGXFSZ, SIG_IGN);
  const std::string folder = PrivateFolderPath();
  if (folder.size() >= sizeof privateFolder) return;
  std::memcpy(privateFolder, folder.c_str(), folder.size() + 1);
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    // A signal ignored when the program was started (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace cv

// The built program itself, started offscreen as a person starts it, for what only its own
// process shows: the file-size limit it meets and the end a signal gives it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// CvTools started in `dir` (its start directory, home, configuration and temporary folders all
// under it), with no file allowed to grow past `fileLimit` bytes.
class Program {
 public:
  Program(const std::string& dir, rlim_t fileLimit, bool hangupIgnored = false) : dir_(dir) {
    const std::string program = CV_BIN_DIR "/CvTools";
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
                                    "TMPDIR=" + dir + "/tmp", "XDG_RUNTIME_DIR=" + dir + "/run", "LANG=C.UTF-8"};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    ::mkdir((dir + "/tmp").c_str(), 0700);
    ::mkdir((dir + "/run").c_str(), 0700);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only what may follow a fork in a program with threads.
      if (::chdir(dir.c_str()) != 0) _exit(126);
      rlimit limit{fileLimit, fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // An ignored signal stays ignored across exec: the program must meet the default, or
      // what nohup sets.
      for (int signal : {SIGXFSZ, SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
      if (hangupIgnored) ::signal(SIGHUP, SIG_IGN);
      ::execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits until the program has ended or `ready` holds; true when it is still running.
  template <class Ready>
  bool RunningWhen(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Ended()) return false;
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the program neither ended nor got ready";
    return false;
  }
  // Waits for the end (two minutes at most); the status of waitpid.
  int WaitEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!Ended() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended_) << "the program did not end";
    return status_;
  }
  int Status() const { return status_; }

 private:
  bool Ended() {
    if (ended_) return true;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  std::string dir_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// The signals set `field` of /proc/<pid>/status lists ("SigIgn", "SigCgt", "ShdPnd"), as a mask
// whose bit n-1 stands for signal n.
unsigned long long SignalMask(pid_t pid, const std::string& field) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field + ":")) return line.mid(static_cast<qsizetype>(field.size()) + 1).trimmed().toULongLong(nullptr, 16);
  return 0;
}

bool InMask(unsigned long long mask, int signal) { return (mask >> (signal - 1)) & 1; }

std::string EndText(int status) {
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "exit code " + std::to_string(WEXITSTATUS(status));
}

// The working files' private folder, as a tool's working file that the working folder refused
// leaves it, with files in it.
std::string MakePrivateFolder(const std::string& home, pid_t pid) {
  const std::string folder = home + "/tmp/CvTools-" + std::to_string(pid);
  EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
  for (const char* name : {"_DV800__.TMP", "_DV800__.LOG"}) {
    QFile f(QString::fromStdString(folder + "/" + name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  }
  return folder;
}

// Under a file-size limit that takes not one byte, the program's log lines at start fail as any
// write: the program goes on (its per-user store's folder is made after them) and ends only when
// told to, by the signal it was sent, rather than by the file-size signal at its first line. Each
// request to end (SIGTERM, Ctrl-C's SIGINT, a closed terminal's SIGHUP) also removes its working
// files' private folder.
TEST(ProgramProcess, AFileSizeLimitFailsItsWritesAndSigtermRemovesThePrivateFolder) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string home = dir.path().toStdString();
    Program program(home, 0);
    ASSERT_GT(program.Pid(), 0);
    const std::string storeFolder = home + "/config/CvTools";
    const bool running = program.RunningWhen([&] { return Exists(storeFolder); });
    ASSERT_TRUE(running) << EndText(program.Status());
    EXPECT_TRUE(Exists(home + "/CvTools.log"));
    EXPECT_EQ(QFile(QString::fromStdString(home + "/CvTools.log")).size(), 0);
    const std::string folder = MakePrivateFolder(home, program.Pid());
    ASSERT_EQ(::kill(program.Pid(), signal), 0);
    const int status = program.WaitEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << EndText(status);
    EXPECT_FALSE(Exists(folder));
  }
}

// Started under nohup (SIGHUP ignored), the program keeps the signal ignored: its terminal
// closing does not end it. It still ends on SIGTERM, and its private folder goes.
TEST(ProgramProcess, AHangupIgnoredAtStartStaysIgnored) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string home = dir.path().toStdString();
  Program program(home, RLIM_INFINITY, true);
  ASSERT_GT(program.Pid(), 0);
  const bool running = program.RunningWhen([&] { return Exists(home + "/config/CvTools"); });
  ASSERT_TRUE(running) << EndText(program.Status());
  EXPECT_TRUE(InMask(SignalMask(program.Pid(), "SigIgn"), SIGHUP));
  EXPECT_FALSE(InMask(SignalMask(program.Pid(), "SigCgt"), SIGHUP));
  const std::string folder = MakePrivateFolder(home, program.Pid());
  ASSERT_EQ(::kill(program.Pid(), SIGHUP), 0);
  // An ignored signal is dropped when sent; a caught one waits until the program takes it, and a
  // moment more lets a handler end it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (InMask(SignalMask(program.Pid(), "ShdPnd"), SIGHUP) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(program.RunningWhen([] { return true; })) << "ended by the hangup: " << EndText(program.Status());
  EXPECT_TRUE(Exists(folder));
  ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
  const int status = program.WaitEnd();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << EndText(status);
  EXPECT_FALSE(Exists(folder));
}

}  // namespace

// The shell runs in a session of its own on a pseudo-terminal: it and everything
// it starts can be found (by session) and ended together, and its terminal is the
// one the text screen shows.
#include "platform/shell.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/terminal.h"

extern char** environ;

namespace platform {

namespace {

// Input the shell has not taken yet is kept up to this much; a keyboard buffer
// holds less.
constexpr size_t kMaxUnsent = 1 << 20;
// A shell asked to hang up gets this long to end before it is killed.
constexpr auto kHangUpGrace = std::chrono::milliseconds(300);
// Killed processes are waited for this long at most.
constexpr auto kKillGrace = std::chrono::seconds(2);

struct Member {
  pid_t pid;
  char state;
  long pgrp;
};

std::string ReadSmallFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// State and session of a process from /proc: they come after the command name,
// which may itself hold blanks and parentheses.
bool ReadStat(pid_t pid, char& state, long& session, long& pgrp) {
  std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  long ppid = 0;
  return std::sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld", &state, &ppid, &pgrp, &session) ==
         4;
}

// Every process of a session (a walk through /proc).
std::vector<Member> SessionMembers(pid_t session) {
  std::vector<Member> members;
  DIR* dir = opendir("/proc");
  if (!dir) return members;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char state = 0;
    long sid = 0, pgrp = 0;
    if (ReadStat(static_cast<pid_t>(pid), state, sid, pgrp) && sid == session) {
      members.push_back({static_cast<pid_t>(pid), state, pgrp});
    }
  }
  closedir(dir);
  return members;
}

// The shell and its descendants, through the kernel's lists of children: much
// cheaper than a walk through /proc, so it can be asked on every pass. Falls back
// to the session when the lists are not there.
std::vector<Member> ProcessTree(pid_t root) {
  std::vector<Member> members;
  std::vector<pid_t> todo{root};
  while (!todo.empty() && members.size() < 4096) {
    pid_t pid = todo.back();
    todo.pop_back();
    char state = 0;
    long sid = 0, pgrp = 0;
    if (!ReadStat(pid, state, sid, pgrp)) continue;
    members.push_back({pid, state, pgrp});
    std::string p = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    if (access(p.c_str(), R_OK) != 0) return SessionMembers(root);
    std::string children = ReadSmallFile(p);
    for (const char* c = children.c_str(); *c;) {
      char* end = nullptr;
      long child = std::strtol(c, &end, 10);
      if (end == c) break;
      todo.push_back(static_cast<pid_t>(child));
      c = end;
    }
  }
  return members;
}

// Where a sleeping process waits, as the kernel names it: a tty read or a poll
// means it waits for input. Empty when the kernel does not tell.
std::string WaitChannel(pid_t pid) {
  std::string w = ReadSmallFile("/proc/" + std::to_string(pid) + "/wchan");
  return w == "0" ? std::string() : w;
}

bool WaitsForInput(std::string_view channel) {
  constexpr std::string_view kInputWaits[] = {"wait_woken", "n_tty_read",      "poll_schedule",
                                              "do_select",  "core_sys_select", "do_sys_poll",
                                              "ep_poll",    "pipe_read",       "tty_read"};
  return std::any_of(std::begin(kInputWaits), std::end(kInputWaits),
                     [&](std::string_view w) { return channel.starts_with(w); });
}

bool Alive(const Member& m) {
  return m.state != 'Z' && m.state != 'X';
}

bool AnyAlive(const std::vector<Member>& members) {
  return std::any_of(members.begin(), members.end(), Alive);
}

void SignalSession(pid_t session, int signal) {
  for (const Member& m : SessionMembers(session)) kill(m.pid, signal);
}

// The environment the shell starts with: the program's own, with the terminal
// named for what the emulator understands and no stale screen size.
std::vector<std::string> ShellEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("TERM=") || v.starts_with("LINES=") || v.starts_with("COLUMNS=") ||
        v.starts_with("COLORTERM=")) {
      continue;
    }
    env.emplace_back(v);
  }
  env.emplace_back("TERM=xterm");
  return env;
}

// What the child reports through its pipe when it cannot become the shell.
struct StartFailure {
  int stage;  // 0: the directory, 1: the shell itself
  int error;
};

[[noreturn]] void ChildFails(int pipe, int stage) {
  StartFailure f{stage, errno};
  ssize_t ignored = write(pipe, &f, sizeof f);
  (void)ignored;
  _exit(127);
}

}  // namespace

std::string UserShell() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}

ShellProcess::ShellProcess(const std::string& shell, const std::filesystem::path& directory,
                           int rows, int cols) {
  auto fail = [&](const std::string& what) {
    error_ = "Cannot start the shell " + shell + ": " + what;
  };
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  char name[128];
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof name) != 0) {
    fail(std::strerror(errno));
    return;
  }
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    fail(std::strerror(errno));
    return;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(slave_, TIOCSWINSZ, &size);
  termios modes{};
  if (tcgetattr(slave_, &modes) == 0) {
    modes.c_iflag |= IUTF8;
    modes.c_cc[VERASE] = 0x7F;  // what the terminal's Backspace sends
    tcsetattr(slave_, TCSANOW, &modes);
  }

  // Everything the child needs is made before it exists: after fork it only makes
  // system calls.
  std::vector<std::string> env = ShellEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = shell;
  char* argv[] = {path.data(), nullptr};
  std::string dir = directory.string();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    fail(std::strerror(errno));
    return;
  }

  pid_ = fork();
  if (pid_ < 0) {
    close(report[0]);
    close(report[1]);
    fail(std::strerror(errno));
    return;
  }
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    // The program's own files stay with the program.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
      for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    if (chdir(dir.c_str()) != 0) ChildFails(report[1], 0);
    execve(path.c_str(), argv, envp.data());
    ChildFails(report[1], 1);
  }
  close(report[1]);
  StartFailure failure{};
  ssize_t n;
  do {
    n = read(report[0], &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof failure)) {
    waitpid(pid_, nullptr, 0);
    reaped_ = true;
    pid_ = -1;
    if (failure.stage == 0) {
      error_ = "Cannot start the shell in " + dir + ": " + std::strerror(failure.error);
    } else {
      fail(std::strerror(failure.error));
    }
  }
}

ShellProcess::~ShellProcess() {
  if (pid_ > 0) {
    // Hang up, as a terminal that goes away does; stopped jobs are woken to hear it.
    SignalSession(pid_, SIGHUP);
    SignalSession(pid_, SIGCONT);
    auto deadline = std::chrono::steady_clock::now() + kHangUpGrace;
    while (std::chrono::steady_clock::now() < deadline) {
      Read(1 << 16, 0);  // a shell blocked on a full terminal could not end
      if (Exited() && !AnyAlive(SessionMembers(pid_))) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!reaped_) kill(pid_, SIGKILL);
    // Killed processes take a moment to die, and one forked meanwhile escaped the
    // first round: kill until none is left.
    deadline = std::chrono::steady_clock::now() + kKillGrace;
    while (true) {
      std::vector<Member> members = SessionMembers(pid_);
      if (!AnyAlive(members) || std::chrono::steady_clock::now() >= deadline) break;
      for (const Member& m : members) kill(m.pid, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!reaped_) waitpid(pid_, nullptr, 0);
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

std::string ShellProcess::Read(size_t limit, int timeoutMillis) {
  std::string out;
  if (master_ < 0 || pid_ < 0) return out;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMillis) <= 0) return out;
  char buf[16384];
  while (out.size() < limit) {
    ssize_t n = read(master_, buf, std::min(sizeof buf, limit - out.size()));
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more for now (EAGAIN), or the terminal is gone (EIO)
  }
  return out;
}

void ShellProcess::Write(std::string_view bytes) {
  if (pid_ < 0) return;
  unsent_.append(bytes.substr(0, kMaxUnsent - std::min(kMaxUnsent, unsent_.size())));
  Flush();
}

void ShellProcess::Flush() {
  while (!unsent_.empty()) {
    ssize_t n = write(master_, unsent_.data(), unsent_.size());
    if (n > 0) {
      unsent_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal's input is full: the rest goes later
    }
  }
}

bool ShellProcess::Exited() {
  if (pid_ < 0 || reaped_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_ && (WIFEXITED(status) || WIFSIGNALED(status))) {
    reaped_ = true;
  }
  return reaped_;
}

bool ShellProcess::Waiting() {
  Flush();
  if (!unsent_.empty()) return false;
  int unread = 0;
  if (ioctl(slave_, FIONREAD, &unread) != 0 || unread > 0) return false;
  // Nothing runs, and something waits for input (or the kernel does not say
  // where processes wait); a shell waiting for its command to end waits for a
  // child, not for input.
  bool told = false, reading = false;
  for (const Member& m : ProcessTree(pid_)) {
    if (m.state == 'Z' || m.state == 'X') continue;
    if (m.state == 'R' || m.state == 'D') return false;
    std::string channel = WaitChannel(m.pid);
    told = told || !channel.empty();
    reading = reading || WaitsForInput(channel);
  }
  return reading || !told;
}

bool ShellProcess::AtPrompt() {
  if (pid_ < 0 || Exited()) return false;
  // A shell with job control gives the terminal to the command it runs; one
  // without runs it in its own group: either way a command has the keys.
  if (tcgetpgrp(master_) != pid_) return false;
  const std::vector<Member> tree = ProcessTree(pid_);
  return std::none_of(tree.begin(), tree.end(),
                      [&](const Member& m) { return m.pid != pid_ && m.pgrp == pid_ && Alive(m); });
}

void TypedLine::Type(std::string_view key, bool atPrompt) {
  if (!known_) return;
  if (!atPrompt) {
    known_ = false;
  } else if (key == keys::kBackspace) {
    if (!line_.empty()) line_.pop_back();
  } else if (key.size() == 1 && key[0] >= ' ' && key[0] < 127) {
    line_ += key[0];
  } else {
    known_ = false;
  }
}

void TypedLine::Clear() {
  line_.clear();
  known_ = true;
}

bool AsksToLeave(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  constexpr std::string_view kExit = "exit";
  return line.size() == kExit.size() && std::equal(line.begin(), line.end(), kExit.begin(),
                                                   [](char a, char b) { return (a | 0x20) == b; });
}

// ---- the shell on the text screen -------------------------------------------------

namespace {

// Read per pass at most: a shell printing floods still lets keys, frames and the
// window's close through between chunks.
constexpr size_t kReadChunk = 16 * 1024;
// Scripted keys: the shell has settled once it has printed nothing and waited
// for input for this long (real time).
constexpr int64_t kQuietMicros = 40'000;
// While settling, a pass waits this long for output.
constexpr int kSettlePollMillis = 2;

int64_t RealMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool Machine::RunShell() {
  if (mode_ != ScreenMode::Text) {
    Fail(Failure::IllegalFunctionCall);
    return false;
  }
  ShellProcess process(UserShell(), dir_.empty() ? std::filesystem::current_path() : dir_,
                       kTextRows, kTextCols);
  if (!process.error().empty()) {
    Print(process.error(), true);
    Print("", true);
    Print("Press a key", false);
    while (PollKey().empty()) {
    }
    return false;
  }

  Terminal terminal;
  TextPage& page = textPages_[drawn_];
  terminal.Seed(page, curRow_, std::min(curCol_, kTextCols));
  auto show = [&] {
    if (!terminal.changed()) return;
    terminal.DrawInto(page);
    Terminal::Cursor c = terminal.cursor();
    cursorVisible_ = c.visible;
    cursorShowRow_ = curRow_ = c.row;
    cursorShowCol_ = curCol_ = c.col;
  };
  show();

  // Scripted keys wait for the shell to settle: first for its prompt, then after
  // each key, each wait bounded.
  const std::optional<double> bound = host_->ShellSettleSeconds();
  const int64_t boundMicros = bound ? static_cast<int64_t>(*bound * kMicrosPerSecond) : 0;
  bool settling = bound.has_value();
  int64_t settleStart = RealMicros(), lastActivity = settleStart;
  // The first key waits for the shell to have printed something (its prompt): a
  // shell reading its start-up files can look quiet and waiting before that.
  bool prompted = false;
  TypedLine typedLine;
  while (true) {
    // A request to end from outside ends the program here too, shell and all.
    if (EndSignalled()) throw ProgramEnd::Closed();
    std::string printed = process.Read(kReadChunk, settling ? kSettlePollMillis : 0);
    if (!printed.empty()) {
      terminal.Feed(printed);
      lastActivity = RealMicros();
      prompted = true;
    }
    process.Write(terminal.TakeOutput());  // answers to the shell's queries
    show();
    if (process.Exited()) {
      terminal.Feed(process.Read(kReadChunk, 0));
      show();
      break;
    }
    if (settling) {
      // Settled: quiet, and found waiting on every look for a while, as a busy
      // moment between two waits is easily missed by one look.
      int64_t now = RealMicros();
      if (!process.Waiting()) lastActivity = now;
      bool settled = now - lastActivity >= kQuietMicros && prompted;
      if (!settled && now - settleStart < boundMicros) continue;
      settling = false;
    }
    host_->OnPoll(*this);
    bool typed = !keys_.empty();
    for (; !keys_.empty(); keys_.pop_front()) {
      const std::string& key = keys_.front();
      const bool atPrompt = typedLine.line() && process.AtPrompt();
      if (key != keys::kEnter) {
        typedLine.Type(key, atPrompt);
        terminal.TypeKey(key);
        continue;
      }
      // EXIT in any case leaves, whatever the shell: the line goes to it as the
      // "exit" every shell knows, erased and typed again as the user would.
      const std::string* line = typedLine.line();
      if (line && atPrompt && AsksToLeave(*line) && line->find("exit") == std::string::npos) {
        for (size_t i = 0; i < line->size(); ++i) terminal.TypeKey(keys::kBackspace);
        for (char c : std::string_view("exit")) terminal.TypeKey(std::string(1, c));
      }
      typedLine.Clear();
      terminal.TypeKey(key);
    }
    process.Write(terminal.TakeOutput());
    if (typed && bound) {
      settling = true;
      settleStart = lastActivity = RealMicros();
    }
    Spend(cost::kShellPass);
  }
  cursorVisible_ = false;
  return true;
}

}  // namespace platform

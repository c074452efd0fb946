// The zuvenator executable's headless command line, as users and scripts call it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "support/scenario.h"

namespace {

using testing_support::TempDir;

struct Result {
  int status = -1;
  std::string out;
};

// Output lines, not counting a last empty one.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}

Result RunCli(const std::filesystem::path& dir, const std::string& args,
              const std::string& script) {
  std::filesystem::path keys = dir / "keys.txt";
  std::ofstream(keys, std::ios::binary) << script;
  std::string command = "cd '" + dir.string() + "' && '" ZUV_EXECUTABLE "' --headless " + args +
                        " < '" + keys.string() + "' 2>&1";
  Result r;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(HeadlessCli, QuitPrintsTheCreditsAndWritesShots) {
  TempDir dir;
  auto r = RunCli(dir.path(), "--keys - --shots shots --time 23:59:58",
                  "  +{shot work}q{shot question}y{shot credits}");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("Tha Kolix ZUVENator v2.10", 0), 0u) << r.out;
  auto work = testing_support::ReadBytes(dir.path() / "shots" / "work.png");
  ASSERT_GT(work.size(), 24u);
  // PNG width and height (big-endian in the IHDR chunk): the graphics screen's size.
  auto be32 = [&](size_t at) {
    return work[at] << 24 | work[at + 1] << 16 | work[at + 2] << 8 | work[at + 3];
  };
  EXPECT_EQ(be32(16), 320);
  EXPECT_EQ(be32(20), 200);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / "question.png"));
}

TEST(HeadlessCli, ScriptUsedUpEndsQuietly) {
  TempDir dir;
  auto r = RunCli(dir.path(), "--keys -", "  +++");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BAKUP.ZUV"));
}

TEST(HeadlessCli, BadArgumentsAndScripts) {
  TempDir dir;
  EXPECT_EQ(RunCli(dir.path(), "--keys - --time 25:00:00", "").status, 2);
  EXPECT_EQ(RunCli(dir.path(), "--keys -", "{Bogus}").status, 2);
  EXPECT_EQ(RunCli(dir.path(), "--keys missing-file.txt", "").status, 2);
}

// What is wrong with a command line is said in one line before the usage, or
// the usage alone where an option lacks its value; the window's benchmark options
// are taken and left to the window.
TEST(HeadlessCli, TheCommandLineSaysWhatIsWrongWithIt) {
  struct Case {
    const char* args;  // after --headless
    int status;
    const char* start;  // how the output starts
  };
  const Case cases[] = {
      {"", 2, "usage: zuvenator [FILE]"},
      {"--keys", 2, "usage: zuvenator [FILE]"},
      {"--keys - --shots", 2, "usage: zuvenator [FILE]"},
      {"--keys - --first-frame-log", 2, "usage: zuvenator [FILE]"},
      {"--keys - --frobnicate", 2, "zuvenator: unknown option --frobnicate\nusage:"},
      {"--keys=-", 2, "zuvenator: unknown option --keys=-\nusage:"},
      {"--keys - -", 2, "zuvenator: unknown option -\nusage:"},
      {"--keys - --", 2, "zuvenator: unknown option --\nusage:"},
      {"--keys - frobnicate", 2, "zuvenator: unknown command frobnicate\nusage:"},
      {"--keys - A.ZUV --open", 2, "zuvenator: one picture to open only, not also --open\n"},
      {"--keys - --time 12:00", 2, "zuvenator: --time wants HH:MM:SS\n"},
      {"--keys - --idle-bench 3 --latency-log L --auto-keys x --first-frame-log F", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir;
    const Result r = RunCli(dir.path(), c.args, "  +++");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << r.out;
    if (c.status == 0) {
      EXPECT_EQ(r.out, "");
    }
    // Nothing was run for a benchmark: no log is written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "L"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "F"));
  }
}

// The program's peak memory (kB) running a script of `bytes` line ends between two
// keys, fed through a pipe as it reads it.
long PeakMemoryOnALongScript(const std::filesystem::path& dir, size_t bytes) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeEnds[0], 0);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl(ZUV_EXECUTABLE, ZUV_EXECUTABLE, "--headless", "--keys", "-", nullptr);
    ::_exit(127);
  }
  ::close(pipeEnds[0]);
  std::string chunk(1 << 16, '\n');
  chunk[0] = ' ';
  for (size_t sent = 0; sent < bytes; sent += chunk.size()) {
    if (::write(pipeEnds[1], chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
      break;
    }
    chunk[0] = '\n';
  }
  if (::write(pipeEnds[1], " ", 1) != 1) return -1;
  ::close(pipeEnds[1]);
  int raw = 0;
  rusage usage{};
  if (::wait4(pid, &raw, 0, &usage) != pid || !WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return -1;
  return usage.ru_maxrss;
}

// A script is read as the program goes: its length costs no memory.
TEST(HeadlessCli, ALongScriptTakesNoMoreMemoryThanAShortOne) {
  TempDir dir;
  const long shortScript = PeakMemoryOnALongScript(dir.path(), 1 << 16);
  const long longScript = PeakMemoryOnALongScript(dir.path(), size_t{48} << 20);
  ASSERT_GT(shortScript, 0);
  ASSERT_GT(longScript, 0);
  // 48 MB of script, read whole, would be more than the whole program.
  EXPECT_LT(longScript, shortScript + 16 * 1024) << shortScript << " kB for a short script";
}

// What a run cannot do is an error with one line and a status that says so,
// never a quiet success; a shot that fails leaves no file behind.
TEST(HeadlessCli, FailuresEndTheRunWithOneLine) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> prepare;
    std::string args;
    std::string script;
    int status;
    std::string says;
  };
  namespace fs = std::filesystem;
  const Case cases[] = {
      {"a folder as the key script", [](const fs::path& d) { fs::create_directory(d / "keys"); },
       "--keys keys", "", 2, "zuvenator: cannot read key script keys: not a file, but a folder"},
      {"a device as the key script", nullptr, "--keys /dev/zero", "", 2,
       "zuvenator: cannot read key script /dev/zero: not a file, but a device"},
      {"a zero byte in the script", nullptr, "--keys -", std::string("a\0b", 3), 2,
       "zuvenator: key script: a zero byte at character 2 (a key script is text)"},
      {"a folder where the shot goes",
       [](const fs::path& d) { fs::create_directories(d / "shots" / "one.png"); },
       "--keys - --shots shots", "  {shot one}qy", 1, "zuvenator: cannot write the shot"},
      {"a file as the shots folder",
       [](const fs::path& d) { std::ofstream(d / "shots") << "not a folder"; },
       "--keys - --shots shots", "  {shot one}qy", 1, "zuvenator: cannot write the shot"},
      {"a wait longer than a day", nullptr, "--keys -", "  {wait 86401}", 2,
       "zuvenator: key script: bad {wait} seconds: 86401"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.prepare) c.prepare(dir.path());
    auto r = RunCli(dir.path(), c.args, c.script);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << r.out;
    EXPECT_EQ(Lines(r.out), 1) << r.out;
    // No half-written shot, and no temporary file left beside it.
    for (const fs::path& folder : {dir.path(), dir.path() / "shots"}) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) {
          EXPECT_NE(entry.path().extension(), ".png") << entry.path();
          EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
      }
    }
  }
}

// A shot taken again replaces the old file whole.
TEST(HeadlessCli, AShotReplacesTheOldOne) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "shots");
  std::ofstream(dir.path() / "shots" / "again.png") << "old";
  auto r = RunCli(dir.path(), "--keys - --shots shots", "  {shot again}");
  EXPECT_EQ(r.status, 0) << r.out;
  auto png = testing_support::ReadShot(dir.path() / "shots" / "again.png");
  EXPECT_EQ(png.size(), 320u * 200u);
}

}  // namespace

// O: the user's shell on the text screen, and back to the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/dancing_fool.h"
#include "core/layout.h"
#include "platform/cp437.h"
#include "support/scenario.h"
#include "support/scoped_environment.h"
#include "support/shell_fixture.h"

namespace {

using ProgramRun = frontend::headless::Run;
using frontend::headless::RunScript;
using testing_support::Alive;
using testing_support::kPastTitle;
using testing_support::Options;
using testing_support::ReadPids;
using testing_support::RunKeys;
using testing_support::ShellScript;
using testing_support::TempDir;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A picture on the Canvas, the dancing figure on, the brush moved.
const std::string kPainted = std::string(kPastTitle) + "d+++{Right}{Right}{Down}++{Down}{Left}";

const platform::TextCellAttr& Cell(const ProgramRun& run, int row, int col) {
  return run.machine->textPage(0)[(row - 1) * platform::kTextCols + (col - 1)];
}

TEST(OsShell, ACommandWritesAFileAndExitBringsThePictureBack) {
  ShellScript shell("", "/bin/sh");
  TempDir before, after;
  ProgramRun without = RunKeys(kPainted, before.path());
  ProgramRun with = RunKeys(kPainted + "o" + "echo hi > f.txt{Enter}exit{Enter}", after.path());
  ASSERT_TRUE(with.scriptUsedUp);

  // The command ran in the program's directory.
  EXPECT_EQ(ReadText(after.path() / "f.txt"), "hi\n");
  EXPECT_EQ(with.machine->mode(), platform::ScreenMode::Graphics);
  EXPECT_EQ(with.machine->shownPage(), 0);
  EXPECT_EQ(with.machine->drawnPage(), 0);

  // Page 0 as it was, but for the clock row and the figure, which move on.
  const auto& page = with.machine->graphicsPage(0);
  const auto& expected = without.machine->graphicsPage(0);
  int differences = 0;
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 220; ++x) differences += page[y * 320 + x] != expected[y * 320 + x];
  }
  EXPECT_EQ(differences, 0);
  // The figure's frames, and the PatternPage with its grid.
  EXPECT_EQ(with.state->session.FoolFrames, without.state->session.FoolFrames);
  EXPECT_NE(with.state->session.FoolFrames[0], 0);
  const auto& pattern = with.machine->graphicsPage(core::kPatternPage);
  const auto& expectedPattern = without.machine->graphicsPage(core::kPatternPage);
  for (int y = 0; y <= core::kPatternBottom; ++y) {
    for (int x = 0; x <= core::kPatternRight; ++x) {
      ASSERT_EQ(pattern[y * 320 + x], expectedPattern[y * 320 + x]) << x << "," << y;
    }
  }
  EXPECT_EQ(pattern[0], 15);           // a grid line
  EXPECT_EQ(pattern[5 * 320 + 5], 0);  // inside a cell
}

TEST(OsShell, RunsAreRepeatableAndKeysAfterExitGoToTheProgram) {
  ShellScript shell("", "/bin/sh");
  const std::string keys = std::string(kPastTitle) + "o" + "echo one; echo two{Enter}exit{Enter}+";
  TempDir first, second;
  ProgramRun a = RunKeys(keys, first.path());
  ProgramRun b = RunKeys(keys, second.path());
  EXPECT_EQ(a.state->settings.cursorColor, 1);
  EXPECT_EQ(a.machine->clock().micros(), b.machine->clock().micros());
  EXPECT_EQ(a.machine->graphicsPage(0), b.machine->graphicsPage(0));
}

TEST(OsShell, ColoursAndUnicodeShowAsCodePage437Cells) {
  ShellScript shell(
      "printf '\\033[1;33;44mHI\\033[0m \\342\\224\\214\\342\\224\\200\\342\\225\\227 "
      "\\033[31mr\\033[0m\\n'\n"
      "printf '\\342\\226\\210\\344\\270\\255|\\n'\n"
      "pwd\n"
      "read line\n");
  TempDir dir;
  ProgramRun run = RunKeys(std::string(kPastTitle) + "o", dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  ASSERT_EQ(run.machine->mode(), platform::ScreenMode::Text);
  std::string screen = run.machine->TextScreenAsUtf8();
  EXPECT_EQ(screen.rfind("Type EXIT to return to Tha ZUVENator\n\n", 0), 0u) << screen;

  struct Want {
    int col;
    uint8_t ch, attr;
  };
  const Want row3[] = {{1, 'H', 0x1E},  {2, 'I', 0x1E},  {3, ' ', 0x07}, {4, 0xDA, 0x07},
                       {5, 0xC4, 0x07}, {6, 0xBB, 0x07}, {8, 'r', 0x04}};
  for (const Want& w : row3) {
    EXPECT_EQ(Cell(run, 3, w.col).ch, w.ch) << "column " << w.col;
    EXPECT_EQ(Cell(run, 3, w.col).attr, w.attr) << "column " << w.col;
  }
  // A full block, then a wide character with no form here: a stand-in and a blank.
  EXPECT_EQ(Cell(run, 4, 1).ch, 0xDB);
  EXPECT_EQ(Cell(run, 4, 2).ch, platform::kCp437StandIn);
  EXPECT_EQ(Cell(run, 4, 3).ch, ' ');
  EXPECT_EQ(Cell(run, 4, 4).ch, '|');
  // The shell runs in the program's directory; its cursor waits below.
  EXPECT_NE(screen.find(dir.path().string()), std::string::npos) << screen;
  EXPECT_TRUE(run.machine->textCursorVisible());
  EXPECT_EQ(run.machine->textCursorShown(), std::make_pair(6, 1));
}

TEST(OsShell, AShellThatCannotStartSaysSoAndReturnsAfterAKey) {
  ShellScript shell("", "/nonexistent/zuv-shell");
  TempDir dir;
  ProgramRun waiting = RunKeys(std::string(kPastTitle) + "o", dir.path());
  std::string screen = waiting.machine->TextScreenAsUtf8();
  EXPECT_NE(screen.find("Cannot start the shell /nonexistent/zuv-shell: No such file or directory"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Press a key"), std::string::npos) << screen;

  ProgramRun back = RunKeys(std::string(kPastTitle) + "o{Space}+", dir.path());
  EXPECT_EQ(back.machine->mode(), platform::ScreenMode::Graphics);
  EXPECT_EQ(back.state->settings.cursorColor, 1);  // the key after the message is the program's
  EXPECT_EQ(back.machine->graphicsPage(0)[8 * 320 + 118], core::kFrameColour);
}

// The user's own shells, with a home of start-up files that each note they were
// read (and nothing else).
class UserShells : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {".bashrc", ".zshrc", ".zshenv", ".profile", ".shrc"}) {
      const std::string body = std::string("echo ") + file + " >> \"$HOME/read\"\n";
      std::ofstream(home_.path() / file) << body;
      startupFiles_.emplace_back(file, body);
    }
    env_.Set("HOME", home_.path().string());
  }

  // The start-up files as the test wrote them, and which of them were read.
  void ExpectStartUpFilesUntouched(const std::string& readWanted) {
    for (const auto& [file, body] : startupFiles_) {
      EXPECT_EQ(ReadText(home_.path() / file), body) << file;
    }
    EXPECT_EQ(ReadText(home_.path() / "read"), readWanted);
  }

  TempDir home_;
  ScopedEnvironment env_;
  std::vector<std::pair<std::string, std::string>> startupFiles_;
};

struct UserShell {
  const char* path;
  const char* startUpRead;  // the start-up files an interactive shell of it reads
};

const UserShell kUserShells[] = {
    {"/bin/bash", ".bashrc\n"},
    {"/bin/dash", ""},
    {"/bin/zsh", ".zshenv\n.zshrc\n"},
};

// "Type EXIT to return", the screen says: EXIT in any case leaves every shell
// and the next key is the program's again.
TEST_F(UserShells, ExitInAnyCaseReturnsToThePicture) {
  const char* lines[] = {"EXIT", "Exit", "  eXiT ", "EXIX{Backspace}T", "exit"};
  for (const UserShell& shell : kUserShells) {
    if (!std::filesystem::exists(shell.path)) {
      ADD_FAILURE() << shell.path << " is not installed (scripts/setup.sh installs it)";
      continue;
    }
    for (const char* line : lines) {
      SCOPED_TRACE(std::string(shell.path) + " typing " + line);
      std::filesystem::remove(home_.path() / "read");
      ShellScript user("", shell.path);
      TempDir dir;
      ProgramRun run =
          RunKeys(std::string(kPastTitle) + "oecho hi>f{Enter}" + line + "{Enter}+", dir.path());
      ASSERT_TRUE(run.scriptUsedUp);
      EXPECT_EQ(ReadText(dir.path() / "f"), "hi\n");
      EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Graphics)
          << run.machine->TextScreenAsUtf8();
      EXPECT_EQ(run.state->settings.cursorColor, 1);  // the "+" after it was the program's
      ExpectStartUpFilesUntouched(shell.startUpRead);
    }
  }
}

// Only a line the shell's own prompt reads is taken for leaving: EXIT as a word
// of a longer line, typed to a command that reads it, or a line the keys alone
// cannot tell (edited with cursor keys) go to the shell as typed.
TEST_F(UserShells, ExitOnlyLeavesFromThePrompt) {
  struct Case {
    const char* name;
    const char* keys;  // typed at the shell's prompt
    const char* file;  // what the keys leave in the file "f"
  };
  const Case cases[] = {
      {"a word of a longer line", "echo EXIT>f{Enter}", "EXIT\n"},
      {"a line read by a command", "cat>f{Enter}EXIT{Enter}", "EXIT\n"},
      // Read as keys alone this would be EXIT; the shell has EXTI.
      {"a line edited with the cursor keys", "EXI{Left}T{Enter}echo still>f{Enter}", "still\n"},
  };
  for (const UserShell& shell : kUserShells) {
    if (!std::filesystem::exists(shell.path)) continue;
    for (const Case& c : cases) {
      // dash has no line editor: its cursor keys are only bytes on the line.
      if (std::string_view(shell.path) == "/bin/dash" &&
          std::string_view(c.keys).find("{Left}") != std::string_view::npos) {
        continue;
      }
      SCOPED_TRACE(std::string(shell.path) + ": " + c.name);
      ShellScript user("", shell.path);
      TempDir dir;
      ProgramRun run = RunKeys(std::string(kPastTitle) + "o" + c.keys, dir.path());
      ASSERT_TRUE(run.scriptUsedUp);
      EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Text);
      EXPECT_EQ(ReadText(dir.path() / "f"), c.file);
    }
  }
}

struct BadShell {
  const char* what;
  const char* body;
  bool exitsOnItsOwn;  // after the script's "x{Enter}"
};

class BadShellTest : public testing::TestWithParam<BadShell> {};

// Each writes its process ids to "pids" in the program's directory.
TEST_P(BadShellTest, NeitherHangsNorCrashesNorLeavesAProcess) {
  const BadShell& c = GetParam();
  ShellScript shell(std::string("echo $$ > pids\n") + c.body);
  TempDir dir;
  auto options = Options(dir.path());
  options.shellSettleSeconds = 1;
  ProgramRun run = RunScript(std::string(kPastTitle) + "ox{Enter}+", options);
  EXPECT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.endMessage, "");
  if (c.exitsOnItsOwn) {
    EXPECT_EQ(run.machine->mode(), platform::ScreenMode::Graphics);
    EXPECT_EQ(run.state->settings.cursorColor, 1);
  }
  std::vector<long> pids = ReadPids(dir.path() / "pids");
  EXPECT_FALSE(pids.empty());
  for (long pid : pids) EXPECT_FALSE(Alive(pid)) << c.what << ": process " << pid;
}

INSTANTIATE_TEST_SUITE_P(
    Shells, BadShellTest,
    testing::Values(
        BadShell{"a flood of random bytes", "exec cat /dev/urandom\n", false},
        BadShell{"a flood of lines",
                 "exec yes \"$(printf 'flood \\342\\224\\200 \\033[31mred\\033[0m')\"\n", false},
        BadShell{"sequences no terminal knows and broken UTF-8",
                 "printf '\\033[99;99z\\033]777;x\\007\\377\\376\\033[1;1;1;1;1;1;1;1;1;1;1;1;1;1;"
                 "1;1;1;1;1;1;1mdone\\n'\nread x\n",
                 true},
        BadShell{"ignores hangups and never exits",
                 "trap '' HUP INT TERM\nsleep 300 &\necho $! >> pids\nwhile :; do sleep 1; done\n",
                 false},
        BadShell{"leaves a job behind when it exits", "sleep 300 &\necho $! >> pids\nread x\n",
                 true}),
    [](const testing::TestParamInfo<BadShell>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

}  // namespace

// The command shell of the emulated PC: the user's shell as a process of its own
// session on a pseudo-terminal. Machine::RunShell shows it on the text screen
// through a Terminal and feeds it the keyboard.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The shell to run: $SHELL, else /bin/sh.
std::string UserShell();

class ShellProcess {
 public:
  // Starts `shell` on a terminal of rows x cols in `directory`. When it cannot be
  // started, error() tells why and nothing runs.
  ShellProcess(const std::string& shell, const std::filesystem::path& directory, int rows,
               int cols);
  // Ends whatever is left of the shell's session: no process it started outlives it.
  ~ShellProcess();
  ShellProcess(const ShellProcess&) = delete;
  ShellProcess& operator=(const ShellProcess&) = delete;

  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }

  // What the shell printed, at most `limit` bytes; waits up to `timeoutMillis` for
  // the first byte when nothing is there yet.
  std::string Read(size_t limit, int timeoutMillis);

  // Bytes for the shell's input, sent as fast as the terminal takes them.
  void Write(std::string_view bytes);

  // True once the shell process has ended.
  bool Exited();

  // The shell has read everything it was sent, and no process of its session is
  // running: it (or the command it runs) waits for input, a timer or a child.
  bool Waiting();

  // The shell itself has the terminal, and no command of its own runs in the
  // foreground: what is typed now goes to its prompt.
  bool AtPrompt();

 private:
  void Flush();

  std::string error_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int master_ = -1;
  // Kept open so that the input the shell has not read yet can be counted.
  int slave_ = -1;
  std::string unsent_;
};

// The line typed at the shell's prompt, as far as the keys tell it: printable
// keys and Backspace keep track of it; any other key (a cursor key, Tab, a
// control code) makes it unknown until the next Enter.
class TypedLine {
 public:
  // Takes a key; `atPrompt` says whether the shell's prompt reads it.
  void Type(std::string_view key, bool atPrompt);
  // The line so far, or nothing when the keys cannot tell it.
  const std::string* line() const { return known_ ? &line_ : nullptr; }
  // Enter: a new line begins.
  void Clear();

 private:
  std::string line_;
  bool known_ = true;
};

// The line asks to leave the shell: "exit" in any case, with blanks around it
// or not. The screen tells the user to type EXIT, which shells do not know.
bool AsksToLeave(std::string_view line);

}  // namespace platform

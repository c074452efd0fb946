// The key-script language of headless runs:
//   any character types itself; line ends are ignored; {{ types "{";
//   {Name} types a special key (Enter Esc Backspace Tab Space Up Down Left Right
//   Home End PgUp PgDn Ins Del F1..F10 Alt-F1..Alt-F10 Alt-H);
//   {wait S} lets S emulated seconds pass with no key (at most a day);
//   {shot NAME} writes the shown screen as NAME.png at the next poll.
// A script is read as a stream: only a bounded buffer of its text is held ahead of
// the program, however long the script is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::headless {

struct ScriptItem {
  enum class Kind { Key, Wait, Shot } kind = Kind::Key;
  std::string key;     // Key: the key text
  double seconds = 0;  // Wait
  std::string name;    // Shot
};

// The longest {wait}: a day.
inline constexpr double kLongestWait = 86400;

// A fault that ends a headless run with one line and an exit status: 2 for a
// script that cannot be read or understood, 1 for what the run could not do.
class RunFailure : public std::runtime_error {
 public:
  RunFailure(const std::string& what, int status) : std::runtime_error(what), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

class ScriptError : public RunFailure {
 public:
  explicit ScriptError(const std::string& what) : RunFailure("key script: " + what, 2) {}
};

// Reads a script's items one at a time from an open file or a text.
class ScriptReader {
 public:
  // Bytes read ahead of the program at most (and the first look at a script: one
  // that ends within it is checked whole before the run starts).
  static constexpr size_t kLookahead = size_t{1} << 20;
  // The longest {...} body; a longer one is taken as unclosed.
  static constexpr size_t kLongestBrace = 300;

  // The file stays open and the caller's; it is read as the items are taken.
  explicit ScriptReader(std::FILE* file);
  // The text must outlive the reader.
  explicit ScriptReader(std::string_view text);

  // The next item; nothing once the script is used up. Throws ScriptError.
  std::optional<ScriptItem> Next();

  // Reads ahead as far as the look-ahead goes; true when that reached the end of
  // the script. Throws ScriptError when the file cannot be read.
  bool ReadAhead();
  // When the whole rest of the script is buffered, parses it through (keeping
  // nothing) so that a fault is reported before any key is typed.
  void CheckBuffered() const;

  // Bytes held ahead of the program.
  size_t buffered() const { return buffer_.size() - pos_; }

 private:
  // Makes `count` bytes available from pos_ unless the script ends first; returns
  // how many are available (fewer than `count` only at the end of the script).
  size_t Fill(size_t count);
  void Take(size_t count);
  uint64_t Position() const { return consumed_ + pos_ + 1; }

  std::FILE* file_ = nullptr;
  std::string_view text_;
  size_t textPos_ = 0;
  std::string buffer_;
  size_t pos_ = 0;
  uint64_t consumed_ = 0;  // bytes dropped from the front of buffer_
  bool end_ = false;       // nothing more to read
};

struct ParseResult {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the script is valid
};

ParseResult ParseScript(std::string_view text);

// The key text of a special key name ("Up" -> "\0H"), or nothing.
std::optional<std::string> SpecialKey(std::string_view name);

// A strictly decoded UTF-8 character at `i`: its code point and length, or nothing
// for an overlong form, a surrogate, a code past U+10FFFF, a stray or missing
// continuation byte, or a plain ASCII byte.
std::optional<std::pair<char32_t, size_t>> DecodeStrictUtf8(std::string_view text, size_t i);

}  // namespace frontend::headless

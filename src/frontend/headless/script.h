// The key-script language of headless runs:
//   any character types itself; line ends are ignored; {{ types "{";
//   {Name} types a special key (Enter Esc Backspace Tab Space Up Down Left Right
//   Home End PgUp PgDn Ins Del F1..F10 Alt-F1..Alt-F10 Alt-H);
//   {wait S} lets S emulated seconds pass with no key;
//   {shot NAME} writes the shown screen as NAME.png at the next poll.
#pragma once

#include <optional>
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

struct ParseResult {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the script is valid
};

ParseResult ParseScript(std::string_view text);

// The key text of a special key name ("Up" -> "\0H"), or nothing.
std::optional<std::string> SpecialKey(std::string_view name);

}  // namespace frontend::headless

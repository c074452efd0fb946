#include "frontend/web/key_translator.h"

#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/typed_text.h"

namespace frontend::web {

namespace {

using platform::keys::Extended;

struct ScanOf {
  std::string_view key;
  char scan;
};

// The keypad with Num Lock off arrives under these names too.
constexpr ScanOf kNavigation[] = {
    {"ArrowUp", 'H'}, {"ArrowDown", 'P'}, {"ArrowLeft", 'K'}, {"ArrowRight", 'M'}, {"Home", 'G'},
    {"End", 'O'},     {"PageUp", 'I'},    {"PageDown", 'Q'},  {"Insert", 'R'},     {"Delete", 'S'},
};

std::optional<char> NavigationScan(std::string_view key) {
  for (const ScanOf& k : kNavigation) {
    if (k.key == key) return k.scan;
  }
  return std::nullopt;
}

// F1 to F10, or 0.
int FunctionNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

// The digit of a keypad key, by its place on the keyboard, whatever Num Lock says.
std::optional<int> KeypadDigit(std::string_view code) {
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
    return code[6] - '0';
  }
  return std::nullopt;
}

// The letter (a..z) a key stands for: the one it types on the user's layout, or
// else the one at its place.
std::optional<char> LetterOf(const KeyEvent& e) {
  if (e.key.size() == 1) {
    const char c = e.key[0];
    if (c >= 'a' && c <= 'z') return c;
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  }
  if (e.code.size() == 4 && e.code.substr(0, 3) == "Key" && e.code[3] >= 'A' && e.code[3] <= 'Z') {
    return static_cast<char>(e.code[3] - 'A' + 'a');
  }
  return std::nullopt;
}

// One character, not the name of a key ("Enter", "Dead", "Unidentified").
bool IsCharacter(std::string_view key) {
  if (key.size() == 1) return true;
  if (key.empty() || static_cast<unsigned char>(key[0]) < 0x80) return false;
  auto decoded = platform::DecodeUtf8(key, 0);
  return decoded && decoded->second == key.size();
}

std::optional<std::string> NamedKeyText(const KeyEvent& e) {
  const bool alt = e.alt && !e.altGraph;
  const bool ctrl = e.ctrl && !e.altGraph;
  if (int n = FunctionNumber(e.key)) {
    return alt ? platform::keys::AltFunctionKey(n) : platform::keys::FunctionKey(n);
  }
  if (auto scan = NavigationScan(e.key)) return Extended(*scan);
  if (e.key == "Enter") return std::string(platform::keys::kEnter);
  if (e.key == "Escape") return std::string(platform::keys::kEsc);
  if (e.key == "Backspace") return std::string(platform::keys::kBackspace);
  if (e.key == "Tab") return std::string(platform::keys::kTab);
  if (auto letter = LetterOf(e)) {
    if (ctrl && !alt) return std::string(1, static_cast<char>(*letter - 'a' + 1));
    if (alt && !ctrl) return platform::keys::AltLetterKey(*letter);
  }
  return std::nullopt;
}

}  // namespace

KeyTranslator::Result KeyTranslator::Down(const KeyEvent& e) {
  Result r;
  // Alt pressed anew starts a new code: the digits of an Alt let go where the
  // page did not see it (in another window) are forgotten.
  if (e.key == "Alt" && !e.repeat) altDigits_ = altCode_ = 0;
  if (e.alt && !e.altGraph) {
    if (auto digit = KeypadDigit(e.code)) {
      if (!e.repeat) {
        altCode_ = (altCode_ * 10 + *digit) % 1000;
        ++altDigits_;
      }
      r.keepFromBrowser = true;
      return r;
    }
  }
  if (e.key == "Enter" && e.alt) {
    r.toggleFullScreen = !e.repeat;
    r.keepFromBrowser = true;
    return r;
  }
  if (auto text = NamedKeyText(e)) {
    r.keys.push_back(std::move(*text));
    r.keepFromBrowser = true;
    return r;
  }
  // Text is typed only without Ctrl or Alt, or with AltGr, which types
  // characters of its own.
  if (IsCharacter(e.key) && (e.altGraph || (!e.ctrl && !e.alt))) {
    for (char c : platform::TypedKeys(e.key)) r.keys.emplace_back(1, c);
    // A blank would scroll the page.
    r.keepFromBrowser = true;
    return r;
  }
  // Alt or Ctrl with some other key: the browser's menu or shortcut is not the
  // program's, but Alt alone would open the menu bar and lose the Alt code.
  r.keepFromBrowser = e.key == "Alt";
  return r;
}

KeyTranslator::Result KeyTranslator::Up(const KeyEvent& e) {
  Result r;
  if (e.key != "Alt") return r;
  // Alt let go after digits on the keypad types the character of that code, as
  // on the PC (the code taken modulo 256; 0 types nothing).
  if (altDigits_ > 0) {
    const int code = altCode_ % 256;
    if (code != 0) r.keys.emplace_back(1, static_cast<char>(code));
    r.keepFromBrowser = true;
  }
  altDigits_ = altCode_ = 0;
  return r;
}

}  // namespace frontend::web

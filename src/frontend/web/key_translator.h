// What the page's key presses type: the key texts of the emulated keyboard (one
// byte, or "\0" followed by the scan-code byte), from the browser's description
// of each key event. Plain C++, so the rules are the same wherever they are tried.
#pragma once

#include <string>
#include <vector>

namespace frontend::web {

// A keydown or keyup of the page, in the browser's words.
struct KeyEvent {
  std::string key;   // KeyboardEvent.key: "a", "é", "ArrowUp", "F5", "Alt"...
  std::string code;  // KeyboardEvent.code: the key's place ("KeyA", "Numpad7")
  bool alt = false;
  bool ctrl = false;
  bool altGraph = false;  // AltGr held: it types characters of its own
  bool repeat = false;
};

// Turns the page's key events into key texts, as the window does: each press
// types once, and Alt held while digits are typed on the keypad types the
// character of that code when Alt is released.
class KeyTranslator {
 public:
  struct Result {
    std::vector<std::string> keys;
    bool toggleFullScreen = false;
    // The browser would act on this key itself (help, the menu bar, going back,
    // leaving the page): the program needs it.
    bool keepFromBrowser = false;
  };
  Result Down(const KeyEvent& e);
  Result Up(const KeyEvent& e);

 private:
  int altCode_ = 0;
  int altDigits_ = 0;
};

}  // namespace frontend::web

// What the window's key presses type: the key texts of the emulated keyboard (one
// byte, or "\0" followed by the scan-code byte).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::sdl {

// The key text of a key press, or nothing when the press types through text input
// (letters, digits, punctuation) or is not a key of the emulated keyboard.
std::optional<std::string> KeyDownText(SDL_Keycode key, Uint16 mod);

// Alt+Enter: full screen on and off.
bool TogglesFullScreen(SDL_Keycode key, Uint16 mod);

// Turns the window's keyboard events into key texts. A key press may be followed
// by the text it types; that text is dropped when the press has typed its own key
// text already (Ctrl-letters, Alt-combinations), so each press types once. Alt held
// while digits are typed on the keypad types the character of that code when
// Alt is released.
//
// A right Alt with a letter is AltGr on many layouts (AltGr+Q types @ on a German
// keyboard): whether it is an Alt-letter shows only in the text that follows it.
// The press waits for that text: the letter itself (or no text at all) makes it the
// Alt-letter, any other text is typed as it is. Flush, after the last event of a
// batch, types a press whose text has not come.
class KeyTranslator {
 public:
  struct Result {
    std::vector<std::string> keys;
    bool toggleFullScreen = false;
  };
  Result Take(const SDL_Event& e);
  Result Flush();

 private:
  // A right-Alt letter waiting for its text ('a'..'z'), or 0.
  char pendingLetter_ = 0;
  bool swallowText_ = false;
  int altCode_ = 0;
  int altDigits_ = 0;
};

}  // namespace frontend::sdl

// What the window's key presses type: the key texts of the emulated keyboard (one
// byte, or "\0" followed by the scan-code byte).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace frontend::sdl {

// The key text of a key press, or nothing when the press types through text input
// (letters, digits, punctuation) or is not a key of the emulated keyboard.
std::optional<std::string> KeyDownText(SDL_Keycode key, Uint16 mod);

// Whether the text input that follows this key press must be dropped: its key text
// (Ctrl-letters, Alt-combinations) has already been typed, or it types nothing.
bool SwallowsTextInput(SDL_Keycode key, Uint16 mod);

// Alt+Enter: full screen on and off.
bool TogglesFullScreen(SDL_Keycode key, Uint16 mod);

// The keys of a text input event: one per printable ASCII byte. Bytes of other
// characters are dropped, as the emulated keyboard has no key for them.
std::string TextInputKeys(const char* utf8);

}  // namespace frontend::sdl

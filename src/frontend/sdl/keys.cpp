/*
 * Turns SDL key presses and text input into the byte strings the emulated keyboard delivers.
 * KeyDownText answers for a press, and SwallowsTextInput builds on it to tell whether the text
 * event that follows must be ignored. TextInputKeys handles the text events that are kept. Nothing
 * is remembered here, so the caller has to carry the answer from the press to its text event.
 */
#include "frontend/sdl/keys.h"

namespace frontend::sdl {

namespace {

// The zero byte is built by count, because a "\0" literal converted to a string would come out
// empty. The result is two bytes long, so it must not be handled as a C string.
std::string Extended(char scan) {
  return std::string(1, '\0') + scan;
}

// Scan codes of the letter keys, for Alt+letter.
constexpr char kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The cursor block is tried first, as Num Lock affects only the keypad.
std::optional<char> NavigationScan(SDL_Keycode key, Uint16 mod) {
  switch (key) {
    case SDLK_UP:
      return 'H';
    case SDLK_DOWN:
      return 'P';
    case SDLK_LEFT:
      return 'K';
    case SDLK_RIGHT:
      return 'M';
    case SDLK_HOME:
      return 'G';
    case SDLK_END:
      return 'O';
    case SDLK_PAGEUP:
      return 'I';
    case SDLK_PAGEDOWN:
      return 'Q';
    case SDLK_INSERT:
      return 'R';
    case SDLK_DELETE:
      return 'S';
    default:
      break;
  }
  // With Num Lock off the keypad is a second set of cursor keys; with it on, its
  // digits arrive as text input.
  if (mod & KMOD_NUM) return std::nullopt;
  switch (key) {
    case SDLK_KP_8:
      return 'H';
    case SDLK_KP_2:
      return 'P';
    case SDLK_KP_4:
      return 'K';
    case SDLK_KP_6:
      return 'M';
    case SDLK_KP_7:
      return 'G';
    case SDLK_KP_1:
      return 'O';
    case SDLK_KP_9:
      return 'I';
    case SDLK_KP_3:
      return 'Q';
    case SDLK_KP_0:
      return 'R';
    case SDLK_KP_PERIOD:
      return 'S';
    default:
      return std::nullopt;
  }
}

bool IsEnter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

}  // namespace

bool TogglesFullScreen(SDL_Keycode key, Uint16 mod) {
  return IsEnter(key) && (mod & KMOD_ALT);
}

std::optional<std::string> KeyDownText(SDL_Keycode key, Uint16 mod) {
  bool alt = mod & KMOD_ALT;
  bool ctrl = mod & KMOD_CTRL;
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    int n = static_cast<int>(key - SDLK_F1);
    // The codes run on from ';' (59) for F1, or 'h' (104) with Alt: F3 gives 61 and Alt+F3 gives
    // 106.
    return Extended(static_cast<char>((alt ? 'h' : ';') + n));
  }
  if (auto scan = NavigationScan(key, mod)) return Extended(*scan);
  // Has to precede the switch, or Alt+Enter would also type a carriage return.
  if (TogglesFullScreen(key, mod)) return std::nullopt;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return std::string("\r");
    case SDLK_ESCAPE:
      return std::string("\x1b");
    case SDLK_BACKSPACE:
      return std::string("\b");
    case SDLK_TAB:
      return std::string("\t");
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    int n = static_cast<int>(key - SDLK_a);
    // Ctrl+C has n = 2 and gives byte 3. With Ctrl and Alt both held, neither line applies and the
    // press has no key text.
    if (ctrl && !alt) return std::string(1, static_cast<char>(n + 1));
    if (alt && !ctrl) return Extended(kLetterScan[n]);
  }
  return std::nullopt;
}

bool SwallowsTextInput(SDL_Keycode key, Uint16 mod) {
  // A right Alt alone may be AltGr, which types characters of its own.
  return KeyDownText(key, mod).has_value() || TogglesFullScreen(key, mod) ||
         (mod & (KMOD_CTRL | KMOD_LALT));
}

std::string TextInputKeys(const char* utf8) {
  std::string keys;
  // The text must be non-null and end in a zero byte; an empty text gives no keys.
  for (const char* p = utf8; *p; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    if (byte >= 32 && byte < 127) keys += static_cast<char>(byte);
  }
  return keys;
}

}  // namespace frontend::sdl

#include "frontend/sdl/key_translator.h"

#include "platform/keys.h"
#include "platform/typed_text.h"

namespace frontend::sdl {

namespace {

using platform::keys::Extended;

struct ScanOf {
  SDL_Keycode key;
  char scan;
};

constexpr ScanOf kNavigation[] = {
    {SDLK_UP, 'H'},     {SDLK_DOWN, 'P'},   {SDLK_LEFT, 'K'},   {SDLK_RIGHT, 'M'},
    {SDLK_HOME, 'G'},   {SDLK_END, 'O'},    {SDLK_PAGEUP, 'I'}, {SDLK_PAGEDOWN, 'Q'},
    {SDLK_INSERT, 'R'}, {SDLK_DELETE, 'S'},
};

// With Num Lock off the keypad is a second set of cursor keys; with it on, its
// digits arrive as text input.
constexpr ScanOf kKeypadNavigation[] = {
    {SDLK_KP_8, 'H'}, {SDLK_KP_2, 'P'}, {SDLK_KP_4, 'K'}, {SDLK_KP_6, 'M'}, {SDLK_KP_7, 'G'},
    {SDLK_KP_1, 'O'}, {SDLK_KP_9, 'I'}, {SDLK_KP_3, 'Q'}, {SDLK_KP_0, 'R'}, {SDLK_KP_PERIOD, 'S'},
};

std::optional<char> NavigationScan(SDL_Keycode key, Uint16 mod) {
  for (const ScanOf& k : kNavigation) {
    if (k.key == key) return k.scan;
  }
  if (mod & KMOD_NUM) return std::nullopt;
  for (const ScanOf& k : kKeypadNavigation) {
    if (k.key == key) return k.scan;
  }
  return std::nullopt;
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
    int n = static_cast<int>(key - SDLK_F1) + 1;
    return alt ? platform::keys::AltFunctionKey(n) : platform::keys::FunctionKey(n);
  }
  if (auto scan = NavigationScan(key, mod)) return Extended(*scan);
  if (TogglesFullScreen(key, mod)) return std::nullopt;
  if (IsEnter(key)) return std::string(platform::keys::kEnter);
  if (key == SDLK_ESCAPE) return std::string(platform::keys::kEsc);
  if (key == SDLK_BACKSPACE) return std::string(platform::keys::kBackspace);
  if (key == SDLK_TAB) return std::string(platform::keys::kTab);
  if (key >= SDLK_a && key <= SDLK_z) {
    int n = static_cast<int>(key - SDLK_a);
    if (ctrl && !alt) return std::string(1, static_cast<char>(n + 1));
    if (alt && !ctrl) return platform::keys::AltLetterKey(static_cast<char>('a' + n));
  }
  return std::nullopt;
}

namespace {

// The digit of a keypad key, by its position on the keyboard, whatever Num Lock says.
std::optional<int> KeypadDigit(SDL_Scancode scan) {
  if (scan == SDL_SCANCODE_KP_0) return 0;
  if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) return scan - SDL_SCANCODE_KP_1 + 1;
  return std::nullopt;
}

bool IsAltKey(SDL_Keycode key) {
  return key == SDLK_LALT || key == SDLK_RALT;
}

}  // namespace

KeyTranslator::Result KeyTranslator::Flush() {
  Result r;
  if (pendingLetter_ != 0) r.keys.push_back(platform::keys::AltLetterKey(pendingLetter_));
  pendingLetter_ = 0;
  return r;
}

KeyTranslator::Result KeyTranslator::Take(const SDL_Event& e) {
  if (pendingLetter_ != 0 && e.type == SDL_TEXTINPUT) {
    const char letter = pendingLetter_;
    pendingLetter_ = 0;
    swallowText_ = false;
    const std::string_view text = e.text.text;
    // The letter itself (Shift may have made it a capital): Alt with that letter.
    if (text.size() == 1 && (text[0] | 0x20) == letter) {
      return {{platform::keys::AltLetterKey(letter)}, false};
    }
    Result r;
    for (char c : platform::TypedKeys(e.text.text)) r.keys.emplace_back(1, c);
    return r;
  }
  // Any other event comes after the waiting press's text would have.
  Result r = Flush();
  if (e.type == SDL_KEYUP) {
    // Alt let go after digits on the keypad types the character of that code, as
    // on the PC (the code taken modulo 256; 0 types nothing).
    if (IsAltKey(e.key.keysym.sym) && altDigits_ > 0) {
      const int code = altCode_ % 256;
      if (code != 0) r.keys.emplace_back(1, static_cast<char>(code));
    }
    if (IsAltKey(e.key.keysym.sym)) altDigits_ = altCode_ = 0;
    return r;
  }
  if (e.type == SDL_KEYDOWN) {
    SDL_Keycode key = e.key.keysym.sym;
    Uint16 mod = e.key.keysym.mod;
    if (mod & KMOD_ALT) {
      if (auto digit = KeypadDigit(e.key.keysym.scancode)) {
        if (!e.key.repeat) {
          altCode_ = (altCode_ * 10 + *digit) % 1000;
          ++altDigits_;
        }
        swallowText_ = true;
        return r;
      }
    }
    const bool rightAltOnly =
        (mod & KMOD_RALT) && !(mod & (KMOD_LALT | KMOD_CTRL)) && key >= SDLK_a && key <= SDLK_z;
    if (rightAltOnly) {
      pendingLetter_ = static_cast<char>('a' + (key - SDLK_a));
      swallowText_ = false;
      return r;
    }
    std::optional<std::string> text = KeyDownText(key, mod);
    bool toggle = TogglesFullScreen(key, mod);
    // Text after a Ctrl or left-Alt press is never typed; a right Alt alone may be
    // AltGr, which types characters of its own.
    swallowText_ = text || toggle || (mod & (KMOD_CTRL | KMOD_LALT));
    if (text) r.keys.push_back(std::move(*text));
    r.toggleFullScreen = toggle && !e.key.repeat;
  } else if (e.type == SDL_TEXTINPUT) {
    if (!swallowText_) {
      for (char c : platform::TypedKeys(e.text.text)) r.keys.emplace_back(1, c);
    }
    swallowText_ = false;
  }
  return r;
}

}  // namespace frontend::sdl

// The window's keyboard: which key texts a key press and its text input type.
#include "frontend/sdl/key_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/typed_text.h"

namespace {

using frontend::sdl::KeyDownText;
using frontend::sdl::KeyTranslator;
using platform::TypedKeys;

std::string Ext(char scan) {
  return std::string(1, '\0') + scan;
}

struct KeyCase {
  SDL_Keycode key;
  Uint16 mod;
  std::optional<std::string> text;
};

TEST(WindowKeys, KeyPressesTypeTheKeyTextsOfTheMainLoop) {
  const KeyCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_UP, KMOD_NONE, Ext('H')},
      {SDLK_DOWN, KMOD_NONE, Ext('P')},
      {SDLK_LEFT, KMOD_NONE, Ext('K')},
      {SDLK_RIGHT, KMOD_NONE, Ext('M')},
      {SDLK_HOME, KMOD_NONE, Ext('G')},
      {SDLK_END, KMOD_NONE, Ext('O')},
      {SDLK_PAGEUP, KMOD_NONE, Ext('I')},
      {SDLK_PAGEDOWN, KMOD_NONE, Ext('Q')},
      {SDLK_INSERT, KMOD_NONE, Ext('R')},
      {SDLK_DELETE, KMOD_NONE, Ext('S')},
      {SDLK_RIGHT, KMOD_SHIFT, Ext('M')},
      {SDLK_F1, KMOD_NONE, Ext(';')},
      {SDLK_F5, KMOD_NONE, Ext('?')},
      {SDLK_F10, KMOD_NONE, Ext('D')},
      {SDLK_F1, KMOD_LALT, Ext('h')},
      {SDLK_F10, KMOD_RALT, Ext('q')},
      {SDLK_F11, KMOD_NONE, std::nullopt},
      {SDLK_h, KMOD_LALT, Ext('#')},
      {SDLK_a, KMOD_LCTRL, std::string("\x01")},
      {SDLK_z, KMOD_RCTRL, std::string("\x1a")},
      {SDLK_a, KMOD_NONE, std::nullopt},  // letters come through text input
      {SDLK_SPACE, KMOD_NONE, std::nullopt},
      {SDLK_1, KMOD_NONE, std::nullopt},
      {SDLK_RETURN, KMOD_LALT, std::nullopt},  // full screen, not a key
      {SDLK_KP_8, KMOD_NONE, Ext('H')},        // Num Lock off: cursor keys
      {SDLK_KP_3, KMOD_NONE, Ext('Q')},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},  // Num Lock on: digits by text input
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyDownText(c.key, c.mod), c.text)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.mod;
  }
}

// A national layout's characters arrive as their code page 437 bytes; those the
// PC has no code for (the euro sign, say) type nothing.
TEST(WindowKeys, TextInputTypesCodePage437Bytes) {
  EXPECT_EQ(TypedKeys("a"), "a");
  EXPECT_EQ(TypedKeys("Q"), "Q");
  EXPECT_EQ(TypedKeys(" "), " ");
  EXPECT_EQ(TypedKeys("~"), "~");
  EXPECT_EQ(TypedKeys("ab1"), "ab1");
  EXPECT_EQ(TypedKeys("\u00e9"), "\x82");
  EXPECT_EQ(TypedKeys("\u00a3\u00fc\u00bd"), "\x9c\x81\xab");
  EXPECT_EQ(TypedKeys("\u2588\u2591"), "\xdb\xb0");
  EXPECT_EQ(TypedKeys("x\u20ac"
                      "y"),
            "xy");
  EXPECT_EQ(TypedKeys("\x7f"), "");
  EXPECT_EQ(TypedKeys("\xc3"), "");  // not UTF-8
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

std::vector<std::string> TypeAll(const std::vector<SDL_Event>& events, int* toggles = nullptr) {
  KeyTranslator t;
  std::vector<std::string> keys;
  for (const SDL_Event& e : events) {
    KeyTranslator::Result r = t.Take(e);
    keys.insert(keys.end(), r.keys.begin(), r.keys.end());
    if (toggles && r.toggleFullScreen) ++*toggles;
  }
  // The window flushes after each batch of events, as here after the last.
  KeyTranslator::Result r = t.Flush();
  keys.insert(keys.end(), r.keys.begin(), r.keys.end());
  return keys;
}

using Keys = std::vector<std::string>;

SDL_Event KeypadDigitDown(int digit, Uint16 mod) {
  SDL_Event e = KeyDown(digit == 0 ? SDLK_KP_0 : SDLK_KP_1 + digit - 1, mod);
  e.key.keysym.scancode =
      digit == 0 ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - 1);
  return e;
}

SDL_Event KeyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = key;
  return e;
}

// Alt held with digits on the keypad, then let go: the character of that code,
// with Num Lock on or off; nothing of the digits or cursor keys on the way.
std::vector<std::string> AltCode(const std::vector<int>& digits, Uint16 lock) {
  std::vector<SDL_Event> events = {KeyDown(SDLK_LALT, KMOD_LALT | lock)};
  for (int d : digits) {
    events.push_back(KeypadDigitDown(d, KMOD_LALT | lock));
    events.push_back(Text(std::to_string(d).c_str()));
  }
  events.push_back(KeyUp(SDLK_LALT));
  return TypeAll(events);
}

TEST(WindowKeys, AltAndKeypadDigitsTypeTheCharacterOfTheirCode) {
  for (Uint16 lock : {Uint16{KMOD_NONE}, Uint16{KMOD_NUM}}) {
    SCOPED_TRACE(lock);
    EXPECT_EQ(AltCode({2, 1, 9}, lock), Keys{"\xdb"});
    EXPECT_EQ(AltCode({1, 7, 6}, lock), Keys{"\xb0"});
    EXPECT_EQ(AltCode({2, 2, 0}, lock), Keys{"\xdc"});
    EXPECT_EQ(AltCode({6, 5}, lock), Keys{"A"});
    EXPECT_EQ(AltCode({3}, lock), Keys{"\x03"});
    EXPECT_EQ(AltCode({0}, lock), Keys{});        // code 0 types nothing
    EXPECT_EQ(AltCode({2, 5, 6}, lock), Keys{});  // 256 is 0 again
  }
  // Alt alone, or Alt with other keys, types no code.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_LALT, KMOD_LALT), KeyUp(SDLK_LALT)}), Keys{});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_h, KMOD_LALT), KeyUp(SDLK_LALT)}), Keys{Ext('#')});
}

// Each press types once, whether or not the system sends its text along.
TEST(WindowKeys, EachPressTypesOnce) {
  EXPECT_EQ(TypeAll({KeyDown(SDLK_a, KMOD_NONE), Text("a")}), Keys{"a"});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_a, KMOD_LSHIFT), Text("A")}), Keys{"A"});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_a, KMOD_LCTRL), Text("a")}), Keys{"\x01"});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_h, KMOD_LALT), Text("h")}), Keys{Ext('#')});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_RETURN, KMOD_NONE), Text("\r")}), Keys{"\r"});
  // Ctrl with a key that types nothing of its own types nothing at all.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_1, KMOD_LCTRL), Text("1")}), Keys{});
  // AltGr (a right Alt) may type characters of its own.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_BACKSLASH, KMOD_RALT), Text("\\")}), Keys{"\\"});
  // A press whose text never comes does not swallow the next press's text.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_a, KMOD_LCTRL), KeyDown(SDLK_b, KMOD_NONE), Text("b")}),
            (Keys{"\x01", "b"}));
  // Held keys repeat.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_UP, KMOD_NONE), KeyDown(SDLK_UP, KMOD_NONE, true)}),
            (Keys{Ext('H'), Ext('H')}));
}

// A right Alt with a letter is AltGr where the layout gives it a character of its
// own (AltGr+Q is @ on a German keyboard, AltGr+M is the micro sign), and Alt with
// that letter where it types the letter itself or nothing.
TEST(WindowKeys, AltGrLettersTypeTheirCharactersAndRightAltLettersStayAltKeys) {
  const SDL_Keycode kRightAlt = SDLK_RALT;
  EXPECT_EQ(TypeAll({KeyDown(kRightAlt, KMOD_RALT), KeyDown(SDLK_q, KMOD_RALT), Text("@"),
                     KeyUp(kRightAlt), KeyUp(SDLK_q)}),
            Keys{"@"});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_m, KMOD_RALT), Text("\u00b5")}), Keys{"\xe6"});
  // A character the PC has no code for types nothing, and no Alt key either.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_e, KMOD_RALT), Text("\u20ac")}), Keys{});
  // The letter itself, small or capital, or no text at all: Alt with the letter.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_h, KMOD_RALT), Text("h")}), Keys{Ext('#')});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_h, KMOD_RALT | KMOD_LSHIFT), Text("H")}), Keys{Ext('#')});
  EXPECT_EQ(TypeAll({KeyDown(SDLK_h, KMOD_RALT)}), Keys{Ext('#')});
  // A waiting press is typed before the next press, in order.
  EXPECT_EQ(
      TypeAll({KeyDown(SDLK_h, KMOD_RALT), KeyUp(SDLK_h), KeyDown(SDLK_a, KMOD_NONE), Text("a")}),
      (Keys{Ext('#'), "a"}));
  EXPECT_EQ(
      TypeAll({KeyDown(SDLK_q, KMOD_RALT), Text("@"), KeyDown(SDLK_q, KMOD_RALT, true), Text("@")}),
      (Keys{"@", "@"}));
  // With the left Alt as well it is no AltGr.
  EXPECT_EQ(TypeAll({KeyDown(SDLK_h, KMOD_RALT | KMOD_LALT), Text("h")}), Keys{Ext('#')});
}

TEST(WindowKeys, AltEnterTogglesFullScreenOncePerPress) {
  int toggles = 0;
  Keys keys = TypeAll({KeyDown(SDLK_RETURN, KMOD_LALT), Text("\r"),
                       KeyDown(SDLK_RETURN, KMOD_LALT, true), KeyDown(SDLK_KP_ENTER, KMOD_RALT)},
                      &toggles);
  EXPECT_EQ(keys, Keys{});
  EXPECT_EQ(toggles, 2);
}

}  // namespace

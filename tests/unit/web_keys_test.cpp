// The page's key events become the key texts the window types for the same keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/web/key_translator.h"
#include "platform/keys.h"
#include "platform/typed_text.h"

namespace {

using frontend::web::KeyEvent;
using frontend::web::KeyTranslator;
namespace keys = platform::keys;

// Builds a press or a release alike, since the caller picks Down or Up. The repeat and altGraph
// fields keep their KeyEvent defaults, so a test that needs them sets them on the returned event.
KeyEvent Key(std::string key, std::string code = "", bool alt = false, bool ctrl = false) {
  KeyEvent e;
  e.key = std::move(key);
  e.code = std::move(code);
  e.alt = alt;
  e.ctrl = ctrl;
  return e;
}

TEST(WebKeys, EachKeyTypesTheWindowsKeyText) {
  struct Case {
    const char* what;
    KeyEvent event;
    // Key texts in the order typed; an empty list means the press must type nothing.
    std::vector<std::string> typed;
  };
  // Without Alt the key's text decides and not its place: Numpad8 gives the cursor key or "8"
  // depending on the text sent with it, and e acute arrives from Digit2. With Alt the place can
  // decide, as where KeyD still gives Alt-D though the text is no letter.
  const Case cases[] = {
      {"letter", Key("a", "KeyA"), {"a"}},
      {"capital", Key("Q", "KeyQ"), {"Q"}},
      {"digit", Key("7", "Digit7"), {"7"}},
      {"blank", Key(" ", "Space"), {" "}},
      {"plus", Key("+", "Equal"), {"+"}},
      {"up", Key("ArrowUp", "ArrowUp"), {std::string(keys::kUp)}},
      {"keypad 8 without Num Lock", Key("ArrowUp", "Numpad8"), {std::string(keys::kUp)}},
      {"keypad 8 with Num Lock", Key("8", "Numpad8"), {"8"}},
      {"down", Key("ArrowDown"), {std::string(keys::kDown)}},
      {"left", Key("ArrowLeft"), {std::string(keys::kLeft)}},
      {"right", Key("ArrowRight"), {std::string(keys::kRight)}},
      {"home", Key("Home"), {std::string(keys::kHome)}},
      {"end", Key("End"), {std::string(keys::kEnd)}},
      {"page up", Key("PageUp"), {std::string(keys::kPgUp)}},
      {"page down", Key("PageDown"), {std::string(keys::kPgDn)}},
      {"insert", Key("Insert"), {std::string(keys::kIns)}},
      {"delete", Key("Delete"), {std::string(keys::kDel)}},
      {"F1", Key("F1", "F1"), {keys::FunctionKey(1)}},
      {"F10", Key("F10", "F10"), {keys::FunctionKey(10)}},
      {"Alt-F3", Key("F3", "F3", true), {keys::AltFunctionKey(3)}},
      {"Alt-F10", Key("F10", "F10", true), {keys::AltFunctionKey(10)}},
      {"F11 is no key of the PC", Key("F11", "F11"), {}},
      {"Alt-H", Key("h", "KeyH", true), {std::string(keys::kAltH)}},
      {"Alt-X", Key("x", "KeyX", true), {keys::AltLetterKey('x')}},
      {"Alt with a letter a layout changed",
       Key("\xE2\x88\x82", "KeyD", true),
       {keys::AltLetterKey('d')}},
      {"enter", Key("Enter", "Enter"), {std::string(keys::kEnter)}},
      {"keypad enter", Key("Enter", "NumpadEnter"), {std::string(keys::kEnter)}},
      {"escape", Key("Escape", "Escape"), {std::string(keys::kEsc)}},
      {"backspace", Key("Backspace", "Backspace"), {std::string(keys::kBackspace)}},
      {"tab", Key("Tab", "Tab"), {std::string(keys::kTab)}},
      {"Ctrl-A", Key("a", "KeyA", false, true), {"\x01"}},
      {"Ctrl-Z", Key("z", "KeyZ", false, true), {"\x1a"}},
      {"Ctrl with a digit", Key("5", "Digit5", false, true), {}},
      {"e acute", Key("\xC3\xA9", "Digit2"), {"\x82"}},
      {"pound", Key("\xC2\xA3"), {"\x9C"}},
      {"one half", Key("\xC2\xBD"), {"\xAB"}},
      {"a character the PC lacks", Key("\xE2\x82\xAC"), {}},
      {"shift alone", Key("Shift", "ShiftLeft"), {}},
      {"a dead key", Key("Dead", "BracketLeft"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A translator remembers a held Alt and its digits between events, so each case gets a fresh
    // one and cannot affect the next.
    KeyTranslator t;
    KeyTranslator::Result r = t.Down(c.event);
    EXPECT_EQ(r.keys, c.typed);
    EXPECT_FALSE(r.toggleFullScreen);
    // The flag is checked only for presses that type something; for the others this table leaves
    // it open.
    if (!c.typed.empty()) {
      EXPECT_TRUE(r.keepFromBrowser);
    }
  }
}

// Alt and Ctrl are both set here as well, yet altGraph takes precedence: the press gives the
// pound's code page byte, neither an Alt key nor a Ctrl code.
TEST(WebKeys, AltGrTypesItsCharacter) {
  KeyTranslator t;
  KeyEvent e = Key("\xC2\xA3", "Digit3", true, true);
  e.altGraph = true;
  EXPECT_EQ(t.Down(e).keys, std::vector<std::string>{"\x9C"});
}

TEST(WebKeys, AltEnterTogglesFullScreenAndTypesNothing) {
  KeyTranslator t;
  KeyTranslator::Result r = t.Down(Key("Enter", "Enter", true));
  EXPECT_TRUE(r.toggleFullScreen);
  EXPECT_TRUE(r.keys.empty());
  // Same translator, now with an auto-repeat: holding Alt-Enter must not flip the screen back and
  // forth.
  KeyEvent held = Key("Enter", "Enter", true);
  held.repeat = true;
  EXPECT_FALSE(t.Down(held).toggleFullScreen);
}

TEST(WebKeys, AltAndKeypadDigitsTypeTheCodeWhenAltIsReleased) {
  struct Case {
    std::vector<const char*> digits;  // keypad keys, by code
    std::vector<std::string> typed;
  };
  // The digits build a decimal number: 2, 1, 9 make 219, which is 0xDB, and 1, 7, 6 make 176,
  // which is 0xB0. 321 leaves 65 after taking off 256, hence "A", while 256 leaves 0.
  const Case cases[] = {
      {{"Numpad2", "Numpad1", "Numpad9"}, {"\xDB"}},
      {{"Numpad1", "Numpad7", "Numpad6"}, {"\xB0"}},
      {{"Numpad6", "Numpad5"}, {"A"}},
      // Modulo 256, and 0 types nothing.
      {{"Numpad3", "Numpad2", "Numpad1"}, {"A"}},
      {{"Numpad2", "Numpad5", "Numpad6"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    KeyTranslator t;
    t.Down(Key("Alt", "AltLeft", true));
    for (const char* code : c.digits) {
      // Num Lock decides what the browser calls the key; the place decides the digit.
      KeyTranslator::Result r = t.Down(Key("Home", code, true));
      // Were the digit not held back, the event's key "Home" would type a cursor key in the middle
      // of the code.
      EXPECT_TRUE(r.keys.empty());
      EXPECT_TRUE(r.keepFromBrowser);
    }
    // The release carries alt as false, because a browser reports the modifiers as they stand
    // after the key went up; the code must come from what the translator stored.
    EXPECT_EQ(t.Up(Key("Alt", "AltLeft")).keys, c.typed);
    // The code is used up: the next Alt types nothing by itself.
    t.Down(Key("Alt", "AltLeft", true));
    EXPECT_TRUE(t.Up(Key("Alt", "AltLeft")).keys.empty());
  }
}

// Only a fresh Alt press clears the digits, a repeated one must not. The outcome tells the cases
// apart: 6 and 5 give 65, "A"; a leftover 1 would give 165, and clearing on the repeats would
// leave just 5.
TEST(WebKeys, AltPressedAgainForgetsTheDigitsOfAnAltLetGoUnseen) {
  KeyTranslator t;
  t.Down(Key("Alt", "AltLeft", true));
  t.Down(Key("1", "Numpad1", true));
  // The page lost the focus: the release went to another window.
  t.Down(Key("Alt", "AltLeft", true));
  KeyEvent held = Key("Alt", "AltLeft", true);
  held.repeat = true;
  t.Down(held);
  t.Down(Key("6", "Numpad6", true));
  t.Down(held);
  t.Down(Key("5", "Numpad5", true));
  EXPECT_EQ(t.Up(Key("Alt", "AltLeft")).keys, std::vector<std::string>{"A"});
}

TEST(WebKeys, TextKeysUsesTheCodePage) {
  // Accented and block characters shrink from two or three UTF-8 bytes to one each. The tab is
  // dropped here, as it is typed by its own key press, and so is the last multibyte character,
  // which has no code; the text after it still comes through.
  EXPECT_EQ(platform::TypedKeys("a\xC3\xA9\xE2\x96\x88\t\xE2\x82\xAC!"), "a\x82\xDB!");
}

}  // namespace

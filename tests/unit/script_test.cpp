#include "frontend/headless/script.h"

#include <gtest/gtest.h>

namespace {

using frontend::headless::ParseScript;
using frontend::headless::ScriptItem;
using Kind = ScriptItem::Kind;

std::vector<std::string> KeysOf(const std::vector<ScriptItem>& items) {
  std::vector<std::string> keys;
  for (const auto& i : items) keys.push_back(i.kind == Kind::Key ? i.key : "<" + i.name + ">");
  return keys;
}

TEST(Script, CharactersSpecialKeysAndBraces) {
  auto r = ParseScript("ab\n{Enter}{{{Up}{F10}{Alt-F1}{Alt-H}{Space}{Esc}{Backspace}{PgDn}");
  ASSERT_EQ(r.error, "");
  std::vector<std::string> want = {"a",
                                   "b",
                                   "\r",
                                   "{",
                                   std::string("\0H", 2),
                                   std::string("\0D", 2),
                                   std::string("\0h", 2),
                                   std::string("\0#", 2),
                                   " ",
                                   "\x1b",
                                   "\b",
                                   std::string("\0Q", 2)};
  EXPECT_EQ(KeysOf(r.items), want);
}

TEST(Script, WaitsAndShots) {
  auto r = ParseScript("x{wait 2.5}{shot first}y");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.items.size(), 4u);
  EXPECT_EQ(r.items[1].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(r.items[1].seconds, 2.5);
  EXPECT_EQ(r.items[2].kind, Kind::Shot);
  EXPECT_EQ(r.items[2].name, "first");
}

TEST(Script, UnicodeCharactersTypeTheirCodePageByte) {
  auto r = ParseScript("\u00e9\u2588\u263a\xff");
  ASSERT_EQ(r.error, "");
  std::vector<std::string> want = {"\x82", "\xdb", "\x01", "\xff"};
  EXPECT_EQ(KeysOf(r.items), want);
}

TEST(Script, ErrorsAreReported) {
  for (const char* bad : {"{Nope}", "{wait}", "{wait x}", "{wait -1}", "{wait inf}", "{wait 0x10}",
                          "{wait 1e9}", "{shot ../up}", "{Enter"}) {
    EXPECT_NE(ParseScript(bad).error, "") << bad;
  }
}

// A character the PC's keyboard cannot type is an error that says where it is,
// never a run of stray bytes.
TEST(Script, CharactersOutsideCodePage437AreErrors) {
  EXPECT_EQ(ParseScript("ab\u20ac").error,
            "character \u20ac at character 3 has no key in code page 437");
  EXPECT_NE(ParseScript("\U0001F600").error, "");
}

}  // namespace

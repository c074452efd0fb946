#include "frontend/headless/script.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using frontend::headless::ParseScript;
using frontend::headless::ScriptError;
using frontend::headless::ScriptItem;
using frontend::headless::ScriptReader;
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

// A wait holds at most a day; a longer one is a fault of the script.
TEST(Script, WaitsAreBoundedByADay) {
  struct Case {
    const char* script;
    bool valid;
  };
  const Case cases[] = {
      {"{wait 86400}", true},   {"{wait 86399.99}", true}, {"{wait 86400.01}", false},
      {"{wait 100000}", false}, {"{wait 9999999}", false}, {"{wait 0}", true},
  };
  for (const Case& c : cases) {
    auto r = ParseScript(c.script);
    EXPECT_EQ(r.error.empty(), c.valid) << c.script << ": " << r.error;
  }
  EXPECT_EQ(ParseScript("ab{wait 86401}").error,
            "bad {wait} seconds: 86401 (a wait is at most 86400, a day)");
}

// Only well-formed UTF-8 is read as a character; any other byte types itself, so
// an overlong "q" never quits and an overlong "o" never opens the shell.
TEST(Script, Utf8IsDecodedStrictly) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"two-byte e acute", "\xc3\xa9", {"\x82"}},
      {"three-byte full block", "\xe2\x96\x88", {"\xdb"}},
      {"overlong q", "\xc1\xb1", {"\xc1", "\xb1"}},
      {"overlong o", "\xc1\xaf", {"\xc1", "\xaf"}},
      {"overlong NUL", "\xc0\x80", {"\xc0", "\x80"}},
      {"overlong three-byte slash", "\xe0\x80\xaf", {"\xe0", "\x80", "\xaf"}},
      {"overlong four-byte", "\xf0\x80\x80\xaf", {"\xf0", "\x80", "\x80", "\xaf"}},
      {"surrogate", "\xed\xa0\x80", {"\xed", "\xa0", "\x80"}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {"\xf4", "\x90", "\x80", "\x80"}},
      {"lead byte F5", "\xf5\x80\x80\x80", {"\xf5", "\x80", "\x80", "\x80"}},
      {"lone continuation",
       "\x80"
       "a",
       {"\x80", "a"}},
      {"lead without continuation",
       "\xc3"
       "a",
       {"\xc3", "a"}},
      {"lead at the end", "a\xe2\x96", {"a", "\xe2", "\x96"}},
      {"byte FF", "\xff", {"\xff"}},
  };
  for (const Case& c : cases) {
    auto r = ParseScript(c.script);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(KeysOf(r.items), c.keys) << c.name;
  }
}

// The keyboard never types a zero byte alone: a script holding one is refused,
// and says where.
TEST(Script, ZeroBytesAreRefused) {
  EXPECT_EQ(ParseScript(std::string("ab\0c", 4)).error,
            "a zero byte at character 3 (a key script is text)");
}

// A stream of `total` bytes of script, made as it is read: "ab" and a line end,
// over and over. Counts what has been read from it.
struct GeneratedScript {
  uint64_t total = 0;
  uint64_t read = 0;

  static ssize_t Read(void* cookie, char* buf, size_t size) {
    auto* g = static_cast<GeneratedScript*>(cookie);
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, g->total - g->read));
    for (size_t i = 0; i < n; ++i) buf[i] = "ab\n"[(g->read + i) % 3];
    g->read += n;
    return static_cast<ssize_t>(n);
  }

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> Open() {
    cookie_io_functions_t io{&GeneratedScript::Read, nullptr, nullptr, nullptr};
    return {fopencookie(this, "r", io), &std::fclose};
  }
};

// However long the script, the reader holds only a bounded stretch of it ahead of
// the program, and still gives every key in order.
TEST(Script, ALongScriptIsReadAsAStream) {
  GeneratedScript source{4 * ScriptReader::kLookahead};  // four times the look-ahead
  auto file = source.Open();
  ASSERT_TRUE(file);
  ScriptReader reader(file.get());
  const uint64_t bound = ScriptReader::kLookahead + (uint64_t{64} << 10);
  uint64_t keys = 0;
  size_t mostBuffered = 0;
  bool inOrder = true;
  EXPECT_FALSE(reader.ReadAhead()) << "the whole script fitted in the look-ahead";
  EXPECT_LE(source.read, bound);
  while (auto item = reader.Next()) {
    inOrder = inOrder && item->key == (keys % 2 == 0 ? "a" : "b");
    ++keys;
    mostBuffered = std::max(mostBuffered, reader.buffered());
    if (keys == 1000) {
      EXPECT_LE(source.read, bound) << "read far ahead of the program";
    }
  }
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(keys, source.total - source.total / 3);  // every third byte is a line end
  EXPECT_LE(mostBuffered, bound);
}

// A fault far into a long script is found when the reader gets there; a file that
// cannot be read (a folder) is a fault of its own, not an empty script.
TEST(Script, StreamFaultsAreReported) {
  std::string script(ScriptReader::kLookahead + (ScriptReader::kLookahead / 2), 'x');
  script += "{Bogus}";
  ScriptReader reader(script);
  EXPECT_FALSE(reader.ReadAhead());
  uint64_t keys = 0;
  try {
    while (reader.Next()) ++keys;
    ADD_FAILURE() << "no fault reported";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "key script: unknown key {Bogus}");
  }
  EXPECT_EQ(keys, script.size() - 7);

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> folder(
      std::fopen(std::filesystem::temp_directory_path().c_str(), "rb"), &std::fclose);
  ASSERT_TRUE(folder);
  ScriptReader fromFolder(folder.get());
  EXPECT_THROW(fromFolder.ReadAhead(), ScriptError);

  // A brace that is never closed is found without reading the rest of the script.
  EXPECT_EQ(ParseScript("ab{wait 1" + std::string(1000, ' ') + "}").error,
            "unclosed { at character 3");
}

// A character the PC's keyboard cannot type is an error that says where it is,
// never a run of stray bytes.
TEST(Script, CharactersOutsideCodePage437AreErrors) {
  EXPECT_EQ(ParseScript("ab\u20ac").error,
            "character \u20ac at character 3 has no key in code page 437");
  EXPECT_NE(ParseScript("\U0001F600").error, "");
}

}  // namespace

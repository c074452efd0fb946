// Transcoding ANSI art to UTF-8 and cutting its lines: escape sequences are
// never touched, characters are counted whole however many bytes they take.
#include "frontend/batch/utf8_art.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using frontend::batch::Cp437ArtToUtf8;
using frontend::batch::CutLines;
using frontend::batch::WidestLine;

TEST(Utf8Art, TranscodesCharactersAndKeepsSequencesAndLineEnds) {
  struct Case {
    const char* what;
    std::string cp437, utf8;
  };
  const Case cases[] = {
      {"blocks and shades", "\xDB\xDC\xDF\xB0\xB1\xB2", "█▄▀░▒▓"},
      {"letters and boxes", "\x82\x80\xC9\xCD\xBB", "éÇ╔═╗"},
      {"a smiley is a character", "\x01", "☺"},
      {"colour sequences stay", "\x1b[1;41;31m\xDC\x1b[0m\r\n", "\x1b[1;41;31m▄\x1b[0m\r\n"},
      // Bytes of a sequence that look like code page 437 stay what they are.
      {"a sequence with odd bytes", "\x1b[\x82m\xDB", "\x1b[\x82m█"},
      {"a sequence cut off at the end", "\xDB\x1b[1;3", "█\x1b[1;3"},
      {"an escape and one byte",
       "\x1b"
       "c\xDB",
       "\x1b"
       "c█"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cp437ArtToUtf8(c.cp437), c.utf8);
  }
}

TEST(Utf8Art, CutsEachLineAtTheColumnsKeepingEverySequence) {
  struct Case {
    const char* what;
    std::string art;
    int columns;
    std::string cut;
    int widest;
  };
  const Case cases[] = {
      {"shorter lines stay", "ab\ncd\n", 5, "ab\ncd\n", 2},
      {"several bytes a character", "█▄▀░\n▒▓", 2, "█▄\n▒▓", 4},
      {"sequences past the cut stay", "\x1b[31m██\x1b[44m█\x1b[0m\r\n█", 1,
       "\x1b[31m█\x1b[44m\x1b[0m\r\n█", 3},
      {"exactly the width", "abc", 3, "abc", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CutLines(c.art, c.columns), c.cut);
    EXPECT_EQ(WidestLine(c.art), c.widest);
  }
}

}  // namespace

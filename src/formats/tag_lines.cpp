/*
 * Composes the five built-in signature lines, recognises them again in finished art, and picks the
 * lines to copy from a user's tag file. Recognition rebuilds each line with the same function that
 * composes it, so a change to the text or decorations also changes which existing lines are
 * recognised.
 */
#include "formats/tag_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/text_lines.h"

namespace formats::tag_lines {

namespace {

constexpr std::string_view kTagText = " This ANSI Created with Tha Kolix ZUVENator<Verzion 2.10> ";

// 9 bytes before and 10 after the 58-byte text, with the leading "m", make the 78 bytes of a line.
struct TagDecoration {
  std::array<uint8_t, 9> before;
  std::array<uint8_t, 10> after;
};

constexpr std::array<TagDecoration, 5> kDecorations = {{
    {{0xDC, 0xFE, 0xDF, 0xFE, 0xDC, 0xFE, 0xDF, 0xFE, 0xDC},
     {0xDC, 0xFE, 0xDF, 0xFE, 0xDC, 0xFE, 0xDF, 0xFE, 0xDC, 0xFE}},
    {{0xB3, 0xDD, 0xDB, 0xDE, 0xDB, 0xDE, 0xDB, 0xDB, 0xDE},
     {0xDB, 0xDD, 0xDB, 0xDB, 0xDD, 0xDB, 0xDD, 0xDB, 0xDE, 0xB3}},
    {{0xB0, 0x20, 0xB0, 0xB1, 0xB2, 0xB1, 0xDB, 0xB2, 0xDB},
     {0xDB, 0xB2, 0xDB, 0xB2, 0xB1, 0xB0, 0xB1, 0xB0, 0x20, 0xB0}},
    {{0xDF, 0xDC, 0xDF, 0xDC, 0xDF, 0xDC, 0xDF, 0xDC, 0xB3},
     {0xB3, 0xDC, 0xDF, 0xDC, 0xDF, 0xDC, 0xDF, 0xDC, 0xDF, 0xDC}},
    {{0xF9, 0x20, 0xFE, 0x20, 0xFE, 0x20, 0xDB, 0x20, 0xDB},
     {0xDB, 0x20, 0xDB, 0x20, 0xFE, 0x20, 0xFE, 0x20, 0xF9, 0x20}},
}};

}  // namespace

std::string BuiltInTagLine(int n) {
  const TagDecoration& d = kDecorations[std::clamp(n, 1, 5) - 1];
  std::string line = "m";
  line.append(d.before.begin(), d.before.end());
  line += kTagText;
  line.append(d.after.begin(), d.after.end());
  return line;
}

bool IsBuiltInTagLine(std::string_view line) {
  if (line.substr(0, 2) != "\x1b[") return false;
  for (int n = 1; n <= 5; ++n) {
    const std::string tail = BuiltInTagLine(n) + "\x1b[0m";
    // The length test comes first because both substr calls subtract the tail's size, which would
    // wrap around on a shorter line.
    if (line.size() < 2 + tail.size() || line.substr(line.size() - tail.size()) != tail) continue;
    // What lies between ESC "[" and the tail's "m" must be colour parameters alone, such as
    // "1;34"; an empty stretch passes too.
    const std::string_view params = line.substr(2, line.size() - 2 - tail.size());
    if (std::all_of(params.begin(), params.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == ';'; })) {
      return true;
    }
  }
  return false;
}

// The views point into `file`, which must outlive them. Blank lines count towards the six, but a
// line end at the very end of the file adds no empty line.
std::vector<std::string_view> AutoTagLines(std::string_view file) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < file.size() && lines.size() < kAutoTagLinesCopied;) {
    const text_lines::Line line = text_lines::Next(file, pos);
    lines.push_back(line.text);
    pos = line.next;
  }
  return lines;
}

}  // namespace formats::tag_lines

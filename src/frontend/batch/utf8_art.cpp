#include "frontend/batch/utf8_art.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"

namespace frontend::batch {

namespace {

constexpr char kEscape = '\x1b';

// The length of the escape sequence at art[i] (an ESC): up to and with its final
// byte, or to the end of the art when it never ends.
size_t SequenceLength(std::string_view art, size_t i) {
  size_t at = i + 1;
  if (at >= art.size()) return at - i;
  if (art[at] != '[') return at + 1 - i;  // ESC and one byte
  for (++at; at < art.size(); ++at) {
    const auto c = static_cast<uint8_t>(art[at]);
    if (c >= 0x40 && c <= 0x7E) return at + 1 - i;
  }
  return art.size() - i;
}

bool IsContinuation(char c) {
  return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string Cp437ArtToUtf8(std::string_view art) {
  std::string out;
  out.reserve(art.size() * 2);
  for (size_t i = 0; i < art.size();) {
    const char c = art[i];
    if (c == kEscape) {
      const size_t length = SequenceLength(art, i);
      out += art.substr(i, length);
      i += length;
      continue;
    }
    if (c == '\r' || c == '\n') {
      out += c;
    } else {
      platform::AppendUtf8(out, platform::kCp437ToUnicode[static_cast<uint8_t>(c)]);
    }
    ++i;
  }
  return out;
}

int WidestLine(std::string_view utf8) {
  int widest = 0, column = 0;
  for (size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    if (c == kEscape) {
      i += SequenceLength(utf8, i);
      continue;
    }
    if (c == '\n' || c == '\r') {
      column = 0;
    } else if (!IsContinuation(c)) {
      widest = std::max(widest, ++column);
    }
    ++i;
  }
  return widest;
}

std::string CutLines(std::string_view utf8, int columns) {
  std::string out;
  out.reserve(utf8.size());
  int column = 0;
  bool keeping = true;  // whether the character being read is within the columns
  for (size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    if (c == kEscape) {
      const size_t length = SequenceLength(utf8, i);
      out += utf8.substr(i, length);
      i += length;
      continue;
    }
    if (c == '\n' || c == '\r') {
      column = 0;
      keeping = true;
      out += c;
    } else {
      if (!IsContinuation(c)) keeping = ++column <= columns;
      if (keeping) out += c;
    }
    ++i;
  }
  return out;
}

}  // namespace frontend::batch

/*
 * Turns key-script text into keys, waits and shots, one item per call of Next. Fill keeps enough
 * bytes in a buffer, from a file or from a text, Next looks at them from pos_, and Take moves past
 * what was understood. Faults are thrown as ScriptError, with a character position where the text
 * itself is malformed; ParseScript turns them into a string instead. ReadAhead must come before
 * CheckBuffered, which does nothing until the end of the script is in the buffer.
 */
#include "frontend/headless/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace frontend::headless {

namespace {

const std::map<std::string, std::string>& SpecialKeys() {
  namespace k = platform::keys;
  // Built on the first call and kept, so the reference returned stays valid for later lookups.
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> m = {
        {"Enter", std::string(k::kEnter)},
        {"Esc", std::string(k::kEsc)},
        {"Backspace", std::string(k::kBackspace)},
        {"Tab", std::string(k::kTab)},
        {"Space", std::string(k::kSpace)},
        {"Up", std::string(k::kUp)},
        {"Down", std::string(k::kDown)},
        {"Left", std::string(k::kLeft)},
        {"Right", std::string(k::kRight)},
        {"Home", std::string(k::kHome)},
        {"End", std::string(k::kEnd)},
        {"PgUp", std::string(k::kPgUp)},
        {"PgDn", std::string(k::kPgDn)},
        {"Ins", std::string(k::kIns)},
        {"Del", std::string(k::kDel)},
        {"Alt-H", std::string(k::kAltH)},
    };
    for (int n = 1; n <= 10; ++n) {
      m["F" + std::to_string(n)] = k::FunctionKey(n);
      m["Alt-F" + std::to_string(n)] = k::AltFunctionKey(n);
    }
    return m;
  }();
  return keys;
}

}  // namespace

// Names match exactly, case included: "Up" is found, "up" is not.
std::optional<std::string> SpecialKey(std::string_view name) {
  auto it = SpecialKeys().find(std::string(name));
  if (it == SpecialKeys().end()) return std::nullopt;
  return it->second;
}

// The caller must pass an `i` inside the text, since the lead byte is read before any length
// check. For E2 82 AC the lead gives length 3 and the bits 2; adding 02 makes 0x82, and adding 2C
// makes 0x20AC.
std::optional<std::pair<char32_t, size_t>> DecodeStrictUtf8(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length = 0;
  // The range the second byte must lie in: it is what rules out overlong forms,
  // the surrogates and codes past U+10FFFF.
  uint8_t low = 0x80, high = 0xBF;
  // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so two-byte
  // leads start at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  if (byte(i + 1) < low || byte(i + 1) > high) return std::nullopt;
  // The shift leaves just the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  return std::make_pair(code, length);
}

ScriptReader::ScriptReader(std::FILE* file) : file_(file) {}

ScriptReader::ScriptReader(std::string_view text) : text_(text) {}

// May erase from or grow buffer_, so a view into it must be taken after the call, and pos_ read
// again.
size_t ScriptReader::Fill(size_t count) {
  if (buffered() >= count || end_) return buffered();
  // Drop what the program has taken once it is most of the buffer, so the buffer
  // never grows past the look-ahead and a chunk.
  if (pos_ > 0 && pos_ >= buffer_.size() / 2) {
    buffer_.erase(0, pos_);
    // Keeps Position() counting from the start of the script although the front of the buffer is
    // gone.
    consumed_ += pos_;
    pos_ = 0;
  }
  constexpr size_t kChunk = 16384;
  while (buffered() < count && !end_) {
    if (file_) {
      const size_t old = buffer_.size();
      buffer_.resize(old + kChunk);
      const size_t got = std::fread(buffer_.data() + old, 1, kChunk, file_);
      buffer_.resize(old + got);
      // A short read means an error or the end of the file; only the end sets end_, which stops
      // further reads.
      if (got < kChunk) {
        if (std::ferror(file_)) {
          const int err = errno;
          throw ScriptError(std::string("cannot be read: ") + std::strerror(err));
        }
        if (std::feof(file_)) end_ = true;
      }
    } else {
      const size_t n = std::min(kChunk, text_.size() - textPos_);
      buffer_.append(text_.substr(textPos_, n));
      textPos_ += n;
      if (textPos_ == text_.size()) end_ = true;
    }
  }
  return buffered();
}

// Only moves pos_, leaving the bytes in place, so views taken before it still hold. The count must
// already be buffered.
void ScriptReader::Take(size_t count) {
  pos_ += count;
}

bool ScriptReader::ReadAhead() {
  Fill(kLookahead);
  return end_;
}

void ScriptReader::CheckBuffered() const {
  if (!end_) return;
  // A second reader parses a view of the unread bytes, so this one's place does not move. It
  // inherits the offset, so that the positions in its errors are those of the whole script.
  ScriptReader copy(std::string_view(buffer_).substr(pos_));
  copy.consumed_ = consumed_ + pos_;
  while (copy.Next()) {
  }
}

std::optional<ScriptItem> ScriptReader::Next() {
  while (Fill(1) > 0) {
    const char c = buffer_[pos_];
    if (c == '\n' || c == '\r') {
      Take(1);
      continue;
    }
    if (c == '\0') {
      // The keyboard never types a zero byte on its own: it only starts an
      // extended key, and those are written by name.
      throw ScriptError("a zero byte at character " + std::to_string(Position()) +
                        " (a key script is text)");
    }
    if (static_cast<uint8_t>(c) >= 0x80) {
      // A character typed in UTF-8 is one key, its code page 437 byte; a byte that
      // does not start a valid UTF-8 sequence types itself.
      const size_t available = Fill(4);
      const std::string_view ahead =
          std::string_view(buffer_).substr(pos_, std::min<size_t>(available, 4));
      if (auto character = DecodeStrictUtf8(ahead, 0)) {
        auto key = platform::Cp437FromUnicode(character->first);
        if (!key) {
          throw ScriptError("character " + std::string(ahead.substr(0, character->second)) +
                            " at character " + std::to_string(Position()) +
                            " has no key in code page 437");
        }
        Take(character->second);
        return ScriptItem{ScriptItem::Kind::Key, std::string(1, static_cast<char>(*key)), 0, {}};
      }
    }
    if (c != '{') {
      Take(1);
      return ScriptItem{ScriptItem::Kind::Key, std::string(1, c), 0, {}};
    }
    // Room for the longest body and its two braces, 302 bytes. The doubled brace is tested first,
    // because "{{" needs no closing one.
    const size_t available = Fill(kLongestBrace + 2);
    if (available >= 2 && buffer_[pos_ + 1] == '{') {
      Take(2);
      return ScriptItem{ScriptItem::Kind::Key, "{", 0, {}};
    }
    const std::string_view ahead =
        std::string_view(buffer_).substr(pos_, std::min(available, kLongestBrace + 2));
    const size_t close = ahead.find('}');
    if (close == std::string_view::npos) {
      throw ScriptError("unclosed { at character " + std::to_string(Position()));
    }
    const std::string body(ahead.substr(1, close - 1));
    Take(close + 1);
    if (body.starts_with("wait ")) {
      std::string number(body.substr(5));
      // strtod alone would also take signs, exponents, hex and "inf", so only digits and dots
      // reach it. "1.2.3" passes this test but fails the next, as strtod stops at the second dot.
      // When `plain` is false, `end` is still null and must not be read.
      bool plain = !number.empty() && number.find_first_not_of("0123456789.") == std::string::npos;
      char* end = nullptr;
      double seconds = plain ? std::strtod(number.c_str(), &end) : -1;
      if (!plain || *end != '\0' || !(seconds >= 0)) {
        throw ScriptError("bad {wait} seconds: " + number);
      }
      if (seconds > kLongestWait) {
        throw ScriptError("bad {wait} seconds: " + number + " (a wait is at most 86400, a day)");
      }
      return ScriptItem{ScriptItem::Kind::Wait, {}, seconds, {}};
    }
    if (body.starts_with("shot ")) {
      std::string name(body.substr(5));
      // The name is joined to the shots folder, so separators and ".." are refused to keep the
      // file directly in it; "a..b" is refused too.
      if (name.empty() || name.find('/') != std::string::npos ||
          name.find("..") != std::string::npos) {
        throw ScriptError("bad {shot} name: " + name);
      }
      return ScriptItem{ScriptItem::Kind::Shot, {}, 0, name};
    }
    if (auto key = SpecialKey(body)) return ScriptItem{ScriptItem::Kind::Key, *key, 0, {}};
    throw ScriptError("unknown key {" + body + "}");
  }
  return std::nullopt;
}

// Items read before a fault stay in the result, so `error` must be checked before they are used.
ParseResult ParseScript(std::string_view text) {
  ParseResult r;
  ScriptReader reader(text);
  try {
    while (auto item = reader.Next()) r.items.push_back(std::move(*item));
  } catch (const ScriptError& e) {
    // The reason alone, without the "key script: " that a run's message starts with.
    r.error = std::string(e.what()).substr(std::string_view("key script: ").size());
  }
  return r;
}

}  // namespace frontend::headless

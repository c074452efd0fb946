#include "frontend/headless/script.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace frontend::headless {

namespace {

const std::map<std::string, std::string>& SpecialKeys() {
  namespace k = platform::keys;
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

std::optional<std::string> SpecialKey(std::string_view name) {
  auto it = SpecialKeys().find(std::string(name));
  if (it == SpecialKeys().end()) return std::nullopt;
  return it->second;
}

ParseResult ParseScript(std::string_view text) {
  ParseResult r;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') continue;
    if (static_cast<uint8_t>(c) >= 0x80) {
      // A character typed in UTF-8 is one key, its code page 437 byte; a byte that
      // is not UTF-8 types itself.
      if (auto character = platform::DecodeUtf8(text, i)) {
        auto key = platform::Cp437FromUnicode(character->first);
        if (!key) {
          r.error = "character " + std::string(text.substr(i, character->second)) +
                    " at character " + std::to_string(i + 1) + " has no key in code page 437";
          return r;
        }
        r.items.push_back({ScriptItem::Kind::Key, std::string(1, static_cast<char>(*key)), 0, {}});
        i += character->second - 1;
        continue;
      }
    }
    if (c != '{') {
      r.items.push_back({ScriptItem::Kind::Key, std::string(1, c), 0, {}});
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      r.items.push_back({ScriptItem::Kind::Key, "{", 0, {}});
      ++i;
      continue;
    }
    size_t close = text.find('}', i);
    if (close == std::string_view::npos) {
      r.error = "unclosed { at character " + std::to_string(i + 1);
      return r;
    }
    std::string_view body = text.substr(i + 1, close - i - 1);
    i = close;
    if (body.starts_with("wait ")) {
      std::string number(body.substr(5));
      bool plain = !number.empty() && number.find_first_not_of("0123456789.") == std::string::npos;
      char* end = nullptr;
      double seconds = plain ? std::strtod(number.c_str(), &end) : -1;
      if (!plain || *end != '\0' || !(seconds >= 0) || seconds > 1e7) {
        r.error = "bad {wait} seconds: " + number;
        return r;
      }
      r.items.push_back({ScriptItem::Kind::Wait, {}, seconds, {}});
    } else if (body.starts_with("shot ")) {
      std::string name(body.substr(5));
      if (name.empty() || name.find('/') != std::string::npos ||
          name.find("..") != std::string::npos) {
        r.error = "bad {shot} name: " + name;
        return r;
      }
      r.items.push_back({ScriptItem::Kind::Shot, {}, 0, name});
    } else if (auto key = SpecialKey(body)) {
      r.items.push_back({ScriptItem::Kind::Key, *key, 0, {}});
    } else {
      r.error = "unknown key {" + std::string(body) + "}";
      return r;
    }
  }
  return r;
}

}  // namespace frontend::headless

#include "frontend/headless/script.h"

#include <cstdlib>
#include <map>

namespace frontend::headless {

namespace {

std::string Extended(char scan) {
  return std::string(1, '\0') + scan;
}

const std::map<std::string, std::string>& SpecialKeys() {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> k = {
        {"Enter", "\r"},          {"Esc", "\x1b"},
        {"Backspace", "\b"},      {"Tab", "\t"},
        {"Space", " "},           {"Up", Extended('H')},
        {"Down", Extended('P')},  {"Left", Extended('K')},
        {"Right", Extended('M')}, {"Home", Extended('G')},
        {"End", Extended('O')},   {"PgUp", Extended('I')},
        {"PgDn", Extended('Q')},  {"Ins", Extended('R')},
        {"Del", Extended('S')},   {"Alt-H", Extended('#')},
    };
    for (int n = 1; n <= 10; ++n) {
      k["F" + std::to_string(n)] = Extended(static_cast<char>(';' + n - 1));
      k["Alt-F" + std::to_string(n)] = Extended(static_cast<char>('h' + n - 1));
    }
    return k;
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
      char* end = nullptr;
      double seconds = std::strtod(number.c_str(), &end);
      if (number.empty() || *end != '\0' || !(seconds >= 0)) {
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

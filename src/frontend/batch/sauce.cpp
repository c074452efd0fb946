/*
 * Turns typed credits into code page 437 fields that fit a SAUCE record, and supplies the local
 * date. ParseCredits splits the text and sends each part through ToCp437, which converts or throws
 * UsageError; building the record and measuring the art are left to formats::sauce.
 */
#include "frontend/batch/sauce.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "frontend/batch/arguments.h"
#include "platform/cp437.h"

namespace frontend::batch {

namespace {

using formats::sauce::kAuthorBytes;
using formats::sauce::kGroupBytes;
using formats::sauce::kTitleBytes;

// Printable characters only: control codes would garble the viewers' display.
std::string ToCp437(std::string_view typed, std::string_view field, size_t room) {
  std::string out;
  for (size_t at = 0; at < typed.size();) {
    const auto c = static_cast<uint8_t>(typed[at]);
    if (c >= 0x20 && c < 0x7F) {
      out += typed[at++];
      continue;
    }
    // Typed control codes and 0x7F are not decoded at all; they fall through to the same refusal
    // as characters without a code.
    const auto character = c >= 0x80 ? platform::DecodeUtf8(typed, at) : std::nullopt;
    const auto code = character ? platform::Cp437FromUnicode(character->first) : std::nullopt;
    if (!code || *code < 0x20 || *code == 0x7F) {
      throw UsageError("--sauce: the " + std::string(field) +
                       " has a character that code page 437 has no printable code for");
    }
    out += static_cast<char>(*code);
    // Moves past the whole UTF-8 sequence: "é" is two bytes typed but one byte, 0x82, in the
    // output.
    at += character->second;
  }
  // Measured after conversion, because the record's room is in code page 437 bytes, not UTF-8
  // ones.
  if (out.size() > room) {
    throw UsageError("--sauce: the " + std::string(field) + " has " + std::to_string(out.size()) +
                     " characters, at most " + std::to_string(room));
  }
  return out;
}

}  // namespace

SauceCredits ParseCredits(std::string_view typed) {
  const std::vector<std::string> parts = Split(typed, ',');
  if (parts.size() > 3) {
    throw UsageError("--sauce takes TITLE,AUTHOR,GROUP: no commas within them");
  }
  SauceCredits credits;
  // Read without a check of the count, so Split must give at least one part even for empty text.
  credits.title = ToCp437(parts[0], "title", kTitleBytes);
  if (parts.size() > 1) credits.author = ToCp437(parts[1], "author", kAuthorBytes);
  if (parts.size() > 2) credits.group = ToCp437(parts[2], "group", kGroupBytes);
  return credits;
}

std::string SauceRecord(const SauceCredits& credits, std::string_view date, size_t fileSize,
                        int lines) {
  return formats::sauce::Record(credits, date, fileSize, lines);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Eight digits and the closing null take 9 of the 16 bytes.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

size_t ArtLength(std::span<const uint8_t> file) {
  return formats::sauce::ArtLength(file);
}

}  // namespace frontend::batch

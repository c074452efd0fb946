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

constexpr size_t kTitleBytes = 35, kAuthorBytes = 20, kGroupBytes = 20;
constexpr size_t kCommentLineBytes = 64;
constexpr std::string_view kFontName = "IBM VGA";
constexpr uint8_t kEightPixelLetters = 0x02, kSquarePixels = 0x10;

// Printable characters only: control codes would garble the viewers' display.
std::string ToCp437(std::string_view typed, std::string_view field, size_t room) {
  std::string out;
  for (size_t at = 0; at < typed.size();) {
    const auto c = static_cast<uint8_t>(typed[at]);
    if (c >= 0x20 && c < 0x7F) {
      out += typed[at++];
      continue;
    }
    const auto character = c >= 0x80 ? platform::DecodeUtf8(typed, at) : std::nullopt;
    const auto code = character ? platform::Cp437FromUnicode(character->first) : std::nullopt;
    if (!code || *code < 0x20 || *code == 0x7F) {
      throw UsageError("--sauce: the " + std::string(field) +
                       " has a character that code page 437 has no printable code for");
    }
    out += static_cast<char>(*code);
    at += character->second;
  }
  if (out.size() > room) {
    throw UsageError("--sauce: the " + std::string(field) + " has " + std::to_string(out.size()) +
                     " characters, at most " + std::to_string(room));
  }
  return out;
}

void Put(std::string& record, size_t at, std::string_view text, size_t room, char pad) {
  std::string field(text.substr(0, room));
  field.resize(room, pad);
  record.replace(at, room, field);
}

void Put16(std::string& record, size_t at, unsigned value) {
  record[at] = static_cast<char>(value & 0xFF);
  record[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

SauceCredits ParseCredits(std::string_view typed) {
  const std::vector<std::string> parts = Split(typed, ',');
  if (parts.size() > 3) {
    throw UsageError("--sauce takes TITLE,AUTHOR,GROUP: no commas within them");
  }
  SauceCredits credits;
  credits.title = ToCp437(parts[0], "title", kTitleBytes);
  if (parts.size() > 1) credits.author = ToCp437(parts[1], "author", kAuthorBytes);
  if (parts.size() > 2) credits.group = ToCp437(parts[2], "group", kGroupBytes);
  return credits;
}

std::string SauceRecord(const SauceCredits& credits, std::string_view date, size_t fileSize,
                        int lines) {
  std::string record(kSauceBytes, '\0');
  Put(record, 0, "SAUCE00", 7, ' ');
  Put(record, 7, credits.title, kTitleBytes, ' ');
  Put(record, 42, credits.author, kAuthorBytes, ' ');
  Put(record, 62, credits.group, kGroupBytes, ' ');
  Put(record, 82, date, 8, ' ');
  const auto size = static_cast<uint32_t>(std::min<size_t>(fileSize, UINT32_MAX));
  Put16(record, 90, size & 0xFFFF);
  Put16(record, 92, size >> 16);
  record[94] = 1;  // character data
  record[95] = 1;  // ANSI
  Put16(record, 96, 80);
  Put16(record, 98, static_cast<unsigned>(std::clamp(lines, 0, 0xFFFF)));
  record[105] = static_cast<char>(kEightPixelLetters | kSquarePixels);
  Put(record, 106, kFontName, 22, '\0');
  return record;
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

size_t ArtLength(std::span<const uint8_t> file) {
  size_t end = file.size();
  if (end >= kSauceBytes && std::memcmp(file.data() + end - kSauceBytes, "SAUCE", 5) == 0) {
    const size_t comments = file[end - kSauceBytes + 104];
    end -= kSauceBytes;
    const size_t block = 5 + comments * kCommentLineBytes;
    if (comments > 0 && end >= block && std::memcmp(file.data() + end - block, "COMNT", 5) == 0) {
      end -= block;
    }
  }
  const auto eof =
      std::find(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end), kEndOfFile);
  return static_cast<size_t>(eof - file.begin());
}

}  // namespace frontend::batch

#include "ansi/tags.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "ansi/ansi_encoder.h"
#include "core/error_handler.h"
#include "core/layout.h"
#include "formats/sauce.h"
#include "formats/tag_lines.h"

namespace ansi {

namespace {

using formats::tag_lines::kAutoTagLinesCopied;
// Lies outside the 0 to 15 and 0 to 7 that the tags menu asks for, so no colour chosen there can
// look like "not forced".
constexpr float kNotForced = 100;

// The random colour choices: each ends where the tag line's leading "m" closes it.
constexpr std::array<std::string_view, 5> kRandomColours = {"30;41", "1;32;42", "1;36;46",
                                                            "1;37;41", "1;46;44"};

void CopyAutoTag(platform::Machine& m, core::State& s, AnsiOutput& out,
                 std::string_view autoTagName) {
  const int tag = [&] {
    core::ContextGuard guard(s, core::context::kAutoTag);
    return m.OpenTextFile(autoTagName);
  }();
  // A missing file has been recorded in autoTagState by the ErrorHandler.
  if (tag == 0) return;
  for (int n = 0; n < kAutoTagLinesCopied && !m.AtEndOfFile(tag); ++n) {
    const std::string line = m.ReadTextLine(tag);
    // An AutoTag saved by an art editor ends with an end-of-file byte and its
    // SAUCE record; copied, they would end this file's art for every viewer
    // before the built-in tag line.
    const size_t end = line.find(static_cast<char>(formats::sauce::kEndOfFile));
    if (end == std::string::npos) {
      out.WriteLine(line);
      continue;
    }
    if (end > 0) out.WriteLine(line.substr(0, end));
    break;
  }
  m.CloseFile(tag);
}

std::string BuiltInTagSequence(platform::Machine& m, const core::State& s) {
  std::string out = "\x1b[";
  if (s.document.tagBackColor != kNotForced || s.document.tagTextColor != kNotForced) {
    // Text colours 8 to 15 need the bold attribute to come out bright; the "1;" must stand inside
    // the same escape sequence.
    if (s.document.tagTextColor > 7) out += "1;";
    out += std::to_string(AnsiColorCode(s.document.tagTextColor, 2));
    out += ';';
    out += std::to_string(AnsiColorCode(s.document.tagBackColor, 1));
  } else {
    // This draw happens only without forced colours, so forcing them shifts the random numbers
    // that follow by one.
    out += kRandomColours[RandomBelow(5, m.RandomFraction())];
  }
  out += BuiltInTagLine(RandomBelow(5, m.RandomFraction()) + 1);
  // Resets the attributes, so the tag's colours do not run on into text shown after it.
  out += "\x1b[0m";
  return out;
}

}  // namespace

void TagAppender(platform::Machine& m, core::State& s, AnsiOutput& out,
                 std::string_view autoTagName) {
  core::ArmErrorHandler(m, s, core::HandlerVariant::TextLayer);
  // A file missing at the last conversion may be there now.
  if (s.document.autoTagState == core::AutoTagState::Unreadable)
    s.document.autoTagState = core::AutoTagState::On;
  if (s.document.autoTagState != core::AutoTagState::Off) CopyAutoTag(m, s, out, autoTagName);
  if (s.document.builtInTagOn) out.WriteLine(BuiltInTagSequence(m, s));
  // Closing comes after both tags and happens even when neither was written.
  out.Close();
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  m.PrintAt(core::kPromptRow, 1, std::string(39, ' '), false);
}

}  // namespace ansi

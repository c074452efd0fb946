// Any bytes as an .ANS file read back by open: no crash, no hang, nothing kept
// beyond the Canvas and the text layer, every pixel a colour, every filled cell
// a well-formed record. Half of the inputs are spelled in pieces of ANSI art
// (escape sequences, huge parameters, lines past 80 columns, truncated
// sequences, SAUCE and end-of-file bytes, UTF-8 characters whole and cut short,
// extended colours) so that the sequences get exercised, not only random bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_layer.h"
#include "frontend/batch/arguments.h"
#include "frontend/batch/open.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_open: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Spelled(const uint8_t* data, size_t size) {
  static const std::vector<std::string> kPieces = {
      "\x1b[",
      "\x1b",
      "[",
      "0",
      "1",
      "5",
      "7",
      "22",
      "27",
      "30",
      "37",
      "41",
      "47",
      "99",
      "4294967296",
      "18446744073709551617",
      "999999999999",
      ";",
      ";;",
      "m",
      "H",
      "f",
      "A",
      "B",
      "C",
      "D",
      "s",
      "u",
      "J",
      "2J",
      "K",
      "?7h",
      "\r\n",
      "\n",
      "\r",
      "\t",
      "\xDB",
      "\xDC",
      "\xDF",
      " ",
      "Hi",
      std::string(81, '\xDC'),
      std::string(200, ' '),
      "\x1a",
      "SAUCE00",
      "COMNT",
      std::string(1, '\0'),
      "\x01\x02",
      "\x1b[0;5;1;44;33m",
      "\x1b[999;999H",
      "\x1b[65535B",
      "38;5;",
      "48;2;",
      "38:2::",
      ":",
      "255",
      "97",
      "107",
      "\xE2\x96\x80",
      "\xE2\x96\x87",
      "\xE2\x94\x80",
      "\xC3\xA9",
      "\xF0\x9F\x98\x80",
      "\xCC\x81",
      "\xEF\xBB\xBF",
      "\xE2\x96",
  };
  std::vector<uint8_t> out;
  for (size_t i = 0; i < size; ++i) {
    const std::string& piece = kPieces[data[i] % kPieces.size()];
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

// The whole Canvas and text layer are looked at after every input. These loops
// are the fuzzer's judge, not code to explore: left out of the coverage
// counters, they no longer cost most of each run.
__attribute__((no_sanitize("coverage"))) void CheckCanvasAndLayer(
    const frontend::batch::ArtReading& reading) {
  uint8_t colours = 0;
  for (uint8_t colour : reading.canvas.pixels) colours |= colour;
  Check(colours < 16, "a pixel that is no colour");
  int row = 0;
  for (const auto& cells : reading.layer->cells) {
    for (const core::TextCell& cell : cells) {
      if ((cell[0] | cell[1] | cell[2] | cell[3]) == 0) continue;
      Check(row >= 1 && row <= 75, "a text cell outside the rows a file keeps");
      const core::CellParts parts = core::DecodeCell(cell);
      Check(parts.fore >= 0 && parts.fore <= 31, "a foreground out of range");
      Check(parts.back >= 0 && parts.back <= 7, "a background out of range");
      Check(parts.ch != 1 && parts.ch != 2, "an editor mark as a character");
      Check(core::EncodeCell(parts.fore, parts.back, parts.ch) == cell, "a damaged cell record");
    }
    ++row;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool spelled = size > 0 && data[0] % 2 == 1;
  const std::vector<uint8_t> file =
      spelled ? Spelled(data + 1, size - 1) : std::vector<uint8_t>(data, data + size);

  try {
    frontend::batch::RefuseForeign(file, "fuzz.ans");
  } catch (const frontend::batch::BatchError&) {
    // Refused as another kind of file: reading it anyway must still be safe.
  }
  // The encoding as guessed or forced either way.
  constexpr frontend::batch::ArtEncoding kEncodings[] = {frontend::batch::ArtEncoding::Guess,
                                                         frontend::batch::ArtEncoding::Cp437,
                                                         frontend::batch::ArtEncoding::Utf8};
  const auto encoding = kEncodings[size > 0 ? data[0] / 2 % 3 : 0];
  const frontend::batch::ArtReading reading = frontend::batch::ReadAnsiArt(file, encoding);
  CheckCanvasAndLayer(reading);
  Check(reading.cellsLeftOut >= 0, "a negative count");
  Check(reading.charactersWithoutForm >= 0, "a negative count of characters");
  Check(encoding == frontend::batch::ArtEncoding::Guess || reading.encoding == encoding,
        "an encoding other than the one asked for");
  // Every line needs at least one byte to reach, or a cursor move that is capped.
  Check(reading.lines >= 0 && reading.lines <= (1 << 20) + 1, "more lines than the cap");
  return 0;
}

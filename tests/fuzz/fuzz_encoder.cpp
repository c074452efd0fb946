// Random pixels, text cells and colour effects through the ANSI encoder alone:
// every line it writes is 77 visible cells and well-formed colour sequences,
// ending with a reset, whatever the picture, the layer or the settings hold.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ansi/ansi_encoder.h"
#include "core/state.h"
#include "core/text_layer.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  uint8_t Next() { return pos < size ? data[pos++] : 0; }
};

void Check(bool ok, const char* what, const std::string& line) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_encoder: %s in line of %zu bytes\n", what, line.size());
  std::abort();
}

// Walks the line: sequences are ESC "[" digits and ";" up to "m"; everything
// else is one visible cell and never a byte that breaks the file.
void CheckLine(const std::string& line) {
  const std::string reset = "\x1b[0m";
  Check(line.size() >= reset.size() && line.compare(line.size() - 4, 4, reset) == 0,
        "no reset at the end", line);
  int cells = 0;
  for (size_t i = 0; i < line.size() - reset.size(); ++i) {
    const auto b = static_cast<uint8_t>(line[i]);
    if (b == 27) {
      Check(i + 1 < line.size() && line[i + 1] == '[', "escape without [", line);
      size_t j = i + 2;
      while (j < line.size() && ((line[j] >= '0' && line[j] <= '9') || line[j] == ';')) ++j;
      Check(j < line.size() && line[j] == 'm', "sequence not ended by m", line);
      i = j;
      continue;
    }
    Check(b != 10 && b != 13 && b != 26, "a line or file end inside the line", line);
    Check(b != 7 && b != 8 && b != 9, "a byte that moves the cursor inside the line", line);
    ++cells;
  }
  Check(cells == ansi::kLastColumn - ansi::kFirstColumn + 1, "not 77 cells", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto grid = std::make_unique<core::ConversionGridTable>();
  static auto layer = std::make_unique<core::TextLayer>();
  std::array<float, 16> stipple{};
  std::array<float, 16> symbols{};
  Input in{data, size};

  for (int colour = 0; colour < 16; ++colour) {
    const uint8_t b = in.Next();
    stipple[colour] = (b & 1) ? 1.0f : 0.0f;
    // A colour's symbol is set through a field that takes 32 to 254 (1 is none).
    symbols[colour] = (b & 2) ? static_cast<float>(32 + in.Next() % 223) : 1.0f;
  }
  // Colours beyond 0..15 stand for what GetPixel gives off the screen.
  for (auto& column : *grid) {
    for (float& v : column) v = static_cast<float>(static_cast<int>(in.Next() % 18) - 1);
  }
  layer->Clear();
  const int textCells = in.Next();
  for (int n = 0; n < textCells; ++n) {
    const int col = in.Next() % core::kLayerCols + 1;
    const int row = in.Next() % (core::kLayerRows - 1) + 1;
    layer->at(col, row) = {in.Next(), in.Next(), in.Next(), in.Next()};
  }

  // The stipple draws come from a generator seeded by the input: a source that
  // gave one value for ever would redraw for ever, which the program's never does.
  uint32_t seed = in.Next() | in.Next() << 8 | in.Next() << 16;
  ansi::AnsiEncoder encoder(*grid, *layer, stipple, symbols, [&seed] {
    seed = (seed * 16598013u + 12820163u) & 0xFFFFFF;
    return static_cast<float>(seed) / 16777216.0f;
  });
  std::string line;
  const float top = static_cast<float>(in.Next() % 140);
  for (float row = top; row <= 150; row += 2) {
    line.clear();
    encoder.EncodeLine(row, line);
    CheckLine(line);
  }
  return 0;
}

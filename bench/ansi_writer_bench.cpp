// The ANSI conversion of a whole Canvas (150 rows, 76 lines) of a busy picture:
// every cell a different pair, so nearly every cell writes a colour sequence.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ansi/ansi_writer.h"
#include "support/conversion_fixture.h"
#include "text/text_layer.h"

namespace {

struct BusyConversion : testing_support::Conversion {
  BusyConversion() {
    ArmPictureHandler();
    // A busy picture: a fixed pseudo-random colour per pixel.
    uint32_t x = 12345;
    for (int y = 10; y <= 161; ++y) {
      for (int px = 120; px <= 198; ++px) {
        x = x * 1103515245u + 12345u;
        m->SetPixel(px, y, (x >> 16) % 16);
      }
    }
  }
  void Run() { ansi::AnsiWriter(*m, *s, "BENCH.ANS", 0, 150); }
};

void BM_FullBandBusyPicture(benchmark::State& state) {
  BusyConversion c;
  for (auto _ : state) c.Run();
  state.SetItemsProcessed(state.iterations() * 76 * 77);  // cells
}
BENCHMARK(BM_FullBandBusyPicture)->Unit(benchmark::kMillisecond);

// Every colour stippled and every fourth line covered by text: the random draws
// and the text runs on top of the pixel cells.
void BM_FullBandStippledWithText(benchmark::State& state) {
  BusyConversion c;
  for (int colour = 1; colour < 16; ++colour) c.s->StippleFlags[colour] = 1;
  for (int row = 1; row <= 76; row += 4) {
    for (int col = 1; col <= 78; ++col) {
      c.s->TextLayer.at(col, row) =
          text::EncodeCell((col + row) % 32, row % 8, static_cast<uint8_t>('A' + col % 26));
    }
  }
  for (auto _ : state) c.Run();
  state.SetItemsProcessed(state.iterations() * 76 * 77);
}
BENCHMARK(BM_FullBandStippledWithText)->Unit(benchmark::kMillisecond);

}  // namespace

// The ANSI conversion of a whole Canvas (150 rows, 76 lines) of a busy picture:
// every cell a different pair, so nearly every cell writes a colour sequence.
// The encoder alone (pixels and layer to bytes) and the whole writer (reading the
// page, progress, the file and its tags) are timed side by side.
//
// The encoder's figure is what it does for a band and nothing else: making the
// encoder, its stipple draws from the machine's generator, and each of the 76
// lines into a string reserved once and cleared before it, as the writer uses
// it. The grid and the layer are filled before the clock starts. Its figure for
// the busy picture, the one with a goal (under 0.1 ms), is the last line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ansi/ansi_encoder.h"
#include "ansi/ansi_writer.h"
#include "core/error_handler.h"
#include "core/state.h"
#include "core/text_layer.h"
#include "platform/machine.h"

namespace {

constexpr int kCells = 76 * 77;

// A machine on the graphics screen working in a folder of its own, with a busy
// picture on the Canvas.
struct BusyPicture {
  BusyPicture()
      : dir(std::filesystem::temp_directory_path() / ("zuv-bench-" + std::to_string(::getpid()))),
        m(std::make_unique<platform::Machine>(host)),
        s(std::make_unique<core::State>()) {
    std::filesystem::create_directories(dir);
    m->SetScreenMode(platform::ScreenMode::Graphics);
    m->SetDirectory(dir);
    s->document.ColorSymbolMap.fill(1);
    core::ArmErrorHandler(*m, *s, core::HandlerVariant::Picture);
    uint32_t x = 12345;
    for (int y = 10; y <= 161; ++y) {
      for (int px = 120; px <= 198; ++px) {
        x = x * 1103515245u + 12345u;
        m->SetPixel(px, y, (x >> 16) % 16);
        if (px - 119 <= 80 && y - 10 < 152) (*grid)[px - 119][y - 10] = (x >> 16) % 16;
      }
    }
  }
  ~BusyPicture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Every colour stippled and every fourth line covered by text: the random draws
  // and the text runs on top of the pixel cells.
  void StippleWithText() {
    for (int colour = 1; colour < 16; ++colour) s->document.StippleFlags[colour] = 1;
    for (int row = 1; row <= 76; row += 4) {
      for (int col = 1; col <= 78; ++col) {
        s->document.TextLayer.at(col, row) =
            core::EncodeCell((col + row) % 32, row % 8, static_cast<uint8_t>('A' + col % 26));
      }
    }
  }

  void Write() { ansi::AnsiWriter(*m, *s, "BENCH.ANS", 0, 150); }

  size_t Encode(std::string& line) {
    ansi::AnsiEncoder encoder(*grid, s->document.TextLayer, s->document.StippleFlags,
                              s->document.ColorSymbolMap, [this] { return m->RandomFraction(); });
    size_t bytes = 0;
    for (float row = 0; row <= 150; row += 2) {
      line.clear();
      encoder.EncodeLine(row, line);
      bytes += line.size();
    }
    return bytes;
  }

  std::filesystem::path dir;
  platform::NullHost host;
  std::unique_ptr<platform::Machine> m;
  std::unique_ptr<core::State> s;
  // The grid the conversion reads the band into, filled here as the band is drawn.
  std::unique_ptr<core::ConversionGridTable> grid = std::make_unique<core::ConversionGridTable>();
};

void BM_WriterFullBandBusyPicture(benchmark::State& state) {
  BusyPicture p;
  for (auto _ : state) p.Write();
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_WriterFullBandBusyPicture)->Unit(benchmark::kMillisecond);

void BM_WriterFullBandStippledWithText(benchmark::State& state) {
  BusyPicture p;
  p.StippleWithText();
  for (auto _ : state) p.Write();
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_WriterFullBandStippledWithText)->Unit(benchmark::kMillisecond);

void BM_EncoderFullBandStippledWithText(benchmark::State& state) {
  BusyPicture p;
  p.StippleWithText();
  std::string line;
  line.reserve(2048);
  for (auto _ : state) benchmark::DoNotOptimize(p.Encode(line));
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_EncoderFullBandStippledWithText)->Unit(benchmark::kMicrosecond);

void BM_EncoderFullBandBusyPicture(benchmark::State& state) {
  BusyPicture p;
  std::string line;
  line.reserve(2048);
  for (auto _ : state) benchmark::DoNotOptimize(p.Encode(line));
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_EncoderFullBandBusyPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

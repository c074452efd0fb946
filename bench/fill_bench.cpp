// R over the whole empty Canvas, with a colour and with a 15-row pattern: the gap
// border, the flood of all 79 x 151 pixels and the border taken away again. Each
// pass fills with the other of two colours (or two patterns that differ in every
// cell), so every pass repaints the whole Canvas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/layout.h"
#include "core/state.h"
#include "platform/machine.h"
#include "tools/pattern_editor.h"
#include "tools/region_fill.h"

namespace {

struct EmptyCanvas {
  EmptyCanvas() : m(std::make_unique<platform::Machine>(host)), s(std::make_unique<core::State>()) {
    m->SetScreenMode(platform::ScreenMode::Graphics);
    m->FillBox(core::kCanvasLeft, core::kCanvasTop, core::kCanvasRight, core::kCanvasBottom, 15);
    m->DrawBox(core::kFrameLeft, core::kFrameTop, core::kFrameRight, core::kFrameBottom,
               core::kFrameColour);
    s->settings.cursorColor = 4;  // not the border, so the start pixel is left alone
  }

  // A 15-row pattern of colours 1 to 15 (never the border colour 0), shifted by
  // `shift` places so that two shifts differ in every cell.
  std::string Pattern(int shift) {
    for (int r = 1; r <= 15; ++r) {
      for (int c = 1; c <= 8; ++c)
        s->document.PatternCells[c][r] = static_cast<int16_t>(1 + (r * 8 + c + shift) % 15);
    }
    return tools::FillTileOf(s->document.PatternCells, 15);
  }

  platform::NullHost host;
  std::unique_ptr<platform::Machine> m;
  std::unique_ptr<core::State> s;
};

void BM_RegionFillWholeCanvasColour(benchmark::State& state) {
  EmptyCanvas canvas;
  float colour = 14;
  for (auto _ : state) {
    canvas.s->settings.fillColor = colour;
    tools::RegionFill(*canvas.m, *canvas.s);
    colour = colour == 14 ? 15 : 14;
  }
  benchmark::DoNotOptimize(canvas.m->graphicsPage(0).data());
  state.SetItemsProcessed(state.iterations() * core::kCanvasWidth * core::kCanvasHeight);
}
BENCHMARK(BM_RegionFillWholeCanvasColour)->Unit(benchmark::kMicrosecond);

void BM_RegionFillWholeCanvas15RowTile(benchmark::State& state) {
  EmptyCanvas canvas;
  const std::string tiles[2] = {canvas.Pattern(0), canvas.Pattern(1)};
  canvas.s->settings.fillUsesTile = true;
  int which = 0;
  for (auto _ : state) {
    canvas.s->document.fillTile = tiles[which];
    tools::RegionFill(*canvas.m, *canvas.s);
    which = 1 - which;
  }
  benchmark::DoNotOptimize(canvas.m->graphicsPage(0).data());
  state.SetItemsProcessed(state.iterations() * core::kCanvasWidth * core::kCanvasHeight);
}
BENCHMARK(BM_RegionFillWholeCanvas15RowTile)->Unit(benchmark::kMicrosecond);

}  // namespace

// GetBlock and PutBlock of the whole Canvas in every mode, next to a plain copy of
// the same rectangle's bytes (the main loop takes the undo copy on every key and
// the band dialog puts the Canvas back on every poll), and the packing and
// unpacking alone with each set of instructions the processor runs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/block_pack.h"
#include "platform/machine.h"

namespace {

constexpr int kLeft = 120, kTop = 10, kRight = 198, kBottom = 160;
constexpr int kW = kRight - kLeft + 1, kH = kBottom - kTop + 1;

struct Canvas {
  Canvas() : m(host) {
    m.SetScreenMode(platform::ScreenMode::Graphics);
    uint32_t x = 7;
    for (int y = kTop; y <= kBottom; ++y) {
      for (int px = kLeft; px <= kRight; ++px) {
        x = x * 1103515245u + 12345u;
        m.SetPixel(px, y, (x >> 16) % 16);
      }
    }
    m.GetBlock(kLeft, kTop, kRight, kBottom, image);
  }
  platform::block_pack::PageRows Rows() {
    platform::GraphicsPage& page = m.graphicsPage(0);
    return {&page[kTop * platform::kWidth + kLeft], platform::kWidth, page.data() + page.size()};
  }
  platform::NullHost host;
  platform::Machine m;
  std::array<uint8_t, 8042> image{};
};

// The same rectangle through each set of instructions this processor runs.
bool SkippedHere(benchmark::State& state, platform::block_pack::Lanes lanes) {
  if (platform::block_pack::Runs(lanes)) return false;
  state.SkipWithError("not on this processor");
  return true;
}

void BM_PackLanes(benchmark::State& state) {
  Canvas c;
  const auto lanes = static_cast<platform::block_pack::Lanes>(state.range(0));
  if (SkippedHere(state, lanes)) return;
  for (auto _ : state) {
    platform::block_pack::Pack(lanes, c.Rows(), kW, kH, c.image.data() + 4);
    benchmark::DoNotOptimize(c.image.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PackLanes)->DenseRange(0, static_cast<int>(platform::block_pack::Lanes::Avx2));

void BM_UnpackLanes(benchmark::State& state) {
  Canvas c;
  const auto lanes = static_cast<platform::block_pack::Lanes>(state.range(0));
  if (SkippedHere(state, lanes)) return;
  const platform::block_pack::Planes planes{c.image.data() + 4, c.image.data() + c.image.size()};
  for (auto _ : state) {
    platform::block_pack::Unpack(lanes, platform::PutMode::Replace, planes, c.Rows(), kW, kH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UnpackLanes)->DenseRange(0, static_cast<int>(platform::block_pack::Lanes::Avx2));

void BM_PlainCopyOfTheCanvasRows(benchmark::State& state) {
  Canvas c;
  std::array<uint8_t, kW * kH> copy{};
  const platform::GraphicsPage& page = c.m.graphicsPage(0);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) {
      std::memcpy(&copy[y * kW], &page[(kTop + y) * platform::kWidth + kLeft], kW);
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopyOfTheCanvasRows);

void BM_GetBlockCanvas(benchmark::State& state) {
  Canvas c;
  for (auto _ : state) {
    c.m.GetBlock(kLeft, kTop, kRight, kBottom, c.image);
    benchmark::DoNotOptimize(c.image.data());
  }
}
BENCHMARK(BM_GetBlockCanvas);

void BM_PutBlockCanvas(benchmark::State& state) {
  Canvas c;
  const auto mode = static_cast<platform::PutMode>(state.range(0));
  for (auto _ : state) {
    c.m.PutBlock(kLeft, kTop, c.image, 0, mode);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutBlockCanvas)
    ->Arg(static_cast<int>(platform::PutMode::Replace))
    ->Arg(static_cast<int>(platform::PutMode::Inverse))
    ->Arg(static_cast<int>(platform::PutMode::Xor));

}  // namespace

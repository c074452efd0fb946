// G with a full batch of 9999 shapes over the whole Canvas, as the user starts it:
// the menu, the five fields and the batch. The goal is 9999 triangles in under
// 20 ms. The emulated time the batch spends is reported beside the real time: the
// window holds the emulated clock to real time, so a batch that costs far more
// emulated than real time would be followed by a pause.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/error_handler.h"
#include "core/state.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "tools/random_generator.h"

namespace {

// Types the same keys again for every run of the command.
class KeyHost : public platform::Host {
 public:
  explicit KeyHost(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  void Rewind() { next_ = 0; }
  void OnPoll(platform::Machine& m) override {
    if (m.PendingKeys() == 0 && next_ < keys_.size()) m.PushKey(keys_[next_++]);
  }
  void Present(const platform::Machine&) override {}

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

std::vector<std::string> BatchKeys(char item) {
  const std::string enter(platform::keys::kEnter);
  return {
      std::string(1, item), enter, "9", "9", "9", "9", enter, "0", enter, "0", enter, enter, enter};
}

void RunBatches(benchmark::State& state, char item) {
  KeyHost host(BatchKeys(item));
  platform::Machine m(host);
  auto s = std::make_unique<core::State>();
  m.SetScreenMode(platform::ScreenMode::Graphics);
  core::ArmErrorHandler(m, *s, core::HandlerVariant::Picture);
  m.FillBox(120, 10, 198, 160, 15);
  int64_t emulated = 0;
  for (auto _ : state) {
    host.Rewind();
    const int64_t start = m.clock().micros();
    tools::RandomGenerator(m, *s);
    emulated += m.clock().micros() - start;
  }
  state.counters["emulated_ms"] = benchmark::Counter(static_cast<double>(emulated) / 1000.0,
                                                     benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * 9999);
}

void BM_RandomTriangles9999(benchmark::State& state) {
  RunBatches(state, '5');
}
BENCHMARK(BM_RandomTriangles9999)->Unit(benchmark::kMillisecond);

void BM_RandomCircles9999(benchmark::State& state) {
  RunBatches(state, '2');
}
BENCHMARK(BM_RandomCircles9999)->Unit(benchmark::kMillisecond);

}  // namespace

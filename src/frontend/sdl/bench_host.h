// The window as the benchmarks run it: the real window's host, with the keys they
// type and the logs they read laid over it, so the window itself knows nothing of
// them.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "frontend/sdl/bench_options.h"
#include "frontend/sdl/sdl_host.h"
#include "platform/machine.h"

namespace frontend::sdl {

class BenchHost : public platform::Host, private SdlHost::Watcher {
 public:
  BenchHost(SdlHost& window, const BenchOptions& options);
  ~BenchHost() override;
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  void OnPoll(platform::Machine& m) override { window_.OnPoll(m); }
  void Present(const platform::Machine& m) override { window_.Present(m); }
  std::optional<double> WallSecondsSinceMidnight() const override {
    return window_.WallSecondsSinceMidnight();
  }
  bool HasGraphics() const override { return window_.HasGraphics(); }
  std::optional<double> ShellSettleSeconds() const override { return window_.ShellSettleSeconds(); }
  std::optional<int64_t> QuietUntil() const override { return window_.QuietUntil(); }

 private:
  void KeyWentDown(Uint32 ticks) override;
  void EventsTaken(platform::Machine& m) override;
  void KeysShown() override;
  void FirstFrameShown() override;
  bool Finished() const override;

  SdlHost& window_;
  const BenchOptions& options_;
  size_t nextAutoKey_ = 0;
  // When each key arrived since the last present that showed keys, and where
  // their latency is written.
  std::vector<Uint32> keysTypedAt_;
  std::FILE* latencyLog_ = nullptr;
  bool firstFrameShown_ = false;
};

}  // namespace frontend::sdl

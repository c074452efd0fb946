#include "frontend/sdl/bench_host.h"

#include <chrono>
#include <string>

namespace frontend::sdl {

BenchHost::BenchHost(SdlHost& window, const BenchOptions& options)
    : window_(window), options_(options) {
  // Without a window no key arrives and nothing is shown: there is no latency.
  if (window_.HasGraphics() && !options_.latencyLog.empty()) {
    latencyLog_ = std::fopen(options_.latencyLog.c_str(), "w");
  }
  window_.Watch(this);
}

BenchHost::~BenchHost() {
  window_.Watch(nullptr);
  if (latencyLog_) std::fclose(latencyLog_);
}

void BenchHost::KeyWentDown(Uint32 ticks) {
  if (latencyLog_) keysTypedAt_.push_back(ticks);
}

void BenchHost::EventsTaken(platform::Machine& m) {
  if (nextAutoKey_ < options_.autoKeys.size() && m.PendingKeys() == 0) {
    m.PushKey(std::string(1, options_.autoKeys[nextAutoKey_++]));
  }
}

void BenchHost::KeysShown() {
  if (!latencyLog_) return;
  // Milliseconds from the key's event to the present that shows its effect.
  const Uint64 shown = SDL_GetTicks64();
  for (Uint32 typed : keysTypedAt_) {
    std::fprintf(latencyLog_, "%llu\n", static_cast<unsigned long long>(shown - typed));
  }
  std::fflush(latencyLog_);
  keysTypedAt_.clear();
}

void BenchHost::FirstFrameShown() {
  firstFrameShown_ = true;
  if (options_.firstFrameLog.empty()) return;
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  if (std::FILE* log = std::fopen(options_.firstFrameLog.c_str(), "w")) {
    std::fprintf(log, "%lld\n",
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count()));
    std::fclose(log);
  }
}

bool BenchHost::Finished() const {
  // A start-up benchmark's run is over once its first frame is on the screen.
  return firstFrameShown_ && !options_.firstFrameLog.empty();
}

}  // namespace frontend::sdl

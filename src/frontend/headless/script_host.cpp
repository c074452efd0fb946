#include "frontend/headless/script_host.h"

#include <cmath>

#include "frontend/headless/png_writer.h"

namespace frontend::headless {

ScriptHost::ScriptHost(std::vector<ScriptItem> items, std::filesystem::path shotsDir)
    : items_(std::move(items)), shotsDir_(std::move(shotsDir)) {}

void ScriptHost::OnPoll(platform::Machine& m) {
  // A key is released only when the program polls with an empty buffer, as a
  // person's next key press would be.
  if (m.PendingKeys() > 0) return;
  if (waiting_) {
    if (m.clock().micros() < waitUntil_) return;
    waiting_ = false;
  }
  while (next_ < items_.size()) {
    const ScriptItem& item = items_[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::Shot:
        WriteScreenshot(shotsDir_ / (item.name + ".png"), m);
        continue;
      case ScriptItem::Kind::Wait:
        waiting_ = true;
        waitUntil_ = m.clock().micros() +
                     static_cast<int64_t>(std::llround(item.seconds * platform::kMicrosPerSecond));
        return;
      case ScriptItem::Kind::Key:
        m.PushKey(item.key);
        return;
    }
  }
  throw platform::ProgramEnd::ScriptUsedUp();
}

void ScriptHost::Present(const platform::Machine& m) {
  ++presents_;
  if (onPresent) onPresent(m);
}

}  // namespace frontend::headless

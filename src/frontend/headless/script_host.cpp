/*
 * Feeds a script to the running program through its polls. Each poll that finds the key buffer
 * empty writes any shots due, then releases one key or starts a wait; when no item is left, it
 * throws to end the run. Items come from a ready list or from a reader, and NextItem hides which.
 */
#include "frontend/headless/script_host.h"

#include <cmath>
#include <string>

#include "frontend/headless/png_writer.h"

namespace frontend::headless {

ScriptHost::ScriptHost(std::vector<ScriptItem> items, std::filesystem::path shotsDir)
    : items_(std::move(items)), usedUp_(items_.empty()), shotsDir_(std::move(shotsDir)) {}

ScriptHost::ScriptHost(ScriptReader&& reader, std::filesystem::path shotsDir)
    : reader_(std::move(reader)), shotsDir_(std::move(shotsDir)) {}

std::optional<ScriptItem> ScriptHost::NextItem() {
  std::optional<ScriptItem> item;
  if (reader_) {
    item = reader_->Next();
  } else if (next_ < items_.size()) {
    item = std::move(items_[next_++]);
  }
  // A list counts as used up when its last item is handed out, a reader only when asked once more
  // and found empty.
  if (!item || (!reader_ && next_ >= items_.size())) usedUp_ = true;
  return item;
}

void ScriptHost::OnPoll(platform::Machine& m) {
  // A key is released only when the program polls with an empty buffer, as a
  // person's next key press would be.
  if (m.PendingKeys() > 0) return;
  if (waiting_) {
    if (m.clock().micros() < waitUntil_) return;
    waiting_ = false;
  }
  while (auto item = NextItem()) {
    switch (item->kind) {
      case ScriptItem::Kind::Shot: {
        const std::filesystem::path file = shotsDir_ / (item->name + ".png");
        const platform::Failure failure = WriteScreenshot(file, m);
        if (failure != platform::Failure::None) {
          throw RunFailure("cannot write the shot " + file.string() + ": " +
                               std::string(platform::FailureText(failure)),
                           1);
        }
        // A shot takes no poll of its own: the loop goes on to the next item at once.
        continue;
      }
      case ScriptItem::Kind::Wait:
        waiting_ = true;
        waitUntil_ = m.clock().micros() +
                     static_cast<int64_t>(std::llround(item->seconds * platform::kMicrosPerSecond));
        return;
      case ScriptItem::Kind::Key:
        m.PushKey(std::move(item->key));
        return;
    }
  }
  // A wait at the end of the script runs out first, since OnPoll returns early until its time has
  // come.
  throw platform::ProgramEnd::ScriptUsedUp();
}

std::optional<int64_t> ScriptHost::QuietUntil() const {
  // Frames shown to a watcher are not skipped.
  if (!waiting_ || onPresent) return std::nullopt;
  return waitUntil_;
}

void ScriptHost::Present(const platform::Machine& m) {
  // Counted before the callback, so presents() read inside it includes this frame.
  ++presents_;
  if (onPresent) onPresent(m);
}

}  // namespace frontend::headless

// Pieces shared by the unit tests of the dialogs: a host that types a list of keys
// and the message row 22 the dialogs may clear.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace testing_support {

// One key for every character of `typed`.
inline std::vector<std::string> Keys(const std::string& typed) {
  std::vector<std::string> keys;
  for (char ch : typed) keys.push_back(std::string(1, ch));
  return keys;
}

// Releases one key per poll with an empty buffer; ends the run when the keys are
// used up, so a dialog that waits for more than it was given stops the test.
class KeyHost : public platform::Host {
 public:
  explicit KeyHost(std::vector<std::string> keys) : keys_(keys.begin(), keys.end()) {}
  void OnPoll(platform::Machine& m) override {
    if (m.PendingKeys() > 0) return;
    if (keys_.empty()) throw platform::ProgramEnd::ScriptUsedUp();
    m.PushKey(keys_.front());
    keys_.pop_front();
  }
  void Present(const platform::Machine&) override {}
  size_t unused() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

// The graphics screen with text row 22 full of yellow blocks, as a message left
// there looks when a dialog starts.
inline void FillRow22(platform::Machine& m) {
  m.SetScreenMode(platform::ScreenMode::Graphics);
  m.SetTextColor(14);
  m.PrintAt(22, 1, std::string(39, '\xdb'), false);  // full blocks
}

// Lit pixels of text row 22 (y 168..175), split into its top pixel row, which the
// number field's own clearing (from y 169) does not reach, and the rest.
struct Row22 {
  int top = 0, rest = 0;
};

inline Row22 LitRow22(const platform::Machine& m) {
  Row22 r;
  const auto& page = m.graphicsPage(0);
  for (int x = 0; x < 312; ++x) {
    r.top += page[168 * platform::kWidth + x] != 0;
    for (int y = 169; y < 176; ++y) r.rest += page[y * platform::kWidth + x] != 0;
  }
  return r;
}

}  // namespace testing_support

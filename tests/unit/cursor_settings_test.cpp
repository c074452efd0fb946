// J clears the message row 22 however it ends.
#include "tools/cursor_settings.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/state.h"
#include "platform/machine.h"

namespace {

using platform::Machine;

class KeyHost : public platform::Host {
 public:
  explicit KeyHost(std::vector<std::string> keys) : keys_(keys.begin(), keys.end()) {}
  void OnPoll(Machine& m) override {
    if (m.PendingKeys() > 0) return;
    if (keys_.empty()) throw platform::ProgramEnd{0, {}, true};
    m.PushKey(keys_.front());
    keys_.pop_front();
  }
  void Present(const Machine&) override {}

 private:
  std::deque<std::string> keys_;
};

// Lit pixels of text row 22 (y 168..175), split into its top pixel row, which the
// number field's own clearing (from y 169) does not reach, and the rest.
struct Row22 {
  int top = 0, rest = 0;
};

Row22 Lit(const Machine& m) {
  Row22 r;
  const auto& page = m.graphicsPage(0);
  for (int x = 0; x < 312; ++x) {
    r.top += page[168 * platform::kWidth + x] != 0;
    for (int y = 169; y < 176; ++y) r.rest += page[y * platform::kWidth + x] != 0;
  }
  return r;
}

TEST(JumpFactor, ClearsRow22InEveryCase) {
  const std::string down("\0P", 2);
  const std::vector<std::string> endings[] = {
      {"\x1b"},
      {"\r", "5", "\r"},
      {down, "\r", "\r"},
      {down, down, "\r", "9", "\r"},
  };
  for (const auto& keys : endings) {
    KeyHost host(keys);
    Machine m(host);
    m.SetGraphicsMode(platform::ScreenMode::Graphics);
    m.SetTextColor(14);
    m.PrintAt(22, 1, std::string(39, '\xdb'), false);  // full blocks
    ASSERT_EQ(Lit(m).top, 312);
    app::State s;
    tools::JumpFactor(m, s);
    Row22 after = Lit(m);
    EXPECT_EQ(after.top, 0) << keys.size() << " keys";
    EXPECT_EQ(after.rest, 0) << keys.size() << " keys";
  }
}

}  // namespace

// Which items of E clear the message row 22 and which leave it.
#include "ansi/color_effects.h"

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
  size_t unused() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

// Lit pixels of the top pixel row of text row 22 (y 168): the number field clears
// from y 169 on, so only the 39 blanks of the item itself reach this row.
int LitTopOfRow22(const Machine& m) {
  int lit = 0;
  for (int x = 0; x < 312; ++x) lit += m.graphicsPage(0)[168 * platform::kWidth + x] != 0;
  return lit;
}

TEST(SpecialEffects, MessageRowIsClearedByTheSingleColourItems) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    bool cleared;
  };
  const Case cases[] = {
      {"Stipple a color", {"1", "\r", "5", "\r"}, true},
      {"Stipple a color with 0", {"1", "\r", "\r"}, true},
      {"Stipple All Colors", {"2", "\r"}, false},
      {"Normalize a Color", {"3", "\r", "5", "\r"}, true},
      {"Normalize All Colorz", {"4", "\r"}, false},
      {"Convert color/symbol", {"5", "\r", "5", "\r", "6", "6", "\r"}, false},
      {"Set Rand Gen Colorz", {"6", "\r", "5", "\r"}, false},
      {"Esc", {"\x1b"}, false},
  };
  for (const Case& c : cases) {
    KeyHost host(c.keys);
    Machine m(host);
    m.SetGraphicsMode(platform::ScreenMode::Graphics);
    m.SetTextColor(14);
    m.PrintAt(22, 1, std::string(39, '\xdb'), false);  // full blocks
    app::State s;
    ansi::SpecialEffects(m, s);
    EXPECT_EQ(host.unused(), 0u) << c.what;
    EXPECT_EQ(LitTopOfRow22(m), c.cleared ? 0 : 312) << c.what;
  }
}

}  // namespace

// Which items of E clear the message row 22 and which leave it.
#include "ansi/color_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "platform/machine.h"
#include "support/widget_fixture.h"

namespace {

using platform::Machine;
using testing_support::FillRow22;
using testing_support::KeyHost;
using testing_support::LitRow22;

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
    FillRow22(m);
    core::State s;
    ansi::SpecialEffects(m, s);
    EXPECT_EQ(host.unused(), 0u) << c.what;
    // Only the top pixel row of row 22 (y 168) counts: the number field clears from
    // y 169 on, so only the 39 blanks of the item itself reach this row.
    EXPECT_EQ(LitRow22(m).top, c.cleared ? 0 : 312) << c.what;
  }
}

}  // namespace

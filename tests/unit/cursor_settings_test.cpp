// J clears the message row 22 however it ends.
#include "tools/cursor_settings.h"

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
using testing_support::Row22;

TEST(JumpFactor, ClearsRow22InEveryCase) {
  // The length is given because the string starts with a NUL; without it the constructor would
  // stop there and give an empty string.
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
    FillRow22(m);
    // The row must begin lit, or the zeros below would hold even if nothing were cleared; 312 is
    // 39 characters of 8 pixels.
    ASSERT_EQ(LitRow22(m).top, 312);
    core::State s;
    tools::JumpFactor(m, s);
    Row22 after = LitRow22(m);
    EXPECT_EQ(after.top, 0) << keys.size() << " keys";
    EXPECT_EQ(after.rest, 0) << keys.size() << " keys";
  }
}

}  // namespace

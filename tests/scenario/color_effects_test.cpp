// E: the per-colour stipple, symbol and random-generator tables.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "support/dialog_scenario.h"

namespace {

using namespace testing_support;

// Item n of the menu, chosen by its digit; the fields that follow are typed after.
std::string Item(int n) {
  return "e" + std::to_string(n) + "{Enter}";
}
const std::string kStippleAll = Item(2);
const std::string kNormalizeAll = Item(4);
// An empty colour leaves two bare Enters: one picks the item, the other accepts the value the
// field offers.
std::string Stipple(const std::string& colour) {
  return Item(1) + colour + "{Enter}";
}
std::string Normalize(const std::string& colour) {
  return Item(3) + colour + "{Enter}";
}
// Types two fields in the order the program asks for them. Either may be empty to take its offer:
// Convert("2", "") ends with code 219 for colour 2, and after "+++" an empty colour means 3.
std::string Convert(const std::string& colour, const std::string& code) {
  return Item(5) + colour + "{Enter}" + code + "{Enter}";
}
std::string Disable(const std::string& colour) {
  return Item(6) + colour + "{Enter}";
}

// Expected values for colours 0 to 15, starting from the neutral state of a fresh run. Neutral is
// 0 for stipple and off but 1 for symbol, so the constructor has to fill that one.
struct Tables {
  std::array<float, 16> stipple{}, symbol{}, off{};
  Tables() { symbol.fill(1); }
};

struct EffectCase {
  const char* what;
  std::string keys;
  // Gets a fresh neutral Tables and edits only what the keys should alter; an empty body therefore
  // demands that nothing changed.
  std::function<void(Tables&)> expect;  // changes from the neutral tables
};

TEST(SpecialEffects, ChangeTheTables) {
  auto allStippled = [](Tables& t) {
    for (int c = 1; c < 16; ++c) t.stipple[c] = 1;
  };
  const EffectCase cases[] = {
      {"Stipple a color", Stipple("5"), [](Tables& t) { t.stipple[5] = 1; }},
      {"Stipple a color with the default 0 changes nothing", Stipple(""), [](Tables&) {}},
      {"Stipple a color 0 changes nothing", Stipple("0"), [](Tables&) {}},
      {"Stipple a color is clamped to 15", Stipple("99"), [](Tables& t) { t.stipple[15] = 1; }},
      {"Stipple All Colors leaves 0 alone", kStippleAll, allStippled},
      {"Normalize a Color", kStippleAll + Convert("3", "65") + Disable("3") + Normalize("3"),
       [&](Tables& t) {
         // Colour 3 also had symbol 65 and its random setting changed by the keys. Leaving both
         // unmentioned here checks that normalizing put them back to 1 and 0.
         allStippled(t);
         t.stipple[3] = 0;
       }},
      {"Normalize a Color 0 resets its symbol and random setting",
       kStippleAll + Convert("0", "200") + Disable("") + Normalize(""), allStippled},
      {"Normalize All Colorz leaves 0 alone",
       kStippleAll + Convert("0", "200") + Convert("5", "66") + Disable("0") + Disable("7") +
           kNormalizeAll,
       [](Tables& t) {
         // The settings typed for colour 0 survive, while those of colours 5 and 7 and the stipple
         // of 1 to 15 must return to neutral.
         t.symbol[0] = 200;
         t.off[0] = 1;
       }},
      {"Convert color/symbol", Convert("2", "65"), [](Tables& t) { t.symbol[2] = 65; }},
      {"Convert offers 219 as the code", Convert("2", ""), [](Tables& t) { t.symbol[2] = 219; }},
      {"Convert offers the cursor colour", "+++" + Convert("", "66"),
       [](Tables& t) { t.symbol[3] = 66; }},
      {"Convert clamps the code", Convert("9", "7") + Convert("10", "255"),
       [](Tables& t) {
         // Codes are held to 32..254, so 7 is raised and 255 lowered.
         t.symbol[9] = 32;
         t.symbol[10] = 254;
       }},
      {"Set Rand Gen Colorz", Disable("12"), [](Tables& t) { t.off[12] = 1; }},
      {"Set Rand Gen Colorz with 0 sets colour 0", Disable(""), [](Tables& t) { t.off[0] = 1; }},
      {"Esc changes nothing", kStippleAll + "e{Down}{Down}{Down}{Esc}", allStippled},
  };
  for (const EffectCase& c : cases) {
    TempDir dir;
    auto run = RunKeys(std::string(kPastTitle) + c.keys, dir.path());
    ASSERT_TRUE(run.scriptUsedUp) << c.what;
    Tables want;
    c.expect(want);
    const core::State& s = *run.state;
    // Checking all 16 entries also catches a command that touches a colour other than the one
    // typed.
    for (int colour = 0; colour < 16; ++colour) {
      EXPECT_EQ(s.document.StippleFlags[colour], want.stipple[colour])
          << c.what << ", colour " << colour;
      EXPECT_EQ(s.document.ColorSymbolMap[colour], want.symbol[colour])
          << c.what << ", colour " << colour;
      EXPECT_EQ(s.document.RandColorOff[colour], want.off[colour])
          << c.what << ", colour " << colour;
    }
  }
}

// Samples one pixel in each swatch: for c = 3, row 42 must hold 3 at x = 28 and 11 at x = 68. The
// shot must not be empty, as the indexing is unchecked.
bool ChartShown(const std::vector<uint8_t>& shot) {
  for (int c = 0; c < 8; ++c) {
    if (shot[(8 * c + 18) * kW + 28] != c || shot[(8 * c + 18) * kW + 68] != c + 8) return false;
  }
  return true;
}

// A single pixel that is not 0 fails this, so remnants of a partly erased chart are caught, which
// ChartShown alone would miss.
bool PopUpAreaClear(const std::vector<uint8_t>& shot) {
  for (int y = 10; y <= 150; ++y) {
    for (int x = 0; x <= 80; ++x) {
      if (shot[y * kW + x] != 0) return false;
    }
  }
  return true;
}

// The chart is up while a colour is asked and gone before the character code is.
TEST(SpecialEffects, ColourChartComesAndGoes) {
  TempDir dir;
  auto run = RunKeys(std::string(kPastTitle) + Item(5) + "{shot colour}4{Enter}{shot code}" +
                         "66{Enter}{shot done}" + Item(6) + "{shot random}{Enter}{shot end}",
                     dir.path());
  ASSERT_TRUE(run.scriptUsedUp);
  EXPECT_EQ(run.state->document.ColorSymbolMap[4], 66);
  const std::pair<const char*, bool> shots[] = {
      {"colour", true}, {"code", false}, {"done", false}, {"random", true}, {"end", false}};
  for (const auto& [name, chart] : shots) {
    auto shot = ReadShot(dir.path() / (std::string(name) + ".png"));
    // Must come before the two helpers, which index into the shot.
    ASSERT_FALSE(shot.empty()) << name;
    EXPECT_EQ(ChartShown(shot), chart) << name;
    EXPECT_EQ(PopUpAreaClear(shot), !chart) << name;
  }
}

}  // namespace

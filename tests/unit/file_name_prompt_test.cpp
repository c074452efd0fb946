/*
 * Tests two things: forcing an extension onto a typed file name, and the prompt that asks for such
 * a name on the graphics screen. The name rules run as tables of cases. For the prompt, a helper
 * plays scripted keys into a newly built machine, runs the prompt to its end and hands back the
 * answer with the page state it left. Each key script ends in a carriage return, which finishes
 * the line.
 */
#include "ui/file_name_prompt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/state.h"
#include "platform/machine.h"
#include "support/widget_fixture.h"

namespace {

using platform::Machine;
using testing_support::KeyHost;
using testing_support::Keys;

TEST(ForceExtension, CutsTheNameAtItsFirstPoint) {
  struct Case {
    const char* name;
    const char* extension;
    const char* forced;
  };
  // The limit of eight does not count folders in front: "C:\ART\PIC.BAK" keeps the ten characters
  // before its point, "MYPICTURE.X" only MYPICTUR. A point in a folder name still cuts there and
  // drops the rest of the path.
  const Case cases[] = {
      {"PIC", ".ZUV", "PIC.ZUV"},
      {"MYPICTURE.X", ".ZUV", "MYPICTUR.ZUV"},
      {"A.B.C", ".ZUV", "A.ZUV"},
      {"LONGNAME12.ZUV", ".ZUV", "LONGNAME.ZUV"},
      {"C:\\ART\\PIC.BAK", ".ZUV", "C:\\ART\\PIC.ZUV"},
      {"C:\\MY.DIR\\PIC", ".ZUV", "C:\\MY.ZUV"},
      {"LONGNAME12", ".ZUV", "LONGNAME12.ZUV"},  // no point: nothing is cut
      {"ABCDEFGH.X", ".ANS", "ABCDEFGH.ANS"},    // point at 9: eight kept
      {"ABCDEFG.X", ".ANS", "ABCDEFG.ANS"},      // point at 8: the name before it
      {".X", ".ZTX", ".ZTX"},
      {"pic.", ".zuv", "pic.zuv"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::ForceExtension(c.name, c.extension), c.forced) << c.name;
  }
}

struct Prompted {
  std::optional<std::string> name;
  int drawn = -1, shown = -1;
  int pixelBelow = -1;  // something drawn on page 2 before, well below the prompt
};

Prompted Prompt(const std::string& typed, const std::string& extension) {
  KeyHost host(Keys(typed));
  Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  // Leaves colour 4 at the probed pixel, so a 0 there afterwards shows that the prompt cleaned the
  // page.
  m.graphicsPage(2).fill(4);
  core::State s;
  Prompted p;
  p.name = ui::FileNamePrompt(m, s, extension);
  p.drawn = m.drawnPage();
  p.shown = m.shownPage();
  p.pixelBelow = m.graphicsPage(2)[150 * platform::kWidth + 300];
  return p;
}

TEST(FileNamePrompt, CancelsOnAnEmptyLineOrCancelInAnyCase) {
  for (const char* typed : {"\r", "cancel\r", "CANCEL\r", "CaNcEl\r"}) {
    Prompted p = Prompt(typed, ".ZUV");
    EXPECT_FALSE(p.name.has_value()) << typed;
  }
}

TEST(FileNamePrompt, ForcesTheExtensionOfWhatIsTyped) {
  struct Case {
    const char* typed;
    const char* name;
  };
  // Only the whole line counts as a cancel, so "cancelled" and " cancel" with its leading space
  // are names. The backspace turns "pix" into "pi" before the c.
  const Case cases[] = {
      {"pic\r", "pic.ZUV"},
      {"MYPICTURE.X\r", "MYPICTUR.ZUV"},
      {"cancelled\r", "cancelled.ZUV"},
      {" cancel\r", " cancel.ZUV"},
      {"pix\bc\r", "pic.ZUV"},
  };
  for (const Case& c : cases) {
    Prompted p = Prompt(c.typed, ".ZUV");
    ASSERT_TRUE(p.name.has_value()) << c.typed;
    EXPECT_EQ(*p.name, c.name);
  }
}

TEST(FileNamePrompt, AsksOnACleanedPageTwo) {
  Prompted p = Prompt("a\r", ".ANS");
  EXPECT_EQ(p.name, "a.ANS");
  // The caller selects page 0 again; the prompt leaves page 2 drawn and shown.
  EXPECT_EQ(p.drawn, 2);
  EXPECT_EQ(p.shown, 2);
  EXPECT_EQ(p.pixelBelow, 0);
}

TEST(FileNamePrompt, ShowsThePromptInWhiteAtTheTop) {
  KeyHost host(Keys("\r"));
  Machine m(host);
  m.SetScreenMode(platform::ScreenMode::Graphics);
  // A colour other than white, so that the prompt has to set white itself.
  m.SetTextColor(3);
  core::State s;
  EXPECT_FALSE(ui::FileNamePrompt(m, s, ".ZUV").has_value());
  EXPECT_EQ(m.textForeground(), 15);
  // "F" in the first cell of page 2: some pixel of the cell is white, none is colour 3.
  const auto& page = m.graphicsPage(2);
  int white = 0, other = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint8_t c = page[y * platform::kWidth + x];
      white += c == 15;
      other += c != 15 && c != 0;
    }
  }
  EXPECT_GT(white, 0);
  EXPECT_EQ(other, 0);
}

}  // namespace

/*
 * Sets what RegionFill paints with: a solid colour, the border colour it stops at, or a tile made
 * in PatternEditor. The flag fillUsesTile records whether colour or pattern was chosen last; a new
 * border colour leaves it alone.
 */
#include "tools/fill_manager.h"

#include <string>

#include "core/layout.h"
#include "tools/pattern_editor.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

void FillManager(platform::Machine& m, core::State& s) {
  const int choice = ui::ChooseFrom(m, s, "Fill Manager", 22,
                                    {"New Fill Color", "New Border Color", "New Fill Pattern"});
  if (choice == 1) {
    s.settings.fillUsesTile = false;
    s.settings.fillColor = ui::NumberField(m, s,
                                           {.prompt = "New Fill Color:",
                                            .high = 15,
                                            .deflt = s.settings.fillColor,
                                            .chart = ui::ColourChart::Cleared});
  } else if (choice == 2) {
    s.settings.borderColor = ui::NumberField(m, s,
                                             {.prompt = "New Boarder Color:",
                                              .high = 15,
                                              .deflt = s.settings.borderColor,
                                              .chart = ui::ColourChart::Cleared});
  } else if (choice == 3) {
    // RegionFill still paints with fillColor for as long as fillTile is empty.
    s.settings.fillUsesTile = true;
    const float rows = ui::NumberField(
        m, s, {.prompt = "Number uv Rowz:", .low = 1, .high = kMostPatternRows, .deflt = 8});
    // PatternEditor draws on other pages and leaves this row alone, so text left here would show
    // again when it ends.
    m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, false);
    PatternEditor(m, s, rows);
  }
}

}  // namespace tools

#include "tools/fill_manager.h"

#include <string>

#include "core/layout.h"
#include "tools/pattern_editor.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

void FillManager(platform::Machine& m, core::State& s) {
  const float choice = ui::ChooseFrom(m, s, "Fill Manager", 22,
                                      {"New Fill Color", "New Border Color", "New Fill Pattern"});
  if (choice == 1) {
    s.fillUsesTile = core::kFalse;
    s.fillColor = ui::NumberField(m, s,
                                  {.prompt = "New Fill Color:",
                                   .high = 15,
                                   .deflt = s.fillColor,
                                   .chart = ui::ColourChart::Cleared});
  } else if (choice == 2) {
    s.borderColor = ui::NumberField(m, s,
                                    {.prompt = "New Boarder Color:",
                                     .high = 15,
                                     .deflt = s.borderColor,
                                     .chart = ui::ColourChart::Cleared});
  } else if (choice == 3) {
    s.fillUsesTile = core::kTrue;
    const float rows = ui::NumberField(
        m, s, {.prompt = "Number uv Rowz:", .low = 1, .high = kMostPatternRows, .deflt = 8});
    m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, false);
    PatternEditor(m, s, rows);
  }
}

}  // namespace tools

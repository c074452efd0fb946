#include "tools/fill_manager.h"

#include <string>

#include "core/layout.h"
#include "tools/pattern_editor.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

void AskWhole(platform::Machine& m, core::State& s, float min, float max, float deflt,
              const std::string& prompt, float& result) {
  ui::NumberField(m, s, min, max, deflt, 2, 0, ui::FieldScreen::Graphics, prompt, result);
}

}  // namespace

void FillManager(platform::Machine& m, core::State& s) {
  const float choice = ui::ChooseFrom(m, s, "Fill Manager", 22,
                                      {"New Fill Color", "New Border Color", "New Fill Pattern"});
  if (choice == 1) {
    s.settings.fillUsesTile = false;
    s.settings.fillColor = ui::AskColour(m, s, s.settings.fillColor, "New Fill Color:");
  } else if (choice == 2) {
    s.settings.borderColor = ui::AskColour(m, s, s.settings.borderColor, "New Boarder Color:");
  } else if (choice == 3) {
    s.settings.fillUsesTile = true;
    float rows = 8;
    AskWhole(m, s, 1, kMostPatternRows, 8, "Number uv Rowz:", rows);
    m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, false);
    PatternEditor(m, s, rows);
  }
}

}  // namespace tools

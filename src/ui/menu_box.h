// The pop-up menu and the colour chart.
#pragma once

#include <string>

#include "app/state.h"
#include "platform/machine.h"

namespace ui {

// Items are in s.MenuItems[1..count]. choice holds the selected item after Enter and
// is left unchanged after Esc (callers set it to 0 first).
void MenuBox(platform::Machine& m, app::State& s, float column, float row, float count, float width,
             const std::string& title, float& choice);

// show = 1 draws the chart; anything else erases (0,10)-(80,150).
void ColorChart(platform::Machine& m, app::State& s, float show);

}  // namespace ui

// The pop-up menu and the colour chart.
#pragma once

#include <initializer_list>
#include <string>

#include "core/state.h"
#include "platform/machine.h"

namespace ui {

// Items are in s.session.MenuItems[1..count]. choice holds the selected item after Enter and
// is left unchanged after Esc (callers set it to 0 first).
void MenuBox(platform::Machine& m, core::State& s, float column, float row, float count,
             float width, const std::string& title, float& choice);

// Every caller's way in: places the items in MenuItems 1..n, opens the box at
// column 1, row 1, and returns the chosen item's number, or 0 after Esc.
int ChooseFrom(platform::Machine& m, core::State& s, const std::string& title, float width,
               std::initializer_list<const char*> items);

// show = 1 draws the chart; anything else erases (0,10)-(80,150).
void ColorChart(platform::Machine& m, core::State& s, float show);

}  // namespace ui

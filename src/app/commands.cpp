/*
 * Maps each one-character key to the function it runs and calls that function for the main loop.
 * The table holds plain function pointers of one shape, and commands that do not need the loop's
 * ticker are wrapped to fit it. A few small commands that change the cursor colour are written out
 * here. Adding a command means adding a table entry; lookup and dispatch stay as they are.
 */
#include "app/commands.h"

#include <array>

#include "ansi/color_effects.h"
#include "ansi/picture_manager.h"
#include "ansi/tags_menu.h"
#include "app/help_screens.h"
#include "app/housekeeping.h"
#include "app/main_loop.h"
#include "app/os_shell.h"
#include "core/dancing_fool.h"
#include "core/layout.h"
#include "text/text_manager.h"
#include "tools/arc_tool.h"
#include "tools/block_copy.h"
#include "tools/box_tool.h"
#include "tools/cursor_settings.h"
#include "tools/fill_manager.h"
#include "tools/random_generator.h"
#include "tools/region_fill.h"

namespace app {

namespace {

// Most commands need nothing of the loop's ticker.
template <void (*F)(Machine&, State&)>
void Plain(Machine& m, State& s, core::IdleTicker&) {
  // F is a template argument and not a run-time value, so each wrapped command becomes a function
  // of its own whose address fits CommandFn.
  F(m, s);
}

// Wraps at the top of the palette: 14 becomes 15, and 15 becomes 0.
void NextColour(Machine&, State& s, core::IdleTicker&) {
  s.settings.cursorColor = s.settings.cursorColor == 15 ? 0 : s.settings.cursorColor + 1;
}

// Tests for 0 before subtracting, so the colour goes round to 15 and not to -1.
void PreviousColour(Machine&, State& s, core::IdleTicker&) {
  s.settings.cursorColor = s.settings.cursorColor == 0 ? 15 : s.settings.cursorColor - 1;
}

// "*": take the colour around the cursor's top-left pixel when all four
// neighbours agree. The cursor itself was just painted, so with a brush larger
// than a pixel the right or lower neighbour lies inside it.
void PickColour(Machine& m, State& s, core::IdleTicker&) {
  // Cursor positions count from the Canvas corner, while GetPixel takes screen positions. With the
  // cursor on the Canvas edge, a neighbour read below can lie outside the Canvas.
  double x = s.settings.cursorX + core::kCanvasLeft, y = s.settings.cursorY + core::kCanvasTop;
  int above = m.GetPixel(x, y - 1);
  int below = m.GetPixel(x, y + 1);
  int left = m.GetPixel(x - 1, y);
  int right = m.GetPixel(x + 1, y);
  // One differing neighbour is enough to leave the cursor colour unchanged.
  if (below == above && left == above && right == above)
    s.settings.cursorColor = static_cast<float>(above);
}

// Letters are listed in both cases because the lookup compares characters exactly. A character
// must stand in one entry only: the search stops at the first match, so a later entry with the
// same key would not run.
constexpr std::array kCommands = {
    Command{"Aa", Plain<tools::ArcTool>},
    Command{"Bb", Plain<tools::BoxTool>},
    Command{"Cc", Plain<tools::CursorSettings>},
    Command{"Dd", Plain<core::FoolToggle>},
    Command{"Ee", Plain<ansi::SpecialEffects>},
    Command{"Ff", Plain<tools::FillManager>},
    Command{"Gg", Plain<tools::RandomGenerator>},
    Command{"Hh?", Plain<HelpScreens>},
    Command{"Ii", Plain<tools::MirrorBlock>},
    Command{"Jj", Plain<tools::JumpFactor>},
    Command{"Ll", Plain<tools::Locate>},
    Command{"Mm", Plain<ansi::TagsMenu>},
    Command{"Nn", NonDrawMode},
    Command{"Oo", Plain<OsShell>},
    Command{"Pp!", Plain<ansi::PictureManager>},
    Command{"Qq", Plain<Quit>},
    Command{"Rr", Plain<tools::RegionFill>},
    Command{"Ss", Plain<StartOver>},
    Command{"Tt", Plain<text::TextManager>},
    Command{"Uu", Plain<Undo>},
    Command{"Vv", Plain<ViewVariables>},
    Command{"Xx", Plain<tools::BlockCopy>},
    Command{"Zz", Plain<Zap>},
    Command{"+", NextColour},
    Command{"-", PreviousColour},
    Command{"*", PickColour},
};

}  // namespace

const Command* FindCommand(const std::string& key) {
  // Turns away the empty string as well as longer key names, so key[0] below exists.
  if (key.size() != 1) return nullptr;
  for (const Command& c : kCommands) {
    // The address stays valid after the return, since the table lives as long as the program.
    if (c.keys.find(key[0]) != std::string_view::npos) return &c;
  }
  return nullptr;
}

// A key without a command is dropped silently.
void Dispatch(Machine& m, State& s, const std::string& key, core::IdleTicker& loopTicker) {
  if (const Command* c = FindCommand(key)) c->run(m, s, loopTicker);
}

}  // namespace app

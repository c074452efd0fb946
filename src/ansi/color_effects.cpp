/*
 * Changes how single colours are treated by writing to three tables in the document, each indexed
 * by colour number: the stipple flags, the symbol map and the random-generator switches. A menu
 * picks the action, and the actions on one colour ask for its number with a chart on screen that
 * they must remove themselves. The stipple flags and the symbol map are what the ANSI encoder is
 * later given; nothing on the Canvas is redrawn here.
 */
#include "ansi/color_effects.h"

#include <algorithm>

#include "core/layout.h"
#include "platform/number_text.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace ansi {

namespace {

constexpr float kStippled = 1;
// Marks a colour that has no symbol of its own. It cannot be mistaken for a chosen one, since the
// symbol prompt asks for codes from 32 up.
constexpr float kPlainSymbol = 1;
constexpr float kRandomOff = 1;

// A colour number typed into a field, as a table index.
size_t ColourIndex(float colour) {
  // Rounds first and then clamps, so the index stays within 0 to 15 whatever the field returns: 17
  // gives 15 and -1 gives 0.
  return static_cast<size_t>(std::clamp(platform::RoundToInt(colour), 0, 15));
}

// The chart stays up for the caller to clear, since some items write a message
// row first.
ui::NumberSpec ColourSpec(const char* prompt, float deflt) {
  return {.prompt = prompt, .high = 15, .deflt = deflt, .chart = ui::ColourChart::KeptUp};
}

void ClearMessageRow(platform::Machine& m) {
  m.PrintAt(core::kPromptTopRow, 1, core::kBlank39, false);
}

void StippleAColour(platform::Machine& m, core::State& s) {
  const float c = ui::NumberField(m, s, ColourSpec("Color to Stipple:", 0));
  ClearMessageRow(m);
  // Colour 0 is the field's default and means "none": black is never stippled.
  if (c != 0) s.document.StippleFlags[ColourIndex(c)] = kStippled;
  ui::ColorChart(m, s, 0);
}

void NormalizeAColour(platform::Machine& m, core::State& s) {
  const float c = ui::NumberField(m, s, ColourSpec("Color to Norm:", 0));
  ClearMessageRow(m);
  const size_t i = ColourIndex(c);
  // Answering 0 skips only the stipple flag. The two resets below still apply to entry 0, which
  // the symbol and random items are able to change.
  if (c != 0) s.document.StippleFlags[i] = 0;
  s.document.ColorSymbolMap[i] = kPlainSymbol;
  s.document.RandColorOff[i] = 0;
  ui::ColorChart(m, s, 0);
}

void ConvertColourToSymbol(platform::Machine& m, core::State& s) {
  const float c = ui::NumberField(m, s, ColourSpec("Color To Convert:", s.settings.cursorColor));
  // The first chart has to go before the second prompt, which asks for a character code and not a
  // colour.
  ui::ColorChart(m, s, 0);
  const float code = ui::NumberField(
      m, s, {.prompt = "Ascii Code:", .low = 32, .high = 254, .deflt = 219, .digits = 3});
  s.document.ColorSymbolMap[ColourIndex(c)] = code;
}

void DisableRandomColour(platform::Machine& m, core::State& s) {
  const float c = ui::NumberField(m, s, ColourSpec("RGC to Disable:", 0));
  // This item only switches a colour off; the normalize items are what set the entry back to 0.
  s.document.RandColorOff[ColourIndex(c)] = kRandomOff;
  ui::ColorChart(m, s, 0);
}

}  // namespace

void SpecialEffects(platform::Machine& m, core::State& s) {
  const int choice =
      ui::ChooseFrom(m, s, "Speshul Effex", 25,
                     {"Stipple a color", "Stipple All Colors", "Normalize a Color",
                      "Normalize All Colorz", "Convert color/symbol", "Set Rand Gen Colorz"});
  if (choice == 1) {
    StippleAColour(m, s);
  } else if (choice == 2) {
    for (size_t c = 1; c <= 15; ++c) s.document.StippleFlags[c] = kStippled;
  } else if (choice == 3) {
    NormalizeAColour(m, s);
  } else if (choice == 4) {
    // Starts at 1, so the symbol and random settings of colour 0 survive; normalizing colour 0 by
    // itself resets those.
    for (size_t c = 1; c <= 15; ++c) {
      s.document.StippleFlags[c] = 0;
      s.document.ColorSymbolMap[c] = kPlainSymbol;
      s.document.RandColorOff[c] = 0;
    }
  } else if (choice == 5) {
    ConvertColourToSymbol(m, s);
  } else if (choice == 6) {
    DisableRandomColour(m, s);
  }
}

}  // namespace ansi

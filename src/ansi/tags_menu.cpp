#include "ansi/tags_menu.h"

#include <string>

#include "core/layout.h"
#include "core/ticker.h"
#include "core/working_screen.h"
#include "text/text_editor.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace ansi {

namespace {

// A yes/no question on row 24; a yes clears it, any other answer leaves it up.
// It takes no colour of its own: it stands in the clock's colour, which the
// menu's wait has just left in effect.
bool Confirm(platform::Machine& m, core::State& s, const std::string& question) {
  m.PrintAt(core::kPromptRow, 1, question, false);
  const bool yes = core::IsYes(core::WaitForAnswer(m, s));
  if (yes) m.PrintAt(core::kPromptRow, 1, core::kBlank39, false);
  return yes;
}

// Accepting both defaults still forces the colours, to text 0 on background 4, and ends the random
// choice. The background stops at 7 because only the text colour can be made bright in the tag
// line.
void ForceTagColours(platform::Machine& m, core::State& s) {
  m.SetTextColor(15);
  ui::ColorChart(m, s, 1);
  s.document.tagTextColor =
      ui::NumberField(m, s, {.prompt = "Tag Text Color:", .high = 15, .deflt = 0});
  s.document.tagBackColor =
      ui::NumberField(m, s, {.prompt = "Tag BackGround Color:", .high = 7, .deflt = 4});
  ui::ColorChart(m, s, 0);
}

void MakeAutoTag(platform::Machine& m, core::State& s) {
  s.session.textRowLimit =
      ui::NumberField(m, s, {.prompt = "AutoTag Hite:", .low = 1, .high = 5, .deflt = 3});
  // Must be paired with the return below, or the user would be left on the text screen.
  core::LeaveForTextScreen(m, s);
  // The AutoTag always spans the whole width of an ANSI line.
  s.session.textColLimit = 78;
  text::TextEditor(m, s, 1, 1, text::kEditAutoTag);
  core::BackFromTextScreen(m, s);
}

}  // namespace

void TagsMenu(platform::Machine& m, core::State& s) {
  const int choice = ui::ChooseFrom(
      m, s, "Make/Change Tagz", 25,
      {"Disabul AutoTag", "Dasabul TKZ2.10 Tag", "Force Tag Colorz", "Make an AutoTag"});
  if (choice == 1) {
    // Any answer but yes switches the AutoTag on, even if it was off before, so this question is
    // also the way to enable it again.
    s.document.autoTagState = Confirm(m, s, "Disable Yer AutoTag?(Y/N)") ? core::AutoTagState::Off
                                                                         : core::AutoTagState::On;
  } else if (choice == 2) {
    // Works the same way: the answer is negated, so no turns the built-in tag on.
    s.document.builtInTagOn = !Confirm(m, s, "Disable Tha ZUVENator 2.10 Tag?(Y/N)");
  } else if (choice == 3) {
    ForceTagColours(m, s);
  } else if (choice == 4) {
    MakeAutoTag(m, s);
  }
}

}  // namespace ansi

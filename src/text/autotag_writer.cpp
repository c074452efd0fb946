#include "text/autotag_writer.h"

#include <string>

#include "formats/ansi_codes.h"

namespace text {

namespace {

constexpr int kAutoTagColumns = 78;

}  // namespace

void AutoTagWriter(platform::Machine& m, core::State& /*s*/, float height) {
  const int file = m.CreateTextFile("AutoTag.ANS");
  if (file == 0) return;
  std::string line;
  for (float r = 1; r <= height; r += 1) {
    line.clear();
    int lastFore = 50, lastBack = 50;  // none yet
    bool blinkInEffect = false;
    for (int c = 1; c <= kAutoTagColumns; ++c) {
      const int attr = m.ReadScreenAttr(r + 7, c + 1);
      const int ch = m.ReadScreenChar(r + 7, c + 1);
      int fore = attr % 16;
      int back = (attr - attr % 16) / 16;
      // The editor shows a blinking cell with attribute bit 7 set, which reads as
      // a background of 8..15. Written as such it would become background code 0
      // (a full reset) and lose the blink, so it is written the way a blinking
      // text cell is: its own background and the foreground's blinking form.
      if (back > 7) {
        back -= 8;
        fore += 16;
      }
      if (fore != lastFore || back != lastBack) {
        formats::ansi_codes::AppendTextCellSequence(line, fore, back, blinkInEffect);
        blinkInEffect = fore >= 16;
      }
      line += static_cast<char>(ch);
      lastFore = fore;
      lastBack = back;
    }
    line += "\x1b[0m";
    m.WriteText(file, line, true);
  }
  m.CloseFile(file);
}

}  // namespace text

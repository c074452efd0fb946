/*
 * Lets the user pick a horizontal band of the Canvas, first its top and then its height. Both
 * steps loop on OutlineAndPoll, which draws the outline in a random colour, runs one ticker pass,
 * polls for a key and puts the Canvas back from PictureBuffer. The outline thus flickers without
 * marking the picture, provided the buffer was filled beforehand, as ChooseTop does. Enter accepts
 * a step, and Esc gives up the whole dialog.
 */
#include "core/band_outline.h"

#include "core/layout.h"
#include "core/ticker.h"
#include "core/working_screen.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace core {

namespace {

// Lowest on the screen, so the largest value top may have.
constexpr float kLowestTop = 139;
constexpr float kShortestBand = 10;
// Row 20, left of the Canvas, where the line count stands.
constexpr int kLineCountRow = 20;

void ShowLineCount(platform::Machine& m, float height) {
  m.SetTextColor(15);
  // A line is two pixel rows, and two lines are added: a height of 10 shows 10 / 2 + 2 = 7.
  m.PrintAt(kLineCountRow, 1, " " + platform::NumberText(height / 2 + 2) + " Linez", false);
}

bool ChooseTop(platform::Machine& m, State& s, const BandDialogSetup& setup, float& top) {
  m.SetTextColor(15);
  m.PrintAt(kPromptTopRow, 1, "Pozishun yer cursor on tha top", true);
  m.PrintAt(kPromptMiddleRow, 1, "uv yer what you Want fer yer ", true);
  m.PrintAt(kPromptRow, 1, setup.topLastRow, setup.lastRowEndsLine);
  top = 0;
  // Taken before the first outline is drawn, so the copy holds the picture alone.
  m.GetBlock(kCanvasLeft, kCanvasTop, kCanvasRight, kCanvasBottom, s.session.PictureBuffer);
  if (PlaceBandTop(m, s, top)) return true;
  ClearPromptArea(m, setup.clearArea);
  return false;
}

bool ChooseHeight(platform::Machine& m, State& s, const BandDialogSetup& setup, float top,
                  float& height) {
  namespace keys = platform::keys;
  m.SetTextColor(15);
  m.PrintAt(kPromptTopRow, 1, setup.heightTopRow, true);
  m.PrintAt(kPromptMiddleRow, 1, "will be with Up and Down cursor ", true);
  m.PrintAt(kPromptRow, 1, "keyz and press enter.           ", setup.lastRowEndsLine);
  // The height that puts the lower edge on the last row of the Canvas.
  const float most = kCanvasHeight - 1 - top;
  height = most;
  if (setup.firstReach && top + *setup.firstReach < most) height = top + *setup.firstReach;
  if (setup.showLineCount) ShowLineCount(m, height);
  while (true) {
    const float y = top + kCanvasTop;
    const std::string key = OutlineAndPoll(m, s, y, y + height, "Press Esc to ferget it       ");
    if (key.empty()) continue;
    if (key == keys::kUp) {
      if (height > kShortestBand) height -= 2;
    } else if (key == keys::kDown) {
      if (height < most) height += 2;
    } else if (key == keys::kEsc) {
      ClearPromptArea(m, setup.clearArea);
      m.PrintAt(kLineCountRow, 1, std::string(11, ' '), false);
      return false;
    }
    if (setup.showLineCount) ShowLineCount(m, height);
    if (key == keys::kEnter) {
      ClearPromptArea(m, setup.clearArea);
      m.PrintAt(kLineCountRow, 1, std::string(13, ' '), false);
      return true;
    }
  }
}

}  // namespace

std::string OutlineAndPoll(platform::Machine& m, State& s, float y1, float y2,
                           std::string_view escText) {
  // 15 * r + 1 rounds to 16 for the largest fractions, which is drawn as 15.
  int colour = platform::RoundToInt(m.RandomFraction() * 15.0f + 1.0f);
  if (colour > 15) colour = 15;
  m.DrawBox(kCanvasLeft, y1, kCanvasRight, y2, colour);
  IdleTicker(3, ClockKind::Plain, escText).Pass(m, s);
  std::string key = m.PollKey();
  // The outline is gone before the key is returned, so a caller can act on the key or leave at
  // once.
  m.PutBlock(kCanvasLeft, kCanvasTop, s.session.PictureBuffer, 0, platform::PutMode::Replace);
  return key;
}

// Moves in steps of 2, and the diagonal keys count as plain up or down. Up from 1 gives 0. Down
// from 138 gives 140, which the last line brings back to 139; Up from there gives 137.
float StepBandTop(float top, const std::string& key) {
  namespace keys = platform::keys;
  if (key == keys::kUp || key == keys::kPgUp || key == keys::kHome) {
    top = top - 1 > 0 ? top - 2 : 0;
  } else if (key == keys::kDown || key == keys::kPgDn || key == keys::kEnd) {
    top = top + 1 < 140 ? top + 2 : 140;
  }
  return top > kLowestTop ? kLowestTop : top;
}

// Relies on PictureBuffer already holding the Canvas. Passing y twice makes the outline a single
// line. After Esc, top keeps the last position reached.
bool PlaceBandTop(platform::Machine& m, State& s, float& top) {
  namespace keys = platform::keys;
  while (true) {
    const float y = top + kCanvasTop;
    const std::string key = OutlineAndPoll(m, s, y, y, "Press Esc to ferget it.      ");
    if (key.empty()) continue;
    if (key == keys::kEsc) return false;
    if (key == keys::kEnter) return true;
    top = StepBandTop(top, key);
  }
}

// The top is stored even if the second step is given up, so band counts only when the result is
// true.
bool BandDialog(platform::Machine& m, State& s, const BandDialogSetup& setup, Band& band) {
  if (!ChooseTop(m, s, setup, band.top)) return false;
  return ChooseHeight(m, s, setup, band.top, band.height);
}

}  // namespace core

// Geometry and fixed texts of the working screen.
#pragma once

namespace core {

// The Canvas: screen (120,10)-(198,160), 79 x 151 pixels.
inline constexpr int kCanvasLeft = 120;
inline constexpr int kCanvasTop = 10;
inline constexpr int kCanvasRight = 198;
inline constexpr int kCanvasBottom = 160;
inline constexpr int kCanvasWidth = 79;
inline constexpr int kCanvasHeight = 151;
// The frame drawn around it.
inline constexpr int kFrameLeft = 118;
inline constexpr int kFrameTop = 8;
inline constexpr int kFrameRight = 200;
inline constexpr int kFrameBottom = 162;
inline constexpr int kFrameColour = 12;

// Text rows of the graphics screen (40 columns by 25 rows of 8 x 8 letters).
inline constexpr int kTitleRow = 1;
// The status rows beside the menu, from kStatusColumn on: the cursor, border and
// fill colours, the cursor's position and the ANSI line it is on.
inline constexpr int kStatusColumn = 28;
inline constexpr int kCursorColourRow = 17;
inline constexpr int kBorderColourRow = 18;
inline constexpr int kFillColourRow = 19;
inline constexpr int kPositionRow = 20;
inline constexpr int kAnsiLineRow = 21;
// The three prompt rows under the Canvas; questions are asked on the last.
inline constexpr int kPromptTopRow = 22;
inline constexpr int kPromptMiddleRow = 23;
inline constexpr int kPromptRow = 24;
// The bottom row: the help hint and the clock.
inline constexpr int kClockRow = 25;

// A rectangle of screen pixels, corners included.
struct ScreenArea {
  int left, top, right, bottom;
};
// The prompt area, as each of its clears reaches: the rows under the Canvas frame
// down to the last prompt row.
inline constexpr ScreenArea kPromptArea = {0, 164, 319, 191};
// The same from the first pixel row under the frame: the band dialog's outline
// runs along there.
inline constexpr ScreenArea kUnderFrameArea = {0, 163, 319, 191};
// What the text manager's entry wrote, which leaves the lowest pixel row alone.
inline constexpr ScreenArea kTextEntryArea = {0, 164, 319, 190};
// What a number field's question and entry wrote: the prompt rows without their
// first and last pixel rows.
inline constexpr ScreenArea kNumberEntryArea = {0, 169, 319, 190};

// What each graphics page holds.
inline constexpr int kWorkingPage = 0;      // the working screen, shown
inline constexpr int kScratchPage = 1;      // menus, copies and help built out of sight
inline constexpr int kFilePage = 2;         // the file name prompt and its listings
inline constexpr int kErrorPage = 3;        // the error choice; the pattern editor's work
inline constexpr int kTextMapPage = 4;      // the text map's work
inline constexpr int kScreenSaverPage = 5;  // the screen saver
// The page that holds the fill pattern's grid, and the rectangle (0,0) to
// (kPatternRight, kPatternBottom) it lies in.
inline constexpr int kPatternPage = 7;
inline constexpr int kPatternRight = 80;
inline constexpr int kPatternBottom = 150;

inline constexpr const char* kTitle = "       Tha Kolix ZUVENator v2.10";
inline constexpr const char* kHelpShort = "Press H fer Help   ";           // + TimeOfDay
inline constexpr const char* kHelpLong = "Press H fer Help             ";  // + ClockText
inline constexpr const char* kBlank39 = "                                       ";

}  // namespace core

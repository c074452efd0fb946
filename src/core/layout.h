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

/*
 * Turns the machine's shown page into colour numbers, leaving kPalette to whoever needs real
 * colours. A graphics page is copied as it stands, while a text page is drawn cell by cell from
 * the 8 x 16 font. RenderShownInto refills the caller's image, so its pixel storage can be reused
 * from frame to frame; RenderShown starts with a new one.
 */
#include "platform/render.h"

#include "platform/fonts.h"

namespace platform {

const std::array<Rgb, 16> kPalette = {{{0x00, 0x00, 0x00},
                                       {0x00, 0x00, 0xAA},
                                       {0x00, 0xAA, 0x00},
                                       {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00},
                                       {0xAA, 0x00, 0xAA},
                                       {0xAA, 0x55, 0x00},
                                       {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55},
                                       {0x55, 0x55, 0xFF},
                                       {0x55, 0xFF, 0x55},
                                       {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55},
                                       {0xFF, 0x55, 0xFF},
                                       {0xFF, 0xFF, 0x55},
                                       {0xFF, 0xFF, 0xFF}}};

void RenderShownInto(const Machine& m, bool blinkOn, IndexedImage& out) {
  if (m.mode() == ScreenMode::Graphics) {
    out.width = kWidth;
    out.height = kHeight;
    const GraphicsPage& page = m.graphicsPage(m.shownPage());
    out.pixels.assign(page.begin(), page.end());
    return;
  }
  constexpr int kCellW = 8, kCellH = 16;
  out.width = kTextCols * kCellW;
  out.height = kTextRows * kCellH;
  // Old pixels may survive the resize, but the loops below overwrite every one.
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  const TextPage& page = m.textPage(m.shownPage());
  auto [curRow, curCol] = m.textCursorShown();
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const TextCellAttr& cell = page[row * kTextCols + col];
      int fg = cell.attr & 0x0F;
      // Bit 7 is masked off because it means blinking: 0x9F gives foreground 15 on background 1.
      int bg = (cell.attr >> 4) & 0x07;
      bool hidden = (cell.attr & 0x80) && !blinkOn;
      // Cursor positions count from 1, the loops from 0.
      bool cursorHere = m.textCursorVisible() && blinkOn && row + 1 == curRow && col + 1 == curCol;
      for (int y = 0; y < kCellH; ++y) {
        uint8_t bits = hidden ? 0 : fonts::kFont8x16[cell.ch][y];
        if (cursorHere && y >= 13 && y <= 14) bits = 0xFF;
        uint8_t* dst =
            &out.pixels[static_cast<size_t>(row * kCellH + y) * out.width + col * kCellW];
        // The highest bit is the leftmost pixel: bits 0xC0 colour x = 0 and 1 with the foreground.
        for (int x = 0; x < kCellW; ++x)
          dst[x] = static_cast<uint8_t>((bits & (0x80 >> x)) ? fg : bg);
      }
    }
  }
}

IndexedImage RenderShown(const Machine& m, bool blinkOn) {
  IndexedImage img;
  RenderShownInto(m, blinkOn, img);
  return img;
}

}  // namespace platform

#include "ui/menu_box.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/layout.h"
#include "core/ticker.h"
#include "platform/block_image.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace ui {

namespace {

using platform::PutMode;

using platform::keys::kDown;
using platform::keys::kEnter;
using platform::keys::kEsc;
using platform::keys::kUp;

// The white bar is 8 * width - 9 pixels wide and 8 high; 1,001 16-bit elements hold
// it for any width the screen allows.
using BarTable = std::array<uint8_t, 2002>;

// Digits move the highlight: a key counts as a digit of the menu when, read as text,
// it lies between "1" and the item count written out.
bool IsItemDigit(const std::string& key, float count) {
  return key >= "1" && key <= platform::NumberText(count);
}

// The key's value as a number: the digits it starts with (a digit key is one digit).
float KeyValue(const std::string& key) {
  float value = 0;
  for (char ch : key) {
    if (ch < '0' || ch > '9') break;
    value = value * 10 + static_cast<float>(ch - '0');
  }
  return value;
}

// The highlight: a white bar 8 high. It is the image of the white strip drawn at
// (140,190) on page 1, but the widest menus reach past the right edge of the screen
// there, so the image is composed directly rather than taken from the page.
void WhiteBar(BarTable& bar, int width) {
  namespace bi = platform::block_image;
  const bi::Size size{width, 8};
  bi::Begin(bar, 0, size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) bi::SetPixelAt(bar, 0, size, x, y, 15);
  }
}

}  // namespace

void MenuBox(platform::Machine& m, core::State& s, float column, float row, float count,
             float width, const std::string& title, float& choice) {
  const float right = 8 * width;
  const float bottom = 8 * count + 32;

  // The box is built out of sight on page 1 so it appears in one piece.
  m.SetScreenPages(core::kScratchPage, core::kWorkingPage);
  m.FillBox(0, 4, right, bottom, 0);
  m.DrawBox(0, 4, right, 8 * count + 30, 15);
  m.DrawBox(2, 6, right - 2, 8 * count + 28, 15);
  m.DrawLine(0, 18, right, 18, 15);
  m.DrawLine(0, 20, right, 20, 15);
  m.PrintAt(2, 3, title, true);
  const int items =
      std::min(platform::RoundToInt(count), static_cast<int>(s.session.MenuItems.size()) - 1);
  for (int i = 1; i <= items; ++i) m.PrintAt(i + 3, 3, s.session.MenuItems[i], true);

  float selection = 1;
  m.FillBox(140, 190, right + 130, 197, 15);
  BarTable bar{};
  WhiteBar(bar, std::clamp(platform::RoundToInt(right) - 9, 1, platform::kWidth));

  const float barX = 8 * column - 3;
  auto toggleBar = [&](float item) {
    m.PutBlock(barX, (row + 1 + item) * 8, bar, 0, PutMode::Xor);
  };
  toggleBar(selection);
  m.PutBlock(barX, row - 1 + 8 * selection, bar, 0, PutMode::Xor);  // the title row
  // Built in the shared PictureBuffer, not room of its own: the next .ZUV save and
  // BAKUP.ZUV write the buffer's bytes after the Canvas image as they stand.
  m.GetBlock(0, 4, right, bottom, s.session.PictureBuffer);

  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  std::vector<uint8_t> covered(core::kBlockScratchBytes);
  m.GetBlock(0, 4, right, bottom, covered);
  m.PutBlock(0, 4, s.session.PictureBuffer, 0, PutMode::Replace);

  core::IdleTicker ticker(3, core::ClockKind::Plain);
  while (true) {
    const std::string key = ticker.WaitForKey(m, s, core::kNoCursor);

    toggleBar(selection);
    if (key == kUp) {
      selection = selection == 1 ? count : selection - 1;
    } else if (key == kDown) {
      selection = selection == count ? 1 : selection + 1;
    } else if (IsItemDigit(key, count)) {
      selection = KeyValue(key);
    } else if (key == kEsc) {
      m.PutBlock(0, 4, covered, 0, PutMode::Replace);
      return;
    }
    toggleBar(selection);

    if (key == kEnter) {
      m.PutBlock(0, 4, covered, 0, PutMode::Replace);
      choice = selection;
      return;
    }
  }
}

int ChooseFrom(platform::Machine& m, core::State& s, const std::string& title, float width,
               std::initializer_list<const char*> items) {
  float count = 0;
  for (const char* item : items) s.session.MenuItems[static_cast<size_t>(++count)] = item;
  float choice = 0;
  MenuBox(m, s, 1, 1, count, width, title, choice);
  return platform::RoundToInt(choice);
}

void ColorChart(platform::Machine& m, core::State&, float show) {
  m.SetTextColor(15);
  if (show != 1) {
    m.FillBox(0, 10, 80, 150, 0);
    return;
  }
  for (int c = 0; c <= 7; ++c) {
    m.PrintAt(c + 3, 2, platform::PrintedNumber(c), true);
    m.FillBox(24, 8 * c + 16, 32, 8 * c + 20, c);
  }
  for (int c = 0; c <= 7; ++c) {
    m.PrintAt(c + 3, 6, platform::PrintedNumber(c + 8), true);
    m.FillBox(64, 8 * c + 16, 72, 8 * c + 20, c + 8);
  }
}

}  // namespace ui

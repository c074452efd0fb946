#include "tools/block_copy.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "core/layout.h"
#include "ui/menu_box.h"
#include "ui/number_field.h"

namespace tools {

namespace {

using core::kCanvasLeft;
using core::kCanvasTop;
using platform::PutMode;

// Where the block comes from and where it goes, in Canvas coordinates, with the
// source corners in order.
struct Placement {
  float left = 0, top = 0, right = 0, bottom = 0;
  float destLeft = 0, destTop = 0;

  float width() const { return right - left + 1; }
  float height() const { return bottom - top + 1; }
  // The part of the block that lands on the Canvas. Whatever would fall beyond its
  // right or bottom edge is dropped anyway, and leaving it out keeps every piece
  // on the work page however low the destination is.
  float keptWidth() const { return std::min(width(), core::kCanvasWidth - destLeft); }
  float keptHeight() const { return std::min(height(), core::kCanvasHeight - destTop); }
};

void AskWhole(platform::Machine& m, core::State& s, float max, float deflt,
              const std::string& prompt, float& result) {
  ui::NumberField(m, s, 0, max, deflt, 3, 0, ui::FieldScreen::Graphics, prompt, result);
}

Placement AskPlacement(platform::Machine& m, core::State& s) {
  Placement p;
  AskWhole(m, s, 78, s.cursorX, "Source Block Left", p.left);
  AskWhole(m, s, 150, s.cursorY, "Source Block Top", p.top);
  AskWhole(m, s, 78, s.cursorX, "Source Block Rite", p.right);
  AskWhole(m, s, 150, s.cursorY, "Source Block Bottom", p.bottom);
  AskWhole(m, s, 78, s.cursorX, "Dest. Block Left", p.destLeft);
  AskWhole(m, s, 150, s.cursorY, "Dest. Block Top", p.destTop);
  if (p.right < p.left) std::swap(p.left, p.right);
  if (p.bottom < p.top) std::swap(p.top, p.bottom);
  return p;
}

// Work page 1 holds the Canvas with its (0, 0) at the page's (0, 0): what was built
// there goes back onto the Canvas and page 1 is left cleared.
void BringBackFromPage1(platform::Machine& m, core::State& s) {
  m.GetBlock(0, 0, core::kCanvasWidth - 1, core::kCanvasHeight - 1, s.PictureBuffer);
  m.ClearScreen();
  m.SetScreenPages(0, 0);
  m.PutBlock(kCanvasLeft, kCanvasTop, s.PictureBuffer, 0, PutMode::Replace);
}

// One-pixel columns of the mirror go into slots of 640 bytes, rows into slots of
// 60. PictureBuffer holds 62 column slots; the columns of a wider block go on in
// PopupImage, which the mirror does not otherwise use.
constexpr size_t kColumnSlot = 640;
constexpr size_t kRowSlot = 60;
constexpr size_t kColumnSlotsInPictureBuffer = sizeof(core::State::PictureBuffer) / kColumnSlot;
static_assert(kColumnSlotsInPictureBuffer + sizeof(core::State::PopupImage) / kColumnSlot >=
                  core::kCanvasWidth,
              "every column of the Canvas has a slot");
static_assert(kRowSlot * core::kCanvasHeight <= sizeof(core::State::PictureBuffer),
              "every row of the Canvas has a slot");

std::pair<std::span<uint8_t>, size_t> ColumnSlot(core::State& s, size_t k) {
  if (k < kColumnSlotsInPictureBuffer) return {s.PictureBuffer, k * kColumnSlot};
  return {s.PopupImage, (k - kColumnSlotsInPictureBuffer) * kColumnSlot};
}

void MirrorLeftRight(platform::Machine& m, core::State& s, const Placement& p) {
  const auto columns = static_cast<size_t>(p.width());
  const float top = p.top + kCanvasTop;
  const float bottom = top + p.keptHeight() - 1;
  for (size_t k = 0; k < columns; ++k) {
    const float x = p.left + static_cast<float>(k) + kCanvasLeft;
    auto [table, offset] = ColumnSlot(s, k);
    m.GetBlock(x, top, x, bottom, table, offset);
  }
  m.SetScreenPages(1, 0);
  m.PutBlock(0, 0, s.UndoImage, 0, PutMode::Replace);
  for (size_t k = 0; k < columns; ++k) {
    const float x = p.destLeft + p.width() - 1 - static_cast<float>(k);
    if (x >= core::kCanvasWidth) continue;
    auto [table, offset] = ColumnSlot(s, k);
    m.PutBlock(x, p.destTop, table, offset, PutMode::Replace);
  }
}

void MirrorTopBottom(platform::Machine& m, core::State& s, const Placement& p) {
  const auto rows = static_cast<size_t>(p.height());
  const float left = p.left + kCanvasLeft;
  const float right = left + p.keptWidth() - 1;
  for (size_t k = 0; k < rows; ++k) {
    const float y = p.top + static_cast<float>(k) + kCanvasTop;
    m.GetBlock(left, y, right, y, s.PictureBuffer, k * kRowSlot);
  }
  m.SetScreenPages(1, 0);
  m.PutBlock(0, 0, s.UndoImage, 0, PutMode::Replace);
  for (size_t k = 0; k < rows; ++k) {
    const float y = p.destTop + p.height() - 1 - static_cast<float>(k);
    if (y >= core::kCanvasHeight) continue;
    m.PutBlock(p.destLeft, y, s.PictureBuffer, k * kRowSlot, PutMode::Replace);
  }
}

}  // namespace

void BlockCopy(platform::Machine& m, core::State& s) {
  const float choice =
      ui::ChooseFrom(m, s, "Type of Copy", 15, {"True Copy", "Reverse Copy", "Blend Copy"});
  constexpr PutMode kModes[] = {PutMode::Replace, PutMode::Inverse, PutMode::Xor};
  if (choice < 1 || choice > 3) return;
  const PutMode mode = kModes[static_cast<size_t>(choice) - 1];
  const Placement p = AskPlacement(m, s);
  m.GetBlock(p.left + kCanvasLeft, p.top + kCanvasTop, p.left + kCanvasLeft + p.keptWidth() - 1,
             p.top + kCanvasTop + p.keptHeight() - 1, s.PopupImage);
  m.GetBlock(kCanvasLeft, kCanvasTop, core::kFrameRight, core::kCanvasBottom, s.PictureBuffer);
  m.SetScreenPages(1, 0);
  m.PutBlock(0, 0, s.PictureBuffer, 0, PutMode::Replace);
  m.PutBlock(p.destLeft, p.destTop, s.PopupImage, 0, mode);
  BringBackFromPage1(m, s);
}

void MirrorBlock(platform::Machine& m, core::State& s) {
  const float choice = ui::ChooseFrom(m, s, "Invert Menu", 19, {"Horizontaly", "Vertikly"});
  if (choice != 1 && choice != 2) return;
  const Placement p = AskPlacement(m, s);
  if (choice == 1) {
    MirrorLeftRight(m, s, p);
  } else {
    MirrorTopBottom(m, s, p);
  }
  BringBackFromPage1(m, s);
}

}  // namespace tools

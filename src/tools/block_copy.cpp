#include "tools/block_copy.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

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

Placement AskPlacement(platform::Machine& m, core::State& s) {
  Placement p;
  p.left = ui::NumberField(
      m, s, {.prompt = "Source Block Left", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  p.top = ui::NumberField(
      m, s, {.prompt = "Source Block Top", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  p.right = ui::NumberField(
      m, s, {.prompt = "Source Block Rite", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  p.bottom = ui::NumberField(
      m, s,
      {.prompt = "Source Block Bottom", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  p.destLeft = ui::NumberField(
      m, s, {.prompt = "Dest. Block Left", .high = 78, .deflt = s.settings.cursorX, .digits = 3});
  p.destTop = ui::NumberField(
      m, s, {.prompt = "Dest. Block Top", .high = 150, .deflt = s.settings.cursorY, .digits = 3});
  if (p.right < p.left) std::swap(p.left, p.right);
  if (p.bottom < p.top) std::swap(p.top, p.bottom);
  return p;
}

// Work page 1 holds the Canvas with its (0, 0) at the page's (0, 0): what was built
// there goes back onto the Canvas and page 1 is left cleared.
void BringBackFromPage1(platform::Machine& m, core::State& s) {
  m.GetBlock(0, 0, core::kCanvasWidth - 1, core::kCanvasHeight - 1, s.session.PictureBuffer);
  m.ClearScreen();
  m.SetScreenPages(core::kWorkingPage, core::kWorkingPage);
  m.PutBlock(kCanvasLeft, kCanvasTop, s.session.PictureBuffer, 0, PutMode::Replace);
}

// One-pixel columns of the mirror go into slots of 640 bytes, rows into slots of
// 60. PictureBuffer holds 62 column slots; the columns of a wider block go on in
// room of the mirror's own. The slots stay in the shared PictureBuffer: the next
// .ZUV save and BAKUP.ZUV write the bytes after the Canvas image as the buffer
// holds them.
constexpr size_t kColumnSlot = 640;
constexpr size_t kRowSlot = 60;
constexpr size_t kColumnSlotsInPictureBuffer =
    sizeof(core::State::Session::PictureBuffer) / kColumnSlot;
static_assert(kColumnSlotsInPictureBuffer + core::kBlockScratchBytes / kColumnSlot >=
                  core::kCanvasWidth,
              "every column of the Canvas has a slot");
static_assert(kRowSlot * core::kCanvasHeight <= sizeof(core::State::Session::PictureBuffer),
              "every row of the Canvas has a slot");

std::pair<std::span<uint8_t>, size_t> ColumnSlot(core::State& s, std::span<uint8_t> overflow,
                                                 size_t k) {
  if (k < kColumnSlotsInPictureBuffer) return {s.session.PictureBuffer, k * kColumnSlot};
  return {overflow, (k - kColumnSlotsInPictureBuffer) * kColumnSlot};
}

std::pair<std::span<uint8_t>, size_t> RowSlot(core::State& s, size_t k) {
  return {s.session.PictureBuffer, k * kRowSlot};
}

// The source cut into one-pixel columns (left-right) or rows (top-bottom), put back
// in reverse order over the Canvas as it was, with the mirrored block's top-left
// corner at the destination. The slots always hold the whole pieces, as the later
// saves write them; when the mirrored block runs past the Canvas, the pieces put
// are copies cut to the part that lands on it, so a low destination never puts a
// column beyond the work page.
void Mirror(platform::Machine& m, core::State& s, const Placement& p, bool leftRight) {
  const auto pieces = static_cast<size_t>(leftRight ? p.width() : p.height());
  const bool cut = leftRight ? p.keptHeight() < p.height() : p.keptWidth() < p.width();
  const size_t slotBytes = leftRight ? kColumnSlot : kRowSlot;
  std::vector<uint8_t> overflow(core::kBlockScratchBytes);
  std::vector<uint8_t> keptPieces(cut ? pieces * slotBytes : 0);
  auto slot = [&](size_t k) { return leftRight ? ColumnSlot(s, overflow, k) : RowSlot(s, k); };
  auto piece = [&](size_t k) {
    return cut ? std::pair<std::span<uint8_t>, size_t>{keptPieces, k * slotBytes} : slot(k);
  };
  for (size_t k = 0; k < pieces; ++k) {
    const float along = static_cast<float>(k);
    const float x1 = p.left + kCanvasLeft + (leftRight ? along : 0);
    const float y1 = p.top + kCanvasTop + (leftRight ? 0 : along);
    const float x2 = leftRight ? x1 : p.right + kCanvasLeft;
    const float y2 = leftRight ? p.bottom + kCanvasTop : y1;
    auto [table, offset] = slot(k);
    m.GetBlock(x1, y1, x2, y2, table, offset);
    if (cut) {
      m.GetBlock(x1, y1, leftRight ? x1 : x1 + p.keptWidth() - 1,
                 leftRight ? y1 + p.keptHeight() - 1 : y1, keptPieces, k * slotBytes);
    }
  }
  m.SetScreenPages(core::kScratchPage, core::kWorkingPage);
  m.PutBlock(0, 0, s.session.UndoImage, 0, PutMode::Replace);
  for (size_t k = 0; k < pieces; ++k) {
    const auto back = static_cast<float>(pieces - 1 - k);
    const float x = p.destLeft + (leftRight ? back : 0);
    const float y = p.destTop + (leftRight ? 0 : back);
    if (x >= core::kCanvasWidth || y >= core::kCanvasHeight) continue;
    auto [table, offset] = piece(k);
    m.PutBlock(x, y, table, offset, PutMode::Replace);
  }
}

}  // namespace

void BlockCopy(platform::Machine& m, core::State& s) {
  const int choice =
      ui::ChooseFrom(m, s, "Type of Copy", 15, {"True Copy", "Reverse Copy", "Blend Copy"});
  constexpr PutMode kModes[] = {PutMode::Replace, PutMode::Inverse, PutMode::Xor};
  if (choice < 1 || choice > 3) return;
  const PutMode mode = kModes[static_cast<size_t>(choice) - 1];
  const Placement p = AskPlacement(m, s);
  std::vector<uint8_t> block(core::kBlockScratchBytes);
  m.GetBlock(p.left + kCanvasLeft, p.top + kCanvasTop, p.left + kCanvasLeft + p.keptWidth() - 1,
             p.top + kCanvasTop + p.keptHeight() - 1, block);
  m.GetBlock(kCanvasLeft, kCanvasTop, core::kFrameRight, core::kCanvasBottom,
             s.session.PictureBuffer);
  m.SetScreenPages(core::kScratchPage, core::kWorkingPage);
  m.PutBlock(0, 0, s.session.PictureBuffer, 0, PutMode::Replace);
  m.PutBlock(p.destLeft, p.destTop, block, 0, mode);
  BringBackFromPage1(m, s);
}

void MirrorBlock(platform::Machine& m, core::State& s) {
  const int choice = ui::ChooseFrom(m, s, "Invert Menu", 19, {"Horizontaly", "Vertikly"});
  if (choice != 1 && choice != 2) return;
  const Placement p = AskPlacement(m, s);
  Mirror(m, s, p, choice == 1);
  BringBackFromPage1(m, s);
}

}  // namespace tools

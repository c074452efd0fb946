/*
 * Shows a row of labelled numbers and lets the cursor keys choose and change them. The values live
 * in the caller's span, so HandleKey's changes reach the caller directly. Left and Right only move
 * the selection; the colours follow at the next Refresh, while Up and Down reprint the changed
 * value at once.
 */
#include "tools/readout_row.h"

#include <string>

#include "core/layout.h"
#include "platform/keys.h"
#include "platform/number_text.h"

namespace tools {

namespace keys = platform::keys;

namespace {

constexpr int kRow = core::kPromptRow;
constexpr int kLastColumn = 40;
constexpr int kNormalColour = 7;
constexpr int kChosenColour = 15;

}  // namespace

// The ends are tested for equality, so the value must reach them in whole steps: from 0 to 150, Up
// from 150 gives 0 and Down from 0 gives 150.
float WrappedStep(float value, float bottom, float top, int direction) {
  if (direction > 0) return value == top ? bottom : value + 1;
  return value == bottom ? top : value - 1;
}

// n counts from 1 and indexes both spans, so every readout needs its own value.
void ReadoutRow::PrintOne(platform::Machine& m, int n, bool clearToNext) const {
  const Readout& r = readouts_[n - 1];
  std::string text(r.label);
  text += platform::NumberText(values_[n - 1] - r.offset);
  if (clearToNext) {
    // A value that lost digits (150 to 0, 8.99 to 0, a typed 1.234 to 1.24) must
    // not leave its old digits standing between it and the next readout. The last
    // readout's room runs to the end of the row, the last column included.
    const int next = n < static_cast<int>(readouts_.size()) ? readouts_[n].column : kLastColumn + 1;
    // A last readout at column 31 gets 41 - 31 = 10 characters, filling columns 31 to 40. Longer
    // text is not cut.
    const int width = next - r.column;
    if (static_cast<int>(text.size()) < width) text.resize(width, ' ');
  }
  m.PrintAt(kRow, r.column, text, false);
}

void ReadoutRow::PrintAll(platform::Machine& m) const {
  m.SetTextColor(kNormalColour);
  for (int n = 1; n <= static_cast<int>(readouts_.size()); ++n) PrintOne(m, n, false);
}

void ReadoutRow::Refresh(platform::Machine& m) const {
  for (int n = 1; n <= static_cast<int>(readouts_.size()); ++n) {
    m.SetTextColor(n == selected_ ? kChosenColour : kNormalColour);
    PrintOne(m, n, false);
  }
}

void ReadoutRow::HandleKey(platform::Machine& m, std::string_view key) {
  const int count = static_cast<int>(readouts_.size());
  if (key == keys::kLeft) {
    selected_ = selected_ == 1 ? count : selected_ - 1;
  } else if (key == keys::kRight) {
    selected_ = selected_ == count ? 1 : selected_ + 1;
  } else if (key == keys::kUp || key == keys::kDown) {
    const int direction = key == keys::kUp ? 1 : -1;
    const Readout& r = readouts_[selected_ - 1];
    float& value = values_[selected_ - 1];
    // A readout with its own step must keep its own range, as bottom and top are not passed to it.
    value = r.step ? r.step(value, direction) : WrappedStep(value, r.bottom, r.top, direction);
    m.SetTextColor(kChosenColour);
    PrintOne(m, selected_, true);
  }
}

void ReadoutRow::Erase(platform::Machine& m) {
  m.PrintAt(kRow, 1, std::string(kLastColumn, ' '), false);
}

}  // namespace tools

#include "ansi/ansi_writer.h"

#include <cstdio>
#include <memory>

#include "ansi/ansi_encoder.h"
#include "ansi/tags.h"
#include "core/layout.h"
#include "platform/number_text.h"

namespace ansi {

namespace {

using platform::RoundToInt;

constexpr int kGridRows = 152;

void ShowProgress(platform::Machine& m, float percentDone) {
  m.SetTextColor(15);
  m.PrintAt(core::kPromptRow, 1, ProgressText(percentDone), false);
}

void ReadBand(platform::Machine& m, core::ConversionGridTable& grid, float bandTop,
              float bandHeight, float& percentDone) {
  // One row more than the last line's top row, so the last line has its bottom.
  const float lastRow = bandTop + bandHeight + 1.0f;
  for (float r = bandTop; r <= lastRow; r += 1.0f) {
    const int gridRow = RoundToInt(r);
    for (int c = kFirstColumn; c <= kLastColumn; ++c) {
      const float colour = static_cast<float>(m.GetPixel(119 + c, r + 10));
      if (gridRow >= 0 && gridRow < kGridRows) grid[c][gridRow] = colour;
    }
    const int right = RandomBelow(7, m.RandomFraction()) + 9;
    m.SetPixel(202, r + 10, right);
    const int left = RandomBelow(7, m.RandomFraction()) + 9;
    m.SetPixel(116, r + 10, left);
    percentDone = 25.0f / bandHeight + percentDone;
    ShowProgress(m, percentDone);
  }
}

}  // namespace

std::string ProgressText(float percentDone) {
  char digits[48];
  std::snprintf(digits, sizeof digits, "%6.2f", static_cast<double>(percentDone));
  std::string text = digits;
  // A number too wide for its field is shown whole, marked with a leading "%".
  if (text.size() > 6) text = "%" + text;
  return text + "% Complete";
}

namespace {

// The program's output: a text file created through the machine. A file that
// could not be created has already been reported; writing to it would only
// report the same failure once per line.
class TextFileOutput : public AnsiOutput {
 public:
  TextFileOutput(platform::Machine& m, const std::string& fileName) : m_(m), fileName_(fileName) {}
  void Open() override { file_ = m_.CreateTextFile(fileName_); }
  void WriteLine(std::string_view line) override {
    if (file_ != 0) m_.WriteText(file_, line, true);
  }
  void Close() override {
    if (file_ != 0) m_.CloseFile(file_);
  }

 private:
  platform::Machine& m_;
  const std::string& fileName_;
  int file_ = 0;
};

}  // namespace

void AnsiWriter(platform::Machine& m, core::State& s, const std::string& fileName, float bandTop,
                float bandHeight) {
  TextFileOutput out(m, fileName);
  ConvertBand(m, s, bandTop, bandHeight, out);
}

void ConvertBand(platform::Machine& m, core::State& s, float bandTop, float bandHeight,
                 AnsiOutput& out, std::string_view autoTagName) {
  m.PrintAt(core::kClockRow, 1, std::string(23, ' '), false);

  float percentDone = 0;
  // The encoder reads only the rows and columns the band has just written.
  auto grid = std::make_unique<core::ConversionGridTable>();
  ReadBand(m, *grid, bandTop, bandHeight, percentDone);
  // The reading phase adds slightly more than a quarter; the writing starts there.
  percentDone = 25;

  out.Open();
  AnsiEncoder encoder(*grid, s.document.TextLayer, s.document.StippleFlags,
                      s.document.ColorSymbolMap, [&m] { return m.RandomFraction(); });
  std::string line;
  line.reserve(2048);
  const float lastTop = bandTop + bandHeight;
  for (float row = bandTop; row <= lastTop; row += 2.0f) {
    percentDone = 150.0f / bandHeight + percentDone;
    if (percentDone > 100) percentDone = 100;
    ShowProgress(m, percentDone);

    line.clear();
    encoder.EncodeLine(row, line);
    out.WriteLine(line);

    // Colours above 15 are drawn as 15: most of these ticks come out white.
    const int right = RandomBelow(17, m.RandomFraction()) + 9;
    m.SetPixel(204, row + 10, right);
    const int left = RandomBelow(17, m.RandomFraction()) + 9;
    m.SetPixel(114, row + 10, left);
  }

  m.FillBox(202, 10, 204, 162, 0);
  m.FillBox(112, 10, 116, 162, 0);
  TagAppender(m, s, out, autoTagName);
}

}  // namespace ansi

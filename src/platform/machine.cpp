// The machine's core: failure routing, screen modes and pages, text output on both
// screens, the keyboard and the clock. Graphics primitives live in graphics.cpp,
// files in files.cpp.
#include "platform/machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/fonts.h"
#include "platform/number_text.h"
#include "platform/signals.h"

namespace platform {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(hi, v));
}

}  // namespace

// The host is kept as a pointer and not owned, so it must outlive the machine.
Machine::Machine(Host& host) : host_(&host) {
  for (auto& page : textPages_) page.fill(TextCellAttr{});
}

// ---- failure routing -------------------------------------------------------------

void Machine::Fail(Failure failure) {
  // Without a handler, or when the handler itself causes a failure, the program ends by exception.
  // Otherwise Fail returns once the handler has, which is why callers follow it with their own
  // return.
  if (inHandler_ || !failureHandler_) throw ProgramEnd::Failed(std::string(FailureText(failure)));
  inHandler_ = true;
  try {
    failureHandler_(failure);
  } catch (...) {
    // The flag is cleared on this path too; left set, it would make the next failure bypass the
    // handler and end the program.
    inHandler_ = false;
    throw;
  }
  inHandler_ = false;
}

// ---- modes and pages ---------------------------------------------------------------

void Machine::SetScreenMode(ScreenMode mode) {
  if (mode == ScreenMode::Graphics && !host_->HasGraphics()) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  mode_ = mode;
  // Both sets of pages are cleared whichever mode is chosen, so nothing drawn earlier reappears
  // after a later switch.
  for (auto& page : pages_) page.fill(0);
  for (auto& page : textPages_) page.fill(TextCellAttr{});
  // Page numbers are checked against the count for the current mode, so one chosen in the old mode
  // may not exist in the new one. Page 0 is the common starting point.
  drawn_ = shown_ = 0;
  viewActive_ = false;
  vx1_ = vy1_ = 0;
  vx2_ = kWidth - 1;
  vy2_ = kHeight - 1;
  winFirst_ = 1;
  winLast_ = kTextRows;
  curRow_ = curCol_ = 1;
  cursorVisible_ = false;
  textFg_ = 15;
  textBg_ = 0;
  Spend(cost::kFill);
}

void Machine::SetScreenPages(double drawn, double shown) {
  int d = RoundToInt(drawn), s = RoundToInt(shown);
  int pages = mode_ == ScreenMode::Graphics ? kGraphicsPages : kTextPages;
  // Both numbers are checked before either is stored, so a failed call changes neither page.
  if (d < 0 || d >= pages || s < 0 || s >= pages) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  drawn_ = d;
  shown_ = s;
  Spend(cost::kSetting);
}

void Machine::ClearScreen() {
  if (mode_ == ScreenMode::Graphics) {
    // Clears the whole drawn page to colour 0, regardless of the viewport, the text window and the
    // text background. Text mode below does keep the background: with textBg_ 1 the blank
    // attribute is 0x17.
    pages_[drawn_].fill(0);
  } else {
    TextCellAttr blank{' ', static_cast<uint8_t>((textBg_ & 7) << 4 | 7)};
    textPages_[drawn_].fill(blank);
  }
  curRow_ = winFirst_;
  curCol_ = 1;
  Spend(cost::kFill);
}

// ---- text output -------------------------------------------------------------------

void Machine::SetTextColor(double foreground, std::optional<double> background) {
  // Text mode accepts foregrounds up to 31; DrawGlyph turns 16 and above into the attribute's top
  // bit. Backgrounds there stop at 7 because only three bits are left for them.
  int maxFg = mode_ == ScreenMode::Graphics ? 15 : 31;
  textFg_ = Clamp(RoundToInt(foreground), 0, maxFg);
  if (background) {
    int maxBg = mode_ == ScreenMode::Graphics ? 15 : 7;
    textBg_ = Clamp(RoundToInt(*background), 0, maxBg);
  }
  Spend(cost::kSetting);
}

void Machine::Locate(double row, double col) {
  MoveTextCursor(row, col);
}

// Positions count from 1 and may lie outside the text window. The result matters when a failure
// handler returns: PrintAt then skips its text instead of printing at the old position.
bool Machine::MoveTextCursor(double row, double col) {
  int r = RoundToInt(row), c = RoundToInt(col);
  if (r < 1 || r > kTextRows || c < 1 || c > cols()) {
    Fail(Failure::IllegalFunctionCall);
    return false;
  }
  curRow_ = r;
  curCol_ = c;
  return true;
}

void Machine::PrintAt(double row, double col, std::string_view text, bool lineEnd) {
  if (MoveTextCursor(row, col)) Print(text, lineEnd);
}

void Machine::Print(std::string_view text, bool lineEnd) {
  for (char ch : text) PutChar(static_cast<uint8_t>(ch));
  if (lineEnd) NewLine();
  Spend(cost::kChar * static_cast<int64_t>(text.size() + 1));
}

void Machine::PutChar(uint8_t ch) {
  // A character printed in the last column leaves the cursor one past it; the
  // line is only wrapped when another character follows, so a full-width line
  // printed with a line end takes one row, not two.
  if (curCol_ > cols()) NewLine();
  DrawGlyph(curRow_, curCol_, ch);
  ++curCol_;
}

void Machine::NewLine() {
  curCol_ = 1;
  // Only a cursor exactly on the window's last row scrolls. Below the window it moves down freely
  // until the bottom screen row and then stays there, so further lines overwrite that row.
  if (curRow_ == winLast_) {
    ScrollWindow();
  } else if (curRow_ < kTextRows) {
    ++curRow_;
  }
}

void Machine::ScrollWindow() {
  if (mode_ == ScreenMode::Graphics) {
    GraphicsPage& page = pages_[drawn_];
    // For a window of rows 3 to 10, top is 16 and bottom 80: pixel rows 24 to 79 move to 16 to 71,
    // and 72 to 79 take the background. The forward copy is sound with overlap because the target
    // starts before the source. A one-row window copies nothing and is just blanked.
    int top = (winFirst_ - 1) * 8, bottom = winLast_ * 8;  // pixel rows [top, bottom)
    std::copy(page.begin() + (top + 8) * kWidth, page.begin() + bottom * kWidth,
              page.begin() + top * kWidth);
    std::fill(page.begin() + (bottom - 8) * kWidth, page.begin() + bottom * kWidth,
              static_cast<uint8_t>(textBg_));
  } else {
    TextPage& page = textPages_[drawn_];
    for (int r = winFirst_; r < winLast_; ++r) {
      std::copy_n(page.begin() + r * kTextCols, kTextCols, page.begin() + (r - 1) * kTextCols);
    }
    TextCellAttr blank{' ', static_cast<uint8_t>((textBg_ & 7) << 4 | 7)};
    std::fill_n(page.begin() + (winLast_ - 1) * kTextCols, kTextCols, blank);
  }
}

void Machine::DrawGlyph(int row, int col, uint8_t ch) {
  if (mode_ == ScreenMode::Graphics) {
    // Each glyph row expands to eight pixel bytes at once through a mask table.
    static const std::array<uint64_t, 256> kExpand = [] {
      std::array<uint64_t, 256> t{};
      for (int bits = 0; bits < 256; ++bits) {
        for (int x = 0; x < 8; ++x) {
          // Bit 7, the leftmost pixel, goes to the lowest byte, which a little-endian machine
          // stores first. 0x81 becomes 0xFF000000000000FF, lighting the first and last pixel.
          if (bits & (0x80 >> x)) t[bits] |= uint64_t{0xFF} << (8 * x);
        }
      }
      return t;
    }();
    GraphicsPage& page = pages_[drawn_];
    const uint8_t* glyph = fonts::kFont8x8[ch];
    // The multiplication repeats the colour in all eight bytes: 5 becomes 0x0505050505050505. The
    // mask then picks foreground or background for each byte, so a glyph always overwrites its
    // full cell.
    uint64_t fg = uint64_t{0x0101010101010101} * static_cast<uint8_t>(textFg_);
    uint64_t bg = uint64_t{0x0101010101010101} * static_cast<uint8_t>(textBg_);
    for (int y = 0; y < 8; ++y) {
      uint64_t mask = kExpand[glyph[y]];
      uint64_t pixels = (fg & mask) | (bg & ~mask);
      std::memcpy(&page[((row - 1) * 8 + y) * kWidth + (col - 1) * 8], &pixels, 8);
    }
    return;
  }
  // Foreground 30 on background 1 gives 14, 0x10 and 0x80, together 0x9E.
  uint8_t attr =
      static_cast<uint8_t>((textFg_ & 15) | ((textBg_ & 7) << 4) | (textFg_ >= 16 ? 0x80 : 0));
  textPages_[drawn_][(row - 1) * kTextCols + (col - 1)] = TextCellAttr{ch, attr};
}

void Machine::SetTextWindow(double first, double last) {
  int f = RoundToInt(first), l = RoundToInt(last);
  if (f < 1 || l > kTextRows || f > l) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  winFirst_ = f;
  winLast_ = l;
  curRow_ = f;
  curCol_ = 1;
}

int Machine::ReadScreenChar(double row, double col) const {
  int r = RoundToInt(row), c = RoundToInt(col);
  // A position off the screen yields 0 rather than a failure. The cell comes from the drawn page,
  // which need not be the one shown.
  if (r < 1 || r > kTextRows || c < 1 || c > kTextCols) return 0;
  return textPages_[drawn_][(r - 1) * kTextCols + (c - 1)].ch;
}

int Machine::ReadScreenAttr(double row, double col) const {
  int r = RoundToInt(row), c = RoundToInt(col);
  if (r < 1 || r > kTextRows || c < 1 || c > kTextCols) return 0;
  return textPages_[drawn_][(r - 1) * kTextCols + (c - 1)].attr;
}

void Machine::CopyTextPage(double from, double to) {
  int f = RoundToInt(from), t = RoundToInt(to);
  if (f < 0 || f >= kTextPages || t < 0 || t >= kTextPages) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  textPages_[t] = textPages_[f];
  Spend(cost::kFill);
}

void Machine::ShowTextCursor(double row, double col) {
  cursorVisible_ = true;
  // Out-of-range positions are clamped, not refused. This position is separate from curRow_ and
  // curCol_, so printing does not move it.
  cursorShowRow_ = Clamp(RoundToInt(row), 1, kTextRows);
  cursorShowCol_ = Clamp(RoundToInt(col), 1, kTextCols);
}

std::string Machine::TextScreenAsUtf8() const {
  // Reads the shown page, not the drawn one. Trailing spaces and trailing empty lines are dropped,
  // while empty lines between text stay, so row numbers still match the screen.
  const TextPage& page = textPages_[shown_];
  std::vector<std::string> lines;
  for (int r = 0; r < kTextRows; ++r) {
    std::string line;
    for (int c = 0; c < kTextCols; ++c)
      AppendUtf8(line, kCp437ToUnicode[page[r * kTextCols + c].ch]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// ---- keyboard ----------------------------------------------------------------------

std::string Machine::PollKey() {
  // A request to end from outside ends the program here, as closing the window does.
  if (EndSignalled()) throw ProgramEnd::Closed();
  // The host runs before the queue is read, so a key it delivers now is returned by this same
  // poll. An empty result means no key is waiting.
  host_->OnPoll(*this);
  std::string key;
  if (!keys_.empty()) {
    key = std::move(keys_.front());
    keys_.pop_front();
    if (key.size() == 2 && key[0] == '\0' && key[1] >= ';' && key[1] <= 'D') {
      // Scan codes ';' to 'D' map to keys 1 to 10. A key without text, or with empty text, is
      // returned as its two bytes.
      auto it = functionKeys_.find(key[1] - ';' + 1);
      if (it != functionKeys_.end() && !it->second.empty()) {
        // An assigned function key types its text, one character per poll.
        const std::string& text = it->second;
        // Pushed from the back so the text comes out in order: for "RUN", N and then U go to the
        // front and R is returned now. The rest precedes keys already waiting.
        for (size_t i = text.size(); i-- > 1;) keys_.push_front(std::string(1, text[i]));
        key = std::string(1, text[0]);
      }
    }
  }
  Spend(cost::kPoll);
  return key;
}

void Machine::WaitSecondsOrKey(double seconds) {
  // Only a key that arrives during the wait ends it early; it stays pending.
  int64_t end = clock_.micros() + static_cast<int64_t>(std::max(0.0, seconds) * kMicrosPerSecond);
  // Comparing with this count lets keys that were already waiting pass without ending the wait.
  size_t before = keys_.size();
  while (true) {
    if (EndSignalled()) throw ProgramEnd::Closed();
    host_->OnPoll(*this);
    // Tested after the host has run, so even a zero or negative time polls once.
    if (keys_.size() > before || clock_.micros() >= end) return;
    Spend(cost::kPoll);
  }
}

std::string Machine::ReadLine(std::string_view prompt, bool questionMark) {
  Print(prompt, false);
  if (questionMark) Print("? ", false);
  std::string line;
  constexpr size_t kMaxLine = 255;
  while (true) {
    std::string key = PollKey();
    // Waiting costs no extra step here: PollKey itself spends time on each pass, and it throws
    // when an end is requested.
    if (key.empty()) continue;
    if (key == "\r") {
      NewLine();
      return line;
    }
    if (key == "\b") {
      if (line.empty()) continue;
      line.pop_back();
      // Steps back one column, or from column 1 to the end of the row above when the input had
      // wrapped. The blank is drawn with DrawGlyph because PutChar would advance the cursor again.
      if (curCol_ > 1) {
        --curCol_;
      } else if (curRow_ > winFirst_) {
        --curRow_;
        curCol_ = cols();
      }
      DrawGlyph(curRow_, std::min(curCol_, cols()), ' ');
      continue;
    }
    // Drops two-byte extended keys, control codes and anything beyond 255 characters. The cast
    // keeps codes 128 to 255 usable; as signed characters they would be negative and count as
    // below 32.
    if (key.size() != 1 || static_cast<uint8_t>(key[0]) < 32 || line.size() >= kMaxLine) continue;
    line += key;
    Print(key, false);
  }
}

void Machine::AssignFunctionKey(int n, std::string text) {
  // The same ten keys that PollKey recognises. Assigning an empty text makes the key report itself
  // again.
  if (n < 1 || n > 10) {
    Fail(Failure::IllegalFunctionCall);
    return;
  }
  functionKeys_[n] = std::move(text);
}

// ---- clock ---------------------------------------------------------------------------

void Machine::Spend(int64_t micros) {
  // Time advances by the cost of each operation, and the screen is presented when the clock says
  // so. A loop that neither spends nor polls would freeze both.
  if (clock_.Advance(micros)) host_->Present(*this);
}

namespace {

double DaySeconds(const Host& host, double startSeconds, int64_t micros) {
  // A wall time from the host takes precedence. Otherwise the start time plus the elapsed time
  // wraps at midnight: a start at 86399 and two seconds more give 1.
  if (auto wall = host.WallSecondsSinceMidnight()) return *wall;
  double s = startSeconds + static_cast<double>(micros) / kMicrosPerSecond;
  return std::fmod(s, static_cast<double>(kSecondsPerDay));
}

}  // namespace

std::string Machine::TimeOfDay() {
  auto total = static_cast<int64_t>(std::floor(DaySeconds(*host_, startSeconds_, clock_.micros())));
  // Asked for on every pass of every waiting loop: the digits are put down by hand.
  const int parts[3] = {static_cast<int>(total / 3600 % 24), static_cast<int>(total / 60 % 60),
                        static_cast<int>(total % 60)};
  // The colons are already in place, so only positions 0, 3 and 6 and their neighbours are
  // written. 45296 seconds gives 12, 34 and 56, hence 12:34:56.
  std::string text = "00:00:00";
  for (int i = 0; i < 3; ++i) {
    text[3 * i] = static_cast<char>('0' + parts[i] / 10);
    text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  Spend(cost::kTimeOfDay);
  return text;
}

float Machine::SecondsSinceMidnight() {
  double s = DaySeconds(*host_, startSeconds_, clock_.micros());
  // Rounded down to a whole tick, so readings within one tick are equal and the value rises in
  // steps.
  double ticks = std::floor(s * kTicksPerSecond);
  Spend(cost::kSeconds);
  return static_cast<float>(ticks / kTicksPerSecond);
}

}  // namespace platform

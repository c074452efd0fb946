#include "platform/terminal.h"

#include <vterm.h>

#include <algorithm>

#include "formats/ansi_codes.h"
#include "platform/colour_measure.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/render.h"

namespace platform {

namespace {

// The terminal's colours 0..7 are black, red, green, yellow, blue, magenta, cyan,
// white; the PC's are black, blue, green, cyan, red, magenta, brown, grey.
constexpr const int (&kAnsiToPc)[8] = formats::ansi_codes::kColourDigit;

int PcColour(const VTermScreen* screen, VTermColor colour, int fallback) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    int idx = colour.indexed.idx;
    return kAnsiToPc[idx & 7] | (idx & 8);
  }
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return colour::NearestPaletteColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// A cell's colours as the text screen's attribute byte: foreground 0..15, a
// background of 0..7 only (bright backgrounds show as their dim form), bit 7 blink.
uint8_t CellAttr(const VTermScreen* screen, const VTermScreenCell& cell, bool reverseVideo) {
  int fg = PcColour(screen, cell.fg, 7);
  int bg = PcColour(screen, cell.bg, 0);
  // Bold brightens the eight dark colours, as on the PC's text screen.
  if (cell.attrs.bold && fg < 8) fg += 8;
  if (cell.attrs.reverse != reverseVideo) std::swap(fg, bg);
  return static_cast<uint8_t>(fg | (bg & 7) << 4 | (cell.attrs.blink ? 0x80 : 0));
}

constexpr int kControlArgumentsKept = 16;

struct ExtendedKey {
  char scan;
  VTermKey key;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {'H', VTERM_KEY_UP},     {'P', VTERM_KEY_DOWN},     {'K', VTERM_KEY_LEFT},
    {'M', VTERM_KEY_RIGHT},  {'G', VTERM_KEY_HOME},     {'O', VTERM_KEY_END},
    {'I', VTERM_KEY_PAGEUP}, {'Q', VTERM_KEY_PAGEDOWN}, {'R', VTERM_KEY_INS},
    {'S', VTERM_KEY_DEL},
};

}  // namespace

struct TerminalCallbacks {
  static int Damage(VTermRect, void* user) {
    static_cast<Terminal*>(user)->changed_ = true;
    return 1;
  }
  static int MoveCursor(VTermPos, VTermPos, int, void* user) {
    static_cast<Terminal*>(user)->changed_ = true;
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* t = static_cast<Terminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_REVERSE) t->reverseVideo_ = value->boolean;
    t->changed_ = true;
    return 1;
  }
  static void Output(const char* bytes, size_t length, void* user) {
    static_cast<Terminal*>(user)->output_.append(bytes, length);
  }
};

namespace {

const VTermScreenCallbacks kScreenCallbacks = {
    .damage = TerminalCallbacks::Damage,
    .moverect = nullptr,
    .movecursor = TerminalCallbacks::MoveCursor,
    .settermprop = TerminalCallbacks::SetTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

Terminal::Terminal() {
  vt_ = vterm_new(kTextRows, kTextCols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, TerminalCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Full-screen programs (pagers, editors) get a screen of their own and give
  // the shell's back when they end.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // A repeat of the previous character (CSI n b) before any character has been
  // printed never ends in libvterm: give it one, a blank, and go home again.
  Feed(" \x1b[H");
  changed_ = true;
}

Terminal::~Terminal() {
  vterm_free(vt_);
}

void Terminal::Seed(const TextPage& page, int row, int col) {
  std::string bytes = "\x1b[H";
  int lastAttr = -1;
  for (const TextCellAttr& cell : page) {
    if (cell.attr != lastAttr) {
      lastAttr = cell.attr;
      int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
      bytes += "\x1b[0;38;5;" + std::to_string(kAnsiToPc[fg & 7] | (fg & 8)) + ";48;5;" +
               std::to_string(kAnsiToPc[bg]) + (cell.attr & 0x80 ? ";5m" : "m");
    }
    AppendUtf8(bytes, kCp437ToUnicode[cell.ch]);
  }
  bytes += "\x1b[0m\x1b[" + std::to_string(std::clamp(row, 1, kTextRows)) + ";" +
           std::to_string(std::clamp(col, 1, kTextCols)) + "H";
  Feed(bytes);
}

std::string Terminal::WholeUtf8(std::string_view bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size() + heldUtf8_.size() + 3);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (!heldUtf8_.empty()) {
      const auto lead = static_cast<uint8_t>(heldUtf8_[0]);
      // The second byte's range rules out overlong forms, surrogates and code
      // points past U+10FFFF.
      uint8_t low = 0x80, high = 0xBF;
      if (heldUtf8_.size() == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
      }
      if (b >= low && b <= high) {
        heldUtf8_ += c;
        const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (heldUtf8_.size() == length) {
          const bool c1 = lead == 0xC2 && static_cast<uint8_t>(heldUtf8_[1]) < 0xA0;
          if (!c1) out += heldUtf8_;
          heldUtf8_.clear();
        }
        continue;
      }
      out += kReplacement;
      heldUtf8_.clear();
    }
    if (b < 0x80) {
      out += c;
    } else if (b >= 0xC2 && b <= 0xF4) {
      heldUtf8_ = c;
    } else {
      out += kReplacement;
    }
  }
  return out;
}

void Terminal::Feed(std::string_view bytes) {
  // libvterm keeps the arguments of a control sequence (ESC [ ... final) in a
  // fixed table of 16 and writes past it when a sequence has more: arguments
  // beyond the 16th are dropped here before it sees them. As in libvterm, control
  // codes and other bytes inside a sequence leave it open.
  //
  // libvterm's UTF-8 decoder keeps a character it has begun across control codes
  // and plain letters, so a stray continuation byte long after can finish it as
  // a C1 control (U+0080..U+009F), to which it gives a width of -1: each steps the
  // cursor one column left, past column 0, and a tab stop set there writes in
  // front of its table. So only whole, well-formed UTF-8 goes on: C1 controls are
  // dropped (a terminal shows nothing for them) and a broken character becomes
  // U+FFFD, as the decoder would show it.
  const std::string text = WholeUtf8(bytes);
  std::string passed;
  passed.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    if (b == 0x1B) {
      sequence_ = Sequence::Escape;
    } else if (b == 0x18 || b == 0x1A) {  // CAN and SUB cancel a sequence
      sequence_ = Sequence::None;
    } else if (sequence_ == Sequence::Escape && b >= 0x30 && b <= 0x7E) {
      sequence_ = b == '[' ? Sequence::ControlArguments : Sequence::None;
      arguments_ = 1;
    } else if (sequence_ == Sequence::ControlArguments && (b == ';' || b == ':')) {
      if (++arguments_ > kControlArgumentsKept) continue;
    } else if (sequence_ == Sequence::ControlArguments && b >= 0x40 && b <= 0x7E) {
      sequence_ = Sequence::None;
    }
    passed += c;
  }
  if (!passed.empty()) vterm_input_write(vt_, passed.data(), passed.size());
}

void Terminal::TypeKey(std::string_view key) {
  if (key.size() == 2 && key[0] == '\0') {
    char scan = key[1];
    for (const ExtendedKey& k : kExtendedKeys) {
      if (k.scan == scan) return vterm_keyboard_key(vt_, k.key, VTERM_MOD_NONE);
    }
    if (scan >= ';' && scan <= 'D') {
      return vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - ';' + 1)),
                                VTERM_MOD_NONE);
    }
    if (scan >= 'h' && scan <= 'q') {
      return vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - 'h' + 1)),
                                VTERM_MOD_ALT);
    }
    if (auto letter = keys::AltLetterOf(key)) {
      return vterm_keyboard_unichar(vt_, static_cast<uint32_t>(*letter), VTERM_MOD_ALT);
    }
    return;
  }
  if (key.size() != 1) return;
  if (key == keys::kEnter) return vterm_keyboard_key(vt_, VTERM_KEY_ENTER, VTERM_MOD_NONE);
  if (key == keys::kTab) return vterm_keyboard_key(vt_, VTERM_KEY_TAB, VTERM_MOD_NONE);
  if (key == keys::kBackspace) return vterm_keyboard_key(vt_, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE);
  if (key == keys::kEsc) return vterm_keyboard_key(vt_, VTERM_KEY_ESCAPE, VTERM_MOD_NONE);
  auto byte = static_cast<uint8_t>(key[0]);
  if (byte < 32 || byte == 127) {
    // Ctrl-letters and the other control codes go to the shell as they are:
    // Ctrl-C interrupts, Ctrl-D ends input.
    output_ += static_cast<char>(byte);
    return;
  }
  vterm_keyboard_unichar(vt_, static_cast<uint32_t>(kCp437ToUnicode[byte]), VTERM_MOD_NONE);
}

std::string Terminal::TakeOutput() {
  std::string out;
  out.swap(output_);
  return out;
}

void Terminal::DrawInto(TextPage& page) {
  VTermScreenCell cell;
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      uint32_t ch = cell.chars[0];
      // The right half of a wide character is blank; its left half already
      // stands for it.
      bool blank = ch == 0 || ch == UINT32_MAX;
      page[row * kTextCols + col] = TextCellAttr{
          blank ? static_cast<uint8_t>(' ') : Cp437Shown(ch),
          CellAttr(screen_, cell, reverseVideo_),
      };
    }
  }
  changed_ = false;
}

Terminal::Cursor Terminal::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return Cursor{std::clamp(pos.row + 1, 1, kTextRows), std::clamp(pos.col + 1, 1, kTextCols),
                cursorVisible_};
}

}  // namespace platform

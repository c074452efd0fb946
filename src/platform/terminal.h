// The terminal the shell runs in: an emulator (libvterm) of the size of the 80 x 25
// text screen. What the shell prints goes in as bytes and comes out as text-page
// cells in code page 437 with the text screen's attributes; the keys of the
// emulated keyboard go in as key texts and come out as the bytes a terminal sends.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

struct VTerm;
struct VTermScreen;

namespace platform {

class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Starts from what `page` shows, the cursor at (row, col), both from 1, so the
  // shell goes on below whatever was printed before it.
  void Seed(const TextPage& page, int row, int col);

  // What the shell printed; any bytes at all.
  void Feed(std::string_view bytes);

  // A key of the emulated keyboard; keys no terminal has send nothing.
  void TypeKey(std::string_view key);

  // The bytes the terminal sends to the shell since the last call: the keys, and
  // the answers to the shell's queries (cursor position, device attributes).
  std::string TakeOutput();

  // True when the screen changed since the last DrawInto.
  bool changed() const { return changed_; }
  void DrawInto(TextPage& page);

  struct Cursor {
    int row = 1, col = 1;  // from 1
    bool visible = true;
  };
  Cursor cursor() const;

 private:
  // Where the guard in front of libvterm stands in an escape sequence.
  enum class Sequence { None, Escape, ControlArguments };
  Sequence sequence_ = Sequence::None;
  int arguments_ = 0;
  // The bytes of a UTF-8 character the last read cut short, held back until the
  // rest comes.
  std::string heldUtf8_;
  std::string WholeUtf8(std::string_view bytes);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  bool changed_ = true;
  bool cursorVisible_ = true;
  bool reverseVideo_ = false;

  friend struct TerminalCallbacks;
};

}  // namespace platform

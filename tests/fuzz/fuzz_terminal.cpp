// Whatever a shell prints reaches the terminal emulator: no byte sequence may
// crash or hang it, and the screen it draws always holds text-screen cells.
#include <cstdint>
#include <string_view>

#include "platform/keys.h"
#include "platform/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Terminal terminal;
  platform::TextPage page{};
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // In pieces, as reads from the terminal split it, with the screen drawn and a
  // key typed between them.
  for (size_t at = 0; at < bytes.size(); at += 61) {
    terminal.Feed(bytes.substr(at, 61));
    terminal.DrawInto(page);
    terminal.TypeKey(platform::keys::kUp);
    terminal.TakeOutput();
  }
  platform::Terminal::Cursor c = terminal.cursor();
  if (c.row < 1 || c.row > platform::kTextRows || c.col < 1 || c.col > platform::kTextCols) {
    __builtin_trap();
  }
  return 0;
}

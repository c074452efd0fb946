#include "frontend/batch/show.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "core/state.h"
#include "frontend/batch/ansi_reader.h"
#include "frontend/batch/arguments.h"
#include "frontend/batch/convert.h"
#include "frontend/batch/file_kinds.h"
#include "frontend/batch/open.h"
#include "frontend/batch/picture_files.h"
#include "frontend/batch/utf8_art.h"

namespace frontend::batch {

namespace fs = std::filesystem;

namespace {

constexpr size_t kAnsiLimit = 2 << 20;
constexpr int kCanvasRows = 150;

enum class Kind { Picture, TextLayer, Ansi };

Kind KindOf(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (extension == ".ZUV") return Kind::Picture;
  if (extension == ".ZTX") return Kind::TextLayer;
  return Kind::Ansi;
}

// The terminal's columns: $COLUMNS, else the width of the terminal standard
// output is; nothing when neither says (a pipe or a file takes the art as is).
std::optional<int> TerminalColumns() {
  if (const char* columns = std::getenv("COLUMNS"); columns && *columns) {
    try {
      return ParseNumber(columns, 1, 100000, "COLUMNS");
    } catch (const UsageError&) {
      // A $COLUMNS that is no number says nothing; the terminal may.
    }
  }
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return std::nullopt;
}

// What the file shows: its Canvas and text layer, as a conversion would write
// them without tag lines.
std::string ShownArt(const Arguments& args, const fs::path& input) {
  auto s = std::make_unique<core::State>();  // the start values
  s->document.builtInTagOn = false;
  s->document.autoTagState = core::AutoTagState::Off;  // no AutoTag
  Canvas canvas;
  const Kind kind = KindOf(input);
  if (kind != Kind::Picture && (args.Has("--text") || args.Has("--no-text"))) {
    throw UsageError("--text and --no-text go with a .ZUV picture");
  }
  if (kind == Kind::Picture) {
    canvas = ReadPicture(input);
    if (const std::optional<fs::path> text = TakenTextLayer(args, input, "show"))
      ReadTextLayer(*text, s->document.TextLayer);
  } else if (kind == Kind::TextLayer) {
    ReadTextLayer(input, s->document.TextLayer);
    const fs::path beside = WithExtension(input, ".ZUV");
    std::error_code ec;
    if (beside != input && fs::exists(beside, ec)) {
      std::cerr << "zuvenator show: taking the picture " << Shown(beside)
                << " beside the text layer\n";
      canvas = ReadPicture(beside);
    }
  } else {
    const std::vector<uint8_t> bytes = ReadInput(input, kAnsiLimit, Wanted::Ansi);
    RefuseOtherKind(bytes, Shown(input), Wanted::Ansi);
    const ArtReading reading = ReadAnsiArt(bytes);
    RefuseGraphicsOnly(reading, Shown(input));
    canvas = reading.canvas;
    s->document.TextLayer = *reading.layer;
    if (reading.cellsLeftOut > 0) {
      std::cerr << "zuvenator show: " << reading.cellsLeftOut
                << " cells outside the Canvas or the text layer are not shown\n";
    }
  }
  return ConvertCanvas(canvas, *s, 0, kCanvasRows, 0.0f, fs::current_path(), "");
}

}  // namespace

int Show(const std::vector<std::string>& words) {
  const Arguments args(words, {"--text"}, {"--no-text"});
  args.Exclusive("--text", "--no-text");
  std::string art = Cp437ArtToUtf8(ShownArt(args, args.input()));

  // A terminal's lines end with a line feed; the last one ends with the reset.
  std::string lines;
  lines.reserve(art.size());
  for (size_t i = 0; i < art.size(); ++i) {
    if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') continue;
    lines += art[i];
  }
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();

  if (const std::optional<int> columns = TerminalColumns()) {
    const int widest = WidestLine(lines);
    if (widest > *columns) {
      std::cerr << "zuvenator show: the art is " << widest << " columns wide, the terminal "
                << *columns << ": cut at column " << *columns << "\n";
      lines = CutLines(lines, *columns);
    }
  }
  std::cout << lines << "\x1b[0m\n" << std::flush;
  if (!std::cout) throw BatchError("cannot write to standard output");
  return 0;
}

}  // namespace frontend::batch

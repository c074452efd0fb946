/*
 * Reads ANSI art into a Canvas and a text layer and writes them as two files. Names are settled
 * and checked first, then the bytes are parsed, and the results are staged together and committed
 * once. What the reading had to drop or approximate is reported afterwards on stderr and doesn't
 * change the exit status.
 */
#include "frontend/batch/open.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/file_kinds.h"
#include "frontend/batch/outputs.h"
#include "frontend/batch/picture_files.h"

namespace frontend::batch {

namespace {

constexpr size_t kAnsiLimit = 2 << 20;

}  // namespace

void RefuseForeign(std::span<const uint8_t> bytes, const std::string& file) {
  RefuseOtherKind(bytes, file, Wanted::Ansi);
}

// Both counts matter: a reading with no lines and no control strings, as from an empty file, is
// not refused here.
void RefuseGraphicsOnly(const ArtReading& reading, const std::string& file) {
  if (reading.lines > 0 || reading.controlStrings == 0) return;
  throw BatchError(file +
                   " holds a terminal's graphics (a sixel, kitty or iTerm picture), no "
                   "characters: there is no art to read (chafa -f symbols draws pictures in "
                   "characters)");
}

int Open(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o", "--text"}, {"--cp437", "--utf8", "--force"});
  args.Exclusive("--cp437", "--utf8");
  // Exclusive has already dealt with both flags being given, so the order of these tests decides
  // nothing.
  const ArtEncoding encoding = args.Has("--cp437")  ? ArtEncoding::Cp437
                               : args.Has("--utf8") ? ArtEncoding::Utf8
                                                    : ArtEncoding::Guess;
  const std::filesystem::path input = args.input();
  const std::optional<std::string> named = args.Value("-o");
  const std::optional<std::string> namedText = args.Value("--text");
  const std::filesystem::path picture = named.value_or(WithExtension(input, ".ZUV").string());
  // The text layer's name is made from the picture's, and a stream has none.
  if (IsStandardStream(picture) && !namedText) {
    throw UsageError(
        "with -o - the picture goes to standard output: name the text layer with "
        "--text FILE");
  }
  // Made from the picture's name, not the input's: -o out/b.ZUV puts the text layer at out/b.ZTX.
  const std::filesystem::path text = namedText.value_or(WithExtension(picture, ".ZTX").string());

  const std::vector<uint8_t> bytes = ReadInput(input, kAnsiLimit, Wanted::Ansi);
  RefuseForeign(bytes, Shown(input));
  const std::filesystem::path inputs[] = {input};
  // The text layer counts as named when either option is given, since a name derived from -o
  // follows the user's choice; only with neither does an existing file need --force.
  const OutputName outputs[] = {{picture, "the picture", "-o", named.has_value()},
                                {text, "the text layer", "--text", named || namedText}};
  CheckOutputs(inputs, outputs, args.Has("--force"));
  const ArtReading reading = ReadAnsiArt(bytes, encoding);
  RefuseGraphicsOnly(reading, Shown(input));
  ThrowIfAskedToEnd();
  // Both files, or neither: a picture without its text layer is half the art.
  Outputs files;
  // Staging leaves the targets untouched, so if the second Stage throws, the destructor of `files`
  // removes the first temporary file.
  files.Stage(picture, PictureFileBytes(reading.canvas));
  files.Stage(text, TextLayerFileBytes(*reading.layer));
  files.Commit();
  // Notices come after Commit, so they appear only once the outputs are in place, and go to stderr
  // because stdout may carry the picture.
  if (reading.cellsLeftOut > 0) {
    std::fprintf(stderr,
                 "zuvenator open: %d cells outside the Canvas or the text layer were left out\n",
                 reading.cellsLeftOut);
  }
  if (reading.charactersWithoutForm > 0) {
    std::fprintf(stderr,
                 "zuvenator open: %d characters with no code page 437 form were drawn as the "
                 "nearest block or a blank\n",
                 reading.charactersWithoutForm);
  }
  return 0;
}

}  // namespace frontend::batch

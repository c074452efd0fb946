/*
 * Turns one image file into a .ZUV picture in a single pass: arguments, output check, decoding,
 * conversion to a Canvas, writing. The output is checked before decoding, so a refused name costs
 * no conversion. Failures leave as exceptions; 0 is the sole return value.
 */
#include "frontend/batch/import.h"

#include <filesystem>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/file_kinds.h"
#include "frontend/batch/outputs.h"

namespace frontend::batch {

namespace {

// 64 << 20 is 67,108,864 bytes, the size limit handed to ReadInput.
constexpr size_t kImageFileLimit = 64 << 20;

}  // namespace

bool LooksLikeImage(std::span<const uint8_t> bytes) {
  return KindOf(bytes) == Wanted::Image || !OtherImageKind(bytes).empty();
}

int Import(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o", "--dither", "--fit"}, {"--force"});
  const std::filesystem::path input = args.input();
  const std::optional<std::string> named = args.Value("-o");
  const std::filesystem::path output = named.value_or(WithExtension(input, ".ZUV").string());
  const std::string dither = args.Choice("--dither", {"floyd", "ordered", "none"});
  const std::string fit = args.Choice("--fit", {"contain", "cover", "stretch"});

  const std::vector<uint8_t> bytes = ReadInput(input, kImageFileLimit, Wanted::Image);
  const std::filesystem::path inputs[] = {input};
  const OutputName outputs[] = {{output, "the picture", "-o", named.has_value()}};
  CheckOutputs(inputs, outputs, args.Has("--force"));
  RgbaImage image;
  try {
    // If RefuseOtherKind doesn't throw a more fitting refusal, the bare throw below passes on the
    // decoder's own error.
    image = DecodeImage(bytes, Shown(input));
  } catch (const BatchError&) {
    // What no decoder takes may well be a file of ours or ANSI art.
    RefuseOtherKind(bytes, Shown(input), Wanted::Image);
    throw;
  }
  ThrowIfAskedToEnd();
  // Contain and Floyd are the fallbacks here: a word added to the Choice lists without a branch
  // would silently become one of them.
  const Canvas canvas = CanvasFromImage(image,
                                        fit == "cover"     ? Fit::Cover
                                        : fit == "stretch" ? Fit::Stretch
                                                           : Fit::Contain,
                                        dither == "ordered" ? Dither::Ordered
                                        : dither == "none"  ? Dither::None
                                                            : Dither::Floyd);
  // The dithering passes don't look for a request to end, so one made meanwhile is caught here,
  // before anything is written.
  ThrowIfAskedToEnd();
  WriteOutput(output, PictureFileBytes(canvas));
  return 0;
}

}  // namespace frontend::batch

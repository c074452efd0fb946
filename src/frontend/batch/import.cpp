#include "frontend/batch/import.h"

#include <filesystem>

#include "frontend/batch/arguments.h"

namespace frontend::batch {

namespace {

constexpr size_t kImageFileLimit = 64 << 20;

}  // namespace

int Import(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o", "--dither", "--fit"}, {});
  const std::filesystem::path input = args.input();
  const std::filesystem::path output =
      args.Value("-o").value_or(WithExtension(input, ".ZUV").string());
  const std::string dither = args.Choice("--dither", {"floyd", "ordered", "none"});
  const std::string fit = args.Choice("--fit", {"contain", "cover", "stretch"});

  const RgbaImage image = DecodeImage(ReadInput(input, kImageFileLimit), Shown(input));
  const Canvas canvas = CanvasFromImage(image,
                                        fit == "cover"     ? Fit::Cover
                                        : fit == "stretch" ? Fit::Stretch
                                                           : Fit::Contain,
                                        dither == "ordered" ? Dither::Ordered
                                        : dither == "none"  ? Dither::None
                                                            : Dither::Floyd);
  WriteOutput(output, PictureFileBytes(canvas));
  return 0;
}

}  // namespace frontend::batch

#include "frontend/batch/render.h"

#include <ansilove.h>

#include <filesystem>
#include <memory>

#include "frontend/batch/arguments.h"
#include "frontend/batch/open.h"
#include "frontend/batch/picture_files.h"
#include "frontend/batch/sauce.h"

namespace frontend::batch {

namespace {

constexpr size_t kAnsiLimit = 2 << 20;
// The renderer makes one image of the whole file: a few bytes of cursor
// movement could ask it for gigabytes.
constexpr int kLongestArt = 5000;

struct Context {
  ansilove_ctx ctx{};
  ansilove_options options{};
  ~Context() { ansilove_clean(&ctx); }
  std::string Error() { return ansilove_error(&ctx); }
};

}  // namespace

int Render(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o"}, {});
  const std::filesystem::path input = args.input();
  const std::filesystem::path output =
      args.Value("-o").value_or(WithExtension(input, ".png").string());

  const std::vector<uint8_t> bytes = ReadInput(input, kAnsiLimit);
  RefuseForeign(bytes, Shown(input));
  const int lines = ReadAnsiArt(bytes).lines;
  if (lines > kLongestArt) {
    throw BatchError(Shown(input) + " reaches line " + std::to_string(lines) + ", at most " +
                     std::to_string(kLongestArt) + " can be drawn");
  }

  // The ansilove program's defaults, and the art without its SAUCE record.
  auto c = std::make_unique<Context>();
  if (ansilove_init(&c->ctx, &c->options) != 0) throw BatchError("cannot render: " + c->Error());
  if (ansilove_loadfile(&c->ctx, input.c_str()) != 0) {
    throw BatchError("cannot read " + Shown(input) + ": " + c->Error());
  }
  const size_t art = ArtLength({c->ctx.buffer, c->ctx.length});
  c->ctx.length = art;
  if (ansilove_ansi(&c->ctx, &c->options) != 0) {
    throw BatchError("cannot render " + Shown(input) + ": " + c->Error());
  }
  WriteOutput(output, {c->ctx.png.buffer, static_cast<size_t>(c->ctx.png.length)});
  return 0;
}

}  // namespace frontend::batch

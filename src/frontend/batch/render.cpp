#include "frontend/batch/render.h"

#include <ansilove.h>
#include <dlfcn.h>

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

// The renderer and its image library are loaded only when a file is rendered:
// they bring dozens of libraries that every other command would otherwise load
// at its start for nothing.
class Renderer {
 public:
  Renderer() {
    lib_ = ::dlopen("libansilove.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) throw BatchError("cannot render: the ansilove library is not installed");
    Find(init_, "ansilove_init");
    Find(loadfile_, "ansilove_loadfile");
    Find(ansi_, "ansilove_ansi");
    Find(error_, "ansilove_error");
    Find(clean_, "ansilove_clean");
    // The ansilove program's defaults.
    if (init_(&ctx_, &options_) != 0) throw BatchError("cannot render: " + Error());
  }
  ~Renderer() {
    if (clean_) clean_(&ctx_);
    if (lib_) ::dlclose(lib_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The PNG of the file's art, without its SAUCE record.
  std::span<const uint8_t> Draw(const std::filesystem::path& file) {
    if (loadfile_(&ctx_, file.c_str()) != 0) {
      throw BatchError("cannot read " + Shown(file) + ": " + Error());
    }
    ctx_.length = ArtLength({ctx_.buffer, ctx_.length});
    if (ansi_(&ctx_, &options_) != 0)
      throw BatchError("cannot render " + Shown(file) + ": " + Error());
    return {ctx_.png.buffer, static_cast<size_t>(ctx_.png.length)};
  }

 private:
  template <typename F>
  void Find(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(lib_, name));
    if (!function)
      throw BatchError(std::string("cannot render: the ansilove library lacks ") + name);
  }
  std::string Error() { return error_(&ctx_); }

  void* lib_ = nullptr;
  int (*init_)(ansilove_ctx*, ansilove_options*) = nullptr;
  int (*loadfile_)(ansilove_ctx*, const char*) = nullptr;
  int (*ansi_)(ansilove_ctx*, ansilove_options*) = nullptr;
  char* (*error_)(ansilove_ctx*) = nullptr;
  int (*clean_)(ansilove_ctx*) = nullptr;
  ansilove_ctx ctx_{};
  ansilove_options options_{};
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

  auto renderer = std::make_unique<Renderer>();
  WriteOutput(output, renderer->Draw(input));
  return 0;
}

}  // namespace frontend::batch

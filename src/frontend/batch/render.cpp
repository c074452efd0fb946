#include "frontend/batch/render.h"

#include <ansilove.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/open.h"
#include "frontend/batch/outputs.h"
#include "frontend/batch/picture_files.h"
#include "frontend/batch/sauce.h"

namespace frontend::batch {

namespace {

constexpr size_t kAnsiLimit = 2 << 20;
// The renderer makes one image of the whole file, 16 pixel rows a line: a few
// bytes of cursor movement could ask it for gigabytes. Up to here the image
// stays within about a third of a gigabyte, as the ansilove program draws it.
constexpr int kLongestArt = 30000;

// The renderer and its image library are loaded only when a file is rendered:
// they bring dozens of libraries that every other command would otherwise load
// at its start for nothing.
class Renderer {
 public:
  Renderer() {
    lib_ = ::dlopen("libansilove.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) throw BatchError("cannot render: the ansilove library is not installed");
    Find(init_, "ansilove_init");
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

  // The PNG of the art's bytes (never empty), without their SAUCE record.
  // They go to the renderer in memory of the kind it releases itself, so what
  // it draws is exactly what was read and checked.
  std::span<const uint8_t> Draw(std::span<const uint8_t> bytes, const std::string& file) {
    void* map =
        ::mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw BatchError("cannot render " + file + ": out of memory");
    std::memcpy(map, bytes.data(), bytes.size());
    ctx_.buffer = static_cast<uint8_t*>(map);
    ctx_.maplen = bytes.size();
    ctx_.length = ArtLength(bytes);
    if (ansi_(&ctx_, &options_) != 0) throw BatchError("cannot render " + file + ": " + Error());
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
  int (*ansi_)(ansilove_ctx*, ansilove_options*) = nullptr;
  char* (*error_)(ansilove_ctx*) = nullptr;
  int (*clean_)(ansilove_ctx*) = nullptr;
  ansilove_ctx ctx_{};
  ansilove_options options_{};
};

}  // namespace

int Render(const std::vector<std::string>& words) {
  const Arguments args(words, {"-o"}, {"--force"});
  const std::filesystem::path input = args.input();
  const std::optional<std::string> named = args.Value("-o");
  const std::filesystem::path output = named.value_or(WithExtension(input, ".png").string());

  const std::vector<uint8_t> bytes = ReadInput(input, kAnsiLimit, Wanted::Ansi);
  RefuseForeign(bytes, Shown(input));
  const std::filesystem::path inputs[] = {input};
  const OutputName outputs[] = {{output, "the PNG image", "-o", named.has_value()}};
  CheckOutputs(inputs, outputs, args.Has("--force"));
  if (bytes.empty()) throw BatchError(Shown(input) + " is empty: there is nothing to draw");
  if (ArtLength(bytes) == 0) {
    throw BatchError(Shown(input) +
                     " holds nothing before its end-of-file byte: there is nothing to draw");
  }
  const ArtReading reading = ReadAnsiArt(bytes);
  RefuseGraphicsOnly(reading, Shown(input));
  const int lines = reading.lines;
  if (lines > kLongestArt) {
    throw BatchError(Shown(input) + " reaches line " + std::to_string(lines) + ", at most " +
                     std::to_string(kLongestArt) + " can be drawn");
  }

  ThrowIfAskedToEnd();
  auto renderer = std::make_unique<Renderer>();
  const std::span<const uint8_t> png = renderer->Draw(bytes, Shown(input));
  ThrowIfAskedToEnd();
  WriteOutput(output, png);
  // The renderer knows only the PC's characters and colours: a terminal's art
  // comes out as other characters, in the colours the PC had.
  if (reading.encoding == ArtEncoding::Utf8) {
    std::fprintf(stderr,
                 "zuvenator render: %s is UTF-8 art for a terminal, drawn as code page 437 as "
                 "ansilove draws it; zuvenator show prints it as a terminal shows it\n",
                 Shown(input).c_str());
  }
  return 0;
}

}  // namespace frontend::batch

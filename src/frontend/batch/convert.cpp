#include "frontend/batch/convert.h"

#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "ansi/ansi_writer.h"
#include "core/state.h"
#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/outputs.h"
#include "frontend/batch/picture_files.h"
#include "frontend/batch/sauce.h"
#include "frontend/batch/utf8_art.h"
#include "frontend/session.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace frontend::batch {

namespace fs = std::filesystem;

namespace {

// The band dialog's bounds: the top row 0..139, at least 9 rows, never past the
// Canvas's last row.
constexpr int kLastTop = 139;
constexpr int kLeastHeight = 9;
constexpr int kCanvasRows = 150;
constexpr int kLastSeed = 0xFFFFFF;  // every seed up to here is its own float
constexpr size_t kAutoTagLimit = 1 << 20;

// The machine the conversion runs on: it never shows anything and never gets a
// key, and its time of day is the real one (for the seed without --seed). A
// conversion never waits for a key; if it ever did, waiting would never end.
class BatchHost : public platform::Host {
 public:
  void OnPoll(platform::Machine&) override {
    throw platform::ProgramEnd::Failed("the conversion stopped to ask something");
  }
  void Present(const platform::Machine&) override {}
  std::optional<double> WallSecondsSinceMidnight() const override {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
  }
};

// "--stipple 1,2,9" or "--stipple all": colours whose solid cells are stippled.
void ApplyStipple(const Arguments& args, core::State& s) {
  for (const std::string& list : args.Values("--stipple")) {
    if (list == "all") {
      for (int c = 1; c < 16; ++c) s.document.StippleFlags[c] = 1;
      continue;
    }
    // Colour 0 is never stippled, as in the effects menu.
    for (const std::string& colour : Split(list, ',')) {
      s.document.StippleFlags[ParseNumber(colour, 1, 15, "--stipple")] = 1;
    }
  }
}

// "--symbol 1=219": the character written for solid cells of the colour.
void ApplySymbols(const Arguments& args, core::State& s) {
  for (const std::string& pair : args.Values("--symbol")) {
    const std::vector<std::string> parts = Split(pair, '=');
    if (parts.size() != 2) throw UsageError("--symbol takes COLOUR=CODE, not " + pair);
    const int colour = ParseNumber(parts[0], 0, 15, "--symbol's colour");
    s.document.ColorSymbolMap[colour] =
        static_cast<float>(ParseNumber(parts[1], 32, 254, "--symbol's code"));
  }
}

// "--tag-colors 14,1": the built-in tag's forced text and background colours.
void ApplyTagColours(const Arguments& args, core::State& s) {
  const std::optional<std::string> pair = args.Value("--tag-colors");
  if (!pair) return;
  const std::vector<std::string> parts = Split(*pair, ',');
  if (parts.size() != 2) throw UsageError("--tag-colors takes TEXT,BACKGROUND, not " + *pair);
  s.document.tagTextColor =
      static_cast<float>(ParseNumber(parts[0], 0, 15, "--tag-colors' text colour"));
  s.document.tagBackColor =
      static_cast<float>(ParseNumber(parts[1], 0, 7, "--tag-colors' background colour"));
}

// Where the AutoTag is read from: the folder the machine works in and the name
// it is opened under. Without an option that is "autotag.ans" of the current
// folder, as in the program; a missing one there simply adds no lines.
struct AutoTagPlace {
  fs::path folder;
  std::string name{ansi::kAutoTagFileName};
};

AutoTagPlace ChooseAutoTag(const Arguments& args) {
  AutoTagPlace place;
  place.folder = fs::current_path();
  const std::optional<std::string> file = args.Value("--autotag");
  if (!file) return place;
  const fs::path path = fs::absolute(*file);
  // The file service takes names in code page 437 (a character with none reads
  // as "?") and finds the file under its UTF-8 name.
  const std::string name = platform::Cp437FromUtf8(path.filename().string());
  // The file service reads "\" as a folder separator and refuses wildcards.
  if (name.empty() || name.find_first_of("\\*?") != std::string::npos) {
    throw UsageError("--autotag: cannot use a file named " + *file);
  }
  ReadInput(path, kAutoTagLimit, Wanted::Ansi);  // there, readable and of a sane size
  place.folder = path.parent_path();
  place.name = name;
  return place;
}

// The AutoTag file the conversion reads, when there is one: it is an input the
// output must never replace. The program finds it in any case of letters.
std::optional<fs::path> AutoTagFile(const AutoTagPlace& place) {
  std::error_code ec;
  const fs::path exact = place.folder / place.name;
  if (fs::exists(exact, ec)) return exact;
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
  };
  for (fs::directory_iterator it(place.folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (lower(it->path().filename().string()) == lower(place.name)) return it->path();
  }
  return std::nullopt;
}

// The lines of the file: its 13, 10 line ends.
int CountLines(const std::string& bytes) {
  int lines = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

}  // namespace

std::string ConvertCanvas(const Canvas& canvas, core::State& s, int top, int height,
                          std::optional<float> seed, const fs::path& autoTagFolder,
                          std::string_view autoTagName) {
  BatchHost host;
  auto m = MakeMachine(host, {autoTagFolder, {}, std::nullopt});
  m->SetScreenMode(platform::ScreenMode::Graphics);
  // The picture where the program shows it: the Canvas at (120, 10) of page 0.
  platform::GraphicsPage& page = m->graphicsPage(0);
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x)
      page[(10 + y) * platform::kWidth + 120 + x] = canvas.at(x, y);
  }
  m->SeedRandom(seed ? *seed : m->SecondsSinceMidnight());

  ansi::AnsiBytes out;
  const Ending ending = RunToEnd([&] {
    ansi::ConvertBand(*m, s, static_cast<float>(top), static_cast<float>(height), out, autoTagName);
    return 0;
  });
  ThrowIfAskedToEnd();
  if (ending.ended) throw BatchError("the conversion failed: " + ending.message);
  return out.bytes();
}

std::optional<fs::path> TakenTextLayer(const Arguments& args, const fs::path& picture,
                                       std::string_view command) {
  args.Exclusive("--text", "--no-text");
  if (const std::optional<std::string> text = args.Value("--text")) return fs::path(*text);
  if (args.Has("--no-text")) return std::nullopt;
  const fs::path beside = WithExtension(picture, ".ZTX");
  std::error_code ec;
  if (beside == picture || !fs::exists(beside, ec)) return std::nullopt;
  std::cerr << "zuvenator " << command << ": taking the text layer " << Shown(beside)
            << " beside the picture (--no-text leaves it out)\n";
  return beside;
}

int Convert(const std::vector<std::string>& words) {
  const Arguments args(words,
                       {"-o", "--text", "--top", "--height", "--autotag", "--seed", "--sauce",
                        "--stipple", "--symbol", "--tag-colors"},
                       {"--no-autotag", "--no-tag", "--force", "--no-text", "--utf8"});
  args.Exclusive("--autotag", "--no-autotag");
  args.Exclusive("--text", "--no-text");
  const fs::path input = args.input();
  const std::optional<std::string> named = args.Value("-o");
  const fs::path output = named.value_or(WithExtension(input, ".ANS").string());
  const int top = args.Number("--top", 0, kLastTop, 0);
  const int height = args.Number("--height", kLeastHeight, kCanvasRows - top, kCanvasRows - top);
  const bool seeded = args.Has("--seed");
  const int seed = args.Number("--seed", 0, kLastSeed, 0);
  std::optional<SauceCredits> credits;
  if (const std::optional<std::string> sauce = args.Value("--sauce"))
    credits = ParseCredits(*sauce);

  // A new State holds the start values: every colour written as plain pixels.
  auto s = std::make_unique<core::State>();
  ApplyStipple(args, *s);
  ApplySymbols(args, *s);
  ApplyTagColours(args, *s);
  if (args.Has("--no-tag")) s->document.builtInTagOn = false;
  if (args.Has("--no-autotag")) s->document.autoTagState = core::AutoTagState::Off;
  const AutoTagPlace autoTag = ChooseAutoTag(args);

  const Canvas canvas = ReadPicture(input);
  const std::optional<fs::path> text = TakenTextLayer(args, input, "convert");
  if (text) ReadTextLayer(*text, s->document.TextLayer);
  std::vector<fs::path> inputs = {input};
  if (text) inputs.push_back(*text);
  if (const std::optional<std::string> file = args.Value("--autotag")) {
    inputs.emplace_back(*file);
  } else if (!args.Has("--no-autotag")) {
    // The current folder's, shown by its name alone.
    if (const std::optional<fs::path> file = AutoTagFile(autoTag))
      inputs.push_back(file->filename());
  }
  const OutputName outputs[] = {{output, "the ANSI file", "-o", named.has_value()}};
  CheckOutputs(inputs, outputs, args.Has("--force"));

  std::string bytes =
      ConvertCanvas(canvas, *s, top, height,
                    seeded ? std::optional<float>(static_cast<float>(seed)) : std::nullopt,
                    autoTag.folder, autoTag.name);
  // For a terminal that reads UTF-8: the same picture, its characters transcoded.
  if (args.Has("--utf8")) bytes = Cp437ArtToUtf8(bytes);
  if (credits) {
    const size_t artBytes = bytes.size();
    const int lines = CountLines(bytes);
    // The record's fields are code page 437 whatever the art's characters.
    bytes += static_cast<char>(kEndOfFile);
    bytes += SauceRecord(*credits, TodayText(), artBytes, lines);
  }
  WriteOutput(output, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  return 0;
}

}  // namespace frontend::batch

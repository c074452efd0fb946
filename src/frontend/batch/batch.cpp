#include "frontend/batch/batch.h"

#include <exception>
#include <functional>
#include <iostream>
#include <map>

#include "frontend/batch/arguments.h"
#include "frontend/batch/convert.h"
#include "frontend/batch/export.h"
#include "frontend/batch/import.h"
#include "frontend/batch/open.h"
#include "frontend/batch/render.h"

namespace frontend::batch {

namespace {

using Command = std::function<int(const std::vector<std::string>&)>;

const std::map<std::string, Command, std::less<>>& Commands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"convert", Convert}, {"render", Render}, {"import", Import},
      {"export", Export},   {"open", Open},
  };
  return commands;
}

constexpr std::string_view kVersion = "zuvenator 2.10";

}  // namespace

std::string HelpText() {
  return R"(usage:
  zuvenator                                   the paint program in a window
  zuvenator --headless --keys FILE|- [--shots DIR] [--time HH:MM:SS]
                                              the program run from a key script
  zuvenator convert PICTURE.ZUV [-o OUT.ANS] [--text LAYER.ZTX] [--top N] [--height N]
                    [--autotag FILE | --no-autotag] [--no-tag] [--seed N]
                    [--sauce TITLE,AUTHOR,GROUP] [--stipple COLOURS|all]
                    [--symbol COLOUR=CODE] [--tag-colors TEXT,BACKGROUND]
  zuvenator render  FILE.ANS [-o OUT.PNG]
  zuvenator import  IMAGE [-o PICTURE.ZUV] [--dither floyd|ordered|none]
                    [--fit contain|cover|stretch]
  zuvenator export  PICTURE.ZUV [-o OUT.PNG] [--scale N]
  zuvenator open    FILE.ANS [-o PICTURE.ZUV] [--text LAYER.ZTX]
  zuvenator --help | --version

convert   writes the .ANS file the program's own conversion writes: the band of
          Canvas rows from --top (0-139, default 0) of --height rows (9 up to
          150 - top, default all the rest), the text layer over it, the tag lines.
            --autotag FILE   the AutoTag lines (default: autotag.ans of the
                             current folder, if there is one); --no-autotag: none
            --no-tag         no built-in tag line
            --seed N         repeatable random choices (0-16777215); without it
                             they come from the time of day, as in the program
            --sauce T,A,G    append a SAUCE record (title up to 35 characters,
                             author and group up to 20 each)
            --stipple 1,4    stipple the solid cells of these colours (1-15)
            --symbol 1=219   write solid cells of a colour (0-15) as a character
                             (32-254); may be given more than once
            --tag-colors 14,1  force the built-in tag's colours (text 0-15,
                             background 0-7)
render    draws an .ANS file as a PNG with libansilove, as the ansilove program
          does.
import    turns a PNG, JPEG, GIF, BMP or TGA image into a .ZUV picture: scaled
          into the 77 x 151 pixels a conversion shows (--fit contain: all of
          it, letterboxed; cover: filled and cropped; stretch), the last two
          Canvas columns left 0, and reduced to the 16 colours as a cell can
          show them (--dither floyd, the default: error diffusion among the
          few colours nearest each pixel, flat areas flat; ordered: a Bayer
          pattern of the two nearest colours that blend best; none: the
          nearest colour). Transparent pixels become colour 0.
export    writes the Canvas as a PNG in the standard palette, 79 x 151 pixels
          times --scale (1-16, default 1).
open      reads a half-block .ANS file back into a picture and a text layer
          (--text, default the picture's name with .ZTX): blanks, half and full
          blocks become pixels, every other character a text cell.

Without -o, the output is the input's name with the new extension. Outputs are
replaced whole or not at all.
)";
}

bool IsBatchCommand(std::string_view word) {
  return Commands().count(word) != 0 || word == "--help" || word == "-h" || word == "--version";
}

int RunBatch(const std::vector<std::string>& words) {
  if (words.empty()) return 2;
  const std::string& name = words.front();
  if (name == "--help" || name == "-h") {
    std::cout << HelpText();
    return 0;
  }
  if (name == "--version") {
    std::cout << kVersion << "\n";
    return 0;
  }
  auto command = Commands().find(name);
  if (command == Commands().end()) {
    std::cerr << "zuvenator: unknown command " << name << " (see zuvenator --help)\n";
    return 2;
  }
  try {
    return command->second(std::vector<std::string>(words.begin() + 1, words.end()));
  } catch (const UsageError& e) {
    std::cerr << "zuvenator " << name << ": " << e.what() << " (see zuvenator --help)\n";
    return 2;
  } catch (const BatchError& e) {
    std::cerr << "zuvenator " << name << ": " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "zuvenator " << name << ": out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "zuvenator " << name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace frontend::batch

/*
 * Sends the first word of a command line to one of the command functions and turns whatever they
 * throw into one line of text and an exit status. A single table holds each command's name,
 * function and help; the lookup, the usage texts and the dispatch read it, so a new row shows up
 * in all of them. RunBatch answers requests for help and the version itself, before any command
 * function is entered, so they need no input file. Commands report failure by throwing, and the
 * handlers at the end of RunBatch choose between status 1, 2 and 128 plus a signal.
 */
#include "frontend/batch/batch.h"

#include <exception>
#include <functional>
#include <iostream>
#include <string_view>

#include "frontend/batch/arguments.h"
#include "frontend/batch/asked_to_end.h"
#include "frontend/batch/convert.h"
#include "frontend/batch/export.h"
#include "frontend/batch/import.h"
#include "frontend/batch/open.h"
#include "frontend/batch/render.h"
#include "frontend/batch/show.h"

namespace frontend::batch {

namespace {

using Command = std::function<int(const std::vector<std::string>&)>;

// The three texts are views that own nothing, so they must point at storage that outlives the
// table, as its string literals do.
struct CommandInfo {
  std::string_view name;
  // Gets the words after the command's name, without the name itself, and returns the exit status.
  Command run;
  // Has to end in a line break, as `about` does: HelpText joins the rows with nothing between
  // them.
  std::string_view usage;  // the command's lines of the usage text
  std::string_view about;  // what it does and its options
};

// Built on the first call and never changed afterwards, so pointers to its rows stay valid until
// the process ends. The order of the rows is the order in which HelpText prints them.
const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> commands = {
      {"convert", Convert,
       R"(  zuvenator convert PICTURE.ZUV [-o OUT.ANS] [--text LAYER.ZTX | --no-text] [--top N]
                    [--height N] [--utf8]
                    [--autotag FILE | --no-autotag] [--no-tag] [--seed N]
                    [--sauce TITLE,AUTHOR,GROUP] [--stipple COLOURS|all]
                    [--symbol COLOUR=CODE] [--tag-colors TEXT,BACKGROUND] [--force]
)",
       R"(convert   writes the .ANS file the program's own conversion writes: the band of
          Canvas rows from --top (0-139, default 0) of --height rows (9 up to
          150 - top, default all the rest), the text layer over it, the tag lines.
            --text LAYER     the text layer (default: the picture's name with
                             .ZTX beside it, if there is one); --no-text: none
            --utf8           the characters in UTF-8 for today's terminals
                             (colours, line ends and a SAUCE record as they are)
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
)"},
      {"render", Render, R"(  zuvenator render  FILE.ANS [-o OUT.PNG] [--force]
)",
       R"(render    draws an .ANS file as a PNG with libansilove, as the ansilove program
          does, for files of up to 30,000 lines (longer ones are refused, so
          the image stays within about a third of a gigabyte).
)"},
      {"import", Import,
       R"(  zuvenator import  IMAGE [-o PICTURE.ZUV] [--dither floyd|ordered|none]
                    [--fit contain|cover|stretch] [--force]
)",
       R"(import    turns a PNG, JPEG, GIF, BMP or TGA image into a .ZUV picture: scaled
          into the 77 x 151 pixels a conversion shows (--fit contain: all of
          it, letterboxed; cover: filled and cropped; stretch), the last two
          Canvas columns left 0, and reduced to the 16 colours as a cell can
          show them (--dither floyd, the default: error diffusion among the
          few colours nearest each pixel, flat areas flat; ordered: a Bayer
          pattern of the two nearest colours that blend best; none: the
          nearest colour). Transparent pixels become colour 0.
)"},
      {"export", Export, R"(  zuvenator export  PICTURE.ZUV [-o OUT.PNG] [--scale N] [--force]
)",
       R"(export    writes the Canvas as a PNG in the standard palette, 79 x 151 pixels
          times --scale (1-16, default 1).
)"},
      {"open", Open,
       R"(  zuvenator open    FILE.ANS [-o PICTURE.ZUV] [--text LAYER.ZTX] [--cp437 | --utf8]
                    [--force]
)",
       R"(open      reads a half-block .ANS file back into a picture and a text layer
          (--text, default the picture's name with .ZTX): blanks, half and full
          blocks become pixels, every other character a text cell. Both files
          are written, or neither. Code page 437 or UTF-8 art (as chafa and
          img2txt write it) is told apart by its bytes; --cp437 or --utf8 says
          which. Bright, 256-colour and 24-bit colours become the nearest of
          the 16.
)"},
      {"show", Show,
       R"(  zuvenator show    FILE.ZUV|FILE.ZTX|FILE.ANS [--text LAYER.ZTX | --no-text]
)",
       R"(show      prints a picture (with the .ZTX beside it, as convert takes it), a
          text layer (over the .ZUV beside it, if there is one) or any .ANS file
          to the terminal in UTF-8, cut at the terminal's width ($COLUMNS, else
          the terminal's own) when it is narrower; writes no file.
)"},
  };
  return commands;
}

// Compares the whole name, case included: "Convert" or "conv" finds nothing. The result points
// into the table and is null for an unknown name, which callers test before use.
const CommandInfo* Find(std::string_view name) {
  for (const CommandInfo& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Closes the general help and each command's own. The statuses 130 and 143 in it come from
// RunBatch's 128 plus the signal's number (SIGINT is 2, SIGTERM 15), so a change to that sum has
// to be made here too.
constexpr std::string_view kOutputs =
    R"(Without -o, the output is the input's name with the new extension, and one
that is already there is replaced only with --force. An output is never one of
the command's inputs (through links too) nor its other output. Outputs are
replaced whole or not at all. An input - is read from standard input (name the
output with -o then), and -o - writes the output to standard output. Ctrl+C
(SIGINT) or SIGTERM ends a command with nothing written, status 130 or 143.
)";

// The first view becomes a std::string because + needs an owning string to append to.
std::string CommandHelp(const CommandInfo& c) {
  return "usage:\n" + std::string(c.usage) + "\n" + std::string(c.about) + "\n" +
         std::string(kOutputs);
}

// Whether the words after the command ask for its usage.
bool AsksForHelp(const std::vector<std::string>& words) {
  // Starts at 1 because word 0 is the command's own name.
  for (size_t i = 1; i < words.size(); ++i) {
    // Nothing after "--" counts as a request: in "render -- -h" the -h goes on to the command like
    // any other word.
    if (words[i] == "--") return false;
    if (words[i] == "--help" || words[i] == "-h") return true;
  }
  return false;
}

constexpr std::string_view kVersion = "zuvenator 2.10";

}  // namespace

// Walks the table twice so that the short usage lines stand together at the top and the long
// descriptions follow them.
std::string HelpText() {
  std::string text = R"(usage:
  zuvenator [FILE]                            the paint program in a window,
                                              with FILE's picture loaded
  zuvenator --headless --keys FILE|- [--shots DIR] [--time HH:MM:SS] [--open FILE]
                                              the program run from a key script
)";
  for (const CommandInfo& c : Commands()) text += c.usage;
  text += "  zuvenator --help | --version | COMMAND --help\n\n";
  for (const CommandInfo& c : Commands()) text += c.about;
  return text + "\n" + std::string(kOutputs);
}

// Must accept the same words RunBatch handles. A word added only here would end there as an
// unknown command with status 2.
bool IsBatchCommand(std::string_view word) {
  return Find(word) != nullptr || word == "--help" || word == "-h" || word == "help" ||
         word == "--version";
}

int RunBatch(const std::vector<std::string>& words) {
  // front() on an empty vector is undefined, so this test has to come before it.
  if (words.empty()) return 2;
  const std::string& name = words.front();
  if (name == "--help" || name == "-h" || name == "help") {
    // "help convert" prints the same text as "convert --help". Only the second word is looked at;
    // further ones are ignored.
    if (words.size() > 1) {
      const CommandInfo* about = Find(words[1]);
      if (!about) {
        std::cerr << "zuvenator: unknown command " << words[1] << " (see zuvenator --help)\n";
        return 2;
      }
      std::cout << CommandHelp(*about);
      return 0;
    }
    std::cout << HelpText();
    return 0;
  }
  if (name == "--version") {
    std::cout << kVersion << "\n";
    return 0;
  }
  // IsBatchCommand already knows the valid names, but the lookup is tested again because RunBatch
  // can be called without it.
  const CommandInfo* command = Find(name);
  if (!command) {
    std::cerr << "zuvenator: unknown command " << name << " (see zuvenator --help)\n";
    return 2;
  }
  // Comes before the command sees its words, so "convert --help" works without an input and even
  // beside options that would be refused.
  if (AsksForHelp(words)) {
    std::cout << CommandHelp(*command);
    return 0;
  }
  // The first handler that matches wins, so derived types stand before their bases. UsageError is
  // a BatchError, and with the two swapped a wrong command line would return 1 instead of 2.
  // BatchError and bad_alloc must likewise stay above std::exception.
  try {
    // Catches a request to end that came before the command began; later ones are noticed where
    // the command itself looks for them.
    ThrowIfAskedToEnd();
    return command->run(std::vector<std::string>(words.begin() + 1, words.end()));
  } catch (const AskedToEnd& end) {
    std::cerr << "zuvenator " << name << ": stopped, nothing written\n";
    // SIGINT gives 128 + 2 = 130, which a shell also reports for a process ended by that signal.
    return 128 + end.signal;
  } catch (const UsageError& e) {
    // Only this message points to the command's help, since here the words were wrong and not the
    // work.
    std::cerr << "zuvenator " << name << ": " << e.what() << " (see zuvenator " << name
              << " --help)\n";
    return 2;
  } catch (const BatchError& e) {
    std::cerr << "zuvenator " << name << ": " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // Has its own wording because the text of bad_alloc's what() is left to the standard library.
    std::cerr << "zuvenator " << name << ": out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    // Takes failures that no command translated into a BatchError, such as a filesystem_error from
    // std::filesystem, so they still end in one line and status 1.
    std::cerr << "zuvenator " << name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace frontend::batch

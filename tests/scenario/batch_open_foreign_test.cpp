// zuvenator open on what other tools write: chafa's and img2txt's pictures of
// images made here, and code page 437 art as ansilove draws it. Each tool's
// output is decoded here on its own (the colours each half of each cell shows)
// and compared with the Canvas and the text layer open wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/text_layer.h"
#include "frontend/batch/arguments.h"
#include "frontend/batch/image_to_canvas.h"
#include "platform/colour_measure.h"
#include "platform/cp437.h"
#include "platform/render.h"
#include "support/batch_cli.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
using platform::colour::NearestPaletteColour;

constexpr uint8_t kBlank = 32, kDarkShade = 178, kFullBlock = 219, kLowerHalf = 220,
                  kUpperHalf = 223;

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

bool InDir(const fs::path& dir, const std::string& command) {
  return std::system(("cd '" + dir.string() + "' && " + command).c_str()) == 0;
}

// Images with smooth gradients, hard edges and fine detail, at sizes the tools
// scale up and down.
std::vector<std::pair<std::string, Rgba>> Images() {
  std::vector<std::pair<std::string, Rgba>> images;
  auto image = [](int w, int h, auto colour) {
    Rgba img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const auto [r, g, b] = colour(x, y);
        uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g),
        p[2] = static_cast<uint8_t>(b);
        p[3] = 255;
      }
    }
    return img;
  };
  images.emplace_back(
      "gradient.png", image(120, 90, [](int x, int y) {
        return std::array<int, 3>{x * 255 / 119, y * 255 / 89, (x / 15 + y / 15) % 2 ? 200 : 30};
      }));
  images.emplace_back("discs.png", image(100, 100, [](int x, int y) {
                        auto in = [&](int cx, int cy, int r) {
                          return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
                        };
                        if (in(30, 35, 22)) return std::array<int, 3>{230, 20, 20};
                        if (in(68, 40, 18)) return std::array<int, 3>{20, 40, 220};
                        if (in(50, 72, 20)) return std::array<int, 3>{250, 230, 40};
                        return std::array<int, 3>{245, 245, 245};
                      }));
  images.emplace_back(
      "stripes.png", image(64, 48, [](int x, int y) {
        const int band = (x + 2 * y) / 6 % 4;
        return std::array<int, 3>{band == 0 ? 0 : 255, band == 1 ? 0 : 170, band == 2 ? 255 : 60};
      }));
  return images;
}

// ---- the tools' output decoded on its own ----------------------------------------

int XtermRgbColour(int n) {
  constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  if (n < 16) return kAnsi[n];
  if (n >= 232) {
    const int grey = 8 + 10 * (n - 232);
    return NearestPaletteColour(grey, grey, grey);
  }
  constexpr uint8_t kLevel[6] = {0, 95, 135, 175, 215, 255};
  n -= 16;
  return NearestPaletteColour(kLevel[n / 36], kLevel[n / 6 % 6], kLevel[n % 6]);
}

struct ShownCell {
  char32_t ch = ' ';
  int fore = 7, back = 0;  // colours 0..15 as shown
  bool blink = false;
};

// One tool's picture: lines of cells, as a terminal or ansilove shows them. A
// code page 437 line wraps as soon as it is full, a UTF-8 line at the next
// character.
std::vector<std::vector<ShownCell>> Decode(const std::string& text, bool utf8) {
  constexpr int kDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  constexpr size_t kColumns = 80;
  std::vector<std::vector<ShownCell>> lines(1);
  size_t row = 0, col = 0, savedRow = 0, savedCol = 0;
  auto put = [&](const ShownCell& cell) {
    if (col == kColumns) ++row, col = 0;
    if (lines.size() <= row) lines.resize(row + 1);
    if (lines[row].size() <= col) lines[row].resize(col + 1);
    lines[row][col++] = cell;
    if (!utf8 && col == kColumns) ++row, col = 0;
  };
  int fore = 7, back = 0;
  bool bold = false, boldable = true, blink = false, invert = false;
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b == 27) {
      const size_t end = text.find_first_of("ABCDHJKhlmsu", i + 2);
      if (end != std::string::npos && end == i + 2 && (text[end] == 's' || text[end] == 'u')) {
        if (text[end] == 's') {
          savedRow = row, savedCol = col;
        } else {
          row = savedRow, col = savedCol;
        }
        i = end + 1;
        continue;
      }
      if (end == std::string::npos || text[end] != 'm') {
        ADD_FAILURE() << "a sequence this test does not know: "
                      << testing::PrintToString(text.substr(i, 12));
        return lines;
      }
      // Colon forms are spelled out as their semicolon forms, without the colour space.
      std::vector<int> p;
      for (const std::string& v : frontend::batch::Split(text.substr(i + 2, end - i - 2), ';')) {
        std::vector<std::string> parts = frontend::batch::Split(v, ':');
        if (parts.size() == 6) parts.erase(parts.begin() + 2);
        for (const std::string& part : parts) p.push_back(part.empty() ? 0 : std::stoi(part));
      }
      for (size_t k = 0; k < p.size(); ++k) {
        const int v = p[k];
        if (v == 0) {
          fore = 7, back = 0, bold = blink = invert = false, boldable = true;
        } else if (v == 7 || v == 27) {
          invert = v == 7;
        } else if (v == 1) {
          bold = true;
        } else if (v == 5) {
          blink = true;
        } else if (v >= 30 && v <= 37) {
          fore = kDigit[v - 30], boldable = true;
        } else if (v >= 90 && v <= 97) {
          fore = kDigit[v - 90] + 8, boldable = false;
        } else if (v >= 40 && v <= 47) {
          back = kDigit[v - 40];
        } else if (v >= 100 && v <= 107) {
          back = kDigit[v - 100] + 8;
        } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
          (v == 38 ? fore : back) = XtermRgbColour(p[k + 2]);
          if (v == 38) boldable = false;
          k += 2;
        } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
          (v == 38 ? fore : back) =
              NearestPaletteColour(static_cast<uint8_t>(p[k + 2]), static_cast<uint8_t>(p[k + 3]),
                                   static_cast<uint8_t>(p[k + 4]));
          if (v == 38) boldable = false;
          k += 4;
        } else {
          ADD_FAILURE() << "an attribute this test does not know: " << v;
        }
      }
      i = end + 1;
      continue;
    }
    if (b == '\r') {
      col = 0;
      ++i;
      continue;
    }
    if (b == '\n') {
      ++row, col = 0;
      if (lines.size() <= row) lines.resize(row + 1);
      ++i;
      continue;
    }
    char32_t ch = b;
    size_t length = 1;
    if (utf8 && b >= 0x80) {
      const auto decoded = platform::DecodeUtf8(text, i);
      if (!decoded) {
        ADD_FAILURE() << "not UTF-8 at byte " << i;
        return lines;
      }
      std::tie(ch, length) = *decoded;
    } else if (b >= 0x80) {
      ch = platform::kCp437ToUnicode[b];
    }
    const int bright = bold && boldable && fore < 8 ? 8 : 0;
    if (invert) {
      put({ch, back < 8 ? back + bright : back, fore, blink});
    } else {
      put({ch, fore + bright, back, blink});
    }
    i += length;
  }
  return lines;
}

// Compares every cell that lies on the Canvas; returns the characters with no
// code page 437 form, which open counts.
int ExpectOpenedAsShown(const fs::path& dir, const std::string& name,
                        const std::vector<std::vector<ShownCell>>& shown, int leastCells = 100) {
  const Picture p = ZuvPicture(dir / (name + ".ZUV"));
  const std::vector<uint8_t> ztx = ReadBytes(dir / (name + ".ZTX"));
  core::TextLayer layer;
  if (ztx.size() != 7 + core::kZtxBytes) {
    ADD_FAILURE() << "no text layer";
    return 0;
  }
  std::copy(ztx.begin() + 7, ztx.end(), layer.ZtxBytes().begin());

  int withoutForm = 0, mismatches = 0, pixelCells = 0, textCells = 0;
  for (size_t line = 0; line < shown.size(); ++line) {
    for (size_t col = 0; col < shown[line].size(); ++col) {
      const ShownCell& c = shown[line][col];
      const uint8_t ch = platform::Cp437Shown(c.ch);
      if (ch == platform::kCp437StandIn && c.ch != '?') {
        ++withoutForm;
        continue;
      }
      if (line >= 76 || col >= static_cast<size_t>(kCanvasW)) continue;
      int top = c.back, bottom = c.back;
      const bool block = ch == kBlank || ch == kFullBlock || ch == kLowerHalf || ch == kUpperHalf;
      if (ch == kFullBlock || ch == kUpperHalf || ch == kDarkShade) top = c.fore;
      if (ch == kFullBlock || ch == kLowerHalf || ch == kDarkShade) bottom = c.fore;
      const int x = static_cast<int>(col), y = 2 * static_cast<int>(line);
      const int gotTop = p[y * kCanvasW + x];
      const int gotBottom = y + 1 < kCanvasH ? p[(y + 1) * kCanvasW + x] : bottom;
      if (gotTop != top || gotBottom != bottom) {
        if (++mismatches <= 5) {
          ADD_FAILURE() << name << " line " << line + 1 << " column " << col + 1 << " shows " << top
                        << "/" << bottom << ", the Canvas holds " << gotTop << "/" << gotBottom;
        }
      }
      if (line >= 75 || col >= 78) continue;
      const core::TextCell want =
          block ? core::TextCell{} : core::EncodeCell(c.fore + (c.blink ? 16 : 0), c.back % 8, ch);
      (block ? pixelCells : textCells) += 1;
      if (layer.at(x + 1, line + 1) != want && ++mismatches <= 5) {
        ADD_FAILURE() << name << " line " << line + 1 << " column " << col + 1
                      << ": the text cell is not the character shown";
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << name;
  EXPECT_GE(pixelCells + textCells, leastCells)
      << name << ": too little of the picture was compared";
  return withoutForm;
}

std::string Note(int withoutForm) {
  if (withoutForm == 0) return "";
  return "zuvenator open: " + std::to_string(withoutForm) +
         " characters with no code page 437 form were drawn as the nearest block or a blank\n";
}

struct ToolRun {
  const char* tool;
  std::string command;  // IMAGE stands for the image's name
  bool utf8;
  // Cells that must be compared; symbols without a code page 437 form are not,
  // and the note that counts them shows how the file was read.
  int leastCells = 100;
};

void ExpectToolOutputsOpenAsShown(const std::vector<ToolRun>& runs) {
  TempDir dir;
  for (const auto& [name, image] : Images()) ASSERT_TRUE(WritePng(dir.path() / name, image));
  int n = 0;
  for (const ToolRun& run : runs) {
    if (!Have(run.tool)) GTEST_SKIP() << run.tool << " is not installed";
    for (const auto& [imageName, image] : Images()) {
      const std::string art = "ART" + std::to_string(n++);
      std::string command = run.command;
      command.replace(command.find("IMAGE"), 5, imageName);
      SCOPED_TRACE(command);
      ASSERT_TRUE(InDir(dir.path(), command + " > " + art + ".ANS 2> /dev/null"));
      const Cli cli = RunZuv(dir.path(), "open " + art + ".ANS -o " + art + ".ZUV");
      ASSERT_EQ(cli.status, 0) << cli.err;
      const auto shown = Decode(ReadByteString(dir.path() / (art + ".ANS")), run.utf8);
      const int withoutForm = ExpectOpenedAsShown(dir.path(), art, shown, run.leastCells);
      // Art that fits the text layer leaves nothing out.
      const bool fits = shown.size() <= 75 && std::all_of(shown.begin(), shown.end(), [](auto& l) {
                          return l.size() <= core::kLayerCols;
                        });
      if (fits) {
        EXPECT_EQ(cli.err, Note(withoutForm));
      } else {
        EXPECT_NE(cli.err.find(Note(withoutForm)), std::string::npos) << cli.err;
      }
    }
  }
}

// ---- chafa -----------------------------------------------------------------------

TEST(BatchOpenForeign, ChafaHalfBlocksInSixteenColours) {
  ExpectToolOutputsOpenAsShown(
      {{"chafa", "chafa -f symbols -c 16 --symbols vhalf --size 77x75 IMAGE", true}});
}

// Its default output: 256 colours or 24-bit colours, whichever the terminal
// has, and every kind of block and box symbol.
TEST(BatchOpenForeign, ChafaDefaultOutput) {
  ExpectToolOutputsOpenAsShown({
      {"chafa", "TERM=xterm-256color COLORTERM= chafa IMAGE", true},
      {"chafa", "TERM=xterm-256color COLORTERM=truecolor chafa IMAGE", true},
      {"chafa", "TERM=xterm-256color chafa -f symbols --size 77x75 IMAGE", true},
  });
}

// Symbols outside the blocks and box lines (braille, geometric shapes,
// technical signs, wedges) and ASCII alone: still UTF-8 as chafa writes it.
TEST(BatchOpenForeign, ChafaOtherSymbolSets) {
  ExpectToolOutputsOpenAsShown({
      {"chafa", "TERM=xterm-256color chafa -f symbols -c 256 --symbols braille --size 60x30 IMAGE",
       true, 0},
      {"chafa", "TERM=xterm-256color chafa -f symbols -c 16 --symbols geometric --size 60x30 IMAGE",
       true, 0},
      {"chafa",
       "TERM=xterm-256color chafa -f symbols -c full --symbols technical --size 60x30 IMAGE", true,
       0},
      {"chafa", "TERM=xterm-256color chafa -f symbols -c 16 --symbols wedge --size 60x30 IMAGE",
       true, 0},
      {"chafa", "TERM=xterm-256color chafa -f symbols -c 16 --symbols ascii --size 60x30 IMAGE",
       true},
      {"chafa", "TERM=xterm-256color chafa -f symbols -c 16 --fg-only --size 77x75 IMAGE", true},
  });
}

// A picture in a terminal's graphics holds no characters: open, show and
// render say so and write nothing.
TEST(BatchOpenForeign, ChafaTerminalGraphicsAreRefusedWithTheReason) {
  if (!Have("chafa")) GTEST_SKIP() << "chafa is not installed";
  TempDir dir;
  const auto [name, image] = Images().front();
  ASSERT_TRUE(WritePng(dir.path() / name, image));
  for (const char* format : {"sixels", "kitty", "iterm"}) {
    SCOPED_TRACE(format);
    ASSERT_TRUE(InDir(dir.path(), std::string("chafa -f ") + format + " --size 40x20 " + name +
                                      " > G.ANS 2> /dev/null"));
    for (const std::string& command : {std::string("open G.ANS"), std::string("show G.ANS"),
                                       std::string("render G.ANS -o G.png")}) {
      const Cli cli = RunZuv(dir.path(), command);
      EXPECT_EQ(cli.status, 1) << command;
      EXPECT_NE(cli.err.find("G.ANS holds a terminal's graphics (a sixel, kitty or iTerm "
                             "picture), no characters"),
                std::string::npos)
          << cli.err;
      EXPECT_EQ(cli.out, "");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "G.ZUV"));
    EXPECT_FALSE(fs::exists(dir.path() / "G.ZTX"));
    EXPECT_FALSE(fs::exists(dir.path() / "G.png"));
  }
}

// ---- img2txt ---------------------------------------------------------------------

// Its characters are letters and signs: text cells, with the picture in the
// pixels under them.
TEST(BatchOpenForeign, Img2txtInUtf8AndAnsi) {
  ExpectToolOutputsOpenAsShown({
      {"img2txt", "img2txt -W 77 -f utf8 IMAGE", true},
      {"img2txt", "img2txt -W 77 -f ansi IMAGE", false},
  });
}

// As wide as the screen: the UTF-8 forms are plain ASCII in a terminal's
// colours, one line each; the code page 437 form saves the cursor before each
// line feed and goes back to it, since its full line has wrapped already.
TEST(BatchOpenForeign, Img2txtAsWideAsTheScreen) {
  ExpectToolOutputsOpenAsShown({
      {"img2txt", "img2txt -W 80 -H 40 -f utf8 IMAGE", true},
      {"img2txt", "img2txt -W 80 -H 40 -f utf8cr IMAGE", true},
      {"img2txt", "img2txt -W 80 -H 40 -f ansi IMAGE", false},
  });
}

// ---- by hand ---------------------------------------------------------------------

TEST(BatchOpenForeign, HandWrittenUtf8WithTwentyFourBitColours) {
  TempDir dir;
  const std::string e = "\x1b[";
  std::string art;
  // Line 1: a red-to-blue ramp of upper halves over a green-to-black one.
  for (int i = 0; i < 40; ++i) {
    art += e + "38;2;" + std::to_string(255 - 6 * i) + ";0;" + std::to_string(6 * i) + ";48;2;0;" +
           std::to_string(255 - 6 * i) + ";0m\u2580";
  }
  art += e + "0m\r\n";
  // Line 2: a framed word in 256 colours on a bright background, a heavy line
  // drawn as a light one, and a character code page 437 lacks.
  art += e + "38;5;226;48;5;21m\u250c\u2500\u2510" + e + "97;101mAb\u00e9" + e +
         "0m\u2501\U0001F642" + e + "0m\r\n";
  // Line 3: the colon forms.
  art += e + "38:2::255:255:255;48:5:22m\u2584\u2584" + e + "0m\n";
  WriteBytes(dir.path() / "HAND.ANS", art);

  const Cli cli = RunZuv(dir.path(), "open HAND.ANS");
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(cli.err, Note(1));
  const int withoutForm = ExpectOpenedAsShown(dir.path(), "HAND", Decode(art, true), 49);
  EXPECT_EQ(withoutForm, 1);
  // The ramps come out as more than one colour each way.
  const Picture p = ZuvPicture(dir.path() / "HAND.ZUV");
  std::set<int> tops, bottoms;
  for (int x = 0; x < 40; ++x) tops.insert(p[x]), bottoms.insert(p[kCanvasW + x]);
  EXPECT_GE(tops.size(), 3u);
  EXPECT_GE(bottoms.size(), 2u);

  // Forced to code page 437, the same bytes are other characters.
  const Cli forced = RunZuv(dir.path(), "open HAND.ANS --cp437 -o FORCED.ZUV");
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(ReadBytes(dir.path() / "FORCED.ZTX"), ReadBytes(dir.path() / "HAND.ZTX"));
  const Cli both = RunZuv(dir.path(), "open HAND.ANS --cp437 --utf8");
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("exclude each other"), std::string::npos) << both.err;
}

// ---- code page 437 art as ansilove draws it --------------------------------------

// The colour of each half of each cell of ansilove's 8 x 16 letters, for art
// drawn with blanks and half and full blocks.
std::vector<std::vector<std::pair<int, int>>> RenderedHalves(const fs::path& png) {
  const Rgba image = ReadPng(png);
  std::vector<std::vector<std::pair<int, int>>> lines;
  auto colour = [&](int x, int y) {
    const uint8_t* px = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    for (int c = 0; c < 16; ++c) {
      const platform::Rgb k = platform::kPalette[c];
      if (k.r == px[0] && k.g == px[1] && k.b == px[2]) return c;
    }
    return -1;
  };
  for (int y = 0; y + 16 <= image.height; y += 16) {
    auto& line = lines.emplace_back();
    for (int x = 0; x + 8 <= image.width; x += 8)
      line.emplace_back(colour(x + 3, y + 3), colour(x + 3, y + 12));
  }
  return lines;
}

TEST(BatchOpenForeign, CodePage437ArtComesOutAsAnsiloveDrawsIt) {
  if (!Have("ansilove")) GTEST_SKIP() << "the ansilove program is not installed";
  TempDir dir;
  const std::string e = "\x1b[";
  std::string art;
  // Full 80-column lines followed by CR LF, LF alone and CR alone, a line of 85
  // columns and a line that is exactly 79 columns. (ansilove knows no bright
  // colour codes, so this art has none.)
  art += e + "1;33;44m" + std::string(80, '\xDF') + "\r\n";
  art += e + "0;31;42m" + std::string(80, '\xDC') + "\n";
  art += e + "0;1;32;45m" + std::string(80, '\xDB') + "\r" + e + "36m\xDF\xDF\r\n";
  art += e + "0;1;35;46m" + std::string(85, '\xDC') + "\r\n";
  art += e + "0;37;41m" + std::string(79, ' ') + e + "0m\r\n";
  art += e + "1;30;47m\xDF\xDC\xDB " + e + "0m\r\n";
  WriteBytes(dir.path() / "WRAP.ANS", art);

  ASSERT_TRUE(InDir(dir.path(), "ansilove -q -o WRAP.png WRAP.ANS > /dev/null 2>&1"));
  const Cli cli = RunZuv(dir.path(), "open WRAP.ANS");
  ASSERT_EQ(cli.status, 0) << cli.err;
  const auto rendered = RenderedHalves(dir.path() / "WRAP.png");
  ASSERT_GE(rendered.size(), 9u);
  const Picture p = ZuvPicture(dir.path() / "WRAP.ZUV");
  int compared = 0;
  for (size_t line = 0; line < rendered.size(); ++line) {
    for (int x = 0; x < kCanvasW; ++x) {
      const int y = 2 * static_cast<int>(line);
      EXPECT_EQ(std::make_pair(static_cast<int>(p[y * kCanvasW + x]),
                               static_cast<int>(p[(y + 1) * kCanvasW + x])),
                rendered[line][x])
          << "line " << line + 1 << " column " << x + 1;
      ++compared;
    }
  }
  EXPECT_GT(compared, 9 * 78);
}

// What the PC's drawing programs and BBS art write: a clear screen first, runs
// of blanks as cursor moves, the cursor saved and restored, placed and moved
// back, erasing in a line, and an end-of-file byte before a SAUCE record with
// comments.
TEST(BatchOpenForeign, BbsArtMovesComeOutAsAnsiloveDrawsThem) {
  if (!Have("ansilove")) GTEST_SKIP() << "the ansilove program is not installed";
  TempDir dir;
  const std::string e = "\x1b[";
  std::string art = e + "2J" + e + "0;1;34;44m\xDB\xDB\xDB" + e + "10C" + e + "0;31;42m\xDC\xDF" +
                    e + "C\xDB" + e + "0m\r\n";
  art += e + "s" + e + "0;45m   " + e + "u" + e + "0;1;36m\xDB" + e + "0;41m  " + e + "K" + e +
         "0m\r\n";
  art += e + "5;20H" + e + "1;33;41m\xDF\xDC" + e + "2A" + e + "3D" + e + "0;32;46m\xDC" + e +
         "3B" + e + "f" + e + "0;1;35m\xDB" + e + "0m\r\n";
  std::string comment(64, ' ');
  comment.replace(0, 9, "A comment");
  std::string record(128, '\0');
  record.replace(0, 7, "SAUCE00");
  record[94] = record[95] = 1;
  record[104] = 1;  // one comment line
  WriteBytes(dir.path() / "BBS.ANS", art + "\x1A" + "COMNT" + comment + record);

  ASSERT_TRUE(InDir(dir.path(), "ansilove -q -o BBS.png BBS.ANS > /dev/null 2>&1"));
  const Cli cli = RunZuv(dir.path(), "open BBS.ANS");
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(cli.err, "");
  const auto rendered = RenderedHalves(dir.path() / "BBS.png");
  ASSERT_GE(rendered.size(), 5u);
  const Picture p = ZuvPicture(dir.path() / "BBS.ZUV");
  int coloured = 0;
  for (size_t line = 0; line < rendered.size(); ++line) {
    for (int x = 0; x < kCanvasW; ++x) {
      const int y = 2 * static_cast<int>(line);
      const std::pair<int, int> got{p[y * kCanvasW + x], p[(y + 1) * kCanvasW + x]};
      EXPECT_EQ(got, rendered[line][x]) << "line " << line + 1 << " column " << x + 1;
      coloured += got != std::make_pair(0, 0);
    }
  }
  EXPECT_EQ(coloured, 12);  // nothing drawn was lost
}

// Art whose SAUCE record asks for iCE colours: blink brightens the background,
// as ansilove draws it when told to (-i), and the pixels take those colours.
TEST(BatchOpenForeign, IceColouredArtComesOutAsAnsiloveDrawsItInIceColours) {
  if (!Have("ansilove")) GTEST_SKIP() << "the ansilove program is not installed";
  TempDir dir;
  const std::string e = "\x1b[";
  std::string art;
  for (int digit = 0; digit < 8; ++digit) {
    const std::string d = std::to_string(digit), next = std::to_string((digit + 3) % 8);
    art += e + "0;5;4" + d + "m" + std::string(6, ' ') + e + "0;3" + next + ";5;4" + d + "m" +
           "\xDF\xDC\xDB" + e + "0;1;3" + next + ";4" + d + ";5m" + "\xDC\xDF" + e + "0;4" + d +
           "m  ";
  }
  art += e + "0m\r\n";
  // The record as a drawing program saves it: 80 columns, one line, iCE colours.
  std::string record(128, '\0');
  record.replace(0, 7, "SAUCE00");
  record[90] = static_cast<char>(art.size() & 0xFF);
  record[91] = static_cast<char>(art.size() >> 8);
  record[94] = record[95] = 1;
  record[96] = 80;
  record[98] = 1;
  record[105] = 0x01;
  WriteBytes(dir.path() / "ICE.ANS", art + "\x1A" + record);

  ASSERT_TRUE(InDir(dir.path(), "ansilove -q -i -o ICE.png ICE.ANS > /dev/null 2>&1"));
  const Cli cli = RunZuv(dir.path(), "open ICE.ANS");
  ASSERT_EQ(cli.status, 0) << cli.err;
  const auto rendered = RenderedHalves(dir.path() / "ICE.png");
  ASSERT_GE(rendered.size(), 2u);
  const Picture p = ZuvPicture(dir.path() / "ICE.ZUV");
  std::set<int> backgrounds;
  for (size_t line = 0; line < 2; ++line) {
    for (int x = 0; x < kCanvasW; ++x) {
      const int y = 2 * static_cast<int>(line);
      const std::pair<int, int> got{p[y * kCanvasW + x], p[(y + 1) * kCanvasW + x]};
      EXPECT_EQ(got, rendered[line][x]) << "line " << line + 1 << " column " << x + 1;
      if (line == 0 && x % 13 == 0) backgrounds.insert(got.first);
    }
  }
  EXPECT_EQ(backgrounds, (std::set<int>{8, 9, 10, 11, 12, 13, 14}));
}

}  // namespace

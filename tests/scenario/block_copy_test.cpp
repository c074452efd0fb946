// X (true, reverse and blend copy) and I (mirror left-right and top-bottom), driven
// by keys over a busy picture and checked pixel by pixel against the picture as it
// was before the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/canvas_runs.h"
#include "support/dialog_scenario.h"

namespace {

using namespace testing_support;

// Runs a key script that paints a picture, runs it again with a copy or mirror command added, and
// compares the two. Command turns an operation and its six fields into keys, while Expected works
// out from the first picture what the second should be, so both must know every value here. The
// table of cases relies on that model. The tests after it check black, inverted and cropped pixels
// directly, and also Esc, undo, field limits, the bytes a save leaves behind the image, and the
// menus' look.
enum class Op { TrueCopy, ReverseCopy, BlendCopy, MirrorLeftRight, MirrorTopBottom };

// The six fields as typed, corners in the order given.
struct Fields {
  // The order is that of the prompts, so a braced list such as {10, 20, 39, 59, 11, 20} reads as
  // the user would type it.
  int left, top, right, bottom, destLeft, destTop;
};

std::string Number(int n) {
  return std::to_string(n) + "{Enter}";
}

// The string ends with the Enter of the sixth field, which starts the command, so a caller can
// append keys meant for whatever follows, such as "u".
std::string Command(Op op, const Fields& f) {
  std::string keys;
  switch (op) {
    case Op::TrueCopy:
      keys = "x{Enter}";
      break;
    case Op::ReverseCopy:
      // The menu opens on its first item, True Copy, so one Down reaches Reverse Copy.
      keys = "x{Down}{Enter}";
      break;
    case Op::BlendCopy:
      // Up from the first item wraps round to the last, Blend Copy, so this case also relies on
      // the wrap.
      keys = "x{Up}{Enter}";
      break;
    case Op::MirrorLeftRight:
      keys = "i{Enter}";
      break;
    case Op::MirrorTopBottom:
      keys = "i{Down}{Enter}";
      break;
  }
  return keys + Number(f.left) + Number(f.top) + Number(f.right) + Number(f.bottom) +
         Number(f.destLeft) + Number(f.destTop);
}

// Each source pixel lands where the command puts it, read from the picture before
// the command; whatever lands beyond the Canvas is dropped.
Picture Expected(const Picture& before, Op op, Fields f) {
  // Each axis is put in order by itself: {39, 20, 10, 59} swaps only left and right. The
  // destination is never swapped, and as f is a copy the caller keeps the fields as typed.
  if (f.right < f.left) std::swap(f.left, f.right);
  if (f.bottom < f.top) std::swap(f.top, f.bottom);
  // Both corners belong to the block, hence the + 1: columns 10 to 39 are 30 wide.
  const int w = f.right - f.left + 1, h = f.bottom - f.top + 1;
  // Starting from the whole old picture means that pixels the command should leave alone are
  // compared as well.
  Picture after = before;
  for (int y = f.top; y <= f.bottom; ++y) {
    for (int x = f.left; x <= f.right; ++x) {
      int dx = f.destLeft + x - f.left, dy = f.destTop + y - f.top;
      // The first source column goes to the last destination column. For columns 20 to 49 put at
      // 20, w is 30, so x = 20 lands on 20 + 29 - 0 = 49 and x = 49 on 20.
      if (op == Op::MirrorLeftRight) dx = f.destLeft + w - 1 - (x - f.left);
      // The same for rows: 30 to 69 put at 30 gives h = 40, so row 30 lands on 69.
      if (op == Op::MirrorTopBottom) dy = f.destTop + h - 1 - (y - f.top);
      // The upper limits are enough, because the destinations in use are not negative and the
      // offsets within the block start at 0.
      if (dx >= kCanvasW || dy >= kCanvasH) continue;
      // Reading from before and not from after keeps an overlapping copy from picking up pixels it
      // has already written, which would smear the block.
      const uint8_t c = CanvasAt(before, x, y);
      uint8_t& d = CanvasAt(after, dx, dy);
      // Reverse maps colour 1 to 14 and 0 to 15. Blend XORs the source with the old destination
      // pixel, so a block blended onto itself becomes 0 everywhere. The other operations carry the
      // colour over unchanged.
      d = op == Op::ReverseCopy ? 15 - c : op == Op::BlendCopy ? CanvasAt(before, dx, dy) ^ c : c;
    }
  }
  // This has to follow the loop, or a copied pixel would replace the cursor's. As a source, the
  // cursor's pixel in before is copied like any other.
  CanvasAt(after, 40, 75) = 0;  // the cursor paints itself over whatever landed there
  return after;
}

struct CopyCase {
  const char* what;
  Op op;
  Fields fields;
};

// GoogleTest finds this through the namespace of CopyCase and prints the description for a failing
// case; without it the parameter would appear as raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.what;
}

class BlockCopyTest : public testing::TestWithParam<CopyCase> {};

// Both runs begin with the same keys, so the first one shows the picture exactly as the command in
// the second one finds it.
TEST_P(BlockCopyTest, PutsTheSourceAsItWasBefore) {
  const CopyCase& c = GetParam();
  TempDir a, b;
  const Picture before = RunToCanvas(a.path(), kBusyPicture).canvas;
  // The set drops duplicates, so its size is the number of different colours in the picture.
  std::set<int> colours(before.begin(), before.end());
  ASSERT_GE(colours.size(), 15u) << "the picture is busy enough to show a misplaced pixel";

  CanvasRun after = RunToCanvas(b.path(), kBusyPicture + Command(c.op, c.fields));
  EXPECT_EQ(Differences(after.canvas, Expected(before, c.op, c.fields)), 0) << c.what;
  const platform::GraphicsPage& page0 = after.run.machine->graphicsPage(0);
  // The comparison above sees only the Canvas; a block that spills over its edge would show up
  // here.
  ExpectFrameAndStripIntact(page0);
  const platform::GraphicsPage& page1 = after.run.machine->graphicsPage(1);
  EXPECT_TRUE(std::all_of(page1.begin(), page1.end(), [](uint8_t p) { return p == 0; }))
      << c.what << ": the work page is left cleared";
}

// The fields read left, top, right, bottom, destination left, destination top. Many cases sit on a
// limit: shifting columns 10 to 39 by one overlaps 29 of them, and a 41 x 41 block put at (70,
// 140) keeps 9 columns and 11 rows, since the Canvas ends at (78, 150).
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCopyTest,
    testing::Values(
        CopyCase{"one pixel right gives a shifted duplicate, not a smear",
                 Op::TrueCopy,
                 {10, 20, 39, 59, 11, 20}},
        CopyCase{"one pixel down", Op::TrueCopy, {10, 20, 39, 59, 10, 21}},
        CopyCase{"to another place", Op::TrueCopy, {5, 5, 24, 34, 50, 100}},
        CopyCase{"a single pixel", Op::TrueCopy, {40, 75, 40, 75, 0, 0}},
        CopyCase{"the whole Canvas onto itself", Op::TrueCopy, {0, 0, 78, 150, 0, 0}},
        CopyCase{"corners in reverse order", Op::TrueCopy, {39, 59, 10, 20, 30, 90}},
        CopyCase{"right edge first, top first", Op::TrueCopy, {39, 20, 10, 59, 30, 90}},
        CopyCase{"left 70 keeps 9 of 20 columns", Op::TrueCopy, {0, 0, 19, 9, 70, 100}},
        CopyCase{"a destination too low for the work page", Op::TrueCopy, {0, 0, 78, 150, 0, 150}},
        CopyCase{"a low destination, cut at the bottom", Op::TrueCopy, {10, 10, 40, 70, 30, 120}},
        CopyCase{"reverse copy inverts every colour", Op::ReverseCopy, {30, 60, 50, 90, 5, 5}},
        CopyCase{"reverse copy overlapping itself", Op::ReverseCopy, {30, 60, 50, 90, 35, 62}},
        CopyCase{"reverse copy, corners in reverse order", Op::ReverseCopy, {50, 90, 30, 60, 5, 5}},
        CopyCase{"blend copy onto itself", Op::BlendCopy, {10, 10, 29, 29, 10, 10}},
        CopyCase{"blend copy elsewhere", Op::BlendCopy, {10, 10, 29, 29, 40, 100}},
        CopyCase{"blend copy to the bottom right corner", Op::BlendCopy, {0, 0, 40, 40, 70, 140}},
        CopyCase{"mirror in place", Op::MirrorLeftRight, {20, 30, 49, 69, 20, 30}},
        CopyCase{"mirror elsewhere", Op::MirrorLeftRight, {0, 0, 29, 39, 40, 100}},
        CopyCase{"mirror, corners in reverse order", Op::MirrorLeftRight, {49, 69, 20, 30, 20, 30}},
        CopyCase{"mirror of 62 columns", Op::MirrorLeftRight, {0, 10, 61, 60, 0, 10}},
        CopyCase{"mirror of 63 columns", Op::MirrorLeftRight, {0, 10, 62, 60, 3, 10}},
        CopyCase{"mirror of all 79 columns", Op::MirrorLeftRight, {0, 0, 78, 150, 0, 0}},
        CopyCase{
            "mirror of 79 columns to the right edge", Op::MirrorLeftRight, {0, 0, 78, 20, 70, 130}},
        CopyCase{"mirror too low for the work page", Op::MirrorLeftRight, {0, 0, 40, 150, 10, 140}},
        CopyCase{"flip in place", Op::MirrorTopBottom, {20, 30, 49, 69, 20, 30}},
        CopyCase{"flip elsewhere", Op::MirrorTopBottom, {0, 0, 29, 39, 40, 100}},
        CopyCase{"flip, corners in reverse order", Op::MirrorTopBottom, {49, 69, 20, 30, 20, 30}},
        CopyCase{"flip of all 151 rows", Op::MirrorTopBottom, {0, 0, 78, 150, 0, 0}},
        CopyCase{"flip too low and too far right", Op::MirrorTopBottom, {0, 0, 78, 150, 60, 120}}));

// The cases the table's model could share a fault with, stated outright.
TEST(BlockCopy, BlendOntoItselfIsBlackAndReverseTurnsColoursAround) {
  TempDir a, b, c;
  const Picture before = RunToCanvas(a.path(), kBusyPicture).canvas;
  const Picture blended =
      RunToCanvas(b.path(), kBusyPicture + Command(Op::BlendCopy, {10, 10, 29, 29, 10, 10})).canvas;
  for (int y = 10; y <= 29; ++y) {
    // ASSERT ends the test at the first wrong pixel, so a failure doesn't report up to 400 of
    // them.
    for (int x = 10; x <= 29; ++x) ASSERT_EQ(CanvasAt(blended, x, y), 0) << x << "," << y;
  }
  // Column 30 is the first one right of the block, so the blend must not have reached it.
  EXPECT_EQ(CanvasAt(blended, 30, 20), CanvasAt(before, 30, 20));

  // The block round the cursor holds its black pixel and some dark blue.
  const Fields f{35, 60, 64, 99, 2, 2};
  // The result covers (2, 2) to (31, 41), clear of both the source and the cursor at (40, 75), so
  // no pixel read below has been repainted by the cursor.
  const Picture reversed = RunToCanvas(c.path(), kBusyPicture + Command(Op::ReverseCopy, f)).canvas;
  std::set<int> seen;
  for (int y = f.top; y <= f.bottom; ++y) {
    for (int x = f.left; x <= f.right; ++x) {
      const int was = CanvasAt(before, x, y);
      seen.insert(was);
      // The cursor's source pixel (40, 75), for example, is looked up at (40 - 35 + 2, 75 - 60 +
      // 2) = (7, 17).
      const int now = CanvasAt(reversed, x - f.left + f.destLeft, y - f.top + f.destTop);
      if (was == 0) {
        EXPECT_EQ(now, 15);
      } else if (was == 1) {
        EXPECT_EQ(now, 14);
      }
    }
  }
  // Without both colours in the source, the checks in the loop would pass without having compared
  // anything.
  EXPECT_TRUE(seen.count(0) && seen.count(1));
}

TEST(BlockCopy, LeftSeventyShowsTheFirstNineColumns) {
  TempDir a, b;
  const Picture before = RunToCanvas(a.path(), kBusyPicture).canvas;
  const Picture after =
      RunToCanvas(b.path(), kBusyPicture + Command(Op::TrueCopy, {0, 0, 19, 9, 70, 100})).canvas;
  for (int y = 0; y < 10; ++y) {
    // Source column 8 lands on 78, the last column of the Canvas; columns 9 to 19 have no place to
    // go. The expected pixels come straight from before, without the help of Expected.
    for (int x = 0; x < 9; ++x) EXPECT_EQ(CanvasAt(after, 70 + x, 100 + y), CanvasAt(before, x, y));
  }
}

// Esc in either menu asks nothing: the next key goes to the main loop.
TEST(BlockCopy, EscInTheMenusChangesNothing) {
  for (const char* keys : {"x{Esc}+", "x{Down}{Down}{Esc}+", "i{Esc}+", "i{Down}{Esc}+"}) {
    TempDir a, b;
    const Picture before = RunToCanvas(a.path(), kBusyPicture).canvas;
    CanvasRun after = RunToCanvas(b.path(), kBusyPicture + keys);
    // The colour starts at 0 and "+" raises it by one. Had the menu gone on to a prompt, the field
    // would have taken the key and the colour would still be 0.
    EXPECT_EQ(after.run.state->settings.cursorColor, 1) << keys;
    Picture want = before;
    // The cursor paints itself in its new colour, the one pixel that may differ.
    CanvasAt(want, 40, 75) = 1;
    EXPECT_EQ(Differences(after.canvas, want), 0) << keys;
  }
}

TEST(BlockCopy, UndoTakesEachBack) {
  const std::string commands[] = {
      Command(Op::TrueCopy, {0, 0, 40, 40, 30, 100}),
      Command(Op::ReverseCopy, {0, 0, 78, 150, 0, 0}),
      Command(Op::BlendCopy, {10, 10, 60, 60, 12, 11}),
      Command(Op::MirrorLeftRight, {0, 0, 78, 150, 0, 0}),
      Command(Op::MirrorTopBottom, {0, 0, 78, 150, 0, 0}),
  };
  TempDir a;
  const Picture before = RunToCanvas(a.path(), kBusyPicture).canvas;
  for (const std::string& keys : commands) {
    // Each command starts from a freshly painted picture, so a failed undo cannot affect the next
    // command.
    TempDir b;
    EXPECT_EQ(Differences(RunToCanvas(b.path(), kBusyPicture + keys + "u").canvas, before), 0)
        << keys;
  }
}

// Every field takes three digits and no point: "0123" is 12 and "1.5" is 15.
TEST(BlockCopy, FieldsTakeThreeDigitsAndNoPoint) {
  TempDir a, b;
  const std::string typed =
      "x{Enter}0123{Enter}1.5{Enter}3.0{Enter}0400{Enter}5.5{Enter}066{Enter}";
  // The same block typed plainly serves as the reference, so only the reading of the digits is
  // tested: "3.0" counts as 30, and "0400" stops after "040", which is 40.
  const Picture want =
      RunToCanvas(a.path(), kBusyPicture + Command(Op::TrueCopy, {12, 15, 30, 40, 55, 66})).canvas;
  EXPECT_EQ(Differences(RunToCanvas(b.path(), kBusyPicture + typed).canvas, want), 0);
}

// The mirror's slots hold the whole source pieces wherever the block goes, and a
// later save writes the bytes after the Canvas image as the slots left them: a
// mirror that runs past the Canvas leaves the same tail as the same source
// mirrored in place.
TEST(BlockCopy, MirrorSlotsHoldTheWholeSourceWhereverItGoes) {
  constexpr size_t kTail = 7 + 6044;  // the header and the Canvas image
  // Saves the picture as PIC after the given keys and returns what follows the image, 8000 - 6051
  // = 1949 bytes in a full file.
  auto tailAfter = [&](const std::string& keys) {
    TempDir dir;
    auto run = RunIn(dir.path(), kBusyPicture + keys + "p{Enter}PIC{Enter}");
    EXPECT_TRUE(run.scriptUsedUp) << run.endMessage;
    const std::string file = ReadByteString(dir.path() / "PIC.ZUV");
    EXPECT_EQ(file.size(), 8000u) << keys;
    // EXPECT lets the lambda run on after a wrong size, and substr throws when it starts beyond
    // the end, so a short file yields an empty string.
    return file.size() > kTail ? file.substr(kTail) : std::string();
  };
  struct Case {
    const char* what;
    Op op;
    Fields inPlace, beyond;
  };
  // Both blocks of a pair have the same source; only the destination differs, and the second runs
  // over the bottom or the right edge.
  const Case cases[] = {
      {"columns of a low destination",
       Op::MirrorLeftRight,
       {0, 0, 29, 150, 0, 0},
       {0, 0, 29, 150, 10, 100}},
      {"rows of a destination far right",
       Op::MirrorTopBottom,
       {0, 0, 78, 150, 0, 0},
       {0, 0, 78, 150, 60, 0}},
  };
  for (const Case& c : cases) {
    const std::string inPlace = tailAfter(Command(c.op, c.inPlace));
    EXPECT_EQ(tailAfter(Command(c.op, c.beyond)), inPlace) << c.what;
    // With no mirror at all the tail must be different, otherwise the equality above would prove
    // nothing.
    EXPECT_NE(tailAfter(""), inPlace) << c.what << ": the slots reach the tail";
  }
}

TEST(BlockCopy, MenusAndPromptsAsShown) {
  TempDir dir;
  // Every prompt is photographed before its Enter accepts the default, so the copy that runs in
  // between puts the single pixel (40, 75) onto itself.
  std::string keys = kBusyPicture + "x{shot xmenu}{Enter}";
  const char* const xPrompts[] = {
      "Source Block Left(0-78[40])> ", "Source Block Top(0-150[75])> ",
      "Source Block Rite(0-78[40])> ", "Source Block Bottom(0-150[75])> ",
      "Dest. Block Left(0-78[40])> ",  "Dest. Block Top(0-150[75])> "};
  for (int i = 0; i < 6; ++i) keys += "{shot x" + std::to_string(i) + "}{Enter}";
  keys += "i{shot imenu}{Esc}";
  auto run = RunIn(dir.path(), keys);
  ASSERT_TRUE(run.scriptUsedUp);
  for (int i = 0; i < 6; ++i) {
    auto shot = ReadShot(dir.path() / ("x" + std::to_string(i) + ".png"));
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(Row24(shot), RowOf(xPrompts[i])) << xPrompts[i];
  }
  struct Menu {
    const char* shot;
    int width;
    std::vector<std::string> rows;  // title, then the items
  };
  const Menu menus[] = {
      {"xmenu", 15, {"Type of Copy", "True Copy", "Reverse Copy", "Blend Copy"}},
      {"imenu", 19, {"Invert Menu", "Horizontaly", "Vertikly"}},
  };
  for (const Menu& menu : menus) {
    auto shot = ReadShot(dir.path() / (std::string(menu.shot) + ".png"));
    ASSERT_FALSE(shot.empty());
    platform::GraphicsPage page{};
    std::copy(shot.begin(), shot.end(), page.begin());
    for (size_t i = 0; i < menu.rows.size(); ++i) {
      // The title is on text row 2 and the items start on row 4, so item 1 gives 1 + 3 = 4.
      const int row = i == 0 ? 2 : static_cast<int>(i) + 3;
      // Only as many characters as the expected text has are compared; what follows it in the row
      // is not checked.
      EXPECT_EQ(RowText(page, row).substr(2, menu.rows[i].size()), menu.rows[i]) << menu.shot;
    }
    // The frames' bottom edges tell the number of items.
    const int count = static_cast<int>(menu.rows.size()) - 1;
    // With three items the edges are at rows 52 and 54 with a black row 53 between them. An item
    // more or less would move them by 8.
    EXPECT_EQ(At(shot, 20, 8 * count + 28), 15) << menu.shot;
    EXPECT_EQ(At(shot, 20, 8 * count + 29), 0) << menu.shot;
    EXPECT_EQ(At(shot, 20, 8 * count + 30), 15) << menu.shot;
    // The inner frame two pixels inside the outer one, whose right edge is at 8 x width.
    const int inner = 8 * menu.width - 2;
    // A width of 15 puts the inner edge at 118, and the black pixels on both sides show that it is
    // one pixel thick.
    EXPECT_EQ(At(shot, inner, 24), 15) << menu.shot;
    EXPECT_EQ(At(shot, inner + 1, 24), 0) << menu.shot;
    EXPECT_EQ(At(shot, inner - 1, 24), 0) << menu.shot;
  }
}

}  // namespace

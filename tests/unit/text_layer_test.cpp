// Text cells and .ZTX files.
#include "core/text_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/machine.h"
#include "platform/memory_image_file.h"
#include "support/conversion_fixture.h"
#include "text/text_files.h"

namespace {

// Tests the four-byte text cell (two foreground digits, a background digit, a character byte), the
// check for an empty cell, and saving and loading the layer as a file. The file tests fill a layer
// with encoded cells, save or load it, and compare the raw file bytes or the layer with a copy.
// Failures are recorded instead of ending the operation, together with the error context in force
// when they occurred.
struct CellCase {
  int fore, back;
  uint8_t ch;
  core::TextCell bytes;
};

class CellCoding : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellCoding, EncodesAndDecodes) {
  const CellCase& p = GetParam();
  EXPECT_EQ(core::EncodeCell(p.fore, p.back, p.ch), p.bytes);
  const core::CellParts parts = core::DecodeCell(p.bytes);
  EXPECT_EQ(parts.fore, p.fore);
  EXPECT_EQ(parts.back, p.back);
  EXPECT_EQ(parts.ch, p.ch);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellCoding,
                         ::testing::Values(CellCase{5, 0, 'A', {'0', '5', '0', 'A'}},
                                           CellCase{31, 7, 0xDB, {'3', '1', '7', 0xDB}},
                                           CellCase{16, 1, 0, {'1', '6', '1', 0}},
                                           CellCase{0, 0, ' ', {'0', '0', '0', ' '}},
                                           CellCase{12, 4, 255, {'1', '2', '4', 255}}));

TEST(CellDecoding, DamagedRecordsStillDecode) {
  // As the old string functions read numbers: leading blanks skipped, digits up
  // to the first other byte.
  const std::pair<core::TextCell, std::array<int, 2>> cases[] = {{{0, 0, 0, 'x'}, {0, 0}},
                                                                 {{'7', 0, '3', 'x'}, {7, 3}},
                                                                 {{' ', '9', ' ', 'x'}, {9, 0}},
                                                                 {{'a', '1', 'b', 'x'}, {0, 0}},
                                                                 {{'9', '9', '9', 'x'}, {99, 9}}};
  for (const auto& [cell, numbers] : cases) {
    const core::CellParts parts = core::DecodeCell(cell);
    EXPECT_EQ(parts.fore, numbers[0]);
    EXPECT_EQ(parts.back, numbers[1]);
    EXPECT_EQ(parts.ch, 'x');
  }
}

TEST(CellEncoding, OutOfRangeValuesStayDigits) {
  // Each number is clamped to what its digits can hold, 0 to 99 and 0 to 9, so a cell stays four
  // bytes: 150 becomes 99 and 12 becomes 9.
  EXPECT_EQ(core::EncodeCell(150, 12, 'q'), (core::TextCell{'9', '9', '9', 'q'}));
  EXPECT_EQ(core::EncodeCell(-3, -1, 'q'), (core::TextCell{'0', '0', '0', 'q'}));
}

TEST(TextLayerCells, EmptyMeansEqualToTheReferenceCell) {
  auto layer = std::make_unique<core::TextLayer>();
  EXPECT_TRUE(layer->IsEmpty(40, 20));
  layer->at(40, 20) = core::EncodeCell(0, 0, 0);
  EXPECT_FALSE(layer->IsEmpty(40, 20));  // "000" and a zero character is a filled cell
  layer->MakeEmpty(40, 20);
  EXPECT_TRUE(layer->IsEmpty(40, 20));
}

class TextFilesTest : public ::testing::Test, protected testing_support::Conversion {
 protected:
  void SetUp() override {
    // Record each failure with the context it met, and continue.
    m->SetFailureHandler([this](platform::Failure failure) {
      const std::string description(platform::FailureText(failure));
      failures_.push_back(description);
      // The context has to be copied here: by the time a load returns it is back to kOrdinary, as
      // the missing-file test checks.
      contexts_.push_back(s->session.errorContext);
    });
  }

  // Fills with reproducible cells whose numbers fit their digits. Salts that differ by less than
  // 32 give every cell another foreground, so patterns 0 and 5 agree nowhere and a row that was
  // not loaded shows up.
  void FillPattern(core::TextLayer& layer, int salt) {
    for (int r = 0; r < core::kLayerRows; ++r) {
      for (int c = 1; c <= core::kLayerCols; ++c) {
        layer.at(c, r) = core::EncodeCell((c + r + salt) % 32, (c * r + salt) % 8,
                                          static_cast<uint8_t>(c * 7 + r * 3 + salt));
      }
    }
  }

  std::vector<std::string> failures_;
  std::vector<core::ErrorContext> contexts_;
};

TEST_F(TextFilesTest, FreshLayerSavesAsZeroPayload) {
  text::SaveTextLayer(*m, *s, "PIC.ZTX");
  const std::string file = ReadFile("PIC.ZTX");
  // The file is a 7-byte header plus 78 columns by 75 rows by 4 bytes, 23400 in all. Header bytes
  // 5 and 6 hold that length, low byte first.
  ASSERT_EQ(file.size(), 7u + 23400u);
  EXPECT_EQ(static_cast<uint8_t>(file[0]), 0xFD);
  EXPECT_EQ(static_cast<uint8_t>(file[5]) | static_cast<uint8_t>(file[6]) << 8, 23400);
  EXPECT_EQ(file.substr(7), std::string(23400, '\0'));
  EXPECT_TRUE(failures_.empty());
}

TEST_F(TextFilesTest, PayloadIsRowsOneTo75InFileOrder) {
  s->document.TextLayer.at(1, 1) = core::EncodeCell(5, 0, 'A');
  s->document.TextLayer.at(78, 1) = core::EncodeCell(31, 7, 'B');
  s->document.TextLayer.at(2, 2) = core::EncodeCell(1, 2, 'C');
  s->document.TextLayer.at(78, 75) = core::EncodeCell(14, 1, 'D');
  s->document.TextLayer.at(1, 76) = core::EncodeCell(9, 9, 'E');  // memory only
  text::SaveTextLayer(*m, *s, "ORDER.ZTX");
  const std::string payload = ReadFile("ORDER.ZTX").substr(7);
  ASSERT_EQ(payload.size(), 23400u);
  EXPECT_EQ(payload.substr(0, 4), "050A");
  // Cells are stored row by row, so column 78 of row 1 is cell 77 counted from 0, and column 2 of
  // row 2 is cell 78 + 1.
  EXPECT_EQ(payload.substr(77 * 4, 4), "317B");
  EXPECT_EQ(payload.substr((78 + 1) * 4, 4), "012C");
  EXPECT_EQ(payload.substr(23400 - 4, 4), "141D");
  EXPECT_EQ(payload.find('E'), std::string::npos);
}

TEST_F(TextFilesTest, RoundTripReplacesRowsOneTo75Only) {
  FillPattern(s->document.TextLayer, 0);
  text::SaveTextLayer(*m, *s, "ROUND.ZTX");
  const auto saved = s->document.TextLayer;

  // Overwrites the layer so that loading has something to replace; rows outside 1 to 75 must keep
  // this second pattern, since the file does not carry them.
  FillPattern(s->document.TextLayer, 5);
  const auto before = s->document.TextLayer;
  // The name differs in letter case from the saved one; the file must still be found, while
  // session.fileName keeps the spelling given.
  text::LoadTextLayer(*m, *s, "round.ztx");
  ASSERT_TRUE(failures_.empty());
  for (int r = 0; r < core::kLayerRows; ++r) {
    const auto& expected = (r >= 1 && r <= 75) ? saved.cells[r] : before.cells[r];
    EXPECT_EQ(s->document.TextLayer.cells[r], expected) << "row " << r;
  }
  EXPECT_EQ(s->session.fileName, "round.ztx");
  EXPECT_EQ(s->session.errorContext, core::context::kOrdinary);
}

TEST_F(TextFilesTest, MissingFileReachesTheHandlerWithContext3) {
  FillPattern(s->document.TextLayer, 1);
  const auto before = s->document.TextLayer;
  text::LoadTextLayer(*m, *s, "NOPE.ZTX");
  ASSERT_EQ(failures_.size(), 1u);
  // The load sets kOptionalFile before the file is opened, and puts kOrdinary back even though the
  // opening failed.
  EXPECT_EQ(contexts_[0], core::context::kOptionalFile);
  EXPECT_EQ(s->session.fileName, "NOPE.ZTX");
  EXPECT_EQ(s->session.errorContext, core::context::kOrdinary);
  EXPECT_EQ(s->document.TextLayer.cells, before.cells);
}

TEST_F(TextFilesTest, PayloadLongerThanTheLayerIsRefusedWhole) {
  // One byte more than rows 1 to 75 take. The refusal has to come before anything is copied, as a
  // cut-off copy would leave 'z' bytes in the layer.
  std::vector<uint8_t> payload(23401, 'z');
  WriteFile("BIG.ZTX", platform::memory_image_file::Encode(payload));
  FillPattern(s->document.TextLayer, 2);
  const auto before = s->document.TextLayer;
  text::LoadTextLayer(*m, *s, "BIG.ZTX");
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(contexts_[0], core::context::kOptionalFile);
  EXPECT_EQ(s->document.TextLayer.cells, before.cells);
}

TEST_F(TextFilesTest, ShorterPayloadReplacesOnlyItsBytes) {
  std::vector<uint8_t> payload = {'0', '7', '1', 'S'};
  WriteFile("SHORT.ZTX", platform::memory_image_file::Encode(payload));
  FillPattern(s->document.TextLayer, 3);
  auto expected = s->document.TextLayer;
  // Payload bytes start at column 1 of row 1, so four bytes replace just that cell and leave the
  // rest as filled.
  expected.at(1, 1) = {'0', '7', '1', 'S'};
  text::LoadTextLayer(*m, *s, "SHORT.ZTX");
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(s->document.TextLayer.cells, expected.cells);
}

TEST_F(TextFilesTest, SaveFailureMeetsTheCallersContext) {
  // Unlike a load, a save sets no context of its own, so its failure meets whatever was in force
  // before the call, here the initial kOrdinary.
  text::SaveTextLayer(*m, *s, "NO\\SUCH\\FOLDER\\X.ZTX");
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(contexts_[0], core::context::kOrdinary);
}

}  // namespace

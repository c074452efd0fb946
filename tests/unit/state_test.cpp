// Start-up and Z take their values from the State's own parts: what each puts
// back, and what each leaves alone.
#include "core/state.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every value of the three parts away from its start.
void Disturb(core::State& s) {
  // One changed element in each table is enough, because ExpectEmptyDocument compares the layers
  // whole and walks the 16 entries of the colour tables. The values must differ from the start
  // values: ColorSymbolMap starts at 1, not 0, so a 1 here would prove nothing.
  s.document.TextLayer.at(3, 7) = core::TextCell{'a', 'b', 'c', 'd'};
  s.document.fillTile = "tile";
  s.document.PatternCells[2][5] = 9;
  s.document.StippleFlags[4] = 1;
  s.document.ColorSymbolMap[6] = 65;
  s.document.RandColorOff[8] = 1;
  s.document.tagTextColor = 14;
  s.document.tagBackColor = 1;
  s.document.builtInTagOn = false;
  s.document.autoTagState = core::AutoTagState::Off;
  s.settings.cursorX = 11;
  s.settings.cursorY = 22;
  s.settings.cursorColor = 9;
  s.settings.jumpX = 5;
  s.settings.jumpY = 6;
  s.settings.cursorWidth = 3;
  s.settings.cursorHeight = 4;
  s.settings.borderColor = 2;
  s.settings.fillColor = 3;
  s.settings.fillUsesTile = true;
  s.settings.foolOn = true;
  s.session.fileName = "KOLIX.PIC";
  s.session.quitRequested = true;
  s.session.errorContext = core::context::kRequiredPicture;
  s.session.textColLimit = 78;
  s.session.textRowLimit = 3;
  s.session.handlerVariant = core::HandlerVariant::TextLayer;
  s.session.PictureBuffer[20] = 7;
}

// Cursor column and colour are parameters because they are where the two resets part: Start gives
// 40 and 0, while Zap gives kZapCursorX and leaves the colour alone. The other settings must come
// out the same from both.
void ExpectStartSettings(const core::State::Settings& got, float cursorX, float cursorColor) {
  EXPECT_EQ(got.cursorX, cursorX);
  EXPECT_EQ(got.cursorY, 75);
  EXPECT_EQ(got.cursorColor, cursorColor);
  EXPECT_EQ(got.jumpX, 1);
  EXPECT_EQ(got.jumpY, 1);
  EXPECT_EQ(got.cursorWidth, 1);
  EXPECT_EQ(got.cursorHeight, 1);
  EXPECT_EQ(got.borderColor, 0);
  EXPECT_EQ(got.fillColor, 15);
  EXPECT_EQ(got.fillUsesTile, false);
  EXPECT_EQ(got.foolOn, false);
}

// Leaves out builtInTagOn and autoTagState, since Start puts them back and Zap keeps them; the
// callers check those two themselves.
void ExpectEmptyDocument(const core::State::Document& got) {
  EXPECT_EQ(got.TextLayer.cells, core::TextLayer{}.cells);
  EXPECT_EQ(got.fillTile, "");
  EXPECT_EQ(got.PatternCells, (decltype(got.PatternCells){}));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(got.StippleFlags[c], 0) << c;
    EXPECT_EQ(got.ColorSymbolMap[c], 1) << c;
    EXPECT_EQ(got.RandColorOff[c], 0) << c;
  }
  // 100 stands for no forced colour; both at 100 leave the tag's colours to a random draw.
  EXPECT_EQ(got.tagTextColor, 100);
  EXPECT_EQ(got.tagBackColor, 100);
}

TEST(StateStart, ANewStateHoldsTheStartValues) {
  const auto s = std::make_unique<core::State>();
  ExpectStartSettings(s->settings, 40, 0);
  ExpectEmptyDocument(s->document);
  EXPECT_EQ(s->document.builtInTagOn, true);
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::On);
  EXPECT_EQ(s->session.errorContext, core::context::kOrdinary);
  EXPECT_EQ(s->session.quitRequested, false);
}

// Disturb has to run first: on a new State these checks would pass even if Start did nothing.
TEST(StateStart, PutsBackEverythingButTheSessionsTablesAndArming) {
  auto s = std::make_unique<core::State>();
  Disturb(*s);
  s->Start();
  ExpectStartSettings(s->settings, 40, 0);
  ExpectEmptyDocument(s->document);
  EXPECT_EQ(s->document.builtInTagOn, true);
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::On);
  EXPECT_EQ(s->session.fileName, "");
  EXPECT_EQ(s->session.quitRequested, false);
  EXPECT_EQ(s->session.errorContext, core::context::kOrdinary);
  EXPECT_EQ(s->session.textColLimit, 0);
  EXPECT_EQ(s->session.textRowLimit, 0);
  // The ErrorHandler stays armed as it was, and the title picture stays loaded.
  EXPECT_EQ(s->session.handlerVariant, core::HandlerVariant::TextLayer);
  EXPECT_EQ(s->session.PictureBuffer[20], 7);
}

TEST(StateZap, PutsTheCursorAt50AndKeepsItsColourAndTheTagSwitches) {
  auto s = std::make_unique<core::State>();
  Disturb(*s);
  // Settings and document are zapped one by one and the session is not touched, so what Disturb
  // put into the session has to survive.
  s->settings.Zap();
  s->document.Zap();
  // The 9 is the colour Disturb set. A Zap that reset the colour would leave 0 and fail here.
  ExpectStartSettings(s->settings, core::kZapCursorX, 9);
  ExpectEmptyDocument(s->document);
  EXPECT_EQ(s->document.builtInTagOn, false);
  EXPECT_EQ(s->document.autoTagState, core::AutoTagState::Off);
  // The session is no setting: the editor's block and the run flags stay.
  EXPECT_EQ(s->session.textColLimit, 78);
  EXPECT_EQ(s->session.textRowLimit, 3);
  EXPECT_EQ(s->session.quitRequested, true);
}

}  // namespace

// Every program-wide variable and table, created once at start-up and passed by
// reference. Byte tables hold BlockImages exactly as laid out in block_image.h, so
// offsets such as "frame 3 at byte 6000" work as written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/text_layer.h"
#include "platform/failure.h"

namespace core {

// What the next failure means to the ErrorHandler.
enum class ErrorContext { Ordinary, Graphics, RequiredPicture, OptionalFile, AutoTag, Ignore };

namespace context {
inline constexpr ErrorContext kOrdinary = ErrorContext::Ordinary;
inline constexpr ErrorContext kGraphics = ErrorContext::Graphics;
inline constexpr ErrorContext kRequiredPicture = ErrorContext::RequiredPicture;
inline constexpr ErrorContext kOptionalFile = ErrorContext::OptionalFile;
inline constexpr ErrorContext kAutoTag = ErrorContext::AutoTag;
inline constexpr ErrorContext kIgnore = ErrorContext::Ignore;
}  // namespace context

// The AutoTag: its file could not be read at the last try (the next conversion
// tries again), switched off, or on.
enum class AutoTagState : int16_t { Unreadable = 0, Off = 1, On = 2 };

enum class HandlerVariant { Picture, TextLayer };

// Code 1 for every colour: each is written as plain pixels.
inline constexpr std::array<float, 16> kPlainSymbols = [] {
  std::array<float, 16> symbols{};
  symbols.fill(1);
  return symbols;
}();

// Z puts the cursor here, not where start-up puts it.
inline constexpr float kZapCursorX = 50;

// The ANSI conversion's work grid: colours by [column 0..80][row 0..151].
using ConversionGridTable = std::array<std::array<float, 152>, 81>;

// Room for a block of the screen that a command takes away and puts back itself:
// the strip beside the Canvas, what a menu covers, a block being copied. Each
// command has its own; nothing reads it once the command is over.
inline constexpr size_t kBlockScratchBytes = 20002;

struct State {
  // What a backup or a save must keep: the picture's text layer, the fill
  // pattern, the colour effects and the tag settings.
  struct Document {
    core::TextLayer TextLayer;
    std::string fillTile;
    std::array<std::array<int16_t, 16>, 9> PatternCells{};  // [column 0..8][row 0..15]
    std::array<float, 16> StippleFlags{};
    std::array<float, 16> ColorSymbolMap = kPlainSymbols;
    std::array<float, 16> RandColorOff{};
    float tagTextColor = 100, tagBackColor = 100;
    bool builtInTagOn = true;
    AutoTagState autoTagState = AutoTagState::On;

    // Z empties the text layer, the fill pattern and the effects and unforces the
    // tag colours; the tag switches stay as they are.
    void Zap() {
      Document fresh;
      fresh.builtInTagOn = builtInTagOn;
      fresh.autoTagState = autoTagState;
      *this = std::move(fresh);
    }
  };

  // The brush and the tools' settings: what Z puts back.
  struct Settings {
    float cursorX = 40, cursorY = 75;
    float cursorColor = 0;
    float jumpX = 1, jumpY = 1;
    float cursorWidth = 1, cursorHeight = 1;
    float borderColor = 0;
    float fillColor = 15;
    bool fillUsesTile = false;
    bool foolOn = false;

    // Z puts every setting back but the cursor's colour, and the cursor at
    // (kZapCursorX, 75).
    void Zap() {
      const float colour = cursorColor;
      *this = Settings{};
      cursorX = kZapCursorX;
      cursorColor = colour;
    }
  };

  // What start-up sets afresh in the session once the title screen is over.
  struct RunValues {
    std::string fileName;
    bool quitRequested = false;
    ErrorContext errorContext = ErrorContext::Ordinary;
    // The block the text editor edits; textRowLimit is also the AutoTag height.
    float textColLimit = 0, textRowLimit = 0;
  };

  // The run itself: error context, run flags and the tables commands share
  // while they run.
  struct Session : RunValues {
    // Which variant the ErrorHandler was last armed with.
    HandlerVariant handlerVariant = HandlerVariant::Picture;
    // Set once the main loop has laid out the working screen: from then on closing
    // the window writes the backups.
    bool workingScreenReached = false;
    // A command of the main loop is running: the picture the user last saw between
    // commands is then the one in UndoImage.
    bool commandRunning = false;
    // The last failure the ErrorHandler was given, for messages that name it.
    platform::Failure lastFailure = platform::Failure::None;

    std::array<uint8_t, 40004> PictureBuffer{};
    std::array<uint8_t, 8042> UndoImage{};
    std::array<uint8_t, 18012> FoolFrames{};
    std::array<std::string, 11> MenuItems;
    std::array<uint8_t, 10002> PatternPageImage{};
    std::array<std::string, 123> StrokeFont;                           // codes 32..122
    std::array<std::array<core::TextCell, 17>, 79> TextBlockBuffer{};  // [column][row]
  };

  Document document;
  Settings settings;
  Session session;

  // The start values, once the title screen is over: the session keeps its
  // tables and the ErrorHandler's arming.
  void Start() {
    document = Document{};
    settings = Settings{};
    static_cast<RunValues&>(session) = RunValues{};
  }
};

}  // namespace core

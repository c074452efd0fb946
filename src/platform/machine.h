// The emulated PC the program runs on: a 320 x 200 16-colour screen with eight
// pages and a 40 x 25 text grid, an 80 x 25 colour text screen with pages, a
// keyboard delivering key texts, a clock, random numbers, case-insensitive files
// and one failure handler. Plain, deterministic C++: the front-end (window or
// headless script) plugs in through `Host`.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/coordinates.h"
#include "platform/failure.h"
#include "platform/random.h"

namespace platform {

class Machine;

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kGraphicsPages = 8;
inline constexpr int kTextPages = 8;
inline constexpr int kTextCols = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGridCols = 40;  // text grid of the graphics screen
inline constexpr int kGridRows = 25;

enum class ScreenMode { Graphics, Text };
enum class PutMode { Replace, Inverse, Xor };

// Thrown to end the program; only main (or a test driver) catches it. `message`,
// when not empty, is the platform's own description of an unhandled failure.
struct ProgramEnd {
  int status = 0;
  std::string message;
  bool scriptUsedUp = false;  // headless script ran out: end quietly
  bool closed = false;        // the user asked to close: the program writes its backups

  // The user asked to close (the window or a signal).
  static ProgramEnd Closed() { return {0, {}, false, true}; }
  // The program ended of its own accord, or its time ran out.
  static ProgramEnd Quit() { return {0, {}}; }
  // The headless key script ran out.
  static ProgramEnd ScriptUsedUp() { return {0, {}, true}; }
  // The program cannot go on: exit status `status`, with what went wrong when the
  // message is not empty.
  static ProgramEnd Failed(std::string message = {}, int status = 1) {
    return {status, std::move(message)};
  }
};

// The front-end's side of the machine.
class Host {
 public:
  virtual ~Host() = default;
  // The program polls the keyboard and its buffer is empty: the host may push keys
  // (Machine::PushKey), pace real time, or end the run.
  virtual void OnPoll(Machine& m) = 0;
  // The emulated clock crossed a frame boundary: show the current shown page.
  virtual void Present(const Machine& m) = 0;
  // Wall-clock seconds since midnight, or nothing to let the emulated clock drive
  // the time of day (headless runs).
  virtual std::optional<double> WallSecondsSinceMidnight() const { return std::nullopt; }
  // False when no graphics screen can be had (SetScreenMode then fails).
  virtual bool HasGraphics() const { return true; }
  // Keys come faster than a person types (a script): after each key the shell is
  // given up to this many real seconds to take it and fall quiet before the next
  // key is released, so a script gives the same screen at any speed. Nothing:
  // keys come at a person's pace and the shell runs at its own.
  virtual std::optional<double> ShellSettleSeconds() const { return std::nullopt; }
  // The emulated time before which the host will release no key, write no shot
  // and show no frame to anyone: a waiting loop may skip ahead to it (the screen
  // saver's long headless waits). Nothing: every frame may be seen.
  virtual std::optional<int64_t> QuietUntil() const { return std::nullopt; }
};

// A host that never delivers a key and shows nothing (tests, tools).
class NullHost : public Host {
 public:
  void OnPoll(Machine&) override {}
  void Present(const Machine&) override {}
};

// One 320 x 200 page of colour numbers 0..15.
using GraphicsPage = std::array<uint8_t, kWidth * kHeight>;

struct TextCellAttr {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // foreground bits 0-3, background 4-6, blink bit 7
  bool operator==(const TextCellAttr&) const = default;
};
using TextPage = std::array<TextCellAttr, kTextCols * kTextRows>;

class Machine {
 public:
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- failure routing --------------------------------------------------------
  // The handler receives the kind of failure. Returning means "continue": the
  // failed operation has had no effect. A failure raised while the handler runs
  // ends the program with the failure's text.
  using FailureHandler = std::function<void(Failure failure)>;
  void SetFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
  void Fail(Failure failure);

  // ---- display modes and pages -----------------------------------------------
  void SetScreenMode(ScreenMode mode);
  ScreenMode mode() const { return mode_; }
  void SetScreenPages(double drawn, double shown);
  int drawnPage() const { return drawn_; }
  int shownPage() const { return shown_; }
  void ClearScreen();

  // ---- graphics (coordinates rounded to nearest, ties to even) ------------------
  void SetPixel(double x, double y, double colour);
  // -1 outside the drawable area.
  int GetPixel(double x, double y);
  void DrawLine(double x1, double y1, double x2, double y2, double colour);
  void DrawBox(double x1, double y1, double x2, double y2, double colour);
  void FillBox(double x1, double y1, double x2, double y2, double colour);
  // Angles in radians; nullopt draws the whole ellipse. Aspect nullopt: 213/256.
  void DrawEllipse(double cx, double cy, double radius, double colour,
                   std::optional<double> start = std::nullopt,
                   std::optional<double> end = std::nullopt,
                   std::optional<double> aspect = std::nullopt);
  void SetViewport(double x1, double y1, double x2, double y2);
  bool viewportActive() const { return viewActive_; }
  void ResetViewport();
  void FloodFill(double x, double y, double colour, double border);
  void FloodFill(double x, double y, std::string_view tile, double border);
  void DrawTurtle(std::string_view commands);
  // Block images (layout in block_image.h) in a byte table from `offset`.
  void GetBlock(double x1, double y1, double x2, double y2, std::span<uint8_t> table,
                size_t offset = 0);
  void PutBlock(double x, double y, std::span<const uint8_t> table, size_t offset, PutMode mode);

  // ---- text on either screen ------------------------------------------------------
  void SetTextColor(double foreground, std::optional<double> background = std::nullopt);
  int textForeground() const { return textFg_; }
  void Locate(double row, double col);
  void Print(std::string_view text, bool lineEnd);
  void PrintAt(double row, double col, std::string_view text, bool lineEnd);
  // Row and column (from 1) where printing would continue.
  std::pair<int, int> TextCursorPos() const {
    return {curRow_, curCol_ > cols() ? cols() : curCol_};
  }
  void SetTextWindow(double first, double last);
  // Text screen only.
  int ReadScreenChar(double row, double col) const;
  int ReadScreenAttr(double row, double col) const;
  void CopyTextPage(double from, double to);
  void ShowTextCursor(double row, double col);

  // ---- keyboard --------------------------------------------------------------------
  std::string PollKey();
  void FlushKeys() { keys_.clear(); }
  void WaitSecondsOrKey(double seconds);
  // Form 1 shows the prompt unchanged; form 2 (questionMark) adds "? ".
  std::string ReadLine(std::string_view prompt, bool questionMark = false);
  void AssignFunctionKey(int n, std::string text);
  // Host side: a key typed by the user.
  void PushKey(std::string key) { keys_.push_back(std::move(key)); }
  size_t PendingKeys() const { return keys_.size(); }

  // ---- clock and random numbers ---------------------------------------------------
  std::string TimeOfDay();
  float SecondsSinceMidnight();
  void SeedRandom(float seed) { random_.Seed(seed); }
  float RandomFraction() { return random_.Next(); }
  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  // Headless time of day at emulated time zero.
  void SetStartTime(double secondsSinceMidnight) { startSeconds_ = secondsSinceMidnight; }
  // Lets emulated time pass (costs of operations; the host's pacing).
  void Spend(int64_t micros);
  // The host's promise that nothing is seen or typed before this emulated time.
  std::optional<int64_t> QuietUntil() const { return host_->QuietUntil(); }
  // Lets emulated time pass without presenting the frames it crosses: only within
  // a quiet stretch, where no one sees them.
  void SkipQuietTime(int64_t micros) { clock_.Advance(micros); }

  // ---- files -----------------------------------------------------------------------
  // Directory that holds the program's files (the "current directory").
  void SetDirectory(std::filesystem::path dir) { dir_ = std::move(dir); }
  const std::filesystem::path& directory() const { return dir_; }
  // Extra folders where the read-only start-up pictures are looked up.
  void SetPictureFolders(std::vector<std::filesystem::path> dirs) {
    pictureDirs_ = std::move(dirs);
  }
  // Resolves a typed name: "\" separates folders, each part matched ignoring case.
  std::filesystem::path ResolveName(std::string_view name, bool forReading) const;

  bool SaveMemoryImage(std::string_view name, std::span<const uint8_t> table, size_t first,
                       size_t count);
  // Saves several files together: all are written first, and only then do they
  // replace the old ones, so a failure leaves every old file as it was. Returns
  // -1, or the index of the file that failed (after reporting the failure).
  struct MemoryImageToSave {
    std::string_view name;
    std::span<const uint8_t> bytes;
  };
  int SaveMemoryImages(std::span<const MemoryImageToSave> images);
  // What a payload must hold to be of use (a whole picture, say), checked before
  // anything is copied; a payload that fails it is refused like a truncated file.
  using PayloadCheck = std::function<bool(std::span<const uint8_t> payload)>;
  bool LoadMemoryImage(std::string_view name, std::span<uint8_t> table, size_t first,
                       const PayloadCheck& check = {});

  // Sequential text files. Handles are > 0; 0 means the operation failed.
  int CreateTextFile(std::string_view name);
  int OpenTextFile(std::string_view name);
  void WriteText(int handle, std::string_view bytes, bool lineEnd);
  std::string ReadTextLine(int handle);
  bool AtEndOfFile(int handle) const;
  void CloseFile(int handle);
  // Prints the matching names at the text cursor; an empty pattern lists all files.
  void ListFiles(std::string_view pattern);

  // ---- the command shell ----------------------------------------------------------
  // Runs the user's shell ($SHELL, else /bin/sh) in the program's directory on the
  // text screen, from the text cursor on, until it exits; the keyboard goes to it.
  // A shell that cannot be started is reported on the screen, and after a key the
  // call returns false. Text screen only.
  bool RunShell();

  // ---- what the front-ends show -------------------------------------------------
  const GraphicsPage& graphicsPage(int page) const { return pages_[page]; }
  GraphicsPage& graphicsPage(int page) { return pages_[page]; }
  const TextPage& textPage(int page) const { return textPages_[page]; }
  bool textCursorVisible() const { return cursorVisible_; }
  std::pair<int, int> textCursorShown() const { return {cursorShowRow_, cursorShowCol_}; }
  // The shown text screen as UTF-8 lines, trailing blanks and empty lines dropped.
  std::string TextScreenAsUtf8() const;

 private:
  struct OutFile {
    std::filesystem::path target, temp;
    std::FILE* f = nullptr;
    bool failed = false;
  };
  struct InFile {
    std::string data;
    size_t pos = 0;
  };

  int cols() const { return mode_ == ScreenMode::Graphics ? kGridCols : kTextCols; }
  bool MoveTextCursor(double row, double col);
  void PutChar(uint8_t ch);
  void NewLine();
  void ScrollWindow();
  void DrawGlyph(int row, int col, uint8_t ch);
  bool InView(int x, int y) const;
  // A coordinate of the current view (the whole screen without one) on the page.
  int ScreenX(double x) const { return ClampedCoord(x) + (viewActive_ ? vx1_ : 0); }
  int ScreenY(double y) const { return ClampedCoord(y) + (viewActive_ ? vy1_ : 0); }
  void Plot(int x, int y, int colour);
  void RawLine(int x1, int y1, int x2, int y2, int colour);
  int ColourOf(double colour) const;

  Host* host_;
  FailureHandler failureHandler_;
  bool inHandler_ = false;

  ScreenMode mode_ = ScreenMode::Text;
  int drawn_ = 0, shown_ = 0;
  std::array<GraphicsPage, kGraphicsPages> pages_{};
  std::array<TextPage, kTextPages> textPages_{};

  // viewport (inclusive, screen coordinates)
  bool viewActive_ = false;
  int vx1_ = 0, vy1_ = 0, vx2_ = kWidth - 1, vy2_ = kHeight - 1;

  // turtle
  double penX_ = 0, penY_ = 0;  // kept to 1/256 pixel
  int penColour_ = 15;
  int turtleScale_ = 4;
  double turtleAngle_ = 0;

  // text output
  int textFg_ = 15, textBg_ = 0;
  int curRow_ = 1, curCol_ = 1;
  int winFirst_ = 1, winLast_ = kTextRows;
  bool cursorVisible_ = false;
  int cursorShowRow_ = 1, cursorShowCol_ = 1;

  // keyboard
  std::deque<std::string> keys_;
  std::map<int, std::string> functionKeys_;

  Clock clock_;
  Random random_;
  double startSeconds_ = 12 * 3600.0;

  std::filesystem::path dir_;
  std::vector<std::filesystem::path> pictureDirs_;
  std::map<int, OutFile> outFiles_;
  std::map<int, InFile> inFiles_;
  int nextHandle_ = 1;
};

}  // namespace platform

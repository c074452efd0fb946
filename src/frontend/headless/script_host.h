// Host of a headless run: releases one script key whenever the program polls with
// an empty keyboard buffer, lets emulated time pass for {wait}, writes {shot}s, and
// ends the run (ProgramEnd with scriptUsedUp) when the script is used up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless/script.h"
#include "platform/machine.h"

namespace frontend::headless {

class ScriptHost : public platform::Host {
 public:
  ScriptHost(std::vector<ScriptItem> items, std::filesystem::path shotsDir);
  // Takes the items from the reader as the program asks for keys.
  ScriptHost(ScriptReader&& reader, std::filesystem::path shotsDir);

  void OnPoll(platform::Machine& m) override;
  void Present(const platform::Machine& m) override;
  std::optional<double> ShellSettleSeconds() const override { return shellSettleSeconds; }
  std::optional<int64_t> QuietUntil() const override;

  // The longest real wait for the shell to settle after a key.
  double shellSettleSeconds = kShellSettleSeconds;
  static constexpr double kShellSettleSeconds = 5;

  // Called on every present (tests count frames, sample pixels).
  std::function<void(const platform::Machine&)> onPresent;
  int64_t presents() const { return presents_; }
  bool scriptUsedUp() const { return usedUp_ && !waiting_; }

 private:
  std::optional<ScriptItem> NextItem();

  std::vector<ScriptItem> items_;
  size_t next_ = 0;
  std::optional<ScriptReader> reader_;
  bool usedUp_ = false;
  std::filesystem::path shotsDir_;
  bool waiting_ = false;
  int64_t waitUntil_ = 0;
  int64_t presents_ = 0;
};

}  // namespace frontend::headless

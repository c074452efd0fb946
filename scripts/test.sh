#!/usr/bin/env bash
# Installs what is missing, checks the floor plan of the includes and the
# formatting, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# every test (unit, scenario, window, golden bytes, ansilove), builds the program
# for the browser and drives it in headless Chromium, then builds the
# libFuzzer targets with clang and runs each for a short time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh

bash scripts/check_layers.sh
find src tests bench assets generators \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror

jobs="$(nproc)"
cmake --preset test >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The program in a browser: the WebAssembly build, driven in headless Chromium
# (the native build above runs the same key scripts headless to compare with).
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
node --test --test-concurrency=2 tests/web/

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzzers
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz

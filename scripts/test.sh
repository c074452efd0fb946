#!/usr/bin/env bash
# Installs what is missing, checks the floor plan of the includes and the
# formatting, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# every test (unit, scenario, window, golden bytes, ansilove), then builds the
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

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzzers
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in a window. The
# program works in the directory it was started from (pictures, .ANS files).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
cmake --preset default -S "$here" >/dev/null
cmake --build "$here/build/default" --target zuvenator
exec "$here/build/default/zuvenator" "$@"

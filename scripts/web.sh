#!/usr/bin/env bash
# Builds the program for the browser into build/web/site/ (index.html, page.js,
# zuvenator.js, zuvenator.wasm and the start-up pictures in zuvenator.data) with
# Debian's emscripten; the build-time generators are built for this machine
# first, inside build/web/host.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${ZUV_JOBS:-$(nproc)}"
echo "web.sh: the page is in build/web/site (bash scripts/serve.sh serves it)"

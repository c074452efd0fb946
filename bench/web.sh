#!/usr/bin/env bash
# The browser build against its goals: .wasm size (gzipped too) and the whole
# page, navigation to the first frame, key-to-screen latency over 200 keys, and
# the idle page's renderer CPU over 10 s, in Debian's headless Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
[ -f build/web/site/zuvenator.wasm ] || bash scripts/web.sh
node bench/web.mjs

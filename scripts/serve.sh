#!/usr/bin/env bash
# Serves the browser build (scripts/web.sh makes it) on this machine only:
#   bash scripts/serve.sh [PORT]      then open http://127.0.0.1:PORT/ (default 8000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
site="$here/build/web/site"
port="${1:-8000}"
if [ ! -f "$site/zuvenator.wasm" ]; then
  echo "serve.sh: no browser build yet: run bash scripts/web.sh first" >&2
  exit 1
fi
echo "Tha ZUVENator: http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"

#!/usr/bin/env bash
# A headless session of 100,000 keys in the main loop (cursor moves and colour
# changes, each of which takes the undo copy of the Canvas), timed as a whole
# process. Prints the seconds as its last line.
#   bench/key_session.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/default}"
exe="$(realpath "$build")/zuvenator"
[[ -x "$exe" ]] || { echo "build the program first: cmake --preset default && cmake --build build/default" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build"/*.PIC "$work"/
python3 - "$work/keys.txt" <<'PY'
import sys
keys = ["{Right}", "{Down}", "{Left}", "{Up}", "+", "-", "{PgDn}", "{Home}"]
# Past the two title pictures and the notice, then the session.
script = "   " + "".join(keys[i % len(keys)] for i in range(100_000))
open(sys.argv[1], "w").write(script)
PY
cd "$work"
start=$(date +%s.%N)
"$exe" --headless --keys keys.txt > /dev/null
end=$(date +%s.%N)
python3 -c "print(f'{$end - $start:.3f}')"

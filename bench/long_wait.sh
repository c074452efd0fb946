#!/usr/bin/env bash
# The longest wait a key script may hold, a day, spent in the screen saver: the
# whole process, run a few times. Prints the median wall time as its last line.
#   bench/long_wait.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/default}"
runs="${2:-5}"
exe="$(realpath "$build")/zuvenator"
[[ -x "$exe" ]] || { echo "build the program first: cmake --preset default && cmake --build build/default" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build"/*.PIC "$work"/
printf '  {wait 86400}{shot day}' > "$work/keys.txt"
cd "$work"
python3 - "$exe" "$runs" <<'PY'
import statistics, subprocess, sys, time
exe, runs = sys.argv[1], int(sys.argv[2])
walls = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run([exe, "--headless", "--keys", "keys.txt"], stdout=subprocess.DEVNULL, check=True)
    walls.append(time.perf_counter() - start)
print(f"wait 86400: median {statistics.median(walls) * 1000:.0f} ms over {runs} runs")
PY

#!/usr/bin/env bash
# A headless start as a user's script sees it: the whole process, from exec to
# the working screen (past the two title pictures and the notice) and out, run
# many times. Prints the median wall time and the peak memory as its last line.
#   bench/headless_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/default}"
runs="${2:-200}"
exe="$(realpath "$build")/zuvenator"
[[ -x "$exe" ]] || { echo "build the program first: cmake --preset default && cmake --build build/default" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build"/*.PIC "$work"/
printf '   ' > "$work/keys.txt"
cd "$work"
python3 - "$exe" "$runs" <<'PY'
import os, resource, statistics, subprocess, sys, time
exe, runs = sys.argv[1], int(sys.argv[2])
walls = []
for _ in range(runs):
    pid_start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 1)
        os.execv(exe, [exe, "--headless", "--keys", "keys.txt"])
    _, status = os.waitpid(pid, 0)
    walls.append(time.perf_counter() - pid_start)
    if status != 0:
        sys.exit(f"headless_start.sh: the program ended with status {status}")
# A child forked from here starts with this interpreter's memory, so the peak is
# taken by GNU time, whose own is small.
peaks = []
for _ in range(10):
    out = subprocess.run(["/usr/bin/time", "-f", "%M", exe, "--headless", "--keys", "keys.txt"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    peaks.append(int(out.stderr.strip().splitlines()[-1]))
print(f"headless start: median {statistics.median(walls) * 1000:.2f} ms, "
      f"peak memory {statistics.median(peaks) / 1024:.1f} MB over {runs} runs")
PY

#!/bin/sh
# Start-up time of the window as a user feels it: from the moment the shell
# hands its process to zuvenator (which hands it on to zuvenator-window) to the
# first frame of the title picture presented in the window. The time before the
# exec is read with date(1) and the program writes the time of its first present
# (--first-frame-log, the same clock), then ends. One run warms the caches and is
# not counted; the starts are half a second apart. The last line is
#   window first frame: median M ms, worst W ms
#   bench/window_start.sh [path/to/zuvenator] [RUNS]   (default build/default/zuvenator 20)
# Without a display it runs itself under a virtual X server.
set -eu

exe=${1:-build/default/zuvenator}
runs=${2:-20}
if [ ! -x "$exe" ]; then
  echo "window_start.sh: no executable at $exe (build it first)" >&2
  exit 2
fi
exe=$(realpath "$exe")

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window_start.sh: no DISPLAY and no xvfb-run" >&2
    exit 2
  fi
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$exe" "$runs"
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# An empty folder to start in: the title pictures come from beside the executable.
mkdir "$dir/run"
cd "$dir/run"

i=0
while [ "$i" -le "$runs" ]; do
  # The X server takes a while to let go of the last run's window, and meanwhile
  # answers a new client slowly; a user does not start the program again within
  # that.
  sleep 0.5
  rm -f "$dir/start" "$dir/frame"
  # The clock is read as late as the shell allows: the next thing this shell
  # does is to exec the program. The time limit only guards against a hang.
  if ! timeout 30 sh -c 'date +%s%N >"$1"; exec "$2" --first-frame-log "$3"' \
    sh "$dir/start" "$exe" "$dir/frame" >/dev/null 2>"$dir/errors"; then
    echo "window_start.sh: the program failed:" >&2
    cat "$dir/errors" >&2
    exit 1
  fi
  if [ ! -s "$dir/frame" ]; then
    echo "window_start.sh: no frame was presented" >&2
    cat "$dir/errors" >&2
    exit 1
  fi
  # Microseconds from the exec to the first present; run 0 is the warm-up.
  if [ "$i" -gt 0 ]; then
    echo $((($(cat "$dir/frame") - $(cat "$dir/start")) / 1000)) >>"$dir/times"
  fi
  i=$((i + 1))
done

sort -n "$dir/times" | awk '
  { v[NR] = $1 }
  END {
    median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%d starts, best %.1f ms\n", NR, v[1] / 1000
    printf "window first frame: median %.1f ms, worst %.1f ms\n", median / 1000, v[NR] / 1000
  }'

#!/bin/sh
# Start-up time of the window as a user feels it: from the moment the shell
# hands its process to zuvenator (which hands it on to zuvenator-window) to the
# first frame of the title picture presented in the window. The time before the
# exec is read with date(1) and the program writes the time of its first present
# (--first-frame-log, the same clock), then ends. One round warms the caches and
# is not counted; the starts are half a second apart. The last line is
#   window first frame: median M ms, worst W ms
#   bench/window_start.sh [path/to/zuvenator] [RUNS] [path/to/other/zuvenator ...]
#   (default build/default/zuvenator 20)
# Other builds, to compare with, are started in turn with the first one, so that
# all of them meet the same load on a shared machine; their figures come first.
# Without a display it runs itself under a virtual X server.
set -eu

exe=${1:-build/default/zuvenator}
runs=${2:-20}
if [ "$#" -gt 2 ]; then shift 2; else set --; fi
for candidate in "$exe" "$@"; do
  if [ ! -x "$candidate" ]; then
    echo "window_start.sh: no executable at $candidate (build it first)" >&2
    exit 2
  fi
done

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window_start.sh: no DISPLAY and no xvfb-run" >&2
    exit 2
  fi
  # -noreset: a desktop's X server has other clients and never starts afresh
  # when the program's window goes.
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$exe" "$runs" "$@"
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The builds in the order they are started and reported: the first one last.
n=0
for candidate in "$@" "$exe"; do
  n=$((n + 1))
  realpath "$candidate" >"$dir/exe.$n"
done
# An empty folder to start in: the title pictures come from beside the executable.
mkdir "$dir/run"
cd "$dir/run"

round=0
while [ "$round" -le "$runs" ]; do
  k=1
  while [ "$k" -le "$n" ]; do
    # The X server takes a while to let go of the last run's window, and
    # meanwhile answers a new client slowly; a user does not start the program
    # again within that.
    sleep 0.5
    rm -f "$dir/start" "$dir/frame"
    # The clock is read as late as the shell allows: the next thing this shell
    # does is to exec the program. The time limit only guards against a hang.
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    if ! timeout 30 sh -c 'date +%s%N >"$1"; exec "$2" --first-frame-log "$3"' \
      sh "$dir/start" "$(cat "$dir/exe.$k")" "$dir/frame" >/dev/null 2>"$dir/errors"; then
      echo "window_start.sh: $(cat "$dir/exe.$k") failed:" >&2
      cat "$dir/errors" >&2
      exit 1
    fi
    if [ ! -s "$dir/frame" ]; then
      echo "window_start.sh: $(cat "$dir/exe.$k") presented no frame" >&2
      cat "$dir/errors" >&2
      exit 1
    fi
    # Microseconds from the exec to the first present; round 0 is the warm-up.
    if [ "$round" -gt 0 ]; then
      echo $((($(cat "$dir/frame") - $(cat "$dir/start")) / 1000)) >>"$dir/times.$k"
    fi
    k=$((k + 1))
  done
  round=$((round + 1))
done

k=1
while [ "$k" -le "$n" ]; do
  label=""
  if [ "$k" -lt "$n" ]; then label="$(cat "$dir/exe.$k"): "; fi
  sort -n "$dir/times.$k" | awk -v label="$label" '
    { v[NR] = $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s%d starts, best %.1f ms\n", label, NR, v[1] / 1000
      printf "%swindow first frame: median %.1f ms, worst %.1f ms\n", label, median / 1000, v[NR] / 1000
    }'
  k=$((k + 1))
done

#!/bin/sh
# Key-to-screen latency of the window: synthetic key presses (xdotool, through
# the X server like a keyboard's) while the program idles in its main loop; the
# program logs, for each key, the milliseconds from its event to the present that
# shows what it did. The last line is
#   latency ms: median M, p90 P, worst W
#   bench/latency.sh [path/to/zuvenator] [KEYS]   (default build/default/zuvenator 200)
set -eu

exe=${1:-build/default/zuvenator}
count=${2:-200}
if [ ! -x "$exe" ]; then
  echo "latency.sh: no executable at $exe (build it first)" >&2
  exit 2
fi
exe=$(realpath "$exe")
for tool in xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "latency.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$exe" "$count"
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$exe" --idle-bench $((count / 10 + 20)) --latency-log "$dir/latency.log" >/dev/null &
pid=$!
# Past the title pictures (the first ends at once, the second waits 5 seconds).
sleep 7
window=$(xdotool search --sync --name "Tha Kolix ZUVENator" | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
: >"$dir/latency.log"
i=0
while [ "$i" -lt "$count" ]; do
  # Right and Left in turn: the brush moves and paints, so every key changes the screen.
  if [ $((i % 2)) -eq 0 ]; then key=Right; else key=Left; fi
  xdotool key "$key"
  sleep 0.05
  i=$((i + 1))
done
sleep 1
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
sort -n "$dir/latency.log" | awk '
  { v[NR] = $1 }
  END {
    if (NR == 0) { print "latency.sh: no key reached the screen" > "/dev/stderr"; exit 1 }
    p90 = int(0.9 * NR); if (p90 < 1) p90 = 1
    printf "%d keys\n", NR
    printf "latency ms: median %d, p90 %d, worst %d\n", v[int((NR + 1) / 2)], v[p90], v[NR]
  }'

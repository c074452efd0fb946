#!/bin/sh
# CPU use of the program idling in a window: the cost of the cursor blink, the
# clock and presenting the frames, in the main loop or in one of the waiting
# dialogs: the band dialog of a conversion (its band mark flickers on every poll),
# the F menu, the number field of a fill colour and the fill pattern editor.
#   bench/idle_cpu.sh [path/to/zuvenator] [main|band|menu|number|pattern]
#   (default build/default/zuvenator main)
# Without a display it runs itself under a virtual X server. It also counts the
# program's task switches (each wake-up from a sleep and each wait for the X
# server is two). The last line is
#   idle CPU (MODE): N %
set -eu

exe=${1:-build/default/zuvenator}
mode=${2:-main}
if [ ! -x "$exe" ]; then
  echo "idle_cpu.sh: no executable at $exe (build it first)" >&2
  exit 2
fi
exe=$(realpath "$exe")

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "idle_cpu.sh: no DISPLAY and no xvfb-run" >&2
    exit 2
  fi
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$exe" "$mode"
fi

warmup=8    # the first title picture ends at once, the second waits its 5 seconds
measure=10
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# --idle-bench S: types the two keys that pass the title and notice screens, then
# idles in the main loop until S real seconds have passed.
case "$mode" in
  main) keys="  " ;;
  # Past the title and notice, then P, "ZUVENate yer pikcher" and a file name.
  band) keys="$(printf '  p4\rBENCH\r')" ;;
  # F opens the Fill Manager's menu.
  menu) keys="  f" ;;
  # Its first item asks for the fill colour beside the colour chart.
  number) keys="$(printf '  f1\r')" ;;
  # Its third item asks for the rows (Enter keeps 8), then the pattern editor waits.
  pattern) keys="$(printf '  f3\r\r')" ;;
  *)
    echo "idle_cpu.sh: the mode is main, band, menu, number or pattern" >&2
    exit 2
    ;;
esac
"$exe" --idle-bench $((warmup + measure + 5)) --auto-keys "$keys" >/dev/null &
pid=$!

ticks() {
  # utime + stime: fields 14 and 15, counted after the parenthesised name.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

switches() {
  # Every time one of its threads gave up or was taken off the processor.
  cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'
}

sleep "$warmup"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "idle_cpu.sh: the program ended early" >&2
  exit 1
fi
start=$(ticks "$pid")
switchesBefore=$(switches "$pid")
sleep "$measure"
end=$(ticks "$pid")
switchesAfter=$(switches "$pid")
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "idle_cpu.sh: the program ended with status $status" >&2
  exit 1
fi

hz=$(getconf CLK_TCK)
echo "CPU ticks over ${measure} s: $((end - start)) at ${hz} per second"
echo "task switches: $(((switchesAfter - switchesBefore) / measure)) per second"
awk -v t="$((end - start))" -v hz="$hz" -v s="$measure" \
  'BEGIN { printf "idle CPU ('"$mode"'): %.1f %%\n", 100 * t / (hz * s) }'

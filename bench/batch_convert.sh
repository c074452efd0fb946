#!/bin/sh
# Whole-process time of `zuvenator convert` against chafa making the same kind
# of file: the same busy picture (exported to PNG for chafa) as 16-colour half
# blocks, 77 columns by 76 lines, run one after the other in one go.
#   bench/batch_convert.sh [path/to/zuvenator] [runs]   (default build/default/zuvenator, 100)
# The last line is
#   convert is N.N times as fast as chafa
set -eu

exe=${1:-build/default/zuvenator}
runs=${2:-100}
if [ ! -x "$exe" ]; then
  echo "batch_convert.sh: no executable at $exe (build it first)" >&2
  exit 2
fi
if ! command -v chafa >/dev/null 2>&1; then
  echo "batch_convert.sh: chafa is not installed (bash scripts/setup.sh)" >&2
  exit 2
fi
exe=$(realpath "$exe")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# A busy picture: every cell a different pair of colours, written as ANSI art
# and read back by open, then exported for chafa.
LC_ALL=C awk 'BEGIN {
  x = 12345
  for (line = 0; line < 76; line++) {
    for (c = 0; c < 77; c++) {
      x = (x * 1103515245 + 12345) % 2147483648
      fg = int(x / 65536) % 8; bg = int(x / 8) % 8; bold = int(x / 1024) % 2
      printf "\033[%s3%d;4%dm%c", bold ? "1;" : "0;", fg, bg, 223
    }
    printf "\033[0m\r\n"
  }
}' > busy.ans
"$exe" open busy.ans -o busy.zuv --text busy.ztx
"$exe" export busy.zuv -o busy.png

now() { date +%s%N; }
time_runs() {
  start=$(now)
  i=0
  while [ "$i" -lt "$runs" ]; do
    "$@" > /dev/null
    i=$((i + 1))
  done
  end=$(now)
  echo $(((end - start) / runs / 1000))
}

ours=$(time_runs "$exe" convert busy.zuv -o busy-out.ans --seed 1)
theirs=$(time_runs chafa --format symbols --colors 16 --symbols vhalf --size 77x76 --stretch \
  --animate off busy.png)

echo "zuvenator convert: $ours us a run ($runs runs)"
echo "chafa:             $theirs us a run ($runs runs)"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "convert is %.1f times as fast as chafa\n", b / a }'

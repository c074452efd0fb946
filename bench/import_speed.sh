#!/bin/sh
# Whole-process time and peak memory of `zuvenator import` on a 30-megapixel
# photo-like JPEG (6708 x 4472, made once by ImageMagick and kept).
#   bench/import_speed.sh [path/to/zuvenator] [runs]   (default build/default/zuvenator, 5)
# The last line is
#   import of a 30-megapixel JPEG: N.NN s, N MB at the peak (best of RUNS runs)
# (goal: at most 0.5 s and 200 MB).
set -eu

exe=${1:-build/default/zuvenator}
runs=${2:-5}
if [ ! -x "$exe" ]; then
  echo "import_speed.sh: no executable at $exe (build it first)" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "import_speed.sh: /usr/bin/time is not installed (bash scripts/setup.sh)" >&2
  exit 2
fi
convert=""
for c in magick convert-im6.q16 convert; do
  if command -v "$c" >/dev/null 2>&1 && "$c" -version 2>/dev/null | grep -q ImageMagick; then
    convert=$c
    break
  fi
done
exe=$(realpath "$exe")
cache=${ZUV_BENCH_CACHE:-$(dirname "$exe")/bench-cache}
mkdir -p "$cache"
photo=$cache/import-30mp.jpg
if [ ! -s "$photo" ]; then
  if [ -z "$convert" ]; then
    echo "import_speed.sh: ImageMagick is needed once to make the photo (apt-get install imagemagick)" >&2
    exit 2
  fi
  echo "making $photo (once; it takes a while)"
  "$convert" -size 6708x4472 -seed 1 plasma:fractal -quality 90 "$photo"
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

best_s=""
best_kb=""
i=0
while [ "$i" -lt "$runs" ]; do
  /usr/bin/time -f "%e %M %U %S" -o "$dir/time" "$exe" import "$photo" -o "$dir/out.zuv"
  read -r s kb user sys < "$dir/time"
  echo "run $((i + 1)): $s s ($user s user, $sys s system), $((kb / 1024)) MB"
  if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
  if [ -z "$best_kb" ] || [ "$kb" -lt "$best_kb" ]; then best_kb=$kb; fi
  i=$((i + 1))
done
echo "import of a 30-megapixel JPEG: $best_s s, $((best_kb / 1024)) MB at the peak (best of $runs runs)"

#!/bin/sh
# How near `zuvenator import` then `convert` comes to a picture, against chafa
# making 16-colour half blocks of the same picture at the same size, on a set
# of pictures ImageMagick draws (photos, drawings, gradients, flat logos, a
# grey, a checkerboard).
#   bench/import_quality.sh [path/to/build] [dither] [keep-dir]
#     (default build/default and import's own default dither; keep-dir keeps
#     every picture, target and .ANS file)
# For each picture, and averaged over the set: the mean OKLab distance per
# pixel to the target (pixel), the same after a 3 x 3 box blur of both (seen),
# the share of pixels in none of the three palette colours nearest in OKLab to
# the target there (strays), the same share by import's own nearness, which
# puts the greys first for a grey (own), and the pixels in a colour other than
# black, the greys and white (colour). The target is the picture laid into the
# 77 x 151 pixels a conversion shows, as --fit stretch does, cut to the 77 x
# 150 pixels of 75 lines. The last line is
#   ours/chafa: pixel R.RR seen R.RR; strays N.N % (worst N.N %)
set -eu

build=${1:-build/default}
dither=${2:-}
keep=${3:-}
exe=$build/zuvenator
measure=$build/bench/import_quality
for f in "$exe" "$measure"; do
  if [ ! -x "$f" ]; then
    echo "import_quality.sh: no executable at $f (build the default preset first)" >&2
    exit 2
  fi
done
if ! command -v chafa >/dev/null 2>&1 || ! convert -version 2>/dev/null | grep -q ImageMagick; then
  echo "import_quality.sh: chafa and ImageMagick are needed (bash scripts/setup.sh)" >&2
  exit 2
fi
exe=$(realpath "$exe")
measure=$(realpath "$measure")
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  dir=$(realpath "$keep")
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi
cd "$dir"

convert rose: rose.png
convert rose: -colorspace Gray -colorspace sRGB rose-grey.png
convert wizard: wizard.png
convert logo: logo.png
convert granite: granite.png
convert netscape: netscape.png
convert -seed 7 -size 200x300 plasma:fractal plasma.png
convert -size 200x400 gradient:navy-gold gradient.png
convert -size 300x400 gradient:black-white -rotate 90 grey-ramp.png
convert -size 360x200 xc:red -colorspace HSL -channel R -fx 'i/w' +channel -colorspace sRGB hues.png
convert -size 79x151 xc:'#808080' grey.png
convert -size 160x300 pattern:checkerboard checkerboard.png
convert -size 200x300 xc:'#2040A0' -fill '#E0C080' -draw 'circle 100,150 100,210' \
  -fill '#30A030' -draw 'rectangle 20,20 80,100' flat.png

dither_option=""
if [ -n "$dither" ]; then dither_option="--dither $dither"; fi

printf '%-13s %27s   %27s\n' "" "ours: pixel seen strays own colour" "chafa: pixel seen strays own colour"
for picture in rose rose-grey wizard logo granite netscape plasma gradient grey-ramp hues grey \
  checkerboard flat; do
  "$measure" target $picture.png $picture-target.ppm
  convert $picture-target.ppm $picture-target.png
  # shellcheck disable=SC2086
  "$exe" import $picture.png --fit stretch $dither_option -o $picture.zuv
  "$exe" convert $picture.zuv -o $picture.ans --no-autotag --no-tag --seed 1
  chafa -f symbols -c 16 --symbols vhalf --size 77x75 --stretch --color-space din99d \
    $picture-target.png > $picture-chafa.txt
  printf '%s ' $picture
  "$measure" score $picture-target.ppm $picture.ans $picture-chafa.txt | tr '\n' ' '
  echo
done | awk '
  {
    name[NR] = $1
    for (i = 2; i <= 11; i++) v[NR, i] = $i
    n = NR
  }
  END {
    for (r = 1; r <= n; r++) {
      printf "%-13s %.4f %.4f %5.1f%% %5.1f%% %5d    %.4f %.4f %5.1f%% %5.1f%% %5d\n", name[r],
        v[r, 2], v[r, 3], 100 * v[r, 4], 100 * v[r, 5], v[r, 6],
        v[r, 7], v[r, 8], 100 * v[r, 9], 100 * v[r, 10], v[r, 11]
      for (i = 2; i <= 11; i++) sum[i] += v[r, i]
      if (v[r, 4] > worst) worst = v[r, 4]
      if (v[r, 5] > worstOwn) worstOwn = v[r, 5]
    }
    printf "%-13s %.4f %.4f %5.1f%% %5.1f%%          %.4f %.4f %5.1f%% %5.1f%%\n", "average",
      sum[2] / n, sum[3] / n, 100 * sum[4] / n, 100 * sum[5] / n,
      sum[7] / n, sum[8] / n, 100 * sum[9] / n, 100 * sum[10] / n
    printf "worst strays: %.1f %% (own measure %.1f %%)\n", 100 * worst, 100 * worstOwn
    printf "ours/chafa: pixel %.2f seen %.2f; strays %.1f %% (worst %.1f %%)\n",
      sum[2] / sum[7], sum[3] / sum[8], 100 * sum[4] / n, 100 * worst
  }'

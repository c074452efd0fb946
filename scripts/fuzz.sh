#!/usr/bin/env bash
# Runs every fuzzer for MINUTES minutes (default 20), as many jobs of each as
# there are cores, and prints the executions each target reached.
#   scripts/fuzz.sh [MINUTES]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
minutes="${1:-20}"
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzzers
cores="$(nproc)"
work="$(mktemp -d /dev/shm/zuv-fuzz-XXXXXX 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
seconds=$((minutes * 60))
targets=()
for exe in build/fuzz/tests/fuzz_*; do
  [[ -x "$exe" ]] && targets+=("$exe")
done
# The cores are shared out among the targets; every target gets at least one.
per=$((cores / ${#targets[@]}))
((per < 1)) && per=1
for exe in "${targets[@]}"; do
  name="$(basename "$exe")"
  seeds=()
  [[ -d "tests/fuzz/seeds/$name" ]] && seeds=("$here/tests/fuzz/seeds/$name")
  # Plain processes, one a core, each with a seed and a corpus of its own.
  for k in $(seq 1 "$per"); do
    mkdir -p "$work/$name/$k/corpus"
    (cd "$work/$name/$k" &&
      "$here/$exe" -seed="$k" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -print_final_stats=1 corpus "${seeds[@]}" >log 2>&1) &
  done
done
wait
echo "executions per target in $minutes minute(s):"
for exe in "${targets[@]}"; do
  name="$(basename "$exe")"
  runs=$(cat "$work/$name"/*/log 2>/dev/null |
    awk '/stat::number_of_executed_units:/ {s += $2} END {print s + 0}')
  crashes=$(find "$work/$name" -maxdepth 2 -name 'crash-*' -o -maxdepth 2 -name 'leak-*' \
    -o -maxdepth 2 -name 'timeout-*' -o -maxdepth 2 -name 'oom-*' | wc -l)
  printf '  %-20s %12s runs  %s\n' "$name" "$runs" "$([[ $crashes -gt 0 ]] && echo "$crashes FOUND" || echo ok)"
done

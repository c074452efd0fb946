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
  mkdir -p "$work/$name/corpus"
  seeds=()
  [[ -d "tests/fuzz/seeds/$name" ]] && seeds=("tests/fuzz/seeds/$name")
  (cd "$work/$name" &&
    "$here/$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -jobs="$per" -workers="$per" \
      -print_final_stats=1 corpus "${seeds[@]/#/$here/}" >log 2>&1) &
done
wait
echo "executions per target in $minutes minute(s):"
for exe in "${targets[@]}"; do
  name="$(basename "$exe")"
  runs=$(cat "$work/$name"/fuzz-*.log "$work/$name/log" 2>/dev/null |
    awk '/stat::number_of_executed_units:/ {s += $2} END {print s + 0}')
  crashes=$(ls "$work/$name" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
  printf '  %-20s %12s runs  %s\n' "$name" "$runs" "$([[ $crashes -gt 0 ]] && echo "$crashes FOUND" || echo ok)"
done

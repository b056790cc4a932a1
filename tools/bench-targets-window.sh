#!/usr/bin/env bash
# Prints the targets window's time for a table against numerast-solve's with
# two threads on the same table (default: 123456789 over 0..11111; goal: the
# window within 1.2 times the command), with the machine's load. The window
# is timed by numerast-targets-probe (offscreen): from the click on Compute
# until the chart is painted with the table, and the worker's own time for
# the table; the command by numerast-timeit, whole processes. Best of RUNS
# (default 3) each. Builds a Release tree with the window in
# build-bench-window/ (or uses the configured tree $BENCH_DIR as it is).
#
#   tools/bench-targets-window.sh [DIGITS] [FROM] [TO]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_DIR:-build-bench-window}"
digits="${1:-123456789}"
from="${2:-0}"
to="${3:-11111}"
runs="${RUNS:-3}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_BENCHMARKS=ON \
    -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_BUILD_WINDOW=ON >/dev/null
fi
cmake --build "$build" -j2 --target numerast-solve numerast-targets-probe numerast-timeit >/dev/null

load() { cut -d' ' -f1-3 /proc/loadavg; }

# The command first and last, the window between: the load may change.
command_best() {
  "$build/bench/numerast-timeit" "$runs" /dev/null "$build/cli/numerast-solve" --threads 2 -- \
    "$digits" "$from..$to" | sed -n 's/^best_s=\([0-9.]*\) .*/\1/p'
}
load_before="$(load)"
command_first="$(command_best)"
probe="$(QT_QPA_PLATFORM=offscreen "$build/bench/numerast-targets-probe" "$digits" "$from" "$to" "$runs")"
command_last="$(command_best)"
load_after="$(load)"

echo "$probe" | grep -E '^(run|best)'
window_ms="$(echo "$probe" | sed -n 's/^best: .*window \([0-9]*\) ms.*/\1/p')"
worker_ms="$(echo "$probe" | sed -n 's/.*the worker.s table \([0-9]*\) ms.*/\1/p' | sort -n | head -1)"
command_ms="$(awk -v a="$command_first" -v b="$command_last" 'BEGIN { m = a < b ? a : b; printf "%.0f", m * 1000 }')"
awk -v w="$window_ms" -v k="$worker_ms" -v c="$command_ms" -v d="$digits" -v f="$from" -v t="$to" 'BEGIN {
  printf "%-58s %10s\n", "targets window " d " " f ".." t ", until the chart is painted", w " ms"
  printf "%-58s %10s\n", "  of which its worker computing the table", k " ms"
  printf "%-58s %10s\n", "numerast-solve --threads 2 -- " d " " f ".." t, c " ms"
  printf "%-58s %10s   goal <= 1.20x: %s\n", "  window / command", sprintf("%.2fx", w / c), (w <= 1.2 * c ? "yes" : "NO")
}'
echo "(best of $runs each; $(date -u +%FT%TZ); load before $load_before, after $load_after)"

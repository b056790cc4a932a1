#!/usr/bin/env bash
# Prints a table of the search's speed: 6 to 9 of the digits 123456789,
# target 100, the fast search against the order walk. Builds a Release tree
# in build-bench/ (or $BENCH_DIR) with the benchmarks.
#
#   tools/bench.sh            the table
#   tools/bench.sh --gbench   the table, then the Google Benchmark timings
#
# The walk takes about 25 times longer for every further digit: it is run for
# 6 and 7 digits only. For 8 and 9 digits its time is estimated from its
# 7-digit time per order evaluated and the number of orders it would
# evaluate (numerast-probe counts them exactly with the fast search); such
# figures are marked "~ (est.)".
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BENCH_DIR:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_BENCHMARKS=ON \
  -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_BUILD_WINDOW=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target numerast-solve numerast-probe numerast_bench >/dev/null
solve="$build/cli/numerast-solve"
probe="$build/bench/numerast-probe"
digits=123456789
target=100
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Runs a command under /usr/bin/time -v (best of $2 runs); sets wall
# (seconds), rss (MB) and lines.
measure() {
  local runs="$1"
  shift
  wall=""
  local w
  for _ in $(seq "$runs"); do
    /usr/bin/time -v "$@" >"$tmp/out" 2>"$tmp/time"
    w=$(awk -F': ' '/Elapsed \(wall clock\)/ {
          n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$tmp/time")
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall="$w"; fi
  done
  rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$tmp/time")
  lines=$(wc -l <"$tmp/out")
}

fmt() { awk -v s="$1" 'BEGIN { if (s < 1) printf "%.1f ms", s * 1000; else if (s < 120) printf "%.2f s", s; else if (s < 7200) printf "%.0f min", s / 60; else printf "%.1f h", s / 3600 }'; }

echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "numerast-solve DIGITS $target, whole process, best of 3 (walk: 1 run); lines identical where both ran"
echo
printf '| digits | lines | fast, all cores | fast, 1 core | walk | walk / fast | peak memory fast / walk | largest pump gap (fast, 1 core) | wind-down after Stop (fast) |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
walk_per_eval=""
for n in 6 7 8 9; do
  d="${digits:0:n}"
  measure 3 "$solve" "$d" "$target"
  fast_wall="$wall"
  fast_rss="$rss"
  fast_lines="$lines"
  cp "$tmp/out" "$tmp/fast.txt"
  measure 3 "$solve" --threads 1 "$d" "$target"
  one_wall="$wall"
  evals=$("$probe" evaluations "$d" "$target" | sed 's/evaluations=//')
  if [ "$n" -le 7 ]; then
    measure 1 "$solve" --walk "$d" "$target"
    if ! cmp -s "$tmp/out" "$tmp/fast.txt"; then
      echo "bench: the walk and the fast search differ for $d $target" >&2
      exit 1
    fi
    walk_wall="$wall"
    walk_cell="$(fmt "$walk_wall")"
    walk_rss="$rss MB"
    walk_per_eval=$(awk -v w="$walk_wall" -v e="$evals" 'BEGIN { print w / e }')
  else
    walk_wall=$(awk -v p="$walk_per_eval" -v e="$evals" 'BEGIN { print p * e }')
    walk_cell="~ $(fmt "$walk_wall") (est.)"
    walk_rss="—"
  fi
  ratio=$(awk -v w="$walk_wall" -v f="$fast_wall" 'BEGIN { if (f > 0) printf "%.0f×", w / f; else print "—" }')
  [ "$n" -gt 7 ] && ratio="~ $ratio"
  gap=$("$probe" gap "$d" "$target" | sed 's/.*max_gap_ms=\([0-9.]*\).*/\1/')
  wind=$("$probe" stop "$d" "$target" | sed 's/wind_down_ms=\([0-9.]*\).*/\1/')
  printf '| %s | %s | %s | %s | %s | %s | %s MB / %s | %s ms | %s ms |\n' "$n" "$fast_lines" \
    "$(fmt "$fast_wall")" "$(fmt "$one_wall")" "$walk_cell" "$ratio" "$fast_rss" "$walk_rss" \
    "$gap" "$wind"
done
echo
echo "walk: $(awk -v p="$walk_per_eval" 'BEGIN { printf "%.0f", p * 1e9 }') ns per order evaluated (7 digits, whole process)"

if [ "${1:-}" = "--gbench" ]; then
  echo
  "$build/bench/numerast_bench"
fi

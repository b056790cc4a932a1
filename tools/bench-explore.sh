#!/usr/bin/env bash
# Prints the benchmark table of numerast-solve's exploring options (exact
# hits and target tables) beside their goals, for the digits 123456789 (and
# 123456 for the six-digit goal). Builds a Release tree in build-bench/ (or
# $BENCH_DIR).
#
# Times are whole processes, from spawn to exit (numerast-timeit), the best
# of several runs (RUNS, default 5; the single-target runs 3 times as many);
# peak memory is the largest resident set of those runs. Each ratio is taken
# of the best times, against:
#   - the single-target run numerast-solve 123456789 100 (both cores), for
#     the whole 32-bit table (goal: 30 times at most, stretch 10) and the
#     exact single target (goal: 2 times at most);
#   - the exact single target with the four signs, for the one with powers
#     (goal: 20 times at most); the table of 0..11111 with powers has its
#     own goal (20 s, 2 GB);
#   - the plain yardstick numerast-exact-values 123456789 (bench/: interval
#     dynamic programming over exact fractions on one core) for the exact
#     table of all positive targets without a leading minus (goal: 2 times at
#     most). The script checks that both find the same positive whole numbers;
#   - the start of the process (numerast-solve --version) for six digits
#     (goal: a few milliseconds more).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BENCH_DIR:-build-bench}"
runs="${RUNS:-5}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_BENCHMARKS=ON \
  -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_BUILD_WINDOW=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" \
  --target numerast-solve numerast-timeit numerast-exact-values >/dev/null
solve="$build/cli/numerast-solve"
timeit="$build/bench/numerast-timeit"
yardstick="$build/bench/numerast-exact-values"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
min=-2147483648
max=2147483647

# Sets $seconds and $memory: best time and peak memory of runs of the command.
measure() {
  local n="$1"
  shift
  local result
  # stderr (the note of --nearest, say) is kept out of the table.
  result=$("$timeit" "$n" "$tmp/out" "$@" 2>"$tmp/err") || { cat "$tmp/err" >&2; exit 1; }
  seconds=$(sed 's/.*best_s=\([0-9.]*\).*/\1/' <<<"$result")
  memory=$(sed 's/.*max_rss_mb=\([0-9.]*\).*/\1/' <<<"$result")
}

fmt() {
  awk -v s="$1" 'BEGIN { if (s < 1) printf "%.1f ms", s * 1000; else printf "%.2f s", s }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f×", a / b }'; }
rows() { wc -l <"$tmp/out" | tr -d ' '; }

echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| what | command | rows or lines | time | peak memory | ratio | goal |"
echo "|---|---|---|---|---|---|---|"

measure $((3 * runs)) "$solve" 123456789 100
single=$seconds
echo "| single target | \`numerast-solve 123456789 100\` | $(rows) | $(fmt "$single") | $memory MB | 1× | |"

measure "$runs" "$solve" -- 123456789 "$min..$max"
echo "| whole 32-bit table | \`numerast-solve -- 123456789 $min..$max\` | $(rows) |" \
  "$(fmt "$seconds") | $memory MB | $(ratio "$seconds" "$single") of the single target |" \
  "≤ 30× (stretch 10×), < 1 GB |"

measure $((3 * runs)) "$solve" --exact 123456789 100
echo "| exact single target | \`numerast-solve --exact 123456789 100\` | $(rows) |" \
  "$(fmt "$seconds") | $memory MB | $(ratio "$seconds" "$single") of the single target | ≤ 2× |"

measure $((3 * runs)) "$solve" --exact --signs '+-*/' 123456789 10957
exact_single=$seconds
measure $((3 * runs)) "$solve" --exact --signs '+-*/^' 123456789 10957
echo "| single target with powers | \`numerast-solve --exact --signs '+-*/^' 123456789 10957\` |" \
  "$(rows) | $(fmt "$seconds") | $memory MB | $(ratio "$seconds" "$exact_single") of the same with +-*/ |" \
  "≤ 20× |"

measure "$runs" "$solve" --exact --signs '+-*/^' -- 123456789 0..11111
echo "| table with powers | \`numerast-solve --exact --signs '+-*/^' -- 123456789 0..11111\` |" \
  "$(rows) | $(fmt "$seconds") | $memory MB | | ≤ 20 s, ≤ 2 GB |"

measure "$runs" "$solve" --exact --no-leading-minus -- 123456789 "1..$max"
exact_table=$seconds
cut -f1 "$tmp/out" >"$tmp/table-targets"
echo "| exact table, positive targets | \`numerast-solve --exact --no-leading-minus -- 123456789 1..$max\` |" \
  "$(rows) | $(fmt "$exact_table") | $memory MB | | |"

measure "$runs" "$yardstick" 123456789
echo "| yardstick, one core | \`numerast-exact-values 123456789\` | $(sed 's/.*positive_whole=\([0-9]*\).*/\1/' "$tmp/out") |" \
  "$(fmt "$seconds") | $memory MB | table $(ratio "$exact_table" "$seconds") of it | ≤ 2× |"
"$yardstick" 123456789 --list >"$tmp/yardstick-targets"
if ! cmp -s "$tmp/table-targets" "$tmp/yardstick-targets"; then
  echo "bench-explore: the exact table and the yardstick reach different positive targets" >&2
  exit 1
fi

measure $((3 * runs)) "$solve" --version
start=$seconds
for args in "-- 123456 $min..$max" "--exact -- 123456 $min..$max" \
  "--full-list --no-leading-minus --signs +-* -- 123456 $min..$max" "--unreached 123456 1..10000" \
  "--nearest 123456 99999"; do
  # shellcheck disable=SC2086
  measure $((3 * runs)) "$solve" $args
  echo "| six digits | \`numerast-solve $args\` | $(rows) | $(fmt "$seconds") | $memory MB |" \
    "$(awk -v a="$seconds" -v b="$start" 'BEGIN { printf "+%.1f ms", (a - b) * 1000 }') over the start |" \
    "a few ms over the start |"
done
echo "| process start | \`numerast-solve --version\` | | $(fmt "$start") | | | |"
echo
echo "Both find the same $(wc -l <"$tmp/yardstick-targets" | tr -d ' ') positive whole numbers."

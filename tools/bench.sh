#!/usr/bin/env bash
# Prints a table of the search's speed: 6 to 9 of the digits 123456789,
# target 100, the fast search against the order walk, then numerast-solve's
# start-up linked dynamically and statically, and the software extended
# type's time per operation (numerast_soft_bench). Builds a Release tree in
# build-bench/ (or $BENCH_DIR) with the benchmarks, and a statically linked
# numerast-solve in build-bench-static/ (or $BENCH_DIR-static).
#
#   tools/bench.sh            the table
#   tools/bench.sh --gbench   the table, then the Google Benchmark timings
#
# Times are whole processes (numerast-timeit: from spawn to exit, best of
# 20 for the fast search; the walks best of 3, once for 7 digits); peak
# memory is /usr/bin/time -v's maximum resident set.
# Two walks are timed: the program's own (numerast-solve --walk, which builds
# a text only for a hit) and the plain one (numerast-text-walk, which builds
# the text of every step of every order, as the walk is usually written).
# Both list the fast search's lines, which the script checks.
# The walks take about 25 times longer for every further digit: they are
# run for 6 and 7 digits only. For 8 and 9 digits their times are estimated
# from their 7-digit time per order evaluated and the number of orders it would evaluate (numerast-probe counts
# them exactly with the fast search); such figures are marked "~ ... (est.)".
# The first line is the time of the command piped into head -1 (which ends
# it through SIGPIPE once the line is read): lines are written as soon as
# every earlier line is known, so it is a small part of the whole run.
# The pump gap is the engine's alone (single-threaded, as in the window):
# numerast-probe runs the search three times and takes each gap's smallest
# measurement, so that another process taking the processor does not count.
# Then numerast-solve with one thread against two on the heavy cases (wall and
# CPU times), and, from numerast-units, the largest unit's share of a run when
# the plan cuts the heavy splits in pieces, over the targets -100..100.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BENCH_DIR:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_BENCHMARKS=ON \
  -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_BUILD_WINDOW=OFF -DNUMERAST_STATIC_SOLVE=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" \
  --target numerast-solve numerast-probe numerast-timeit numerast-text-walk numerast-empty numerast_bench \
  numerast_soft_bench \
  numerast-units \
  >/dev/null
# numerast-solve linked statically too, for the start-up comparison.
cmake -S . -B "$build-static" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_TESTS=OFF \
  -DNUMERAST_BUILD_WINDOW=OFF -DNUMERAST_STATIC_SOLVE=ON >/dev/null
cmake --build "$build-static" -j"$(nproc)" --target numerast-solve >/dev/null
solve="$build/cli/numerast-solve"
static_solve="$build-static/cli/numerast-solve"
probe="$build/bench/numerast-probe"
timeit="$build/bench/numerast-timeit"
textwalk="$build/bench/numerast-text-walk"
digits=123456789
target=100
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# best_s of numerast-timeit: runs, then the command.
best() {
  local runs="$1"
  shift
  "$timeit" "$runs" "$tmp/out" "$@" | sed 's/.*best_s=\([0-9.]*\).*/\1/'
}

# best_s of the command piped into head -1: runs, then the command.
first_line() {
  local runs="$1"
  shift
  best "$runs" sh -c '"$@" | head -1' sh "$@"
}

# Peak resident memory in MB of one run of the command.
peak() {
  /usr/bin/time -v "$@" >/dev/null 2>"$tmp/time"
  awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$tmp/time"
}

fmt() {
  awk -v s="$1" 'BEGIN {
    if (s < 1) printf "%.1f ms", s * 1000; else if (s < 120) printf "%.2f s", s;
    else if (s < 7200) printf "%.0f min", s / 60; else printf "%.1f h", s / 3600 }'
}

echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "numerast-solve DIGITS $target: DIGITS = the first 6 to 9 of $digits"
echo
printf '| digits | lines | fast, both cores | first line (head -1) | fast, one core | walk | walk / fast |'
printf ' plain walk | plain walk / fast |'
printf ' peak memory fast / walk | largest pump gap (fast) | wind-down after Stop (fast / walk) |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|---|\n'
walk_per_eval=""
text_per_eval=""
for n in 6 7 8 9; do
  d="${digits:0:n}"
  fast=$(best 20 "$solve" "$d" "$target")
  cp "$tmp/out" "$tmp/fast.txt"
  lines=$(wc -l <"$tmp/fast.txt")
  head1=$(first_line 20 "$solve" "$d" "$target")
  one=$(best 20 "$solve" --threads 1 "$d" "$target")
  fast_mem=$(peak "$solve" "$d" "$target")
  evals=$("$probe" evaluations "$d" "$target" | sed 's/evaluations=//')
  if [ "$n" -le 7 ]; then
    walk=$(best $((n < 7 ? 3 : 1)) "$solve" --walk "$d" "$target")
    if ! cmp -s "$tmp/out" "$tmp/fast.txt"; then
      echo "bench: the walk and the fast search list different lines for $d $target" >&2
      exit 1
    fi
    text=$(best $((n < 7 ? 3 : 1)) "$textwalk" "$d" "$target")
    if ! cmp -s "$tmp/out" "$tmp/fast.txt"; then
      echo "bench: the plain walk and the fast search list different lines for $d $target" >&2
      exit 1
    fi
    walk_cell="$(fmt "$walk")"
    text_cell="$(fmt "$text")"
    text_per_eval=$(awk -v w="$text" -v e="$evals" 'BEGIN { print w / e }')
    text_ratio=$(awk -v w="$text" -v f="$fast" 'BEGIN { printf "%.0f×", w / f }')
    walk_mem="$(peak "$solve" --walk "$d" "$target") MB"
    walk_per_eval=$(awk -v w="$walk" -v e="$evals" 'BEGIN { print w / e }')
    ratio=$(awk -v w="$walk" -v f="$fast" 'BEGIN { printf "%.0f×", w / f }')
    walk_wind="$("$probe" stop --walk "$d" "$target" | sed 's/wind_down_ms=\([0-9.]*\).*/\1/') ms"
  else
    walk=$(awk -v p="$walk_per_eval" -v e="$evals" 'BEGIN { print p * e }')
    walk_cell="~ $(fmt "$walk") (est.)"
    text=$(awk -v p="$text_per_eval" -v e="$evals" 'BEGIN { print p * e }')
    text_cell="~ $(fmt "$text") (est.)"
    text_ratio=$(awk -v w="$text" -v f="$fast" 'BEGIN { printf "~ %.0f×", w / f }')
    walk_mem="—"
    ratio=$(awk -v w="$walk" -v f="$fast" 'BEGIN { printf "~ %.0f×", w / f }')
    walk_wind="—"
  fi
  gap=$("$probe" gap "$d" "$target" | sed 's/.*max_gap_ms=\([0-9.]*\).*/\1/')
  wind=$("$probe" stop "$d" "$target" | sed 's/wind_down_ms=\([0-9.]*\).*/\1/')
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s MB / %s | %s ms | %s ms / %s |\n' \
    "$n" "$lines" "$(fmt "$fast")" "$(fmt "$head1")" "$(fmt "$one")" "$walk_cell" "$ratio" \
    "$text_cell" "$text_ratio" "$fast_mem" "$walk_mem" "$gap" "$wind" "$walk_wind"
done
echo
echo "Per order evaluated (7 digits, whole process): walk" \
  "$(awk -v p="$walk_per_eval" 'BEGIN { printf "%.0f", p * 1e9 }') ns, plain walk" \
  "$(awk -v p="$text_per_eval" 'BEGIN { printf "%.0f", p * 1e9 }') ns."
echo "A program that does nothing: $(fmt "$(best 20 "$build/bench/numerast-empty")")."
echo
echo "| numerast-solve (best of 50) | linked dynamically (default, packaged) | linked statically (-DNUMERAST_STATIC_SOLVE=ON) |"
echo "|---|---|---|"
for args in "--version" "${digits:0:6} $target"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  echo "| \`$args\` | $(fmt "$(best 50 "$solve" $args)") | $(fmt "$(best 50 "$static_solve" $args)") |"
done
whole=$(best 5 "$solve" "$digits" 0)
zero_lines=$(wc -l <"$tmp/out")
head1=$(first_line 5 "$solve" "$digits" 0)
echo
echo "numerast-solve $digits 0 ($zero_lines lines): whole run $(fmt "$whole")," \
  "first line (| head -1) $(fmt "$head1"), $(awk -v h="$head1" -v w="$whole" \
  'BEGIN { printf "%.0f%%", 100 * h / w }') of the whole run."

# The software extended type (the page's, arm64's and Windows'): CPU time per
# operation, from its Google Benchmark.
echo
echo "Software extended type, ns per operation (BM_SoftQuotient is the division):"
"$build/bench/numerast_soft_bench" --benchmark_format=csv 2>/dev/null | awk -F, '
  NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "items_per_second") col = i; next }
  { gsub(/"/, "", $1); printf "  %-18s %6.2f ns\n", $1, 1e9 / $col }'
# One thread against two: wall and CPU (user) seconds, the best of 3 by wall.
# Wall times mean something only on a quiet machine: the load is printed.
threads() {
  local best="" line
  for _ in 1 2 3; do
    # shellcheck disable=SC2086  # the arguments are split on purpose
    line=$(/usr/bin/time -f "%e %U" "$solve" --threads "$1" $2 2>&1 >/dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best="$line"
    fi
  done
  echo "$best"
}
echo
echo "--threads 1 against --threads 2 (wall / user s, best of 3), load average $(cut -d' ' -f1-3 /proc/loadavg):"
echo
echo "| numerast-solve ... | 1 thread | 2 threads | 1 / 2 (wall) | largest unit of the plan |"
echo "|---|---|---|---|---|"
for args in "123456789 0" "987654321 0" "123456789 100" "--exact 123456789 0" \
  "-- 123456789 0..11111" "-- 123456789 -2147483648..2147483647"; do
  one=$(threads 1 "$args")
  two=$(threads 2 "$args")
  # A single target's largest unit (numerast-units: the units' CPU times);
  # tables do not run the plan.
  unit="—"
  if [ "${args#-- }" = "$args" ]; then
    # shellcheck disable=SC2086  # the arguments are split on purpose
    unit=$("$build/bench/numerast-units" $args "${args##* }" | tail -1 |
      sed 's/.*largest unit \([0-9.]*%\) of a run (\(1\/[0-9]*\).*/\1 (\2)/')
  fi
  echo "| \`$args\` | ${one% *} / ${one#* } | ${two% *} / ${two#* } |" \
    "$(awk -v a="${one% *}" -v b="${two% *}" 'BEGIN { printf "%.2fx", a / b }') | $unit |"
done
# The largest unit of the plan in pieces (numerast-units: each unit's CPU
# time on one thread), over the targets -100..100.
echo
for args in "123456789" "--exact 123456789" "987654321" "--exact 987654321"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$build/bench/numerast-units" $args -100 100
done

if [ "${1:-}" = "--gbench" ]; then
  echo
  "$build/bench/numerast_bench"
fi

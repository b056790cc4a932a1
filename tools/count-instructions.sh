#!/usr/bin/env bash
# Prints callgrind's instruction counts of numerast-solve on one thread: a
# single target, the same in exact arithmetic, and two tables. Unlike times,
# the counts hardly change with the load of the machine: compare them before
# and after a change of the engine. Builds a Release tree in build-bench/ (or
# $BENCH_DIR), as tools/bench.sh does.
#
#   tools/count-instructions.sh [SOLVE]    SOLVE: another numerast-solve to count
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh valgrind

solve="${1:-}"
if [ -z "$solve" ]; then
  build="${BENCH_DIR:-build-bench}"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_TESTS=OFF \
    -DNUMERAST_BUILD_WINDOW=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target numerast-solve >/dev/null
  solve="$build/cli/numerast-solve"
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

echo "| numerast-solve --threads 1 ... | instructions |"
echo "|---|---|"
for args in "123456789 100" "--exact 123456789 100" "-- 1234567 -100000..100000" \
  "-- 12345678 -2147483648..2147483647"; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" "$solve" --threads 1 $args \
    >/dev/null 2>"$tmp/log"
  echo "| \`$args\` | $(sed -n 's/.*Collected *: *//p; s/.*refs: *//p' "$tmp/log" | head -1) |"
done

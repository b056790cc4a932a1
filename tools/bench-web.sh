#!/usr/bin/env bash
# Prints the page's figures beside their goals: nine-digit runs in headless
# Chromium (first line; whole runs for targets 100 and 0 against the native
# numerast-solve on the same machine: page / native at most 1.5 and 2 times),
# the targets view over 0..11111 against the command's table (at most 1.5),
# how soon the page takes input after loading from 127.0.0.1, the size of
# what it loads, the longest task on the page's thread during nine-digit
# runs, and how long Stop takes. Builds the site (build-web/site) and a
# Release numerast-solve in build-bench/ (or $BENCH_DIR). RUNS (default 3)
# runs of each; the best counts. NUMERAST_SOLVE=PATH compares with that
# numerast-solve instead of building one. Then the page's time split: the
# engine alone on one thread, and each of the page's threads' CPU time.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_DIR:-build-bench}"
tools/install-deps.sh chromium
tools/build-web.sh build-web/site >/dev/null
solve="${NUMERAST_SOLVE:-}"
if [ -z "$solve" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_BUILD_WINDOW=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target numerast-solve >/dev/null
  solve="$build/cli/numerast-solve"
fi
solve="$(realpath "$solve")"
cd web
node bench/bench.mjs ../build-web/site "$solve" "${RUNS:-3}"
# The same cases split into the engine's own speed and the page's costs: the
# page's engine on one thread under node against numerast-solve --threads 1
# (CPU times too, steadier on a busy machine), and each thread's CPU time in
# a page run (from a Chromium trace).
node bench/engine-thread.mjs ../build-web/engine "$solve" "${RUNS:-3}"
node bench/run-cpu.mjs ../build-web/site 100 "${RUNS:-3}"
# How busy each worker is during 123456789 0 (CPU seconds per worker thread
# beside the run's wall time), to judge the page / native figure by.
node bench/worker-busy.mjs ../build-web/site 123456789 0 "${RUNS:-3}"

# The page's thread while wide tables and nine-digit runs are worked out and
# drawn, Stop, and the renderer's memory over MEMORY_RUNS (default 100)
# runs; then whether a new build reaches a returning visitor by the second
# visit under each kind of cache header.
node bench/page-thread.mjs ../build-web/site "${MEMORY_RUNS:-100}"
NUMERAST_SITE=../build-web/site NUMERAST_SOLVE="$solve" \
  node --test --test-reporter=tap test/e2e/update.test.mjs 2>/dev/null | grep -E '^(not )?ok '

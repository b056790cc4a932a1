#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz/, or
# $FUZZ_BUILD_DIR) and runs every target that has a seed corpus in
# fuzz/corpus/<target>/ for a bounded time, then prints a table of
# executions per target. A finding fails the run and its input is kept in
# fuzz-out/<target>/ (or $FUZZ_OUT) with the command that replays it.
#
#   tools/fuzz.sh [target...]      default: every target, 60 s each
#   FUZZ_SECONDS=600 tools/fuzz.sh engine_fuzzer
#   FUZZ_JOBS=1 tools/fuzz.sh      targets one after another (default: all at once,
#                                  sharing the cores, so the run takes FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh clang libclang-rt-14-dev
build="${FUZZ_BUILD_DIR:-build-fuzz}"
out="${FUZZ_OUT:-fuzz-out}"
seconds="${FUZZ_SECONDS:-60}"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

jobs="${FUZZ_JOBS:-${#targets[@]}}"

CC=clang CXX=clang++ cmake -S . -B "$build" -DNUMERAST_WERROR=ON -DNUMERAST_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target numerast_fuzzers

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_target() {
  local target="$1" dir="$out/$1"
  local dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  mkdir -p "$dir/corpus"
  # New inputs go to $dir/corpus; the committed seeds are only read.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -max_len=512 \
    -print_final_stats=1 -artifact_prefix="$dir/" "${dict[@]}" \
    "$dir/corpus" "fuzz/corpus/$target" >"$dir/log" 2>&1
}

echo "fuzz: ${targets[*]}, ${seconds} s each, ${jobs} at a time"
declare -A pids
for target in "${targets[@]}"; do
  [ -x "$build/fuzz/$target" ] || { echo "fuzz: no fuzz target $target" >&2; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
  pids[$target]=$!
done

failed=0
printf '%-24s %12s %10s %8s %8s  %s\n' target executions "exec/s" cov units result
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  log="$out/$target/log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  units=$(find "$out/$target/corpus" "fuzz/corpus/$target" -type f | wc -l)
  result=ok
  [ "$status" -eq 0 ] || { result="FAILED (exit $status)"; failed=1; }
  printf '%-24s %12s %10s %8s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "${cov:-?}" \
    "$units" "$result"
done

if [ "$failed" -ne 0 ]; then
  for target in "${targets[@]}"; do
    log="$out/$target/log"
    grep -qE '^(==[0-9]+==ERROR|fuzz check failed|SUMMARY|.*runtime error)' "$log" || continue
    echo
    echo "---- $target: $log"
    grep -E -A12 '^(==[0-9]+==ERROR|fuzz check failed)|runtime error' "$log" | head -40
    for artifact in "$out/$target"/crash-* "$out/$target"/timeout-* "$out/$target"/leak-* \
                    "$out/$target"/oom-*; do
      [ -f "$artifact" ] && echo "replay: $build/fuzz/$target $artifact"
    done
  done
  exit 1
fi

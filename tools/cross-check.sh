#!/usr/bin/env bash
# The same lines on arm64 Linux, on 64-bit Windows and in WebAssembly as
# here: cross-builds the engine, numerast-solve and the engine tests for each
# (Release, warnings as errors, no window), runs the tests under
# qemu-aarch64, wine and node, and compares numerast-solve's output (lines,
# error line, exit status) with the native program's on a table of inputs.
#
#   tools/cross-check.sh                 all three targets
#   tools/cross-check.sh aarch64         some of them: aarch64, mingw or wasm
#
# arm64 and WebAssembly have no x87 type, so there the engine computes with
# its software extended type; Windows (MinGW-w64) has the x87 type, and its
# test of the software type against the hardware checks that the x87 unit
# rounds to 64 bits there too. Under emulation the slowest cases are left out
# (below); they run natively in tools/test.sh.
#
# wasm: numerast-solve for node (build-cross/wasm/cli/numerast-solve.js, with
# threads and the real file system) also has its failed writes compared, and
# the page's engine (tools/build-engine-wasm.sh, in build-cross/wasm-page) is
# tested under node against the native command (web/engine/engine.test.mjs).
#
# Build trees: build-cross/<target> (or $CROSS_DIR/<target>); the native
# numerast-solve is $NATIVE_SOLVE, or built in build-cross/native.
# Windows ends its lines with CR LF: the CRs are dropped before comparing.
set -euo pipefail
cd "$(dirname "$0")/.."

root="${CROSS_DIR:-build-cross}"
mkdir -p "$root"
root="$(cd "$root" && pwd)"
if [ $# -gt 0 ]; then targets=("$@"); else targets=(aarch64 mingw wasm); fi

declare -A packages=(
  [aarch64]="g++-aarch64-linux-gnu qemu-user"
  [mingw]="g++-mingw-w64-x86-64-posix wine wine64"
  [wasm]="emscripten node-acorn nodejs"
)
needed=()
for target in "${targets[@]}"; do
  [ -n "${packages[$target]:-}" ] || { echo "cross-check: unknown target '$target' (aarch64, mingw or wasm)" >&2; exit 2; }
  read -r -a more <<<"${packages[$target]}"
  needed+=("${more[@]}")
done
tools/install-deps.sh "${needed[@]}"
export NODE_PATH=/usr/share/nodejs  # emscripten's JavaScript optimizer needs node-acorn
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

tests=(input_check_test evaluation_test candidates_test fast_orders_test split_search_test soft_extended_test
       wide_fraction_test solve_command_test notation_test)
test_regex="^($(IFS='|'; echo "${tests[*]}"))\$"

# Whole seven-digit runs against the walk take seconds natively and minutes
# under qemu; the whole-split search against single searches is the next
# slowest (the nine-digit comparison below runs it through the program).
declare -A filters=(
  [aarch64]='-SevenDigits/*:FastOrders.WholeSplitsAnswerAsSingleSearches'
  [mingw]='-SevenDigits/*'
  [wasm]='-SevenDigits/*'
)
declare -A toolchains=(
  [aarch64]=cmake/toolchains/aarch64-linux-gnu.cmake
  [mingw]=cmake/toolchains/x86_64-w64-mingw32.cmake
  [wasm]=cmake/toolchains/wasm32-emscripten.cmake
)
declare -A options=(
  [wasm]=-DNUMERAST_WASM_NODE_PROGRAMS=ON
)

# Inputs of numerast-solve: nine digits, hits that are only within the
# tolerance (the first line of 123456 100 is ((1+(2/3))*(4+56)); 1/234567 hits
# 0) with their exact values, negative and extreme targets, zeros and
# divisions by zero, the order walk, the natural order alone, tables, powers
# (exact: negative exponents, 0^0, values past 64 bits), and bad input.
inputs=(
  "123456789 100"
  "987654321 -7"
  "123456 100"
  "--format tsv 1234567 0"
  "--summary --exact 1234567 0"
  "--format json -- 1234567 -50..50"
  "--unreached --no-leading-minus --signs +-* 123456 1..300"
  "--full-list 123456 100"
  "--walk 12345 100"
  "--count 8 102030405 0"
  "--exact --signs +-*/^ --format tsv 1234560 1000"
  "--exact --signs +-*/^ --brackets minimal -- 2064 -100..100"
  "--signs ^ 22 4"
  "--threads 1 99999999 1"
  "7654321 2147483647"
  "5 -5"
  "12a 5"
  "--count 10 1234567890 3"
)

fail=0
say() { echo "cross-check: $*"; }

native="${NATIVE_SOLVE:-}"
if [ -z "$native" ]; then
  cmake -S . -B "$root/native" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_WINDOW=OFF \
    -DNUMERAST_BUILD_TESTS=OFF "${launcher[@]}" >"$root/native.log"
  cmake --build "$root/native" -j"$jobs" --target numerast-solve >>"$root/native.log"
  native="$root/native/cli/numerast-solve"
fi

# run OUT_PREFIX COMMAND...: stdout, stderr and exit status, CRs dropped
# (and the time at the end of a summary line).
run() {
  local out="$1"
  shift
  local status=0
  "$@" >"$out.raw-out" 2>"$out.raw-err" || status=$?
  tr -d '\r' <"$out.raw-out" >"$out.out"
  tr -d '\r' <"$out.raw-err" | sed -E 's/, [0-9.]+ s$/, (time) s/' >"$out.err"
  echo "$status" >"$out.status"
}

for target in "${targets[@]}"; do
  toolchain="${toolchains[$target]}"
  dir="$root/$target"
  say "$target: building (log in $dir.log)"
  start=$SECONDS
  if ! { cmake -S . -B "$dir" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
           -DNUMERAST_WERROR=ON -DNUMERAST_BUILD_WINDOW=OFF -DNUMERAST_BUILD_BENCHMARKS=OFF \
           ${options[$target]:-} "${launcher[@]}" &&
         cmake --build "$dir" -j"$jobs" --target numerast-solve "${tests[@]}"; } >"$dir.log" 2>&1; then
    tail -n 40 "$dir.log" >&2
    say "$target: build failed"
    exit 1
  fi
  say "$target: built in $((SECONDS - start)) s"

  if [ "$target" = mingw ]; then
    solve=(wine "$dir/cli/numerast-solve.exe")
    export WINEPREFIX="$root/wine-prefix" WINEDEBUG=-all
    # The first start makes the prefix (tens of seconds, and chatty).
    wineboot --init >"$root/wine-prefix.log" 2>&1 || true
  elif [ "$target" = wasm ]; then
    solve=(node "$dir/cli/numerast-solve.js")
  else
    solve=(qemu-aarch64 "$dir/cli/numerast-solve")
  fi

  start=$SECONDS
  if GTEST_FILTER="${filters[$target]}" ctest --test-dir "$dir" -R "$test_regex" \
       --output-on-failure -j"$jobs" >"$dir.tests.log" 2>&1; then
    say "$target: engine tests passed in $((SECONDS - start)) s (GTEST_FILTER=${filters[$target]})"
  else
    cat "$dir.tests.log" >&2
    say "$target: engine tests FAILED"
    fail=1
  fi

  start=$SECONDS
  compared="$dir.compare"
  rm -rf "$compared"
  mkdir -p "$compared"
  for i in "${!inputs[@]}"; do
    read -r -a args <<<"${inputs[$i]}"
    run "$compared/$i.native" "$native" "${args[@]}"
    run "$compared/$i.$target" "${solve[@]}" "${args[@]}"
    same=1
    for part in out err status; do
      cmp -s "$compared/$i.native.$part" "$compared/$i.$target.$part" || same=0
    done
    lines=$(wc -l <"$compared/$i.native.out")
    if [ "$same" = 1 ]; then
      say "$target: numerast-solve ${inputs[$i]}: the same $lines lines, exit $(cat "$compared/$i.native.status")"
    else
      say "$target: numerast-solve ${inputs[$i]}: DIFFERS from the native program"
      diff "$compared/$i.native.out" "$compared/$i.$target.out" | head -n 10 >&2 || true
      diff "$compared/$i.native.err" "$compared/$i.$target.err" | head -n 5 >&2 || true
      echo "exit status: $(cat "$compared/$i.native.status") here, $(cat "$compared/$i.$target.status") there" >&2
      fail=1
    fi
  done
  say "$target: ${#inputs[@]} inputs compared in $((SECONDS - start)) s"

  if [ "$target" = wasm ]; then
    # A full disk: the same error line and exit status. (A pipe whose reader
    # went away ends the native program through SIGPIPE; node ignores that
    # signal, so there the write fails with EPIPE and the program ends quietly
    # with 1, as the native one does where SIGPIPE is ignored.)
    status=0
    "$native" 123456 100 >/dev/full 2>"$compared/full.native.err" || status=$?
    wasm_status=0
    "${solve[@]}" 123456 100 >/dev/full 2>"$compared/full.wasm.err" || wasm_status=$?
    if [ "$status" = "$wasm_status" ] && cmp -s "$compared/full.native.err" "$compared/full.wasm.err"; then
      say "$target: numerast-solve 123456 100 >/dev/full: the same error line, exit $status"
    else
      say "$target: numerast-solve 123456 100 >/dev/full: DIFFERS (exit $status here, $wasm_status there)"
      fail=1
    fi
    first="$("${solve[@]}" 123456789 0 2>"$compared/pipe.err" | head -n 1 || true)"
    if [ "$first" = "(1/23456789)" ] && [ ! -s "$compared/pipe.err" ]; then
      say "$target: numerast-solve 123456789 0 | head -1: the first line, nothing on stderr"
    else
      say "$target: numerast-solve 123456789 0 | head -1: DIFFERS ('$first')"
      fail=1
    fi

    start=$SECONDS
    page="$root/wasm-page"
    if WASM_BUILD_DIR="$page" tools/build-engine-wasm.sh "$page/site" >"$page.log" 2>&1 &&
       NUMERAST_ENGINE="$page/site/numerast-engine.mjs" NUMERAST_SOLVE="$native" \
         node --test web/engine/engine.test.mjs >"$page.tests.log" 2>&1; then
      say "$target: the page's engine built and tested under node in $((SECONDS - start)) s"
    else
      tail -n 60 "$page.log" "$page.tests.log" >&2 || true
      say "$target: the page's engine FAILED (logs in $page.log and $page.tests.log)"
      fail=1
    fi
  fi
  if [ "$target" = mingw ]; then wineserver -k 2>/dev/null || true; fi  # this prefix's server
done

if [ "$fail" != 0 ]; then
  say "FAILED"
  exit 1
fi
say "passed: ${targets[*]}"

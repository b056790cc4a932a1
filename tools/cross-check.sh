#!/usr/bin/env bash
# The same lines on arm64 Linux and on 64-bit Windows as here: cross-builds
# the engine, numerast-solve and the engine tests for both (Release, warnings
# as errors, no window), runs the tests under qemu-aarch64 and wine, and
# compares numerast-solve's output (lines, error line, exit status) with the
# native program's on a table of inputs.
#
#   tools/cross-check.sh                 both targets
#   tools/cross-check.sh aarch64         one of them: aarch64 or mingw
#
# arm64 has no x87 type, so there the engine computes with its software
# extended type; Windows (MinGW-w64) has the x87 type, and its test of the
# software type against the hardware checks that the x87 unit rounds to 64
# bits there too. Under emulation the slowest cases are left out (below);
# they run natively in tools/test.sh.
#
# Build trees: build-cross/<target> (or $CROSS_DIR/<target>); the native
# numerast-solve is $NATIVE_SOLVE, or built in build-cross/native.
# Windows ends its lines with CR LF: the CRs are dropped before comparing.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64-posix wine wine64

root="${CROSS_DIR:-build-cross}"
mkdir -p "$root"
root="$(cd "$root" && pwd)"
if [ $# -gt 0 ]; then targets=("$@"); else targets=(aarch64 mingw); fi
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

tests=(input_check_test evaluation_test candidates_test fast_orders_test split_search_test soft_extended_test
       solve_command_test notation_test)
test_regex="^($(IFS='|'; echo "${tests[*]}"))\$"

# Whole seven-digit runs against the walk take seconds natively and minutes
# under qemu; the whole-split search against single searches is the next
# slowest (the nine-digit comparison below runs it through the program).
declare -A filters=(
  [aarch64]='-SevenDigits/*:FastOrders.WholeSplitsAnswerAsSingleSearches'
  [mingw]='-SevenDigits/*'
)
declare -A toolchains=(
  [aarch64]=cmake/toolchains/aarch64-linux-gnu.cmake
  [mingw]=cmake/toolchains/x86_64-w64-mingw32.cmake
)

# Inputs of numerast-solve: nine digits, hits that are only within the
# tolerance (the first line of 123456 100 is ((1+(2/3))*(4+56))), negative
# and extreme targets, zeros and divisions by zero, the order walk, the
# natural order alone, and bad input.
inputs=(
  "123456789 100"
  "987654321 -7"
  "123456 100"
  "--full-list 123456 100"
  "--walk 12345 100"
  "--count 8 102030405 0"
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

# run OUT_PREFIX COMMAND...: stdout, stderr and exit status, CRs dropped.
run() {
  local out="$1"
  shift
  local status=0
  "$@" >"$out.raw-out" 2>"$out.raw-err" || status=$?
  tr -d '\r' <"$out.raw-out" >"$out.out"
  tr -d '\r' <"$out.raw-err" >"$out.err"
  echo "$status" >"$out.status"
}

for target in "${targets[@]}"; do
  toolchain="${toolchains[$target]:-}"
  [ -n "$toolchain" ] || { echo "cross-check: unknown target '$target' (aarch64 or mingw)" >&2; exit 2; }
  dir="$root/$target"
  say "$target: building (log in $dir.log)"
  start=$SECONDS
  if ! { cmake -S . -B "$dir" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
           -DNUMERAST_WERROR=ON -DNUMERAST_BUILD_WINDOW=OFF -DNUMERAST_BUILD_BENCHMARKS=OFF \
           "${launcher[@]}" &&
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
  if [ "$target" = mingw ]; then wineserver -k 2>/dev/null || true; fi  # this prefix's server
done

if [ "$fail" != 0 ]; then
  say "FAILED"
  exit 1
fi
say "passed: ${targets[*]}"

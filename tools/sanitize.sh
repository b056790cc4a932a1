#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors, _GLIBCXX_ASSERTIONS) and runs the whole test suite
# under them; any finding fails the run. Build tree: build-asan/ (or
# $BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

tools/install-deps.sh
build="${BUILD_DIR:-build-asan}"

# The test binaries also run while building (test discovery), so the
# options hold for the build as well as for ctest.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

# -O1 and no NDEBUG: readable stack traces, and assert() stays on.
cmake -S . -B "$build" -DNUMERAST_WERROR=ON -DNUMERAST_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" "$@"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds with warnings as
# errors and runs the whole test suite. Build tree: build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DNUMERAST_WERROR=ON -DNUMERAST_BUILD_BENCHMARKS=ON "$@"
cmake --build "$build" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# The browser page: unit tests and end-to-end tests in headless Chromium
# against the native command built above.
BUILD_DIR="$build" tools/test-web.sh

#!/usr/bin/env bash
# Opens the Numerast window on a Debian 12 machine: installs what is missing
# with apt-get, configures, builds the program and starts it. Build tree:
# build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MESSAGE
run-window: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
window cannot open. Run this on a desktop or with ssh -X; or on a virtual X
server, which the package xvfb gives (its xvfb-run needs xauth too):
  apt-get install xvfb xauth
  xvfb-run -a tools/run-window.sh
Without a display, numerast-solve does the same search on the command line:
  cmake -S . -B $build && cmake --build $build --target numerast-solve
  $build/cli/numerast-solve 123456 100
MESSAGE
  exit 1
fi

extra=()
# A Wayland session without X: Qt needs its Wayland plugin.
[ -z "${DISPLAY:-}" ] && extra+=(qt6-wayland)
tools/install-deps.sh "${extra[@]}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target numerast -j"$(nproc)"
exec "$build/window/numerast"

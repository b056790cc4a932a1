#!/usr/bin/env bash
# Takes docs/screenshot.png: the window on a virtual X server (Xvfb) after a
# run with the default settings. Installs what is missing and builds first.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh xvfb xauth xdotool imagemagick
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target numerast -j"$(nproc)" >/dev/null
mkdir -p docs

export NUMERAST_EXE="$build/window/numerast"
export NUMERAST_SHOT="${1:-docs/screenshot.png}"
# shellcheck disable=SC2016  # the inner script expands its own variables
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  set -euo pipefail
  "$NUMERAST_EXE" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(xdotool search --sync --onlyvisible --name "^Numerast$" | head -n 1)
  sleep 1
  xdotool mousemove --window "$window" 180 11 click 1   # "Run"
  sleep 3                                              # the default run takes well under 1 s
  xdotool mousemove 1000 700                           # no hover highlight in the picture
  sleep 0.5
  /usr/bin/import -window "$window" "$NUMERAST_SHOT"
'
echo "screenshot: $NUMERAST_SHOT"

#!/usr/bin/env bash
# Takes the README's pictures on a virtual X server (Xvfb):
# docs/screenshot.png, the window after a run with the default settings, and
# docs/targets.png, the targets window for nine digits over 0..11111 (the
# digits from $TARGETS_DIGITS, default 123456789, the last target from
# $TARGETS_TO; their ways span more than two decades, so the window shows
# them on the log scale, and from 8312 on some are not reached). Installs
# what is missing and builds first.
#
#   tools/screenshot.sh [FILE [TARGETS_FILE]]
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh xvfb xauth xdotool imagemagick
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target numerast -j"$(nproc)" >/dev/null
mkdir -p docs

export NUMERAST_EXE="$build/window/numerast"
export NUMERAST_SHOT="${1:-docs/screenshot.png}"
export NUMERAST_TARGETS_SHOT="${2:-docs/targets.png}"
export TARGETS_DIGITS="${TARGETS_DIGITS:-123456789}"
export TARGETS_TO="${TARGETS_TO:-11111}"
export TARGETS_WAIT="${TARGETS_WAIT:-300}"  # seconds at most for the table
work=$(mktemp -d)
export work
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2016  # the inner script expands its own variables
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  set -euo pipefail
  "$NUMERAST_EXE" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(xdotool search --sync --onlyvisible --name "^Numerast$" | head -n 1)
  sleep 1
  xdotool mousemove --window "$window" 180 11 click 1   # "Run"
  sleep 3                                              # the default run takes well under 1 s
  xdotool mousemove 1000 700                          # no hover highlight in the picture
  sleep 0.5
  /usr/bin/import -window "$window" "$NUMERAST_SHOT"

  # The digit count, then the digits, as typed; then Ctrl+T.
  xdotool mousemove --window "$window" 20 11 click 1 key ctrl+a type "${#TARGETS_DIGITS}"
  xdotool mousemove --window "$window" 120 10 click 1 key ctrl+a type "$TARGETS_DIGITS"
  xdotool key ctrl+t
  targets=$(xdotool search --sync --onlyvisible --name "^Numerast targets$" | head -n 1)
  xdotool mousemove 1000 700
  # The last target, then "Compute" (which drops the table begun on opening).
  sleep 1
  xdotool key alt+o ctrl+a type "$TARGETS_TO"
  xdotool key Tab alt+c
  # The status line says "Computing..." until the table is shown (a table
  # done within the first second costs the whole wait).
  status() {
    /usr/bin/import -window "$targets" "$work/now.png"
    # Raw pixels of the bottom 20 rows (a PNG file would carry its time).
    convert "$work/now.png" -gravity South -crop 0x20+0+0 +repage "gray:$work/$1.raw"
  }
  sleep 1
  status computing
  for ((i = 0; i < TARGETS_WAIT * 2; i++)); do
    sleep 0.5
    status latest
    cmp -s "$work/computing.raw" "$work/latest.raw" || break
  done
  sleep 1
  /usr/bin/import -window "$targets" "$NUMERAST_TARGETS_SHOT"
'
echo "screenshots: $NUMERAST_SHOT $NUMERAST_TARGETS_SHOT"

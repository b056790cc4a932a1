#!/usr/bin/env bash
# Checks with real mouse clicks (the X test extension, on a virtual X
# server) that a nine-digit run keeps the window alive and stops at once at
# a click on "Stop". Prints what it measured. Installs what is missing and
# builds first.
#
# The clicks and the timings come from numerast-click-timer (bench/): it
# clicks, then reads the button's caption (or the check box) off the screen
# until it shows what is waited for, every fraction of a millisecond, so the
# times printed are from the click to what the screen shows.
#
# STOP_AFTER: seconds from the Run click to the Stop click (default 0.1; the
# check of "Full list" during the run comes first and may take longer). A
# nine-digit run takes about a quarter of a second in the window; the check
# says so if the run was over before the Stop click.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh xvfb xauth xdotool libx11-dev libxtst-dev
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DNUMERAST_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target numerast numerast-click-timer -j"$(nproc)" >/dev/null

export NUMERAST_EXE TIMER STOP_AFTER="${STOP_AFTER:-0.1}"
NUMERAST_EXE=$(realpath "$build/window/numerast")
TIMER=$(realpath "$build/bench/numerast-click-timer")
export WORK_DIR
WORK_DIR=$(mktemp -d)
trap 'rm -rf "$WORK_DIR"' EXIT
# shellcheck disable=SC2016  # the inner script expands its own variables
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  set -euo pipefail
  cd "$WORK_DIR"
  "$NUMERAST_EXE" 2>/dev/null & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  w=$(xdotool search --sync --onlyvisible --name "^Numerast$" | head -n 1)
  sleep 1
  now() { date +%s%3N; }
  click() { xdotool mousemove --window "$w" "$1" "$2" click 1 mousemove 1000 700; }
  # Areas inside the window, WxH+X+Y.
  bars=145x18+64+24; checkbox=57x17+0+24
  caption=33x12+164+5   # the text inside the button, whatever its frame
  # timed X Y AREA FILE UNTIL [TIMEOUT_MS]: a click, timed (see the top).
  timed() { "$TIMER" click "$w" "$@"; }

  # The button with "Run", focused and not hovered: refused input (too few
  # digits) leaves it so. The bars at 0 and "Full list" unchecked.
  click 120 10; xdotool key ctrl+a type 12
  click 180 11; sleep 0.5
  "$TIMER" grab "$w" $caption run.px
  "$TIMER" grab "$w" $bars bars_at_0.px
  "$TIMER" grab "$w" $checkbox unchecked.px

  # 9 digits. The digit count first: each step cuts the digits.
  click 32 5; click 32 5; click 32 5          # the up arrow: 6 -> 9
  click 120 10; xdotool key ctrl+a type 123456789
  sleep 0.3

  for i in 1 2; do
    echo "a whole nine-digit run: from the Run click until the button reads Run again" \
      "$(timed 180 11 $caption run.px cycle 60000)"
    sleep 0.5
  done

  # A run with clicks during it. Run: the caption changes.
  echo "Run: the caption changed $(timed 180 11 $caption run.px differs) after the click"
  started=$(now)
  sleep 0.05
  if "$TIMER" same "$w" $bars bars_at_0.px; then
    echo "FAIL: the bars have not moved $(( $(now) - started )) ms into the run"; exit 1
  fi
  echo "while running: the bars had moved $(( $(now) - started )) ms into the run"
  echo "while running: Full list on, shown $(timed 8 32 $checkbox unchecked.px differs)"
  echo "while running: Full list off, shown $(timed 8 32 $checkbox unchecked.px shows)"

  # Stop, while the run still goes on.
  wait_ms=$(awk -v s="$STOP_AFTER" -v ran="$(( $(now) - started ))" "BEGIN { w = s * 1000 - ran; print (w > 0 ? w : 0) / 1000 }")
  sleep "$wait_ms"
  running_for=$(( $(now) - started ))
  set +e
  stop=$(timed 180 11 $caption run.px shows 10000); status=$?
  set -e
  case $status in
    0) echo "Stop: clicked $running_for ms into the run; the button read Run $stop" ;;
    2) echo "FAIL: the run was over before the Stop click ($running_for ms); lower STOP_AFTER"; exit 1 ;;
    *) echo "FAIL: the button did not read Run again after Stop: $stop"; exit 1 ;;
  esac
  sleep 0.2
  if ! "$TIMER" same "$w" $bars bars_at_0.px; then echo "FAIL: the bars are not back at 0"; exit 1; fi
  echo "after the stop: both bars back at 0"

  echo "idle, for comparison: Full list on, shown $(timed 8 32 $checkbox unchecked.px differs)"
  echo "idle, for comparison: Full list off, shown $(timed 8 32 $checkbox unchecked.px shows)"
  kill -0 $pid && echo "the program is still up"
'

#!/usr/bin/env bash
# Checks with real mouse clicks (xdotool, on a virtual X server) that a long
# run (9 digits) keeps the window alive and stops at a click on "Stop".
# Prints what it measured. Installs what is missing and builds first.
# STOP_AFTER: seconds to let the run go on before the Stop click (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh xvfb xauth xdotool imagemagick
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target numerast -j"$(nproc)" >/dev/null

export NUMERAST_EXE
NUMERAST_EXE=$(realpath "$build/window/numerast")
export WORK_DIR
WORK_DIR=$(mktemp -d)
trap 'rm -rf "$WORK_DIR"' EXIT
# shellcheck disable=SC2016  # the inner script expands its own variables
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  set -euo pipefail
  cd "$WORK_DIR"
  [ -x "$NUMERAST_EXE" ] || { echo "no $NUMERAST_EXE"; exit 1; }
  "$NUMERAST_EXE" 2>/dev/null & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  w=$(xdotool search --sync --onlyvisible --name "^Numerast$" | head -n 1)
  sleep 1
  now() { date +%s%3N; }
  shot() { /usr/bin/import -window "$w" -crop "$2" +repage "$1"; }   # $2: WxH+X+Y in the window
  differ() { [ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
  click() { xdotool mousemove --window "$w" "$1" "$2" click 1 mousemove 1000 700; }
  button=57x22+152+0; bars=145x18+64+24; checkbox=57x17+0+24; target=41x21+48+0
  caption=33x12+164+5   # the text inside the button, whatever its frame

  # The button with "Run", focused and not hovered: refused input (too few
  # digits) leaves it so.
  click 120 10; xdotool key ctrl+a type 12
  click 180 11; sleep 0.5; shot run.png $caption; shot bars_start.png $bars

  # 9 digits, then Run. The digit count first: each step cuts the digits.
  click 32 5; click 32 5; click 32 5          # the up arrow: 6 -> 9
  click 120 10; xdotool key ctrl+a type 123456789
  sleep 0.3
  click 180 11; started=$(now)
  sleep 1
  shot stop.png $caption
  differ stop.png run.png || { echo "FAIL: the button does not read Stop after Run"; exit 1; }

  # While it runs: the bars move, and a click on "Full list" shows at once.
  shot bars0.png $bars; moves=0
  for i in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.3; shot bars$i.png $bars
    differ bars$i.png bars$((i - 1)).png && moves=$((moves + 1))
  done
  echo "while running: the progress bars changed in $moves of 10 looks 0.3 s apart"
  # Clicks "Full list" on and off; prints how long each took to show.
  toggle_twice() {
    shot unchecked.png $checkbox
    for toggle in on off; do
      t0=$(now); click 8 32
      until shot box.png $checkbox
            if [ $toggle = on ]; then differ box.png unchecked.png; else ! differ box.png unchecked.png; fi; do
        [ $(( $(now) - t0 )) -gt 10000 ] && { echo "FAIL: window frozen (Full list $toggle)"; exit 1; }
      done
      echo "$1: Full list $toggle shown $(( $(now) - t0 )) ms after the click"
    done
  }
  toggle_twice "while running"
  sleep "${STOP_AFTER:-5}"

  # Stop: the button must read Run again once the run has wound down. Until
  # then, type into the target box now and then and time the echo.
  running_for=$(( $(now) - started ))
  t0=$(now); click 180 11
  probes=0; slowest=0
  until shot now.png $caption; ! differ now.png run.png; do
    [ $(( $(now) - t0 )) -gt 600000 ] && { echo "FAIL: no Run 10 min after Stop"; exit 1; }
    shot before.png $target; p0=$(now)
    click 70 10; xdotool key End type 0
    until shot after.png $target; differ after.png before.png; do
      [ $(( $(now) - p0 )) -gt 10000 ] && { echo "FAIL: window frozen while winding down"; exit 1; }
    done
    probes=$((probes + 1)); took=$(( $(now) - p0 )); [ $took -gt $slowest ] && slowest=$took
    sleep 1
  done
  echo "stop: clicked Stop after $running_for ms of running; the button read Run $(( $(now) - t0 )) ms later"
  echo "while winding down: $probes keystrokes into the target box, each shown within $slowest ms"
  shot bars_end.png $bars
  if differ bars_end.png bars_start.png; then echo "FAIL: the bars are not back at 0"; exit 1; fi
  echo "after the stop: both bars back at 0"
  toggle_twice "idle (for comparison; the time to capture is in both)"
  kill -0 $pid && echo "the program is still up"
'

#!/usr/bin/env bash
# Drives the window with real X events (the X test extension, through
# xdotool) on a virtual X server, reads it back through the accessibility
# bus (AT-SPI) and off the screen, and prints what it found:
#
#   menu  clicks through the open result menu, TRIES times each: a spin
#         arrow (steps once, does not stay pressed), "Run" while idle (one
#         run starts, the button is not left pressed) and "Stop" during a
#         nine-digit run (the run stops); counts of lost and stuck clicks.
#   bars  samples both progress bars every 50 ms during RUNS nine-digit runs:
#         each bar's fill on the screen beside the value it reports.
#
#   tools/window-x-check.sh [menu|bars|all] [TRIES_OR_RUNS] [PROGRAM]
#   tools/window-x-check.sh packages     the Debian packages it needs
#
# Defaults: all, 50 tries (3 runs for the bars), the build tree's numerast
# (built first). Each check runs without a window manager and again under
# openbox (WINDOW_MANAGERS="none openbox" sets which). Installs what is
# missing (tools/install-deps.sh). Exit 1 when a check fails; 77 when
# SKIP_MISSING=1 and the X tools are not installed (ctest's skip).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-all}"
count="${2:-}"
program="${3:-}"
tools=(xvfb xauth xdotool openbox dbus at-spi2-core python3-pyatspi python3-xlib)
[ "$mode" = packages ] && { echo "${tools[*]}"; exit 0; }
if [ "${SKIP_MISSING:-0}" = 1 ]; then
  for tool in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q "install ok installed" ||
      { echo "window-x-check: $tool is missing" >&2; exit 77; }
  done
else
  tools/install-deps.sh "${tools[@]}"
fi
if [ -z "$program" ]; then
  build="${BUILD_DIR:-build}"
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" --target numerast -j"$(nproc)" >/dev/null
  program="$build/window/numerast"
fi
program=$(realpath "$program")

status=0
check() {  # check MODE COUNT
  for manager in ${WINDOW_MANAGERS:-none openbox}; do
    echo "== $1, window manager: $manager"
    WINDOW_MANAGER="$manager" xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
      dbus-run-session -- /usr/bin/python3 tools/window_x_check.py "$program" "$1" "$2" \
      2> >(grep -v -e "dbus-daemon" -e "SpiRegistry" -e "XDG_RUNTIME_DIR" >&2) || status=1
  done
}
case "$mode" in
  menu) check menu "${count:-50}" ;;
  bars) check bars "${count:-3}" ;;
  all) check menu "${count:-50}"; check bars 3 ;;
  *) echo "usage: tools/window-x-check.sh [menu|bars|all] [TRIES_OR_RUNS] [PROGRAM]" >&2; exit 2 ;;
esac
exit "$status"

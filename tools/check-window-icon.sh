#!/usr/bin/env bash
# Starts the window on a virtual X server (Xvfb) and checks that it carries
# the program's own icon: _NET_WM_ICON, which task bars show, must hold the
# tile's blue (#3b7fe3 or #2f6fd1, opaque) of packaging/numerast.svg.
#
#   tools/check-window-icon.sh [PROGRAM]     default: numerast (from PATH)
#
# Needs xvfb, xauth and x11-utils (xprop); tools/package.sh --install
# installs them and runs this on the installed program.
set -euo pipefail

program="${1:-numerast}"
for tool in xvfb-run xprop; do
  command -v "$tool" >/dev/null || { echo "check-window-icon: $tool is missing" >&2; exit 77; }
done

export NUMERAST_PROGRAM="$program"
export QT_QPA_PLATFORM=xcb # also when the caller asked for offscreen windows
# shellcheck disable=SC2016  # the inner script expands its own variables
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  "$NUMERAST_PROGRAM" 2>/dev/null & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  icon=""
  while [ "$SECONDS" -lt 10 ]; do
    icon=$(xprop -name Numerast -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null || true)
    case "$icon" in *=*) break ;; esac
    kill -0 "$pid" 2>/dev/null || { echo "check-window-icon: the window ended" >&2; exit 1; }
    sleep 0.1
  done
  case "$icon" in
    *=*) ;;
    *) echo "check-window-icon: no window \"Numerast\" with an icon after 10 s: $icon" >&2; exit 1 ;;
  esac
  # The property is width, height, then that many ARGB pixels, icon after icon.
  sizes=$(sed "s/^[^=]*= //" <<<"$icon" | tr -d " " | tr "," "\n" | awk "
    NR == next_icon { w = \$1; next }
    NR == next_icon + 1 { h = \$1; printf \"%sx%s \", w, h; next_icon = NR + 1 + w * h }
    BEGIN { next_icon = 1 }")
  blue=$(sed "s/^[^=]*= //" <<<"$icon" | tr -d " " | tr "," "\n" | grep -c -x -e 4282089443 -e 4281298897 || true)
  echo "window icon: sizes ${sizes% }, ${blue} pixels of the tile blue"
  [ "$blue" -gt 0 ] || { echo "check-window-icon: the window icon is not the program'\''s" >&2; exit 1; }
'

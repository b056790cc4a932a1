#!/usr/bin/env bash
# Opens the targets window on a small virtual screen (Xvfb, 1024x768) with
# the desktop scaled up (QT_SCALE_FACTOR, default 2), without and with a
# window manager (openbox), and checks that the window, frame included, lies
# within the screen. Leaves a screenshot of each screen in OUT_DIR and prints
# the window's geometry and each screenshot's size. Installs what is missing
# and builds first.
#
#   tools/check-targets-fit.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh xvfb xauth xdotool x11-utils imagemagick openbox
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target numerast -j"$(nproc)" >/dev/null

export NUMERAST_EXE="$build/window/numerast"
export OUT_DIR="${1:-$build/targets-fit}"
export QT_SCALE_FACTOR="${QT_SCALE_FACTOR:-2}"
mkdir -p "$OUT_DIR"
status=0
for wm in ${WINDOW_MANAGERS:-none openbox}; do
  export WM="$wm"
  # shellcheck disable=SC2016  # the inner script expands its own variables
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
    set -euo pipefail
    if [ "$WM" != none ]; then
      "$WM" & wm_pid=$!
      sleep 1
    fi
    "$NUMERAST_EXE" & pid=$!
    trap "kill $pid ${wm_pid:-} 2>/dev/null || true" EXIT
    main=$(xdotool search --sync --onlyvisible --name "^Numerast$" | head -n 1)
    sleep 1
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    xdotool key ctrl+t
    targets=$(xdotool search --sync --onlyvisible --name "^Numerast targets$" | head -n 1)
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$targets")"
    # The frame the window manager put around it: left, right, top, bottom.
    # (None without a window manager.)
    extents=$(xprop -id "$targets" _NET_FRAME_EXTENTS 2>/dev/null |
      sed -n "s/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)/\1 \2 \3 \4/p" || true)
    read -r left right top bottom <<<"$extents" || true
    left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
    shot="$OUT_DIR/targets-scale$QT_SCALE_FACTOR-$WM.png"
    /usr/bin/import -window root "$shot"
    fx=$((X - left)) fy=$((Y - top)) fw=$((WIDTH + left + right)) fh=$((HEIGHT + top + bottom))
    echo "window manager $WM: targets window ${WIDTH}x${HEIGHT} at $X,$Y, with frame ${fw}x${fh} at $fx,$fy; screenshot $shot $(/usr/bin/identify -format "%wx%h" "$shot")"
    if ((fx < 0 || fy < 0 || fx + fw > 1024 || fy + fh > 768)); then
      echo "window manager $WM: the targets window does not fit the 1024x768 screen" >&2
      exit 1
    fi
  ' || status=1
done
exit "$status"

#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds with warnings as
# errors and runs the whole test suite: ctest (the engine, the command, the
# window, and the window on a virtual X server) and the page's tests. Ends
# with one line that counts the tests and names any that failed or were
# skipped; exits 1 when one did. Build tree: build/ (or $BUILD_DIR); extra
# arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the tests need beyond the build: the X tools of the window's real-event
# checks, xprop for its icon (x11-utils), the page's browser.
# shellcheck disable=SC2046  # one package a word
tools/install-deps.sh $(tools/window-x-check.sh packages) x11-utils chromium
build="${BUILD_DIR:-build}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

if ! { cmake -S . -B "$build" -DNUMERAST_WERROR=ON -DNUMERAST_BUILD_BENCHMARKS=ON "$@" &&
  cmake --build "$build" -j"$(nproc)"; }; then
  echo "0 passed, 1 failed: failed the build"
  exit 1
fi

set +e
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)" 2>&1 |
  tee "$logs/ctest"
# The browser page: unit tests and end-to-end tests in headless Chromium
# against the native command built above.
BUILD_DIR="$build" tools/test-web.sh 2>&1 | tee "$logs/page"
page_status=${PIPESTATUS[0]}
set -e

# ctest: "N% tests passed, F tests failed out of T", then the names of the
# failed and of the skipped ("(Skipped)", "(Not Run)", "(Disabled)").
read -r total failed < <(sed -nE 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2 \1/p' "$logs/ctest" | tail -1) ||
  { total=0; failed=1; }
listed() {  # the names in ctest's list that follows the line $1: "\t 12 - name (Kind)"
  awk -v head="$1" '/^The following tests/ { inside = index($0, head) > 0; next }
    inside && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^()]*\)$/, ""); print; next }
    { inside = 0 }' "$logs/ctest"
}
mapfile -t failed_names < <(listed "FAILED")
mapfile -t skipped_names < <(listed "did not run")
[ "${#failed_names[@]}" -eq 0 ] && [ "$failed" -gt 0 ] && failed_names=("$failed ctest tests")
skipped=${#skipped_names[@]}
passed=$((total - failed - skipped))

# The page: node --test closes each run with "# pass N", "# fail N",
# "# skipped N" (TAP, as its output is not a terminal here).
sum() { sed -nE "s/^# $1 ([0-9]+)$/\\1/p" "$logs/page" | awk '{ s += $1 } END { print s + 0 }'; }
passed=$((passed + $(sum pass)))
page_failed=$(sum fail)
page_skipped=$(($(sum skipped) + $(sum todo)))
failed=$((failed + page_failed))
skipped=$((skipped + page_skipped))
mapfile -t -O "${#failed_names[@]}" failed_names < <(sed -nE 's/^ *not ok [0-9]+ - (.*)$/page: \1/p' "$logs/page")
mapfile -t -O "${#skipped_names[@]}" skipped_names < <(sed -nE 's/^ *ok [0-9]+ - (.*) # (SKIP|TODO).*$/page: \1/p' "$logs/page")
if [ "$page_status" -ne 0 ] && [ "$page_failed" -eq 0 ]; then
  failed=$((failed + 1))
  failed_names+=("the page's tests (see above)")
fi

if [ "$failed" -eq 0 ] && [ "$skipped" -eq 0 ]; then
  echo "$passed passed, 0 failed"
  exit 0
fi
joined() { local IFS=';'; echo "$*" | sed 's/;/, /g'; }
line="$passed passed, $failed failed, $skipped skipped:"
[ "${#failed_names[@]}" -gt 0 ] && line+=" failed $(joined "${failed_names[@]}")"
[ "${#failed_names[@]}" -gt 0 ] && [ "${#skipped_names[@]}" -gt 0 ] && line+=";"
[ "${#skipped_names[@]}" -gt 0 ] && line+=" skipped $(joined "${skipped_names[@]}")"
echo "$line"
exit 1

#!/usr/bin/env bash
# Builds the Debian package, checks what it holds, and with --install installs
# it on this machine and starts both programs from it (the window headless).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh dpkg-dev desktop-file-utils file
build="${BUILD_DIR:-build-package}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/numerast_*.deb)
echo "package: $deb"

fail() { echo "package check: $*" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/numerast ./usr/bin/numerast-solve \
            ./usr/share/applications/numerast.desktop \
            ./usr/share/icons/hicolor/scalable/apps/numerast.svg \
            ./usr/share/man/man1/numerast-solve.1; do
  grep -q " $path\$" <<<"$contents" || fail "$path is missing"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" || fail "Depends lacks Qt: $depends"
echo "depends: $depends"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/numerast.desktop"
[ "$("$root/usr/bin/numerast-solve" 5 -5)" = "(-5)" ] || fail "numerast-solve does not run"

if [ "${1:-}" = "--install" ]; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "./$deb" >/dev/null
  [ "$(numerast-solve 5 -5)" = "(-5)" ] || fail "installed numerast-solve does not run"
  man -w numerast-solve >/dev/null 2>&1 || [ -f /usr/share/man/man1/numerast-solve.1 ] ||
    fail "no manual page"
  # Start the window the way the desktop entry does; it must still be up after 2 s.
  exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/numerast.desktop)
  QT_QPA_PLATFORM=offscreen $exec_line &
  pid=$!
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "the window did not stay up"
  kill "$pid"
  echo "installed: numerast-solve and the window start from the package"
fi
echo "package check passed"

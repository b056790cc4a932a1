#!/usr/bin/env bash
# Builds the Debian package, checks what it holds and runs lintian on it:
# any error or warning fails, but for the one that the default maintainer
# setting causes (see packaging/Packaging.cmake). With --install it installs
# the package on this machine, starts both programs from it (the window on a
# virtual X server, where it must show its own icon), then purges it and
# checks that nothing is left behind.
#
# Build tree: build-package/ (or $BUILD_DIR). $NUMERAST_PACKAGE_MAINTAINER,
# when set, becomes the package's maintainer ("Name <address>").
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh dpkg-dev desktop-file-utils file lintian
build="${BUILD_DIR:-build-package}"
# Debian's own compiler and linker flags (hardened, as its packages are built).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
settings=(-DCMAKE_BUILD_TYPE=Release -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_STATIC_SOLVE=OFF
          "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
          "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
[ -n "${NUMERAST_PACKAGE_MAINTAINER:-}" ] &&
  settings+=("-DNUMERAST_PACKAGE_MAINTAINER=$NUMERAST_PACKAGE_MAINTAINER")
cmake -S . -B "$build" "${settings[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/numerast_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/numerast_*.deb)
echo "package: $deb"

fail() { echo "package check: $*" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/numerast ./usr/bin/numerast-solve \
            ./usr/share/applications/numerast.desktop \
            ./usr/share/icons/hicolor/scalable/apps/numerast.svg \
            ./usr/share/man/man1/numerast.1.gz ./usr/share/man/man1/numerast-solve.1.gz \
            ./usr/share/doc/numerast/copyright ./usr/share/doc/numerast/changelog.gz; do
  grep -q " $path\$" <<<"$contents" || fail "$path is missing"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
echo "depends: $depends"

# lintian: errors and warnings fail. The default maintainer has no address
# anyone can write to, which lintian reports for the Maintainer field and the
# changelog's signature; with that default (and only then) those two pass.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
default=$(sed -n 's/^set(NUMERAST_DEFAULT_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' packaging/Packaging.cmake)
report=$(lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$report" ] && echo "$report"
findings=$(grep -E '^[EW]: ' <<<"$report" || true)
if [ "$maintainer" = "$default" ]; then
  address=${default#*<}
  address=${address%>*}
  findings=$(awk -v address="$address" '
    !(($3 == "bogus-mail-host" && $4 == "Maintainer" && $5 == address) ||
      ($3 == "bogus-mail-host-in-debian-changelog" && $4 == address))' <<<"$findings")
  echo "lintian: the maintainer is the default ($default); set NUMERAST_PACKAGE_MAINTAINER to your own"
fi
[ -z "$findings" ] || fail "lintian reports errors or warnings:"$'\n'"$findings"
echo "lintian: no errors or warnings (but for the default maintainer's, if so)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/numerast.desktop"
[ "$("$root/usr/bin/numerast-solve" 5 -5)" = "(-5)" ] || fail "numerast-solve does not run"

if [ "${1:-}" = "--install" ]; then
  tools/install-deps.sh xvfb xauth x11-utils man-db
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "./$deb" >/dev/null
  [ "$(numerast-solve 5 -5)" = "(-5)" ] || fail "installed numerast-solve does not run"
  for page in numerast numerast-solve; do
    man -w "$page" >/dev/null || fail "no manual page for $page"
  done
  # Start the window the way the desktop entry does: it must show its icon.
  exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/numerast.desktop)
  tools/check-window-icon.sh "$(command -v "$exec_line")"
  echo "installed: numerast-solve runs, both manual pages are found, the window shows its icon"

  "${sudo[@]}" apt-get purge -y -qq numerast >/dev/null
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' numerast 2>/dev/null || true)
  case "$status" in "" | un* | pn*) ;; *) fail "dpkg still holds numerast after the purge: $status" ;; esac
  while read -r path; do
    [ ! -e "$path" ] || [ -d "$path" ] || fail "$path is left after the purge"
  done < <(awk '{ print substr($6, 2) }' <<<"$contents")
  [ ! -e /usr/share/doc/numerast ] || fail "/usr/share/doc/numerast is left after the purge"
  echo "purged: nothing of the package is left"
fi
echo "package check passed"

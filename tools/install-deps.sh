#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this
# Debian 12 machine does not have yet. Extra package names may be passed.
set -euo pipefail

# libqt6opengl6-dev: Qt Charts' CMake package needs Qt's OpenGL one, which
# qt6-charts-dev does not pull in.
packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
          qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6svg6 libqt6opengl6-dev fonts-liberation
          clang-format help2man python3 "$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg may hold a lock (an unattended upgrade, a second
# build): wait for it, up to ten minutes, rather than fail. dpkg's lock has
# apt's own timeout; the package lists' lock does not, so that step is tried
# again while the lock is what stops it.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
until "${apt[@]}" update -qq 2>"$errors"; do
  if ! grep -q "lock" "$errors" || [ "$SECONDS" -ge 600 ]; then
    cat "$errors" >&2
    exit 1
  fi
  sleep 2
done
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Builds the browser page into build-web/site/ (or DIR): the engine compiled
# to WebAssembly (tools/build-engine-wasm.sh), the page's TypeScript bundled
# with esbuild, its styles, icons, manifest and service worker. Installs what
# is missing: Debian's nodejs and npm, and the page's npm packages from the
# committed lock file (npm ci).
#   tools/build-web.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
site="$(realpath -m "${1:-build-web/site}")"

# A machine may have node with its own npm (not Debian's): only what is
# missing comes from Debian.
node_packages=()
command -v node >/dev/null || node_packages+=(nodejs)
command -v npm >/dev/null || node_packages+=(npm)
tools/install-deps.sh "${node_packages[@]}"

# The npm packages, again only when the lock file has changed.
stamp=web/node_modules/.numerast-lock
if [ ! -f "$stamp" ] || ! cmp -s web/package-lock.json "$stamp"; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$stamp"
fi

engine="$root/build-web/engine"
tools/build-engine-wasm.sh "$engine"
node web/build.mjs --out "$site" --engine "$engine"
echo "build-web: the site is in $site"

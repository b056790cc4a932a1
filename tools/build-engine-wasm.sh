#!/usr/bin/env bash
# Builds the engine for the page with Debian's emscripten and copies
# numerast-engine.mjs and numerast-engine.wasm into DIR (default: build-wasm/site).
#
#   tools/build-engine-wasm.sh [DIR]
#
# Build tree: build-wasm/ (or $WASM_BUILD_DIR): Release at -O3 (7% fewer
# instructions than -O2 in a nine-digit run; -Os is slower still; link-time
# optimization gained under 1%), no -ffast-math, with ccache when it is
# installed, so that a second run only rebuilds what changed. A tree made
# with other flags is configured again.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh emscripten node-acorn nodejs

out="${1:-build-wasm/site}"
dir="${WASM_BUILD_DIR:-build-wasm}"
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi

flags="-O3 -DNDEBUG"
if ! grep -qxF "CMAKE_CXX_FLAGS_RELEASE:STRING=$flags" "$dir/CMakeCache.txt" 2>/dev/null; then
  mkdir -p "$dir"
  cmake -S . -B "$dir" --toolchain cmake/toolchains/wasm32-emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DNUMERAST_BUILD_WINDOW=OFF -DNUMERAST_BUILD_TESTS=OFF -DNUMERAST_WERROR=ON \
    "${launcher[@]}" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; exit 1; }
fi
cmake --build "$dir" -j"$(nproc)" --target numerast-engine
mkdir -p "$out"
cp "$dir/web/engine/numerast-engine.mjs" "$dir/web/engine/numerast-engine.wasm" "$out/"
echo "build-engine-wasm: $out/numerast-engine.mjs and $out/numerast-engine.wasm"

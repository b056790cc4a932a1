#!/usr/bin/env bash
# The page's tests: its TypeScript checked, the unit tests of its own code
# (node --test, on a stand-in engine), then the end-to-end tests in headless
# Chromium on the built site against the native numerast-solve of the build
# tree ($BUILD_DIR, default build/; tools/test.sh builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${BUILD_DIR:-build}")"
site="$PWD/build-web/site"

tools/install-deps.sh chromium
tools/build-web.sh "$site"
[ -x "$build/cli/numerast-solve" ] || { echo "test-web: build numerast-solve in $build first" >&2; exit 1; }

cd web
npx tsc --noEmit -p .
node build.mjs --tests
node --test build-test/unit/
# One file at a time: each starts its own browser, and a 9-digit run wants
# both cores.
NUMERAST_SITE="$site" NUMERAST_SOLVE="$build/cli/numerast-solve" \
  node --test --test-concurrency=1 test/e2e/

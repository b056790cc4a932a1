#!/usr/bin/env bash
# Takes the README's pictures of the page in headless Chromium: the Solve
# view after 123456789 100, the Targets view over 0..1000, and the Solve view
# on a 360-px phone screen (docs/web-solve.png, docs/web-targets.png,
# docs/web-phone.png). Builds the site first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh chromium
tools/build-web.sh build-web/site >/dev/null
docs="$PWD/docs"
cd web
node screenshot.mjs ../build-web/site "$docs/web-solve.png" "$docs/web-targets.png" "$docs/web-phone.png"
echo "screenshot-web: $docs/web-solve.png $docs/web-targets.png $docs/web-phone.png"

#!/usr/bin/env bash
# Builds the page and serves it on http://127.0.0.1:8000 (PORT sets another
# port) from one static server bound to the loopback address. Ctrl+C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build-web.sh build-web/site
exec node web/serve.mjs build-web/site "${PORT:-8000}"

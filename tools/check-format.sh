#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted by .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

# The page's TypeScript, scripts and styles, by the pinned prettier (there
# once tools/build-web.sh has installed the page's packages).
if [ -x web/node_modules/.bin/prettier ]; then
  (cd web && node_modules/.bin/prettier --check --log-level warn .)
else
  echo "check-format: web/node_modules is missing (tools/build-web.sh installs it); the page's files were not checked" >&2
fi

#!/usr/bin/env bash
# tools/check-layers.sh refuses each kind of include it is there to refuse,
# and passes a tree that keeps to the layers.
set -euo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/tools/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/{cli,window,web/engine,search/walk,search/fast,bench/internal}
printf '#include "search/fast/x.h"\n' >"$tree/search/fast/x.cpp"
printf '#include "search/walk/y.h"\n' >"$tree/search/fast/y.cpp"
printf '#pragma once\n' >"$tree/search/walk/y.h"
printf '#include "cli/a.h"\n#include "search/defaults.h"\n' >"$tree/cli/a.cpp"
printf '#include "window/b.h"\n' >"$tree/window/b.cpp"
printf '#include "web/engine/c.h"\n#include <web/engine/c.h>\n' >"$tree/web/engine/c.cpp"
printf '#include "search/defaults.h"\n' >"$tree/bench/a.cpp"
printf '#include "search/walk/y.h"\n' >"$tree/bench/internal/b.cpp"
"$check" "$tree" || { echo "check_layers_test: a tree that keeps to the layers failed" >&2; exit 1; }

refused() {  # refused FILE LINE: the check fails once LINE is added to FILE
  local file="$tree/$1"
  cp "$file" "$file.kept"
  printf '%s\n' "$2" >>"$file"
  if "$check" "$tree" 2>/dev/null >&2; then
    echo "check_layers_test: not refused: $2 in $1" >&2
    exit 1
  fi
  mv "$file.kept" "$file"
}
refused web/engine/c.cpp '#include "window/text_to_int.h"'
refused window/b.cpp '#include "cli/a.h"'
refused cli/a.cpp '#include "web/engine/c.h"'
refused cli/a.cpp '#include <window/b.h>'
refused window/b.cpp '#include <search/walk/rules.h>'
refused search/walk/y.h '#include <search/tables/z.h>'
refused cli/a.cpp '#include "search/walk/rules.h"'
refused bench/a.cpp '#include "search/walk/y.h"'
refused search/walk/y.h '#include "search/fast/x.h"'
echo "check_layers_test: every kind of include refused"

#!/usr/bin/env bash
# Fails when a front end (cli/, window/, bench/, web/) includes an engine
# header below search/'s top level (bench/internal/ times the engine's own
# layers, as tests/ checks them, and may), when one front end (cli/, window/, web/)
# includes another's header, or when a layer of the engine includes one
# above it (search/arithmetic, then walk, then fast, then tables).
#   tools/check-layers.sh [TREE]     default: this checkout
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
fronts=()
for dir in cli window bench web; do [ -d "$dir" ] && fronts+=("$dir"); done
if [ ${#fronts[@]} -gt 0 ] &&
  grep -rnE '#include ["<]search/[^">]+/[^">]+[">]' "${fronts[@]}" | grep -v '^bench/internal/'; then
  echo "check-layers: a front end includes a header below search/'s top level" >&2
  status=1
fi
for front in cli window web; do
  [ -d "$front" ] || continue
  if grep -rnE '#include ["<](cli|window|web)/' "$front" | grep -vE "^[^:]+:[0-9]+:#include [\"<]$front/"; then
    echo "check-layers: $front/ includes another front end's header" >&2
    status=1
  fi
done
layers=(arithmetic walk fast tables)
for ((low = 0; low < ${#layers[@]}; low++)); do
  for ((high = low + 1; high < ${#layers[@]}; high++)); do
    [ -d "search/${layers[low]}" ] || continue
    if grep -rnE "#include [\"<]search/${layers[high]}/" "search/${layers[low]}"; then
      echo "check-layers: search/${layers[low]} includes search/${layers[high]}, a layer above it" >&2
      status=1
    fi
  done
done
exit "$status"

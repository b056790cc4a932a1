#!/usr/bin/env bash
# Fails when a front end (cli/, window/, bench/, web/) includes an engine
# header below search/'s top level, or when a layer of the engine includes
# one above it (search/arithmetic, then walk, then fast, then tables).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
fronts=()
for dir in cli window bench web; do [ -d "$dir" ] && fronts+=("$dir"); done
if grep -rnE '#include "search/[^"]+/[^"]+"' "${fronts[@]}"; then
  echo "check-layers: a front end includes a header below search/'s top level" >&2
  status=1
fi
layers=(arithmetic walk fast tables)
for ((low = 0; low < ${#layers[@]}; low++)); do
  for ((high = low + 1; high < ${#layers[@]}; high++)); do
    if grep -rnE "#include \"search/${layers[high]}/" "search/${layers[low]}"; then
      echo "check-layers: search/${layers[low]} includes search/${layers[high]}, a layer above it" >&2
      status=1
    fi
  done
done
exit "$status"

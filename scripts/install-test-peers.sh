#!/usr/bin/env bash
# Installs the test peers that come from the npm registry (pinned by their lock files).
set -euo pipefail
cd "$(dirname "$0")/.."
while IFS= read -r lock; do
  dir=$(dirname "$lock")
  if [ ! -d "$dir/node_modules" ] || [ "$lock" -nt "$dir/node_modules" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done < <(find tests -name package-lock.json -not -path '*/node_modules/*')

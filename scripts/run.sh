#!/usr/bin/env bash
# Installs what is missing, builds Mirovan, registers it as the handler of mirovan: links
# for this user, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMIROVAN_BUILD_TESTS=OFF -DMIROVAN_BUILD_BENCH=OFF
ninja -C build/app mirovan
binary="$(pwd)/build/app/src/mirovan"
if [ -f scripts/install-desktop-entry.sh ]; then
  bash scripts/install-desktop-entry.sh "$binary"
fi
exec "$binary" "$@"

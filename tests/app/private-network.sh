#!/usr/bin/env bash
# Runs a command in a network namespace of its own with only the loopback interface up,
# so that a test may use adb's standard port without meeting a user's server. Exits 77
# (skipped) when the system does not allow a namespace.
set -euo pipefail
if [ "${MIROVAN_PRIVATE_NETWORK:-}" != "1" ]; then
  unshare --map-root-user --net true 2>/dev/null || { echo "no network namespace allowed here" >&2; exit 77; }
  exec unshare --map-root-user --net env MIROVAN_PRIVATE_NETWORK=1 "$0" "$@"
fi
PATH="/usr/sbin:/sbin:$PATH" ip link set lo up
exec "$@"

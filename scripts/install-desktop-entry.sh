#!/usr/bin/env bash
# Registers Mirovan for this user as the application that opens mirovan: links.
# Usage: install-desktop-entry.sh /path/to/built/mirovan
# Safe to run again: it rewrites the same entry.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 /path/to/mirovan" >&2
  exit 2
fi
binary="$(realpath "$1")"
if [ ! -x "$binary" ]; then
  echo "install-desktop-entry: $binary is not an executable file" >&2
  exit 1
fi

here="$(cd "$(dirname "$0")/.." && pwd)"
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
entry="$applications/mirovan.desktop"

# The Exec key quotes the path as the desktop entry format asks: inside double quotes,
# backslash, double quote, dollar sign and backtick are escaped; a literal % is doubled.
quoted="$(printf '%s' "$binary" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g')"
sed "s|^Exec=.*|Exec=\"${quoted//|/\\|}\" %u|" "$here/resources/mirovan.desktop" > "$entry.tmp"
mv "$entry.tmp" "$entry"

if command -v update-desktop-database > /dev/null; then
  update-desktop-database "$applications" > /dev/null 2>&1 || true
fi
if command -v xdg-mime > /dev/null; then
  xdg-mime default mirovan.desktop x-scheme-handler/mirovan || true
fi
echo "Registered $binary for mirovan: links ($entry)."

#!/usr/bin/env bash
# Fails when a line changed since BASE (default: the last commit's parent) is not in the
# style of .clang-format. Only changed lines are held to it, so older code is reformatted
# only when someone touches it. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [[ "${1:-}" == "--fix" ]]; then
  fix=1
  shift
fi
base=${1:-${MIROVAN_FORMAT_BASE:-HEAD~1}}
formatter=$(command -v clang-format-diff-14 || command -v clang-format-diff || true)
if [[ -z "$formatter" ]]; then
  echo "clang-format-diff is not installed (package clang-format)" >&2
  exit 1
fi
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
  echo "format check: no commit $base to compare with; nothing checked"
  exit 0
fi

# With --fix the work tree is compared, so uncommitted changes are formatted too.
if ((fix)); then
  git diff -U0 --no-color "$base" -- '*.cpp' '*.h' | "$formatter" -p1 -i
  exit 0
fi
changes=$(git diff -U0 --no-color "$base" HEAD -- '*.cpp' '*.h' | "$formatter" -p1 || true)
if [[ -n "$changes" ]]; then
  echo "These changed lines are not formatted (run scripts/check-format.sh --fix $base):"
  echo "$changes" | head -n 200
  exit 1
fi
echo "format check: the lines changed since $base are formatted"

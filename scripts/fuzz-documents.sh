#!/usr/bin/env bash
# Builds the document fuzz targets with clang (in build/fuzz, apart from the gcc builds),
# seeds them with documents written by our own encoders, and runs each for a while, a
# few at a time. Each target checks that whatever decodes encodes, and decodes again to
# the same text. A crash, sanitizer finding, broken round trip or hang fails the run and
# leaves the input that caused it in build/fuzz/findings/<target>/.
# Usage: scripts/fuzz-documents.sh [seconds per target] [runs at once] [target...]
#   (default 40 seconds, 2 at once, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
parallel=${2:-2}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
if (( ${#targets[@]} == 0 )); then
  targets=(project_edits recording_log recording_documents look mask cue skin_layout smart_mask_frames json_parser)
fi
out=${FUZZ_OUT:-build/fuzz}

cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$out" -j"$parallel" fuzz_seed_writer "${targets[@]/%/_fuzzer}"
rm -rf "$out/seeds"
"$out/fuzz_seed_writer" "$out/seeds"

# The corpus of each target grows across runs; the seeds are written afresh.
run() {
  local target=$1
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  "$out/${target}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/$target/" -print_final_stats=1 \
    "$out/corpus/$target" "$out/seeds/$target" >"$out/$target.log" 2>&1
}
export -f run
export out seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run {}' || status=1
for target in "${targets[@]}"; do
  runs=$(grep -oP 'stat::number_of_executed_units: \K[0-9]+' "$out/$target.log" || echo "?")
  if grep -qE 'ERROR: |round trip broken' "$out/$target.log"; then
    echo "fuzz $target: $runs executions, FAILED (see $out/$target.log)"
    tail -n 40 "$out/$target.log"
    status=1
  else
    echo "fuzz $target: $runs executions, no findings"
  fi
done
exit $status

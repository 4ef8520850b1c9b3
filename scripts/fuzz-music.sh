#!/usr/bin/env bash
# Builds the music decoding fuzz target with clang (in build/fuzz, apart from the gcc
# builds), seeds it with short songs of every container the decoder allows (made here by
# ffmpeg, one of them changing its channels and rate midway) and runs it for a while. A
# crash, sanitizer finding or broken bound fails the run and leaves the input that caused
# it in build/fuzz/findings/music_decode/.
# Usage: scripts/fuzz-music.sh [seconds]   (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
out=${FUZZ_OUT:-build/fuzz}
target=music_decode

cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$out" -j2 "${target}_fuzzer"

seeds="$out/seeds/$target"
rm -rf "$seeds"
mkdir -p "$seeds" "$out/corpus/$target" "$out/findings/$target"
tone() { ffmpeg -y -v error -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=0.3" -ac "$2" "${@:4}" "$seeds/$3"; }
tone 44100 2 song.mp3 -write_xing 0 -id3v2_version 0
tone 48000 1 mono.mp3 -write_xing 0 -id3v2_version 0
cat "$seeds/song.mp3" "$seeds/mono.mp3" >"$seeds/changing.mp3"
tone 22050 1 song.flac
tone 8000 2 song.wav
tone 48000 2 song.ogg
tone 48000 1 song.aac
tone 44100 2 song.m4a
tone 32000 2 song.aiff
tone 48000 2 song.caf

status=0
"$out/${target}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/findings/$target/" -print_final_stats=1 \
  "$out/corpus/$target" "$seeds" >"$out/$target.log" 2>&1 || status=1
runs=$(grep -oP 'stat::number_of_executed_units: \K[0-9]+' "$out/$target.log" || echo "?")
if (( status == 0 )); then
  echo "fuzz $target: $runs executions, no findings"
else
  echo "fuzz $target: $runs executions, FAILED (see $out/$target.log)"
  tail -n 40 "$out/$target.log"
fi
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets of the readers of outside media, projects and phone output with
# clang (in build/fuzz, apart from the gcc builds), seeds them and runs each for a while:
# screen recordings as the import reads them (small movies made here by ffmpeg, one
# with sound, one turned, one of raw pictures), the phone's command output under shell
# protocol v2 (a few packet streams) and without it (plain text), the timeline's sound
# outline from a project's track description and raw sound (a few tracks, one claiming
# 1 Hz, one 1e300 Hz), a project opened over any bytes as its screen movie (a whole
# movie, a short one, a fragmented one, one cut off, an empty file), whose project.json
# must come out as it went in, and a project's smart-mask frames file with its meta.json
# beside a one-second movie (seeds the target writes itself). A crash, sanitizer finding or broken bound
# fails the run and leaves the input that caused it in build/fuzz/findings/<target>/.
# Usage: scripts/fuzz-readers.sh [seconds per target] [runs at once]   (default 40, 2)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
parallel=${2:-2}
targets=(video_import shell_stream shell_output project_waveform project_opening smart_mask_bundle)
out=${FUZZ_OUT:-build/fuzz}

cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$out" -j"$parallel" "${targets[@]/%/_fuzzer}"

seed_folder() {
  rm -rf "$out/seeds/$1"
  mkdir -p "$out/seeds/$1" "$out/corpus/$1" "$out/findings/$1"
  echo "$out/seeds/$1"
}

seeds=$(seed_folder video_import)
movie() { ffmpeg -y -v error -f lavfi -i "testsrc2=size=$1:rate=10:duration=0.4" "${@:3}" "$seeds/$2"; }
movie 32x64 sound.mp4 -f lavfi -i "sine=duration=0.4" -c:a aac -c:v libx264 -preset ultrafast -pix_fmt yuv420p
movie 48x32 turned.mov -c:v libx264 -preset ultrafast -pix_fmt yuv420p -metadata:s:v rotate=90
movie 16x16 raw.mov -c:v rawvideo -pix_fmt gray
movie 32x32 mpeg4.m4v -c:v mpeg4

seeds=$(seed_folder shell_stream)
# Packets: one id byte, a little-endian length, the data; id 1 is output, 3 the exit.
printf '\001\005\000\000\000hello\003\001\000\000\000\000' >"$seeds/ok"
printf '\001\002\000\000\000hi\002\003\000\000\000err\003\001\000\000\000\001' >"$seeds/failed"
printf '\001\000\000\000\100ab' >"$seeds/claims-a-gigabyte"

seeds=$(seed_folder shell_output)
printf 'Physical size: 1080x2400\n' >"$seeds/size"
printf 'caf\xc3\xa9 \xff\xfe broken\r\n' >"$seeds/broken-utf8"

seeds=$(seed_folder project_waveform)
track() { { printf '{"file":"audio.pcm","start":0,"sampleRate":%s,"channels":%s,"frames":%s}\000' "$1" "$2" "$3"
            head -c "$4" /dev/urandom; } >"$seeds/$5"; }
track 48000 2 2000 8000 stereo
track 1 1 5000 10000 one-hertz
track 1e300 2 100 400 huge-rate
track 44100 6 0 0 empty

seeds=$(seed_folder project_opening)
screen() { ffmpeg -y -v error -f lavfi -i "color=c=0xc83264:size=320x640:rate=10:duration=$1" -c:v libx264 \
             -preset ultrafast -pix_fmt yuv420p -g 10 "${@:3}" "$seeds/$2"; }
screen 3 whole.mov
screen 0.5 short.mov
screen 3 fragmented.mov -movflags +empty_moov+default_base_moof+frag_keyframe
head -c "$(( $(stat -c %s "$seeds/whole.mov") / 2 ))" "$seeds/whole.mov" >"$seeds/cut-off.mov"
: >"$seeds/empty.mov"

# The smart-mask target writes its seeds as it starts, and reads this movie.
export MIROVAN_FUZZ_SEEDS=$(seed_folder smart_mask_bundle)
export MIROVAN_FUZZ_MOVIE="$out/seeds/smart-mask-movie.mov"
ffmpeg -y -v error -f lavfi -i "testsrc2=size=32x64:rate=30:duration=1" -c:v libx264 -preset ultrafast \
  -pix_fmt yuv420p "$MIROVAN_FUZZ_MOVIE"

# Each run leaves its exit status beside its log, as any failure of the fuzzer fails it.
run() {
  local target=$1 code=0
  "$out/${target}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/$target/" -print_final_stats=1 \
    "$out/corpus/$target" "$out/seeds/$target" >"$out/$target.log" 2>&1 || code=$?
  echo "$code" >"$out/$target.status"
  return "$code"
}
export -f run
export out seconds

status=0
for target in "${targets[@]}"; do rm -f "$out/$target.status"; done
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run {}' || status=1
for target in "${targets[@]}"; do
  runs=$(grep -oP 'stat::number_of_executed_units: \K[0-9]+' "$out/$target.log" || echo "?")
  if [[ $(cat "$out/$target.status" 2>/dev/null) != 0 ]]; then
    echo "fuzz $target: $runs executions, FAILED (see $out/$target.log)"
    tail -n 40 "$out/$target.log"
    status=1
  else
    echo "fuzz $target: $runs executions, no findings"
  fi
done
exit $status

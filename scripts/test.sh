#!/usr/bin/env bash
# Installs what is missing, builds Mirovan with its tests, and runs every test: once in
# a normal build, and the platform tests again under AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

# `stage TITLE` starts a stage: it prints the time of day, and the stage before's wall
# seconds and CPU seconds (its processes' user and system time, which a shared machine
# inflates far less than wall time); the run ends with a table of every stage.
stage_lines=() stage_title="" stage_began=0 stage_ticks=0
ticks_per_second=$(getconf CLK_TCK)
# User and system ticks of this shell's finished children (fields 16 and 17 of its stat).
child_ticks() {
  local fields
  read -r -a fields </proc/$$/stat
  echo $((fields[15] + fields[16]))
}
stage() {
  local now=${EPOCHREALTIME/./} ticks
  ticks=$(child_ticks)
  if [[ -n $stage_title ]]; then
    local tenths=$(((ticks - stage_ticks) * 10 / ticks_per_second))
    stage_lines+=("$(printf '%-32s %6d s %7d.%d CPU-s' "$stage_title" $(((now - stage_began) / 1000000)) \
      $((tenths / 10)) $((tenths % 10)))")
  fi
  stage_title=$1 stage_began=$now stage_ticks=$ticks
  [[ -n $1 ]] && echo "== $(date -u +%T) $1"
  return 0
}
stage_table() {
  stage ""
  echo "== stages (wall, CPU)"
  printf '   %s\n' "${stage_lines[@]}"
}
trap stage_table EXIT

stage "install"
bash scripts/install-deps.sh
bash scripts/install-test-peers.sh

stage "layers and format"
# Every #include must point down the layers (docs/architecture.md); this fails at once.
python3 scripts/check-layers.py
# The lines the last commit changed are in the project's style (.clang-format).
bash scripts/check-format.sh

jobs=$(nproc)
stage "build/test"
# The test build is optimised lightly and without debug information, which roughly
# halves a clean build, and the tests' and benchmarks' own code not at all; Clang compiles
# it in about half GCC's time (the ASan build below stays with GCC). Benchmarks are built
# so that they keep compiling, but their figures come from a Release build.
# A warning in our code fails it, so that the next real one is not lost among others.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DMIROVAN_TEST_CXX_FLAGS=-O0 -DMIROVAN_BUILD_BENCH=ON \
  -DMIROVAN_WARNINGS_AS_ERRORS=ON
ninja -C build/test -j"$jobs"

stage "build/asan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROVAN_SANITIZE=ON \
  -DMIROVAN_BUILD_BENCH=OFF
ninja -C build/asan -j"$jobs" platform_tests

export QT_QPA_PLATFORM=offscreen
status=0
stage "platform tests under ASan"
ASAN_OPTIONS=detect_leaks=1 ./build/asan/tests/platform_tests --gtest_brief=1 || status=1
# The fuzz targets (clang, in build/fuzz) are built in one go, so that the runs below find
# them built and the build is timed on its own.
stage "build/fuzz"
mkdir -p build
if ! { cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >build/fuzz-build.log 2>&1 &&
  ninja -C build/fuzz -j"$jobs" >>build/fuzz-build.log 2>&1; }; then
  tail -n 60 build/fuzz-build.log
  status=1
fi
# A short fuzz run of the agent endpoint; a crash or sanitizer finding fails the test run
# and its log is shown.
stage "agent endpoint fuzzing"
if timeout 900 bash scripts/fuzz-agent.sh 25 >build/fuzz-agent.log 2>&1; then
  grep -E '^(Done|stat::number_of_executed_units)' build/fuzz-agent.log || true
else
  tail -n 60 build/fuzz-agent.log
  status=1
fi
# Short fuzz runs: `fuzz_run TITLE LOG LIMIT SCRIPT ARGS…` prints each target's figures,
# or the log's end when the run fails.
fuzz_run() {
  local title=$1 log=$2 limit=$3
  shift 3
  stage "$title"
  if timeout "$limit" bash "$@" >"$log" 2>&1; then
    grep -E '^fuzz ' "$log" || true
  else
    grep -E '^fuzz ' "$log" || tail -n 60 "$log"
    status=1
  fi
}
# Each document kind (40 s each, two at once: under 3 minutes).
fuzz_run "document fuzzing" build/fuzz-documents.log 1800 scripts/fuzz-documents.sh 40 2
# Music decoding (40 s), the songs the mix-down and the timeline read.
fuzz_run "music decode fuzzing" build/fuzz-music.log 900 scripts/fuzz-music.sh 40
# The readers of screen recordings to import, of the phone's command output under shell
# protocol v2 and of a project's sound for the waveform, and a project opened over any
# movie, whose edit must stay as it was (40 s each, two at once).
fuzz_run "reader fuzzing" build/fuzz-readers.log 900 scripts/fuzz-readers.sh 40 2
stage "all tests"
ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 300 || status=1
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds Mirovan with its tests, and runs every test: once in
# a normal build, and the platform tests again under AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/install-test-peers.sh

# Every #include must point down the layers (docs/architecture.md); this fails at once.
python3 scripts/check-layers.py
# The lines the last commit changed are in the project's style (.clang-format).
bash scripts/check-format.sh

jobs=$(nproc)
# The test build is optimised lightly and without debug information, which roughly
# halves a clean build; benchmarks are built too so that they keep compiling, but their
# figures come from a Release build.
# A warning in our code fails it, so that the next real one is not lost among others.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DMIROVAN_BUILD_BENCH=ON -DMIROVAN_WARNINGS_AS_ERRORS=ON
ninja -C build/test -j"$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROVAN_SANITIZE=ON \
  -DMIROVAN_BUILD_BENCH=OFF
ninja -C build/asan -j"$jobs" platform_tests

export QT_QPA_PLATFORM=offscreen
status=0
echo "== platform tests under AddressSanitizer"
ASAN_OPTIONS=detect_leaks=1 ./build/asan/tests/platform_tests --gtest_brief=1 || status=1
# A short fuzz run of the agent endpoint (built with clang in build/fuzz); a crash or
# sanitizer finding fails the test run and its log is shown.
echo "== agent endpoint fuzzing"
mkdir -p build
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
  echo "== $title"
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
# movie, whose edit must stay as it was (40 s each).
fuzz_run "media import, shell stream and project opening fuzzing" build/fuzz-readers.log 900 scripts/fuzz-readers.sh 40
echo "== all tests"
ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 300 || status=1
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds Mirovan with its tests, and runs every test: once in
# a normal build, and the platform tests again under AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/install-test-peers.sh

jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIROVAN_BUILD_BENCH=ON
ninja -C build/release -j"$jobs"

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
echo "== all tests"
ctest --test-dir build/release --output-on-failure -j"$jobs" --timeout 300 || status=1
exit $status

#!/usr/bin/env bash
# Builds the agent endpoint's libFuzzer target with clang (in build/fuzz, apart from the
# gcc builds) and runs it for a while. A crash, sanitizer finding or hang fails the run
# and leaves the input that caused it in the build folder.
# Usage: scripts/fuzz-agent.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=${FUZZ_OUT:-build/fuzz}

cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$out" -j"$(nproc)" agent_request_fuzzer

# The corpus grows across runs; the seed is a well-formed request.
mkdir -p "$out/corpus"
printf 'POST /mcp HTTP/1.1\r\nAuthorization: Bearer token\r\nContent-Length: 40\r\n\r\n{"jsonrpc":"2.0","id":1,"method":"ping"}' \
  > "$out/corpus/ping"
"$out/agent_request_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus"

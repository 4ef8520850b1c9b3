#!/usr/bin/env bash
# Builds the agent endpoint's libFuzzer target with clang and runs it for a while.
# Usage: scripts/fuzz-agent.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=${FUZZ_OUT:-build/fuzz}
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc \
  fuzz/AgentRequestFuzzer.cpp \
  src/agent/protocol/HTTPRequest.cpp src/agent/protocol/MCPServerCore.cpp \
  src/agent/protocol/JsonRpcMessages.cpp src/agent/protocol/MCPToolResult.cpp \
  src/agent/protocol/MCPSchema.cpp src/agent/protocol/MCPHTTPServer.cpp \
  src/platform/core/Base64.cpp src/platform/core/JSONValue.cpp src/platform/core/JsonDocument.cpp \
  src/platform/core/AtomicFile.cpp src/platform/core/Log.cpp \
  -lfmt -o "$out/agent_request_fuzzer"
printf 'POST /mcp HTTP/1.1\r\nAuthorization: Bearer token\r\nContent-Length: 40\r\n\r\n{"jsonrpc":"2.0","id":1,"method":"ping"}' \
  > "$out/corpus/ping"
"$out/agent_request_fuzzer" -max_total_time="$seconds" -max_len=4096 "$out/corpus"

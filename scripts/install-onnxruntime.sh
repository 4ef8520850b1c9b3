#!/usr/bin/env bash
# Installs ONNX Runtime from the npm registry as its lock file pins it. Install scripts
# stay off: onnxruntime-node's would fetch GPU libraries that the program does not use.
set -euo pipefail
cd "$(dirname "$0")/../third_party/onnxruntime"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  touch node_modules
fi

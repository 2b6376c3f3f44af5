#!/bin/bash
# Configures and builds into build/, warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVORA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"

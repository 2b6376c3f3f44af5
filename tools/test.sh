#!/bin/bash
# Installs what is needed, holds the includes against the folder table, builds, and runs every
# test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
python3 tools/check_includes.py
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300

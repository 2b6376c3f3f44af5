#!/bin/bash
# Installs what is needed, holds the includes against the folder table and the sources against
# clang-format, builds, and runs every test headless: each test in a process of its own, and each
# test program whole (the tests labelled "whole").
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
python3 tools/check_includes.py
bash tools/check_format.sh
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300

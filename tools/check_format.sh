#!/bin/bash
# Fails when a C++ source is not as clang-format (the repository's .clang-format) writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
find . -name 'build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -P"$(nproc)" -n50 clang-format --dry-run -Werror

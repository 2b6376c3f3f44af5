#!/bin/bash
# Installs what is needed, builds, and starts the editor (optionally on a file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
exec build/bin/scrivo "$@"

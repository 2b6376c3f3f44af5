#!/bin/bash
# Installs what is needed, builds, and starts the editor (optionally on a file). The build says
# nothing unless it fails; then its whole log is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
log=$(mktemp)
if ! bash tools/build.sh >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "The build failed; the editor was not started." >&2
    exit 1
fi
rm -f "$log"
exec build/bin/scrivo "$@"

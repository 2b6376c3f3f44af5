#!/bin/sh
# Runs the options benchmark on a virtual display (offscreen when none can be had).
# Usage: run_options_bench.sh BUILD_DIR
set -eu
build=$1
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a "$build/bin/options_bench"
else
    QT_QPA_PLATFORM=offscreen "$build/bin/options_bench"
fi

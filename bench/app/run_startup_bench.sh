#!/bin/sh
# Whole-process time to the first idle moment and peak memory of scrivo beside SciTE, run alternately
# (medians of RUNS each): no file with settings left by an earlier start, no file on a first start
# (fresh settings and data folders, so the lexer definitions and templates are copied), and a 100 MB
# C source file. Usage: run_startup_bench.sh BUILD_DIR [RUNS] [WORK_DIR]. Needs xvfb-run and scite;
# runs on DISPLAY when one is set.
set -eu
build=$1
runs=${2:-7}
if [ -n "${3:-}" ]; then
    work=$3
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
here=$(dirname "$0")
if [ -n "${DISPLAY:-}" ]; then
    python3 "$here/side_by_side.py" "$build" "$work" --runs "$runs"
else
    xvfb-run -a -s "-screen 0 1280x900x24" python3 "$here/side_by_side.py" "$build" "$work" --runs "$runs"
fi

#!/bin/sh
# Start-up time to the first idle moment with no file, and peak memory, for scrivo and SciTE side by
# side (median of several runs, each with fresh settings). Usage: run_startup_bench.sh BUILD_DIR [RUNS].
# Needs xvfb-run and scite.
set -eu
build=$1
runs=${2:-7}
loadidle=$(dirname "$0")/../../../shared/tools/loadidle.py
[ -f "$loadidle" ] || loadidle=/work/shared/tools/loadidle.py
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/runtime"
chmod 700 "$home/runtime"

xvfb-run -a sh -c "
    export HOME='$home' XDG_CONFIG_HOME='$home/config' XDG_DATA_HOME='$home/data' XDG_RUNTIME_DIR='$home/runtime'
    printf 'scrivo: '; python3 '$loadidle' --runs $runs -- '$build/bin/scrivo'
    printf 'SciTE:  '; python3 '$loadidle' --runs $runs -- scite
"

#!/bin/sh
# The hex editor beside ghex in one run, on the same files: the whole program from start to idle
# with its peak memory (loadidle.py), for 100 MB and 1 GB of random bytes; then the component's own
# figures (hex_bench) and its save throughput next to cp.
# Usage: run_hex_bench.sh BUILD_DIR [WORK_DIR]. Needs xvfb-run, dbus-run-session and ghex.
set -eu
build=$1
work=${2:-$(mktemp -d)}
loadidle=$(dirname "$0")/../../../shared/tools/loadidle.py
[ -f "$loadidle" ] || loadidle=/work/shared/tools/loadidle.py

[ -f "$work/random-1g.bin" ] || head -c 1073741824 /dev/urandom > "$work/random-1g.bin"
[ -f "$work/random-100m.bin" ] || head -c 104857600 "$work/random-1g.bin" > "$work/random-100m.bin"
# Read once, so every program starts from the page cache.
cat "$work/random-1g.bin" "$work/random-100m.bin" > /dev/null

# Each program runs with settings of its own, so no earlier session changes what it does.
home=$work/home
mkdir -p "$home/config" "$home/data" "$home/runtime" "$home/cache"
chmod 700 "$home/runtime"

for file in random-100m.bin random-1g.bin; do
    echo "== start to idle, $file"
    xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- sh -c "
        export HOME='$home' XDG_CONFIG_HOME='$home/config' XDG_DATA_HOME='$home/data' \
               XDG_RUNTIME_DIR='$home/runtime' XDG_CACHE_HOME='$home/cache' GSETTINGS_BACKEND=memory
        printf 'scrivo: '; python3 '$loadidle' --runs 3 -- '$build/bin/scrivo' '$work/$file'
        printf 'ghex:   '; python3 '$loadidle' --runs 3 --limit 60 -- ghex '$work/$file'
    " 2>/dev/null
done

for file in random-100m.bin random-1g.bin; do
    echo "== hex component, $file"
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen "$build/bin/hex_bench" "$work/$file" "$work"
    start=$(date +%s.%N)
    cp "$work/$file" "$work/cp-copy.bin"
    middle=$(date +%s.%N)
    sync "$work/cp-copy.bin"
    end=$(date +%s.%N)
    awk -v s="$start" -v m="$middle" -v e="$end" -v f="$work/$file" 'BEGIN {
        cmd = "stat -c %s " f; cmd | getline bytes; mb = bytes / 1048576
        printf "cp                  %8.3f s  %6.0f MB/s;  cp + sync %8.3f s  %6.0f MB/s\n", m - s, mb / (m - s), e - s, mb / (e - s) }'
    rm -f "$work/cp-copy.bin"
done

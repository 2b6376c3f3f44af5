#!/bin/bash
# Times the comparison engine's driver against GNU diff on the generated pairs (median of 5 runs,
# peak resident memory of the runs) and counts unchanged lines against diff --minimal's longest
# common subsequence. Usage: run_bench.sh [BUILD_DIR] [DATA_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-duoscan}"
data="${2:-/work/bench-data/duoscan}"
driver="$build/bin/duoscan-listing"
runs=5
[ -x "$driver" ] || { echo "no driver at $driver" >&2; exit 1; }
[ -f "$data/1m-1pct.left" ] || python3 "$here/gen_pairs.py" "$data" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints "median_seconds max_kb" for the command, run $runs times with its output in $work/out.
measure() {
    local times=() peak=0
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>/dev/null || true
        read -r t kb < <(tail -1 "$work/time")
        times+=("$t")
        [ "$kb" -gt "$peak" ] && peak="$kb"
    done
    local median
    median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
    echo "$median $peak"
}

printf '%-16s %10s %10s %8s %10s %10s %8s %12s %12s\n' case input_MB duoscan_s diff_s ratio duoscan_MB diff_MB same_lines lcs_minimal
for name in 1m-1pct 100k-0.1pct 100k-10pct 100k-moved20 100k-unrelated; do
    left="$data/$name.left"
    right="$data/$name.right"
    inputKb=$((($(stat -c %s "$left") + $(stat -c %s "$right")) / 1024))
    read -r ds dkb < <(measure "$driver" "$left" "$right" "$work/listing")
    read -r gs gkb < <(measure bash -c 'exec diff -a "$1" "$2" >"$3"' _ "$left" "$right" "$work/diff")
    same="$(grep -c '^    ' "$work/listing" || true)"
    deleted="$(diff --minimal "$left" "$right" | grep -c '^<' || true)"
    lcs=$(($(wc -l <"$left") - deleted))
    printf '%-16s %10.1f %10s %8s %10.2f %10.1f %8.1f %12s %12s\n' "$name" "$(echo "$inputKb/1024" | bc -l)" \
        "$ds" "$gs" "$(echo "$ds/$gs" | bc -l)" "$(echo "$dkb/1024" | bc -l)" "$(echo "$gkb/1024" | bc -l)" \
        "$same" "$lcs"
done

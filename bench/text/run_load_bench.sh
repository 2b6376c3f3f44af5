#!/bin/sh
# Times opening large files until idle, and peak memory, for text_load_bench and SciTE side by side.
# Usage: run_load_bench.sh BUILD_DIR [WORK_DIR]. Needs xvfb-run and scite.
set -eu
build=$1
work=${2:-$(mktemp -d)}
loadidle=$(dirname "$0")/../../../shared/tools/loadidle.py
[ -f "$loadidle" ] || loadidle=/work/shared/tools/loadidle.py

python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
line = "    for (int i = 0; i < count; ++i) { total += values[i] * weight; }  // accumulate\n"
def make(name, data_fn):
    path = os.path.join(work, name)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            data_fn(f)
def source(f, eol):
    chunk = (line.replace("\n", eol) * 10000).encode()
    for _ in range(100 * 1024 * 1024 // len(chunk)):
        f.write(chunk)
make("source-lf.cpp", lambda f: source(f, "\n"))
make("source-crlf.txt", lambda f: source(f, "\r\n"))
def utf16(f):
    f.write(b"\xff\xfe")
    chunk = (line * 10000).encode("utf-16-le")
    for _ in range(40 * 1024 * 1024 // len(chunk)):
        f.write(chunk)
make("utf16le.txt", utf16)
PY

for file in source-lf.cpp source-crlf.txt utf16le.txt; do
    echo "== $file"
    QT_QPA_PLATFORM=offscreen "$build/bin/text_load_bench" "$work/$file" --save "$work/saved-$file"
    cmp -s "$work/$file" "$work/saved-$file" && echo "saved copy is byte-identical"
    printf "scrivora core: "
    xvfb-run -a python3 "$loadidle" --runs 3 -- "$build/bin/text_load_bench" "$work/$file" --stay
    printf "SciTE:         "
    xvfb-run -a python3 "$loadidle" --runs 3 -- scite "$work/$file"
done

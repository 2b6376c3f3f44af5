#!/bin/sh
# Opens large files until idle, and measures peak memory, for the whole program (scrivo) and SciTE
# side by side, then the cost of a keystroke at the end and in the middle and of a save through the
# text document (text_doc_bench), and the same for the text core alone (text_load_bench).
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

# The program runs with settings of its own, so no earlier session changes what it does.
home=$work/home
mkdir -p "$home/config" "$home/data" "$home/runtime"
chmod 700 "$home/runtime"

for file in source-lf.cpp source-crlf.txt utf16le.txt; do
    echo "== $file"
    xvfb-run -a -s "-screen 0 1280x900x24" sh -c "
        export HOME='$home' XDG_CONFIG_HOME='$home/config' XDG_DATA_HOME='$home/data' XDG_RUNTIME_DIR='$home/runtime'
        printf 'scrivo: '; python3 '$loadidle' --runs 3 -- '$build/bin/scrivo' '$work/$file'
        printf 'SciTE:  '; python3 '$loadidle' --runs 3 -- scite '$work/$file'
    "
    cp "$work/$file" "$work/edited-$file"
    xvfb-run -a "$build/bin/text_doc_bench" "$work/edited-$file"
    cp "$work/$file" "$work/edited-$file"
    printf 'with brace matching: '
    xvfb-run -a "$build/bin/text_doc_bench" "$work/edited-$file" --braces | grep keystroke
    QT_QPA_PLATFORM=offscreen "$build/bin/text_load_bench" "$work/$file" --save "$work/saved-$file"
    cmp -s "$work/$file" "$work/saved-$file" && echo "saved copy is byte-identical"
    rm -f "$work/edited-$file" "$work/saved-$file"
done

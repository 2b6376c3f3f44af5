#!/usr/bin/env python3
"""Builds the deterministic corpus of the find-in-files benchmark.

corpus/include  a copy of /usr/include with symbolic links resolved (grep -r skips links, sifton
                follows links to files), about 160 MB in about 10,000 files
corpus/crlf     generated C-like text with CR LF line ends
corpus/utf16    UTF-16LE files with a byte-order mark, made from the same generated text
utf16-as-utf8   the UTF-16 files in UTF-8, at the same relative paths, so grep can check them
"""
import os
import random
import shutil
import subprocess
import sys

WORDS = ("size_t static struct const return mutex lock unlock value index buffer length "
         "PTHREAD_MUTEX_INITIALIZER needle define include uint32_t void char int "
         "errno ENOMEM EINVAL memcpy strlen printf fprintf stderr").split()


def generated_lines(seed, count):
    rng = random.Random(seed)
    for _ in range(count):
        kind = rng.randrange(4)
        words = [rng.choice(WORDS) for _ in range(rng.randrange(3, 12))]
        if kind == 0:
            yield "#define %s_%d 0x%x" % (words[0].upper(), rng.randrange(1000), rng.randrange(1 << 16))
        elif kind == 1:
            yield "struct %s_ops {" % words[0]
        else:
            yield "    " + " ".join(words) + ";"


def write_generated(root):
    crlf = os.path.join(root, "corpus", "crlf")
    utf16 = os.path.join(root, "corpus", "utf16")
    twin = os.path.join(root, "utf16-as-utf8", "utf16")
    for folder in (crlf, utf16, twin):
        os.makedirs(folder, exist_ok=True)
    for n in range(200):
        text = "\r\n".join(generated_lines(n, 2000)) + "\r\n"
        with open(os.path.join(crlf, "gen%03d.c" % n), "wb") as out:
            out.write(text.encode("ascii"))
    for n in range(40):
        text = "\r\n".join(generated_lines(1000 + n, 2000)) + "\r\n"
        with open(os.path.join(utf16, "wide%03d.h" % n), "wb") as out:
            out.write(b"\xff\xfe" + text.encode("utf-16-le"))
        with open(os.path.join(twin, "wide%03d.h" % n), "wb") as out:
            out.write(text.encode("utf-8"))


def main():
    root = sys.argv[1]
    include = os.path.join(root, "corpus", "include")
    if not os.path.isdir(include):
        os.makedirs(os.path.dirname(include), exist_ok=True)
        subprocess.run(["cp", "-rL", "/usr/include", include], check=True)
    shutil.rmtree(os.path.join(root, "corpus", "crlf"), ignore_errors=True)
    shutil.rmtree(os.path.join(root, "corpus", "utf16"), ignore_errors=True)
    shutil.rmtree(os.path.join(root, "utf16-as-utf8"), ignore_errors=True)
    write_generated(root)


if __name__ == "__main__":
    main()

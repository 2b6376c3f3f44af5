#!/usr/bin/env python3
"""Writes the comparison benchmark's file pairs into a folder (default /work/bench-data/duoscan)."""
import os
import random
import sys

WORDS = ("int char return if else for while value count index buffer line file text size "
         "left right section state match hash tree pool block item list node next prev").split()


def make_line(rng):
    n = rng.randint(3, 7)
    body = " ".join(rng.choice(WORDS) for _ in range(n))
    return "    %s = %d;\n" % (body, rng.randint(0, 999999))


def edit(lines, rate, rng):
    out = []
    for line in lines:
        if rng.random() >= rate:
            out.append(line)
            continue
        kind = rng.randrange(3)
        if kind == 0:
            out.append(make_line(rng))
        elif kind == 1:
            out.append(make_line(rng))
            out.append(line)
    return out


def move_blocks(lines, count, rng):
    out = list(lines)
    for _ in range(count):
        size = rng.randint(5, 200)
        start = rng.randrange(0, len(out) - size)
        block = out[start:start + size]
        del out[start:start + size]
        dest = rng.randrange(0, len(out))
        out[dest:dest] = block
    return out


def write(path, lines):
    with open(path, "w") as f:
        f.writelines(lines)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/work/bench-data/duoscan"
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(7)
    big = [make_line(rng) for _ in range(1_000_000)]
    mid = [make_line(rng) for _ in range(100_000)]
    other = [make_line(rng) for _ in range(100_000)]
    pairs = {
        "1m-1pct": (big, edit(big, 0.01, rng)),
        "100k-0.1pct": (mid, edit(mid, 0.001, rng)),
        "100k-10pct": (mid, edit(mid, 0.10, rng)),
        "100k-moved20": (mid, move_blocks(mid, 20, rng)),
        "100k-unrelated": (mid, other),
    }
    for name, (left, right) in pairs.items():
        write(os.path.join(folder, name + ".left"), left)
        write(os.path.join(folder, name + ".right"), right)
        print(name)


if __name__ == "__main__":
    main()

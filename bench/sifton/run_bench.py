#!/usr/bin/env python3
"""Find-in-files benchmark: sifton against GNU grep and ripgrep on the same corpus, in one run.

    run_bench.py [--bin BUILD/bin] [--data DATA_DIR] [--runs N]

Builds the corpus (make_corpus.py), checks for every case that sifton and grep report the same
(path, line) pairs, then times each tool (median of N warm runs taken in turns, single-threaded: grep is, ripgrep
runs with -j1, sifton searches on its one worker thread), measures peak memory (/usr/bin/time -v)
and the latency of Stop. sifton's driver formats every hit and discards it (--quiet); grep and
ripgrep write to a file (writing to /dev/null makes grep stop at the first hit).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ENV = dict(os.environ, LC_ALL="C")

# name, sifton options, pattern, mask, grep options, grep pattern, ripgrep options, ripgrep pattern
CASES = [
    ("plain, frequent word", [], "size_t", "*", ["-F"], "size_t", ["-F"], "size_t"),
    ("plain, moderate word", [], "PTHREAD_MUTEX_INITIALIZER", "*", ["-F"], "PTHREAD_MUTEX_INITIALIZER",
     ["-F"], "PTHREAD_MUTEX_INITIALIZER"),
    ("plain, absent word", [], "qzxv_absent", "*", ["-F"], "qzxv_absent", ["-F"], "qzxv_absent"),
    ("plain, mask *.h", [], "size_t", "*.h", ["-F", "--include=*.h"], "size_t", ["-F", "-g", "*.h"], "size_t"),
    ("ignore case, frequent", ["-i"], "mutex", "*", ["-F", "-i"], "mutex", ["-F", "-i"], "mutex"),
    ("ignore case, moderate", ["-i"], "pthread_mutex_initializer", "*", ["-F", "-i"], "pthread_mutex_initializer",
     ["-F", "-i"], "pthread_mutex_initializer"),
    ("ignore case, absent", ["-i"], "QZXV_Absent", "*", ["-F", "-i"], "QZXV_Absent", ["-F", "-i"], "QZXV_Absent"),
    ("expression, struct", ["-E"], r"struct [a-z_]+ \{", "*", ["-E"], r"struct [a-z_]+ \{", [],
     r"struct [a-z_]+ \{"),
    ("expression, define", ["-E"], r"#define [A-Z_]+ +0x[0-9a-fA-F]+", "*", ["-E"],
     r"#define [A-Z_]+ +0x[0-9a-fA-F]+", [], r"#define [A-Z_]+ +0x[0-9a-fA-F]+"),
    ("expression, words", ["-E"], r"\<[a-z]+_t\>", "*", ["-E"], r"\<[a-z]+_t\>", [], r"\b[a-z]+_t\b"),
    ("expression, ignore case", ["-E", "-i"], r"mutex_[a-z]+", "*", ["-E", "-i"], r"mutex_[a-z]+", ["-i"],
     r"mutex_[a-z]+"),
    ("expression, back reference", ["-E"], r"\([a-z]\)\1\1\1", "*", ["-E"], r"([a-z])\1\1\1", None, None),
]


def run(command, out=subprocess.DEVNULL):
    return subprocess.run(command, stdout=out, stderr=subprocess.PIPE, env=ENV, check=False)


def sifton_command(args, case, quiet=True, folder=None):
    _, options, pattern, mask = case[:4]
    return [os.path.join(args.bin, "sifton_find"), "--quiet" if quiet else "--pairs", "-r", *options, pattern,
            mask, folder or args.corpus]


def grep_command(args, case, folder=None):
    return ["grep", "-rn", *case[4], "--", case[5], folder or args.corpus]


def rg_command(args, case):
    return ["rg", "-j1", "-n", "--no-heading", "--no-ignore", "--hidden", *case[6], "--", case[7], args.corpus]


def pairs_of(output):
    pairs = set()
    for line in output.decode("utf-8", "replace").splitlines():
        match = re.match(r"^(.*?):(\d+)(:|$)", line)
        if match:
            pairs.add((match.group(1), int(match.group(2))))
    return pairs


def check(args, case):
    """sifton's (path, line) pairs against grep's; the UTF-16 files against grep on their UTF-8 twins."""
    sifton = pairs_of(run(sifton_command(args, case, quiet=False), subprocess.PIPE).stdout)
    utf16 = os.path.join(args.corpus, "utf16")
    twin_root = os.path.join(args.data, "utf16-as-utf8")
    grep = pairs_of(run(grep_command(args, case) + ["--exclude-dir=utf16"], subprocess.PIPE).stdout)
    grep |= {(p.replace(twin_root, args.corpus, 1), n)
             for p, n in pairs_of(run(grep_command(args, case, os.path.join(twin_root, "utf16")),
                                      subprocess.PIPE).stdout)}
    missing, extra = grep - sifton, sifton - grep
    verdict = "same" if not missing and not extra else "DIFFERENT (%d only grep, %d only sifton)" % (
        len(missing), len(extra))
    wide = sum(1 for p, _ in sifton if p.startswith(utf16 + "/"))
    return "%s: %d pairs (%d in UTF-16 files)" % (verdict, len(sifton), wide), sorted(missing)[:3], sorted(extra)[:3]


def median_seconds(commands, runs, out_path):
    """Medians of the commands' times; the commands take turns, so a change of load hits all alike."""
    times = [[] for _ in commands]
    for round_number in range(runs + 1):
        for command, samples in zip(commands, times):
            with open(out_path, "wb") as out:
                start = time.perf_counter()
                run(command, out)
                if round_number:
                    samples.append(time.perf_counter() - start)
    return [statistics.median(samples) for samples in times]


def peak_kb(command, out_path):
    with open(out_path, "wb") as out:
        result = subprocess.run(["/usr/bin/time", "-v", *command], stdout=out, stderr=subprocess.PIPE, env=ENV)
    match = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    return int(match.group(1)) if match else -1


def stop_latency_ms(args, command, runs):
    values = []
    for _ in range(runs):
        stderr = run(command).stderr.decode()
        match = re.search(r"stop latency: ([0-9.]+) ms", stderr)
        if match:
            values.append(float(match.group(1)))
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(HERE, "..", "..", "build-sifton", "bin"))
    parser.add_argument("--data", default="/work/bench-data/sifton")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    args.corpus = os.path.join(args.data, "corpus")
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), args.data], check=True)
    out_path = os.path.join(args.data, "tool-output.txt")
    files = sum(len(f) for _, _, f in os.walk(args.corpus))
    size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(args.corpus) for f in fs)
    print("corpus: %d files, %.1f MB; median of %d warm runs\n" % (files, size / 1e6, args.runs))

    print("| case | pairs check | sifton s | grep s | ratio | rg -j1 s |")
    print("|---|---|---|---|---|---|")
    for case in CASES:
        verdict, missing, extra = check(args, case)
        commands = [sifton_command(args, case), grep_command(args, case)]
        if case[6] is not None:
            commands.append(rg_command(args, case))
        sifton, grep, *rest = median_seconds(commands, args.runs, out_path)
        rg = rest[0] if rest else None
        print("| %s | %s | %.3f | %.3f | %.2fx | %s |" % (case[0], verdict, sifton, grep, sifton / grep,
                                                        "%.3f" % rg if rg is not None else "-"))
        for pair in missing:
            print("    only grep: %s:%d" % pair)
        for pair in extra:
            print("    only sifton: %s:%d" % pair)

    plain = CASES[0]
    subtree = os.path.join(args.corpus, "include", "linux")
    print("\n| peak memory (KB) | sifton | grep | rg -j1 |")
    print("|---|---|---|---|")
    print("| whole corpus | %d | %d | %d |" % (peak_kb(sifton_command(args, plain), out_path),
                                               peak_kb(grep_command(args, plain), out_path),
                                               peak_kb(rg_command(args, plain), out_path)))
    print("| include/linux only | %d | %d | - |" % (peak_kb(sifton_command(args, plain, folder=subtree), out_path),
                                                    peak_kb(grep_command(args, plain, folder=subtree), out_path)))

    runaway = os.path.join(args.data, "runaway")
    os.makedirs(runaway, exist_ok=True)
    with open(os.path.join(runaway, "line.txt"), "w") as out:
        out.write("a" * 8000 + "\n")
    sifton = os.path.join(args.bin, "sifton_find")
    walk = [sifton, "--quiet", "--stop-after", "100", "-r", "size_t", "*", args.corpus]
    expression = [sifton, "--quiet", "--stop-after", "100", "-r", "-E", "a*a*a*a*a*a*a*[bc]", "*", runaway]
    print("\n| Stop latency (median of 5) | ms |")
    print("|---|---|")
    print("| during the walk (plain search) | %.2f |" % stop_latency_ms(args, walk, 5))
    print("| inside a runaway expression | %.2f |" % stop_latency_ms(args, expression, 5))


if __name__ == "__main__":
    main()

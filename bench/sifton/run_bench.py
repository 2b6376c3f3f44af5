#!/usr/bin/env python3
"""Find-in-files benchmark: sifton against GNU grep and ripgrep on the same corpus, in one run.

    run_bench.py [--bin BUILD/bin] [--baseline-bin OLD_BUILD/bin] [--data DATA_DIR] [--runs N]

Builds the corpus (make_corpus.py), checks for every case that sifton and grep report the same
(path, line) pairs, then times each tool (median of N warm runs taken in turns, single-threaded: grep is, ripgrep
runs with -j1, sifton searches on its one worker thread), measures peak memory (/usr/bin/time -v)
and the latency of Stop. sifton's driver formats every hit and discards it (--quiet); grep and
ripgrep write to a file (writing to /dev/null makes grep stop at the first hit). With
--baseline-bin an older sifton_find is timed in the same turns (its own column).

Then expressions that made a backtracking engine run for hours, each on a file of one line of
8,192 units (the longest line the reader hands out), against the same peers, and the expression
engine alone (sifton_regexp_bench, Google Benchmark) on such lines and on ordinary source lines.
"""
import argparse
import os
import re
import shutil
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


# name, sifton pattern, grep -E pattern, file content: one line of 8,192 bytes that holds the
# expression's literal, so that no prefilter passes it by.
LONGEST_LINE = 8192
LONG_LINE_CASES = [
    ("any closures, x first", r".*.*.*x", r".*.*.*x", "x" + "a" * (LONGEST_LINE - 1)),
    ("letters apart, d first", r"a.*b.*c.*d", r"a.*b.*c.*d", "d" + ("abc" * LONGEST_LINE)[:LONGEST_LINE - 1]),
    ("CSV fields, ; first", r"=.*,.*,.*;", r"=.*,.*,.*;", ";key=" + ("12," * LONGEST_LINE)[:LONGEST_LINE - 5]),
]
# A runaway with a back reference: every line ends on its step budget.
RUNAWAY_EXPRESSION = r"a\(a*\)a*a*a*a*a*a*\1[bc]"


def run(command, out=subprocess.DEVNULL, timeout=None):
    try:
        return subprocess.run(command, stdout=out, stderr=subprocess.PIPE, env=ENV, check=False, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def sifton_command(args, case, quiet=True, folder=None, bin_dir=None):
    _, options, pattern, mask = case[:4]
    return [os.path.join(bin_dir or args.bin, "sifton_find"), "--quiet" if quiet else "--pairs", "-r", *options,
            pattern, mask, folder or args.corpus]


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


def seconds_or_timeout(command, out_path, limit):
    """One timed run, or None when it did not end within limit seconds."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        result = run(command, out, timeout=limit)
        return None if result is None else time.perf_counter() - start


def long_line_table(args, out_path):
    folder = os.path.join(args.data, "long-lines")
    print("\n| one line of 8,192 units | sifton ms | grep -E ms | rg -j1 ms |%s" %
          (" sifton before ms |" if args.baseline_bin else ""))
    print("|---|---|---|---|%s" % ("---|" if args.baseline_bin else ""))
    for name, pattern, grep_pattern, line in LONG_LINE_CASES:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, "line.txt"), "w") as out:
            out.write(line + "\n")
        sifton = [os.path.join(args.bin, "sifton_find"), "--quiet", "-E", pattern, "*", folder]
        grep = ["grep", "-rn", "-E", "--", grep_pattern, folder]
        rg = ["rg", "-j1", "-n", "--no-heading", "--no-ignore", "--", grep_pattern, folder]
        times = median_seconds([sifton, grep, rg], args.runs, out_path)
        row = "| %s | %.2f | %.2f | %.2f |" % (name, *(1000 * t for t in times))
        if args.baseline_bin:
            old = [os.path.join(args.baseline_bin, "sifton_find"), *sifton[1:]]
            seconds = seconds_or_timeout(old, out_path, args.baseline_limit)
            row += " %s |" % ("> %d s" % args.baseline_limit if seconds is None else "%.2f" % (1000 * seconds))
        print(row)


def engine_table(args):
    bench = os.path.join(args.bin, "sifton_regexp_bench")
    if not os.path.exists(bench):
        return
    print("\nExpression engine alone (sifton_regexp_bench):\n")
    result = subprocess.run([bench, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENV, check=False)
    print("```")
    for line in result.stdout.decode().splitlines():
        if "_median" in line or line.startswith("Benchmark") or line.startswith("---"):
            print(line)
    print("```")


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
    parser.add_argument("--baseline-bin", help="an older build's bin folder, timed beside this one")
    parser.add_argument("--baseline-limit", type=int, default=30,
                        help="seconds the older sifton may take on one long line")
    args = parser.parse_args()
    args.corpus = os.path.join(args.data, "corpus")
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), args.data], check=True)
    out_path = os.path.join(args.data, "tool-output.txt")
    files = sum(len(f) for _, _, f in os.walk(args.corpus))
    size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(args.corpus) for f in fs)
    print("corpus: %d files, %.1f MB; median of %d warm runs\n" % (files, size / 1e6, args.runs))

    baseline = " sifton before s |" if args.baseline_bin else ""
    print("| case | pairs check | sifton s | grep s | ratio | rg -j1 s |%s" % baseline)
    print("|---|---|---|---|---|---|%s" % ("---|" if args.baseline_bin else ""))
    for case in CASES:
        verdict, missing, extra = check(args, case)
        commands = [sifton_command(args, case), grep_command(args, case)]
        if case[6] is not None:
            commands.append(rg_command(args, case))
        if args.baseline_bin:
            commands.append(sifton_command(args, case, bin_dir=args.baseline_bin))
        sifton, grep, *rest = median_seconds(commands, args.runs, out_path)
        before = rest.pop() if args.baseline_bin else None
        rg = rest[0] if rest else None
        print("| %s | %s | %.3f | %.3f | %.2fx | %s |%s" % (
            case[0], verdict, sifton, grep, sifton / grep, "%.3f" % rg if rg is not None else "-",
            " %.3f |" % before if before is not None else ""))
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

    long_line_table(args, out_path)
    engine_table(args)

    runaway = os.path.join(args.data, "runaway")
    os.makedirs(runaway, exist_ok=True)
    with open(os.path.join(runaway, "lines.txt"), "w") as out:
        out.write(("b" + "a" * 8000 + "\n") * 300)
    sifton = os.path.join(args.bin, "sifton_find")
    walk = [sifton, "--quiet", "--stop-after", "100", "-r", "size_t", "*", args.corpus]
    expression = [sifton, "--quiet", "--stop-after", "100", "-r", "-E", RUNAWAY_EXPRESSION, "*", runaway]
    print("\n| Stop latency (median of 5) | ms |")
    print("|---|---|")
    print("| during the walk (plain search) | %.2f |" % stop_latency_ms(args, walk, 5))
    print("| inside a runaway expression | %.2f |" % stop_latency_ms(args, expression, 5))


if __name__ == "__main__":
    main()

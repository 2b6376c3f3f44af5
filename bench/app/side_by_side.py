#!/usr/bin/env python3
"""Whole-process time to the first idle moment and peak memory of scrivo and SciTE, run alternately
(scrivo, SciTE, scrivo, ...) so that both see the same machine load, medians of the runs.

Cases: "warm" (no file, settings left by an earlier start), "first" (no file, fresh settings and data
folders every run, so the lexer definitions are copied), "load" (a 100 MB C source file, settings
existing), "floor" (what the toolkit and the editing component take alone: an empty Qt main window,
one with the component, a menu bar and a status bar, and the component loading the 100 MB file
through the program's loader in a window of its own, each beside SciTE). Needs an X display in
DISPLAY.
Usage: side_by_side.py BUILD_DIR WORK_DIR [--runs 7] [--idle-ms 400] [--cases warm,first,load,floor]"""
import argparse, os, shutil, signal, statistics, subprocess, sys, tempfile, time

POLL_S = 0.01
MIN_RUN_S = 0.3
FILE_MB = 100


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            parts = f.read().rsplit(")", 1)[1].split()
        return int(parts[11]) + int(parts[12])  # utime + stime
    except OSError:
        return None


def hwm_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def one_run(cmd, env, idle_ms, limit_s=120):
    """Seconds until the process last used CPU before a quiet spell of idle_ms, peak RSS in MB, and the
    CPU seconds it used until then (less disturbed by other load on the machine than the wall time)."""
    start = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)
    last_ticks, last_change, peak = -1, start, 0
    while True:
        time.sleep(POLL_S)
        now = time.monotonic()
        t = cpu_ticks(p.pid)
        if t is None or p.poll() is not None:
            break
        peak = max(peak, hwm_kb(p.pid))
        if t != last_ticks:
            last_ticks, last_change = t, now
        elif now - last_change >= idle_ms / 1000 and now - start > MIN_RUN_S:
            break
        if now - start > limit_s:
            break
    try:
        os.killpg(p.pid, signal.SIGTERM)
    except ProcessLookupError:  # it ended by itself
        pass
    try:
        p.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()
    return last_change - start, peak / 1024, max(last_ticks, 0) / os.sysconf("SC_CLK_TCK")


def make_home(root):
    home = tempfile.mkdtemp(dir=root)
    for sub in ("config", "data", "runtime"):
        os.makedirs(os.path.join(home, sub))
    os.chmod(os.path.join(home, "runtime"), 0o700)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    return home, env


def make_source(path):
    if os.path.exists(path) and os.path.getsize(path) >= FILE_MB * 1024 * 1024:
        return
    body = ("static int accumulate_%d(const int *values, int count, int weight)\n{\n"
            "    int total = 0;\n"
            "    for (int i = 0; i < count; ++i) { total += values[i] * weight; }  /* sum */\n"
            "    return total;\n}\n\n")
    with open(path, "w") as f:
        f.write("#include <stdio.h>\n\n")
        n, size = 0, 0
        while size < FILE_MB * 1024 * 1024:
            chunk = "".join(body % (n + i) for i in range(1000))
            f.write(chunk)
            size += len(chunk)
            n += 1000


def run_case(name, programs, runs, idle_ms, fresh_home, work):
    results = {label: [] for label, _ in programs}
    warm = {}
    for label, cmd in programs:
        if not fresh_home:
            home, env = make_home(work)
            one_run(cmd[:1], env, idle_ms)  # leaves the settings a later start finds
            warm[label] = (home, env)
    for _ in range(runs):
        for label, cmd in programs:
            if fresh_home:
                home, env = make_home(work)
            else:
                home, env = warm[label]
            results[label].append(one_run(cmd, env, idle_ms))
            if fresh_home:
                shutil.rmtree(home, ignore_errors=True)
    medians = {}
    for label, _ in programs:
        busy = statistics.median(r[0] for r in results[label])
        peak = statistics.median(r[1] for r in results[label])
        cpu = statistics.median(r[2] for r in results[label])
        medians[label] = (busy, peak)
        print(f"{name:6} {label:7} busy_s={busy:.3f} peak_mb={peak:.1f} cpu_s={cpu:.2f} runs={runs} "
              f"all_s={[round(r[0], 3) for r in results[label]]}")
    (a_busy, a_peak), (b_busy, b_peak) = medians[programs[0][0]], medians[programs[1][0]]
    print(f"{name:6} ratio   time={a_busy / b_busy:.2f}x peak={a_peak / b_peak:.2f}x")
    sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("work")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--idle-ms", type=int, default=400)
    ap.add_argument("--cases", default="warm,first,load")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    scrivo = os.path.join(os.path.abspath(args.build), "bin", "scrivo")
    source = os.path.join(args.work, "source-100mb.c")
    cases = args.cases.split(",")
    if "load" in cases:
        make_source(source)
    homes = tempfile.mkdtemp(dir=args.work)
    try:
        if "warm" in cases:
            run_case("warm", [("scrivo", [scrivo]), ("SciTE", ["scite"])], args.runs, args.idle_ms, False, homes)
        if "first" in cases:
            run_case("first", [("scrivo", [scrivo]), ("SciTE", ["scite"])], args.runs, args.idle_ms, True, homes)
        if "load" in cases:
            run_case("load", [("scrivo", [scrivo, source]), ("SciTE", ["scite", source])], args.runs,
                     args.idle_ms, False, homes)
        if "floor" in cases:
            make_source(source)
            bin_dir = os.path.dirname(scrivo)
            floor = os.path.join(bin_dir, "startup_floor")
            run_case("bare", [("qt", [floor, "--bare"]), ("SciTE", ["scite"])], args.runs, args.idle_ms,
                     False, homes)
            run_case("window", [("qsci", [floor]), ("SciTE", ["scite"])], args.runs, args.idle_ms, False,
                     homes)
            run_case("loader", [("qsci", [os.path.join(bin_dir, "text_load_bench"), source, "--stay"]),
                                ("SciTE", ["scite", source])], args.runs, args.idle_ms, False, homes)
    finally:
        shutil.rmtree(homes, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs every benchmark program of a build and the headless read-through, then
prints one table: figure, goal, median (wall time), the engine thread's CPU
time of the same work beside it, its share of the frame budget, the ratio to
a peer library where there is one, and the verdict (on the wall time).

    run_benchmarks.py BUILD_DIR [--repetitions N] [--goals FILE] [--only PROGRAM]

The goals are read from bench/goals.txt (its header says the format). Exit
status: 0 when every goal with a measurement is met, 1 when one is missed or a
measurement with a goal could not be taken, 2 for bad arguments.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

FRAME_BUDGET_MS = 1000.0 / 60.0
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
HERE = os.path.dirname(os.path.abspath(__file__))
# Programs that draw in windows: run under Xvfb when there is no display.
NEEDS_DISPLAY = {"bench_gles": "2560x1600x24"}


class Goal:
    def __init__(self, line, number):
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 6:
            raise ValueError("goals line %d: want 6 fields separated by |, got %d" % (number, len(fields)))
        self.figure, self.source, self.benchmark, self.value, goal, self.peer = fields
        self.limit, self.unit = None, None
        if goal != "-":
            match = re.fullmatch(r"<=\s*([0-9.]+)\s*(us|ms|MB|ratio|count|x)", goal)
            if not match:
                raise ValueError("goals line %d: goal '%s' is not '<= N us|ms|MB|ratio|count|x' or '-'" % (number, goal))
            if match.group(2) == "ratio" and self.peer == "-":
                raise ValueError("goals line %d: a ratio goal needs a peer" % number)
            self.limit, self.unit = float(match.group(1)), match.group(2)


def read_goals(path):
    goals = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if line.strip() and not line.lstrip().startswith("#"):
                goals.append(Goal(line, number))
    return goals


def run_program(path, repetitions, out):
    """Runs one benchmark program; returns its benchmarks keyed by run name (medians only)."""
    command = [path, "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true",
               "--benchmark_out=" + out, "--benchmark_out_format=json"]
    screen = NEEDS_DISPLAY.get(os.path.basename(path))
    if screen and not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 " + screen] + command
    print("bench: running %s" % os.path.basename(path), file=sys.stderr, flush=True)
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        print("bench: %s failed (status %d)\n%s" % (path, done.returncode, done.stderr[-2000:]), file=sys.stderr)
        return {}
    with open(out) as f:
        report = json.load(f)
    results = {}
    for entry in report.get("benchmarks", []):
        name = entry.get("run_name", entry["name"])
        if entry.get("error_occurred"):
            continue
        # A benchmark that fixes its own repetitions to 1 reports no median.
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        if entry.get("run_type") == "iteration" and name in results:
            continue
        results[name] = entry
    return results


def read_through(build, runs):
    """Runs the release program's read-through `runs` times (both languages,
    both turning modes in turn); returns the medians of the longest turn frame
    (ms, wall and engine CPU) and of the peak memory (MB), or {} when it failed."""
    program = os.path.join(build, "desktop", "vesutarvok")
    turns, switches, peaks, turn_cpus, switch_cpus = [], [], [], [], []
    modes = [("en", "curl"), ("id", "button"), ("id", "curl"), ("en", "button")]
    for i in range(runs):
        language, mode = modes[i % len(modes)]
        with tempfile.TemporaryDirectory() as scratch:
            command = [program, "--headless", "--read-through", "--language", language, "--turn", mode,
                       "--data-dir", os.path.join(scratch, "data"), "--read-through-out", os.path.join(scratch, "pages")]
            print("bench: read-through %s, turning by %s" % (language, mode), file=sys.stderr, flush=True)
            done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if done.returncode != 0:
            print("bench: the read-through failed:\n" + done.stdout[-2000:], file=sys.stderr)
            return {}
        # Page turns are the child's (by curl or button); the title card's own hand-over and the
        # jumps past scenes not built yet are switches of another kind, counted apart.
        turn = r"turn ([0-9.]+) ms \(CPU ([0-9.]+) ms\) by "
        longest = [(float(w), float(c)) for w, c in re.findall(turn + "(?:curl|button)", done.stdout)]
        other = [(float(w), float(c)) for w, c in re.findall(turn + "(?:itself|jump)", done.stdout)]
        peak = re.search(r"peak memory ([0-9.]+) MB", done.stdout)
        if not longest or not peak:
            print("bench: the read-through printed no turn frames or peak memory", file=sys.stderr)
            return {}
        turns.append(max(w for w, _ in longest))
        turn_cpus.append(max(c for _, c in longest))
        switches.append(max([w for w, _ in other] or [0.0]))
        switch_cpus.append(max([c for _, c in other] or [0.0]))
        peaks.append(float(peak.group(1)))
        print("bench: read-through %s by %s: longest turn %.1f ms (engine CPU %.1f ms), longest other switch %.1f ms "
              "(engine CPU %.1f ms), peak memory %.1f MB"
              % (language, mode, turns[-1], turn_cpus[-1], switches[-1], switch_cpus[-1], peaks[-1]),
              file=sys.stderr, flush=True)
    return {"turn-frame": (median(turns), "ms", median(turn_cpus)),
            "switch-frame": (median(switches), "ms", median(switch_cpus)),
            "peak-memory": (median(peaks), "MB", None)}


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def value_of(entry, what, unit=None):
    """(value, unit) of a benchmark entry: its real time, or a counter (in `unit` when given, such as x
    for a ratio; else ms when named *_ms, else a count)."""
    if what == "time":
        return entry["real_time"], entry["time_unit"]
    name = what.split(":", 1)[1]
    if name not in entry:
        return None, None
    return entry[name], unit or ("ms" if name.endswith("_ms") else "count")


def cpu_of(entry, what):
    """The engine thread's CPU time beside a figure, in the figure's unit, or None.
    Google Benchmark's cpu_time is the benchmark thread's (the engine thread's)
    CPU time of the timed part; a benchmark that times itself (manual time) or
    times another process (real time) reports it as the counter cpu_ms, and a
    counter NAME_ms has its CPU counterpart in NAME_cpu_ms."""
    if what == "time":
        own_clock = re.search(r"/(manual_time|real_time)$", entry.get("run_name", entry.get("name", "")))
        if not own_clock:
            return entry.get("cpu_time")
        return convert(entry["cpu_ms"], "ms", entry["time_unit"]) if "cpu_ms" in entry else None
    name = what.split(":", 1)[1]
    if name.endswith("_ms") and name[:-3] + "_cpu_ms" in entry:
        return entry[name[:-3] + "_cpu_ms"]
    return None


def convert(value, unit, to):
    if unit == to:
        return value
    if unit in TO_MS and to in TO_MS:
        return value * TO_MS[unit] / TO_MS[to]
    raise ValueError("cannot compare %s with %s" % (unit, to))


def rows_for(goal, programs, walk):
    """The table rows of one goal: (figure, goal, median, budget share, peer ratio, verdict)."""
    goal_text = "-" if goal.limit is None else "<= %g %s" % (goal.limit, goal.unit)
    if goal.source == "read-through":
        found = walk.get(goal.benchmark)
        measured = [(goal.figure, found[0], found[1], found[2], None)] if found else []
    else:
        entries = programs.get(goal.source)
        matching = [(n, e) for n, e in sorted((entries or {}).items()) if re.fullmatch(goal.benchmark, n)]
        measured = []
        for name, entry in matching:
            value, unit = value_of(entry, goal.value, "x" if goal.unit == "x" else None)
            if value is None:
                continue
            cpu = cpu_of(entry, goal.value)
            peer = None
            if goal.peer != "-":
                peer_value, _ = value_of(entry, goal.peer)
                ours_ms = convert(value, unit, "ms")
                peer = ours_ms / peer_value if peer_value else None
            label = goal.figure if len(matching) == 1 else "%s (%s)" % (goal.figure, short(name))
            measured.append((label, value, unit, cpu, peer))
    if not measured:
        return [(goal.figure, goal_text, "not measured", "", "", "", "NOT MEASURED" if goal.limit is not None else "-")]
    rows = []
    for label, value, unit, cpu, peer in measured:
        if goal.unit == "count":  # a counter in its own unit
            rows.append((label, goal_text, "%g" % value, "", "", "", "met" if value <= goal.limit else "MISSED"))
            continue
        shown_unit = unit if goal.unit == "ratio" else (goal.unit or unit)
        shown = convert(value, unit, shown_unit) if shown_unit != unit else value
        shown_cpu = None if cpu is None else convert(cpu, unit, shown_unit)
        share = "%.3g" % (convert(value, unit, "ms") / FRAME_BUDGET_MS) if unit in TO_MS else ""
        checked = peer if goal.unit == "ratio" else shown
        verdict = "-" if goal.limit is None else (
            "MISSED" if checked is None else ("met" if checked <= goal.limit else "MISSED"))
        if goal.unit is None and shown_unit == "us" and shown >= 1000:
            shown, shown_unit = shown / 1000, "ms"
            shown_cpu = None if shown_cpu is None else shown_cpu / 1000
        rows.append((label, goal_text, "%.3g %s" % (shown, shown_unit),
                     "" if shown_cpu is None else "%.3g %s" % (shown_cpu, shown_unit), share,
                     "" if peer is None else "%.2f" % peer, verdict))
    return rows


def short(name):
    return re.sub(r"/(repeats|iterations):\d+|/manual_time|/real_time", "", name).split("/", 1)[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--read-throughs", type=int, default=3)
    parser.add_argument("--goals", default=os.path.join(HERE, "goals.txt"))
    parser.add_argument("--only", action="append", help="run only this program (bench_book, read-through ...)")
    args = parser.parse_args()
    try:
        goals = read_goals(args.goals)
    except (OSError, ValueError) as error:
        print("bench: %s" % error, file=sys.stderr)
        return 2
    wanted = set(args.only or [g.source for g in goals])
    programs = {}
    with tempfile.TemporaryDirectory() as scratch:
        for source in sorted({g.source for g in goals if g.source != "read-through"} & wanted):
            path = os.path.join(args.build, "bench", source)
            if os.access(path, os.X_OK):
                programs[source] = run_program(path, args.repetitions, os.path.join(scratch, source + ".json"))
            else:
                print("bench: %s was not built; its figures are not measured" % source, file=sys.stderr)
    walk = read_through(args.build, args.read_throughs) if "read-through" in wanted else {}

    header = ("figure", "goal", "median", "engine CPU", "of 16.7 ms", "vs peer", "verdict")
    rows = [row for goal in goals if goal.source in wanted for row in rows_for(goal, programs, walk)]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))
    failed = [r for r in rows if r[-1] in ("MISSED", "NOT MEASURED")]
    print("\nbench: %d figures, %d goals missed or not measured" % (len(rows), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A book at rest in a window: the frames drawn and the share of a core used
over SECONDS, in a window under Xvfb, once the page has settled.

    idle_window.py [BUILD_DIR] [--seconds 60] [--settle 15]

BUILD_DIR defaults to build/release. Cases (the dedication page, Page0, which
is complete at once):
  still: pages turned by button, so nothing is scheduled to move; goal: no
         frame drawn and at most 1 % of a core;
  hint:  pages turned by curl, so only the corner hint moves (a lift of some
         44 frames after every 4 s of waiting); goal: no more frames than the
         hint's lifts (the share of a core is printed).
Each case runs twice at once: to the end of the settling, and on for SECONDS
more; the frames drawn are the difference of the two runs' counts ("DESKTOP:
ran N frames, drew D"), the CPU time is the longer run's own between the two
moments (/proc). Exit status 1 when a goal is missed or a run fails.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FPS = 60
HINT_WAIT_SECONDS = 4.0
HINT_FRAMES = 44  # the wait's last frame, 21 frames out, 21 back, the first frame of the next wait
TICKS = os.sysconf("SC_CLK_TCK")


def start(program, frames, turn, scratch, name):
    data = os.path.join(scratch, name)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1366x768x24", program, "--scene", "Page0", "--turn", turn,
               "--frames", str(frames), "--data-dir", data, "--catalogue-url", "http://127.0.0.1:9"]
    log = open(os.path.join(scratch, name + ".log"), "w")
    return subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT), log


def program_pid(wrapper):
    """The book's own process under xvfb-run (its child)."""
    for _ in range(100):
        found = subprocess.run(["pgrep", "-P", str(wrapper.pid), "-x", "vesutarvok"], capture_output=True, text=True)
        if found.stdout.strip():
            return int(found.stdout.split()[0])
        time.sleep(0.1)
    return None


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def drawn(log_path):
    """The frames the run drew (a build that drew every frame it ran says only how many it ran)."""
    with open(log_path, errors="replace") as f:
        found = re.findall(r"DESKTOP: ran (\d+) frames(?:, drew (\d+))?", f.read())
    return int(found[-1][1] or found[-1][0]) if found else None


def measure(program, turn, settle, seconds, scratch):
    short, short_log = start(program, settle * FPS, turn, scratch, turn + "-short")
    long, long_log = start(program, (settle + seconds) * FPS, turn, scratch, turn + "-long")
    pid = program_pid(long)
    if pid is None:
        return None
    began = time.monotonic()
    time.sleep(settle + 0.5)
    cpu_start = cpu_seconds(pid)
    time.sleep(seconds - 1.0)
    cpu_end = cpu_seconds(pid)
    window = seconds - 1.0
    for process, log in ((short, short_log), (long, long_log)):
        process.wait()
        log.close()
    before, after = drawn(short_log.name), drawn(long_log.name)
    if before is None or after is None or short.returncode or long.returncode:
        return None
    return {"frames": after - before, "cpu": (cpu_end - cpu_start) / window, "wall": time.monotonic() - began}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build", "release"))
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--settle", type=int, default=15)
    args = parser.parse_args()
    program = os.path.join(args.build, "desktop", "vesutarvok")
    if not os.access(program, os.X_OK):
        print("idle_window: %s is not built" % program, file=sys.stderr)
        return 2
    hint_cycles = args.seconds / (HINT_WAIT_SECONDS + HINT_FRAMES / FPS) + 1
    cases = [("still", "button", 0), ("hint", "curl", int(hint_cycles * HINT_FRAMES))]
    failed = False
    print("| case | frames drawn in %d s | goal | share of a core | verdict |" % args.seconds)
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as scratch:
        for name, turn, most_frames in cases:
            print("idle_window: %s (turning by %s), %d s to settle, %d s measured" % (name, turn, args.settle, args.seconds),
                  file=sys.stderr, flush=True)
            result = measure(program, turn, args.settle, args.seconds, scratch)
            if result is None:
                print("| %s | - | - | - | FAILED (a run failed; logs were in %s) |" % (name, scratch))
                failed = True
                continue
            met = result["frames"] <= most_frames and (name != "still" or result["cpu"] <= 0.01)
            failed |= not met
            print("| %s | %d | <= %d%s | %.2f %% | %s |" % (name, result["frames"], most_frames,
                                                           ", <= 1 % of a core" if name == "still" else "",
                                                           100 * result["cpu"], "met" if met else "MISSED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""How soon the launcher's window is mapped, and with how much memory, beside a bare Qt window.

Starts its own Xvfb and the stand-in servers, then starts two programs in turn, round
after round, each a fresh process with the time of its start handed to it:
  bare        a bare Qt window of the launcher's size (mozhou_bench_start_bare)
  launcher    the launcher as bin/launcher starts it (mozhou_bench_start_launcher)
Each prints when its window is first mapped (ms since the start) and its resident memory
then, and ends. Printed: the medians, their ratios with the aims (1.5 × the time, 1.3 ×
the memory), and the launcher's median time line: the marks it passes on the way.

  python3 bench/start_up.py [--build DIR] [--rounds N]
"""
import argparse
import collections
import os
import statistics
import subprocess
import sys
import time


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def run(program, environment):
    environment = dict(environment, MOZHOU_BENCH_T0_NS=str(time.monotonic_ns()))
    done = subprocess.run([program], env=environment, capture_output=True, text=True, timeout=60)
    mapped = [line.split() for line in done.stdout.splitlines() if line.startswith("mapped ")]
    if not mapped:
        sys.exit(f"{program} mapped no window:\n{done.stderr}")
    marks = []
    for line in done.stderr.splitlines():
        if line.startswith("mark "):
            fields = line[5:].rsplit(None, 4)  # stage, ms, "ms", KiB, "KiB"
            marks.append((fields[0].strip(), float(fields[1]), int(fields[3])))
    return float(mapped[0][1]), int(mapped[0][2]), marks


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()
    binary = os.path.join(args.build, "bin")
    programs = {"bare": os.path.join(binary, "mozhou_bench_start_bare"),
                "launcher": os.path.join(binary, "mozhou_bench_start_launcher")}

    xvfb, display = start_xvfb()
    standin = subprocess.Popen([os.path.join(binary, "mozhou-standin")], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        environment.pop("WAYLAND_DISPLAY", None)
        for program in programs.values():
            run(program, environment)  # once each first: caches warm, as on a desktop
        times = collections.defaultdict(list)
        memory = collections.defaultdict(list)
        timeline = collections.defaultdict(list)
        for _ in range(args.rounds):
            for name, program in programs.items():
                mapped_ms, resident_kib, marks = run(program, environment)
                times[name].append(mapped_ms)
                memory[name].append(resident_kib)
                if name == "launcher":
                    for stage, ms, kib in marks:
                        timeline[stage].append((ms, kib))
    finally:
        standin.terminate()
        standin.wait()
        xvfb.terminate()
        xvfb.wait()

    median = {name: statistics.median(values) for name, values in times.items()}
    resident = {name: statistics.median(values) / 1024 for name, values in memory.items()}
    print(f"window mapped, medians of {args.rounds} starts under Xvfb:")
    for name in programs:
        print(f"  {name:9} {median[name]:7.1f} ms  {resident[name]:6.1f} MiB resident")
    print(f"  launcher / bare: {median['launcher'] / median['bare']:.2f} x the time (aim 1.5 x), "
          f"{resident['launcher'] / resident['bare']:.2f} x the memory (aim 1.3 x)")
    print("launcher time line (medians; ms since the start, resident MiB):")
    for stage, points in timeline.items():
        ms = statistics.median(point[0] for point in points)
        kib = statistics.median(point[1] for point in points)
        print(f"  {stage:28} {ms:7.1f} ms  {kib / 1024:6.1f} MiB")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Start-up of the launcher beside a bare Qt window, under Xvfb.

Each round starts the programs in turn, each watched by mozhou_bench_map_watch from its
start to the map of its first window; their resident memory is read then and once they
have settled (--settle ms later; the launcher's update check has run by then), and of the
settled memory the program's own part (not pages of libraries and fonts). Prints the
medians, the ratios and the targets (map time at most 1.5 x, settled memory at most 1.3 x
the bare window's), and the launcher beside the bare window showing one line of Chinese
text: what any window showing Chinese pays before its map (fontconfig, a CJK font) is in
both of those. The launcher reads the notice from its built-in address: with no
server there, its update check ends at once, as it does off-line.

With --timeline, one more start of the launcher under strace shows when its steps begin:
libraries loaded, the X connection, translations, the window icon, fonts, libcurl and
TLS (OpenSSL's configuration), the update check's connection. strace slows every call,
so the times are stretched; their order and the gaps between them are what it tells.

  python3 bench/startup_times.py [--build DIR] [--rounds N] [--settle MS] [--timeline]
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

MAP_TARGET = 1.5
MEMORY_TARGET = 1.3

# Milestones of the timeline: the first system call whose line holds the text.
MILESTONES = [
    ("libcurl.so", "libcurl and its libraries loaded"),
    ("libQt6Widgets.so", "Qt's libraries loaded"),
    ("platforms/libqxcb.so", "Qt's X11 platform plug-in"),
    ("X11-unix", "X connection"),
    ("qtbase_", "Qt's translations"),
    ("apps/io.github.mozhou", "program icon read"),
    ("fonts.conf", "fontconfig set up"),
    ("NotoSansCJK", "CJK font opened"),
    ("openssl.cnf", "libcurl and TLS set up (OpenSSL configuration)"),
    ("icudt", "ICU data"),
    ("sin_port=htons(", "update check connects"),
]


def start_xvfb():
    """A fresh Xvfb on a free display, once it takes connections; the server and display."""
    if shutil.which("Xvfb") is None:
        sys.exit("Xvfb is needed (apt-get install xvfb)")
    ready_read, ready_write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(ready_write), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              pass_fds=(ready_write,))
    os.close(ready_write)
    with os.fdopen(ready_read) as ready:
        number = ready.readline().strip()  # written once the server listens
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def watch(watcher, program, settle, environment):
    done = subprocess.run([watcher, str(settle), *program], stdout=subprocess.PIPE, text=True,
                          env=environment, check=True)
    return json.loads(done.stdout)


def timeline(launcher, environment):
    if shutil.which("strace") is None:
        print("timeline: strace is needed (apt-get install strace)")
        return
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "trace")
        try:
            subprocess.run(["strace", "-f", "-ttt", "-e", "trace=execve,openat,connect", "-o", trace, launcher],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment, timeout=3)
        except subprocess.TimeoutExpired:
            pass  # the launcher runs until it is closed
        lines = open(trace, encoding="utf-8", errors="replace").read().splitlines()
    stamps = [(float(m.group(1)), line) for line in lines
              if (m := re.match(r"\d+\s+(\d+\.\d+)\s", line)) and "ENOENT" not in line]
    if not stamps:
        return
    start = stamps[0][0]
    print("timeline of one start (under strace, stretched):")
    steps = []
    for text, step in MILESTONES:
        first = next((t for t, line in stamps if text in line), None)
        if first is not None:
            steps.append((first - start, step))
    for at, step in sorted(steps):
        print(f"  {at * 1000:7.1f} ms  {step}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--settle", type=int, default=1000, help="ms after the map")
    parser.add_argument("--timeline", action="store_true")
    args = parser.parse_args()

    bin_dir = os.path.join(args.build, "bin")
    watcher = os.path.join(bin_dir, "mozhou_bench_map_watch")
    bare = os.path.join(bin_dir, "mozhou_bench_bare_window")
    programs = {"bare Qt window": [bare],
                "with a CJK line": [bare, "--text"],
                "launcher": [os.path.join(bin_dir, "launcher")]}
    xvfb, display = start_xvfb()
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    environment.pop("WAYLAND_DISPLAY", None)
    try:
        results = {name: [] for name in programs}
        for _ in range(args.rounds):
            for name, program in programs.items():
                results[name].append(watch(watcher, program, args.settle, environment))
        if args.timeline:
            timeline(programs["launcher"][0], environment)
    finally:
        xvfb.terminate()
        xvfb.wait()

    medians = {name: {key: statistics.median(r[key] for r in runs) for key in runs[0]}
               for name, runs in results.items()}
    print(f"medians of {args.rounds} starts each, under Xvfb")
    print(f"  {'':16} {'mapped after':>12} {'memory then':>12} {'memory settled':>15} {'of it private':>14}")
    for name, m in medians.items():
        print(f"  {name:16} {m['map_ms']:9.1f} ms {m['rss_at_map_kib'] / 1024:8.1f} MiB "
              f"{m['rss_settled_kib'] / 1024:11.1f} MiB {m['private_settled_kib'] / 1024:10.1f} MiB")
    bare, launcher = medians["bare Qt window"], medians["launcher"]
    print(f"launcher / bare window, map time:       {launcher['map_ms'] / bare['map_ms']:.2f} x"
          f"  (target at most {MAP_TARGET} x)")
    print(f"launcher / bare window, settled memory: "
          f"{launcher['rss_settled_kib'] / bare['rss_settled_kib']:.2f} x  (target at most {MEMORY_TARGET} x)")
    print(f"launcher / bare window, private memory: "
          f"{launcher['private_settled_kib'] / bare['private_settled_kib']:.2f} x  (the rest is pages of "
          f"libraries and fonts, shared with other programs)")
    text = medians["with a CJK line"]
    print(f"launcher / window with a CJK line: map time {launcher['map_ms'] / text['map_ms']:.2f} x, "
          f"settled memory {launcher['rss_settled_kib'] / text['rss_settled_kib']:.2f} x")


if __name__ == "__main__":
    main()

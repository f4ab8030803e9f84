#!/usr/bin/env python3
"""Whole-process times of reading one large list page on loopback.

Three ways of reading the same 2.5 MB 青岚 list page, each a fresh process:
  curl        curl -s -o /dev/null ADDRESS (the transfer alone)
  mozhou      mozhou-fetch --pattern LIST --pattern PAGER ADDRESS
  python      urllib + bytes.decode('gbk') + re.findall of the same two patterns
Each writes what it writes (mozhou-fetch a line per row, Python the two counts) to
/dev/null in the timed runs, like curl's body; a first run of each, not timed, keeps the
output to check that mozhou-fetch and Python agree.
The three run in turn, round after round, and the medians are printed with the ratios
and the targets (mozhou at most 1.5 × curl, at least 8 × faster than Python).

  python3 bench/process_times.py [--build DIR] [--rounds N] [--kib K]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

PYTHON_READ = r"""
import re, sys, urllib.request
address, list_pattern, pager_pattern = sys.argv[1:4]
text = urllib.request.urlopen(address).read().decode('gbk', errors='replace')
flags = re.IGNORECASE | re.MULTILINE
rows = re.findall(list_pattern, text, flags)
pager = re.findall(pager_pattern, text, flags)
print(len(rows), len(pager))
"""


def timed(command, keep_output=False):
    """Seconds the command took, and its output when kept; else the output goes to
    /dev/null, as curl's body does, so that no reader's time holds a pipe's."""
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE if keep_output else subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start, done.stdout


def measure(build, rounds, kib):
    """Medians in ms of the three whole-process reads, the page's size and row count."""
    fetch = os.path.join(build, "bin", "mozhou-fetch")
    server_program = os.path.join(build, "bin", "mozhou_bench_page_server")
    server = subprocess.Popen([server_program, str(kib)], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    try:
        page = json.loads(server.stdout.readline())
        address, list_pattern, pager_pattern = page["address"], page["list_pattern"], page["pager_pattern"]
        commands = {
            "curl": ["curl", "-s", "-o", "/dev/null", address],
            "mozhou-fetch": [fetch, "--pattern", list_pattern, "--pattern", pager_pattern, address],
            "python": [sys.executable, "-c", PYTHON_READ, address, list_pattern, pager_pattern],
        }

        # Once each before timing, which also shows that the two readers agree.
        outputs = {name: timed(command, keep_output=True)[1] for name, command in commands.items()}
        counts = [int(line) for line in outputs["mozhou-fetch"].decode().split("\n")
                  if line.isdigit()]
        python_counts = [int(n) for n in outputs["python"].split()]
        if counts != python_counts:
            sys.exit(f"the readers disagree: mozhou-fetch {counts}, python {python_counts}")

        times = {name: [] for name in commands}
        for _ in range(rounds):
            for name, command in commands.items():
                times[name].append(timed(command)[0])
    finally:
        server.stdin.close()
        server.wait()
    median = {name: statistics.median(values) * 1000 for name, values in times.items()}
    return median, page["bytes"], counts[0]


def report(median, page_bytes, rows, rounds):
    print(f"page: {page_bytes / 2**20:.2f} MiB, {rows} rows; medians of {rounds} runs")
    for name, ms in median.items():
        print(f"  {name:13} {ms:7.1f} ms")
    over_curl = median["mozhou-fetch"] / median["curl"]
    under_python = median["python"] / median["mozhou-fetch"]
    print(f"mozhou-fetch / curl:   {over_curl:.2f} x  (target at most 1.5 x)")
    print(f"python / mozhou-fetch: {under_python:.2f} x  (target at least 8 x)")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--kib", type=int, default=2560)
    args = parser.parse_args()
    median, page_bytes, rows = measure(args.build, args.rounds, args.kib)
    report(median, page_bytes, rows, args.rounds)


if __name__ == "__main__":
    main()

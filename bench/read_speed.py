#!/usr/bin/env python3
"""Reading pages in process, ours against Python's, and whole processes against curl.

In one run, for the same pages:
  1. in process: the 30-entry list pages of 青岚网 and 悦墨网 and a 1 MiB 青岚 list page,
     each read with the patterns its plug-in runs on it. Ours is Page_Text and a
     RegexObject run per pattern with every group taken out (mozhou_bench_read);
     Python's is bytes.decode('gbk') and re.findall of the same patterns with
     re.IGNORECASE | re.MULTILINE, in this process. Rounds of about 50 ms, ours and
     Python's in turn, so that a change of the machine's speed meets both alike; the
     medians of each, and the median of the ratio of each pair of rounds. Target: Python
     at least 12 x slower on the 30-entry pages.
  2. whole processes (bench/process_times.py): mozhou-fetch, curl and Python on a
     2.5 MB list page served on loopback; targets: mozhou-fetch at most 1.5 x curl and
     Python at least 8 x slower.

Pages of your own are read as well with --page FILE PATTERN [PATTERN ...] (GBK bytes).

  python3 bench/read_speed.py [--build DIR] [--seconds S] [--rounds N] [--page FILE PATTERN...]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

import process_times

ROUND_SECONDS = 0.05
FLAGS = re.IGNORECASE | re.MULTILINE
IN_PROCESS_TARGET = 12.0
TARGET_PAGES = {"qinglan_list30", "yuemo_list30"}  # the target holds for these


def python_read(body, patterns):
    text = body.decode("gbk", errors="replace")
    return [re.findall(pattern, text, FLAGS) for pattern in patterns]


def python_round(body, patterns):
    """One round of reads, about ROUND_SECONDS long: the time of one read in µs."""
    reads = 0
    started = now = time.perf_counter()
    while now - started < ROUND_SECONDS:
        python_read(body, patterns)
        reads += 1
        now = time.perf_counter()
    return (now - started) / reads * 1e6


def time_both(reader, page, body, seconds):
    """Ours and Python's reads of one page, in rounds taken in turn for `seconds` each: the
    median time of one read of each (µs), the median ratio of the pairs of rounds, and each
    one's match count per pattern."""
    ours = subprocess.Popen([reader, "rounds", page["file"], *page["patterns"]],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        ours_matches = json.loads(ours.stdout.readline())["matches"]
        # Compiles the patterns, as ours did before its first round.
        python_matches = [len(found) for found in python_read(body, page["patterns"])]
        ours_us, python_us = [], []
        stop = time.perf_counter() + 2 * seconds
        while not ours_us or time.perf_counter() < stop:
            ours.stdin.write("\n")
            ours.stdin.flush()
            ours_us.append(float(ours.stdout.readline()))
            python_us.append(python_round(body, page["patterns"]))
    finally:
        ours.stdin.close()
        ours.wait()
    ratios = [python / own for python, own in zip(python_us, ours_us)]
    return (statistics.median(ours_us), statistics.median(python_us), statistics.median(ratios),
            ours_matches, python_matches)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--seconds", type=float, default=2.0, help="per page and reader")
    parser.add_argument("--rounds", type=int, default=21, help="whole-process rounds")
    parser.add_argument("--page", nargs="+", action="append", default=[],
                        metavar="FILE PATTERN", help="another page and its patterns")
    parser.add_argument("--no-process", action="store_true", help="skip the whole-process part")
    args = parser.parse_args()

    reader = os.path.join(args.build, "bin", "mozhou_bench_read")
    with tempfile.TemporaryDirectory() as folder:
        pages = json.loads(subprocess.run([reader, "pages", folder], stdout=subprocess.PIPE,
                                          check=True, text=True).stdout)
        for extra in args.page:
            if len(extra) < 2:
                sys.exit("--page wants a file and at least one pattern")
            pages.append({"name": os.path.basename(extra[0]), "file": extra[0], "patterns": extra[1:]})

        print(f"in process: one read of a page, medians of {ROUND_SECONDS * 1000:.0f} ms rounds, "
              f"ours and Python's in turn for {args.seconds:g} s each")
        print(f"  {'page':22} {'KiB':>6} {'matches':>8} {'ours µs':>10} {'python µs':>10} {'python/ours':>12}")
        for page in pages:
            with open(page["file"], "rb") as f:
                body = f.read()
            ours_us, python_us, ratio, ours_matches, python_matches = time_both(reader, page, body, args.seconds)
            target = f"  (target at least {IN_PROCESS_TARGET:g} x)" if page["name"] in TARGET_PAGES else ""
            print(f"  {page['name']:22} {len(body) / 1024:6.0f} {sum(ours_matches):8d} "
                  f"{ours_us:10.1f} {python_us:10.1f} {ratio:10.1f} x{target}")
            if ours_matches != python_matches:
                print(f"    the readers disagree: ours {ours_matches}, python {python_matches}")

    if not args.no_process:
        print()
        print("whole processes:")
        median, page_bytes, rows = process_times.measure(args.build, args.rounds, 2560)
        process_times.report(median, page_bytes, rows, args.rounds)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
"""Times ithkuil-lookup-search as a whole process, its output to a pipe, beside `rg -i -c` over the same
two files: on a lexicon folder given (the full lexicon) and on the benchmarks' 1,100,000-row pair in two
shapes (as generated, and with a BOM, CRLF record ends and no meaning column in the affixes file, where a
search of meanings takes in every affix column the roots lack).

Run by hand: bench/search_speed.py [--build build] [--runs 15] [--query water]... [FULL_LEXICON_FOLDER]
The runs of the two programs alternate, so that a machine busy with something else slows both alike;
the best and the median of each are printed, with the peak memory (max RSS) of a run, and their ratio
beside the goal (peak memory with GNU time, the Debian package time). Each --query is timed in turn
(default: water, a query that finds nothing, and an alternation), each in three outputs: --format
text, --format json and --count. Nothing is asserted."""

import argparse
import os
import statistics
import subprocess
import sys
import time


def timed_runs(commands, folder, runs):
    """Runs each command in turn, runs times, its output to a pipe that this script drains, and returns
    each one's wall times in ms."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            start = time.perf_counter()
            run = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            times[i].append((time.perf_counter() - start) * 1000)
            if run.returncode not in (0, 1):
                sys.exit(f"{command[0]} ended with status {run.returncode} in {folder}")
    return times


def peak_mb(command, folder):
    """The peak RSS of one run of command in MB, as GNU time reports it, or None without it. A child of
    this script would report at least the script's own size: its high-water mark starts from the
    parent's at the exec."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    run = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, cwd=folder, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    return int(run.stderr.strip().splitlines()[-1]) / 1024


OUTPUTS = (("--format text", ["--format", "text"]), ("--format json", ["--format", "json"]),
           ("--count", ["--count"]))


def report(name, folder, goal_factor, args, program, query):
    files = [os.path.join(folder, f) for f in ("roots.csv", "affixes_standard.csv")]
    size = sum(os.path.getsize(f) for f in files)
    rg = ["rg", "-i", "-c", "--", query, "roots.csv", "affixes_standard.csv"]
    commands = [[program] + options + ["--", query] for _, options in OUTPUTS] + [rg]
    # One run each first, so that all read files already in the page cache.
    timed_runs(commands, folder, 1)
    times = timed_runs(commands, folder, args.runs)
    peaks = [peak_mb(command, folder) for command in commands]
    rows = subprocess.run([program, "--count", "--", query], cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.strip()
    print(f"{name}: {folder} ({size / 1e6:.1f} MB), query {query!r} ({rows} entries), {args.runs} runs each")
    labels = [f"ithkuil-lookup-search {label}" for label, _ in OUTPUTS] + ["rg -i -c"]
    for label, ms, peak in zip(labels, times, peaks):
        memory = f"peak RSS {peak:7.1f} MB" if peak is not None else "peak RSS ? (no /usr/bin/time)"
        print(f"  {label:38} best {min(ms):8.1f} ms   median {statistics.median(ms):8.1f} ms   {memory}")
    rg_median = statistics.median(times[-1])
    for (label, _), ms in zip(OUTPUTS, times):
        ratio = statistics.median(ms) / rg_median
        verdict = "met" if ratio <= goal_factor else "MISSED"
        print(f"  {label:14} median ratio {ratio:.2f} x rg (goal <= {goal_factor:g} x): {verdict}")


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(top, "build"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--query", action="append",
                        help="a query to time (repeat for more; default water, zzqxj, light|dark)")
    parser.add_argument("full_lexicon", nargs="?", default=os.path.join(
        os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share"), "ithkuil-lookup"))
    args = parser.parse_args()
    queries = args.query or ["water", "zzqxj", "light|dark"]
    # The programs run in the lexicon's folder, so a relative build folder is taken from here first.
    build = os.path.abspath(args.build)
    program = os.path.join(build, "search_tool", "ithkuil-lookup-search")
    folder_tool = os.path.join(build, "bench", "bench_lexicon_folder")
    for binary in (program, folder_tool):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{binary} is missing: cmake --build {args.build} --target ithkuil-lookup-search "
                     "bench_lexicon_folder")
    if os.path.exists(os.path.join(args.full_lexicon, "roots.csv")):
        for query in queries:
            report("full lexicon", args.full_lexicon, 1, args, program, query)
    else:
        print(f"no full lexicon in {args.full_lexicon} (sh tools/get-lexicon.sh writes it): skipped")
    # The same pair as the other benchmarks (LOOKUP_BENCH_ROOTS and the like apply), then the same rows
    # in the other shape.
    for name, options in (("benchmark lexicon", []),
                          ("benchmark lexicon, BOM, CRLF, no affix meanings", ["--bom-crlf", "--no-affix-meanings"])):
        bench_folder = subprocess.run([folder_tool] + options, stdout=subprocess.PIPE, text=True,
                                      check=True).stdout
        for query in queries:
            report(name, bench_folder.strip().splitlines()[-1], 2, args, program, query)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
"""The glosser's speed beside the peer's, in one run: makes the word list (bench/make_gloss_words.py, one
word a line, a chain's members on lines of their own) in a temporary folder, runs the peer glosser on it
(gloss_peer.mjs, node, in the folder where its npm package is installed, outside the project) and
ithkuil-lookup-gloss on the same file, and prints the figures side by side with their goals:
  (a) words per second, parse and gloss: `--format gloss` on standard input to /dev/null, net of a
      one-word run (the process start and the lexicon load), beside the peer's warm words_per_s;
  (b) a one-word run as a user makes it (start and lexicon load included), the median of --runs, beside
      the peer's load_ms;
  (c) the list repeated to 10 MB on standard input: the time, and the peak RSS (GNU time) beside a one-word
      run's.

Run by hand: bench/gloss_speed.py [--gloss PATH] [--peer-folder DIR] [--peer-script FILE] [--runs 21]
  [--peer-rounds 7] [--peer-only] [LEXICON_FOLDER]
--gloss defaults to build/gloss_tool/ithkuil-lookup-gloss; --peer-folder to $GLOSS_PEER_FOLDER, else
$TMPDIR/gloss-peer (or /tmp/gloss-peer); --peer-script to ../shared/bench/gloss_peer.mjs beside the project.
--peer-only times the peer alone (while our command is not built). Nothing is asserted."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TEN_MB = 10_000_000
ONE_WORD = "malëuţřait"


def wall_ms(command, stdin_path=None, runs=1):
    """Wall times in ms of runs of command, its output to /dev/null; exits on status 2 or worse."""
    times = []
    for _ in range(runs):
        stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
        try:
            start = time.perf_counter()
            status = subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            times.append((time.perf_counter() - start) * 1000)
        finally:
            if stdin_path:
                stdin.close()
        # 1 is an answer (some word could not be read: the list holds the invalid examples).
        if status.returncode not in (0, 1):
            sys.exit(f"{command[0]} ended with status {status.returncode}: "
                     f"{status.stderr.decode(errors='replace').strip()[:300]}")
    return times


def peak_mb(command, stdin_path=None):
    """The peak RSS of one run in MB (10^6 bytes), as GNU time reports it (KiB), or None without it."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        run = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=stdin, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    finally:
        if stdin_path:
            stdin.close()
    return int(run.stderr.strip().splitlines()[-1]) * 1024 / 1e6


def run_peer(args, words_path):
    if not shutil.which("node"):
        sys.exit("node is needed for the peer (tools/setup-debian.sh installs it)")
    if not os.path.exists(os.path.join(args.peer_folder, "node_modules", "@zsnout", "ithkuil")):
        sys.exit(f"the peer is not installed in {args.peer_folder}: set it up as the header of "
                 f"{args.peer_script} says, or give --peer-folder")
    out = subprocess.run(["node", args.peer_script, words_path, str(args.peer_rounds)], cwd=args.peer_folder,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if out.returncode != 0:
        sys.exit(f"the peer failed: {out.stderr.strip()[:500]}")
    return json.loads(out.stdout.strip().splitlines()[-1])


def repeat_to(path, src, size):
    with open(src, "rb") as f:
        data = f.read()
    copies = -(-size // len(data))
    with open(path, "wb") as f:
        for _ in range(copies):
            f.write(data)
    return copies


def verdict(ok):
    return "met" if ok else "MISSED"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.dirname(here)
    tmp = os.environ.get("TMPDIR") or "/tmp"
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--gloss", default=os.path.join(top, "build", "gloss_tool", "ithkuil-lookup-gloss"))
    p.add_argument("--peer-folder", default=os.environ.get("GLOSS_PEER_FOLDER") or os.path.join(tmp, "gloss-peer"))
    p.add_argument("--peer-script", default=os.path.join(top, "..", "shared", "bench", "gloss_peer.mjs"))
    p.add_argument("--runs", type=int, default=21, help="runs of each timed command (median; default 21)")
    p.add_argument("--peer-rounds", type=int, default=7)
    p.add_argument("--peer-only", action="store_true", help="time the peer alone")
    p.add_argument("lexicon", nargs="?", default=os.path.join(
        os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share"), "ithkuil-lookup"))
    args = p.parse_args()
    args.peer_folder = os.path.abspath(args.peer_folder)
    args.peer_script = os.path.abspath(args.peer_script)
    gloss = os.path.abspath(args.gloss)
    if not args.peer_only and not os.access(gloss, os.X_OK):
        sys.exit(f"{gloss} is missing: build it (cmake --build build --target ithkuil-lookup-gloss) or give "
                 "--gloss PATH; --peer-only times the peer alone")
    if not os.path.exists(os.path.join(args.lexicon, "roots.csv")):
        sys.exit(f"no lexicon in {args.lexicon} (sh tools/get-lexicon.sh writes it)")

    with tempfile.TemporaryDirectory() as scratch:
        words = os.path.join(scratch, "words.txt")
        subprocess.run([sys.executable, os.path.join(here, "make_gloss_words.py"), "--one-word-a-line", words,
                        os.path.join(scratch, "expected.jsonl"), args.lexicon], check=True)
        with open(words, encoding="utf-8") as f:
            count = sum(1 for line in f if line.strip())
        size = os.path.getsize(words)
        print(f"word list: {count} words, {size / 1e6:.2f} MB; lexicon {args.lexicon}")

        peer = run_peer(args, words)
        print(f"peer: {peer['parsed']} of {peer['words']} words read; rounds {peer['rounds']} words/s")
        if args.peer_only:
            print(f"peer words/s (median of {args.peer_rounds} rounds) {peer['words_per_s']:,}; "
                  f"load {peer['load_ms']} ms")
            return

        base = [gloss, "--lexicon", args.lexicon]
        one = base + ["--", ONE_WORD]
        wall_ms(one, runs=2)  # the lexicon into the page cache
        one_ms = statistics.median(wall_ms(one, runs=args.runs))
        one_peak = peak_mb(one)
        listed = base + ["--format", "gloss"]
        list_ms = statistics.median(wall_ms(listed, words, runs=max(3, args.runs // 3)))
        big = os.path.join(scratch, "big.txt")
        copies = repeat_to(big, words, TEN_MB)
        big_ms = statistics.median(wall_ms(listed, big, runs=3))
        big_peak = peak_mb(listed, big)
        big_words = count * copies

    net_ms = max(big_ms - one_ms, 1e-3)
    ours_wps = big_words / (net_ms / 1000)
    list_wps = count / (max(list_ms - one_ms, 1e-3) / 1000)
    rows = [
        ("(a) words/s, --format gloss, 10 MB net of start", f"{ours_wps:,.0f}", f"{peer['words_per_s']:,}",
         ">= 20 x peer", verdict(ours_wps >= 20 * peer["words_per_s"])),
        ("    the list once, net of start", f"{list_wps:,.0f}", "", "", ""),
        ("(b) one-word run, ms (median)", f"{one_ms:.1f}", f"{peer['load_ms']} (load)",
         "<= peer / 10 and <= 40", verdict(one_ms <= min(40, peer["load_ms"] / 10))),
        (f"(c) 10 MB on stdin ({big_words:,} words), ms", f"{big_ms:.0f}", "", "< 2000", verdict(big_ms < 2000)),
    ]
    if big_peak is not None and one_peak is not None:
        rows.append(("    peak RSS MB: 10 MB run / one word", f"{big_peak:.1f} / {one_peak:.1f}", "",
                     "<= one word + 10", verdict(big_peak <= one_peak + 10)))
    print(f"{'figure':46} {'ours':>16} {'peer':>14}  {'goal':24} verdict")
    for name, ours, theirs, goal, v in rows:
        print(f"{name:46} {ours:>16} {theirs:>14}  {goal:24} {v}")


if __name__ == "__main__":
    main()

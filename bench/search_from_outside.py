#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
"""The window's searches as a user and a screen reader meet them, measured from outside the program.

Starts the real lookup_tool in the benchmarks' lexicon folder on a private Xvfb display, types each query
into the search field and clicks Search by X input (XTEST), and stops the clock at the first changed
pixels of the table's first rows (or of the "No results" box). Each query gets launches of its own, so
that the first search of a launch is always that query's; every launch runs the query several times
with Clear between. The launches alternate between no accessibility bus and a session bus with the
AT-SPI registry and a client on it, which listens to the events a screen reader listens to and stops a
second clock when it sees the table's new row count (or the box). Beside the figures, the peers' own
searches of the same queries from the same run, when a peers folder is given.

Run by hand (Debian's python3, where python3-pyatspi lives):
  bench/search_from_outside.py [--build build-bench] [--launches 3] [--searches 8]
      [--peers PEERS_FOLDER PEERS_SCRIPT] [--query Q]...
"""
import argparse
import ctypes
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUERIES = ["water", "^ka", "a.c", "light|dark", "sun", "zzqxj"]
WINDOW_NAME = "Morpheme Lookup"
# What a screen reader listens to; the program's accessibility bridge sends only the events some client
# asked for, so a client that asked for none would spare it the work a real one causes.
READER_EVENTS = [
    "object:children-changed", "object:state-changed", "object:property-change", "object:text-changed",
    "object:text-caret-moved", "object:text-selection-changed", "object:active-descendant-changed",
    "object:selection-changed", "object:row-inserted", "object:row-deleted", "object:row-reordered",
    "object:column-inserted", "object:column-deleted", "object:model-changed", "object:visible-data-changed",
    "object:value-changed", "window:activate", "window:deactivate", "window:create", "window:destroy",
    "focus:", "document:load-complete",
]


def now_ms():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) / 1e6


# --- the AT-SPI client, run as a process of its own on the session bus --------------------------------

def watch(pid):
    """Finds the program's controls, then answers each `arm` on stdin, sent before a click, with the
    monotonic time at which it sees the table's row count change or a box showing."""
    import pyatspi
    from gi.repository import GLib

    context = GLib.MainContext.default()
    heard = [0]

    def on_event(_event):
        heard[0] += 1

    pyatspi.Registry.registerEventListener(on_event, *READER_EVENTS)
    app = None
    deadline = time.monotonic() + 30
    while app is None and time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for candidate in desktop:
            if candidate is not None and candidate.get_process_id() == pid:
                app = candidate
        if app is None:
            time.sleep(0.05)
    if app is None:
        print(json.dumps({"error": "the program never appeared on the accessibility bus"}), flush=True)
        return

    def find(role, name):
        found = pyatspi.findDescendant(app, lambda a: a.getRole() == role and a.name == name)
        if found is None:
            return None
        extents = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return found, [extents.x, extents.y, extents.width, extents.height]

    controls = {}
    table = None
    while time.monotonic() < deadline:
        searched = {"field": find(pyatspi.ROLE_TEXT, "Search"),
                    "search": find(pyatspi.ROLE_PUSH_BUTTON, "Search"),
                    "clear": find(pyatspi.ROLE_PUSH_BUTTON, "Clear"),
                    "table": find(pyatspi.ROLE_TABLE, "Results")}
        if all(searched.values()):
            controls = {name: found[1] for name, found in searched.items()}
            table = searched["table"][0].queryTable()
            break
        time.sleep(0.05)
    if table is None:
        print(json.dumps({"error": "the program's controls were not found"}), flush=True)
        return

    def box_showing():
        for window in app:
            if window is not None and window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) \
                    and window.getState().contains(pyatspi.STATE_SHOWING):
                return True
        return False

    print(json.dumps({"controls": controls}), flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words or words[0] != "arm":
            continue
        while context.iteration(False):
            pass
        rows_before = table.nRows
        while True:
            context.iteration(False)
            rows = table.nRows
            if rows != rows_before or box_showing():
                print(json.dumps({"seen_ms": now_ms(), "rows": rows, "events": heard[0]}), flush=True)
                break


# --- X: the screen and the input, through Xlib and XTEST ---------------------------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class screen:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def grab(self, area):
        """The pixels of a rectangle of the screen (x, y, width, height), windows on it included."""
        x, y, width, height = area
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        self.x11.XDestroyImage(image)
        return data

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def click(self, x, y):
        self.move(x, y)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def centre(area):
    return area[0] + area[2] // 2, area[1] + area[3] // 2


# --- one launch ---------------------------------------------------------------------------------------

class session:
    """Xvfb, and on request a session bus with the AT-SPI bus enabled, for the whole run."""

    def __init__(self):
        self.scratch = tempfile.mkdtemp(prefix="search-from-outside-")
        self.processes = []
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                                stderr=open(os.path.join(self.scratch, "xvfb.log"), "w"))
        self.processes.append(xvfb)
        os.close(write_end)
        number = os.read(read_end, 32).decode().strip()
        os.close(read_end)
        if not number:
            raise SystemExit("Xvfb did not start")
        self.display = ":" + number
        self.x = screen(self.display)
        self.bus_address = None

    def start_bus(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=open(os.path.join(self.scratch, "bus.log"), "w"),
                               text=True)
        self.processes.append(bus)
        self.bus_address = bus.stdout.readline().strip()
        env = self.env(True)
        # What a desktop sets when a screen reader is on; the toolkit's bridge starts when it reads it.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                        "string:IsEnabled", "variant:boolean:true"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                        "string:ScreenReaderEnabled", "variant:boolean:true"], env=env, check=True,
                       stdout=subprocess.DEVNULL)

    def env(self, with_bus):
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        if with_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        else:
            # No bus at all, as on a desktop without one; the toolkit then has no bridge to start.
            env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.scratch, "no-bus")
        return env

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.scratch, ignore_errors=True)


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout


def launch(run, tool, lexicon, query, searches, with_bus, layout):
    """One start of the program and `searches` searches of query; returns the times and rows seen."""
    env = run.env(with_bus)
    log = open(os.path.join(run.scratch, "tool.log"), "w")
    program = subprocess.Popen([tool], cwd=lexicon, env=env, stderr=log)
    watcher = None
    try:
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--name", WINDOW_NAME).split()[0]
        geometry = dict(line.split("=") for line in xdotool(env, "getwindowgeometry", "--shell",
                                                           window).split())
        origin = (int(geometry["X"]), int(geometry["Y"]))
        if with_bus:
            watcher = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--watch",
                                        str(program.pid)], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
            found = json.loads(watcher.stdout.readline())
            if "error" in found:
                raise SystemExit(found["error"])
            if not layout:
                layout.update({name: [area[0] - origin[0], area[1] - origin[1], area[2], area[3]]
                               for name, area in found["controls"].items()})
        if not layout:
            raise SystemExit("the controls' places are known only from a launch with the bus")

        def place(name):
            area = layout[name]
            return [area[0] + origin[0], area[1] + origin[1], area[2], area[3]]

        table = place("table")
        # The table's first rows, under its headings, and a band across the window's middle, where the
        # "No results" box comes up.
        first_rows = [table[0], table[1], table[2], min(table[3], 100)]
        middle = [table[0], origin[1] + int(geometry["HEIGHT"]) // 2 - 30, table[2], 60]
        # A person takes a second or more from the window's showing to a search: so does this.
        time.sleep(1.0)
        painted, seen, rows_seen = [], [], None
        for _ in range(searches):
            run.x.click(*centre(place("field")))
            xdotool(env, "type", "--delay", "0", query)
            run.x.move(*centre(place("search")))
            time.sleep(0.25)
            before = (run.x.grab(first_rows), run.x.grab(middle))
            if watcher:
                watcher.stdin.write("arm\n")
                watcher.stdin.flush()
                time.sleep(0.05)
            start = now_ms()
            run.x.click(*centre(place("search")))
            while (run.x.grab(first_rows), run.x.grab(middle)) == before:
                if now_ms() - start > 10000:
                    raise SystemExit(f"{query}: nothing changed on screen in 10 s")
            painted.append(now_ms() - start)
            if watcher:
                answer = json.loads(watcher.stdout.readline())
                seen.append(answer["seen_ms"] - start)
                rows_seen = answer["rows"]
            time.sleep(0.25)
            if run.x.grab(first_rows) == before[0]:
                # No rows came: the "No results" box is up, with the focus; Return closes it.
                xdotool(env, "key", "Return")
                time.sleep(0.1)
            run.x.click(*centre(place("clear")))
            time.sleep(0.15)
        return painted, seen, rows_seen
    finally:
        if watcher:
            watcher.terminate()
            watcher.wait()
        program.terminate()
        program.wait()


def peers_figures(folder, script, lexicon, queries):
    figures = {}
    for peer in ("polars-pre", "duckdb"):
        out = subprocess.run(["node", script, lexicon, peer, *queries], cwd=folder, check=True,
                             capture_output=True, text=True).stdout
        figures[peer] = json.loads(out.strip().splitlines()[-1])
    return figures


def spread(values):
    if not values:
        return "–"
    return f"median {statistics.median(values):5.1f}, max {max(values):5.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--launches", type=int, default=3, help="per query and per mode")
    parser.add_argument("--searches", type=int, default=8, help="per launch")
    parser.add_argument("--peers", nargs=2, metavar=("PEERS_FOLDER", "PEERS_SCRIPT"))
    parser.add_argument("--query", action="append")
    parser.add_argument("--watch", type=int, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.watch:
        watch(args.watch)
        return
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(os.path.join(top, args.build) if not os.path.isabs(args.build) else args.build)
    tool = os.path.join(build, "lookup_tool", "lookup_tool")
    folder_tool = os.path.join(build, "bench", "bench_lexicon_folder")
    for binary in (tool, folder_tool):
        if not os.access(binary, os.X_OK):
            raise SystemExit(f"{binary} is missing: build lookup_tool and bench_lexicon_folder there")
    lexicon = subprocess.run([folder_tool], check=True, capture_output=True, text=True).stdout \
        .strip().splitlines()[-1]
    queries = args.query or QUERIES

    run = session()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        run.start_bus()
        layout = {}
        results = {}
        for query in queries:
            figures = results[query] = {"plain": [], "bus_painted": [], "bus_seen": [], "rows": None}
            for _ in range(args.launches):
                # The bus first, so that the controls' places are known for the launch without it.
                painted, seen, rows = launch(run, tool, lexicon, query, args.searches, True, layout)
                figures["bus_painted"].append(painted)
                figures["bus_seen"].append(seen)
                figures["rows"] = rows
                painted, _, _ = launch(run, tool, lexicon, query, args.searches, False, layout)
                figures["plain"].append(painted)
            print(f"{query}: done", file=sys.stderr, flush=True)
    finally:
        run.close()
    peers = peers_figures(*args.peers, lexicon, queries) if args.peers else {}

    print(f"lexicon {lexicon}; {args.launches} launches per query and mode, {args.searches} searches each,"
          " Clear between; ms from the click on Search")
    for query in queries:
        figures = results[query]
        print(f"\n{query!r}: {figures['rows']} rows")
        print(f"  {'':34} {'first':>6}   {'second':>6}   later searches")
        for label, key in (("no bus: painted", "plain"), ("AT-SPI client: painted", "bus_painted"),
                           ("AT-SPI client: rows seen", "bus_seen")):
            runs = figures[key]
            first = [r[0] for r in runs]
            second = [r[1] for r in runs if len(r) > 1]
            later = [t for r in runs for t in r[2:]]
            print(f"  {label:34} {statistics.median(first):6.1f}   "
                  f"{statistics.median(second) if second else float('nan'):6.1f}   {spread(later)}")
            print(f"  {'':34} each launch: " + "; ".join(
                "[" + ", ".join(f"{t:.0f}" for t in r) + "]" for r in runs))
        for peer in ("polars-pre", "duckdb"):
            if peer in peers:
                print(f"  {peer + ' (in-process search, median of 3)':34} "
                      f"{peers[peer]['search_ms'][query]:6.1f}   rows {peers[peer]['rows'][query]}")


if __name__ == "__main__":
    main()

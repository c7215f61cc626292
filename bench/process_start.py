#!/usr/bin/env python3
"""Start-up and idle cost of the whole app process, as a player meets them.

    bench/process_start.py [--app PATH] [--phases LIST] [--repeat N] [--cpus LIST]
                           [--size WxH] [--seconds S]

Phases:

- "window": the window opened on the first scene (--mute, nothing else asked); the time
  from starting the process to the line the window logs when its first frame is shown,
  and to the end of a one-frame run (an app that does not log the line gives only the
  second);
- "replay": a headless replay of the Level 1 solution, the whole process against the
  game time it plays (frames / 60): with a fresh data folder each run, and with one the
  runs share; and the number of shared libraries it loads;
- "idle": the window's CPU time (every thread, from /proc) over --seconds seconds of a
  level where nothing moves (Level 2 in classic mode, before any stroke), and of one at
  rest after a stroke (a stroke dropped on a floor, settled before the measured time);
  as a share of one core.

Each figure is the median of --repeat runs with the range of all; the machine's load is
printed with it. The window and replay phases give the process's processor time (user and
system, every thread) beside the wall time: on a loaded machine the wall time is mostly
waiting for a core (and, for the window, for the display server). --cpus pins the app (the GL driver's threads too) to the given cores. The
window phases need a display (DISPLAY, e.g. under Xvfb).
"""
import argparse
import json
import os
import re
import resource
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIRST_FRAME = "the first frame is shown"


def load():
    return os.getloadavg()[0]


def summary(values, unit, digits=1):
    values = sorted(values)
    return "%.*f %s (median of %d; %.*f to %.*f)" % (
        digits, statistics.median(values), unit, len(values), digits, values[0], digits,
        values[-1])


def children_cpu_ms():
    """Processor time (user and system, every thread) of the children reaped so far."""
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (r.ru_utime + r.ru_stime) * 1e3


def window_start(cmd):
    """(ms to the first frame's line or None, ms to the end of the process, the process's
    processor ms)."""
    cpu = children_cpu_ms()
    start = time.monotonic()
    p = subprocess.Popen(cmd + ["--frames", "1"], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    first = None
    buffered = ""
    while True:
        ready, _, _ = select.select([p.stderr], [], [], 30)
        if not ready:
            p.kill()
            sys.exit("the window did not end within 30 s")
        chunk = os.read(p.stderr.fileno(), 65536).decode(errors="replace")
        if not chunk:
            break
        buffered += chunk
        if first is None and FIRST_FRAME in buffered:
            first = (time.monotonic() - start) * 1e3
    p.wait()
    end = (time.monotonic() - start) * 1e3
    if p.returncode != 0:
        sys.exit("the window failed: " + buffered.strip())
    return first, end, children_cpu_ms() - cpu


def replay_run(cmd):
    """(wall ms, frames played, processor ms) of one headless replay."""
    cpu = children_cpu_ms()
    start = time.monotonic()
    r = subprocess.run(cmd, capture_output=True, text=True)
    wall = (time.monotonic() - start) * 1e3
    cpu = children_cpu_ms() - cpu
    m = re.search(r"at frame (\d+)", r.stdout)
    if r.returncode != 0 or not m:
        sys.exit("the replay failed: " + (r.stderr or r.stdout).strip())
    return wall, int(m.group(1)), cpu


def libraries_loaded(cmd):
    """The shared libraries the loader opens in one run, the program's own dependencies and
    those opened on demand together."""
    env = dict(os.environ, LD_DEBUG="files")
    r = subprocess.run(cmd, capture_output=True, text=True, env=env)
    return len(set(re.findall(r"calling init: (\S+)", r.stderr)))


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, every thread


def idle_share(cmd, settle, seconds):
    """The share of one core the window used over `seconds` after `settle` seconds."""
    frames = int((settle + seconds + 2) * 60)
    p = subprocess.Popen(cmd + ["--frames", str(frames)], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    time.sleep(settle)
    t0, c0 = time.monotonic(), cpu_ticks(p.pid)
    time.sleep(seconds)
    t1, c1 = time.monotonic(), cpu_ticks(p.pid)
    p.kill()
    p.wait()
    return 100.0 * (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0)


def resting_stroke_scene():
    """Level set-up, walls, a floor and one stroke just above it: it lands and sleeps."""
    points = [[round(-0.7 + 0.11 * i, 4), 0, 0] for i in range(14)]
    outline = ([[p[0], -0.07] for p in reversed(points)] + [[p[0], 0.07] for p in points])
    return {"objects": [
        {"prefab": "LevelSetup"},
        {"prefab": "SideWalls"},
        {"prefab": "Wall", "name": "Floor", "transform": {"position": [0, -4.85]},
         "components": [{"type": "SpriteRenderer", "size": [5.375, 0.25]},
                        {"type": "BoxCollider2D", "size": [5.375, 0.25]}]},
        {"name": "Drawing0", "tag": "DynamicScribble", "layer": "Drawing",
         "transform": {"position": [0, -4.3]},
         "components": [
             {"type": "LineRenderer", "sortingLayerName": "Default", "sortingOrder": 10,
              "useWorldSpace": False, "startWidth": 0.14, "endWidth": 0.14,
              "material": "Line", "positions": points},
             {"type": "Rigidbody2D", "mass": 14, "settlesInHeaps": True},
             {"type": "PolygonCollider2D", "sharedMaterial": "Stroke", "points": outline}]},
    ]}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "release", "app", "scribball"))
    ap.add_argument("--phases", default="window,replay,idle")
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--cpus", help="pin the app to these cores (taskset -c), e.g. 3 or 0-3")
    ap.add_argument("--size", default="540x960", help="the window's size in pixels")
    ap.add_argument("--seconds", type=float, default=10, help="the idle phases' measured time")
    args = ap.parse_args()
    phases = [p for p in args.phases.split(",") if p]
    for p in phases:
        if p not in ("window", "replay", "idle"):
            sys.exit("no phase \"%s\" (there are: window, replay, idle)" % p)
    if any(p != "replay" for p in phases) and not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run the window phases on a display (for example under Xvfb)")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    pin = ["taskset", "-c", args.cpus] if args.cpus else []
    print("%s, %d cores%s" % (args.app, os.cpu_count(),
                              ", pinned to cores " + args.cpus if args.cpus else ", not pinned"))
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "data")
        os.makedirs(data)
        if "window" in phases:
            cmd = pin + [args.app, "--mute", "--size", args.size, "--data-dir", data]
            window_start(cmd)  # the GL driver's shader cache filled, as after a first play
            before = load()
            runs = [window_start(cmd) for _ in range(args.repeat)]
            firsts = [f for f, _, _ in runs if f is not None]
            line = "window   first frame " + (summary(firsts, "ms") if firsts else
                                              "not logged by this app")
            print("%s; whole one-frame run %s, of which processor time %s; load average %.1f"
                  " to %.1f" % (line, summary([e for _, e, _ in runs], "ms"),
                                summary([c for _, _, c in runs], "ms"), before, load()),
                  flush=True)
        if "replay" in phases:
            solution = os.path.join(ROOT, "assets", "solutions", "Level1.json")
            print("replay   shared libraries loaded: %d" % libraries_loaded(
                [args.app, "--headless", "--replay", solution, "--data-dir",
                 os.path.join(scratch, "libraries")]), flush=True)
            for kind in ("fresh", "kept"):
                before = load()
                walls, cpus, frames = [], [], 0
                for i in range(args.repeat):
                    folder = os.path.join(scratch, "%s%d" % (kind, i) if kind == "fresh" else
                                          "kept")
                    wall, frames, cpu = replay_run(pin + [args.app, "--headless", "--replay", solution,
                                                     "--data-dir", folder])
                    walls.append(wall)
                    cpus.append(cpu)
                game = frames / 60.0
                print("replay   Level 1, %s data folder: %s for %.2f s of play: %.0fx real time"
                      " (%.0fx to %.0fx); processor time %s: %.0fx; load average %.1f to %.1f" % (
                          kind, summary(walls, "ms"), game, game * 1e3 / statistics.median(walls),
                          game * 1e3 / max(walls), game * 1e3 / min(walls), summary(cpus, "ms"),
                          game * 1e3 / statistics.median(cpus), before, load()),
                      flush=True)
        if "idle" in phases:
            assets = os.path.join(scratch, "assets")
            shutil.copytree(os.path.join(ROOT, "assets"), assets)
            with open(os.path.join(assets, "scenes", "RestingStroke.json"), "w") as f:
                json.dump(resting_stroke_scene(), f)
            for name, extra in (("Level 2 before any stroke", ["--scene", "Level2", "--mode",
                                                               "classic"]),
                                ("a stroke at rest on a floor", ["--scene", "RestingStroke"])):
                before = load()
                cmd = pin + [args.app, "--mute", "--size", args.size, "--data-dir", data,
                             "--assets", assets] + extra
                shares = [idle_share(cmd, 3, args.seconds) for _ in range(max(1, args.repeat // 2))]
                print("idle     %s: %s of a core over %g s; load average %.1f to %.1f" % (
                    name, summary(shares, "%"), args.seconds, before, load()), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

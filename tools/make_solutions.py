#!/usr/bin/env python3
"""Writes the recorded solution of every level from the strokes designed below, then
plays each back headless and says whether it reaches the finished level.

    tools/make_solutions.py [--app PATH] [--trace] [LEVEL ...]

A stroke is drawn as a person would: press at the first point, hold a few frames, drag
through the points at a steady speed, hold, release. Frames count from the level start,
so a solution plays the same in both modes.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPEED = 0.12  # world units the pointer moves per frame while dragging (7.2 units a second)
HOLD = 3      # frames held still after the press and before the release
SETTLE = 600  # frames the run goes on after the last event

# Level number -> strokes. Each stroke: (first frame after the level start, [points]).
STROKES = {
    1: [(10, [(-2.3, -1.3), (1.2, -2.95)])],
    3: [(10, [(-2.3, -1.3), (1.4, -2.95)])],
    4: [(10, [(-2.3, -1.2), (1.2, -2.95)])],
    5: [(10, [(-2.3, -1.3), (1.2, -2.95)])],
    6: [(10, [(-2.3, -1.3), (1.2, -2.95)])],
    7: [(10, [(-2.3, -1.3), (1.2, -2.95)])],
    8: [(10, [(-2.3, -1.3), (1.2, -2.95)])],
    2: [(10, [(-2.45, -0.3), (-0.85, -3.0)]), (60, [(2.45, -0.3), (0.85, -3.0)])],
}


def stroke_events(start, points):
    events = [(start, "press", points[0])]
    frame = start + HOLD
    for a, b in zip(points, points[1:]):
        steps = max(1, math.ceil(math.dist(a, b) / SPEED))
        for i in range(1, steps + 1):
            t = i / steps
            frame += 1
            events.append((frame, "move", (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)))
    frame += HOLD
    events.append((frame, "release", points[-1]))
    return events, frame


def replay(level):
    events = []
    last = -1
    for start, points in STROKES[level]:
        if start <= last:
            sys.exit(f"Level{level}: a stroke starts at frame {start}, before the last one ends ({last})")
        evs, last = stroke_events(start, points)
        events += evs
    return events


def format_replay(level, events):
    head = ('{\n  "format": "scribball-replay",\n  "version": 1,\n  "scene": "Level%d",\n'
            '  "outcome": "finished",\n  "settle": %d,\n  "events": [\n' % (level, SETTLE))
    lines = ['    {"frame": %d, "levelStart": 1, "action": "%s", "x": %s, "y": %s}'
             % (f, a, round(p[0], 4), round(p[1], 4)) for f, a, p in events]
    return head + ",\n".join(lines) + "\n  ]\n}\n"


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "debug", "app", "scribball"))
    ap.add_argument("--trace", action="store_true", help="on a miss, say where the balls ended")
    ap.add_argument("--idle", action="store_true",
                    help="also check that no level finishes in ten seconds without input")
    ap.add_argument("levels", nargs="*", type=int)
    args = ap.parse_args()
    failed = 0
    for level in args.levels or sorted(STROKES):
        path = os.path.join(ROOT, "assets", "solutions", f"Level{level}.json")
        with open(path, "w") as f:
            f.write(format_replay(level, replay(level)))
        with tempfile.TemporaryDirectory() as scratch:
            dump = os.path.join(scratch, "dump.json")
            run = subprocess.run([args.app, "--headless", "--data-dir", scratch, "--assets",
                                  os.path.join(ROOT, "assets"), "--replay", path, "--dump", dump],
                                 capture_output=True, text=True)
            print(f"Level{level}: exit {run.returncode}: {run.stdout.strip().splitlines()[-1:]}")
            if run.returncode != 0:
                failed += 1
                if args.trace and os.path.exists(dump):
                    for scene in json.load(open(dump)).get("scenes", []):
                        for o in walk(scene.get("objects", [])):
                            if o.get("tag") in ("Ball", "DynamicScribble"):
                                print("   ", o.get("name"), o.get("transform", {}).get("position"))
        if args.idle:
            with tempfile.TemporaryDirectory() as scratch:
                idle = os.path.join(scratch, "idle.json")
                with open(idle, "w") as f:
                    f.write(format_replay(level, []).replace('"settle": %d' % SETTLE, '"settle": 600'))
                run = subprocess.run([args.app, "--headless", "--data-dir", scratch, "--assets",
                                      os.path.join(ROOT, "assets"), "--replay", idle],
                                     capture_output=True, text=True)
                if run.returncode != 1:
                    failed += 1
                    print(f"Level{level}: finishes by itself without input")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
